// What the directory tool's scenarios share: a main that first shapes the
// scenario's directory (subdirectories, dates, modes, links) and then runs
// MOSK, and readers for the listing's rows.
#pragma once
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <string>
#include <vector>

#include "dirtool/mosk.h"
#include "tests/harness/scenario.h"

struct FixtureStep {
    enum Kind { MakeDir, SetTime, SetMode, MakeLink, ChangeDir } kind = MakeDir;
    std::string path;
    std::string target;  // MakeLink
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    unsigned mode = 0;
};

inline std::vector<FixtureStep>& FixtureSteps() {
    static std::vector<FixtureStep> steps;
    return steps;
}

inline FixtureStep Step(FixtureStep::Kind kind, const std::string& path) {
    FixtureStep s;
    s.kind = kind;
    s.path = path;
    return s;
}
inline FixtureStep Dir(const std::string& path) { return Step(FixtureStep::MakeDir, path); }
inline FixtureStep Cd(const std::string& path) { return Step(FixtureStep::ChangeDir, path); }
inline FixtureStep Mode(const std::string& path, unsigned mode) {
    FixtureStep s = Step(FixtureStep::SetMode, path);
    s.mode = mode;
    return s;
}
inline FixtureStep Link(const std::string& path, const std::string& target) {
    FixtureStep s = Step(FixtureStep::MakeLink, path);
    s.target = target;
    return s;
}
inline FixtureStep Time(const std::string& path, int year, int month, int day, int hour, int minute) {
    FixtureStep s = Step(FixtureStep::SetTime, path);
    s.year = year, s.month = month, s.day = day, s.hour = hour, s.minute = minute;
    return s;
}

inline int FixtureMain(int argc, char** argv) {
    for (const FixtureStep& s : FixtureSteps()) {
        switch (s.kind) {
            case FixtureStep::MakeDir: mkdir(s.path.c_str(), 0755); break;
            case FixtureStep::SetMode: chmod(s.path.c_str(), s.mode); break;
            case FixtureStep::MakeLink: (void)!symlink(s.target.c_str(), s.path.c_str()); break;
            case FixtureStep::ChangeDir: (void)!chdir(s.path.c_str()); break;
            case FixtureStep::SetTime: {
                struct tm t {};
                t.tm_year = s.year - 1900;
                t.tm_mon = s.month - 1;
                t.tm_mday = s.day;
                t.tm_hour = s.hour;
                t.tm_min = s.minute;
                t.tm_isdst = -1;
                struct utimbuf times {
                    mktime(&t), mktime(&t)
                };
                utime(s.path.c_str(), &times);
                break;
            }
        }
    }
    return MoskMain(argc, argv);
}

// Operations read a waiting key between entries (Esc stops them, others
// are dropped): a short quiet spell after an operation's last answer keeps
// the next scripted key for the main loop.
inline HeadlessStep Settle() { return Idle(1); }

// A scenario of MOSK on files made in its directory, shaped by the steps.
inline Scenario Mosk(std::vector<std::pair<std::string, std::string>> files, std::vector<FixtureStep> shape,
                     std::vector<HeadlessStep> steps) {
    FixtureSteps() = std::move(shape);
    Scenario s;
    s.main = FixtureMain;
    s.program = "MOSK";
    s.files = std::move(files);
    s.steps = std::move(steps);
    return s;
}

// The name column (columns 2-9) of list row r (0-21), without blanks.
inline std::string ListName(const ScreenShot& shot, int r) {
    std::string t = shot.Text(1 + r, 2, 8);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

inline std::vector<std::string> ListNames(const ScreenShot& shot) {
    std::vector<std::string> names;
    for (int r = 0; r < 22; r++) {
        std::string n = ListName(shot, r);
        if (n.empty()) break;
        names.push_back(n);
    }
    return names;
}

// The row of the cursor bar (its first cell has the bar's colour), or -1.
inline int BarRow(const ScreenShot& shot) {
    for (int r = 0; r < 22; r++)
        if (shot.Attr(1 + r, 0) == 0x71) return r;
    return -1;
}
