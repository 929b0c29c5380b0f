#pragma once

#include "Core/CharString.h"
#include "Core/EventProvider.h"

namespace Zephal::DataModel::Objects {

// Turns a parameter value into the text shown to the user.
class IParamValueToText
{
public:
    // Stores in *text a new NUL-terminated text (never null) that the caller frees with delete[].
    virtual void ValueToText(float value, char** text) = 0;
    virtual IParamValueToText* Clone() = 0;
    virtual ~IParamValueToText() = default;
};

// A number printed with a printf format, optionally rounded to significant digits and scaled to an
// SI prefix, placed into a template at "{value}".
//
// The format may come from a skin, so it is accepted only when it holds exactly one floating
// conversion ("%[flags][width][.precision]" then one of "fFeEgG", widths and precisions of at most
// two digits) and no other conversion than "%%"; any other format is replaced by the default
// "%.2f".
class CParamValueToText : public virtual IParamValueToText
{
public:
    static constexpr const char* kDefaultFormat = "%.2f";

    CParamValueToText(const char* format, bool siPrefix, const char* textTemplate);
    CParamValueToText(const CParamValueToText& other);
    CParamValueToText& operator=(const CParamValueToText&) = delete;

    void ValueToText(float value, char** text) override;
    IParamValueToText* Clone() override { return new CParamValueToText(*this); }

    // Each setter announces on the change event only when the setting changes.
    void SetFormat(const char* format);
    void SetTemplate(const char* textTemplate);
    void SetSIPrefix(bool siPrefix);
    void SetSignificantDigits(int digits);

    const char* GetFormat() const { return m_Format.GetString(); }
    const char* GetTemplate() const { return m_Template.GetString(); }
    bool GetSIPrefix() const { return m_SIPrefix; }
    int GetSignificantDigits() const { return m_SignificantDigits; }
    Core::IEventProvider& GetChangedEvent() { return m_ChangedEvent; }

    // True for a format this formatter accepts (see above).
    static bool IsValidFormat(const char* format);

protected:
    // Expands the template; AppendTag decides what each "{...}" becomes.
    Core::CCharString ExpandTemplate(float value);
    // Appends the replacement of tag (braces included) and returns true, or returns false to keep
    // the tag as it stands.
    virtual bool AppendTag(const char* tag, int length, float value, Core::CCharString& out);
    // Appends value rounded, scaled and printed with this formatter's settings.
    void AppendNumber(float value, Core::CCharString& out) const;
    void NotifyChanged() { m_ChangedEvent.Notify(); }

private:
    Core::CCharString m_Template;
    Core::CCharString m_Format;
    bool m_SIPrefix;
    Core::CEventProvider m_ChangedEvent;
    int m_SignificantDigits = -1;
};

// Hands a text built in a CCharString to a caller that frees it with delete[].
char* DetachText(Core::CCharString& text);

}  // namespace Zephal::DataModel::Objects
