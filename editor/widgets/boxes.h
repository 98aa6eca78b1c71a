// widgets: the boxes, dialogs, the event reader, key reading with the key
// codes, and the line editor; may use screen, options, text and base.
//
// The boxes through which the editor talks to the user: message boxes, the
// Yes/No box, the one-letter choice prompt, the information box shown while
// an operation runs, and the one-line input box with its line editor.
// Every box is centred, saves the cells under it and puts them back when it
// closes; boxes close in the reverse order of opening.
#pragma once
#include <cstdint>

#include "editor/screen/screen.h"

// The hot-key marker byte in labels: never drawn, the next letter is the key.
constexpr uint8_t HotKeyMarker = 0xAF;

struct PopupBox {
    int top, bottom, left, right;  // the outer rectangle, frame included
    SavedArea* area;               // the cells it covers, or null
};

// The keys that end a LineEdit.
struct TerminatorList {
    int count;
    const uint16_t* codes;
};
extern const TerminatorList InputTerminators;  // Enter, Esc, Alt+D
extern const TerminatorList FieldTerminators;  // Enter

PopupBox OpenPopup(int width, int height, uint8_t attr);
void ClosePopup(PopupBox& box);
void MeasureText(const char* text, int* lines, int* width);
uint8_t DrawLabel(int row, int column, const char* label);
void EchoKey(uint16_t code, uint8_t attr);

uint16_t MessageBox(const char* text);
uint16_t MessageWait(const char* text);
int YesNoBox(const char* text);  // 1 yes, 0 no, 2 cancelled
bool AskYesNo(const char* text);
int InfoBox(const char* text, int operation);  // 1 open, 2 close; 0 / -1
uint8_t ChoicePrompt(const char* text, const char* letters);
uint16_t InputLine(int maxLength, const char* prompt, char* buffer);
// Edits buffer (maxLength + 1 bytes) in a field that starts at the hardware
// cursor; returns the terminating KeyCode.
uint16_t LineEdit(char* buffer, const TerminatorList& terminators, int maxLength, uint8_t attr);

// Alt+M in the line editor fetches the marked text through
// Hooks.lineEditMarkedText (editor/text/hooks.h): the mark's own by default.
