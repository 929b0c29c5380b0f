#pragma once

#include <type_traits>

namespace Zephal::Core {

// A unit of work. Every callback, listener, timer tick and deferred action is a command.
class ICommand
{
public:
    virtual void Execute() = 0;
    virtual ~ICommand() = default;
};

template <class A>
class TIArgCommand
{
public:
    using ArgumentType = A;
    virtual void Execute(A argument) = 0;
    virtual ~TIArgCommand() = default;
};

template <class R>
class TIReturnCommand
{
public:
    virtual R Execute() = 0;
    virtual ~TIReturnCommand() = default;
};

template <class R, class A>
class TIArgReturnCommand
{
public:
    virtual R Execute(A argument) = 0;
    virtual ~TIArgReturnCommand() = default;
};

// The templates below bind a member function to an object they do not own. A virtual member
// function is looked up in the object each time the command runs.

template <class T>
class TCommand : public ICommand
{
public:
    using Function = void (T::*)();

    TCommand(T* object, Function function) : m_Function(function), m_Object(object) {}
    void Execute() override { (m_Object->*m_Function)(); }
    T* GetObject() const { return m_Object; }

private:
    Function m_Function;
    T* m_Object;
};

// Calls a const member function, for example the Notify of an event provider to chain providers.
template <class T>
class TConstCommand : public ICommand
{
public:
    using Function = void (T::*)() const;

    TConstCommand(const T* object, Function function) : m_Function(function), m_Object(object) {}
    void Execute() override { (m_Object->*m_Function)(); }

private:
    Function m_Function;
    const T* m_Object;
};

template <class T, class A>
class TArgCommand : public TIArgCommand<A>
{
public:
    using Function = void (T::*)(A);
    using ObjectType = T;

    TArgCommand(T* object, Function function) : m_Function(function), m_Object(object) {}
    void Execute(A argument) override { (m_Object->*m_Function)(static_cast<A>(argument)); }

private:
    Function m_Function;
    T* m_Object;
};

// Calls a const member function with the argument, for example to forward an event's argument
// to another provider's Notify.
template <class T, class A>
class TConstArgCommand : public TIArgCommand<A>
{
public:
    using Function = void (T::*)(A) const;
    using ObjectType = const T;

    TConstArgCommand(const T* object, Function function) : m_Function(function), m_Object(object) {}
    void Execute(A argument) override { (m_Object->*m_Function)(static_cast<A>(argument)); }

private:
    Function m_Function;
    const T* m_Object;
};

template <class T, class R>
class TReturnCommand : public TIReturnCommand<R>
{
public:
    using Function = R (T::*)();

    TReturnCommand(T* object, Function function) : m_Function(function), m_Object(object) {}
    R Execute() override { return (m_Object->*m_Function)(); }

private:
    Function m_Function;
    T* m_Object;
};

template <class T, class R, class A>
class TArgReturnCommand : public TIArgReturnCommand<R, A>
{
public:
    using Function = R (T::*)(A);

    TArgReturnCommand(T* object, Function function) : m_Function(function), m_Object(object) {}
    R Execute(A argument) override { return (m_Object->*m_Function)(static_cast<A>(argument)); }

private:
    Function m_Function;
    T* m_Object;
};

// A plain command made of an argument command (TArgCommand or TConstArgCommand) and a bound
// argument. The argument is kept by value even when the inner command takes a reference, so the
// wrapper never refers to a caller's temporary.
template <class TInner>
class TArgCommandWrapper : public ICommand
{
public:
    using ArgumentType = typename TInner::ArgumentType;
    using StoredArgument = std::remove_cvref_t<ArgumentType>;

    TArgCommandWrapper(const TInner& inner, const StoredArgument& argument) : m_Command(inner), m_Argument(argument) {}
    TArgCommandWrapper(typename TInner::ObjectType* object, typename TInner::Function function,
                       const StoredArgument& argument)
        : m_Command(object, function), m_Argument(argument)
    {
    }

    void Execute() override { m_Command.Execute(m_Argument); }
    const StoredArgument& GetArgument() const { return m_Argument; }

private:
    TInner m_Command;
    StoredArgument m_Argument;
};

}  // namespace Zephal::Core
