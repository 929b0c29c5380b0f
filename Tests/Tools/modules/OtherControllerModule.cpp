// A module like the product's, with a window controller that is not the recording one: the host
// tool must read the curves and presets through the host interfaces alone.
#include "Core/EventProvider.h"
#include "Plugin/PluginGUI.h"

namespace OrvaneHostTests {

// Shows nothing, keeps nothing of the instance, and reports a size of its own.
class COtherWindowController : public Zephal::Audio::Plugin::IPluginGUI
{
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 320;

    void SetConnections(Zephal::Audio::Plugin::IPluginGUIConnections*) override {}
    bool Open(void* parentView) override
    {
        m_Open = parentView != nullptr;
        return m_Open;
    }
    void Close() override { m_Open = false; }
    void Show(bool) override {}
    void GetSize(int& width, int& height) override
    {
        width = kWidth;
        height = kHeight;
    }
    void* GetNativeView() override { return m_Open ? this : nullptr; }
    void SetRect(int, int, int, int) override {}
    void Invalidate() override {}
    const char* GetTitle() override { return ""; }
    Zephal::Core::IEventProvider& GetStateChangedEvent() override { return m_StateChanged; }
    float GetOpacity() override { return 1.0f; }
    Zephal::Core::IEventProvider& GetOpacityChangedEvent() override { return m_OpacityChanged; }
    Zephal::Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChanged; }
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return true; }

private:
    bool m_Open = false;
    Zephal::Core::CEventProvider m_SizeChanged;
    Zephal::Core::CEventProvider m_StateChanged;
    Zephal::Core::CEventProvider m_OpacityChanged;
};

}  // namespace OrvaneHostTests

#define ORVANE_WINDOW_CONTROLLER OrvaneHostTests::COtherWindowController
#include "AAX/Module/OrvaneMultiModule.cpp"
