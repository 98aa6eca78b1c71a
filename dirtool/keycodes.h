// The directory tool's event codes: a key is its character when that is
// not 0 (nor 0xE0), else DirKeyScanBase + the BIOS scan code; mouse clicks
// on the listing come as row events beyond the keys.
#pragma once
#include <cstdint>

enum : uint16_t {
    DirKeyScanBase = 0x100,
    DirKeyCtrlEnter = 0x0A,
    DirKeyEnter = 0x0D,
    DirKeyEsc = 0x1B,
    DirKeyAltEnter = 0x11C,
    DirKeyAltPadEnter = 0x1A6,
    DirKeyF1 = 0x13B,
    DirKeyF2 = 0x13C,
    DirKeyF3 = 0x13D,
    DirKeyF4 = 0x13E,
    DirKeyF5 = 0x13F,
    DirKeyF6 = 0x140,
    DirKeyF7 = 0x141,
    DirKeyF8 = 0x142,
    DirKeyF9 = 0x143,
    DirKeyF10 = 0x144,
    DirKeyHome = 0x147,
    DirKeyUp = 0x148,
    DirKeyPgUp = 0x149,
    DirKeyEnd = 0x14F,
    DirKeyDown = 0x150,
    DirKeyPgDn = 0x151,
    DirKeyAltF1 = 0x168,
    DirKeyAltF2 = 0x169,
    DirKeyAltF3 = 0x16A,
    DirKeyAltF4 = 0x16B,
    DirKeyAltF5 = 0x16C,
    DirKeyAltF6 = 0x16D,
    DirKeyAltF7 = 0x16E,
    DirKeyAltF8 = 0x16F,
    DirKeyAltF9 = 0x170,
    DirKeyAltF10 = 0x171,
};

// Event codes beyond the keys' own.
enum : uint16_t {
    EventNone = 0,          // a click without a meaning
    EventLeftRow = 0x400,   // + n: left click on listing row n + 1
    EventRightRow = 0x800,  // + n: right click on listing row n + 1
};
