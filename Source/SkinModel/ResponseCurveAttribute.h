#pragma once

#include "Core/NamedAttributes.h"
#include "DataModel/ScaleFunctionPair.h"

namespace Zephal::SkinEngine {

// The response curve an attribute names: "log3" 0, "log2" 1, "log1" 2, "square_root" 4, "log" 5,
// "exp" 7, "square" 8, "exp1" 10, "exp2" 11, "exp3" 12, compared exactly (case included); an absent
// attribute or any other text is linear (6). Used by the MODEL links and by every viewer axis of a
// skin, each with its own attribute name ("response_curve", "x_response_curve", ...).
DataModel::EResponseCurveType ReadResponseCurveAttribute(const Containers::IConstNamedAttributes& attributes,
                                                         const char* name);

}  // namespace Zephal::SkinEngine
