#pragma once

#include <cstdint>

namespace Zephal::Audio::DSP {
class IProcessInfo;
}

namespace ZephalExt::AAXPlugin {

// The stem format a component declares for a channel count (the same for inputs and outputs).
// 7 and 8 channels, like 0 and more than 8, have no format of this plug-in: "none" (upper half -100).
int32_t StemFormatForChannels(int channels);

// The filter's channel counts for the host's stem formats: a zero count takes the other's value and
// two zeros give 2 and 2.
void GetStemChannelCounts(const Zephal::Audio::DSP::IProcessInfo& process, int& inputs, int& outputs);

}  // namespace ZephalExt::AAXPlugin
