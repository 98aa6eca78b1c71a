// The PC key table of keynames.h and the key-name parser.
//
// Words are scan << 8 | character, as INT 16h AH=10h returns them in AX.
// Shift on a grey navigation key reports the plain keystroke (the layer
// adds the Shift flag); Shift on a keypad navigation key with NumLock off
// gives the digit, as a PC does. Alt with a keypad navigation key enters a
// character code by number on a PC and so gives no keystroke; the name
// "Alt+Up" therefore means the grey Up, the only Up that has one.
#include "common/platform/keynames.h"

#include <cstring>

namespace {

#define LETTER(c, scan) \
    { #c, nullptr, 1, (scan) << 8 | ((#c)[0] + 32), (scan) << 8 | (#c)[0], (scan) << 8 | ((#c)[0] - 64), (scan) << 8 }

const PcKey kKeys[] = {
    // The typing block.
    {"Esc", "Escape", 1, 0x011B, 0x011B, 0x011B, 0x0100},
    {"1", nullptr, 1, 0x0231, 0x0221, 0, 0x7800},
    {"2", nullptr, 1, 0x0332, 0x0340, 0x0300, 0x7900},
    {"3", nullptr, 1, 0x0433, 0x0423, 0, 0x7A00},
    {"4", nullptr, 1, 0x0534, 0x0524, 0, 0x7B00},
    {"5", nullptr, 1, 0x0635, 0x0625, 0, 0x7C00},
    {"6", nullptr, 1, 0x0736, 0x075E, 0x071E, 0x7D00},
    {"7", nullptr, 1, 0x0837, 0x0826, 0, 0x7E00},
    {"8", nullptr, 1, 0x0938, 0x092A, 0, 0x7F00},
    {"9", nullptr, 1, 0x0A39, 0x0A28, 0, 0x8000},
    {"0", nullptr, 1, 0x0B30, 0x0B29, 0, 0x8100},
    {"-", nullptr, 1, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {"=", nullptr, 1, 0x0D3D, 0x0D2B, 0, 0x8300},
    {"Backspace", "BS", 1, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {"Tab", nullptr, 1, 0x0F09, 0x0F00, 0x9400, 0xA500},
    LETTER(Q, 0x10),
    LETTER(W, 0x11),
    LETTER(E, 0x12),
    LETTER(R, 0x13),
    LETTER(T, 0x14),
    LETTER(Y, 0x15),
    LETTER(U, 0x16),
    LETTER(I, 0x17),
    LETTER(O, 0x18),
    LETTER(P, 0x19),
    {"[", nullptr, 1, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},
    {"]", nullptr, 1, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},
    {"Enter", "Return", 1, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    LETTER(A, 0x1E),
    LETTER(S, 0x1F),
    LETTER(D, 0x20),
    LETTER(F, 0x21),
    LETTER(G, 0x22),
    LETTER(H, 0x23),
    LETTER(J, 0x24),
    LETTER(K, 0x25),
    LETTER(L, 0x26),
    {";", nullptr, 1, 0x273B, 0x273A, 0, 0x2700},
    {"'", nullptr, 1, 0x2827, 0x2822, 0, 0x2800},
    {"`", nullptr, 1, 0x2960, 0x297E, 0, 0x2900},
    {"\\", nullptr, 1, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},
    LETTER(Z, 0x2C),
    LETTER(X, 0x2D),
    LETTER(C, 0x2E),
    LETTER(V, 0x2F),
    LETTER(B, 0x30),
    LETTER(N, 0x31),
    LETTER(M, 0x32),
    {",", nullptr, 1, 0x332C, 0x333C, 0, 0x3300},
    {".", nullptr, 1, 0x342E, 0x343E, 0, 0x3400},
    {"/", nullptr, 1, 0x352F, 0x353F, 0, 0x3500},
    {"Space", nullptr, 1, 0x3920, 0x3920, 0x3920, 0x3920},
    // Function keys.
    {"F1", nullptr, 0, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {"F2", nullptr, 0, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {"F3", nullptr, 0, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {"F4", nullptr, 0, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {"F5", nullptr, 0, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {"F6", nullptr, 0, 0x4000, 0x5900, 0x6300, 0x6D00},
    {"F7", nullptr, 0, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {"F8", nullptr, 0, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {"F9", nullptr, 0, 0x4300, 0x5C00, 0x6600, 0x7000},
    {"F10", nullptr, 0, 0x4400, 0x5D00, 0x6700, 0x7100},
    {"F11", nullptr, 0, 0x8500, 0x8700, 0x8900, 0x8B00},
    {"F12", nullptr, 0, 0x8600, 0x8800, 0x8A00, 0x8C00},
    // The numeric keypad, NumLock off.
    {"Home", "Keypad 7", 0, 0x4700, 0x4737, 0x7700, 0x9700},
    {"Up", "Keypad 8", 0, 0x4800, 0x4838, 0x8D00, 0x9800},
    {"PgUp", "Keypad 9", 0, 0x4900, 0x4939, 0x8400, 0x9900},
    {"Keypad -", nullptr, 0, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {"Left", "Keypad 4", 0, 0x4B00, 0x4B34, 0x7300, 0x9B00},
    {"Keypad 5", "Center", 0, 0x4C00, 0x4C35, 0x8F00, 0},
    {"Right", "Keypad 6", 0, 0x4D00, 0x4D36, 0x7400, 0x9D00},
    {"Keypad +", nullptr, 0, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {"End", "Keypad 1", 0, 0x4F00, 0x4F31, 0x7500, 0x9F00},
    {"Down", "Keypad 2", 0, 0x5000, 0x5032, 0x9100, 0xA000},
    {"PgDn", "Keypad 3", 0, 0x5100, 0x5133, 0x7600, 0xA100},
    {"Ins", "Keypad 0", 0, 0x5200, 0x5230, 0x9200, 0xA200},
    {"Del", "Keypad Del", 0, 0x5300, 0x532E, 0x9300, 0xA300},
    {"Keypad *", nullptr, 0, 0x372A, 0x372A, 0x9600, 0x3700},
    {"Keypad /", nullptr, 0, 0xE02F, 0xE02F, 0x9500, 0xA400},
    {"Keypad Enter", nullptr, 0, 0xE00D, 0xE00D, 0xE00A, 0xA600},
    // The grey navigation block.
    {"Grey Home", nullptr, 0, 0x47E0, 0x47E0, 0x77E0, 0x9700},
    {"Grey Up", nullptr, 0, 0x48E0, 0x48E0, 0x8DE0, 0x9800},
    {"Grey PgUp", nullptr, 0, 0x49E0, 0x49E0, 0x84E0, 0x9900},
    {"Grey Left", nullptr, 0, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    {"Grey Right", nullptr, 0, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00},
    {"Grey End", nullptr, 0, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    {"Grey Down", nullptr, 0, 0x50E0, 0x50E0, 0x91E0, 0xA000},
    {"Grey PgDn", nullptr, 0, 0x51E0, 0x51E0, 0x76E0, 0xA100},
    {"Grey Ins", nullptr, 0, 0x52E0, 0x52E0, 0x92E0, 0xA200},
    {"Grey Del", nullptr, 0, 0x53E0, 0x53E0, 0x93E0, 0xA300},
};
#undef LETTER

constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);
// Longest key name accepted, modifiers stripped.
constexpr int kMaxKeyName = 32;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

int SameName(const char* a, const char* b) {
    if (!a || !b) return 0;
    while (*a && *b) {
        if (Lower(*a) != Lower(*b)) return 0;
        ++a;
        ++b;
    }
    return *a == *b;
}

// Strips a case-insensitive prefix; returns the rest or null.
const char* StripPrefix(const char* s, const char* prefix) {
    while (*prefix) {
        if (Lower(*s) != Lower(*prefix)) return nullptr;
        ++s;
        ++prefix;
    }
    return s;
}

void SetWord(uint16_t word, uint8_t modifiers, KeyStroke* out) {
    out->ascii = uint8_t(word & 0xFF);
    out->scan = uint8_t(word >> 8);
    out->modifiers = modifiers;
    out->pasted = 0;
}

}  // namespace

const PcKey* PcKeyTable() { return kKeys; }
int PcKeyCount() { return kKeyCount; }

const PcKey* PcKeyByName(const char* name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (SameName(kKeys[i].name, name) || SameName(kKeys[i].alias, name)) return &kKeys[i];
    return nullptr;
}

int KeyStrokeOfKey(const PcKey* key, uint8_t modifiers, KeyStroke* out) {
    if (!key || !out) return -1;
    uint16_t word = key->plain;
    if (modifiers & KbdAlt) word = key->alt;
    else if (modifiers & KbdCtrl) word = key->ctrl;
    else if (modifiers & KbdShift) word = key->shift;
    if (word == 0) return -1;
    SetWord(word, modifiers, out);
    return 0;
}

int KeyStrokeForChar(uint8_t ch, KeyStroke* out) {
    if (!out) return -1;
    SetWord(ch, 0, out);
    if (ch == 0 || ch >= 0x7F) return -1;
    for (int i = 0; i < kKeyCount; ++i) {
        const PcKey& k = kKeys[i];
        if (!k.typing) continue;
        if ((k.plain & 0xFF) == ch) {
            SetWord(k.plain, 0, out);
            return 0;
        }
        if ((k.shift & 0xFF) == ch && k.shift != k.plain) {
            SetWord(k.shift, KbdLeftShift, out);
            return 0;
        }
    }
    // Control characters: the Ctrl keystroke of a letter or symbol key
    // (Tab, Enter, Esc and Backspace give theirs plain, found above; LF is
    // Ctrl+J, not Ctrl+Enter).
    for (int i = 0; i < kKeyCount; ++i) {
        const PcKey& k = kKeys[i];
        if (k.typing && k.name[1] == 0 && k.ctrl && (k.ctrl & 0xFF) == ch) {
            SetWord(k.ctrl, KbdCtrl, out);
            return 0;
        }
    }
    return -1;
}

int KeyStrokeOfChar(uint8_t ch, uint8_t modifiers, KeyStroke* out) {
    if (!out) return -1;
    KeyStroke typed;
    if (ch == 0x7F) ch = 0x08;
    if (ch == 0x00) {
        // NUL is Ctrl+2 (Ctrl+Space on a terminal).
        typed.scan = 0x03;
        typed.modifiers = KbdCtrl;
    } else if (KeyStrokeForChar(ch, &typed) != 0) {
        return -1;
    }
    const PcKey* key = nullptr;
    for (int i = 0; i < kKeyCount && !key; ++i)
        if (kKeys[i].typing && (kKeys[i].plain >> 8) == typed.scan) key = &kKeys[i];
    return KeyStrokeOfKey(key, uint8_t(modifiers | typed.modifiers), out);
}

int KeyStrokeFromName(const char* name, KeyStroke* out) {
    if (!name || !out) return -1;
    uint8_t mods = 0;
    int grey = 0;
    const char* s = name;
    // Modifiers (and a "Grey" written before them) in any order; a lone
    // "+" or "-" after them is the key itself.
    for (;;) {
        const char* rest;
        if (!s[0] || !s[1]) break;
        if ((rest = StripPrefix(s, "shift+")) && *rest) {
            mods |= KbdLeftShift;
            s = rest;
            continue;
        }
        if ((rest = StripPrefix(s, "ctrl+")) && *rest) {
            mods |= KbdCtrl;
            s = rest;
            continue;
        }
        if ((rest = StripPrefix(s, "alt+")) && *rest) {
            mods |= KbdAlt;
            s = rest;
            continue;
        }
        if ((rest = StripPrefix(s, "grey ")) && *rest &&
            (StripPrefix(rest, "shift+") || StripPrefix(rest, "ctrl+") || StripPrefix(rest, "alt+"))) {
            grey = 1;
            s = rest;
            continue;
        }
        break;
    }
    if (!*s) return -1;
    if (!s[1]) {
        // One character. Without modifiers it is typed as it stands; with
        // them a letter names its key whatever its case.
        uint8_t ch = uint8_t(s[0]);
        if (ch < 0x20 || ch >= 0x7F || grey) return -1;
        if (mods == 0) return KeyStrokeForChar(ch, out);
        if (ch >= 'A' && ch <= 'Z') ch = uint8_t(ch + 32);
        return KeyStrokeOfChar(ch, mods, out);
    }
    char full[kMaxKeyName + 8];
    int n = 0;
    if (grey) {
        std::memcpy(full, "grey ", 5);
        n = 5;
    }
    for (; *s; ++s) {
        if (n >= int(sizeof full) - 1) return -1;
        full[n++] = *s;
    }
    full[n] = 0;
    return KeyStrokeOfKey(PcKeyByName(full), mods, out);
}
