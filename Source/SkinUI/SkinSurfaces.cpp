// The pixels a window keeps at the sizes its skin gives: its back buffers, the off-screen bitmaps
// its views draw through, its 3-D views and the caches its widgets keep.
#include "SkinUI/SkinSurfaces.h"

#include "GUI/LightWidget.h"
#include "GUI/LightWidgetAdapter.h"
#include "Platform/OpenGLWidgetBase.h"
#include "Platform/WidgetBase.h"
#include "SkinUI/SkinData.h"
#include "SkinUI/SkinLoadBudget.h"
#include "SkinUI/SkinUIFactory.h"
#include "SkinUI/SkinWindowInterfaces.h"
#include "Widgets/Curves/ColorScaleGraphics.h"
#include "Widgets/Curves/SurfaceColorMap.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace Zephal::SkinEngine {

using Core::IMessageLog;

namespace {

using DataModel::GUIWidgets::CGUIColorScaleViewer;
using DataModel::GUIWidgets::CGUISurfaceColorMap;

std::uint64_t Pixels(const Core::C2DSize& size)
{
    return std::uint64_t(std::max(size.width, 0)) * std::uint64_t(std::max(size.height, 0));
}

std::string Megabytes(std::uint64_t bytes)
{
    // Rounded up, so that a few bytes do not read as nothing.
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

// A light widget's cache: all of it when buffered, its cells or its strip for the colour displays.
std::uint64_t GetCacheBytes(GUI::ILightWidget& widget)
{
    std::uint64_t pixels = 0;
    if (auto* map = dynamic_cast<CGUISurfaceColorMap*>(&widget))
        pixels += Pixels(map->GetGraphics()->GetCellCounts());
    else if (auto* scale = dynamic_cast<CGUIColorScaleViewer*>(&widget))
        pixels += std::uint64_t(std::max(scale->GetGraphics()->GetStripLength(), 0));
    using CRecursive = GUI::CLightWidget::CRecursiveGraphics;
    if (auto* graphics = dynamic_cast<CRecursive*>(widget.GetRecursiveGraphics()); graphics && graphics->IsBuffered())
        pixels += Pixels(graphics->GetSize());
    return pixels * CWindowSurfaces::kBytesPerPixel;
}

// A native view: an OpenGL view's buffers, or the off-screen bitmap a view drawing in mode 2
// keeps at its size (with the cache of the light widget it hosts).
void AddNativeView(CWindowSurfaces& surfaces, GUI::IWidget& view)
{
    if (auto* gl = dynamic_cast<GUI::OpenGL::COpenGLWidgetBase*>(&view)) {
        surfaces.views3D += Pixels(gl->GetSize()) * CWindowSurfaces::kGLBytesPerPixel;
        return;
    }
    auto* widget = dynamic_cast<GUI::CWidget*>(&view);
    if (widget != nullptr && widget->GetOffscreenMode() == 2 && widget->GetDrawer() != nullptr)
        surfaces.views += Pixels(widget->GetSize()) * CWindowSurfaces::kBytesPerPixel;
    if (auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(&view); adapter != nullptr && adapter->GetRoot())
        surfaces.caches += GetCacheBytes(*adapter->GetRoot());
}

// What the widgets of one skin data keep (not its items').
void AddOwnWidgets(CWindowSurfaces& surfaces, const CGUISkinData& data)
{
    for (int i = 0; i < data.GetNativeWidgetCount(); ++i) {
        if (auto* view = dynamic_cast<GUI::IWidget*>(data.GetNativeWidget(i)))
            AddNativeView(surfaces, *view);
    }
    for (int i = 0; i < data.GetLightWidgetCount(); ++i)
        surfaces.caches += GetCacheBytes(*data.GetLightWidget(i));
}

// Each item of data, then the items built under it, oldest first.
void ForEachItem(const CGUISkinData& data, const std::function<void(CGUISkinData&)>& visit)
{
    for (const auto& [key, item] : data.GetItemDatas()) {
        visit(*item);
        ForEachItem(*item, visit);
    }
}

std::uint64_t GetOwnBytes(const CGUISkinData& data)
{
    CWindowSurfaces surfaces;
    AddOwnWidgets(surfaces, data);
    return surfaces.GetTotal();
}

// The count the skin's data keeps from now on: the window's and its own widgets' surfaces, then
// each item's (as MeasureWindowSurfaces summed them).
void StartSurfaceCount(GUI::IWidget& window, CGUISkinData& data)
{
    CWindowSurfaces base = MeasureWindowSurfaces(window, nullptr);
    AddOwnWidgets(base, data);
    data.StartSurfaceCount(base.GetTotal());
    ForEachItem(data, [&data](CGUISkinData& item) { data.CountItemSurfaces(item, GetOwnBytes(item)); });
}

std::string LimitText()
{
    return "past the window's limit of " + std::to_string(CSkinLoadBudget::kMaxPictureBytes >> 20) +
           " MB for its pictures and surfaces, the skin is refused";
}

}  // namespace

std::string CWindowSurfaces::Describe() const
{
    std::string text = Megabytes(GetTotal()) + " (the window's " + std::to_string(windowSize.width) + " x " +
                       std::to_string(windowSize.height) + ": " + Megabytes(window);
    const std::pair<const char*, std::uint64_t> kinds[] = {
        {"views drawn off-screen", views}, {"3D views", views3D}, {"widgets' caches", caches}};
    for (const auto& [name, bytes] : kinds) {
        if (bytes != 0)
            text += std::string(", ") + name + ": " + Megabytes(bytes);
    }
    return text + ")";
}

std::uint64_t GetWindowReserve(const Core::C2DSize& size)
{
    return Pixels(size) * CWindowSurfaces::kBytesPerPixel * (CWindowSurfaces::kWindowBuffers + 1);
}

CWindowSurfaces MeasureWindowSurfaces(GUI::IWidget& window, const CGUISkinData* data)
{
    CWindowSurfaces surfaces;
    surfaces.windowSize = window.GetSize();
    surfaces.window = Pixels(surfaces.windowSize) * CWindowSurfaces::kBytesPerPixel * CWindowSurfaces::kWindowBuffers;
    AddNativeView(surfaces, window);
    if (data == nullptr)
        return surfaces;
    AddOwnWidgets(surfaces, *data);
    ForEachItem(*data, [&surfaces](CGUISkinData& item) { AddOwnWidgets(surfaces, item); });
    return surfaces;
}

void RechargeWindowSurfaces(CGUISkinData& data)
{
    CGUISkinData* root = &data.GetRootData();
    if (!root->IsCountingSurfaces())
        return;
    CSkinLoadBudget& budget = root->GetLoadBudget();
    // What the pictures leave; the window's own surfaces were charged within it at the load.
    const std::uint64_t limit = CSkinLoadBudget::kMaxPictureBytes - budget.GetPictureBytes();
    int leftOut = 0;
    for (CGUISkinData* item : root->TakeUncountedItems()) {
        const std::uint64_t bytes = GetOwnBytes(*item);
        const std::uint64_t total = root->GetSurfaceCount();
        if (total <= limit && bytes <= limit - total) {
            root->CountItemSurfaces(*item, bytes);
        } else {
            item->LeaveOutSurfaces();
            ++leftOut;
        }
    }
    budget.SetSurfaceBytes(std::min(root->GetSurfaceCount(), limit));
    if (leftOut != 0 && root->GetLog() != nullptr) {
        const std::string text = std::to_string(leftOut) + " collection items hidden: their surfaces would pass the " +
                                 std::to_string(CSkinLoadBudget::kMaxPictureBytes >> 20) +
                                 " MB the window has for its pictures and surfaces";
        root->GetLog()->Log(IMessageLog::kWarning, text.c_str(), 0);
    }
}

// --- The window's budget -----------------------------------------------------------------------------

bool CSkinUIFactory::ReserveWindowSurfaces(const Core::C2DSize& size)
{
    ISkinUI* skinUI = m_Window->GetSkinUI();
    if (skinUI == nullptr)
        return true;
    CSkinLoadBudget& budget = skinUI->GetLoadBudget();
    const std::uint64_t bytes = GetWindowReserve(size);
    if (budget.SetSurfaceBytes(bytes))
        return true;
    budget.FillWithSurfaces();
    if (!std::exchange(m_SurfacesRefused, true))
        m_Handler.LogAtElement(IMessageLog::kError, "the window's size " + std::to_string(size.width) + " x " +
                                                        std::to_string(size.height) + " needs " + Megabytes(bytes) +
                                                        " of back buffers: " + LimitText());
    return false;
}

bool CSkinUIFactory::ChargeWindowSurfaces()
{
    if (m_SurfacesRefused)
        return false;
    auto* window = dynamic_cast<GUI::IWidget*>(m_Window);
    ISkinUI* skinUI = m_Window->GetSkinUI();
    if (window == nullptr || skinUI == nullptr)
        return true;
    auto* data = dynamic_cast<CGUISkinData*>(skinUI);
    const CWindowSurfaces surfaces = MeasureWindowSurfaces(*window, data);
    CSkinLoadBudget& budget = skinUI->GetLoadBudget();
    if (budget.SetSurfaceBytes(surfaces.GetTotal())) {
        if (data != nullptr)
            StartSurfaceCount(*window, *data);
        return true;
    }
    m_SurfacesRefused = true;
    Log(IMessageLog::kError, ("the window's surfaces need " + surfaces.Describe() + " beside " +
                              Megabytes(budget.GetPictureBytes()) + " of pictures: " + LimitText())
                                 .c_str());
    return false;
}

}  // namespace Zephal::SkinEngine
