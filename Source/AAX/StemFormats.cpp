/*
 * Maps channel counts to the host's stem formats. StemFormatForChannels looks up counts 1 to 6 in
 * a table and gives the "none" value otherwise, and GetStemChannelCounts fills in zero counts from
 * the filter.
 */
#include "AAX/StemFormats.h"

#include "DSP/ProcessInfo.h"

namespace ZephalExt::AAXPlugin {

int32_t StemFormatForChannels(int channels)
{
    static constexpr int32_t kFormats[] = {0x1, 0x10002, 0x20003, 0x40004, 0x50005, 0x60006};
    if (channels >= 1 && channels <= 6)
        return kFormats[channels - 1];
    return int32_t(0xFF9C0000u);
}

void GetStemChannelCounts(const Zephal::Audio::DSP::IProcessInfo& process, int& inputs, int& outputs)
{
    inputs = process.GetInputInfos().GetCount();
    outputs = process.GetOutputInfos().GetCount();
    // Example: 0 inputs and 2 outputs give 2 and 2; 1 input and 0 outputs give 1 and 1.
    if (inputs == 0 && outputs == 0) {
        inputs = outputs = 2;
    } else if (inputs == 0) {
        inputs = outputs;
    } else if (outputs == 0) {
        outputs = inputs;
    }
}

}  // namespace ZephalExt::AAXPlugin
