#include "Desktop/Services/PlatformCursor.h"
#include "X11Fixture.h"

#include <xcb/xfixes.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DRectangle;

// A widget that shows the cursor of its kind while the pointer is over it, as the platform's
// widgets do.
class CCursorOwner : public IViewOwner
{
public:
    CCursorOwner(CDesktop& desktop, int kind) : m_Desktop(desktop), m_Kind(kind) {}
    void OnViewTracking(CDesktopView&, const CViewEvent& event) override
    {
        if (event.m_Type == EViewEventType::MouseLeave)
            return;
        CPlatformCursor* cursor = GetCursorForShape(m_Kind);
        m_Desktop.SetCursor(cursor);
        cursor->Release();
    }

private:
    CDesktop& m_Desktop;
    int m_Kind;
};

// The cursor the server shows now: its size, hot spot and pixels.
struct CServerCursor
{
    int width = 0;
    int height = 0;
    int xhot = 0;
    int yhot = 0;
    std::vector<std::uint32_t> pixels;
    bool operator==(const CServerCursor&) const = default;
};

CServerCursor ReadServerCursor(xcb_connection_t* connection)
{
    CServerCursor shown;
    std::unique_ptr<xcb_xfixes_get_cursor_image_reply_t, decltype(&std::free)> reply(
        xcb_xfixes_get_cursor_image_reply(connection, xcb_xfixes_get_cursor_image(connection), nullptr), &std::free);
    if (reply == nullptr)
        return shown;
    shown.width = reply->width;
    shown.height = reply->height;
    shown.xhot = reply->xhot;
    shown.yhot = reply->yhot;
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    shown.pixels.assign(pixels, pixels + xcb_xfixes_get_cursor_image_cursor_image_length(reply.get()));
    return shown;
}

// The cursor kinds a widget may set, the shape the presenter shows for it, and whether the server
// then shows the same cursor as over a widget of the arrow.
struct CCursorCase
{
    int kind;
    ECursorShape shape;
    bool arrow;
};

class X11CursorTest : public X11PresenterTest, public ::testing::WithParamInterface<CCursorCase>
{
protected:
    void SetUp() override
    {
        X11PresenterTest::SetUp();
        std::unique_ptr<xcb_xfixes_query_version_reply_t, decltype(&std::free)> version(
            xcb_xfixes_query_version_reply(m_Client->Get(), xcb_xfixes_query_version(m_Client->Get(), 4, 0), nullptr),
            &std::free);
        ASSERT_NE(version, nullptr) << "the X server has no XFixes";
    }

    // Moves the pointer over a point of the window and waits until the presenter showed the
    // desktop's cursor shape.
    void Hover(int x, int y, ECursorShape shape)
    {
        m_Client->MovePointer(ScreenX(x), ScreenY(y));
        m_Client->Sync();
        EXPECT_TRUE(PumpUntil(
            [&] { return m_Desktop->GetCursorShape() == shape && m_Presenter->GetShownCursorShape() == shape; }));
    }
    // Whether the server comes to show the arrow's cursor (or, for false, another one).
    bool ServerShowsArrow(const CServerCursor& arrow, bool expected)
    {
        PumpUntil([&] { return (ReadServerCursor(m_Client->Get()) == arrow) == expected; }, 2000);
        return ReadServerCursor(m_Client->Get()) == arrow;
    }
};

TEST_P(X11CursorTest, FollowsTheWidgetUnderThePointer)
{
    // View A shows the arrow (kind 0), view B the case's kind.
    CCursorOwner arrowOwner(*m_Desktop, 0);
    CCursorOwner caseOwner(*m_Desktop, GetParam().kind);
    CDesktopView* a = m_Window->GetContentView()->GetSubviews()[0];
    CDesktopView* b = m_Window->GetContentView()->GetSubviews()[1];
    a->SetOwner(&arrowOwner);
    b->SetOwner(&caseOwner);
    WaitUntilShown(*m_Window);
    // The arrow as the server draws it: the glyph cursor of the presenter, not the root's cross.
    Hover(30, 30, ECursorShape::Arrow);
    CServerCursor arrow;
    PumpUntil([&] {
        arrow = ReadServerCursor(m_Client->Get());
        return arrow.width == 10 && arrow.height == 16;
    });
    ASSERT_GT(arrow.width, 0);
    Hover(140, 40, GetParam().shape);
    EXPECT_EQ(ServerShowsArrow(arrow, GetParam().arrow), GetParam().arrow);
    // Back over A: the arrow again.
    Hover(30, 30, ECursorShape::Arrow);
    EXPECT_TRUE(ServerShowsArrow(arrow, true));
    a->SetOwner(&Owner("A"));
    b->SetOwner(&Owner("B"));
}

const CCursorCase kCursorCases[] = {
    {1, ECursorShape::PointingHand, false}, {2, ECursorShape::Crosshair, false},
    {3, ECursorShape::Arrow, true},         {5, ECursorShape::ResizeLeftRight, false},
    {7, ECursorShape::ResizeUpDown, false}, {8, ECursorShape::Arrow, true},
    {9, ECursorShape::Arrow, true},         {10, ECursorShape::NotAllowed, false},
    {11, ECursorShape::Arrow, true},        {12, ECursorShape::IBeam, false},
    {13, ECursorShape::OpenHand, false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, X11CursorTest, ::testing::ValuesIn(kCursorCases),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
