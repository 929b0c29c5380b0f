#pragma once

#include "DataModel/ProductInfo.h"

#include <cstdint>

namespace Zephal::Audio::DSP {
class IFilter;
}  // namespace Zephal::Audio::DSP

namespace Zephal::Audio::Plugin {

class IPluginGUI;

// The hooks through which the framework and the host binding learn which plug-in they host. None
// fails; any thread.

// The plug-in's product information ("Vellmar's Orvane Multi", "1.91"), one immutable record for the
// process; the caller does not own it.
const DataModel::Objects::CProductInfo* GetPluginProductInfo();
// Whether a mono (one in, one out) variant is described besides the filter's own layout: yes.
bool IsMonoVariantSupported();
// The plug-in identifier, the four characters "7qx3" with the first in the most significant byte.
std::int32_t GetPluginID();
// The output refresh rate new instances bring to the global settings, in Hz: 50.
double GetDefaultOutputRefreshRate();

// Defined by the plug-in module's entry code, which alone names the concrete classes: a new filter
// (the analyser) and a new window controller, owned by the caller. Every call makes a new object.
DSP::IFilter* CreatePluginFilter();
IPluginGUI* CreatePluginGUI();

}  // namespace Zephal::Audio::Plugin
