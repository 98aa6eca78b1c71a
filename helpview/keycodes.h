// The help viewer's key codes, as the BIOS standard keyboard service gives
// them: the character when it is not 0, else ViewerKeyScanBase + the scan
// code.
#pragma once

enum : int {
    ViewerKeyScanBase = 0x100,
    ViewerKeyEsc = 0x1B,
    ViewerKeyEnter = 0x0D,
    ViewerKeyTab = 0x09,
    ViewerKeyBackTab = 0x10F,
    ViewerKeyIndex = 0x144,
    ViewerKeyBack = 0x143,
    ViewerKeyRight = 0x14D,
    ViewerKeyLeft = 0x14B,
    ViewerKeyDown = 0x150,
    ViewerKeyUp = 0x148,
    ViewerKeyPgDn = 0x151,
    ViewerKeyPgUp = 0x149,
    ViewerKeyPlus = 0x2B,
    ViewerKeyMinus = 0x2D,
};
