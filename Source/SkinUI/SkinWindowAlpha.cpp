/*
 * Maps a skin window's opacity to a native window alpha, and sets or reads that alpha on a desktop
 * window, doing nothing when the handle is not one.
 */
#include "SkinUI/SkinWindowAlpha.h"

#include "Desktop/DesktopObject.h"
#include "Desktop/DesktopWindow.h"

#include <algorithm>
#include <cmath>

namespace Zephal::SkinEngine {

float ComputeSkinWindowAlpha(float opacity)
{
    // Opacity 0 gives 35.5 / 255, about 0.139, and opacity 1 gives 255.5 / 255, which the clamp
    // brings down to 1.
    const float alpha = (220.0f * opacity + 35.5f) * (1.0f / 255.0f);
    if (std::isnan(alpha))
        return 1.0f;
    return std::clamp(alpha, 0.0f, 1.0f);
}

void ApplySkinWindowAlpha(void* nativeWindow, float alpha)
{
    if (Desktop::CDesktopWindow* window = Desktop::AsDesktopWindow(nativeWindow))
        window->SetAlpha(alpha);
}

bool IsSkinWindowOpaque(void* nativeWindow)
{
    const Desktop::CDesktopWindow* window = Desktop::AsDesktopWindow(nativeWindow);
    return window != nullptr && window->GetAlpha() == 1.0;
}

}  // namespace Zephal::SkinEngine
