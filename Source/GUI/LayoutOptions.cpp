/*
 * Stores one child's layout options and raises the change event only when a setter really alters a
 * value. Alignments go through SetInt, and positions through SetPosition, which also marks that
 * axis as explicitly placed. Fractions and flex go through SetFloat. The copy constructors take
 * the values but leave the listeners behind.
 */
#include "GUI/LayoutOptions.h"

namespace Zephal::Layout {

CLayoutOptions::CLayoutOptions(const CLayoutOptions& other)
    : m_HAlign(other.m_HAlign), m_VAlign(other.m_VAlign), m_HPosition(other.m_HPosition),
      m_VPosition(other.m_VPosition), m_HPositionSet(other.m_HPositionSet), m_VPositionSet(other.m_VPositionSet),
      m_RelativeWidth(other.m_RelativeWidth), m_RelativeHeight(other.m_RelativeHeight), m_Flex(other.m_Flex)
{
}

CLayoutOptions::CLayoutOptions(const ILayoutOptions& other)
    : m_HAlign(other.GetHAlign()), m_VAlign(other.GetVAlign()), m_HPosition(other.GetHPosition()),
      m_VPosition(other.GetVPosition()), m_HPositionSet(other.GetHPosition() != 0),
      m_VPositionSet(other.GetVPosition() != 0), m_RelativeWidth(other.GetRelativeWidth()),
      m_RelativeHeight(other.GetRelativeHeight()), m_Flex(other.GetFlex())
{
    // When the source is itself a CLayoutOptions, its real flags replace the guess made from the
    // value, so an explicit position of 0 stays explicit.
    if (const auto* same = dynamic_cast<const CLayoutOptions*>(&other)) {
        m_HPositionSet = same->m_HPositionSet;
        m_VPositionSet = same->m_VPositionSet;
    }
}

void CLayoutOptions::SetVAlign(int align)
{
    SetInt(m_VAlign, align);
}

void CLayoutOptions::SetHAlign(int align)
{
    SetInt(m_HAlign, align);
}

void CLayoutOptions::SetHPosition(int position)
{
    SetPosition(m_HPosition, m_HPositionSet, position);
}

void CLayoutOptions::SetVPosition(int position)
{
    SetPosition(m_VPosition, m_VPositionSet, position);
}

void CLayoutOptions::SetRelativeWidth(float fraction)
{
    SetFloat(m_RelativeWidth, fraction);
}

void CLayoutOptions::SetRelativeHeight(float fraction)
{
    SetFloat(m_RelativeHeight, fraction);
}

void CLayoutOptions::SetFlex(float flex)
{
    SetFloat(m_Flex, flex);
}

void CLayoutOptions::SetInt(int& field, int value)
{
    if (value == field)
        return;
    field = value;
    // The field is written before the notification, so listeners read the new value.
    m_ChangedEvent.Notify();
}

void CLayoutOptions::SetPosition(int& field, bool& set, int value)
{
    // An equal value still counts as a change while the axis is unset: setting 0 on fresh options
    // (stored 0, unset) marks the axis and notifies.
    if (value == field && set)
        return;
    set = true;
    field = value;
    m_ChangedEvent.Notify();
}

// +0 and -0 compare equal here, so changing only the sign of a zero neither stores nor notifies.
void CLayoutOptions::SetFloat(float& field, float value)
{
    // Only an ordered, different value changes the field: NaN on either side compares unordered.
    if (!(value < field || value > field))
        return;
    field = value;
    m_ChangedEvent.Notify();
}

}  // namespace Zephal::Layout
