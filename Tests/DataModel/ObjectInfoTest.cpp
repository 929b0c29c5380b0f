/*
 * Tests that CObjectInfo never hands out a null text and announces every setter call and each
 * whole copy exactly once, while CopyStrings and copy construction stay silent and share no
 * listeners. Each test attaches a CChangeCounter to the changed event and checks texts and counts
 * afterwards. The last test checks that CProductInfo, unlike CObjectInfo, keeps a null text null
 * and gives each copy its own text.
 */
#include "DataModel/ObjectInfo.h"
#include "DataModel/ProductInfo.h"

#include "Support/EventRecorders.h"

#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::DataModel::CObjectInfo;
using Zephal::DataModel::Objects::CProductInfo;
using Zephal::TestSupport::CChangeCounter;

TEST(ObjectInfoTest, TextsNeverReadAsNull)
{
    // Built from two nulls, the object must still read back empty strings for both texts.
    CObjectInfo info(nullptr, nullptr);
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetDescription(), "");
    info.SetName("Gain");
    // A null set after a real name resets the name to empty rather than keeping "Gain".
    info.SetName(nullptr);
    EXPECT_STREQ(info.GetName(), "");
}

TEST(ObjectInfoTest, EverySetterAnnouncesEvenWithoutAChange)
{
    CObjectInfo info("Gain", "level");
    CChangeCounter counter;
    info.GetChangedEvent().AddListener(&counter);
    // Of the three calls below, two leave the name as it already is and one passes null, yet each
    // is announced, so the count is 3.
    info.SetName("Gain");
    info.SetName("Gain");
    info.SetDescription(nullptr);
    EXPECT_EQ(counter.GetCount(), 3);
    EXPECT_STREQ(info.GetDescription(), "");
}

TEST(ObjectInfoTest, CopyFromAnnouncesOnceWithBothTextsInPlace)
{
    CObjectInfo source("Left", "first input");
    CObjectInfo target("old", "old text");
    std::string seen;
    // The callback reads the target's texts at the moment the event fires, so a single
    // announcement that saw "Left|first input" proves both texts were copied before it.
    CChangeCounter counter([&] { seen = std::string(target.GetName()) + "|" + target.GetDescription(); });
    target.GetChangedEvent().AddListener(&counter);
    target.CopyFrom(source);
    EXPECT_EQ(counter.GetCount(), 1);
    EXPECT_EQ(seen, "Left|first input");
}

TEST(ObjectInfoTest, CopyStringsAndCopyingAnnounceNothingAndShareNoListeners)
{
    CObjectInfo source("Right", "second input");
    CChangeCounter sourceCounter;
    source.GetChangedEvent().AddListener(&sourceCounter);

    CObjectInfo target;
    CChangeCounter targetCounter;
    target.GetChangedEvent().AddListener(&targetCounter);
    // CopyStrings copies the texts but announces nothing, so targetCounter stays at 0.
    target.CopyStrings(source);
    EXPECT_STREQ(target.GetName(), "Right");
    EXPECT_EQ(targetCounter.GetCount(), 0);

    // A copy-constructed object takes no listeners: changing the copy leaves the source's counter
    // and name untouched.
    CObjectInfo copy(source);
    copy.SetName("changed");
    EXPECT_EQ(sourceCounter.GetCount(), 0);
    EXPECT_STREQ(source.GetName(), "Right");

    target = source;  // assignment is CopyFrom
    // One announcement where CopyStrings gave none.
    EXPECT_EQ(targetCounter.GetCount(), 1);
}

TEST(ObjectInfoTest, CopyFromItselfKeepsTheTexts)
{
    CObjectInfo info("Name", "Text");
    // Copying onto itself must not clear the texts before reading them.
    info.CopyFrom(info);
    EXPECT_STREQ(info.GetName(), "Name");
    EXPECT_STREQ(info.GetDescription(), "Text");
}

TEST(ProductInfoTest, NullTextsStayNullAndEmptyTextsStayEmpty)
{
    // The second argument is read back by GetVersion and the third by GetLegalNotice, so null and
    // empty are checked separately.
    CProductInfo product("Orvane Multi", nullptr, "", "Multi-Track Spectrum Analyzer");
    EXPECT_STREQ(product.GetName(), "Orvane Multi");
    EXPECT_EQ(product.GetVersion(), nullptr);
    ASSERT_NE(product.GetLegalNotice(), nullptr);
    EXPECT_STREQ(product.GetLegalNotice(), "");

    CProductInfo copy(product);
    EXPECT_EQ(copy.GetVersion(), nullptr);
    EXPECT_STREQ(copy.GetDescription(), "Multi-Track Spectrum Analyzer");
    // Unequal pointers show the copy owns its own buffer for the name.
    EXPECT_NE(copy.GetName(), product.GetName());  // its own copy of the text
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
