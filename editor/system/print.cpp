// The Print and Form feed commands. See print.h. The device is opened by
// name through the platform layer, which maps it to the system's printer.
#include "editor/system/print.h"

#include "common/platform/dos.h"
#include "editor/files/write.h"

void PrintCommand() { WriteMarkedOrWholeFile(true); }

void FormFeedCommand() {
    int h = DosOpen(PrinterDeviceName(), "wb");
    if (h < 0) return;  // a printer that is not there is not reported
    const char formFeed = 12;
    DosWrite(h, &formFeed, 1);
    DosClose(h);
}
