#pragma once
// Element properties published as parameters of the skin model, named "<id>.<key>", only when the
// skin refers to the name. Used on the thread that parses the skin.

#include "Core/AttributeReaders.h"
#include "DataModel/CaptureValueWrapper.h"
#include "DataModel/EnumToText.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ParamValueToText.h"
#include "SkinModel/AttributeTexts.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <string>

namespace Zephal::SkinEngine {

// How one property is described: its label (null: the published name), kind, range, and either
// ';'-separated value texts (the first for the range's minimum) or a number format (null for
// neither: the real kind's "%.2f").
struct CPublishedProperty
{
    const char* key;
    const char* label;
    int type;
    float min;
    float max;
    const char* valueTexts;
    const char* format;
};

// The element's "id" when present and not empty, else null.
inline const char* GetElementId(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    return id != nullptr && id[0] != '\0' ? id : nullptr;
}

// Gives the description its label, range, texts, default (the object's value now) and kind.
void DescribePublishedProperty(DataModel::Objects::CParamInfo& target, const char* name,
                               const CPublishedProperty& property, float defaultValue);

// The property's value now, the default of its description.
template <class Object, class T, class GetterOwner>
float ValueOf(const Object& object, T (GetterOwner::*getter)() const)
{
    const GetterOwner& owner = object;
    return static_cast<float>((owner.*getter)());
}

// Publishes a property of the object read through the getter (and written through the setter,
// when one is given) under "<id>.<key>"; true when the skin does not refer to the name. With a
// capture, the property's capture begins and ends with it.
template <class Object, class T, class GetterOwner, class SetterOwner, class A>
bool PublishElementProperty(CSkinUIElementsHandler& handler, const char* id, const CPublishedProperty& property,
                            Object* object, T (GetterOwner::*getter)() const, void (SetterOwner::*setter)(A),
                            Core::IEventProvider* objectChanged, Core::IConstCapture* capture = nullptr)
{
    const int parts = handler.GetRequestedParts(id, nullptr, property.key);
    if (parts == 0)
        return true;
    const std::string name = std::string(id) + "." + property.key;
    using CWrapper = DataModel::TCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo,
                                                     DataModel::Objects::CParamInfo, T, A>;
    auto* wrapper = new CWrapper(object, getter, setter, nullptr, nullptr, objectChanged,
                                 capture != nullptr ? &capture->GetBeginCaptureEvent() : nullptr,
                                 capture != nullptr ? &capture->GetEndCaptureEvent() : nullptr);
    DescribePublishedProperty(wrapper->GetParamInfo(), name.c_str(), property, ValueOf(*object, getter));
    return handler.RegisterParamWrapper(name.c_str(), static_cast<CParamKind::Wrapper*>(wrapper), parts);
}

template <class Object, class T, class GetterOwner>
bool PublishReadOnlyElementProperty(CSkinUIElementsHandler& handler, const char* id, const CPublishedProperty& property,
                                    Object* object, T (GetterOwner::*getter)() const,
                                    Core::IEventProvider* objectChanged)
{
    const int parts = handler.GetRequestedParts(id, nullptr, property.key);
    if (parts == 0)
        return true;
    const std::string name = std::string(id) + "." + property.key;
    using CWrapper = DataModel::TConstCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo,
                                                          DataModel::Objects::CParamInfo, T>;
    auto* wrapper = new CWrapper(object, getter, objectChanged, nullptr, nullptr);
    DescribePublishedProperty(wrapper->GetParamInfo(), name.c_str(), property, ValueOf(*object, getter));
    return handler.RegisterParamWrapper(name.c_str(), static_cast<CParamKind::ConstWrapper*>(wrapper), parts);
}

}  // namespace Zephal::SkinEngine
