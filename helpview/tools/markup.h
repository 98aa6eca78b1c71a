// The help source markup and its compiler to the help file's bytes.
//
//   @page            on a line of its own: a page break
//   = Title          a heading: the topic Title (hidden) shown emphasised
//   {{Name}}         a hidden topic name; [[Text]] a link to the topic Text
//   **text**         emphasis; \ before one of \ [ ] { } * @ = takes it as text
//   @# ...           a comment line
//
// UTF-8 arrows, box lines, blocks and a few signs become their code page
// 437 bytes; any other non-ASCII byte, a tab or a control byte is an error,
// as is a marker left open at the end of its line. Lines end with CR LF,
// pages with a page break; blank lines around a page are dropped.
#pragma once
#include <string>

struct MarkupError {
    std::string file;
    int line = 0;
    std::string message;
};

// Appends the compiled bytes of one source text to out. 0, or -1 with the
// error filled.
int CompileHelpMarkup(const std::string& file, const std::string& source, std::string* out, MarkupError* error);
// Ends the last page (trailing blank lines dropped, a final page break).
void FinishHelpMarkup(std::string* out);
