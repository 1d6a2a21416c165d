#include "core/util/text_cut.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"

namespace {

constexpr int64_t TXTCUT_TAIL_BYTES = 4096;  // the last block read for the file's end
constexpr size_t TXTCUT_PATH_SHOWN = 200;    // a path longer than this is shown by its end
constexpr size_t TXTCUT_LINE_HEAD = 256;     // the bytes of a line's start a scan of the lines looks at

// Lines ended in the first limit bytes of f (all of it for a negative limit).
int64_t CountLineEnds(std::FILE* f, int64_t limit)
{
    char block[1 << 16];
    int64_t lines = 0, left = limit;
    std::fseek(f, 0, SEEK_SET);
    while (limit < 0 || left > 0) {
        size_t want = sizeof block;
        if (limit >= 0 && left < static_cast<int64_t>(want)) want = static_cast<size_t>(left);
        const size_t got = std::fread(block, 1, want, f);
        if (got == 0) break;
        for (const char* p = block; (p = static_cast<const char*>(std::memchr(p, '\n', got - (p - block)))) != nullptr;
             ++p)
            ++lines;
        left -= static_cast<int64_t>(got);
    }
    return lines;
}

std::FILE* OpenRegular(const char* path)
{
    struct stat st{};
    if (path == nullptr || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    return std::fopen(path, "rb");
}

std::string ShownPath(const char* path)
{
    std::string shown = path != nullptr ? path : "";
    if (shown.size() > TXTCUT_PATH_SHOWN) shown = "..." + shown.substr(shown.size() - TXTCUT_PATH_SHOWN);
    return shown;
}

void SayCut(int32_t cls, const char* path, int64_t lines, const char* why, const char* after)
{
    char text[TXTCUT_PATH_SHOWN + 320];
    std::snprintf(text, sizeof text, "%s: the file is cut after %lld lines: %.200s.%s", ShownPath(path).c_str(),
                  static_cast<long long>(lines), why != nullptr ? why : "", after);
    Msg_Print(MSGF_ERROR | cls, MSG_PLAIN_TEXT, text);
}

void SayDamage(int32_t cls, const char* path, int64_t line, const char* what, const char* why, const char* after)
{
    char text[TXTCUT_PATH_SHOWN + 400];
    std::snprintf(text, sizeof text, "%s: the file %.60s at line %lld: %.200s.%s", ShownPath(path).c_str(),
                  what != nullptr ? what : "is damaged", static_cast<long long>(line), why != nullptr ? why : "",
                  after);
    Msg_Print(MSGF_ERROR | cls, MSG_PLAIN_TEXT, text);
}

}  // namespace

bool TxtCut_ReadEnd(const char* path, TxtFileEnd* end) { return TxtCut_ReadEndPastComments(path, nullptr, nullptr, end); }

namespace {

// Whether line (leading blanks passed over) starts with prefix, case ignored.
bool StartsWithText(const char* line, size_t length, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (length < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

bool TxtCut_ReadEndPastComments(const char* path, const char* commentStart, const char* keep, TxtFileEnd* end)
{
    *end = TxtFileEnd{};
    std::FILE* f = OpenRegular(path);
    if (f == nullptr) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    if (size < 0) {
        std::fclose(f);
        return false;
    }
    const int64_t from = size > TXTCUT_TAIL_BYTES ? size - TXTCUT_TAIL_BYTES : 0;
    std::string tail(static_cast<size_t>(size - from), '\0');
    std::fseek(f, from, SEEK_SET);
    if (std::fread(tail.data(), 1, tail.size(), f) != tail.size()) {
        std::fclose(f);
        return false;
    }
    end->checked = true;
    // A carriage return ends the last line only in a file whose lines end with it alone: in a file
    // of CR LF line ends, one without its line feed is a file cut between the two.
    end->open = !tail.empty() && tail.back() != '\n' && (tail.back() != '\r' || tail.find('\n') != std::string::npos);
    // The last line that holds more than blanks (a line cut at the block's start is taken whole
    // enough: its start is what is compared, and a block of blank lines is rare).
    size_t stop = tail.size();
    for (;;) {
        while (stop > 0 && std::isspace(static_cast<unsigned char>(tail[stop - 1]))) --stop;
        if (stop == 0) break;
        size_t start = tail.find_last_of("\r\n", stop - 1);
        start = start == std::string::npos ? 0 : start + 1;
        while (start < stop && std::isspace(static_cast<unsigned char>(tail[start]))) ++start;
        const char* line = tail.data() + start;
        const size_t length = stop - start;
        const bool kept = keep != nullptr && length == std::strlen(keep) && std::memcmp(line, keep, length) == 0;
        if (commentStart != nullptr && !kept && StartsWithText(line, length, commentStart)) {
            stop = start;  // a comment after the last line says nothing of the file's end
            continue;
        }
        std::snprintf(end->last, sizeof end->last, "%.*s", static_cast<int>(length), line);
        break;
    }
    if (end->open) end->lines = CountLineEnds(f, -1);
    std::fclose(f);
    return true;
}

int64_t TxtCut_LinesBefore(const char* path, int64_t offset)
{
    std::FILE* f = OpenRegular(path);
    if (f == nullptr) return 0;
    const int64_t lines = CountLineEnds(f, offset < 0 ? 0 : offset);
    std::fclose(f);
    return lines;
}

bool TxtCut_CheckWhole(const char* path, const char* endWord, const char* endName)
{
    TxtFileEnd end;
    if (!TxtCut_ReadEnd(path, &end)) return true;
    if (end.open) {
        TxtCut_Refuse(path, end.lines, "its last line has no line end");
        return false;
    }
    if (endWord == nullptr || end.last[0] == '\0') return true;
    if (TxtCut_StartsWithWord(end.last, endWord)) return true;
    std::string why = std::string("it ends before ") + (endName != nullptr ? endName : endWord);
    TxtCut_Refuse(path, TxtCut_LinesBefore(path, INT64_MAX), why.c_str());
    return false;
}

bool TxtCut_OpensWithWriterBlock(const char* path, const char* commentStart)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    char first[128] = "", second[128] = "";
    const bool two = std::fgets(first, sizeof first, f) != nullptr && std::fgets(second, sizeof second, f) != nullptr;
    std::fclose(f);
    const std::string stars = std::string(commentStart) + " ***", writtenBy = std::string(commentStart) + "   Written by :";
    return two && std::strncmp(first, stars.c_str(), stars.size()) == 0 &&
           std::strncmp(second, writtenBy.c_str(), writtenBy.size()) == 0;
}

long TxtCut_StatedCount(const char* path, const char* text, const char* commentStart, int32_t within)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return -1;
    long count = -1;
    char line[128];
    const size_t n = std::strlen(text), c = commentStart != nullptr ? std::strlen(commentStart) : 0;
    for (int32_t i = 0; i < within && std::fgets(line, sizeof line, f) != nullptr; ++i) {
        if (c > 0 && std::strncmp(line, commentStart, c) != 0) break;
        if (std::strncmp(line, text, n) != 0) continue;
        char* end = nullptr;
        const long v = std::strtol(line + n, &end, 10);
        if (end != line + n && v >= 0) count = v;
        break;
    }
    std::fclose(f);
    return count;
}

bool TxtCut_CheckStatedLines(const char* path, const char* text, const char* commentStart, int32_t within)
{
    const long stated = TxtCut_StatedCount(path, text, commentStart, within);
    if (stated <= 0) return true;
    const int64_t held = TxtCut_LinesBefore(path, INT64_MAX);
    if (held >= stated) return true;
    char why[200];
    std::snprintf(why, sizeof why,
                  "it opens with the writer's comment block, which gives %ld line(s), and it holds %lld: whole lines "
                  "are lost",
                  stated, static_cast<long long>(held));
    TxtCut_Refuse(path, held, why);
    return false;
}

bool TxtCut_CheckStatedLinesByPart(const char* path, const char* text, const char* endWord,
                                    void (*eachLine)(const char* line, size_t length, void* context), void* context)
{
    std::FILE* f = OpenRegular(path);
    if (f == nullptr) return true;
    const size_t n = std::strlen(text);
    // A part: its first and last lines, and the count it gives (-1: none).
    struct Part {
        int64_t from, last;
        long stated;
    };
    // False (refused) when the part holds fewer lines than it gives; extra: lines after it that
    // belong to it (lines moved past its end line, or added after it).
    const auto holds = [&](const Part& p, int64_t extra) {
        const int64_t held = p.last - p.from + 1 + extra;
        if (p.stated <= 0 || held >= p.stated) return true;
        char why[240];
        if (p.from == 1)
            std::snprintf(why, sizeof why,
                          "it opens with the writer's comment block, which gives %ld line(s), and it holds %lld: "
                          "whole lines are lost",
                          p.stated, static_cast<long long>(held));
        else
            std::snprintf(why, sizeof why,
                          "the part written onto it from line %lld gives in the writer's comment block %ld line(s), "
                          "and it holds %lld: whole lines are lost",
                          static_cast<long long>(p.from), p.stated, static_cast<long long>(held));
        TxtCut_Refuse(path, p.last + extra, why);
        return false;
    };
    // Only the start of each line is looked at: the file is read in blocks, the first bytes of
    // each line kept as it passes (a deck may be large).
    char head[TXTCUT_LINE_HEAD];
    size_t headLen = 0;
    bool whole = true, counted = false, closed = false;
    int64_t lines = 0;      // the lines ended so far
    Part open{1, 0, -1};    // the part being read
    Part before{0, 0, -1};  // the last part closed by its end line, judged once the next one is known
    const auto lineEnded = [&]() {
        ++lines;
        head[headLen] = '\0';
        const size_t length = headLen;
        headLen = 0;
        if (eachLine != nullptr) eachLine(head, length, context);
        if (!counted && (n == 0 || head[0] == text[0]) && std::strncmp(head, text, n) == 0) {
            counted = true;
            char* end = nullptr;
            const long v = std::strtol(head + n, &end, 10);
            open.stated = end != head + n && v >= 0 ? v : -1;
        }
        if (TxtCut_StartsWithWord(head, endWord)) {
            if (closed && !holds(before, 0)) return false;
            open.last = lines;
            before = open;
            closed = true;
            open = Part{lines + 1, 0, -1};
            counted = false;
        }
        return true;
    };
    char block[1 << 16];
    for (size_t got; whole && (got = std::fread(block, 1, sizeof block, f)) > 0;) {
        for (const char* p = block; whole && p < block + got;) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(block + got - p)));
            const char* stop = nl != nullptr ? nl : block + got;
            const size_t take = std::min(static_cast<size_t>(stop - p), sizeof head - 1 - headLen);
            std::memcpy(head + headLen, p, take);
            headLen += take;
            if (nl == nullptr) break;
            whole = lineEnded();
            p = nl + 1;
        }
    }
    // A last line without its line end is no line the part holds (its reader names the cut).
    if (!counted && headLen > 0) {
        head[headLen] = '\0';
        if (std::strncmp(head, text, n) == 0) {
            char* end = nullptr;
            const long v = std::strtol(head + n, &end, 10);
            open.stated = end != head + n && v >= 0 ? v : -1;
        }
    }
    std::fclose(f);
    if (!whole) return false;
    // The lines after the last end line: a part of its own where they give a count (one cut before
    // its end line), else lines of the part before.
    open.last = lines;
    const int64_t after = lines - open.from + 1;
    if (!closed) return holds(open, 0);
    if (open.stated > 0) return holds(before, 0) && holds(open, 0);
    return holds(before, after);
}

bool TxtCut_StartsWithWord(const char* line, const char* word)
{
    while (*line == ' ' || *line == '\t') ++line;
    // std::toupper of every byte, looked up (a scan of a file's lines asks this of each line).
    static const auto upper = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<unsigned char>(std::toupper(c));
        return t;
    }();
    for (size_t i = 0; word[i] != '\0'; ++i)
        if (upper[static_cast<unsigned char>(line[i])] != upper[static_cast<unsigned char>(word[i])]) return false;
    const size_t n = std::strlen(word);
    const char next = line[n];
    return next == '\0' || next == ' ' || next == '\t' || next == ',' || next == '\r' || next == '\n';
}

int64_t TxtCut_CountMarkerLines(const char* path, const char* markers)
{
    std::FILE* f = OpenRegular(path);
    if (f == nullptr) return 0;
    int64_t count = 0;
    char line[256];
    bool atStart = true;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        size_t len = std::strlen(line);
        const bool whole = len > 0 && line[len - 1] == '\n';
        if (atStart) {
            while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r' || line[len - 1] == ' ')) --len;
            for (const char* m = markers; *m != '\0';) {
                const char* bar = std::strchr(m, '|');
                const size_t n = bar != nullptr ? static_cast<size_t>(bar - m) : std::strlen(m);
                if (n == len && std::strncmp(line, m, n) == 0) {
                    ++count;
                    break;
                }
                m += n + (bar != nullptr ? 1 : 0);
            }
        }
        atStart = whole;
    }
    std::fclose(f);
    return count;
}

bool TxtCut_CheckMarkersPaired(const char* path, const char* markers, const char* shown)
{
    const int64_t count = TxtCut_CountMarkerLines(path, markers);
    if (count % 2 == 0) return true;
    char why[160];
    std::snprintf(why, sizeof why, "it holds %lld block marker lines \"%.20s\", so one of them is missing",
                  static_cast<long long>(count), shown);
    TxtCut_Refuse(path, TxtCut_LinesBefore(path, INT64_MAX), why);
    return false;
}

namespace {
// Whether line (its line end and trailing blanks passed over) is one of markers ('|' between them).
bool IsMarkerLine(const char* line, const char* markers)
{
    size_t len = std::strlen(line);
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r' || line[len - 1] == ' ')) --len;
    for (const char* m = markers; *m != '\0';) {
        const char* bar = std::strchr(m, '|');
        const size_t n = bar != nullptr ? static_cast<size_t>(bar - m) : std::strlen(m);
        if (n == len && std::strncmp(line, m, n) == 0) return true;
        m += n + (bar != nullptr ? 1 : 0);
    }
    return false;
}
}  // namespace

bool TxtCut_CheckBlockFrames(const char* path, const char* markers, bool (*opensBlock)(const char* line, int32_t* number))
{
    std::FILE* f = OpenRegular(path);
    if (f == nullptr) return true;
    enum { OUTSIDE, NUMBER, INSIDE } state = OUTSIDE;
    char line[512];
    long long lines = 0, opened = 0;
    bool atStart = true, whole = true;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        const size_t len = std::strlen(line);
        const bool start = atStart;
        atStart = len > 0 && line[len - 1] == '\n';
        if (!start) continue;
        ++lines;
        int32_t number = 0;
        if (state == NUMBER) {
            state = INSIDE;
            opened = lines - 1;
        } else if (IsMarkerLine(line, markers)) {
            state = state == OUTSIDE ? NUMBER : OUTSIDE;
        } else if (state == INSIDE && opensBlock(line, &number)) {
            char why[200];
            std::snprintf(why, sizeof why,
                          "line %lld opens block %ld inside the block opened at line %lld, so the marker lines "
                          "between them are missing",
                          lines, static_cast<long>(number), opened);
            TxtCut_Refuse(path, lines - 1, why);
            whole = false;
            break;
        }
    }
    std::fclose(f);
    return whole;
}

bool TxtCut_IsNumberLine(const char* line, size_t width, int32_t* number)
{
    size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r' || line[n - 1] == ' ')) --n;
    if (n != width) return false;
    size_t at = 0;
    while (at < n && line[at] == ' ') ++at;
    if (at == n) return false;
    for (size_t k = at; k < n; ++k)
        if (line[k] < '0' || line[k] > '9') return false;
    *number = std::atoi(line + at);
    return true;
}

namespace {
// Whether line starts with one of the words of a list separated by '|'.
bool StartsWithOneOf(const char* line, const char* words)
{
    char word[64];
    for (const char* w = words; *w != '\0';) {
        const char* bar = std::strchr(w, '|');
        const size_t n = bar != nullptr ? static_cast<size_t>(bar - w) : std::strlen(w);
        std::snprintf(word, sizeof word, "%.*s", static_cast<int>(n), w);
        if (word[0] != '\0' && TxtCut_StartsWithWord(line, word)) return true;
        w += n + (bar != nullptr ? 1 : 0);
    }
    return false;
}
}  // namespace

bool TxtCut_CheckClosed(const char* path, const char* openWords, const char* closeWords, const char* closeName)
{
    std::FILE* f = OpenRegular(path);
    if (f == nullptr) return true;
    char line[512];
    bool atStart = true, open = openWords == nullptr;
    int64_t lines = 0, openedAt = 0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        const size_t len = std::strlen(line);
        const bool whole = len > 0 && line[len - 1] == '\n';
        if (atStart) {
            ++lines;
            if (openWords != nullptr && StartsWithOneOf(line, openWords)) {
                open = true;
                openedAt = lines;
            } else if (StartsWithOneOf(line, closeWords)) {
                open = false;
            }
        }
        atStart = whole;
    }
    std::fclose(f);
    if (!open) return true;
    char why[200];
    if (openWords != nullptr)
        std::snprintf(why, sizeof why, "it ends before the %.60s that closes the %.60s of line %lld", closeName,
                      openWords, static_cast<long long>(openedAt));
    else
        std::snprintf(why, sizeof why, "it ends before its %.60s", closeName);
    TxtCut_Refuse(path, lines, why);
    return false;
}

void TxtCut_Refuse(const char* path, int64_t lines, const char* why)
{
    SayCut(MSGF_REFUSAL, path, lines, why, " Nothing of it was read.");
}

void TxtCut_SayLoss(const char* path, int64_t lines, const char* why) { SayCut(MSGF_LOSS, path, lines, why, ""); }

void TxtCut_RefuseDamage(const char* path, int64_t line, const char* what, const char* why)
{
    SayDamage(MSGF_REFUSAL, path, line, what, why, " Nothing of it was read.");
}

void TxtCut_SayDamage(const char* path, int64_t line, const char* what, const char* why)
{
    SayDamage(MSGF_LOSS, path, line, what, why, "");
}
