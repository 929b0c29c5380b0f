/*
 * Turns the text of a response-curve attribute into a curve type by exact lookup in a fixed
 * keyword table, with linear as the fallback.
 */
#include "SkinModel/ResponseCurveAttribute.h"

#include <cstring>

namespace Zephal::SkinEngine {

namespace {

struct CResponseCurveKeyword
{
    const char* keyword;
    int type;
};

// No keyword gives 3 or 9, the other two linear types.
constexpr CResponseCurveKeyword kResponseCurveKeywords[] = {
    {"log3", 0}, {"log2", 1},   {"log1", 2},  {"square_root", 4}, {"log", 5},
    {"exp", 7},  {"square", 8}, {"exp1", 10}, {"exp2", 11},       {"exp3", 12},
};

}  // namespace

DataModel::EResponseCurveType ReadResponseCurveAttribute(const Containers::IConstNamedAttributes& attributes,
                                                         const char* name)
{
    // A null attribute name counts as absent and gives linear.
    const char* text = name != nullptr ? attributes.GetValue(name) : nullptr;
    if (text == nullptr)
        return DataModel::kResponseCurveLinear;
    // A linear scan where the first exact match wins; for example, "exp2" returns type 11.
    for (const CResponseCurveKeyword& entry : kResponseCurveKeywords)
        if (std::strcmp(text, entry.keyword) == 0)
            return static_cast<DataModel::EResponseCurveType>(entry.type);
    return DataModel::kResponseCurveLinear;
}

}  // namespace Zephal::SkinEngine
