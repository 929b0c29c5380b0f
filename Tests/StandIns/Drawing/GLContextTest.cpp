#include "Drawing/GLContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace Zephal::Drawing {
namespace {
namespace ZEPHAL_UNITY_ID {

// Returns null when the format is refused.
std::unique_ptr<CGLContext> MakeContext(int depthBits = 32)
{
    CGLPixelFormat format;
    format.accelerated = true;
    format.doubleBuffer = true;
    format.depthBits = depthBits;
    return std::unique_ptr<CGLContext>(CGLContext::Create(format));
}

TEST(GLContext, FormatsWithSampleBuffersAreRefusedAndTheFallbackWithoutIsMade)
{
    const struct
    {
        int sampleBuffers;
        int samples;
        bool made;
    } cases[] = {{1, 4, false}, {1, 2, false}, {0, 0, true}};
    for (const auto& c : cases) {
        CGLPixelFormat format;
        format.depthBits = 32;
        format.sampleBuffers = c.sampleBuffers;
        format.samples = c.samples;
        std::unique_ptr<CGLContext> context(CGLContext::Create(format));
        EXPECT_EQ(context != nullptr, c.made) << c.samples;
    }
}

TEST(GLContext, ADepthOf32GivesTheDeepestBufferOf24Bits)
{
    // Asking for 32 depth bits gives 24, as reported both by the context and by GL itself.
    auto context = MakeContext(32);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_EQ(context->GetDepthBits(), 24);
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    EXPECT_EQ(bits, 24);
    CGLContext::ClearCurrent();
}

TEST(GLContext, CurrencyFollowsMakeAndClearAndEndsWithTheContext)
{
    // Nothing is current before the first MakeCurrent.
    EXPECT_FALSE(CGLContext::IsAnyContextCurrent());
    auto first = MakeContext();
    auto second = MakeContext();
    ASSERT_TRUE(first->MakeCurrent());
    EXPECT_TRUE(first->IsCurrent());
    // Making a second context current takes the place of the first.
    ASSERT_TRUE(second->MakeCurrent());
    EXPECT_FALSE(first->IsCurrent());
    EXPECT_TRUE(second->IsCurrent());
    // Destroying the current context leaves no context current.
    second.reset();
    EXPECT_FALSE(CGLContext::IsAnyContextCurrent());
    ASSERT_TRUE(first->MakeCurrent());
    CGLContext::ClearCurrent();
    EXPECT_FALSE(CGLContext::IsAnyContextCurrent());
}

// A red lower half on a blue upper half at half alpha, drawn in an 8 x 6 drawable, read back by
// pixel (bottom-up) and copied into a Cairo surface (top-down, premultiplied) at an offset that
// cuts it.
TEST(GLContext, DrawingIsReadBackBottomUpAndCopiedUprightIntoCairo)
{
    auto context = MakeContext();
    context->SetDrawableSize(8, 6);
    ASSERT_TRUE(context->MakeCurrent());
    glViewport(0, 0, 8, 6);
    glClearColor(0.0f, 0.0f, 1.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so scissor rows 0 to 2 are the lower half: red there, with
    // half-alpha blue above.
    glScissor(0, 0, 8, 3);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Flushed before clearing, and GetPixel below is then called with no context current.
    context->FlushBuffer();
    CGLContext::ClearCurrent();

    // (0, 0) is the bottom-left pixel and is red: byte 0 is 255 and byte 2 is 0; the top-right (7,
    // 5) has 255 in byte 2.
    const unsigned char* bottom = context->GetPixel(0, 0);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom[0], 255);
    EXPECT_EQ(bottom[2], 0);
    EXPECT_EQ(context->GetPixel(7, 5)[2], 255);
    // x 8 and y -1 fall outside the 8 x 6 frame and give null.
    EXPECT_EQ(context->GetPixel(8, 0), nullptr);
    EXPECT_EQ(context->GetPixel(0, -1), nullptr);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 6);
    // At x -2, y 1, frame columns 2 to 7 land on surface columns 0 to 5, and frame rows 0 to 4
    // from the top land on surface rows 1 to 5; frame row 5 is cut off.
    context->CopyToSurface(surface, -2, 1);
    cairo_surface_flush(surface);
    auto pixel = [surface](int x, int y) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x];
    };
    EXPECT_EQ(pixel(0, 0), 0u);           // above the copy
    // Blue at alpha 0.5 gives alpha 0x80, and 255 premultiplied by 0.5 gives blue 0x80.
    EXPECT_EQ(pixel(0, 1), 0x80000080u);  // the blue top row, premultiplied
    EXPECT_EQ(pixel(5, 3), 0x80000080u);
    // Surface rows 4 and 5 are frame rows 3 and 4 from the top, inside the red half.
    EXPECT_EQ(pixel(0, 4), 0xFFFF0000u);  // the red bottom half
    EXPECT_EQ(pixel(5, 5), 0xFFFF0000u);
    cairo_surface_destroy(surface);
}

TEST(GLContext, TheDrawableSizeIsKeptPositiveAndBounded)
{
    auto context = MakeContext();
    const struct
    {
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {{0, 0, 1, 1}, {-5, 3, 1, 3}, {1 << 30, 2, 8192, 2}};
    for (const auto& c : cases) {
        context->SetDrawableSize(c.width, c.height);
        EXPECT_EQ(context->GetWidth(), c.expectedWidth);
        EXPECT_EQ(context->GetHeight(), c.expectedHeight);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Drawing
