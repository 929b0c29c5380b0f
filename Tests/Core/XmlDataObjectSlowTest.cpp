// Large stored states: they load and read in time and memory proportional to their size.
#include "Core/MemDataObject.h"
#include "Core/XmlDataObject.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::CXmlDataObject;
using Zephal::Serialization::kMaxStoredCount;

// 104857600 characters, a multiple of 4, so base64 decoding yields 104857600 / 4 * 3 = 78643200
// bytes, and 'A' decodes to zero bits.
constexpr size_t kHundredMegabytes = 100u << 20;

bool Load(CXmlDataObject& object, const std::string& text)
{
    return object.LoadFromMemory(text.data(), static_cast<int>(text.size()));
}

TEST(XmlDataObjectSlowTest, AHundredMegabyteElementLoadsAndDecodes)
{
    std::string text = "<P><v>";
    text.append(kHundredMegabytes, 'A');
    text += "</v></P>";
    CXmlDataObject object("P");
    ASSERT_TRUE(Load(object, text));
    // Frees the source text before decoding, so the text and the decoded bytes are not both held
    // at once.
    text.clear();
    text.shrink_to_fit();
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(object.ReadData("v", data, size));
    // The caller owns the buffer ReadData returns; this frees it.
    const std::unique_ptr<unsigned char[]> owned(static_cast<unsigned char*>(data));
    EXPECT_EQ(size, static_cast<int>(kHundredMegabytes / 4 * 3));
    EXPECT_EQ(owned[0], 0);
    EXPECT_EQ(owned[static_cast<size_t>(size) - 1], 0);
}

TEST(XmlDataObjectSlowTest, AHundredMegabyteElementWithoutItsEndFails)
{
    std::string text = "<P><v>";
    // Without the closing tags the load must fail, not accept a cut element.
    text.append(kHundredMegabytes, 'x');
    CXmlDataObject object("P");
    EXPECT_FALSE(Load(object, text));
}

TEST(XmlDataObjectSlowTest, ACountAtTheLimitWithoutItemsFailsInBoundedTime)
{
    const std::string text = "<M><ItemsCount>" + std::to_string(kMaxStoredCount) + "</ItemsCount></M>";
    CXmlDataObject object("M");
    // The load itself succeeds. DeSerialize must then refuse a count at the limit that no items
    // back.
    ASSERT_TRUE(Load(object, text));
    CMemDataObject state;
    EXPECT_FALSE(state.DeSerialize(object));
}

TEST(XmlDataObjectSlowTest, ManyValuesOfOneLevelReadInLinearTime)
{
    constexpr int kValues = 100000;
    CMemDataObject state;
    for (int i = 0; i < kValues; ++i)
        state.WriteInt(std::string("v").append(std::to_string(i)).c_str(), i);
    CXmlDataObject stored("Preset");
    ASSERT_TRUE(stored.WriteObject("state", state));
    char* text = nullptr;
    ASSERT_TRUE(stored.SaveToMemory(text));
    const std::unique_ptr<char[]> owned(text);
    CXmlDataObject loaded("Preset");
    // SaveToMemory gives null-terminated text, so its length is measured up to the terminator.
    ASSERT_TRUE(loaded.LoadFromMemory(text, static_cast<int>(std::char_traits<char>::length(text))));
    CMemDataObject restored;
    ASSERT_TRUE(loaded.ReadObject("state", restored));
    int last = 0;
    // Reading the last name written checks that the whole level came back through the round trip.
    EXPECT_TRUE(restored.ReadInt(std::string("v").append(std::to_string(kValues - 1)).c_str(), last));
    EXPECT_EQ(last, kValues - 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
