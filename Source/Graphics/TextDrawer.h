#pragma once

#include "Core/Command.h"
#include "Core/Value.h"
#include "Graphics/2DGraphicsBase.h"
#include "Graphics/DrawSurface.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace Zephal::Graphics {

class IFont;

// Shows one line of a text value in its own font, colours and options, and follows the measured
// text in the dimensions that are automatic. Main thread only: the text value notifies it on the
// thread that changes it. Whatever the text's source (a skin, a model string, a parameter's text),
// at most kMaxShownBytes of it are measured and drawn, cut back to a character's start, so that a
// text of megabytes costs no more than a long line.
class CTextDrawer : public C2DGraphicsBase
{
public:
    static constexpr std::size_t kMaxShownBytes = 4096;
    // The text value must outlive the drawer. The font starts as a clone of the default font.
    explicit CTextDrawer(Core::TIConstValue<const char*>& text);
    ~CTextDrawer() override;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return m_Transparent; }

    const IFont* GetFont() const { return m_Font.get(); }
    void SetFont(const IFont& font);
    void SetTextColor(const CColor& colour);
    const CColor& GetTextColor() const { return m_TextColour; }
    void SetBackgroundColor(const CColor& colour);
    void SetTransparent(bool transparent);
    CTextOptions GetTextOptions() const { return m_Options; }
    void SetTextOptions(const CTextOptions& options);
    void SetAutoSize(bool automatic) { SetAutoSize(automatic, automatic); }
    void SetAutoSize(bool width, bool height);

    // The current text's size with the drawer's font and options (on a scratch surface when null).
    Core::C2DSize MeasureText(int maxWidth, IDrawSurface* surface) const;
    // The part of a text that is shown: all of it up to kMaxShownBytes, else that many bytes cut back
    // to the start of a UTF-8 character. Reads at most kMaxShownBytes + 1 bytes of the text.
    static std::string_view ShownText(const char* text);
    void OnTextChanged();
    void UpdateAutoSize();

private:
    Core::TIConstValue<const char*>& m_Text;
    std::unique_ptr<IFont> m_Font;
    CTextOptions m_Options{CTextOptions::kSingleLine, 1, 1};
    CColor m_TextColour;
    CColor m_BackgroundColour;
    bool m_Transparent = false;
    bool m_AutoWidth = true;
    bool m_AutoHeight = true;
    Core::TCommand<CTextDrawer> m_TextChanged{this, &CTextDrawer::OnTextChanged};
};

}  // namespace Zephal::Graphics
