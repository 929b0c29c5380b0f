/*
 * Extends the number formatter's tag handling with tags read from a stored copy of a parameter
 * description, returning false for any tag it does not know. SetParamInfo replaces that copy, and
 * "{text_value}" goes to the description's own value formatter.
 */
#include "DataModel/ParamDataToText.h"

#include <cstring>
#include <memory>

namespace Zephal::DataModel::Objects {
namespace {

bool IsTag(const char* tag, int length, const char* name)
{
    // The tag is not terminated, so its length must match exactly: the 5-character "{val}" does
    // not match "{value}".
    return int(std::strlen(name)) == length && std::strncmp(tag, name, size_t(length)) == 0;
}

void AppendText(const char* text, Core::CCharString& out)
{
    if (text != nullptr)
        out.Append(text);
}

}  // namespace

CParamDataToText::CParamDataToText(const char* format, bool siPrefix, const char* textTemplate)
    : CParamValueToText(format, siPrefix, textTemplate)
{
}

CParamDataToText::CParamDataToText(const CParamDataToText& other) : IParamValueToText(), CParamValueToText(other)
{
}

void CParamDataToText::SetParamInfo(const IConstParamInfo& info)
{
    m_ParamInfo.CopyFrom(info);
    NotifyChanged();
}

bool CParamDataToText::AppendTag(const char* tag, int length, float value, Core::CCharString& out)
{
    if (IsTag(tag, length, "{value}"))
        AppendNumber(value, out);
    else if (IsTag(tag, length, "{unit}"))
        AppendText(m_ParamInfo.GetUnit(), out);
    else if (IsTag(tag, length, "{min}"))
        AppendNumber(m_ParamInfo.GetMin(), out);
    else if (IsTag(tag, length, "{max}"))
        AppendNumber(m_ParamInfo.GetMax(), out);
    else if (IsTag(tag, length, "{default}"))
        AppendNumber(m_ParamInfo.GetDefault(), out);
    else if (IsTag(tag, length, "{comment}"))
        AppendText(m_ParamInfo.GetDescription(), out);
    else if (IsTag(tag, length, "{name}"))
        AppendText(m_ParamInfo.GetName(), out);
    else if (IsTag(tag, length, "{text_value}"))
        AppendValueText(value, out);
    else
        return false;
    return true;
}

void CParamDataToText::AppendValueText(float value, Core::CCharString& out)
{
    // A description without a formatter appends nothing for "{text_value}".
    IParamValueToText* formatter = m_ParamInfo.GetValueToText();
    if (formatter == nullptr)
        return;
    char* text = nullptr;
    formatter->ValueToText(value, &text);
    // The text ValueToText writes is owned here and released with delete[] once appended; a null
    // text appends nothing.
    std::unique_ptr<char[]> owned(text);
    AppendText(owned.get(), out);
}

}  // namespace Zephal::DataModel::Objects
