#pragma once

#include "Plugin/MIDICCSetting.h"

namespace Zephal::Audio::Plugin {

// How a MIDI control change maps onto a parameter and back, for the render callback (audio thread;
// no allocation, no lock). A setting whose channel, controller number or range lies outside what
// MIDI can carry (a stored file may hold anything) maps nothing: it is treated as not mapped.

// True when the setting is enabled and valid, its channel is 0 (any) or the message's, and its
// controller number is the message's. Then value (0 to 127, masked to 7 bits) becomes the
// parameter value min + (max - min) * curve(value / 127).
bool MapMIDIInput(const IMIDICCSetting& setting, int channel, int number, int value, float& parameterValue);

// The three bytes of the control change that sends an output parameter's value: status 0xB0 plus
// channel - 1, controller number, value (curve((v - min) / (max - min)) clamped to 0..1, scaled to
// 0..127 and rounded). False, and nothing to send, unless the setting is enabled, its channel is 1
// to 16, its number 0 to 127 and its range finite.
bool MapMIDIOutput(const IMIDICCSetting& setting, float parameterValue, unsigned char bytes[3]);

// Decodes a short MIDI message: true for a control change (status 0xBn), with channel 1 to 16 and
// the controller number and value masked to 7 bits.
bool DecodeMIDIControlChange(unsigned char status, unsigned char data1, unsigned char data2, int& channel, int& number,
                             int& value);

}  // namespace Zephal::Audio::Plugin
