/*
 * Holds the element handler's shared machinery: the handler state that records where in the
 * layout, and in which font and colour, the next element lands; the open list of deferred commands
 * that open native windows and widgets once the parse ends; the stacks of widgets, group cells,
 * tables and 3-D containers, each falling back to the root state when empty; and the requests that
 * queue a binding by id together with a clear command returning it to its placeholder. The
 * constructor resets everything and then registers the element handlers. Elements push while they
 * open and pop at their end, and RunOpenCommands runs the queued opens in the order they were
 * registered. Added elements and the first-pass handlers, which only record referenced ids and
 * exposure requests, feed the parser and the model factory.
 */
#include "SkinUI/SkinUIElementsHandler.h"

#include "Core/AttributeReaders.h"
#include "SkinParser/ConnectCommand.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinUIFactory.h"

#include <algorithm>

namespace Zephal::SkinEngine {

using Core::IMessageLog;

namespace {

// Connects a binding back to the placeholder object of its kind when the skin is cleared. Owns
// nothing.
template <class Target, class Source>
class TReconnectCommand : public Core::ICommand
{
public:
    using Method = void (Target::*)(Source&);

    // Holds raw pointers only, so the target and the placeholder must still exist when the skin's
    // clear runs Execute.
    TReconnectCommand(Target* target, Method method, Source* placeholder)
        : m_Target(target), m_Method(method), m_Placeholder(placeholder)
    {
    }
    // Calls the stored member on the target with the placeholder, for example
    // TIConnect<CParameter>::Connect(param placeholder).
    void Execute() override { (m_Target->*m_Method)(*m_Placeholder); }

private:
    Target* m_Target;
    Method m_Method;
    Source* m_Placeholder;
};

}  // namespace

// --- Handler state -----------------------------------------------------------------------------------

CSkinUIElementsHandler::CHandlerState::CHandlerState()
{
    // Every constructed state, new or copied, acquires its font manager once; assignment does not
    // acquire again.
    m_FontManager.Acquire();
}

Graphics::CSharedFont& CSkinUIElementsHandler::CHandlerState::GetFont() const
{
    // The font is made lazily on first use, even through this const accessor, so a state that
    // never asks for a font never builds one.
    if (m_Font == nullptr) {
        Graphics::CFontManager& manager = *Graphics::CFontManager::GetInstance();
        // Starts from the manager's default font but forces weight 400 and no underline; the
        // default's other properties are kept.
        m_Font = std::make_unique<Graphics::CSharedFont>(manager, manager.GetDefaultFont());
        m_Font->SetWeight(400);
        m_Font->SetUnderline(false);
    }
    return *m_Font;
}

namespace {

// A state's own copy of another's font, or none while the other has not made its font yet.
std::unique_ptr<Graphics::CSharedFont> CopyFont(const std::unique_ptr<Graphics::CSharedFont>& font)
{
    // A null font stays null, so the copy builds its own default on first use, just as the source
    // would have.
    return font != nullptr ? std::make_unique<Graphics::CSharedFont>(*font) : nullptr;
}

}  // namespace

// Copies every layout and style field; m_FontManager is not copied but acquired anew below.
CSkinUIElementsHandler::CHandlerState::CHandlerState(const CHandlerState& other)
    : group(other.group), groupInsertionPoint(other.groupInsertionPoint), table(other.table), tableRow(other.tableRow),
      root(other.root), lastClosed(other.lastClosed), container3D(other.container3D), textColor(other.textColor),
      lightMode(other.lightMode)
{
    m_FontManager.Acquire();
    m_Font = CopyFont(other.m_Font);
}

CSkinUIElementsHandler::CHandlerState& CSkinUIElementsHandler::CHandlerState::operator=(const CHandlerState& other)
{
    if (this == &other)
        return *this;
    group = other.group;
    groupInsertionPoint = other.groupInsertionPoint;
    table = other.table;
    tableRow = other.tableRow;
    root = other.root;
    lastClosed = other.lastClosed;
    container3D = other.container3D;
    textColor = other.textColor;
    lightMode = other.lightMode;
    // m_FontManager is left as it is: this object already acquired it when it was constructed.
    m_Font = CopyFont(other.m_Font);
    return *this;
}

CSkinUIElementsHandler::CHandlerState::~CHandlerState() = default;

void CSkinUIElementsHandler::CHandlerState::SetFont(const Graphics::IFontDescription& description)
{
    // GetFont creates the font first if needed, so the description is always copied into an
    // existing font.
    GetFont().AssignFrom(description);
}

// --- Construction and reset ----------------------------------------------------------------------------

CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                                               GUI::CResourcesManager* resources, ISkinUI* parentSkinUI)
    : m_Parser(parser), m_Log(log), m_Resources(resources), m_SkinUI(skinUI), m_ParentSkinUI(parentSkinUI),
      m_ModelFactory(log, parser, &skinUI->GetSkinModel(), nullptr)
{
    if (parentSkinUI != nullptr)
        m_ModelFactory.SetParentModel(&parentSkinUI->GetSkinModel());
    // Reset runs before registration, so no handler can see stacks left from before construction.
    Reset();
    CSkinUIFactory::RegisterElementHandlers(*this);
}

CSkinUIElementsHandler::~CSkinUIElementsHandler() = default;

void CSkinUIElementsHandler::Reset()
{
    m_OpenList.clear();
    m_CellStack.clear();
    m_TableStack.clear();
    m_3DStack.clear();
    m_WidgetStack.clear();
    m_FontStack.clear();
    m_ColorStack.clear();
    // A parse that stopped half-way leaves no pointer to what its skin's close deletes.
    m_ItemFactories.clear();
    // With empty stacks, the next widget is placed after the root state's last closed widget, not
    // after one from the dropped parse.
    m_LastClosed = m_RootState.lastClosed;
    m_ModelFactory.Clean();
}

void CSkinUIElementsHandler::SetSkinUI(ISkinUI* skinUI)
{
    m_SkinUI = skinUI;
    // The model factory follows the new skin's model; Reset then drops every stack entry and open
    // command that pointed into the old skin.
    m_ModelFactory.SetModel(&skinUI->GetSkinModel());
    Reset();
}

void CSkinUIElementsHandler::SetHandlerState(const CHandlerState& state)
{
    // Restores a state taken by GetCurrentHandlerState: the group's insertion point and the
    // table's row are put back, so the elements built next continue exactly where the state was
    // taken.
    m_RootState = state;
    if (m_RootState.group != nullptr)
        m_RootState.group->SetInsertAfter(m_RootState.groupInsertionPoint);
    if (m_RootState.table != nullptr)
        m_RootState.table->SetCurrentRow(m_RootState.tableRow);
    m_LastClosed = m_RootState.lastClosed;
}

CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::GetCurrentHandlerState() const
{
    // Starts from the root state so that fields with no stack, such as lightMode, carry over; the
    // stack tops then overwrite the rest.
    CHandlerState state(m_RootState);
    state.group = GetCurrentGroup();
    if (state.group != nullptr)
        state.groupInsertionPoint = state.group->GetInsertAfter();
    state.table = GetCurrentTable();
    if (state.table != nullptr)
        state.tableRow = state.table->GetCurrentRow();
    state.root = GetCurrentWidget();
    state.lastClosed = m_LastClosed;
    state.container3D = GetCurrent3DContainer();
    state.SetFont(GetCurrentFont());
    state.textColor = GetCurrentTextColor();
    return state;
}

void CSkinUIElementsHandler::RecordItemFactory(CSkinUICollectionItemFactory* factory)
{
    // A null factory is ignored, so TakeItemFactories never returns nulls.
    if (factory != nullptr)
        m_ItemFactories.push_back(factory);
}

std::vector<CSkinUICollectionItemFactory*> CSkinUIElementsHandler::TakeItemFactories()
{
    std::vector<CSkinUICollectionItemFactory*> factories;
    // The swap hands over the whole list and leaves the handler's own list empty.
    factories.swap(m_ItemFactories);
    return factories;
}

// --- Open list ---------------------------------------------------------------------------------------

void CSkinUIElementsHandler::Add(GUI::IChildCreate* key, Core::ICommand* command)
{
    // The list owns each command from here on; a null command is dropped and its key recorded
    // nowhere, so Remove with that key finds nothing.
    if (command != nullptr)
        m_OpenList.push_back(COpenEntry{key, std::unique_ptr<Core::ICommand>(command)});
}

void CSkinUIElementsHandler::Remove(GUI::IChildCreate* key)
{
    // Only the first entry with the key is erased, and its command is deleted unrun.
    const auto entry =
        std::find_if(m_OpenList.begin(), m_OpenList.end(), [key](const COpenEntry& e) { return e.key == key; });
    if (entry != m_OpenList.end())
        m_OpenList.erase(entry);
}

void CSkinUIElementsHandler::RunOpenCommands()
{
    // A command may register more (a collection item opened by it): those run in this walk too.
    for (size_t i = 0; i < m_OpenList.size(); ++i) {
        // The index is re-read on every pass because Execute may push_back and reallocate the
        // list, which would invalidate iterators; the moved-out command is deleted at the end of
        // its pass.
        std::unique_ptr<Core::ICommand> command = std::move(m_OpenList[i].command);
        if (command != nullptr)
            command->Execute();
    }
    // Every entry has been emptied by now, so clearing only drops the husks.
    m_OpenList.clear();
}

template <class Command>
void CSkinUIElementsHandler::RegisterOpen(Command* command, GUI::IChildCreate* key)
{
    // The command goes to whichever list m_CurrentOpenList points at, not necessarily m_OpenList.
    m_CurrentOpenList->Add(key, command);
}

void CSkinUIElementsHandler::RequestOpenWindow(GUI::IChildCreate* window)
{
    if (window == nullptr)
        return;
    // A light container is preferred over a native parent; with neither, nothing is registered and
    // the window never opens.
    const CWidgetEntry parent = GetCurrentWidget();
    if (parent.second != nullptr)
        RegisterOpen(new TOpenWindowCommand<GUI::ILightWidget>(window, parent.second), window);
    else if (parent.first != nullptr)
        RegisterOpen(new TOpenWindowCommand<GUI::IWidget>(window, parent.first), window);
}

void CSkinUIElementsHandler::RequestOpenWidget(GUI::ICreatableWidget* widget)
{
    if (widget == nullptr)
        return;
    const CWidgetEntry parent = GetCurrentWidget();
    // The last native widget closed is handed over as the previous sibling, so the new widget
    // opens right after it.
    GUI::IWidget* previous = m_LastClosed.first;
    if (parent.second != nullptr)
        RegisterOpen(new TOpenWidgetCommand<GUI::ILightWidget>(widget, parent.second, previous), widget);
    else if (parent.first != nullptr)
        RegisterOpen(new TOpenWidgetCommand<GUI::IWidget>(widget, parent.first, previous), widget);
}

// --- Stacks ------------------------------------------------------------------------------------------

void CSkinUIElementsHandler::PushWidget(GUI::IWidget* widget, GUI::ILightWidget* container)
{
    m_WidgetStack.emplace_back(widget, container);
}

void CSkinUIElementsHandler::PopWidget()
{
    // Popping an empty stack changes nothing but resets the last closed widget to the root
    // state's.
    if (m_WidgetStack.empty()) {
        m_LastClosed = m_RootState.lastClosed;
        return;
    }
    // The popped entry becomes the previous sibling used by the next RequestOpenWidget.
    m_LastClosed = m_WidgetStack.back();
    m_WidgetStack.pop_back();
}

CSkinUIElementsHandler::CWidgetEntry CSkinUIElementsHandler::GetCurrentWidget() const
{
    // Empty stacks fall back to the root state, so an item built under a restored state attaches
    // where that state was taken.
    return m_WidgetStack.empty() ? m_RootState.root : m_WidgetStack.back();
}

Layout::IGroupLayoutCell* CSkinUIElementsHandler::GetCurrentGroup() const
{
    return m_CellStack.empty() ? m_RootState.group : m_CellStack.back();
}

void CSkinUIElementsHandler::PopTable()
{
    // Popping an empty stack is a no-op; the root state's table stays current.
    if (!m_TableStack.empty())
        m_TableStack.pop_back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const
{
    return m_TableStack.empty() ? m_RootState.table : m_TableStack.back();
}

void CSkinUIElementsHandler::Pop3DContainer()
{
    if (!m_3DStack.empty())
        m_3DStack.pop_back();
}

GUI::OpenGL::I3DObject* CSkinUIElementsHandler::GetCurrent3DContainer() const
{
    return m_3DStack.empty() ? m_RootState.container3D : m_3DStack.back();
}

bool CSkinUIElementsHandler::OnWidgetElementEnd()
{
    // Undoes what a widget element pushed on opening: its widget entry and then its text style.
    PopWidget();
    PopTextStyle();
    return true;
}

// --- Added elements ----------------------------------------------------------------------------------

void CSkinUIElementsHandler::AddElement(const char* name, COpenFunction open, CCloseFunction close)
{
    // A null name becomes an empty one; every added element is registered again, each with newly
    // made handler objects.
    m_AddedElements.push_back(CAddedElement{name != nullptr ? name : "", std::move(open), std::move(close)});
    RegisterAddedElements();
}

namespace {

class COpenFunctionCommand : public CSkinParser::COpenHandler
{
public:
    COpenFunctionCommand(CSkinUIElementsHandler& handler, CSkinUIElementsHandler::COpenFunction function)
        : m_Handler(handler), m_Function(std::move(function))
    {
    }
    // An added element builds something: it asks the window's budget first.
    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        // When the budget refuses, the function is not called but true is returned, so the element
        // is skipped without failing the parse; when the budget allows, the function's own result
        // is returned.
        return !m_Handler.ChargeWidget() || m_Function(m_Handler, attributes);
    }

private:
    CSkinUIElementsHandler& m_Handler;
    CSkinUIElementsHandler::COpenFunction m_Function;
};

class CCloseFunctionCommand : public CSkinParser::CCloseHandler
{
public:
    CCloseFunctionCommand(CSkinUIElementsHandler& handler, CSkinUIElementsHandler::CCloseFunction function)
        : m_Handler(handler), m_Function(std::move(function))
    {
    }
    // No budget check on close: the end of an element runs whether or not its open was skipped.
    bool Execute() override { return m_Function(m_Handler); }

private:
    CSkinUIElementsHandler& m_Handler;
    CSkinUIElementsHandler::CCloseFunction m_Function;
};

}  // namespace

void CSkinUIElementsHandler::RegisterAddedElements()
{
    for (const CAddedElement& element : m_AddedElements) {
        if (element.open)
            m_Parser->RegisterStartElementHandler(element.name.c_str(), new COpenFunctionCommand(*this, element.open));
        if (element.close)
            m_Parser->RegisterEndElementHandler(element.name.c_str(), new CCloseFunctionCommand(*this, element.close));
    }
}

void CSkinUIElementsHandler::Log(int type, const char* text)
{
    if (m_Log != nullptr)
        m_Log->Log(type, text, 0);
}

// --- Connect requests --------------------------------------------------------------------------------

const char* CSkinUIElementsHandler::ReadRequestId(const Attributes& attributes, const char* prefix,
                                                  const char* baseName)
{
    // The prefix is glued to the base name, for example "x_" and "param_id" give "x_param_id"; a
    // null prefix gives the bare base name.
    std::string name(prefix != nullptr ? prefix : "");
    name += baseName;
    const char* id = attributes.GetValue(name.c_str());
    // A missing id only warns: the null returned makes QueueConnect do nothing.
    if (id == nullptr)
        WarnAttribute(attributes, name.c_str(), "is missing: the element stays on its placeholder object");
    return id;
}

template <class Target, class Source, class Method>
void CSkinUIElementsHandler::QueueConnect(Target* target, Method method, const char* id, Source* placeholder)
{
    // Without a target or an id, nothing is queued, and the target keeps the placeholder it was
    // built with.
    if (target == nullptr || id == nullptr)
        return;
    using Looked = std::remove_const_t<Source>;
    m_ModelFactory.GetConnectQueue().Append(
        new TConnectByRefCommand<Target, Looked>(m_ModelFactory.GetLookupDictionary(), target, method, id));
    // Every queued connect gets its own clear command, so clearing the skin rebinds the target to
    // its placeholder and leaves it pointing at no model object.
    m_SkinUI->AddClearCommand(new TReconnectCommand<Target, Source>(target, method, placeholder));
}

void CSkinUIElementsHandler::ConnectParameter(Core::TIConnect<CParameter>* target, const Attributes& attributes,
                                              const char* prefix)
{
    QueueConnect(target, &Core::TIConnect<CParameter>::Connect, ReadRequestId(attributes, prefix, "param_id"),
                 static_cast<CParameter*>(m_SkinUI->GetSkinModel().GetParamPlaceholder()));
}

void CSkinUIElementsHandler::ConnectConstParameter(Core::TIConnect<CConstParameter>* target,
                                                   const Attributes& attributes)
{
    QueueConnect(target, &Core::TIConnect<CConstParameter>::Connect, ReadRequestId(attributes, nullptr, "param_id"),
                 static_cast<CConstParameter*>(m_SkinUI->GetSkinModel().GetParamPlaceholder()));
}

void CSkinUIElementsHandler::ConnectString(Core::TIConnect<CString>* target, const Attributes& attributes,
                                           const char* prefix)
{
    QueueConnect(target, &Core::TIConnect<CString>::Connect, ReadRequestId(attributes, prefix, "string_id"),
                 static_cast<CString*>(m_SkinUI->GetSkinModel().GetStringPlaceholder()));
}

void CSkinUIElementsHandler::ConnectConstString(Core::TIConnect<CConstString>* target, const Attributes& attributes,
                                                const char* prefix)
{
    QueueConnect(target, &Core::TIConnect<CConstString>::Connect, ReadRequestId(attributes, prefix, "string_id"),
                 static_cast<CConstString*>(m_SkinUI->GetSkinModel().GetStringPlaceholder()));
}

void CSkinUIElementsHandler::ConnectConstCurve(Core::TIConnect<CConstCurve>* target, const Attributes& attributes,
                                               const char* prefix)
{
    QueueConnect(target, &Core::TIConnect<CConstCurve>::Connect, ReadRequestId(attributes, prefix, "curve_id"),
                 static_cast<CConstCurve*>(m_SkinUI->GetSkinModel().GetCurvePlaceholder()));
}

void CSkinUIElementsHandler::ConnectConstSurface(Core::TIConnect<CConstSurface>* target, const Attributes& attributes)
{
    QueueConnect(target, &Core::TIConnect<CConstSurface>::Connect, ReadRequestId(attributes, nullptr, "surface_id"),
                 static_cast<CConstSurface*>(m_SkinUI->GetSkinModel().GetSurfacePlaceholder()));
}

void CSkinUIElementsHandler::ConnectParamInfo(DataModel::Controls::CParamViewerConfig* target,
                                              const Attributes& attributes, const char* prefix)
{
    // Parameter info has no placeholder of its own: the parameter placeholder's info is used.
    const DataModel::Objects::IConstParamInfo& placeholder = m_SkinUI->GetSkinModel().GetParamPlaceholder()->GetInfo();
    QueueConnect(target, &DataModel::Controls::CParamViewerConfig::SetParamInfo,
                 ReadRequestId(attributes, prefix, "param_info_id"), &placeholder);
}

void CSkinUIElementsHandler::ConnectAction(Core::TIConnect<DataModel::Objects::IConstAction>* target,
                                           const Attributes& attributes)
{
    // "action" takes precedence over "action_id", and the missing-attribute warning appears only
    // when both are absent.
    const char* id = attributes.GetValue("action");
    if (id == nullptr)
        id = ReadRequestId(attributes, nullptr, "action_id");
    QueueConnect(target, &Core::TIConnect<DataModel::Objects::IConstAction>::Connect, id,
                 m_SkinUI->GetSkinModel().GetActionPlaceholder());
}

// --- Published properties ----------------------------------------------------------------------------

int CSkinUIElementsHandler::GetRequestedParts(const char* name)
{
    return m_SkinUI->GetSkinModel().GetExposureRequests().GetRequestedParts(name);
}

int CSkinUIElementsHandler::GetRequestedParts(const char* id, const char* prefix, const char* key)
{
    return m_SkinUI->GetSkinModel().GetExposureRequests().GetRequestedSubParts(id, prefix, key);
}

namespace {

// A wrapper the model refused stops listening to its object; the model still deletes it.
template <class Wrapper>
bool KeepOrDisconnect(Wrapper* wrapper, bool registered)
{
    if (!registered)
        wrapper->Disconnect();
    return registered;
}

}  // namespace

bool CSkinUIElementsHandler::RegisterParamWrapper(const char* name, CParamKind::Wrapper* wrapper, int parts)
{
    // A null wrapper returns false without reaching the model; a registered one is kept, a refused
    // one disconnected.
    return wrapper != nullptr &&
           KeepOrDisconnect(wrapper, m_SkinUI->GetSkinModel().RegisterParam(name, wrapper, parts, 1));
}

bool CSkinUIElementsHandler::RegisterParamWrapper(const char* name, CParamKind::ConstWrapper* wrapper, int parts)
{
    return wrapper != nullptr &&
           KeepOrDisconnect(wrapper, m_SkinUI->GetSkinModel().RegisterParam(name, wrapper, parts, 1));
}

bool CSkinUIElementsHandler::RegisterStringWrapper(const char* name, CStringKind::ConstWrapper* wrapper, int parts)
{
    return wrapper != nullptr &&
           KeepOrDisconnect(wrapper, m_SkinUI->GetSkinModel().RegisterString(name, wrapper, parts, 1));
}

// --- Pass-1 handlers ---------------------------------------------------------------------------------

bool CSkinUIElementsHandler::RecordIds(const Attributes& attributes, std::initializer_list<const char*> prefixes,
                                       std::initializer_list<const char*> names)
{
    // Records every prefix and name pair, so OnPreXYZoomSelectPadElement records six ids; these
    // first-pass handlers always return true and never stop the parse.
    for (const char* prefix : prefixes)
        for (const char* name : names)
            m_ModelFactory.RecordReferencedId(attributes, (std::string(prefix) + name).c_str());
    return true;
}

bool CSkinUIElementsHandler::OnPreTextElement(const Attributes& attributes)
{
    return RecordIds(attributes, {""}, {"string_id"});
}

bool CSkinUIElementsHandler::OnPreParamWidgetElement(const Attributes& attributes)
{
    return RecordIds(attributes, {""}, {"param_id"});
}

bool CSkinUIElementsHandler::OnPreXYZParamWidgetElement(const Attributes& attributes)
{
    return RecordIds(attributes, {"x_", "y_", "z_"}, {"param_id"});
}

bool CSkinUIElementsHandler::OnPreXYZoomSelectPadElement(const Attributes& attributes)
{
    return RecordIds(attributes, {"x_", "y_", "x_zoom_", "y_zoom_", "x_offset_", "y_offset_"}, {"param_id"});
}

bool CSkinUIElementsHandler::OnPreScaleElement(const Attributes& attributes)
{
    return RecordIds(attributes, {""}, {"param_info_id"});
}

bool CSkinUIElementsHandler::OnPreGridElement(const Attributes& attributes)
{
    return RecordIds(attributes, {"x_", "y_", "z_"}, {"param_info_id"});
}

bool CSkinUIElementsHandler::OnPreCurveWidgetElement(const Attributes& attributes)
{
    return RecordIds(attributes, {""}, {"curve_id"});
}

bool CSkinUIElementsHandler::OnPreSurfaceWidgetElement(const Attributes& attributes)
{
    return RecordIds(attributes, {""}, {"surface_id"});
}

bool CSkinUIElementsHandler::OnPreActionButtonElement(const Attributes& attributes)
{
    return RecordIds(attributes, {""}, {"action_id", "action"});
}

bool CSkinUIElementsHandler::OnPreXYCurves3DElement(const Attributes& attributes)
{
    return RecordIds(attributes, {"x_", "y_"}, {"curve_id"});
}

bool CSkinUIElementsHandler::OnPreView3DElement(const Attributes& attributes)
{
    const char* id = attributes.GetValue("id");
    // Only a view with a non-empty id and persistent_viewpoint="true" requests anything; every
    // other view passes through unchanged.
    if (id == nullptr || *id == '\0' || !Containers::IsAttributeEqual(attributes, "persistent_viewpoint", "true"))
        return true;
    // Requests the six transform parts under the view's id, for example "cam.transform.tx" up to
    // "cam.transform.rz" for the id "cam".
    for (const char* part :
         {".transform.tx", ".transform.ty", ".transform.tz", ".transform.rx", ".transform.ry", ".transform.rz"})
        m_ModelFactory.GetExposureRequests().Request((std::string(id) + part).c_str());
    return true;
}

}  // namespace Zephal::SkinEngine
