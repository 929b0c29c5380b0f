#pragma once

#include "Core/Color.h"
#include "Core/Connect.h"
#include "Core/MessageLog.h"
#include "Core/NamedAttributes.h"
#include "Core/SingletonInstance.h"
#include "DataModel/CurveViewer.h"
#include "DataModel/ParamControl.h"
#include "DataModel/ParamViewerConfig.h"
#include "DataModel/SurfaceViewer.h"
#include "GUI/LayoutBaseGroup.h"
#include "GUI/LayoutTable.h"
#include "Graphics/GraphicResourcesManager.h"
#include "Graphics/SharedFont.h"
#include "Graphics/TextDrawer.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/ObjectLookup.h"
#include "SkinParser/SkinCollectionItemFactory.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinWidgetOpen.h"
#include "SkinUI/SkinWindowInterfaces.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zephal::Graphics {
class CImageGraphics;
}  // namespace Zephal::Graphics
namespace Zephal::GUI::OpenGL {
class I3DObject;
}
namespace Zephal::GUI::Widgets {
class CTooltipBase;
}
namespace Zephal::GUI {
class CCursor;
class CLightWidgetAdapter;
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
}  // namespace Zephal::GUI
namespace Zephal::Layout {
class CGroupLayoutCell;
class ILayoutOptions;
}  // namespace Zephal::Layout
namespace Zephal::DataModel::GUIWidgets {
class CDrawWorkShare;
class CGridGraphics;
class CImageGroupBoxGraphics;
class CPushableImageWidgetGraphics;
}  // namespace Zephal::DataModel::GUIWidgets
namespace Zephal::DataModel::GUIWidgets {
class CPushableWidgetState;
}  // namespace Zephal::DataModel::GUIWidgets

namespace Zephal::GUI::Widgets {
class CTextEditBoxBase;
}

namespace Zephal::SkinEngine {

class CSkinParser;

// The handlers of the SKIN element language and the state that gives each element its parents: the
// stacks of layout groups, tables, 3-D containers, widgets and text style, the deferred open
// commands and the skin's own model factory. Handlers answer whether they succeeded; the parser
// ANDs the answers and goes on, so one parse reports every error. Used on the thread that parses
// the skin (the main thread); nothing locks.
class CSkinUIElementsHandler : public ISkinWidgetOpenList
{
public:
    using Attributes = Containers::IConstNamedAttributes;
    // An open widget element: its native widget and its light-widget container, either may be null.
    using CWidgetEntry = std::pair<GUI::IWidget*, GUI::ILightWidget*>;
    // Skin sizes are kept within the image reader's side limit, and margins, spacings and positions
    // within as much either way, so that the layout's sums cannot overflow.
    static constexpr int kMaxPixels = 16384;
    // A TEXT element's own text is cut after this many bytes (at a character's start), with a
    // warning: the length every text drawer shows of any text, so that measuring, wrapping and
    // drawing stay short.
    static constexpr std::size_t kMaxTextBytes = Graphics::CTextDrawer::kMaxShownBytes;

    // The bottom of every stack: what an element sees where a stack is empty. Copies share the font's
    // platform font.
    class CHandlerState
    {
    public:
        // Null references, the default user-interface font at weight 400 without underline, black
        // text, light mode. The font is made when first asked for: finding the system's font loads
        // the font configuration, which a window that never reads a skin does not need.
        CHandlerState();
        CHandlerState(const CHandlerState& other);
        CHandlerState& operator=(const CHandlerState& other);
        ~CHandlerState();

        Graphics::CSharedFont& GetFont() const;
        void SetFont(const Graphics::IFontDescription& description);

        Layout::IGroupLayoutCell* group = nullptr;
        Layout::ILayoutCell* groupInsertionPoint = nullptr;
        Layout::CTableLayoutCell* table = nullptr;
        Layout::ITableLayoutRow* tableRow = nullptr;
        CWidgetEntry root{nullptr, nullptr};
        CWidgetEntry lastClosed{nullptr, nullptr};
        GUI::OpenGL::I3DObject* container3D = nullptr;
        Graphics::CColor textColor{0, 0, 0};
        bool lightMode = true;

    private:
        Core::TSingletonInstance<Graphics::CFontManager> m_FontManager;
        mutable std::unique_ptr<Graphics::CSharedFont> m_Font;  // null until first asked for
    };

    // A handler of an element that a later layer (or a test) adds to the language, registered after
    // the rows of the language's own table.
    using COpenFunction = std::function<bool(CSkinUIElementsHandler&, const Attributes&)>;
    using CCloseFunction = std::function<bool(CSkinUIElementsHandler&)>;

    // None is owned. With a parent skin UI (collection items) the model factory looks identifiers up
    // in the parent's model.
    CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                           GUI::CResourcesManager* resources, ISkinUI* parentSkinUI);
    CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
    CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;
    ~CSkinUIElementsHandler() override;

    // Deletes the unrun open commands, empties every stack and the record of item factories, makes
    // the root state's last-closed pair the last closed one and resets the model factory.
    void Reset();
    // Points the handler at another skin UI and resets it, its element handlers staying registered
    // with the parser: a collection builds all its items with one handler.
    void SetSkinUI(ISkinUI* skinUI);

    // ISkinWidgetOpenList.
    void Add(GUI::IChildCreate* key, Core::ICommand* command) override;
    void Remove(GUI::IChildCreate* key) override;
    // Runs the own open list in registration order, deleting each command after it ran.
    void RunOpenCommands();
    // Deletes the open list's commands unrun: the views stay unopened.
    void DiscardOpenCommands() { m_OpenList.clear(); }
    int GetOpenCommandCount() const { return static_cast<int>(m_OpenList.size()); }

    // Collection items: where open requests go (null: this handler), whether items build, the state.
    void SetWidgetOpenList(ISkinWidgetOpenList* list) { m_CurrentOpenList = list != nullptr ? list : this; }
    ISkinWidgetOpenList& GetWidgetOpenList() const { return *m_CurrentOpenList; }
    void SetBuildFlag(bool build) { m_BuildFlag = build; }
    bool GetBuildFlag() const { return m_BuildFlag; }
    // Makes the state the root state (its insertion point and table row applied to its group and
    // table) and its last-closed pair the last closed one.
    void SetHandlerState(const CHandlerState& state);
    const CHandlerState& GetHandlerState() const { return m_RootState; }
    CHandlerState& GetHandlerState() { return m_RootState; }
    // The root state with the current group, table, widgets, 3-D container and text style.
    CHandlerState GetCurrentHandlerState() const;
    // Collection factories this handler closed: the build step points them at their items' own lists.
    void RecordItemFactory(CSkinUICollectionItemFactory* factory);
    std::vector<CSkinUICollectionItemFactory*> TakeItemFactories();

    // Deferred opening, in the parent chosen from the top widget entry (or the root state's pair):
    // its light container, else its native widget; without either nothing is registered.
    void RequestOpenWindow(GUI::IChildCreate* window);
    void RequestOpenWidget(GUI::ICreatableWidget* widget);

    // The widget stack.
    void PushWidget(GUI::IWidget* widget, GUI::ILightWidget* container);
    void PopWidget();
    CWidgetEntry GetCurrentWidget() const;
    CWidgetEntry GetLastClosed() const { return m_LastClosed; }
    int GetWidgetDepth() const { return static_cast<int>(m_WidgetStack.size()); }

    // The cell, table and 3-D stacks.
    void PushCell(Layout::IGroupLayoutCell* cell) { m_CellStack.push_back(cell); }
    Layout::IGroupLayoutCell* GetCurrentGroup() const;
    int GetCellDepth() const { return static_cast<int>(m_CellStack.size()); }
    void PushTable(Layout::CTableLayoutCell* table) { m_TableStack.push_back(table); }
    void PopTable();
    Layout::CTableLayoutCell* GetCurrentTable() const;
    int GetTableDepth() const { return static_cast<int>(m_TableStack.size()); }
    void Push3DContainer(GUI::OpenGL::I3DObject* container) { m_3DStack.push_back(container); }
    void Pop3DContainer();
    GUI::OpenGL::I3DObject* GetCurrent3DContainer() const;
    int Get3DDepth() const { return static_cast<int>(m_3DStack.size()); }

    // Text style: the element's font attributes on a copy of the current font, and its text colour.
    void PushTextStyle(const Attributes& attributes);
    // Pops one font, one colour and one cell, each only when there is one.
    void PopTextStyle();
    // Pops the font and the colour only (a table row's close).
    void PopFontAndColor();
    void ReadFontAttributes(Graphics::IFontDescription& font, const Attributes& attributes);
    bool ApplyTextDrawerAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes);
    // Stops a new drawer measuring its text on every change of text, font or options while its
    // element sets them up: the element sizes it once when it is ready (SetAutoSize measures then).
    static void HoldTextSize(Graphics::CTextDrawer& drawer) { drawer.SetAutoSize(false, false); }
    const Graphics::CSharedFont& GetCurrentFont() const;
    Graphics::CColor GetCurrentTextColor() const;
    int GetTextStyleDepth() const { return static_cast<int>(m_FontStack.size()); }

    // The default close handler of widget elements: PopWidget and PopTextStyle.
    bool OnWidgetElementEnd();

    // Connect requests: the identifier attribute (prefix + base name) is looked up at the next link
    // pass and the target connected to what it names; at clear the target goes back to the model's
    // placeholder of the kind. Without the attribute nothing is queued and a warning is logged; an
    // empty identifier is queued and fails as unknown.
    void ConnectParameter(Core::TIConnect<CParameter>* target, const Attributes& attributes, const char* prefix);
    void ConnectConstParameter(Core::TIConnect<CConstParameter>* target, const Attributes& attributes);
    void ConnectString(Core::TIConnect<CString>* target, const Attributes& attributes, const char* prefix);
    void ConnectConstString(Core::TIConnect<CConstString>* target, const Attributes& attributes, const char* prefix);
    void ConnectConstCurve(Core::TIConnect<CConstCurve>* target, const Attributes& attributes, const char* prefix);
    void ConnectConstSurface(Core::TIConnect<CConstSurface>* target, const Attributes& attributes);
    void ConnectParamInfo(DataModel::Controls::CParamViewerConfig* target, const Attributes& attributes,
                          const char* prefix);
    void ConnectAction(Core::TIConnect<DataModel::Objects::IConstAction>* target, const Attributes& attributes);

    // Publishing element properties: the parts of the name, or of "<id>.<prefix><key>" asked without
    // building it (a null prefix reads as ""), that the skin refers to (0: the wrapper is not made), and the
    // registration of a wrapper under the name, which hands it to the skin model. A wrapper the
    // model refuses (the name is taken) is disconnected at once: the model keeps it until it is
    // cleared but no longer lets it listen to its object.
    int GetRequestedParts(const char* name);
    int GetRequestedParts(const char* id, const char* prefix, const char* key);
    bool RegisterParamWrapper(const char* name, CParamKind::Wrapper* wrapper, int parts);
    bool RegisterParamWrapper(const char* name, CParamKind::ConstWrapper* wrapper, int parts);
    bool RegisterStringWrapper(const char* name, CStringKind::ConstWrapper* wrapper, int parts);

    // Checked readers of numbers for every element handler: a value that is no number gives the
    // default; a non-finite float gives the default and an integer outside [minimum, maximum] the
    // nearest bound, each with a warning naming the file, the element, the attribute and the value.
    int ReadIntAttribute(const Attributes& attributes, const char* name, int defaultValue, int minimum, int maximum);
    float ReadFloatAttribute(const Attributes& attributes, const char* name, float defaultValue);

    // The viewer attributes of one axis (each attribute name is the prefix, which may be null,
    // followed by the key): positions count, response curve, reverse, zoom, offset, zoom positions and
    // scale, every setting but the positions count always written. With an id, the axis's reverse,
    // positions count, zoom (up to "max_zoom") and offset are published as "<id>.<prefix><key>".
    // True when every publication succeeded.
    bool ApplyViewerAttributes(DataModel::Controls::IParamViewerConfig& configuration, const Attributes& attributes,
                               const char* prefix);

    // Layout elements: COLUMN, ROW, CELL and LAYER_STACK make group cells, TABLE a table cell and
    // TABLE_ROW a row of the innermost table; each cell goes into the cell on top of the cell stack.
    bool OnColumnElement(const Attributes& attributes);
    bool OnColumnElementEnd();
    bool OnRowElement(const Attributes& attributes);
    bool OnRowElementEnd();
    bool OnCellElement(const Attributes& attributes);
    bool OnCellElementEnd();
    bool OnLayerStackElement(const Attributes& attributes);
    bool OnLayerStackElementEnd();
    bool OnTableElement(const Attributes& attributes);
    bool OnTableElementEnd();
    bool OnTableRowElement(const Attributes& attributes);
    bool OnTableRowElementEnd();
    bool OpenGroupElement(const Attributes& attributes, int layoutType);
    // The margin step, then "layout_type" and "spacing" published.
    bool ApplyGroupLayoutAttributes(Layout::CGroupLayoutCell& group, const Attributes& attributes);
    // Internal alignment and display flag; margins, internal alignments and display published.
    bool ApplyMarginAttributes(Layout::IGroupLayoutCell& group, const Attributes& attributes);
    // Adds the cell to the current group (or the root group), reads its options there and pushes it
    // on the cell stack. A cell no group takes (a table without a row) goes to the skin UI, which
    // deletes it at close, and is not shown.
    bool ApplyCellOptions(Layout::IGroupLayoutCell& cell, const Attributes& attributes);
    // Alignment, position, relative size and flex of a child; "h_align", "v_align" and "flex"
    // published. Null options read nothing.
    bool ApplyAlignmentAttributes(Layout::ILayoutOptions* options, const Attributes& attributes);
    // The cell of a widget element, in the current group and on the cell stack; null when a step or
    // the publication of "visible" failed (the cell stays where it was put).
    GUI::CWidgetLayoutCell* CreateWidgetLayoutCell(GUI::IWidget& widget, const Attributes& attributes,
                                                   const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                   bool applySize);
    GUI::CLightWidgetLayoutCell* CreateLightWidgetLayoutCell(GUI::ILightWidget& widget, const Attributes& attributes,
                                                             const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                             bool applySize);

    // The common opening of widget elements: the widget's container (or an adapter of its own), its
    // cell, its widget-stack entry, its common attributes and published properties.
    bool OpenWidgetCommon(GUI::ILightWidget* widget, const Attributes& attributes, bool mouseSensitiveDefault,
                          const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool applySize);
    bool OpenAdaptedWidget(GUI::CLightWidgetAdapter* adapter, const Attributes& attributes, const Core::C2DSize& size,
                           bool autoWidth, bool autoHeight, bool applySize);
    // The skin UI takes the widget over.
    bool OpenNativeWidget(GUI::ICreatableWidget* widget, const Attributes& attributes, const Core::C2DSize& size,
                          bool autoWidth, bool autoHeight, bool applySize);
    bool ApplyWidgetProperties(GUI::ILightWidget& widget, const Attributes& attributes);
    bool ApplyNativeWidgetProperties(GUI::IWidget& widget, const Attributes& attributes);
    // The cursor "cursor" names (the caller owns it), or null with a warning for a name or file that
    // gives none.
    GUI::CCursor* LoadCursorAttribute(const Attributes& attributes);
    // The enclosing light container and native widget of a new element.
    GUI::ILightWidget* GetCurrentLightContainer() const;
    GUI::IWidget* GetCurrentNativeWidget() const;

    // Images: the picture the name parts resolve to, with its mask merged and its hit mask (each a
    // new reference the caller deletes, null when missing); answers whether the picture has alpha.
    bool LoadImageAttributes(const Attributes& attributes, const CNameParts& parts, Graphics::ISharedImage*& image,
                             Graphics::ISharedBitmap*& hitMask);
    bool LoadImageAttribute(const Attributes& attributes, const char* name, Graphics::ISharedImage*& image,
                            Graphics::ISharedBitmap*& hitMask);
    // Stores the picture at the index (state or frame part); false, the target unchanged, without one.
    bool SetWidgetImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& target, const Attributes& attributes,
                         const CNameParts& parts, int index);
    bool SetWidgetImages(DataModel::GUIWidgets::CImageGroupBoxGraphics& target, const Attributes& attributes,
                         const CNameParts& parts, int index);
    // The five state images (normal, disabled, hover, focus, pushed), then the drawer's size.
    bool LoadStateImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& target, const Attributes& attributes);
    bool OnImageElement(const Attributes& attributes);
    bool OnImageGroupBoxElement(const Attributes& attributes);

    // Reads an attribute that may be a percentage ("50%" gives 0.5): false when it is none or does
    // not read as a finite number.
    bool ReadPercentageAttribute(const Attributes& attributes, const char* name, float& fraction);
    // "opacity"-like values: a float or a percentage, kept within [0, 1]; false when absent, empty or
    // not finite.
    bool ReadOpacityAttribute(const Attributes& attributes, const char* name, float& opacity);

    // Pass-1 handlers: each records the identifiers its element's attributes name.
    bool OnPreTextElement(const Attributes& attributes);
    bool OnPreParamWidgetElement(const Attributes& attributes);
    bool OnPreXYZParamWidgetElement(const Attributes& attributes);
    bool OnPreXYZoomSelectPadElement(const Attributes& attributes);
    bool OnPreScaleElement(const Attributes& attributes);
    bool OnPreGridElement(const Attributes& attributes);
    bool OnPreCurveWidgetElement(const Attributes& attributes);
    bool OnPreSurfaceWidgetElement(const Attributes& attributes);
    bool OnPreActionButtonElement(const Attributes& attributes);
    bool OnPreXYCurves3DElement(const Attributes& attributes);
    bool OnPreView3DElement(const Attributes& attributes);

    // Parameter controls and meters: the viewer attributes, the fine ratio ("fine_ratio", 10; 0 and
    // below act as 1), the control's display position published as "<id>.<prefix>value" (writable,
    // described as an integer from 0 to 1; a meter's "<id>.value" read-only and real) and the
    // control's edit gesture counted by the skin UI. The prefix (null for none) names the axis of a
    // control of an element that edits several parameters.
    bool ApplyParamControlAttributes(DataModel::Controls::CParamControl& control, const Attributes& attributes,
                                     const char* prefix);
    bool PublishParamControlValue(DataModel::Controls::CParamControl& control, const Attributes& attributes,
                                  const char* prefix);
    bool ApplyParamMeterAttributes(DataModel::Controls::IParamViewer& viewer, const Attributes& attributes);
    // "pixel_range": -1 when absent or -1 (the widget's own), else at least 1 (0 and below warn).
    int ReadPixelRangeAttribute(const Attributes& attributes);
    // "images_count", 2 by default, at least 1 (0 and below warn).
    int ReadImagesCountAttribute(const Attributes& attributes);
    // IMAGE_PARAM_KNOB, IMAGE_PARAM_SLIDER, IMAGE_PARAM_METER and IMAGE_PARAM_LINEAR_METER: a film-strip
    // knob and meter one frame large, a bar slider and meter at the bar's preferred size (the bar and
    // the thumb at both ends of the travel) unless "width" or "height" give it.
    bool OnImageParamKnobElement(const Attributes& attributes);
    bool OnImageParamSliderElement(const Attributes& attributes);
    bool OnImageParamMeterElement(const Attributes& attributes);
    bool OnImageParamLinearMeterElement(const Attributes& attributes);

    // Buttons, switches, pads and the parameter text control: clickable and draggable parameter and
    // action controls, their film strips and thumb images, the pushed flag of the image forms and
    // the scratch pad's pixel ranges published when the skin refers to them.
    bool OnImageActionButtonElement(const Attributes& attributes);
    bool OnInvisibleActionButtonElement(const Attributes& attributes);
    bool OnImageParamButtonElement(const Attributes& attributes);
    bool OnInvisibleParamButtonElement(const Attributes& attributes);
    bool OnImageParamToggleSwitchElement(const Attributes& attributes);
    bool OnInvisibleParamToggleSwitchElement(const Attributes& attributes);
    bool OnImageParamMenuButtonElement(const Attributes& attributes);
    bool OnInvisibleParamMenuButtonElement(const Attributes& attributes);
    // "<id>.pushed", read-only, when the element has an id and the skin refers to it; true otherwise.
    bool ApplyPushedAttribute(DataModel::GUIWidgets::CPushableWidgetState& state, const Attributes& attributes);
    bool OnXYParamPadElement(const Attributes& attributes);
    bool OnXYZoomSelectPadElement(const Attributes& attributes);
    bool OnXYZImageParamJoystickElement(const Attributes& attributes);
    bool OnXYZParamScratchPadElement(const Attributes& attributes);
    bool OnParamTextControlElement(const Attributes& attributes);

    // Text elements: TEXT, TEXT_FIELD and PARAM_TEXT draw a fixed text, a string or a parameter's
    // value in the text style, sized by "width" and "height" or measured from the text; the edit
    // boxes are native fields over a string or a parameter (100 x 20 unless sized, edges drawn unless
    // "show_edges" is "false", typed text passed on at each key only with "change_on_type" "true");
    // LOAD_FONT makes a font file of the skin available to its fonts.
    bool OnTextElement(const Attributes& attributes);
    bool OnTextFieldElement(const Attributes& attributes);
    bool OnTextEditBoxElement(const Attributes& attributes);
    bool OnParamTextElement(const Attributes& attributes);
    bool OnParamTextEditBoxElement(const Attributes& attributes);
    bool OnLoadFontElement(const Attributes& attributes);
    // The shared opening of the edit boxes: text style, colours, edges, typing, size; a native widget.
    bool OpenNativeEditBox(GUI::Widgets::CTextEditBoxBase* box, const Attributes& attributes);

    // Curve displays: CURVE_GRAPH, XY_CURVES_GRAPH, CURVE_GRID, CURVE_XSCALE and CURVE_YSCALE, and the
    // steps other displays share with them.
    // The pen style the attribute names ("dash" 1, "dot" 2, "dash_dot" 3, "dash_dot_dot" 4, exactly);
    // 0 (solid) for anything else or none.
    static int ReadPenStyle(const Attributes& attributes, const char* name);
    // The viewer attributes of the x axis (prefix + "x_") and the y axis (prefix + "y_"), the
    // orientation ("orientation" "vertical", without prefix) and its published "<id>.<prefix>orientation";
    // false when a step or a registration failed.
    bool ReadCurveViewerAttributes(DataModel::Controls::ICurveViewer& viewer, const Attributes& attributes,
                                   const char* prefix);
    bool OnCurveGraphElement(const Attributes& attributes);
    bool OnXYCurvesGraphElement(const Attributes& attributes);
    bool OnCurveGridElement(const Attributes& attributes);
    bool OnCurveXScaleElement(const Attributes& attributes);
    bool OnCurveYScaleElement(const Attributes& attributes);

    // Tooltips: TOOLTIP and PARAM_TOOLTIP attach a native tooltip (a fixed text, a model string or a
    // parameter's value text) to the enclosing widget when the widgets are built. They take no cell
    // and push nothing; their close handlers do nothing. The skin UI owns each tooltip.
    bool OnTooltipElement(const Attributes& attributes);
    bool OnTooltipElementEnd() { return true; }
    bool OnParamTooltipElement(const Attributes& attributes);
    bool OnParamTooltipElementEnd() { return true; }
    // Colours, delay, show time, show-on-click and the font: the tooltip base font with the
    // element's own font attributes (the text style around it is not inherited).
    void ApplyTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes);
    // The font every tooltip of this handler starts from: the default user-interface font, made on
    // first use.
    const Graphics::IFont& GetTooltipBaseFont();

    // 3-D view and 3-D objects: VIEW_3D builds an OpenGL view and puts its scene's root on the 3-D
    // stack; GRID_3D, COLOR_SURFACE_3D and XY_CURVES_3D hang their object under the current 3-D
    // container and put it on the stack. Every open pushes exactly one 3-D entry, a null one when
    // the element is refused, and every close pops one: a refused element leaves the stacks as it
    // found them. An object a handler adds to the 3-D container of its root state (a collection
    // item inside a scene) is taken out of that container and deleted when its skin UI is cleared.
    bool OnView3DElement(const Attributes& attributes);
    bool OnView3DElementEnd();
    bool OnGrid3DElement(const Attributes& attributes);
    bool OnColorSurface3DElement(const Attributes& attributes);
    bool OnXYCurves3DElement(const Attributes& attributes);
    bool On3DObjectElementEnd();
    // Opacity, visibility and position, and "opacity" and "visible" published.
    bool Read3DObjectAttributes(GUI::OpenGL::I3DObject& object, const Attributes& attributes);
    // prefix + "draw_style": "points" 0, "wireframe" 1, anything else 2 (solid).
    int ReadDrawStyle(const Attributes& attributes, const char* prefix);

private:
    std::unique_ptr<Graphics::IFont> m_TooltipBaseFont;
    // The container a new 3-D object goes into, null (with the error logged and a null entry
    // pushed) without one.
    GUI::OpenGL::I3DObject* Begin3DObject();
    void Add3DObject(GUI::OpenGL::I3DObject* container, GUI::OpenGL::I3DObject* object);

public:
    // Range displays: GRID, RULER, COLOR_SCALE and SURFACE_COLORMAP_2DPLOT; each axis a viewer
    // configuration connected by "param_info_id" (the surface map's by "surface_id"), all starting on
    // the model's placeholders.
    // The viewer attributes of a surface viewer's axes, prefix + "x_", "y_" and "z_" in this order;
    // the AND of the three.
    bool ReadSurfaceViewerAttributes(DataModel::Controls::ISurfaceViewer& viewer, const Attributes& attributes,
                                     const char* prefix);
    // Line colours and pen styles of a grid (the current text colour by default, subdivisions in the
    // main colour) and its subdivision counts, 0 to 1,000.
    void ApplyGridLineAttributes(DataModel::GUIWidgets::CGridGraphics& drawer, const Attributes& attributes);
    const DataModel::Objects::IConstParamInfo& GetPlaceholderParamInfo() const;
    bool OnGridElement(const Attributes& attributes);
    bool OnRulerElement(const Attributes& attributes);
    bool OnColorScaleElement(const Attributes& attributes);
    bool OnSurfaceColormap2DPlotElement(const Attributes& attributes);

    // Widget collections: COLLECTION and FOREACH create their collection as the model does and hand
    // it a factory that builds each item's body in place, the start state of each item being the
    // end state of the one before. BeginItemModel opens an item's model.
    bool OnCollectionElement(const Attributes& attributes);
    bool OnCollectionElementEnd();
    bool OnForEachElement(const Attributes& attributes);
    bool OnForEachElementEnd();
    bool BeginItemModel(const Attributes& attributes);
    // The root state with the current last-closed pair and the insertion point and row read back
    // from its group and table: where the next item starts.
    CHandlerState ReadEndState() const;
    // Gives another handler (an item's) the elements added to this one.
    std::function<void(CSkinUIElementsHandler&)> CopyAddedElements() const;

    // Elements added after the language's table (later layers, tests); registered with the others.
    void AddElement(const char* name, COpenFunction open, CCloseFunction close);
    void RegisterAddedElements();

    void Log(int type, const char* text);
    // Logs the text after the file, line and element being read.
    void LogAtElement(int type, const std::string& text);
    // The limits of the window the skin loads into (SkinLoadBudget.h), a collection item's counting
    // with its window's: each answers false past its limit, reporting the first refusal of its kind.
    // A picture is counted with the one its hit mask is read from (null: none), both or neither.
    bool ChargePicture(const Graphics::ISharedImage& image, const Graphics::ISharedImage* maskPicture,
                       const char* path);
    // A stretching drawer of the size keeps its stretched copy while the window's budget holds it,
    // else it stretches its picture at each draw; nothing for other drawers.
    void ChargeStretchedCopy(Graphics::CImageGraphics& drawer, const Core::C2DSize& size);
    // False, with the budget's report, when decoding bytes more would pass the window's budget.
    bool CanDecodePicture(std::uint64_t bytes, const char* path);
    // The bytes a picture would newly decode, with its mask and the mouse mask (may be null) that
    // stays as its hit mask, read from their files' headers.
    std::uint64_t GetNewPictureBytes(const char* path, const char* mask, const char* mouseMask) const;
    bool ChargeGLView();
    bool ChargeNativeView();
    // Asked by the parser's handler of every element that builds something, before it runs: false
    // past the window's limit of widgets, when the parser leaves the element out with all it holds.
    bool ChargeWidget();
    Core::IMessageLog* GetLog() const { return m_Log; }
    CSkinParser* GetParser() const { return m_Parser; }
    GUI::CResourcesManager* GetResourcesManager() const { return m_Resources; }
    CSkinModelFactory& GetModelFactory() { return m_ModelFactory; }
    ISkinUI* GetSkinUI() const { return m_SkinUI; }
    ISkinUI* GetParentSkinUI() const { return m_ParentSkinUI; }
    // The window's share of formula work, for every view that evaluates curves or surfaces (a
    // collection item's views take part in the window's).
    std::shared_ptr<DataModel::GUIWidgets::CDrawWorkShare> GetDrawWorkShare() const;

private:
    struct COpenEntry
    {
        GUI::IChildCreate* key;
        std::unique_ptr<Core::ICommand> command;
    };
    struct CAddedElement
    {
        std::string name;
        COpenFunction open;
        CCloseFunction close;
    };
    void ReportRefusedPicture(const char* path);
    // The identifier of a request: the attribute's value, or null (with a warning) without it.
    const char* ReadRequestId(const Attributes& attributes, const char* prefix, const char* baseName);
    template <class Target, class Source, class Method>
    void QueueConnect(Target* target, Method method, const char* id, Source* placeholder);
    template <class Command>
    void RegisterOpen(Command* command, GUI::IChildCreate* key);
    // Records the identifiers the attributes (each prefix before each name) name; true.
    bool RecordIds(const Attributes& attributes, std::initializer_list<const char*> prefixes,
                   std::initializer_list<const char*> names);
    void WarnAttribute(const Attributes& attributes, const char* name, const char* problem);

    CSkinParser* m_Parser;
    std::vector<Layout::IGroupLayoutCell*> m_CellStack;
    std::vector<Layout::CTableLayoutCell*> m_TableStack;
    std::vector<GUI::OpenGL::I3DObject*> m_3DStack;
    std::vector<CWidgetEntry> m_WidgetStack;
    std::vector<std::unique_ptr<Graphics::CSharedFont>> m_FontStack;
    std::vector<Graphics::CColor> m_ColorStack;
    CWidgetEntry m_LastClosed{nullptr, nullptr};
    std::vector<COpenEntry> m_OpenList;
    std::vector<CSkinUICollectionItemFactory*> m_ItemFactories;
    Core::IMessageLog* m_Log;
    GUI::CResourcesManager* m_Resources;
    ISkinUI* m_SkinUI;
    ISkinUI* m_ParentSkinUI;
    CSkinModelFactory m_ModelFactory;
    ISkinWidgetOpenList* m_CurrentOpenList = this;
    bool m_BuildFlag = true;
    CHandlerState m_RootState;
    std::vector<CAddedElement> m_AddedElements;
    // Widget collections.
    bool CloseCollectionElement(bool forEach);
};

}  // namespace Zephal::SkinEngine
