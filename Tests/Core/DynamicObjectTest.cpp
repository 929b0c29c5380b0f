/*
 * Checks the dynamic object, a container of named members. Each member arrives in a TOwnership
 * holder whose second argument decides whether the object dies with the container (1) or is only
 * published (0). AddMember refuses null holders and repeated names; on a repeated name the new
 * holder is destroyed at once, along with its object if it owns it. A null name is stored as the
 * empty one. GetMember and GetConstMember return the held pointer, or null for an unknown name.
 */
#include "Core/DynamicObject.h"
#include "Core/Ownership.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::TOwnership;
using Zephal::Runtime::CDynamicObject;
using Zephal::Runtime::IDynamicObject;

// Counts its own destructions.
class CProbe
{
public:
    explicit CProbe(int& destroyed) : m_Destroyed(destroyed) {}
    virtual ~CProbe() { ++m_Destroyed; }

private:
    int& m_Destroyed;
};

TEST(DynamicObjectTest, DescribesItsType)
{
    const CDynamicObject object;
    EXPECT_STREQ(object.GetTypeInfo().GetName(), "CDynamicObject");
    EXPECT_STREQ(object.GetTypeInfo().GetClassId(), "{333790A5-1B99-4191-9302-B44A3503D4E4}");
    // Every instance returns the same type info object, checked here against a temporary's.
    EXPECT_EQ(&object.GetTypeInfo(), &CDynamicObject().GetTypeInfo());
}

TEST(DynamicObjectTest, TheFirstMemberOfANameStays)
{
    int destroyed = 0;
    CProbe* first = new CProbe(destroyed);
    CProbe* second = new CProbe(destroyed);
    {
        CDynamicObject object;
        EXPECT_TRUE(object.AddMember(new TOwnership<CProbe>(first, 1), "member"));
        EXPECT_FALSE(object.AddMember(new TOwnership<CProbe>(second, 1), "member"));
        EXPECT_EQ(destroyed, 1);  // the second holder and its object went at once
        // The first member under the name stays in place.
        EXPECT_EQ(object.GetMember("member"), first);
        EXPECT_EQ(static_cast<const CDynamicObject&>(object).GetConstMember("member"), first);
        EXPECT_EQ(object.GetMember("absent"), nullptr);
        EXPECT_EQ(object.GetConstMember("absent"), nullptr);
    }
    // The owned first probe dies with the container, making two.
    EXPECT_EQ(destroyed, 2);
}

TEST(DynamicObjectTest, OnlyOwnedMembersDieWithTheContainer)
{
    int destroyed = 0;
    CProbe kept(destroyed);
    {
        CDynamicObject object;
        EXPECT_TRUE(object.AddMember(new TOwnership<CProbe>(&kept, 0), "published"));
        EXPECT_TRUE(object.AddMember(new TOwnership<CProbe>(new CProbe(destroyed), 1), "owned"));
    }
    // Only the probe held with 1 is destroyed. The published one outlives the container.
    EXPECT_EQ(destroyed, 1);
}

TEST(DynamicObjectTest, NullNamesReadAsEmptyAndNullHoldersAreRefused)
{
    int destroyed = 0;
    CProbe probe(destroyed);
    CDynamicObject object;
    EXPECT_FALSE(object.AddMember(nullptr, "x"));
    EXPECT_EQ(object.GetMember("x"), nullptr);
    EXPECT_TRUE(object.AddMember(new TOwnership<CProbe>(&probe, 0), nullptr));
    EXPECT_EQ(object.GetMember(""), &probe);
    EXPECT_EQ(object.GetMember(nullptr), &probe);
    // The null-named member already holds the empty name, so this is refused. The holder does not
    // own the probe, so nothing is destroyed.
    EXPECT_FALSE(object.AddMember(new TOwnership<CProbe>(&probe, 0), ""));
    EXPECT_EQ(destroyed, 0);
}

TEST(DynamicObjectTest, MembersCanBeDynamicObjectsThemselves)
{
    CDynamicObject root;
    CDynamicObject* child = new CDynamicObject;
    int destroyed = 0;
    CProbe* leaf = new CProbe(destroyed);
    ASSERT_TRUE(child->AddMember(new TOwnership<CProbe>(leaf, 1), "leaf"));
    ASSERT_TRUE(root.AddMember(new TOwnership<IDynamicObject>(child, 1), "child"));
    // The member comes back without its type, so the caller casts it to the interface it stored.
    auto* found = static_cast<IDynamicObject*>(root.GetMember("child"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetMember("leaf"), leaf);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
