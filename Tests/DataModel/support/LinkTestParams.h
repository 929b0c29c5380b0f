#pragma once

#include "Core/EventProvider.h"
#include "DataModel/CaptureParam.h"

#include "Support/EventRecorders.h"

#include <memory>
#include <vector>

namespace Zephal::DataModel::Testing {

// A float parameter with a range that counts what links do to it: every write (value-set event),
// capture begins and ends. It can also announce a value change without changing (as objects that
// always notify do).
class CCountingParam : public Objects::CCaptureParam
{
public:
    CCountingParam(float min, float max, float value)
    {
        GetParamInfo().SetMin(min);
        GetParamInfo().SetMax(max);
        Set(value);
        GetValueSetEvent().AddListener(&m_Writes);
        GetBeginCaptureEvent().AddListener(&m_Begins);
        GetEndCaptureEvent().AddListener(&m_Ends);
    }
    ~CCountingParam() override
    {
        GetValueSetEvent().RemoveListener(&m_Writes);
        GetBeginCaptureEvent().RemoveListener(&m_Begins);
        GetEndCaptureEvent().RemoveListener(&m_Ends);
    }

    void NotifyUnchanged() { dynamic_cast<Core::INotify&>(GetValueChangedEvent()).Notify(); }

    int Writes() const { return m_Writes.GetCount(); }
    int Begins() const { return m_Begins.GetCount(); }
    int Ends() const { return m_Ends.GetCount(); }

private:
    TestSupport::CChangeCounter m_Writes;
    TestSupport::CChangeCounter m_Begins;
    TestSupport::CChangeCounter m_Ends;
};

}  // namespace Zephal::DataModel::Testing
