#pragma once

#include "AAXHost/HostObject.h"

#include <array>
#include <deque>
#include <mutex>
#include <vector>

namespace Zephal::Desktop {
class CDesktopView;
}

namespace ZephalExt::AAXHost {

class CHostAutomationDelegate;
class CHostTransport;

// The controller of one instance. Its IACFUnknown also answers the automation delegate, the
// transport and (once known) the instance's effect-parameters interface, so it serves both as the
// parameters' and the GUI's host object.
class CHostController : public THostObject<IHostController>
{
public:
    static constexpr int kMaxPacketSize = 64;

    CHostController(CCallRecord& record, float sampleRate, int32_t inputStem, int32_t outputStem, bool fails,
                    bool echo);
    ~CHostController() override;

    int32_t Reserved3(TPass a) override { return Pass(3, a); }
    int32_t GetSampleRate(float* rate) override;
    int32_t GetInputStemFormat(int32_t* format) override;
    int32_t GetOutputStemFormat(int32_t* format) override;
    int32_t Reserved7(TPass a) override { return Pass(7, a); }
    int32_t Reserved8(TPass a) override { return Pass(8, a); }
    int32_t Reserved9(TPass a) override { return Pass(9, a); }
    int32_t SetSignalLatency(int32_t samples) override;
    int32_t Reserved11(TPass a) override { return Pass(11, a); }
    // Wherever the plug-in posts packets; copies into storage of a fixed size. Like a host that sizes
    // each port from the component's declaration, refuses (and records) a packet larger than the
    // field's declared packet, or one for a field that declared no data-in port.
    int32_t PostPacket(int32_t field, const void* data, int32_t size) override;
    int32_t Reserved13(TPass a) override { return Pass(13, a); }
    int32_t Reserved14(TPass a) override { return Pass(14, a); }
    int32_t Reserved15(TPass a) override { return Pass(15, a); }
    int32_t Reserved16(TPass a) override { return Pass(16, a); }
    int32_t Reserved17(TPass a) override { return Pass(17, a); }
    int32_t Reserved18(TPass a) override { return Pass(18, a); }
    int32_t GetNextQueuedItem(int32_t* port, void* item) override;

    void SetEffectParameters(AAX_IACFEffectParameters* parameters);
    // The packet size the component declared for a data-in port.
    void DeclarePacketSize(int32_t field, int32_t size);
    void QueueItem(int32_t port, const std::vector<unsigned char>& item);
    // The storage of the last packet posted to a field (the algorithm context points at it).
    void* GetPacketStorage(int32_t field);
    const std::vector<unsigned char>& GetPostedPacket(int32_t field) const;
    int32_t GetLatency() const { return m_Latency; }
    CHostAutomationDelegate& GetAutomation() const { return *m_Automation; }

protected:
    int32_t QueryOther(const CACFUID& iid, void** out) override;

private:
    int32_t Pass(int position, TPass a);

    float m_SampleRate;
    int32_t m_InputStem;
    int32_t m_OutputStem;
    bool m_Fails;
    int32_t m_Latency = -1;
    std::array<std::array<unsigned char, kMaxPacketSize>, ContextField::kCount> m_PacketStorage{};
    std::array<std::vector<unsigned char>, ContextField::kCount> m_Posted;
    std::array<int32_t, ContextField::kCount> m_DeclaredPacketSize{};  // 0: no data-in port
    std::deque<std::pair<int32_t, std::vector<unsigned char>>> m_Queue;
    CHostAutomationDelegate* m_Automation;
    CHostTransport* m_Transport;
    AAX_IACFEffectParameters* m_Parameters = nullptr;
};

// Records automation requests and, like a real host, answers a set-value request by applying the
// value to the plug-in (UpdateParameterNormalized) and collecting its coefficient packets.
// Called on the plug-in's main thread and, for MIDI-driven changes, on the render thread; locks.
class CHostAutomationDelegate : public THostObject<IHostAutomationDelegate>
{
public:
    CHostAutomationDelegate(CCallRecord& record, bool echo);

    int32_t RegisterParameter(const char* id) override;
    int32_t UnregisterParameter(const char* id) override;
    int32_t PostSetValueRequest(const char* id, double value) override;
    int32_t PostCurrentValue(const char* id, double value) override;
    int32_t PostTouchRequest(const char* id) override;
    int32_t PostReleaseRequest(const char* id) override;
    int32_t Reserved9(TPass a) override;

    void SetEffectParameters(AAX_IACFEffectParameters* parameters) { m_Parameters = parameters; }
    std::vector<std::string> GetRegistered() const;

private:
    bool m_Echo;
    AAX_IACFEffectParameters* m_Parameters = nullptr;
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Registered;
};

class CHostTransport : public THostObject<IHostTransport>
{
public:
    explicit CHostTransport(CCallRecord& record) : THostObject(record, "Transport", Uid::kTransport) {}
    int32_t Reserved3(TPass a) override { return Pass(3, a); }
    int32_t Reserved4(TPass a) override { return Pass(4, a); }
    int32_t Reserved5(TPass a) override { return Pass(5, a); }
    int32_t Reserved6(TPass a) override { return Pass(6, a); }
    int32_t Reserved7(TPass a) override { return Pass(7, a); }
    int32_t Reserved8(TPass a) override { return Pass(8, a); }
    int32_t Reserved9(TPass a) override { return Pass(9, a); }
    int32_t Reserved10(TPass a) override { return Pass(10, a); }
    int32_t Reserved11(TPass a) override { return Pass(11, a); }
    int32_t Reserved12(TPass a) override { return Pass(12, a); }

private:
    int32_t Pass(int position, TPass a);
};

// The host's view for the plug-in window: a view of the desktop stand-in (not owned; null for
// none), which follows the sizes the plug-in asks for.
class CHostViewContainer : public THostObject<IHostViewContainer>
{
public:
    CHostViewContainer(CCallRecord& record, Zephal::Desktop::CDesktopView* nativeView, int32_t type = kViewTypeDesktop);
    int32_t GetType() override;
    void* GetPtr() override;
    int32_t Reserved5(TPass a) override { return Pass(5, a); }
    int32_t SetViewSize(const CHostPoint& size) override;
    int32_t Reserved7(TPass a) override { return Pass(7, a); }
    int32_t Reserved8(TPass a) override { return Pass(8, a); }
    int32_t Reserved9(TPass a) override { return Pass(9, a); }
    CHostPoint GetSize() const { return m_Size; }

private:
    int32_t Pass(int position, TPass a);
    Zephal::Desktop::CDesktopView* m_NativeView;
    int32_t m_Type;
    CHostPoint m_Size{0.0f, 0.0f};
};

// A MIDI node: the input delivers the packets set before a render; the output keeps what the
// plug-in posts in storage reserved beforehand (no allocation on the render thread).
class CHostMIDINode final : public IHostMIDINode
{
public:
    explicit CHostMIDINode(int capacity);
    CHostMIDIStream* GetNodeBuffer() override;
    int32_t PostMIDIPacket(const CHostMIDIPacket* packet) override;

    void SetPackets(const std::vector<CHostMIDIPacket>& packets);
    std::vector<CHostMIDIPacket> TakePackets();
    void Clear() { m_Count = 0; }

private:
    std::vector<CHostMIDIPacket> m_Packets;
    size_t m_Count = 0;
    CHostMIDIStream m_Stream{0, nullptr};
};

}  // namespace ZephalExt::AAXHost
