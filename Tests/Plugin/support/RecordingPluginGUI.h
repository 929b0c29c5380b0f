#pragma once

#include "Core/DataStream.h"
#include "Core/EventProvider.h"
#include "Plugin/GUIConnections.h"
#include "Plugin/PluginGUI.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Testing {

// What a window controller was handed, in order; shared so that it outlives the controller.
struct CGUIJournal
{
    std::vector<std::string> calls;
    // The record handed by the last SetConnections (null after a detach).
    Audio::Plugin::IPluginGUIConnections* connections = nullptr;
    // The skin the state named last ("" for the default choice).
    std::string skin;
};

// A window controller that records what it is handed. Its state is one string, "skin"; an empty
// data object gives the default choice "" and fails the read as the real one does not.
class CRecordingPluginGUI : public Audio::Plugin::IPluginGUI
{
public:
    explicit CRecordingPluginGUI(std::shared_ptr<CGUIJournal> journal) : m_Journal(std::move(journal)) {}
    ~CRecordingPluginGUI() override { m_Journal->calls.push_back("destroyed"); }

    void SetConnections(Audio::Plugin::IPluginGUIConnections* connections) override
    {
        m_Journal->calls.push_back(connections ? "connect" : "disconnect");
        m_Journal->connections = connections;
    }
    bool Open(void*) override
    {
        m_Open = true;
        return true;
    }
    void Close() override { m_Open = false; }
    void Show(bool) override {}
    void GetSize(int& width, int& height) override
    {
        width = 640;
        height = 480;
    }
    void* GetNativeView() override { return m_Open ? this : nullptr; }
    void SetRect(int, int, int, int) override {}
    void Invalidate() override {}
    const char* GetTitle() override { return ""; }
    Core::IEventProvider& GetStateChangedEvent() override { return m_StateChanged; }
    float GetOpacity() override { return 1.0f; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_OpacityChanged; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChanged; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        m_Journal->calls.push_back("write");
        return stream.WriteString("skin", m_Journal->skin.c_str());
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        char* skin = nullptr;
        const bool read = stream.ReadString("skin", skin);
        m_Journal->skin = read && skin ? skin : "";
        delete[] skin;
        m_Journal->calls.push_back(read ? "read" : "read default");
        return read;
    }

private:
    std::shared_ptr<CGUIJournal> m_Journal;
    Core::CEventProvider m_SizeChanged;
    Core::CEventProvider m_StateChanged;
    Core::CEventProvider m_OpacityChanged;
    bool m_Open = false;
};

}  // namespace Zephal::Testing
