/*
 * Hands the command line to MoskMain and returns its status.
 */
#include "dirtool/mosk.h"

int main(int c, char** v) { return MoskMain(c, v); }
