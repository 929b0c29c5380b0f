#include "Drawing/NativeContext.h"

#include "Drawing/NativeImage.h"
#include "Drawing/PixelConversion.h"

#include <cstdint>

namespace Zephal::Drawing {

namespace {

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
    if (layout == EPixelLayout::Argb32 && bytesPerRow != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width))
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

void CNativeContext::SaveState()
{
    cairo_save(m_Cairo);
    m_States.push_back(m_States.back());
}

void CNativeContext::RestoreState()
{
    if (m_States.size() < 2)
        return;
    cairo_restore(m_Cairo);
    m_States.pop_back();
}

void CNativeContext::Translate(double x, double y)
{
    cairo_translate(m_Cairo, x, y);
}

void CNativeContext::Scale(double x, double y)
{
    cairo_scale(m_Cairo, x, y);
}

void CNativeContext::Rotate(double radians)
{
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
    BeginDrawing();
    cairo_rectangle(m_Cairo, rect.x, rect.y, rect.width, rect.height);
    UseFillColor();
    cairo_fill(m_Cairo);
    EndDrawing();
}

void CNativeContext::ClipToRect(const CDrawingRect& rect)
{
    cairo_rectangle(m_Cairo, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(m_Cairo);
}

CDrawingRect CNativeContext::GetClipBounds() const
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_Cairo, &x1, &y1, &x2, &y2);
    return CDrawingRect{x1, y1, x2 - x1, y2 - y1};
}

void CNativeContext::DrawImage(const CNativeImage& image, const CDrawingRect& rect)
{
    if (rect.width == 0 || rect.height == 0)
        return;
    cairo_surface_t* source = image.CreateArgbSurface();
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
