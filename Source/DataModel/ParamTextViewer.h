#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/Connect.h"
#include "Core/EventProvider.h"
#include "Core/Update.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureValue.h"
#include "DataModel/ParamDataToText.h"

namespace Zephal::DataModel::Controls {

// A float parameter seen as a captured text, so that text widgets need not know a parameter lies
// behind them. Its capture is the parameter's.
class IParamTextViewer : public virtual TIConstCaptureValue<const char*>
{
public:
    virtual Objects::IConstCaptureParam& GetParam() = 0;
};

// Shows the parameter's value through a formatter of its own ("{text_value} {unit}" by default, so
// the parameter's own value text followed by its unit). The text is announced only when it
// changes; the parameter is not owned and must outlive the connection.
class CBaseParamTextViewer : public virtual IParamTextViewer, public virtual Core::IUpdate
{
public:
    static constexpr const char* kDefaultFormat = "%.1f";
    static constexpr const char* kWholeNumberFormat = "%.0f";
    static constexpr const char* kDefaultTemplate = "{text_value} {unit}";

    explicit CBaseParamTextViewer(Objects::IConstCaptureParam& param);
    CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
    CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;
    ~CBaseParamTextViewer() override;

    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    // Never null; valid until the text next changes.
    const char* Get() const override { return m_Text.GetString(); }
    Objects::IConstCaptureParam& GetParam() override { return *m_Param; }
    // Re-notify the parameter's gesture events; IsCaptured is the parameter's.
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCaptureEvent; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCaptureEvent; }
    bool IsCaptured() const override { return m_Param->IsCaptured(); }
    void Update() override { UpdateText(); }

    // Formats the parameter's value and announces the text when it differs. Always true.
    virtual bool UpdateText();
    // Moves every listener to the new parameter, describes it to the formatter and formats.
    void Connect(Objects::IConstCaptureParam& param);

    // For the skin to apply its value-format settings; every change re-formats the text.
    Objects::CParamDataToText& GetValueToText() { return m_Formatter; }
    void OnParamInfoChanged();

protected:
    // Replaces the text without announcing it.
    void StoreText(const char* text) { m_Text.SetString(text); }
    void NotifyValueChanged() { m_ValueChangedEvent.Notify(); }

private:
    void AddListeners();
    void RemoveListeners();
    // Hands the parameter's description to the formatter and formats the text once.
    void DescribeParamAndFormat();

    Objects::CParamDataToText m_Formatter{kDefaultFormat, false, kDefaultTemplate};
    Core::CCharString m_Text;
    Objects::IConstCaptureParam* m_Param = nullptr;
    // The description listened to, kept so that the listener leaves the very object it joined.
    const Objects::IConstParamInfo* m_ListenedInfo = nullptr;
    Core::CEventProvider m_ValueChangedEvent;
    Core::CEventProvider m_BeginCaptureEvent;
    Core::CEventProvider m_EndCaptureEvent;
    Core::TCommand<Core::IUpdate> m_UpdateListener{this, &Core::IUpdate::Update};
    Core::TConstCommand<Core::CEventProvider> m_BeginListener{&m_BeginCaptureEvent, &Core::CEventProvider::Notify};
    Core::TConstCommand<Core::CEventProvider> m_EndListener{&m_EndCaptureEvent, &Core::CEventProvider::Notify};
    Core::TCommand<CBaseParamTextViewer> m_DescriptionListener{this, &CBaseParamTextViewer::OnParamInfoChanged};
    // Set once the constructor has joined the formatter's change event.
    bool m_FormatterHeard = false;
};

// The text viewer that PARAM_TEXT widgets and parameter tooltips hold.
class CParamTextViewer : public CBaseParamTextViewer, public virtual Core::TIConnect<Objects::IConstCaptureParam>
{
public:
    explicit CParamTextViewer(Objects::IConstCaptureParam& param) : CBaseParamTextViewer(param) {}

    void Connect(Objects::IConstCaptureParam& param) override { CBaseParamTextViewer::Connect(param); }
};

}  // namespace Zephal::DataModel::Controls
