#pragma once

#include "DataModel/FunctionInfo.h"
#include "DataModel/ParamInfo.h"

#include <cstddef>

namespace Zephal::DataModel::Objects {

// What a surface is: the descriptions of its two arguments (x, y) and of its value (z).
class IConstSurfaceInfo : public virtual IConstObjectInfo
{
public:
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetXInfo() = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() = 0;
    virtual const IConstParamInfo& GetZInfo() const = 0;
    virtual const IConstParamInfo& GetZInfo() = 0;
};

template <>
struct TFunctionAxes<IConstSurfaceInfo>
{
    static constexpr std::size_t Count = 3;
    static const IConstParamInfo& Get(const IConstSurfaceInfo& info, std::size_t axis)
    {
        return axis == 0 ? info.GetXInfo() : axis == 1 ? info.GetYInfo() : info.GetZInfo();
    }
};

// The surface description: the shared body with a third axis and no default function. Copies and
// assignments are the shared body's (assignment is CopyFrom).
class CSurfaceInfo : public TFunctionInfo<IConstSurfaceInfo>
{
public:
    CSurfaceInfo(const char* name = nullptr, const char* comment = nullptr) : TFunctionInfo(name, comment) {}

    const IConstParamInfo& GetZInfo() const override { return GetAxis(2); }
    const IConstParamInfo& GetZInfo() override { return GetAxis(2); }
    void SetZInfo(const IConstParamInfo& info) { GetAxis(2).CopyFrom(info); }
};

}  // namespace Zephal::DataModel::Objects
