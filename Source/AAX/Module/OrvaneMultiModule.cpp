// The plug-in module's entry code: the one place that names the product's concrete classes.
#include "AAX/ModuleDefinition.h"
#include "DSP/OrvaneMulti.h"
#include "GUIHost/AudioPluginSkinGUI.h"
#include "GUIHost/PluginSkinDrivers.h"
#include "Math/StaticClasses.h"
#include "Plugin/MIDICCSetting.h"
#include "Plugin/PluginDefinition.h"
#include "SkinModel/PluginSkinModel.h"

// A test module builds this entry code with a window controller of its own.
#ifndef ORVANE_WINDOW_CONTROLLER
#define ORVANE_WINDOW_CONTROLLER Zephal::Audio::Plugin::CAudioPluginSkinGUI
#endif

namespace Zephal::Audio::Plugin {

DSP::IFilter* CreatePluginFilter()
{
    return new PluginsFilters::COrvaneMulti;
}

IPluginGUI* CreatePluginGUI()
{
    return new ORVANE_WINDOW_CONTROLLER;
}

}  // namespace Zephal::Audio::Plugin

namespace ZephalExt::AAXPlugin {

void RegisterModuleClasses()
{
    // The run time's guard for function-local statics makes the first caller register and the
    // others wait for it.
    static const bool registered = [] {
        Zephal::Math::RegisterStaticClasses();
        Zephal::Audio::Plugin::RegisterPluginClasses();
        return true;
    }();
    (void)registered;
}

namespace {

// The skin model's loader of the plug-in's model documents, with the window host's driver, which
// publishes the plug-in's own objects to them.
class CModuleModelLoader : public Zephal::SkinEngine::CPluginModelLoader
{
public:
    // The base only keeps the driver's address; the driver lives as long as the loader.
    CModuleModelLoader() : CPluginModelLoader(&m_SkinLoader) {}

private:
    Zephal::Audio::Plugin::CPluginSkinLoader m_SkinLoader;
};

}  // namespace

Zephal::Audio::Plugin::IPluginModelLoader* CreatePluginModelLoader()
{
    return new CModuleModelLoader;
}

}  // namespace ZephalExt::AAXPlugin
