// Shared by the menu, option-dialog and video-mode scenarios: the editor
// run on a file with a script that ends by quitting, and finding a framed
// box on a screen.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace menudriver {

using Files = std::vector<std::pair<std::string, std::string>>;

// ko a.txt on a terminal of rows x columns; the steps, then Alt+Q and y.
inline ScenarioResult RunKo(std::vector<HeadlessStep> steps, Files files = {{"a.txt", "hello\nworld\n"}}, int rows = 25,
                            int columns = 80, bool quit = true) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = std::move(files);
    s.rows = rows;
    s.columns = columns;
    if (quit) {
        steps.push_back(Key("Alt+Q"));
        steps.push_back(Text("y"));
    }
    s.steps = std::move(steps);
    return RunScenario(s);
}

struct Box {
    int top = -1, bottom = -1, left = -1, right = -1;
    bool Found() const { return top >= 0; }
};

// The first double-line frame whose top-left corner lies below row 0
// (rows top to bottom, columns left to right, the frame included).
inline Box FindBox(const ScreenShot& s) {
    for (int r = 1; r < s.rows; r++)
        for (int c = 0; c < s.columns; c++) {
            if (s.Char(r, c) != 0xC9) continue;
            int right = c + 1, bottom = r + 1;
            while (right < s.columns && s.Char(r, right) != 0xBB) right++;  // a title may sit on it
            while (bottom < s.rows && s.Char(bottom, c) == 0xBA) bottom++;
            if (right < s.columns && bottom < s.rows && s.Char(bottom, c) == 0xC8 && s.Char(bottom, right) == 0xBC)
                return {r, bottom, c, right};
        }
    return {};
}

// A left click as a hand makes it: the pointer comes to rest on the cell,
// then the press and, later, the release (a press met in one poll with a
// move or a release is taken for the drag or the release alone).
inline void SlowClick(std::vector<HeadlessStep>& steps, int row, int column) {
    steps.push_back(Move(row, column));
    steps.push_back(Idle(100));
    steps.push_back(Press(row, column));
    steps.push_back(Idle(100));
    steps.push_back(Release(row, column));
}

inline uint8_t Background(const ScreenShot& s, int row, int column) { return s.Attr(row, column) >> 4; }

}  // namespace menudriver
