// Waiting in tests: a condition polled until it holds or a deadline passes.
// A test never sleeps for a fixed time to let a program get somewhere; it
// waits for what shows that the program got there (text on the screen, a
// line in a log, a file on disk, the program's end).
//
//   ASSERT_TRUE(WaitUntil([&] { return Exists(path); })) << "never written";
//
// The deadline is reached only when the test fails, so it is long: a
// loaded machine or a sanitizer build may take many times the usual time.
#pragma once
#include <chrono>
#include <thread>

// The deadline of every wait that names none.
constexpr int WaitMillis = 20000;
// How often a condition is looked at.
constexpr int WaitPollMillis = 10;

// Polls condition() until it is true (true) or milliseconds have passed
// (false, after one last look).
template <typename Condition>
bool WaitUntil(Condition condition, int milliseconds = WaitMillis) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(WaitPollMillis));
    }
}
