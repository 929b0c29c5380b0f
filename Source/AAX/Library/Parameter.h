/*
 * Declares the delegates a parameter uses and the host parameter interface AAX_IParameter, which a
 * using declaration makes visible in AAXPlugin. A taper converts between a value in its own unit
 * and the normalized range, and a display converts between values and text. A parameter receives
 * both through SetTaperDelegate and SetDisplayDelegate, which take the untyped bases, so one
 * signature serves every value type T.
 */
#pragma once

#include "AAX/Library/AutomationDelegate.h"
#include "AAX/Library/String.h"

namespace ZephalExt::AAXPlugin {

// Untyped root of every taper delegate; its virtual destructor lets a delegate be deleted through
// this base.
class AAX_ITaperDelegateBase
{
public:
    virtual ~AAX_ITaperDelegateBase() = default;
};

// Maps a parameter's value in its own unit to the host's normalized range 0 to 1 and back.
template <class T>
class AAX_ITaperDelegate : public AAX_ITaperDelegateBase
{
public:
    // AAX_CLinearTaperDelegate answers a new heap copy here, which the caller then owns.
    virtual AAX_ITaperDelegate* Clone() const = 0;
    virtual T GetMaximumValue() const = 0;
    virtual T GetMinimumValue() const = 0;
    // In the linear taper both conversions pass through this clamp, so out-of-range input ends at
    // a bound.
    virtual T ConstrainRealValue(T value) const = 0;
    // In a linear taper from 0 to 10, normalized 0.25 gives 2.5, and normalized 1.5 gives 15,
    // which is clamped to 10.
    virtual T NormalizedToReal(double normalized) const = 0;
    virtual double RealToNormalized(T value) const = 0;
};

// Untyped root of every display delegate, deletable through this base.
class AAX_IDisplayDelegateBase
{
public:
    virtual ~AAX_IDisplayDelegateBase() = default;
};

// Turns a parameter's values into text and back.
template <class T>
class AAX_IDisplayDelegate : public AAX_IDisplayDelegateBase
{
public:
    virtual AAX_IDisplayDelegate* Clone() const = 0;
    virtual bool ValueToString(T value, AAX_CString* text) const = 0;
    virtual bool ValueToString(T value, int32_t maxLength, AAX_CString* text) const = 0;
    virtual bool StringToValue(const AAX_CString& text, T* value) const = 0;
};

}  // namespace ZephalExt::AAXPlugin

namespace ZephalExt::AAXHost {

// One host parameter. Main thread (host calls, window edits) and the audio thread (MIDI input,
// published outputs); no lock of its own; may allocate only in the text operations.
class AAX_IParameter
{
public:
    using AAX_CString = AAXPlugin::AAX_CString;

    virtual ~AAX_IParameter() = default;
    virtual const char* Identifier() const = 0;
    virtual void SetName(const AAX_CString& name) = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual void AddShortenedName(const AAX_CString& name) = 0;
    virtual const AAX_CString& ShortenedName(int32_t maxLength) const = 0;
    virtual void ClearShortenedNames() = 0;
    virtual bool Automatable() const = 0;
    virtual void SetAutomationDelegate(AAXPlugin::AAX_IAutomationDelegate* delegate) = 0;
    virtual void Touch() = 0;
    virtual void Release() = 0;
    // Values reach the parameter either normalized, through these calls, or in a typed form
    // through the SetValueWith calls below.
    virtual void SetNormalizedValue(double normalized) = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedDefaultValue(double normalized) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void SetToDefaultValue() = 0;
    virtual void SetNumberOfSteps(uint32_t steps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual uint32_t GetStepValue() const = 0;
    virtual void SetStepValue(uint32_t step) = 0;
    virtual bool GetValueString(AAX_CString* text) const = 0;
    virtual bool GetValueString(int32_t maxLength, AAX_CString* text) const = 0;
    virtual bool GetNormalizedValueFromString(const AAX_CString& text, double* normalized) const = 0;
    virtual bool GetStringFromNormalizedValue(double normalized, AAX_CString& text) const = 0;
    virtual bool GetStringFromNormalizedValue(double normalized, int32_t maxLength, AAX_CString& text) const = 0;
    virtual bool SetValueFromString(const AAX_CString& text) = 0;
    virtual bool GetValueAsBool(bool* value) const = 0;
    virtual bool GetValueAsInt32(int32_t* value) const = 0;
    virtual bool GetValueAsFloat(float* value) const = 0;
    virtual bool GetValueAsDouble(double* value) const = 0;
    virtual bool SetValueWithBool(bool value) = 0;
    virtual bool SetValueWithInt32(int32_t value) = 0;
    virtual bool SetValueWithFloat(float value) = 0;
    virtual bool SetValueWithDouble(double value) = 0;
    virtual void SetType(int32_t type) = 0;
    virtual int32_t GetType() const = 0;
    virtual void SetOrientation(int32_t orientation) = 0;
    virtual int32_t GetOrientation() const = 0;
    virtual void SetTaperDelegate(const AAXPlugin::AAX_ITaperDelegateBase& taper, bool preserveValue) = 0;
    virtual void SetDisplayDelegate(const AAXPlugin::AAX_IDisplayDelegateBase& display) = 0;
    virtual void UpdateNormalizedValue(double normalized) = 0;
};

}  // namespace ZephalExt::AAXHost

namespace ZephalExt::AAXPlugin {
using AAXHost::AAX_IParameter;
}  // namespace ZephalExt::AAXPlugin
