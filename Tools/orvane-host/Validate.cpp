/*
 * Runs the validate command: it reads the options, loads one module and runs six groups of checks
 * against fresh instances of it, then prints one line per check and a count of those passed.
 * Almost every check renders a generated tone, noise or constant signal through RenderAndCompare,
 * which renders through CBlockRenderer so that each output channel must be bit for bit its input,
 * and then asks for finite curves. Run turns each check's result or exception into a CCheck, so a
 * check that fails or throws never stops the ones after it. The module lives in Validate until
 * every group has run, and CValidation refers to it.
 */
#include "orvane-host/AllocationProbe.h"
#include "orvane-host/Commands.h"
#include "orvane-host/CostComparison.h"
#include "orvane-host/PlayOptions.h"
#include "orvane-host/RenderJob.h"
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"

#include "AAXHost/HostString.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <iomanip>
#include <limits>
#include <ostream>
#include <random>
#include <thread>

namespace OrvaneHost {

using namespace ZephalExt::AAXHost;

namespace {

const char* const kValidateHelp = R"(usage: orvane-host validate MODULE [--strict]

Checks the plug-in as host validators do: every sample rate, block size and channel layout; bypass;
state save and restore (also into the other layout), garbage and out-of-range states; automation,
parameter values outside 0..1 and every parameter's text round trip; NaN, infinite, denormal and
full-scale input (denormals at most twice the CPU time of normal input); MIDI control changes;
blocks that vary in size, of 0 samples and above 4096; several instances on several threads at once
(each curve equal to a lone run); no allocation on the render thread after set-up; and a known tone
read at the right frequency and level. --strict runs the long version (more rates, blocks, seeds and
threads, longer signals). Exit status 0 when every check passes, 1 otherwise.
)";

// The default rates; with the five default blocks and two layouts, LayoutChecks makes 5 × 5 × 2 =
// 50 checks, and the strict lists make 10 × 10 × 2 = 200.
constexpr double kRates[] = {44100, 48000, 88200, 96000, 192000};
constexpr double kStrictRates[] = {8000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 384000};
constexpr int kBlocks[] = {1, 17, 64, 512, 4096};
constexpr int kStrictBlocks[] = {1, 2, 17, 64, 100, 480, 512, 1024, 4096, 8192};
// The least tone length in the default layout checks: 0.03 s is 1323 frames at 44100 Hz, unless
// two blocks are longer.
constexpr double kSeconds = 0.03;

// One line of the report; the check fails exactly when m_Failure holds text.
struct CCheck
{
    std::string m_Name;
    std::string m_Failure;  // empty when the check passed
};

// Shared by every group; m_Module refers to the module that Validate owns, so it must not outlive
// that call.
struct CValidation
{
    CModule& m_Module;
    bool m_Strict;
};

// Buffers for rendering one instance block by block.
class CBlockRenderer
{
public:
    // Sizes one buffer of capacity frames per input and output channel; a negative channel count
    // from the instance counts as none. Render must never be given more than capacity frames.
    CBlockRenderer(CInstance& instance, int capacity)
        : m_Instance(instance),
          m_In(size_t(std::max(instance.Get().GetInputChannels(), 0)), std::vector<float>(size_t(capacity))),
          m_Out(size_t(std::max(instance.Get().GetOutputChannels(), 0)), std::vector<float>(size_t(capacity)))
    {
        // The pointers are taken once all buffers are built, and the buffers are never resized, so
        // the pointer arrays stay valid for the renderer's life.
        for (auto& buffer : m_In)
            m_InPointers.push_back(buffer.data());
        for (auto& buffer : m_Out)
            m_OutPointers.push_back(buffer.data());
    }
    // Renders count frames of signal from frame on; false with a reason when an output differs
    // from its input (the analyser passes its audio through).
    bool Render(const CSignal& signal, size_t frame, int count, std::string& failure)
    {
        // An input channel that the signal lacks repeats its last one, so a mono signal feeds both
        // inputs; the signal needs at least one channel and count frames from frame on.
        for (size_t c = 0; c < m_In.size(); ++c)
            std::copy_n(signal.m_Channels[std::min(c, signal.m_Channels.size() - 1)].begin() + long(frame), count,
                        m_In[c].begin());
        m_Instance.Get().Render(m_InPointers.data(), m_OutPointers.data(), count);
        // Only channels that exist on both sides are compared, and byte for byte: an output that
        // copies a NaN's bits passes, while one that turns -0 into 0 fails.
        for (size_t c = 0; c < m_Out.size() && c < m_In.size(); ++c) {
            if (std::memcmp(m_Out[c].data(), m_In[c].data(), sizeof(float) * size_t(count)) != 0) {
                // The frame named is where the block starts, not the first sample that differs.
                failure = "output differs from input at frame " + std::to_string(frame);
                return false;
            }
        }
        return true;
    }

private:
    CInstance& m_Instance;
    std::vector<std::vector<float>> m_In;
    std::vector<std::vector<float>> m_Out;
    std::vector<const float*> m_InPointers;
    std::vector<float*> m_OutPointers;
};

// Reads every curve at five points from 10 Hz to 22 kHz; any value that is NaN or infinite fails
// the check.
bool CurvesFinite(const CInstance& instance, std::string& failure)
{
    for (const auto& curve : instance.ReadCurves({10.0f, 100.0f, 1000.0f, 10000.0f, 22000.0f})) {
        if (!std::all_of(curve.begin(), curve.end(), [](float v) { return std::isfinite(v); })) {
            failure = "a published curve is not finite";
            return false;
        }
    }
    return true;
}

// Renders signal through instance in blocks of the sizes blockAt gives (cycled); checks the pass-
// through and that the curves are finite afterwards.
bool RenderAndCompare(CInstance& instance, const CSignal& signal, const std::function<int(size_t)>& blockAt,
                      std::string& failure, const std::function<void(size_t)>& beforeBlock = {})
{
    // 65536 frames is the largest block any check asks for ("blocks above 4096"); every block is
    // clipped to it only through the signal's remaining length, so a longer block would overrun
    // the buffers.
    CBlockRenderer renderer(instance, 65536);
    // index counts blocks and picks each size; frame counts samples. A block of 0 frames moves
    // only index on, so a blockAt that always answers 0 would never end the loop.
    for (size_t frame = 0, index = 0; frame < signal.GetFrameCount(); ++index) {
        // The hook runs before each block with the block's first frame, where automation and MIDI
        // checks change the instance.
        if (beforeBlock)
            beforeBlock(frame);
        // The last block is cut to what is left: for a 0.3 s tone (14400 frames) with sizes 8192
        // and 65536, the blocks are 8192 and then 6208.
        const int count = int(std::min<size_t>(size_t(blockAt(index)), signal.GetFrameCount() - frame));
        if (!renderer.Render(signal, frame, count, failure))
            return false;
        frame += size_t(count);
    }
    return CurvesFinite(instance, failure);
}

// The same rendering with one block size for every block.
bool RenderAndCompare(CInstance& instance, const CSignal& signal, int block, std::string& failure,
                      const std::function<void(size_t)>& beforeBlock = {})
{
    return RenderAndCompare(
        instance, signal, [block](size_t) { return block; }, failure, beforeBlock);
}

// A signal of frames samples of one value on every channel, the base that Noise then fills.
CSignal Constant(double rate, int channels, size_t frames, float value)
{
    CSignal signal;
    signal.m_SampleRate = rate;
    signal.m_Channels.assign(size_t(channels), std::vector<float>(frames, value));
    return signal;
}

// Seeded noise: the same seed gives the same sequence, so two calls with seed 3 differ only in
// scale. A scale of 1e-39 lies below the smallest normal float, which makes those samples
// denormal.
CSignal Noise(double rate, int channels, size_t frames, float scale, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    CSignal signal = Constant(rate, channels, frames, 0.0f);
    for (auto& channel : signal.m_Channels)
        for (float& sample : channel)
            sample = scale * uniform(random);
    return signal;
}

// A check passes only when it leaves failure empty: one that returns true but has written a reason
// still fails, and one that returns false with no reason gets "failed".
CCheck Run(const std::string& name, const std::function<bool(std::string&)>& check)
{
    std::string failure;
    try {
        if (!check(failure) && failure.empty())
            failure = "failed";
    } catch (const CToolError& error) {
        failure = error.m_Message;
    } catch (const std::exception& error) {
        failure = std::string("exception: ") + error.what();
    }
    return {name, failure};
}

// One check for each rate, block size and layout, each on a new instance.
std::vector<CCheck> LayoutChecks(const CValidation& validation)
{
    std::vector<CCheck> checks;
    const auto rates = validation.m_Strict ? std::vector<double>(std::begin(kStrictRates), std::end(kStrictRates))
                                           : std::vector<double>(std::begin(kRates), std::end(kRates));
    const auto blocks = validation.m_Strict ? std::vector<int>(std::begin(kStrictBlocks), std::end(kStrictBlocks))
                                            : std::vector<int>(std::begin(kBlocks), std::end(kBlocks));
    for (double rate : rates) {
        for (int block : blocks) {
            for (int channels : {1, 2}) {
                const std::string name = std::to_string(int(rate)) + " Hz, block " + std::to_string(block) +
                                         (channels == 1 ? ", mono" : ", stereo");
                // The lambda takes rate, block and channels by reference; Run calls it at once,
                // before the loops move on, so the references are still live.
                checks.push_back(Run(name, [&](std::string& failure) {
                    CInstance instance(validation.m_Module, channels, float(rate));
                    // At least two blocks of tone: at 44100 Hz, block 4096 gives 2 × 4096 / 44100
                    // ≈ 0.186 s, while block 64 gives 0.0029 s and the 0.03 s floor wins.
                    const double seconds = std::max(validation.m_Strict ? 0.2 : kSeconds, 2.0 * block / rate);
                    return RenderAndCompare(instance, MakeTone(997.0, seconds, rate, channels), block, failure);
                }));
            }
        }
    }
    return checks;
}

constexpr double kRate = 48000;
constexpr int kBlock = 256;

// Each curve read at the bins AnalysisBins gives for its grid and the instance's rate, one vector
// per curve; the thread check compares these exactly.
std::vector<std::vector<float>> ReadAtBins(const CInstance& instance)
{
    const auto curves = instance.GetCurves();
    std::vector<std::vector<float>> values;
    for (size_t i = 0; i < curves.size(); ++i) {
        const CReadPoints bins = AnalysisBins(curves[i].m_Grid, instance.GetSampleRate());
        values.emplace_back(bins.m_At.size());
        instance.ReadCurve(int(i), bins.m_At.data(), values.back().data(), int(bins.m_At.size()));
    }
    return values;
}

// Exact equality of normalized values over the first instance's ids, with MasterBypassID left out.
bool SameParameters(CInstance& first, CInstance& second, std::string& failure)
{
    for (const std::string& id : first.Get().GetParameterIds()) {
        if (id != "MasterBypassID" &&
            first.Get().GetParameterNormalized(id) != second.Get().GetParameterNormalized(id)) {
            failure = "parameter " + id + " differs after restoring";
            return false;
        }
    }
    return true;
}

// Texts of one number ("-0" and "0").
bool SameNumber(const std::string& a, const std::string& b)
{
    // A text that does not parse makes the two texts count as different numbers.
    try {
        return ParseNumber(a, "a text") == ParseNumber(b, "a text");
    } catch (const CToolError&) {
        return false;
    }
}

// Exactly once: a text listed twice among the step texts would be ambiguous and fails as one not
// listed.
bool IsStepText(const CParameterInfo& info, const std::string& text)
{
    return std::count(info.m_ValueTexts.begin(), info.m_ValueTexts.end(), text) == 1;
}

// A stepped parameter gets one of its steps, as a host sets it: the plug-in holds a restored value on its
// steps, so a value between two steps would not read back the same.
double OnSteps(const CParameterInfo& info, double normalized)
{
    // Parameters with more steps than this are left as given; for 5 steps, 0.6 becomes round(0.6 ×
    // 4) / 4 = 0.5.
    constexpr int kMostSnappedSteps = 1 << 20;
    // Fewer than two steps means a continuous parameter, which takes any value.
    if (info.m_Steps < 2 || info.m_Steps > kMostSnappedSteps)
        return normalized;
    const double last = double(info.m_Steps - 1);
    return std::round(normalized * last) / last;
}

// One uniform draw per parameter in id order, so the same seed sets the same values as long as the
// ids come in the same order.
void Randomise(CInstance& instance, unsigned seed)
{
    std::mt19937 random(seed);
    for (const std::string& id : instance.Get().GetParameterIds()) {
        const double normalized = std::uniform_real_distribution<double>(0, 1)(random);
        instance.Get().SetParameterNormalized(id, OnSteps(instance.DescribeParameter(id), normalized));
    }
}

std::vector<CCheck> StateChecks(const CValidation& validation)
{
    CModule& module = validation.m_Module;
    const CSignal tone = MakeTone(440.0, 0.1, kRate, 2);
    std::vector<CCheck> checks;
    // The first instance renders before saving so that the saved state is that of a running
    // instance; a render failure stays in failure and fails the check at the end.
    checks.push_back(Run("state save and restore", [&](std::string& failure) {
        CInstance first(module, 2, float(kRate));
        Randomise(first, 7);
        RenderAndCompare(first, tone, kBlock, failure);
        const auto chunks = first.Get().SaveChunks();
        CInstance second(module, 2, float(kRate));
        second.Get().RestoreChunks(chunks);
        if (!SameParameters(first, second, failure))
            return false;
        if (!second.Get().AreChunksEqual(chunks))
            failure = "the restored instance does not compare equal to the saved chunks";
        return failure.empty();
    }));
    // Saved from a stereo instance, restored into a mono one: the parameters must match and the
    // mono instance must still pass audio through.
    checks.push_back(Run("state into the other layout", [&](std::string& failure) {
        CInstance stereo(module, 2, float(kRate));
        Randomise(stereo, 9);
        CInstance mono(module, 1, float(kRate));
        mono.Get().RestoreChunks(stereo.Get().SaveChunks());
        if (!SameParameters(stereo, mono, failure))
            return false;
        return RenderAndCompare(mono, MakeTone(440.0, 0.1, kRate, 1), kBlock, failure);
    }));
    // Each round corrupts one fresh copy of the default state.
    const int garbageRounds = validation.m_Strict ? 400 : 40;
    checks.push_back(Run("garbage and out-of-range states", [&](std::string& failure) {
        CInstance source(module, 2, float(kRate));
        const auto chunks = source.Get().SaveChunks();
        std::mt19937 random(13);
        for (int round = 0; round < garbageRounds; ++round) {
            // Copied every round, so the damage never builds up from one round to the next.
            auto broken = chunks;
            auto& chunk = broken[size_t(random()) % broken.size()];
            // Only bytes after the header are changed, 1 + round % 8 of them: round 10 changes 3.
            const size_t data = size_t(kChunkHeaderSize);
            for (int flips = 0; flips < 1 + round % 8 && chunk.size() > data; ++flips)
                chunk[data + size_t(random()) % (chunk.size() - data)] = static_cast<unsigned char>(random());
            // Every fifth round also rewrites the first occurrence of each of those numbers:
            // rounds 0, 10, ... write ">-99999<" and rounds 5, 15, ... write ">1e30<".
            if (round % 5 == 0) {
                std::string text(reinterpret_cast<const char*>(chunk.data()) + data, chunk.size() - data);
                for (const char* digit : {">5<", ">100<", ">300<", ">0<"}) {
                    const size_t at = text.find(digit);
                    if (at != std::string::npos)
                        text.replace(at, std::strlen(digit), round % 2 ? ">1e30<" : ">-99999<");
                }
                // The chunk is rebuilt as its header and the new text, and the text's new length
                // is copied over the header's first four bytes.
                chunk.resize(data);
                chunk.insert(chunk.end(), text.begin(), text.end());
                const int32_t size = int32_t(text.size());
                std::memcpy(chunk.data(), &size, sizeof size);
            }
            // A new instance per round, so one broken state never carries into the next.
            CInstance target(module, 2, float(kRate));
            target.Get().RestoreChunks(broken);
            for (const std::string& id : target.Get().GetParameterIds()) {
                const double value = target.Get().GetParameterNormalized(id);
                // Written negated so that a NaN, which fails both comparisons, is caught too.
                if (!(value >= 0.0 && value <= 1.0)) {
                    failure = "parameter " + id + " holds " + std::to_string(value) + " after a broken state";
                    return false;
                }
            }
            if (!RenderAndCompare(target, tone, kBlock, failure))
                return false;
        }
        return true;
    }));
    return checks;
}

std::vector<CCheck> ParameterChecks(const CValidation& validation)
{
    CModule& module = validation.m_Module;
    const CSignal tone = MakeTone(440.0, 0.1, kRate, 2);
    std::vector<CCheck> checks;
    // Before each 64-frame block one randomly chosen parameter gets a new random value.
    checks.push_back(Run("random automation", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        const auto ids = instance.Get().GetParameterIds();
        std::mt19937 random(11);
        return RenderAndCompare(instance, tone, 64, failure, [&](size_t) {
            const std::string& id = ids[random() % ids.size()];
            instance.Get().SetParameterNormalized(id, std::uniform_real_distribution<double>(0, 1)(random));
        });
    }));
    checks.push_back(Run("values outside 0..1", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        // Each value is set on every parameter in turn, and the instance renders after each, so
        // each one is tried while held on all of them.
        for (double value : {-1.0, 2.0, -1e300, 1e300, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
            for (const std::string& id : instance.Get().GetParameterIds()) {
                instance.Get().SetParameterNormalized(id, value);
                const double held = instance.Get().GetParameterNormalized(id);
                // Negated as in the broken-state check, so a NaN held value fails as well.
                if (!(held >= 0.0 && held <= 1.0)) {
                    failure = "parameter " + id + " holds " + std::to_string(held);
                    return false;
                }
            }
            if (!RenderAndCompare(instance, tone, kBlock, failure))
                return false;
        }
        return true;
    }));
    checks.push_back(Run("text round trip", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        auto* parameters = instance.Get().GetParameters();
        // Values at even steps from 0 to 1: 0, 0.1, ..., 1 by default, hundredths when strict.
        const int points = validation.m_Strict ? 101 : 11;
        for (const std::string& id : instance.Get().GetParameterIds()) {
            for (int i = 0; i < points; ++i) {
                CHostString text;
                CHostString again;
                double value = -1.0;
                // The text the plug-in gives for the value, at most 64 characters.
                parameters->GetParameterTextFromValue(id.c_str(), double(i) / (points - 1), &text, 64);
                if (parameters->GetParameterValueFromText(id.c_str(), &value, &text) != Result::kSuccess) {
                    // The binding reads numbers only: a value text is read back by the host from the
                    // list of the parameter's step texts, as --set does, so each must be there once.
                    if (!IsStepText(instance.DescribeParameter(id), text.Get())) {
                        failure = id + ": its own text '" + text.Get() + "' is not read back";
                        return false;
                    }
                    continue;
                }
                // The text of the value that was read back, which must match the first text byte
                // for byte or as the same number.
                parameters->GetParameterTextFromValue(id.c_str(), value, &again, 64);
                if (std::strcmp(text.Get(), again.Get()) != 0 && !SameNumber(text.Get(), again.Get())) {
                    failure = id + ": '" + text.Get() + "' reads back as '" + again.Get() + "'";
                    return false;
                }
            }
        }
        return true;
    }));
    // Before each 128-frame block, eight random three-byte control changes (status 0xB0 with a
    // random channel) with timestamps inside that block.
    checks.push_back(Run("MIDI control changes", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        std::mt19937 random(17);
        return RenderAndCompare(instance, tone, 128, failure, [&](size_t) {
            std::vector<CHostMIDIPacket> packets;
            for (int i = 0; i < 8; ++i) {
                CHostMIDIPacket packet{};
                packet.m_Timestamp = uint32_t(random() % 128);
                packet.m_Length = 3;
                packet.m_Data[0] = uint8_t(0xB0 | (random() % 16));
                packet.m_Data[1] = uint8_t(random() % 128);
                packet.m_Data[2] = uint8_t(random() % 128);
                packets.push_back(packet);
            }
            instance.Get().SetMIDIInput(packets);
        });
    }));
    return checks;
}

// One side of the denormal cost check: an instance fed its own signal a slice at a time, from where
// the last slice ended (round and round).
class CCostSide
{
public:
    // Every slice is rendered in blocks of this size, which is also the renderer's capacity.
    static constexpr int kSliceBlock = 512;

    // m_Renderer is built from m_Instance: that works because m_Instance is declared first, and
    // members are built in declaration order.
    CCostSide(CModule& module, CSignal signal, size_t sliceFrames)
        : m_Instance(module, 2, float(kRate)), m_Renderer(m_Instance, kSliceBlock), m_Signal(std::move(signal)),
          m_SliceFrames(sliceFrames)
    {
    }

    // Renders the slice length rounded up to whole blocks (0.1 s, 4800 frames, gives 10 blocks,
    // 5120 frames). The pass-through result is thrown away; only the time spent counts.
    void RenderSlice()
    {
        std::string failure;
        for (size_t done = 0; done < m_SliceFrames; done += kSliceBlock) {
            // Back to the start when the next block would pass the end, so each side keeps cycling
            // through its own second of noise.
            if (m_Frame + kSliceBlock > m_Signal.GetFrameCount())
                m_Frame = 0;
            m_Renderer.Render(m_Signal, m_Frame, kSliceBlock, failure);
            m_Frame += kSliceBlock;
        }
    }

private:
    CInstance m_Instance;
    CBlockRenderer m_Renderer;
    CSignal m_Signal;
    size_t m_SliceFrames;
    size_t m_Frame = 0;
};

std::vector<CCheck> InputChecks(const CValidation& validation)
{
    CModule& module = validation.m_Module;
    std::vector<CCheck> checks;
    // 0.05 s of each constant value, 2400 frames at 48 kHz.
    const size_t frames = size_t(kRate * 0.05);
    const float infinity = std::numeric_limits<float>::infinity();
    for (const auto& [name, value] : {std::pair{"NaN input", std::numeric_limits<float>::quiet_NaN()},
                                      {"+Inf input", infinity},
                                      {"-Inf input", -infinity},
                                      {"denormal input", std::numeric_limits<float>::denorm_min()},
                                      {"full-scale input", 1.0f}}) {
        // The lambda keeps its own copy of value for the check.
        checks.push_back(Run(name, [&, value = value](std::string& failure) {
            CInstance instance(module, 2, float(kRate));
            if (!RenderAndCompare(instance, Constant(kRate, 2, frames, value), kBlock, failure))
                failure.clear();  // curves of such input may be anything; normal audio must mend them
            // Whatever the input was, normal audio afterwards must give finite curves again.
            return RenderAndCompare(instance, MakeTone(440.0, 1.0, kRate, 2), 1024, failure);
        }));
    }
    // Both sides render the same noise shape, one at 0.5 and one scaled to denormals, on instances
    // of their own.
    checks.push_back(Run("denormal input cost", [&](std::string& failure) {
        // The CPU time of both sides, in alternating slices over several rounds, judged by the best
        // round: a machine busy elsewhere makes no side look dearer than it is.
        const size_t length = size_t(kRate);
        const size_t slice = size_t(kRate * (validation.m_Strict ? 0.25 : 0.1));
        CCostSide normal(module, Noise(kRate, 2, length, 0.5f, 3), slice);
        CCostSide tiny(module, Noise(kRate, 2, length, 1e-39f, 3), slice);
        const CCostRounds rounds{validation.m_Strict ? 7 : 5, 4};
        const double ratio = BestRoundCostRatio([&] { tiny.RenderSlice(); }, [&] { normal.RenderSlice(); }, rounds);
        // Negated so that a NaN ratio fails as well.
        if (!(ratio <= 2.0))
            failure = "denormal input takes " + std::to_string(ratio) + " times the CPU time of normal input";
        return failure.empty();
    }));
    checks.push_back(Run("known tone", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        // Precision is set before the tone, so the whole second is read at that setting.
        instance.SetParameter("Precision", "10");
        if (!RenderAndCompare(instance, MakeTone(1000.0, 1.0, kRate, 2, 0.5f), 512, failure))
            return false;
        const auto curves = instance.GetCurves();
        const CReadPoints bins = AnalysisBins(curves.front().m_Grid, kRate);
        std::vector<float> values(bins.m_At.size());
        instance.ReadCurve(0, bins.m_At.data(), values.data(), int(values.size()));
        // The bin with the highest level is taken as the tone's.
        const size_t peak = size_t(std::max_element(values.begin(), values.end()) - values.begin());
        // The second bin's frequency serves as the bin spacing, and 1 Hz when there is one bin or
        // none; the peak may lie one spacing from 1 kHz at most.
        const double binWidth = bins.m_Frequencies.size() > 1 ? bins.m_Frequencies[1] : 1.0;
        // A sine of amplitude 0.5 reads 20 log10(0.5) - 6.02 dB; the bins around 1 kHz lose at most 1.5 dB.
        if (std::abs(bins.m_Frequencies[peak] - 1000.0) > binWidth || values[peak] > -11.5f || values[peak] < -13.6f)
            failure = "a 1 kHz tone at -6 dBFS reads " + std::to_string(values[peak]) + " dB at " +
                      std::to_string(bins.m_Frequencies[peak]) + " Hz";
        return failure.empty();
    }));
    return checks;
}

std::vector<CCheck> BlockChecks(const CValidation& validation)
{
    CModule& module = validation.m_Module;
    std::vector<CCheck> checks;
    const CSignal tone = MakeTone(440.0, validation.m_Strict ? 2.0 : 0.3, kRate, 2);
    checks.push_back(Run("varying block sizes", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        std::mt19937 random(19);
        // Sizes from 1 to 5000 frames, so some blocks pass 4096.
        return RenderAndCompare(
            instance, tone, [&](size_t) { return 1 + int(random() % 5000); }, failure);
    }));
    checks.push_back(Run("blocks of 0 samples", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        // Every other block is 0 frames; 300-frame blocks carry the tone.
        return RenderAndCompare(
            instance, tone, [](size_t index) { return index % 2 ? 0 : 300; }, failure);
    }));
    checks.push_back(Run("blocks above 4096", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        // 65536 matches the renderer's capacity in RenderAndCompare.
        return RenderAndCompare(
            instance, tone, [](size_t index) { return index % 2 ? 8192 : 65536; }, failure);
    }));
    checks.push_back(Run("bypass on", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        instance.Get().SetParameterNormalized("MasterBypassID", 1.0);
        return RenderAndCompare(instance, tone, kBlock, failure);
    }));
    checks.push_back(Run("bypass off", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        return RenderAndCompare(instance, tone, kBlock, failure);
    }));
    checks.push_back(Run("no allocation while rendering", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        // Built before the probe exists, so its own buffers are not counted.
        CBlockRenderer renderer(instance, 4096);
        std::mt19937 random(23);
        size_t frame = 0;
        // The first quarter of the tone in whole blocks is set-up: of 14400 frames, 3600 rounds up
        // to 15 blocks, 3840 frames.
        for (; frame < tone.GetFrameCount() / 4; frame += kBlock)  // set-up: the first blocks
            renderer.Render(tone, frame, kBlock, failure);
        int64_t allocations = 0;
        // The probe is built and read on the render thread, around just the random blocks.
        std::thread render([&] {
            CAllocationProbe probe;
            // The loop stops while 4096 frames are still left, so a block of up to 4096 never runs
            // past the tone.
            for (; frame + 4096 <= tone.GetFrameCount();) {
                const int count = 1 + int(random() % 4096);
                renderer.Render(tone, frame, count, failure);
                frame += size_t(count);
            }
            allocations = probe.GetCount();
        });
        // Joined before allocations and failure are read, since the thread writes both.
        render.join();
        if (allocations > 0)
            failure = std::to_string(allocations) + " allocations on the render thread after set-up";
        return failure.empty();
    }));
    return checks;
}

std::vector<CCheck> ThreadChecks(const CValidation& validation)
{
    CModule& module = validation.m_Module;
    const int instances = validation.m_Strict ? 8 : 4;
    std::vector<CCheck> checks;
    checks.push_back(Run(std::to_string(instances) + " instances on as many threads", [&](std::string& failure) {
        std::vector<CSignal> signals;
        for (int i = 0; i < instances; ++i)
            signals.push_back(Noise(kRate, 2, size_t(kRate * (validation.m_Strict ? 2.0 : 0.5)), 0.3f, unsigned(i)));
        // Precision cycles from 3 to 10 with the index, so the instances run with differing
        // settings; the render result is kept only in reason.
        auto renderAlone = [&](int i, std::vector<std::vector<float>>& curves, std::string& reason) {
            CInstance instance(module, 2, float(kRate));
            instance.SetParameter("Precision", std::to_string(3 + i % 8));
            RenderAndCompare(instance, signals[size_t(i)], 480, reason);
            curves = ReadAtBins(instance);
        };
        std::vector<std::vector<std::vector<float>>> alone(static_cast<size_t>(instances));
        std::vector<std::vector<std::vector<float>>> together(static_cast<size_t>(instances));
        std::vector<std::string> reasons(static_cast<size_t>(instances));
        // The lone runs come first, one after another; in the threaded runs each thread writes
        // only its own elements, and a lone run's reason stays in place.
        for (int i = 0; i < instances; ++i)
            renderAlone(i, alone[size_t(i)], reasons[size_t(i)]);
        std::vector<std::thread> threads;
        for (int i = 0; i < instances; ++i)
            threads.emplace_back([&, i] { renderAlone(i, together[size_t(i)], reasons[size_t(i)]); });
        for (auto& thread : threads)
            thread.join();
        for (int i = 0; i < instances; ++i) {
            if (!reasons[size_t(i)].empty()) {
                failure = reasons[size_t(i)];
                return false;
            }
            // The curves must be exactly equal, not merely close.
            if (alone[size_t(i)] != together[size_t(i)]) {
                failure = "instance " + std::to_string(i) + "'s curves differ from a lone run";
                return false;
            }
        }
        return true;
    }));
    return checks;
}

}  // namespace

int Validate(const std::vector<std::string>& arguments, std::ostream& out)
{
    std::vector<std::string> positional;
    bool strict = false;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            out << kValidateHelp;
            return 0;
        }
        // A lone "-" does not count as an option and is taken as the module path.
        if (argument == "--strict")
            strict = true;
        else if (argument.size() > 1 && argument.front() == '-')
            throw UsageError("unknown option " + argument);
        else
            positional.push_back(argument);
    }
    if (positional.size() != 1)
        throw UsageError("usage: orvane-host validate MODULE [--strict]");
    // Loaded once; every check makes its own instances of this module.
    CModule module(positional[0]);
    const CValidation validation{module, strict};
    std::vector<CCheck> checks;
    // Each group runs all its checks before any of them is printed, so output comes a group at a
    // time; the flush puts each line out before the next group starts.
    for (const auto& group : {LayoutChecks, StateChecks, ParameterChecks, InputChecks, BlockChecks, ThreadChecks}) {
        for (CCheck& check : group(validation)) {
            // The check's name left-aligned in 36 columns, then its result.
            out << std::left << std::setw(36) << check.m_Name
                << (check.m_Failure.empty() ? "ok" : "FAIL: " + check.m_Failure) << "\n"
                << std::flush;
            checks.push_back(std::move(check));
        }
    }
    const auto failures =
        std::count_if(checks.begin(), checks.end(), [](const CCheck& c) { return !c.m_Failure.empty(); });
    out << checks.size() - size_t(failures) << " of " << checks.size() << " checks passed\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace OrvaneHost
