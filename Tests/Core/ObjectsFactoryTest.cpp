/*
 * Tests for the process-wide registry that CreateObject uses to find a factory by a pair of class
 * and interface identifiers and return a new object seen through that interface, or null. The
 * fixture registers the sample shapes before every test. Repeating that registration returns false
 * and leaves the first registration in place. Identifiers are matched by text, with letter case
 * significant. Each test owns and deletes the objects it creates, and the registry keeps none of
 * them.
 */
#include "Core/ObjectsFactory.h"

#include "support/SerializationSamples.h"

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Runtime::CObjectsFactory;
using Zephal::Runtime::CreateObject;
using Zephal::Runtime::IObjectFactory;
using Zephal::Runtime::RegisterClassFactory;
using Zephal::Runtime::TObjectFactory;
using Zephal::TestSupport::CSampleSquare;
using Zephal::TestSupport::ISampleShape;

const char* const kSquareId = "{0C1D2E3F-4A5B-4c6d-8E9F-A0B1C2D3E4F5}";
// kSquareId with its one lowercase letter in upper case, used to show that matching is
// case-sensitive.
const char* const kSquareIdUpperCase = "{0C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5}";
const char* const kShapeId = "{6A0F7C3E-1B2D-4c5e-9F80-1A2B3C4D5E6F}";
const char* const kUnknownId = "{11111111-2222-4333-8444-555555555555}";

class ObjectsFactoryTest : public testing::Test
{
protected:
    // Registering again before each test is harmless: an existing key is refused (see
    // TypedRegistrationRepeatsAsFalse) and the first factory stays in use.
    void SetUp() override { Zephal::TestSupport::RegisterSampleShapes(); }
};

// A factory that records its calls, to see which factory the registry used.
class CCountingFactory : public virtual IObjectFactory
{
public:
    // Counts the call and returns null, so a test can tell from calls alone which factory the
    // registry chose.
    void* Create(const char*, const char*) override
    {
        ++calls;
        return nullptr;
    }
    // Forwards to Create so that both entry points are counted.
    void* CreateById(const char* id) override { return Create(id, id); }
    int calls = 0;
};

TEST_F(ObjectsFactoryTest, CreatesTheClassSeenThroughTheNamedInterface)
{
    // The static_cast to ISampleShape is right only because the interface identifier asked for is
    // the shape's; the dynamic_cast then confirms the concrete class.
    std::unique_ptr<ISampleShape> shape(static_cast<ISampleShape*>(CreateObject(kSquareId, kShapeId)));
    ASSERT_NE(shape, nullptr);
    EXPECT_STREQ(shape->GetTypeName(), kSquareId);
    EXPECT_NE(dynamic_cast<CSampleSquare*>(shape.get()), nullptr);

    // Asking for the class's own identifier as the interface gives the square itself, whose
    // default side is 1.
    std::unique_ptr<CSampleSquare> square(static_cast<CSampleSquare*>(CreateObject(kSquareId, kSquareId)));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetSide(), 1);

    std::unique_ptr<CSampleSquare> byId(
        static_cast<CSampleSquare*>(CObjectsFactory::Instance()->CreateById(kSquareId)));
    ASSERT_NE(byId, nullptr);
    EXPECT_STREQ(byId->GetTypeName(), kSquareId);
}

TEST_F(ObjectsFactoryTest, EveryCreationIsANewObjectThatTheRegistryForgets)
{
    // s_Live counts live squares: it rises by 2 for two creations and returns to its start once
    // both are deleted through the interface, so the registry holds on to nothing.
    const int liveBefore = CSampleSquare::s_Live;
    void* first = CreateObject(kSquareId, kShapeId);
    void* second = CreateObject(kSquareId, kShapeId);
    EXPECT_NE(first, second);
    EXPECT_EQ(CSampleSquare::s_Live, liveBefore + 2);
    delete static_cast<ISampleShape*>(first);
    delete static_cast<ISampleShape*>(second);
    EXPECT_EQ(CSampleSquare::s_Live, liveBefore);
}

TEST_F(ObjectsFactoryTest, UnknownOrMismatchedIdentifiersGiveNull)
{
    struct Case
    {
        const char* what;
        const char* classId;
        const char* interfaceId;
    };
    const Case cases[] = {
        {"unknown class", kUnknownId, kShapeId},
        {"unregistered interface", kSquareId, kUnknownId},
        {"letter case differs", kSquareIdUpperCase, kShapeId},
        {"letter case differs, as itself", kSquareIdUpperCase, kSquareIdUpperCase},
        {"null class", nullptr, kShapeId},
        {"null interface", kSquareId, nullptr},
        {"both null", nullptr, nullptr},
        {"empty texts", "", ""},
        {"interface as class", kShapeId, kShapeId},
    };
    // Each mismatch gives null, including a null or empty identifier, a case difference, or an
    // interface identifier used as a class.
    for (const Case& c : cases)
        EXPECT_EQ(CreateObject(c.classId, c.interfaceId), nullptr) << c.what;
    EXPECT_EQ(CObjectsFactory::Instance()->CreateById(nullptr), nullptr);
}

TEST_F(ObjectsFactoryTest, IdentifiersAreComparedByContentNotByAddress)
{
    // Copies on the stack live at other addresses than the constants, so a successful creation
    // shows that lookup compares text.
    char classCopy[64];
    char interfaceCopy[64];
    std::snprintf(classCopy, sizeof(classCopy), "%s", kSquareId);
    std::snprintf(interfaceCopy, sizeof(interfaceCopy), "%s", kShapeId);
    std::unique_ptr<ISampleShape> shape(static_cast<ISampleShape*>(CreateObject(classCopy, interfaceCopy)));
    EXPECT_NE(shape, nullptr);
}

TEST_F(ObjectsFactoryTest, TheFirstRegistrationOfAKeyStays)
{
    const char* const classId = "{AAAAAAAA-0000-4000-8000-000000000001}";
    const char* const interfaceId = "{AAAAAAAA-0000-4000-8000-000000000002}";
    // These are static because the registry keeps the pointers beyond this test.
    static CCountingFactory first;
    static CCountingFactory second;
    const int countBefore = CObjectsFactory::Instance()->GetCount();
    EXPECT_TRUE(RegisterClassFactory(classId, interfaceId, &first));
    EXPECT_FALSE(RegisterClassFactory(classId, interfaceId, &second));
    // The refused second registration adds nothing, so the count grows by exactly one, and
    // creation reaches only the first factory.
    EXPECT_EQ(CObjectsFactory::Instance()->GetCount(), countBefore + 1);
    CreateObject(classId, interfaceId);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    // A null factory is refused even for a new key.
    EXPECT_FALSE(RegisterClassFactory("{AAAAAAAA-0000-4000-8000-000000000003}", interfaceId, nullptr));
}

TEST_F(ObjectsFactoryTest, TypedRegistrationRepeatsAsFalse)
{
    // The fixture has already registered these pairs, so both typed forms return false. The extra
    // parentheses keep the comma between template arguments from splitting the macro argument.
    EXPECT_FALSE((Zephal::Runtime::RegisterClassFactory<CSampleSquare, ISampleShape>()));
    EXPECT_FALSE(Zephal::Runtime::RegisterClassFactory<CSampleSquare>());
}

TEST_F(ObjectsFactoryTest, AFactoryChecksBothIdentifiersItself)
{
    // Even when a registry key were to lead to it, a factory makes only its own pair.
    TObjectFactory<CSampleSquare, ISampleShape> factory;
    // The factory checks both identifiers itself: the wrong interface, the wrong class, or
    // CreateById when its interface is not the class itself all give null.
    EXPECT_EQ(factory.Create(kSquareId, kSquareId), nullptr);
    EXPECT_EQ(factory.Create(kUnknownId, kShapeId), nullptr);
    EXPECT_EQ(factory.CreateById(kSquareId), nullptr);
    std::unique_ptr<ISampleShape> shape(static_cast<ISampleShape*>(factory.Create(kSquareId, kShapeId)));
    EXPECT_NE(shape, nullptr);

    TObjectFactory<CSampleSquare> asItself;
    // The one-argument form makes the class seen as itself, so CreateById with the class
    // identifier succeeds.
    std::unique_ptr<CSampleSquare> square(static_cast<CSampleSquare*>(asItself.CreateById(kSquareId)));
    EXPECT_NE(square, nullptr);
}

TEST_F(ObjectsFactoryTest, ThereIsOneRegistryPerProcess)
{
    EXPECT_EQ(CObjectsFactory::Instance(), CObjectsFactory::Instance());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
