#pragma once

#include "AAX/Library/Parameter.h"

#include <memory>

namespace Zephal::DataModel::Objects {
class IParamValueToText;
}

namespace ZephalExt::AAXPlugin {

// Formats values with the framework parameter's own formatter and reads numbers typed in the host.
class CAAXPluginDisplayDelegate : public AAX_IDisplayDelegate<float>
{
public:
    // Keeps a clone of formatter (none for null).
    explicit CAAXPluginDisplayDelegate(Zephal::DataModel::Objects::IParamValueToText* formatter);
    ~CAAXPluginDisplayDelegate() override;

    CAAXPluginDisplayDelegate* Clone() const override;
    bool ValueToString(float value, AAX_CString* text) const override;
    bool ValueToString(float value, int32_t maxLength, AAX_CString* text) const override;
    bool StringToValue(const AAX_CString& text, float* value) const override;

private:
    std::unique_ptr<Zephal::DataModel::Objects::IParamValueToText> m_Formatter;
};

}  // namespace ZephalExt::AAXPlugin
