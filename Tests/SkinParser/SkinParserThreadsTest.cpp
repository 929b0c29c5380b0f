/*
 * Parses the same document on two threads at once, each with its own fixture, under a
 * decimal-comma locale when one can be selected. Inside each E handler the thread checks that
 * strtod reads the whole value and snprintf writes "0.5", that is, numbers follow the C locale
 * during dispatch; after each parse it checks that the thread's radix character is the one it
 * started with. Faults are counted atomically and read by the test after both threads are joined.
 */
#include "SkinParser/SkinParser.h"

#include "Support/CommaLocale.h"
#include "support/ParserFixture.h"

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <langinfo.h>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

// Parses a document many times on its own thread and counts what went wrong: numbers not read or
// written in the C locale during a parse, a thread locale changed after it, a failed parse.
class CParsingThread
{
public:
    // radixAfter is the radix character the thread must see after every parse.
    explicit CParsingThread(const std::string& radixAfter) : m_RadixAfter(radixAfter) {}

    void Run(int parses)
    {
        ZephalTest::CParserFixture fixture;
        fixture.Write("inc.xml", "<PART><E v='$half$'/></PART>");
        fixture.Write("main.xml", "<SKIN><VARIABLE id='half' formula='5/2'/><INCLUDE file='inc.xml'/>"
                                  "<REPEAT count='3' index_name='i'><E v='0.$i$'/></REPEAT></SKIN>");
        fixture.m_Handlers.m_OnOpen = [this](const std::string& name,
                                             const Zephal::Containers::IConstNamedAttributes& a) {
            if (name != "E")
                return;
            char written[16];
            std::snprintf(written, sizeof written, "%.1f", 0.5);
            char* end = nullptr;
            // The values are 2.5 from the include and 0.0, 0.1, 0.2 from the repeat; end must
            // reach the terminator.
            std::strtod(a.GetValue("v"), &end);
            if (end == nullptr || *end != '\0')
                ++m_Faults;
            if (std::strcmp(written, "0.5") != 0)
                ++m_Faults;
        };
        for (int i = 0; i < parses; ++i) {
            if (!fixture.Parse("main.xml"))
                ++m_Faults;
            if (m_RadixAfter != nl_langinfo(RADIXCHAR))
                ++m_Faults;
        }
        // Each parse journals ten lines: SKIN's open and close and four E elements, one included
        // and three repeated; PART has no handler and leaves no line.
        if (fixture.m_Handlers.m_Journal.size() != static_cast<size_t>(parses) * 10)
            ++m_Faults;
    }

    std::atomic<int> m_Faults{0};

private:
    std::string m_RadixAfter;
};

TEST(SkinParserThreadsTest, ParsesOnTwoThreadsKeepTheCLocaleAndLeaveTheCallersLocaleAlone)
{
    // Returns whether a comma locale was set; without one the test still runs with a point.
    const bool comma = Zephal::TestSupport::SelectCommaLocale();
    const std::string radix = nl_langinfo(RADIXCHAR);
    CParsingThread first(radix);
    CParsingThread second(radix);
    std::thread one([&first] { first.Run(40); });
    std::thread two([&second] { second.Run(40); });
    one.join();
    two.join();
    EXPECT_EQ(first.m_Faults.load(), 0);
    EXPECT_EQ(second.m_Faults.load(), 0);
    EXPECT_EQ(std::string(nl_langinfo(RADIXCHAR)), comma ? "," : ".");
    // Puts the process back in the C locale for the tests after this one.
    std::setlocale(LC_ALL, "C");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
