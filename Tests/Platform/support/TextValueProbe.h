/*
 * Wraps a captured text so that a test sees, in one shared log and in the order they happen, when
 * a capture gesture begins and ends and each value that is set. The constructor hooks two commands
 * to the begin and end events, and the destructor unhooks them. Set logs first and then passes the
 * text on.
 */
#pragma once

#include "Core/Command.h"
#include "DataModel/CaptureText.h"
#include "support/LoggingTargets.h"

#include <string>

namespace Zephal::PlatformTest {

// A captured text that logs its gestures and every value it is given: "begin", "set abc", "end".
class CTextValueProbe : public DataModel::CCaptureText
{
public:
    explicit CTextValueProbe(CCallLog& log) : CCaptureText(""), m_Log(log)
    {
        GetBeginCaptureEvent().AddListener(&m_Begin);
        GetEndCaptureEvent().AddListener(&m_End);
    }
    ~CTextValueProbe() override
    {
        GetBeginCaptureEvent().RemoveListener(&m_Begin);
        GetEndCaptureEvent().RemoveListener(&m_End);
    }
    void Set(const char* text) override
    {
        // A null text is logged as "(null)" instead of being appended, and it is still passed on
        // unchanged.
        m_Log.push_back(std::string("set ") + (text != nullptr ? text : "(null)"));
        CCaptureText::Set(text);
    }

private:
    void OnBegin() { m_Log.push_back("begin"); }
    void OnEnd() { m_Log.push_back("end"); }

    CCallLog& m_Log;
    Core::TCommand<CTextValueProbe> m_Begin{this, &CTextValueProbe::OnBegin};
    Core::TCommand<CTextValueProbe> m_End{this, &CTextValueProbe::OnEnd};
};

}  // namespace Zephal::PlatformTest
