/*
 * Implements the float host parameter. The value lives in m_Value in its own unit; the taper
 * delegate converts it to and from the host's 0-to-1 normalized form, and the display delegate
 * converts it to and from text. Plug-in changes go through SetValue. With an automation delegate
 * attached, SetValue asks the host to set the value, which then returns through
 * UpdateNormalizedValue; without one, it applies the value at once. m_Unsent forces the next
 * UpdateNormalizedValue to store and report a value even when it equals the current one.
 */
#include "AAX/Ext/ExtParameter.h"

#include <algorithm>
#include <cstring>

namespace ZephalExt::AAXPlugin {

template <class T>
AAXExtParameter<T>::AAXExtParameter(const char* identifier, const AAX_CString& name, T defaultValue,
                                    const AAX_ITaperDelegate<T>& taper, const AAX_IDisplayDelegate<T>& display,
                                    bool automatable)
    : m_Name(name), m_Automatable(automatable), m_Taper(taper.Clone()), m_Display(display.Clone()),
      m_DefaultValue(defaultValue)
{
    // A null identifier becomes empty. strnlen stops at kMaxIdentifierLength, so a 40-character
    // identifier keeps its first 31 characters and the terminator still fits the 32-byte array.
    const char* source = identifier ? identifier : "";
    const size_t length = strnlen(source, kMaxIdentifierLength);
    std::memcpy(m_Identifier, source, length);
    m_Identifier[length] = '\0';
    // No delegate is attached yet, so this stores the default at once and clears m_Unsent.
    SetValue(defaultValue);
}

template <class T>
AAXExtParameter<T>::~AAXExtParameter()
{
    // Detaches from the delegate so that it no longer holds this identifier once the parameter is
    // gone.
    if (m_AutomationDelegate)
        m_AutomationDelegate->UnregisterParameter(m_Identifier);
    m_ShortNames.clear();
}

template <class T>
void AAXExtParameter<T>::AddShortenedName(const AAX_CString& name)
{
    // Keyed by length, so a later name of the same length replaces the earlier one.
    m_ShortNames[static_cast<int32_t>(name.Length())] = name;
}

template <class T>
const AAX_CString& AAXExtParameter<T>::ShortenedName(int32_t maxLength) const
{
    // For example, with a name of 9 characters and short names of lengths 4 and 2: a maxLength of
    // 3 finds the length-4 entry through upper_bound and returns the length-2 name before it. A
    // maxLength of 1 lands on the first entry and returns that length-2 name anyway.
    if (maxLength >= static_cast<int32_t>(m_Name.Length()) || m_ShortNames.empty())
        return m_Name;
    auto fit = m_ShortNames.upper_bound(maxLength);  // first longer than the maximum
    if (fit == m_ShortNames.begin())
        return fit->second;  // every stored name is too long: the shortest
    return std::prev(fit)->second;
}

template <class T>
void AAXExtParameter<T>::SetAutomationDelegate(AAX_IAutomationDelegate* delegate)
{
    // Unregisters from the old delegate before registering with the new one; passing null only
    // detaches.
    if (m_AutomationDelegate)
        m_AutomationDelegate->UnregisterParameter(m_Identifier);
    m_AutomationDelegate = delegate;
    if (m_AutomationDelegate)
        m_AutomationDelegate->RegisterParameter(m_Identifier);
}

template <class T>
void AAXExtParameter<T>::Touch()
{
    if (m_AutomationDelegate)
        m_AutomationDelegate->PostTouchRequest(m_Identifier);
}

template <class T>
void AAXExtParameter<T>::Release()
{
    if (m_AutomationDelegate)
        m_AutomationDelegate->PostReleaseRequest(m_Identifier);
}

template <class T>
void AAXExtParameter<T>::SetNormalizedDefaultValue(double normalized)
{
    // Converts to the real unit and passes the result through the taper's ConstrainRealValue. Only
    // the default changes, not m_Value.
    m_DefaultValue = m_Taper->ConstrainRealValue(m_Taper->NormalizedToReal(normalized));
}

template <class T>
uint32_t AAXExtParameter<T>::GetStepValue() const
{
    // With fewer than two steps there are no discrete positions, and step 0 is answered.
    if (m_StepCount < 2)
        return 0;
    const double last = double(m_StepCount - 1);
    // Dividing by 1/last multiplies by last, and the +0.5 makes the truncation round. With 5 steps
    // (last 4) and normalized 0.6: 2.4 + 0.5 = 2.9, which truncates to step 2.
    const double step = GetNormalizedValue() / (1.0 / last) + 0.5;
    return static_cast<uint32_t>(std::clamp(step, 0.0, last));
}

template <class T>
void AAXExtParameter<T>::SetStepValue(uint32_t step)
{
    if (m_StepCount < 2)
        return;
    // For example, step 3 of 5 gives 3 × 0.25 = 0.75; steps past the last clamp to 1.
    SetNormalizedValue(std::clamp(double(step) * (1.0 / double(m_StepCount - 1)), 0.0, 1.0));
}

template <class T>
bool AAXExtParameter<T>::GetValueString(AAX_CString* text) const
{
    return m_Display->ValueToString(m_Value, text);
}

template <class T>
bool AAXExtParameter<T>::GetValueString(int32_t maxLength, AAX_CString* text) const
{
    return m_Display->ValueToString(m_Value, maxLength, text);
}

template <class T>
bool AAXExtParameter<T>::IsInRange(T value) const
{
    return value >= m_Taper->GetMinimumValue() && value <= m_Taper->GetMaximumValue();
}

template <class T>
bool AAXExtParameter<T>::GetNormalizedValueFromString(const AAX_CString& text, double* normalized) const
{
    T value{};
    if (!m_Display->StringToValue(text, &value))
        return false;
    // The normalized value is written even when the parsed value lies outside the taper's range;
    // only the return value reports that.
    if (normalized)
        *normalized = m_Taper->RealToNormalized(value);
    return IsInRange(value);
}

template <class T>
bool AAXExtParameter<T>::GetStringFromNormalizedValue(double normalized, AAX_CString& text) const
{
    const T value = m_Taper->NormalizedToReal(normalized);
    return m_Display->ValueToString(value, &text) && IsInRange(value);
}

template <class T>
bool AAXExtParameter<T>::GetStringFromNormalizedValue(double normalized, int32_t maxLength, AAX_CString& text) const
{
    const T value = m_Taper->NormalizedToReal(normalized);
    return m_Display->ValueToString(value, maxLength, &text) && IsInRange(value);
}

template <class T>
bool AAXExtParameter<T>::SetValueFromString(const AAX_CString& text)
{
    T value{};
    if (!m_Display->StringToValue(text, &value))
        return false;
    SetValue(value);
    return true;
}

template <class T>
bool AAXExtParameter<T>::GetValueAsFloat(float* value) const
{
    // Answers true with or without an output pointer; float is the only typed form this parameter
    // gives.
    if (value)
        *value = m_Value;
    return true;
}

template <class T>
bool AAXExtParameter<T>::SetValueWithFloat(float value)
{
    SetValue(value);
    return true;
}

template <class T>
void AAXExtParameter<T>::SetTaperDelegate(const AAX_ITaperDelegateBase& taper, bool preserveValue)
{
    // A delegate for another value type leaves the parameter unchanged.
    auto* typed = dynamic_cast<const AAX_ITaperDelegate<T>*>(&taper);
    if (!typed)
        return;
    // Both forms of the value are captured before the taper changes, since either one is reapplied
    // under the new taper.
    const double normalized = GetNormalizedValue();
    const T value = m_Value;
    m_Taper.reset(typed->Clone());
    // Forces the update below to store and report the value even if it converts to the current
    // one.
    m_Unsent = true;
    if (preserveValue)
        SetValue(value);
    else
        UpdateNormalizedValue(normalized);
}

template <class T>
void AAXExtParameter<T>::SetDisplayDelegate(const AAX_IDisplayDelegateBase& display)
{
    auto* typed = dynamic_cast<const AAX_IDisplayDelegate<T>*>(&display);
    if (!typed)
        return;
    m_Display.reset(typed->Clone());
    // The normalized value is reposted to the delegate even though the value itself is unchanged.
    if (m_AutomationDelegate)
        m_AutomationDelegate->PostCurrentValue(m_Identifier, GetNormalizedValue());
}

template <class T>
void AAXExtParameter<T>::SetValue(T value)
{
    const double normalized = m_Taper->RealToNormalized(value);
    // With a delegate, nothing is stored here. The request is wrapped in a touch and a release,
    // and m_Value changes only when the host calls UpdateNormalizedValue.
    if (m_AutomationDelegate) {
        Touch();
        m_AutomationDelegate->PostSetValueRequest(m_Identifier, normalized);
        Release();
        return;
    }
    m_Unsent = true;
    UpdateNormalizedValue(normalized);
}

template <class T>
void AAXExtParameter<T>::UpdateNormalizedValue(double normalized)
{
    const T value = m_Taper->NormalizedToReal(normalized);
    // Written with < and >, so the early return needs an unforced update whose value neither rises
    // nor falls.
    if (!m_Unsent && !(value < m_Value || value > m_Value))
        return;
    m_Value = value;
    if (m_AutomationDelegate)
        m_AutomationDelegate->PostCurrentValue(m_Identifier, normalized);
    m_Unsent = false;
}

template class AAXExtParameter<float>;

}  // namespace ZephalExt::AAXPlugin
