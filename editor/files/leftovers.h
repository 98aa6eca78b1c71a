// Temporaries that saves cut short (a kill, a crash, a power cut) left
// beside a file: hidden, full size, removed by nothing else. The next save
// of the file clears the user's own ones that are not being written now
// (older than LeftoverSeconds): one that holds what the file holds, or one
// beside a file saved by replacing (whose name always held a whole text),
// is removed; one beside a file with several links, which is rewritten in
// place, may hold the only old text and is offered ("... Delete it?")
// through Hooks.file. Links, directories and other users' files are left.
#pragma once
#include <cstdint>

constexpr int64_t LeftoverSeconds = 60;

// target: the real file (links resolved); name: as the user knows it;
// links: the target's hard links (0 when it does not exist).
void ClearLeftoverTemporaries(const char* target, const char* name, uint64_t links);
