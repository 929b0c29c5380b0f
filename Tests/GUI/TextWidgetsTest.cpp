// The toolkit's text widgets: the text light widget (redraws on every set, paints the desktop's text
// background when opaque), the text edit box over its own text and the tooltip over its own text,
// on native and light owners.
#include "Core/SingletonInstance.h"
#include "GUI/TextEditBox.h"
#include "GUI/TextLightWidget.h"
#include "GUI/Tooltip.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/SharedFont.h"
#include "Platform/SystemColor.h"
#include "support/DesktopHost.h"
#include "support/PngOutput.h"

#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Zephal::GUITest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using GUI::LightWidgets::CTextLightWidget;

// Each test acquires the font manager singleton in SetUp, before the test body builds any text
// widget.
class TextWidgets : public testing::Test
{
protected:
    void SetUp() override { m_Fonts.Acquire(); }

private:
    Core::TSingletonInstance<Graphics::CFontManager> m_Fonts;
};

// Counts the redraws a drawer asks for.
class CRedrawCounter : public Core::TIArgCommand<const Core::C2DRectangle&>
{
public:
    // Registers on the drawer's redraw event here and unregisters in the destructor, so the
    // counter must not outlive the graphics object it listens to; every Execute call adds one,
    // whatever rectangle it is given.
    explicit CRedrawCounter(Graphics::I2DGraphics& graphics) : m_Graphics(graphics)
    {
        m_Graphics.GetRedrawEvent().AddListener(this);
    }
    ~CRedrawCounter() override { m_Graphics.GetRedrawEvent().RemoveListener(this); }
    void Execute(const Core::C2DRectangle&) override { ++count; }
    int count = 0;

private:
    Graphics::I2DGraphics& m_Graphics;
};

// Draws the widget on a 32-bit canvas filled with red first.
std::unique_ptr<Graphics::CDIBBitmap> DrawOnRed(GUI::ILightWidget& widget)
{
    // The canvas takes the widget's size at 32 bits per pixel and is filled red first, so any
    // pixel the widget leaves unpainted reads 0xFFFF0000.
    auto canvas = std::make_unique<Graphics::CDIBBitmap>(widget.GetSize(), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(canvas->CreateDrawSurface());
    const C2DSize size = widget.GetSize();
    surface->SetFillColor(Graphics::CColor(255, 0, 0));
    surface->FillRectangle(Core::C2DRectangle(0, 0, size.width, size.height));
    widget.GetRecursiveGraphics()->Draw(*surface, nullptr);
    return canvas;
}

// The second SetText passes the same string, yet the count still rises: an unchanged text is not
// skipped; the widget's graphics is its drawer itself.
TEST_F(TextWidgets, SettingTheSameTextAgainRedraws)
{
    CTextLightWidget widget(true);
    CRedrawCounter redraws(widget.GetDrawer());
    widget.GetText().SetText("Output");
    const int afterFirst = redraws.count;
    EXPECT_GE(afterFirst, 1);
    widget.GetText().SetText("Output");
    EXPECT_GT(redraws.count, afterFirst);
    EXPECT_EQ(widget.GetGraphics(), &widget.GetDrawer());
}

TEST_F(TextWidgets, StartsEmptyInTheDesktopsTextColour)
{
    CTextLightWidget widget(true);
    EXPECT_STREQ(widget.GetText().GetText(), "");
    // A new widget starts with empty text in system colour 0, and a widget built with true reports
    // a transparent drawer.
    EXPECT_EQ(widget.GetDrawer().GetTextColor(), GUI::GetSystemColor(0));
    EXPECT_TRUE(widget.GetDrawer().IsTransparent());
}

TEST_F(TextWidgets, OpaqueTextPaintsTheSystemBackgroundAndTransparentTextOnlyItsLetters)
{
    const struct
    {
        bool transparent;
        const char* picture;
        std::uint32_t corner;
    } cases[] = {
        {false, "text-light-widget-opaque.png", 0xFFFFFFFFu},  // the desktop's text background
        {true, "text-light-widget-transparent.png", 0xFFFF0000u},
    };
    for (const auto& c : cases) {
        CTextLightWidget widget(c.transparent);
        // Auto size is switched off so that the 120 x 24 size set next stays in force; the pixel
        // scan below covers exactly that area.
        widget.GetDrawer().SetAutoSize(false);
        widget.SetSize(C2DSize(120, 24));
        widget.GetText().SetText("Threshold -24 dB");
        const auto canvas = DrawOnRed(widget);
        // The picture is written out so it can be viewed; the test only requires WritePng to
        // return a non-empty result.
        EXPECT_FALSE(WritePng(*canvas, c.picture).empty());
        // Pixel (1, 1) lies off the letters: the opaque case expects the white background, the
        // transparent case keeps the red fill.
        EXPECT_EQ(PixelAt(*canvas, 1, 1), c.corner) << c.picture;
        // Some of the letters are dark.
        int dark = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 120; ++x) {
                const std::uint32_t pixel = PixelAt(*canvas, x, y);
                // A pixel counts as dark when both its red and green channels are below 0x80,
                // which excludes the red fill (red 0xFF) and white; blue is ignored.
                dark += ((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 20) << c.picture;
    }
}

class HostedTextWidgets : public TextWidgets
{
protected:
    // A 300 x 200 grey root holds a blue 60 x 30 child at (50, 40), so the child covers x 50..110
    // and y 40..70 of the window; Pump runs before any test asks.
    HostedTextWidgets()
    {
        auto* root = new CTestWidget(C2DPoint(0, 0), C2DSize(300, 200), Graphics::CColor(200, 200, 200));
        child = new CTestWidget(C2DPoint(50, 40), C2DSize(60, 30), Graphics::CColor(0, 0, 200));
        root->AddChild(child, true);
        host.Host(root);
        host.Pump();
    }
    // Returns the tooltip's text, or "(none)" when the desktop reports no tooltip at the point; an
    // empty string therefore means a tooltip with empty text.
    std::string Ask(C2DPoint point)
    {
        std::string shown;
        return host.Desk().AskTooltip(host.Window(), point, shown) ? shown : "(none)";
    }

    CDesktopHost host;
    CTestWidget* child = nullptr;
};

TEST_F(HostedTextWidgets, ATooltipOnALightWidgetCoversItsVisiblePartAndAsksItsHitTest)
{
    GUI::Widgets::CTooltip tooltip(true);
    ASSERT_TRUE(tooltip.CreateInLightWidget(child));
    EXPECT_EQ(Ask({60, 50}), "");  // no text yet
    tooltip.SetText("Gain");
    EXPECT_STREQ(tooltip.GetText(), "Gain");
    EXPECT_EQ(Ask({60, 50}), "Gain");
    EXPECT_EQ(Ask({20, 20}), "(none)");
    // A point the widget's hit test refuses shows nothing.
    child->drawer.hitRule = [](const C2DPoint& p) { return p.x >= 10; };
    EXPECT_EQ(Ask({55, 50}), "(none)");
    EXPECT_EQ(Ask({65, 50}), "Gain");
    // The rectangle follows the widget's size.
    EXPECT_EQ(Ask({130, 50}), "(none)");
    child->SetSize(C2DSize(100, 30));
    EXPECT_EQ(Ask({130, 50}), "Gain");
    EXPECT_EQ(host.Desk().GetTooltipCount(), 1u);
}

TEST_F(HostedTextWidgets, ATooltipOnALightWidgetWithoutHostRegistersNothing)
{
    // A widget outside any hosted tree makes CreateInLightWidget fail without registering a
    // tooltip; a null widget fails as well.
    CTestWidget loose(C2DPoint(0, 0), C2DSize(10, 10));
    GUI::Widgets::CTooltip tooltip;
    EXPECT_FALSE(tooltip.CreateInLightWidget(&loose));
    EXPECT_EQ(host.Desk().GetTooltipCount(), 0u);
    EXPECT_FALSE(tooltip.CreateInLightWidget(nullptr));
}

TEST_F(HostedTextWidgets, TheTextEditBoxEditsItsOwnText)
{
    GUI::Widgets::CTextEditBox box;
    box.SetPosition(C2DPoint(10, 150));
    ASSERT_TRUE(box.CreateInParent(host.adapter.get()));
    TestSupport::CChangeCounter returns;
    box.GetReturnEvent().AddListener(&returns);
    box.GetText().SetText("12");
    host.Desk().SetKeyWindow(&host.Window());
    // Selecting all makes the typed "34" replace "12", and the carriage return fires the return
    // event exactly once.
    box.SelectAll();
    host.Desk().PostTyping("34\r");
    host.Pump();
    EXPECT_STREQ(box.GetText().GetText(), "34");
    EXPECT_EQ(returns.GetCount(), 1);
    EXPECT_FALSE(box.GetText().IsCaptured());
    // The listener is removed here because the counter, declared after the box, is destroyed
    // before it.
    box.GetReturnEvent().RemoveListener(&returns);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUITest
