/*
 * Keeps a text copy of a parameter's value current by listening to the parameter and to its own
 * formatter. Value changes and formatter setting changes re-format through UpdateText, description
 * changes hand the new description to the formatter, and the parameter's gesture events are
 * re-announced on the viewer's own events. Connect moves every listener and formats at once. The
 * constructor connects before it joins the formatter's change event.
 */
#include "DataModel/ParamTextViewer.h"

#include "DataModel/ParamInfo.h"

namespace Zephal::DataModel::Controls {

CBaseParamTextViewer::CBaseParamTextViewer(Objects::IConstCaptureParam& param)
{
    Connect(param);
    // Boolean, integer and trigger parameters print without decimals; every other type keeps the
    // default "%.1f".
    switch (m_Param->GetInfo().GetType()) {
    case Objects::kParamBoolean:
    case Objects::kParamInteger:
    case Objects::kParamTrigger:
        m_Formatter.SetFormat(kWholeNumberFormat);
        break;
    default:
        break;
    }
    // From here on every formatter setting re-formats the text; the format chosen above does not.
    m_Formatter.GetChangedEvent().AddListener(&m_UpdateListener);
    m_FormatterHeard = true;
}

CBaseParamTextViewer::~CBaseParamTextViewer()
{
    m_Formatter.GetChangedEvent().RemoveListener(&m_UpdateListener);
    RemoveListeners();
}

void CBaseParamTextViewer::AddListeners()
{
    // The same update listener serves both the parameter's value changes and the formatter's
    // setting changes.
    m_Param->GetValueChangedEvent().AddListener(&m_UpdateListener);
    m_Param->GetBeginCaptureEvent().AddListener(&m_BeginListener);
    m_Param->GetEndCaptureEvent().AddListener(&m_EndListener);
    m_ListenedInfo = &m_Param->GetInfo();
    m_ListenedInfo->GetChangedEvent().AddListener(&m_DescriptionListener);
}

void CBaseParamTextViewer::RemoveListeners()
{
    // Null only before the constructor's Connect has run.
    if (m_Param == nullptr)
        return;
    m_Param->GetValueChangedEvent().RemoveListener(&m_UpdateListener);
    m_Param->GetBeginCaptureEvent().RemoveListener(&m_BeginListener);
    m_Param->GetEndCaptureEvent().RemoveListener(&m_EndListener);
    m_ListenedInfo->GetChangedEvent().RemoveListener(&m_DescriptionListener);
}

void CBaseParamTextViewer::Connect(Objects::IConstCaptureParam& param)
{
    RemoveListeners();
    m_Param = &param;
    AddListeners();
    DescribeParamAndFormat();
}

void CBaseParamTextViewer::OnParamInfoChanged()
{
    if (m_Param == nullptr)
        return;
    DescribeParamAndFormat();
}

void CBaseParamTextViewer::DescribeParamAndFormat()
{
    m_Formatter.SetParamInfo(m_Param->GetInfo());
    // Once the viewer hears the formatter, the description's change has formatted the text already.
    if (!m_FormatterHeard)
        UpdateText();
}

bool CBaseParamTextViewer::UpdateText()
{
    char* text = nullptr;
    m_Formatter.ValueToText(m_Param->Get(), &text);
    // A null text from the formatter counts as empty. An unchanged text is freed and announces
    // nothing.
    if (m_Text.Equals(text != nullptr ? text : "")) {
        delete[] text;
        return true;
    }
    if (text != nullptr)
        m_Text.Attach(text);
    else
        m_Text.SetString("");
    m_ValueChangedEvent.Notify();
    return true;
}

}  // namespace Zephal::DataModel::Controls
