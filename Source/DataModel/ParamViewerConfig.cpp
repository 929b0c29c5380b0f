/*
 * Maps parameter values to display positions in [0, 1] and back. A value is normalised over the
 * description's range, linearly or logarithmically, then passed through a response function,
 * optionally reversed, snapped to a step grid, and finally zoomed and offset. Positions take the
 * same path backwards and end snapped to the parameter's type. OnParamInfoChanged caches the range
 * factors whenever the listened description changes, and every setting change is announced on the
 * change event.
 */
#include "DataModel/ParamViewerConfig.h"

#include "DataModel/ScaleFunctionPair.h"
#include "Math/Function.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace Zephal::DataModel::Controls {

namespace {

// Truncates toward zero like a float-to-int cast, but saturates instead of overflowing; a NaN
// gives the given fallback.
int TruncateToInt(float value, int nanValue)
{
    if (std::isnan(value))
        return nanValue;
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Rounds p onto a grid of count positions across [0, 1].
float SnapPosition(float p, int count)
{
    // With count 5 and p 0.3: m is 1.2, r is 1, and the result is 0.25. A count of 1 or less
    // returns r undivided.
    const float m = static_cast<float>(count - 1) * p;
    const double r = std::trunc(static_cast<double>(m) + 0.5);
    return static_cast<float>(count - 1 <= 0 ? r : r / (count - 1));
}

}  // namespace

CParamViewerConfig::CParamViewerConfig(const Objects::IConstParamInfo& info)
{
    GetScaleFunctionPair(kResponseCurveLinear, m_Response, m_InverseResponse);
    SetParamInfo(info);
}

CParamViewerConfig::~CParamViewerConfig()
{
    // The description must still exist here, since the listener is removed from it.
    m_Info->GetChangedEvent().RemoveListener(&m_InfoListener);
}

void CParamViewerConfig::SetParamInfo(const Objects::IConstParamInfo& info)
{
    if (m_Info != nullptr)
        m_Info->GetChangedEvent().RemoveListener(&m_InfoListener);
    m_Info = &info;
    m_Info->GetChangedEvent().AddListener(&m_InfoListener);
    // The range is refreshed before listeners hear that the description was replaced.
    OnParamInfoChanged();
    m_InfoReplacedEvent.Notify();
}

void CParamViewerConfig::OnParamInfoChanged()
{
    int requested = m_Steps;
    const int natural = GetNaturalSteps();
    // A continuous count adopts the type's natural count, and a discrete count shrinks to it: an
    // integer 0..4 has 5 natural steps, so 10 steps become 5. A natural -1 leaves a set count as
    // it is.
    if (m_Steps == -1)
        requested = natural;
    else if (natural < m_Steps && natural != -1)
        requested = natural;
    StoreSteps(requested);

    m_Min = m_Info->GetMin();
    m_Max = m_Info->GetMax();
    m_LinearFactor = 0.0f;
    m_LogFactor = 0.0f;
    if (m_Max - m_Min != 0.0f)
        m_LinearFactor = 1.0f / (m_Max - m_Min);
    // With a minimum of 0, the ratio keeps its previous value and the log factor stays 0, so
    // Normalize returns 0 on the log scale. A range of 20 to 20000 gives a ratio of 1000.
    if (m_Min != 0.0f) {
        m_Ratio = m_Max / m_Min;
        if (m_Ratio != 1.0f)
            m_LogFactor = 1.0f / std::log(m_Ratio);
    }
    m_ChangedEvent.Notify();
}

int CParamViewerConfig::GetNaturalSteps() const
{
    switch (m_Info->GetType()) {
    case Objects::kParamBoolean:
    case Objects::kParamTrigger:
        return 2;
    case Objects::kParamInteger:
        // A range too wide or undefined for a count falls back to continuous or saturates.
        return TruncateToInt(m_Info->GetMax() + 1.0f - m_Info->GetMin(), -1);
    default:
        return -1;
    }
}

void CParamViewerConfig::StoreSteps(int count)
{
    // A non-real type never takes more steps than its natural count, and a negative request means
    // the natural count: an integer 0..4 asked for 8 or -1 stores 5.
    if (m_Info->GetType() != Objects::kParamReal) {
        const int natural = GetNaturalSteps();
        if (count > natural || count < 0)
            count = natural;
    }
    if (count == m_Steps)
        return;
    // Zero steps become one, and any negative count becomes the continuous -1. The change is not
    // announced here; SetSteps does that.
    if (count == 0)
        count = 1;
    else if (count < 0)
        count = -1;
    m_Steps = count;
}

void CParamViewerConfig::SetSteps(int count)
{
    const int previous = m_Steps;
    StoreSteps(count);
    if (m_Steps != previous)
        m_ChangedEvent.Notify();
}

int CParamViewerConfig::GetDisplaySteps() const
{
    if (m_ZoomPositions)
        return m_Steps;
    // Without zoomed positions, the grid grows with the zoom: 5 steps at zoom 2 give 9. A
    // continuous -1 always gives -1 or less, which MapPosition does not snap.
    return TruncateToInt(static_cast<float>(m_Steps - 1) * m_Zoom + 1.0f, -1);
}

float CParamViewerConfig::GetVisibleSteps() const
{
    if (m_Steps < 0)
        return -1.0f;
    // Without zoomed positions, 5 steps at zoom 2 give 9 display steps, of which (9 - 1) * 0.5 + 1
    // = 5 are visible.
    return static_cast<float>(GetDisplaySteps() - 1) * m_InverseZoom + 1.0f;
}

void CParamViewerConfig::SetReverse(bool reverse)
{
    if (reverse == m_Reversed)
        return;
    m_Reversed = reverse;
    m_ReverseChangedEvent.Notify();
    m_ChangedEvent.Notify();
}

void CParamViewerConfig::SetResponseCurve(int type)
{
    GetScaleFunctionPair(type, m_Response, m_InverseResponse);
    m_BuiltInResponse = true;
    m_ChangedEvent.Notify();
}

void CParamViewerConfig::SetResponseFunctions(const Math::IFunction* response, const Math::IFunction* inverse)
{
    // A missing function keeps the identity pair's place rather than leaving a null to call.
    const Math::IFunction* identity = nullptr;
    const Math::IFunction* identityInverse = nullptr;
    GetScaleFunctionPair(kResponseCurveLinear, identity, identityInverse);
    m_Response = response != nullptr ? response : identity;
    m_InverseResponse = inverse != nullptr ? inverse : identityInverse;
    // The mapping key is offered only when both functions fell back to the identity pair.
    m_BuiltInResponse = response == nullptr && inverse == nullptr;
    m_ChangedEvent.Notify();
}

void CParamViewerConfig::SetLogScale(bool log)
{
    if (log == m_LogScale)
        return;
    m_LogScale = log;
    m_ChangedEvent.Notify();
}

void CParamViewerConfig::SetZoom(float zoom)
{
    // An infinite zoom would turn every position into a NaN; it is refused like a NaN.
    if (zoom == m_Zoom || !std::isfinite(zoom))
        return;
    // Zooms below 1 are raised to 1. Zoom 2 with offset 0.5 gives a term of 0.5, so positions 0.25
    // and 0.75 map to 0 and 1, and the middle half fills the view.
    m_Zoom = zoom < 1.0f ? 1.0f : zoom;
    m_ZoomTerm = (m_Zoom - 1.0f) * m_Offset;
    m_InverseZoom = 1.0f / m_Zoom;
    m_ZoomChangedEvent.Notify();
    m_ChangedEvent.Notify();
}

void CParamViewerConfig::SetOffset(float offset)
{
    if (offset == m_Offset || !std::isfinite(offset))
        return;
    m_Offset = offset;
    m_ZoomTerm = (m_Zoom - 1.0f) * m_Offset;
    m_OffsetChangedEvent.Notify();
    m_ChangedEvent.Notify();
}

void CParamViewerConfig::SetZoomPositions(bool zoomPositions)
{
    if (zoomPositions == m_ZoomPositions)
        return;
    m_ZoomPositions = zoomPositions;
    m_ChangedEvent.Notify();
}

float CParamViewerConfig::GetDefaultPosition(bool clamp) const
{
    return ValueToPosition(m_Info->GetDefault(), clamp);
}

float CParamViewerConfig::GetRangeStartPosition(bool clamp) const
{
    return ValueToPosition(m_Reversed ? m_Info->GetMax() : m_Info->GetMin(), clamp);
}

float CParamViewerConfig::GetRangeEndPosition(bool clamp) const
{
    return ValueToPosition(m_Reversed ? m_Info->GetMin() : m_Info->GetMax(), clamp);
}

float CParamViewerConfig::Normalize(float value) const
{
    if (m_LogScale)
        return m_Min == 0.0f ? 0.0f : std::log(value / m_Min) * m_LogFactor;
    return (value - m_Min) * m_LinearFactor;
}

float CParamViewerConfig::Scale(float normalized) const
{
    // Inverts Normalize: 1000^(1/3) * 20 gives 200 back.
    if (m_LogScale)
        return std::pow(m_Ratio, normalized) * m_Min;
    return m_Min + (m_Max - m_Min) * normalized;
}

float CParamViewerConfig::SnapToType(float value) const
{
    switch (m_Info->GetType()) {
    case Objects::kParamReal:
        return value;
    case Objects::kParamBoolean:
    case Objects::kParamTrigger:
        // Half the span, not the midpoint: a range that does not start at 0 leans to its maximum.
        return value > (m_Info->GetMax() - m_Info->GetMin()) * 0.5f ? m_Info->GetMax() : m_Info->GetMin();
    default: {
        const double v = value;
        // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        const double rounded = v > 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
        // Values between -0.5 and 0 round to a negative zero, which a "%.0f" text shows as "-0".
        return rounded == 0.0 ? 0.0f : static_cast<float>(rounded);
    }
    }
}

float CParamViewerConfig::ValueToPosition(float value, bool clamp) const
{
    return MapValue<false>(value, clamp, m_Steps != -1 ? GetDisplaySteps() : -1);
}

// displaySteps is GetDisplaySteps() when the positions are discrete, else -1. The identity response
// (the linear ones) is applied without its call.
template <bool IdentityResponse>
float CParamViewerConfig::MapValue(float value, bool clamp, int displaySteps) const
{
    const float normalized = Normalize(value);
    float p = IdentityResponse ? normalized : m_InverseResponse->Evaluate(normalized);
    if (m_Reversed)
        p = 1.0f - p;
    // Snapping happens before the zoom, on the grid of GetDisplaySteps positions.
    if (m_Steps != -1)
        p = SnapPosition(p, displaySteps);
    p = p * m_Zoom - m_ZoomTerm;
    if (clamp) {
        if (p >= 1.0f)
            p = 1.0f;
        // The clamp also maps a NaN position to 0.
        if (p <= 0.0f || std::isnan(p))
            p = 0.0f;
    }
    return p;
}

void CParamViewerConfig::ValuesToPositions(std::span<const float> values, std::span<float> positions, bool clamp) const
{
    const int displaySteps = m_Steps != -1 ? GetDisplaySteps() : -1;
    const std::size_t count = std::min(values.size(), positions.size());
    // Comparing the inverse response with the identity function picks the loop that skips its
    // call. The display step count is computed once for all values, and only the shorter span's
    // length is processed.
    if (m_InverseResponse == Math::GetIdentityFunction()) {
        for (std::size_t i = 0; i < count; ++i)
            positions[i] = MapValue<true>(values[i], clamp, displaySteps);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        positions[i] = MapValue<false>(values[i], clamp, displaySteps);
}

float CParamViewerConfig::PositionToValue(float position) const
{
    return MapPosition<false>(position, GetDisplaySteps());
}

template <bool IdentityResponse>
float CParamViewerConfig::MapPosition(float position, int displaySteps) const
{
    // Undoes the zoom: with zoom 2 and offset 0.5, position 0 maps back to 0.25. Five display
    // steps then snap 0.3 to 0.25, and one display step always gives 0.
    float p = (position + m_ZoomTerm) * m_InverseZoom;
    if (displaySteps > 1)
        p = static_cast<float>(std::trunc(static_cast<double>(displaySteps - 1) * p + 0.5) / (displaySteps - 1));
    else if (displaySteps == 1)
        p = 0.0f;
    const float r = m_Reversed ? 1.0f - p : p;
    const float g = IdentityResponse ? r : m_Response->Evaluate(r);
    return SnapToType(Scale(g));
}

void CParamViewerConfig::PositionsToValues(std::span<const float> positions, std::span<float> values) const
{
    const int displaySteps = GetDisplaySteps();
    const std::size_t count = std::min(positions.size(), values.size());
    if (m_Response == Math::GetIdentityFunction()) {
        for (std::size_t i = 0; i < count; ++i)
            values[i] = MapPosition<true>(positions[i], displaySteps);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        values[i] = MapPosition<false>(positions[i], displaySteps);
}

bool CParamViewerConfig::GetPositionMappingKey(CPositionMappingKey& key) const
{
    // Returns false, leaving key untouched, after custom response functions were set.
    if (!m_BuiltInResponse)
        return false;
    // Floats are stored by their bit patterns, so 0 and -0 give different keys.
    key.min = std::bit_cast<std::uint32_t>(m_Min);
    key.max = std::bit_cast<std::uint32_t>(m_Max);
    key.ratio = std::bit_cast<std::uint32_t>(m_Ratio);
    key.zoomTerm = std::bit_cast<std::uint32_t>(m_ZoomTerm);
    key.inverseZoom = std::bit_cast<std::uint32_t>(m_InverseZoom);
    key.displaySteps = GetDisplaySteps();
    key.type = m_Info->GetType();
    key.logScale = m_LogScale;
    key.reversed = m_Reversed;
    key.response = m_Response;
    return true;
}

}  // namespace Zephal::DataModel::Controls
