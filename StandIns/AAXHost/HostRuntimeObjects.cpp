/*
 * Implements the host side of one plug-in instance. The controller answers format queries, keeps
 * posted packets and hands out queued items. The automation delegate records requests and can echo
 * set-value requests back into the plug-in. The transport only records, the view container resizes
 * its desktop view, and the MIDI node buffers packets. Every interface call is logged to the
 * shared CCallRecord with its slot position and its arguments as text. The controller owns the
 * delegate and the transport, and its QueryOther hands them out, plus the effect parameters once
 * SetEffectParameters has run.
 */
#include "AAXHost/HostRuntimeObjects.h"

#include "Desktop/Views/DesktopView.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace ZephalExt::AAXHost {

namespace {

std::string Number(double value)
{
    // Default stream formatting keeps six significant digits, so 0.1234567 is recorded as
    // "0.123457".
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string Text(const char* text)
{
    // A null id becomes "(null)", so a std::string is never built from a null pointer, both in the
    // record and in the registered list.
    return text ? text : "(null)";
}

}  // namespace

CHostController::CHostController(CCallRecord& record, float sampleRate, int32_t inputStem, int32_t outputStem,
                                 bool fails, bool echo)
    : THostObject(record, "Controller", Uid::kController), m_SampleRate(sampleRate), m_InputStem(inputStem),
      m_OutputStem(outputStem), m_Fails(fails), m_Automation(new CHostAutomationDelegate(record, echo)),
      m_Transport(new CHostTransport(record))
{
}

CHostController::~CHostController()
{
    m_Automation->Release();
    m_Transport->Release();
}

int32_t CHostController::Pass(int position, TPass a)
{
    // Reserved slots log only their position and the argument converted to double.
    Record(position, Number(double(a)));
    return Result::kSuccess;
}

int32_t CHostController::GetSampleRate(float* rate)
{
    Record(4);
    // With m_Fails set, each of the three getters returns kNullObject and leaves the output
    // untouched.
    if (m_Fails || !rate)
        return Result::kNullObject;
    *rate = m_SampleRate;
    return Result::kSuccess;
}

int32_t CHostController::GetInputStemFormat(int32_t* format)
{
    Record(5);
    if (m_Fails || !format)
        return Result::kNullObject;
    *format = m_InputStem;
    return Result::kSuccess;
}

int32_t CHostController::GetOutputStemFormat(int32_t* format)
{
    Record(6);
    if (m_Fails || !format)
        return Result::kNullObject;
    *format = m_OutputStem;
    return Result::kSuccess;
}

int32_t CHostController::SetSignalLatency(int32_t samples)
{
    Record(10, Number(samples));
    // Starts at -1, so GetLatency tells whether the plug-in ever reported a latency.
    m_Latency = samples;
    return Result::kSuccess;
}

int32_t CHostController::PostPacket(int32_t field, const void* data, int32_t size)
{
    const bool known = field >= 0 && field < ContextField::kCount;
    // Example: declared 8 and posted 12 is logged as "… 12 refused: the field declares 8 bytes". A
    // field declared 0 refuses any size above 0.
    if (known && size > m_DeclaredPacketSize[field]) {
        Record(12, Number(field) + " " + Number(size) + " refused: the field declares " +
                       Number(m_DeclaredPacketSize[field]) + " bytes");
        return Result::kNullObject;
    }
    Record(12, Number(field) + " " + Number(size));
    // Unknown fields and negative sizes are still logged before being refused; this is the check
    // that keeps the memcpy inside the fixed 64-byte slot.
    if (!known || size < 0 || size > kMaxPacketSize || (!data && size > 0))
        return Result::kNullObject;
    std::memcpy(m_PacketStorage[field].data(), data, static_cast<size_t>(size));
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A second copy, sized to the packet, is kept for GetPostedPacket.
    m_Posted[field].assign(bytes, bytes + size);
    return Result::kSuccess;
}

int32_t CHostController::GetNextQueuedItem(int32_t* port, void* item)
{
    Record(19);
    // Items come out in the order QueueItem added them; an empty queue answers kNoInterface.
    if (m_Queue.empty())
        return Result::kNoInterface;
    *port = m_Queue.front().first;
    const auto& bytes = m_Queue.front().second;
    // At most kMaxQueuedItemSize bytes are copied, whatever the queued item's size.
    std::memcpy(item, bytes.data(), std::min<size_t>(bytes.size(), kMaxQueuedItemSize));
    m_Queue.pop_front();
    return Result::kSuccess;
}

void CHostController::SetEffectParameters(AAX_IACFEffectParameters* parameters)
{
    // Stored without AddRef, both here for QueryOther and in the delegate for echoing.
    m_Parameters = parameters;
    m_Automation->SetEffectParameters(parameters);
}

void CHostController::DeclarePacketSize(int32_t field, int32_t size)
{
    if (field >= 0 && field < ContextField::kCount)
        m_DeclaredPacketSize[field] = std::clamp(size, 0, int32_t(kMaxPacketSize));
}

void CHostController::QueueItem(int32_t port, const std::vector<unsigned char>& item)
{
    m_Queue.emplace_back(port, item);
}

void* CHostController::GetPacketStorage(int32_t field)
{
    return m_PacketStorage[field].data();
}

const std::vector<unsigned char>& CHostController::GetPostedPacket(int32_t field) const
{
    return m_Posted[field];
}

int32_t CHostController::QueryOther(const CACFUID& iid, void** out)
{
    IACFUnknown* answer = nullptr;
    // kEffectParameters stays unanswered until SetEffectParameters has given a non-null pointer.
    if (iid == Uid::kAutomationDelegate)
        answer = m_Automation;
    else if (iid == Uid::kTransport)
        answer = m_Transport;
    else if (iid == Uid::kEffectParameters)
        answer = m_Parameters;
    if (!answer)
        return Result::kNoInterface;
    // Each answer gets a reference, as QueryInterface gives one, and the caller releases it.
    answer->AddRef();
    *out = answer;
    return Result::kSuccess;
}

CHostAutomationDelegate::CHostAutomationDelegate(CCallRecord& record, bool echo)
    : THostObject(record, "AutomationDelegate", Uid::kAutomationDelegate), m_Echo(echo)
{
}

int32_t CHostAutomationDelegate::RegisterParameter(const char* id)
{
    // The call is recorded before the lock is taken. The list keeps duplicates, and the lock is
    // there because the render thread may also call in.
    Record(3, Text(id));
    std::lock_guard lock(m_Mutex);
    m_Registered.push_back(Text(id));
    return Result::kSuccess;
}

int32_t CHostAutomationDelegate::UnregisterParameter(const char* id)
{
    Record(4, Text(id));
    std::lock_guard lock(m_Mutex);
    // std::erase removes every entry equal to the id, not just the first one.
    std::erase(m_Registered, Text(id));
    return Result::kSuccess;
}

int32_t CHostAutomationDelegate::PostSetValueRequest(const char* id, double value)
{
    Record(5, Text(id) + " " + Number(value));
    // Without echo, or before the parameters are known, the request is only recorded.
    if (m_Echo && m_Parameters) {
        m_Parameters->UpdateParameterNormalized(id, value, 0);
        m_Parameters->PostDirtyPackets();
    }
    return Result::kSuccess;
}

int32_t CHostAutomationDelegate::PostCurrentValue(const char* id, double value)
{
    Record(6, Text(id) + " " + Number(value));
    return Result::kSuccess;
}

int32_t CHostAutomationDelegate::PostTouchRequest(const char* id)
{
    Record(7, Text(id));
    return Result::kSuccess;
}

int32_t CHostAutomationDelegate::PostReleaseRequest(const char* id)
{
    Record(8, Text(id));
    return Result::kSuccess;
}

int32_t CHostAutomationDelegate::Reserved9(TPass a)
{
    Record(9, Number(double(a)));
    return Result::kSuccess;
}

std::vector<std::string> CHostAutomationDelegate::GetRegistered() const
{
    std::lock_guard lock(m_Mutex);
    return m_Registered;
}

int32_t CHostTransport::Pass(int position, TPass a)
{
    Record(position, Number(double(a)));
    return Result::kSuccess;
}

namespace {

// A size the plug-in asks for, in whole pixels: rounded, clamped, 0 for what is not a number.
int ToPixels(float size)
{
    // The negated test also sends NaN to 0. Examples: 199.6 becomes 200 and 1e8 becomes 10000000.
    if (!(size > 0.0f))
        return 0;
    return size >= 1.0e7f ? 10000000 : static_cast<int>(size + 0.5f);
}

}  // namespace

CHostViewContainer::CHostViewContainer(CCallRecord& record, Zephal::Desktop::CDesktopView* nativeView, int32_t type)
    : THostObject(record, "ViewContainer", Uid::kViewContainer), m_NativeView(nativeView), m_Type(type)
{
}

int32_t CHostViewContainer::GetType()
{
    Record(3);
    return m_Type;
}

void* CHostViewContainer::GetPtr()
{
    Record(4);
    return m_NativeView;
}

int32_t CHostViewContainer::SetViewSize(const CHostPoint& size)
{
    // The record lists vertical before horizontal, while the native view takes width from the
    // horizontal value.
    Record(6, Number(size.m_Vertical) + " " + Number(size.m_Horizontal));
    m_Size = size;
    if (m_NativeView != nullptr)
        m_NativeView->SetSize({ToPixels(size.m_Horizontal), ToPixels(size.m_Vertical)});
    return Result::kSuccess;
}

int32_t CHostViewContainer::Pass(int position, TPass a)
{
    Record(position, Number(double(a)));
    return Result::kSuccess;
}

// Capacity is raised to at least 1.
CHostMIDINode::CHostMIDINode(int capacity) : m_Packets(static_cast<size_t>(std::max(capacity, 1)))
{
}

CHostMIDIStream* CHostMIDINode::GetNodeBuffer()
{
    // The stream is refreshed on each call. Its pointer stays valid only until SetPackets has to
    // grow the storage.
    m_Stream.m_PacketCount = static_cast<uint32_t>(m_Count);
    m_Stream.m_Packets = m_Packets.data();
    return &m_Stream;
}

int32_t CHostMIDINode::PostMIDIPacket(const CHostMIDIPacket* packet)
{
    // A full buffer refuses the packet instead of growing, so this path never allocates.
    if (!packet || m_Count >= m_Packets.size())
        return Result::kNullObject;
    m_Packets[m_Count++] = *packet;
    return Result::kSuccess;
}

void CHostMIDINode::SetPackets(const std::vector<CHostMIDIPacket>& packets)
{
    // Growing happens here, before a render, not in PostMIDIPacket.
    if (packets.size() > m_Packets.size())
        m_Packets.resize(packets.size());
    std::copy(packets.begin(), packets.end(), m_Packets.begin());
    m_Count = packets.size();
}

std::vector<CHostMIDIPacket> CHostMIDINode::TakePackets()
{
    // Copies out the first m_Count packets and empties the node for the next render.
    std::vector<CHostMIDIPacket> taken(m_Packets.begin(), m_Packets.begin() + static_cast<long>(m_Count));
    m_Count = 0;
    return taken;
}

}  // namespace ZephalExt::AAXHost
