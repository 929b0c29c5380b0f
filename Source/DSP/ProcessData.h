#pragma once

#include "Core/ContainerInterfaces.h"
#include "DSP/AudioStream.h"
#include "DSP/ParamsVariations.h"

namespace Zephal::Audio::DSP {

// One block of audio handed to a filter; the caller owns everything it points to.
struct CProcessData
{
    Containers::IVector<IAudioStream>* inputs = nullptr;
    Containers::IVector<IAudioStream>* outputs = nullptr;
    int sampleCount = 0;
    const IParamsVariations* variations = nullptr;
    void* reserved = nullptr;
};

}  // namespace Zephal::Audio::DSP
