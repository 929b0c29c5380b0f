/*
 * Implements the built-in preset types. Each CLegacyPreset owns heap copies of its name and second
 * text and holds its own values. CLegacyPresets owns an array of heap copies of the presets it is
 * given. Copying a preset copies both strings, so each copy frees only its own. The list deletes
 * each preset through its interface pointer, then frees the array.
 */
#include "DSP/LegacyPresets.h"

#include <cstring>

namespace Zephal::Audio::DSP {

namespace {

char* CopyText(const char* text)
{
    // A null text stays null rather than becoming an empty string, so GetName and GetSecondText
    // can return null.
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

CLegacyPreset::CLegacyPreset(int type, const char* name, const char* secondText, int count, const float* values)
    : m_Type(type), m_Name(CopyText(name)), m_SecondText(CopyText(secondText)), m_Values(count, values)
{
}

CLegacyPreset::CLegacyPreset(const CLegacyPreset& other)
    : m_Type(other.m_Type), m_Name(CopyText(other.m_Name)), m_SecondText(CopyText(other.m_SecondText)),
      m_Values(other.GetValues())
{
}

CLegacyPreset::~CLegacyPreset()
{
    delete[] m_Name;
    delete[] m_SecondText;
}

CLegacyPresets::CLegacyPresets(int count, const CLegacyPreset* presets)
{
    if (presets == nullptr || count <= 0)
        return;
    m_Presets = new ILegacyPreset*[count];
    for (int i = 0; i < count; ++i)
        m_Presets[i] = new CLegacyPreset(presets[i]);
    // The count is set only after every copy is made; an empty list keeps a null array and a count
    // of 0.
    m_Count = count;
}

CLegacyPresets::~CLegacyPresets()
{
    for (int i = 0; i < m_Count; ++i)
        delete m_Presets[i];
    delete[] m_Presets;
}

}  // namespace Zephal::Audio::DSP
