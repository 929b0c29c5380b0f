#include "orvane-host/Commands.h"
#include "orvane-host/Session.h"

#include "AAXHost/HostString.h"

#include <iomanip>
#include <ostream>

namespace OrvaneHost {

using namespace ZephalExt::AAXHost;

namespace {

void PrintComponent(std::ostream& out, size_t index, const CHostComponentInfo& component)
{
    const int32_t in = component.GetProperty(Property::kInputStemFormat);
    const int32_t outFormat = component.GetProperty(Property::kOutputStemFormat);
    out << "component " << index << ": inputs " << (in & 0xFFFF) << " (stem 0x" << std::hex << in << "), outputs "
        << std::dec << (outFormat & 0xFFFF) << " (stem 0x" << std::hex << outFormat << std::dec << "), "
        << component.m_Fields.size() << " context fields\n";
}

}  // namespace

int Describe(const std::vector<std::string>& arguments, std::ostream& out)
{
    if (arguments.size() != 1)
        throw CToolError{"usage: orvane-host describe MODULE"};
    CModule module(arguments[0]);
    const CHostDescription& description = module.GetHost().GetDescription();
    const CHostEffectInfo& effect = module.GetEffect();
    out << "effect: " << effect.m_Id << "\nmanufacturer: " << description.m_Manufacturer << "\nnames:";
    for (const std::string& name : effect.m_Names)
        out << " \"" << name << "\"";
    out << "\n";
    for (size_t i = 0; i < effect.m_Components.size(); ++i)
        PrintComponent(out, i, effect.m_Components[i]);
    CInstance instance(module, 2, 44100.0f);
    out << "parameters:\n";
    for (const std::string& id : instance.Get().GetParameterIds()) {
        CHostString low;
        CHostString high;
        instance.Get().GetParameters()->GetParameterTextFromValue(id.c_str(), 0.0, &low, 32);
        instance.Get().GetParameters()->GetParameterTextFromValue(id.c_str(), 1.0, &high, 32);
        int32_t steps = 0;
        instance.Get().GetParameters()->GetParameterStepCount(id.c_str(), &steps);
        out << "  " << std::left << std::setw(16) << id << std::setw(16) << instance.Get().GetParameterName(id)
            << "range " << low.Get() << " .. " << high.Get() << ", default " << instance.Get().GetParameterValueText(id)
            << ", steps " << (steps < 0 ? std::string("continuous") : std::to_string(steps)) << "\n";
    }
    return 0;
}

}  // namespace OrvaneHost
