// A fixture for the tests of writing files: a fresh work directory, the
// file boxes pointed at a recorder, the options at their defaults, and
// buffers made from text the way the loader reads it.
#pragma once
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "editor/files/diskstate.h"
#include "editor/files/load.h"
#include "editor/files/save.h"
#include "editor/options/options.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "tests/editor/files/workdir.h"

namespace filetest {

inline std::vector<std::string> Said;  // every message, in order
inline uint8_t Choice = 'O';           // the answer of the choice prompt
inline const char* Typed = nullptr;    // what the file-name prompt gets

inline uint16_t RecordWait(const char* text) {
    Said.push_back(text);
    return 0x101B;
}
inline bool Yes(const char*) { return true; }
inline int NoInfo(const char*, int) { return 0; }
inline int YesBox(const char*) { return 1; }
inline uint8_t Choose(const char* text, const char*) {
    Said.push_back(text);
    return Choice;
}
inline int Prompt(const char* question) {
    Said.push_back(question);
    if (Typed == nullptr) return 0;
    snprintf(FileNameBuffer, FileNameBufferSize, "%s", Typed);
    return (int)strlen(FileNameBuffer);
}

// The names in the current directory.
inline std::set<std::string> Names() {
    std::set<std::string> names;
    if (DIR* d = opendir(".")) {
        while (dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

class FileFixture : public ::testing::Test {
protected:
    WorkDirectory work;
    FileBuffer* f = &FileTable[0];
    void SetUp() override {
        work.Enter();
        Hooks.load = LoadBoxes{RecordWait, Yes, NoInfo, Prompt};
        Hooks.file = FileBoxes{RecordWait, Yes, YesBox, Choose, Prompt};
        Hooks.lineStoreMessage = RecordWait;
        Hooks.lineStoreWait = RecordWait;
        ResetOptions();
        Said.clear();
        Choice = 'O';
        Typed = nullptr;
        for (FileBuffer& b : FileTable) ClearFileBuffer(&b);
        FileCount = 1;
        SetCurrentFile(0);
    }
    void TearDown() override {
        DosInjectWriteFailure(0, 0);
        DosInjectDiskLimit(0);
        for (FileBuffer& b : FileTable) {
            FreeFileText(&b);
            ClearFileBuffer(&b);
        }
        FileCount = 0;
        work.Leave();
    }
    // A modified buffer named name holding the lines of text as the loader
    // reads them.
    void Buffer(const char* name, const std::string& text) {
        WorkDirectory::Write(".source", text);
        FreeFileText(f);
        ClearFileBuffer(f);
        ASSERT_EQ(ReadFile(".source", f), 0);
        unlink(".source");
        SetFileName(f, name);
        f->modified = 1;
    }
};

}  // namespace filetest
