#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "SkinModel/SkinModel.h"
#include "SkinUI/SkinLoadBudget.h"
#include "SkinUI/SkinWindowInterfaces.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zephal::Graphics {
class CGraphicResourcesManager;
}

namespace Zephal::SkinEngine {

// What one loaded skin owns: its skin model and the widgets, cells, rows, loaded fonts and clear
// commands its elements created, each list in order of addition; and the count of edit gestures on
// its controls. Main thread; nothing locks.
class CGUISkinData : public ISkinUI
{
public:
    // None is owned; they serve the model.
    CGUISkinData(System::ITimerProvider* timers, System::IThreadInvoker* modelThread, Core::IMessageLog* log);
    // The skin data of a collection item: its model uses the parent model's timers, model thread
    // and placeholders (the parent must outlive it).
    CGUISkinData(ISkinModel& parentModel, Core::IMessageLog* log);
    CGUISkinData(const CGUISkinData&) = delete;
    CGUISkinData& operator=(const CGUISkinData&) = delete;
    // Closes the skin, then destroys the model.
    ~CGUISkinData() override;

    Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCapture; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCapture; }
    bool IsCaptured() const override { return m_CaptureCount > 0; }
    void Disconnect() override { Clear(); }

    void AddLoadedFontFile(const char* path) override;
    void AddNativeWidget(GUI::IChildCreate* widget) override;
    void AddLightWidget(GUI::ILightWidget* widget) override;
    void AddLayoutGroup(Layout::ILayoutCell* cell) override;
    void AddTableRow(Layout::ITableLayoutRow* row) override;
    void AddClearCommand(Core::ICommand* command) override;
    void AddCaptureObject(Core::IConstCapture* object) override;
    void RemoveCaptureObject(Core::IConstCapture* object) override;
    int GetRefreshPriority() const override { return m_RefreshPriority; }
    void SetRefreshPriority(int priority) override { m_RefreshPriority = priority; }
    CSkinModel& GetSkinModel() override { return m_Model; }
    CSkinLoadBudget& GetLoadBudget() override { return m_Budget; }
    void Clear() override;

    // Stops counting gestures, clears, empties the model, then deletes what the skin created (each
    // list newest first) and unloads its font files.
    void Close();
    // After a refused load: the widgets stay, readable, until Close, but let go at once of what
    // works or holds native resources (the model's links and timers and the bindings, through
    // Clear; the native views still open, and with them their OpenGL contexts; the tooltips'
    // registrations; the drawers' decoded pictures, which then draw nothing), and the window's
    // counts of views and picture bytes come down to what is still held. The cache (may be null)
    // is purged of the pictures nobody holds any more.
    void ReleaseRefusedLoad(Graphics::CGraphicResourcesManager* resources);

    int GetNativeWidgetCount() const { return static_cast<int>(m_NativeWidgets.size()); }
    // The native widget at the index, in order of addition (null past the end).
    GUI::IChildCreate* GetNativeWidget(int index) const
    {
        return index >= 0 && index < GetNativeWidgetCount() ? m_NativeWidgets[size_t(index)] : nullptr;
    }
    int GetLightWidgetCount() const { return static_cast<int>(m_LightWidgets.size()); }
    // The light widget at the index, in order of addition (null past the end).
    GUI::ILightWidget* GetLightWidget(int index) const
    {
        return index >= 0 && index < GetLightWidgetCount() ? m_LightWidgets[size_t(index)] : nullptr;
    }
    int GetLayoutGroupCount() const { return static_cast<int>(m_LayoutGroups.size()); }
    int GetClearCommandCount() const { return static_cast<int>(m_ClearCommands.size()); }
    const std::vector<std::string>& GetLoadedFontFiles() const { return m_FontFiles; }

    // The skin data of the collection items built under this one, oldest first: each item adds
    // its own when made and removes it when it goes, so that the window's surfaces can count theirs
    // (SkinSurfaces.h).
    void AddItemData(CGUISkinData& item);
    void RemoveItemData(CGUISkinData& item);
    // Keyed by the order they were added in.
    const std::map<std::uint64_t, CGUISkinData*>& GetItemDatas() const { return m_ItemDatas; }
    CGUISkinData* GetParentData() const { return m_ParentData; }
    // The skin's own data, which this one's items hang from (itself for the skin's).
    CGUISkinData& GetRootData();
    // The skin's own data (not an item's) keeps the count of the window's surfaces once the loaded
    // skin's were charged: what the window and the skin's own widgets keep, and what each item
    // counted keeps, given back (with its items') when it goes. The items made since wait, oldest
    // first, to be counted once laid out.
    void StartSurfaceCount(std::uint64_t baseBytes);
    bool IsCountingSurfaces() const { return m_CountingSurfaces; }
    void CountItemSurfaces(CGUISkinData& item, std::uint64_t bytes);
    std::uint64_t GetSurfaceCount() const { return m_BaseSurfaceBytes + m_ItemSurfaceBytes; }
    std::vector<CGUISkinData*> TakeUncountedItems() { return std::exchange(m_UncountedItems, {}); }
    // Hides every widget of this data (not of its items'): a hidden widget draws nothing, so it
    // makes none of its buffers. Its surfaces are not counted.
    void LeaveOutSurfaces();
    Core::IMessageLog* GetLog() const { return m_Log; }

private:
    void OnBeginCapture();
    void OnEndCapture();
    void Unhook(Core::IConstCapture& object);

    CSkinModel m_Model;
    CSkinLoadBudget m_Budget;
    int m_RefreshPriority = 0;
    std::vector<GUI::IChildCreate*> m_NativeWidgets;
    std::vector<GUI::ILightWidget*> m_LightWidgets;
    std::vector<Layout::ILayoutCell*> m_LayoutGroups;
    std::vector<Layout::ITableLayoutRow*> m_TableRows;
    std::vector<Core::IConstCapture*> m_CaptureObjects;
    std::vector<std::unique_ptr<Core::ICommand>> m_ClearCommands;
    std::vector<std::string> m_FontFiles;
    int m_CaptureCount = 0;
    Core::CEventProvider m_BeginCapture;
    Core::CEventProvider m_EndCapture;
    Core::TCommand<CGUISkinData> m_BeginListener{this, &CGUISkinData::OnBeginCapture};
    Core::TCommand<CGUISkinData> m_EndListener{this, &CGUISkinData::OnEndCapture};
    // What the item and the items under it counted, no longer counted.
    void UncountItemSurfaces(CGUISkinData& item);

    Core::IMessageLog* m_Log = nullptr;
    // Items go in any order (a closing window's oldest first): a map takes each away without a
    // search or a shift of the others, which over a window's many items grew as their square.
    std::map<std::uint64_t, CGUISkinData*> m_ItemDatas;
    std::uint64_t m_NextItemKey = 0;
    CGUISkinData* m_ParentData = nullptr;
    std::uint64_t m_KeyInParent = 0;
    // The skin's own data: the count of the window's surfaces.
    bool m_CountingSurfaces = false;
    std::uint64_t m_BaseSurfaceBytes = 0;
    std::uint64_t m_ItemSurfaceBytes = 0;
    std::vector<CGUISkinData*> m_UncountedItems;
    // An item's: what it counted in the skin's.
    bool m_SurfacesCounted = false;
    std::uint64_t m_CountedSurfaceBytes = 0;
};

}  // namespace Zephal::SkinEngine
