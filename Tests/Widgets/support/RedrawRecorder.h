#pragma once

// Records the rectangles a drawer asks to have redrawn, for the tests of its setters and listeners.
#include "Core/Command.h"
#include "DataModel/2DGraphics.h"

#include <vector>

namespace Zephal::WidgetsTest {

class CRedrawRecorder : public Core::TIArgCommand<const Core::C2DRectangle&>
{
public:
    explicit CRedrawRecorder(Graphics::I2DGraphics& graphics) : m_Graphics(graphics)
    {
        m_Graphics.GetRedrawEvent().AddListener(this);
    }
    CRedrawRecorder(const CRedrawRecorder&) = delete;
    CRedrawRecorder& operator=(const CRedrawRecorder&) = delete;
    ~CRedrawRecorder() override { m_Graphics.GetRedrawEvent().RemoveListener(this); }

    void Execute(const Core::C2DRectangle& rect) override { m_Rects.push_back(rect); }
    int GetCount() const { return int(m_Rects.size()); }
    const std::vector<Core::C2DRectangle>& GetRects() const { return m_Rects; }
    void Clear() { m_Rects.clear(); }

private:
    Graphics::I2DGraphics& m_Graphics;
    std::vector<Core::C2DRectangle> m_Rects;
};

}  // namespace Zephal::WidgetsTest
