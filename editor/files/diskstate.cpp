// The disk state the file commands share.
#include "editor/files/diskstate.h"

uint8_t LastCriticalError = 0;
char ProgramDirectory[DosPathMax] = "";
char FileNameBuffer[FileNameBufferSize] = "";
