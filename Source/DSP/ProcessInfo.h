#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/DynamicCollection.h"
#include "DataModel/ObjectInfo.h"

namespace Zephal::Audio::DSP {

class IInputInfo : public virtual DataModel::IConstObjectInfo
{
};

class IOutputInfo : public virtual DataModel::IConstObjectInfo
{
};

class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo
{
public:
    using DataModel::CObjectInfo::CObjectInfo;
};

class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo
{
public:
    using DataModel::CObjectInfo::CObjectInfo;
};

// A filter's audio inputs and outputs; the rest of the system reads their counts.
class IProcessInfo
{
public:
    virtual const Containers::IVector<IInputInfo>& GetInputInfos() const = 0;
    virtual const Containers::IVector<IOutputInfo>& GetOutputInfos() const = 0;
    virtual ~IProcessInfo() = default;
};

class CProcessInfo : public IProcessInfo
{
public:
    // inputCount inputs named "In" and outputCount outputs named "Out"; a given array (at least as
    // long as its count) supplies their names and descriptions instead.
    CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputs = nullptr,
                 const COutputInfo* outputs = nullptr);

    const Containers::IVector<IInputInfo>& GetInputInfos() const override { return m_Inputs; }
    const Containers::IVector<IOutputInfo>& GetOutputInfos() const override { return m_Outputs; }

private:
    CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo> m_Inputs;
    CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo> m_Outputs;
};

}  // namespace Zephal::Audio::DSP
