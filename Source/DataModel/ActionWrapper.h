#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Core/ThreadInvoker.h"
#include "DataModel/Action.h"

namespace Zephal::DataModel::Objects {

// An action bound to an object and its member functions: the one to run, and optionally an
// enabled getter, an enabled setter and the getter of the event by which the object announces
// enabled changes. Running calls the member function at once on the caller's thread; a disabled
// action does not run. The enabled state is the getter's answer when there is a getter (kept
// too), else the kept flag, true at first. The object must outlive the action. One thread.
template <class T>
class TActionWrapper : public virtual IAction
{
public:
    using RunFunction = void (T::*)();
    using EnabledGetter = bool (T::*)() const;
    using EnabledSetter = void (T::*)(bool);
    using EventGetter = Core::IEventProvider& (T::*)();

    TActionWrapper(const char* name, T* object, RunFunction run, EnabledGetter isEnabled = nullptr,
                   EnabledSetter setEnabled = nullptr, EventGetter enabledChangedEvent = nullptr)
        : m_Info(name), m_Object(object), m_Run(run), m_IsEnabled(isEnabled), m_SetEnabled(setEnabled),
          m_EventGetter(enabledChangedEvent)
    {
        if (m_EventGetter != nullptr)
            (m_Object->*m_EventGetter)().AddListener(&m_RelayCommand);
    }
    TActionWrapper(const TActionWrapper&) = delete;
    TActionWrapper& operator=(const TActionWrapper&) = delete;
    ~TActionWrapper() override
    {
        if (m_EventGetter != nullptr)
            (m_Object->*m_EventGetter)().RemoveListener(&m_RelayCommand);
    }

    void Execute() override
    {
        if (IsEnabled() && m_Run != nullptr)
            (m_Object->*m_Run)();
    }
    bool IsEnabled() const override
    {
        if (m_IsEnabled != nullptr)
            m_Enabled = (m_Object->*m_IsEnabled)();
        return m_Enabled;
    }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChanged; }
    // Keeps the flag and hands it to the setter; the object's own event announces the change when
    // it has both a setter and an event, else this action's event does.
    void SetEnabled(bool enabled) override
    {
        m_Enabled = enabled;
        if (m_SetEnabled != nullptr)
            (m_Object->*m_SetEnabled)(enabled);
        if (m_SetEnabled == nullptr || m_EventGetter == nullptr)
            m_EnabledChanged.Notify();
    }

    const IConstActionInfo& GetInfo() override { return m_Info; }
    CActionInfo& GetActionInfo() { return m_Info; }

private:
    void OnObjectEnableChanged() { m_EnabledChanged.Notify(); }

    CActionInfo m_Info;
    T* m_Object;
    RunFunction m_Run;
    EnabledGetter m_IsEnabled;
    EnabledSetter m_SetEnabled;
    EventGetter m_EventGetter;
    mutable bool m_Enabled = true;
    Core::CEventProvider m_EnabledChanged;
    Core::TCommand<TActionWrapper> m_RelayCommand{this, &TActionWrapper::OnObjectEnableChanged};
};

// A read-only action bound to a thread invoker, an object and its member functions: the one to
// run, and optionally an enabled getter and the getter of the event that announces enabled
// changes. Running does not call the member function: it posts the call through the invoker, which
// makes it later on its own thread (after the caller's mouse handling, say); a disabled action
// posts nothing. Each post carries a command of its own, so the action may go before the call
// runs; the object must outlive it, or the invoker's pending calls be cancelled first. The
// enabled state is the getter's answer, else true.
template <class T>
class TConstAsyncActionWrapper : public virtual IConstAction
{
public:
    using RunFunction = void (T::*)();
    using EnabledGetter = bool (T::*)() const;
    using EventGetter = Core::IEventProvider& (T::*)();

    TConstAsyncActionWrapper(const char* name, System::IThreadInvoker* invoker, T* object, RunFunction run,
                             EnabledGetter isEnabled = nullptr, EventGetter enabledChangedEvent = nullptr)
        : m_Info(name), m_Invoker(invoker), m_Object(object), m_Run(run), m_IsEnabled(isEnabled),
          m_EventGetter(enabledChangedEvent)
    {
        if (m_EventGetter != nullptr)
            (m_Object->*m_EventGetter)().AddListener(&m_RelayCommand);
    }
    TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
    TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;
    ~TConstAsyncActionWrapper() override
    {
        if (m_EventGetter != nullptr)
            (m_Object->*m_EventGetter)().RemoveListener(&m_RelayCommand);
    }

    // Any thread the invoker accepts posts from; allocates one command.
    void Execute() override
    {
        if (m_Invoker == nullptr || m_Run == nullptr || !IsEnabled())
            return;
        // The invoker owns the posted command: it deletes it after the call, or unrun when it
        // drops it.
        m_Invoker->Post(new Core::TCommand<T>(m_Object, m_Run), true);
    }
    bool IsEnabled() const override { return m_IsEnabled == nullptr || (m_Object->*m_IsEnabled)(); }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChanged; }

    const IConstActionInfo& GetInfo() override { return m_Info; }
    CActionInfo& GetActionInfo() { return m_Info; }

private:
    void OnObjectEnableChanged() { m_EnabledChanged.Notify(); }

    CActionInfo m_Info;
    System::IThreadInvoker* m_Invoker;
    T* m_Object;
    RunFunction m_Run;
    EnabledGetter m_IsEnabled;
    EventGetter m_EventGetter;
    Core::CEventProvider m_EnabledChanged;
    Core::TCommand<TConstAsyncActionWrapper> m_RelayCommand{this, &TConstAsyncActionWrapper::OnObjectEnableChanged};
};

}  // namespace Zephal::DataModel::Objects
