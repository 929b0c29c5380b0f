#pragma once

#include "Core/EventProvider.h"

#include <string>

namespace Zephal::Graphics {

// The portable description of a font. Setters store a different value and fire the change event;
// setting the value already held fires nothing.
class IFontDescription
{
public:
    virtual void SetFaceName(const char* name) = 0;
    virtual const char* GetFaceName() const = 0;  // "" when empty
    virtual void SetWidth(int width) = 0;
    virtual int GetWidth() const = 0;
    virtual void SetHeight(int height) = 0;  // in pixels
    virtual int GetHeight() const = 0;
    virtual void SetQuality(int quality) = 0;  // 0 default, 1 anti-aliased, 2, 3 no anti-aliasing
    virtual int GetQuality() const = 0;
    virtual void SetWeight(int weight) = 0;  // 400 normal; only exactly 700 is bold
    virtual int GetWeight() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool GetItalic() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual bool GetUnderline() const = 0;
    virtual void SetStyleFlag(bool flag) = 0;
    virtual bool GetStyleFlag() const = 0;
    virtual void SetEscapement(float degrees) = 0;
    virtual float GetEscapement() const = 0;
    virtual ~IFontDescription() = default;
};

// True when the five fields that tell fonts apart match: face names (bytes), heights, weights,
// italic flags and escapements. Width, quality, underline and the style flag do not count.
bool FontDescriptionsMatch(const IFontDescription& a, const IFontDescription& b);

// A font description held in fields, with a change event fired after each change.
class CFontDescription : public virtual IFontDescription
{
public:
    CFontDescription() = default;
    // Copies the nine fields; the copy has its own, empty change event.
    CFontDescription(const CFontDescription& other);
    CFontDescription& operator=(const CFontDescription& other);

    void SetFaceName(const char* name) override;
    const char* GetFaceName() const override { return m_FaceName.c_str(); }
    void SetWidth(int width) override { Set(m_Width, width); }
    int GetWidth() const override { return m_Width; }
    void SetHeight(int height) override { Set(m_Height, height); }
    int GetHeight() const override { return m_Height; }
    void SetQuality(int quality) override { Set(m_Quality, quality); }
    int GetQuality() const override { return m_Quality; }
    void SetWeight(int weight) override { Set(m_Weight, weight); }
    int GetWeight() const override { return m_Weight; }
    void SetItalic(bool italic) override { Set(m_Italic, italic); }
    bool GetItalic() const override { return m_Italic; }
    void SetUnderline(bool underline) override { Set(m_Underline, underline); }
    bool GetUnderline() const override { return m_Underline; }
    void SetStyleFlag(bool flag) override { Set(m_StyleFlag, flag); }
    bool GetStyleFlag() const override { return m_StyleFlag; }
    void SetEscapement(float degrees) override { Set(m_Escapement, degrees); }
    float GetEscapement() const override { return m_Escapement; }

    // Copies all nine fields and fires the change event once, unless the key fields already match
    // (then nothing changes, even where width, quality, underline or the style flag differ).
    virtual void AssignFrom(const IFontDescription& other);
    virtual void AssignFrom(const CFontDescription& other);

    Core::CEventProvider& GetChangedEvent() { return m_Changed; }

protected:
    // Copies all nine fields, whatever they hold, and fires the change event once.
    void CopyAllFrom(const IFontDescription& other)
    {
        CopyFields(other);
        m_Changed.Notify();
    }

private:
    template <class T>
    void Set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        m_Changed.Notify();
    }
    void CopyFields(const IFontDescription& other);

    std::string m_FaceName;
    int m_Width = 0;
    int m_Height = 0;
    int m_Quality = 1;
    int m_Weight = 400;
    bool m_Italic = false;
    bool m_Underline = false;
    bool m_StyleFlag = false;
    float m_Escapement = 0;
    Core::CEventProvider m_Changed;
};

}  // namespace Zephal::Graphics
