#include "orvane-host/Commands.h"
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iomanip>
#include <limits>
#include <ostream>
#include <random>

namespace OrvaneHost {

namespace {

constexpr double kRates[] = {44100, 48000, 88200, 96000, 192000};
constexpr int kBlocks[] = {1, 17, 64, 512, 4096};
constexpr double kSeconds = 0.03;

struct CCheck
{
    std::string m_Name;
    std::string m_Failure;  // empty when the check passed
};

// Renders signal through instance in blocks; false with a reason when an output differs from its
// input (the analyser passes its audio through) or a published curve is not finite.
bool RenderAndCompare(CInstance& instance, const CSignal& signal, int block, std::string& failure,
                      const std::function<void(size_t)>& beforeBlock = {})
{
    const int channels = instance.Get().GetInputChannels();
    std::vector<std::vector<float>> in(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(block)));
    std::vector<std::vector<float>> out(static_cast<size_t>(instance.Get().GetOutputChannels()),
                                        std::vector<float>(static_cast<size_t>(block)));
    std::vector<const float*> inputs;
    std::vector<float*> outputs;
    for (auto& b : in)
        inputs.push_back(b.data());
    for (auto& b : out)
        outputs.push_back(b.data());
    for (size_t frame = 0; frame < signal.GetFrameCount(); frame += size_t(block)) {
        if (beforeBlock)
            beforeBlock(frame);
        const int count = int(std::min<size_t>(size_t(block), signal.GetFrameCount() - frame));
        for (size_t c = 0; c < in.size(); ++c)
            std::copy_n(signal.m_Channels[std::min(c, signal.m_Channels.size() - 1)].begin() + long(frame), count,
                        in[c].begin());
        instance.Get().Render(inputs.data(), outputs.data(), count);
        for (size_t c = 0; c < out.size() && c < in.size(); ++c) {
            if (std::memcmp(out[c].data(), in[c].data(), sizeof(float) * size_t(count)) != 0) {
                failure = "output differs from input at frame " + std::to_string(frame);
                return false;
            }
        }
    }
    for (const auto& curve : instance.ReadCurves({10.0f, 100.0f, 1000.0f, 10000.0f, 22000.0f})) {
        if (!std::all_of(curve.begin(), curve.end(), [](float v) { return std::isfinite(v); })) {
            failure = "a published curve is not finite";
            return false;
        }
    }
    return true;
}

CSignal Constant(double rate, int channels, size_t frames, float value)
{
    CSignal signal;
    signal.m_SampleRate = rate;
    signal.m_Channels.assign(size_t(channels), std::vector<float>(frames, value));
    return signal;
}

CCheck Run(const std::string& name, const std::function<bool(std::string&)>& check)
{
    std::string failure;
    try {
        if (!check(failure) && failure.empty())
            failure = "failed";
    } catch (const CToolError& error) {
        failure = error.m_Message;
    }
    return {name, failure};
}

std::vector<CCheck> LayoutChecks(CModule& module)
{
    std::vector<CCheck> checks;
    for (double rate : kRates) {
        for (int block : kBlocks) {
            for (int channels : {1, 2}) {
                const std::string name = std::to_string(int(rate)) + " Hz, block " + std::to_string(block) +
                                         (channels == 1 ? ", mono" : ", stereo");
                checks.push_back(Run(name, [&](std::string& failure) {
                    CInstance instance(module, channels, float(rate));
                    const double seconds = std::max(kSeconds, 2.0 * block / rate);
                    return RenderAndCompare(instance, MakeTone(997.0, seconds, rate, channels), block, failure);
                }));
            }
        }
    }
    return checks;
}

std::vector<CCheck> BehaviourChecks(CModule& module)
{
    constexpr double kRate = 48000;
    constexpr int kBlock = 256;
    const CSignal tone = MakeTone(440.0, 0.1, kRate, 2);
    std::vector<CCheck> checks;
    for (double bypass : {1.0, 0.0}) {
        checks.push_back(Run(bypass > 0 ? "bypass on" : "bypass off", [&](std::string& failure) {
            CInstance instance(module, 2, float(kRate));
            instance.Get().SetParameterNormalized("MasterBypassID", bypass);
            return RenderAndCompare(instance, tone, kBlock, failure);
        }));
    }
    checks.push_back(Run("state save and restore", [&](std::string& failure) {
        CInstance first(module, 2, float(kRate));
        std::mt19937 random(7);
        for (const std::string& id : first.Get().GetParameterIds())
            first.Get().SetParameterNormalized(id, std::uniform_real_distribution<double>(0, 1)(random));
        RenderAndCompare(first, tone, kBlock, failure);
        const auto chunks = first.Get().SaveChunks();
        CInstance second(module, 2, float(kRate));
        second.Get().RestoreChunks(chunks);
        for (const std::string& id : first.Get().GetParameterIds()) {
            if (id != "MasterBypassID" &&
                first.Get().GetParameterNormalized(id) != second.Get().GetParameterNormalized(id)) {
                failure = "parameter " + id + " differs after restoring";
                return false;
            }
        }
        if (!second.Get().AreChunksEqual(chunks))
            failure = "the restored instance does not compare equal to the saved chunks";
        return failure.empty();
    }));
    checks.push_back(Run("random automation", [&](std::string& failure) {
        CInstance instance(module, 2, float(kRate));
        const auto ids = instance.Get().GetParameterIds();
        std::mt19937 random(11);
        return RenderAndCompare(instance, tone, 64, failure, [&](size_t) {
            const std::string& id = ids[random() % ids.size()];
            instance.Get().SetParameterNormalized(id, std::uniform_real_distribution<double>(0, 1)(random));
        });
    }));
    const size_t frames = size_t(kRate * 0.05);
    for (const auto& [name, value] : {std::pair{"NaN input", std::numeric_limits<float>::quiet_NaN()},
                                      {"denormal input", std::numeric_limits<float>::denorm_min()},
                                      {"full-scale input", 1.0f}}) {
        checks.push_back(Run(name, [&, value = value](std::string& failure) {
            CInstance instance(module, 2, float(kRate));
            const CSignal signal = Constant(kRate, 2, frames, value);
            std::vector<std::vector<float>> in(2, std::vector<float>(kBlock)), out(2, std::vector<float>(kBlock));
            const float* inputs[2] = {in[0].data(), in[1].data()};
            float* outputs[2] = {out[0].data(), out[1].data()};
            for (size_t frame = 0; frame + kBlock <= frames; frame += kBlock) {
                for (auto& b : in)
                    std::fill(b.begin(), b.end(), value);
                instance.Get().Render(inputs, outputs, kBlock);
                if (std::memcmp(out[0].data(), in[0].data(), sizeof(float) * kBlock) != 0) {
                    failure = "output differs from input";
                    return false;
                }
            }
            // Whatever the input was, normal audio afterwards must give finite curves again.
            return RenderAndCompare(instance, MakeTone(440.0, 1.0, kRate, 2), 1024, failure);
        }));
    }
    return checks;
}

}  // namespace

int Validate(const std::vector<std::string>& arguments, std::ostream& out)
{
    if (arguments.size() != 1)
        throw CToolError{"usage: orvane-host validate MODULE"};
    CModule module(arguments[0]);
    std::vector<CCheck> checks = LayoutChecks(module);
    for (CCheck& check : BehaviourChecks(module))
        checks.push_back(std::move(check));
    int failures = 0;
    for (const CCheck& check : checks) {
        out << std::left << std::setw(36) << check.m_Name
            << (check.m_Failure.empty() ? "ok" : "FAIL: " + check.m_Failure) << "\n";
        failures += check.m_Failure.empty() ? 0 : 1;
    }
    out << checks.size() - size_t(failures) << " of " << checks.size() << " checks passed\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace OrvaneHost
