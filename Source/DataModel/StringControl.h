#pragma once

#include "Core/Connect.h"
#include "DataModel/CaptureString.h"
#include "DataModel/StringViewer.h"

namespace Zephal::DataModel::Controls {

// A string viewer that also writes the string: text edit boxes pass every change of the text to
// SetValue and wrap the editing in BeginCapture and EndCapture, which drive the string's capture.
class CStringControl : public CBaseStringViewer,
                       public virtual Objects::ICaptureString,
                       public virtual Core::TIConnect<Objects::ICaptureString>
{
public:
    explicit CStringControl(Objects::ICaptureString& string) : CBaseStringViewer(string), m_String(&string) {}
    // Ends the string's capture when a gesture is still open.
    ~CStringControl() override;

    // The string decides whether the text changed and announces it; the viewer part re-notifies.
    void Set(const char* text) override { m_String->Set(text); }
    void BeginCapture() override;
    void EndCapture() override;
    // Stores the writable string, then connects the viewer part to the same object. An open gesture
    // moves along: the old string's capture ends and the new one's begins.
    void Connect(Objects::ICaptureString& string) override;

private:
    Objects::ICaptureString* m_String;
};

}  // namespace Zephal::DataModel::Controls
