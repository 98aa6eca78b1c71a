// Recording, assigning, playing and deleting macros, and the Macro dialog.
// Questions go through the boxes of editor/ui; code lists live on the
// platform heap. Nothing here reads a file: the macro file is macrofile's.
#include "editor/keys/macros.h"

#include "common/platform/heap.h"
#include "common/platform/mouse.h"
#include "editor/base/format.h"
#include "editor/edit/commandcodes.h"
#include "editor/keys/bindings.h"
#include "editor/keys/macrofile.h"
#include "editor/options/macrotable.h"
#include "editor/options/options.h"
#include "editor/screen/toprow.h"
#include "editor/text/hooks.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/dialog.h"
#include "editor/widgets/keycodes.h"

namespace {

const char* const AskKeyText = "Press the key which will\nactivate this macro,\nor Esc to abandon";
const char* const AltMText = "Don't be perverse!\nAlt-M cannot be reassigned.";
const char* const TableFullText = "No room for another macro:\n40 is the most there can be.";
const char* const NestingText = "Macros run each other too deeply:\nplayback stopped.";

const OptionItem MacroDialogItems[] = {
    {"\xAF"
     "Record",
     nullptr, 0},
    {"\xAF"
     "Write file",
     nullptr, 0},
    {"Rea\xAF"
     "d file",
     nullptr, 0},
    {"Delete \xAF"
     "all",
     nullptr, 0},
};
constexpr int MacroDialogCount = (int)(sizeof MacroDialogItems / sizeof MacroDialogItems[0]);

// The playback state: its depth, and whether a too deep call stopped it.
int playDepth = 0;
bool playStopped = false;

uint16_t UpperKey(uint16_t k) { return k >= 'a' && k <= 'z' ? (uint16_t)(k - 32) : k; }

}  // namespace

int StoreMacro(int slot, uint16_t key, const uint16_t* codes, int count) {
    if (slot < 0 || slot > MacroCount || slot >= MaxMacros) return -1;
    if (count < 0 || codes == nullptr) count = 0;
    int kept = 0;
    for (int i = 0; i < count; i++) kept += codes[i] != NullCommand;
    uint16_t* list = (uint16_t*)HeapAlloc(((size_t)kept + 1) * sizeof(uint16_t));
    if (list == nullptr) return -1;
    int n = 0;
    // A recorded NullCommand (an unbound key) did nothing; kept, it would
    // end the macro there.
    for (int i = 0; i < count; i++)
        if (codes[i] != NullCommand) list[n++] = codes[i];
    list[n] = NullCommand;
    MacroEntry& entry = MacroTable[slot];
    if (slot < MacroCount) HeapFree(entry.codes);
    entry.key = key;
    entry.codes = list;
    entry.count = n + 1;
    if (slot == MacroCount) MacroCount++;
    return 0;
}

int AssignMacroCodes(const uint16_t* codes, int count, uint16_t key, bool keyGiven, const char* text, bool quiet) {
    bool asked = !keyGiven;
    for (;;) {
        if (asked) key = MessageBox(AskKeyText);
        if (key == KeyEsc) return 0;
        if (key == KeyAltM) {
            MessageWait(AltMText);
            if (asked) continue;
            return -1;  // from the caller: passed over, said once
        }
        int slot = FindMacro(key);
        if (slot < 0 && MacroCount >= MaxMacros) {
            MessageWait(TableFullText);
            if (asked) continue;  // another key may name a macro to replace
            return -1;
        }
        int binding = FindBinding(key);
        // One question for a key in use, bound or a macro's or both.
        if ((binding >= 0 || slot >= 0) && !quiet) {
            char question[40];
            FormatIntoSized(question, (int)sizeof question, "Key %d in use - replace?", key);
            if (!AskYesNo(question)) {
                asked = true;
                continue;
            }
        }
        if (slot < 0) slot = MacroCount;
        int button = ButtonOfKey(key);
        if (button >= 0) {
            if (!asked) {
                CutButtonText(ButtonText[button], text, -1);
            } else {
                InputLine(ButtonTextMax, "Text for this button?", ButtonText[button]);
                CutButtonText(ButtonText[button], ButtonText[button], -1);
                // The click that named the button ended while the label was
                // typed (the line editor reads no mouse): its release is
                // old news, and left pending it would swallow the next click.
                int status = 0, releases = 0, x = 0, y = 0;
                MouseDrvReleaseData(MouseLeft, &status, &releases, &x, &y);
            }
            DrawTopRow();
        }
        if (StoreMacro(slot, key, codes, count) != 0) {
            MessageWait("Out of memory");
            return -1;
        }
        // The binding names the macro's own index, and only once it is
        // stored: a failed assignment leaves the key as it was.
        if (binding >= 0) BindingTable[binding].command = (uint16_t)(FirstMacroCommand + slot);
        return 0;
    }
}

int AssignMacro(uint16_t key, const char* text, bool quiet) {
    int count = RecordCount < 0 ? 0 : RecordCount > RecordBufferSize ? RecordBufferSize : RecordCount;
    return AssignMacroCodes(RecordBuffer, count, key, key != 0, text, quiet);
}

void DeleteAllMacros() {
    for (int i = 0; i < MacroCount && i < MaxMacros; i++) {
        HeapFree(MacroTable[i].codes);
        MacroTable[i] = MacroEntry{0, nullptr, 0};
    }
    MacroCount = 0;
    for (KeyBinding& b : BindingTable)
        if (b.command >= FirstMacroCommand && b.command <= LastMacroCommand) b.command = NullCommand;
    for (int i = 0; i < ButtonCount; i++) ButtonText[i][0] = '\0';
    DrawTopRow();
}

void PlayMacro(int index) {
    if (index < 0 || index >= MacroCount || index >= MaxMacros) return;
    if (playDepth == 0) playStopped = false;
    if (playDepth >= MacroNestingMax) {
        playStopped = true;
        return;
    }
    const MacroEntry& entry = MacroTable[index];
    uint16_t codes[RecordBufferSize + 1];
    int n = 0;
    for (; entry.codes != nullptr && n < entry.count && n < RecordBufferSize + 1; n++) {
        if (entry.codes[n] == NullCommand) break;
        codes[n] = entry.codes[n];
    }
    playDepth++;
    for (int i = 0; i < n && !playStopped; i++) Hooks.command.run(CommandCode(codes[i]));
    playDepth--;
    if (playDepth == 0 && playStopped) {
        playStopped = false;
        MessageWait(NestingText);
    }
}

void MacroCommand() {
    if (Recording) {
        Recording = false;
        AssignMacro(0, "", false);
        return;
    }
    switch (UpperKey(OptionDialog(MacroDialogCount, "Macro", MacroDialogItems))) {
        case 'R':
            RecordCount = 0;
            Recording = true;
            break;
        case 'W': WriteMacroFile(nullptr); break;
        case 'D': ReadMacroFile(nullptr, false); break;
        case 'A': Hooks.command.run(CmdDeleteAllMacros); break;
        default: break;
    }
}

void DeleteAllMacrosCommand() {
    if (AskYesNo("Delete all macros? ")) DeleteAllMacros();
}
