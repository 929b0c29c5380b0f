#pragma once

#include "Core/RefreshTime.h"
#include "DataModel/ProxyValueUpdate.h"

namespace Zephal::DataModel {

// The faces of a proxy over a captured object. X is the read-only captured-object interface the
// proxy shows, Y its writable counterpart; the proxy is used exactly like the object it stands for.

template <class X>
class TIConstCaptureObjectProxy : public virtual X, public virtual IProxyValueUpdate
{
};

template <class X, class Y>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<X>, public virtual Y
{
};

// A proxy that republishes on the ticks of a timer whose period can be set.
template <class X>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<X>, public virtual Core::IRefreshTime
{
};

template <class X, class Y>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<X>,
                                  public virtual TICaptureObjectProxy<X, Y>
{
};

}  // namespace Zephal::DataModel
