/*
 * Each drawing override appends one CDrawCall through Record, which stamps it with the stroke
 * colour, clip and origin in effect at that moment; the override then fills in only the fields its
 * operation uses. Float coordinates are rounded to the nearest integer, and point lists keep only
 * their count and first point. Translate, ClipToRectangle, SaveState and RestoreState change only
 * m_State (and the save count), so they leave no call of their own but shape the clip and origin
 * copied into every later call. Describe turns the list into one line per call for failure
 * messages.
 */
#include "Support/RecordingSurface.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>

namespace Zephal::TestSupport {

namespace {

// Prints a rectangle as (x,y,width,height), the form Describe uses for both rect and clip.
std::ostream& operator<<(std::ostream& out, const Core::C2DRectangle& r)
{
    return out << '(' << r.x << ',' << r.y << ',' << r.width << ',' << r.height << ')';
}

std::ostream& operator<<(std::ostream& out, const Core::C2DPoint& p)
{
    return out << '(' << p.x << ',' << p.y << ')';
}

// std::lround rounds halves away from zero, so (2.5,-2.5) becomes (3,-3).
Core::C2DPoint Rounded(const Graphics::C2DFloatPoint& point)
{
    return Core::C2DPoint(int(std::lround(point.x)), int(std::lround(point.y)));
}

}  // namespace

// Picks the fields to print from substrings of the name, tested in order; the copy names are
// listed one by one because "DrawLayerAlpha" and the stretched copies must fall through to
// printing rect.
std::string CDrawCall::Describe() const
{
    std::ostringstream out;
    out << name << ' ';
    // "DrawPoints" also contains "Point", so the list test has to come before the single point
    // test or lists would lose their count.
    if (name.find("Line") != std::string::npos)
        out << from << '-' << to;
    else if (name.find("Poly") != std::string::npos || name.find("Points") != std::string::npos)
        out << count << " from " << from;
    else if (name.find("Point") != std::string::npos)
        out << from;
    else if (name == "DrawBitmap" || name == "DrawBitmapAlpha" || name == "DrawImage" || name == "DrawImageAlpha")
        out << from << "->" << to << ' ' << rect.width << 'x' << rect.height;
    else
        out << rect;
    // Matches DrawImageAlpha, DrawBitmapAlpha and DrawLayerAlpha alike.
    if (name.find("Alpha") != std::string::npos)
        out << " alpha " << alpha;
    if (!text.empty())
        out << " \"" << text << '"';
    // Each channel is cast to int so it prints as a number; only red, green and blue are shown.
    out << " colour " << int(colour.r) << ',' << int(colour.g) << ',' << int(colour.b) << " clip " << clip << " origin "
        << origin;
    return out.str();
}

// Only the clip is set; the origin starts at its default, and by the header's default the clip is
// a square of side 2^21 centred on (0,0).
CRecordingSurface::CRecordingSurface(const Core::C2DRectangle& bounds)
{
    m_State.clip = bounds;
}

// Returns copies in recording order; a name never recorded gives an empty vector.
std::vector<CDrawCall> CRecordingSurface::GetCallsNamed(const char* name) const
{
    std::vector<CDrawCall> named;
    for (const CDrawCall& call : m_Calls)
        if (call.name == name)
            named.push_back(call);
    return named;
}

std::string CRecordingSurface::Describe() const
{
    std::string all;
    for (const CDrawCall& call : m_Calls)
        all += call.Describe() + "\n";
    return all;
}

// The reference points into m_Calls and stays valid only until the next call is recorded, so every
// caller fills it in before returning. The colour stored is the stroke colour; FillRectangle
// replaces it.
CDrawCall& CRecordingSurface::Record(const char* name)
{
    CDrawCall& call = m_Calls.emplace_back();
    call.name = name;
    call.colour = m_State.colour;
    call.clip = m_State.clip;
    call.origin = m_State.origin;
    return call;
}

void CRecordingSurface::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
    CDrawCall& call = Record("DrawLine");
    call.from = from;
    call.to = to;
}

// With a null list or a count of zero or less, from stays at its default while count keeps the
// value passed, negative or not.
void CRecordingSurface::RecordPoints(const char* name, const Core::C2DPoint* first, int count)
{
    CDrawCall& call = Record(name);
    call.count = count;
    if (first != nullptr && count > 0)
        call.from = *first;
}

void CRecordingSurface::DrawPolyline(const Core::C2DPoint* points, int count)
{
    RecordPoints("DrawPolyline", points, count);
}

void CRecordingSurface::DrawPoint(const Core::C2DPoint& point)
{
    Record("DrawPoint").from = point;
}

void CRecordingSurface::DrawPoints(const Core::C2DPoint* points, int count)
{
    RecordPoints("DrawPoints", points, count);
}

void CRecordingSurface::DrawRectangle(const Core::C2DRectangle& rect)
{
    Record("DrawRectangle").rect = rect;
}

void CRecordingSurface::DrawLineF(const Graphics::C2DFloatPoint& from, const Graphics::C2DFloatPoint& to)
{
    CDrawCall& call = Record("DrawLineF");
    call.from = Rounded(from);
    call.to = Rounded(to);
}

void CRecordingSurface::DrawPolylineF(const Graphics::C2DFloatPoint* points, int count)
{
    // The first point is rounded here so float lists go through the same path as integer ones;
    // with no points a default point is passed, and RecordPoints still skips it when count is zero
    // or less.
    const Core::C2DPoint first = points != nullptr && count > 0 ? Rounded(points[0]) : Core::C2DPoint();
    RecordPoints("DrawPolylineF", &first, count);
}

void CRecordingSurface::DrawPointF(const Graphics::C2DFloatPoint& point)
{
    Record("DrawPointF").from = Rounded(point);
}

void CRecordingSurface::DrawPointsF(const Graphics::C2DFloatPoint* points, int count)
{
    const Core::C2DPoint first = points != nullptr && count > 0 ? Rounded(points[0]) : Core::C2DPoint();
    RecordPoints("DrawPointsF", &first, count);
}

void CRecordingSurface::FillRectangle(const Core::C2DRectangle& rect)
{
    CDrawCall& call = Record("FillRectangle");
    call.rect = rect;
    // Fills record the fill colour, replacing the stroke colour Record copied.
    call.colour = m_State.fill;
}

// rect holds the source point and size, so from (2,3) with size 4x5 gives rect (2,3,4,5); the
// destination lives only in to. Opaque copies pass 255, the same as the default alpha.
void CRecordingSurface::RecordCopy(const char* name, const void* source, const Core::C2DPoint& from,
                                   const Core::C2DPoint& to, const Core::C2DSize& size, int alpha)
{
    CDrawCall& call = Record(name);
    call.from = from;
    call.to = to;
    call.rect = Core::C2DRectangle(from.x, from.y, size.width, size.height);
    call.alpha = alpha;
    call.source = source;
}

// The source rectangle is dropped; only the destination and the source object are kept.
void CRecordingSurface::RecordStretch(const char* name, const void* source, const Core::C2DRectangle& destination)
{
    CDrawCall& call = Record(name);
    call.rect = destination;
    call.source = source;
}

void CRecordingSurface::DrawImage(const Graphics::IImage& image, const Core::C2DPoint& source,
                                  const Core::C2DPoint& destination, const Core::C2DSize& size)
{
    RecordCopy("DrawImage", &image, source, destination, size, 255);
}

void CRecordingSurface::DrawImageAlpha(const Graphics::IImage& image, const Core::C2DPoint& source,
                                       const Core::C2DPoint& destination, const Core::C2DSize& size, std::uint8_t alpha)
{
    RecordCopy("DrawImageAlpha", &image, source, destination, size, alpha);
}

void CRecordingSurface::DrawImageStretched(const Graphics::IImage& image, const Core::C2DRectangle&,
                                           const Core::C2DRectangle& destination)
{
    RecordStretch("DrawImageStretched", &image, destination);
}

void CRecordingSurface::DrawBitmap(const Graphics::IBitmap& bitmap, const Core::C2DPoint& source,
                                   const Core::C2DPoint& destination, const Core::C2DSize& size)
{
    RecordCopy("DrawBitmap", &bitmap, source, destination, size, 255);
}

void CRecordingSurface::DrawBitmapAlpha(const Graphics::IBitmap& bitmap, const Core::C2DPoint& source,
                                        const Core::C2DPoint& destination, const Core::C2DSize& size,
                                        std::uint8_t alpha)
{
    RecordCopy("DrawBitmapAlpha", &bitmap, source, destination, size, alpha);
}

void CRecordingSurface::DrawBitmapStretched(const Graphics::IBitmap& bitmap, const Core::C2DRectangle&,
                                            const Core::C2DRectangle& destination)
{
    RecordStretch("DrawBitmapStretched", &bitmap, destination);
}

// The layer's position goes into to; from and rect keep their defaults.
void CRecordingSurface::DrawLayer(const Graphics::IImage& layer, const Core::C2DPoint& at)
{
    CDrawCall& call = Record("DrawLayer");
    call.to = at;
    call.source = &layer;
}

void CRecordingSurface::DrawLayerAlpha(const Graphics::IImage& layer, const Core::C2DPoint& at, std::uint8_t alpha)
{
    CDrawCall& call = Record("DrawLayerAlpha");
    call.to = at;
    call.alpha = alpha;
    call.source = &layer;
}

void CRecordingSurface::DrawLayerInRect(const Graphics::IImage& layer, const Core::C2DRectangle& rect)
{
    CDrawCall& call = Record("DrawLayerInRect");
    call.rect = rect;
    call.source = &layer;
}

// Null text is recorded as an empty string, which Describe then leaves out.
void CRecordingSurface::DrawText(const char* utf8Text, const Core::C2DPoint& topLeft)
{
    CDrawCall& call = Record("DrawText");
    call.from = topLeft;
    call.text = utf8Text != nullptr ? utf8Text : "";
}

void CRecordingSurface::DrawTextInRect(const char* utf8Text, const Core::C2DRectangle& rect,
                                       const Graphics::CTextOptions&)
{
    CDrawCall& call = Record("DrawTextInRect");
    call.rect = rect;
    call.text = utf8Text != nullptr ? utf8Text : "";
}

// Fixed metrics: strlen counts bytes, so "abc" gives 18x10 and a character of several UTF-8 bytes
// counts 6 per byte.
Core::C2DSize CRecordingSurface::GetTextSize(const char* utf8Text)
{
    const int length = utf8Text != nullptr ? int(std::strlen(utf8Text)) : 0;
    return Core::C2DSize(6 * length, 10);
}

// Options and the width limit are ignored.
Core::C2DSize CRecordingSurface::GetTextSizeWithOptions(const char* utf8Text, const Graphics::CTextOptions&, int)
{
    return GetTextSize(utf8Text);
}

// Adds in long long so the sum cannot overflow before it is clamped: an origin of INT_MAX-1 moved
// by 5 stays at INT_MAX.
void CRecordingSurface::Translate(const Core::C2DPoint& offset)
{
    const auto saturated = [](long long value) {
        return int(value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : value));
    };
    m_State.origin = Core::C2DPoint(saturated((long long)m_State.origin.x + offset.x),
                                    saturated((long long)m_State.origin.y + offset.y));
}

// The clip is kept in surface coordinates; shifting it back by the origin gives it in the
// caller's, so clip (0,0,10,10) under origin (5,5) reads (-5,-5,10,10).
Core::C2DRectangle CRecordingSurface::GetClipRectangle() const
{
    Core::C2DRectangle clip = m_State.clip;
    Core::C2DPoint back = m_State.origin;
    return clip.Offset(back.Negate());
}

// The caller's rectangle is moved into surface coordinates, so (0,0,4,4) under origin (5,5)
// becomes (5,5,4,4), then intersected, so the clip can only shrink until a restore.
void CRecordingSurface::ClipToRectangle(const Core::C2DRectangle& rect)
{
    Core::C2DRectangle onSurface = rect;
    onSurface.Offset(m_State.origin);
    m_State.clip = m_State.clip.Intersection(onSurface);
}

// m_SaveCount counts every save and RestoreState never lowers it, unlike GetStateDepth.
void CRecordingSurface::SaveState()
{
    m_Saved.push_back(m_State);
    ++m_SaveCount;
}

void CRecordingSurface::RestoreState()
{
    // A restore with nothing saved is ignored and the state stays as it is.
    if (m_Saved.empty())
        return;
    m_State = m_Saved.back();
    m_Saved.pop_back();
}

}  // namespace Zephal::TestSupport
