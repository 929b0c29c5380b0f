#include "orvane-host/Commands.h"
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

namespace OrvaneHost {

namespace {

constexpr double kCurveRate = 50.0;  // snapshots per second of audio, the default publication rate
constexpr int kCsvPoints = 64;
constexpr int kSummaryPoints = 2048;
constexpr double kProgressAfterSeconds = 10.0;

struct COptions
{
    std::string m_Module;
    std::optional<std::string> m_Input;
    std::optional<double> m_Tone;
    double m_Seconds = 1.0;
    std::optional<double> m_Rate;
    int m_Block = 512;
    std::vector<std::pair<std::string, std::string>> m_Settings;
    std::optional<std::string> m_StateIn;
    std::optional<std::string> m_StateOut;
    std::string m_Curves;
};

const char* kUsage = "usage: orvane-host render MODULE [INPUT] [--tone F --seconds S] [--rate R] [--block N] "
                     "[--set NAME=VALUE ...] [--state-in F] [--state-out F] --curves OUT.csv";

COptions ParseOptions(const std::vector<std::string>& arguments)
{
    COptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto next = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw CToolError{"missing value after " + argument};
            return arguments[++i];
        };
        if (argument == "--tone") {
            options.m_Tone = ParseNumber(next(), "--tone");
        } else if (argument == "--seconds") {
            options.m_Seconds = ParseNumber(next(), "--seconds");
        } else if (argument == "--rate") {
            options.m_Rate = ParseNumber(next(), "--rate");
        } else if (argument == "--block") {
            const double block = ParseNumber(next(), "--block");
            if (block < 1 || block > 65536 || block != std::floor(block))
                throw CToolError{"--block must be a whole number from 1 to 65536"};
            options.m_Block = int(block);
        } else if (argument == "--set") {
            const std::string& setting = next();
            const size_t equals = setting.find('=');
            if (equals == std::string::npos || equals == 0)
                throw CToolError{"--set expects NAME=VALUE, got '" + setting + "'"};
            options.m_Settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        } else if (argument == "--state-in") {
            options.m_StateIn = next();
        } else if (argument == "--state-out") {
            options.m_StateOut = next();
        } else if (argument == "--curves") {
            options.m_Curves = next();
        } else if (argument.starts_with("--")) {
            throw CToolError{"unknown option " + argument};
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.empty() || positional.size() > 2 || options.m_Curves.empty())
        throw CToolError{kUsage};
    options.m_Module = positional[0];
    if (positional.size() == 2)
        options.m_Input = positional[1];
    if (options.m_Input && options.m_Tone)
        throw CToolError{"give either an input file or --tone, not both"};
    if (options.m_Seconds <= 0 || options.m_Seconds > 3600)
        throw CToolError{"--seconds must be above 0 and at most 3600"};
    if (options.m_Rate && (*options.m_Rate < 8000 || *options.m_Rate > 768000))
        throw CToolError{"--rate must be from 8000 to 768000"};
    if (options.m_Tone && (*options.m_Tone <= 0 || *options.m_Tone >= 1e6))
        throw CToolError{"--tone must be a frequency above 0"};
    return options;
}

CSignal LoadSignal(const COptions& options)
{
    if (options.m_Input) {
        CSignal signal = ReadSoundFile(*options.m_Input);
        if (options.m_Rate && *options.m_Rate != signal.m_SampleRate)
            throw CToolError{"--rate differs from the file's sample rate (no resampling)"};
        return signal;
    }
    return MakeTone(options.m_Tone.value_or(1000.0), options.m_Seconds, options.m_Rate.value_or(44100.0), 2);
}

std::vector<float> LogFrequencies(int count)
{
    std::vector<float> frequencies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        frequencies[size_t(i)] = float(10.0 * std::pow(2200.0, double(i) / double(count - 1)));
    return frequencies;
}

std::string FormatNumber(double value, int precision)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(precision) << value;
    return text.str();
}

// Renders the signal in blocks; the inputs are also the outputs' sources, so pass-through is checked
// by the caller when wanted.
class CRenderer
{
public:
    CRenderer(CInstance& instance, const CSignal& signal, int block)
        : m_Instance(instance), m_Signal(signal), m_Block(block)
    {
        const int inputs = instance.Get().GetInputChannels();
        const int outputs = instance.Get().GetOutputChannels();
        m_InputBuffers.assign(size_t(std::max(inputs, 0)), std::vector<float>(size_t(block)));
        m_OutputBuffers.assign(size_t(std::max(outputs, 0)), std::vector<float>(size_t(block)));
        for (auto& buffer : m_InputBuffers)
            m_Inputs.push_back(buffer.data());
        for (auto& buffer : m_OutputBuffers)
            m_Outputs.push_back(buffer.data());
    }

    // Renders the block starting at frame; answers its length.
    int RenderAt(size_t frame)
    {
        const int count = int(std::min<size_t>(size_t(m_Block), m_Signal.GetFrameCount() - frame));
        for (size_t c = 0; c < m_InputBuffers.size(); ++c) {
            const auto& source = m_Signal.m_Channels[std::min(c, m_Signal.m_Channels.size() - 1)];
            std::copy_n(source.begin() + long(frame), count, m_InputBuffers[c].begin());
        }
        m_Instance.Get().Render(m_Inputs.data(), m_Outputs.data(), count);
        return count;
    }
    const std::vector<std::vector<float>>& GetInputs() const { return m_InputBuffers; }
    const std::vector<std::vector<float>>& GetOutputs() const { return m_OutputBuffers; }

private:
    CInstance& m_Instance;
    const CSignal& m_Signal;
    int m_Block;
    std::vector<std::vector<float>> m_InputBuffers;
    std::vector<std::vector<float>> m_OutputBuffers;
    std::vector<const float*> m_Inputs;
    std::vector<float*> m_Outputs;
};

}  // namespace

int Render(const std::vector<std::string>& arguments, std::ostream& out, bool showProgress)
{
    const COptions options = ParseOptions(arguments);
    const CSignal signal = LoadSignal(options);
    if (signal.GetFrameCount() == 0)
        throw CToolError{"the input holds no audio"};
    CModule module(options.m_Module);
    CInstance instance(module, signal.m_Channels.size() >= 2 ? 2 : 1, float(signal.m_SampleRate));
    if (options.m_StateIn)
        instance.LoadState(*options.m_StateIn);
    for (const auto& [name, value] : options.m_Settings)
        instance.SetParameter(name, value);

    const std::vector<float> csvFrequencies = LogFrequencies(kCsvPoints);
    const std::vector<std::string> names = instance.GetCurveNames();
    if (names.empty())
        throw CToolError{"the module publishes no curves this host can read"};
    std::ostringstream csv;
    csv.imbue(std::locale::classic());
    csv << "time_s,curve";
    for (float frequency : csvFrequencies)
        csv << ',' << FormatNumber(frequency, 2);
    csv << '\n';

    CRenderer renderer(instance, signal, options.m_Block);
    const size_t frames = signal.GetFrameCount();
    const double snapshotEvery = signal.m_SampleRate / kCurveRate;
    double nextSnapshot = snapshotEvery;
    const bool progress = showProgress && double(frames) / signal.m_SampleRate > kProgressAfterSeconds;
    int lastPercent = -1;
    for (size_t frame = 0; frame < frames;) {
        frame += size_t(renderer.RenderAt(frame));
        while (double(frame) >= nextSnapshot) {
            const auto values = instance.ReadCurves(csvFrequencies);
            for (size_t c = 0; c < values.size(); ++c) {
                csv << FormatNumber(nextSnapshot / signal.m_SampleRate, 3) << ",\"" << names[c] << '"';
                for (float value : values[c])
                    csv << ',' << FormatNumber(value, 2);
                csv << '\n';
            }
            nextSnapshot += snapshotEvery;
        }
        const int percent = int(100.0 * double(frame) / double(frames));
        if (progress && percent != lastPercent) {
            std::cerr << "\rrendering " << percent << "%" << std::flush;
            lastPercent = percent;
        }
    }
    if (progress)
        std::cerr << "\r              \r";

    WriteFileAtomically(options.m_Curves, csv.str());
    if (options.m_StateOut)
        instance.SaveState(*options.m_StateOut);

    const std::vector<float> fine = LogFrequencies(kSummaryPoints);
    const auto finalValues = instance.ReadCurves(fine);
    out << "rendered " << FormatNumber(double(frames) / signal.m_SampleRate, 2) << " s at "
        << FormatNumber(signal.m_SampleRate, 0) << " Hz in blocks of " << options.m_Block << "; curves in "
        << options.m_Curves << "\n";
    for (size_t c = 0; c < finalValues.size(); ++c) {
        const auto strongest = std::max_element(finalValues[c].begin(), finalValues[c].end());
        const size_t at = size_t(strongest - finalValues[c].begin());
        out << "  " << std::left << std::setw(24) << names[c] << " peak " << std::right << std::setw(9)
            << FormatNumber(fine[at], 1) << " Hz  " << std::setw(7) << FormatNumber(*strongest, 1) << " dB\n";
    }
    return 0;
}

}  // namespace OrvaneHost
