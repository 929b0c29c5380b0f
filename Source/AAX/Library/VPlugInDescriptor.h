/*
 * Declares the effect-descriptor interface and its proxy. The proxy owns every component
 * descriptor and property map it creates until the proxy itself is destroyed.
 */
#pragma once

#include "AAX/Library/VComponentDescriptor.h"

namespace ZephalExt::AAXPlugin {

class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;
    // Answers a component the descriptor owns; add it with AddComponent, and never delete it.
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    virtual int32_t AddComponent(AAX_IComponentDescriptor* component) = 0;
    virtual int32_t AddName(const char* name) = 0;
    virtual int32_t Forward5(TPass a) = 0;
    virtual int32_t Forward6(TPass a, TPass b) = 0;
    virtual int32_t AddProcedure(void* procedure, int32_t selector) = 0;
    // Answers a map the descriptor owns, not the caller.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual int32_t Forward8(AAX_IPropertyMap* map) = 0;
    virtual int32_t Forward9(TPass a, TPass b) = 0;
    virtual int32_t Forward10(TPass a, TPass b, AAX_IPropertyMap* map) = 0;
};

// Stands for a host effect descriptor; owns the component descriptors and property maps it hands out.
class AAX_VPlugInDescriptor : public AAX_IEffectDescriptor
{
public:
    explicit AAX_VPlugInDescriptor(AAXHost::IACFUnknown* unknown);
    AAX_VPlugInDescriptor(const AAX_VPlugInDescriptor&) = delete;
    AAX_VPlugInDescriptor& operator=(const AAX_VPlugInDescriptor&) = delete;
    ~AAX_VPlugInDescriptor() override;

    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    int32_t AddComponent(AAX_IComponentDescriptor* component) override;
    int32_t AddName(const char* name) override;
    int32_t Forward5(TPass a) override;
    int32_t Forward6(TPass a, TPass b) override;
    int32_t AddProcedure(void* procedure, int32_t selector) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    int32_t Forward8(AAX_IPropertyMap* map) override;
    int32_t Forward9(TPass a, TPass b) override;
    int32_t Forward10(TPass a, TPass b, AAX_IPropertyMap* map) override;

    // Answers the host effect descriptor without adding a reference; AAX_VCollection::AddEffect
    // passes it to the host collection.
    AAXHost::IACFUnknown* GetHostInterface() const { return m_Host; }

private:
    // Referenced from construction to destruction and shared with every component and map made
    // here.
    AAXHost::IACFUnknown* m_Unknown;
    // Null when the factory created nothing.
    AAXHost::IHostEffectDescriptor* m_Host = nullptr;
    // unique_ptr keeps handed-out pointers valid as the vectors grow.
    std::vector<std::unique_ptr<AAX_VComponentDescriptor>> m_Components;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> m_PropertyMaps;
};

}  // namespace ZephalExt::AAXPlugin
