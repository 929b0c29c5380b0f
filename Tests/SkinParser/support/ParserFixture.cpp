/*
 * Helpers for the skin parser tests. Element handlers write each open and close into their
 * CRecordingHandlers journal in the Describe format. Messages turns a log into prefixed strings,
 * and the fixture constructor registers the usual element names. Each handler keeps a reference to
 * its CRecordingHandlers, so that object must outlive the parser's use of the handlers.
 */
#include "support/ParserFixture.h"

#include "SkinParser/AttributeWalk.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace ZephalTest {

using Zephal::Containers::IConstNamedAttributes;
using Zephal::SkinEngine::CSkinParser;

std::string Describe(const std::string& name, const IConstNamedAttributes& attributes)
{
    // The map sorts attributes by name, so x='1' a='2' on B gives "<B a=2 x=1>" whatever their
    // order in the file.
    std::map<std::string, std::string> sorted;
    Zephal::SkinEngine::ForEachAttribute(attributes, [&sorted](const char* n, const char* v) { sorted[n] = v; });
    std::string text = "<" + name;
    for (const auto& [n, v] : sorted)
        text += " " + n + "=" + v;
    return text + ">";
}

namespace {

class COpen : public CSkinParser::COpenHandler
{
public:
    COpen(CRecordingHandlers& owner, std::string name) : m_Owner(owner), m_Name(std::move(name)) {}
    // Journals first, then runs the optional hook, then fails only names listed in m_Failing.
    bool Execute(const IConstNamedAttributes& attributes) override
    {
        m_Owner.m_Journal.push_back(Describe(m_Name, attributes));
        if (m_Owner.m_OnOpen)
            m_Owner.m_OnOpen(m_Name, attributes);
        return m_Owner.m_Failing.count(m_Name) == 0;
    }

private:
    CRecordingHandlers& m_Owner;
    std::string m_Name;
};

class CClose : public CSkinParser::CCloseHandler
{
public:
    CClose(CRecordingHandlers& owner, std::string name) : m_Owner(owner), m_Name(std::move(name)) {}
    bool Execute() override
    {
        m_Owner.m_Journal.push_back("</" + m_Name + ">");
        return true;
    }

private:
    CRecordingHandlers& m_Owner;
    std::string m_Name;
};

}  // namespace

void CRecordingHandlers::Register(CSkinParser& parser, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        parser.RegisterStartElementHandler(name.c_str(), new COpen(*this, name));
        parser.RegisterEndElementHandler(name.c_str(), new CClose(*this, name));
    }
}

std::vector<std::string> Messages(const Zephal::CoreUtilities::CMemMessageLog& log)
{
    static const char* const kPrefixes[] = {"E: ", "W: ", "I: "};
    std::vector<std::string> texts;
    for (int i = 0; i < log.GetAllMessagesCount(); ++i) {
        const auto& entry = log.GetEntry(i);
        // Entry types 0 to 2 pick "E: ", "W: " or "I: "; any other type is written as "?: ".
        const char* prefix = entry.type >= 0 && entry.type <= 2 ? kPrefixes[entry.type] : "?: ";
        texts.push_back(prefix + std::string(entry.text.GetString()));
    }
    return texts;
}

CParserFixture::CParserFixture()
{
    // Names outside this list, such as template ids, reach no recording handler and never enter
    // the journal.
    m_Handlers.Register(m_Parser, {"SKIN", "A", "B", "C", "E", "X"});
}

}  // namespace ZephalTest
