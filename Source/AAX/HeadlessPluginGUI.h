#pragma once

#include "Core/EventProvider.h"
#include "Plugin/PluginGUI.h"

namespace ZephalExt::AAXPlugin {

// The window controller of a module without a skin window yet: it keeps the connections record
// the instance hands it, so that a host tool can read the published outputs, and opens into no
// view. Its state is empty. Main thread.
class CHeadlessPluginGUI : public Zephal::Audio::Plugin::IPluginGUI
{
public:
    void SetConnections(Zephal::Audio::Plugin::IPluginGUIConnections* connections) override
    {
        m_Connections = connections;
    }
    bool OpenInParentView(void* parentView) override
    {
        m_Open = parentView != nullptr;
        return m_Open;
    }
    void Close() override { m_Open = false; }
    void Show(bool) override {}
    void GetSize(int& width, int& height) override
    {
        width = 0;
        height = 0;
    }
    bool IsOpen() const override { return m_Open; }
    Zephal::Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChanged; }
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return true; }

    // The record of the instance (null before host initialisation and after detaching).
    virtual Zephal::Audio::Plugin::IPluginGUIConnections* GetConnections() const { return m_Connections; }

private:
    Zephal::Audio::Plugin::IPluginGUIConnections* m_Connections = nullptr;
    Zephal::Core::CEventProvider m_SizeChanged;
    bool m_Open = false;
};

}  // namespace ZephalExt::AAXPlugin
