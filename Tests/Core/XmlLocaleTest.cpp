/*
 * Checks that CXmlDataObject still writes and reads numbers with a decimal point while the process
 * locale uses a decimal comma. The fixture switches the locale for each test through CCommaLocale
 * and skips the test when no such locale can be had. Releasing it in TearDown sets the locale back
 * to "C".
 */
#include "Core/XmlDataObject.h"

#include "Support/CommaLocale.h"
#include "Support/TestFiles.h"

#include <clocale>
#include <cstring>
#include <limits>
#include <locale>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Serialization::CXmlDataObject;

// Switches the whole process (C and C++) to a locale whose decimal separator is a comma, and back.
class DecimalCommaLocale : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Comma = std::make_unique<Zephal::TestSupport::CCommaLocale>();
        if (!m_Comma->IsActive())
            GTEST_SKIP() << "no locale with a decimal comma can be had here";
    }
    void TearDown() override { m_Comma.reset(); }

private:
    std::unique_ptr<Zephal::TestSupport::CCommaLocale> m_Comma;
};

TEST_F(DecimalCommaLocale, NumbersAreWrittenAndReadWithADecimalPoint)
{
    // Confirms the C locale really uses a comma, so the checks below test something.
    ASSERT_EQ(std::strcmp(std::localeconv()->decimal_point, ","), 0);
    CXmlDataObject values("V");
    values.WriteFloat("tenth", 0.1f);
    values.WriteDouble("third", 1.0 / 3.0);
    values.WriteFloat("large", 1e20f);
    values.WriteInt("thousands", 1234567);
    char* text = nullptr;
    ASSERT_TRUE(values.SaveToMemory(text));
    const std::unique_ptr<char[]> owned(text);
    // The saved text uses a point as the decimal separator and no digit grouping in 1234567.
    EXPECT_STREQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><V><tenth>0.10000000149</tenth>"
                       "<third>0.33333333333333331483</third><large>1.00000002e+20</large>"
                       "<thousands>1234567</thousands></V>");

    CXmlDataObject loaded("V");
    ASSERT_TRUE(loaded.LoadFromMemory(text, static_cast<int>(std::strlen(text))));
    float tenth = 0.0f;
    double third = 0.0;
    EXPECT_TRUE(loaded.ReadFloat("tenth", tenth));
    // Both values read back exactly equal to the ones written.
    EXPECT_EQ(tenth, 0.1f);
    EXPECT_TRUE(loaded.ReadDouble("third", third));
    EXPECT_EQ(third, 1.0 / 3.0);
}

TEST_F(DecimalCommaLocale, AStoredFileReadsTheSame)
{
    CXmlDataObject values("Values");
    ASSERT_TRUE(values.LoadFile(Zephal::TestSupport::TestDataPath("ValuesFile.xml").c_str()));
    float tenth = 0.0f;
    double tenthDouble = 0.0;
    float comma = 5.0f;
    EXPECT_TRUE(values.ReadFloat("tenth", tenth));
    EXPECT_EQ(tenth, 0.1f);
    EXPECT_TRUE(values.ReadDouble("tenthDouble", tenthDouble));
    EXPECT_EQ(tenthDouble, 0.1);
    // A comma is no decimal separator in stored data, whatever the locale.
    values.WriteString("comma", "2,5");
    EXPECT_TRUE(values.ReadFloat("comma", comma));
    // Reading stops at the comma, so "2,5" gives 2 rather than 2.5.
    EXPECT_EQ(comma, 2.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
