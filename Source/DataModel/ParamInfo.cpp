/*
 * Implements the parameter description: kind, texts, range, default and a value formatter held
 * through an ownership wrapper. Every copy path clones the source's formatter, or installs an
 * owned default "{value}" formatter in the kind's number format when the source has none. So a
 * copy never shares the source's formatter. Texts announce on every set, numbers and the kind only
 * on a real change.
 */
#include "DataModel/ParamInfo.h"

#include "DataModel/TextCopy.h"

#include <cmath>

namespace Zephal::DataModel::Objects {
namespace {

IParamValueToText* CloneOf(const IConstParamInfo& info)
{
    IParamValueToText* formatter = info.GetValueToText();
    return formatter != nullptr ? formatter->Clone() : nullptr;
}

}  // namespace

const char* CParamInfo::DefaultFormatOf(int type)
{
    // Boolean, integer and trigger kinds show whole numbers, so 1.0 shows as "1"; every other
    // kind, real included, shows two decimals.
    const bool whole = type == kParamBoolean || type == kParamInteger || type == kParamTrigger;
    return whole ? "%.0f" : "%.2f";
}

// Delegates with a null formatter, so even the neutral description owns a default formatter.
CParamInfo::CParamInfo() : CParamInfo(kParamReal, 0, 0, 0, "", "", "", nullptr, 1)
{
}

CParamInfo::CParamInfo(int type, float min, float max, float defaultValue, const char* name, const char* unit,
                       const char* comment, IParamValueToText* valueToText, int owned)
    : m_Type(type), m_Name(CopyText(name)), m_Unit(CopyText(unit)), m_Comment(CopyText(comment)), m_Min(min),
      m_Max(max), m_Default(defaultValue)
{
    if (valueToText == nullptr)
        m_ValueToText.Replace(new CParamValueToText(DefaultFormatOf(type), false, "{value}"), 1);
    else
        m_ValueToText.Replace(valueToText, owned);
}

// Delegates to the interface copy, so both copy constructors clone the formatter the same way.
CParamInfo::CParamInfo(const CParamInfo& other) : CParamInfo(static_cast<const IConstParamInfo&>(other))
{
}

CParamInfo::CParamInfo(const IConstParamInfo& other)
    : IConstObjectInfo(), IConstParamInfo(), IObjectInfo(), IParamInfo(), m_Type(other.GetType()),
      m_Name(CopyText(other.GetName())), m_Unit(CopyText(other.GetUnit())), m_Comment(CopyText(other.GetDescription())),
      m_Min(other.GetMin()), m_Max(other.GetMax()), m_Default(other.GetDefault())
{
    IParamValueToText* formatter = CloneOf(other);
    if (formatter == nullptr)
        formatter = new CParamValueToText(DefaultFormatOf(m_Type), false, "{value}");
    m_ValueToText.Replace(formatter, 1);
}

CParamInfo& CParamInfo::operator=(const CParamInfo& other)
{
    // There is no self check here: CopyFrom handles a description copied onto itself by only
    // announcing.
    CopyFrom(other);
    return *this;
}

CParamInfo& CParamInfo::operator=(const IConstParamInfo& other)
{
    CopyFrom(other);
    return *this;
}

void CParamInfo::SetType(int type)
{
    if (m_Type == type)
        return;
    m_Type = type;
    m_ChangedEvent.Notify();
}

void CParamInfo::SetName(const char* name)
{
    // Texts are copied and announce even when the new text equals the old one.
    m_Name = CopyText(name);
    m_ChangedEvent.Notify();
}

void CParamInfo::SetUnit(const char* unit)
{
    m_Unit = CopyText(unit);
    m_ChangedEvent.Notify();
}

void CParamInfo::SetComment(const char* comment)
{
    m_Comment = CopyText(comment);
    m_ChangedEvent.Notify();
}

void CParamInfo::SetNumber(float& field, float value)
{
    // Only a real change of two ordered numbers counts; NaN on either side changes nothing.
    if (std::isunordered(field, value) || field == value)
        return;
    field = value;
    m_ChangedEvent.Notify();
}

void CParamInfo::SetValueToText(IParamValueToText* formatter, int owned)
{
    m_ValueToText.Replace(formatter, owned);
    m_ChangedEvent.Notify();
}

void CParamInfo::CopyFrom(const IConstParamInfo& source)
{
    // Copying onto itself keeps every field and the formatter, but still announces once.
    if (&source == this) {
        m_ChangedEvent.Notify();
        return;
    }
    m_Comment = CopyText(source.GetDescription());
    m_Default = source.GetDefault();
    m_Max = source.GetMax();
    m_Min = source.GetMin();
    m_Name = CopyText(source.GetName());
    // The kind is taken before the default format is chosen below, so a missing formatter follows
    // the new kind.
    m_Type = source.GetType();
    m_Unit = CopyText(source.GetUnit());
    IParamValueToText* formatter = CloneOf(source);
    if (formatter == nullptr)
        formatter = new CParamValueToText(DefaultFormatOf(m_Type), false, "{value}");
    m_ValueToText.Replace(formatter, 1);
    m_ChangedEvent.Notify();
}

}  // namespace Zephal::DataModel::Objects
