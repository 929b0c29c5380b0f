// The curves' samples as the module holds them (custom data "crvk"): what the curve reads at its own
// grid's points, any run of them, and nothing for a grid the curve no longer has or points outside it.
#include "orvane-host/RenderJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;
using ZephalExt::AAXHost::CHostCurveGrid;

class CurveSamplesTest : public ::testing::Test
{
protected:
    CurveSamplesTest() : m_Module(ZEPHAL_MODULE_PATH), m_Instance(m_Module, 2, 48000.0f) {}

    // Half a second of noise at the Precision, so that every curve holds levels of its own.
    void Render(const char* precision)
    {
        m_Instance.SetParameter("Precision", precision);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        std::vector<std::vector<float>> noise(2, std::vector<float>(24000));
        for (auto& channel : noise)
            for (float& sample : channel)
                sample = uniform(random);
        auto source = MakeMemorySource(noise, 48000.0);
        CRenderSettings settings;
        for (size_t i = 0; i < m_Instance.GetCurves().size(); ++i)
            settings.m_Curves.push_back(int(i));
        CRenderJob(m_Instance, *source, settings, nullptr).Run();
    }

    CModule m_Module;
    CInstance m_Instance;
};

TEST_F(CurveSamplesTest, SamplesAreTheCurveAtItsGridPoints)
{
    for (const char* precision : {"3", "5", "10"}) {
        Render(precision);
        for (size_t curve = 0; curve < m_Instance.GetCurves().size(); ++curve) {
            const int index = int(curve);
            const CHostCurveGrid grid = m_Instance.GetCurveGrid(index);
            ASSERT_GT(grid.m_Count, 1);
            const CReadPoints points = AnalysisBins(grid, 48000.0);
            std::vector<float> evaluated(points.m_At.size());
            m_Instance.ReadCurve(index, points.m_At.data(), evaluated.data(), int(evaluated.size()));
            std::vector<float> samples(size_t(grid.m_Count), NAN);
            std::vector<float> alsoEvaluated(points.m_At.size(), NAN);
            ASSERT_TRUE(m_Instance.ReadCurveSamples(index, grid, 0, samples.data(), grid.m_Count, points.m_At.data(),
                                                    alsoEvaluated.data(), int(alsoEvaluated.size())));
            // The same reading gives the curve at any abscissa, as ReadCurve does.
            ASSERT_EQ(alsoEvaluated, evaluated) << "Precision " << precision << ", curve " << curve;
            // The curve read at a point lands on the sample there, but for the rounding of the
            // point's float position: at most a thousandth of the step to the neighbours.
            for (size_t k = 0; k < samples.size(); ++k) {
                const float before = samples[k > 0 ? k - 1 : k];
                const float after = samples[k + 1 < samples.size() ? k + 1 : k];
                const float slack = 1e-3f * std::max(std::abs(after - samples[k]), std::abs(before - samples[k]));
                ASSERT_NEAR(samples[k], evaluated[k], slack + 1e-4f)
                    << "Precision " << precision << ", curve " << curve << ", point " << k;
            }
            // Any run of the points reads the same samples.
            const int first = grid.m_Count / 3;
            std::vector<float> run(size_t(grid.m_Count / 2));
            ASSERT_TRUE(m_Instance.ReadCurveSamples(index, grid, first, run.data(), int(run.size())));
            EXPECT_TRUE(std::equal(run.begin(), run.end(), samples.begin() + first));
        }
    }
}

TEST_F(CurveSamplesTest, AnotherGridOrPointsOutsideReadNothing)
{
    Render("5");
    const CHostCurveGrid grid = m_Instance.GetCurveGrid(0);
    struct CCase
    {
        const char* m_What;
        int m_Curve;
        CHostCurveGrid m_Grid;
        int m_First;
        int m_Count;
        int m_AtCount = 0;
    };
    const CCase cases[] = {
        {"a grid of another count", 0, {grid.m_First, grid.m_Last, grid.m_Count + 1}, 0, 4},
        {"a grid of another range", 0, {grid.m_First, grid.m_Last * 2, grid.m_Count}, 0, 4},
        {"no grid", 0, {0.0f, 0.0f, 0}, 0, 0},
        {"points past the last", 0, grid, grid.m_Count - 2, 3},
        {"a negative first point", 0, grid, -1, 2},
        {"a negative count", 0, grid, 0, -1},
        {"no such curve", int(m_Instance.GetCurves().size()), grid, 0, 4},
        {"a negative curve", -1, grid, 0, 4},
        {"a negative count of abscissas", 0, grid, 0, 4, -1},
    };
    for (const CCase& c : cases) {
        std::vector<float> values(8, 7.0f);
        const float at[1] = {1000.0f};
        float atValue = 7.0f;
        EXPECT_FALSE(m_Instance.ReadCurveSamples(c.m_Curve, c.m_Grid, c.m_First, values.data(), c.m_Count, at, &atValue,
                                                 c.m_AtCount))
            << c.m_What;
        EXPECT_EQ(values, std::vector<float>(8, 7.0f)) << c.m_What;
        EXPECT_EQ(atValue, 7.0f) << c.m_What;
    }
    // The grid changes with the Precision: the old one reads nothing.
    Render("7");
    std::vector<float> values(4, 7.0f);
    EXPECT_FALSE(m_Instance.ReadCurveSamples(0, grid, 0, values.data(), 4));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
