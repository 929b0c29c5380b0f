#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "DataModel/CaptureObjectWrapper.h"
#include "DataModel/ParamInfo.h"

#include <vector>

namespace Zephal::DataModel::Objects {

// The common body of the read-only parameters computed from a function and the parameters it is
// read at. The value is computed at every read; every value change of an input is announced
// (whether or not the result changes); the captures of the inputs merge into one capture that
// begins with the first and ends with the last; the description follows the description of the
// function's value axis. Inputs are not owned. Used on one thread, without locks.
class CBaseFunctionValueParam : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo>
{
public:
    CBaseFunctionValueParam(const CBaseFunctionValueParam&) = delete;
    CBaseFunctionValueParam& operator=(const CBaseFunctionValueParam&) = delete;

    const IConstParamInfo& GetInfo() override { return m_Info; }
    const IConstParamInfo& GetInfo() const override { return m_Info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCaptureEvent; }
    // True while any input's last capture event was a begin.
    bool IsCaptured() const override;

protected:
    // One input: while connected, its value change is announced and its captures are counted. Its
    // capture flag changes only through its own capture events, so replacing or dropping a
    // captured input leaves the flag set.
    class CInput
    {
    public:
        explicit CInput(CBaseFunctionValueParam& owner);
        CInput(const CInput&) = delete;
        CInput& operator=(const CInput&) = delete;
        ~CInput() { Detach(); }

        // Stops listening to the old object, then listens to the new one (null: none).
        template <class Object>
        void Attach(Object* object)
        {
            Listen(object, object);
        }
        void Detach() { Listen(nullptr, nullptr); }
        bool IsCaptured() const { return m_Captured; }

    private:
        void Listen(Core::IValueChangedEventProvider* value, Core::IConstCapture* capture);
        void OnValueChanged() { m_Owner.m_ValueChangedEvent.Notify(); }
        void OnCaptureBegin() { m_Owner.OnInputCaptureBegin(m_Captured); }
        void OnCaptureEnd() { m_Owner.OnInputCaptureEnd(m_Captured); }

        CBaseFunctionValueParam& m_Owner;
        Core::IValueChangedEventProvider* m_Value = nullptr;
        Core::IConstCapture* m_Capture = nullptr;
        Core::TCommand<CInput> m_ValueListener{this, &CInput::OnValueChanged};
        Core::TCommand<CInput> m_BeginListener{this, &CInput::OnCaptureBegin};
        Core::TCommand<CInput> m_EndListener{this, &CInput::OnCaptureEnd};
        bool m_Captured = false;
    };

    CBaseFunctionValueParam();
    ~CBaseFunctionValueParam() override;

    // Copies the value-axis description and follows its later changes through the function's
    // description (null: stops following, keeping the last copy).
    void FollowValueAxis(const IConstObjectInfo* functionInfo, const IConstParamInfo* valueAxis);

private:
    void OnInputCaptureBegin(bool& inputCaptured);
    void OnInputCaptureEnd(bool& inputCaptured);
    void OnFunctionInfoChanged();

    Core::CEventProvider m_ValueChangedEvent;
    Core::CEventProvider m_BeginCaptureEvent;
    Core::CEventProvider m_EndCaptureEvent;
    std::vector<const CInput*> m_Inputs;
    const IConstObjectInfo* m_FunctionInfo = nullptr;
    const IConstParamInfo* m_ValueAxis = nullptr;
    Core::TCommand<CBaseFunctionValueParam> m_InfoListener{this, &CBaseFunctionValueParam::OnFunctionInfoChanged};

protected:
    CParamInfo m_Info;
};

}  // namespace Zephal::DataModel::Objects
