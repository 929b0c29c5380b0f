/*
 * Records what one loaded skin, or one collection item's skin data, created, and tears it down in
 * a fixed order. Each adder keeps a non-null object at the end of its list. Clear disconnects the
 * model, switches off and detaches the layout groups, unparents the light widgets and runs the
 * clear commands once. Close calls Clear through Disconnect, then deletes rows, groups and widgets
 * newest first and unloads the fonts. Capture objects drive one nesting counter, and item datas
 * form a tree whose root sums the surface bytes its items counted.
 */
#include "SkinUI/SkinData.h"

#include "GUI/LayoutCell.h"
#include "GUI/LayoutTable.h"
#include "GUI/LightWidgetAdapter.h"
#include "Graphics/Font.h"
#include "Graphics/GraphicResourcesManager.h"
#include "Graphics/PictureHolder.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Platform/OpenGLWidgetBase.h"
#include "Platform/TooltipBase.h"
#include "Platform/WidgetBase.h"

#include <algorithm>
#include <unordered_set>

namespace Zephal::SkinEngine {

namespace {

template <class T>
void AppendSet(std::vector<T*>& list, T* item)
{
    // Null objects are dropped here, so the index getters and the teardown loops never see a null
    // entry.
    if (item != nullptr)
        list.push_back(item);
}

}  // namespace

CGUISkinData::CGUISkinData(System::ITimerProvider* timers, System::IThreadInvoker* modelThread, Core::IMessageLog* log)
    : m_Model(timers, modelThread, log), m_Log(log)
{
}

CGUISkinData::CGUISkinData(ISkinModel& parentModel, Core::IMessageLog* log) : m_Model(parentModel, log), m_Log(log)
{
}

CGUISkinData::~CGUISkinData()
{
    // Close runs first, so the items' widgets and clear commands are handled while the model still
    // exists.
    Close();
    // Items still registered lose their parent pointer, so their own GetRootData stops at
    // themselves and does not reach this destroyed data.
    for (const auto& [key, item] : m_ItemDatas)
        item->m_ParentData = nullptr;
}

void CGUISkinData::AddLoadedFontFile(const char* path)
{
    // A null path is kept as an empty string, which Close still passes to UnloadFontFile.
    m_FontFiles.emplace_back(path != nullptr ? path : "");
}

void CGUISkinData::AddNativeWidget(GUI::IChildCreate* widget)
{
    AppendSet(m_NativeWidgets, widget);
}

void CGUISkinData::AddLightWidget(GUI::ILightWidget* widget)
{
    AppendSet(m_LightWidgets, widget);
}

void CGUISkinData::AddLayoutGroup(Layout::ILayoutCell* cell)
{
    AppendSet(m_LayoutGroups, cell);
}

void CGUISkinData::AddTableRow(Layout::ITableLayoutRow* row)
{
    AppendSet(m_TableRows, row);
}

void CGUISkinData::AddClearCommand(Core::ICommand* command)
{
    // From here on the command is owned through a unique_ptr and deleted by Clear after it runs.
    if (command != nullptr)
        m_ClearCommands.emplace_back(command);
}

void CGUISkinData::AddCaptureObject(Core::IConstCapture* object)
{
    if (object == nullptr)
        return;
    m_CaptureObjects.push_back(object);
    object->GetBeginCaptureEvent().AddListener(&m_BeginListener);
    object->GetEndCaptureEvent().AddListener(&m_EndListener);
}

void CGUISkinData::RemoveCaptureObject(Core::IConstCapture* object)
{
    // An object this data never hooked is ignored, so its listeners are left untouched.
    if (object == nullptr ||
        std::find(m_CaptureObjects.begin(), m_CaptureObjects.end(), object) == m_CaptureObjects.end())
        return;
    std::erase(m_CaptureObjects, object);
    Unhook(*object);
}

void CGUISkinData::Unhook(Core::IConstCapture& object)
{
    object.GetBeginCaptureEvent().RemoveListener(&m_BeginListener);
    object.GetEndCaptureEvent().RemoveListener(&m_EndListener);
}

void CGUISkinData::OnBeginCapture()
{
    // Only the first of overlapping captures notifies. With two objects, the count goes 0→1 and
    // notifies, then 1→2 silently.
    if (m_CaptureCount++ == 0)
        m_BeginCapture.Notify();
}

void CGUISkinData::OnEndCapture()
{
    // An end with no matching begin is ignored, for example after Close reset the count, so the
    // count never goes below zero.
    if (m_CaptureCount <= 0)
        return;
    // The end event fires only when the last open capture ends.
    if (--m_CaptureCount == 0)
        m_EndCapture.Notify();
}

void CGUISkinData::Clear()
{
    m_Model.DisconnectAll();
    // Every group is switched off before any is detached, each loop going newest first.
    for (auto cell = m_LayoutGroups.rbegin(); cell != m_LayoutGroups.rend(); ++cell)
        (*cell)->SetActive(false);
    for (auto cell = m_LayoutGroups.rbegin(); cell != m_LayoutGroups.rend(); ++cell)
        (*cell)->DetachFromParent();
    for (auto widget = m_LightWidgets.rbegin(); widget != m_LightWidgets.rend(); ++widget)
        (*widget)->SetParent(nullptr, false);
    // Every binding goes back to its placeholder before the model deletes the objects it followed.
    std::vector<std::unique_ptr<Core::ICommand>> commands;
    // The member is emptied before any command runs, so a second Clear finds nothing to run. This
    // happens when Close follows ReleaseRefusedLoad.
    commands.swap(m_ClearCommands);
    for (auto& command : commands) {
        command->Execute();
        // Each command is deleted right after it runs, before the next one executes.
        command.reset();
    }
}

namespace {

void ReleasePicturesOf(Graphics::I2DGraphics* drawer)
{
    // Only drawers that are picture holders have pictures to release. Any other drawer is left
    // alone.
    if (auto* pictures = dynamic_cast<Graphics::IPictureHolder*>(drawer))
        pictures->ReleasePictures();
}

}  // namespace

void CGUISkinData::ReleaseRefusedLoad(Graphics::CGraphicResourcesManager* resources)
{
    // Clear runs first, so links, timers and bindings stop before any picture is released.
    Clear();
    for (GUI::ILightWidget* widget : m_LightWidgets)
        ReleasePicturesOf(widget->GetGraphics());
    for (GUI::IChildCreate* widget : m_NativeWidgets) {
        if (auto* native = dynamic_cast<GUI::CWidget*>(widget))
            ReleasePicturesOf(native->GetDrawer());
        // The light widget a view hosts (the window's root with its background, a system widget)
        // is not among the light widgets.
        if (auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(widget); adapter != nullptr && adapter->GetRoot())
            ReleasePicturesOf(adapter->GetRoot()->GetGraphics());
    }
    // The hit masks nobody uses go first: each holds a share of the picture it is read from.
    if (resources != nullptr)
        resources->Purge(false);
    // The budget is given the cached image set, or an empty set when there is no manager.
    m_Budget.ReleasePictures(resources != nullptr ? resources->GetCachedImages() : std::unordered_set<const void*>());
    // The cache is purged again after the budget's release, so pictures nobody holds any more
    // leave it too.
    if (resources != nullptr)
        resources->Purge(false);
    // After each view is destroyed, only OpenGL widgets that still report a context are counted as
    // held views.
    int contexts = 0;
    for (auto widget = m_NativeWidgets.rbegin(); widget != m_NativeWidgets.rend(); ++widget) {
        if (auto* view = dynamic_cast<GUI::ISystemObject*>(*widget); view != nullptr && view->IsCreated())
            view->DestroyNativeView();
        // A tooltip given no owner leaves the registration (and the view it holds) it had.
        if (auto* tooltip = dynamic_cast<GUI::Widgets::CTooltipBase*>(*widget))
            tooltip->CreateInWidget(nullptr);
        if (auto* gl = dynamic_cast<GUI::OpenGL::COpenGLWidgetBase*>(*widget); gl != nullptr && gl->HasContext())
            ++contexts;
    }
    m_Budget.SetHeldViews(contexts, 0);
    // Nothing of the refused load is shown any more: it keeps no surface.
    m_Budget.SetSurfaceBytes(0);
}

void CGUISkinData::AddItemData(CGUISkinData& item)
{
    // Keys start at 0 and only grow, so the map's order is the order of addition and a key is
    // never reused.
    item.m_ParentData = this;
    item.m_KeyInParent = m_NextItemKey++;
    m_ItemDatas.emplace(item.m_KeyInParent, &item);
    CGUISkinData& root = GetRootData();
    // The new item waits in the root's list only while the root is counting surfaces.
    if (root.m_CountingSurfaces)
        root.m_UncountedItems.push_back(&item);
}

void CGUISkinData::RemoveItemData(CGUISkinData& item)
{
    // The entry is erased only if its key maps to this very item. An item unknown to this data
    // leaves the map unchanged.
    if (const auto found = m_ItemDatas.find(item.m_KeyInParent); found != m_ItemDatas.end() && found->second == &item)
        m_ItemDatas.erase(found);
    // The root gives back the bytes the item and every item under it counted.
    GetRootData().UncountItemSurfaces(item);
    item.m_ParentData = nullptr;
}

CGUISkinData& CGUISkinData::GetRootData()
{
    CGUISkinData* root = this;
    // A data with no parent is its own root.
    while (root->m_ParentData != nullptr)
        root = root->m_ParentData;
    return *root;
}

void CGUISkinData::StartSurfaceCount(std::uint64_t baseBytes)
{
    m_CountingSurfaces = true;
    m_BaseSurfaceBytes = baseBytes;
    m_ItemSurfaceBytes = 0;
    m_UncountedItems.clear();
}

void CGUISkinData::CountItemSurfaces(CGUISkinData& item, std::uint64_t bytes)
{
    item.m_SurfacesCounted = true;
    item.m_CountedSurfaceBytes = bytes;
    m_ItemSurfaceBytes += bytes;
}

void CGUISkinData::UncountItemSurfaces(CGUISkinData& item)
{
    if (!m_UncountedItems.empty())
        std::erase(m_UncountedItems, &item);
    if (item.m_SurfacesCounted) {
        // The subtraction is clamped so the total never wraps. With a total of 100 and an item
        // that counted 150, the total becomes 0.
        m_ItemSurfaceBytes -= std::min(m_ItemSurfaceBytes, item.m_CountedSurfaceBytes);
        item.m_SurfacesCounted = false;
    }
    // Nested items are visited recursively, so a whole subtree is given back at once.
    for (const auto& [key, inner] : item.m_ItemDatas)
        UncountItemSurfaces(*inner);
}

void CGUISkinData::LeaveOutSurfaces()
{
    // Only this data's own widgets are hidden. Its items' widgets keep their visibility.
    for (GUI::ILightWidget* widget : m_LightWidgets)
        widget->SetVisible(false);
    for (GUI::IChildCreate* widget : m_NativeWidgets) {
        // Native widgets that are not IWidget are left as they are.
        if (auto* view = dynamic_cast<GUI::IWidget*>(widget))
            view->SetVisible(false);
    }
}

void CGUISkinData::Close()
{
    for (Core::IConstCapture* object : m_CaptureObjects)
        Unhook(*object);
    m_CaptureObjects.clear();
    // With the count reset and every listener removed, no end event can follow Close.
    m_CaptureCount = 0;
    // Disconnect runs Clear, so the clear commands execute before the model is emptied.
    Disconnect();
    m_Model.Clear();
    m_Budget.Reset();
    m_CountingSurfaces = false;
    m_BaseSurfaceBytes = 0;
    m_ItemSurfaceBytes = 0;
    m_UncountedItems.clear();
    // Rows first: a table nested in a deleted group goes with its rows.
    for (auto row = m_TableRows.rbegin(); row != m_TableRows.rend(); ++row)
        (*row)->Remove();
    m_TableRows.clear();
    // The groups are deleted here, where Clear had only detached them.
    for (auto cell = m_LayoutGroups.rbegin(); cell != m_LayoutGroups.rend(); ++cell)
        delete *cell;
    m_LayoutGroups.clear();
    for (auto widget = m_NativeWidgets.rbegin(); widget != m_NativeWidgets.rend(); ++widget)
        delete *widget;
    m_NativeWidgets.clear();
    for (auto widget = m_LightWidgets.rbegin(); widget != m_LightWidgets.rend(); ++widget)
        delete *widget;
    m_LightWidgets.clear();
    // Fonts are unloaded last, after every widget has been deleted.
    for (const std::string& path : m_FontFiles)
        Graphics::UnloadFontFile(path.c_str());
    m_FontFiles.clear();
}

}  // namespace Zephal::SkinEngine
