#pragma once

namespace Zephal::Audio::Plugin {
class IPluginModelLoader;
}  // namespace Zephal::Audio::Plugin

namespace ZephalExt::AAXPlugin {

// The binding's own hooks, defined beside the framework's filter and window hooks by the plug-in
// module's entry code, which alone names the concrete classes.

// Registers the classes that stored data and model documents re-create by class identifier. The
// host's start-up call runs it; safe to call again and from several threads (one registration).
void RegisterModuleClasses();
// A new reader of the plug-in model documents, owned by the caller; null: the module reads none.
// Main thread, when an instance is built.
Zephal::Audio::Plugin::IPluginModelLoader* CreatePluginModelLoader();

}  // namespace ZephalExt::AAXPlugin
