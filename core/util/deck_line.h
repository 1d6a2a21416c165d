// One deck line composed field by field, for writers that put out a line per node or element: texts
// right- or left-justified in a width (a longer text is written whole, as printf's widths do) and
// integers from a small formatter, kept inside the line buffer; the same text printf would give.
#pragma once
#include <cstdint>
#include <cstring>

constexpr int32_t DECK_LINE_CHARS = 320;  // one composed line and its terminator

// "00" to "99": the digit pairs of the integer formatter.
inline constexpr char DECK_LINE_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

struct DeckLine {
    char text[DECK_LINE_CHARS];
    int32_t len = 0;

    DeckLine() { text[0] = '\0'; }

    void Clear()
    {
        len = 0;
        text[0] = '\0';
    }
    // A piece that does not fit is left out whole; nothing is written past the buffer.
    void Put(const char* t, int32_t tl, int32_t w, bool left)
    {
        const int32_t pad = w > tl ? w - tl : 0;
        if (len + pad + tl >= DECK_LINE_CHARS) return;
        if (!left) {
            std::memset(text + len, ' ', static_cast<size_t>(pad));
            len += pad;
        }
        std::memcpy(text + len, t, static_cast<size_t>(tl));
        len += tl;
        if (left) {
            std::memset(text + len, ' ', static_cast<size_t>(pad));
            len += pad;
        }
        text[len] = '\0';
    }
    void PutRight(const char* t, int32_t w) { Put(t, static_cast<int32_t>(std::strlen(t)), w, false); }
    void PutLeft(const char* t, int32_t w) { Put(t, static_cast<int32_t>(std::strlen(t)), w, true); }
    void PutText(const char* t) { Put(t, static_cast<int32_t>(std::strlen(t)), 0, false); }
    void PutChar(char c)
    {
        if (len + 1 >= DECK_LINE_CHARS) return;
        text[len++] = c;
        text[len] = '\0';
    }
    // printf's "%*ld".
    void PutLong(int64_t v, int32_t w)
    {
        char tmp[24];
        char* e = tmp + sizeof tmp;
        char* p = e;
        uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        // Two digits a step: a deck's lines are mostly IDs.
        while (u >= 100) {
            p -= 2;
            std::memcpy(p, DECK_LINE_PAIRS + 2 * (u % 100), 2);
            u /= 100;
        }
        if (u >= 10) {
            p -= 2;
            std::memcpy(p, DECK_LINE_PAIRS + 2 * u, 2);
        } else {
            *--p = static_cast<char>('0' + u);
        }
        if (v < 0) *--p = '-';
        Put(p, static_cast<int32_t>(e - p), w, false);
    }
};
