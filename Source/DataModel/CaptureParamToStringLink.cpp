#include "DataModel/CaptureParamToStringLink.h"

#include <memory>

namespace Zephal::DataModel::Objects {

CCaptureParamToStringLink::CCaptureParamToStringLink(IConstCaptureParam* source, ICaptureString* destination)
    : TBaseCaptureObjectLink(source, destination), m_ValueToText("%.1f", false, "{text_value} {unit}"),
      m_FormatListener(this, &CCaptureParamToStringLink::OnFormatChanged)
{
    // The base could not reach OnSourceChanged while it was being built; describe the source now,
    // before listening, so that a new link writes nothing.
    if (m_Source != nullptr)
        m_ValueToText.SetParamInfo(m_Source->GetInfo());
    m_ValueToText.GetChangedEvent().AddListener(&m_FormatListener);
}

CCaptureParamToStringLink::~CCaptureParamToStringLink()
{
    m_ValueToText.GetChangedEvent().RemoveListener(&m_FormatListener);
}

void CCaptureParamToStringLink::Transfer()
{
    if (m_Source == nullptr || m_Destination == nullptr)
        return;
    char* text = nullptr;
    m_ValueToText.ValueToText(m_Source->Get(), &text);
    const std::unique_ptr<char[]> owned(text);
    m_Destination->Set(text);
}

void CCaptureParamToStringLink::OnSourceChanged()
{
    if (m_Source != nullptr)
        m_ValueToText.SetParamInfo(m_Source->GetInfo());
    else
        m_ValueToText.SetParamInfo(CParamInfo());
}

void CCaptureParamToStringLink::OnFormatChanged()
{
    if (!m_OnChangeOnly)
        Transfer();
}

}  // namespace Zephal::DataModel::Objects
