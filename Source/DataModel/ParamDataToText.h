#pragma once

#include "DataModel/ParamInfo.h"
#include "DataModel/ParamValueToText.h"

namespace Zephal::DataModel::Objects {

// A number formatter whose template can also show the data of a whole parameter description:
// "{unit}", "{min}", "{max}", "{default}", "{comment}", "{name}" and "{text_value}" (the
// parameter's own value text).
class CParamDataToText : public CParamValueToText
{
public:
    CParamDataToText(const char* format, bool siPrefix, const char* textTemplate);
    // Copies the number settings only; the copy describes the neutral parameter again.
    CParamDataToText(const CParamDataToText& other);

    IParamValueToText* Clone() override { return new CParamDataToText(*this); }

    // Takes a copy of the description, then announces once on the formatter's change event.
    void SetParamInfo(const IConstParamInfo& info);
    const CParamInfo& GetParamInfo() const { return m_ParamInfo; }

protected:
    bool AppendTag(const char* tag, int length, float value, Core::CCharString& out) override;

private:
    void AppendValueText(float value, Core::CCharString& out);

    CParamInfo m_ParamInfo;
};

}  // namespace Zephal::DataModel::Objects
