// Splitting of free-format lines into the field table, and the typed field parsers.
#include "core/util/fields.h"

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/util/txt_format.h"

namespace {

FieldTable g_fields = {{}, 0, false};

constexpr bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool EqualNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 32) : *a;
        char y = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 32) : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The common short decimal texts without strtod: a mantissa of at most 15 significant digits and a
// power of ten up to 22 are both exact doubles, so one multiplication or division rounds the same
// as strtod does. False (nothing written) for every other text, which strtod then reads, and for a
// text of 80 characters or more, which is no field.
bool ScanShortDecimal(const char* text, const char** stop, double* out, const char* end);
bool ParseShortDecimal(const char* text, double* out)
{
    const char* stop = nullptr;
    double v = 0.0;
    if (!ScanShortDecimal(text, &stop, &v, text + std::strlen(text)) || *stop != '\0') return false;
    *out = v;
    return true;
}

// mantissa x 10^exp10 with its sign, exact where both parts are (15 digits at most, a power of
// ten up to 22): one rounding, as strtod's; false where the power lies outside that.
bool ScaledDecimal(uint64_t mantissa, int32_t exp10, bool negative, double* out)
{
    static const double POW10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double v = 0.0;
    if (mantissa != 0) {
        if (exp10 < -22 || exp10 > 22) return false;
        v = static_cast<double>(mantissa);
        v = exp10 < 0 ? v / POW10[-exp10] : v * POW10[exp10];
    }
    *out = negative ? -v : v;
    return true;
}

// Whether each of the bytes of x under mask is a digit.
constexpr bool AllDigits(uint64_t x, uint64_t mask)
{
    constexpr uint64_t ZEROS = 0x3030303030303030ull, HIGH = 0xF0F0F0F0F0F0F0F0ull, SIX = 0x0606060606060606ull;
    return ((x & HIGH & mask) == (ZEROS & mask)) && (((x + SIX) & HIGH & mask) == (ZEROS & mask));
}

// The printed form d.ddddddE+dd at p, its bytes taken eight and four at a time: the mantissa of
// its seven digits and the power of ten of the last one. Needs the 13 bytes from p readable and
// bytes stored lowest first; false (nothing written) when p holds another text.
bool ScanPrintedForm(const char* p, uint64_t* mantissa, int32_t* exp10)
{
    uint64_t m = 0;
    uint32_t e = 0;
    std::memcpy(&m, p, 8);  // d.dddddd
    std::memcpy(&e, p + 8, 4);  // E+dd
    if (((m >> 8) & 0xFF) != '.' || (e & 0xFF) != 'E' || IsDigit(p[12])) return false;
    const uint32_t sign = (e >> 8) & 0xFF;
    if (sign != '+' && sign != '-') return false;
    // The leading digit moved to the point's place and a zero put before it: eight digits whose
    // value is the mantissa.
    const uint64_t digits = (m & ~0xFFFFull) | ((m & 0xFF) << 8) | '0';
    if (!AllDigits(digits, ~0ull) || !AllDigits(e, 0xFFFF0000ull)) return false;
    // The eight digits summed in pairs, fours and the whole, lowest address most significant.
    uint64_t v = digits - 0x3030303030303030ull;
    v = (v * 10) + (v >> 8);
    v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    *mantissa = v & 0xFFFFFFFFull;
    const int32_t power = static_cast<int32_t>(((e >> 16) & 0xFF) - '0') * 10 + static_cast<int32_t>((e >> 24) - '0');
    *exp10 = (sign == '-' ? -power : power) - 6;
    return true;
}

// The short decimal that starts at text, by the same rules, ending at *stop (the first character
// that is not part of it, not looked at); false, nothing written, when the text there is none.
// end, when given, is where the text's terminator lies: with 12 characters or more before it the
// printed form is taken in whole words.
bool ScanShortDecimal(const char* text, const char** stop, double* out, const char* end)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    uint64_t mantissa = 0;
    int32_t digits = 0, exp10 = 0;  // significant digits taken; the power of ten of the last one
    if constexpr (std::endian::native == std::endian::little) {
        if (end != nullptr && end - p >= 12 && IsDigit(p[0])) {
            if (ScanPrintedForm(p, &mantissa, &exp10)) {
                if (!ScaledDecimal(mantissa, exp10, negative, out)) return false;
                *stop = p + 12;
                return true;
            }
            mantissa = 0, exp10 = 0;
        }
    }
    // The printed form of listings, d.ddddddE+dd, at fixed places first: the same mantissa and
    // power of ten as the walk below finds, without a test for every character.
    if (IsDigit(p[0]) && p[1] == '.' && IsDigit(p[2]) && IsDigit(p[3]) && IsDigit(p[4]) && IsDigit(p[5]) &&
        IsDigit(p[6]) && IsDigit(p[7]) && p[8] == 'E' && (p[9] == '+' || p[9] == '-') && IsDigit(p[10]) &&
        IsDigit(p[11]) && !IsDigit(p[12])) {
        // The seven digits summed by their places, not one after another: no chain of products.
        auto digit = [p](int32_t k) { return static_cast<uint64_t>(p[k] - '0'); };
        mantissa = digit(0) * 1000000 + digit(2) * 100000 + digit(3) * 10000 + digit(4) * 1000 + digit(5) * 100 +
                   digit(6) * 10 + digit(7);
        const int32_t e = (p[10] - '0') * 10 + (p[11] - '0');
        exp10 = (p[9] == '-' ? -e : e) - 6;
        if (!ScaledDecimal(mantissa, exp10, negative, out)) return false;
        *stop = p + 12;
        return true;
    }
    const char* const first = p;
    // Zeros before the first significant digit count for nothing but the point's place.
    while (*p == '0') ++p;
    for (; IsDigit(*p); ++p) {
        if (++digits > 15) return false;
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    }
    bool any = p != first;
    if (*p == '.') {
        const char* const fraction = ++p;
        if (mantissa == 0)
            for (; *p == '0'; ++p) --exp10;
        for (; IsDigit(*p); ++p, --exp10) {
            if (++digits > 15) return false;
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
        }
        any = any || p != fraction;
    }
    if (!any) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool down = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        if (!IsDigit(*p)) return false;
        int32_t e = 0;
        for (int32_t n = 0; IsDigit(*p); ++p, ++n) {
            if (n >= 4) return false;
            e = e * 10 + (*p - '0');
        }
        exp10 += down ? -e : e;
    }
    if (p - text >= FLD_FIELD_CHARS || !ScaledDecimal(mantissa, exp10, negative, out)) return false;
    *stop = p;
    return true;
}

constexpr bool IsSeparator(char c) { return c == ',' || IsWhite(c); }

// Character classes of the walk by table: white space, and what ends a field (a separator or the
// terminator).
constexpr uint8_t FLD_WHITE = 1, FLD_END = 2;
struct CharClasses {
    uint8_t of[256];
    constexpr CharClasses() : of()
    {
        for (int32_t c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            of[c] = static_cast<uint8_t>((IsWhite(ch) ? FLD_WHITE : 0) | (IsSeparator(ch) || c == 0 ? FLD_END : 0));
        }
    }
};
constexpr CharClasses FLD_CLASSES;
inline bool White(char c) { return (FLD_CLASSES.of[static_cast<uint8_t>(c)] & FLD_WHITE) != 0; }
inline bool EndsField(char c) { return (FLD_CLASSES.of[static_cast<uint8_t>(c)] & FLD_END) != 0; }

// Walks text by the splitting rules, handing each field to take(index, start, length), which
// returns false to stop the walk (a field too long for where it goes). With limited, a walk stops
// at 35 fields. Returns the count, or -1 when take refused a field.
template <class Take> int32_t Walk(const char* text, bool limited, int32_t start, Take take)
{
    int32_t count = start;
    const char* p = text;
    while (White(*p)) ++p;
    if (!*p) return count;
    bool lastSepComma = false;
    while (!limited || count < FLD_MAX_FIELDS) {
        const char* tok = p;
        while (!EndsField(*p)) ++p;
        if (!take(count, tok, static_cast<size_t>(p - tok))) return -1;
        ++count;
        if (!*p) return count;  // the text ended inside the token
        // A separator: a comma, or white space, which together with a comma after it is one separator.
        lastSepComma = *p == ',';
        ++p;
        while (White(*p)) ++p;
        if (!lastSepComma && *p == ',') {
            lastSepComma = true;
            ++p;
            while (White(*p)) ++p;
        }
        if (!*p) {
            // A comma as the last separator stands for one more, empty, field.
            if (lastSepComma && (!limited || count < FLD_MAX_FIELDS)) {
                if (!take(count, p, 0)) return -1;
                ++count;
            }
            return count;
        }
    }
    return count;  // a 36th field would begin: the split stops at 35
}

// The walk into a table from field `start` on, with the limits of 35 fields and 79 characters;
// without a table the fields are only counted, without limits.
int32_t Split(const char* text, FieldTable* table, int32_t start)
{
    if (!table) return Walk(text, false, start, [](int32_t, const char*, size_t) { return true; });
    return Walk(text, true, start, [table](int32_t k, const char* tok, size_t len) {
        if (len >= static_cast<size_t>(FLD_FIELD_CHARS)) return false;
        std::memcpy(table->field[k], tok, len);
        table->field[k][len] = '\0';
        return true;
    });
}

}  // namespace

FieldTable* Fld_Table() { return &g_fields; }

int32_t Fld_SplitFields(const char* text)
{
    int32_t start = 0;
    if (g_fields.continued) {
        g_fields.continued = false;
        start = g_fields.count;
        if (start < 0) start = 0;
        if (start > FLD_MAX_FIELDS) start = FLD_MAX_FIELDS;
    } else {
        std::memset(g_fields.field, 0, sizeof g_fields.field);
    }
    int32_t n = Split(text ? text : "", &g_fields, start);
    if (n < 0) {
        g_fields.count = 0;
        return 0;
    }
    g_fields.count = n;
    return n;
}

int32_t Fld_CountFields(const char* text) { return Split(text ? text : "", nullptr, 0); }

int32_t Fld_SplitInPlace(char* text, const char** fields)
{
    if (!text) return 0;
    // The ends are marked after the walk: the walk reads the separator that follows each field.
    size_t ends[FLD_MAX_FIELDS];
    const int32_t n = Walk(text, true, 0, [&](int32_t k, const char* tok, size_t len) {
        if (len >= static_cast<size_t>(FLD_FIELD_CHARS)) return false;
        fields[k] = tok;
        ends[k] = static_cast<size_t>(tok - text) + len;
        return true;
    });
    if (n <= 0) return 0;
    for (int32_t k = 0; k < n; ++k) text[ends[k]] = '\0';
    return n;
}

bool Fld_ScanRow(const char* text, int32_t words, int32_t count, int32_t* id, double* values)
{
    if (!text) return false;
    const char* const end = text + std::strlen(text);
    const char* p = text;
    while (*p == ' ') ++p;
    int32_t v = 0, digits = 0;
    for (; IsDigit(*p); ++p) {
        if (++digits > 9) return false;
        v = v * 10 + (*p - '0');
    }
    if (digits == 0 || *p != ' ' || words + count <= 0) return false;
    for (int32_t k = 0; k < words + count; ++k) {
        while (*p == ' ') ++p;
        const char* start = p;
        if (k < words) {
            while (!EndsField(*p)) ++p;
            if (p == start || p - start >= FLD_FIELD_CHARS) return false;
        } else if (!ScanShortDecimal(start, &p, &values[k - words], end)) {
            return false;
        }
        if (*p != ' ' && (*p != '\0' || k + 1 < words + count)) return false;
    }
    while (*p == ' ') ++p;
    if (*p != '\0') return false;
    *id = v;
    return true;
}

bool Fld_ParseInt(char* text, int32_t defaultValue, int32_t* out)
{
    Txt_RemoveBlanks(text);
    if (!text[0]) {
        *out = defaultValue;
        return true;
    }
    const char* digits = text + ((text[0] == '+' || text[0] == '-') ? 1 : 0);
    bool ok = digits[0] >= '0' && digits[0] <= '9';
    for (const char* q = digits; ok && *q; ++q) ok = *q >= '0' && *q <= '9';
    if (ok) {
        // Only digits are left: summed here, with the range checked as the sum grows, so that a
        // long run of digits cannot overflow.
        const bool negative = text[0] == '-';
        int64_t v = 0;
        for (const char* q = digits; ok && *q; ++q) {
            v = v * 10 + (*q - '0');
            ok = v <= 2147483648LL;
        }
        if (ok && (negative || v <= 2147483647LL)) {
            *out = static_cast<int32_t>(negative ? -v : v);
            return true;
        }
    }
    *out = 0;
    return false;
}

bool Fld_ParsePlainReal(const char* text, double* out) { return ParseShortDecimal(text, out); }

bool Fld_ParseReal(const char* text, double defaultValue, double* out)
{
    // A plain decimal text (no blanks, no Fortran exponent) needs none of the clean-up below.
    double plain = 0.0;
    if (ParseShortDecimal(text, &plain)) {
        *out = plain;
        return true;
    }
    char copy[FLD_FIELD_CHARS + 2];
    size_t len = std::strlen(text);
    if (len >= static_cast<size_t>(FLD_FIELD_CHARS)) {
        *out = 0.0;
        return false;
    }
    std::memcpy(copy, text, len + 1);
    Txt_RemoveBlanks(copy);
    len = std::strlen(copy);
    if (!len) {
        *out = defaultValue;
        return true;
    }
    // Fortran exponents without a letter: 1.5-3 is 1.5E-3.
    if (len > 1) {
        const char* sign = std::strpbrk(copy + 1, "+-");
        if (sign) {
            const char* letter = std::strpbrk(copy + 1, "dDeE");
            if (!letter || letter != sign - 1) {
                size_t at = static_cast<size_t>(sign - copy);
                std::memmove(copy + at + 1, copy + at, len - at + 1);
                copy[at] = 'E';
                ++len;
            }
        }
    }
    for (char* q = copy; *q; ++q) {
        if (*q == 'd' || *q == 'D') *q = 'E';
        else if (!((*q >= '0' && *q <= '9') || *q == '.' || *q == '+' || *q == '-' || *q == 'e' || *q == 'E')) {
            *out = 0.0;  // only decimal numbers (no hexadecimal, infinity or not-a-number texts)
            return false;
        }
    }
    double v = 0.0;
    if (ParseShortDecimal(copy, &v)) {
        *out = v;
        return true;
    }
    errno = 0;
    char* end = nullptr;
    v = std::strtod(copy, &end);
    if (errno == ERANGE || end == copy || *end != '\0') {
        *out = 0.0;
        return false;
    }
    *out = v;
    return true;
}

bool Fld_ParseBool(char* text, bool defaultValue, bool* out)
{
    Txt_RemoveBlanks(text);
    if (!text[0]) {
        *out = defaultValue;
        return true;
    }
    if (EqualNoCase(text, "y") || EqualNoCase(text, "yes") || !strcmp(text, "1")) {
        *out = true;
        return true;
    }
    if (EqualNoCase(text, "n") || EqualNoCase(text, "no") || !strcmp(text, "0")) {
        *out = false;
        return true;
    }
    *out = defaultValue;
    return false;
}

void Fld_Reset() { std::memset(&g_fields, 0, sizeof g_fields); }
