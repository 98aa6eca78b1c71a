// The actions of the Options menu: the Colours, Switches and Settings
// dialogs over the three groups of the option table, and writing and
// reading an option file the user names; and the Video Mode dialog.
#pragma once

void ColoursDialog();
void SwitchesDialog();
void SettingsDialog();
// "File to write settings ?": a new name or Overwrite writes the file;
// Append is refused ("Can't append to an option file"); Cancel, Esc or an
// empty name do nothing.
void SaveOptionsCommand();
// "Option file to read ?": reads it (with its messages) and redraws.
void ReadOptionsCommand();
// The Video Mode command: the dialog of the offered modes, the change to
// the one chosen; the cursor line and the status line follow in any case.
void VideoModeDialog();
