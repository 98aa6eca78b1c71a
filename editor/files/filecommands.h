// The file commands of the File menu: Open, Save, Save As, Close and
// Write, each acting on CurrentFile and run whole by its command code.
// Saving every modified file (Exit, the DOS shell) is SaveAllModified and
// SaveFileAt of save.h.
//
// Names of loaded files are compared as typed and with case, as file names
// are on this system. Questions and messages go through Hooks.file.
#pragma once

void OpenCommand();     // 0x124
void SaveCommand();     // 0x172
void SaveAsCommand();   // 0x177
void CloseCommand();    // 0x16D
void WriteCommand();    // 0x121
// The current file goes from one character set to the other (UTF-8, PC
// 437); only how its bytes are shown and edited changes.
void SwitchCharacterSetCommand();   // 0x1A1

// Whether a loaded file has exactly this name.
bool FileIsLoaded(const char* name);
// Makes the editor's Exit command save through SaveFileAt (call once at
// start-up, before the main loop).
void InstallFileSaving();
