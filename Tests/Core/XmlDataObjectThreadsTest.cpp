/*
 * Runs eight threads at once, each going through fifty rounds. In each round a thread nests a
 * CMemDataObject in a CXmlDataObject, saves it to memory and loads the text into a fresh object.
 * It then checks that the thread number and a blank-padded text come back, counting any failure in
 * that thread's own slot.
 */
#include "Core/MemDataObject.h"
#include "Core/XmlDataObject.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::CXmlDataObject;

// Each thread builds, saves, loads and reads its own documents, the first ones all at once: the
// process-wide parser settings are made once and shared safely.
TEST(XmlDataObjectThreadsTest, ThreadsSaveAndLoadTheirOwnDocumentsAtOnce)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 50;
    // One counter per thread, written only by that thread and read only after every join.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < kRounds; ++round) {
                CMemDataObject state;
                state.WriteInt("thread", t);
                state.WriteString("text", "  kept blanks  ");
                CXmlDataObject stored("Preset");
                stored.WriteObject("state", state);
                char* text = nullptr;
                if (!stored.SaveToMemory(text)) {
                    ++failures[t];
                    continue;
                }
                const std::unique_ptr<char[]> owned(text);
                CXmlDataObject loaded("Preset");
                CMemDataObject restored;
                int thread = -1;
                char* kept = nullptr;
                // Any failed step counts once and moves to the next round, so later steps never
                // use a buffer that was not handed out.
                if (!loaded.LoadFromMemory(text, static_cast<int>(std::char_traits<char>::length(text))) ||
                    !loaded.ReadObject("state", restored) || !restored.ReadInt("thread", thread) || thread != t ||
                    !restored.ReadString("text", kept)) {
                    ++failures[t];
                    continue;
                }
                const std::unique_ptr<char[]> keptText(kept);
                // The blanks around the text must survive the round trip.
                if (std::string(kept) != "  kept blanks  ")
                    ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << t;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
