#pragma once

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

}  // namespace Zephal::Graphics
