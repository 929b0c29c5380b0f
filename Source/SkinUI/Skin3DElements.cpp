// VIEW_3D and the 3-D objects GRID_3D, COLOR_SURFACE_3D and XY_CURVES_3D: an OpenGL view of a
// scene tree, its published (and optionally persistent) viewpoint, and the objects that hang in
// its tree, each built on the skin model's placeholders and connected by the link pass.

#include "Core/AttributeReaders.h"
#include "DataModel/StringInfo.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinUIElementsHandler.h"
#include "Widgets/3D/3DColorSurface.h"
#include "Widgets/3D/3DGrid.h"
#include "Widgets/3D/3DObjectBase.h"
#include "Widgets/3D/3DXYZCurves.h"
#include "Widgets/3D/GUI3DObjectViewer.h"

#include <string>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;
using Core::IMessageLog;
using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::C3DGrid;
using DataModel::GUIWidgets::C3DXYZCurves;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamInteger;
using DataModel::Objects::kParamReal;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::COpenGLWidget;
using GUI::OpenGL::I3DObject;

namespace {

// One component of the viewpoint: its published key, attribute, reset default, range, accessors
// and change event.
struct CViewpointComponent
{
    // Used twice: as the attribute name read for the reset viewpoint, and as the published
    // property name, so "transform.rx" is both the skin attribute and the key after the element
    // id.
    const char* key;
    // This is the reset value when the skin gives no attribute. Every component starts at 0 except
    // the z translation, which starts at -2.
    float defaultValue;
    // Only the published property advertises this range. The attribute read in
    // ReadViewpointAttributes is not clamped to it. Rotations span -180..180, x/y translation
    // -10..10, and z translation -20..0.
    float min;
    float max;
    // These are member-function pointers on COpenGLWidget, called as (view.*setDefault)(value).
    // setDefault fixes the reset value, while get and set back the published property.
    void (COpenGLWidget::*setDefault)(float);
    float (COpenGLWidget::*get)() const;
    void (COpenGLWidget::*set)(float);
    // This returns the widget's change event for the component. It is handed to the published
    // property so observers learn of changes made on the widget's side.
    Core::IEventProvider& (COpenGLWidget::*changed)();
};

// Both the attribute reading and the publishing walk this table in the same order. A new viewpoint
// component needs only a new row with matching widget accessors.
const CViewpointComponent kViewpoint[] = {
    {"transform.rx", 0.0f, -180.0f, 180.0f, &COpenGLWidget::SetDefaultRotationX, &COpenGLWidget::GetRotationX,
     &COpenGLWidget::SetRotationX, &COpenGLWidget::GetRotationXChangedEvent},
    {"transform.ry", 0.0f, -180.0f, 180.0f, &COpenGLWidget::SetDefaultRotationY, &COpenGLWidget::GetRotationY,
     &COpenGLWidget::SetRotationY, &COpenGLWidget::GetRotationYChangedEvent},
    {"transform.rz", 0.0f, -180.0f, 180.0f, &COpenGLWidget::SetDefaultRotationZ, &COpenGLWidget::GetRotationZ,
     &COpenGLWidget::SetRotationZ, &COpenGLWidget::GetRotationZChangedEvent},
    {"transform.tx", 0.0f, -10.0f, 10.0f, &COpenGLWidget::SetDefaultPositionX, &COpenGLWidget::GetPositionX,
     &COpenGLWidget::SetPositionX, &COpenGLWidget::GetPositionXChangedEvent},
    {"transform.ty", 0.0f, -10.0f, 10.0f, &COpenGLWidget::SetDefaultPositionY, &COpenGLWidget::GetPositionY,
     &COpenGLWidget::SetPositionY, &COpenGLWidget::GetPositionYChangedEvent},
    {"transform.tz", -2.0f, -20.0f, 0.0f, &COpenGLWidget::SetDefaultPositionZ, &COpenGLWidget::GetPositionZ,
     &COpenGLWidget::SetPositionZ, &COpenGLWidget::GetPositionZChangedEvent},
};

// Ratios and the reset viewpoint, which then becomes the current one.
void ReadViewpointAttributes(CSkinUIElementsHandler& handler, COpenGLWidget& view,
                             const Containers::IConstNamedAttributes& attributes)
{
    // Each ratio defaults to 1. With no attributes at all, the view gets ratios of 1, rotations of
    // 0, tx = ty = 0 and tz = -2.
    view.SetXRatio(handler.ReadFloatAttribute(attributes, "x_ratio", 1.0f));
    view.SetYRatio(handler.ReadFloatAttribute(attributes, "y_ratio", 1.0f));
    view.SetZRatio(handler.ReadFloatAttribute(attributes, "z_ratio", 1.0f));
    for (const CViewpointComponent& component : kViewpoint)
        (view.*component.setDefault)(handler.ReadFloatAttribute(attributes, component.key, component.defaultValue));
    // This must follow the setDefault calls. Otherwise the current viewpoint would not take the
    // defaults just read.
    view.ResetView();
}

// The OpenGL vendor, renderer and version texts, each only when the skin names it: "" until the
// view's context exists, never announced.
bool PublishRendererTexts(CSkinUIElementsHandler& handler, const char* id, CGUI3DObjectViewer& view)
{
    using Base = GUI::OpenGL::COpenGLWidgetBase;
    // The getters belong to COpenGLWidgetBase, so the member pointers are typed on that base, and
    // the viewer is passed to the wrapper as that base.
    const std::pair<const char*, const char* (Base::*)() const> texts[] = {
        {"vendor", &Base::GetVendor}, {"renderer", &Base::GetRenderer}, {"version", &Base::GetVersion}};
    bool result = true;
    for (const auto& [key, getter] : texts) {
        // For id "scene" the candidate names are "scene.vendor", "scene.renderer" and
        // "scene.version". Each is checked on its own against the skin model's exposure requests.
        const std::string name = std::string(id) + "." + key;
        if (!handler.GetSkinUI()->GetSkinModel().GetExposureRequests().IsRequested(name.c_str()))
            continue;
        using CWrapper = DataModel::TConstCaptureValueWrapper<Base, DataModel::Objects::IConstStringInfo,
                                                              DataModel::Objects::CStringInfo, const char*>;
        // A wrapper is created only for a requested name, so texts the skin does not name create
        // nothing.
        auto* wrapper = new CWrapper(&view, getter, nullptr, nullptr, nullptr);
        wrapper->GetParamInfo().SetName(name.c_str());
        // The call comes before "&& result", so a failed registration still lets the remaining
        // texts register while the failure is kept in the result.
        result = handler.RegisterStringWrapper(name.c_str(), wrapper, 1 | 2 | 4) && result;
    }
    return result;
}

// The ratios, the view's capture counted by the skin, the viewpoint (made persistent when asked)
// and the renderer's texts.
bool PublishViewProperties(CSkinUIElementsHandler& handler, const char* id, CGUI3DObjectViewer& view,
                           bool persistentViewpoint)
{
    bool result = true;
    using Ratio = std::pair<const char*, std::pair<float (COpenGLWidget::*)() const, void (COpenGLWidget::*)(float)>>;
    // The ratios are published with an advertised range of 0..1.
    const Ratio ratios[] = {{"x_ratio", {&COpenGLWidget::GetXRatio, &COpenGLWidget::SetXRatio}},
                            {"y_ratio", {&COpenGLWidget::GetYRatio, &COpenGLWidget::SetYRatio}},
                            {"z_ratio", {&COpenGLWidget::GetZRatio, &COpenGLWidget::SetZRatio}}};
    // The member pointers name COpenGLWidget accessors, so publishing goes through this base
    // reference rather than the viewer type.
    COpenGLWidget& widget = view;
    for (const auto& [key, accessors] : ratios) {
        const CPublishedProperty property{key, nullptr, kParamReal, 0.0f, 1.0f, nullptr, nullptr};
        // As with the other publications, each call runs before the result is combined, so one
        // failure does not stop the rest.
        result = PublishElementProperty(handler, id, property, &widget, accessors.first, accessors.second, nullptr) &&
                 result;
    }
    // The view's capture is registered with the skin UI. Each viewpoint property below is also
    // given that same capture.
    handler.GetSkinUI()->AddCaptureObject(&widget.GetCapture());
    for (const CViewpointComponent& component : kViewpoint) {
        const CPublishedProperty property{component.key, nullptr, kParamReal, component.min,
                                          component.max, nullptr, nullptr};
        // A component becomes persistent only when the element asks for it and the skin requests
        // that part. For example, id "scene" with rx requested adds the persistent id
        // "scene.transform.rx".
        if (persistentViewpoint && handler.GetRequestedParts(id, nullptr, component.key) != 0)
            handler.GetModelFactory().AddPersistentId((std::string(id) + "." + component.key).c_str());
        // Unlike the ratios, viewpoint properties carry the component's change event and the
        // widget's capture.
        result = PublishElementProperty(handler, id, property, &widget, component.get, component.set,
                                        &(widget.*component.changed)(), &widget.GetCapture()) &&
                 result;
    }
    // The renderer texts are published last, and a failure there also fails the view's
    // publication.
    return PublishRendererTexts(handler, id, view) && result;
}

// Takes an object a collection item added to a scene of its enclosing skin out of that scene and
// deletes it, when the item's skin UI is cleared (after the connections of the object and of its
// children went back to their placeholders).
class CRemove3DObjectCommand : public Core::ICommand
{
public:
    // Both pointers are kept raw. Nothing is removed or deleted until Execute runs.
    CRemove3DObjectCommand(I3DObject* container, I3DObject* object) : m_Container(container), m_Object(object) {}
    void Execute() override
    {
        // The object is deleted only when the container actually held it as a child. An object the
        // container no longer holds is left alone.
        if (m_Container->RemoveChild(m_Object))
            delete m_Object;
    }

private:
    I3DObject* m_Container;
    I3DObject* m_Object;
};

}  // namespace

// --- VIEW_3D -----------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::OnView3DElement(const Attributes& attributes)
{
    // The text style is pushed first, on every path, so the end handler always has a style entry
    // to undo.
    PushTextStyle(attributes);
    // Any 3-D entry, a refused element's too, means this view would lie inside another.
    if (Get3DDepth() > 0 || GetCurrent3DContainer() != nullptr) {
        Log(IMessageLog::kError, "Cannot instantiate a 3D viewer within another");
        // A null container entry is pushed on refusal. Nested 3-D elements then refuse through
        // Begin3DObject, and OnView3DElementEnd still pops exactly one entry.
        Push3DContainer(nullptr);
        return false;
    }
    // Each view holds an off-screen OpenGL context: a window has only so many.
    if (!ChargeGLView()) {
        Push3DContainer(nullptr);
        return false;
    }
    // The root composite becomes the current 3-D container before the viewer exists. 3-D elements
    // parsed inside the view add themselves under it.
    auto* root = new GUI::OpenGL::C3DCompositeObject();
    Push3DContainer(root);
    auto* view = new CGUI3DObjectViewer(root);
    ReadViewpointAttributes(*this, *view, attributes);
    // Each side is read in 0..kMaxPixels and defaults to 0. A side absent from the attributes is
    // flagged to OpenNativeWidget below.
    const Core::C2DSize size(ReadIntAttribute(attributes, "width", 0, 0, kMaxPixels),
                             ReadIntAttribute(attributes, "height", 0, 0, kMaxPixels));
    view->SetSize(size);
    // Only the exact text "true" turns persistence on.
    const bool persistent = IsAttributeEqual(attributes, "persistent_viewpoint", "true");
    const char* id = GetElementId(attributes);
    // An element without an id publishes nothing and counts as success.
    const bool published = id == nullptr || PublishViewProperties(*this, id, *view, persistent);
    // Publishing, applying and opening all run regardless of earlier failures, and are combined
    // only at the return.
    const bool applied = ApplyNativeWidgetProperties(*view, attributes);
    const bool opened = OpenNativeWidget(view, attributes, size, attributes.GetValue("width") == nullptr,
                                         attributes.GetValue("height") == nullptr, true);
    return published && applied && opened;
}

bool CSkinUIElementsHandler::OnView3DElementEnd()
{
    // A built view left its root on the 3-D stack, a refused one a null entry and no widget or cell.
    const bool built = Get3DDepth() > 0 && GetCurrent3DContainer() != nullptr;
    // The pop runs first in both cases. It removes either the root or the null entry that
    // OnView3DElement pushed.
    Pop3DContainer();
    if (built) {
        PopWidget();
        PopTextStyle();
    } else {
        PopFontAndColor();
    }
    return true;
}

// --- 3-D objects -------------------------------------------------------------------------------------

I3DObject* CSkinUIElementsHandler::Begin3DObject()
{
    // Outside a viewer this returns null but still pushes a null entry. That keeps the single pop
    // in On3DObjectElementEnd balanced for refused objects.
    I3DObject* container = GetCurrent3DContainer();
    if (container == nullptr) {
        Log(IMessageLog::kError, "Cannot create 3D Object outside of a 3D Viewer");
        Push3DContainer(nullptr);
    }
    return container;
}

// Parents the object under the container and makes it the current container, so nested 3-D
// elements become its children. On3DObjectElementEnd pops it.
void CSkinUIElementsHandler::Add3DObject(I3DObject* container, I3DObject* object)
{
    container->AddChild(object);
    Push3DContainer(object);
}

bool CSkinUIElementsHandler::On3DObjectElementEnd()
{
    // Depth 0 means nothing was pushed for this element. Otherwise the top entry may still be null
    // for a refused object.
    I3DObject* object = Get3DDepth() > 0 ? GetCurrent3DContainer() : nullptr;
    // Alone on the stack, the object went into the container the root state lent this handler.
    if (object != nullptr && Get3DDepth() == 1 && m_RootState.container3D != nullptr)
        m_SkinUI->AddClearCommand(new CRemove3DObjectCommand(m_RootState.container3D, object));
    Pop3DContainer();
    return true;
}

bool CSkinUIElementsHandler::Read3DObjectAttributes(I3DObject& object, const Attributes& attributes)
{
    // Opacity defaults to 1 and position to the origin. Visibility turns off only for the exact
    // text "false".
    object.SetOpacity(ReadFloatAttribute(attributes, "opacity", 1.0f));
    object.SetVisible(!IsAttributeEqual(attributes, "visible", "false"));
    object.SetPosition(VMath::Vector3<float>(ReadFloatAttribute(attributes, "x_position", 0.0f),
                                             ReadFloatAttribute(attributes, "y_position", 0.0f),
                                             ReadFloatAttribute(attributes, "z_position", 0.0f)));
    const char* id = GetElementId(attributes);
    // Without an id the attributes still apply, but nothing is published.
    if (id == nullptr)
        return true;
    const CPublishedProperty opacity{"opacity", nullptr, kParamReal, 0.0f, 1.0f, nullptr, nullptr};
    // Published as a boolean whose values are named "false" and "true".
    const CPublishedProperty visible{"visible", nullptr, kParamBoolean, 0.0f, 1.0f, "false;true", nullptr};
    // Both publications run before combining, so a failed opacity publication does not prevent
    // publishing visible.
    const bool opacityPublished =
        PublishElementProperty(*this, id, opacity, &object, &I3DObject::GetOpacity, &I3DObject::SetOpacity, nullptr);
    const bool visiblePublished =
        PublishElementProperty(*this, id, visible, &object, &I3DObject::IsVisible, &I3DObject::SetVisible, nullptr);
    return opacityPublished && visiblePublished;
}

// Returns 0 for "points", 1 for "wireframe", and 2 for any other text, including a missing
// attribute.
int CSkinUIElementsHandler::ReadDrawStyle(const Attributes& attributes, const char* prefix)
{
    const CPrefixedName name = Prefixed(prefix, "draw_style");
    if (IsAttributeEqual(attributes, name.c_str(), "points"))
        return 0;
    if (IsAttributeEqual(attributes, name.c_str(), "wireframe"))
        return 1;
    return 2;
}

bool CSkinUIElementsHandler::OnGrid3DElement(const Attributes& attributes)
{
    // On refusal Begin3DObject has already pushed a null entry, so returning here leaves the end
    // handler's pop balanced.
    I3DObject* container = Begin3DObject();
    if (container == nullptr)
        return false;
    // All three axes start on the same placeholder parameter info. ConnectParamInfo then requests
    // each axis's own connection by prefix.
    const DataModel::Objects::IConstParamInfo& placeholder = GetPlaceholderParamInfo();
    auto* grid = new C3DGrid(placeholder, placeholder, placeholder);
    Add3DObject(container, grid);
    bool result = Read3DObjectAttributes(*grid, attributes);
    // The prefix selects each axis's attributes: the x axis reads x_-prefixed viewer attributes
    // and its x_ connection.
    const std::pair<const char*, DataModel::Controls::CParamViewerConfig*> axes[] = {
        {"x_", &grid->GetXConfig()}, {"y_", &grid->GetYConfig()}, {"z_", &grid->GetZConfig()}};
    for (const auto& [prefix, configuration] : axes) {
        result = ApplyViewerAttributes(*configuration, attributes, prefix) && result;
        // The connection request does not affect the result; only ApplyViewerAttributes counts.
        ConnectParamInfo(configuration, attributes, prefix);
    }
    return result;
}

bool CSkinUIElementsHandler::OnColorSurface3DElement(const Attributes& attributes)
{
    I3DObject* container = Begin3DObject();
    if (container == nullptr)
        return false;
    // The surface starts on the skin model's surface placeholder. ConnectConstSurface below
    // requests its actual source.
    auto* surface = new C3DColorSurface(*m_SkinUI->GetSkinModel().GetSurfacePlaceholder());
    Add3DObject(container, surface);
    // The curves below take the same draw work share.
    surface->SetDrawWorkShare(GetDrawWorkShare());
    bool result = Read3DObjectAttributes(*surface, attributes);
    ConnectConstSurface(&surface->GetSurfaceViewer(), attributes);
    result = ReadSurfaceViewerAttributes(surface->GetSurfaceViewer(), attributes, nullptr) && result;
    // Without attributes, low values draw black and high values white.
    surface->SetLowColor(Containers::GetColorAttribute(attributes, "low_color", Graphics::CColor(0, 0, 0)));
    surface->SetHighColor(Containers::GetColorAttribute(attributes, "high_color", Graphics::CColor(255, 255, 255)));
    // With no draw_style attribute the style is 2.
    surface->SetDrawStyle(ReadDrawStyle(attributes, nullptr));
    if (const char* id = GetElementId(attributes)) {
        const CPublishedProperty drawStyle{"draw_style", nullptr,           kParamInteger, 1.0f,
                                           2.0f,         "wireframe;solid", nullptr};
        // Published only when the element has an id. Its result joins those of the attribute
        // reads.
        result = PublishElementProperty(*this, id, drawStyle, surface, &C3DColorSurface::GetDrawStyle,
                                        &C3DColorSurface::SetDrawStyle, nullptr) &&
                 result;
    }
    return result;
}

bool CSkinUIElementsHandler::OnXYCurves3DElement(const Attributes& attributes)
{
    I3DObject* container = Begin3DObject();
    if (container == nullptr)
        return false;
    // Both curve viewers share the skin model's curve placeholder until the x_ and y_ connection
    // requests below.
    CConstCurve& placeholder = *m_SkinUI->GetSkinModel().GetCurvePlaceholder();
    auto* curves = new C3DXYZCurves(placeholder, placeholder);
    Add3DObject(container, curves);
    curves->SetDrawWorkShare(GetDrawWorkShare());
    bool result = Read3DObjectAttributes(*curves, attributes);
    ConnectConstCurve(&curves->GetXCurveViewer(), attributes, "x_");
    ConnectConstCurve(&curves->GetYCurveViewer(), attributes, "y_");
    // The viewer attributes use the prefixes "x_curve." and "y_curve.", unlike the "x_" and "y_"
    // used for the connections.
    result = ReadCurveViewerAttributes(curves->GetXCurveViewer(), attributes, "x_curve.") && result;
    result = ReadCurveViewerAttributes(curves->GetYCurveViewer(), attributes, "y_curve.") && result;
    // Without a color attribute, the curves take the handler's current text color.
    curves->SetColor(Containers::GetColorAttribute(attributes, "color", GetCurrentTextColor()));
    // The object draws at most its own bound of points; counts below one draw nothing.
    curves->SetPositionsCount(
        ReadIntAttribute(attributes, "positions_count", 1024, 1, C3DXYZCurves::kMaxPositionsCount));
    // The positions count is published only when the element has an id.
    if (const char* id = GetElementId(attributes)) {
        const CPublishedProperty positions{"positions_count", nullptr, kParamInteger, 0.0f,
                                           2147483648.0f,     nullptr, nullptr};
        result = PublishElementProperty(*this, id, positions, curves, &C3DXYZCurves::GetPositionsCount,
                                        &C3DXYZCurves::SetPositionsCount, nullptr) &&
                 result;
    }
    return result;
}

}  // namespace Zephal::SkinEngine
