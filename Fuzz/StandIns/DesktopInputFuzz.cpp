// Feeds the headless desktop's scripted input to a window of native controls (a button, a check
// box, a pop-up list, a text field) and to pop-up menus: presses, releases, drags and wheel turns at
// any coordinates, keys, typed UTF-8, clicks and choices at any index, controls disabled, hidden,
// removed or destroyed (also from inside their own listener), menus answered with any index,
// dismissed or destroyed while shown, and any bytes on the clipboard and the primary selection for
// the field to paste. Nothing may fault, leak or hang.
#include "Core/Command.h"
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <string>

using namespace Zephal;

// The leak checker's switches, when the target runs under it.
extern "C" __attribute__((weak)) void __lsan_disable();
extern "C" __attribute__((weak)) void __lsan_enable();

namespace {

class CReader
{
public:
    CReader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool AtEnd() const { return m_Position >= m_Size; }
    std::uint8_t Byte() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
    std::int32_t Int()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return static_cast<std::int32_t>(value);
    }
    // Mostly coordinates in and around the window, sometimes anything.
    int Coordinate() { return (Byte() & 0x80) != 0 ? Int() : int(Byte()) - 20; }
    // Mostly small indexes (-2 .. 9), sometimes anything.
    int Index() { return (Byte() & 0x40) != 0 ? Int() : int(Byte() % 12) - 2; }
    // A short text of the input's bytes, invalid UTF-8 included.
    std::string Text()
    {
        std::string text;
        for (int length = Byte() % 12; length > 0; --length)
            text += static_cast<char>(Byte());
        return text;
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Position = 0;
};

// The desktop, its loop and the shown window, made once for every input: making a desktop and the
// text field's fonts again for each input would leave the target at a few inputs a second. Each
// input starts from the same state: no control, no menu, the window shown and key, no modifier.
class CDesktopFixture
{
public:
    CDesktopFixture() : m_Loop(std::make_shared<Desktop::CRunLoop>())
    {
        m_Loop->SetClock(&m_Clock);
        m_Desktop = std::make_unique<Desktop::CDesktop>(m_Loop);
        m_Desktop->HoldDisplayPasses(true);
        m_Window = Desktop::CDesktopWindow::Create({0, 0, 240, 160}, m_Desktop.get());
    }
    ~CDesktopFixture()
    {
        m_Window->Release();
        m_Desktop.reset();
    }

    // Made on the first input, with a text field drawn once: Fontconfig's and Cairo's caches are
    // filled then, while the leak checker looks away (Fontconfig keeps some of its pointers where the
    // checker cannot follow them), and stay for the process.
    static CDesktopFixture& Get()
    {
        static CDesktopFixture* fixture = nullptr;
        if (fixture == nullptr) {
            if (__lsan_disable != nullptr)
                __lsan_disable();
            static CDesktopFixture made;
            made.DrawTextOnce();
            fixture = &made;
            if (__lsan_enable != nullptr)
                __lsan_enable();
        }
        return *fixture;
    }
    void StartInput()
    {
        // A destroyed control's view stays in its superview, which holds it: the views of the last
        // input go, else the window gathers thousands and every pass walks them all.
        Desktop::CDesktopView& content = *m_Window->GetContentView();
        while (!content.GetSubviews().empty())
            content.GetSubviews().back()->RemoveFromSuperview();
        m_Window->SetFrame({0, 0, 240, 160});
        m_Window->Show(true);
        m_Desktop->PostModifiers(0);
        m_Desktop->PostKeyWindow(m_Window);
        for (int i = 0; i < 50 && m_Loop->GetPendingCallCount() != 0; ++i)
            m_Loop->RunOnce();
    }

    void DrawTextOnce()
    {
        m_Window->Show(true);
        Desktop::CDesktopTextField field(Core::C2DRectangle{100, 50, 75, 23});
        field.SetText("Text 0123");
        m_Window->GetContentView()->AddSubview(&field.GetView());
        m_Window->Display();
        field.GetView().RemoveFromSuperview();
    }

    Desktop::CRunLoop& GetLoop() { return *m_Loop; }
    Desktop::CDesktop& GetDesktop() { return *m_Desktop; }
    Desktop::CDesktopWindow* GetWindow() { return m_Window; }

private:
    Desktop::CManualClock m_Clock;
    std::shared_ptr<Desktop::CRunLoop> m_Loop;
    std::unique_ptr<Desktop::CDesktop> m_Desktop;
    Desktop::CDesktopWindow* m_Window = nullptr;
};

class CScript : public Desktop::IControlListener, public Desktop::IMenuTarget
{
public:
    CScript(CReader& reader, CDesktopFixture& fixture)
        : m_Reader(reader), m_Loop(&fixture.GetLoop()), m_Desktop(&fixture.GetDesktop()), m_Window(fixture.GetWindow())
    {
        fixture.StartInput();
        Desktop::CMenuScript::ForThisThread().Clear();
        // Menus shown without a queued answer take one from the input, or stay open a pass.
        Desktop::CMenuScript::ForThisThread().SetChooser([this](const Desktop::CDesktopMenu&) {
            const std::uint8_t choice = m_Reader.Byte();
            return choice % 5 == 0 ? Desktop::CMenuScript::kNotYet : m_Reader.Index();
        });
        MakeControls();
    }
    ~CScript()
    {
        DestroyControls();
        m_Menu.reset();
        Desktop::CMenuScript::ForThisThread().Clear();
        Pump();
    }

    // The loop's passes do not draw (drawing after every batch of events held the target at a few
    // dozen inputs a second); the windows are drawn now and then when the input asks, and at its end.
    void Run()
    {
        for (int steps = 0; steps < 300 && !m_Reader.AtEnd(); ++steps) {
            Step(m_Reader.Byte() % 17);
            const std::uint8_t pass = m_Reader.Byte();
            if (pass % 3 == 0)
                Pump();
            if (pass % 48 == 0)
                m_Desktop->Display();
        }
        Pump();
        m_Desktop->Display();
    }

    // A listener may destroy the control that calls it, or the menu being shown.
    void OnControlClicked(Desktop::CDesktopControl&) override { MaybeDestroyFromInside(); }
    void OnItemChosen(Desktop::CDesktopPopUpList&, int) override { MaybeDestroyFromInside(); }
    void OnTextChanged(Desktop::CDesktopTextField&) override { MaybeDestroyFromInside(); }
    void OnTextEndEditing(Desktop::CDesktopTextField&) override { MaybeDestroyFromInside(); }
    void OnMenuItemChosen(Desktop::CDesktopMenu&, int) override
    {
        if (m_Reader.Byte() % 4 == 0)
            m_Menu.reset();
    }

private:
    void MakeControls()
    {
        m_Button = std::make_unique<Desktop::CDesktopButton>(Core::C2DRectangle{10, 10, 80, 25});
        m_CheckBox = std::make_unique<Desktop::CDesktopCheckBox>(Core::C2DRectangle{100, 10, 18, 18});
        m_List = std::make_unique<Desktop::CDesktopPopUpList>(Core::C2DRectangle{10, 50, 80, 25});
        m_Field = std::make_unique<Desktop::CDesktopTextField>(Core::C2DRectangle{100, 50, 75, 23});
        for (int i = m_Reader.Byte() % 6; i > 0; --i)
            m_List->AddItem(m_Reader.Text().c_str());
        m_Field->SetText(m_Reader.Text().c_str());
        m_Button->SetTitle(m_Reader.Text().c_str());
        Desktop::CDesktopControl* const controls[] = {m_Button.get(), m_CheckBox.get(), m_List.get(), m_Field.get()};
        for (Desktop::CDesktopControl* control : controls) {
            control->SetListener(this);
            m_Window->GetContentView()->AddSubview(&control->GetView());
        }
        if ((m_Reader.Byte() & 1) != 0)
            m_Window->SetDefaultButton(m_Button.get());
    }
    void DestroyControls()
    {
        m_Button.reset();
        m_CheckBox.reset();
        m_List.reset();
        m_Field.reset();
    }
    Desktop::CDesktopControl* Pick()
    {
        Desktop::CDesktopControl* picked[] = {m_Button.get(), m_CheckBox.get(), m_List.get(), m_Field.get()};
        return picked[m_Reader.Byte() % 4];
    }
    void MaybeDestroyFromInside()
    {
        switch (m_Reader.Byte() % 8) {
        case 0:
            DestroyControls();
            break;
        case 1:
            m_Menu.reset();
            break;
        default:
            break;
        }
    }
    void Pump()
    {
        for (int i = 0; i < 50 && m_Loop->GetPendingCallCount() != 0; ++i)
            m_Loop->RunOnce();
        m_Loop->RunOnce();
    }
    Core::C2DPoint Point()
    {
        const int x = m_Reader.Coordinate();
        return {x, m_Reader.Coordinate()};
    }
    Desktop::EMouseButton Button() { return static_cast<Desktop::EMouseButton>(m_Reader.Byte() % 3); }
    void ShowMenu()
    {
        if (m_Menu == nullptr) {
            m_Menu = std::make_unique<Desktop::CDesktopMenu>(m_Reader.Text().c_str());
            m_Menu->SetTarget(this);
        }
        for (int i = m_Reader.Byte() % 5; i > 0; --i) {
            if ((m_Reader.Byte() & 3) == 0)
                m_Menu->AddSeparator();
            else
                m_Menu->AddItem(m_Reader.Text().c_str(), (m_Reader.Byte() & 1) != 0);
        }
        m_Menu->SetItemEnabled(m_Reader.Index(), (m_Reader.Byte() & 1) != 0);
        m_Menu->SetItemChecked(m_Reader.Index(), (m_Reader.Byte() & 1) != 0);
        if ((m_Reader.Byte() & 1) != 0)
            Desktop::CMenuScript::ForThisThread().QueueChoice(m_Reader.Index());
        m_Menu->Show(Point(), m_Desktop);
    }

    void Step(int kind)
    {
        Desktop::CDesktop& desk = *m_Desktop;
        switch (kind) {
        case 0:
            desk.PostMouseMove(*m_Window, Point());
            break;
        case 1: {
            const Core::C2DPoint point = Point();
            desk.PostMouseDown(*m_Window, point, Button(), m_Reader.Byte() % 4);
            break;
        }
        case 2: {
            const Core::C2DPoint point = Point();
            desk.PostMouseUp(*m_Window, point, Button(), m_Reader.Byte() % 4);
            break;
        }
        case 3: {
            const Core::C2DPoint point = Point();
            desk.PostWheel(*m_Window, point, double(m_Reader.Int()) / 16.0);
            break;
        }
        case 4: {
            const auto key = static_cast<Desktop::EKey>(m_Reader.Byte() % 31);
            const char32_t character = static_cast<char32_t>(m_Reader.Int());
            if ((m_Reader.Byte() & 1) != 0)
                desk.PostKeyDown(key, character);
            else
                desk.PostKeyUp(key, character);
            break;
        }
        case 5:
            desk.PostTyping(m_Reader.Text().c_str());
            break;
        case 6:
            desk.PostModifiers(m_Reader.Byte() & Desktop::kAllModifiers);
            break;
        case 7:
            if (Desktop::CDesktopControl* control = Pick())
                desk.PostClick(*control);
            break;
        case 8:
            if (m_List != nullptr)
                desk.PostChoose(*m_List, m_Reader.Index());
            break;
        case 9:
            if (Desktop::CDesktopControl* control = Pick())
                control->SetEnabled(!control->IsEnabled());
            break;
        case 10:
            if (Desktop::CDesktopControl* control = Pick())
                control->GetView().SetHidden((m_Reader.Byte() & 1) != 0);
            break;
        case 11:
            if (Desktop::CDesktopControl* control = Pick())
                control->GetView().RemoveFromSuperview();
            break;
        case 12:
            if (m_Button == nullptr)
                MakeControls();
            break;
        case 13:
            ShowMenu();
            break;
        case 14:
            desk.PostKeyWindow((m_Reader.Byte() & 1) != 0 ? m_Window : nullptr);
            break;
        case 15: {
            // What another program offers: the input's bytes, now and then repeated past what the
            // field takes.
            const std::string text = m_Reader.Text();
            std::string offered;
            for (int times = (m_Reader.Byte() & 1) != 0 ? 500 : 1; times > 0; --times)
                offered += text;
            const auto selection =
                (m_Reader.Byte() & 1) != 0 ? Desktop::ESelection::Clipboard : Desktop::ESelection::Primary;
            desk.SetSelectionText(selection, offered);
            break;
        }
        default:
            if (m_Field != nullptr)
                m_Field->SelectAll();
            break;
        }
    }

    CReader& m_Reader;
    Desktop::CRunLoop* m_Loop;
    Desktop::CDesktop* m_Desktop;
    Desktop::CDesktopWindow* m_Window;
    std::unique_ptr<Desktop::CDesktopButton> m_Button;
    std::unique_ptr<Desktop::CDesktopCheckBox> m_CheckBox;
    std::unique_ptr<Desktop::CDesktopPopUpList> m_List;
    std::unique_ptr<Desktop::CDesktopTextField> m_Field;
    std::unique_ptr<Desktop::CDesktopMenu> m_Menu;
};

// The text field draws its text through Cairo and Fontconfig, which keep process-wide caches until
// told to let go: they go when the process ends, after the desktop, so that the leak check finds
// nothing behind.
void ReleaseFontCaches()
{
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = std::atexit(ReleaseFontCaches) == 0;
    (void)registered;
    CReader reader(data, size);
    CScript script(reader, CDesktopFixture::Get());
    script.Run();
    return 0;
}
