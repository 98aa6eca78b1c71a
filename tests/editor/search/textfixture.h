// A file record filled from a list of lines for the unit tests of the
// search, bracket, case and bookmark code: read through the editor's own
// reader into FileTable[0], made current; line-store messages recorded.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/heap.h"
#include "editor/files/load.h"
#include "editor/text/filebuffer.h"

inline std::vector<std::string>& TextMessages() {
    static std::vector<std::string> messages;
    return messages;
}

inline uint16_t RecordTextMessage(const char* text) {
    TextMessages().push_back(text);
    return 0x101B;
}

class TextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TextMessages().clear();
        Hooks.lineStoreMessage = RecordTextMessage;
        Hooks.lineStoreWait = RecordTextMessage;
        HeapSetBudget(HeapDefaultBudget);
    }
    void TearDown() override {
        for (int i = 0; i < FileTableSize; i++) FreeFileText(&FileTable[i]);
    }
    // Fills record index with the lines and makes it current.
    void Load(const std::vector<std::string>& lines, int index = 0) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        LoadText(text, index);
    }
    // The same from the bytes of a file (its line ends kept).
    void LoadText(const std::string& text, int index = 0) {
        FileBuffer* f = &FileTable[index];
        FreeFileText(f);
        ClearFileBuffer(f);
        LineReader r;
        ReaderStart(&r, f, ReadSettings{false, false, 3}, text.size());
        ReaderFeed(&r, text.data(), text.size());
        ASSERT_EQ(ReaderFinish(&r), 0);
        if (FileCount <= index) FileCount = index + 1;
        SetCurrentFile(index);
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < CurrentFile->lineCount; i++) out.push_back(LineText(i));
        return out;
    }
};
