// The BIOS keyboard: a queue of keystrokes fed by the backend, and the
// flags word. The Insert bit flips when an Ins keystroke is queued, as the
// BIOS flips it at the key press; the Shift, Ctrl and Alt bits follow the
// keystroke last taken or the mouse report last seen.
// Invariant: 0 <= gCount <= QueueCapacity.
#include "common/platform/keyboard.h"
#include "common/platform/platform_internal.h"
#include "common/platform/video.h"

namespace {

constexpr int QueueCapacity = 4096;
KeyStroke gQueue[QueueCapacity];
int gHead = 0, gCount = 0;
uint16_t gFlags = 0;
bool gResizeKey = false;

void Push(const KeyStroke& k) {
    if (gCount >= QueueCapacity) return;
    gQueue[(gHead + gCount) % QueueCapacity] = k;
    gCount++;
}

KeyStroke Pop() {
    KeyStroke k = gQueue[gHead];
    gHead = (gHead + 1) % QueueCapacity;
    gCount--;
    return k;
}

}  // namespace

void PlatformFeedKey(const KeyStroke* key) {
    if (!key) return;
    bool ins =
        key->scan == 0x52 && (key->ascii == 0 || key->ascii == 0xE0) && (key->modifiers & (KbdCtrl | KbdAlt)) == 0;
    if (ins) gFlags ^= KbdInsert;
    MouseNoteKeyTyped();
    Push(*key);
}

int PlatformKeyRoom() { return QueueCapacity - gCount; }

int KbdQueueLength() { return gCount; }

void KbdNoteModifiers(uint8_t modifiers) { gFlags = (uint16_t)((gFlags & ~0x0F) | (modifiers & 0x0F)); }

void KbdQueueResize() {
    if (!gResizeKey) return;
    // One pending resize is enough: the program reads the size afresh.
    for (int i = 0; i < gCount; i++) {
        const KeyStroke& k = gQueue[(gHead + i) % QueueCapacity];
        if (k.ascii == 0 && k.scan == KbdResizeScan) return;
    }
    KeyStroke k{0, KbdResizeScan, 0, 0};
    Push(k);
}

int KbdKeyWaiting(KeyStroke* peek) {
    if (gCount == 0) {
        VideoPresentIfDue();
        PlatformWaitInput(0);
    }
    if (gCount == 0) return 0;
    if (peek) *peek = gQueue[gHead];
    return 1;
}

KeyStroke KbdReadKey() {
    while (gCount == 0) {
        VideoPresent();
        PlatformWaitInput(-1);
    }
    KeyStroke k = Pop();
    KbdNoteModifiers(k.modifiers);
    return k;
}

uint16_t KbdReadKeyWord() {
    KeyStroke k = KbdReadKey();
    return (uint16_t)(k.scan << 8 | k.ascii);
}

uint16_t KbdReadKeyStandard() {
    KeyStroke k = KbdReadKey();
    uint8_t ascii = k.ascii;
    if (ascii == 0xE0 && k.scan != 0) ascii = 0;
    return (uint16_t)(k.scan << 8 | ascii);
}

uint16_t KbdFlags() { return gFlags; }
void KbdSetFlags(uint16_t flags) { gFlags = flags; }
void KbdSetResizeKey(int on) { gResizeKey = on != 0; }
void KbdFlush() { gHead = gCount = 0; }
