// The plug-in module's entry code: the one place that names the product's concrete classes.
#include "AAX/HeadlessPluginGUI.h"
#include "DSP/OrvaneMulti.h"
#include "Plugin/PluginDefinition.h"

namespace Zephal::Audio::Plugin {

DSP::IFilter* CreatePluginFilter()
{
    return new PluginsFilters::COrvaneMulti;
}

IPluginGUI* CreatePluginGUI()
{
    return new ZephalExt::AAXPlugin::CHeadlessPluginGUI;
}

}  // namespace Zephal::Audio::Plugin
