// The terminal input parser, from tables of byte strings: each string is
// fed byte by byte, then a flush (time passed), and the events are written
// as text: "00/4d CS" is character 0, scan 4D with Ctrl and Shift; "p"
// marks a pasted byte; "mouse r,c b=N w=N" a mouse report.
#include <gtest/gtest.h>

#include <string>

#include "common/platform/keyparse.h"

namespace {

std::string EventText(const KeyEvent& e) {
    char buf[64];
    switch (e.kind) {
        case KeyEventKey:
            std::snprintf(buf, sizeof buf, "%02x/%02x%s%s%s%s%s", e.key.ascii, e.key.scan,
                          (e.key.modifiers & (KbdCtrl | KbdAlt | KbdShift | 0x80)) || e.key.pasted ? " " : "",
                          e.key.modifiers & KbdCtrl ? "C" : "", e.key.modifiers & KbdAlt ? "A" : "",
                          e.key.modifiers & KbdShift ? "S" : "", e.key.pasted ? "p" : "");
            return buf;
        case KeyEventMouse:
            std::snprintf(buf, sizeof buf, "mouse %d,%d b=%d w=%d%s%s%s%s", e.mouse.row, e.mouse.column,
                          e.mouse.buttons, e.mouse.wheel, e.mouse.modifiers ? " " : "",
                          e.mouse.modifiers & KbdCtrl ? "C" : "", e.mouse.modifiers & KbdAlt ? "A" : "",
                          e.mouse.modifiers & KbdShift ? "S" : "");
            return buf;
        case KeyEventPasteStart: return "[paste";
        case KeyEventPasteEnd: return "paste]";
    }
    return "?";
}

std::string Decode(const std::string& bytes, bool flush = true) {
    KeyParser p;
    KeyParserInit(&p);
    std::string text;
    KeyEvent ev[KeyParseMaxEvents];
    auto add = [&](int n) {
        for (int i = 0; i < n; ++i) text += (text.empty() ? "" : ", ") + EventText(ev[i]);
    };
    for (unsigned char c : bytes) add(KeyParseByte(&p, c, ev));
    if (flush) add(KeyParseFlush(&p, ev));
    return text;
}

struct Case {
    const char* bytes;
    const char* events;
};

void RunTable(const Case* cases, int n) {
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(Decode(cases[i].bytes), cases[i].events) << "bytes: " << testing::PrintToString(cases[i].bytes);
}

TEST(KeyParse, TypedBytes) {
    const Case cases[] = {
        {"a", "61/1e"},
        {"A", "41/1e S"},
        {"%", "25/06 S"},
        {"+-*/", "2b/0d S, 2d/0c, 2a/09 S, 2f/35"},  // the typing block, not the keypad
        {" ", "20/39"},
        {"\x7f", "08/0e"},
        {"\x08", "08/0e"},
        {"\t", "09/0f"},
        {"\r", "0d/1c"},
        {"\n", "0a/24 C"},
        {"\x01\x1a", "01/1e C, 1a/2c C"},
        {"\x07", "07/22 C"},
        {"\x1c\x1d\x1e\x1f", "1c/2b C, 1d/1b C, 1e/07 C, 1f/0c C"},
        {"\xc3\xa9", "c3/00, a9/00"},  // e acute: its UTF-8 bytes as typed
        {"\xe2\x96\x91", "e2/00, 96/00, 91/00"},
        {"\xf0\x9f\x98\x80", "f0/00, 9f/00, 98/00, 80/00"},
        {"\xe2\x82\xac", "e2/00, 82/00, ac/00"},                     // also with no code page 437 glyph
        {"\xc0\xaf", ""},                                            // overlong form: dropped
        {"\xf0\x9f\x98\x80x", "f0/00, 9f/00, 98/00, 80/00, 78/2d"},  // decoding goes on
        {"\xc3x", "78/2d"},                                          // truncated character
        {"\x80\xbf\xffq", "71/10"},                                  // stray bytes
        {"\xc0\xafq", "71/10"},                                      // overlong form
        {"\xed\xa0\x80q", "71/10"},                                  // surrogate
    };
    RunTable(cases, sizeof cases / sizeof cases[0]);
    // NUL is Ctrl+2 (Ctrl+Space).
    EXPECT_EQ(Decode(std::string("\0", 1)), "00/03 C");
}

TEST(KeyParse, EscapeAndAlt) {
    const Case cases[] = {
        {"\x1b", "1b/01"},
        {"\x1bx", "00/2d A"},
        {"\x1bX", "00/2d AS"},
        {"\x1b"
         "1",
         "00/78 A"},
        {"\x1b!", "00/78 AS"},
        {"\x1b=", "00/83 A"},
        {"\x1b-", "00/82 A"},
        {"\x1b.", "00/34 A"},
        {"\x1b\x7f", "00/0e A"},
        {"\x1b\r", "00/1c A"},
        {"\x1b\t", "00/a5 A"},
        {"\x1b\x01", "00/1e CA"},
        {"\x1b\x1b", "1b/01, 1b/01"},
        {"\x1b\x1bx", "1b/01, 00/2d A"},
        {"\x1b\x1b\x1b", "1b/01, 1b/01, 1b/01"},
        {"\x1b\x1b[", "1b/01, 00/1a A"},
        // ESC before a sequence is Alt with that key.
        {"\x1b\x1bOk", "00/4e A"},
        {"\x1b\x1bOm", "00/4a A"},
        {"\x1b\x1b[A", "00/98 A"},
        {"\x1b\x1b[3~", "00/a3 A"},
        {"\x1b\x1b[1;2A", "00/98 AS"},
        {"\x1b\x1b[99~a", "61/1e"},
        {"\x1b[", "00/1a A"},   // a lone ESC [ is Alt+[
        {"\x1bO", "00/18 AS"},  // ESC O is Shift+Alt+O
        {"\x1b\xc3\xa9", "1b/01, c3/00, a9/00"},
    };
    RunTable(cases, sizeof cases / sizeof cases[0]);
    // Without the flush a lone ESC waits.
    EXPECT_EQ(Decode("\x1b", false), "");
    KeyParser p;
    KeyParserInit(&p);
    KeyEvent ev[KeyParseMaxEvents];
    EXPECT_EQ(KeyParseByte(&p, 0x1b, ev), 0);
    EXPECT_TRUE(KeyParsePending(&p));
    EXPECT_EQ(KeyParseFlush(&p, ev), 1);
    EXPECT_FALSE(KeyParsePending(&p));
    // Inside a paste an ESC waits for the rest with no clock running.
    for (unsigned char c : std::string("\x1b[200~\x1b")) KeyParseByte(&p, c, ev);
    EXPECT_FALSE(KeyParsePending(&p));
    EXPECT_EQ(KeyParseFlush(&p, ev), 0);
    int n = 0;
    for (unsigned char c : std::string("[201~")) n += KeyParseByte(&p, c, ev);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ev[0].kind, KeyEventPasteEnd);
}

TEST(KeyParse, CursorAndFunctionKeys) {
    const Case cases[] = {
        {"\x1b[A", "e0/48"},
        {"\x1b[B", "e0/50"},
        {"\x1b[C", "e0/4d"},
        {"\x1b[D", "e0/4b"},
        {"\x1b[H", "e0/47"},
        {"\x1b[F", "e0/4f"},
        {"\x1bOA", "e0/48"},
        {"\x1bOH", "e0/47"},
        {"\x1b[E", "00/4c"},
        {"\x1bOE", "00/4c"},
        {"\x1b[1;2E", "35/4c S"},
        {"\x1b[1;2C", "e0/4d S"},
        {"\x1b[1;5C", "e0/74 C"},
        {"\x1b[1;6D", "e0/73 CS"},
        {"\x1b[1;3A", "00/98 A"},
        {"\x1b[1;9A", "00/98 A"},  // Meta counts as Alt
        {"\x1b[1;5H", "e0/77 C"},
        {"\x1b[1;5F", "e0/75 C"},
        {"\x1b[2~", "e0/52"},
        {"\x1b[3~", "e0/53"},
        {"\x1b[3;2~", "e0/53 S"},
        {"\x1b[3;5~", "e0/93 C"},
        {"\x1b[3;3~", "00/a3 A"},
        {"\x1b[2;5~", "e0/92 C"},
        {"\x1b[5~", "e0/49"},
        {"\x1b[6;5~", "e0/76 C"},
        {"\x1b[5;5~", "e0/84 C"},
        {"\x1b[5;3~", "00/99 A"},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "e0/47, e0/4f, e0/47, e0/4f"},
        {"\x1bOP", "00/3b"},
        {"\x1bOS", "00/3e"},
        {"\x1b[1;2P", "00/54 S"},
        {"\x1bO2P", "00/54 S"},
        {"\x1b[1;3S", "00/6b A"},
        {"\x1b[15~", "00/3f"},
        {"\x1b[21~", "00/44"},
        {"\x1b[21;2~", "00/5d S"},
        {"\x1b[23;2~", "00/87 S"},
        {"\x1b[24;5~", "00/8a C"},
        {"\x1b[24;3~", "00/8c A"},
        {"\x1b[24;4~", "00/8c AS"},
        {"\x1b[17;4~", "00/6d AS"},
        {"\x1b[Z", "00/0f S"},
        // Linux console
        {"\x1b[[A", "00/3b"},
        {"\x1b[[E", "00/3f"},
        {"\x1b[[Zq", "71/10"},
        // rxvt
        {"\x1b[3$", "e0/53 S"},
        {"\x1b[5^", "e0/84 C"},
        {"\x1b[7@", "e0/77 CS"},
        {"\x1b[c", "e0/4d S"},
        {"\x1bOd", "e0/73 C"},
        {"\x1b[3;5$q", "71/10"},
        {"\x1b[1;2Z", "00/0f S"},
    };
    RunTable(cases, sizeof cases / sizeof cases[0]);
}

TEST(KeyParse, ExtendedKeyForms) {
    const Case cases[] = {
        // modifyOtherKeys
        {"\x1b[27;5;13~", "0a/1c C"},
        {"\x1b[27;2;13~", "0d/1c S"},
        {"\x1b[27;5;105~", "09/17 C"},
        {"\x1b[27;3;97~", "00/1e A"},
        {"\x1b[27;4;65~", "00/1e AS"},
        {"\x1b[27;6;97~", "01/1e CS"},
        {"\x1b[27;5;49~", ""},  // Ctrl+1: a PC gives no keystroke
        // kitty / tmux CSI u
        {"\x1b[97;3u", "00/1e A"},
        {"\x1b[97;4u", "00/1e AS"},
        {"\x1b[65;3u", "00/1e AS"},
        {"\x1b[13;5u", "0a/1c C"},
        {"\x1b[13;2u", "0d/1c S"},
        {"\x1b[27u", "1b/01"},
        {"\x1b[27;2u", "1b/01 S"},
        {"\x1b[9;5u", "00/94 C"},
        {"\x1b[127;3u", "00/0e A"},
        {"\x1b[61;3u", "00/83 A"},
        {"\x1b[91;3u", "00/1a A"},
        {"\x1b[97;3:1u", "00/1e A"},
        {"\x1b[97;3:2u", "00/1e A"},  // repeat
        {"\x1b[97;3:3u", ""},         // release
        {"\x1b[233u", "c3/00, a9/00"},
        {"\x1b[57344u", ""},    // private keys we have no PC key for
        {"\x1b[57441;2u", ""},  // left Shift pressed
        // kitty keypad keys
        {"\x1b[57413u", "2b/4e"},
        {"\x1b[57412u", "2d/4a"},
        {"\x1b[57411u", "2a/37"},
        {"\x1b[57410u", "2f/e0"},
        {"\x1b[57414u", "0d/e0"},
        {"\x1b[57414;2u", "0d/e0 S"},
        {"\x1b[57413;3u", "00/4e A"},
        {"\x1b[57427u", "00/4c"},
        {"\x1b[57427;2u", "35/4c S"},
        {"\x1b[57426;2u", "2e/53 S"},
        {"\x1b[57417u", "00/4b"},
        {"\x1b[57405u", "36/4d"},      // KP_6, NumLock on
        {"\x1b[57405;2u", "00/4d S"},  // Shift undoes NumLock
        {"\x1b[57409u", "2e/53"},
        // application keypad
        {"\x1bOk", "2b/4e"},
        {"\x1bOm", "2d/4a"},
        {"\x1bOj", "2a/37"},
        {"\x1bOo", "2f/e0"},
        {"\x1bOM", "0d/e0"},
        {"\x1bOw", "37/47"},
        {"\x1bOn", "2e/53"},
        {"\x1bO2k", "2b/4e S"},
        // the application keypad with modifiers: each as the key table has it
        {"\x1bO2n", "2e/53 S"},  // Shift+keypad Del
        {"\x1b[57409;2u", "2e/53 S"},
        {"\x1bO5n", "00/93 C"},  // Ctrl+Del
        {"\x1bO3n", "00/a3 A"},  // Alt+Del
        {"\x1bO6n", "00/93 CS"},
        {"\x1bO2w", "00/47 S"},  // Shift+keypad 7: Shift+Home
        {"\x1bO2p", "00/52 S"},
        {"\x1bO5w", "00/77 C"},
        {"\x1bO2j", "2a/37 S"},
        {"\x1bO2o", "2f/e0 S"},
        {"\x1bO2M", "0d/e0 S"},
        {"\x1bO5M", "0a/e0 C"},
        {"\x1bOX", "3d/0d"},  // keypad = and , keep their character with Shift
        {"\x1bO2X", "3d/0d S"},
        {"\x1bO2l", "2c/33 S"},
        {"\x1b[57415;2u", "3d/0d S"},
        {"\x1bO3X", "00/83 A"},
    };
    RunTable(cases, sizeof cases / sizeof cases[0]);
}

TEST(KeyParse, Mouse) {
    const Case cases[] = {
        {"\x1b[<0;5;3M", "mouse 2,4 b=1 w=0"},
        {"\x1b[<0;5;3M\x1b[<0;5;3m", "mouse 2,4 b=1 w=0, mouse 2,4 b=0 w=0"},
        {"\x1b[<2;1;1M", "mouse 0,0 b=2 w=0"},
        {"\x1b[<1;1;1M", "mouse 0,0 b=4 w=0"},
        {"\x1b[<32;9;2M", "mouse 1,8 b=1 w=0"},  // drag: left held
        {"\x1b[<35;9;2M", "mouse 1,8 b=0 w=0"},  // motion, no button
        {"\x1b[<64;3;4M", "mouse 3,2 b=0 w=-1"},
        {"\x1b[<65;3;4M", "mouse 3,2 b=0 w=1"},
        {"\x1b[<66;3;4M", ""},  // horizontal wheel
        {"\x1b[<4;2;2M", "mouse 1,1 b=1 w=0 S"},
        {"\x1b[<8;2;2M", "mouse 1,1 b=1 w=0 A"},
        {"\x1b[<16;2;2M", "mouse 1,1 b=1 w=0 C"},
        {"\x1b[<18;2;2m", "mouse 1,1 b=0 w=0 C"},
        {"\x1b[<0;300;200M", "mouse 199,299 b=1 w=0"},
        {"\x1b[<0;0;3M", ""},  // column 0 does not exist
        {"\x1b[<0;5M", ""},
        {"\x1b[<0;5;3;4M", ""},
        {"\x1b[<0;99999999;3M", ""},
        {"\x1b[<0;5;3Ma", "mouse 2,4 b=1 w=0, 61/1e"},
        // X10
        {"\x1b[M !!", "mouse 0,0 b=1 w=0"},
        {"\x1b[M !!\x1b[M#!!", "mouse 0,0 b=1 w=0, mouse 0,0 b=0 w=0"},
        {"\x1b[M\"*%", "mouse 4,9 b=2 w=0"},
        {"\x1b[M@*%", "mouse 4,9 b=1 w=0"},  // motion with left held
        {"\x1b[Ma*%", "mouse 4,9 b=0 w=1"},
        {"\x1b[M0*%", "mouse 4,9 b=1 w=0 C"},
        {"\x1b[M   ", ""},  // coordinate 0
        {"\x1b[M \xff\xff", "mouse 222,222 b=1 w=0"},
    };
    RunTable(cases, sizeof cases / sizeof cases[0]);
}

TEST(KeyParse, Paste) {
    const Case cases[] = {
        {"\x1b[200~ab\x1b[201~", "[paste, 61/00 p, 62/00 p, paste]"},
        {"\x1b[200~a\r\nb\nc\rd\r\r\n\x1b[201~",
         "[paste, 61/00 p, 0d/1c p, 62/00 p, 0d/1c p, 63/00 p, 0d/1c p, 64/00 p, 0d/1c p, 0d/1c p, paste]"},
        {"\x1b[200~\t\x01\x7f\xc3\xa9\x1b[201~", "[paste, 09/00 p, 01/00 p, 7f/00 p, c3/00 p, a9/00 p, paste]"},
        {"\x1b[200~\x1b[A\x1b[201~", "[paste, 1b/00 p, 5b/00 p, 41/00 p, paste]"},
        {"\x1b[200~\x1b[20\x1b[201~", "[paste, 1b/00 p, 5b/00 p, 32/00 p, 30/00 p, paste]"},
        {"\x1b[200~\x1b\x1b[201~x", "[paste, 1b/00 p, paste], 78/2d"},
        {"\x1b[200~\x1b[200~\x1b[201~", "[paste, 1b/00 p, 5b/00 p, 32/00 p, 30/00 p, 30/00 p, 7e/00 p, paste]"},
        {"\x1b[201~a", "61/1e"},  // a stray end changes nothing
        // An unfinished paste: everything stays pasted, and a flush leaves it be.
        {"\x1b[200~ab\x1b", "[paste, 61/00 p, 62/00 p"},
    };
    RunTable(cases, sizeof cases / sizeof cases[0]);
}

TEST(KeyParse, UnknownAndOverlongSequencesAreDroppedWhole) {
    const Case cases[] = {
        {"\x1b[99~a", "61/1e"},
        {"\x1b[?1;2cq", "71/10"},  // a reply to a query
        {"\x1b[>1;2;3cq", "71/10"},
        {"\x1b[I\x1b[Oq", "71/10"},  // focus in/out
        {"\x1b[1;2 Aq", "71/10"},    // intermediate
        {"\x1b[1;2;3;4;5;6;7;8;9Aq", "71/10"},
        {"\x1b[1::::5Aq", "71/10"},
        {"\x1b[1;999A", ""},          // modifier no terminal sends
        {"\x1b[12\x01", "01/1e C"},   // broken by a control byte
        {"\x1b[12\x1bx", "00/2d A"},  // broken by a new ESC
        {"\x1bO12345Pq", "71/10"},
        {"\x1bOzq", "71/10"},
        {"\x1b[1;5", ""},  // unfinished: flushed away
    };
    RunTable(cases, sizeof cases / sizeof cases[0]);
    // A sequence far past the limit is dropped whole, then decoding goes on.
    std::string longSeq = "\x1b[";
    longSeq += std::string(5000, '1');
    longSeq += "Ab";
    EXPECT_EQ(Decode(longSeq), "62/30");
    std::string longSemis = "\x1b[" + std::string(300, ';') + "~c";
    EXPECT_EQ(Decode(longSemis), "63/2e");
}

}  // namespace
