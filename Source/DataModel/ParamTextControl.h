#pragma once

#include "Core/Connect.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureValue.h"
#include "DataModel/ParamTextViewer.h"

namespace Zephal::DataModel::Controls {

// A parameter text viewer that also reads typed text back into the parameter.
class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*>
{
public:
    Objects::ICaptureParam& GetParam() override = 0;
};

// Typed text is read as a number from its start, in the C locale ("12 dB" reads 12); the number is
// clamped to the parameter's range and written. Text without a usable number changes nothing. The
// text is then replaced by the formatted value. The capture calls go straight to the parameter.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<Objects::ICaptureParam>
{
public:
    explicit CParamTextControl(Objects::ICaptureParam& param);

    // Stores the writable parameter, then connects the viewer part to the same object.
    void Connect(Objects::ICaptureParam& param) override;
    void BeginCapture() override { m_Param->BeginCapture(); }
    void Set(const char* text) override;
    void EndCapture() override { m_Param->EndCapture(); }
    Objects::ICaptureParam& GetParam() override { return *m_Param; }

private:
    Objects::ICaptureParam* m_Param;
};

}  // namespace Zephal::DataModel::Controls
