// The render thread runs the module while the interface thread reads the published curves and sets
// parameters, as a host with an open plug-in window does.
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using namespace OrvaneHost;

TEST(RenderThreadsTest, CurvesAndParametersWhileRendering)
{
    CModule module(ZEPHAL_MODULE_PATH);
    CInstance instance(module, 2, 48000.0f);
    const CSignal tone = MakeTone(1000.0, 1.0, 48000.0, 2);
    std::atomic<bool> done{false};
    std::thread render([&] {
        std::vector<float> left(256), right(256), outLeft(256), outRight(256);
        const float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        for (int pass = 0; pass < 4; ++pass) {
            for (size_t frame = 0; frame + 256 <= tone.GetFrameCount(); frame += 256) {
                std::copy_n(tone.m_Channels[0].begin() + long(frame), 256, left.begin());
                std::copy_n(tone.m_Channels[1].begin() + long(frame), 256, right.begin());
                instance.Get().Render(in, out, 256);
            }
        }
        done = true;
    });
    int reads = 0;
    int settings = 0;
    bool finite = true;
    while (!done) {
        for (const auto& curve : instance.ReadCurves({100.0f, 1000.0f, 10000.0f}))
            finite = finite && std::all_of(curve.begin(), curve.end(), [](float v) { return std::isfinite(v); });
        ++reads;
        instance.SetParameter("Speed", settings % 2 ? "0.2" : "0.8");
        ++settings;
    }
    render.join();
    EXPECT_TRUE(finite);
    EXPECT_GT(reads, 0);
}

}  // namespace
