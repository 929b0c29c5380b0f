/*
 * Implements the model-document helper and the idle timer provider. A document is written to a
 * file in its own scratch folder and read into the model through the factory's model pass. Its log
 * and model objects can then be queried by type or by identifier. StopTimer forgets a command's
 * period and, when asked, deletes the command and nulls the caller's pointer.
 */
#include "SkinModel/support/ModelDocument.h"

#include "SkinModel/ModelInterfaces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace Zephal::SkinEngine::Testing {

void CIdleTimers::StopTimer(Core::ICommand*& command, bool deleteCommand)
{
    // Erasing by key does nothing for a command that was never started.
    m_Periods.erase(command);
    if (deleteCommand) {
        delete command;
        command = nullptr;
    }
}

CModelDocument::CModelDocument()
{
    EXPECT_FALSE(m_Folder.GetPath().empty());
    m_Path = m_Folder.Path("model.xml");
}

CModelDocument::~CModelDocument()
{
    // Runs in the destructor body, while the log, parser, timers and factory are all still alive;
    // members are only destroyed after this.
    m_Model.Clear();
}

void CModelDocument::Write(const std::string& body, const std::string& modelAttributes)
{
    std::ofstream file(m_Path, std::ios::binary | std::ios::trunc);
    // trunc makes each Write replace the previous document. A space is added only when attributes
    // are given, e.g. Write("<A/>", "x='1'") writes <MODEL x='1'><A/></MODEL>.
    file << "<MODEL" << (modelAttributes.empty() ? "" : " ") << modelAttributes << ">" << body << "</MODEL>";
}

bool CModelDocument::Load(bool prePass)
{
    return m_Factory.RunModelPass(m_Path.c_str(), prePass);
}

bool CModelDocument::LoadFile(const char* name, bool prePass)
{
    // Files are looked up under the test data directory, not in the scratch folder.
    const std::string path = std::string(ZEPHAL_TEST_DATA_DIR) + "/" + name;
    return m_Factory.RunModelPass(path.c_str(), prePass);
}

std::vector<std::string> CModelDocument::Messages(int type) const
{
    std::vector<std::string> messages;
    for (int i = 0; i < m_Log.GetAllMessagesCount(); ++i)
        if (m_Log.GetEntry(i).type == type)
            messages.push_back(m_Log.GetEntry(i).text.GetString());
    return messages;
}

std::vector<std::string> CModelDocument::AllMessages() const
{
    std::vector<std::string> messages;
    for (int i = 0; i < m_Log.GetAllMessagesCount(); ++i)
        messages.push_back(std::to_string(m_Log.GetEntry(i).type) + ":" + m_Log.GetEntry(i).text.GetString());
    return messages;
}

ICaptureParam* CModelDocument::Param(const char* id)
{
    return FindParameter(&m_Model.GetObjects(), id, false);
}

IConstCaptureParam* CModelDocument::ConstParam(const char* id)
{
    return FindConstParameter(&m_Model.GetObjects(), id, false);
}

}  // namespace Zephal::SkinEngine::Testing
