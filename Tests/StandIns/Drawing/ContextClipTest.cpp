// The context keeps clips of whole pixels to itself and cuts fills and unscaled copies to them.
// These cases run the same steps on the context and on a bare Cairo context that hands every clip
// to Cairo at once and draws every copy as a clipped paint: clip bounds after each step and the
// pixels at the end must be the same.
#include "Drawing/NativeContext.h"
#include "Drawing/NativeImage.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Zephal::Drawing {
namespace {
namespace ZEPHAL_UNITY_ID {

// Sizes in pixels of the target bitmap, the test image and a copied part; all three also serve as
// drawing units.
constexpr int kWidth = 40, kHeight = 30;
constexpr int kImageWidth = 6, kImageHeight = 5;
constexpr int kPartWidth = 3, kPartHeight = 2;

// One drawing operation, run in turn on the context under test and on the Cairo reference.
enum class EStep
{
    Save,
    Restore,
    Translate,
    Scale,
    Clip,
    Fill,
    Copy,      // the image into (a, b, c, d)
    CopyPart,  // the image's part at (a, b), kPartWidth x kPartHeight, upright at (c, d) of a y-down space
    Stroke,
    Alpha,
    Antialias,  // on when a is not 0
};

// a to d hold the operation's numbers: a rectangle's x, y, width and height, a line's two ends, a
// move's or scale's (a, b), or an alpha in a. Unused ones stay 0.
struct CStep
{
    EStep kind;
    double a = 0, b = 0, c = 0, d = 0;
};

// Every third pixel has alpha 0x80 and the rest 0xFF. Each component is at most the alpha, so the
// words are valid premultiplied ARGB32 and none is zero. Pixel 0 is 0x80008000; pixel 1 has level
// 37 and is 0xFF25ED0C.
std::vector<std::uint32_t> ImagePixels()
{
    std::vector<std::uint32_t> pixels(kImageWidth * kImageHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t alpha = i % 3 == 0 ? 0x80u : 0xFFu;
        const std::uint32_t level = std::uint32_t(i * 37 % 256) * alpha / 255u;
        pixels[i] = alpha << 24 | level << 16 | (alpha - level / 2) << 8 | level / 3;
    }
    return pixels;
}

// The steps on a bare Cairo context with the context's y-up device flip, every clip handed to
// Cairo at once.
class CReference
{
public:
    CReference(std::vector<std::uint32_t>& pixels, std::vector<std::uint32_t>& image)
    {
        // Both surfaces wrap the vectors' memory, so the reference draws straight into the
        // expected pixels and reads the image as it currently stands.
        m_Target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                       CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
        m_Image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.data()),
                                                      CAIRO_FORMAT_ARGB32, kImageWidth, kImageHeight, kImageWidth * 4);
        m_Cairo = cairo_create(m_Target);
        cairo_matrix_t flip;
        // The matrix (1, 0, 0, −1, 0, kHeight) maps user y to device kHeight − y, so user y 0 is
        // the bitmap's bottom edge and y grows upward.
        cairo_matrix_init(&flip, 1, 0, 0, -1, 0, kHeight);
        cairo_set_matrix(m_Cairo, &flip);
    }
    ~CReference()
    {
        cairo_destroy(m_Cairo);
        cairo_surface_destroy(m_Image);
        cairo_surface_destroy(m_Target);
    }

    void Run(const CStep& step)
    {
        switch (step.kind) {
        case EStep::Save:
            cairo_save(m_Cairo);
            // Cairo's saved state holds no group alpha, so this stack follows save and restore by
            // hand: Save copies the top, Restore pops it and Alpha replaces it.
            m_Alphas.push_back(m_Alphas.back());
            break;
        case EStep::Restore:
            cairo_restore(m_Cairo);
            m_Alphas.pop_back();
            break;
        case EStep::Translate:
            cairo_translate(m_Cairo, step.a, step.b);
            break;
        case EStep::Scale:
            cairo_scale(m_Cairo, step.a, step.b);
            break;
        case EStep::Clip:
            cairo_rectangle(m_Cairo, step.a, step.b, step.c, step.d);
            cairo_clip(m_Cairo);
            break;
        case EStep::Fill:
            // The tracked alpha goes into the source colour here, while on the context the same
            // alpha comes from its own SetAlpha applied to an opaque fill colour.
            cairo_set_source_rgba(m_Cairo, 0.2, 0.6, 0.9, m_Alphas.back());
            cairo_rectangle(m_Cairo, step.a, step.b, step.c, step.d);
            cairo_fill(m_Cairo);
            break;
        case EStep::Copy:
            Copy(step);
            break;
        case EStep::CopyPart:
            CopyPart(step);
            break;
        case EStep::Stroke:
            cairo_set_line_width(m_Cairo, 1.0);
            cairo_set_line_cap(m_Cairo, CAIRO_LINE_CAP_BUTT);
            cairo_move_to(m_Cairo, step.a, step.b);
            cairo_line_to(m_Cairo, step.c, step.d);
            cairo_set_source_rgba(m_Cairo, 1, 0.5, 0, m_Alphas.back());
            cairo_stroke(m_Cairo);
            break;
        case EStep::Alpha:
            m_Alphas.back() = step.a;
            break;
        case EStep::Antialias:
            // Any nonzero a selects Cairo's default and 0 selects none; the setting belongs to
            // Cairo's saved state, so a later Restore undoes it.
            cairo_set_antialias(m_Cairo, step.a != 0 ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
            break;
        }
        // The flush after every step keeps the memory shared with the expected vector current.
        cairo_surface_flush(m_Target);
    }

    CDrawingRect ClipBounds() const
    {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Cairo gives the extents as corners in user space; they are turned into x, y, width and
        // height so they can be compared field by field with the context's bounds.
        cairo_clip_extents(m_Cairo, &x1, &y1, &x2, &y2);
        return CDrawingRect{x1, y1, x2 - x1, y2 - y1};
    }

private:
    void Copy(const CStep& step)
    {
        if (cairo_status(m_Cairo) != CAIRO_STATUS_SUCCESS)
            return;  // Cairo draws nothing more, and its source would be a new pattern each time
        cairo_save(m_Cairo);
        // The clip limits the paint to the target rectangle, and the transform below maps image
        // pixels onto it.
        cairo_rectangle(m_Cairo, step.a, step.b, step.c, step.d);
        cairo_clip(m_Cairo);
        // The origin moves to the rectangle's top edge (b + d in y-up) and y is scaled negative,
        // so image row 0 lands at the top and row kImageHeight at b. For (5, 5, 6, 5) that is
        // translate (5, 10) and scale (1, −1).
        cairo_translate(m_Cairo, step.a, step.b + step.d);
        cairo_scale(m_Cairo, step.c / kImageWidth, -step.d / kImageHeight);
        cairo_set_source_surface(m_Cairo, m_Image, 0, 0);
        // PAD repeats the edge pixels past the image, so filtering near the rectangle's border
        // does not blend in transparency.
        cairo_pattern_set_extend(cairo_get_source(m_Cairo), CAIRO_EXTEND_PAD);
        // A copy counts as scaled only when the rectangle's user size differs from the image size;
        // the current transform is not consulted.
        const bool scaled = step.c != kImageWidth || step.d != kImageHeight;
        cairo_pattern_set_filter(cairo_get_source(m_Cairo), scaled ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(m_Cairo, m_Alphas.back());
        cairo_restore(m_Cairo);
    }

    // The part's row 0 at the top of its rectangle: the image is y-down like the space here.
    void CopyPart(const CStep& step)
    {
        if (cairo_status(m_Cairo) != CAIRO_STATUS_SUCCESS)
            return;
        cairo_save(m_Cairo);
        // The paint is clipped to the part's place, and the image is offset so that its pixel (a,
        // b) falls on (c, d). For CopyPart (1, 1, 4, 3) the image sits at (3, 2), and the clip (4,
        // 3, 3, 2) shows image columns 1–3 of rows 1–2.
        cairo_rectangle(m_Cairo, step.c, step.d, kPartWidth, kPartHeight);
        cairo_clip(m_Cairo);
        cairo_set_source_surface(m_Cairo, m_Image, step.c - step.a, step.d - step.b);
        cairo_pattern_set_filter(cairo_get_source(m_Cairo), CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(m_Cairo, m_Alphas.back());
        cairo_restore(m_Cairo);
    }

    cairo_surface_t* m_Target;
    cairo_surface_t* m_Image;
    cairo_t* m_Cairo;
    // One alpha per saved level; the first entry belongs to the unsaved state.
    std::vector<double> m_Alphas{1.0};
};

// A part as the draw surface draws it: copied in place when the context can, otherwise as a part
// image flipped locally and drawn upright.
void CopyPartOnContext(CNativeContext& context, CNativeImage& image, const CStep& step)
{
    // When the context takes the in-place route, the part is already drawn. Otherwise the context
    // has left the pixels alone and the sub-image route below draws it.
    if (context.CopyImagePart(image, int(step.a), int(step.b), CDrawingRect{step.c, step.d, kPartWidth, kPartHeight}))
        return;
    CNativeImage* part = image.CreateSubImage(int(step.a), int(step.b), kPartWidth, kPartHeight);
    // A failure here returns from this helper only, and the case goes on without the part.
    ASSERT_NE(part, nullptr);
    context.SaveState();
    // The flip is about the part's height: the rectangle (c, 0, 3, 2) then covers y from d + 2
    // down to d, so the y-up part shows its row 0 at d.
    context.Translate(0, step.d + kPartHeight);
    context.Scale(1, -1);
    context.DrawImage(*part, CDrawingRect{step.c, 0, kPartWidth, kPartHeight});
    context.RestoreState();
    part->Release();
}

void RunOnContext(CNativeContext& context, CNativeImage& image, const CStep& step)
{
    // Each case forwards to the matching context call; returning a void call just ends the switch.
    switch (step.kind) {
    case EStep::Save:
        return context.SaveState();
    case EStep::Restore:
        return context.RestoreState();
    case EStep::Translate:
        return context.Translate(step.a, step.b);
    case EStep::Scale:
        return context.Scale(step.a, step.b);
    case EStep::Clip:
        return context.ClipToRect(CDrawingRect{step.a, step.b, step.c, step.d});
    case EStep::Fill:
        // The colour is opaque here; any Alpha step reaches the fill through the context's own
        // alpha.
        context.SetFillColor(0.2, 0.6, 0.9, 1);
        return context.FillRect(CDrawingRect{step.a, step.b, step.c, step.d});
    case EStep::Copy:
        return context.DrawImage(image, CDrawingRect{step.a, step.b, step.c, step.d});
    case EStep::CopyPart:
        return CopyPartOnContext(context, image, step);
    case EStep::Stroke: {
        context.SetStrokeColor(1, 0.5, 0, 1);
        const CDrawingPoint segment[2] = {{step.a, step.b}, {step.c, step.d}};
        return context.StrokeLineSegments(segment, 2);
    }
    case EStep::Alpha:
        return context.SetAlpha(step.a);
    case EStep::Antialias:
        return context.SetAntialias(step.a != 0);
    }
}

// The y-down space every surface of the graphics library sets up over the context.
const CStep kTopDown[] = {{EStep::Translate, 0, kHeight}, {EStep::Scale, 1, -1}};
// A copy upright in the y-down space: the y-up image flipped locally, as the draw surface does.
std::vector<CStep> UprightCopy(double x, double y)
{
    // The flip is about y + kImageHeight, so the copy's local y from 0 to kImageHeight covers y +
    // kImageHeight down to y of the y-down space, and x passes through unchanged. Save and Restore
    // keep the flip out of later steps.
    return {{EStep::Save},
            {EStep::Translate, 0, y + kImageHeight},
            {EStep::Scale, 1, -1},
            {EStep::Copy, x, 0, kImageWidth, kImageHeight},
            {EStep::Restore}};
}

std::vector<CStep> Join(std::initializer_list<std::vector<CStep>> parts)
{
    // Every joined case starts with kTopDown and so runs in the y-down space; "y-up space" lists
    // its steps without Join to leave it out.
    std::vector<CStep> steps(std::begin(kTopDown), std::end(kTopDown));
    for (const std::vector<CStep>& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

TEST(DrawingContextClip, FillsCopiesAndClipBoundsMatchCairosOwnClipping)
{
    // This fill reaches well past the 40 × 30 bitmap on every side, so it paints exactly what the
    // current clip lets through.
    const std::vector<CStep> fillAll = {{EStep::Fill, -50, -50, 200, 200}};
    struct CCase
    {
        std::string name;
        std::vector<CStep> steps;
    };
    // "scaled to nothing" scales by zero, which puts the reference Cairo context into an error
    // state; its Copy and CopyPart then return early, while its fills draw nothing.
    const std::vector<CCase> cases = {
        {"nested boxes with moves", Join({{{EStep::Save},
                                           {EStep::Clip, 5, 5, 20, 15},
                                           {EStep::Translate, 3, 2},
                                           {EStep::Save},
                                           {EStep::Clip, 0, 0, 10, 40}},
                                          fillAll,
                                          UprightCopy(4, 3),
                                          {{EStep::Restore}, {EStep::Fill, 12, 1, 30, 4}},
                                          UprightCopy(15, 10),
                                          {{EStep::Restore}, {EStep::Fill, 30, 20, 20, 20}}})},
        {"restore opens the clip again",
         Join({{{EStep::Save}, {EStep::Clip, 10, 10, 5, 5}}, fillAll, {{EStep::Restore}}, UprightCopy(30, 2)})},
        {"clip outside the bitmap", Join({{{EStep::Clip, 50, 50, 10, 10}}, fillAll, UprightCopy(0, 0)})},
        {"clip without width", Join({{{EStep::Clip, 10, 10, 0, 5}}, fillAll, UprightCopy(10, 10)})},
        {"clip with negative extents", Join({{{EStep::Clip, 30, 20, -20, -10}}, fillAll, UprightCopy(8, 8)})},
        {"copies across the edges",
         Join({{{EStep::Clip, -10, -10, 25, 20}}, UprightCopy(-3, -2), UprightCopy(12, 8), UprightCopy(37, 27)})},
        {"clip off whole pixels",
         Join({{{EStep::Clip, 2.5, 3.5, 10, 10}}, fillAll, UprightCopy(4, 4), {{EStep::Clip, 5, 5, 20, 20}}, fillAll})},
        {"fill off whole pixels", Join({{{EStep::Clip, 2, 3, 10, 10}, {EStep::Fill, 1.5, 1.25, 8, 8}}})},
        {"move off whole pixels",
         Join({{{EStep::Translate, 0.5, 0}, {EStep::Clip, 2, 3, 10, 10}}, fillAll, UprightCopy(4, 4)})},
        {"scaled", Join({{{EStep::Scale, 2, 2}, {EStep::Clip, 1, 1, 5, 5}},
                         fillAll,
                         UprightCopy(1, 1),
                         {{EStep::Scale, 0.5, 0.5}, {EStep::Clip, 3, 3, 10, 10}},
                         fillAll})},
        {"mirrored in x", Join({{{EStep::Translate, kWidth, 0}, {EStep::Scale, -1, 1}, {EStep::Clip, 3, 4, 12, 9}},
                                fillAll,
                                UprightCopy(5, 5)})},
        {"scaled copy", Join({{{EStep::Clip, 2, 2, 30, 20}, {EStep::Copy, 3, 3, 12, 10}}})},
        {"translucent", Join({{{EStep::Clip, 4, 4, 20, 20}, {EStep::Alpha, 0.5}}, fillAll, UprightCopy(6, 6)})},
        {"stroke after a clip", Join({{{EStep::Clip, 4, 4, 10, 10}, {EStep::Stroke, 0, 6.5, 40, 6.5}}, fillAll})},
        {"anti-aliasing ends with its state", Join({{{EStep::Save},
                                                     {EStep::Antialias, 0},
                                                     {EStep::Stroke, 0, 3.3, 40, 9.7},
                                                     {EStep::Restore},
                                                     {EStep::Stroke, 0, 13.3, 40, 19.7}}})},
        {"moves end with their state", Join({{{EStep::Save},
                                              {EStep::Translate, 7, 3},
                                              {EStep::Clip, 0, 0, 9, 9},
                                              {EStep::Save},
                                              {EStep::Translate, 2, 2},
                                              {EStep::Restore}},
                                             fillAll,
                                             {{EStep::Restore}},
                                             UprightCopy(1, 1)})},
        {"scaled to nothing", Join({{{EStep::Clip, 2, 2, 30, 20}, {EStep::Scale, 0, 0}}, fillAll, UprightCopy(3, 3)})},
        {"y-up space", {{EStep::Clip, 3, 3, 20, 20}, {EStep::Copy, 5, 5, kImageWidth, kImageHeight}}},
        {"parts", Join({{{EStep::Clip, 5, 5, 30, 20},
                         {EStep::CopyPart, 1, 1, 4, 3},
                         {EStep::CopyPart, 3, 3, 20, 18},
                         {EStep::Translate, 2, 1},
                         {EStep::CopyPart, 0, 0, 31, 22},
                         {EStep::CopyPart, 2, 0, 10, 10}}})},
        {"parts cut by the bitmap", Join({{{EStep::CopyPart, 1, 2, -1, -1}, {EStep::CopyPart, 3, 0, 38, 29}}})},
        {"translucent parts", Join({{{EStep::Alpha, 0.5}, {EStep::CopyPart, 1, 1, 4, 3}}})},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh image pixels and a fresh opaque 0xFF102030 background, the same in
        // both vectors, so only drawing can make them differ.
        std::vector<std::uint32_t> image = ImagePixels();
        std::vector<std::uint32_t> actual(kWidth * kHeight, 0xFF102030u);
        std::vector<std::uint32_t> expected = actual;
        // The context draws straight into actual, and the native image wraps image's memory, the
        // same bytes the reference reads.
        CNativeContext* context =
            CNativeContext::CreateBitmap(actual.data(), kWidth, kHeight, kWidth * 4, EPixelLayout::Argb32);
        CNativeImage* nativeImage = CNativeImage::CreateOverPixels(
            kImageWidth, kImageHeight, kImageWidth * 4, EPixelLayout::Argb32, image.data(), nullptr, nullptr);
        ASSERT_NE(context, nullptr);
        ASSERT_NE(nativeImage, nullptr);
        {
            // The reference lives only in this block and is destroyed before the pixels are
            // compared.
            CReference reference(expected, image);
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                RunOnContext(*context, *nativeImage, c.steps[i]);
                reference.Run(c.steps[i]);
                // Bounds are compared exactly after every step, not only after clips, so moves,
                // scales, saves and restores must all leave the same bounds as Cairo.
                const CDrawingRect got = context->GetClipBounds(), want = reference.ClipBounds();
                EXPECT_EQ(got.x, want.x) << "step " << i;
                EXPECT_EQ(got.y, want.y) << "step " << i;
                EXPECT_EQ(got.width, want.width) << "step " << i;
                EXPECT_EQ(got.height, want.height) << "step " << i;
            }
        }
        // Both objects are released before the comparison.
        nativeImage->Release();
        context->Release();
        // The check stops at the first differing pixel and names it from its index: index 85 is
        // (5, 2).
        for (std::size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "pixel (" << i % kWidth << ", " << i / kWidth << ")";
    }
}

// A part is copied in place only as a plain copy of whole pixels from an image that shows its own
// pixels; anything else is refused and leaves the pixels alone for the general route.
TEST(DrawingContextClip, PartsAreCopiedInPlaceOnlyWhenPlain)
{
    // One image vector serves every case and is resized for each; its first words keep their
    // values.
    std::vector<std::uint32_t> image = ImagePixels();
    struct CCase
    {
        const char* name;
        std::vector<CStep> setUp;
        int x, y;
        double width, height;
        // Row stride of the image in bytes; kImageWidth * 4 + 4 pads each row by one pixel.
        int bytesPerRow;
        // Whether CopyImagePart is expected to accept the copy and draw it.
        bool copied;
    };
    // kTopDown alone gives the y-down space in which a plain copy is accepted.
    const std::vector<CStep> down(std::begin(kTopDown), std::end(kTopDown));
    // "y-up space" leaves out kTopDown, while "scaled" and "translucent" add one change to it
    // through Join. The edge cases put the part partly outside the 6 × 5 image; for example, x 4
    // plus width 3 reaches column 6.
    const CCase cases[] = {
        {"plain", down, 1, 1, 3, 2, kImageWidth * 4, true},
        {"the whole image", down, 0, 0, kImageWidth, kImageHeight, kImageWidth * 4, true},
        {"y-up space", {}, 1, 1, 3, 2, kImageWidth * 4, false},
        {"scaled", Join({{{EStep::Scale, 2, 2}}}), 1, 1, 3, 2, kImageWidth * 4, false},
        {"translucent", Join({{{EStep::Alpha, 0.5}}}), 1, 1, 3, 2, kImageWidth * 4, false},
        {"beyond the right edge", down, 4, 0, 3, 2, kImageWidth * 4, false},
        {"beyond the bottom edge", down, 0, 4, 3, 2, kImageWidth * 4, false},
        {"before the left edge", down, -1, 0, 3, 2, kImageWidth * 4, false},
        {"no width", down, 1, 1, 0, 2, kImageWidth * 4, false},
        {"negative height", down, 1, 3, 3, -2, kImageWidth * 4, false},
        {"rows padded: a converted copy", down, 0, 0, 3, 2, kImageWidth * 4 + 4, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts at zero. Every image pixel is nonzero, so any copy leaves a nonzero
        // word, and a refusal leaves every word zero.
        std::vector<std::uint32_t> pixels(kWidth * kHeight, 0);
        // At 24 bytes a row the vector holds 30 words; at the padded 28 bytes it holds 7 words a
        // row, 35 in all.
        image.resize(std::size_t(c.bytesPerRow / 4 * kImageHeight));
        CNativeContext* context =
            CNativeContext::CreateBitmap(pixels.data(), kWidth, kHeight, kWidth * 4, EPixelLayout::Argb32);
        CNativeImage* nativeImage = CNativeImage::CreateOverPixels(
            kImageWidth, kImageHeight, c.bytesPerRow, EPixelLayout::Argb32, image.data(), nullptr, nullptr);
        ASSERT_NE(nativeImage, nullptr);
        for (const CStep& step : c.setUp)
            RunOnContext(*context, *nativeImage, step);
        // The destination is always (10, 10) of the target; only the part's place, its size, the
        // stride and the set-up vary.
        EXPECT_EQ(context->CopyImagePart(*nativeImage, c.x, c.y, CDrawingRect{10, 10, c.width, c.height}), c.copied);
        // True when some pixel is nonzero, which must agree with what CopyImagePart returned.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u) != std::ptrdiff_t(pixels.size()), c.copied);
        nativeImage->Release();
        context->Release();
    }
}

TEST(DrawingContextClip, AnImageShowsItsPixelsAsTheyAreWhenDrawn)
{
    // Opaque blue sits in the image vector's memory when the first draw reads it.
    std::vector<std::uint32_t> image(kImageWidth * kImageHeight, 0xFF0000FFu);
    std::vector<std::uint32_t> pixels(kWidth * kHeight, 0);
    CNativeContext* context =
        CNativeContext::CreateBitmap(pixels.data(), kWidth, kHeight, kWidth * 4, EPixelLayout::Argb32);
    CNativeImage* nativeImage = CNativeImage::CreateOverPixels(kImageWidth, kImageHeight, kImageWidth * 4,
                                                               EPixelLayout::Argb32, image.data(), nullptr, nullptr);
    // In the y-down space, drawAt places the image's top-left at (x, 0), which is pixel index x of
    // the top row.
    for (const CStep& step : kTopDown)
        RunOnContext(*context, *nativeImage, step);
    const auto drawAt = [&](double x) {
        for (const CStep& step : UprightCopy(x, 0))
            RunOnContext(*context, *nativeImage, step);
    };
    drawAt(0);
    // The image's memory changes between the two draws: the second copy must show the new green
    // while the first keeps the blue it drew.
    image.assign(image.size(), 0xFF00FF00u);
    drawAt(10);
    EXPECT_EQ(pixels[0], 0xFF0000FFu);
    EXPECT_EQ(pixels[10], 0xFF00FF00u);
    // (15, 4) is the bottom-right pixel of the second copy, at index 4 × 40 + 15 = 175.
    EXPECT_EQ(pixels[(kImageHeight - 1) * kWidth + 10 + kImageWidth - 1], 0xFF00FF00u);
    nativeImage->Release();
    context->Release();
}

// An opaque fill of whole pixels is written straight into 32-bit memory: the words must be those Cairo
// writes for the same colour, whatever the rounding of each component, out-of-range components
// included; a translucent fill and a translucent context still blend as Cairo does.
TEST(DrawingContextClip, OpaqueFillsWriteCairosPixels)
{
    // Exact 0 and 1, values below and above the range, the colours of the clip test, and points
    // half a 16-bit step inside each end.
    std::vector<double> levels = {0.0, 1.0, -0.25, 1.5, 0.2, 0.6, 0.9, 0.5 / 65535, 1.0 - 0.5 / 65535};
    // 1025 even steps from 0 to 1.
    for (int i = 0; i <= 1024; ++i)
        levels.push_back(i / 1024.0);
    for (int k = 0; k < 256; ++k) {
        // Each 8-bit level exactly.
        levels.push_back(k / 255.0);
        levels.push_back((k * 257 + 127.5) / 65535.0);  // where 16 bits round up or down
    }
    struct CFill
    {
        double r, g, b, a, contextAlpha;
    };
    std::vector<CFill> fills;
    // With 9 + 1025 + 512 = 1546 levels, red walks them in order while green and blue take indices
    // 7i + 3 and 13i + 5 modulo 1546, so each fill mixes different levels.
    for (std::size_t i = 0; i < levels.size(); ++i)
        fills.push_back({levels[i], levels[(i * 7 + 3) % levels.size()], levels[(i * 13 + 5) % levels.size()], 1, 1});
    fills.push_back({0.3, 0.4, 0.5, 0.5, 1});   // a translucent colour
    fills.push_back({0.3, 0.4, 0.5, 1, 0.25});  // a translucent context
    for (const CFill& fill : fills) {
        std::vector<std::uint32_t> actual(kWidth * kHeight, 0xFF102030u);
        std::vector<std::uint32_t> expected = actual;
        CNativeContext* context =
            CNativeContext::CreateBitmap(actual.data(), kWidth, kHeight, kWidth * 4, EPixelLayout::Argb32);
        ASSERT_NE(context, nullptr);
        // The context gets the y-down space, so its clip and fill rectangles use the same numbers
        // that the plain Cairo reference uses in its own y-down device space.
        context->Translate(0, kHeight);
        context->Scale(1, -1);
        context->SetAlpha(fill.contextAlpha);
        context->ClipToRect(CDrawingRect{4, 3, 30, 20});
        context->SetFillColor(fill.r, fill.g, fill.b, fill.a);
        // The fill spills past the clip on the left and bottom, so the clip sets those edges.
        context->FillRect(CDrawingRect{-2, 5, 20, 40});
        context->Release();

        cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(expected.data()),
                                                                      CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
        cairo_t* cairo = cairo_create(target);
        cairo_rectangle(cairo, 4, 3, 30, 20);
        cairo_clip(cairo);
        // The reference alpha is the colour's alpha times the context's, for example 0.25 in the
        // translucent-context case.
        cairo_set_source_rgba(cairo, fill.r, fill.g, fill.b, fill.a * fill.contextAlpha);
        cairo_rectangle(cairo, -2, 5, 20, 40);
        cairo_fill(cairo);
        cairo_destroy(cairo);
        cairo_surface_destroy(target);
        // Whole bitmaps are compared, and the message names the colour and context alpha of the
        // first fill that differs; the test stops there.
        ASSERT_EQ(actual, expected) << "colour " << fill.r << ", " << fill.g << ", " << fill.b << ", " << fill.a
                                    << " at alpha " << fill.contextAlpha;
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Drawing
