#pragma once

#include "Core/MemMessageLog.h"
#include "DataModel/CaptureParam.h"

#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {

// Where tracked objects write their name when they are destroyed.
using CJournal = std::vector<std::string>;

// A parameter that notes its destruction in a journal.
class CTrackedParam : public DataModel::Objects::CCaptureParam
{
public:
    CTrackedParam(CJournal& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    ~CTrackedParam() override { m_Journal.push_back(m_Name); }

private:
    CJournal& m_Journal;
    std::string m_Name;
};

// A parameter of the given range and default, its value at the default.
void SetUpParam(DataModel::Objects::CCaptureParam& param, float min, float max, float defaultValue,
                const char* name = "Gain");

// The log's messages as "<type>:<text>", in arrival order.
std::vector<std::string> Messages(const CoreUtilities::CMemMessageLog& log);

}  // namespace Zephal::SkinEngine::Testing
