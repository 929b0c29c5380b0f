/*
 * Holds one plug-in instance's framework side for the host. Construction creates the model loader,
 * the framework internals, the curve reader and the parameter adapters. DefineParameters then
 * builds host parameters over the adapters, registers the bypass packet, posts the render context
 * to the audio side and tells the framework the host is ready. The class also answers host
 * custom-data queries with pointers to the instance's own objects and adds an XML text chunk to
 * the host's state chunks. That chunk is saved, restored and compared through the framework's
 * serialization.
 */
#include "AAX/PluginParameters.h"

#include "AAX/Library/Guarded.h"
#include "AAX/ModuleDefinition.h"
#include "AAX/PluginParameter.h"
#include "Core/XmlDataObject.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/PluginDefinition.h"

#include <cstring>

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;
using Zephal::Audio::Plugin::CAudioPluginInternals;
using Zephal::Serialization::CXmlDataObject;

namespace {

constexpr const char* kStateRoot = "Preset";
// Only the low 12 bits of a stem format are kept as its channel count.
constexpr int kChannelCountMask = 0xFFF;

std::unique_ptr<CAudioPluginInternals> MakeInternals(Zephal::Audio::Plugin::IPluginModelLoader* modelLoader)
{
    using namespace Zephal::Audio::Plugin;
    const auto* productInfo = GetPluginProductInfo();
    IPluginGUI* gui = CreatePluginGUI();
    const double refreshRate = GetDefaultOutputRefreshRate();
    // The filter and GUI come from the module's hooks. The model loader is only passed on, because
    // the instance keeps its own pointer to it.
    return std::make_unique<CAudioPluginInternals>(CreatePluginFilter(), refreshRate, gui, productInfo, modelLoader);
}

}  // namespace

// Each initializer uses the one before it: the internals get the loader, and the reader gets the
// internals' connections.
CAAXPluginParameters::CAAXPluginParameters()
    : m_ModelLoader(CreatePluginModelLoader()), m_Internals(MakeInternals(m_ModelLoader.get())),
      m_Reader(m_Internals->GetConnections())
{
    SetUpRenderBuffers(m_RenderContext, *m_Internals, m_InputAdapters, m_OutputAdapters);
    m_InputAdapters.SetUp(&m_Internals->GetInputParamInfos(), 0);
    // Output adapters are numbered after the inputs. With 4 inputs, numbered "P0" to "P3", the
    // first output is "P4".
    m_OutputAdapters.SetUp(&m_Internals->GetOutputParamInfos(), m_InputAdapters.GetCount());
}

CAAXPluginParameters::~CAAXPluginParameters()
{
    m_Internals->DetachGUI();
    ReleaseRenderBuffers(m_RenderContext);
    // The host parameters point at the adapters: they go first.
    GetParameterList().RemoveAllParameters();
    // Setting up with null descriptions frees the adapters before the internals that hold those
    // descriptions are destroyed.
    m_OutputAdapters.SetUp(nullptr, 0);
    m_InputAdapters.SetUp(nullptr, 0);
    m_Internals.reset();
}

int32_t CAAXPluginParameters::DefineParameters()
{
    AAX_CString bypassId;
    GetMasterBypassId(&bypassId);
    // The first input adapter takes the host's master bypass identifier, so its host parameter and
    // the bypass packet share one identifier.
    if (m_InputAdapters.GetCount() > 0)
        m_InputAdapters.GetAdapter(0).SetIdentifier(bypassId.Get());
    for (int i = 0; i < m_InputAdapters.GetCount(); ++i)
        GetParameterList().AddParameter(new CAAXPluginParameter(m_InputAdapters.GetAdapter(i), ""));
    for (int i = 0; i < m_OutputAdapters.GetCount(); ++i)
        GetParameterList().AddParameter(new CAAXPluginParameter(m_OutputAdapters.GetAdapter(i), kOutputPrefix));
    GetPacketDispatcher().RegisterPacket(
        bypassId.Get(), ContextField::kBypassPacket,
        AAX_CPacketHandler<AAXExtPacketDispatcher>(&GetPacketDispatcher(),
                                                   &AAXExtPacketDispatcher::GenerateSingleValuePacket));
    ReadChannelCounts();
    float sampleRate = 0.0f;  // stays 0 when the host does not answer
    if (GetController()->GetSampleRate(&sampleRate) != Result::kSuccess)
        sampleRate = 0.0f;
    SetRenderSampleRate(m_RenderContext, sampleRate);
    // The packet's payload is the context's address, copied as pointer-sized bytes from
    // m_PostedContext.
    m_PostedContext = &m_RenderContext;
    GetController()->PostPacket(ContextField::kRenderContextPacket, &m_PostedContext, sizeof m_PostedContext);
    // The adapters reach the framework only after every host parameter exists, so each adapter is
    // already linked to its host parameter.
    m_Internals->OnHostInitialized(&m_InputAdapters, &m_OutputAdapters);
    // The host's latency is the filter's latency as it stands once the framework is initialized.
    GetController()->SetSignalLatency(m_Internals->GetFilter()->GetLatency());
    return Result::kSuccess;
}

void CAAXPluginParameters::ReadChannelCounts()
{
    // A failed query keeps no channel rather than whatever the variable held.
    int32_t inputFormat = 0;
    int32_t outputFormat = 0;
    if (GetController()->GetInputStemFormat(&inputFormat) != Result::kSuccess)
        inputFormat = 0;
    if (GetController()->GetOutputStemFormat(&outputFormat) != Result::kSuccess)
        outputFormat = 0;
    // A format of 0x1002 gives 2 channels.
    SetHostChannelCounts(m_RenderContext, inputFormat & kChannelCountMask, outputFormat & kChannelCountMask);
}

int32_t CAAXPluginParameters::GetHostCustomData(int32_t type, int32_t size, void* data, int32_t* written) const noexcept
{
    // Any other type goes to the base class unchanged.
    if (type != kCustomDataGUI && type != kCustomDataCurves && type != kCustomDataCurveSamples &&
        type != kCustomDataPresets && type != kCustomDataUnits)
        return AAXExtEffectParameters::GetHostCustomData(type, size, data, written);
    // The caller's buffer must be exactly pointer-sized. Otherwise written is set to 0 and nothing
    // is copied.
    if (size != int32_t(sizeof(void*)) || !data) {
        if (written)
            *written = 0;
        return Result::kNullObject;
    }
    // Every answer is a pointer of the instance's own objects, the same for its whole life.
    void* answer = m_Internals->GetGUI();
    if (type == kCustomDataCurves)
        answer = static_cast<IHostCurveReader*>(&m_Reader);
    else if (type == kCustomDataCurveSamples)
        answer = static_cast<IHostCurveSamples*>(&m_Reader);
    else if (type == kCustomDataPresets)
        answer = static_cast<IHostPresetList*>(&m_Reader);
    else if (type == kCustomDataUnits)
        answer = static_cast<IHostParameterUnits*>(&m_Reader);
    // memcpy writes the pointer without assuming that data is aligned for a pointer.
    std::memcpy(data, &answer, sizeof answer);
    if (written)
        *written = sizeof answer;
    return Result::kSuccess;
}

int32_t CAAXPluginParameters::GetChunkCount(int32_t* count) const noexcept
{
    int32_t base = 0;
    AAXExtEffectParameters::GetChunkCount(&base);
    // One chunk is added after the base's chunks, so its index equals the base count.
    if (count)
        *count = base + 1;
    return Result::kSuccess;
}

int32_t CAAXPluginParameters::GetChunkIdAt(int32_t index, int32_t* id) const noexcept
{
    int32_t base = 0;
    AAXExtEffectParameters::GetChunkCount(&base);
    // With 2 base chunks, index 2 is the state chunk, while indexes 0 and 1 go to the base.
    if (index != base)
        return AAXExtEffectParameters::GetChunkIdAt(index, id);
    if (id)
        *id = kStateChunkId;
    return Result::kSuccess;
}

bool CAAXPluginParameters::WriteStateText(Zephal::Core::CCharString& text) const
{
    // The framework writes its state into an element-layout XML document. The printed text is then
    // attached to the string, which frees it.
    CXmlDataObject document(kStateRoot, CXmlDataObject::kLayoutElements);
    if (!m_Internals->Serialize(document))
        return false;
    char* printed = nullptr;
    if (!document.SaveToMemory(printed))
        return false;
    text.Attach(printed);
    return true;
}

int32_t CAAXPluginParameters::GetStateChunkSize(int32_t id, int32_t* size) noexcept
try {
    if (id != kStateChunkId)
        return AAXExtEffectParameters::GetStateChunkSize(id, size);
    Zephal::Core::CCharString text;
    // A failed write reports size 0. The size is remembered so that saving can check the text
    // still has the same length.
    m_ReportedStateSize = WriteStateText(text) ? text.GetLength() + kStateSizeOverhead : 0;
    if (size)
        *size = m_ReportedStateSize;
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t CAAXPluginParameters::SaveStateChunk(int32_t id, CHostChunkHeader* chunk) noexcept
try {
    if (id != kStateChunkId)
        return AAXExtEffectParameters::SaveStateChunk(id, chunk);
    Zephal::Core::CCharString text;
    // A null chunk or a failed write still returns success, with nothing written.
    if (!chunk || !WriteStateText(text))
        return Result::kSuccess;
    const int32_t size = text.GetLength() + kStateSizeOverhead;
    // The host sized its record from the last size answer: a text that grew since would not fit.
    if (size != m_ReportedStateSize)
        return Result::kChunkSizeChanged;
    chunk->m_Size = size;
    // The copy includes the terminating zero, so a text of 100 bytes writes 101 bytes.
    std::memcpy(ChunkData(chunk), text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    // The name field is zeroed first so every byte after the name is zero.
    std::memset(chunk->m_Name, 0, sizeof chunk->m_Name);
    std::memcpy(chunk->m_Name, kStateChunkName, std::strlen(kStateChunkName));
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t CAAXPluginParameters::RestoreStateChunk(int32_t id, const CHostChunkHeader* chunk) noexcept
try {
    if (id != kStateChunkId)
        return AAXExtEffectParameters::RestoreStateChunk(id, chunk);
    // A chunk that is ignored is not reported as restored.
    if (!chunk)
        return Result::kNullObject;
    // A size below the overhead, or a text part longer than kMaxStateTextBytes, is refused before
    // any parse.
    if (chunk->m_Size < kStateSizeOverhead ||
        chunk->m_Size - kStateSizeOverhead > Zephal::Audio::Plugin::CAudioPluginInternals::kMaxStateTextBytes)
        return Result::kConversionFailed;
    CXmlDataObject document(kStateRoot, CXmlDataObject::kLayoutElements);
    const auto* text = reinterpret_cast<const char*>(ChunkData(chunk));
    // Size minus (overhead minus one) is the text length plus one, which takes in the terminating
    // zero that saving writes.
    if (!document.LoadFromMemory(text, chunk->m_Size - (kStateSizeOverhead - 1)))
        return Result::kConversionFailed;
    m_Internals->DeSerialize(document);
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

int32_t CAAXPluginParameters::IsStateChunkEqual(const CHostChunkHeader* chunk, bool* equal) noexcept
try {
    // The base decides first. Only a chunk it judged equal that carries the state id is then
    // compared as text.
    AAXExtEffectParameters::IsStateChunkEqual(chunk, equal);
    if (!equal || !*equal || !chunk || chunk->m_ChunkId != kStateChunkId)
        return Result::kSuccess;
    *equal = false;
    if (chunk->m_Size < kStateSizeOverhead)
        return Result::kSuccess;
    Zephal::Core::CCharString text;
    if (!WriteStateText(text))
        return Result::kSuccess;
    const auto* stored = reinterpret_cast<const char*>(ChunkData(chunk));
    // The texts are compared only when the byte at the text length is zero, so the stored text
    // ends inside the chunk.
    if (stored[chunk->m_Size - kStateSizeOverhead] == '\0')
        *equal = text.Equals(stored);
    return Result::kSuccess;
} catch (...) {
    return GuardFailure();
}

IACFUnknown* CreateEffectParameters()
{
    // The cast returns the instance through its effect-parameters base, the interface the host
    // expects here.
    return static_cast<AAX_IACFEffectParameters*>(new CAAXPluginParameters);
}

}  // namespace ZephalExt::AAXPlugin
