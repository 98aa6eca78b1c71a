// The emergency copies on a crash (SIGSEGV, SIGABRT, SIGBUS, ...): run
// inside the signal handler, so only async-signal-safe calls, no
// allocation, no formatting library. Each modified buffer goes, as on
// SIGTERM, to a new file beside its own: "NAME.save", else the first free
// of "NAME.save.1" .. "NAME.save.99", never over anything that is there;
// its text as a save writes it; one that cannot be written whole is removed.
#pragma once

void CrashSave(int sig);
