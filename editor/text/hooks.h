// The editor's hooks: the one record through which the lower parts (the
// line store, loading, saving, the line editor, Exit) reach the boxes, the
// file writer, what follows the text and the dispatcher without including
// them. The default wiring is set in
// editor/core/boxhooks.cpp; tests point fields at recorders. The message and
// box fields are never null; lineEditMarkedText may be (Alt+M then brings
// nothing), saveModifiedFile is null until InstallFileSaving.
#pragma once
#include <cstdint>

enum CommandCode : uint16_t;  // editor/edit/commandcodes.h

// A message shown to the user; returns the key that closed it.
typedef uint16_t (*TextMessageSink)(const char* text);

// The loader's questions and notices.
struct LoadBoxes {
    uint16_t (*messageWait)(const char* text);
    bool (*askYesNo)(const char* text);
    int (*infoBox)(const char* text, int operation);  // 1 open, 2 close
    int (*fileNamePrompt)(const char* question);      // length in FileNameBuffer
};

// The file commands' questions and messages.
struct FileBoxes {
    uint16_t (*messageWait)(const char* text);
    bool (*askYesNo)(const char* text);
    int (*yesNoBox)(const char* text);  // 1 yes, 0 no, 2 cancel
    uint8_t (*choicePrompt)(const char* text, const char* letters);
    int (*fileNamePrompt)(const char* question);  // length in FileNameBuffer
};

// Where Alt+M in the line editor fetches the marked text (the mark's first
// line, at most size - 1 characters).
typedef int (*MarkedTextSource)(char* out, int size);

// Writes file record index to disk (the writer, with its own messages):
// 0 or -1.
typedef int (*SaveFileAction)(int index);

// The one listener of the text store: what lies on the text above it (the
// windows' top lines, the bookmarks, the saved position) follows through
// these. linesChanged: lines were inserted (delta > 0) or removed
// (delta < 0) at line of the current file. fileClosed: record index was
// freed and the later records moved down one.
struct TextListener {
    void (*linesChanged)(int32_t line, int32_t delta);
    void (*fileClosed)(int index);
};

// The dispatcher and the main loop, for the parts below them that run
// commands: run carries a command out at once (a menu's choice, a macro's
// codes), runNext leaves it for the main loop to run after the current one
// (a key pressed in the menu bar), exitEditor ends the editor and never
// returns, menuLabel is a command's label in the menus (null when it has
// none).
struct CommandHooks {
    void (*run)(CommandCode code);
    void (*runNext)(CommandCode code);
    void (*exitEditor)();
    const char* (*menuLabel)(uint16_t code);
};

struct EditorHooks {
    TextMessageSink lineStoreMessage;  // the line store's messages (MessageBox)
    TextMessageSink lineStoreWait;     // the file buffers' waiting ones (MessageWait)
    LoadBoxes load;                    // loading and inserting files
    FileBoxes file;                    // saving, writing and the file commands
    MarkedTextSource lineEditMarkedText;
    SaveFileAction saveModifiedFile;  // null until InstallFileSaving: Exit says "Can't save"
    TextListener text;                // fields null: nothing follows
    // While the main loop waits for input (now in BIOS ticks): the work kept
    // for a pause, the recovery copies. stop is asked during a long piece of
    // it; true gives it up for now. Null: nothing.
    void (*idle)(uint32_t now, bool (*stop)());
    CommandHooks command;
};

extern EditorHooks Hooks;
