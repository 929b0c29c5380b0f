/*
 * Tests CSkinModelExposure, which records requested names and wildcard patterns and answers, for
 * an id, which parts of the object were requested as a bit mask. For parameters, bit 1 is the id
 * itself and bits 2, 4, 8 and 16 are its .info, .default, .min and .max. For curves and surfaces,
 * bit 2 stands for any of their axis infos. CReferenceRule spells out the expected answer by brute
 * force. The lookups are compared with it over crowded request sets, over names joined from
 * pieces, and over requests made between questions.
 */
#include "SkinModel/SkinModelExposure.h"

#include "Core/TextHelpers.h"
#include "SkinModel/ControlSubParameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

struct CExposureCase
{
    std::vector<const char*> requests;
    const char* id;
    // Expected masks from the four lookups; objects is 1 exactly when the id itself is requested.
    int params;
    int curves;
    int surfaces;
    int objects;
};

class SkinModelExposureTest : public ::testing::TestWithParam<CExposureCase>
{
};

TEST_P(SkinModelExposureTest, MasksFollowTheRequests)
{
    const CExposureCase& c = GetParam();
    CSkinModelExposure exposure;
    for (const char* request : c.requests)
        exposure.Request(request);
    EXPECT_EQ(exposure.GetRequestedParts(c.id), c.params);
    EXPECT_EQ(exposure.GetRequestedCurveParts(c.id), c.curves);
    EXPECT_EQ(exposure.GetRequestedSurfaceParts(c.id), c.surfaces);
    EXPECT_EQ(exposure.GetRequestedObjectParts(c.id), c.objects);
    EXPECT_EQ(exposure.IsRequested(c.id), c.objects == 1);
}

// Traced masks: 'gain' with 'gain.max' gives 1 | 16 = 17, and 'gain.info' with 'gain.min' gives 2
// | 8 = 10. '*' matches every name and sub-name, giving 31 for parameters and 3 for curves and
// surfaces. Matching is case-sensitive, so 'p*' misses 'P'. A pattern must cover the whole name,
// so 'bands[*].gain' misses 'bands[3].gain.max'. A null request answers for the empty id.
INSTANTIATE_TEST_SUITE_P(Requests, SkinModelExposureTest,
                         ::testing::Values(CExposureCase{{}, "gain", 0, 0, 0, 0},                                  //
                                           CExposureCase{{}, "", 0, 0, 0, 0},                                      //
                                           CExposureCase{{"gain"}, "gain", 1, 1, 1, 1},                            //
                                           CExposureCase{{"gain", "gain.max"}, "gain", 17, 1, 1, 1},               //
                                           CExposureCase{{"gain.info", "gain.min"}, "gain", 10, 0, 0, 0},          //
                                           CExposureCase{{"gain.default"}, "gain", 4, 0, 0, 0},                    //
                                           CExposureCase{{"*"}, "anything", 31, 3, 3, 1},                          //
                                           CExposureCase{{"*"}, "", 31, 3, 3, 1},                                  //
                                           CExposureCase{{"p*"}, "p", 31, 3, 3, 1},                                //
                                           CExposureCase{{"p*"}, "pan.left", 31, 3, 3, 1},                         //
                                           CExposureCase{{"p*"}, "P", 0, 0, 0, 0},                                 //
                                           CExposureCase{{"p*"}, "gain", 0, 0, 0, 0},                              //
                                           CExposureCase{{"*.info"}, "gain", 2, 0, 0, 0},                          //
                                           CExposureCase{{"k.y_info"}, "k", 0, 2, 2, 0},                           //
                                           CExposureCase{{"k.z_info"}, "k", 0, 0, 2, 0},                           //
                                           CExposureCase{{"k.x_info", "k"}, "k", 1, 3, 3, 1},                      //
                                           CExposureCase{{"bands[*].gain"}, "bands[3].gain", 1, 1, 1, 1},          //
                                           CExposureCase{{"bands[*].gain"}, "bands[3].gain.max", 0, 0, 0, 0},      //
                                           CExposureCase{{"bands[*].gain"}, "bands[3].gain.maximum", 0, 0, 0, 0},  //
                                           CExposureCase{{nullptr}, "", 1, 1, 1, 1}));

TEST(SkinModelExposure, RepeatedRequestsKeepOneEntry)
{
    CSkinModelExposure exposure;
    exposure.Request("gain");
    exposure.Request("gain");
    exposure.Request("g*");
    exposure.Request("g*");
    EXPECT_EQ(exposure.GetRequestedParts("gain"), 31);  // the pattern also covers the sub-objects
    // The star also matches an empty rest, so 'g' alone counts as requested.
    EXPECT_TRUE(exposure.IsRequested("g"));
}

// The rule the lookups keep: a name is requested when it was requested exactly or when a pattern
// matches it; a sub-object is the name with its suffix appended.
class CReferenceRule
{
public:
    explicit CReferenceRule(const std::vector<const char*>& requests) : m_Requests(requests) {}

    // Scans every request in turn. A request containing a wildcard is matched as a pattern; any
    // other is compared by exact string equality.
    bool IsRequested(const std::string& name) const
    {
        for (const char* request : m_Requests) {
            const bool pattern = CoreUtilities::HasWildcard(request);
            if (pattern ? CoreUtilities::WildcardMatch(name.c_str(), request, true, '\0') : name == request)
                return true;
        }
        return false;
    }
    // Bit 1 is the id itself, then 2 << k for the k-th suffix: .info is 2, .default 4, .min 8 and
    // .max 16.
    int Parts(const std::string& id) const
    {
        int parts = IsRequested(id) ? 1 : 0;
        const char* suffixes[] = {".info", ".default", ".min", ".max"};
        for (int k = 0; k < 4; ++k)
            parts |= IsRequested(id + suffixes[k]) ? 2 << k : 0;
        return parts;
    }
    int CurveParts(const std::string& id) const
    {
        // Curves have no separate bit per axis: either x_info or y_info sets bit 2.
        return (IsRequested(id) ? 1 : 0) | (IsRequested(id + ".x_info") || IsRequested(id + ".y_info") ? 2 : 0);
    }
    // z_info folds into the same bit 2, so a reference surface mask is at most 3.
    int SurfaceParts(const std::string& id) const { return CurveParts(id) | (IsRequested(id + ".z_info") ? 2 : 0); }

private:
    // Holds only the pointers, so the caller's request strings must outlive the rule.
    std::vector<const char*> m_Requests;
};

// Requests that crowd the lookups: names that share a start with the ids asked for and sort on
// either side of their sub-objects ('-' before '.', '0' after), patterns whose text before the star
// reaches into a suffix, patterns with several stars or a star at the start, a star inside an id.
const std::vector<const char*> kCrowdedRequests = {
    "gain",     "gain-x.max", "gain0.max",     "gain.maximum", "gain.min",   "gai",  "gain.inf",
    "pan.m*",   "pan.*o",     "*.default",     "a*b*.max",     "bands[*].q", "x*",   "q.x_inf*",
    "s.z_info", "st*r.max",   "gain.info.max", "w.info",       "w.info.min", "long*"};

TEST(SkinModelExposure, LookupsGiveTheRuleOfJoinedNamesAndPatterns)
{
    // Four request sets: the crowded list, a near-miss pair, everything, and nothing. Every id is
    // checked against each set.
    const std::vector<std::vector<const char*>> requestSets = {kCrowdedRequests, {"gain.max", "gain-"}, {"*"}, {}};
    const std::string longId(300, 'l');  // longer than the lookups' own buffer
    const std::vector<std::string> ids = {"gain",       "gai",    "gain-x",    "gain0", "ga",   "pan",
                                          "pan.l",      "",       "ab",        "a.b",   "abc",  "bands[2]",
                                          "bands[2].q", "x",      "q",         "s",     "st*r", "star",
                                          "w",          "w.info", "gain.info", "y.z",   longId, longId + ".min"};
    // A fresh exposure per set, fed the same requests the rule reads.
    for (const std::vector<const char*>& requests : requestSets) {
        CSkinModelExposure exposure;
        for (const char* request : requests)
            exposure.Request(request);
        const CReferenceRule rule(requests);
        for (const std::string& id : ids) {
            SCOPED_TRACE("id \"" + id + "\" among " + std::to_string(requests.size()) + " requests");
            // Each lookup must give the reference answer, including for the 300-character id and
            // its .min sub-name.
            EXPECT_EQ(exposure.GetRequestedParts(id.c_str()), rule.Parts(id));
            EXPECT_EQ(exposure.GetRequestedCurveParts(id.c_str()), rule.CurveParts(id));
            EXPECT_EQ(exposure.GetRequestedSurfaceParts(id.c_str()), rule.SurfaceParts(id));
            EXPECT_EQ(exposure.IsRequested(id.c_str()), rule.IsRequested(id));
        }
    }
}

// A sub-property asked for in pieces is the joined name asked for whole.
TEST(SkinModelExposure, SubPartsAreThePartsOfTheJoinedName)
{
    // Each case is {id, prefix, property}, and nulls join as empty. For example, {"gain", "in",
    // "f"} becomes "gain.inf", and {nullptr, nullptr, "x"} becomes ".x".
    const CSubParameterName cases[] = {
        {"gain", nullptr, "info"},  {"gain", "in", "f"},    {"gain", nullptr, "max"}, {"gain", "m", "in"},
        {"pan", nullptr, "mode"},   {"pan", "x_", "zoom"},  {"a", "b", ""},           {nullptr, nullptr, "x"},
        {"gain", nullptr, nullptr}, {"st*r", nullptr, "x"}, {"w", "info", ""},        {"bands[7]", nullptr, "q"}};
    CSkinModelExposure exposure;
    for (const char* request : kCrowdedRequests)
        exposure.Request(request);
    for (const CSubParameterName& c : cases) {
        const std::string joined = std::string(c.id != nullptr ? c.id : "") + "." +
                                   (c.prefix != nullptr ? c.prefix : "") + (c.property != nullptr ? c.property : "");
        SCOPED_TRACE(joined);
        EXPECT_EQ(MakeSubParameterName(c).GetString(), joined);
        // The piecewise lookup must agree both with the lookup of the joined name and with the
        // reference rule.
        EXPECT_EQ(exposure.GetRequestedSubParts(c.id, c.prefix, c.property),
                  exposure.GetRequestedParts(joined.c_str()));
        EXPECT_EQ(exposure.GetRequestedSubParts(c.id, c.prefix, c.property),
                  CReferenceRule(kCrowdedRequests).Parts(joined));
    }
}

// An element asks for each of its properties in turn: what an object's earlier questions learnt
// must not hide an id requested since, nor answer for another object.
TEST(SkinModelExposure, SubPartsFollowRequestsMadeBetweenQuestions)
{
    CSkinModelExposure exposure;
    exposure.Request("knob.visible");
    // Requesting knob.visible answers for that one property of that one object only.
    EXPECT_EQ(exposure.GetRequestedSubParts("knob", nullptr, "visible"), 1);
    EXPECT_EQ(exposure.GetRequestedSubParts("knob", nullptr, "enabled"), 0);
    EXPECT_EQ(exposure.GetRequestedSubParts("text", nullptr, "visible"), 0);
    EXPECT_EQ(exposure.GetRequestedSubParts("text", "pos_", "x"), 0);
    exposure.Request("text.pos_x");
    EXPECT_EQ(exposure.GetRequestedSubParts("text", "pos_", "x"), 1);
    EXPECT_EQ(exposure.GetRequestedSubParts("text", "pos_", "y"), 0);
    exposure.Request("text.pos_y.max");
    // 16 is the .max bit of text.pos_y, not its object bit.
    EXPECT_EQ(exposure.GetRequestedSubParts("text", "pos_", "y"), 16);
    EXPECT_EQ(exposure.GetRequestedSubParts("knob", nullptr, "visible"), 1);
    // An object whose name begins another's: "tex" has no sub-object, though "text" has.
    EXPECT_EQ(exposure.GetRequestedSubParts("tex", "t.pos_", "x"), 0);
    // The join puts a dot after the id, giving 'tex.t', which never equals 'text'.
    EXPECT_EQ(exposure.GetRequestedSubParts("tex", nullptr, "t"), 0);
    // A pattern requested later reaches every object.
    EXPECT_EQ(exposure.GetRequestedSubParts("fader", nullptr, "value"), 0);
    exposure.Request("fader.*");
    // fader.value matches the pattern, so at least its object bit is set. Its full mask must equal
    // the plain lookup of the joined name.
    EXPECT_NE(exposure.GetRequestedSubParts("fader", nullptr, "value") & 1, 0);
    EXPECT_EQ(exposure.GetRequestedSubParts("fader", nullptr, "value"), exposure.GetRequestedParts("fader.value"));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
