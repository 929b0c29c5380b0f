#pragma once

#include "AAX/Library/Parameter.h"

#include <map>
#include <memory>

namespace ZephalExt::AAXPlugin {

// A host parameter holding a value of type T in its own unit. Only the float form exists.
// Values set by the plug-in go to the host as automation requests once the host attached its
// automation delegate; they change when the host answers with UpdateNormalizedValue.
//
// Threads. The parameter takes no lock of its own. The host's main thread builds it and runs the
// host's questions and the window's edits; MIDI input reaches SetValue, Touch and Release on the
// audio thread, where they allocate nothing (the host's automation calls they make may lock).
template <class T>
class AAXExtParameter : public AAX_IParameter
{
public:
    // The identifier field holds at most this many characters; longer identifiers are cut.
    static constexpr int kMaxIdentifierLength = 31;

    // Construction and destruction: main thread; allocate and free.
    AAXExtParameter(const char* identifier, const AAX_CString& name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                    const AAX_IDisplayDelegate<T>& display, bool automatable);
    ~AAXExtParameter() override;

    // Any thread; no allocation.
    const char* Identifier() const override { return m_Identifier; }
    // Main thread; allocates.
    void SetName(const AAX_CString& name) override { m_Name.Assign(name); }
    // Main thread; no allocation.
    const AAX_CString& Name() const override { return m_Name; }
    // Main thread; allocates.
    void AddShortenedName(const AAX_CString& name) override;
    // Main thread; no allocation.
    const AAX_CString& ShortenedName(int32_t maxLength) const override;
    // Main thread; frees, no allocation.
    void ClearShortenedNames() override { m_ShortNames.clear(); }
    // Any thread; no allocation.
    bool Automatable() const override { return m_Automatable; }
    // Main thread (host initialisation and shut-down); calls the host, no allocation of its own.
    void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) override;
    // Main thread (window gestures) and audio thread (MIDI input); no allocation, the host may lock.
    void Touch() override;
    // Main thread (window gestures) and audio thread (MIDI input); no allocation, the host may lock.
    void Release() override;
    // Main thread; as SetValue.
    void SetNormalizedValue(double normalized) override { SetValue(m_Taper->NormalizedToReal(normalized)); }
    // Any thread; no allocation, no lock.
    double GetNormalizedValue() const override { return m_Taper->RealToNormalized(m_Value); }
    // Main thread; no allocation.
    void SetNormalizedDefaultValue(double normalized) override;
    // Any thread; no allocation, no lock.
    double GetNormalizedDefaultValue() const override { return m_Taper->RealToNormalized(m_DefaultValue); }
    // Main thread; as SetValue.
    void SetToDefaultValue() override { SetValue(m_DefaultValue); }
    // Main thread (definition); no allocation.
    void SetNumberOfSteps(uint32_t steps) override { m_StepCount = steps; }
    // Any thread; no allocation, no lock.
    uint32_t GetNumberOfSteps() const override { return m_StepCount; }
    // Any thread; no allocation, no lock.
    uint32_t GetStepValue() const override;
    // Main thread; as SetValue.
    void SetStepValue(uint32_t step) override;
    // Main thread, like every text operation below; allocates.
    bool GetValueString(AAX_CString* text) const override;
    bool GetValueString(int32_t maxLength, AAX_CString* text) const override;
    bool GetNormalizedValueFromString(const AAX_CString& text, double* normalized) const override;
    bool GetStringFromNormalizedValue(double normalized, AAX_CString& text) const override;
    bool GetStringFromNormalizedValue(double normalized, int32_t maxLength, AAX_CString& text) const override;
    bool SetValueFromString(const AAX_CString& text) override;
    // The typed getters and setters: main thread; no allocation (the setters as SetValue).
    bool GetValueAsBool(bool*) const override { return false; }
    bool GetValueAsInt32(int32_t*) const override { return false; }
    bool GetValueAsFloat(float* value) const override;
    bool GetValueAsDouble(double*) const override { return false; }
    bool SetValueWithBool(bool) override { return false; }
    bool SetValueWithInt32(int32_t) override { return false; }
    bool SetValueWithFloat(float value) override;
    bool SetValueWithDouble(double) override { return false; }
    // Type and orientation: main thread; no allocation.
    void SetType(int32_t type) override { m_Type = type; }
    int32_t GetType() const override { return m_Type; }
    void SetOrientation(int32_t orientation) override { m_Orientation = orientation; }
    int32_t GetOrientation() const override { return m_Orientation; }
    // Main thread (definition); allocates (clones the delegate).
    void SetTaperDelegate(const AAX_ITaperDelegateBase& taper, bool preserveValue) override;
    // Main thread (definition); allocates (clones the delegate).
    void SetDisplayDelegate(const AAX_IDisplayDelegateBase& display) override;
    // The thread on which the host applies values (main or its automation thread); no allocation,
    // no lock of its own (the host's automation calls may lock).
    void UpdateNormalizedValue(double normalized) override;

    // The plug-in side's way to change the value: a request to the host, or at once without delegate.
    // Main thread (window edits) and audio thread (MIDI input); no allocation, the host may lock.
    void SetValue(T value);
    // Any thread; no allocation, no lock.
    T GetValue() const { return m_Value; }
    // Any thread; no allocation, no lock.
    const AAX_ITaperDelegate<T>& GetTaper() const { return *m_Taper; }

private:
    bool IsInRange(T value) const;

    char m_Identifier[kMaxIdentifierLength + 1];
    AAX_CString m_Name;
    std::map<int32_t, AAX_CString> m_ShortNames;
    bool m_Automatable;
    uint32_t m_StepCount = 0;
    int32_t m_Type = 1;
    int32_t m_Orientation = 0;
    std::unique_ptr<AAX_ITaperDelegate<T>> m_Taper;
    std::unique_ptr<AAX_IDisplayDelegate<T>> m_Display;
    AAX_IAutomationDelegate* m_AutomationDelegate = nullptr;
    bool m_Unsent = true;
    T m_Value{};
    T m_DefaultValue;
};

extern template class AAXExtParameter<float>;

}  // namespace ZephalExt::AAXPlugin
