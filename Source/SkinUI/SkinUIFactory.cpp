/*
 * Reads one skin document in two passes on the parser it is given and builds the skin model and
 * the widget tree from it. The pre-pass registers open handlers only for the elements that name
 * model objects. The main pass registers the SKIN element's handlers and then every row of the
 * language table. In that table, each element that builds widgets is wrapped so that it is charged
 * to the window's widget budget before its handler runs. m_PreParsed is shared by both passes:
 * ParseSkin runs the pre-pass itself unless one has succeeded since the last main pass. Each pass
 * attaches the window's repeat budget to the parser and detaches it again after the parse.
 */
#include "SkinUI/SkinUIFactory.h"

#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinCollections.h"
#include "SkinUI/SkinLoadBudget.h"
#include "SkinUI/SkinWindowInterfaces.h"

#include <cstring>

namespace Zephal::SkinEngine {

using Core::IMessageLog;

namespace {

using CHandlerMember = bool (CSkinUIElementsHandler::*)(const Containers::IConstNamedAttributes&);

// The open handler of an element that builds something: it runs only while the window's budget of
// widgets has room. Past it the parser leaves the element out with all it holds (its close handler
// does not run) and the load goes on, the budget having reported it once.
class CBudgetedOpenCommand : public CSkinParser::COpenHandler
{
public:
    // Only a reference to the handler is stored, so the handler must outlive the parser's use of
    // this command.
    CBudgetedOpenCommand(CSkinUIElementsHandler& handler, CHandlerMember member) : m_Handler(handler), m_Member(member)
    {
    }
    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        // The charge always comes first, so an element is counted even when its member then fails.
        // When the charge is refused, the command answers true without calling the member, so the
        // refusal does not fail the parse. Otherwise the command answers the member's result.
        return !m_Handler.ChargeWidget() || (m_Handler.*m_Member)(attributes);
    }

private:
    // Not owned; the member pointer below is called on this object.
    CSkinUIElementsHandler& m_Handler;
    // One of the handler's open members, taken from a row of the element table.
    CHandlerMember m_Member;
};

// Elements that build nothing a window keeps per element: fonts are shared, collections count
// their items in the budget of repeated items.
bool BuildsWidgets(const char* name)
{
    // Exact, case-sensitive comparison: "FOREACH" gives false, while "TEXT", "COLUMN" and any name
    // not in this list give true, so they are charged.
    for (const char* other : {"LOAD_FONT", "COLLECTION", "FOREACH"})
        if (std::strcmp(name, other) == 0)
            return false;
    return true;
}

}  // namespace

// Registers a member of the handler that takes the element's attributes as the element's open handler.
void RegisterUIStartElementHandler(CSkinParser& parser, const char* name, CSkinUIElementsHandler& handler,
                                   CHandlerMember member)
{
    // The handler is passed by address and the member is called on it with the element's
    // attributes, so the handler must stay alive while the parser can call this command.
    parser.RegisterStartElementHandler(
        name, new Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Containers::IConstNamedAttributes&>(
                  &handler, member));
}

// Registers a member of the handler without argument as the element's close handler.
void RegisterUIEndElementHandler(CSkinParser& parser, const char* name, CSkinUIElementsHandler& handler,
                                 bool (CSkinUIElementsHandler::*member)())
{
    // The close command takes no attributes and answers the member's result.
    parser.RegisterEndElementHandler(name, new Core::TReturnCommand<CSkinUIElementsHandler, bool>(&handler, member));
}

// The window is dereferenced in the initializer list and the parser in RegisterRootHandlers, so
// neither may be null; a null log only silences messages.
CSkinUIFactory::CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                               GUI::CResourcesManager* resources)
    : m_Log(log), m_Parser(parser), m_Window(window), m_Handler(log, parser, window->GetSkinUI(), resources, nullptr)
{
    // The root state is set to the default before the SKIN handlers are registered, so the parser
    // can call them from the start.
    Reset();
    RegisterRootHandlers();
}

CSkinUIFactory::~CSkinUIFactory()
{
    Reset();
}

void CSkinUIFactory::Log(int type, const char* text)
{
    // With no log the text is dropped; the third argument is always 0.
    if (m_Log != nullptr)
        m_Log->Log(type, text, 0);
}

void CSkinUIFactory::Reset()
{
    // The root state is replaced before the handler's own Reset runs, so that Reset starts from
    // the default state.
    m_Handler.SetHandlerState(CSkinUIElementsHandler::CHandlerState());
    m_Handler.Reset();
    // Both flags start false for the next load. m_PreParsed is left alone, so a pre-pass that
    // succeeded before a Reset still spares ParseSkin from running it again.
    m_RootLightWidgetPushed = false;
    m_SurfacesRefused = false;
}

void CSkinUIFactory::SetRootElementHandlers(CRootOpen open, CRootClose close)
{
    m_RootOpen = std::move(open);
    m_RootClose = std::move(close);
}

// --- Passes ------------------------------------------------------------------------------------------

bool CSkinUIFactory::PreParseModel(const char* path)
{
    // Set before the parse so that IsPreParsed answers true while the pre-pass handlers run; the
    // parse result replaces it below.
    m_PreParsed = true;
    // The root state's font is the system's, found before the skin adds fonts of its own.
    m_Handler.GetHandlerState().GetFont();
    m_Parser->Reset();
    m_Parser->SetRootElementName("SKIN");
    // Only the pre-pass rows are registered, so layout elements and the other unregistered names
    // would otherwise be reported as unknown.
    m_Parser->SetReportUnknownTags(false);
    // The pre-pass makes the copies the main pass will make again: each pass has the budget in full.
    UseRepeatBudget();
    Log(IMessageLog::kInformation, "Pre-Parsing the model...");
    RegisterPreParseHandlers(m_Handler);
    // The model's variables are applied before each pass parses.
    m_Handler.GetModelFactory().ApplyVariables();
    m_PreParsed = m_Parser->Parse(path);
    // The budget is detached whether the parse succeeded or not, so later use of the parser is not
    // charged to this window.
    m_Parser->SetRepeatBudget(nullptr);
    return m_PreParsed;
}

// Without a skin UI the budget is not attached here, and the pass runs with whatever repeat budget
// the parser already has.
void CSkinUIFactory::UseRepeatBudget()
{
    ISkinUI* skinUI = m_Window->GetSkinUI();
    if (skinUI == nullptr)
        return;
    CSkinLoadBudget& budget = skinUI->GetLoadBudget();
    budget.SetLog(m_Log);
    budget.StartRepeatPass();
    m_Parser->SetRepeatBudget(&budget);
}

bool CSkinUIFactory::ParseSkin(const char* path)
{
    // On a first call m_PreParsed is false, so the pre-pass runs on the same path. If it fails,
    // the main pass is skipped and control goes straight to the error. After a successful
    // pre-pass, the main pass runs at once.
    if (m_PreParsed || PreParseModel(path)) {
        Log(IMessageLog::kInformation, "Parsing the skin...");
        m_Parser->Reset();
        m_Parser->SetRootElementName("SKIN");
        UseRepeatBudget();
        // Runs after the parser reset, so that the SKIN handlers and the main-pass rows are the
        // ones called for names the pre-pass also registered.
        RegisterRootHandlers();
        m_Handler.GetModelFactory().ApplyVariables();
        const bool parsed = m_Parser->Parse(path);
        m_Parser->SetRepeatBudget(nullptr);
        // The flag is cleared on success and on failure alike, so the next ParseSkin runs the
        // pre-pass again.
        if (parsed) {
            m_PreParsed = false;
            return true;
        }
    }
    // Logged both for a failed pre-pass and for a failed main pass.
    Log(IMessageLog::kError, "Fatal error: skin parsing failed");
    m_PreParsed = false;
    return false;
}

bool CSkinUIFactory::BuildWidgets(CSkinUIElementsHandler& handler, const std::function<bool()>& mayOpen)
{
    // The link pass runs first and its failure does not stop building; its result only joins the
    // answer at the end.
    const bool linked = handler.GetModelFactory().OnModelElementEnd();
    // Without a root group (a handler used outside SKIN or a collection) there is no layout to start.
    // A collection item builds inside its group's resize, which switched the group off already:
    // switching it off again would walk every earlier item's cells once per item.
    if (Layout::IGroupLayoutCell* group = handler.GetHandlerState().group;
        group != nullptr && (handler.GetBuildFlag() || group->IsActive()))
        group->SetActive(handler.GetBuildFlag());
    handler.Log(IMessageLog::kInformation, "Building widgets...");
    // An empty mayOpen counts as yes. A given mayOpen is called exactly once, after the group's
    // activation above.
    const bool open = !mayOpen || mayOpen();
    if (open)
        handler.RunOpenCommands();
    else
        handler.DiscardOpenCommands();
    // Items built from now on open their widgets through their own lists.
    ReleaseItemFactories(handler);
    // Both must hold. For example, a failed link with views opened still answers false.
    return linked && open;
}

// --- Registration --------------------------------------------------------------------------------------

void CSkinUIFactory::RegisterRootHandlers()
{
    // The SKIN handlers call this factory, not the elements handler, which is why they are
    // registered apart from the rows.
    m_Parser->RegisterStartElementHandler("SKIN", new Core::TArgReturnCommand<CSkinUIFactory, bool, const Attributes&>(
                                                      this, &CSkinUIFactory::OnSkinElement));
    m_Parser->RegisterEndElementHandler(
        "SKIN", new Core::TReturnCommand<CSkinUIFactory, bool>(this, &CSkinUIFactory::OnSkinElementEnd));
    RegisterElementHandlers(m_Handler);
}

void CSkinUIFactory::RegisterElementHandlers(CSkinUIElementsHandler& handler)
{
    // The model's handlers are registered before the language rows.
    handler.GetModelFactory().RegisterParseHandlers();
    // The rows of the SKIN language's elements, in the language table's order; elements the
    // language adds later take their places among these rows as they are built.
    using H = CSkinUIElementsHandler;
    // One row of the table; a null close member registers no close handler.
    struct CRow
    {
        const char* name;
        bool (H::*open)(const Attributes&);
        bool (H::*close)();
    };
    // Only LOAD_FONT has no close handler here. Several widget rows share OnWidgetElementEnd, and
    // the 3D objects share On3DObjectElementEnd.
    const CRow rows[] = {
        {"LOAD_FONT", &H::OnLoadFontElement, nullptr},
        {"COLUMN", &H::OnColumnElement, &H::OnColumnElementEnd},
        {"ROW", &H::OnRowElement, &H::OnRowElementEnd},
        {"CELL", &H::OnCellElement, &H::OnCellElementEnd},
        {"LAYER_STACK", &H::OnLayerStackElement, &H::OnLayerStackElementEnd},
        {"TABLE", &H::OnTableElement, &H::OnTableElementEnd},
        {"TABLE_ROW", &H::OnTableRowElement, &H::OnTableRowElementEnd},
        {"IMAGE_GROUP_BOX", &H::OnImageGroupBoxElement, &H::OnWidgetElementEnd},
        {"TEXT", &H::OnTextElement, &H::OnWidgetElementEnd},
        {"TEXT_FIELD", &H::OnTextFieldElement, &H::OnWidgetElementEnd},
        {"TEXT_EDIT_BOX", &H::OnTextEditBoxElement, &H::OnWidgetElementEnd},
        {"IMAGE", &H::OnImageElement, &H::OnWidgetElementEnd},
        {"IMAGE_PARAM_BUTTON", &H::OnImageParamButtonElement, &H::OnWidgetElementEnd},
        {"IMAGE_PARAM_TOGGLE_SWITCH", &H::OnImageParamToggleSwitchElement, &H::OnWidgetElementEnd},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", &H::OnInvisibleParamToggleSwitchElement, &H::OnWidgetElementEnd},
        {"IMAGE_PARAM_SLIDER", &H::OnImageParamSliderElement, &H::OnWidgetElementEnd},
        {"IMAGE_PARAM_METER", &H::OnImageParamMeterElement, &H::OnWidgetElementEnd},
        {"IMAGE_PARAM_LINEAR_METER", &H::OnImageParamLinearMeterElement, &H::OnWidgetElementEnd},
        {"IMAGE_PARAM_KNOB", &H::OnImageParamKnobElement, &H::OnWidgetElementEnd},
        {"IMAGE_PARAM_MENU_BUTTON", &H::OnImageParamMenuButtonElement, &H::OnWidgetElementEnd},
        {"INVISIBLE_PARAM_MENU_BUTTON", &H::OnInvisibleParamMenuButtonElement, &H::OnWidgetElementEnd},
        {"XYZ_PARAM_SCRATCH_PAD", &H::OnXYZParamScratchPadElement, &H::OnWidgetElementEnd},
        {"XYZ_IMAGE_PARAM_JOYSTICK", &H::OnXYZImageParamJoystickElement, &H::OnWidgetElementEnd},
        {"XY_PARAM_PAD", &H::OnXYParamPadElement, &H::OnWidgetElementEnd},
        {"XY_ZOOM_SELECT_PAD", &H::OnXYZoomSelectPadElement, &H::OnWidgetElementEnd},
        {"PARAM_TEXT", &H::OnParamTextElement, &H::OnWidgetElementEnd},
        {"PARAM_TEXT_EDIT_BOX", &H::OnParamTextEditBoxElement, &H::OnWidgetElementEnd},
        {"INVISIBLE_PARAM_BUTTON", &H::OnInvisibleParamButtonElement, &H::OnWidgetElementEnd},
        {"PARAM_TEXT_CONTROL", &H::OnParamTextControlElement, &H::OnWidgetElementEnd},
        {"PARAM_TOOLTIP", &H::OnParamTooltipElement, &H::OnParamTooltipElementEnd},
        {"TOOLTIP", &H::OnTooltipElement, &H::OnTooltipElementEnd},
        {"RULER", &H::OnRulerElement, &H::OnWidgetElementEnd},
        {"COLOR_SCALE", &H::OnColorScaleElement, &H::OnWidgetElementEnd},
        {"GRID", &H::OnGridElement, &H::OnWidgetElementEnd},
        {"CURVE_GRAPH", &H::OnCurveGraphElement, &H::OnWidgetElementEnd},
        {"XY_CURVES_GRAPH", &H::OnXYCurvesGraphElement, &H::OnWidgetElementEnd},
        {"CURVE_GRID", &H::OnCurveGridElement, &H::OnWidgetElementEnd},
        {"CURVE_XSCALE", &H::OnCurveXScaleElement, &H::OnWidgetElementEnd},
        {"CURVE_YSCALE", &H::OnCurveYScaleElement, &H::OnWidgetElementEnd},
        {"SURFACE_COLORMAP_2DPLOT", &H::OnSurfaceColormap2DPlotElement, &H::OnWidgetElementEnd},
        {"IMAGE_ACTION_BUTTON", &H::OnImageActionButtonElement, &H::OnWidgetElementEnd},
        {"INVISIBLE_ACTION_BUTTON", &H::OnInvisibleActionButtonElement, &H::OnWidgetElementEnd},
        {"VIEW_3D", &H::OnView3DElement, &H::OnView3DElementEnd},
        {"XY_CURVES_3D", &H::OnXYCurves3DElement, &H::On3DObjectElementEnd},
        {"COLOR_SURFACE_3D", &H::OnColorSurface3DElement, &H::On3DObjectElementEnd},
        {"GRID_3D", &H::OnGrid3DElement, &H::On3DObjectElementEnd},
        {"COLLECTION", &H::OnCollectionElement, &H::OnCollectionElementEnd},
        {"FOREACH", &H::OnForEachElement, &H::OnForEachElementEnd},
    };
    // A handler without a parser gets no rows registered, but the added elements below are still
    // registered.
    if (CSkinParser* parser = handler.GetParser()) {
        for (const CRow& row : rows) {
            // LOAD_FONT, COLLECTION and FOREACH open without a charge; every other row is wrapped
            // in the budgeted command.
            if (BuildsWidgets(row.name))
                parser->RegisterStartElementHandler(row.name, new CBudgetedOpenCommand(handler, row.open));
            else
                RegisterUIStartElementHandler(*parser, row.name, handler, row.open);
            if (row.close != nullptr)
                RegisterUIEndElementHandler(*parser, row.name, handler, row.close);
        }
    }
    // Runs after the table rows.
    handler.RegisterAddedElements();
}

void CSkinUIFactory::RegisterPreParseHandlers(CSkinUIElementsHandler& handler)
{
    handler.GetModelFactory().RegisterPreParseHandlers();
    // Unlike RegisterElementHandlers, this needs the handler to have a parser.
    CSkinParser& parser = *handler.GetParser();
    // Open handlers only, with no close members. Several names share one pre-pass member; for
    // example, the four text elements all use OnPreTextElement.
    const auto rows = {
        std::pair{"TEXT", &CSkinUIElementsHandler::OnPreTextElement},
        std::pair{"TEXT_FIELD", &CSkinUIElementsHandler::OnPreTextElement},
        std::pair{"TEXT_EDIT_BOX", &CSkinUIElementsHandler::OnPreTextElement},
        std::pair{"TOOLTIP", &CSkinUIElementsHandler::OnPreTextElement},
        std::pair{"IMAGE_PARAM_BUTTON", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"IMAGE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"INVISIBLE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"IMAGE_PARAM_SLIDER", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"IMAGE_PARAM_METER", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"IMAGE_PARAM_LINEAR_METER", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"IMAGE_PARAM_KNOB", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"IMAGE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"INVISIBLE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"PARAM_TEXT", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"PARAM_TEXT_EDIT_BOX", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"INVISIBLE_PARAM_BUTTON", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"PARAM_TEXT_CONTROL", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"PARAM_TOOLTIP", &CSkinUIElementsHandler::OnPreParamWidgetElement},
        std::pair{"XYZ_PARAM_SCRATCH_PAD", &CSkinUIElementsHandler::OnPreXYZParamWidgetElement},
        std::pair{"XYZ_IMAGE_PARAM_JOYSTICK", &CSkinUIElementsHandler::OnPreXYZParamWidgetElement},
        std::pair{"XY_PARAM_PAD", &CSkinUIElementsHandler::OnPreXYZParamWidgetElement},
        std::pair{"XY_ZOOM_SELECT_PAD", &CSkinUIElementsHandler::OnPreXYZoomSelectPadElement},
        std::pair{"COLOR_SCALE", &CSkinUIElementsHandler::OnPreScaleElement},
        std::pair{"RULER", &CSkinUIElementsHandler::OnPreScaleElement},
        std::pair{"GRID", &CSkinUIElementsHandler::OnPreGridElement},
        std::pair{"GRID_3D", &CSkinUIElementsHandler::OnPreGridElement},
        std::pair{"CURVE_GRAPH", &CSkinUIElementsHandler::OnPreCurveWidgetElement},
        std::pair{"CURVE_GRID", &CSkinUIElementsHandler::OnPreCurveWidgetElement},
        std::pair{"CURVE_XSCALE", &CSkinUIElementsHandler::OnPreCurveWidgetElement},
        std::pair{"CURVE_YSCALE", &CSkinUIElementsHandler::OnPreCurveWidgetElement},
        std::pair{"XY_CURVES_GRAPH", &CSkinUIElementsHandler::OnPreXYCurves3DElement},
        std::pair{"SURFACE_COLORMAP_2DPLOT", &CSkinUIElementsHandler::OnPreSurfaceWidgetElement},
        std::pair{"COLOR_SURFACE_3D", &CSkinUIElementsHandler::OnPreSurfaceWidgetElement},
        std::pair{"IMAGE_ACTION_BUTTON", &CSkinUIElementsHandler::OnPreActionButtonElement},
        std::pair{"INVISIBLE_ACTION_BUTTON", &CSkinUIElementsHandler::OnPreActionButtonElement},
        std::pair{"XY_CURVES_3D", &CSkinUIElementsHandler::OnPreXYCurves3DElement},
        std::pair{"VIEW_3D", &CSkinUIElementsHandler::OnPreView3DElement},
    };
    // These are registered without the budget wrapper, so the pre-pass charges no widgets.
    // COLLECTION, FOREACH and the layout elements get no pre-pass handler.
    for (const auto& [name, member] : rows)
        RegisterUIStartElementHandler(parser, name, handler, member);
}

}  // namespace Zephal::SkinEngine
