#include "DataModel/StringControl.h"

namespace Zephal::DataModel::Controls {

void CStringControl::BeginCapture()
{
    if (OpenGesture())
        m_String->BeginCapture();
}

void CStringControl::EndCapture()
{
    if (CloseGesture())
        m_String->EndCapture();
}

// As for parameter controls: a capture this control opened never outlives its hold on the string.
CStringControl::~CStringControl()
{
    if (IsCaptured())
        m_String->EndCapture();
}

void CStringControl::Connect(Objects::ICaptureString& string)
{
    if (IsCaptured())
        m_String->EndCapture();
    m_String = &string;
    CBaseStringViewer::Connect(string);
    if (IsCaptured())
        m_String->BeginCapture();
}

}  // namespace Zephal::DataModel::Controls
