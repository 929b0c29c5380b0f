#pragma once

#include "Core/Command.h"
#include "DataModel/ParamInfo.h"

#include <memory>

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

// The surface description; every change of an axis is announced once on its own change event.
class CSurfaceInfo : public virtual IConstSurfaceInfo
{
public:
    CSurfaceInfo(const char* name = nullptr, const char* comment = nullptr);
    CSurfaceInfo(const CSurfaceInfo& other);
    CSurfaceInfo& operator=(const CSurfaceInfo& other);
    ~CSurfaceInfo() override;

    const char* GetName() const override { return m_Name.get(); }
    const char* GetDescription() const override { return m_Comment.get(); }
    Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

    const IConstParamInfo& GetXInfo() const override { return m_XInfo; }
    const IConstParamInfo& GetXInfo() override { return m_XInfo; }
    const IConstParamInfo& GetYInfo() const override { return m_YInfo; }
    const IConstParamInfo& GetYInfo() override { return m_YInfo; }
    const IConstParamInfo& GetZInfo() const override { return m_ZInfo; }
    const IConstParamInfo& GetZInfo() override { return m_ZInfo; }

    void SetXInfo(const IConstParamInfo& info) { m_XInfo.CopyFrom(info); }
    void SetYInfo(const IConstParamInfo& info) { m_YInfo.CopyFrom(info); }
    void SetZInfo(const IConstParamInfo& info) { m_ZInfo.CopyFrom(info); }
    void SetName(const char* name);
    void SetComment(const char* comment);

    // Takes the three axes and both texts, then announces once.
    void CopyFrom(const IConstSurfaceInfo& source);

private:
    void OnAxisInfoChanged() { m_ChangedEvent.Notify(); }
    void ListenToAxes();
    void StopListeningToAxes();

    CParamInfo m_XInfo;
    CParamInfo m_YInfo;
    CParamInfo m_ZInfo;
    std::unique_ptr<char[]> m_Name;
    std::unique_ptr<char[]> m_Comment;
    mutable Core::CEventProvider m_ChangedEvent;
    Core::TCommand<CSurfaceInfo> m_AxisListener{this, &CSurfaceInfo::OnAxisInfoChanged};
};

}  // namespace Zephal::DataModel::Objects
