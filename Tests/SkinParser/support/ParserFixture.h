#pragma once

#include "Core/MemMessageLog.h"
#include "SkinParser/SkinParser.h"
#include "Support/TestFiles.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ZephalTest {

using Zephal::TestSupport::CScratchFolder;

// Registers open and close handlers for element names and writes every call into a journal:
// "<NAME a=1 b=2>" (attributes sorted) and "</NAME>". Names in m_Failing answer false.
class CRecordingHandlers
{
public:
    void Register(Zephal::SkinEngine::CSkinParser& parser, const std::vector<std::string>& names);

    std::vector<std::string> m_Journal;
    std::set<std::string> m_Failing;
    // Run inside the open handler of an element, after it was journaled.
    std::function<void(const std::string& name, const Zephal::Containers::IConstNamedAttributes&)> m_OnOpen;
};

std::string Describe(const std::string& name, const Zephal::Containers::IConstNamedAttributes& attributes);

// The log's messages as "E: text", "W: text" and "I: text".
std::vector<std::string> Messages(const Zephal::CoreUtilities::CMemMessageLog& log);

// A parser over a scratch folder with recording handlers for the usual test elements.
class CParserFixture
{
public:
    CParserFixture();

    std::string Write(const std::string& name, const std::string& content) const
    {
        return m_Folder.Write(name, content);
    }
    bool Parse(const std::string& name) { return m_Parser.Parse((m_Folder.GetPath() + "/" + name).c_str()); }
    // Writes main.xml with the content and parses it.
    bool ParseText(const std::string& content)
    {
        Write("main.xml", content);
        return Parse("main.xml");
    }
    std::vector<std::string> Messages() const { return ZephalTest::Messages(m_Log); }

    CScratchFolder m_Folder;
    Zephal::CoreUtilities::CMemMessageLog m_Log;
    Zephal::SkinEngine::CSkinParser m_Parser{&m_Log};
    CRecordingHandlers m_Handlers;
};

}  // namespace ZephalTest
