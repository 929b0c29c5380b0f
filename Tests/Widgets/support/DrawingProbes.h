/*
 * Two recording surfaces override drawing calls, copy each call's arguments into their own list in
 * call order, and then forward to the base recording so its log stays as it would be without the
 * probe. CStretchProbe keeps one entry per stretched copy. CPointsProbe turns integer and float
 * point arrays alike into one float list, tagged with the name of the call that drew it. Tests
 * draw onto a probe and then read the getters; the probes never clear their lists.
 */
#pragma once

// Recording surfaces that also keep what the plain recording leaves out: the source part of
// stretched bitmap copies and every point of point lists and polylines.
#include "Support/RecordingSurface.h"

#include "Graphics/2DFloatPoint.h"

#include <string>
#include <vector>

namespace Zephal::WidgetsTest {

struct CStretch
{
    // Points at the caller's bitmap rather than a copy, so it is only meaningful while that bitmap
    // lives.
    const Graphics::IBitmap* bitmap = nullptr;
    Core::C2DRectangle source;
    Core::C2DRectangle destination;
};

class CStretchProbe : public TestSupport::CRecordingSurface
{
public:
    void DrawBitmapStretched(const Graphics::IBitmap& bitmap, const Core::C2DRectangle& source,
                             const Core::C2DRectangle& destination) override
    {
        m_Stretches.push_back(CStretch{&bitmap, source, destination});
        CRecordingSurface::DrawBitmapStretched(bitmap, source, destination);
    }

    const std::vector<CStretch>& GetStretches() const { return m_Stretches; }

private:
    std::vector<CStretch> m_Stretches;
};

// One point list or polyline, its points in float coordinates whichever form was drawn.
struct CPointList
{
    std::string name;
    std::vector<Graphics::C2DFloatPoint> points;
};

class CPointsProbe : public TestSupport::CRecordingSurface
{
public:
    void DrawPolyline(const Core::C2DPoint* points, int count) override
    {
        Keep("DrawPolyline", points, count);
        CRecordingSurface::DrawPolyline(points, count);
    }
    void DrawPoints(const Core::C2DPoint* points, int count) override
    {
        Keep("DrawPoints", points, count);
        CRecordingSurface::DrawPoints(points, count);
    }
    void DrawPolylineF(const Graphics::C2DFloatPoint* points, int count) override
    {
        Keep("DrawPolylineF", points, count);
        CRecordingSurface::DrawPolylineF(points, count);
    }
    void DrawPointsF(const Graphics::C2DFloatPoint* points, int count) override
    {
        Keep("DrawPointsF", points, count);
        CRecordingSurface::DrawPointsF(points, count);
    }

    const std::vector<CPointList>& GetPointLists() const { return m_Lists; }

private:
    template <class TPoint>
    void Keep(const char* name, const TPoint* points, int count)
    {
        // The name is the overriding method's own, so a test can still tell the integer form from
        // the float form after the points are converted.
        CPointList list{name, {}};
        // Each coordinate is cast to float; a count of zero or less leaves the point list empty,
        // but the entry is still recorded.
        for (int i = 0; i < count; ++i)
            list.points.emplace_back(float(points[i].x), float(points[i].y));
        m_Lists.push_back(std::move(list));
    }

    std::vector<CPointList> m_Lists;
};

}  // namespace Zephal::WidgetsTest
