// The real-number formatters as they stood before their digits came from exact integer arithmetic,
// kept only as the reference the tests compare today's formatters with: the library's correctly
// rounded conversion gives the 17 digits here.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/util/txt_format.h"

namespace txt_reference {

// Scratch text for one formatting step: holds any mantissa the clamped digit counts can produce.
constexpr int SCRATCH = 192;
// More significant digits than a double carries are zeros; counts above this change nothing the
// ring can show, and keep every text inside the scratch.
constexpr int MAX_DIGITS = 60;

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

void Dec_Get(double v, DecDigits* dd)
{
    // d.dddddddddddddddde+XX, exactly what printf's "%.16e" gives (both round the exact binary
    // value correctly), without printf's arbitrary-precision arithmetic: decks format millions.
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

// Dec_Fixed followed by Step_StripZeros, composed in one pass for the common case of a nonzero value
// whose rounded digits all come from the 17-digit form; false (out untouched) for every other case,
// which the general steps handle. Returns the length through *len.
bool Dec_FixedStripped(double v, int decimals, char* out, size_t cap, int* len)
{
    if (decimals < 0 || decimals > 40) return false;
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


int32_t Ref_FormatRealTo(double value, int32_t width, int32_t digits, char* out)
{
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
        if (Dec_FixedStripped(value, decimals, out, static_cast<size_t>(width) + 1, &fastLen)) return fastLen;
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

// The exponent formatter's text into out (TXT_RING_CHARS bytes).
void Ref_FormatExpTo(double value, int32_t width, int32_t precision, char* out)
{
    if (width >= TXT_RING_CHARS) width = TXT_RING_CHARS - 1;
    if (precision < 0) precision = 6;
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
    Store(out, s);
}

}  // namespace txt_reference
