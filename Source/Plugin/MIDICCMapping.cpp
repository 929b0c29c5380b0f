/*
 * Maps MIDI control changes to parameter values and back, using each setting's channel, controller
 * number, min/max range and scale curve. Input scales a 7-bit value to 0..1, passes it through the
 * curve and spreads it over the range. Output reverses the range step, clamps to 0..1, applies the
 * same forward curve and rounds to a 0..127 controller value. A setting that is off, outside the
 * channel or number range, or with a non-finite min or max maps nothing.
 */
#include "Plugin/MIDICCMapping.h"

#include "DataModel/ScaleFunctionPair.h"
#include "Math/FunctionModel.h"

#include <cmath>

namespace Zephal::Audio::Plugin {

namespace {

bool HasValidRange(const IMIDICCSetting& setting)
{
    return std::isfinite(setting.GetMin()) && std::isfinite(setting.GetMax());
}

bool IsValidNumber(int number)
{
    return number >= 0 && number <= 127;
}

float ApplyCurve(int curve, float x)
{
    const Math::IFunction* function = nullptr;
    const Math::IFunction* inverse = nullptr;
    // Only the forward function is used; when the pair gives none, x passes through unchanged.
    DataModel::GetScaleFunctionPair(curve, function, inverse);
    return function != nullptr ? function->Evaluate(x) : x;
}

}  // namespace

bool MapMIDIInput(const IMIDICCSetting& setting, int channel, int number, int value, float& parameterValue)
{
    const int settingChannel = setting.GetChannel();
    // Channel 0 is accepted on input and matches any incoming channel.
    if (!setting.IsEnabled() || settingChannel < 0 || settingChannel > 16 || !IsValidNumber(setting.GetNumber()) ||
        !HasValidRange(setting))
        return false;
    if ((settingChannel != 0 && settingChannel != channel) || setting.GetNumber() != number)
        return false;
    // Example: value 64 gives x ≈ 0.504; with a curve that leaves x unchanged and a range of 20 to
    // 20000, the result is about 10089.
    const float x = static_cast<float>(value & 0x7F) * (1.0f / 127.0f);
    const float y = ApplyCurve(setting.GetCurve(), x);
    const float min = setting.GetMin();
    parameterValue = min + (setting.GetMax() - min) * y;
    return true;
}

bool MapMIDIOutput(const IMIDICCSetting& setting, float parameterValue, unsigned char bytes[3])
{
    const int channel = setting.GetChannel();
    const int number = setting.GetNumber();
    // Output needs a real channel from 1 to 16, so a channel-0 setting never sends.
    if (!setting.IsEnabled() || channel < 1 || channel > 16 || !IsValidNumber(number) || !HasValidRange(setting))
        return false;
    const float min = setting.GetMin();
    const float max = setting.GetMax();
    float x = parameterValue - min;
    // When min equals max, nothing is divided, and x is just the offset, which is then clamped.
    if (min != max)
        x /= max - min;
    if (!(x <= 1.0f))  // a NaN counts as the top
        x = 1.0f;
    if (x < 0.0f)
        x = 0.0f;
    // Adding 0.5 makes the truncating cast round to the nearest value: y = 0.5 gives 64.
    float scaled = ApplyCurve(setting.GetCurve(), x) * 127.0f + 0.5f;
    if (!(scaled <= 127.0f))
        scaled = 127.0f;
    if (scaled < 0.0f)
        scaled = 0.0f;
    // Builds a control-change status byte, with channel 1..16 stored in the low four bits as
    // 0..15.
    bytes[0] = static_cast<unsigned char>(0xB0 + channel - 1);
    bytes[1] = static_cast<unsigned char>(number);
    bytes[2] = static_cast<unsigned char>(scaled);
    return true;
}

bool DecodeMIDIControlChange(unsigned char status, unsigned char data1, unsigned char data2, int& channel, int& number,
                             int& value)
{
    if ((status & 0xF0) != 0xB0)
        return false;
    // Channels come out numbered 1 to 16, as MapMIDIInput expects.
    channel = (status & 0x0F) + 1;
    number = data1 & 0x7F;
    value = data2 & 0x7F;
    return true;
}

}  // namespace Zephal::Audio::Plugin
