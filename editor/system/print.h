// Printing: the Print command sends the marked text (or the whole file) to
// the device of the "Printer port" setting, Form feed sends one byte 12.
// No page layout of any kind.
#pragma once

void PrintCommand();     // 0x173
void FormFeedCommand();  // 0x174
