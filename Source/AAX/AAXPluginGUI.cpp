/*
 * Connects the plug-in's own window controller to the host's view. The controller is looked up
 * again on every call through the effect parameters' host custom data. Between calls only two raw
 * pointers remain: m_ResizeTarget, the controller whose size event holds m_ResizeCommand, and
 * m_OpenedInFrame, a controller opened in the hidden frame window just to be measured. A size
 * query may arrive before AttachView; AttachView then moves the controller into the host's view,
 * and later size changes flow back to the container through OnSizeChanged.
 */
#include "AAX/AAXPluginGUI.h"

#include "Plugin/PluginGUI.h"

#include <algorithm>

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;
using Zephal::Audio::Plugin::IPluginGUI;

CAAXPluginGUI::CAAXPluginGUI()
{
    // The frame window is only a parent for measuring and is never shown.
    m_FrameWindow.SetVisible(false);
}

CAAXPluginGUI::~CAAXPluginGUI()
{
    // The stored target is used rather than a new lookup, so the listener comes off the controller
    // it was added to.
    if (m_ResizeTarget)
        RemoveResizeCommand(*m_ResizeTarget);
    if (m_OpenedInFrame && m_OpenedInFrame->GetNativeView() != nullptr)
        m_OpenedInFrame->Close();
}

namespace {

// The size the host is asked for: vertical first, each side within what a host should allocate.
CHostPoint ViewSize(int width, int height)
{
    const int largest = CAAXPluginGUI::kLargestViewSide;
    // Example: a 16,384 x 600 skin is asked for as {600, 4096}, and a negative side becomes 0.
    return {float(std::clamp(height, 0, largest)), float(std::clamp(width, 0, largest))};
}

}  // namespace

IPluginGUI* CAAXPluginGUI::FindWindowController() const
{
    AAX_IACFEffectParameters* parameters = GetEffectParameters();
    if (!parameters)
        return nullptr;
    void* controller = nullptr;
    int32_t written = 0;
    // Any written count other than exactly one pointer's worth of bytes counts as no controller.
    if (parameters->GetHostCustomData(kCustomDataGUI, sizeof controller, &controller, &written) != Result::kSuccess ||
        written != int32_t(sizeof controller))
        return nullptr;
    return static_cast<IPluginGUI*>(controller);
}

void CAAXPluginGUI::RemoveResizeCommand(IPluginGUI& controller)
{
    // At most one listener exists at a time. The command is deleted only after the event has let
    // go of it.
    if (!m_ResizeCommand)
        return;
    controller.GetSizeChangedEvent().RemoveListenerRef(m_ResizeCommand, true);
    delete m_ResizeCommand;
    m_ResizeCommand = nullptr;
    m_ResizeTarget = nullptr;
}

void CAAXPluginGUI::AttachView()
{
    IPluginGUI* controller = FindWindowController();
    // Containers other than the desktop type get nothing attached.
    if (!controller || GetViewContainerType() != kViewTypeDesktop)
        return;
    // Any earlier listener is dropped first, so a repeated attach still leaves a single one.
    RemoveResizeCommand(*controller);
    m_ResizeCommand = new Zephal::Core::TCommand<CAAXPluginGUI>(this, &CAAXPluginGUI::OnSizeChanged);
    controller->GetSizeChangedEvent().AddListener(m_ResizeCommand);
    m_ResizeTarget = controller;
    if (m_OpenedInFrame == controller && controller->GetNativeView() != nullptr)
        controller->Close();  // measured in the hidden window: move it to the host's view
    // Cleared before the controller is reopened, so the destructor will not close a controller
    // that the host now shows.
    m_OpenedInFrame = nullptr;
    controller->Open(GetViewContainerPointer());
    controller->Show(true);
}

void CAAXPluginGUI::DetachView()
{
    IPluginGUI* controller = FindWindowController();
    if (!controller)
        return;
    RemoveResizeCommand(*controller);
    controller->Close();
}

int32_t CAAXPluginGUI::GetPreferredSize(CHostPoint* size) const
{
    if (!size)
        return Result::kNullObject;
    IPluginGUI* controller = FindWindowController();
    // With no controller, the host is told 0 x 0 with success.
    if (!controller) {
        *size = {0.0f, 0.0f};
        return Result::kSuccess;
    }
    // A controller without a native view has no size yet. It is opened in the hidden frame so that
    // GetSize reports the skin's size, and it is remembered so that AttachView and the destructor
    // can close it.
    if (controller->GetNativeView() == nullptr) {
        if (!m_FrameWindow.IsCreated())
            m_FrameWindow.CreateInWindow(nullptr);
        Zephal::GUI::IWidget* content = m_FrameWindow.GetContentWidget();
        if (content && controller->Open(content->GetNativeHandle()))
            m_OpenedInFrame = controller;
    }
    int width = 0;
    int height = 0;
    controller->GetSize(width, height);
    *size = ViewSize(width, height);
    return Result::kSuccess;
}

void CAAXPluginGUI::OnSizeChanged()
{
    IPluginGUI* controller = FindWindowController();
    AAX_IViewContainer* container = GetViewContainer();
    if (!controller || !container)
        return;
    int width = 0;
    int height = 0;
    controller->GetSize(width, height);
    // The host's view follows the controller, within the same clamp that the size query uses.
    container->SetViewSize(ViewSize(width, height));
}

IACFUnknown* CreateEffectGUI()
{
    // The cast selects the GUI interface base before the pointer converts to IACFUnknown.
    return static_cast<AAX_IACFEffectGUI*>(new CAAXPluginGUI);
}

}  // namespace ZephalExt::AAXPlugin
