// The editor itself (KoMain) run on "a.txt" for the editing scenarios: the
// steps, then Esc and Write (Shift+Alt+W) of the whole file to "out.txt",
// which writes it whether changed or not, so a test compares the text the
// editor holds (Written), then Exit (Alt+X, y). With WithCut the run then
// opens the empty "cut.txt" and pastes into it, so that file holds the cut
// buffer as the user gets it back. Three keys bound to nothing are given,
// through the macro file, the commands that have no key of their own:
// Ctrl+F1 replace next, Ctrl+F2 To Lower, Ctrl+F3 To Upper.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace editscenario {

using Files = std::vector<std::pair<std::string, std::string>>;

// WithBlockCut leaves block mode first, so the file is written whole and a
// block in the cut buffer goes in as the stream it is stored as.
enum EndOfRun { JustExit, WithCut, WithBlockCut };

// Ctrl+F1 (0x15E) runs 0x151, Ctrl+F2 (0x15F) 0x15C, Ctrl+F3 (0x160) 0x15D.
inline const char* CommandKeysMacroFile() { return "350,337,344\n351,348,344\n352,349,344\n"; }

// The files are made first; the edited file is the first of them unless
// args say otherwise. faults are armed as the harness does (at a Snap()).
inline ScenarioResult RunFiles(Files files, std::vector<HeadlessStep> steps, EndOfRun end = JustExit,
                               std::vector<std::string> args = {}, std::vector<ScenarioFault> faults = {}) {
    Scenario s;
    s.main = KoMain;
    if (args.empty())
        for (auto& f : files) args.push_back(f.first);
    s.args = std::move(args);
    s.files = std::move(files);
    s.files.push_back({"ko.mac", CommandKeysMacroFile()});
    s.steps = std::move(steps);
    if (end == WithBlockCut) s.steps.push_back(Key("Alt+B"));
    for (HeadlessStep k : {Key("Esc"), Key("Shift+Alt+W"), Text("out.txt"), Key("Enter")}) s.steps.push_back(k);
    if (end != JustExit) {
        s.files.push_back({"cut.txt", ""});
        for (HeadlessStep k : {Key("Alt+L"), Text("cut.txt"), Key("Enter"), Key("Ctrl+V")}) s.steps.push_back(k);
    }
    s.steps.push_back(Key("Alt+X"));
    s.steps.push_back(Text("y"));
    s.faults = std::move(faults);
    return RunScenario(s);
}

// The file's lines as Write left them, each with its line feed.
inline std::string Written(const ScenarioResult& r) { return r.HasFile("out.txt") ? r.File("out.txt") + "\n" : ""; }

inline ScenarioResult RunEdit(const std::string& text, std::vector<HeadlessStep> steps, EndOfRun end = JustExit,
                              std::vector<ScenarioFault> faults = {}) {
    return RunFiles({{"a.txt", text}}, std::move(steps), end, {}, std::move(faults));
}

// The nth allocation after the Snap() numbered atSnap fails: a growth of a
// line, the cut buffer or the line table finds no room.
inline ScenarioFault NoRoomAt(int atSnap, long nth = 1) { return {DosFaultAlloc, nth, 12, atSnap}; }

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

inline std::string Repeat(const char* key, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += std::string("{") + key + "}";
    return s;
}

inline std::string StatusOf(const ScreenShot& f) { return f.Row(f.rows - 1); }

// "L:n  C:m" of the status line, as numbers (0 when absent).
inline int StatusNumber(const ScreenShot& f, const char* tag) {
    std::string s = StatusOf(f);
    size_t at = s.find(tag);
    return at == std::string::npos ? 0 : atoi(s.c_str() + at + strlen(tag));
}

}  // namespace editscenario
