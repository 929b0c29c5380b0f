#pragma once

namespace Zephal::SkinEngine {

// The native window alpha that shows a skin window's opacity: (220 x opacity + 35.5) / 255 in
// single precision, kept within 0 to 1 (the formula passes 1 at full opacity); NaN gives 1.
float ComputeSkinWindowAlpha(float opacity);

// Gives a native window (a desktop window handle) its alpha; nothing for a null handle.
void ApplySkinWindowAlpha(void* nativeWindow, float alpha);
// Whether the native window is opaque (alpha exactly 1); false without a window.
bool IsSkinWindowOpaque(void* nativeWindow);

}  // namespace Zephal::SkinEngine
