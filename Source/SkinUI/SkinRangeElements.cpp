// Displays that graduate or colour the range of model values: GRID, RULER, COLOR_SCALE and
// SURFACE_COLORMAP_2DPLOT, and the reading of a surface viewer's three axes.

#include "Core/AttributeReaders.h"
#include "Core/MessageLog.h"
#include "DataModel/SurfaceViewer.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinUIElementsHandler.h"
#include "Widgets/Curves/ColorScaleGraphics.h"
#include "Widgets/Curves/GridGraphics.h"
#include "Widgets/Curves/RulerGraphics.h"
#include "Widgets/Curves/SurfaceColorMap.h"

#include <algorithm>
#include <string>

namespace Zephal::SkinEngine {

using Containers::GetColorAttribute;
using Containers::IsAttributeEqual;
using DataModel::GUIWidgets::CColorScaleGraphics;
using DataModel::GUIWidgets::CGridGraphics;
using DataModel::GUIWidgets::CGUIColorScaleViewer;
using DataModel::GUIWidgets::CGUIGrid;
using DataModel::GUIWidgets::CGUIRuler;
using DataModel::GUIWidgets::CGUIRulerGraphics;
using DataModel::GUIWidgets::CGUISurfaceColorMap;
using DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using DataModel::Objects::kParamInteger;

namespace {

// Subdivision lines between two main lines: beyond this the lines would merge into a fill.
constexpr int kMaxSubdivisions = 1000;
// Extra pixels are published up to 2^31.
constexpr float kMaxExtraPixels = 2147483648.0f;

// Defaults for the low and high colours of COLOR_SCALE and SURFACE_COLORMAP_2DPLOT when
// "low_color" or "high_color" is absent.
const Graphics::CColor kBlack{0, 0, 0};
const Graphics::CColor kWhite{255, 255, 255};

// The size an element asks for: each side -1 when absent.
struct CRequestedSize
{
    // Read with -1 as both the default and the minimum, so a written -1 counts as absent too.
    int width;
    int height;

    // Gives the drawer a size it can take. For example, {-1, 40} becomes 0×40, and the layout
    // later decides the width.
    Core::C2DSize WithAbsentAsZero() const { return Core::C2DSize(std::max(width, 0), std::max(height, 0)); }
};

}  // namespace

// Reads each axis's viewer attributes under its own prefix ("x_", "y_" or "z_" after the given
// prefix). All three calls run before the results are combined, so one axis that fails still
// leaves the other two configured.
bool CSkinUIElementsHandler::ReadSurfaceViewerAttributes(DataModel::Controls::ISurfaceViewer& viewer,
                                                         const Attributes& attributes, const char* prefix)
{
    const bool x = ApplyViewerAttributes(viewer.GetXViewerConfig(), attributes, Prefixed(prefix, "x_").c_str());
    const bool y = ApplyViewerAttributes(viewer.GetYViewerConfig(), attributes, Prefixed(prefix, "y_").c_str());
    const bool z = ApplyViewerAttributes(viewer.GetZViewerConfig(), attributes, Prefixed(prefix, "z_").c_str());
    return x && y && z;
}

namespace {

// Reads each side in the range -1 to kMaxPixels, with -1 when absent.
CRequestedSize ReadRequestedSize(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes)
{
    using H = CSkinUIElementsHandler;
    return {handler.ReadIntAttribute(attributes, "width", -1, -1, H::kMaxPixels),
            handler.ReadIntAttribute(attributes, "height", -1, -1, H::kMaxPixels)};
}

// The drawer takes the asked size (0 for an absent side) and the widget opens with each absent side
// left to the layout, not mouse-sensitive unless "mouse_sensitive" is "true".
bool OpenSizedWidget(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                     const Containers::IConstNamedAttributes& attributes, const CRequestedSize& requested)
{
    // The drawer gets its size before the widget opens, and the same size is handed to
    // OpenWidgetCommon. Each absent side is passed as a side left to the layout.
    const Core::C2DSize size = requested.WithAbsentAsZero();
    widget->GetGraphics()->SetSize(size);
    return handler.OpenWidgetCommon(widget, attributes, false, size, requested.width == -1, requested.height == -1,
                                    true);
}

// The pixels by which the zoomed axes exceed the view, published read-only as "<id>.x_extra_pixels"
// and "<id>.y_extra_pixels".
template <class Drawer>
bool PublishExtraPixels(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes,
                        Drawer& drawer, Core::IEventProvider& changed)
{
    // Without an id, nothing can be named "<id>.<key>". That is not an error, so the result is
    // true.
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    // Both are integers from 0 up to kMaxExtraPixels. Neither has a label, value texts or a
    // format.
    const CPublishedProperty x{"x_extra_pixels", nullptr, kParamInteger, 0.0f, kMaxExtraPixels, nullptr, nullptr};
    const CPublishedProperty y{"y_extra_pixels", nullptr, kParamInteger, 0.0f, kMaxExtraPixels, nullptr, nullptr};
    // Both names are tried even when the first registration fails, since each result is stored
    // before they are combined.
    const bool xPublished = PublishReadOnlyElementProperty(handler, id, x, &drawer, &Drawer::GetXExtraPixels, &changed);
    const bool yPublished = PublishReadOnlyElementProperty(handler, id, y, &drawer, &Drawer::GetYExtraPixels, &changed);
    return xPublished && yPublished;
}

}  // namespace

// Widgets are first built on the skin model's placeholder description and connected to their real
// parameter afterwards. Dereferences m_SkinUI unchecked, so a skin UI must be set.
const DataModel::Objects::IConstParamInfo& CSkinUIElementsHandler::GetPlaceholderParamInfo() const
{
    return m_SkinUI->GetSkinModel().GetParamPlaceholder()->GetInfo();
}

// The colours fall back in a chain. The origin and main lines default to the current text colour,
// and the subdivisions default to the main colour. For example, color="red" with no "subdiv_color"
// draws the subdivisions red as well. Subdivision counts default to 0 and are kept within 0 to
// kMaxSubdivisions.
void CSkinUIElementsHandler::ApplyGridLineAttributes(CGridGraphics& drawer, const Attributes& attributes)
{
    const Graphics::CColor text = GetCurrentTextColor();
    drawer.SetOriginColor(GetColorAttribute(attributes, "origin_color", text));
    drawer.SetOriginPenStyle(ReadPenStyle(attributes, "origin_pen_style"));
    const Graphics::CColor main = GetColorAttribute(attributes, "color", text);
    drawer.SetColor(main);
    drawer.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    drawer.SetSubdivColor(GetColorAttribute(attributes, "subdiv_color", main));
    drawer.SetSubdivPenStyle(ReadPenStyle(attributes, "subdiv_pen_style"));
    drawer.SetXSubdivCount(ReadIntAttribute(attributes, "x_subdiv_count", 0, 0, kMaxSubdivisions));
    drawer.SetYSubdivCount(ReadIntAttribute(attributes, "y_subdiv_count", 0, 0, kMaxSubdivisions));
}

bool CSkinUIElementsHandler::OnGridElement(const Attributes& attributes)
{
    // Pushed first, so that GetCurrentTextColor in ApplyGridLineAttributes sees this element's
    // text style.
    PushTextStyle(attributes);
    const DataModel::Objects::IConstParamInfo& placeholder = GetPlaceholderParamInfo();
    auto* grid = new CGUIGrid(placeholder, placeholder);
    CGridGraphics& drawer = *grid->GetGraphics();
    bool result = true;
    // An axis is graduated when its identifier attribute is there, even empty (the link pass then
    // reports the empty identifier).
    const auto connectAxis = [&](DataModel::Controls::CParamViewerConfig& config, const char* prefix) {
        // Only an absent attribute leaves the axis unconnected. An empty value still connects.
        if (attributes.GetValue(Prefixed(prefix, "param_info_id").c_str()) == nullptr)
            return false;
        ConnectParamInfo(&config, attributes, prefix);
        // The viewer attributes are applied before being combined with result, so a failure on X
        // does not stop Y from being configured.
        result = ApplyViewerAttributes(config, attributes, prefix) && result;
        return true;
    };
    const bool hasX = connectAxis(grid->GetXConfig(), "x_");
    // An axis without a parameter hides its lines but stays part of the grid.
    if (!hasX)
        drawer.SetXLinesVisible(false);
    const bool hasY = connectAxis(grid->GetYConfig(), "y_");
    if (!hasY)
        drawer.SetYLinesVisible(false);
    // The warning is logged only when both axes are missing. A grid with one axis is accepted
    // silently.
    if (!hasX && !hasY) {
        // Without a parser, the message starts with an empty file name.
        const char* file = m_Parser != nullptr ? m_Parser->GetCurrentFile() : "";
        Log(Core::IMessageLog::kWarning,
            (std::string(file) + ", not connected to any parameter information (x or y)").c_str());
    }
    ApplyGridLineAttributes(drawer, attributes);
    const CRequestedSize requested = ReadRequestedSize(*this, attributes);
    // The extra pixels are published before the widget opens. A publishing failure lowers result
    // but does not stop the grid from opening.
    result = PublishExtraPixels(*this, attributes, drawer, drawer.GetExtraPixelsChangedEventProvider()) && result;
    return OpenSizedWidget(*this, grid, attributes, requested) && result;
}

bool CSkinUIElementsHandler::OnRulerElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* ruler = new CGUIRuler(GetPlaceholderParamInfo());
    CGUIRulerGraphics& drawer = *ruler->GetGraphics();
    ConnectParamInfo(&ruler->GetConfig(), attributes, nullptr);
    const bool viewer = ApplyViewerAttributes(ruler->GetConfig(), attributes, nullptr);
    m_ModelFactory.ApplyValueFormatAttributes(drawer.GetLabelText().GetValueToText(), attributes);
    drawer.SetTextColor(GetColorAttribute(attributes, "color", GetCurrentTextColor()));
    // A vertical ruler reads the vertical margin and alignment, a horizontal one the horizontal.
    const bool vertical = IsAttributeEqual(attributes, "orientation", "vertical");
    // SetVertical takes an integer flag: 1 when "orientation" is "vertical", 0 for any other value
    // or when it is absent.
    drawer.SetVertical(vertical ? 1 : 0);
    // The general "margin" is the default for the orientation's own margin. With margin="4" and no
    // "v_margin", a vertical ruler uses 4. With "h_margin"="2", a horizontal one uses 2. Both
    // values lie within ±kMaxPixels.
    const int margin = ReadIntAttribute(attributes, "margin", 0, -kMaxPixels, kMaxPixels);
    drawer.SetMargin(ReadIntAttribute(attributes, vertical ? "v_margin" : "h_margin", margin, -kMaxPixels, kMaxPixels));
    drawer.SetCentered(IsAttributeEqual(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
    // The font must be set before FitHeightToText, because the fitted height comes from it.
    drawer.SetFont(GetCurrentFont());
    drawer.FitHeightToText();
    // The height is always fixed: the font's line height unless given; the width may be the layout's.
    const Core::C2DSize fitted = drawer.GetSize();
    const CRequestedSize requested = ReadRequestedSize(*this, attributes);
    // Each side given in the skin wins over the fitted size. For example, no width and height="30"
    // give the fitted width × 30, and the width stays left to the layout.
    const Core::C2DSize size(requested.width != -1 ? requested.width : fitted.width,
                             requested.height != -1 ? requested.height : fitted.height);
    drawer.SetSize(size);
    // The height is never passed as left to the layout, whether it came from the skin or from the
    // text.
    const bool opened = OpenWidgetCommon(ruler, attributes, false, size, requested.width == -1, false, true);
    return viewer && opened;
}

bool CSkinUIElementsHandler::OnColorScaleElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* scale = new CGUIColorScaleViewer(GetPlaceholderParamInfo());
    CColorScaleGraphics& drawer = *scale->GetGraphics();
    ConnectParamInfo(&scale->GetConfig(), attributes, nullptr);
    const bool viewer = ApplyViewerAttributes(scale->GetConfig(), attributes, nullptr);
    drawer.SetLowColor(GetColorAttribute(attributes, "low_color", kBlack));
    drawer.SetHighColor(GetColorAttribute(attributes, "high_color", kWhite));
    // Any orientation other than "vertical" gives 0, including an absent one.
    drawer.SetVertical(IsAttributeEqual(attributes, "orientation", "vertical") ? 1 : 0);
    const bool opened = OpenSizedWidget(*this, scale, attributes, ReadRequestedSize(*this, attributes));
    return viewer && opened;
}

bool CSkinUIElementsHandler::OnSurfaceColormap2DPlotElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    // Like the other range elements, the map starts on the skin model's surface placeholder.
    // ConnectConstSurface then links the surface the attributes name.
    auto* map = new CGUISurfaceColorMap(*m_SkinUI->GetSkinModel().GetSurfacePlaceholder());
    CGUISurfaceColorMapDrawer& drawer = *map->GetGraphics();
    drawer.SetDrawWorkShare(GetDrawWorkShare());
    DataModel::Controls::CSurfaceViewer& viewer = map->GetViewer();
    ConnectConstSurface(&viewer, attributes);
    bool result = ReadSurfaceViewerAttributes(viewer, attributes, nullptr);
    drawer.SetLowColor(GetColorAttribute(attributes, "low_color", kBlack));
    drawer.SetHighColor(GetColorAttribute(attributes, "high_color", kWhite));
    // Anti-aliasing is on unless the attribute is exactly "false".
    drawer.SetAntiAlias(!IsAttributeEqual(attributes, "anti_alias", "false"));
    // A rate that samples nothing counts as absent, like one that is no finite number.
    float rate = ReadFloatAttribute(attributes, "sample_rate", 1.0f);
    // The negated test also rejects a NaN, which fails every comparison. For example, "-2" or "0"
    // warns and gives 1.
    if (!(rate > 0.0f)) {
        WarnAttribute(attributes, "sample_rate", "is not above 0: using 1");
        rate = 1.0f;
    }
    drawer.SetSampleRate(rate);
    const CRequestedSize requested = ReadRequestedSize(*this, attributes);
    // As for GRID, a publishing failure is reported, but the map still opens.
    result = PublishExtraPixels(*this, attributes, drawer, drawer.GetExtraPixelsChangedEventProvider()) && result;
    return OpenSizedWidget(*this, map, attributes, requested) && result;
}

}  // namespace Zephal::SkinEngine
