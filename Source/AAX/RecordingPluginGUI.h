#pragma once

#include "Core/EventProvider.h"
#include "Plugin/PluginGUI.h"

namespace ZephalExt::AAXPlugin {

// A stand-in window controller until the plug-in GUI host exists: behind IPluginGUI it records what
// the internals and the GUI object hand it (the connections record, the parent view, the shown flag),
// so that a host tool can read the published outputs, and draws nothing. It has no size and an
// empty state. Main thread.
class CRecordingPluginGUI : public Zephal::Audio::Plugin::IPluginGUI
{
public:
    void SetConnections(Zephal::Audio::Plugin::IPluginGUIConnections* connections) override
    {
        m_Connections = connections;
    }
    bool OpenInParentView(void* parentView) override
    {
        m_ParentView = parentView;
        return m_ParentView != nullptr;
    }
    void Close() override { m_ParentView = nullptr; }
    void Show(bool visible) override { m_Visible = visible; }
    void GetSize(int& width, int& height) override
    {
        width = 0;
        height = 0;
    }
    bool IsOpen() const override { return m_ParentView != nullptr; }
    Zephal::Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChanged; }
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return true; }

    // The record of the instance (null before host initialisation and after detaching).
    virtual Zephal::Audio::Plugin::IPluginGUIConnections* GetConnections() const { return m_Connections; }
    // The view it was last opened in (null when closed) and the last shown flag.
    void* GetParentView() const { return m_ParentView; }
    bool IsVisible() const { return m_Visible; }

private:
    Zephal::Audio::Plugin::IPluginGUIConnections* m_Connections = nullptr;
    void* m_ParentView = nullptr;
    bool m_Visible = false;
    Zephal::Core::CEventProvider m_SizeChanged;
};

}  // namespace ZephalExt::AAXPlugin
