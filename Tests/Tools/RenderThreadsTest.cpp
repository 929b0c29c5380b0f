// The render thread runs the module while the interface thread reads the published curves and sets
// parameters, as a host with an open plug-in window does.
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;

// The two threads wait for each other's progress, never for time: the interface thread starts reading
// once a block has been rendered, and the render thread goes on until the reads are done.
TEST(RenderThreadsTest, CurvesAndParametersWhileRendering)
{
    constexpr int kReads = 20;
    constexpr int kBlock = 256;
    CModule module(ZEPHAL_MODULE_PATH);
    CInstance instance(module, 2, 48000.0f);
    const CSignal tone = MakeTone(1000.0, 1.0, 48000.0, 2);
    std::atomic<int> blocks{0};
    std::atomic<bool> readsDone{false};
    std::thread render([&] {
        std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
        const float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        for (int pass = 0; pass < 4 || !readsDone; ++pass) {
            for (size_t frame = 0; frame + kBlock <= tone.GetFrameCount(); frame += kBlock) {
                std::copy_n(tone.m_Channels[0].begin() + long(frame), kBlock, left.begin());
                std::copy_n(tone.m_Channels[1].begin() + long(frame), kBlock, right.begin());
                instance.Get().Render(in, out, kBlock);
                ++blocks;
            }
        }
    });
    while (blocks == 0)
        std::this_thread::yield();
    bool finite = true;
    for (int read = 0; read < kReads; ++read) {
        for (const auto& curve : instance.ReadCurves({100.0f, 1000.0f, 10000.0f}))
            finite = finite && std::all_of(curve.begin(), curve.end(), [](float v) { return std::isfinite(v); });
        instance.SetParameter("Speed", read % 2 ? "0.2" : "0.8");
    }
    const int blocksDuringReads = blocks;
    readsDone = true;
    render.join();
    EXPECT_TRUE(finite);
    EXPECT_GT(blocksDuringReads, 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
