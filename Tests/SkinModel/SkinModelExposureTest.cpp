#include "SkinModel/SkinModelExposure.h"

#include <gtest/gtest.h>

#include <vector>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

struct CExposureCase
{
    std::vector<const char*> requests;
    const char* id;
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
    EXPECT_TRUE(exposure.IsRequested("g"));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
