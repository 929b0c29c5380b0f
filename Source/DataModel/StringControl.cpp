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

void CStringControl::Connect(Objects::ICaptureString& string)
{
    m_String = &string;
    CBaseStringViewer::Connect(string);
}

}  // namespace Zephal::DataModel::Controls
