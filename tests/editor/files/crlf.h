// Text with LF line ends as the editor saves it, each line ending in CR LF.
#pragma once
#include <string>

inline std::string Crlf(const std::string& lf) {
    std::string s;
    for (char c : lf) {
        if (c == '\n') s += '\r';
        s += c;
    }
    return s;
}
