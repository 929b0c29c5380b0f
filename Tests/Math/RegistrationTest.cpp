/*
 * Checks the object registry that RegisterFunctionClasses fills. Every row of the shared class
 * table drives its own creation checks. The table must hold exactly 62 classes, and registering
 * any of them again must fail. Repeated calls to RegisterFunctionClasses must leave the factory's
 * count unchanged. Pairs of class and interface identifiers that are null or not registered
 * together must create nothing.
 */
#include "Core/ObjectsFactory.h"
#include "Math/BinaryFunction.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/Constant.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/Function.h"
#include "Math/FunctionClassesRegistration.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "Math/FunctionsOperation.h"

#include "support/RegisteredClassTable.h"

#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Math;
using MathTests::RegisteredClass;
using Zephal::Runtime::CObjectsFactory;
using Zephal::Runtime::CreateObject;

TEST(RegistrationTest, EveryClassIsCreatedAsItselfAndAsItsInterfaceOnly)
{
    for (const RegisteredClass& row : MathTests::RegisteredClasses())
        row.checkCreation(row.classId);
}

TEST(RegistrationTest, ThereAreSixtyTwoClassesEachTwiceRegistered)
{
    // The expected count is tied to the table, so adding a registered class means changing this
    // number.
    EXPECT_EQ(MathTests::RegisteredClasses().size(), 62u);
    for (const RegisteredClass& row : MathTests::RegisteredClasses())
        EXPECT_FALSE(row.registerAgain()) << row.classId;
}

TEST(RegistrationTest, RegisteringAgainChangesNothing)
{
    const int before = CObjectsFactory::Instance()->GetCount();
    RegisterFunctionClasses();
    RegisterFunctionClasses();
    // The count is read before the two extra calls, so any duplicate entry would show up as
    // growth.
    EXPECT_EQ(CObjectsFactory::Instance()->GetCount(), before);
}

TEST(RegistrationTest, UnknownOrMisspelledIdentifiersCreateNothing)
{
    // Each call passes a pair that the registry must reject, and each must return null rather than
    // fail.
    EXPECT_EQ(CreateObject("{00000000-0000-0000-0000-000000000000}", IFunction::InterfaceId), nullptr);
    EXPECT_EQ(CreateObject(CFunctionProxy::ClassId, nullptr), nullptr);
    EXPECT_EQ(CreateObject(nullptr, IFunction::InterfaceId), nullptr);
    EXPECT_EQ(CreateObject("{709dce8b-8c2b-44c4-af00-ef02d7f53121}", IFunction::InterfaceId), nullptr);
    EXPECT_EQ(CreateObject(CFunctionProxy::ClassId, "{ec7456ee-aa8c-421c-b49e-3e5ca6519665}"), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
