// The help markup compiler (see markup.h). Pages are collected line by line
// and joined when a page ends, so blank lines at a page's edges drop out.
#include "helpview/tools/markup.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Glyph {
    // The UTF-8 spelling in the source, two or three bytes long for the signs in the table; its
    // strlen is how far CompileLine advances for the one byte it writes.
    const char* utf8;
    uint8_t cp437;
};
// Only glyphs whose bytes are none of the format's control bytes.
constexpr Glyph Glyphs[] = {
    {"\u2190", 0x1B}, {"\u2192", 0x1A}, {"\u2191", 0x18}, {"\u2193", 0x19}, {"\u2500", 0xC4}, {"\u2502", 0xB3},
    {"\u250C", 0xDA}, {"\u2510", 0xBF}, {"\u2514", 0xC0}, {"\u2518", 0xD9}, {"\u2550", 0xCD}, {"\u2551", 0xBA},
    {"\u2591", 0xB0}, {"\u2588", 0xDB}, {"\u2584", 0xDC}, {"\u00B7", 0xFA}, {"\u2022", 0x07}, {"\u00BB", 0xAF},
    {"\u00AB", 0xAE}, {"\u263A", 0x01}, {"\u00B3", 0xB3},
};

// The link, topic and emphasis bytes both open and close their span, so a reader has to toggle on
// them and an unpaired one would spill into the following text.
constexpr char PageBreak = 0x0C, TopicMark = 0x14, LinkMark = 0x02, Emphasis = 0x05;

// Lines of the page being built; kept between calls so that a page may run
// across source files.
std::vector<std::string> PageLines;

// Joins lines[first..last) with CR LF between them, none after the last, then the page break. The
// lines "", "a", "", "b", "" give first 1 and last 4: a, CR LF, CR LF, b, page break. With nothing
// but blank lines only the page break is written, so two @page lines in a row make an empty page.
void EndPage(std::string* out) {
    size_t first = 0, last = PageLines.size();
    while (first < last && PageLines[first].empty()) first++;
    while (last > first && PageLines[last - 1].empty()) last--;
    for (size_t i = first; i < last; i++) {
        if (i > first) out->append("\r\n");
        out->append(PageLines[i]);
    }
    out->push_back(PageBreak);
    PageLines.clear();
}

// strchr also finds the terminating zero of its string, so a NUL byte needs the extra test.
bool IsEscapable(char c) { return strchr("\\[]{}*@=", c) != nullptr && c != 0; }

int Error(MarkupError* error, const std::string& file, int line, const std::string& message) {
    error->file = file;
    error->line = line;
    error->message = message;
    return -1;
}

// Compiles one source line (no line end) into bytes; -1 on an error.
int CompileLine(const std::string& text, std::string* bytes, std::string* message) {
    // These flags start afresh on each call, so no span can run over a line end.
    bool link = false, topic = false, emphasis = false;
    for (size_t i = 0; i < text.size();) {
        // Unsigned, because a plain char may be signed and would then never reach 0x80.
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Tested before the markers, so that \[[ gives a literal bracket first. A backslash before
        // any other character is ordinary text.
        if (c == '\\' && i + 1 < text.size() && IsEscapable(text[i + 1])) {
            bytes->push_back(text[i + 1]);
            i += 2;
        } else if (text.compare(i, 2, "[[") == 0 && !link) {
            bytes->push_back(LinkMark);
            link = true;
            i += 2;
        } else if (text.compare(i, 2, "]]") == 0 && link) {
            bytes->push_back(LinkMark);
            link = false;
            i += 2;
        } else if (text.compare(i, 2, "{{") == 0 && !topic) {
            bytes->push_back(TopicMark);
            topic = true;
            i += 2;
        } else if (text.compare(i, 2, "}}") == 0 && topic) {
            bytes->push_back(TopicMark);
            topic = false;
            i += 2;
        } else if (text.compare(i, 2, "**") == 0) {
            bytes->push_back(Emphasis);
            emphasis = !emphasis;
            i += 2;
        } else if (c >= 0x80) {
            bool known = false;
            for (const Glyph& g : Glyphs) {
                // No UTF-8 character is the start of another, so the order of the table does not
                // affect the match.
                size_t n = strlen(g.utf8);
                if (text.compare(i, n, g.utf8) == 0) {
                    bytes->push_back(char(g.cp437));
                    i += n;
                    known = true;
                    break;
                }
            }
            if (!known) {
                *message = "a character the help file cannot hold";
                return -1;
            }
        } else if (c < 0x20 || c == 0x7F) {
            *message = c == '\t' ? "a tab (the viewer shows tabs as a glyph)" : "a control character";
            return -1;
        } else {
            bytes->push_back(char(c));
            i++;
        }
    }
    if (link) *message = "a link left open at the end of the line";
    else if (topic) *message = "a topic name left open at the end of the line";
    else if (emphasis) *message = "emphasis left on at the end of the line";
    return (link || topic || emphasis) ? -1 : 0;
}

}  // namespace

int CompileHelpMarkup(const std::string& file, const std::string& source, std::string* out, MarkupError* error) {
    size_t at = 0;
    int lineNumber = 0;
    while (at < source.size()) {
        size_t end = source.find('\n', at);
        // A last line without a newline ends at the end of the text; at then passes the size and
        // the loop stops.
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(at, end - at);
        at = end + 1;
        lineNumber++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // Must come before the general @ test below, which would refuse comment lines.
        if (line.compare(0, 2, "@#") == 0) continue;
        if (line == "@page") {
            EndPage(out);
            continue;
        }
        if (line.compare(0, 1, "@") == 0) { return Error(error, file, lineNumber, "an unknown @ line"); }
        if (line.compare(0, 2, "= ") == 0) {
            std::string title = line.substr(2);
            // The title is pasted into markup twice, so its characters must not act as markers;
            // the backslash is refused too, which rules out escapes.
            if (title.find_first_of("[]{}*\\") != std::string::npos) {
                return Error(error, file, lineNumber, "markup inside a heading");
            }
            // "= Keys" becomes "{{Keys}}**Keys**", which CompileLine then handles like any other
            // line.
            line = "{{" + title + "}}**" + title + "**";
        }
        std::string bytes, message;
        if (CompileLine(line, &bytes, &message) != 0) { return Error(error, file, lineNumber, message); }
        PageLines.push_back(bytes);
    }
    return 0;
}

void FinishHelpMarkup(std::string* out) {
    // Only a page with some text is ended here, so a source that closes with @page gets no extra
    // empty page.
    for (const std::string& line : PageLines) {
        if (!line.empty()) {
            EndPage(out);
            return;
        }
    }
    PageLines.clear();
}
