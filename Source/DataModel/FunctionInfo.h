#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/TextCopy.h"

#include <array>
#include <cstddef>
#include <memory>

namespace Zephal::DataModel::Objects {

// The axis descriptions of a function's description, the arguments first and the value last: Count
// axes, Get(info, index) reads one. Each kind of description specializes it beside its interface.
template <class TInfo>
struct TFunctionAxes;

// The body every function description shares: a name, a comment, one parameter description per
// axis and one change event that re-announces every change of an axis once. TInterface is the
// description interface served (curves, surfaces); what a kind adds stays in its own class, which
// hears of axis changes and copies through the two hooks below.
template <class TInterface>
class TFunctionInfo : public virtual TInterface
{
public:
    using Axes = TFunctionAxes<TInterface>;
    static constexpr std::size_t AxisCount = Axes::Count;

    ~TFunctionInfo() override { StopListeningToAxes(); }

    const char* GetName() const override { return m_Name.get(); }
    const char* GetDescription() const override { return m_Comment.get(); }
    Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

    const IConstParamInfo& GetXInfo() const override { return m_Axes[0]; }
    const IConstParamInfo& GetXInfo() override { return m_Axes[0]; }
    const IConstParamInfo& GetYInfo() const override { return m_Axes[1]; }
    const IConstParamInfo& GetYInfo() override { return m_Axes[1]; }

    // The axis announces the change, and through it the description, once.
    void SetXInfo(const IConstParamInfo& info) { m_Axes[0].CopyFrom(info); }
    void SetYInfo(const IConstParamInfo& info) { m_Axes[1].CopyFrom(info); }
    // Replace the copy (null leaves none) and announce, every time.
    void SetName(const char* name)
    {
        m_Name = CopyText(name);  // the copy is made before the old text is freed
        m_ChangedEvent.Notify();
    }
    void SetComment(const char* comment)
    {
        m_Comment = CopyText(comment);
        m_ChangedEvent.Notify();
    }

    // Takes every axis, then the comment and the name, then the kind's own fields, and announces
    // once: the axes announce on their own events, which the description does not hear meanwhile.
    void CopyFrom(const TInterface& source)
    {
        if (&source == this)
            return;
        StopListeningToAxes();
        for (std::size_t axis = 0; axis < AxisCount; ++axis)
            m_Axes[axis].CopyFrom(Axes::Get(source, axis));
        m_Comment = CopyText(source.GetDescription());
        m_Name = CopyText(source.GetName());
        CopyOwnFields(source);
        ListenToAxes();
        m_ChangedEvent.Notify();
    }

protected:
    TFunctionInfo(const char* name, const char* comment) : m_Name(CopyText(name)), m_Comment(CopyText(comment))
    {
        ListenToAxes();
    }
    // One copied description per axis, in the order of Axes.
    template <class... TAxis>
    requires(sizeof...(TAxis) == AxisCount) TFunctionInfo(const char* name, const char* comment, const TAxis&... axes)
        : m_Axes{CParamInfo(axes)...}, m_Name(CopyText(name)), m_Comment(CopyText(comment))
    {
        ListenToAxes();
    }
    // Copies the axes and the texts; the copy listens to its own axes and to nothing of the other.
    TFunctionInfo(const TFunctionInfo& other)
        : IConstObjectInfo(other), TInterface(other), m_Axes(other.m_Axes), m_Name(CopyText(other.m_Name.get())),
          m_Comment(CopyText(other.m_Comment.get()))
    {
        ListenToAxes();
    }
    TFunctionInfo& operator=(const TFunctionInfo& other)
    {
        CopyFrom(other);
        return *this;
    }

    const CParamInfo& GetAxis(std::size_t axis) const { return m_Axes[axis]; }
    CParamInfo& GetAxis(std::size_t axis) { return m_Axes[axis]; }

    // An axis changed: the kind drops what it derived from the axes, then the description announces.
    virtual void OnAxisInfoChanged() { m_ChangedEvent.Notify(); }
    // The kind takes its own fields from the source of a CopyFrom, before the announcement.
    virtual void CopyOwnFields(const TInterface& /*source*/) {}

private:
    void ListenToAxes()
    {
        StopListeningToAxes();  // never registered twice
        for (CParamInfo& axis : m_Axes)
            axis.GetChangedEvent().AddListener(&m_AxisListener);
    }
    void StopListeningToAxes()
    {
        for (CParamInfo& axis : m_Axes)
            axis.GetChangedEvent().RemoveListener(&m_AxisListener);
    }

    std::array<CParamInfo, AxisCount> m_Axes;
    std::unique_ptr<char[]> m_Name;
    std::unique_ptr<char[]> m_Comment;
    mutable Core::CEventProvider m_ChangedEvent;
    Core::TCommand<TFunctionInfo> m_AxisListener{this, &TFunctionInfo::OnAxisInfoChanged};
};

}  // namespace Zephal::DataModel::Objects
