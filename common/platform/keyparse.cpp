// The input parser of keyparse.h. Tables map terminal sequences to the PC
// keys of keynames.h; the keystroke for a key and its modifiers comes from
// that table, so a terminal key and a named key always agree.
//
// Terminal navigation keys are the grey block (character 0xE0); the keypad
// forms arrive only from the keypad's own sequences (SS3 j..y, kitty's
// keypad codes). Nothing here reads, writes or keeps time: the caller
// flushes after a pause.
#include "common/platform/keyparse.h"

#include <cstring>

#include "common/platform/keynames.h"
#include "common/platform/utf8.h"

namespace {

enum ParseState : uint8_t {
    StateGround,
    StateEsc,
    StateCsi,
    StateSs3,
    StateX10,
    StateDiscard,
    StateUtf8,
    StatePasteEsc,
    StateLinuxFn,  // ESC [ [: the Linux console's F1-F5 follow
};

constexpr int kMaxParams = 8;
constexpr int kMaxSub = 4;
constexpr long kMaxNumber = 1000000;  // larger parameters make a sequence invalid
constexpr int kMaxSs3 = 4;            // digits of an SS3 modifier
const char kPasteEnd[] = "[201~";

struct Out {
    KeyEvent* events;
    int count;
};

void PushKey(Out& out, const KeyStroke& key) {
    if (out.count >= KeyParseMaxEvents) return;
    KeyEvent& e = out.events[out.count++];
    std::memset(&e, 0, sizeof e);
    e.kind = KeyEventKey;
    e.key = key;
}

void PushKind(Out& out, KeyEventKind kind) {
    if (out.count >= KeyParseMaxEvents) return;
    KeyEvent& e = out.events[out.count++];
    std::memset(&e, 0, sizeof e);
    e.kind = kind;
}

void PushMouse(Out& out, const MouseReport& report) {
    if (out.count >= KeyParseMaxEvents) return;
    KeyEvent& e = out.events[out.count++];
    std::memset(&e, 0, sizeof e);
    e.kind = KeyEventMouse;
    e.mouse = report;
}

void PushNamed(Out& out, const char* name, uint8_t mods) {
    KeyStroke k;
    if (KeyStrokeOfKey(PcKeyByName(name), mods, &k) == 0) PushKey(out, k);
}

// A typed character beyond ASCII arrives as the bytes of its UTF-8 form,
// one keystroke each (character code, scan 0): file names and UTF-8 text
// then get exactly what was typed.
void PushUtf8(Out& out, uint32_t cp) {
    uint8_t bytes[Utf8LongestForm];
    int n = Utf8Encode(cp, bytes);
    for (int i = 0; i < n; i++) {
        KeyStroke k{bytes[i], 0, 0, 0};
        PushKey(out, k);
    }
}

void PushChar(Out& out, uint8_t ch, uint8_t mods) {
    KeyStroke k;
    if (KeyStrokeOfChar(ch, mods, &k) == 0) PushKey(out, k);
}

// How a keypad key of the terminal becomes a PC keystroke.
enum KeypadForm : uint8_t {
    KeypadNamed,  // the PC key of that name, with the modifiers
    KeypadDigit,  // NumLock on: the digit; with Shift the navigation key
    KeypadPoint,  // the decimal point: "." (scan of keypad Del), with Shift too
};

// A keypad key with NumLock on: the digit (or "."), or with Shift the
// navigation key, as the BIOS gives them. Shift with the decimal point
// stays "." with Shift, which is the key table's Shift+keypad Del (a
// navigation Del with Shift is a code nothing binds).
void PushKeypadDigit(Out& out, const char* name, KeypadForm form, uint8_t mods) {
    const PcKey* key = PcKeyByName(name);
    if (!key) return;
    KeyStroke k;
    if (mods & (KbdCtrl | KbdAlt)) {
        if (KeyStrokeOfKey(key, mods, &k) == 0) PushKey(out, k);
        return;
    }
    uint16_t word = (mods & KbdShift) && form == KeypadDigit ? key->plain : key->shift;
    k.ascii = uint8_t(word & 0xFF);
    k.scan = uint8_t(word >> 8);
    k.modifiers = mods;
    k.pasted = 0;
    PushKey(out, k);
}

void PushPasted(Out& out, uint8_t ascii, uint8_t scan) {
    KeyStroke k{ascii, scan, 0, 1};
    PushKey(out, k);
}

// xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta in
// xterm, 32 Meta in kitty; both Metas count as Alt).
// -1 for a value no terminal sends.
int ModifiersOf(long param) {
    if (param < 1) param = 1;
    long bits = param - 1;
    if (bits > 255) return -1;
    uint8_t mods = 0;
    if (bits & 1) mods |= KbdLeftShift;
    if (bits & (2 | 8 | 32)) mods |= KbdAlt;
    if (bits & 4) mods |= KbdCtrl;
    return mods;
}

// Final letters of CSI 1;m X and SS3 X.
struct LetterKey {
    uint8_t final;
    const char* name;
};
const LetterKey kLetterKeys[] = {
    {'A', "Grey Up"},   {'B', "Grey Down"}, {'C', "Grey Right"}, {'D', "Grey Left"},
    {'H', "Grey Home"}, {'F', "Grey End"},  {'E', "Keypad 5"},   {'P', "F1"},
    {'Q', "F2"},        {'R', "F3"},        {'S', "F4"},
};

// Numbers of CSI n;m ~.
struct TildeKey {
    uint8_t number;
    const char* name;
};
const TildeKey kTildeKeys[] = {
    {1, "Grey Home"}, {2, "Grey Ins"},  {3, "Grey Del"}, {4, "Grey End"}, {5, "Grey PgUp"},
    {6, "Grey PgDn"}, {7, "Grey Home"}, {8, "Grey End"}, {11, "F1"},      {12, "F2"},
    {13, "F3"},       {14, "F4"},       {15, "F5"},      {17, "F6"},      {18, "F7"},
    {19, "F8"},       {20, "F9"},       {21, "F10"},     {23, "F11"},     {24, "F12"},
};

// Keypad keys in application keypad mode (SS3 x) and in the kitty protocol
// (codes from 57399 on). form: whether the key gives its NumLock-on
// character.
struct KeypadKey {
    uint8_t ss3;       // SS3 final, or 0
    const char* name;  // the PC key
    KeypadForm form;
    uint8_t typed;  // or a typed character for keys a PC keypad lacks
};
const KeypadKey kKittyKeypad[] = {
    {'p', "Ins", KeypadDigit, 0},      {'q', "End", KeypadDigit, 0},
    {'r', "Down", KeypadDigit, 0},     {'s', "PgDn", KeypadDigit, 0},
    {'t', "Left", KeypadDigit, 0},     {'u', "Keypad 5", KeypadDigit, 0},
    {'v', "Right", KeypadDigit, 0},    {'w', "Home", KeypadDigit, 0},
    {'x', "Up", KeypadDigit, 0},       {'y', "PgUp", KeypadDigit, 0},
    {'n', "Del", KeypadPoint, 0},      {'o', "Keypad /", KeypadNamed, 0},
    {'j', "Keypad *", KeypadNamed, 0}, {'m', "Keypad -", KeypadNamed, 0},
    {'k', "Keypad +", KeypadNamed, 0}, {'M', "Keypad Enter", KeypadNamed, 0},
    {'X', nullptr, KeypadNamed, '='},  {'l', nullptr, KeypadNamed, ','},
    {0, "Left", KeypadNamed, 0},       {0, "Right", KeypadNamed, 0},
    {0, "Up", KeypadNamed, 0},         {0, "Down", KeypadNamed, 0},
    {0, "PgUp", KeypadNamed, 0},       {0, "PgDn", KeypadNamed, 0},
    {0, "Home", KeypadNamed, 0},       {0, "End", KeypadNamed, 0},
    {0, "Ins", KeypadNamed, 0},        {0, "Del", KeypadNamed, 0},
    {0, "Keypad 5", KeypadNamed, 0},
};
constexpr long kKittyKeypadFirst = 57399;
constexpr long kKittyPrivateFirst = 57344;

// A keypad key that types a character keeps it with Shift, as keypad + and
// keypad * do ("=" with Shift is no "+"); Ctrl and Alt make the combination
// of the typing key with that character.
void PushKeypadTyped(Out& out, uint8_t ch, uint8_t mods) {
    KeyStroke k;
    if (mods & (KbdCtrl | KbdAlt)) {
        PushChar(out, ch, mods);
    } else if (KeyStrokeForChar(ch, &k) == 0) {
        k.modifiers = mods;
        PushKey(out, k);
    }
}

void PushKeypad(Out& out, const KeypadKey& k, uint8_t mods) {
    if (k.typed) PushKeypadTyped(out, k.typed, mods);
    else if (k.form != KeypadNamed) PushKeypadDigit(out, k.name, k.form, mods);
    else PushNamed(out, k.name, mods);
}

// A key given by its code point (CSI k;m u, CSI 27;m;k ~).
void PushCodePoint(Out& out, long code, uint8_t mods) {
    if (code >= kKittyKeypadFirst && code < kKittyKeypadFirst + long(sizeof kKittyKeypad / sizeof kKittyKeypad[0])) {
        PushKeypad(out, kKittyKeypad[code - kKittyKeypadFirst], mods);
        return;
    }
    if (code >= kKittyPrivateFirst) return;  // modifier keys, F13 and up, media keys
    if (code < 0x80) {
        PushChar(out, uint8_t(code), mods);
        return;
    }
    if (code > UnicodeLast || (code >= 0xD800 && code <= 0xDFFF)) return;  // not a character
    PushUtf8(out, uint32_t(code));
}

struct Params {
    long value[kMaxParams][kMaxSub];  // -1: missing
    int count;
    uint8_t prefix;  // '<', '=', '>', '?' or 0
};

// Splits "<1;2:3;4" into parameters; -1 when it is not a well-formed list.
int SplitParams(const uint8_t* seq, int length, Params* p) {
    for (int i = 0; i < kMaxParams; ++i)
        for (int j = 0; j < kMaxSub; ++j) p->value[i][j] = -1;
    p->count = 0;
    p->prefix = 0;
    int i = 0;
    if (length > 0 && seq[0] >= 0x3C && seq[0] <= 0x3F) p->prefix = seq[i++];
    if (i == length) return 0;
    int param = 0, sub = 0;
    p->count = 1;
    for (; i < length; ++i) {
        uint8_t c = seq[i];
        if (c >= '0' && c <= '9') {
            long& v = p->value[param][sub];
            v = (v < 0 ? 0 : v) * 10 + (c - '0');
            if (v > kMaxNumber) return -1;
        } else if (c == ';') {
            if (++param >= kMaxParams) return -1;
            sub = 0;
            p->count = param + 1;
        } else if (c == ':') {
            if (++sub >= kMaxSub) return -1;
        } else {
            return -1;  // intermediates and stray prefixes: no key of ours
        }
    }
    return 0;
}

long Param(const Params& p, int i, long missing) {
    return (i < p.count && p.value[i][0] >= 0) ? p.value[i][0] : missing;
}

void PushMouseReport(KeyParser* parser, Out& out, long b, long x, long y, int release) {
    if (x < 1 || y < 1) return;
    MouseReport r{};
    r.row = int(y - 1);
    r.column = int(x - 1);
    if (b & 4) r.modifiers |= KbdLeftShift;
    if (b & 8) r.modifiers |= KbdAlt;
    if (b & 16) r.modifiers |= KbdCtrl;
    if (b & 128) return;  // buttons 8 and up
    int low = int(b & 3);
    if (b & 64) {
        if (low > 1) return;  // horizontal wheel
        r.wheel = low == 0 ? -1 : 1;
        r.buttons = parser->buttons;
        PushMouse(out, r);
        return;
    }
    static const uint8_t kBit[4] = {1, 4, 2, 0};  // left, middle, right, none
    uint8_t bit = kBit[low];
    if (low == 3) parser->buttons = 0;  // no button (motion) or X10 release
    else if (release) parser->buttons = uint8_t(parser->buttons & ~bit);
    else parser->buttons = uint8_t(parser->buttons | bit);
    r.buttons = parser->buttons;
    PushMouse(out, r);
}

void DecodeCsi(KeyParser* parser, uint8_t final, Out& out) {
    Params p;
    if (SplitParams(parser->seq, parser->length, &p) != 0) return;
    if (p.prefix == '<') {
        if ((final == 'M' || final == 'm') && p.count == 3)
            PushMouseReport(parser, out, Param(p, 0, -1), Param(p, 1, 0), Param(p, 2, 0), final == 'm');
        return;
    }
    if (p.prefix) return;  // replies to queries we make none of
    int mods = ModifiersOf(Param(p, 1, 1));
    if (mods < 0) return;
    if (parser->altPrefix) mods |= KbdAlt;
    if (final == '~') {
        long n = Param(p, 0, -1);
        if (n == 200) {
            parser->inPaste = 1;
            parser->pasteCR = 0;
            PushKind(out, KeyEventPasteStart);
        } else if (n == 27) {
            PushCodePoint(out, Param(p, 2, -1), uint8_t(mods));
        } else {
            for (const TildeKey& t : kTildeKeys)
                if (t.number == n) PushNamed(out, t.name, uint8_t(mods));
        }
        return;
    }
    if (final == 'u') {
        if (p.count >= 2 && p.value[1][1] == 3) return;  // key release
        PushCodePoint(out, Param(p, 0, -1), uint8_t(mods));
        return;
    }
    if (final == 'Z') {
        PushNamed(out, "Tab", uint8_t(mods | KbdLeftShift));
        return;
    }
    // rxvt: CSI n $ / ^ / @ are CSI n ~ with Shift, Ctrl, both; CSI a-d
    // the arrows with Shift.
    if (final == '$' || final == '^' || final == '@') {
        if (p.count != 1) return;
        uint8_t add = final == '$'   ? uint8_t(KbdLeftShift)
                      : final == '^' ? uint8_t(KbdCtrl)
                                     : uint8_t(KbdCtrl | KbdLeftShift);
        for (const TildeKey& t : kTildeKeys)
            if (t.number == Param(p, 0, -1)) PushNamed(out, t.name, uint8_t(mods | add));
        return;
    }
    if (final >= 'a' && final <= 'd' && p.count == 0) {
        PushNamed(out, kLetterKeys[final - 'a'].name, uint8_t(mods | KbdLeftShift));
        return;
    }
    for (const LetterKey& l : kLetterKeys)
        if (l.final == final) PushNamed(out, l.name, uint8_t(mods));
}

void DecodeSs3(KeyParser* parser, uint8_t final, Out& out) {
    long m = -1;
    for (int i = 0; i < parser->length; ++i) {
        if (parser->seq[i] < '0' || parser->seq[i] > '9') return;
        m = (m < 0 ? 0 : m) * 10 + (parser->seq[i] - '0');
    }
    int mods = ModifiersOf(m);
    if (mods < 0) return;
    if (parser->altPrefix) mods |= KbdAlt;
    for (const LetterKey& l : kLetterKeys)
        if (l.final == final) {
            PushNamed(out, l.name, uint8_t(mods));
            return;
        }
    if (final >= 'a' && final <= 'd') {  // rxvt: the arrows with Ctrl
        PushNamed(out, kLetterKeys[final - 'a'].name, uint8_t(mods | KbdCtrl));
        return;
    }
    for (const KeypadKey& k : kKittyKeypad)
        if (k.ss3 && k.ss3 == final) {
            PushKeypad(out, k, uint8_t(mods));
            return;
        }
}

void DecodeUtf8(KeyParser* parser, Out& out) {
    uint32_t cp = parser->utf8Code;
    int n = parser->utf8Have;
    static const uint32_t kMin[4] = {0, Utf8TwoByteLeast, Utf8ThreeByteLeast, Utf8FourByteLeast};
    if (n < 1 || n > 3 || cp < kMin[n] || cp > UnicodeLast || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    PushUtf8(out, cp);
}

void Ground(KeyParser* parser, uint8_t b, Out& out);

// Inside a paste: bytes as they stand, line ends as one Enter each, until
// ESC [ 2 0 1 ~.
void PasteByte(KeyParser* parser, uint8_t b, Out& out) {
    if (parser->state == StatePasteEsc) {
        int len = parser->length;
        if (len < int(sizeof kPasteEnd) - 1 && b == uint8_t(kPasteEnd[len])) {
            parser->seq[parser->length++] = b;
            if (parser->length == sizeof kPasteEnd - 1) {
                parser->inPaste = 0;
                parser->state = StateGround;
                parser->length = 0;
                PushKind(out, KeyEventPasteEnd);
            }
            return;
        }
        // Not the end: the ESC and what followed were pasted bytes.
        parser->state = StateGround;
        PushPasted(out, 0x1B, 0);
        for (int i = 0; i < len; ++i) PushPasted(out, parser->seq[i], 0);
        parser->length = 0;
        parser->pasteCR = 0;
    }
    if (b == 0x1B) {
        parser->state = StatePasteEsc;
        parser->length = 0;
        return;
    }
    if (b == '\n' && parser->pasteCR) {
        parser->pasteCR = 0;
        return;
    }
    parser->pasteCR = b == '\r';
    if (b == '\r' || b == '\n') PushPasted(out, 0x0D, 0x1C);
    else PushPasted(out, b, 0);
}

void Ground(KeyParser* parser, uint8_t b, Out& out) {
    if (parser->inPaste) {
        PasteByte(parser, b, out);
        return;
    }
    parser->state = StateGround;
    parser->length = 0;
    parser->altPrefix = 0;
    if (b == 0x1B) {
        parser->state = StateEsc;
        return;
    }
    if (b < 0x80) {
        PushChar(out, b, 0);
        return;
    }
    int need = (b >= 0xC2 && b <= 0xDF) ? 1 : (b >= 0xE0 && b <= 0xEF) ? 2 : (b >= 0xF0 && b <= 0xF4) ? 3 : 0;
    if (!need) return;  // not a UTF-8 lead byte: dropped
    parser->state = StateUtf8;
    parser->utf8Need = uint8_t(need);
    parser->utf8Have = uint8_t(need);
    parser->utf8Code = b & (0x3F >> need);
}

}  // namespace

void KeyParserInit(KeyParser* parser) { std::memset(parser, 0, sizeof *parser); }

// Inside a paste nothing is flushed, so nothing there waits on the clock.
int KeyParsePending(const KeyParser* parser) { return !parser->inPaste && parser->state != StateGround; }

int KeyParseByte(KeyParser* parser, uint8_t b, KeyEvent* events) {
    Out out{events, 0};
    switch (parser->state) {
        case StateGround:
        case StatePasteEsc: Ground(parser, b, out); break;
        case StateEsc:
            if (b == '[') {
                parser->state = StateCsi;
                parser->length = 0;
                break;
            }
            if (b == 'O') {
                parser->state = StateSs3;
                parser->length = 0;
                break;
            }
            if (b == 0x1B) {
                // ESC ESC: the first may be Alt for a sequence that follows;
                // a third ESC shows the first was a lone Esc.
                if (parser->altPrefix) PushNamed(out, "Esc", 0);
                parser->altPrefix = 1;
                break;
            }
            if (parser->altPrefix) PushNamed(out, "Esc", 0);
            if (b >= 0x80) {
                PushNamed(out, "Esc", 0);
                Ground(parser, b, out);
                break;
            }
            parser->state = StateGround;
            parser->altPrefix = 0;
            PushChar(out, b, KbdAlt);
            break;
        case StateCsi:
            if (b == '[' && parser->length == 0) {
                parser->state = StateLinuxFn;
                break;
            }
            if (b == '$' && parser->length > 0 && parser->seq[0] >= '0' && parser->seq[0] <= '9') {
                parser->state = StateGround;  // rxvt's Shift form ends in '$'
                DecodeCsi(parser, b, out);
                parser->length = 0;
                parser->altPrefix = 0;
                break;
            }
            if (b >= 0x20 && b <= 0x3F) {
                if (parser->length >= KeyParseMaxSequence) parser->state = StateDiscard;
                else parser->seq[parser->length++] = b;
            } else if (b >= 0x40 && b <= 0x7E) {
                if (b == 'M' && parser->length == 0) {
                    parser->state = StateX10;
                    parser->altPrefix = 0;
                    break;
                }
                parser->state = StateGround;
                DecodeCsi(parser, b, out);
                parser->length = 0;
                parser->altPrefix = 0;
            } else {
                Ground(parser, b, out);  // broken off: the sequence is dropped
            }
            break;
        case StateDiscard:
            if (b >= 0x20 && b <= 0x3F) break;
            if (b >= 0x40 && b <= 0x7E) {
                parser->state = StateGround;
                parser->length = 0;
                parser->altPrefix = 0;
                break;
            }
            Ground(parser, b, out);
            break;
        case StateSs3:
            if (b >= '0' && b <= '9') {
                if (parser->length >= kMaxSs3) parser->state = StateDiscard;
                else parser->seq[parser->length++] = b;
            } else if (b >= 0x40 && b <= 0x7E) {
                parser->state = StateGround;
                DecodeSs3(parser, b, out);
                parser->length = 0;
                parser->altPrefix = 0;
            } else {
                Ground(parser, b, out);
            }
            break;
        case StateLinuxFn:
            parser->state = StateGround;
            if (b >= 'A' && b <= 'E') {
                static const char* const kLinuxFn[] = {"F1", "F2", "F3", "F4", "F5"};
                PushNamed(out, kLinuxFn[b - 'A'], parser->altPrefix ? KbdAlt : 0);
                parser->altPrefix = 0;
            } else if (b < 0x20 || b > 0x7E) {
                Ground(parser, b, out);
            }
            break;
        case StateX10:
            parser->seq[parser->length++] = b;
            if (parser->length == 3) {
                parser->state = StateGround;
                long cb = long(parser->seq[0]) - 32, cx = long(parser->seq[1]) - 32, cy = long(parser->seq[2]) - 32;
                parser->length = 0;
                if (cb >= 0) PushMouseReport(parser, out, cb, cx, cy, 0);
            }
            break;
        case StateUtf8:
            if ((b & 0xC0) != 0x80) {
                Ground(parser, b, out);  // truncated character: dropped
                break;
            }
            parser->utf8Code = (parser->utf8Code << 6) | (b & 0x3F);
            if (--parser->utf8Need == 0) {
                parser->state = StateGround;
                DecodeUtf8(parser, out);
            }
            break;
        default: Ground(parser, b, out); break;
    }
    return out.count;
}

int KeyParseFlush(KeyParser* parser, KeyEvent* events) {
    Out out{events, 0};
    if (parser->inPaste) return 0;
    uint8_t alt = parser->altPrefix;
    switch (parser->state) {
        case StateEsc:
            PushNamed(out, "Esc", 0);
            if (alt) PushNamed(out, "Esc", 0);
            break;
        case StateCsi:
            if (parser->length == 0) {
                if (alt) PushNamed(out, "Esc", 0);
                PushChar(out, '[', KbdAlt);
            }
            break;
        case StateSs3:
            if (parser->length == 0) {
                if (alt) PushNamed(out, "Esc", 0);
                PushChar(out, 'O', KbdAlt);
            }
            break;
        default: break;
    }
    parser->state = StateGround;
    parser->length = 0;
    parser->altPrefix = 0;
    return out.count;
}
