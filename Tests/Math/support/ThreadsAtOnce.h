#pragma once
// Runs one body on several threads that all start at the same moment, so that they really run
// side by side, and waits for all of them.

#include <atomic>
#include <thread>
#include <vector>

namespace ZephalTest {

// body(thread index) on `count` threads.
template <class Body>
void RunOnThreadsAtOnce(int count, const Body& body)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) {
        threads.emplace_back([&go, &body, t] {
            while (!go.load())
                std::this_thread::yield();
            body(t);
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace ZephalTest
