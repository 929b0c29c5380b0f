#include "Desktop/Services/PlatformCursor.h"
#include "Graphics/GraphicResourcesManager.h"
#include "Graphics/SharedFont.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

constexpr int kThreads = 8;
constexpr int kRounds = 200;

// Plug-in instances come and go on several threads: each holds the shared caches for a while.
TEST(SharedInstancesThreads, UsersAcquireAndReleaseTheCachesConcurrently)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int round = 0; round < kRounds; ++round) {
                GUI::CResourcesManager::CUser resources;
                Core::TSingletonInstance<CFontManager> fonts;
                resources.Acquire();
                fonts.Acquire();
                EXPECT_NE(GUI::CResourcesManager::GetInstance(), nullptr);
                EXPECT_NE(CFontManager::GetInstance(), nullptr);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(GUI::CResourcesManager::GetInstance(), nullptr);
    EXPECT_EQ(CFontManager::GetInstance(), nullptr);
}

// Each instance's window takes the default font and its own fonts while it is made, on the thread
// the host made the instance on; the manager stays whole and counts every user.
TEST(SharedInstancesThreads, WindowsTakeTheDefaultAndSharedFontsConcurrently)
{
    Core::TSingletonInstance<CFontManager> held;
    held.Acquire();
    CFontManager& manager = *CFontManager::GetInstance();
    CFontDescription label;
    label.SetHeight(13);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&manager, &label] {
            for (int round = 0; round < kRounds / 4; ++round) {
                IFont& defaultFont = manager.GetDefaultFont();
                EXPECT_NE(&defaultFont, nullptr);
                CSharedFont font(manager, label);
                font.GetNativeFont();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(manager.GetUserCount(label), 0);
}

TEST(SharedInstancesThreads, CursorReferencesCountAcrossThreads)
{
    Desktop::CPlatformCursor* cursor = Desktop::GetCursorForShape(1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([cursor] {
            for (int round = 0; round < kRounds; ++round) {
                cursor->Retain();
                EXPECT_EQ(cursor->GetShape(), Desktop::ECursorShape::PointingHand);
                cursor->Release();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    cursor->Release();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
