// Cut, Copy, Paste and Undelete, and PasteText, which inserts buffered
// text as a stream or, in BlockMode, as a column of pieces. The CutBuffer
// grows to fit what is cut or copied and shrinks back to its preferred
// size; Cut and Copy also hand the text to the terminal's clipboard.
#pragma once

// Sizes the CutBuffer for the finished mark: 0, or -1 after its message
// ("Not enough memory for cut buffer", "Disaster! Can't shrink cut buffer!").
int PrepareCutBuffer();

void CutCommand();  // runs the edit epilogue after the deletion
void CopyCommand();
void PasteCommand();     // without the edit epilogue
void UndeleteCommand();  // without the edit epilogue

// Inserts text (lines separated by line feeds) at the cursor and leaves the
// cursor after it: 0, or -1 after "Unable to complete paste".
int PasteText(const char* text);
