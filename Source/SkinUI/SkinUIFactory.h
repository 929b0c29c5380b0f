#pragma once

#include "Core/MessageLog.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <functional>

namespace Zephal::SkinEngine {

class CSkinParser;
class ISkinWindow;

// Register a member of the handler as an element's open handler (given the element's attributes) or
// close handler; a name registered again replaces the older handler.
void RegisterUIStartElementHandler(CSkinParser& parser, const char* name, CSkinUIElementsHandler& handler,
                                   bool (CSkinUIElementsHandler::*member)(const Containers::IConstNamedAttributes&));
void RegisterUIEndElementHandler(CSkinParser& parser, const char* name, CSkinUIElementsHandler& handler,
                                 bool (CSkinUIElementsHandler::*member)());

// Turns one skin document into a skin model and a widget tree with the window's parser: a pre-pass
// that only records the model identifiers the skin names, then the main pass that builds the model
// and the widgets. Used on the thread that loads the skin (the main thread); nothing locks.
class CSkinUIFactory
{
public:
    using Attributes = Containers::IConstNamedAttributes;
    // The SKIN element's handlers, given by the layer that builds the root element.
    using CRootOpen = std::function<bool(CSkinUIFactory&, const Attributes&)>;
    using CRootClose = std::function<bool(CSkinUIFactory&)>;

    // None is owned.
    CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* window, GUI::CResourcesManager* resources);
    CSkinUIFactory(const CSkinUIFactory&) = delete;
    CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;
    ~CSkinUIFactory();

    // The pre-pass: only the identifiers the skin's elements name are recorded (as the skin model's
    // exposure requests).
    bool PreParseModel(const char* path);
    // The main pass, preceded by the pre-pass when it has not run since the last main pass.
    bool ParseSkin(const char* path);
    // The root state becomes a default one, then the handler is reset.
    void Reset();
    void RegisterRootHandlers();
    void SetRootElementHandlers(CRootOpen open, CRootClose close);

    // The link pass of the handler's model factory, activation of the root group and the deferred
    // opening of native views, unless mayOpen (given) answers false once the layout is done, when
    // the views are left unopened; answers the link pass's result and mayOpen's.
    static bool BuildWidgets(CSkinUIElementsHandler& handler, const std::function<bool()>& mayOpen = {});
    // The main-pass handlers: the model's, then the SKIN language's rows in table order, then the
    // elements added to the handler.
    static void RegisterElementHandlers(CSkinUIElementsHandler& handler);
    // The pass-1 handlers: the model's, then the 37 elements of the SKIN language that name model
    // objects.
    static void RegisterPreParseHandlers(CSkinUIElementsHandler& handler);

    CSkinUIElementsHandler& GetHandler() { return m_Handler; }
    ISkinWindow& GetWindow() const { return *m_Window; }
    bool IsPreParsed() const { return m_PreParsed; }
    void SetRootLightWidgetPushed(bool pushed) { m_RootLightWidgetPushed = pushed; }
    bool IsRootLightWidgetPushed() const { return m_RootLightWidgetPushed; }

private:
    void Log(int type, const char* text);
    // The parser charges its REPEAT copies to the window's budget, from a full budget.
    void UseRepeatBudget();
    bool OnSkinElement(const Attributes& attributes);
    bool OnSkinElementEnd();
    // Texts, report switches and refresh priority of the window.
    void ConfigureWindow(const Attributes& attributes);
    // "window.opacity" and "window.loaded", when the skin refers to them.
    bool PublishWindowProperties();
    // The window's surfaces counted in its budget (SkinSurfaces.h): reserved for the size the SKIN
    // element gives, then charged once the widgets are laid out. False, with an error that refuses
    // the skin, past the budget; a reservation refused takes what the budget has left, so that no
    // picture is decoded for the window, and is the only report.
    bool ReserveWindowSurfaces(const Core::C2DSize& size);
    bool ChargeWindowSurfaces();

    Core::IMessageLog* m_Log;
    CSkinParser* m_Parser;
    bool m_PreParsed = false;
    ISkinWindow* m_Window;
    bool m_RootLightWidgetPushed = false;
    bool m_SurfacesRefused = false;
    CSkinUIElementsHandler m_Handler;
    CRootOpen m_RootOpen;
    CRootClose m_RootClose;
};

}  // namespace Zephal::SkinEngine
