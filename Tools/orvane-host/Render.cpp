/*
 * Runs the render command. It parses render options on top of the shared play options and opens
 * the input file or generated tone. It then sets up every output, creates the instance with its
 * settings applied, and lets CRenderJob play the signal in blocks, optionally writing curve CSV.
 * Finally it prints each curve's strongest peak as text or JSON. Warnings are written as they
 * happen and also kept, so the JSON summary can list them. The CSV, a saved state and a PNG of the
 * plug-in's window, taken after the input played, are each committed only after a render that
 * produced audio.
 */
#include "orvane-host/Commands.h"
#include "orvane-host/OutputFile.h"
#include "orvane-host/PlayOptions.h"
#include "orvane-host/PluginWindow.h"
#include "orvane-host/RenderJob.h"
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"
#include "orvane-host/TextBuffer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace OrvaneHost {

namespace {

// A progress percentage is shown only for inputs whose announced length exceeds this many seconds.
constexpr double kProgressAfterSeconds = 10.0;
// Upper bound accepted for --points.
constexpr int kMaxPoints = 1000000;

const char* const kRenderHelp =
    R"(usage: orvane-host render MODULE [INPUT] [options]

Renders INPUT (a WAV, FLAC, Ogg or other file libsndfile reads), or a generated tone, through the
plug-in in host-sized blocks and prints each curve's strongest frequency and level.

  --tone F             a sine of F Hz at -6 dBFS instead of a file (default 1000 Hz)
  --seconds S          the tone's length, above 0 and at most 3600 (default 1)
  --rate R             the tone's sample rate, 8000 to 768000 (default 44100); with a file it
                       must equal the file's rate (no resampling)
  --block N            samples per render call, 1 to 65536 (default 512)
  --preset NAME        loads one of the plug-in's presets (see describe)
  --set NAME=VALUE     sets a parameter by name or id, in any case, to a number in its unit
                       (decimal or 0x hexadecimal, the unit may follow) or one of its value
                       texts; repeatable
  --state-in FILE      restores a state written by --state-out (before --preset and --set)
  --state-out FILE     writes the instance's state after rendering
  --curves FILE        writes the curves as CSV ("-": standard output, the summary then goes to
                       standard error): one row per curve and snapshot, 50 snapshots per second
  --points N           CSV columns at N frequencies spaced on a log scale from 10 Hz (default
                       64); each reports the strongest bin of its band, which reaches halfway
                       (on the log scale) to the columns beside it, so no tone is lost
  --bins               CSV columns at the analyser's own bins instead (a new header line
                       starts where the plug-in changes its bins)
  --final              only the last spectrum in the CSV
  --curve NAME         only this curve in the CSV and the summary; repeatable
  --json               the summary as JSON on standard output
  --png FILE           also opens the plug-in's window and writes its picture after the input
                       played (as the window command does)
  --help               this text

Outputs replace a regular file only once complete; links stay links, FIFOs and devices are
written in place. An output that is a directory, an input of the run, the module or a file in
its data folder is refused, and so are two outputs that are one file. Interrupted (Ctrl-C,
SIGTERM), the run removes its temporary outputs. Settings hold from the first block rendered.
Warnings go to standard error. Exit status: 0 done, 1 failed, 2 wrong usage.
)";

// The render command's own options, added to those every play command shares.
struct COptions : CPlayOptions
{
    std::optional<std::string> m_StateOut;
    std::optional<std::string> m_Curves;
    int m_Points = 64;
    bool m_Bins = false;
    bool m_Final = false;
    std::vector<std::string> m_CurveNames;
    bool m_Json = false;
    std::optional<std::string> m_Png;
};

// Refuses output combinations before anything is opened: two outputs that both want standard
// output ("-"), two outputs naming one file, and a PNG sent to standard output.
void CheckOptions(const COptions& options)
{
    if (options.m_Json && options.m_Curves == "-")
        throw UsageError("--json and --curves - both want standard output");
    if (options.m_Json && options.m_StateOut == "-")
        throw UsageError("--json and --state-out - both want standard output");
    if (options.m_Curves && options.m_StateOut && SameOutput(*options.m_Curves, *options.m_StateOut))
        throw UsageError("--curves and --state-out name the same file");
    if (options.m_Png && *options.m_Png == "-")
        throw UsageError("--png needs a file (a picture is not written to standard output)");
    for (const auto& other : {options.m_Curves, options.m_StateOut}) {
        if (options.m_Png && other && SameOutput(*options.m_Png, *other))
            throw UsageError("--png names the same file as another output");
    }
}

COptions ParseOptions(const std::vector<std::string>& arguments)
{
    COptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Shared options are tried first, so an argument ReadPlayOption takes is never seen by the
        // branches below.
        if (ReadPlayOption(arguments, i, options))
            continue;
        const std::string& argument = arguments[i];
        if (argument == "--state-out") {
            options.m_StateOut = OptionValue(arguments, i);
        } else if (argument == "--curves") {
            options.m_Curves = OptionValue(arguments, i);
        } else if (argument == "--points") {
            options.m_Points = WholeNumber(OptionValue(arguments, i), "--points", 1, kMaxPoints);
        } else if (argument == "--bins") {
            options.m_Bins = true;
        } else if (argument == "--final") {
            options.m_Final = true;
        } else if (argument == "--curve") {
            options.m_CurveNames.push_back(OptionValue(arguments, i));
        } else if (argument == "--json") {
            options.m_Json = true;
        } else if (argument == "--png") {
            options.m_Png = OptionValue(arguments, i);
        } else if (argument.size() > 1 && argument.front() == '-') {
            throw UsageError("unknown option " + argument);
        } else {
            positional.push_back(argument);
        }
    }
    // Help returns before the positional checks, so "render --help" needs no module.
    if (options.m_Help)
        return options;
    FinishPlayOptions(options, positional, "usage: orvane-host render MODULE [INPUT] [options]");
    CheckOptions(options);
    return options;
}

// A name without the closing parentheses that open none ("Max Spectrum(Avg))" reads as
// "Max Spectrum(Avg)"), so that a user may spell a curve's name as it is meant.
std::string BalancedName(std::string name)
{
    // Only trailing ')' are stripped, and only while more ')' than '(' remain: "a)b)" has 0 '('
    // and 2 ')', loses its last ')', then stops at 'b' and reads "a)b".
    const auto opened = std::count(name.begin(), name.end(), '(');
    auto closed = std::count(name.begin(), name.end(), ')');
    while (closed > opened && !name.empty() && name.back() == ')') {
        name.pop_back();
        --closed;
    }
    return name;
}

// "1 frame", "2 frames".
std::string Counted(size_t count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            quoted += '\\';
            quoted += character;
        } else if (code < 0x20) {
            static const char* const kHex = "0123456789abcdef";
            quoted += "\\u00";
            quoted += kHex[code >> 4];
            quoted += kHex[code & 15];
        } else {
            quoted += character;
        }
    }
    return quoted + "\"";
}

// One run of the render command: what it read, did and warned about.
class CRenderCommand
{
public:
    // Holds references, so the options and the warning stream must outlive the command.
    CRenderCommand(const COptions& options, std::ostream& warnings) : m_Options(options), m_Warnings(warnings) {}

    int Run(std::ostream& out, bool showProgress);

private:
    // Each warning is kept for the JSON summary and flushed at once, so it appears in order with
    // progress output.
    void Warn(const std::string& text)
    {
        m_Warned.push_back(text);
        m_Warnings << "orvane-host: warning: " << text << "\n" << std::flush;
    }
    std::unique_ptr<CSignalSource> OpenSource();
    std::vector<int> SelectCurves(const CInstance& instance) const;
    void WarnAfter(const CRenderResult& result, const CSignalSource& source);
    void PrintText(std::ostream& out, const CRenderResult& result, const CSignalSource& source) const;
    void PrintJson(std::ostream& out, const CRenderResult& result, const CSignalSource& source,
                   CInstance& instance) const;

    const COptions& m_Options;
    std::ostream& m_Warnings;
    std::vector<std::string> m_Warned;
};

std::unique_ptr<CSignalSource> CRenderCommand::OpenSource()
{
    return OpenPlaySource(m_Options, [this](const std::string& text) { Warn(text); });
}

std::vector<int> CRenderCommand::SelectCurves(const CInstance& instance) const
{
    const std::vector<CCurveInfo> curves = instance.GetCurves();
    std::vector<int> selected;
    // With no --curve, every curve is selected in the order the instance lists them.
    if (m_Options.m_CurveNames.empty()) {
        for (size_t i = 0; i < curves.size(); ++i)
            selected.push_back(int(i));
        return selected;
    }
    for (const std::string& name : m_Options.m_CurveNames) {
        // The first curve matching the name wins, and a name given twice selects its curve twice.
        const auto found = std::find_if(curves.begin(), curves.end(), [&](const CCurveInfo& c) {
            return SameText(c.m_Name, name) || SameText(BalancedName(c.m_Name), name);
        });
        if (found == curves.end()) {
            std::string names;
            for (const CCurveInfo& curve : curves)
                names += (names.empty() ? "'" : ", '") + curve.m_Name + "'";
            // The error lists every curve name, quoted and comma-separated, so the user can pick a
            // valid one.
            throw UsageError("unknown curve '" + name + "' (curves: " + names + ")");
        }
        selected.push_back(int(found - curves.begin()));
    }
    return selected;
}

void CRenderCommand::WarnAfter(const CRenderResult& result, const CSignalSource& source)
{
    const std::string frames = Counted(result.m_Frames, "frame");
    // Warns when the source says it was cut short or delivered fewer frames than its header
    // announced.
    if (source.IsTruncated() || result.m_Frames < source.GetAnnouncedFrames())
        Warn("the file is shorter than its header says: it ends after " + frames);
    // One snapshot interval is rate / kSnapshotRate frames, 960 at 48000 Hz for the 50 per second
    // the message names; a shorter input ends before the first publication. Only one of the two
    // shortness warnings is given.
    if (double(result.m_Frames) < source.GetSampleRate() / CRenderJob::kSnapshotRate)
        Warn("the input (" + frames +
             ") is shorter than the plug-in's publication interval (1/50 s): the curves show no audio of it");
    else if (result.m_TransformSize > 0 && result.m_Frames < size_t(result.m_TransformSize))
        Warn("the input (" + frames + ") is shorter than one analysis frame (" +
             std::to_string(result.m_TransformSize) + " samples at this Precision): the curves show no full frame");
}

void CRenderCommand::PrintText(std::ostream& out, const CRenderResult& result, const CSignalSource& source) const
{
    CTextBuffer text;
    // Seconds rendered = frames / rate, so 88200 frames at 44100 Hz print "2.00".
    text.Append("rendered ").AppendFixed(double(result.m_Frames) / source.GetSampleRate(), 2).Append(" s of ");
    // The file name as given, or the tone frequency, printed as 1000 when no --tone was given.
    if (m_Options.m_Input)
        text.Append(*m_Options.m_Input);
    else
        text.Append("a ").AppendShortest(m_Options.m_Tone.value_or(1000.0)).Append(" Hz tone");
    text.Append(" at ")
        .AppendShortest(source.GetSampleRate())
        .Append(" Hz in blocks of ")
        .AppendInteger(m_Options.m_Block);
    if (m_Options.m_Curves)
        text.Append("; curves in ").Append(*m_Options.m_Curves == "-" ? "standard output" : *m_Options.m_Curves);
    if (m_Options.m_Png)
        text.Append("; window picture in ").Append(*m_Options.m_Png);
    text.Append('\n');
    for (size_t c = 0; c < result.m_Names.size(); ++c) {
        text.Append("  ").AppendPadded(result.m_Names[c], 24, false);
        // StrongestPeaks keeps only points above the floor, so an empty list means nothing rose
        // above it.
        if (result.m_Peaks[c].empty()) {
            text.Append(" no peak above the floor (-200.0 dB)\n");
            continue;
        }
        // Peaks come strongest first, so the front one is the curve's strongest.
        const CPeak& peak = result.m_Peaks[c].front();
        CTextBuffer frequency;
        CTextBuffer level;
        if (peak.m_DC)
            frequency.Append("DC bin");
        else
            frequency.AppendFixed(peak.m_Frequency, 1).Append(" Hz");
        level.AppendFixed(peak.m_Level, 1);
        // Padded so the frequency and level columns line up under each other.
        text.Append(" peak ").AppendPadded(frequency.GetText(), 12, true).Append("  ");
        text.AppendPadded(level.GetText(), 7, true).Append(" dB\n");
    }
    out << text.GetText();
}

void CRenderCommand::PrintJson(std::ostream& out, const CRenderResult& result, const CSignalSource& source,
                               CInstance& instance) const
{
    CTextBuffer json;
    json.Append("{\n  \"input\": {");
    if (m_Options.m_Input)
        json.Append("\"file\": ").Append(JsonString(*m_Options.m_Input));
    else
        json.Append("\"tone_hz\": ").AppendShortest(m_Options.m_Tone.value_or(1000.0));
    json.Append(", \"sample_rate\": ").AppendShortest(source.GetSampleRate());
    json.Append(", \"channels\": ").AppendInteger(source.GetChannels());
    json.Append(", \"frames\": ").AppendInteger((long long)result.m_Frames);
    json.Append(", \"seconds\": ").AppendShortest(double(result.m_Frames) / source.GetSampleRate());
    json.Append("},\n  \"block\": ").AppendInteger(m_Options.m_Block);
    json.Append(",\n  \"transform_size\": ").AppendInteger(result.m_TransformSize);
    if (m_Options.m_Curves)
        json.Append(",\n  \"curves_csv\": ").Append(JsonString(*m_Options.m_Curves));
    if (m_Options.m_Png)
        json.Append(",\n  \"window_png\": ").Append(JsonString(*m_Options.m_Png));
    json.Append(",\n  \"parameters\": [");
    // Parameters in the order the host returns their ids, with their values after rendering.
    const auto ids = instance.Get().GetParameterIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        json.Append(i ? ",\n    " : "\n    ").Append("{\"id\": ").Append(JsonString(ids[i]));
        json.Append(", \"name\": ").Append(JsonString(instance.Get().GetParameterName(ids[i])));
        json.Append(", \"value\": ").Append(JsonString(instance.Get().GetParameterValueText(ids[i])));
        json.Append(", \"unit\": ").Append(JsonString(instance.DescribeParameter(ids[i]).m_Unit));
        json.Append(", \"normalized\": ").AppendShortest(instance.Get().GetParameterNormalized(ids[i])).Append('}');
    }
    json.Append("\n  ],\n  \"curves\": [");
    for (size_t c = 0; c < result.m_Names.size(); ++c) {
        json.Append(c ? ",\n    " : "\n    ").Append("{\"name\": ").Append(JsonString(result.m_Names[c]));
        json.Append(", \"peaks\": [");
        for (size_t p = 0; p < result.m_Peaks[c].size(); ++p) {
            // Every peak kept for the curve, strongest first, with frequency and level to three
            // decimals.
            json.Append(p ? ", " : "").Append("{\"frequency_hz\": ").AppendFixed(result.m_Peaks[c][p].m_Frequency, 3);
            json.Append(", \"dc_bin\": ").Append(result.m_Peaks[c][p].m_DC ? "true" : "false");
            json.Append(", \"level_db\": ");
            // JSON has no infinity or NaN, so a non-finite level is written as null.
            if (std::isfinite(result.m_Peaks[c][p].m_Level))
                json.AppendFixed(result.m_Peaks[c][p].m_Level, 3);
            else
                json.Append("null");
            json.Append('}');
        }
        json.Append("]}");
    }
    json.Append("\n  ],\n  \"warnings\": [");
    // Lists every warning given up to this point, including those from opening, settings and the
    // window.
    for (size_t w = 0; w < m_Warned.size(); ++w)
        json.Append(w ? ", " : "").Append(JsonString(m_Warned[w]));
    json.Append("]\n}\n");
    out << json.GetText();
}

int CRenderCommand::Run(std::ostream& out, bool showProgress)
{
    // Inputs first, so that no output can replace one of them.
    const std::vector<CFileIdentity> inputs = IdentifyInputs(m_Options);
    // Opening the source may itself warn about options the input cannot honour.
    auto source = OpenSource();
    // Each output is checked against the module path before any output file is created.
    for (const auto& output : {m_Options.m_Curves, m_Options.m_StateOut, m_Options.m_Png}) {
        if (output)
            CheckNotTheModule(*output, m_Options.m_Module);
    }
    std::unique_ptr<COutputFile> curves;
    std::unique_ptr<COutputFile> state;
    if (m_Options.m_Curves)
        curves = std::make_unique<COutputFile>(*m_Options.m_Curves, inputs);
    if (m_Options.m_StateOut)
        state = std::make_unique<COutputFile>(*m_Options.m_StateOut, inputs);
    std::unique_ptr<COutputFile> png;
    if (m_Options.m_Png)
        png = std::make_unique<COutputFile>(*m_Options.m_Png, inputs);

    CModule module(m_Options.m_Module);
    // Stereo for two or more input channels, else mono, so a six-channel file runs a stereo
    // instance.
    CInstance instance(module, source->GetChannels() >= 2 ? 2 : 1, float(source->GetSampleRate()));
    // Settings are applied before the window opens and before the first block, so both see them.
    ApplyPlaySettings(instance, m_Options, [this](const std::string& text) { Warn(text); });

    std::unique_ptr<CPluginWindow> window;
    if (png) {
        const auto& names = module.GetEffect().m_Names;
        // The window is titled with the effect's first name, or "plug-in" when it has none;
        // whatever it said while opening becomes warnings.
        window = std::make_unique<CPluginWindow>(instance, names.empty() ? std::string("plug-in") : names.front());
        for (const std::string& alert : window->TakeAlerts())
            Warn("the plug-in said: " + alert);
    }

    CRenderSettings settings;
    settings.m_Block = m_Options.m_Block;
    settings.m_BinColumns = m_Options.m_Bins;
    settings.m_Points = m_Options.m_Points;
    settings.m_FinalOnly = m_Options.m_Final;
    settings.m_Curves = SelectCurves(instance);
    CRenderJob job(instance, *source, settings, curves.get());
    // Progress is shown only when asked for and the announced length exceeds 10 s: 882000 frames
    // at 44100 Hz (20 s) qualify.
    const bool progress =
        showProgress && double(source->GetAnnouncedFrames()) / source->GetSampleRate() > kProgressAfterSeconds;
    const CRenderResult result = job.Run([&](double done) {
        if (progress)
            m_Warnings << "\rrendering " << int(100 * done) << "%" << std::flush;
    });
    if (progress)
        m_Warnings << "\r              \r" << std::flush;
    // Thrown before any commit, so no output is committed for an input that gave no audio.
    if (result.m_Frames == 0)
        throw NoAudioError(m_Options);
    WarnAfter(result, *source);
    if (curves)
        curves->Commit();
    if (png) {
        // The window runs for a settle time before it is drawn, so the curves catch up with the
        // last spectrum.
        window->RunFor(CPluginWindow::kSettleMs);
        png->Write(window->EncodePng());
        png->Commit();
    }
    if (state) {
        std::vector<unsigned char> bytes;
        // The state is saved after rendering, so it includes whatever the render changed.
        instance.SaveState(bytes);
        state->Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        state->Commit();
    }
    // When the CSV or state goes to standard output, the summary moves to the warning stream so
    // standard output holds only that data.
    std::ostream& summary =
        (curves && curves->IsStandardOutput()) || (state && state->IsStandardOutput()) ? m_Warnings : out;
    if (m_Options.m_Json)
        PrintJson(summary, result, *source, instance);
    else
        PrintText(summary, result, *source);
    return 0;
}

}  // namespace

// Help is printed without opening anything; otherwise one command object runs the whole render.
int Render(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& warnings, bool showProgress)
{
    const COptions options = ParseOptions(arguments);
    if (options.m_Help) {
        out << kRenderHelp;
        return 0;
    }
    return CRenderCommand(options, warnings).Run(out, showProgress);
}

int Render(const std::vector<std::string>& arguments, std::ostream& out, bool showProgress)
{
    // Warnings and progress go to standard error.
    return Render(arguments, out, std::cerr, showProgress);
}

}  // namespace OrvaneHost
