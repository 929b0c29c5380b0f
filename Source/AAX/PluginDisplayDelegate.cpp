/*
 * Turns parameter values into host display text through a cloned framework formatter, cutting the
 * text to a host-given length. Typed text is parsed back into a float.
 */
#include "AAX/PluginDisplayDelegate.h"

#include "AAX/Ext/ExtString.h"
#include "DataModel/ParamValueToText.h"

#include <algorithm>
#include <string>

namespace ZephalExt::AAXPlugin {

CAAXPluginDisplayDelegate::CAAXPluginDisplayDelegate(Zephal::DataModel::Objects::IParamValueToText* formatter)
    : m_Formatter(formatter ? formatter->Clone() : nullptr)
{
}

CAAXPluginDisplayDelegate::~CAAXPluginDisplayDelegate() = default;

CAAXPluginDisplayDelegate* CAAXPluginDisplayDelegate::Clone() const
{
    // Cloning goes through the constructor, so the copy gets its own clone of the formatter.
    return new CAAXPluginDisplayDelegate(m_Formatter.get());
}

bool CAAXPluginDisplayDelegate::ValueToString(float value, AAX_CString* text) const
{
    return ValueToString(value, -1, text);
}

bool CAAXPluginDisplayDelegate::ValueToString(float value, int32_t maxLength, AAX_CString* text) const
{
    // With no formatter or no output string, the call still reports success and leaves the text
    // untouched.
    if (!m_Formatter || !text)
        return true;
    char* formatted = nullptr;
    m_Formatter->ValueToText(value, &formatted);
    std::string result(formatted ? formatted : "");
    // The formatter hands back an array made with new[]. It is freed here once copied, and a null
    // result becomes empty text.
    delete[] formatted;
    if (maxLength >= 0)
        result.resize(std::min(result.size(), static_cast<size_t>(maxLength)));
    text->Set(result.c_str());
    return true;
}

bool CAAXPluginDisplayDelegate::StringToValue(const AAX_CString& text, float* value) const
{
    double parsed = 0.0;
    // Text that does not parse returns false and leaves value unchanged. A null value pointer
    // still reports success.
    if (!TextToDouble(AAXExtString(text.Get()), parsed))
        return false;
    if (value)
        *value = static_cast<float>(parsed);
    return true;
}

}  // namespace ZephalExt::AAXPlugin
