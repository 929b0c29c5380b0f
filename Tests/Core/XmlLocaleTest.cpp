#include "Core/XmlDataObject.h"

#include "support/TestFiles.h"

#include <clocale>
#include <cstring>
#include <limits>
#include <locale>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Zephal::Serialization::CXmlDataObject;

// Switches the whole process (C and C++) to a locale whose decimal separator is a comma, and back.
class DecimalCommaLocale : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                try {
                    m_PreviousGlobal = std::locale::global(std::locale(name));
                    m_Switched = true;
                    return;
                } catch (const std::runtime_error&) {
                }
            }
        }
        std::setlocale(LC_ALL, m_Previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed (install the package locales-all)";
    }

    void TearDown() override
    {
        if (m_Switched) {
            std::locale::global(m_PreviousGlobal);
            std::setlocale(LC_ALL, m_Previous.c_str());
        }
    }

private:
    std::string m_Previous;
    std::locale m_PreviousGlobal;
    bool m_Switched = false;
};

TEST_F(DecimalCommaLocale, NumbersAreWrittenAndReadWithADecimalPoint)
{
    ASSERT_EQ(std::strcmp(std::localeconv()->decimal_point, ","), 0);
    CXmlDataObject values("V");
    values.WriteFloat("tenth", 0.1f);
    values.WriteDouble("third", 1.0 / 3.0);
    values.WriteFloat("large", 1e20f);
    values.WriteInt("thousands", 1234567);
    char* text = nullptr;
    ASSERT_TRUE(values.SaveToMemory(text));
    const std::unique_ptr<char[]> owned(text);
    EXPECT_STREQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><V><tenth>0.10000000149</tenth>"
                       "<third>0.33333333333333331483</third><large>1.00000002e+20</large>"
                       "<thousands>1234567</thousands></V>");

    CXmlDataObject loaded("V");
    ASSERT_TRUE(loaded.LoadFromMemory(text, static_cast<int>(std::strlen(text))));
    float tenth = 0.0f;
    double third = 0.0;
    EXPECT_TRUE(loaded.ReadFloat("tenth", tenth));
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
    EXPECT_EQ(comma, 2.0f);
}

}  // namespace
