/*
 * Hands the command line to KoMain and returns its exit status.
 */
#include "editor/core/editor.h"

int main(int c, char** v) { return KoMain(c, v); }
