// Bracket matching: from the cursor to the next opening bracket and on to
// its closing partner, or back to the previous closing bracket and on to
// its opening partner. Only the kind of the first bracket found is counted
// ( (), [], {} ); the other two kinds are ignored. Both brackets are painted
// with a fixed highlight until the window is next redrawn.
//
// The finders only read the current file's lines; the commands move the
// cursor with ShowPosition and paint through the screen primitives.
#pragma once
#include <cstdint>

#include "editor/text/linestore.h"

constexpr uint8_t BracketHighlight = 0xC0;  // black on colour 12; not an option

// The first position at or after from holding one of ( [ {, or the first at
// or before from holding one of ) ] }; line -1 when the text ends first.
TextPosition NextOpeningBracket(TextPosition from);
TextPosition PreviousClosingBracket(TextPosition from);
// The partner of the bracket at at (forward for an opening one, backward
// for a closing one); line -1 when there is none.
TextPosition BracketPartner(TextPosition at);

void MatchForwardCommand();   // 0x178
void MatchBackwardCommand();  // 0x179
