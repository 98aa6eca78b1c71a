// The default wiring of the editor's hooks: the boxes, the file-name prompt,
// the mark's text, what follows the text store's changes, the pause's
// work (the recovery copies) and the dispatcher. Saving is wired at start-up by InstallFileSaving.
#include "editor/text/hooks.h"

#include "editor/core/dispatch.h"
#include "editor/core/editor.h"
#include "editor/edit/marks.h"
#include "editor/files/recovery.h"
#include "editor/screen/follow.h"
#include "editor/system/fileprompt.h"
#include "editor/widgets/boxes.h"

EditorHooks Hooks = {
    MessageBox,
    MessageWait,
    {MessageWait, AskYesNo, InfoBox, FileNamePrompt},
    {MessageWait, AskYesNo, YesNoBox, ChoicePrompt, FileNamePrompt},
    MarkedTextForLineEdit,
    nullptr,
    {FollowLineChange, FollowFileClosed},
    RecoveryIdle,
    {Dispatch, PendingPut, ExitEditor, CommandMenuLabel},
};
