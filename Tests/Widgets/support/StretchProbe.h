#pragma once

// A recording surface that also keeps, for every stretched bitmap copy, the bitmap, its source part
// and the destination, for the tests of drawers that compute a small bitmap and let the surface
// stretch it.
#include "Support/RecordingSurface.h"

#include <vector>

namespace Zephal::WidgetsTest {

struct CStretch
{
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

}  // namespace Zephal::WidgetsTest
