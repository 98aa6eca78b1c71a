// Removing a test's scratch tree: one routine for the scenario harness, the
// terminal tests' scratch folders, the soak runs and the bounds tests (a
// directory of a million entries included). Links are removed, never
// followed.
#pragma once

#include <string>

// Removes path and everything below it. Folders a test took rights away
// from get them back first; entries removed while their folder is being
// read may be missed by that pass, so passes repeat until the folder is
// empty (or stays as it is).
void RemoveTree(const std::string& path);
