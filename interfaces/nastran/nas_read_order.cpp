// Continuation lines out of order: the solver sorts the bulk data, each continuation line after
// the card line whose field 10 names it, wherever it stands. The look at the order of the lines
// rides on the read of the deck's ends; a deck with lines to move is read from a copy sorted so.
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/util/file_util.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {

// Lines shorter than this reach the card loop whole and unchanged but for case (BULK_LINE_CHARS,
// with room).
constexpr size_t BULK_PLAIN_LINE_CHARS = 150;
static_assert(BULK_PLAIN_LINE_CHARS < static_cast<size_t>(BULK_LINE_CHARS));

// std::toupper of every byte, looked up: the scan passes every character of a deck (the program
// keeps the locale it starts in).
const unsigned char* OrderUpper()
{
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<unsigned char>(std::toupper(c));
        return t;
    }();
    return table.data();
}

// A line as the deck reader takes it: uppercase, its line end and the blanks after it left out;
// into s, whose room serves the next line again.
void OrderReadForm(const char* line, std::string* s)
{
    size_t n = std::strcspn(line, "\r\n");
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t')) --n;
    s->assign(line, n);
    const unsigned char* upper = OrderUpper();
    // Where the table is the plain one (a to z to A to Z, every other byte kept), eight bytes at a
    // time: a byte's high bit marks it as at least 'a', at most 'z' and plain ASCII, and that bit
    // moved to 0x20 clears the lower-case bit.
    static const bool plain = [upper] {
        for (int c = 0; c < 256; ++c)
            if (upper[static_cast<size_t>(c)] != (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)) return false;
        return true;
    }();
    char* text = s->data();
    size_t i = 0;
    if (plain) {
        constexpr uint64_t ONES = 0x0101010101010101ull, HIGH = 0x8080808080808080ull;
        for (; i + 8 <= n; i += 8) {
            uint64_t x;
            std::memcpy(&x, text + i, 8);
            const uint64_t low7 = x & ~HIGH;
            const uint64_t letters = (low7 + (0x80 - 'a') * ONES) & ~(low7 + (0x80 - 'z' - 1) * ONES) & ~x & HIGH;
            x ^= letters >> 2;
            std::memcpy(text + i, &x, 8);
        }
    }
    for (; i < n; ++i) text[i] = static_cast<char>(upper[static_cast<unsigned char>(text[i])]);
}

bool OrderStartsWord(const std::string& s, const char* word)
{
    const size_t n = std::strlen(word);
    return s.compare(0, n, word) == 0 && (s.size() == n || s[n] == ' ' || s[n] == ',' || s[n] == '\t' || s[n] == '$');
}

// The plain BEGIN BULK of the main model (its "$" comment cut).
bool OrderMainBulkHeader(const std::string& s)
{
    if (!OrderStartsWord(s, "BEGIN")) return false;
    std::string rest = s.substr(5, s.find('$') == std::string::npos ? std::string::npos : s.find('$') - 5);
    for (char& c : rest)
        if (c == ',' || c == '\t') c = ' ';
    size_t a = rest.find_first_not_of(' ');
    if (a == std::string::npos) return false;
    size_t b = rest.find_last_not_of(' ');
    return rest.substr(a, b - a + 1) == "BULK";
}

bool OrderEndDataLine(const std::string& s)
{
    return OrderStartsWord(s, "ENDDATA") || OrderStartsWord(s, "ENDATA") || s.compare(0, 8, "END DATA") == 0;
}

// One line of the deck through the scan; true when it is a line of the main bulk data the card
// loop notes (not a comment, not blank, not a header or the end), its marks then in first/tenth;
// quiet (where given) set for a comment or blank line.
bool OrderScanLine(BulkOrderScan* scan, const char* raw, std::string* first, std::string* tenth,
                   bool* quiet = nullptr)
{
    ++scan->line;
    static std::string form;  // one line at a time: its room is kept
    OrderReadForm(raw, &form);
    const std::string& s = form;
    if (s.empty() || s[0] == '$') {
        if (quiet != nullptr) *quiet = true;
        return false;
    }
    if (OrderStartsWord(s, "BEGIN")) {
        const bool main = OrderMainBulkHeader(s);
        if (main && !scan->inBulk) {
            scan->orderKnown = BULK_BEFORE_NONE;
            scan->orderMarks[0].clear();
            scan->orderMarks[1].clear();
        }
        scan->inBulk = 1;
        scan->inPart = main ? 0 : 1;
        if (!main) scan->orderKnown = BULK_BEFORE_UNKNOWN;
        return false;
    }
    if (!scan->inBulk) {
        if (scan->noBeginLine && OrderEndDataLine(s)) scan->endBeforeBegin = scan->line;
        return false;
    }
    if (OrderEndDataLine(s)) {
        scan->inBulk = 0;
        return false;
    }
    if (scan->inPart) return false;
    std::string ninth;
    const bool known = Bulk_LineMarks(s.c_str(), first, &ninth, tenth);
    const bool apart = known && Bulk_StandsApart(scan->orderKnown, scan->orderMarks[0], scan->orderMarks[1], *first,
                                                  scan->bareNamedByBare != 0);
    if (apart) scan->apart.push_back(scan->line);
    scan->orderKnown = known ? BULK_BEFORE_KNOWN : BULK_BEFORE_UNKNOWN;
    scan->orderMarks[0] = ninth;
    scan->orderMarks[1] = *tenth;
    return true;
}

}  // namespace

namespace {

// The marks of the line kept for later taken into the scan, as OrderScanLine takes them.
void OrderSettlePending(BulkOrderScan* scan)
{
    if (!scan->hasPending) return;
    scan->hasPending = 0;
    static std::string form, first, ninth, tenth;  // one line at a time: their room is kept
    OrderReadForm(scan->pending.c_str(), &form);
    const bool known = Bulk_LineMarks(form.c_str(), &first, &ninth, &tenth);
    scan->orderKnown = known ? BULK_BEFORE_KNOWN : BULK_BEFORE_UNKNOWN;
    scan->orderMarks[0] = ninth;
    scan->orderMarks[1] = tenth;
}

}  // namespace

void Bulk_ScanLineOrder(const char* line, size_t length, void* context)
{
    auto* scan = static_cast<BulkOrderScan*>(context);
    const size_t text = std::strlen(line);
    const char* cr = static_cast<const char*>(std::memchr(line, '\r', text));
    if (scan->plainLines && (length >= BULK_PLAIN_LINE_CHARS || text != length || cr != nullptr ||
                             std::memchr(line, '\t', text) != nullptr))
        scan->plainLines = 0;
    // Most lines of a deck open neither with a header or end word (B, E) nor with a continuation
    // mark: such a line is only kept, its marks taken once a line after it needs them.
    const unsigned char lead = OrderUpper()[static_cast<unsigned char>(line[0])];
    if (lead != 'B' && lead != 'E') {
        const size_t n = cr != nullptr ? static_cast<size_t>(cr - line) : text;
        size_t i = 0;
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == n || line[0] == '$' || !scan->inBulk || scan->inPart) {
            ++scan->line;
            return;
        }
        if (Bulk_NoOwnMark(line)) {
            ++scan->line;
            scan->pending.assign(line, n);  // its blanks at the end are dropped where it is read
            scan->hasPending = 1;
            return;
        }
    }
    if (lead == 'B' && text >= 5) {
        const unsigned char* upper = OrderUpper();
        bool begin = true;
        for (int k = 1; k < 5; ++k) begin = begin && upper[static_cast<unsigned char>(line[k])] == "BEGIN"[k];
        if (begin) scan->noBeginLine = 0;
    }
    OrderSettlePending(scan);
    static std::string first, tenth;  // one line at a time: their room is kept
    OrderScanLine(scan, line, &first, &tenth);
}

bool Bulk_SortContinuations(const char* path, const std::vector<int64_t>& apart, char* tempPath, long* moved,
                            std::string* firstMark)
{
    *moved = 0;
    if (apart.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<std::string> lines;  // the deck's lines, each with its line end
    std::vector<std::string> firsts, tenths;
    std::vector<uint8_t> noted;      // a line of the main bulk data
    std::vector<uint8_t> quiet;      // a comment or blank line
    BulkOrderScan scan;
    for (std::string text; std::getline(in, text);) {
        std::string first, tenth;
        bool isQuiet = false;
        noted.push_back(OrderScanLine(&scan, text.c_str(), &first, &tenth, &isQuiet) ? 1 : 0);
        quiet.push_back(isQuiet ? 1 : 0);
        firsts.push_back(first);
        tenths.push_back(tenth);
        lines.push_back(text + (in.eof() ? "" : "\n"));
    }
    const std::set<int64_t> apartLines(apart.begin(), apart.end());
    // Where each mark stands and which lines name it in field 10, by the mark after its first
    // character: a '+' or '*' alone is the empty mark, which a '+' or '*' alone in field 10 names.
    // A blank mark no line names: it is never moved.
    std::map<std::string, std::vector<size_t>> marked, naming;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!noted[i]) continue;
        if (!firsts[i].empty() && (firsts[i][0] == '+' || firsts[i][0] == '*')) marked[firsts[i].substr(1)].push_back(i);
        if (tenths[i].size() > 1 || tenths[i] == "+" || tenths[i] == "*") naming[tenths[i].substr(1)].push_back(i);
    }
    // Each line apart, with the continuations that follow it in order, goes after the one card line
    // whose field 10 names its mark, where that mark and that line are one of a kind.
    std::vector<std::vector<size_t>> after(lines.size());
    std::vector<uint8_t> movedLine(lines.size(), 0);
    for (const int64_t at : apart) {
        const size_t i = static_cast<size_t>(at - 1);
        if (i >= lines.size() || !noted[i] || firsts[i].empty()) continue;
        const std::string key = firsts[i].substr(1);
        const auto m = marked.find(key);
        const auto n = naming.find(key);
        if (m == marked.end() || m->second.size() != 1 || n == naming.end() || n->second.size() != 1) continue;
        const size_t parent = n->second[0];
        // The continuations that follow it go with it; a comment or blank line between them stays
        // where it stands and does not end them.
        std::vector<size_t> group{i};
        for (size_t k = i + 1; k < lines.size(); ++k) {
            if (quiet[k]) continue;
            if (!noted[k] || apartLines.count(static_cast<int64_t>(k + 1)) != 0 || firsts[k].empty() ||
                (firsts[k][0] != '+' && firsts[k][0] != '*'))
                break;
            group.push_back(k);
        }
        bool inGroup = false;
        for (const size_t g : group) inGroup = inGroup || g == parent;
        if (inGroup) continue;
        for (const size_t g : group) {
            if (movedLine[g]) continue;
            movedLine[g] = 1;
            after[parent].push_back(g);
        }
        if (firstMark->empty()) *firstMark = firsts[i];
    }
    // The lines in their new order; a line left unwritten (moves that name each other) keeps the
    // deck as it stands.
    std::vector<size_t> order;
    order.reserve(lines.size());
    std::vector<size_t> stack;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (movedLine[i]) continue;
        stack.push_back(i);
        while (!stack.empty()) {
            const size_t k = stack.back();
            stack.pop_back();
            order.push_back(k);
            for (auto c = after[k].rbegin(); c != after[k].rend(); ++c) stack.push_back(*c);
        }
    }
    long count = 0;
    for (const uint8_t m : movedLine) count += m;
    if (count == 0 || order.size() != lines.size()) return false;
    std::error_code ec;
    std::string folder = std::filesystem::temp_directory_path(ec).string();
    if (ec || folder.empty()) folder = "/tmp";
    std::string name = folder + "/NASXXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    std::FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        close(fd);
        unlink(name.c_str());
        return false;
    }
    bool ok = true;
    for (const size_t k : order) {
        const std::string& l = lines[k];
        ok = ok && std::fwrite(l.data(), 1, l.size(), out) == l.size();
        if (!l.empty() && l.back() != '\n' && k != lines.size() - 1) ok = ok && std::fputc('\n', out) != EOF;
    }
    ok = std::fclose(out) == 0 && ok;
    if (!ok || name.size() >= FILE_MAX_PATH) {
        unlink(name.c_str());
        return false;
    }
    std::strcpy(tempPath, name.c_str());
    *moved = count;
    return true;
}
