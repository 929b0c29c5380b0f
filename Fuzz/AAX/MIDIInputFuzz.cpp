// Feeds arbitrary bytes as MIDI input to the analyser through the render callback, with every input
// control-change setting listening on every channel: each three bytes make one packet.
#include "AnalyserInstance.h"

#include "Plugin/AudioPluginInternals.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ZephalExt::AAXHost;
    CHostInstance& instance = ZephalExt::AAXPlugin::Fuzzing::AnalyserInstance();
    // The instance is kept for the whole process, so the settings are reapplied on each run: every
    // input control-change setting gets channel 0, the number i % 128 and is enabled.
    auto& settings =
        ZephalExt::AAXPlugin::Fuzzing::ParametersOf(instance).GetInternals().GetMIDIController().GetInputCCSettings();
    for (int i = 0; i < settings.GetCount(); ++i) {
        settings.GetAt(i).SetChannel(0);
        settings.GetAt(i).SetNumber(i % 128);
        settings.GetAt(i).SetEnabled(true);
    }
    std::vector<CHostMIDIPacket> packets;
    // Every three bytes form one packet, with at most 1024 packets; one or two trailing bytes are
    // dropped, so 8 bytes give two packets made from bytes 0 to 5.
    for (size_t at = 0; at + 3 <= size && packets.size() < 1024; at += 3) {
        CHostMIDIPacket packet{};
        packet.m_Length = 3;
        packet.m_Data[0] = data[at];
        packet.m_Data[1] = data[at + 1];
        packet.m_Data[2] = data[at + 2];
        packets.push_back(packet);
    }
    instance.SetMIDIInput(packets);
    constexpr int kBlock = 64;
    std::vector<std::vector<float>> inputs(size_t(instance.GetInputChannels()), std::vector<float>(kBlock, 0.1f));
    std::vector<std::vector<float>> outputs(size_t(instance.GetOutputChannels()), std::vector<float>(kBlock));
    std::vector<const float*> in;
    std::vector<float*> out;
    for (auto& channel : inputs)
        in.push_back(channel.data());
    for (auto& channel : outputs)
        out.push_back(channel.data());
    // One render of 64 frames, with every input channel held at 0.1.
    instance.Render(in.data(), out.data(), kBlock);
    // The MIDI output is taken and discarded; the same instance serves every following run.
    instance.TakeMIDIOutput();
    return 0;
}
