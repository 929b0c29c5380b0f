#pragma once

#include "Core/Command.h"
#include "Core/MemMessageLog.h"
#include "Core/ThreadInvoker.h"
#include "Core/TimerProvider.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/SkinParser.h"
#include "Support/TestFiles.h"

#include <map>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {

// A timer provider that only remembers which commands run at which period; nothing ticks.
class CIdleTimers : public System::ITimerProvider
{
public:
    void StartTimer(int periodMs, Core::ICommand* command) override { m_Periods[command] = periodMs; }
    void StopTimer(Core::ICommand*& command, bool deleteCommand) override;

    std::map<Core::ICommand*, int> m_Periods;
};

// Runs every command at once, on the calling thread.
class CInlineInvoker : public System::IThreadInvoker
{
public:
    bool Send(Core::ICommand* command, bool deleteAfter) override { return Run(command, deleteAfter); }
    bool Post(Core::ICommand* command, bool deleteAfter) override { return Run(command, deleteAfter); }

private:
    static bool Run(Core::ICommand* command, bool deleteAfter)
    {
        command->Execute();
        if (deleteAfter)
            delete command;
        return true;
    }
};

// A MODEL document written to a private temporary file and read into a fresh model through the real
// parser, with the factory's log kept.
class CModelDocument
{
public:
    CModelDocument();
    ~CModelDocument();

    // Writes "<MODEL ...>" + body + "</MODEL>" (modelAttributes go inside the opening tag).
    void Write(const std::string& body, const std::string& modelAttributes = "");
    bool Load(bool prePass);
    // Reads a document of the test data folder instead.
    bool LoadFile(const char* name, bool prePass);
    const char* GetPath() const { return m_Path.c_str(); }
    std::vector<std::string> Messages(int type) const;
    std::vector<std::string> AllMessages() const;

    ICaptureParam* Param(const char* id);
    IConstCaptureParam* ConstParam(const char* id);

    TestSupport::CScratchFolder m_Folder;
    std::string m_Path;
    CIdleTimers m_Timers;
    CoreUtilities::CMemMessageLog m_Log;
    CSkinParser m_Parser{&m_Log};
    CSkinModel m_Model{&m_Timers, nullptr, &m_Log};
    CSkinModelFactory m_Factory{&m_Log, &m_Parser, &m_Model, nullptr};
};

}  // namespace Zephal::SkinEngine::Testing
