// What the save scenarios share: the old text (a line, or a line and
// several write chunks more), the edit that changes it (typing at its
// start, or five Del that shorten it), the text on disk after one save and
// after a second, and the script around the save.
#pragma once
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/harness/scenario.h"

namespace savescript {

inline const char* const OldText = "old text\n";
// Saved as read: LF, as the old text has them.
inline const char* const NewText = "new old text\n";
inline const char* const LaterText = "more new old text\n";

// The lines a large file has after its first.
inline std::string LargeTail() {
    std::string s;
    for (int i = 0; i < 3000; i++) s += "line " + std::to_string(i) + std::string(74, '.') + "\n";
    return s;
}

inline std::string OldTextOf(bool large) { return large ? OldText + LargeTail() : OldText; }
inline std::string NewTextOf(bool shorter, bool large) {
    return shorter ? "ext\n" : large ? NewText + LargeTail() : NewText;
}
inline std::string LaterTextOf(bool shorter, bool large) {
    return shorter ? "more ext\n" : large ? LaterText + LargeTail() : LaterText;
}

// The edit (five Del when shorter, else `typed`), Snap 0, the save, Snap 1
// and up to three boxes put away (without one, Home is harmless); with goOn
// "more " typed, saved again and Snap 2; then quitting without a question
// left. Snap 0 is the moment before the save, snap 1 the one after it.
inline void AddSaveSteps(std::vector<HeadlessStep>& steps, const char* typed, bool shorter, bool goOn) {
    if (shorter) {
        for (int i = 0; i < 5; i++) steps.push_back(Key("Del"));
    } else {
        steps.push_back(Text(typed));
    }
    steps.push_back(Snap());
    steps.push_back(Key("Shift+Alt+S"));
    steps.push_back(Snap());
    for (int i = 0; i < 3; i++) steps.push_back(Key("Home"));
    if (goOn) {
        steps.push_back(Text("more "));
        steps.push_back(Key("Shift+Alt+S"));
        steps.push_back(Snap());
    }
    steps.push_back(Key("Alt+Q"));
    steps.push_back(Text("y"));
}

// The names in a directory but "." and "..", sorted; none when it cannot be read.
inline std::vector<std::string> NamesIn(const std::string& directory) {
    std::vector<std::string> found;
    DIR* d = opendir(directory.c_str());
    if (d == nullptr) return found;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") found.push_back(n);
    }
    closedir(d);
    std::sort(found.begin(), found.end());
    return found;
}

// The status line says the text is changed since it was last saved.
inline bool Modified(const ScreenShot& shot) { return shot.Text(24, 0, 80).find("Chg") != std::string::npos; }

// The box after a save met an I/O error: the save's own failure message
// (`own`, as the caller recognises it) names the reason; a failure the save
// passes over leaves the critical error's box alone.
inline void ExpectIoErrorSaid(const ScreenShot& shot, bool own, const std::string& what) {
    if (Modified(shot)) {
        EXPECT_TRUE(own || shot.Contains("Last operation caused error")) << what << "\n" << shot.Dump();
    }
    if (own) { EXPECT_TRUE(shot.Contains("Input/output error")) << what << "\n" << shot.Dump(); }
}

}  // namespace savescript
