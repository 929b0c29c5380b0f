#pragma once

#include "AAX/Library/VCollection.h"
#include "Core/CharString.h"

namespace ZephalExt::AAXPlugin {

// Describes the plug-in's effect, names, manufacturer and package to the host's collection.
// Main thread, once per registration; answers a host result code.
int32_t DescribePluginEffects(AAX_ICollection& collection);

// The three names shown to the host, one per line: the product name without its channel-layout
// words, shortened to 31 characters, then GetHostPluginName at 16 and at 8 characters. Names are
// shortened with the core's ShortenText.
Zephal::Core::CCharString GetPluginNameVariants(const char* productName);
// The name with "Vellmar's" as "VX" and without "AAX", shortened to maxLength characters.
Zephal::Core::CCharString GetHostPluginName(const char* name, int maxLength);

}  // namespace ZephalExt::AAXPlugin
