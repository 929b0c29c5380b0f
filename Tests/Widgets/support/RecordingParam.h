#pragma once

// A float parameter that logs the begin and the end of its capture (the host's touch and release)
// and every value set, for the gesture tables of the controls.
#include "DataModel/CaptureParam.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Zephal::WidgetsTest {

class CRecordingParam : public DataModel::Objects::CCaptureParam
{
public:
    CRecordingParam(int type, float min, float max, float defaultValue, float value)
    {
        GetParamInfo().CopyFrom(
            DataModel::Objects::CParamInfo(type, min, max, defaultValue, "P", "", nullptr, nullptr, 0));
        CCaptureParam::Set(value);
    }

    void Set(float value) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "set %.4g", double(value));
        m_Log.push_back(text);
        CCaptureParam::Set(value);
    }
    void BeginCapture() override
    {
        m_Log.push_back("begin");
        CCaptureParam::BeginCapture();
    }
    void EndCapture() override
    {
        m_Log.push_back("end");
        CCaptureParam::EndCapture();
    }

    const std::vector<std::string>& GetLog() const { return m_Log; }
    void ClearLog() { m_Log.clear(); }
    int CountOf(const char* entry) const { return int(std::count(m_Log.begin(), m_Log.end(), entry)); }
    // Whether every begin is closed by an end before the next begin.
    bool GesturesPaired() const
    {
        bool open = false;
        for (const std::string& entry : m_Log) {
            if (entry == "begin" || entry == "end") {
                if (open == (entry == "begin"))
                    return false;
                open = !open;
            }
        }
        return !open;
    }

private:
    std::vector<std::string> m_Log;
};

}  // namespace Zephal::WidgetsTest
