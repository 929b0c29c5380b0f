/*
 * Runs one instance of a registered component for tests. The constructor settles the stem formats,
 * then creates the controller, the two MIDI nodes and one pointer slot per channel, and fills the
 * algorithm context with pointers into them. Initialize must succeed before the parameter and
 * chunk methods, since it creates the parameters object through the effect's procedure and hands
 * it the controller. Render loads the channel pointers and calls the process procedure with a
 * one-entry context list. The GUI methods manage a separate GUI object and view container, and the
 * destructor tears down the GUI, then the parameters, then the controller.
 */
#include "AAXHost/HostInstance.h"

#include "AAXHost/HostString.h"

#include <cstring>

namespace ZephalExt::AAXHost {

namespace {

int ChannelsOf(int32_t stemFormat)
{
    // Only the low 16 bits count, and a negative format means none. 0x10002 gives 2 channels.
    return stemFormat < 0 ? 0 : (stemFormat & 0xFFFF);
}

template <class T>
T* QueryAs(IACFUnknown* object, const CACFUID& iid)
{
    void* answer = nullptr;
    // A null object and a failed query both give null.
    if (!object || object->QueryInterface(iid, &answer) != Result::kSuccess)
        return nullptr;
    return static_cast<T*>(answer);
}

}  // namespace

CHostInstance::CHostInstance(CCallRecord& record, const CHostComponentInfo& component,
                             const std::map<int32_t, void*>& procedures, const CHostInstanceOptions& options)
    : m_Record(record), m_Component(component), m_Procedures(procedures), m_Options(options)
{
    // A negative option means "take the component's property". A component without that property
    // gives 0, and so no channels.
    if (m_Options.m_InputStemFormat < 0)
        m_Options.m_InputStemFormat = component.GetProperty(Property::kInputStemFormat);
    if (m_Options.m_OutputStemFormat < 0)
        m_Options.m_OutputStemFormat = component.GetProperty(Property::kOutputStemFormat);
    m_Controller =
        new CHostController(record, m_Options.m_SampleRate, m_Options.m_InputStemFormat, m_Options.m_OutputStemFormat,
                            m_Options.m_ControllerFails, m_Options.m_EchoSetValueRequests);
    m_MIDIIn = new CHostMIDINode(256);
    m_MIDIOut = new CHostMIDINode(m_Options.m_MaxMIDIOutPackets);
    // The vectors are sized here and never resized, so the data pointers that BuildContext stores
    // stay valid; Render only overwrites their elements.
    m_Inputs.assign(static_cast<size_t>(GetInputChannels()), nullptr);
    m_Outputs.assign(static_cast<size_t>(GetOutputChannels()), nullptr);
    BuildContext();
}

CHostInstance::~CHostInstance()
{
    DestroyGUI();
    if (m_Parameters) {
        m_Parameters->OnHostUninit();
        m_Controller->SetEffectParameters(nullptr);
        m_Parameters->Release();
    }
    m_Controller->Release();
    delete m_MIDIIn;
    delete m_MIDIOut;
}

int CHostInstance::GetInputChannels() const
{
    return ChannelsOf(m_Options.m_InputStemFormat);
}

int CHostInstance::GetOutputChannels() const
{
    return ChannelsOf(m_Options.m_OutputStemFormat);
}

void CHostInstance::BuildContext()
{
    for (const CHostFieldInfo& field : m_Component.m_Fields) {
        // Fields outside the context's range are skipped without error.
        if (field.m_Field < 0 || field.m_Field >= ContextField::kCount)
            continue;
        void*& slot = m_Context.m_Fields[field.m_Field];
        switch (field.m_Kind) {
        case CHostFieldInfo::kDataInPort:
            // The packet size is declared before the storage is fetched for that field.
            m_Controller->DeclarePacketSize(field.m_Field, field.m_PacketSize);
            slot = m_Controller->GetPacketStorage(field.m_Field);
            break;
        case CHostFieldInfo::kAudioIn:
            slot = m_Inputs.data();
            break;
        case CHostFieldInfo::kAudioOut:
            slot = m_Outputs.data();
            break;
        case CHostFieldInfo::kBufferLength:
            slot = &m_SampleCount;
            break;
        case CHostFieldInfo::kMIDINode:
            // Node kind 0 is wired to the input node and every other kind to the output node.
            slot = static_cast<IHostMIDINode*>(field.m_PortOrNodeKind == 0 ? m_MIDIIn : m_MIDIOut);
            break;
        }
    }
}

bool CHostInstance::Initialize()
{
    auto found = m_Procedures.find(kProcedureCreateParameters);
    if (found == m_Procedures.end() || !found->second)
        return false;
    // No creation procedure, a null procedure, or an object that does not offer the parameters
    // interface all give false.
    IACFUnknown* object = reinterpret_cast<TCreateObjectProc>(found->second)();
    m_Parameters = QueryAs<AAX_IACFEffectParameters>(object, Uid::kEffectParameters);
    if (!m_Parameters)
        return false;
    m_Controller->SetEffectParameters(m_Parameters);
    return m_Parameters->OnHostInit(m_Controller) == Result::kSuccess;
}

void CHostInstance::Render(const float* const* inputs, float* const* outputs, int32_t count)
{
    // inputs and outputs must hold at least as many pointers as the component has channels.
    for (size_t i = 0; i < m_Inputs.size(); ++i)
        m_Inputs[i] = const_cast<float*>(inputs[i]);
    for (size_t i = 0; i < m_Outputs.size(); ++i)
        m_Outputs[i] = outputs[i];
    m_SampleCount = count;
    // A component without a process procedure still gets its pointers set and its MIDI input
    // cleared.
    if (auto procedure = reinterpret_cast<TAlgorithmProc>(m_Component.m_ProcessProcedure)) {
        CAlgorithmContext* contexts[1] = {&m_Context};
        procedure(contexts, contexts + 1);
    }
    // Cleared after processing, so packets given to SetMIDIInput are seen by one Render only.
    m_MIDIIn->Clear();
}

void CHostInstance::SetMIDIInput(const std::vector<CHostMIDIPacket>& packets)
{
    m_MIDIIn->SetPackets(packets);
}

std::vector<CHostMIDIPacket> CHostInstance::TakeMIDIOutput()
{
    return m_MIDIOut->TakePackets();
}

std::vector<std::string> CHostInstance::GetParameterIds() const
{
    std::vector<std::string> ids;
    int32_t count = 0;
    // No parameters object, or a failed count, gives an empty list.
    if (!m_Parameters || m_Parameters->GetParameterCount(&count) != Result::kSuccess)
        return ids;
    for (int32_t i = 0; i < count; ++i) {
        CHostString id;
        m_Parameters->GetParameterIdAt(i, &id);
        ids.emplace_back(id.Get());
    }
    return ids;
}

std::string CHostInstance::GetParameterName(const std::string& id) const
{
    CHostString name;
    if (m_Parameters)
        m_Parameters->GetParameterName(id.c_str(), &name);
    return name.Get();
}

std::string CHostInstance::GetParameterValueText(const std::string& id) const
{
    CHostString text;
    if (m_Parameters)
        m_Parameters->GetParameterValueText(id.c_str(), &text, 64);
    return text.Get();
}

double CHostInstance::GetParameterNormalized(const std::string& id) const
{
    double value = 0.0;
    if (m_Parameters)
        m_Parameters->GetParameterNormalized(id.c_str(), &value);
    return value;
}

int32_t CHostInstance::SetParameterNormalized(const std::string& id, double value)
{
    if (!m_Parameters)
        return Result::kNotInitialized;
    // Dirty packets are posted right after the update, whatever its result.
    const int32_t result = m_Parameters->UpdateParameterNormalized(id.c_str(), value, 0);
    m_Parameters->PostDirtyPackets();
    return result;
}

std::vector<std::vector<unsigned char>> CHostInstance::SaveChunks()
{
    std::vector<std::vector<unsigned char>> chunks;
    int32_t count = 0;
    if (!m_Parameters || m_Parameters->GetChunkCount(&count) != Result::kSuccess)
        return chunks;
    for (int32_t index = 0; index < count; ++index) {
        int32_t id = 0;
        int32_t size = 0;
        if (m_Parameters->GetChunkIdAt(index, &id) != Result::kSuccess ||
            m_Parameters->GetStateChunkSize(id, &size) != Result::kSuccess || size < 0)
            continue;
        // Each record is the header followed by size bytes, zero-filled. A size of 10 gives a
        // record of kChunkHeaderSize + 10 bytes, with id and size written into the header before
        // the module saves into it.
        std::vector<unsigned char> record(static_cast<size_t>(kChunkHeaderSize + size), 0);
        auto* header = reinterpret_cast<CHostChunkHeader*>(record.data());
        header->m_ChunkId = id;
        header->m_Size = size;
        if (m_Parameters->SaveStateChunk(id, header) == Result::kSuccess)
            chunks.push_back(std::move(record));
    }
    return chunks;
}

int32_t CHostInstance::RestoreChunks(const std::vector<std::vector<unsigned char>>& chunks)
{
    int32_t result = Result::kSuccess;
    for (const auto& record : chunks) {
        // Records shorter than a header are skipped.
        if (record.size() < size_t(kChunkHeaderSize))
            continue;
        const auto* header = reinterpret_cast<const CHostChunkHeader*>(record.data());
        // Every chunk is tried; the last non-zero status is returned.
        if (const int32_t status = m_Parameters->RestoreStateChunk(header->m_ChunkId, header); status != 0)
            result = status;
    }
    return result;
}

bool CHostInstance::AreChunksEqual(const std::vector<std::vector<unsigned char>>& chunks)
{
    for (const auto& record : chunks) {
        // Starts false, so a chunk the module does not answer for counts as unequal. The first
        // unequal chunk ends the loop, and an empty list is equal.
        bool equal = false;
        m_Parameters->IsStateChunkEqual(reinterpret_cast<const CHostChunkHeader*>(record.data()), &equal);
        if (!equal)
            return false;
    }
    return true;
}

bool CHostInstance::CreateGUI()
{
    auto found = m_Procedures.find(kProcedureCreateGUI);
    // A second call returns false while a GUI exists.
    if (m_GUI || found == m_Procedures.end() || !found->second)
        return false;
    IACFUnknown* object = reinterpret_cast<TCreateObjectProc>(found->second)();
    m_GUI = QueryAs<AAX_IACFEffectGUI>(object, Uid::kEffectGUI);
    return m_GUI && m_GUI->OnHostInit(m_Controller) == Result::kSuccess;
}

int32_t CHostInstance::AttachGUIView(Zephal::Desktop::CDesktopView* nativeView)
{
    if (!m_GUI)
        return Result::kNotInitialized;
    // A previous container is released before the new one is made, so only one is held.
    if (m_ViewContainer)
        m_ViewContainer->Release();
    m_ViewContainer = new CHostViewContainer(m_Record, nativeView);
    return m_GUI->SetViewContainer(m_ViewContainer);
}

int32_t CHostInstance::DetachGUIView()
{
    if (!m_GUI)
        return Result::kNotInitialized;
    // The container stays held after detaching, so GetViewSize keeps answering until DestroyGUI or
    // the next attach.
    return m_GUI->SetViewContainer(nullptr);
}

CHostPoint CHostInstance::GetViewSize() const
{
    return m_ViewContainer ? m_ViewContainer->GetSize() : CHostPoint{};
}

void CHostInstance::DestroyGUI()
{
    if (m_GUI) {
        // The GUI is uninitialised and released before its view container.
        m_GUI->OnHostUninit();
        m_GUI->Release();
        m_GUI = nullptr;
    }
    if (m_ViewContainer) {
        m_ViewContainer->Release();
        m_ViewContainer = nullptr;
    }
}

const std::vector<unsigned char>& CHostInstance::GetPostedPacket(int32_t field) const
{
    // Forwards to the controller, which holds the packets the module posted per field.
    return m_Controller->GetPostedPacket(field);
}

}  // namespace ZephalExt::AAXHost
