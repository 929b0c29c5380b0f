#pragma once

#include "AAX/Ext/ExtEffectParameters.h"
#include "AAX/InstanceReader.h"
#include "AAX/PluginParamAdapter.h"
#include "AAX/RenderCallback.h"
#include "Core/CharString.h"

#include <memory>

namespace Zephal::Audio::Plugin {
class CAudioPluginInternals;
class IPluginModelLoader;
}  // namespace Zephal::Audio::Plugin

namespace ZephalExt::AAXPlugin {

// The instance the host creates: it owns the plug-in internals (and through them the filter and the
// window controller), one parameter adapter per framework parameter and the render context, defines
// the host parameters at host initialisation, answers the window controller as custom data "igui"
// and the readers of its published curves, presets and parameter units as "crvs", "prst" and "unit",
// and adds the plug-in state chunk "vlmr" to
// the controls chunk. Main thread.
class CAAXPluginParameters : public AAXExtEffectParameters
{
public:
    static constexpr int32_t kStateChunkId = AAXHost::FourCharCode("vlmr");
    static constexpr const char* kStateChunkName = "Vellmar Audio Plugin State";
    static constexpr const char* kOutputPrefix = "OUT:";
    // The state chunk's size field counts the text, its NUL, the header and one byte more.
    static constexpr int32_t kStateSizeOverhead = 58;

    CAAXPluginParameters();
    ~CAAXPluginParameters() override;

    int32_t GetChunkCount(int32_t* count) const noexcept override;
    int32_t GetChunkIdAt(int32_t index, int32_t* id) const noexcept override;
    int32_t GetStateChunkSize(int32_t id, int32_t* size) noexcept override;
    int32_t SaveStateChunk(int32_t id, AAXHost::CHostChunkHeader* chunk) noexcept override;
    int32_t RestoreStateChunk(int32_t id, const AAXHost::CHostChunkHeader* chunk) noexcept override;
    int32_t IsStateChunkEqual(const AAXHost::CHostChunkHeader* chunk, bool* equal) noexcept override;
    int32_t GetHostCustomData(int32_t type, int32_t size, void* data, int32_t* written) const noexcept override;

    Zephal::Audio::Plugin::CAudioPluginInternals& GetInternals() { return *m_Internals; }
    CAAXPluginParamsAdapter& GetInputAdapters() { return m_InputAdapters; }
    CAAXPluginConstParamsAdapter& GetOutputAdapters() { return m_OutputAdapters; }
    CAAXPluginRenderContext& GetRenderContext() { return m_RenderContext; }

protected:
    int32_t DefineParameters() override;

private:
    bool WriteStateText(Zephal::Core::CCharString& text) const;
    void ReadChannelCounts();

    // Reads the plug-in model documents for the internals, so it outlives them.
    std::unique_ptr<Zephal::Audio::Plugin::IPluginModelLoader> m_ModelLoader;
    std::unique_ptr<Zephal::Audio::Plugin::CAudioPluginInternals> m_Internals;
    mutable CInstanceReader m_Reader;  // answered as a pointer by the const custom-data call
    CAAXPluginParamsAdapter m_InputAdapters;
    CAAXPluginConstParamsAdapter m_OutputAdapters;
    CAAXPluginRenderContext m_RenderContext;
    // The pointer posted to the render context's field; its address travels in the packet.
    CAAXPluginRenderContext* m_PostedContext = nullptr;
    // The size last answered for the state chunk (-1: none), so a save never writes past it.
    int32_t m_ReportedStateSize = -1;
};

// The create-parameters procedure registered with the host.
AAXHost::IACFUnknown* CreateEffectParameters();

}  // namespace ZephalExt::AAXPlugin
