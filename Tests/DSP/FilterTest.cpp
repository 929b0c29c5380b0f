/*
 * Compile-time checks of IFilter's exception contract: each call a render callback makes must be
 * declared noexcept, while Clone and SetSampleRate must not be. std::declval builds the
 * expressions in an unevaluated context, so no filter is constructed and nothing runs. Changing
 * any of these signatures fails the build rather than a test.
 */
#include "DSP/Filter.h"

#include <utility>

namespace Zephal::Audio::DSP {
namespace {
namespace ZEPHAL_UNITY_ID {

// The audio thread calls these; a throwing override would terminate inside the host's render callback.
using Values = Containers::IConstValueVector<float>;
static_assert(noexcept(std::declval<IFilter&>().UpdateParameters(std::declval<const Values&>())));
static_assert(noexcept(std::declval<const IFilter&>().GetProcessInfo()));
static_assert(noexcept(std::declval<const IFilter&>().GetTailLength()));
static_assert(noexcept(std::declval<IFilter&>().Process(std::declval<const CProcessData&>())));
static_assert(noexcept(std::declval<IFilter&>().ProcessSilentInput(std::declval<const CProcessData&>())));
static_assert(noexcept(std::declval<IFilter&>().GetOutputDataSync()));
static_assert(noexcept(std::declval<IFilter&>().UpdateOutputs()));
static_assert(noexcept(std::declval<IFilter&>().GetOutputParamValues()));
static_assert(noexcept(std::declval<IFilter&>().GetOutputStrings()));
static_assert(noexcept(std::declval<IFilter&>().GetOutputCurves()));
static_assert(noexcept(std::declval<IFilter&>().GetOutputCurvesDirty()));
static_assert(noexcept(std::declval<IFilter&>().GetOutputSurfaces()));
static_assert(noexcept(std::declval<IFilter&>().GetOutputSurfacesDirty()));

// Set-up operations allocate, so they may throw.
static_assert(!noexcept(std::declval<const IFilter&>().Clone()));
// SetSampleRate takes its flag by non-const reference, so std::declval<bool&> supplies the lvalue
// it needs; the 0.0 rate only completes the expression and is never evaluated.
static_assert(!noexcept(std::declval<IFilter&>().SetSampleRate(0.0, std::declval<bool&>())));

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::DSP
