// Number formatting into the statement ring, and the shared small text operations.
//
// Reals are formatted from their 17-significant-digit decimal form, rounded half away from zero on
// that digit string, so that deck files come out the same on every machine. The work is done in a
// scratch text large enough for any request; only the finished text, at most 29 characters, is
// copied into the ring buffer.
#include "core/util/txt_format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/util/deck_line.h"

const char* const TXT_RING_OVERRUN = "ERROR:LIM OVERRUN";

namespace {

struct FormatRing {
    char buf[TXT_RING_BUFFERS][TXT_RING_CHARS];
    int32_t index;  // -1: no buffer of the current statement taken yet
};

FormatRing g_ring = {{}, -1};

// Scratch text for one formatting step: holds any mantissa the clamped digit counts can produce.
constexpr int SCRATCH = 192;
// More significant digits than a double carries are zeros; counts above this change nothing the
// ring can show, and keep every text inside the scratch.
constexpr int MAX_DIGITS = 60;

// The next ring buffer, or null when the ring is full (the index then stays at the last buffer).
char* RingTake()
{
    if (g_ring.index >= TXT_RING_BUFFERS - 1) {
        g_ring.index = TXT_RING_BUFFERS - 1;
        return nullptr;
    }
    ++g_ring.index;
    g_ring.buf[g_ring.index][0] = '\0';
    return g_ring.buf[g_ring.index];
}

// The buffer a formatter returns when the ring is full: the last one, holding the overrun text.
char* RingOverrun()
{
    char* last = g_ring.buf[TXT_RING_BUFFERS - 1];
    std::snprintf(last, TXT_RING_CHARS, "%s", TXT_RING_OVERRUN);
    return last;
}

char* RingCurrent() { return g_ring.index >= 0 ? g_ring.buf[g_ring.index] : nullptr; }

// Copies a finished text into a ring buffer. The formatters never finish with a longer text; the cut
// only guarantees that nothing is written past the buffer.
char* RingStore(char* dst, const char* text)
{
    size_t n = std::strlen(text);
    if (n > TXT_RING_CHARS - 1) n = TXT_RING_CHARS - 1;
    std::memcpy(dst, text, n);
    dst[n] = '\0';
    return dst;
}

// Copies a finished text into a caller's buffer of TXT_RING_CHARS bytes, cut as RingStore cuts;
// returns its length.
int32_t Store(char* dst, const char* text)
{
    size_t n = std::strlen(text);
    if (n > TXT_RING_CHARS - 1) n = TXT_RING_CHARS - 1;
    std::memcpy(dst, text, n);
    dst[n] = '\0';
    return static_cast<int32_t>(n);
}

// ---- decimal digit strings --------------------------------------------------------------------

struct DecDigits {
    char d[17];  // 17 significant digits
    int exp;     // decimal exponent of d[0]
};

// Powers of five up to 5^27, the largest that fits 64 bits (its product with a 53-bit significand
// then fits 128).
constexpr int DEC_MAX_POW5 = 27;
constexpr uint64_t DecPow5(int p) { return p == 0 ? 1 : 5 * DecPow5(p - 1); }
constexpr uint64_t DEC_POW5[DEC_MAX_POW5 + 1] = {
    DecPow5(0),  DecPow5(1),  DecPow5(2),  DecPow5(3),  DecPow5(4),  DecPow5(5),  DecPow5(6),
    DecPow5(7),  DecPow5(8),  DecPow5(9),  DecPow5(10), DecPow5(11), DecPow5(12), DecPow5(13),
    DecPow5(14), DecPow5(15), DecPow5(16), DecPow5(17), DecPow5(18), DecPow5(19), DecPow5(20),
    DecPow5(21), DecPow5(22), DecPow5(23), DecPow5(24), DecPow5(25), DecPow5(26), DecPow5(27)};
static_assert(DEC_POW5[DEC_MAX_POW5] / 5 == DEC_POW5[DEC_MAX_POW5 - 1], "5^27 fits 64 bits");
constexpr uint64_t DEC_E16 = 10000000000000000ULL;  // the smallest 17-digit integer
constexpr uint64_t DEC_E17 = 10 * DEC_E16;


// Eight decimal digits of x (below 10^8), leading zeros included.
void Dec_Put8(char* out, uint32_t x)
{
    const uint32_t hi = x / 10000, lo = x % 10000;
    std::memcpy(out, DECK_LINE_PAIRS + 2 * (hi / 100), 2);
    std::memcpy(out + 2, DECK_LINE_PAIRS + 2 * (hi % 100), 2);
    std::memcpy(out + 4, DECK_LINE_PAIRS + 2 * (lo / 100), 2);
    std::memcpy(out + 6, DECK_LINE_PAIRS + 2 * (lo % 100), 2);
}

// The 17 digits of |v| in exact integer arithmetic, for every normal |v| whose decimal exponent k
// lies in -11 .. 16: |v| = m 2^e with a 53-bit m, and the digits are m 10^p 2^e rounded to an
// integer, p = 16 - k. With 10^p = 5^p 2^p that is m 5^p (below 2^128) shifted by e + p bits, the
// bits shifted out deciding the rounding: above one half up, exactly one half to the even digit,
// which is how a correctly rounded conversion treats the exact binary value. The digits come as
// the integer *q (10^16 <= *q < 10^17) and *k the exponent of its first digit; false outside.
bool Dec_ExactInteger(double v, uint64_t* digits, int* exponent)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff) return false;  // zero, subnormals, infinities, NaN
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int e = biased - 1075;
    // floor(log10 2^(e + 52)): the exponent k of v or one below it.
    int k = ((e + 52) * 78913) >> 18;  // an arithmetic shift: floors negative products too
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int p = 16 - k;
        if (p < 0 || p > DEC_MAX_POW5) return false;
        const unsigned __int128 n = static_cast<unsigned __int128>(m) * DEC_POW5[p];
        const int shift = -(e + p);  // n 2^-shift is v 10^p
        uint64_t q = 0;
        bool up = false;
        if (shift <= 0) {
            if (shift < -8) return false;
            q = static_cast<uint64_t>(n << -shift);
        } else {
            if (shift >= 127) return false;
            const unsigned __int128 whole = n >> shift;
            if (whole >= DEC_E17) {
                ++k;
                continue;
            }
            q = static_cast<uint64_t>(whole);
            const unsigned __int128 rest = n - (whole << shift);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            up = rest > half || (rest == half && (q & 1) != 0);
        }
        if (q >= DEC_E17) {
            ++k;
            continue;
        }
        if (q < DEC_E16) {
            --k;
            continue;
        }
        if (up) ++q;
        if (q == DEC_E17) {  // 99...9.5 rounded into a new leading digit
            q = DEC_E16;
            ++k;
        }
        *digits = q;
        *exponent = k;
        return true;
    }
    return false;
}

// A value's exact integer digits (Dec_ExactInteger) as worked out once for a text: a formatter
// that needs them in several steps hands them on instead of converting the value again. ok false:
// the value has none (outside the exact range), and each step takes its general path.
struct DecExact {
    bool ok;
    uint64_t q;
    int k;
};

DecExact Dec_ExactOf(double v)
{
    DecExact x{};
    x.ok = Dec_ExactInteger(v, &x.q, &x.k);
    return x;
}

// The significant digits of a fixed text that the exact path wrote: its digits as an integer
// without trailing zeros and the decimal exponent of the first, for a caller that compares the
// text's value with others without reading the text back. valid false: the text came another way.
struct DecPlainDigits {
    bool valid;
    uint64_t digits;
    int first;
};

void Dec_DigitsFromExact(const DecExact& x, DecDigits* dd)
{
    const uint64_t q = x.q;
    dd->exp = x.k;
    const uint32_t high = static_cast<uint32_t>(q / 100000000);  // nine digits
    dd->d[0] = static_cast<char>('0' + high / 100000000);
    Dec_Put8(dd->d + 1, high % 100000000);
    Dec_Put8(dd->d + 9, static_cast<uint32_t>(q % 100000000));
}

bool Dec_GetExact(double v, DecDigits* dd)
{
    const DecExact x = Dec_ExactOf(v);
    if (!x.ok) return false;
    Dec_DigitsFromExact(x, dd);
    return true;
}

void Dec_Get(double v, DecDigits* dd)
{
    // d.dddddddddddddddde+XX, exactly what printf's "%.16e" gives (both round the exact binary
    // value correctly), without printf's arbitrary-precision arithmetic: decks format millions.
    // Deck values take the exact integer path; the rest go through the library's conversion.
    if (Dec_GetExact(v, dd)) return;
    char tmp[48];
    const std::to_chars_result r =
        std::to_chars(tmp, tmp + sizeof tmp - 1, std::fabs(v), std::chars_format::scientific, 16);
    *r.ptr = '\0';
    dd->d[0] = tmp[0];
    std::memcpy(dd->d + 1, tmp + 2, 16);
    // The exponent after "e": a sign and two or three digits.
    const char* e = tmp + 19;
    const bool negative = *e == '-';
    int exp = 0;
    for (++e; *e >= '0' && *e <= '9'; ++e) exp = exp * 10 + (*e - '0');
    dd->exp = negative ? -exp : exp;
}

// Rounds to keep significant digits, half away from zero on the digit string. Writes the digits to
// out and the exponent of the first to *exp; returns how many digits were written (0: the value
// rounds to zero).
int Dec_Round(const DecDigits* dd, int keep, char* out, int* exp)
{
    *exp = dd->exp;
    if (keep < 0) return 0;
    if (keep == 0) {
        if (dd->d[0] >= '5') {
            out[0] = '1';
            *exp = dd->exp + 1;
            return 1;
        }
        return 0;
    }
    for (int i = 0; i < keep; ++i) out[i] = i < 17 ? dd->d[i] : '0';
    if (keep < 17 && dd->d[keep] >= '5') {
        int i = keep - 1;
        while (i >= 0 && out[i] == '9') out[i--] = '0';
        if (i >= 0) {
            out[i]++;
        } else {
            out[0] = '1';
            *exp += 1;
        }
    }
    return keep;
}


// u (nonzero, below 10^17) without its trailing zeros, in steps of 16, 8, 4, 2 and 1 zeros: a few
// tests in place of one a zero.
uint64_t Dec_StripAllZeros(uint64_t u)
{
    if (u % DEC_E16 == 0) u /= DEC_E16;
    if (u % 100000000ULL == 0) u /= 100000000ULL;
    if (u % 10000ULL == 0) u /= 10000ULL;
    if (u % 100ULL == 0) u /= 100ULL;
    if (u % 10ULL == 0) u /= 10ULL;
    return u;
}

// q / 10^n for n in 0 .. 17, each divisor a constant: a multiplication, not a division.
uint64_t Dec_DivPow10(uint64_t q, int n)
{
    switch (n) {
    case 0: return q;
    case 1: return q / 10ULL;
    case 2: return q / 100ULL;
    case 3: return q / 1000ULL;
    case 4: return q / 10000ULL;
    case 5: return q / 100000ULL;
    case 6: return q / 1000000ULL;
    case 7: return q / 10000000ULL;
    case 8: return q / 100000000ULL;
    case 9: return q / 1000000000ULL;
    case 10: return q / 10000000000ULL;
    case 11: return q / 100000000000ULL;
    case 12: return q / 1000000000000ULL;
    case 13: return q / 10000000000000ULL;
    case 14: return q / 100000000000000ULL;
    case 15: return q / 1000000000000000ULL;
    case 16: return q / DEC_E16;
    default: return q / DEC_E17;
    }
}

// Dec_FixedStripped on the exact integer digits: the kept digits rounded half away from zero on
// the digit string (the dropped part at least five in the first dropped place), as an integer of
// units of 10^-decimals; the trailing zeros of its fraction dropped, and the text written straight
// into out from the right, its length known before the first byte. False (out untouched) where
// the integer digits are not at hand or the kept digits are not 1 .. 17.
// exact: the value's digits when worked out already (null: worked out here). plain (when given)
// receives the text's significant digits.
bool Dec_FixedStrippedExact(double v, int decimals, char* out, size_t cap, int* len, const DecExact* exact,
                            DecPlainDigits* plain)
{
    const DecExact x = exact ? *exact : Dec_ExactOf(v);
    if (!x.ok) return false;
    const uint64_t q = x.q;
    const int k = x.k;
    const int keep = k + 1 + decimals;
    if (keep < 1 || keep > 17) return false;
    const int drop = 17 - keep;
    uint64_t units = Dec_DivPow10(q, drop);
    if (drop > 0 && q - units * DECK_LINE_POWERS10[drop] >= 5 * DECK_LINE_POWERS10[drop - 1]) ++units;
    // The text's first digit: one place up where the rounding carried into a new leading digit.
    const int firstPlace = DeckLine_DigitCount(units) - 1 - decimals;
    // units >= 1: the leading kept digit is never zero. The fraction's trailing zeros go in steps
    // of 16, 8, 4, 2 and 1 (never more than the decimals): a few tests in place of one a zero.
    int d = decimals;
    auto strip = [&](int step, uint64_t power) {
        if (d >= step && units % power == 0) {
            units /= power;
            d -= step;
        }
    };
    strip(16, DEC_E16);
    strip(8, 100000000ULL);
    strip(4, 10000ULL);
    strip(2, 100ULL);
    strip(1, 10ULL);
    // Kept digits below 10^17 and 18 or more decimals (a small value): no whole part, and the
    // fraction is the digits with leading zeros; the power tables end at 10^19.
    uint64_t whole = 0;
    uint64_t fraction = units;
    if (d <= 17) {
        whole = Dec_DivPow10(units, d);
        fraction = units - whole * DECK_LINE_POWERS10[d];
    }
    const int wholeDigits = DeckLine_DigitCount(whole);  // whole is at most 10^17: 18 digits
    const bool negative = std::signbit(v);
    const int o = (negative ? 1 : 0) + wholeDigits + 1 + d;
    if (static_cast<size_t>(o) + 1 > cap) return false;
    char* p = out + o;
    *p = '\0';
    int f = d;
    for (; f >= 2; f -= 2) {
        p -= 2;
        std::memcpy(p, DECK_LINE_PAIRS + 2 * (fraction % 100), 2);
        fraction /= 100;
    }
    if (f == 1) *--p = static_cast<char>('0' + fraction);
    *--p = '.';
    p = DeckLine_PutDigits(p, whole);
    if (negative) *--p = '-';
    *len = o;
    if (plain) {
        *plain = DecPlainDigits{true, Dec_StripAllZeros(units), firstPlace};  // units >= 1
    }
    return true;
}

// Dec_Fixed followed by Step_StripZeros, composed in one pass for the common case of a nonzero value
// whose rounded digits all come from the 17-digit form; false (out untouched) for every other case,
// which the general steps handle. Returns the length through *len.
bool Dec_FixedStripped(double v, int decimals, char* out, size_t cap, int* len, const DecExact* exact = nullptr,
                       DecPlainDigits* plain = nullptr)
{
    if (decimals < 0 || decimals > 40) return false;
    if (Dec_FixedStrippedExact(v, decimals, out, cap, len, exact, plain)) return true;
    DecDigits dd;
    Dec_Get(v, &dd);
    const int keep = dd.exp + 1 + decimals;
    if (keep < 1 || keep > 17) return false;
    char units[20];
    int exp = 0;
    int u = Dec_Round(&dd, keep, units, &exp);
    // The value in units of 10^-decimals: the kept digits, and one zero more when rounding carried
    // into a new leading digit. The leading digit is never zero.
    if (exp != dd.exp) units[u++] = '0';
    char s[80];
    int o = 0;
    if (std::signbit(v)) s[o++] = '-';
    if (u <= decimals) {
        s[o++] = '0';
        s[o++] = '.';
        for (int z = decimals - u; z > 0; --z) s[o++] = '0';
        std::memcpy(s + o, units, static_cast<size_t>(u));
        o += u;
    } else {
        std::memcpy(s + o, units, static_cast<size_t>(u - decimals));
        o += u - decimals;
        s[o++] = '.';
        std::memcpy(s + o, units + u - decimals, static_cast<size_t>(decimals));
        o += decimals;
    }
    while (o > 1 && s[o - 1] == '0') --o;
    if (static_cast<size_t>(o) + 1 > cap) return false;
    std::memcpy(out, s, static_cast<size_t>(o));
    out[o] = '\0';
    *len = o;
    return true;
}

// printf's "%#.*f": fixed form with `decimals` decimals and always a point.
void Dec_Fixed(double v, int decimals, char* out, size_t cap)
{
    DecDigits dd;
    Dec_Get(v, &dd);
    char dig[SCRATCH];
    int exp = 0;
    int keep = dd.exp + 1 + decimals;
    if (keep > SCRATCH / 2) keep = SCRATCH / 2;
    int n = Dec_Round(&dd, keep, dig, &exp);
    // The value in units of 10^-decimals, as a digit string.
    char units[SCRATCH];
    int u = 0;
    if (n == 0) {
        units[u++] = '0';
    } else {
        for (int i = 0; i < n && u < SCRATCH - 1; ++i) units[u++] = dig[i];
        for (int z = exp + 1 - n + decimals; z > 0 && u < SCRATCH - 1; --z) units[u++] = '0';
    }
    units[u] = '\0';
    const char* p = units;
    while (p[0] == '0' && p[1] != '\0') ++p;
    int len = static_cast<int>(std::strlen(p));
    size_t o = 0;
    auto put = [&](char c) {
        if (o + 1 < cap) out[o++] = c;
    };
    if (std::signbit(v)) put('-');
    if (len <= decimals) {
        put('0');
        put('.');
        for (int z = decimals - len; z > 0; --z) put('0');
        for (int i = 0; i < len; ++i) put(p[i]);
    } else {
        for (int i = 0; i < len - decimals; ++i) put(p[i]);
        put('.');
        for (int i = len - decimals; i < len; ++i) put(p[i]);
    }
    out[o] = '\0';
}

// Mantissa d.ddd (point only when withPoint or decimals > 0), "e", sign, three or more exponent digits.
void Dec_Exp(double v, int decimals, bool withPoint, char* out, size_t cap)
{
    DecDigits dd;
    Dec_Get(v, &dd);
    char dig[SCRATCH];
    int exp = 0;
    if (decimals > SCRATCH / 2) decimals = SCRATCH / 2;
    int n = Dec_Round(&dd, decimals + 1, dig, &exp);
    if (v == 0.0) exp = 0;
    size_t o = 0;
    auto put = [&](char c) {
        if (o + 1 < cap) out[o++] = c;
    };
    if (std::signbit(v)) put('-');
    put(n > 0 ? dig[0] : '0');
    if (withPoint || decimals > 0) put('.');
    for (int i = 1; i <= decimals; ++i) put(i < n ? dig[i] : '0');
    char e[16];
    std::snprintf(e, sizeof e, "e%c%03d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    for (const char* q = e; *q; ++q) put(*q);
    out[o] = '\0';
}

// ---- steps on a text --------------------------------------------------------------------------

void Str_Remove(char* s, int pos) { std::memmove(s + pos, s + pos + 1, std::strlen(s + pos + 1) + 1); }

// Inserts c at pos when the text still fits in cap bytes afterwards.
bool Str_Insert(char* s, size_t cap, int pos, char c)
{
    size_t len = std::strlen(s);
    if (len + 2 > cap) return false;
    std::memmove(s + pos + 1, s + pos, len - pos + 1);
    s[pos] = c;
    return true;
}

int Step_TidyExponent(char* s)
{
    char* e = std::strchr(s, 'e');
    if (!e) return -1;
    *e = 'E';
    char* digits = e + 1;
    if (*digits == '+' || *digits == '-') ++digits;
    while (digits[0] == '0' && digits[1] >= '0' && digits[1] <= '9') Str_Remove(digits, 0);
    return static_cast<int>(e - s);
}

void Step_EnsurePoint(char* s, size_t cap)
{
    if (std::strchr(s, '.')) return;
    char* at = std::strchr(s, 'e');
    if (!at) at = std::strchr(s, 'E');
    int pos = at ? static_cast<int>(at - s) : static_cast<int>(std::strlen(s));
    Str_Insert(s, cap, pos, '.');
}

void Step_StripZeros(char* s)
{
    size_t len = std::strlen(s);
    while (len > 1 && s[len - 1] == '0') s[--len] = '\0';
}

// Carries one into the digits at and before k. Returns the new k (one more when a "1" was inserted).
int Step_Carry(char* s, size_t cap, int k)
{
    int i = k;
    while (i >= 0) {
        char c = s[i];
        if (c == '.' || c == '-') {
            --i;
        } else if (c >= '0' && c <= '8') {
            s[i] = static_cast<char>(c + 1);
            return k;
        } else if (c == '9') {
            s[i] = '0';
            --i;
        } else {
            break;  // a leading blank: the number begins after it
        }
    }
    int at = i + 1;
    if (s[at] == '-') ++at;
    if (Str_Insert(s, cap, at, '1')) ++k;
    return k;
}

void Step_RoundToWidth(char* s, size_t cap, int width)
{
    int e = Step_TidyExponent(s);
    int len = static_cast<int>(std::strlen(s));
    int k = e >= 0 ? e - 1 : len - 1;
    while (len > width && k > 0) {
        char c = s[k];
        if (c == '.') {
            Str_Remove(s, k);
            break;
        }
        Str_Remove(s, k);
        --k;
        if (c >= '5' && c <= '9') k = Step_Carry(s, cap, k);
        len = static_cast<int>(std::strlen(s));
    }
}

// The G conversion: n significant digits, exponent form outside 10^-1 .. 10^(n-1), trailing zeros
// after the point removed.
void Fmt_G(double v, int n, char* out, size_t cap)
{
    DecDigits dd;
    Dec_Get(v, &dd);
    int m = dd.exp;
    if (m < -1 || m > n - 1) {
        Dec_Exp(v, n - 1, false, out, cap);
        char* dot = std::strchr(out, '.');
        char* e = std::strchr(out, 'e');
        if (dot && e) {
            char* z = e;
            while (z > dot + 1 && z[-1] == '0') --z;
            std::memmove(z, e, std::strlen(e) + 1);
        }
    } else {
        int decimals = n - 1 - m;
        Dec_Fixed(v, decimals, out, cap);
        if (decimals == 0) {
            size_t len = std::strlen(out);
            if (len > 0 && out[len - 1] == '.') out[len - 1] = '\0';
        } else {
            Step_StripZeros(out);
        }
    }
}

bool Fmt_NonFinite(double v, char* out, size_t cap)
{
    if (std::isfinite(v)) return false;
    std::snprintf(out, cap, "%s", std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf"));
    return true;
}

// printf's "%#*.*e" with the exponent in at least three digits; a negative width left-aligns.
void Fmt_ExpWidth(double v, int width, int precision, char* out, size_t cap)
{
    char body[SCRATCH];
    if (!Fmt_NonFinite(v, body, sizeof body)) Dec_Exp(v, precision, true, body, sizeof body);
    int len = static_cast<int>(std::strlen(body));
    int w = width < 0 ? -width : width;
    if (w > TXT_RING_CHARS - 1) w = TXT_RING_CHARS - 1;
    int pad = w > len ? w - len : 0;
    size_t o = 0;
    auto put = [&](char c) {
        if (o + 1 < cap) out[o++] = c;
    };
    if (width >= 0)
        for (int i = 0; i < pad; ++i) put(' ');
    for (int i = 0; i < len; ++i) put(body[i]);
    if (width < 0)
        for (int i = 0; i < pad; ++i) put(' ');
    out[o] = '\0';
}

// The decimal exponent of mag (1e-15 or more) as the integer part of its common logarithm,
// truncated toward zero, without the logarithm: a table of powers of ten brackets mag. Within a
// guard band about each power, where the table's rounding and the logarithm's could part, the
// logarithm itself decides, so the result is always the one log10 gives.
int TxtFmt_TruncatedLog10(double mag)
{
    static const double powers[] = {1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5,
                                    1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,  1e3,  1e4,  1e5,  1e6,
                                    1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13, 1e14, 1e15, 1e16};
    constexpr int FIRST = -15, COUNT = static_cast<int>(sizeof powers / sizeof powers[0]);
    constexpr double BAND = 1e-9;
    if (!(mag >= powers[0]) || !(mag < powers[COUNT - 1])) return static_cast<int>(std::log10(mag));
    int k = -FIRST;  // from 1: most values of a deck lie within a few powers of it
    while (k > 0 && powers[k] > mag) --k;
    while (k + 1 < COUNT && powers[k + 1] <= mag) ++k;
    if (mag < powers[k] * (1 + BAND) || mag > powers[k + 1] * (1 - BAND)) return static_cast<int>(std::log10(mag));
    const int floorLog = FIRST + k;  // the logarithm lies strictly between floorLog and floorLog + 1
    return floorLog >= 0 ? floorLog : floorLog + 1;
}

}  // namespace

void Txt_DecimalDigits(double value, char digits[17], int32_t* exponent)
{
    DecDigits dd;
    Dec_Get(value, &dd);
    std::memcpy(digits, dd.d, sizeof dd.d);
    *exponent = dd.exp;
}

// ---- ring ------------------------------------------------------------------------------------

void Txt_ResetRing() { g_ring.index = -1; }

bool Txt_NextRingBuffer(char** out)
{
    char* b = RingTake();
    *out = b;
    return b != nullptr;
}

namespace {

// Txt_FormatRealTo with the value's exact digits at hand (exact may be null) and, where the text
// came from them, its significant digits in *plain (plain->valid false otherwise).
int32_t TxtFmt_RealTo(double value, int32_t width, int32_t digits, char* out, const DecExact* exact,
                      DecPlainDigits* plain)
{
    if (plain) plain->valid = false;
    if (width >= TXT_RING_CHARS || width <= 0) width = TXT_RING_CHARS - 1;
    if (digits <= 0) {
        digits = value >= 0 ? width - 1 : width - 2;
        if (digits > 12) digits = 12;
        if (digits < 1) digits = 1;
    }
    if (digits > MAX_DIGITS) digits = MAX_DIGITS;

    char s[SCRATCH];
    if (Fmt_NonFinite(value, s, sizeof s)) return Store(out, s);
    double mag = std::fabs(value);
    if (mag < 1e-15) return Store(out, "0.");

    int L = TxtFmt_TruncatedLog10(mag);  // log10 truncated toward zero
    int estimate = L >= digits ? L + 2 : (L < 0 ? digits - L : digits + 1);
    if (value < 0) ++estimate;
    if (estimate <= width) {
        int decimals = L + 1 >= digits ? 0 : digits - L - 1;
        // Node coordinates and most deck reals end here: a text that fits goes straight out.
        int fastLen = 0;
        if (Dec_FixedStripped(value, decimals, out, static_cast<size_t>(width) + 1, &fastLen, exact, plain))
            return fastLen;
        Dec_Fixed(value, decimals, s, sizeof s);
        Step_StripZeros(s);
    } else {
        Fmt_G(value, digits, s, sizeof s);
        Step_TidyExponent(s);
        Step_EnsurePoint(s, sizeof s);
    }
    int over = static_cast<int>(std::strlen(s)) - width;
    if (over > 0) {
        if (over < digits) digits -= over;
        Fmt_G(value, digits, s, sizeof s);
        Step_EnsurePoint(s, sizeof s);
        Step_RoundToWidth(s, sizeof s, width);
    }
    // A digit count beyond the width can leave a long integer that no rounding step may shorten
    // (the point was removed); fewer digits turn it into exponent form that fits the buffer.
    while (std::strlen(s) > TXT_RING_CHARS - 1 && digits > 1) {
        --digits;
        Fmt_G(value, digits, s, sizeof s);
        Step_EnsurePoint(s, sizeof s);
        Step_RoundToWidth(s, sizeof s, width);
    }
    return Store(out, s);
}

}  // namespace

int32_t Txt_FormatRealTo(double value, int32_t width, int32_t digits, char* out)
{
    return TxtFmt_RealTo(value, width, digits, out, nullptr, nullptr);
}

namespace {

// The value a deck reader takes from a text of Txt_FormatRealDense (a bare exponent "-5.5-3" as
// "-5.5E-3").
double DenseReadBack(const char* text)
{
    char t[SCRATCH];
    size_t o = 0;
    for (const char* p = text; *p && o + 2 < sizeof t; ++p) {
        if ((*p == '-' || *p == '+') && p != text && p[-1] != 'E') t[o++] = 'E';
        t[o++] = *p;
    }
    t[o] = '\0';
    return std::strtod(t, nullptr);
}

// The fixed form of v (its digits dd) with `decimals` decimals, "0." before the point dropped and
// the trailing zeros of its fraction stripped; the digits rounded once, as Dec_Fixed rounds them.
void DenseFixedText(double v, const DecDigits& dd, int decimals, char* s)
{
    const int keep = dd.exp + 1 + decimals;
    if (keep < 1 || keep > 17) {
        Dec_Fixed(v, decimals, s, SCRATCH);
        char* zero = std::strstr(s, "0.");
        if (zero && (zero == s || (zero == s + 1 && s[0] == '-'))) Str_Remove(s, static_cast<int>(zero - s));
        Step_StripZeros(s);
        return;
    }
    char dig[20];
    int exp = 0;
    const int n = Dec_Round(&dd, keep, dig, &exp);
    // The digits stand for places exp down to exp - n + 1; a carry (exp above dd.exp) adds a zero in
    // the last place, which falls in the fraction or is stripped with it.
    int o = 0;
    if (std::signbit(v)) s[o++] = '-';
    int place = exp;
    int i = 0;
    for (; place >= 0; --place, ++i) s[o++] = i < n ? dig[i] : '0';
    s[o++] = '.';
    for (int z = -1; z > exp && z >= -decimals; --z) s[o++] = '0';
    for (place = exp < -1 ? exp : -1; place >= -decimals; --place, ++i) s[o++] = i < n ? dig[i] : '0';
    while (o > 1 && s[o - 1] == '0') --o;
    s[o] = '\0';
}

// The number of decimal digits of a nonnegative exponent.
int DenseExponentDigits(int e) { return e < 10 ? 1 : e < 100 ? 2 : 3; }

// The fixed form with the most decimals that fits width, "0." before the point dropped; false when
// even no decimals do not fit. The count of decimals that fits follows from the digits before the
// point, so the search starts one above it (rounding may carry into one digit more, and every count
// above the one that fits gives the same text once its zeros are stripped) instead of at the width.
bool DenseFixed(double v, const DecDigits& dd, int width, char* out)
{
    if (std::fabs(v) >= 1e17) return false;
    const int sign = std::signbit(v) ? 1 : 0;
    const int before = dd.exp >= 0 ? dd.exp + 1 : 0;
    int start = width - sign - before;  // one above the count that fits
    if (start > width) start = width;
    for (int decimals = start; decimals >= 0; --decimals) {
        char s[SCRATCH];
        DenseFixedText(v, dd, decimals, s);
        if (static_cast<int>(std::strlen(s)) <= width) {
            std::strcpy(out, s);
            return std::strpbrk(s, "123456789") != nullptr;  // a value too small for the field is none
        }
    }
    return false;
}

// The exponent form with `decimals` mantissa decimals: "-5.538E-3", or with bare "-5.538-3" (the
// exponent's sign always written); the digits rounded once, as Dec_Exp rounds them. Returns its
// length.
int DenseExponentText(double v, const DecDigits& dd, int decimals, bool bare, char* t)
{
    char dig[SCRATCH];
    int exp = 0;
    if (decimals > SCRATCH / 2) decimals = SCRATCH / 2;
    const int n = Dec_Round(&dd, decimals + 1, dig, &exp);
    int o = 0;
    if (std::signbit(v)) t[o++] = '-';
    t[o++] = n > 0 ? dig[0] : '0';
    t[o++] = '.';
    for (int i = 1; i <= decimals; ++i) t[o++] = i < n ? dig[i] : '0';
    while (t[o - 1] == '0') --o;  // the point stays
    const int magnitude = exp < 0 ? -exp : exp;
    if (bare) t[o++] = exp < 0 ? '-' : '+';
    else {
        t[o++] = 'E';
        if (exp < 0) t[o++] = '-';
    }
    const int digits = DenseExponentDigits(magnitude);
    for (int k = digits - 1, x = magnitude; k >= 0; --k, x /= 10) t[o + k] = static_cast<char>('0' + x % 10);
    o += digits;
    t[o] = '\0';
    return o;
}

// The exponent form with the most mantissa digits that fits width; the search starts one above the
// count the exponent leaves room for (a carry may lengthen the exponent by a digit).
bool DenseExponent(double v, const DecDigits& dd, int width, bool bare, char* out)
{
    const int sign = std::signbit(v) ? 1 : 0;
    const int magnitude = dd.exp < 0 ? -dd.exp : dd.exp;
    const int exponentChars = (bare ? 1 : (dd.exp < 0 ? 2 : 1)) + DenseExponentDigits(magnitude);
    int start = width - sign - 2 - exponentChars + 1;
    if (start > width) start = width;
    if (start < 0) start = 0;
    for (int decimals = start; decimals >= 0; --decimals) {
        char t[SCRATCH];
        DenseExponentText(v, dd, decimals, bare, t);
        if (static_cast<int>(std::strlen(t)) <= width) {
            std::strcpy(out, t);
            return true;
        }
    }
    return false;
}

// A real text as its significant digits: the digits from the first nonzero one to the last
// (at most 24, in digits), the first digit's decimal exponent and the last one's. False for a text
// that holds no nonzero digit.
struct DenseSpan {
    char digits[24];
    int count;
    int first;
    int last;
};

bool DenseDigitSpan(const char* text, DenseSpan* span)
{
    int point = -1, count = 0, firstAt = -1, lastAt = -1;
    char all[SCRATCH];
    const char* p = text;
    if (*p == '-' || *p == '+') ++p;
    for (; *p; ++p) {
        if (*p == '.') {
            point = count;
            continue;
        }
        if (*p < '0' || *p > '9' || count >= SCRATCH) break;
        if (*p != '0') {
            if (firstAt < 0) firstAt = count;
            lastAt = count;
        }
        all[count++] = *p;
    }
    if (firstAt < 0 || lastAt - firstAt + 1 > static_cast<int>(sizeof span->digits)) return false;
    if (point < 0) point = count;
    int exponent = 0;
    if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') ++p;
    if (*p) exponent = std::atoi(p);  // "-3", "+3", "3"
    span->count = lastAt - firstAt + 1;
    std::memcpy(span->digits, all + firstAt, static_cast<size_t>(span->count));
    span->first = point - 1 - firstAt + exponent;
    span->last = point - 1 - lastAt + exponent;
    return true;
}

bool DenseSameValue(const DenseSpan& a, const DenseSpan& b)
{
    return a.first == b.first && a.count == b.count && std::memcmp(a.digits, b.digits, static_cast<size_t>(a.count)) == 0;
}

// Whether the value's digits below the decimal place `last` lie so near one half of it that the
// seventeen digits cannot tell which neighbour is the closer (the last three are left out: they
// carry the conversion's own rounding).
bool DenseNearHalfAt(const DecDigits& dd, int last)
{
    const int next = dd.exp - last + 1;  // the index of the first digit below `last`
    if (next < 0 || next >= 17) return false;
    const char fill = dd.d[next] == '5' ? '0' : dd.d[next] == '4' ? '9' : 'x';
    if (fill == 'x') return false;
    for (int i = next + 1; i < 14; ++i)
        if (dd.d[i] != fill) return false;
    return true;
}

// The plain text carries the value whole where the value's digits rounded to as many as the width
// could ever hold are the text's own: then no dense form comes closer. In integer arithmetic on the
// exact seventeen digits, for the values that have them (most deck values); false where it cannot
// tell, and the general comparison decides.
// The value rounded to the width's digits (half up on the exact digits), its zeros stripped, against
// the text's significant digits.
bool DenseWholeDigits(const DecExact& x, int width, uint64_t digits, int first)
{
    uint64_t q = x.q;
    int k = x.k;
    const int keep = width < 17 ? width : 17;
    const int drop = 17 - keep;
    uint64_t units = Dec_DivPow10(q, drop);
    if (drop > 0 && q - units * DECK_LINE_POWERS10[drop] >= 5 * DECK_LINE_POWERS10[drop - 1]) ++units;
    if (units == DECK_LINE_POWERS10[keep]) {
        units = DECK_LINE_POWERS10[keep - 1];
        ++k;
    }
    return units != 0 && k == first && Dec_StripAllZeros(units) == digits;
}

// plainDigits: the text's significant digits where the exact path wrote it (else read from it).
bool DensePlainIsWhole(const DecExact& x, int width, const char* plain, const DecPlainDigits& plainDigits)
{
    if (!x.ok) return false;
    if (plainDigits.valid) return DenseWholeDigits(x, width, plainDigits.digits, plainDigits.first);
    // The text's significant digits as an integer and the exponent of its first.
    uint64_t digits = 0;
    int count = 0, zeros = 0, point = -1, places = 0, firstAt = -1;
    const char* p = plain;
    if (*p == '-') ++p;
    for (; *p; ++p) {
        if (*p == '.') {
            point = places;
            continue;
        }
        if (*p < '0' || *p > '9') return false;  // an exponent form: the general comparison
        const int d = *p - '0';
        if (firstAt < 0 && d == 0) {
            ++places;
            continue;
        }
        if (firstAt < 0) firstAt = places;
        ++places;
        if (d == 0) {
            ++zeros;
            continue;
        }
        if (count + zeros + 1 > 17) return false;
        for (; zeros > 0; --zeros, ++count) digits *= 10;
        digits = digits * 10 + static_cast<uint64_t>(d);
        ++count;
    }
    if (firstAt < 0) return false;
    if (point < 0) point = places;
    return DenseWholeDigits(x, width, digits, point - 1 - firstAt);
}

// Digits past these many leave a double's precision: texts so long are compared by the values
// they read back as.
constexpr int DENSE_EXACT_DIGITS = 14;

}  // namespace

int32_t Txt_FormatRealDenseTo(double value, int32_t width, int32_t digits, bool bareExponent, char* out)
{
    if (width >= TXT_RING_CHARS || width <= 0) width = TXT_RING_CHARS - 1;
    // The value's exact digits once, for the plain text, the test whether it carries the value whole
    // and the dense forms' digits.
    const DecExact digitsOf = Dec_ExactOf(value);
    DecPlainDigits plainDigits{};
    const int32_t plain = TxtFmt_RealTo(value, width, digits, out, &digitsOf, &plainDigits);
    if (!std::isfinite(value) || value == 0.0) return plain;
    if (DensePlainIsWhole(digitsOf, width, out, plainDigits)) return plain;
    DecDigits dd;
    if (digitsOf.ok) Dec_DigitsFromExact(digitsOf, &dd);
    else Dec_Get(value, &dd);
    DenseSpan plainSpan{};
    bool exact = DenseDigitSpan(out, &plainSpan) && plainSpan.count <= DENSE_EXACT_DIGITS;
    // The closer of the two dense forms (the shorter where they are as close), and that one only
    // where it is closer than the plain text, so that a value the plain text carries whole keeps it.
    char candidate[2][SCRATCH];
    const bool made[2] = {DenseFixed(value, dd, width, candidate[0]),
                          DenseExponent(value, dd, width, bareExponent, candidate[1])};
    // Each dense text is the value rounded once at its last digit, so the one whose last digit lies
    // lower is the closer; the values read back decide where the digits near a double's precision
    // or the plain text, rounded in steps, may differ at the same last digit.
    DenseSpan span[2]{};
    for (int k = 0; k < 2; ++k)
        if (made[k] && (!DenseDigitSpan(candidate[k], &span[k]) || span[k].count > DENSE_EXACT_DIGITS)) exact = false;
    int chosen = -1;
    for (int k = 0; exact && k < 2; ++k) {
        if (!made[k]) continue;
        if (chosen < 0 || span[k].last < span[chosen].last ||
            (span[k].last == span[chosen].last && std::strlen(candidate[k]) < std::strlen(candidate[chosen])))
            chosen = k;
    }
    // The plain text is rounded in steps where it runs past the width: it counts as the value rounded
    // at its last digit only where it is. A value about halfway at the chosen text's last digit is
    // decided by the values read back.
    if (exact && chosen >= 0) {
        DenseSpan once{};
        int n = Dec_Round(&dd, dd.exp - plainSpan.last + 1, once.digits, &once.first);
        while (n > 0 && once.digits[n - 1] == '0') --n;
        once.count = n;
        if (!DenseSameValue(once, plainSpan) || DenseNearHalfAt(dd, span[chosen].last)) exact = false;
    }
    if (exact) {
        if (chosen < 0 || !(span[chosen].last < plainSpan.last)) return plain;
    } else {
        chosen = -1;
        double best = 0.0;
        for (int k = 0; k < 2; ++k) {
            if (!made[k]) continue;
            const double error = std::fabs(DenseReadBack(candidate[k]) - value);
            if (chosen < 0 || error < best ||
                (error == best && std::strlen(candidate[k]) < std::strlen(candidate[chosen]))) {
                chosen = k;
                best = error;
            }
        }
        if (chosen < 0 || !(best < std::fabs(DenseReadBack(out) - value))) return plain;
    }
    const size_t len = std::strlen(candidate[chosen]);
    std::memcpy(out, candidate[chosen], len + 1);
    return static_cast<int32_t>(len);
}

char* Txt_FormatRealDense(double value, int32_t width, int32_t digits, bool bareExponent)
{
    char* dst = RingTake();
    if (!dst) return RingOverrun();
    Txt_FormatRealDenseTo(value, width, digits, bareExponent, dst);
    return dst;
}

char* Txt_FormatReal(double value, int32_t width, int32_t digits)
{
    char* dst = RingTake();
    if (!dst) return RingOverrun();
    Txt_FormatRealTo(value, width, digits, dst);
    return dst;
}

char* Txt_FormatRealFirst(double value, int32_t width, int32_t digits, bool reset)
{
    if (reset) Txt_ResetRing();
    return Txt_FormatReal(value, width, digits);
}

char* Txt_FormatExp(double value, int32_t width, int32_t precision)
{
    char* dst = RingTake();
    if (!dst) return RingOverrun();
    if (width >= TXT_RING_CHARS) width = TXT_RING_CHARS - 1;
    if (precision < 0) precision = 6;  // printf's meaning of a negative precision
    if (precision > MAX_DIGITS) precision = MAX_DIGITS;
    char s[SCRATCH];
    Fmt_ExpWidth(value, width, precision, s, sizeof s);
    Step_TidyExponent(s);
    int over = static_cast<int>(std::strlen(s)) - width;
    if (over > 0 && std::isfinite(value)) {
        if (over < precision) precision -= over;
        Fmt_ExpWidth(value, width, precision, s, sizeof s);
        Step_RoundToWidth(s, sizeof s, width);
    }
    return RingStore(dst, s);
}

char* Txt_FormatExpFirst(double value, int32_t width, int32_t precision, bool reset)
{
    if (reset) Txt_ResetRing();
    return Txt_FormatExp(value, width, precision);
}

char* Txt_FormatInt(int32_t value)
{
    char* dst = RingTake();
    if (!dst) return RingOverrun();
    if (value != 0) std::snprintf(dst, TXT_RING_CHARS, "%d", static_cast<int>(value));
    return dst;
}

char* Txt_FormatIntFirst(int32_t value, bool reset)
{
    if (reset) Txt_ResetRing();
    return Txt_FormatInt(value);
}

int32_t Txt_TidyExponent()
{
    char* s = RingCurrent();
    return s ? Step_TidyExponent(s) : -1;
}

void Txt_RoundToWidth(int32_t width)
{
    if (char* s = RingCurrent()) Step_RoundToWidth(s, TXT_RING_CHARS, width);
}

void Txt_EnsurePoint()
{
    if (char* s = RingCurrent()) Step_EnsurePoint(s, TXT_RING_CHARS);
}

void Txt_StripZeros()
{
    if (char* s = RingCurrent()) Step_StripZeros(s);
}

// ---- text operations -------------------------------------------------------------------------

void Txt_RemoveBlanks(char* text)
{
    char* w = text;
    for (const char* r = text; *r; ++r)
        if (!Txt_IsBlank(*r)) *w++ = *r;
    *w = '\0';
}

void Txt_Trim(char* text)
{
    const char* b = text;
    while (Txt_IsBlank(*b)) ++b;
    // One walk to the end, keeping the end of the last character that is no blank.
    const char* end = b;
    for (const char* p = b; *p != '\0'; ++p)
        if (!Txt_IsBlank(*p)) end = p + 1;
    const size_t len = static_cast<size_t>(end - b);
    if (b != text) std::memmove(text, b, len);
    text[len] = '\0';
}

void Txt_TrimRight(char* text) { Txt_TrimRightLength(text, std::strlen(text)); }

void Txt_TrimRightLength(char* text, size_t length)
{
    size_t n = length;
    while (n > 0 && Txt_IsBlank(text[n - 1])) --n;
    if (n > 0) text[n] = '\0';
}

void Txt_RemoveLetters(char* text)
{
    char* w = text;
    for (const char* r = text; *r; ++r)
        if (!((*r >= 'a' && *r <= 'z') || (*r >= 'A' && *r <= 'Z'))) *w++ = *r;
    *w = '\0';
}

void Txt_Pad(char* dest, const char* src, char fill, int32_t width)
{
    size_t n = width < 0 ? static_cast<size_t>(-static_cast<int64_t>(width)) : static_cast<size_t>(width);
    size_t len = std::strlen(src);
    if (len >= n) {
        std::memmove(dest, src, n);
    } else if (width > 0) {
        std::memmove(dest, src, len);
        std::memset(dest + len, fill, n - len);
    } else {
        std::memmove(dest + (n - len), src, len);
        std::memset(dest, fill, n - len);
    }
    dest[n] = '\0';
}

bool Txt_IsEmpty(const char* text) { return text[0] == '\0'; }

char* Txt_CopyBounded(char* dest, const char* src, int32_t size)
{
    if (size <= 0) return dest;
    size_t n = std::strlen(src);
    if (n > static_cast<size_t>(size) - 1) n = static_cast<size_t>(size) - 1;
    std::memmove(dest, src, n);
    dest[n] = '\0';
    return dest;
}

char* Txt_CopyTail(char* dest, const char* src, int32_t columns)
{
    if (columns < 4) columns = 4;
    const size_t n = std::strlen(src);
    if (n <= static_cast<size_t>(columns)) {
        std::memmove(dest, src, n + 1);
        return dest;
    }
    const size_t keep = static_cast<size_t>(columns) - 3;
    std::memmove(dest + 3, src + n - keep, keep);
    std::memcpy(dest, "...", 3);
    dest[keep + 3] = '\0';
    return dest;
}

bool Txt_ClipIdRange(int32_t* from, int32_t* to, int32_t step, int32_t low, int32_t high)
{
    int64_t f = *from, t = *to;
    if (t == 0) t = f;
    if (t < f || f <= 0 || step <= 0 || t <= 0 || f > high || t < low || low > high) return false;
    if (f < low) {
        f = f + static_cast<int64_t>(step) * ((low - f - 1) / step + 1);
        if (f > high || f > t) return false;  // no grid value of the range is left at or above low
    }
    if (t > high) t = f + static_cast<int64_t>(step) * ((high - f) / step);
    *from = static_cast<int32_t>(f);
    *to = static_cast<int32_t>(t);
    return true;
}
