/*
 * Passes the command line to TavelMain, whose result becomes the exit status.
 */
#include "helpview/tavel.h"

int main(int c, char** v) { return TavelMain(c, v); }
