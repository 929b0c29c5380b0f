#pragma once

#include "Core/Connect.h"
#include "Core/Enable.h"
#include "DataModel/Capture.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamViewer.h"

namespace Zephal::DataModel::Controls {

// The writable binding of a widget to a float parameter. A widget edits in one pattern: BeginEdit,
// any number of SetPosition calls, EndEdit; the control's gesture drives the parameter's capture.
// Its ICapture is that gesture (BeginCapture = BeginEdit, EndCapture = EndEdit).
class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable
{
public:
    virtual void BeginEdit() = 0;
    virtual void EndEdit() = 0;
    // A display position; clamped to [0, 1], turned into a value and written. Ignored when disabled,
    // and when the value comes out infinite or not a number.
    virtual void SetPosition(float position) = 0;
    // Writes the description's default. Ignored when disabled.
    virtual void ResetToDefault() = 0;
    // Fine mode makes the positions grid fine ratio times denser.
    virtual void SetFineMode(bool on) = 0;
    virtual bool IsFineMode() const = 0;
    virtual void SetFineRatio(int ratio) = 0;
    virtual int GetFineRatio() const = 0;
    Objects::ICaptureParam& GetParam() override = 0;
    // The factor by which widgets scale their keyboard steps.
    virtual float GetStepFactor() const = 0;
    // How many keyboard steps one page key moves.
    virtual float GetPageSteps() const = 0;
};

// A disabled control still opens and closes its gestures, so that begin and end stay paired on the
// parameter, but it writes nothing.
class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<Objects::ICaptureParam>
{
public:
    static constexpr float kStepFactor = 5.0f;
    static constexpr float kPageSteps = 5.0f;
    static constexpr int kDefaultFineRatio = 10;

    explicit CParamControl(Objects::ICaptureParam& param);
    // Ends the parameter's capture when a gesture is still open.
    ~CParamControl() override;

    void SetEnabled(bool on) override { m_Enable.SetEnabled(on); }
    bool IsEnabled() const override { return m_Enable.IsEnabled(); }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_Enable.GetEnableChangedEventProvider(); }

    // Stores the writable parameter, then connects the viewer part to the same object. An open
    // gesture moves along: the old parameter's capture ends and the new one's begins.
    void Connect(Objects::ICaptureParam& param) override;

    void BeginEdit() override;
    void SetPosition(float position) override;
    void ResetToDefault() override;
    void EndEdit() override;
    void BeginCapture() override { BeginEdit(); }
    void EndCapture() override { EndEdit(); }
    Objects::ICaptureParam& GetParam() override { return *m_Param; }
    float GetStepFactor() const override { return kStepFactor; }
    float GetPageSteps() const override { return kPageSteps; }
    void SetFineMode(bool on) override;
    bool IsFineMode() const override { return m_FineMode; }
    void SetFineRatio(int ratio) override;
    int GetFineRatio() const override { return m_FineRatio; }

private:
    void EnterFineMode();
    void LeaveFineMode();

    Core::CEnable m_Enable;
    Objects::ICaptureParam* m_Param;
    int m_FineRatio = kDefaultFineRatio;
    bool m_FineMode = false;
};

}  // namespace Zephal::DataModel::Controls
