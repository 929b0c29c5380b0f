/*
 * Explicit instantiations of the read-only and writable cross-thread value proxies for a
 * parameter's float and for a text; the header declares these four extern, so their members are
 * compiled once here and not in every file that includes it.
 */
#include "GUIHost/CaptureValueMTProxy.h"

namespace Zephal::DataModel {

template class TConstCaptureValueMTProxy<Objects::IConstCaptureParam, Objects::IConstParamInfo, float,
                                         Objects::CParamFloatValueHolder>;
template class TCaptureValueMTProxy<Objects::ICaptureParam, Objects::IConstCaptureParam, Objects::IConstParamInfo,
                                    float, Objects::CParamFloatValueHolder>;
template class TConstCaptureValueMTProxy<Objects::IConstCaptureString, Objects::IConstStringInfo, const char*,
                                         Objects::CStringValueHolder>;
template class TCaptureValueMTProxy<Objects::ICaptureString, Objects::IConstCaptureString, Objects::IConstStringInfo,
                                    const char*, Objects::CStringValueHolder>;

}  // namespace Zephal::DataModel
