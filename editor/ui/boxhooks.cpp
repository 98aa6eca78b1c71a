// The default wiring of the editor's hooks: the boxes, the file-name prompt
// and the mark's text. Saving is wired at start-up by InstallFileSaving.
#include "editor/text/hooks.h"

#include "editor/core/editor.h"
#include "editor/edit/marks.h"
#include "editor/ui/boxes.h"

EditorHooks Hooks = {
    MessageBox,
    MessageWait,
    {MessageWait, AskYesNo, InfoBox, FileNamePrompt},
    {MessageWait, AskYesNo, YesNoBox, ChoicePrompt, FileNamePrompt},
    MarkedTextForLineEdit,
    nullptr,
};
