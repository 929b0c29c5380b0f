// Types arbitrary text into a parameter text control and checks that the parameter stays inside
// its range, changes only for text that starts with a usable number, and that the control ends up
// showing the formatted value. Input: one byte choosing the parameter kind and range, then the text.
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ParamTextControl.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Controls::CParamTextControl;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct CRange
{
    int type;
    float min, max, start;
};

constexpr CRange kRanges[] = {
    {kParamReal, -10, 10, 1}, {kParamReal, 0, 22000, 440}, {kParamInteger, 0, 10, 5},
    {kParamBoolean, 0, 1, 0}, {kParamReal, 5, 5, 5},
};

std::string Formatted(CParamTextControl& control, CCaptureParam& param)
{
    char* text = nullptr;
    control.GetValueToText().ValueToText(param.Get(), &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const CRange& range = kRanges[data[0] % (sizeof(kRanges) / sizeof(kRanges[0]))];
    // The text ends at the first NUL, as a text from an edit box would.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    CCaptureParam param;
    param.GetParamInfo().CopyFrom(
        CParamInfo(range.type, range.min, range.max, range.start, "Param", "dB", nullptr, nullptr, 0));
    param.Set(range.start);
    CParamTextControl control(param);

    control.Set(text.c_str());
    const float value = param.Get();
    Check(std::isfinite(value));
    Check(value >= range.min && value <= range.max);
    Check(control.Get() != nullptr);
    Check(Formatted(control, param) == control.Get());
    if (text.empty() || !(text[0] == '-' || text[0] == '+' || text[0] == '.' || text[0] == ' ' ||
                          (text[0] >= '0' && text[0] <= '9') || (text[0] >= '\t' && text[0] <= '\r')))
        Check(value == range.start);  // no number can start here
    return 0;
}
