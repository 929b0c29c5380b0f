#pragma once

#include "orvane-host/OutputFile.h"
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace OrvaneHost {

// What the commands that play a signal through an instance share: the module, the signal and the
// instance's settings before its first block.
struct CPlayOptions
{
    std::string m_Module;
    std::optional<std::string> m_Input;
    std::optional<double> m_Tone;
    std::optional<double> m_Seconds;
    std::optional<double> m_Rate;
    int m_Block = 512;
    std::vector<std::pair<std::string, std::string>> m_Settings;
    std::optional<std::string> m_Preset;
    std::optional<std::string> m_StateIn;
    bool m_Help = false;
};

using CWarn = std::function<void(const std::string&)>;

// A number in the C locale, the whole text (decimal, or a 0x hexadecimal integer); throws a usage
// error naming what.
double ParseNumber(const std::string& text, const std::string& what);
// A whole number within [low, high], else a usage error naming the option.
int WholeNumber(const std::string& text, const std::string& option, int low, int high);
// The value after the option at arguments[i], moving i onto it; a usage error when none follows.
const std::string& OptionValue(const std::vector<std::string>& arguments, size_t& i);
// Reads arguments[i] when it is one of the shared options (moving i past its value); false for any
// other argument, which the command reads itself.
bool ReadPlayOption(const std::vector<std::string>& arguments, size_t& i, CPlayOptions& options);
// The module and the input from the positional arguments (else a usage error saying usage), then
// the checks of the shared options.
void FinishPlayOptions(CPlayOptions& options, const std::vector<std::string>& positional, const char* usage);

// The inputs' identities, so that no output of the run replaces one of them.
std::vector<CFileIdentity> IdentifyInputs(const CPlayOptions& options);
// The file or the generated tone, warning of what the options cannot do with it.
std::unique_ptr<CSignalSource> OpenPlaySource(const CPlayOptions& options, const CWarn& warn);
// The failure of a run whose input gave not one sample, naming the input.
CToolError NoAudioError(const CPlayOptions& options);
// The state, the preset, then the settings, so that each holds from the first block.
void ApplyPlaySettings(CInstance& instance, const CPlayOptions& options, const CWarn& warn);

}  // namespace OrvaneHost
