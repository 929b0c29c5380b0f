/*
 * Maps a rounded float to one of several semicolon-separated texts, the first standing for the
 * base value. SetTexts splits the list into an array, and ValueToText hands out a detached copy of
 * the chosen text or of the out-of-bounds text.
 */
#include "DataModel/EnumToText.h"

#include <cmath>
#include <cstring>

namespace Zephal::DataModel::Objects {

CEnumToText::CEnumToText(const char* texts, int base)
{
    SetTexts(texts, base);
}

CEnumToText::CEnumToText(const CEnumToText& other) : IParamValueToText(), m_Texts(other.m_Texts), m_Base(other.m_Base)
{
}

void CEnumToText::SetTexts(const char* texts, int base)
{
    m_Base = base;
    if (texts == nullptr || *texts == '\0') {
        m_Texts.Resize(0, true);
        return;
    }
    // Example: "Off;On" has one separator and so gives two texts; "A;;B" gives three, the middle
    // one empty.
    int count = 1;
    for (const char* p = texts; *p != '\0'; ++p)
        count += *p == ';' ? 1 : 0;
    // If the resize fails, the list is left empty rather than partly sized.
    if (!m_Texts.Resize(count, true)) {
        m_Texts.Resize(0, true);
        return;
    }
    const char* start = texts;
    for (int i = 0; i < count; ++i) {
        const char* end = std::strchr(start, ';');
        const int length = end != nullptr ? int(end - start) : int(std::strlen(start));
        m_Texts[i].Clear(true);
        m_Texts[i].AppendBuffer(start, length);
        start += length + 1;
    }
}

void CEnumToText::ValueToText(float value, char** text)
{
    // Example: with base 1, the value 2.6 gives trunc(3.1) - 1 = 2, the third text, and 1.4 gives
    // trunc(1.9) - 1 = 0, the first.
    const double position = std::trunc(double(value) + 0.5) - double(m_Base);
    const char* chosen = kOutOfBounds;
    // The comparison is false for NaN, so it also lands out of bounds.
    if (position >= 0.0 && position < double(m_Texts.GetSize()))
        chosen = m_Texts[int(position)].GetString();
    Core::CCharString copy(chosen);
    *text = DetachText(copy);
}

}  // namespace Zephal::DataModel::Objects
