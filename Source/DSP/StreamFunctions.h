#pragma once

#include "Core/ContainerInterfaces.h"
#include "DSP/AudioStream.h"

// Operations over streams and vectors of streams. Each honours every stream's own stride, reads
// through the read-only data and writes through the writable data, allocates nothing and takes no
// lock. Counts are block lengths: the streams' own sizes are not consulted (except by ClearStreams).
namespace Zephal::Audio::DSP {

// Copies count samples (bit for bit). Nothing for a target that cannot be written or for a stream
// copied onto itself; a source without data reads as silence.
void CopyStream(const IAudioStream& source, IAudioStream& target, int count);

// CopyStream of element i onto element i for every i below the smaller count.
void CopyStreams(const Containers::IConstVector<IAudioStream>& source, Containers::IVector<IAudioStream>& target,
                 int count);

// out = (wet - dry) * g + dry along a linear ramp of g from gain, moving by increment per sample and
// held within [0, 1]; every channel follows the same ramp. The gain reached is stored back; the result
// tells whether it lies strictly between 0 and 1 (the ramp still runs). Gain 1 is wet, 0 dry.
// A dry or wet stream without data reads as silence; an output that cannot be written is skipped.
bool CrossfadeStreams(const Containers::IConstVector<IAudioStream>& dry,
                      const Containers::IConstVector<IAudioStream>& wet, Containers::IVector<IAudioStream>& outputs,
                      int count, float& gain, float increment);

// Writes 0 into the GetSize() samples of every stream (streams that cannot be written are skipped).
void ClearStreams(Containers::IVector<IAudioStream>& streams);

}  // namespace Zephal::Audio::DSP
