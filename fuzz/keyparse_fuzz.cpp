// Fuzz target for the terminal input parser: any byte stream, with flushes
// (time passing) wherever the input says, decodes without a crash or a hang
// and gives only keystrokes and mouse reports a PC could produce.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/platform/keyparse.h"

namespace {

void Check(const KeyEvent* events, int n) {
    if (n < 0 || n > KeyParseMaxEvents) abort();
    for (int i = 0; i < n; ++i) {
        const KeyEvent& e = events[i];
        switch (e.kind) {
            case KeyEventKey:
                // Only Shift, Ctrl and Alt; a pasted byte has no modifiers; a
                // keystroke with no character has a scan code.
                if (e.key.modifiers & ~(KbdShift | KbdCtrl | KbdAlt)) abort();
                if (e.key.pasted > 1 || (e.key.pasted && e.key.modifiers)) abort();
                if (!e.key.pasted && e.key.ascii == 0 && e.key.scan == 0) abort();
                break;
            case KeyEventMouse:
                if (e.mouse.row < 0 || e.mouse.column < 0 || e.mouse.row > 1000000 || e.mouse.column > 1000000) abort();
                if (e.mouse.buttons & ~7) abort();
                if (e.mouse.wheel < -1 || e.mouse.wheel > 1) abort();
                if (e.mouse.modifiers & ~(KbdShift | KbdCtrl | KbdAlt)) abort();
                break;
            case KeyEventPasteStart:
            case KeyEventPasteEnd: break;
            default: abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyParser parser;
    KeyParserInit(&parser);
    KeyEvent events[KeyParseMaxEvents];
    // A 0xFE byte followed by 0xFD stands for a pause: the parser flushes.
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFE && i + 1 < size && data[i + 1] == 0xFD) {
            Check(events, KeyParseFlush(&parser, events));
            ++i;
            continue;
        }
        Check(events, KeyParseByte(&parser, data[i], events));
    }
    Check(events, KeyParseFlush(&parser, events));
    return 0;
}
