// The editor for the scenario tests of search, brackets, case, bookmarks,
// the ASCII chart and Read/insert: the editing driver (real start-up, event
// reader, key translation), with the codes of SearchCommandTable and its
// bookmark ranges run from that table first. Three keys that are bound to
// nothing stand in for the commands that have no key of their own:
// Ctrl+F1 replace next (0x151), Ctrl+F2 To Lower (0x15C), Ctrl+F3 To Uppper
// (0x15D).
#pragma once
#include "editor/search/searchcommands.h"
#include "tests/editor/edit/editdriver.h"

inline uint16_t SearchTestKey(uint16_t key) {
    switch (key) {
    case 0x015E: return 0x151;
    case 0x015F: return 0x15C;
    case 0x0160: return 0x15D;
    default: return TranslateKey(key);
    }
}

inline void RunSearchCode(uint16_t command) {
    if (const EditCommand* e = FindSearchCommand(command)) {
        e->run();
        return;
    }
    for (int i = 0; i < SearchCommandRangeCount; i++) {
        const SearchCommandRange& r = SearchCommandRanges[i];
        if (command >= r.first && command <= r.last) {
            r.run(command - r.first);
            return;
        }
    }
    RunEditCode(command);
}

inline int SearchDriverMain(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    for (;;) {
        RefreshScreen();
        uint16_t key = ReadEvent();
        if (key == DumpKey) {
            DumpCurrentFile();
            continue;
        }
        RunSearchCode(SearchTestKey(key));
    }
}

// Like RunEdit, with any number of files (the first is the one edited).
inline ScenarioResult RunSearch(std::vector<std::pair<std::string, std::string>> files,
                                std::vector<HeadlessStep> steps, std::vector<std::string> args = {}) {
    Scenario s;
    s.main = SearchDriverMain;
    if (args.empty())
        for (auto& f : files) args.push_back(f.first);
    s.args = args;
    s.files = std::move(files);
    s.steps = std::move(steps);
    s.steps.push_back(Key("F12"));
    s.steps.push_back(Key("Alt+Q"));
    s.steps.push_back(Text("y"));
    return RunScenario(s);
}
