// One deck line composed field by field, for writers that put out a line per node or element: texts
// right- or left-justified in a width (a longer text is written whole, as printf's widths do) and
// integers from a small formatter, kept inside the line buffer; the same text printf would give.
#pragma once
#include <cstdint>
#include <cstring>

constexpr int32_t DECK_LINE_CHARS = 320;  // one composed line and its terminator

// "00" to "99": the digit pairs of the integer formatters.
inline constexpr char DECK_LINE_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// 10^0 .. 10^19, every power of ten a 64-bit integer holds.
inline constexpr uint64_t DECK_LINE_POWERS10[20] = {1ULL,
                                                    10ULL,
                                                    100ULL,
                                                    1000ULL,
                                                    10000ULL,
                                                    100000ULL,
                                                    1000000ULL,
                                                    10000000ULL,
                                                    100000000ULL,
                                                    1000000000ULL,
                                                    10000000000ULL,
                                                    100000000000ULL,
                                                    1000000000000ULL,
                                                    10000000000000ULL,
                                                    100000000000000ULL,
                                                    1000000000000000ULL,
                                                    10000000000000000ULL,
                                                    100000000000000000ULL,
                                                    1000000000000000000ULL,
                                                    10000000000000000000ULL};

// The decimal digits of u (1 to 20) from its bit length b: 10^t with t = b log10 2 (1233 / 4096
// stands for log10 2) is the one power of ten that u may lie below, which then takes a digit off.
// Zero and one (t = 0) have one digit.
inline int32_t DeckLine_DigitCount(uint64_t u)
{
    const int32_t bits = 64 - __builtin_clzll(u | 1);  // 1 .. 64
    const int32_t t = (bits * 1233) >> 12;              // 0 .. 19
    return t + 1 - (t != 0 && u < DECK_LINE_POWERS10[t] ? 1 : 0);
}

// Writes the digits of u so that the last one stands just before end, two a step; returns the
// first digit's place.
inline char* DeckLine_PutDigits(char* end, uint64_t u)
{
    char* p = end;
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
    return p;
}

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
        char* at = text + len;
        if (pad > 0) Blanks(left ? at + tl : at, pad);
        CopyShort(left ? at : at + pad, t, tl);
        len += pad + tl;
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
    // printf's "%*ld", its digits written in place from the right; always inlined: a deck's lines
    // are mostly IDs, and the call would cost about as much as the digits.
    [[gnu::always_inline]] void PutLong(int64_t v, int32_t w)
    {
        uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        const int32_t tl = DeckLine_DigitCount(u) + (v < 0 ? 1 : 0);
        const int32_t pad = w > tl ? w - tl : 0;
        if (len + pad + tl >= DECK_LINE_CHARS) return;
        if (pad > 0) Blanks(text + len, pad);
        char* p = DeckLine_PutDigits(text + len + pad + tl, u);
        if (v < 0) *--p = '-';
        len += pad + tl;
        text[len] = '\0';
    }

private:
    // n blanks at d (d + n inside the line); whole blocks of 16 where the line has room for them,
    // so that the common short fields cost no library call.
    void Blanks(char* d, int32_t n)
    {
        if (d + ((n + 15) & ~15) <= text + DECK_LINE_CHARS) {
            for (int32_t i = 0; i < n; i += 16) std::memset(d + i, ' ', 16);
        } else {
            std::memset(d, ' ', static_cast<size_t>(n));
        }
    }
    // n bytes from s to d in fixed-size pieces that may overlap each other but never reach outside
    // the n bytes: the short texts of deck fields then cost no library call.
    static void CopyShort(char* d, const char* s, int32_t n)
    {
        if (n >= 16) {
            for (int32_t i = 0; i + 16 <= n; i += 16) std::memcpy(d + i, s + i, 16);
            std::memcpy(d + n - 16, s + n - 16, 16);
        } else if (n >= 8) {
            std::memcpy(d, s, 8);
            std::memcpy(d + n - 8, s + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(d, s, 4);
            std::memcpy(d + n - 4, s + n - 4, 4);
        } else {
            for (int32_t i = 0; i < n; ++i) d[i] = s[i];
        }
    }
};
