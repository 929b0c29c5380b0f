#include "Drawing/NativeContext.h"

#include "Drawing/NativeImage.h"
#include "Drawing/PixelConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zephal::Drawing {

namespace {

// Beyond this distance from the origin, whole pixels are no longer kept exactly by Cairo's fixed
// point coordinates; boxes beyond it are left to Cairo.
constexpr double kBoxLimit = double(1 << 22);

bool IsWholePixel(double value)
{
    return std::fabs(value) <= kBoxLimit && value == std::floor(value);
}

// True when the transform only moves and mirrors: unit sizes, axes kept.
bool IsUnitAxisAligned(const cairo_matrix_t& matrix)
{
    return matrix.xy == 0 && matrix.yx == 0 && std::fabs(matrix.xx) == 1 && std::fabs(matrix.yy) == 1;
}

// The user-space rectangle of a device box under a transform that only moves and mirrors (its own
// inverse up to the move), exact for whole pixels.
CDrawingRect ToUserRect(int x0, int y0, int x1, int y1, const cairo_matrix_t& matrix)
{
    const double xa = (x0 - matrix.x0) * matrix.xx, xb = (x1 - matrix.x0) * matrix.xx;
    const double ya = (y0 - matrix.y0) * matrix.yy, yb = (y1 - matrix.y0) * matrix.yy;
    return CDrawingRect{std::min(xa, xb), std::min(ya, yb), std::fabs(xb - xa), std::fabs(yb - ya)};
}

// Cairo's device space is y-down; the context's is y-up: the base transform flips between them.
void SetDeviceFlip(cairo_t* cairo, int height)
{
    cairo_matrix_t flip;
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, height);
    cairo_set_matrix(cairo, &flip);
}

}  // namespace

CNativeContext* CNativeContext::CreateBitmap(void* pixels, int width, int height, int bytesPerRow, EPixelLayout layout)
{
    const bool drawable =
        layout == EPixelLayout::Grey8 || layout == EPixelLayout::Rgb555 || layout == EPixelLayout::Argb32;
    if (!drawable || pixels == nullptr || width <= 0 || height <= 0 || bytesPerRow < 0 ||
        std::size_t(bytesPerRow) < GetLayoutRowBytes(layout, width))
        return nullptr;
    // 32-bit rows may be longer than the bitmap is wide (a part of a window's pixels), not unaligned.
    if (layout == EPixelLayout::Argb32 && bytesPerRow % 4 != 0)
        return nullptr;
    CNativeContext* context = new CNativeContext();
    context->m_Pixels = static_cast<unsigned char*>(pixels);
    context->m_Width = width;
    context->m_Height = height;
    context->m_BytesPerRow = bytesPerRow;
    context->m_Layout = layout;
    if (layout == EPixelLayout::Argb32) {
        context->m_Target =
            cairo_image_surface_create_for_data(context->m_Pixels, CAIRO_FORMAT_ARGB32, width, height, bytesPerRow);
    } else {
        context->m_Scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        context->m_Target = cairo_surface_reference(context->m_Scratch);
    }
    context->m_Cairo = cairo_create(context->m_Target);
    context->InitClip();
    SetDeviceFlip(context->m_Cairo, height);
    return context;
}

CNativeContext* CNativeContext::CreateOverSurface(cairo_surface_t* surface, int height)
{
    if (surface == nullptr)
        return nullptr;
    CNativeContext* context = new CNativeContext();
    context->m_Height = height;
    context->m_Target = cairo_surface_reference(surface);
    context->m_Cairo = cairo_create(context->m_Target);
    context->InitClip();
    SetDeviceFlip(context->m_Cairo, height);
    return context;
}

void CNativeContext::Release()
{
    if (--m_References == 0)
        delete this;
}

CNativeContext::~CNativeContext()
{
    cairo_destroy(m_Cairo);
    cairo_surface_destroy(m_Target);
    if (m_Scratch != nullptr)
        cairo_surface_destroy(m_Scratch);
}

CNativeContext::CDeviceBox CNativeContext::CDeviceBox::Intersection(const CDeviceBox& other) const
{
    const CDeviceBox box{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                         std::min(y1, other.y1)};
    return box.IsEmpty() ? CDeviceBox() : box;
}

// Called while the transform is still the identity: the extents are in device pixels.
void CNativeContext::InitClip()
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_Cairo, &x1, &y1, &x2, &y2);
    CState& state = m_States.back();
    state.clipIsBox = IsWholePixel(x1) && IsWholePixel(y1) && IsWholePixel(x2) && IsWholePixel(y2);
    if (!state.clipIsBox)
        return;
    const CDeviceBox extents{int(x1), int(y1), int(x2), int(y2)};
    state.clip = extents.IsEmpty() ? CDeviceBox() : extents;
}

void CNativeContext::ApplyClip() const
{
    const CState& state = m_States.back();
    if (state.clipApplied)
        return;
    SaveCairoState();
    cairo_matrix_t matrix;
    cairo_get_matrix(m_Cairo, &matrix);
    cairo_identity_matrix(m_Cairo);
    const CDeviceBox& box = state.clip;
    cairo_rectangle(m_Cairo, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    cairo_clip(m_Cairo);
    cairo_set_matrix(m_Cairo, &matrix);
    state.clipApplied = true;
}

// A context Cairo has given up on (a transform scaled to nothing, say) is left to Cairo, which
// draws nothing more and reports an empty clip.
bool CNativeContext::GetBoxTransform(cairo_matrix_t& matrix) const
{
    cairo_get_matrix(m_Cairo, &matrix);
    return cairo_status(m_Cairo) == CAIRO_STATUS_SUCCESS && IsUnitAxisAligned(matrix);
}

bool CNativeContext::ToDeviceBox(const CDrawingRect& rect, CDeviceBox& box, cairo_matrix_t& matrix) const
{
    if (!GetBoxTransform(matrix))
        return false;
    const double xa = matrix.xx * rect.x + matrix.x0, xb = matrix.xx * (rect.x + rect.width) + matrix.x0;
    const double ya = matrix.yy * rect.y + matrix.y0, yb = matrix.yy * (rect.y + rect.height) + matrix.y0;
    if (!IsWholePixel(xa) || !IsWholePixel(xb) || !IsWholePixel(ya) || !IsWholePixel(yb))
        return false;
    box = CDeviceBox{int(std::min(xa, xb)), int(std::min(ya, yb)), int(std::max(xa, xb)), int(std::max(ya, yb))};
    if (box.IsEmpty())
        box = CDeviceBox();
    return true;
}

// Cairo's state is saved only once a state changes something Cairo keeps (transform, clip,
// anti-aliasing): most states only clip to a box and fill, which needs nothing saved.
void CNativeContext::SaveState()
{
    m_States.push_back(m_States.back());
    m_States.back().cairoSaved = false;
}

void CNativeContext::RestoreState()
{
    if (m_States.size() < 2)
        return;
    if (m_States.back().cairoSaved)
        cairo_restore(m_Cairo);
    m_States.pop_back();
}

void CNativeContext::SaveCairoState() const
{
    const CState& state = m_States.back();
    if (m_States.size() < 2 || state.cairoSaved)
        return;
    cairo_save(m_Cairo);
    state.cairoSaved = true;
}

void CNativeContext::Translate(double x, double y)
{
    SaveCairoState();
    cairo_translate(m_Cairo, x, y);
}

void CNativeContext::Scale(double x, double y)
{
    SaveCairoState();
    cairo_scale(m_Cairo, x, y);
}

void CNativeContext::Rotate(double radians)
{
    SaveCairoState();
    cairo_rotate(m_Cairo, radians);
}

CDrawingPoint CNativeContext::GetTranslation() const
{
    cairo_matrix_t matrix;
    cairo_get_matrix(m_Cairo, &matrix);
    return CDrawingPoint{matrix.x0, double(m_Height) - matrix.y0};
}

void CNativeContext::SetStrokeColor(double r, double g, double b, double a)
{
    double* stroke = m_States.back().stroke;
    stroke[0] = r, stroke[1] = g, stroke[2] = b, stroke[3] = a;
}

void CNativeContext::SetFillColor(double r, double g, double b, double a)
{
    double* fill = m_States.back().fill;
    fill[0] = r, fill[1] = g, fill[2] = b, fill[3] = a;
}

void CNativeContext::SetAlpha(double alpha)
{
    m_States.back().alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
}

void CNativeContext::SetAntialias(bool antialias)
{
    SaveCairoState();
    cairo_set_antialias(m_Cairo, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CNativeContext::SetSource(const double* rgba) const
{
    cairo_set_source_rgba(m_Cairo, rgba[0], rgba[1], rgba[2], rgba[3] * m_States.back().alpha);
}

void CNativeContext::UseFillColor() const
{
    SetSource(m_States.back().fill);
}

void CNativeContext::UseStrokeColor() const
{
    SetSource(m_States.back().stroke);
}

void CNativeContext::BeginDrawing()
{
    SaveCairoState();  // whoever draws through Cairo may change its state
    ApplyClip();
    PrepareTarget();
}

void CNativeContext::PrepareTarget()
{
    if (!UsesScratch()) {
        cairo_surface_mark_dirty(m_Target);
        return;
    }
    cairo_surface_flush(m_Scratch);
    unsigned char* scratch = cairo_image_surface_get_data(m_Scratch);
    const std::size_t stride = std::size_t(cairo_image_surface_get_stride(m_Scratch));
    for (int row = 0; row < m_Height; ++row)
        ConvertRowToArgb(m_Layout, m_Pixels + std::size_t(row) * std::size_t(m_BytesPerRow),
                         reinterpret_cast<std::uint32_t*>(scratch + std::size_t(row) * stride), m_Width);
    cairo_surface_mark_dirty(m_Scratch);
}

void CNativeContext::EndDrawing()
{
    cairo_surface_flush(m_Target);
    if (!UsesScratch())
        return;
    const unsigned char* scratch = cairo_image_surface_get_data(m_Scratch);
    const std::size_t stride = std::size_t(cairo_image_surface_get_stride(m_Scratch));
    for (int row = 0; row < m_Height; ++row)
        ConvertRowFromArgb(m_Layout, reinterpret_cast<const std::uint32_t*>(scratch + std::size_t(row) * stride),
                           m_Pixels + std::size_t(row) * std::size_t(m_BytesPerRow), m_Width);
}

void CNativeContext::StrokeLineSegments(const CDrawingPoint* points, int count)
{
    if (points == nullptr || count < 2)
        return;
    BeginDrawing();
    cairo_set_line_width(m_Cairo, 1.0);
    cairo_set_line_cap(m_Cairo, CAIRO_LINE_CAP_BUTT);
    for (int i = 0; i + 1 < count; i += 2) {
        cairo_move_to(m_Cairo, points[i].x, points[i].y);
        cairo_line_to(m_Cairo, points[i + 1].x, points[i + 1].y);
    }
    UseStrokeColor();
    cairo_stroke(m_Cairo);
    EndDrawing();
}

void CNativeContext::FillRect(const CDrawingRect& rect)
{
    const CState& state = m_States.back();
    CDeviceBox box;
    cairo_matrix_t matrix;
    if (!state.clipIsBox || !ToDeviceBox(rect, box, matrix)) {
        BeginDrawing();
        cairo_rectangle(m_Cairo, rect.x, rect.y, rect.width, rect.height);
        UseFillColor();
        cairo_fill(m_Cairo);
        EndDrawing();
        return;
    }
    box = box.Intersection(state.clip);
    if (box.IsEmpty() || FillOpaqueBox(box))
        return;
    PrepareTarget();
    const CDrawingRect cut = ToUserRect(box.x0, box.y0, box.x1, box.y1, matrix);
    cairo_rectangle(m_Cairo, cut.x, cut.y, cut.width, cut.height);
    UseFillColor();
    cairo_fill(m_Cairo);
    EndDrawing();
}

// An opaque fill over 32-bit pixels replaces them with one word, which Cairo would compute as here:
// each component (kept within 0 to 1) rounded to 16 bits, then its high byte. Written in place, it
// costs no path and no compositing.
bool CNativeContext::FillOpaqueBox(const CDeviceBox& box)
{
    const CState& state = m_States.back();
    const double* fill = state.fill;
    if (m_Pixels == nullptr || m_Layout != EPixelLayout::Argb32 || fill[3] * state.alpha != 1.0 ||
        cairo_status(m_Cairo) != CAIRO_STATUS_SUCCESS)
        return false;
    std::uint32_t pixel = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const double value = fill[c];
        if (std::isnan(value))
            return false;
        const auto wide = std::uint32_t(std::clamp(value, 0.0, 1.0) * 65535.0 + 0.5);
        pixel |= (wide >> 8) << (16 - 8 * c);
    }
    for (int y = box.y0; y < box.y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(m_Pixels + std::size_t(y) * std::size_t(m_BytesPerRow));
        std::fill(row + box.x0, row + box.x1, pixel);
    }
    return true;
}

void CNativeContext::ClipToRect(const CDrawingRect& rect)
{
    CState& state = m_States.back();
    CDeviceBox box;
    cairo_matrix_t matrix;
    if (state.clipIsBox && ToDeviceBox(rect, box, matrix)) {
        const CDeviceBox clip = state.clip.Intersection(box);
        if (!(clip == state.clip)) {
            state.clip = clip;
            state.clipApplied = false;
        }
        return;
    }
    ApplyClip();
    SaveCairoState();
    state.clipIsBox = false;
    cairo_rectangle(m_Cairo, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(m_Cairo);
}

CDrawingRect CNativeContext::GetClipBounds() const
{
    const CState& state = m_States.back();
    cairo_matrix_t matrix;
    if (state.clipIsBox && GetBoxTransform(matrix))
        return ToUserRect(state.clip.x0, state.clip.y0, state.clip.x1, state.clip.y1, matrix);
    ApplyClip();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_Cairo, &x1, &y1, &x2, &y2);
    return CDrawingRect{x1, y1, x2 - x1, y2 - y1};
}

// Row 0 of the image lands on the top row of rect in the y-up sense, which is its top row in
// Cairo's y-down device space when the transform mirrors y and not x (a top-left, y-down space
// over the context's y-up one): then each image pixel covers one device pixel and the copy is a
// fill of the clipped box from the image, as the clipped paint below would draw it.
bool CNativeContext::CopyImageOntoPixels(const CNativeImage& image, const CDrawingRect& rect)
{
    const CState& state = m_States.back();
    CDeviceBox target;
    cairo_matrix_t matrix;
    if (!state.clipIsBox || state.alpha != 1 || rect.width != image.GetWidth() || rect.height != image.GetHeight() ||
        !ToDeviceBox(rect, target, matrix) || matrix.xx != 1 || matrix.yy != -1)
        return false;
    CopyOntoBox(image, 0, 0, target, matrix);
    return true;
}

// In a y-down user space (the transform neither mirrors nor turns) the part's row 0 lands on
// rect's top row, as the mirrored copy above would put it. The part is read in place from the
// image's own surface, so no part image and no surface is made for it.
bool CNativeContext::CopyImagePart(const CNativeImage& image, int x, int y, const CDrawingRect& rect)
{
    const CState& state = m_States.back();
    CDeviceBox target;
    cairo_matrix_t matrix;
    if (!image.IsShownInPlace() || !state.clipIsBox || state.alpha != 1 || !(rect.width > 0 && rect.height > 0) ||
        x < 0 || y < 0 || rect.width > double(image.GetWidth() - x) || rect.height > double(image.GetHeight() - y) ||
        !ToDeviceBox(rect, target, matrix) || matrix.xx != 1 || matrix.yy != 1)
        return false;
    CopyOntoBox(image, x, y, target, matrix);
    return true;
}

void CNativeContext::CopyOntoBox(const CNativeImage& image, int x, int y, const CDeviceBox& target,
                                 const cairo_matrix_t& matrix)
{
    const CDeviceBox box = target.Intersection(m_States.back().clip);
    // A context in error draws nothing, and its source would be a new pattern nobody frees.
    if (box.IsEmpty() || cairo_status(m_Cairo) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_surface_t* source = image.CreateArgbSurface();
    // An image Cairo cannot hold would put the context in error for good: it is not drawn.
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return;
    }
    PrepareTarget();
    // The image pattern maps user space through the device onto image pixels, the target's corner
    // onto (x, y); the source before it is put back afterwards, so the context keeps no hold on
    // the image.
    cairo_pattern_t* previous = cairo_pattern_reference(cairo_get_source(m_Cairo));
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_matrix_t toImage = matrix;
    toImage.x0 += double(x) - target.x0;
    toImage.y0 += double(y) - target.y0;
    cairo_pattern_set_matrix(pattern, &toImage);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(m_Cairo, pattern);
    const CDrawingRect cut = ToUserRect(box.x0, box.y0, box.x1, box.y1, matrix);
    cairo_rectangle(m_Cairo, cut.x, cut.y, cut.width, cut.height);
    cairo_fill(m_Cairo);
    cairo_set_source(m_Cairo, previous);
    cairo_pattern_destroy(previous);
    cairo_pattern_destroy(pattern);
    EndDrawing();
    cairo_surface_destroy(source);
}

void CNativeContext::DrawImage(const CNativeImage& image, const CDrawingRect& rect)
{
    // A context Cairo has given up on draws nothing; asked for its source it would make a new
    // pattern each time that nobody frees.
    if (rect.width == 0 || rect.height == 0 || cairo_status(m_Cairo) != CAIRO_STATUS_SUCCESS ||
        CopyImageOntoPixels(image, rect))
        return;
    cairo_surface_t* source = image.CreateArgbSurface();
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return;
    }
    BeginDrawing();
    cairo_save(m_Cairo);
    cairo_rectangle(m_Cairo, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(m_Cairo);
    // Row 0 of the image goes to the top of rect in the y-up sense.
    cairo_translate(m_Cairo, rect.x, rect.y + rect.height);
    cairo_scale(m_Cairo, rect.width / image.GetWidth(), -rect.height / image.GetHeight());
    cairo_set_source_surface(m_Cairo, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(m_Cairo);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    const bool scaled = rect.width != image.GetWidth() || rect.height != image.GetHeight();
    cairo_pattern_set_filter(pattern, scaled ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(m_Cairo, m_States.back().alpha);
    cairo_restore(m_Cairo);
    EndDrawing();
    cairo_surface_destroy(source);
}

}  // namespace Zephal::Drawing
