// Recovery copies: while a buffer holds changes that are not saved, its
// text is kept in a file of the user's state directory ($XDG_STATE_HOME/ko/,
// else ~/.local/state/ko/, mode 0700, each copy 0600), so that a kill, a
// crash or a power cut loses at most the last moments of work. Its format
// and name are recoveryformat.h.
//
// When: RecoveryIdleTicks after the last change, once the editor waits for
// input; and while changes go on without such a pause, at the next wait
// after RecoveryLongestTicks. Never on a key: a copy of a large buffer
// that meets a waiting key is given up there and made again at the next
// pause. How: a temporary beside it, flushed to the disk, renamed over the
// copy, so a copy is always whole. Gone: when its buffer is saved, reloaded
// or closed, and at a normal exit (Exit, Quit); a kill leaves it.
//
// Recovery files are outside input: one that is not a regular file of
// this user, or whose header is damaged, cut short or names another path,
// is skipped with a message and never read as text; the path in a header is
// never written to (a recovered text goes only into the buffer of the file
// the user opened). A state directory that is not the user's own, or
// refuses the copies (read-only, full), is said once; editing and saving
// go on. Messages and questions go through Hooks.file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "editor/text/filebuffer.h"

constexpr uint32_t RecoveryIdleTicks = 36;      // about 2 s without a change
constexpr uint32_t RecoveryLongestTicks = 182;  // about 10 s of changes without a pause

// After each command of the main loop (now in BiosTicks): notes which
// buffers changed, removes the copies no buffer needs any more, and says
// once that copies cannot be written.
void RecoveryAfterCommand(uint32_t now);
// While the main loop waits for input: writes the copies that are due.
// stop is asked during a large copy; true gives the copy up for now.
void RecoveryIdle(uint32_t now, bool (*stop)());
// A normal exit: every copy this editor wrote goes.
void RecoveryRemoveAll();
// After file was opened (read or made new). When another ko that runs
// has the file changed (its lock, beside the copy, names its process, host
// and start), asks "%s is being edited by another ko (process %d). Open it
// anyway?": -2 when not (the caller drops the buffer); yes leaves that
// editor's lock and copy alone. Else, when a recovery copy of it is there
// (a lock whose editor is gone counts for nothing more), newer than the
// file, asks "A recovery copy of %s from %s exists. Open it?"; Yes puts the
// recovered text in the buffer (changed, under its own name; the copy
// stays until the buffer is saved or closed), No asks whether to delete
// the copy (kept: nothing is written over it meanwhile). 0 otherwise.
int RecoveryOfferOnOpen(FileBuffer* file);
// ko --recover: lists the copies (time, original path) on out, the
// skipped entries on err; the exit status.
int RecoveryList(FILE* out, FILE* err);
// The state directory's name (no trailing '/'): 0, or -1 when neither
// XDG_STATE_HOME nor HOME names one.
int RecoveryDirectoryName(char* out, int size);
// The state directory made (with its parents) and checked as for the
// copies, its name in out: 0, or -1 when it cannot hold files of this user.
int RecoveryReadyDirectory(char* out, int size);
