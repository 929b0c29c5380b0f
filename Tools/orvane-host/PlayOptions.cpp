/*
 * Reads, checks and applies the options that the playing commands share. ReadPlayOption consumes
 * one recognised option, with its value, from the caller's argument loop. FinishPlayOptions then
 * takes the module and optional input from the positional arguments and checks the combination.
 * OpenPlaySource turns the options into a generated tone or an opened sound file.
 * ApplyPlaySettings sets up a made instance from the state file, the preset and the settings.
 */
#include "orvane-host/PlayOptions.h"

#include "orvane-host/TextBuffer.h"

#include <charconv>
#include <cmath>

namespace OrvaneHost {

namespace {

// A number as a user writes it: "30000", "22050.5".
std::string Shortest(double value)
{
    // Goes through CTextBuffer so that messages print numbers the same way as the reports.
    CTextBuffer text;
    text.AppendShortest(value);
    return std::string(text.GetText());
}

void CheckPlayOptions(const CPlayOptions& options)
{
    if (options.m_Input && options.m_Tone)
        throw UsageError("give either an input file or --tone, not both");
    // The negated test refuses every value outside above 0 up to 3600.
    if (options.m_Seconds && !(*options.m_Seconds > 0 && *options.m_Seconds <= 3600))
        throw UsageError("--seconds must be above 0 and at most 3600");
    if (options.m_Rate && (*options.m_Rate < kMinSampleRate || *options.m_Rate > kMaxSampleRate))
        throw UsageError("--rate must be from 8000 to 768000");
    if (options.m_Tone && !(*options.m_Tone > 0 && *options.m_Tone < 1e6))
        throw UsageError("--tone must be a frequency above 0 and below 1000000 Hz");
}

}  // namespace

double ParseNumber(const std::string& text, const std::string& what)
{
    // Surrounding space is trimmed before parsing, so " 440 " reads as 440.
    const std::string trimmed = Trim(text);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // One leading sign is taken off here and put back at the end; std::from_chars alone would not
    // take a '+'.
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '+' || *first == '-'))
        ++first;
    double value = 0.0;
    std::from_chars_result result{};
    // Hexadecimal needs a digit after "0x": "0x1F" reads as 31. A bare "0x" goes to the decimal
    // path, which stops at the 'x' and is refused.
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        unsigned long long integer = 0;
        // Hexadecimal takes whole numbers only. A value too large for unsigned long long sets an
        // error code and is refused.
        result = std::from_chars(first + 2, last, integer, 16);
        value = double(integer);
    } else {
        result = std::from_chars(first, last, value);
    }
    // Refuses empty text and a lone sign, a parse error, trailing characters ("12abc"), and the
    // infinities and NaN that from_chars can read.
    if (first == last || result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        throw UsageError("not a number for " + what + ": '" + text + "'");
    return negative ? -value : value;
}

int WholeNumber(const std::string& text, const std::string& option, int low, int high)
{
    const double value = ParseNumber(text, option);
    // The floor test refuses fractions such as "2.5". Hexadecimal is accepted, so "--block 0x100"
    // gives 256.
    if (value < low || value > high || value != std::floor(value))
        throw UsageError(option + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", got " + text);
    return int(value);
}

const std::string& OptionValue(const std::vector<std::string>& arguments, size_t& i)
{
    if (i + 1 >= arguments.size())
        throw UsageError("missing value after " + arguments[i]);
    // Moves i onto the value, so the caller's loop steps past it next.
    return arguments[++i];
}

bool ReadPlayOption(const std::vector<std::string>& arguments, size_t& i, CPlayOptions& options)
{
    const std::string& argument = arguments[i];
    // Help only sets a flag; the rest of the arguments are still read.
    if (argument == "--help" || argument == "-h") {
        options.m_Help = true;
    } else if (argument == "--tone") {
        options.m_Tone = ParseNumber(OptionValue(arguments, i), "--tone");
    } else if (argument == "--seconds") {
        options.m_Seconds = ParseNumber(OptionValue(arguments, i), "--seconds");
    } else if (argument == "--rate") {
        options.m_Rate = ParseNumber(OptionValue(arguments, i), "--rate");
    } else if (argument == "--block") {
        options.m_Block = WholeNumber(OptionValue(arguments, i), "--block", 1, 65536);
    } else if (argument == "--set") {
        const std::string& setting = OptionValue(arguments, i);
        // Split at the first '=': "mix=a=b" sets mix to "a=b", "gain=" gives an empty value, and
        // "=5" is refused.
        const size_t equals = setting.find('=');
        if (equals == std::string::npos || equals == 0)
            throw UsageError("--set expects NAME=VALUE, got '" + setting + "'");
        options.m_Settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
    } else if (argument == "--preset") {
        options.m_Preset = OptionValue(arguments, i);
    } else if (argument == "--state-in") {
        options.m_StateIn = OptionValue(arguments, i);
    } else {
        // Not a play option; the caller handles it, for example as a positional argument or a
        // command's own option.
        return false;
    }
    return true;
}

void FinishPlayOptions(CPlayOptions& options, const std::vector<std::string>& positional, const char* usage)
{
    // The module comes first, then at most one input file.
    if (positional.empty() || positional.size() > 2)
        throw UsageError(usage);
    options.m_Module = positional[0];
    if (positional.size() == 2)
        options.m_Input = positional[1];
    CheckPlayOptions(options);
}

std::vector<CFileIdentity> IdentifyInputs(const CPlayOptions& options)
{
    std::vector<CFileIdentity> inputs;
    // Only paths that exist yield an identity; a missing state or input file adds nothing here.
    for (const auto& path : {options.m_Input, options.m_StateIn}) {
        CFileIdentity identity;
        if (path && IdentifyFile(*path, identity))
            inputs.push_back(identity);
    }
    return inputs;
}

std::unique_ptr<CSignalSource> OpenPlaySource(const CPlayOptions& options, const CWarn& warn)
{
    if (!options.m_Input) {
        // With no input, the tone defaults to 1000 Hz at 44100 Hz for 1 s, in two channels.
        const double rate = options.m_Rate.value_or(44100.0);
        const double tone = options.m_Tone.value_or(1000.0);
        // For example, 30000 Hz at 44100 Hz is above the half rate of 22050 Hz, so the warning is
        // given but the tone is still made.
        if (tone >= rate / 2)
            warn("the tone of " + Shortest(tone) + " Hz is at or above half the sample rate (" + Shortest(rate / 2) +
                 " Hz): it folds back to a lower frequency");
        return MakeToneSource(tone, options.m_Seconds.value_or(1.0), rate, 2);
    }
    auto source = OpenSoundFile(*options.m_Input);
    // A given rate must equal the file's, since the file is played at its own rate.
    if (options.m_Rate && *options.m_Rate != source->GetSampleRate())
        throw UsageError("--rate differs from the file's sample rate of " +
                         std::to_string(int(source->GetSampleRate())) + " Hz (no resampling)");
    if (options.m_Seconds)
        warn("--seconds applies to a generated tone only: the whole file is played");
    if (source->GetChannels() > 2)
        warn("the input has " + std::to_string(source->GetChannels()) +
             " channels: its first two are analysed, as left and right");
    return source;
}

CToolError NoAudioError(const CPlayOptions& options)
{
    if (options.m_Input)
        return CToolError{"the input " + *options.m_Input + " holds no audio"};
    // Reached for a tone whose length and rate give no sample, as the message says.
    return CToolError{"the tone of " + Shortest(options.m_Seconds.value_or(1.0)) +
                      " s holds no audio (it is shorter than one sample at " +
                      Shortest(options.m_Rate.value_or(44100.0)) + " Hz)"};
}

void ApplyPlaySettings(CInstance& instance, const CPlayOptions& options, const CWarn& warn)
{
    // Applied in this order: the state file, then the preset, then each --set in command-line
    // order.
    if (options.m_StateIn && instance.LoadState(*options.m_StateIn) == 0)
        warn("the state file " + *options.m_StateIn + " holds no state: nothing was restored");
    if (options.m_Preset)
        instance.LoadPreset(*options.m_Preset);
    for (const auto& [name, value] : options.m_Settings)
        instance.SetParameter(name, value);
}

}  // namespace OrvaneHost
