// What each composite holds after a part fails to read: every damage of every entry, with the
// exact ownership of every part afterwards. Run under ASan/LSan, a wrong flag shows up as a
// double free of a singleton or as a leaked clone.

#include "Core/MemDataObject.h"
#include "Math/BinaryFunction.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/Constant.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/Function.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"

#include "support/MathTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Math;
using MathTests::CNullEntryWriter;
using MathTests::CTypedEntryWriter;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::ITypeSerializable;

// The ways a single entry of serialized data is spoiled before a composite reads it.
enum class Damage
{
    Missing,         // no entry under the key
    Null,            // "isNull" true
    UnknownType,     // "type" names no registered class
    WrongInterface,  // "type" names a class of another interface
    BadContent,      // the right interface, but "content" cannot be read
};

// Every Damage value, so that the loops in RunFallbackCases try each one; a new value belongs here
// as well as in DamageName and Apply.
const Damage kDamages[] = {Damage::Missing, Damage::Null, Damage::UnknownType, Damage::WrongInterface,
                           Damage::BadContent};

// A label for failure messages; "?" is reached only by a value outside the enum.
const char* DamageName(Damage damage)
{
    switch (damage) {
    case Damage::Missing:
        return "missing";
    case Damage::Null:
        return "null";
    case Damage::UnknownType:
        return "unknown type";
    case Damage::WrongInterface:
        return "wrong interface";
    case Damage::BadContent:
        return "bad content";
    }
    return "?";
}

// A class of the expected interface whose empty content fails to read, and one of another
// interface.
template <class I>
struct TDamageTypes;
// For an IFunction entry, a constant function stands in for the right interface with unreadable
// content, and a constant binary function for another interface.
template <>
struct TDamageTypes<IFunction>
{
    static constexpr const char* BadContent = CConstantFunction::ClassId;
    static constexpr const char* WrongInterface = CConstantBinaryFunction::ClassId;
};
template <>
struct TDamageTypes<IBinaryFunction>
{
    static constexpr const char* BadContent = CConstantBinaryFunction::ClassId;
    static constexpr const char* WrongInterface = CConstantFunction::ClassId;
};
// For an IConstant entry, CConstant has the right interface, and a constant function has the wrong
// one.
template <>
struct TDamageTypes<IConstant>
{
    static constexpr const char* BadContent = CConstant::ClassId;
    static constexpr const char* WrongInterface = CConstantFunction::ClassId;
};

// Overwrites the entry under key in data with its damaged form, leaving the other entries as
// Serialize wrote them.
template <class I>
void Apply(Damage damage, CMemDataObject& data, const char* key)
{
    switch (damage) {
    case Damage::Missing:
        data.Remove(key);
        break;
    case Damage::Null:
        data.WriteObject(key, CNullEntryWriter());
        break;
    case Damage::UnknownType:
        data.WriteObject(key, CTypedEntryWriter("{00000000-0000-0000-0000-000000000000}"));
        break;
    case Damage::WrongInterface:
        data.WriteObject(key, CTypedEntryWriter(TDamageTypes<I>::WrongInterface));
        break;
    case Damage::BadContent:
        data.WriteObject(key, CTypedEntryWriter(TDamageTypes<I>::BadContent));
        break;
    }
}

// What a part must be after reading: either exactly a given shared object, unowned, or an owned
// object (not that shared one) of a given class.
struct Expected
{
    const ITypeSerializable* shared;  // non-null: this very object, unowned
    const char* classId;              // otherwise: an owned object of this class
};

// The class id is taken from the object itself, so for a shared part the type name check is
// implied and the pointer comparison does the work.
Expected Shared(const ITypeSerializable* object)
{
    return {object, object->GetTypeName()};
}

Expected Owned(const char* classId)
{
    return {nullptr, classId};
}

// A part's pointer and its holder's ownership flag for it; combinations report their single
// OwnsParts flag for all three parts.
struct Part
{
    const ITypeSerializable* object;
    bool owned;
};

void ExpectPart(const Part& part, const Expected& expected, const std::string& where)
{
    // ASSERT returns only from this helper, so a null part stops the checks of that part while the
    // caller goes on to the next.
    ASSERT_NE(part.object, nullptr) << where;
    EXPECT_STREQ(part.object->GetTypeName(), expected.classId) << where;
    if (expected.shared) {
        EXPECT_EQ(part.object, expected.shared) << where;
        EXPECT_FALSE(part.owned) << where;
    } else {
        // An owned part must not be one of the fallback singletons, since owning one would delete
        // it when the holder goes.
        EXPECT_NE(part.object, static_cast<const ITypeSerializable*>(GetIdentityFunction())) << where;
        EXPECT_NE(part.object, static_cast<const ITypeSerializable*>(GetAverageFunction())) << where;
        EXPECT_TRUE(part.owned) << where;
    }
}

// One composite class: how to make a well-formed one, its entries, how to read its parts, and
// what each entry falls back to.
template <class C>
struct TCompositeCase
{
    // One serialized entry: its key, the damage to apply, chosen by the interface expected under
    // that key, and the part expected before and after a failed read.
    struct Entry
    {
        const char* key;
        std::function<void(Damage, CMemDataObject&, const char*)> damage;
        Expected stored;    // the part as read from the intact entry
        Expected fallback;  // the part after a failed read of the entry
    };

    // Makes a fresh well-formed composite owning its parts; it is called once for the source and
    // once more for each damage case.
    std::function<std::unique_ptr<C>()> makeStored;
    std::vector<Entry> entries;
    // Must list the parts in the same order as entries, since parts are matched to entries by
    // index.
    std::function<std::vector<Part>(const C&)> parts;
    // Only has to run after a failed read; its result is not checked.
    std::function<float(const C&)> evaluate;
};

// For each entry and each damage, writes the stored composite, spoils that one entry and reads the
// result into two targets. Each read must fail, the damaged part must match its fallback and every
// other part its stored form. The target must then still evaluate, clone into an owner of every
// part, and write itself again.
template <class C>
void RunFallbackCases(const TCompositeCase<C>& composite)
{
    // Only the side effect of this call matters; the object it makes is dropped.
    MathTests::Create<IFunction>(CFunctionProxy::ClassId);  // makes sure the classes are registered
    const std::unique_ptr<C> stored = composite.makeStored();
    for (size_t damaged = 0; damaged < composite.entries.size(); ++damaged) {
        for (const Damage damage : kDamages) {
            const auto& entry = composite.entries[damaged];
            const std::string where = std::string(stored->GetTypeName()) + " " + entry.key + " " + DamageName(damage);
            CMemDataObject data;
            // Fresh data for each case, so exactly one entry is damaged at a time.
            ASSERT_TRUE(stored->Serialize(data));
            entry.damage(damage, data, entry.key);

            // Read into a default object and into one that already owns parts.
            std::unique_ptr<C> targets[] = {std::make_unique<C>(), composite.makeStored()};
            for (auto& target : targets) {
                // Every damage must make the read fail, including a missing entry.
                EXPECT_FALSE(target->DeSerialize(data)) << where;
                const std::vector<Part> parts = composite.parts(*target);
                ASSERT_EQ(parts.size(), composite.entries.size());
                for (size_t i = 0; i < parts.size(); ++i) {
                    // Only the damaged entry uses its fallback; intact entries must be read as
                    // stored, even into a target that already owned parts.
                    const auto& expected = i == damaged ? composite.entries[i].fallback : composite.entries[i].stored;
                    ExpectPart(parts[i], expected, where + " part " + std::to_string(i));
                }
                // Still usable after the failure: evaluate, clone, write.
                composite.evaluate(*target);
                std::unique_ptr<C> clone(dynamic_cast<C*>(target->Clone()));
                ASSERT_NE(clone, nullptr);
                // A clone owns all its parts, even where the target holds a shared singleton.
                for (const Part& part : composite.parts(*clone))
                    EXPECT_TRUE(part.owned) << where;
                CMemDataObject rewritten;
                // The target must still write itself after a failed read, including when it holds
                // fallback singletons.
                EXPECT_TRUE(target->Serialize(rewritten)) << where;
            }
        }
    }
}

template <class I>
auto DamageOf()
{
    // Binds the interface, so that entries can hold the damage as a plain callable while Apply
    // picks the right classes for that key.
    return [](Damage damage, CMemDataObject& data, const char* key) { Apply<I>(damage, data, key); };
}

TEST(FallbackTest, BinaryFunctionProxy)
{
    TCompositeCase<CBinaryFunctionProxy> composite;
    composite.makeStored = [] { return std::make_unique<CBinaryFunctionProxy>(GetSumFunction()->Clone(), true); };
    composite.entries = {
        {"value", DamageOf<IBinaryFunction>(), Owned(GetSumFunction()->GetTypeName()), Shared(GetAverageFunction())}};
    composite.parts = [](const CBinaryFunctionProxy& c) {
        return std::vector<Part>{{c.GetFunction(), c.OwnsFunction()}};
    };
    composite.evaluate = [](const CBinaryFunctionProxy& c) { return c.Evaluate(1.0f, 2.0f); };
    RunFallbackCases(composite);
}

TEST(FallbackTest, BinaryFunctionComposition)
{
    TCompositeCase<CBinaryFunctionComposition> composite;
    composite.makeStored = [] {
        return std::make_unique<CBinaryFunctionComposition>(GetSquareFunction()->Clone(), GetSumFunction()->Clone(),
                                                            true);
    };
    // Each part of a binary composition falls back to its own shared singleton: identity for the
    // function, average for the binary function.
    composite.entries = {
        {"function", DamageOf<IFunction>(), Owned(GetSquareFunction()->GetTypeName()), Shared(GetIdentityFunction())},
        {"binaryFunction", DamageOf<IBinaryFunction>(), Owned(GetSumFunction()->GetTypeName()),
         Shared(GetAverageFunction())},
    };
    composite.parts = [](const CBinaryFunctionComposition& c) {
        return std::vector<Part>{{c.GetFunction(), c.OwnsFunction()}, {c.GetBinaryFunction(), c.OwnsBinaryFunction()}};
    };
    composite.evaluate = [](const CBinaryFunctionComposition& c) { return c.Evaluate(1.0f, 2.0f); };
    RunFallbackCases(composite);
}

TEST(FallbackTest, BinaryFunctionsCombination)
{
    TCompositeCase<CBinaryFunctionsCombination> composite;
    composite.makeStored = [] {
        return std::make_unique<CBinaryFunctionsCombination>(GetXFunction()->Clone(), GetYFunction()->Clone(),
                                                             GetDifferenceFunction()->Clone(), true);
    };
    const char* average = GetAverageFunction()->GetTypeName();
    // Unlike the proxy and the composition, the combination falls back to an owned average object
    // in whichever part was damaged.
    composite.entries = {
        {"func1", DamageOf<IBinaryFunction>(), Owned(GetXFunction()->GetTypeName()), Owned(average)},
        {"func2", DamageOf<IBinaryFunction>(), Owned(GetYFunction()->GetTypeName()), Owned(average)},
        {"combineFunction", DamageOf<IBinaryFunction>(), Owned(GetDifferenceFunction()->GetTypeName()), Owned(average)},
    };
    composite.parts = [](const CBinaryFunctionsCombination& c) {
        return std::vector<Part>{
            {c.GetFunc1(), c.OwnsParts()}, {c.GetFunc2(), c.OwnsParts()}, {c.GetCombineFunction(), c.OwnsParts()}};
    };
    composite.evaluate = [](const CBinaryFunctionsCombination& c) { return c.Evaluate(1.0f, 2.0f); };
    RunFallbackCases(composite);
}

TEST(FallbackTest, ConstantComposition)
{
    TCompositeCase<CConstantComposition> composite;
    composite.makeStored = [] {
        return std::make_unique<CConstantComposition>(GetSquareRootFunction()->Clone(), new CConstant(4.0f), true);
    };
    // The function falls back to the shared identity, but the constant falls back to an owned
    // CConstant.
    composite.entries = {
        {"function", DamageOf<IFunction>(), Owned(GetSquareRootFunction()->GetTypeName()),
         Shared(GetIdentityFunction())},
        {"constFunction", DamageOf<IConstant>(), Owned(CConstant::ClassId), Owned(CConstant::ClassId)},
    };
    composite.parts = [](const CConstantComposition& c) {
        return std::vector<Part>{{c.GetFunction(), c.OwnsFunction()}, {c.GetConstant(), c.OwnsConstant()}};
    };
    composite.evaluate = [](const CConstantComposition& c) { return c.Evaluate(); };
    RunFallbackCases(composite);
}

TEST(FallbackTest, ConstantsCombination)
{
    TCompositeCase<CConstantsCombination> composite;
    composite.makeStored = [] {
        return std::make_unique<CConstantsCombination>(new CConstant(3.0f), new CConstant(4.0f),
                                                       GetDifferenceFunction()->Clone(), true);
    };
    // Both constants fall back to owned CConstants and the joining function to an owned average,
    // so no part is ever shared after a failed read.
    composite.entries = {
        {"func1", DamageOf<IConstant>(), Owned(CConstant::ClassId), Owned(CConstant::ClassId)},
        {"func2", DamageOf<IConstant>(), Owned(CConstant::ClassId), Owned(CConstant::ClassId)},
        {"combineFunction", DamageOf<IBinaryFunction>(), Owned(GetDifferenceFunction()->GetTypeName()),
         Owned(GetAverageFunction()->GetTypeName())},
    };
    composite.parts = [](const CConstantsCombination& c) {
        return std::vector<Part>{
            {c.GetFunc1(), c.OwnsParts()}, {c.GetFunc2(), c.OwnsParts()}, {c.GetCombineFunction(), c.OwnsParts()}};
    };
    composite.evaluate = [](const CConstantsCombination& c) { return c.Evaluate(); };
    RunFallbackCases(composite);
}

TEST(FallbackTest, FunctionProxy)
{
    TCompositeCase<CFunctionProxy> composite;
    composite.makeStored = [] { return std::make_unique<CFunctionProxy>(GetSquareFunction()->Clone(), true); };
    composite.entries = {
        {"value", DamageOf<IFunction>(), Owned(GetSquareFunction()->GetTypeName()), Shared(GetIdentityFunction())}};
    composite.parts = [](const CFunctionProxy& c) { return std::vector<Part>{{c.GetFunction(), c.OwnsFunction()}}; };
    composite.evaluate = [](const CFunctionProxy& c) { return c.Evaluate(3.0f); };
    RunFallbackCases(composite);
}

TEST(FallbackTest, FunctionsCombination)
{
    TCompositeCase<CFunctionsCombination> composite;
    composite.makeStored = [] {
        return std::make_unique<CFunctionsCombination>(GetSquareFunction()->Clone(), GetNegateFunction()->Clone(),
                                                       GetDifferenceFunction()->Clone(), true);
    };
    const char* identity = GetIdentityFunction()->GetTypeName();
    // The unary parts fall back to owned identity objects rather than the singleton, and the
    // joining function to an owned average.
    composite.entries = {
        {"func1", DamageOf<IFunction>(), Owned(GetSquareFunction()->GetTypeName()), Owned(identity)},
        {"func2", DamageOf<IFunction>(), Owned(GetNegateFunction()->GetTypeName()), Owned(identity)},
        {"combineFunction", DamageOf<IBinaryFunction>(), Owned(GetDifferenceFunction()->GetTypeName()),
         Owned(GetAverageFunction()->GetTypeName())},
    };
    composite.parts = [](const CFunctionsCombination& c) {
        return std::vector<Part>{
            {c.GetFunc1(), c.OwnsParts()}, {c.GetFunc2(), c.OwnsParts()}, {c.GetCombineFunction(), c.OwnsParts()}};
    };
    composite.evaluate = [](const CFunctionsCombination& c) { return c.Evaluate(3.0f); };
    RunFallbackCases(composite);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
