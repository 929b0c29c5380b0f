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
their sampling at the given rate (default 44100 Hz).
)";

void PrintComponent(CTextBuffer& text, size_t index, const CHostComponentInfo& component)
{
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
        const int size = TransformSize(curve.m_Grid, rate);
        if (curve.m_Grid.m_Count > 0)
            text.AppendInteger(curve.m_Grid.m_Count)
                .Append(" bins up to ")
                .AppendFixed(curve.m_Grid.m_Last, 1)
                .Append(" Hz");
        if (size > 0)
            text.Append(", transform of ")
                .AppendInteger(size)
                .Append(" samples at ")
                .AppendShortest(rate)
                .Append(" Hz");
        text.Append('\n');
    }
    out << text.GetText();
    return 0;
}

}  // namespace OrvaneHost
