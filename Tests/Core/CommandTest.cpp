/*
 * Checks the command objects, which bind an object pointer to one of its member functions and run
 * it through Execute. They come plain, const, with one argument, with a result, or with both. The
 * argument wrappers store their argument when built, so their Execute takes none and can be called
 * through ICommand, here also after the original argument has left its scope.
 */
#include "Core/Command.h"

#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Core;

class CBase
{
public:
    virtual ~CBase() = default;
    virtual void Hit() { ++baseHits; }
    void Add(int value) { total += value; }
    void AddConst(int value) const { constTotal += value; }
    void Touch() const { ++constHits; }
    bool IsPositive() { return total > 0; }
    bool Above(int limit) { return total > limit; }
    void TakeText(const std::string& text) { last = text; }

    int baseHits = 0;
    int total = 0;
    mutable int constTotal = 0;
    mutable int constHits = 0;
    std::string last;
};

class CDerived : public CBase
{
public:
    void Hit() override { ++derivedHits; }
    int derivedHits = 0;
};

TEST(CommandTest, MemberCommandCallsVirtualFunctionOfTheObject)
{
    CDerived object;
    // The member pointer names the base function, yet the call dispatches virtually, so the
    // override in CDerived counts the hit.
    TCommand<CBase> command(&object, &CBase::Hit);
    ICommand& plain = command;
    plain.Execute();
    EXPECT_EQ(object.derivedHits, 1);
    EXPECT_EQ(object.baseHits, 0);
}

TEST(CommandTest, ArgumentAndResultCommands)
{
    CBase object;
    TArgCommand<CBase, int> add(&object, &CBase::Add);
    TConstArgCommand<CBase, int> addConst(&object, &CBase::AddConst);
    TConstCommand<CBase> touch(&object, &CBase::Touch);
    TReturnCommand<CBase, bool> positive(&object, &CBase::IsPositive);
    TArgReturnCommand<CBase, bool, int> above(&object, &CBase::Above);

    // Checked before the add, so the same command object is seen to reflect the later state.
    EXPECT_FALSE(positive.Execute());
    add.Execute(3);
    addConst.Execute(4);
    touch.Execute();
    EXPECT_EQ(object.total, 3);
    EXPECT_EQ(object.constTotal, 4);
    EXPECT_EQ(object.constHits, 1);
    EXPECT_TRUE(positive.Execute());
    // Above compares strictly: a total of 3 is above 2 but not above 3.
    EXPECT_TRUE(above.Execute(2));
    EXPECT_FALSE(above.Execute(3));
}

TEST(CommandTest, WrapperBindsACopyOfTheArgument)
{
    CBase object;
    // Built from a ready command plus the value to bind. Each Execute adds 7 again, so two calls
    // give 14.
    TArgCommandWrapper<TArgCommand<CBase, int>> addSeven(TArgCommand<CBase, int>(&object, &CBase::Add), 7);
    addSeven.Execute();
    addSeven.Execute();
    EXPECT_EQ(object.total, 14);

    ICommand* text = nullptr;
    {
        std::string temporary = "kept";
        text = new TArgCommandWrapper<TArgCommand<CBase, const std::string&>>(&object, &CBase::TakeText, temporary);
    }
    text->Execute();  // the temporary is gone: the wrapper must hold its own copy
    delete text;
    EXPECT_EQ(object.last, "kept");

    // This form takes the object, member pointer and value directly, as the heap-built wrapper
    // above does.
    TArgCommandWrapper<TConstArgCommand<CBase, int>> addConst(&object, &CBase::AddConst, 2);
    addConst.Execute();
    EXPECT_EQ(object.constTotal, 2);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
