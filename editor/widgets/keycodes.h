// The KeyCode value space: one 16-bit number per keystroke or mouse event,
// as ReadEvent produces it, and the names of the keys the editor binds or
// tests. Composed keys are named whole (KeyShiftGreyCtrlLeft) so that the
// binding table reads as the keyboard does.
#pragma once
#include <cstdint>

// How a code is composed from the BIOS report.
constexpr uint16_t KeyScanBase = 0x100;   // character 0: 0x100 + scan code
constexpr uint16_t KeyGreyBase = 0x200;   // character 0xE0: 0x200 + scan code
constexpr uint16_t KeyShiftAdd = 0x400;   // Shift held, on codes above 0xFF
// Added to a mouse event with Shift, Ctrl, Alt held.
constexpr uint16_t MouseShiftAdd = 0x80, MouseCtrlAdd = 0x100, MouseAltAdd = 0x200;

// A KeyCode turns into a CommandCode only through TranslateKey.
enum KeyCode : uint16_t {
    // Mouse events; + MouseShiftAdd, MouseCtrlAdd, MouseAltAdd with those keys.
    LeftPress = 0x2000, LeftRelease = 0x2001, LeftDrag = 0x2002,
    RightPress = 0x2003, RightRelease = 0x2004, RightDrag = 0x2005,
    LeftHeld = 0x4000,
    // Left press on the top row, + the cell (column / 10): 0..3 the menu
    // titles, 4..7 the macro buttons.
    TopRowClick = 0x2400,
    FirstMacroButton = 0x2404,
    ScrollBarEvent = 0x2420, DragBelowWindow = 0x2421, DragAboveWindow = 0x2422,
    WheelEvent = 0x2430,
    // A terminal resize, delivered as a keystroke.
    ResizeEvent = 0x01FF,

    // Ctrl with a letter (0x01 .. 0x1A), the codes below 0x20.
    KeyCtrlC = 0x0003, KeyCtrlG = 0x0007, KeyCtrlV = 0x0016, KeyCtrlX = 0x0018,
    // 0x100 + scan code: keys the BIOS reports with character 0 (function keys,
    // Alt combinations, the keypad's navigation keys).
    KeyAltBackspace = 0x010E, KeyShiftTab = 0x010F, KeyAltQ = 0x0110, KeyAltW = 0x0111,
    KeyAltE = 0x0112, KeyAltR = 0x0113, KeyAltT = 0x0114, KeyAltU = 0x0116, KeyAltI = 0x0117,
    KeyAltO = 0x0118, KeyAltP = 0x0119, KeyAltLeftBracket = 0x011A, KeyAltRightBracket = 0x011B,
    KeyAltA = 0x011E, KeyAltS = 0x011F, KeyAltD = 0x0120, KeyAltF = 0x0121, KeyAltG = 0x0122,
    KeyAltH = 0x0123, KeyAltK = 0x0125, KeyAltL = 0x0126, KeyAltX = 0x012D, KeyAltC = 0x012E,
    KeyAltV = 0x012F, KeyAltB = 0x0130, KeyAltM = 0x0132, KeyAltComma = 0x0133,
    KeyAltPeriod = 0x0134, KeyF1 = 0x013B, KeyHome = 0x0147, KeyUp = 0x0148, KeyPgUp = 0x0149,
    KeyAltPadMinus = 0x014A, KeyLeft = 0x014B, KeyPad5 = 0x014C, KeyRight = 0x014D,
    KeyAltPadPlus = 0x014E, KeyEnd = 0x014F, KeyDown = 0x0150, KeyPgDn = 0x0151, KeyIns = 0x0152,
    KeyDel = 0x0153, KeyShiftF1 = 0x0154, KeyShiftF2 = 0x0155, KeyShiftF3 = 0x0156,
    KeyShiftF4 = 0x0157, KeyShiftF5 = 0x0158, KeyShiftF6 = 0x0159, KeyShiftF7 = 0x015A,
    KeyShiftF8 = 0x015B, KeyShiftF9 = 0x015C, KeyShiftF10 = 0x015D, KeyAltF1 = 0x0168,
    KeyAltF2 = 0x0169, KeyAltF3 = 0x016A, KeyAltF4 = 0x016B, KeyAltF5 = 0x016C, KeyAltF6 = 0x016D,
    KeyAltF7 = 0x016E, KeyAltF8 = 0x016F, KeyAltF9 = 0x0170, KeyAltF10 = 0x0171,
    KeyCtrlLeft = 0x0173, KeyCtrlRight = 0x0174, KeyCtrlEnd = 0x0175, KeyCtrlPgDn = 0x0176,
    KeyCtrlHome = 0x0177, KeyAlt1 = 0x0178, KeyAltMinus = 0x0182, KeyAltEquals = 0x0183,
    KeyCtrlPgUp = 0x0184, KeyShiftF11 = 0x0187, KeyShiftF12 = 0x0188, KeyAltF11 = 0x018B,
    KeyAltF12 = 0x018C, KeyCtrlUp = 0x018D, KeyCtrlDown = 0x0191, KeyCtrlDel = 0x0193,
    KeyAltUp = 0x0198, KeyAltPgUp = 0x0199, KeyAltLeft = 0x019B, KeyAltRight = 0x019D,
    KeyAltDown = 0x01A0, KeyAltPgDn = 0x01A1, KeyAltDel = 0x01A3, KeyAltTab = 0x01A5,
    // 0x200 + scan code: the grey navigation block.
    KeyGreyHome = 0x0247, KeyGreyUp = 0x0248, KeyGreyPgUp = 0x0249, KeyGreyLeft = 0x024B,
    KeyGreyRight = 0x024D, KeyGreyEnd = 0x024F, KeyGreyDown = 0x0250, KeyGreyPgDn = 0x0251,
    KeyGreyIns = 0x0252, KeyGreyDel = 0x0253, KeyGreyCtrlLeft = 0x0273, KeyGreyCtrlRight = 0x0274,
    KeyGreyCtrlEnd = 0x0275, KeyGreyCtrlPgDn = 0x0276, KeyGreyCtrlHome = 0x0277,
    KeyGreyCtrlPgUp = 0x0284, KeyGreyCtrlUp = 0x028D, KeyGreyCtrlDown = 0x0291,
    KeyGreyCtrlDel = 0x0293,
    // + 0x400 with Shift held.
    KeyShiftPadDel = 0x042E, KeyShiftAltW = 0x0511, KeyShiftAltR = 0x0513, KeyShiftAltT = 0x0514, KeyShiftAltU = 0x0516, KeyShiftAltE = 0x0512,
    KeyShiftAltO = 0x0518, KeyShiftAltP = 0x0519, KeyShiftAltA = 0x051E, KeyShiftAltS = 0x051F,
    KeyShiftAltD = 0x0520, KeyShiftAltF = 0x0521, KeyShiftAltC = 0x052E, KeyShiftAltV = 0x052F,
    KeyShiftAltB = 0x0530, KeyShiftHome = 0x0547, KeyShiftUp = 0x0548, KeyShiftPgUp = 0x0549,
    KeyShiftLeft = 0x054B, KeyShiftPad5 = 0x054C, KeyShiftRight = 0x054D, KeyShiftEnd = 0x054F,
    KeyShiftDown = 0x0550, KeyShiftPgDn = 0x0551, KeyShiftIns = 0x0552, KeyShiftAltF1 = 0x0568,
    KeyShiftAltF2 = 0x0569, KeyShiftAltF3 = 0x056A, KeyShiftAltF4 = 0x056B, KeyShiftAltF5 = 0x056C,
    KeyShiftAltF6 = 0x056D, KeyShiftAltF7 = 0x056E, KeyShiftAltF8 = 0x056F, KeyShiftAltF9 = 0x0570,
    KeyShiftAltF10 = 0x0571, KeyShiftCtrlLeft = 0x0573, KeyShiftCtrlRight = 0x0574,
    KeyShiftCtrlEnd = 0x0575, KeyShiftCtrlHome = 0x0577, KeyShiftAlt1 = 0x0578,
    KeyShiftAlt2 = 0x0579, KeyShiftAlt3 = 0x057A, KeyShiftAlt4 = 0x057B, KeyShiftAlt5 = 0x057C,
    KeyShiftAlt6 = 0x057D, KeyShiftAlt7 = 0x057E, KeyShiftAlt8 = 0x057F, KeyShiftAlt9 = 0x0580,
    KeyShiftAltF11 = 0x058B, KeyShiftAltF12 = 0x058C, KeyShiftCtrlUp = 0x058D,
    KeyShiftCtrlDown = 0x0591, KeyShiftGreyHome = 0x0647, KeyShiftGreyUp = 0x0648,
    KeyShiftGreyPgUp = 0x0649, KeyShiftGreyLeft = 0x064B, KeyShiftGreyRight = 0x064D,
    KeyShiftGreyEnd = 0x064F, KeyShiftGreyDown = 0x0650, KeyShiftGreyPgDn = 0x0651,
    KeyShiftGreyDel = 0x0653, KeyShiftGreyCtrlLeft = 0x0673, KeyShiftGreyCtrlRight = 0x0674,
    KeyShiftGreyCtrlEnd = 0x0675, KeyShiftGreyCtrlHome = 0x0677, KeyShiftGreyCtrlUp = 0x068D,
    KeyShiftGreyCtrlDown = 0x0691,
    // The keys the BIOS reports as characters, told apart by their scan code;
    // + 0x400 with Shift held.
    KeyBackspace = 0x1008, KeyTab = 0x1009, KeyCtrlEnter = 0x100A, KeyEnter = 0x100D,
    KeyPadPlus = 0x1010, KeyPadMinus = 0x1011, KeyPadStar = 0x1012, KeyPadSlash = 0x1013,
    KeyPadEnter = 0x1014, KeyEsc = 0x101B, KeyShiftPadPlus = 0x1410, KeyShiftPadMinus = 0x1411,
    KeyShiftPadEnter = 0x1414,
};
