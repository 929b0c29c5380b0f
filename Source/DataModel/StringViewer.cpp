/*
 * The viewer's Connect keeps one listener on the current string and re-announces on its own event
 * when switching strings changes the visible text.
 */
#include "DataModel/StringViewer.h"

#include "Core/CharString.h"

namespace Zephal::DataModel::Controls {

CBaseStringViewer::CBaseStringViewer(Objects::IConstCaptureString& string)
{
    Connect(string);
}

CBaseStringViewer::~CBaseStringViewer()
{
    // The string must still be alive here, because the listener is removed from it.
    m_String->GetValueChangedEvent().RemoveListener(&m_ValueListener);
}

void CBaseStringViewer::Connect(Objects::IConstCaptureString& string)
{
    // The constructor's call is the first one: there is no old text to compare, so nothing is
    // announced.
    const bool first = m_String == nullptr;
    Core::CCharString previous;
    if (!first) {
        m_String->GetValueChangedEvent().RemoveListener(&m_ValueListener);
        // The old text is copied now, because Get reads through m_String and after the switch
        // would return the new text.
        previous.SetString(m_String->Get());
    }
    m_String = &string;
    m_String->GetValueChangedEvent().AddListener(&m_ValueListener);
    if (!first && previous.NotEquals(m_String->Get()))
        m_ValueChangedEvent.Notify();
}

}  // namespace Zephal::DataModel::Controls
