// The desktop's controls draw their titles where a user reads them: a push button's centred, a check
// box's right of its box, a pop-up list's selected item left of its arrow, each tab's label in its
// tab with the selected tab marked. A title draws only inside its box, grey while disabled.
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopTabView.h"
#include "Desktop/Views/DesktopWindow.h"
#include "support/ViewRecorder.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DRectangle;

int Channel(std::uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

// Dark enough to be black text, anti-aliased glyph edges left out.
bool IsInk(std::uint32_t pixel)
{
    return Channel(pixel, 16) < 110 && Channel(pixel, 8) < 110 && Channel(pixel, 0) < 110;
}

bool IsMarkBlue(std::uint32_t pixel)
{
    return Channel(pixel, 0) > 200 && Channel(pixel, 16) < 80;
}

// The window's pixels, and where two pictures differ.
struct CPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The box holding every pixel where two pictures differ (empty: none), and how many of those
// pixels are ink in the first picture.
struct CDifference
{
    int left = 0, top = 0, right = -1, bottom = -1;
    int ink = 0;
    int changed = 0;

    bool Inside(const C2DRectangle& box) const
    {
        return changed == 0 ||
               (left >= box.x && top >= box.y && right < box.x + box.width && bottom < box.y + box.height);
    }
    int Centre() const { return (left + right) / 2; }
};

CDifference Compare(const CPicture& with, const CPicture& without)
{
    CDifference difference{with.width, with.height, -1, -1};
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            if (with.At(x, y) == without.At(x, y))
                continue;
            ++difference.changed;
            difference.ink += IsInk(with.At(x, y)) ? 1 : 0;
            difference.left = std::min(difference.left, x);
            difference.top = std::min(difference.top, y);
            difference.right = std::max(difference.right, x);
            difference.bottom = std::max(difference.bottom, y);
        }
    return difference;
}

C2DRectangle Offset(const C2DRectangle& box, const C2DRectangle& frame)
{
    return {box.x + frame.x, box.y + frame.y, box.width, box.height};
}

class DesktopControlTitlesTest : public ::testing::Test, public CDesktopFixture
{
protected:
    DesktopControlTitlesTest()
    {
        m_Window->SetSize({560, 220});
        m_Window->MakeKey();
    }

    void Add(CDesktopControl& control) { m_Window->GetContentView()->AddSubview(&control.GetView()); }
    // The window after a display pass; with a name, also left as a PNG in the tests' picture folder.
    CPicture Picture(const char* name = nullptr)
    {
        Pump();
        m_Window->Display();
        if (name != nullptr) {
            std::error_code error;
            std::filesystem::create_directories(ZEPHAL_TEST_PNG_DIR, error);
            EXPECT_TRUE(m_Window->WriteToPNG((std::string(ZEPHAL_TEST_PNG_DIR) + "/" + name).c_str()));
        }
        cairo_surface_t* surface = m_Window->GetSurface();
        CPicture picture{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(PixelAt(surface, x, y));
        return picture;
    }
};

// One control of each kind that draws a title: how to make it, give it a title (the pop-up list's
// selected item) and where its title must draw.
struct CTitleCase
{
    const char* name;
    C2DRectangle frame;
    std::function<std::unique_ptr<CDesktopControl>(const C2DRectangle&)> make;
    std::function<void(CDesktopControl&, const char*)> setTitle;
    std::function<C2DRectangle(CDesktopControl&)> titleBox;
    bool centred;
};

std::vector<CTitleCase> TitleCases()
{
    const auto button = [](const C2DRectangle& frame) { return std::make_unique<CDesktopButton>(frame); };
    const auto checkBox = [](const C2DRectangle& frame) { return std::make_unique<CDesktopCheckBox>(frame); };
    const auto pushBox = [](const C2DRectangle& frame) {
        auto box = std::make_unique<CDesktopCheckBox>(frame);
        box->SetPushLook(true);
        box->SetChecked(true);
        return box;
    };
    const auto list = [](const C2DRectangle& frame) {
        auto popUp = std::make_unique<CDesktopPopUpList>(frame);
        popUp->AddItem("");
        popUp->AddItem("");
        popUp->SelectItem(1);
        return popUp;
    };
    const auto setButton = [](CDesktopControl& c, const char* t) { static_cast<CDesktopButton&>(c).SetTitle(t); };
    const auto setBox = [](CDesktopControl& c, const char* t) { static_cast<CDesktopCheckBox&>(c).SetTitle(t); };
    // Items keep their titles once added: a titled item is added and selected, "" selects the
    // list's empty second item again.
    const auto setList = [](CDesktopControl& c, const char* t) {
        auto& popUp = static_cast<CDesktopPopUpList&>(c);
        popUp.SelectItem(-1);
        if (*t != '\0')
            popUp.SelectItem(popUp.AddItem(t));
        else
            popUp.SelectItem(1);
    };
    const auto buttonBox = [](CDesktopControl& c) { return static_cast<CDesktopButton&>(c).GetTitleRect(); };
    const auto boxBox = [](CDesktopControl& c) { return static_cast<CDesktopCheckBox&>(c).GetTitleRect(); };
    const auto listBox = [](CDesktopControl& c) { return static_cast<CDesktopPopUpList&>(c).GetTitleRect(); };
    return {
        {"push button", {20, 20, 120, 25}, button, setButton, buttonBox, true},
        {"check box", {20, 60, 200, 18}, checkBox, setBox, boxBox, false},
        {"on/off push button", {20, 90, 120, 25}, pushBox, setBox, boxBox, true},
        {"pop-up list", {20, 130, 150, 25}, list, setList, listBox, false},
    };
}

TEST_F(DesktopControlTitlesTest, EachTitleDrawsInkInsideItsBoxAndNothingElsewhere)
{
    for (const CTitleCase& c : TitleCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDesktopControl> control = c.make(c.frame);
        Add(*control);
        c.setTitle(*control, "Cancel");
        const CPicture with = Picture();
        c.setTitle(*control, "");
        const CPicture without = Picture();
        const C2DRectangle box = Offset(c.titleBox(*control), c.frame);
        const CDifference title = Compare(with, without);
        EXPECT_GT(title.ink, 20) << "the title reads in black";
        EXPECT_TRUE(title.Inside(box)) << title.left << "," << title.top << " to " << title.right << ","
                                       << title.bottom;
        // Vertically centred, and horizontally as the look has it.
        EXPECT_NEAR((title.top + title.bottom) / 2.0, box.y + box.height / 2.0, 2.5);
        if (c.centred)
            EXPECT_NEAR(title.Centre(), box.x + box.width / 2.0, 2.5);
        else
            EXPECT_LE(title.left, box.x + 2);
        control->GetView().RemoveFromSuperview();
    }
}

TEST_F(DesktopControlTitlesTest, DisabledTitlesDrawGreyAndLongOnesStayInsideTheirBox)
{
    for (const CTitleCase& c : TitleCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDesktopControl> control = c.make(c.frame);
        Add(*control);
        control->SetEnabled(false);
        c.setTitle(*control, "A title far too long for the control to hold");
        const CPicture with = Picture();
        c.setTitle(*control, "");
        const CDifference title = Compare(with, Picture());
        EXPECT_GT(title.changed, 100) << "the title shows";
        EXPECT_EQ(title.ink, 0) << "no black: the title is greyed";
        // Too long to centre: it starts at the box's left edge and is cut at its right edge.
        const C2DRectangle box = Offset(c.titleBox(*control), c.frame);
        EXPECT_TRUE(title.Inside(box));
        EXPECT_LE(title.left, box.x + 2);
        EXPECT_GE(title.right, box.x + box.width - 4);
        control->GetView().RemoveFromSuperview();
    }
}

TEST_F(DesktopControlTitlesTest, TheCheckBoxTitleLiesRightOfItsBoxAndTheTickInsideTheBox)
{
    CDesktopCheckBox box({20, 20, 200, 18});
    box.SetTitle("Use global skin");
    Add(box);
    const CPicture off = Picture();
    box.SetChecked(true);
    const CDifference tick = Compare(Picture(), off);
    EXPECT_GT(tick.ink, 10);
    EXPECT_TRUE(tick.Inside(Offset(box.GetBoxRect(), box.GetView().GetFrame())));
    // The title starts after the box and a gap.
    EXPECT_GE(box.GetTitleRect().x, box.GetBoxRect().width + 3);
}

TEST_F(DesktopControlTitlesTest, MalformedTitlesStillDraw)
{
    CDesktopButton button({20, 20, 120, 25});
    button.SetTitle("\xFF\xC3(Ok\xE2\x82");
    Add(button);
    const CPicture with = Picture();
    button.SetTitle("");
    EXPECT_GT(Compare(with, Picture()).ink, 20);
}

TEST_F(DesktopControlTitlesTest, EachTabShowsItsLabelInItsOwnTabAndTheSelectedOneIsMarked)
{
    CDesktopTabView tabs({10, 10, 530, 200});
    Add(tabs);
    const char* labels[] = {"General", "MIDI Input", "MIDI Output", "Automation Output"};
    for (const char* label : labels)
        tabs.AddItem(label, nullptr);
    tabs.SelectItem(1);
    const CPicture picture = Picture("desktop-tab-labels.png");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(labels[i]);
        const C2DRectangle tab = Offset(tabs.GetTabRect(i), tabs.GetView().GetFrame());
        const C2DRectangle label = Offset(tabs.GetLabelRect(i), tabs.GetView().GetFrame());
        int inkInLabel = 0, inkElsewhere = 0, blue = 0;
        for (int y = tab.y + 1; y < tab.y + tab.height - 1; ++y)
            for (int x = tab.x + 1; x < tab.x + tab.width - 1; ++x) {
                const bool inLabel =
                    x >= label.x && x < label.x + label.width && y >= label.y && y < label.y + label.height;
                (inLabel ? inkInLabel : inkElsewhere) += IsInk(picture.At(x, y)) ? 1 : 0;
                blue += IsMarkBlue(picture.At(x, y)) ? 1 : 0;
            }
        EXPECT_GT(inkInLabel, 20);
        EXPECT_EQ(inkElsewhere, 0);
        EXPECT_EQ(blue > 0, i == 1) << "only the selected tab is marked";
    }
    // A label longer than a tab's width widens its tab instead of being cut, and a click on the
    // widened part picks that tab.
    const C2DRectangle longest = tabs.GetLabelRect(3);
    EXPECT_LE(MeasureControlTitle(labels[3], longest.height, true), longest.width);
    EXPECT_GT(tabs.GetTabRect(3).width, CDesktopTabView::kTabWidth);
    EXPECT_EQ(tabs.GetTabRect(3).x, tabs.GetTabRect(2).x + tabs.GetTabRect(2).width + 1);
    const Zephal::Core::C2DPoint farRight{10 + tabs.GetTabRect(3).x + tabs.GetTabRect(3).width - 3, 10 + 12};
    m_Desktop->PostMouseDown(*m_Window, farRight);
    m_Desktop->PostMouseUp(*m_Window, farRight);
    Pump();
    EXPECT_EQ(tabs.GetSelectedIndex(), 3);
    EXPECT_EQ(tabs.TabAt({tabs.GetTabRect(3).x + tabs.GetTabRect(3).width + 5, 12}), -1);
    EXPECT_EQ(tabs.GetTabRect(4).width, 0);

    // The selected tab is open towards its content: no border line below it.
    const C2DRectangle selected = Offset(tabs.GetTabRect(1), tabs.GetView().GetFrame());
    const int below = 10 + CDesktopTabView::kTabStripHeight - 1;
    EXPECT_EQ(picture.At(selected.x + selected.width / 2, below) & 0xFFFFFFu, 0xFFFFFFu);
    const C2DRectangle other = Offset(tabs.GetTabRect(2), tabs.GetView().GetFrame());
    EXPECT_NE(picture.At(other.x + other.width / 2, below) & 0xFFFFFFu, 0xFFFFFFu);
}

// Every control at once, in each state, for a person to look at.
TEST_F(DesktopControlTitlesTest, PictureOfEveryControlsTitle)
{
    CDesktopButton ok({20, 20, 90, 25}), cancel({120, 20, 90, 25}), disabled({220, 20, 90, 25});
    ok.SetTitle("Ok");
    cancel.SetTitle("Cancel");
    disabled.SetTitle("Browse...");
    disabled.SetEnabled(false);
    m_Window->SetDefaultButton(&ok);
    CDesktopCheckBox on({20, 60, 160, 18}), off({190, 60, 160, 18}), push({360, 56, 120, 25});
    on.SetTitle("Use global skin");
    on.SetChecked(true);
    off.SetTitle("Enabled");
    push.SetTitle("Learn");
    push.SetPushLook(true);
    push.SetChecked(true);
    CDesktopPopUpList curve({20, 95, 150, 25});
    for (const char* item : {"Linear", "Slow 1", "Slow 2"})
        curve.AddItem(item);
    curve.SelectItem(2);
    CDesktopTabView tabs({10, 130, 530, 80});
    for (const char* label : {"General", "MIDI Input", "MIDI Output", "Automation Output"})
        tabs.AddItem(label, nullptr);
    for (CDesktopControl* control :
         std::initializer_list<CDesktopControl*>{&ok, &cancel, &disabled, &on, &off, &push, &curve, &tabs})
        Add(*control);
    const CPicture picture = Picture("desktop-control-titles.png");
    EXPECT_GT(picture.width, 0);
    m_Window->SetDefaultButton(nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
