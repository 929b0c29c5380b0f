#pragma once

#include "Core/Command.h"
#include "DataModel/BaseCaptureObjectLink.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureString.h"
#include "DataModel/ParamDataToText.h"

namespace Zephal::DataModel::Objects {

// Writes the text of a float parameter's value into a captured string. By default the text is the
// parameter's own value text, a space and its unit ("100 %"). A change of the format, or a new
// source, writes the destination at once, whether the link is enabled or paused, unless the link
// transfers on change only.
class CCaptureParamToStringLink : public TBaseCaptureObjectLink<IConstCaptureParam, ICaptureString>
{
public:
    CCaptureParamToStringLink(IConstCaptureParam* source = nullptr, ICaptureString* destination = nullptr);
    ~CCaptureParamToStringLink() override;

    // The formatter; it describes the source as it was when the source was set.
    CParamDataToText& GetValueToText() { return m_ValueToText; }

protected:
    void Transfer() override;
    void OnSourceChanged() override;

private:
    void OnFormatChanged();

    CParamDataToText m_ValueToText;
    Core::TCommand<CCaptureParamToStringLink> m_FormatListener;
};

}  // namespace Zephal::DataModel::Objects
