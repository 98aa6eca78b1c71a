// The terminal input parser: a pure state machine from the bytes a terminal
// sends to BIOS keystrokes (with Shift, Ctrl and Alt), mouse reports and
// bracketed-paste marks. It knows the forms xterm-compatible terminals,
// tmux and kitty-protocol terminals send: CSI 1;m X, CSI n;m ~, SS3 X,
// CSI 27;m;k ~, CSI k;m u, ESC-prefixed Alt, SGR and X10 mouse, CSI 200~ /
// CSI 201~ around a paste.
//
// Bytes are untrusted: a sequence it does not know, or one longer than
// KeyParseMaxSequence, is dropped whole and decoding goes on with the next
// byte. Every step is bounded; the state is one plain record.
#pragma once
#include <cstdint>

#include "common/platform/backend.h"
#include "common/platform/keyboard.h"

constexpr int KeyParseMaxSequence = 64;  // bytes of one escape sequence kept
constexpr int KeyParseMaxEvents = 8;     // events one byte or a flush can give

enum KeyEventKind : uint8_t {
    KeyEventKey = 1,
    KeyEventMouse = 2,
    KeyEventPasteStart = 3,
    KeyEventPasteEnd = 4,
};

struct KeyEvent {
    KeyEventKind kind;
    KeyStroke key;      // KeyEventKey
    MouseReport mouse;  // KeyEventMouse
};

struct KeyParser {
    uint8_t state;
    uint8_t length;                    // bytes in seq
    uint8_t seq[KeyParseMaxSequence];  // the sequence so far (no ESC)
    uint8_t utf8Need;                  // continuation bytes still due
    uint8_t utf8Have;
    uint32_t utf8Code;
    uint8_t inPaste;    // between CSI 200~ and CSI 201~
    uint8_t pasteCR;    // a pasted CR just gave Enter
    uint8_t buttons;    // mouse buttons held, as reported
    uint8_t altPrefix;  // ESC ESC [ / ESC ESC O: Alt with the sequence
};

void KeyParserInit(KeyParser* parser);
// Feeds one byte; writes the events it completes to out (room for
// KeyParseMaxEvents) and returns their number.
int KeyParseByte(KeyParser* parser, uint8_t byte, KeyEvent* out);
// Time passed with no byte: a pending lone ESC becomes Esc (ESC [ and ESC O
// become Alt+[ and Shift+Alt+O; ESC ESC two Esc), any other partial
// sequence is dropped.
// Inside a paste nothing is flushed. Returns the events written.
int KeyParseFlush(KeyParser* parser, KeyEvent* out);
// 1 when bytes wait for more and a flush after a short time would decide
// them (never inside a paste, which waits for its end however long).
int KeyParsePending(const KeyParser* parser);
