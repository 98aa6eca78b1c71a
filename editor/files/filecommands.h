// The file commands of the File menu: Open, Save, Save As, Close and
// Write, each acting on CurrentFile and run whole by its command code.
// Saving every modified file (Exit, the DOS shell) is SaveAllModified and
// SaveFileAt of save.h.
//
// Names of loaded files are compared as typed and with case, as file names
// are on this system. Questions and messages go through Hooks.file.
#pragma once

struct FileBuffer;

void OpenCommand();    // 0x124
void SaveCommand();    // 0x172
void SaveAsCommand();  // 0x177
void CloseCommand();   // 0x16D
void WriteCommand();   // 0x121
// The current file goes from one character set to the other (UTF-8, PC
// 437); only how its bytes are shown and edited changes.
void SwitchCharacterSetCommand();  // 0x1A1

// Save As for any buffer: asks "New name for this file ? " (and, for a file
// that exists, whether to overwrite it), then saves the buffer under that
// name. 0 saved; -1 cancelled or failed, and then the buffer keeps its old
// name (also none, for text read from standard input) and stays modified.
int SaveUnderNewName(FileBuffer* file);

// Whether a loaded file has exactly this name.
bool FileIsLoaded(const char* name);
// Makes the editor's Exit command save through SaveFileAt (call once at
// start-up, before the main loop).
void InstallFileSaving();
