// The column arithmetic of a 10 MB line, ASCII, UTF-8 (one multi-byte
// character every few words) and tab-indented: the first question at its
// end (one scan of the whole line, which leaves the marks), then per key
// the cost of typing a character at the end and asking the column of the
// cursor and the character under a screen column near the end, as the
// editor will for every key; and for comparison the same question with no
// cache (a scan of the whole line each time). KO_BENCH_TINY=1: a 1 MB line
// and few keys.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/textcolumns.h"

namespace {

double Now() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Line(const char* kind, size_t size) {
    static const char* words[] = {"quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog"};
    std::string line;
    line.reserve(size + 4096);
    for (int i = 0; line.size() < size; ++i) {
        if (kind[0] == 't' && i % 8 == 0) line += '\t';
        if (kind[0] == 'u' && i % 5 == 0) line += i % 10 == 0 ? "caf\xc3\xa9" : "\xe4\xb8\xad";
        line += words[i % 8];
        line += ' ';
    }
    return line;
}

void Run(const char* kind, size_t size, int keys) {
    constexpr TextLayout layout{true, true, 8};
    auto cache = std::make_unique<TextColumnCache>();
    TextColumnsForgetAll(cache.get());
    std::string line = Line(kind, size);
    double t0 = Now();
    int32_t width = TextWidth(line.data(), (int32_t)line.size(), layout, cache.get());
    double first = Now() - t0;
    t0 = Now();
    long sum = 0;
    for (int k = 0; k < keys; ++k) {
        int32_t at = (int32_t)line.size();
        line.push_back(k % 3 == 0 ? 'x' : ' ');  // the buffer keeps its place (reserved)
        TextColumnsChanged(cache.get(), line.data(), at);
        int32_t length = (int32_t)line.size();
        sum += TextSpanAtByte(line.data(), length, length, layout, cache.get()).column;
        sum += TextSpanAtColumn(line.data(), length, width - 40, layout, cache.get()).start;
    }
    double perKey = (Now() - t0) / keys;
    int plainKeys = keys < 20 ? keys : 20;
    t0 = Now();
    for (int k = 0; k < plainKeys; ++k)
        sum += TextSpanAtByte(line.data(), (int32_t)line.size(), (int32_t)line.size(), layout, nullptr).column;
    double plain = (Now() - t0) / plainKeys;
    printf("%-6s %6.1f MB  first question %8.0f us   per key %7.2f us   without the cache %9.0f us%s\n", kind,
           line.size() / 1e6, first, perKey, plain, sum == 42 ? " " : "");
}

}  // namespace

int main() {
    bool tiny = getenv("KO_BENCH_TINY") != nullptr;
    size_t size = tiny ? (1u << 20) : 10u * 1000 * 1000;
    int keys = tiny ? 200 : 5000;
    printf("columns of one long line: typing at its end, asking the cursor's column\n");
    for (const char* kind : {"ascii", "utf8", "tabs"}) Run(kind, size, keys);
    return 0;
}
