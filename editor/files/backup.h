// Rotating backup copies of a file: the backup names (base name, a dot, the
// first character of the extension, 'b', the generation digit) and the
// rotation that moves each generation one step older before a save.
//
// Names split the Linux way: the extension is what follows the last dot of
// the last component; a name that starts with a dot and has no other dot
// has none. "letter.txt" -> "letter.tb1", "README" -> "README.b1". The
// name functions are pure; only MakeBackups touches the disk (through the
// platform layer) and it shows nothing: its caller reports a failure.
#pragma once

constexpr int BackupGenerationsMin = 1;
constexpr int BackupGenerationsMax = 9;

// Where the extension of name starts (its dot), or the length of name when
// it has none.
int ExtensionOffset(const char* name);
// Backup number k (1..9) of name into buffer (size bytes): its length, or
// -1 when k is out of range or the name does not fit.
int BackupName(const char* name, int k, char* buffer, int size);
// The "Backup generations" setting clamped to 1..9; the setting itself
// takes the clamped value.
int BackupGenerations();
// Rotates the backups of name: for k = generations down to 1, backup k is
// deleted and backup k - 1 (the file itself for k = 1, or firstSource when
// that is given) renamed to it. 0 done, -1 a delete or rename failed (the
// steps done so far stay). Afterwards name no longer exists unless
// firstSource was given.
int MakeBackups(const char* name, const char* firstSource = nullptr);
