/*
 * Carries out the describe command: it reads the arguments and loads the module. It makes a
 * two-channel instance at the chosen rate and gathers the effect, its components, parameters,
 * presets and curves into one text buffer. The instance renders one short block of silence before
 * the curves are listed, so the analyser has sized them. The report goes to out only at the end,
 * so an exception thrown on the way prints nothing of it.
 */
#include "orvane-host/Commands.h"
#include "orvane-host/PlayOptions.h"
#include "orvane-host/RenderJob.h"
#include "orvane-host/Session.h"
#include "orvane-host/TextBuffer.h"

#include <ostream>

namespace OrvaneHost {

using namespace ZephalExt::AAXHost;

namespace {

const char* const kDescribeHelp = R"(usage: orvane-host describe MODULE [--rate R]

Prints what the plug-in registers: its components and their channels, every parameter with its
id, name, range (texts at both ends, with units), default and, for parameters of few steps, every
value text that --set accepts; the presets --preset loads; and the curves render writes, with
their bins at the given rate (default 44100 Hz): bin k at k x rate / N for a transform of N
samples, as render's summary labels them, and how much higher the curves themselves place them.
)";

void PrintComponent(CTextBuffer& text, size_t index, const CHostComponentInfo& component)
{
    // Only the low 16 bits of each stem format are printed, as the counts of inputs and outputs.
    const int32_t in = component.GetProperty(Property::kInputStemFormat);
    const int32_t out = component.GetProperty(Property::kOutputStemFormat);
    text.Append("component ").AppendInteger(long(index)).Append(": inputs ").AppendInteger(in & 0xFFFF);
    text.Append(", outputs ").AppendInteger(out & 0xFFFF).Append(", ");
    text.AppendInteger(long(component.m_Fields.size())).Append(" context fields\n");
}

void PrintParameter(CTextBuffer& text, const CParameterInfo& info)
{
    text.Append("  ").AppendPadded(info.m_Id, 16, false).AppendPadded(info.m_Name, 18, false);
    const std::string unit = info.m_Unit.empty() ? "" : " " + info.m_Unit;
    text.Append("range ").Append(info.m_Low).Append(" .. ").Append(info.m_High).Append(unit);
    text.Append(", default ").Append(info.m_Default).Append(unit).Append(", ");
    if (info.m_Steps < 0)
        text.Append("continuous");
    else
        text.AppendInteger(info.m_Steps).Append(" steps");
    if (!info.m_ValueTexts.empty()) {
        text.Append(", values:");
        for (const std::string& value : info.m_ValueTexts)
            text.Append(" \"").Append(value).Append('"');
    }
    text.Append('\n');
}

// A curve's bins as the render summary labels them, bin k at k x rate / N for a transform of N
// samples, and how much higher the curve itself (what the window draws) places them.
void PrintBins(CTextBuffer& text, const CHostCurveGrid& grid, double rate)
{
    // A curve with no bins gets its name only.
    if (grid.m_Count < 1)
        return;
    text.AppendInteger(grid.m_Count).Append(" bins");
    const int size = TransformSize(grid, rate);
    // Without a transform size for this grid and rate, only the grid's own first and last
    // placement is printed.
    if (size <= 0) {
        text.Append(" placed from ").AppendFixed(grid.m_First, 1).Append(" to ").AppendFixed(grid.m_Last, 1);
        text.Append(" Hz");
        return;
    }
    // The highest bin's frequency under the summary's labelling: 513 bins at 44100 Hz with a
    // transform of 1024 give 512 x 44100 / 1024 = 22050 Hz.
    const double top = (grid.m_Count - 1) * rate / size;
    text.Append(", bin k at k x ").AppendShortest(rate).Append(" / ").AppendInteger(size).Append(" Hz (0 to ");
    text.AppendFixed(top, 1).Append(" Hz), transform of ").AppendInteger(size).Append(" samples at ");
    text.AppendShortest(rate).Append(" Hz; the curve places them ");
    // With a last placement of 22500 Hz against that top of 22050 Hz, this prints (22500 / 22050 -
    // 1) x 100 = 2.0% higher.
    text.AppendFixed((grid.m_Last / top - 1.0) * 100.0, 1).Append("% higher (to ").AppendFixed(grid.m_Last, 1);
    text.Append(" Hz)");
}

}  // namespace

int Describe(const std::vector<std::string>& arguments, std::ostream& out)
{
    std::vector<std::string> positional;
    double rate = 44100.0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--help" || arguments[i] == "-h") {
            out << kDescribeHelp;
            return 0;
        }
        // A trailing "--rate" with no value fails this test and is then refused as an unknown
        // option.
        if (arguments[i] == "--rate" && i + 1 < arguments.size()) {
            rate = ParseNumber(arguments[++i], "--rate");
            if (rate < kMinSampleRate || rate > kMaxSampleRate)
                throw UsageError("--rate must be from 8000 to 768000");
        } else if (arguments[i].size() > 1 && arguments[i].front() == '-') {
            throw UsageError("unknown option " + arguments[i]);
        } else {
            positional.push_back(arguments[i]);
        }
    }
    if (positional.size() != 1)
        throw UsageError("usage: orvane-host describe MODULE [--rate R]");
    CModule module(positional[0]);
    const CHostDescription& description = module.GetHost().GetDescription();
    const CHostEffectInfo& effect = module.GetEffect();
    CTextBuffer text;
    text.Append("effect: ").Append(effect.m_Id).Append("\nmanufacturer: ").Append(description.m_Manufacturer);
    text.Append("\nnames:");
    for (const std::string& name : effect.m_Names)
        text.Append(" \"").Append(name).Append('"');
    text.Append('\n');
    for (size_t i = 0; i < effect.m_Components.size(); ++i)
        PrintComponent(text, i, effect.m_Components[i]);
    // Two channels at the requested rate, so the parameter and curve listings match what render
    // sees at that rate.
    CInstance instance(module, 2, float(rate));
    text.Append("parameters (id, name, range, default, steps; --set NAME=VALUE takes a number or a value text):\n");
    for (const std::string& id : instance.Get().GetParameterIds())
        PrintParameter(text, instance.DescribeParameter(id));
    text.Append("presets (--preset NAME):");
    const std::vector<std::string> presets = instance.GetPresetNames();
    for (const std::string& preset : presets)
        text.Append(" \"").Append(preset).Append('"');
    text.Append(presets.empty() ? " none\n" : "\n");
    // The analyser sizes its curves when it first renders.
    std::vector<float> silence(64, 0.0f);
    const float* inputs[2] = {silence.data(), silence.data()};
    std::vector<float> left(64), right(64);
    float* outputs[2] = {left.data(), right.data()};
    instance.Get().Render(inputs, outputs, 64);
    text.Append("curves (--curve NAME):\n");
    for (const CCurveInfo& curve : instance.GetCurves()) {
        text.Append("  ").AppendPadded(curve.m_Name, 26, false);
        PrintBins(text, curve.m_Grid, rate);
        text.Append('\n');
    }
    out << text.GetText();
    return 0;
}

}  // namespace OrvaneHost
