// Curve displays: CURVE_GRAPH, XY_CURVES_GRAPH, CURVE_GRID, CURVE_XSCALE and CURVE_YSCALE. Each
// widget starts on the skin model's placeholder curve and is connected by identifier at the link
// pass.

#include "Core/AttributeReaders.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinUIElementsHandler.h"
#include "Widgets/Curves/CurveGraphics.h"
#include "Widgets/Curves/GridGraphics.h"
#include "Widgets/Curves/RulerGraphics.h"
#include "Widgets/Curves/XYCurvesGraphics.h"

#include <string>

namespace Zephal::SkinEngine {

using Containers::GetColorAttribute;
using Containers::IsAttributeEqual;
using DataModel::GUIWidgets::CCurveGraphics;
using DataModel::GUIWidgets::CGridGraphics;
using DataModel::GUIWidgets::CGUIRulerGraphics;
using DataModel::GUIWidgets::CXYCurvesGraphics;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamInteger;

namespace {

using CAttributes = Containers::IConstNamedAttributes;

// The pixels a zoomed axis may exceed its view by, as the published extra pixels describe them.
constexpr float kMaxExtraPixels = 2147483648.0f;

// Published read-only as an integer from 0 to kMaxExtraPixels, with no value texts and shown with
// two decimals.
const CPublishedProperty kXExtraPixels{"x_extra_pixels", nullptr, kParamInteger, 0.0f,
                                       kMaxExtraPixels,  nullptr, "%.2f"};
// Same settings as the x property. Both are tied to the drawer's single extra-pixels event.
const CPublishedProperty kYExtraPixels{"y_extra_pixels", nullptr, kParamInteger, 0.0f,
                                       kMaxExtraPixels,  nullptr, "%.2f"};
// Boolean with the texts "Off;On", shared by CURVE_GRAPH and XY_CURVES_GRAPH.
const CPublishedProperty kAntiAlias{"anti_alias", nullptr, kParamBoolean, 0.0f, 1.0f, "Off;On", nullptr};

// The element's "width" and "height"; 0 stands for an absent one, which the layout decides.
struct CElementSize
{
    // Each side is clamped to 0..kMaxPixels and is 0 when the attribute is absent.
    Core::C2DSize size;
    // Set from whether "width" is present, not from its value.
    bool autoWidth;
    bool autoHeight;
};

// Presence and value are read separately. width="0" gives a width of 0 with autoWidth false, while
// no width gives 0 with autoWidth true.
CElementSize ReadElementSize(CSkinUIElementsHandler& handler, const CAttributes& attributes)
{
    const int maxPixels = CSkinUIElementsHandler::kMaxPixels;
    return {Core::C2DSize(handler.ReadIntAttribute(attributes, "width", 0, 0, maxPixels),
                          handler.ReadIntAttribute(attributes, "height", 0, 0, maxPixels)),
            attributes.GetValue("width") == nullptr, attributes.GetValue("height") == nullptr};
}

// Steps 5, 7 and 8 of every curve element, around the publication of its own properties (step 6),
// which sees the drawer before it is sized.
template <class Widget, class Publish>
bool SizeAndOpen(CSkinUIElementsHandler& handler, Widget* widget, const CAttributes& attributes, const Publish& publish)
{
    const CElementSize element = ReadElementSize(handler, attributes);
    const char* id = GetElementId(attributes);
    // Publishing runs only for an element with an id. Without one, publication counts as done.
    const bool published = id == nullptr || publish(id);
    // The drawer takes the size read from the attributes, 0 for an absent side, before the widget
    // opens with the same size and auto flags.
    widget->GetGraphics()->SetSize(element.size);
    const bool opened =
        handler.OpenWidgetCommon(widget, attributes, false, element.size, element.autoWidth, element.autoHeight, true);
    // Publishing and opening both run before the results are combined. A failed publication does
    // not stop the widget from opening, but it makes the result false.
    return published && opened;
}

// The extra pixels of a drawer's zoomed axes, read-only.
template <class Drawer>
bool PublishExtraPixels(CSkinUIElementsHandler& handler, const char* id, Drawer& drawer)
{
    Core::IEventProvider* changed = &drawer.GetExtraPixelsChangedEventProvider();
    // The x and y results are kept in locals so the y property is still published when x fails.
    // Chaining the calls with && would skip it.
    const bool x =
        PublishReadOnlyElementProperty(handler, id, kXExtraPixels, &drawer, &Drawer::GetXExtraPixels, changed);
    const bool y =
        PublishReadOnlyElementProperty(handler, id, kYExtraPixels, &drawer, &Drawer::GetYExtraPixels, changed);
    return x && y;
}

// The connection and axes of one curve viewer of an element.
bool ConnectCurveViewer(CSkinUIElementsHandler& handler, DataModel::Controls::CCurveViewer& viewer,
                        const CAttributes& attributes, const char* connectPrefix, const char* axisPrefix)
{
    // The connection's outcome does not affect the result. Only the axis attributes decide it.
    handler.ConnectConstCurve(&viewer, attributes, connectPrefix);
    return handler.ReadCurveViewerAttributes(viewer, attributes, axisPrefix);
}

// The label settings of a curve scale, in their order.
void ApplyRulerAttributes(CSkinUIElementsHandler& handler, CGUIRulerGraphics& drawer, const CAttributes& attributes,
                          const char* marginName, const char* alignName)
{
    // Value-format attributes configure the converter that turns a scale value into label text.
    handler.GetModelFactory().ApplyValueFormatAttributes(drawer.GetLabelText().GetValueToText(), attributes);
    // Without a "color" attribute, the label takes the current text colour, read after the caller
    // pushed this element's text style.
    drawer.SetTextColor(GetColorAttribute(attributes, "color", handler.GetCurrentTextColor()));
    // Margin in pixels, default 0, clamped to 0..kMaxPixels.
    drawer.SetMargin(handler.ReadIntAttribute(attributes, marginName, 0, 0, CSkinUIElementsHandler::kMaxPixels));
    // Centred only when the alignment attribute is exactly "center". Any other value, or none,
    // gives false.
    drawer.SetCentered(IsAttributeEqual(attributes, alignName, "center"));
    drawer.SetFont(handler.GetCurrentFont());
}

// CURVE_XSCALE and CURVE_YSCALE: a ruler of one axis of a curve; no property of its own.
template <class Ruler>
bool OpenCurveRuler(CSkinUIElementsHandler& handler, const CAttributes& attributes, const char* marginName,
                    const char* alignName)
{
    // Pushed before ApplyRulerAttributes reads the current text colour and font.
    handler.PushTextStyle(attributes);
    auto* ruler = new Ruler(*handler.GetSkinUI()->GetSkinModel().GetCurvePlaceholder());
    // Rulers pass no prefixes, so their connection and axis attributes are read unprefixed.
    const bool viewer = ConnectCurveViewer(handler, ruler->GetViewer(), attributes, nullptr, nullptr);
    ApplyRulerAttributes(handler, *ruler->GetGraphics(), attributes, marginName, alignName);
    // The publisher does nothing and returns true, so a ruler with an id still opens.
    const bool opened = SizeAndOpen(handler, ruler, attributes, [](const char*) { return true; });
    return viewer && opened;
}

}  // namespace

// CURVE_GRAPH draws one curve as a line or a bar graph. With an id, it publishes its extra pixels
// and anti_alias.
bool CSkinUIElementsHandler::OnCurveGraphElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* graph = new DataModel::GUIWidgets::CGUICurveViewer(*m_SkinUI->GetSkinModel().GetCurvePlaceholder());
    const bool viewer = ConnectCurveViewer(*this, graph->GetViewer(), attributes, nullptr, nullptr);
    CCurveGraphics& drawer = *graph->GetGraphics();
    drawer.SetDrawWorkShare(GetDrawWorkShare());
    drawer.SetColor(GetColorAttribute(attributes, "color", GetCurrentTextColor()));
    drawer.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    // A bar graph only for graph_style "bargraph". Any other value, or none, gives 0.
    drawer.SetBargraph(IsAttributeEqual(attributes, "graph_style", "bargraph") ? 1 : 0);
    // Anti-aliasing stays on unless the attribute is exactly "false", so an absent attribute or
    // "no" leaves it on.
    drawer.SetAntiAlias(!IsAttributeEqual(attributes, "anti_alias", "false"));
    // Samples per point default to 1.0 when the attribute is absent.
    drawer.SetSampleRate(ReadFloatAttribute(attributes, "sample_rate", 1.0f));
    // The lambda captures the drawer by reference and runs inside SizeAndOpen, before the drawer
    // is sized.
    const bool opened = SizeAndOpen(*this, graph, attributes, [&](const char* id) {
        // Extra pixels are published first, so anti_alias is still published when they fail.
        const bool extra = PublishExtraPixels(*this, id, drawer);
        return PublishElementProperty(*this, id, kAntiAlias, &drawer, &CCurveGraphics::IsAntiAliased,
                                      &CCurveGraphics::SetAntiAlias, nullptr) &&
               extra;
    });
    return viewer && opened;
}

// XY_CURVES_GRAPH has two viewers, x and y, which both start on the same placeholder curve.
bool CSkinUIElementsHandler::OnXYCurvesGraphElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto& placeholder = *m_SkinUI->GetSkinModel().GetCurvePlaceholder();
    auto* graph = new DataModel::GUIWidgets::CXYCurvesViewer(placeholder, placeholder);
    // Connection attributes take "x_" and axis attributes take "x_curve.", so the axes read
    // "x_curve.x_…" and "x_curve.y_…" and the orientation is published as "x_curve.orientation".
    const bool xViewer = ConnectCurveViewer(*this, graph->GetXViewer(), attributes, "x_", "x_curve.");
    const bool yViewer = ConnectCurveViewer(*this, graph->GetYViewer(), attributes, "y_", "y_curve.");
    CXYCurvesGraphics& drawer = *graph->GetGraphics();
    drawer.SetDrawWorkShare(GetDrawWorkShare());
    drawer.SetColor(GetColorAttribute(attributes, "color", GetCurrentTextColor()));
    drawer.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    // Only "curve" selects kCurve. Any other value, or none, draws dots, which makes dots the
    // default here.
    drawer.SetGraphStyle(IsAttributeEqual(attributes, "graph_style", "curve") ? CXYCurvesGraphics::kCurve
                                                                              : CXYCurvesGraphics::kDots);
    drawer.SetAntiAlias(!IsAttributeEqual(attributes, "anti_alias", "false"));
    // Defaults to 1024 positions, clamped to 1..kMaxPositionsCount.
    drawer.SetPositionsCount(
        ReadIntAttribute(attributes, "positions_count", 1024, 1, CXYCurvesGraphics::kMaxPositionsCount));
    const bool opened = SizeAndOpen(*this, graph, attributes, [&](const char* id) {
        const CPublishedProperty graphStyle{
            "graph_style", nullptr, kParamInteger, 0.0f, 1.0f, CXYCurvesGraphics::kGraphStyleTexts, nullptr};
        const CPublishedProperty positions{"positions_count", nullptr, kParamInteger, 0.0f,
                                           kMaxExtraPixels,   nullptr, "%.2f"};
        // Each publication keeps its own result, so all four run before they are combined.
        const bool extra = PublishExtraPixels(*this, id, drawer);
        const bool antiAlias = PublishElementProperty(*this, id, kAntiAlias, &drawer, &CXYCurvesGraphics::IsAntiAliased,
                                                      &CXYCurvesGraphics::SetAntiAlias, nullptr);
        const bool style = PublishElementProperty(*this, id, graphStyle, &drawer, &CXYCurvesGraphics::GetGraphStyle,
                                                  &CXYCurvesGraphics::SetGraphStyle, nullptr);
        const bool count = PublishElementProperty(*this, id, positions, &drawer, &CXYCurvesGraphics::GetPositionsCount,
                                                  &CXYCurvesGraphics::SetPositionsCount, nullptr);
        return extra && antiAlias && style && count;
    });
    return xViewer && yViewer && opened;
}

// CURVE_GRID takes its lines from ApplyGridLineAttributes and publishes only its extra pixels.
bool CSkinUIElementsHandler::OnCurveGridElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* grid = new DataModel::GUIWidgets::CGUICurveGridViewer(*m_SkinUI->GetSkinModel().GetCurvePlaceholder());
    const bool viewer = ConnectCurveViewer(*this, grid->GetViewer(), attributes, nullptr, nullptr);
    CGridGraphics& drawer = *grid->GetGraphics();
    ApplyGridLineAttributes(drawer, attributes);
    const bool opened =
        SizeAndOpen(*this, grid, attributes, [&](const char* id) { return PublishExtraPixels(*this, id, drawer); });
    return viewer && opened;
}

// The X scale reads its margin from "h_margin" and its alignment from "text_h_align".
bool CSkinUIElementsHandler::OnCurveXScaleElement(const Attributes& attributes)
{
    return OpenCurveRuler<DataModel::GUIWidgets::CGUIXCurveRuler>(*this, attributes, "h_margin", "text_h_align");
}

// The Y scale reads its margin from "v_margin" and its alignment from "text_v_align".
bool CSkinUIElementsHandler::OnCurveYScaleElement(const Attributes& attributes)
{
    return OpenCurveRuler<DataModel::GUIWidgets::CGUIYCurveRuler>(*this, attributes, "v_margin", "text_v_align");
}

}  // namespace Zephal::SkinEngine
