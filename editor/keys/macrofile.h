// The macro file "ko.mac": one macro per line, in MacroTable order,
//   key,code,code,...,344["label]LF
// written in text mode (CR LF) and read in text mode (CR LF or LF).
//
// The file is outside input: ParseMacroLine checks every number and every
// length and never writes past its record; a line is at most
// MacroFileLineMax characters with its line feed. ParseMacroLine,
// FormatMacroLine and FormatMacroFile show nothing and touch no file, so
// they can be tested and fuzzed alone; ReadMacroFile and WriteMacroFile add
// the prompts, the files and the messages.
#pragma once
#include <cstdint>

#include "editor/options/macrotable.h"

// Characters of one line the reader takes, line feed included.
constexpr int MacroFileLineMax = 600;
// Numbers one line may carry: a full recording and its end marker.
constexpr int MacroFileNumbersMax = RecordBufferSize + 1;
// Room for the longest line the writer makes: the key, a full recording,
// its end marker and a label, each number at most 6 characters with its
// comma, the quote and the line feed.
constexpr int MacroFileLineOutMax = 7 * (MacroFileNumbersMax + 1) + ButtonTextMax + 4;

// One line of the file, parsed: the key, the codes before the first end
// marker (at most RecordBufferSize of them), and the label after the quote
// (cut to ButtonTextMax characters; empty when the line has none).
struct MacroLine {
    uint16_t key;
    uint16_t codes[RecordBufferSize];
    int count;
    char text[ButtonTextMax + 1];
};

// Whether a key is one of the four macro buttons, and which.
bool IsButtonKey(uint16_t key);
int ButtonOfKey(uint16_t key);

// Copies a label into dest (ButtonTextMax + 1 bytes): at most ButtonTextMax
// characters, stopping at a NUL or a line feed (a label never breaks a
// line of the file). length < 0: text is NUL-terminated. Returns the length.
int CutButtonText(char* dest, const char* text, int length);

// Parses one line of length bytes (its line feed included; NUL bytes are
// data): 0, or -1 for illegal data. Illegal: no digits where a number must
// be, a number outside -32768..65535, a key not followed by a comma, a
// number followed by anything but a comma, a line feed or a quote, a line
// not ended by a line feed (too long, or the file's last line), more than
// MacroFileNumbersMax numbers, or more than RecordBufferSize codes before
// the end marker.
int ParseMacroLine(const char* line, int length, MacroLine* out);

// Formats one macro as a line of the file, line feed included: the key,
// the codes up to the first end marker, the end marker, and for a button
// key the label. The length, or -1 when size is too small (out then holds
// an empty string).
int FormatMacroLine(char* out, int size, uint16_t key, const uint16_t* codes, int count, const char* buttonText);
// The whole MacroTable with the button labels, in table order: the length,
// or -1 when size is too small.
int FormatMacroFile(char* out, int size);
constexpr int MacroFileTextMax = MaxMacros * MacroFileLineOutMax + 1;

// Reads a macro file and assigns each line's macro (AssignMacro rules; quiet
// replaces keys in use without asking). Without a name asks "Filename for
// macro read?"; a name given is opened silently when quiet. 0 read to the
// end; -1 cancelled, not opened ("Can't open %s" unless quiet), not read
// to the end, or an illegal line ("Illegal data in macro file" and the
// line itself). Macros of the lines before a failure stay.
int ReadMacroFile(const char* name, bool quiet);
// Whether the last ReadMacroFile put every macro of its file in the table
// (none passed over for a full table or a lack of memory, no failure).
bool MacroFileReadWhole();
// Writes the MacroTable to a file, lines ending in CR LF, replacing it
// through a temporary file beside it (the file saving's way: a failed
// write leaves the old file as it was). Without a name asks "Filename for
// macro write?". 0, or -1 cancelled, or not written ("Can't open %s" or
// the failure, with its reason).
int WriteMacroFile(const char* name);
