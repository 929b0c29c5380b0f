/*
 * Implements the window command: it parses the arguments, loads the module into an instance, opens
 * the plug-in's window, plays a file or tone through the instance and then reports what the window
 * showed. Window either prints the help or hands the checked options to CWindowCommand::Run. Run
 * sets presets, parameters and state before the window is built, plays, lets the window settle,
 * keeps a shown window up until it closes, and only then encodes the PNG and prints a one-line
 * summary. Usage mistakes and failures leave as exceptions, so Run itself returns only 0.
 */
#include "orvane-host/Commands.h"
#include "orvane-host/OutputFile.h"
#include "orvane-host/PlayOptions.h"
#include "orvane-host/PluginWindow.h"
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"
#include "orvane-host/TextBuffer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <thread>

namespace OrvaneHost {

namespace {

const char* const kWindowHelp =
    R"(usage: orvane-host window MODULE [INPUT] (--png FILE | --show --display :N) [options]

Opens the plug-in's window in the host, plays INPUT (a file libsndfile reads) or a generated tone
through the plug-in and shows what the window shows after it.

  --png FILE           writes the window's picture after the input played
  --show               shows the window on an X display while the input plays in real time; it
                       stays open after the input ends, until it is closed (exit status 0)
  --display :N         the X display for --show (never taken from the environment)
  --tone F             a sine of F Hz at -6 dBFS instead of a file (default 1000 Hz)
  --seconds S          the tone's length, above 0 and at most 3600 (default 1)
  --rate R             the tone's sample rate, 8000 to 768000 (default 44100); with a file it
                       must equal the file's rate
  --block N            samples per render call, 1 to 65536 (default 512)
  --preset NAME        loads one of the plug-in's presets
  --set NAME=VALUE     sets a parameter, as the render command does; repeatable
  --state-in FILE      restores a state written by render --state-out
  --help               this text

With --png and --show both, the picture is written when the window is closed. Without a window
(the plug-in offers none, or its skin does not load) the command fails with the cause. Exit
status: 0 done, 1 failed, 2 wrong usage.
)";

// Adds the window flags to the shared play options; m_Png and m_Display stay empty unless their
// options appear.
struct CWindowOptions : CPlayOptions
{
    std::optional<std::string> m_Png;
    bool m_Show = false;
    std::optional<std::string> m_Display;
};

CWindowOptions ParseWindowOptions(const std::vector<std::string>& arguments)
{
    CWindowOptions options;
    std::vector<std::string> positional;
    // ReadPlayOption is tried first, so a shared option is consumed before the window options are
    // checked; a lone "-" stays positional because the unknown-option test needs more than one
    // character.
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (ReadPlayOption(arguments, i, options))
            continue;
        const std::string& argument = arguments[i];
        if (argument == "--png") {
            options.m_Png = OptionValue(arguments, i);
        } else if (argument == "--show") {
            options.m_Show = true;
        } else if (argument == "--display") {
            options.m_Display = OptionValue(arguments, i);
        } else if (argument.size() > 1 && argument.front() == '-') {
            throw UsageError("unknown option " + argument);
        } else {
            positional.push_back(argument);
        }
    }
    // Help returns before any check, so --help works without MODULE, --png or --show.
    if (options.m_Help)
        return options;
    FinishPlayOptions(options, positional,
                      "usage: orvane-host window MODULE [INPUT] (--png FILE | --show --display :N) [options]");
    // These cross-checks run after FinishPlayOptions, so its complaints about MODULE and INPUT
    // come first.
    if (!options.m_Png && !options.m_Show)
        throw UsageError("the window command needs --png FILE or --show");
    if (options.m_Show && !options.m_Display)
        throw UsageError("--show needs --display (the X display, for example :0)");
    if (options.m_Display && !options.m_Show)
        throw UsageError("--display applies to --show only");
    if (options.m_Display && options.m_Display->empty())
        throw UsageError("--display names no display");
    if (options.m_Png && *options.m_Png == "-")
        throw UsageError("--png needs a file (a picture is not written to standard output)");
    return options;
}

// Plays the source through the instance block by block. With realTime, each block waits for its
// time while the window's loop runs, so the window moves as the sound plays; without, the loop
// runs only between the 50 ms stretches of audio. Stops early when the window is closed.
size_t Play(CInstance& instance, CSignalSource& source, int block, CPluginWindow& window, bool realTime)
{
    auto& host = instance.Get();
    // Channel counts below zero are clamped to 0, so the size_t cast cannot turn a negative count
    // into a huge allocation; each buffer holds one block.
    std::vector<std::vector<float>> inputs(size_t(std::max(host.GetInputChannels(), 0)),
                                           std::vector<float>(size_t(block)));
    std::vector<std::vector<float>> outputs(size_t(std::max(host.GetOutputChannels(), 0)),
                                            std::vector<float>(size_t(block)));
    std::vector<float*> in;
    std::vector<float*> out;
    for (auto& buffer : inputs)
        in.push_back(buffer.data());
    for (auto& buffer : outputs)
        out.push_back(buffer.data());
    const auto start = std::chrono::steady_clock::now();
    size_t frames = 0;
    // The closed state is checked before each block, so closing a shown window stops the audio at
    // the next block.
    while (!window.IsClosed()) {
        const size_t count = source.Read(in.data(), int(in.size()), size_t(block));
        // A read of zero frames marks the end of the source; a shorter last read is rendered with
        // its own count.
        if (count == 0)
            break;
        host.Render(in.data(), out.data(), int32_t(count));
        frames += count;
        if (realTime) {
            // The due time is measured from the start over all frames played, so lateness in one
            // block is not carried into the next: at 44100 Hz with 512-frame blocks, block 10 is
            // due 5120 / 44100 ≈ 116 ms after start.
            const auto due = start + std::chrono::duration<double>(double(frames) / source.GetSampleRate());
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
            // When playback is behind, left is negative and RunFor gets 0 rather than a negative
            // wait.
            window.RunFor(int(std::max<long long>(left.count(), 0)));
        }
    }
    return frames;
}

// Keeps references to the options and the warning stream, so it must not outlive either.
class CWindowCommand
{
public:
    CWindowCommand(const CWindowOptions& options, std::ostream& warnings) : m_Options(options), m_Warnings(warnings) {}
    int Run(std::ostream& out);

private:
    // Flushed so each warning appears at once, even while the window's loop is running.
    void Warn(const std::string& text) { m_Warnings << "orvane-host: warning: " << text << "\n" << std::flush; }

    const CWindowOptions& m_Options;
    std::ostream& m_Warnings;
};

int CWindowCommand::Run(std::ostream& out)
{
    const CWarn warn = [this](const std::string& text) { Warn(text); };
    // The inputs are identified before the PNG output is opened, since COutputFile takes them.
    const std::vector<CFileIdentity> inputs = IdentifyInputs(m_Options);
    auto source = OpenPlaySource(m_Options, warn);
    std::unique_ptr<COutputFile> png;
    if (m_Options.m_Png) {
        CheckNotTheModule(*m_Options.m_Png, m_Options.m_Module);
        png = std::make_unique<COutputFile>(*m_Options.m_Png, inputs);
    }
    CModule module(m_Options.m_Module);
    // A source with two or more channels gets a stereo instance and any other source a mono one; a
    // 6-channel file therefore plays as stereo.
    CInstance instance(module, source->GetChannels() >= 2 ? 2 : 1, float(source->GetSampleRate()));
    ApplyPlaySettings(instance, m_Options, warn);

    const auto& names = module.GetEffect().m_Names;
    const std::string title = names.empty() ? std::string("plug-in") : names.front();
    CPluginWindow window(instance, title);
    // Alerts raised while the window was being built are reported before playing.
    for (const std::string& alert : window.TakeAlerts())
        Warn("the plug-in said: " + alert);
    if (m_Options.m_Show)
        window.ShowOn(*m_Options.m_Display);

    // Only --show plays in real time; --png alone plays as fast as rendering allows.
    const size_t frames = Play(instance, *source, m_Options.m_Block, window, m_Options.m_Show);
    if (frames == 0)
        throw NoAudioError(m_Options);
    // Both modes give the window a settling run after the audio, so the picture shows the final
    // state.
    window.RunFor(CPluginWindow::kSettleMs);
    if (m_Options.m_Show) {
        window.RunUntilClosed();
        // RunUntilClosed can return with the window still open when the display is lost.
        if (!window.IsClosed())
            Warn("the display was lost (" + window.GetDisplayLoss() + "): the window went on headless");
    }
    for (const std::string& alert : window.TakeAlerts())
        Warn("the plug-in said: " + alert);

    // The summary reads, for example, window "X" 400 x 300 after 1.00 s of a 1000 Hz tone for
    // 44100 frames at 44100 Hz.
    CTextBuffer text;
    text.Append("window \"").Append(title).Append("\" ");
    text.AppendInteger(window.GetWidth()).Append(" x ").AppendInteger(window.GetHeight());
    text.Append(" after ").AppendFixed(double(frames) / source->GetSampleRate(), 2).Append(" s of ");
    if (m_Options.m_Input)
        text.Append(*m_Options.m_Input);
    else
        text.Append("a ").AppendShortest(m_Options.m_Tone.value_or(1000.0)).Append(" Hz tone");
    if (png) {
        // The picture is encoded only now, after any shown window has closed, and is committed
        // after it is written.
        png->Write(window.EncodePng());
        png->Commit();
        text.Append("; picture in ").Append(*m_Options.m_Png);
    }
    if (m_Options.m_Show)
        text.Append(window.IsClosed() ? "; closed" : "; display lost");
    text.Append('\n');
    out << text.GetText();
    return 0;
}

}  // namespace

// Entry point of the command: help goes to out and returns 0, anything else runs the command.
int Window(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& warnings)
{
    const CWindowOptions options = ParseWindowOptions(arguments);
    if (options.m_Help) {
        out << kWindowHelp;
        return 0;
    }
    return CWindowCommand(options, warnings).Run(out);
}

}  // namespace OrvaneHost
