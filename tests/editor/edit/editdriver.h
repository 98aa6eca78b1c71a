// The editor with the editing commands for the scenario tests: the real
// start-up, event reader, key translation and dispatcher, with the codes
// of EditCommandTable (and typed characters) run from that table, and the
// bytes of a bracketed paste handed to PasteTypedText as one command.
// F12 (bound to nothing) writes the current file's lines to "out.txt", the
// CutBuffer to "cut.txt" and appends "cut=<its size>" to "state.txt", so a
// test can compare the text itself; F11 leaves the heap only a few bytes,
// so the next growth fails; Alt+Q then y ends the run.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/platform/heap.h"
#include "common/platform/keyboard.h"
#include "editor/core/dispatch.h"
#include "editor/core/editor.h"
#include "editor/edit/editcommands.h"
#include "editor/edit/marks.h"
#include "editor/edit/typing.h"
#include "editor/keys/bindings.h"
#include "editor/screen/render.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "editor/ui/boxes.h"
#include "editor/ui/events.h"
#include "tests/harness/scenario.h"

constexpr uint16_t DumpKey = 0x0186;   // F12
constexpr uint16_t TightenKey = 0x0185;  // F11
constexpr uint64_t TightRoom = 40;       // less than any block with its overhead

inline void DumpCurrentFile() {
    FILE* f = fopen("out.txt", "wb");
    if (!f) return;
    for (int32_t i = 0; i < CurrentFile->lineCount; i++) {
        fputs(LineText(i), f);
        fputc('\n', f);
    }
    fclose(f);
    f = fopen("cut.txt", "wb");
    if (f) {
        fputs(CutBuffer ? CutBuffer : "", f);
        fclose(f);
    }
    f = fopen("state.txt", "ab");
    if (f) {
        fprintf(f, "cut=%d\n", (int)CutBufferSize);
        fclose(f);
    }
}

// Pasted keystrokes waiting at the head of the queue, as bytes (Enter as CR).
inline bool TakePaste(std::string* bytes) {
    KeyStroke peek;
    while (KbdKeyWaiting(&peek) && peek.pasted) {
        KeyStroke k = KbdReadKey();
        bytes->push_back(k.ascii == 0x0D ? '\r' : (char)k.ascii);
    }
    return !bytes->empty();
}

inline void RunEditCode(uint16_t command) {
    if (command < 0x100) {
        TypeCharacterCommand((uint8_t)command);
        return;
    }
    if (const EditCommand* e = FindEditCommand(command)) {
        e->run();
        return;
    }
    Dispatch(command);
}

inline int EditDriverMain(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    LineEditMarkedText = MarkedTextForLineEdit;
    // Looking for a paste takes a scripted step early; after a mouse event
    // that would run two mouse steps into one poll, so it is done only after
    // a key (a paste follows a key in the scripts).
    bool afterKey = false;
    for (;;) {
        RefreshScreen();
        std::string pasted;
        if (afterKey && TakePaste(&pasted)) {
            PasteTypedText((const uint8_t*)pasted.data(), (long)pasted.size());
            continue;
        }
        uint16_t key = ReadEvent();
        afterKey = key < LeftPress;
        if (key == DumpKey) {
            DumpCurrentFile();
            continue;
        }
        if (key == TightenKey) {
            HeapSetBudget(HeapUsed() + TightRoom);
            continue;
        }
        RunEditCode(TranslateKey(key));
    }
}

// One file "a.txt" with text, the steps, then F12 (in the driver) and Alt+Q y.
inline ScenarioResult RunEdit(const std::string& text, std::vector<HeadlessStep> steps,
                              int (*entry)(int, char**) = EditDriverMain) {
    Scenario s;
    s.main = entry;
    s.args = {"a.txt"};
    s.files = {{"a.txt", text}};
    s.steps = std::move(steps);
    if (entry == EditDriverMain) s.steps.push_back(Key("F12"));
    s.steps.push_back(Key("Alt+Q"));
    s.steps.push_back(Text("y"));
    return RunScenario(s);
}

// Steps from key names and text: a name in braces is a key, anything else
// is typed ("{Shift+Right}{Ctrl+X}abc").
inline std::vector<HeadlessStep> Script(const std::string& script) {
    std::vector<HeadlessStep> out;
    std::string text;
    auto flush = [&] {
        if (!text.empty()) out.push_back(Text(text.c_str()));
        text.clear();
    };
    for (size_t i = 0; i < script.size(); i++) {
        size_t close = script.find('}', i);
        if (script[i] == '{' && close != std::string::npos && close > i + 1) {
            flush();
            out.push_back(Key(script.substr(i + 1, close - i - 1).c_str()));
            i = close;
        } else {
            text += script[i];
        }
    }
    flush();
    return out;
}

inline std::vector<HeadlessStep> Join(std::vector<HeadlessStep> a, const std::vector<HeadlessStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string StatusOf(const ScreenShot& f) { return f.Row(f.rows - 1); }

// "L:n  C:m" of the status line, as numbers (0 when absent).
inline int StatusNumber(const ScreenShot& f, const char* tag) {
    std::string s = StatusOf(f);
    size_t at = s.find(tag);
    return at == std::string::npos ? 0 : atoi(s.c_str() + at + strlen(tag));
}
