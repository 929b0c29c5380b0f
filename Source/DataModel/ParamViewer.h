#pragma once

#include "Core/Command.h"
#include "Core/Connect.h"
#include "Core/EventProvider.h"
#include "Core/Update.h"
#include "DataModel/Capture.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamViewerConfig.h"

namespace Zephal::DataModel::Controls {

// The read-only binding of a widget to a float parameter: the parameter's value seen as a display
// position. Its own capture (IConstCapture) is the viewer's edit gesture, which only controls open;
// the parameter's gestures are mirrored by GetParamCapture.
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig
{
public:
    virtual Objects::IConstCaptureParam& GetParam() = 0;
    // The display position of the parameter's value, clamped to [0, 1]; not the value itself.
    virtual float GetValue() const = 0;
    // Follows the gestures on the parameter that begin and end while it is connected.
    virtual Core::IConstCapture& GetParamCapture() = 0;
    // Notified once per real change of the clamped position, whatever caused it.
    virtual Core::IEventProvider& GetValueChangedEvent() = 0;
};

// A viewer is its own viewer configuration. It is always connected: Connect only replaces the
// parameter, which is not owned and must outlive the connection.
class CBaseParamViewer : public CParamViewerConfig, public virtual IParamViewer, public virtual Core::IUpdate
{
public:
    explicit CBaseParamViewer(Objects::IConstCaptureParam& param);
    CBaseParamViewer(const CBaseParamViewer&) = delete;
    CBaseParamViewer& operator=(const CBaseParamViewer&) = delete;
    ~CBaseParamViewer() override;

    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    Objects::IConstCaptureParam& GetParam() override { return *m_Param; }
    float GetValue() const override { return m_Position; }
    Core::IConstCapture& GetParamCapture() override { return m_ParamCapture; }
    void Update() override { UpdateValue(); }

    // This viewer's own gesture; a plain viewer never opens one.
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Gesture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Gesture.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return m_Gesture.IsCaptured(); }

    // Recomputes the clamped position and announces it when it moved.
    virtual void UpdateValue();

    // Moves the listeners to the new parameter and follows its description. The mirror of the
    // parameter's capture keeps its state until the next gesture begins or ends.
    void Connect(Objects::IConstCaptureParam& param);

protected:
    // Opens (closes) this viewer's own gesture; false when it already was open (closed).
    bool OpenGesture() { return m_Gesture.OpenCapture(); }
    bool CloseGesture() { return m_Gesture.CloseCapture(); }

private:
    void AddParamListeners();
    void RemoveParamListeners();

    float m_Position = 0.0f;
    Core::CCapture m_Gesture;
    Core::CCapture m_ParamCapture;
    Objects::IConstCaptureParam* m_Param = nullptr;
    Core::CEventProvider m_ValueChangedEvent;
    Core::TCommand<Core::IUpdate> m_ValueListener{this, &Core::IUpdate::Update};
    Core::TCommand<Core::CCapture> m_CaptureBeginListener{&m_ParamCapture, &Core::CCapture::BeginCapture};
    Core::TCommand<Core::CCapture> m_CaptureEndListener{&m_ParamCapture, &Core::CCapture::EndCapture};
    Core::TCommand<CBaseParamViewer> m_ConfigListener{this, &CBaseParamViewer::UpdateValue};
};

// The viewer that meters and other read-only widgets hold; the skin connects it by identifier.
class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<Objects::IConstCaptureParam>
{
public:
    explicit CParamViewer(Objects::IConstCaptureParam& param) : CBaseParamViewer(param) {}

    void Connect(Objects::IConstCaptureParam& param) override { CBaseParamViewer::Connect(param); }
};

}  // namespace Zephal::DataModel::Controls
