#pragma once

#include "AAX/VCollection.h"

namespace ZephalExt::AAXPlugin {

// Describes the plug-in's effect, names, manufacturer and package to the host's collection.
// Main thread, once per registration; answers a host result code.
int32_t DescribePluginEffects(AAX_ICollection& collection);

}  // namespace ZephalExt::AAXPlugin
