// The Options menu's actions. The dialogs change the option table in
// place; each ends with every window redrawn in the colours and settings
// now in force. The Scroll Bars switch is not simply flipped: the window
// loses or gains its bar column, so a change made in the dialog is put
// back and done again by ToggleScrollBars.
#include "editor/ui/optionmenus.h"

#include "editor/base/format.h"
#include "editor/files/diskstate.h"
#include "editor/files/optionfile.h"
#include "editor/files/save.h"
#include "editor/files/write.h"
#include "editor/options/options.h"
#include "editor/screen/render.h"
#include "editor/screen/videomode.h"
#include "editor/screen/windows.h"
#include "editor/system/fileprompt.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/dialog.h"

namespace {

void GroupDialog(int group, DialogNote note = nullptr) {
    const OptionGroup& g = OptionTable[group];
    OptionDialogWithNote(g.count, g.title, g.items, note);
}

// Under the settings: what the current file will get when it is saved.
void SavingNote(char* text, int size) {
    char saving[48];
    DescribeSaving(CurrentFile, CurrentSaveSettings(), false, saving, (int)sizeof saving);
    FormatIntoSized(text, size, "Saves: %s", saving);
}

}  // namespace

void ColoursDialog() {
    GroupDialog(GroupColours);
    RedrawAllWindows();
}

void SwitchesDialog() {
    uint8_t bars = SwitchValues[SwitchScrollBars];
    GroupDialog(GroupSwitches);
    if (SwitchValues[SwitchScrollBars] != bars) {
        SwitchValues[SwitchScrollBars] = bars;
        ToggleScrollBars();
    }
    RedrawAllWindows();
}

void SettingsDialog() {
    GroupDialog(GroupSettings, CurrentFile != nullptr ? SavingNote : nullptr);
    RedrawAllWindows();
}

void SaveOptionsCommand() {
    if (FileNamePrompt("File to write settings ?") <= 0) return;
    switch (AskAboutExistingFile(FileNameBuffer)) {
        case 'A': MessageWait("Can't append to an option file"); return;
        case 'O':
        case 'N': WriteOptionFile(FileNameBuffer); return;
        default: return;
    }
}

void ReadOptionsCommand() {
    if (FileNamePrompt("Option file to read ?") <= 0) return;
    if (ReadOptionFile(FileNameBuffer, false) == 0) RedrawAllWindows();
}

void VideoModeDialog() {
    OptionItem items[VideoModeChoiceCount];
    int n = 0;
    for (const VideoModeChoice& c : VideoModeChoices)
        if (VideoModeOffered(c.code)) items[n++] = {c.label, nullptr, 0};
    uint16_t k = OptionDialog(n, "Video Mode", items);
    int code = VideoModeForDigit(k);
    if (code >= 0) ChangeVideoMode(code);
    FollowCursorRow();
}
