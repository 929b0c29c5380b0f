#pragma once

#include "AAXHost/HostDescription.h"
#include "AAXHost/HostRuntimeObjects.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace Zephal::Desktop {
class CDesktopView;
}

namespace ZephalExt::AAXHost {

class CHostController;
class CHostMIDINode;
class CHostViewContainer;

// How an instance's host objects answer.
struct CHostInstanceOptions
{
    float m_SampleRate = 44100.0f;
    int32_t m_InputStemFormat = -1;      // -1: the component's own property
    int32_t m_OutputStemFormat = -1;     // -1: the component's own property
    bool m_ControllerFails = false;      // every controller query answers the null-object result
    bool m_EchoSetValueRequests = true;  // answer an automation request with UpdateParameterNormalized
    int m_MaxMIDIOutPackets = 1024;
};

// One plug-in instance in the host: its effect-parameters object, the controller and automation
// delegate the host gives it, its algorithm context, MIDI nodes, chunks and (optionally) its GUI.
// Created and driven on one main thread; Render may run on another (one at a time).
class CHostInstance
{
public:
    CHostInstance(CCallRecord& record, const CHostComponentInfo& component, const std::map<int32_t, void*>& procedures,
                  const CHostInstanceOptions& options);
    CHostInstance(const CHostInstance&) = delete;
    CHostInstance& operator=(const CHostInstance&) = delete;
    ~CHostInstance();

    // Creates the effect-parameters object and initialises it; false when the module refuses.
    bool Initialize();
    AAX_IACFEffectParameters* GetParameters() const { return m_Parameters; }
    int GetInputChannels() const;
    int GetOutputChannels() const;

    // Render thread: one buffer through the component's process procedure. inputs and outputs hold
    // GetInputChannels() and GetOutputChannels() buffers of count samples. No allocation.
    void Render(const float* const* inputs, float* const* outputs, int32_t count);
    // Main thread, between renders: the MIDI packets the next render delivers.
    void SetMIDIInput(const std::vector<CHostMIDIPacket>& packets);
    std::vector<CHostMIDIPacket> TakeMIDIOutput();

    // Parameters as the host sees them; values are normalized.
    std::vector<std::string> GetParameterIds() const;
    std::string GetParameterName(const std::string& id) const;
    std::string GetParameterValueText(const std::string& id) const;
    double GetParameterNormalized(const std::string& id) const;
    // Host automation: applies the value and collects the coefficient packets.
    int32_t SetParameterNormalized(const std::string& id, double value);

    // Every chunk as a full record (header and data), and back.
    std::vector<std::vector<unsigned char>> SaveChunks();
    int32_t RestoreChunks(const std::vector<std::vector<unsigned char>>& chunks);
    bool AreChunksEqual(const std::vector<std::vector<unsigned char>>& chunks);

    // The plug-in window: created, initialised and given a view container of the host's kind around
    // a view of the desktop stand-in (not owned; it must outlive the container), which follows the
    // sizes the plug-in asks for.
    bool CreateGUI();
    AAX_IACFEffectGUI* GetGUI() const { return m_GUI; }
    int32_t AttachGUIView(Zephal::Desktop::CDesktopView* nativeView);
    int32_t DetachGUIView();
    CHostPoint GetViewSize() const;
    void DestroyGUI();

    CHostController& GetController() const { return *m_Controller; }
    const std::vector<unsigned char>& GetPostedPacket(int32_t field) const;

private:
    void BuildContext();

    CCallRecord& m_Record;
    CHostComponentInfo m_Component;
    std::map<int32_t, void*> m_Procedures;
    CHostInstanceOptions m_Options;
    CHostController* m_Controller = nullptr;
    CHostMIDINode* m_MIDIIn = nullptr;
    CHostMIDINode* m_MIDIOut = nullptr;
    CHostViewContainer* m_ViewContainer = nullptr;
    AAX_IACFEffectParameters* m_Parameters = nullptr;
    AAX_IACFEffectGUI* m_GUI = nullptr;
    CAlgorithmContext m_Context{};
    std::vector<float*> m_Inputs;
    std::vector<float*> m_Outputs;
    int32_t m_SampleCount = 0;
};

}  // namespace ZephalExt::AAXHost
