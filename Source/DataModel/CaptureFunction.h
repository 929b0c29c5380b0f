#pragma once

#include "Core/Ownership.h"
#include "DataModel/CaptureValue.h"

namespace Zephal::DataModel {

// A function of the math layer held as a captured value with a description: the common body of the
// captured curves (F = IFunction) and surfaces (F = IBinaryFunction). It never holds null.
template <class F, class Info, class ConcreteInfo>
class TConstCaptureFunction : public virtual TIConstCaptureObject<const F&, Info>
{
public:
    TConstCaptureFunction(const TConstCaptureFunction&) = delete;
    TConstCaptureFunction& operator=(const TConstCaptureFunction&) = delete;

    const Info& GetInfo() override { return m_Info; }
    const Info& GetInfo() const override { return m_Info; }

    // The held function itself, valid until the next change or the destruction of the object.
    const F& Get() const override { return *m_Function.Get(); }
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Capture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Capture.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return m_Capture.IsCaptured(); }

protected:
    // owned: this object deletes the function. A null function is replaced by an owned clone of
    // the fallback.
    TConstCaptureFunction(const F* function, bool owned, const F& fallback) : m_Function(function, owned ? 1 : 0)
    {
        if (function == nullptr)
            m_Function.Replace(fallback.Clone(), 1);
    }

    // Holds a clone of the function (taken before the old one is released, so the function may be
    // the held one), then announces, always.
    void StoreCopy(const F& function)
    {
        m_Function.Replace(function.Clone(), 1);
        m_ValueChangedEvent.Notify();
    }

    ConcreteInfo m_Info;
    Core::TOwnershipWithClone<const F> m_Function;
    Core::CEventProvider m_ValueChangedEvent;
    Core::CCapture m_Capture;
};

// The writable face over a read-only captured function: every SetValue stores a copy and announces.
template <class ConstBase, class F, class Info>
class TCaptureFunction : public ConstBase, public virtual TICaptureObject<const F&, Info>
{
public:
    using ConstBase::ConstBase;

    void Set(const F& function) override { this->StoreCopy(function); }
    void BeginCapture() override { this->m_Capture.BeginCapture(); }
    void EndCapture() override { this->m_Capture.EndCapture(); }
};

}  // namespace Zephal::DataModel
