// Timer services on the backend's monotonic clock: 18.2 ticks a second
// counted from the program's start, and waits that end early on input.
#include "common/platform/timer.h"
#include "common/platform/platform_internal.h"
#include "common/platform/video.h"

namespace {
uint64_t gStart = 0;
bool gStarted = false;

uint64_t Now() { return gPlatformBackend && gPlatformBackend->nowMicros ? gPlatformBackend->nowMicros() : 0; }
}  // namespace

uint64_t TimerMicros() {
    uint64_t now = Now();
    if (!gStarted) {
        gStart = now;
        gStarted = true;
    }
    return now - gStart;
}

uint32_t TimerTicks() {
    // 1193180 / 65536 ticks a second.
    return (uint32_t)(TimerMicros() * 1193180ull / 65536ull / 1000000ull);
}

void TimerWait(uint32_t micros) {
    VideoPresent();
    uint64_t end = TimerMicros() + micros;
    for (;;) {
        if (KbdQueueLength() > 0) return;
        uint64_t now = TimerMicros();
        if (now >= end) return;
        if (PlatformWaitInput((int64_t)(end - now)) > 0) return;
    }
}
