#pragma once

#include "Core/CharString.h"
#include "Core/DynamicVector.h"
#include "DataModel/ParamValueToText.h"

namespace Zephal::DataModel::Objects {

// Maps whole values to texts: the first text stands for the base value, the next for base + 1, ...
class CEnumToText : public virtual IParamValueToText
{
public:
    static constexpr const char* kOutOfBounds = "Out Of Bounds";

    CEnumToText(const char* texts, int base);
    CEnumToText(const CEnumToText& other);
    CEnumToText& operator=(const CEnumToText&) = delete;

    // texts holds the value texts separated by ';' ("a;;b" is three texts, "" none).
    void SetTexts(const char* texts, int base);
    int GetCount() const { return m_Texts.GetSize(); }
    const char* GetText(int index) const { return m_Texts[index].GetString(); }
    int GetBase() const { return m_Base; }

    void ValueToText(float value, char** text) override;
    IParamValueToText* Clone() override { return new CEnumToText(*this); }

private:
    Core::TDynamicVector<Core::CCharString, Core::CStepGrowthStrategy> m_Texts;
    int m_Base = 0;
};

}  // namespace Zephal::DataModel::Objects
