/*
 * Checks that registering the core classes lets the object factory make the data buffer, and that
 * core interfaces carry fixed identifiers. CreateObject takes a class identifier and the
 * identifier of the wanted interface, and returns null when that pair is not registered.
 */
#include "Core/CoreClasses.h"
#include "Core/DataBuffer.h"
#include "Core/ObjectsFactory.h"

#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Runtime::CObjectsFactory;
using Zephal::Runtime::CreateObject;
using Zephal::Serialization::CDataBuffer;

// Written out here rather than taken from the code, so that a changed identifier is caught.
constexpr const char* kDataBufferId = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
constexpr const char* kFunctionInterfaceId = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";

TEST(CoreClassesTest, RegistersTheDataBufferAsItselfOnly)
{
    ASSERT_TRUE(Zephal::Runtime::RegisterCoreClasses());
    std::unique_ptr<CDataBuffer> buffer(static_cast<CDataBuffer*>(CreateObject(kDataBufferId, kDataBufferId)));
    ASSERT_NE(buffer, nullptr);
    EXPECT_STREQ(buffer->GetTypeName(), kDataBufferId);
    // The buffer is registered only with its own identifier as the interface, so asking for
    // another interface gives null.
    EXPECT_EQ(CreateObject(kDataBufferId, kFunctionInterfaceId), nullptr);
    // This differs from kDataBufferId only in letter case, so identifiers are matched
    // case-sensitively.
    EXPECT_EQ(CreateObject("{E39EF26D-BED5-40A7-8E3F-F563B4FC5CCE}", "{E39EF26D-BED5-40A7-8E3F-F563B4FC5CCE}"),
              nullptr);
}

TEST(CoreClassesTest, RegisteringAgainChangesNothing)
{
    ASSERT_TRUE(Zephal::Runtime::RegisterCoreClasses());
    // Registration may already have run in an earlier test, so the count is taken after a first
    // call and must not grow on the second.
    const int count = CObjectsFactory::Instance()->GetCount();
    EXPECT_TRUE(Zephal::Runtime::RegisterCoreClasses());
    EXPECT_EQ(CObjectsFactory::Instance()->GetCount(), count);
}

TEST(CoreClassesTest, CoreInterfaceIdentifiers)
{
    EXPECT_STREQ(Zephal::Runtime::TInterfaceIdentifier<Zephal::Core::IRefreshTime>::Get(),
                 "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}");
    EXPECT_STREQ(Zephal::Runtime::TInterfaceIdentifier<Zephal::Core::IValueChangedEventProvider>::Get(),
                 "{DC3A7CEB-F679-4717-9E05-43AA308C0208}");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
