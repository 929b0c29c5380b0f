// The window's limits on what a skin makes of the costly kinds: decoded pictures, OpenGL views,
// native views and widgets.
#include "Graphics/Image.h"
#include "Graphics/ImageGraphics.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinLoadBudget.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Zephal::SkinEngine {

using Core::IMessageLog;

namespace {

// Kinds for TakeFirstRefusal, using the budget's numbering; the budget itself holds the other
// kinds, 3 for repeated items, 4 for widgets and 5 for formula work.
constexpr int kPictureKind = 0;
constexpr int kGLViewKind = 1;
constexpr int kNativeViewKind = 2;

// A handler with a parent skin UI, as when it builds a collection item, charges its parent's
// budget, so the skin and all its items share one window's limits.
CSkinLoadBudget& WindowBudget(ISkinUI* skinUI, ISkinUI* parentSkinUI)
{
    return (parentSkinUI != nullptr ? parentSkinUI : skinUI)->GetLoadBudget();
}

// Four bytes a pixel, as pictures are decoded.
std::uint64_t DecodedBytes(const Graphics::ISharedImage& image)
{
    const Core::C2DSize size = image.GetSize();
    // Negative sides count as 0, and the sides are widened to 64 bits before multiplying so large
    // pictures cannot overflow: 8000 x 6000 gives 192,000,000 bytes, which alone passes the 128 MB
    // limit.
    return std::uint64_t(std::max(size.width, 0)) * std::uint64_t(std::max(size.height, 0)) * 4;
}

}  // namespace

void CSkinUIElementsHandler::LogAtElement(int type, const std::string& text)
{
    std::string message;
    // With a parser, the message starts with file, line and element name, so the report points at
    // the element being read.
    if (m_Parser != nullptr) {
        message = std::string(m_Parser->GetCurrentFile()) + ":" + std::to_string(m_Parser->GetCurrentLine()) + ": " +
                  m_Parser->GetCurrentElementName() + ": ";
    }
    Log(type, (message + text).c_str());
}

std::shared_ptr<DataModel::GUIWidgets::CDrawWorkShare> CSkinUIElementsHandler::GetDrawWorkShare() const
{
    return WindowBudget(m_SkinUI, m_ParentSkinUI).GetDrawWorkShare();
}

void CSkinUIElementsHandler::ReportRefusedPicture(const char* path)
{
    // Only the first refused picture of a load is logged; later refusals return false without a
    // report.
    if (WindowBudget(m_SkinUI, m_ParentSkinUI).TakeFirstRefusal(kPictureKind))
        LogAtElement(IMessageLog::kWarning,
                     std::string("picture \"") + path + "\" refused: the window's pictures would pass " +
                         std::to_string(CSkinLoadBudget::kMaxPictureBytes >> 20) +
                         " MB decoded, with its surfaces (this and any further picture are left out)");
}

bool CSkinUIElementsHandler::CanDecodePicture(std::uint64_t bytes, const char* path)
{
    // Checked from the file's header before decoding: the bytes are compared with what pictures,
    // copies and surfaces leave, and nothing is counted yet.
    if (WindowBudget(m_SkinUI, m_ParentSkinUI).CanHoldPicture(bytes))
        return true;
    ReportRefusedPicture(path);
    return false;
}

bool CSkinUIElementsHandler::ChargePicture(const Graphics::ISharedImage& image,
                                           const Graphics::ISharedImage* maskPicture, const char* path)
{
    CSkinLoadBudget& budget = WindowBudget(m_SkinUI, m_ParentSkinUI);
    // With a mask picture both are counted or neither; a picture whose native image is already
    // counted adds no bytes.
    const bool charged = maskPicture != nullptr ? budget.ChargePicture(image, DecodedBytes(image), *maskPicture,
                                                                       DecodedBytes(*maskPicture))
                                                : budget.ChargePicture(image, DecodedBytes(image));
    if (charged)
        return true;
    ReportRefusedPicture(path);
    return false;
}

void CSkinUIElementsHandler::ChargeStretchedCopy(Graphics::CImageGraphics& drawer, const Core::C2DSize& size)
{
    // Only a stretching drawer that has a picture keeps a copy; any other drawer charges nothing,
    // and its cache limit is left unchanged.
    if (drawer.GetDrawMode() != Graphics::CImageGraphics::kStretch || drawer.GetImageSize() == Core::C2DSize(0, 0))
        return;
    const std::uint64_t pixels = std::uint64_t(std::max(size.width, 0)) * std::uint64_t(std::max(size.height, 0));
    // A copy of the laid-out size at four bytes a pixel: 300 x 200 charges 240,000 bytes.
    const bool kept = WindowBudget(m_SkinUI, m_ParentSkinUI).ChargeStretchedCopy(pixels * 4);
    // A refused copy gets a limit of 0 pixels, so the drawer keeps no copy.
    drawer.SetStretchCacheLimit(kept ? pixels : 0);
}

bool CSkinUIElementsHandler::ChargeGLView()
{
    CSkinLoadBudget& budget = WindowBudget(m_SkinUI, m_ParentSkinUI);
    if (budget.ChargeGLView())
        return true;
    if (budget.TakeFirstRefusal(kGLViewKind))
        LogAtElement(IMessageLog::kError, "more than " + std::to_string(CSkinLoadBudget::kMaxGLViews) +
                                              " 3D viewers in one window: this one and any further are refused");
    return false;
}

bool CSkinUIElementsHandler::ChargeNativeView()
{
    CSkinLoadBudget& budget = WindowBudget(m_SkinUI, m_ParentSkinUI);
    if (budget.ChargeNativeView())
        return true;
    if (budget.TakeFirstRefusal(kNativeViewKind))
        LogAtElement(IMessageLog::kError, "more than " + std::to_string(CSkinLoadBudget::kMaxNativeViews) +
                                              " native views in one window: this one and any further are refused");
    return false;
}

bool CSkinUIElementsHandler::ChargeWidget()
{
    // Past the widget limit, the parser is told to leave out this element together with what it
    // holds.
    if (WindowBudget(m_SkinUI, m_ParentSkinUI).ChargeWidget())
        return true;
    if (m_Parser != nullptr)
        m_Parser->LeaveOutElement();
    return false;
}

}  // namespace Zephal::SkinEngine
