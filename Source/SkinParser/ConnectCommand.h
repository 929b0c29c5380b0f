#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "SkinParser/ObjectLookup.h"

#include <functional>

namespace Zephal::SkinEngine {

// A deferred connection: when executed in a model's link pass it looks its identifier up in the
// dictionary, as the source interface TSource (reporting failures to the dictionary's log), and hands
// the object found to the target. True when the target was called. The command copies the identifier
// and owns nothing else; dictionary and target must outlive it. Runs on the parsing thread.
template <class TTarget, class TSource, class TArgument>
class TConnectCommandBase : public virtual Core::TIReturnCommand<bool>
{
public:
    using Call = std::function<void(TTarget&, const char*, TSource&)>;

    TConnectCommandBase(ISkinDynamicObjectsDictionary* dictionary, TTarget* target, Call call, const char* id)
        : m_Dictionary(dictionary), m_Target(target), m_Call(std::move(call)), m_Id(id != nullptr ? id : "")
    {
    }

    bool Execute() override
    {
        TSource* source = FindObject<TSource>(m_Dictionary, m_Id.GetString(), true);
        if (source == nullptr || m_Target == nullptr)
            return false;
        m_Call(*m_Target, m_Id.GetString(), *source);
        return true;
    }

    const char* GetId() const { return m_Id.GetString(); }

private:
    ISkinDynamicObjectsDictionary* m_Dictionary;
    TTarget* m_Target;
    Call m_Call;
    Core::CCharString m_Id;
};

// The method receives a pointer to the source (its result, if any, is ignored).
template <class TTarget, class TSource>
class TConnectCommand : public TConnectCommandBase<TTarget, TSource, TSource*>
{
public:
    template <class TMethod>
    TConnectCommand(ISkinDynamicObjectsDictionary* dictionary, TTarget* target, TMethod method, const char* id)
        : TConnectCommandBase<TTarget, TSource, TSource*>(
              dictionary, target, [method](TTarget& t, const char*, TSource& s) { (t.*method)(&s); }, id)
    {
    }
};

// The method receives a reference to the source.
template <class TTarget, class TSource>
class TConnectByRefCommand : public TConnectCommandBase<TTarget, TSource, TSource&>
{
public:
    template <class TMethod>
    TConnectByRefCommand(ISkinDynamicObjectsDictionary* dictionary, TTarget* target, TMethod method, const char* id)
        : TConnectCommandBase<TTarget, TSource, TSource&>(
              dictionary, target, [method](TTarget& t, const char*, TSource& s) { (t.*method)(s); }, id)
    {
    }
};

// The method receives the identifier it asked for and a reference to the source.
template <class TTarget, class TSource>
class TConnectByRefWithIdCommand : public TConnectCommandBase<TTarget, TSource, const char*>
{
public:
    template <class TMethod>
    TConnectByRefWithIdCommand(ISkinDynamicObjectsDictionary* dictionary, TTarget* target, TMethod method,
                               const char* id)
        : TConnectCommandBase<TTarget, TSource, const char*>(
              dictionary, target, [method](TTarget& t, const char* name, TSource& s) { (t.*method)(name, s); }, id)
    {
    }
};

}  // namespace Zephal::SkinEngine
