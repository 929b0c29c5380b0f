#pragma once

#include "Core/2DRectangle.h"
#include "Core/Command.h"

namespace Zephal::GraphicsTest {

// Counts the notifications of an event without argument.
class CCallCounter : public Core::ICommand
{
public:
    void Execute() override { ++calls; }
    int calls = 0;
};

// Counts redraw events and keeps the last rectangle.
class CRedrawCounter : public Core::TIArgCommand<const Core::C2DRectangle&>
{
public:
    void Execute(const Core::C2DRectangle& rect) override
    {
        ++calls;
        last = rect;
    }
    int calls = 0;
    Core::C2DRectangle last;
};

}  // namespace Zephal::GraphicsTest
