// Zip dir.: lists the members of the marked archives (or of the entry
// under the bar) in the output window, one archive after another.
#pragma once

void ZipListFiles();
