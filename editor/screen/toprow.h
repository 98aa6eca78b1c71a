// Row 0: the menu titles, the separators and the four macro buttons.
#pragma once

void DrawTopRow();
