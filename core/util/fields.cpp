// Splitting of free-format lines into the field table, and the typed field parsers.
#include "core/util/fields.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/util/txt_format.h"

namespace {

FieldTable g_fields = {{}, 0, false};

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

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
// as strtod does. False (nothing written) for every other text, which strtod then reads.
bool ParseShortDecimal(const char* text, double* out)
{
    static const double POW10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    long long mantissa = 0;
    int digits = 0, exp10 = 0;
    bool any = false;
    auto take = [&](char c) {
        any = true;
        if (mantissa != 0 || c != '0') ++digits;
        mantissa = mantissa * 10 + (c - '0');
    };
    for (; IsDigit(*p) && digits <= 15; ++p) take(*p);
    if (*p == '.') {
        for (++p; IsDigit(*p) && digits <= 15; ++p, --exp10) take(*p);
    }
    if (!any || digits > 15) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool down = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        if (!IsDigit(*p)) return false;
        int e = 0;
        for (int n = 0; IsDigit(*p); ++p, ++n) {
            if (n >= 4) return false;
            e = e * 10 + (*p - '0');
        }
        exp10 += down ? -e : e;
    }
    if (*p != '\0') return false;
    double v = 0.0;
    if (mantissa != 0) {
        if (exp10 < -22 || exp10 > 22) return false;
        v = static_cast<double>(mantissa);
        v = exp10 < 0 ? v / POW10[-exp10] : v * POW10[exp10];
    }
    *out = negative ? -v : v;
    return true;
}

bool IsSeparator(char c) { return c == ',' || IsWhite(c); }

// Walks text by the splitting rules. With a table, tokens are stored from field `start` on and the
// limits of 35 fields and 79 characters apply; without one they are only counted. Returns the count,
// or -1 when a field is too long.
int32_t Split(const char* text, FieldTable* table, int32_t start)
{
    int32_t count = start;
    const char* p = text;
    while (IsWhite(*p)) ++p;
    if (!*p) return count;
    bool lastSepComma = false;
    while (!table || count < FLD_MAX_FIELDS) {
        const char* tok = p;
        while (*p && !IsSeparator(*p)) ++p;
        size_t len = static_cast<size_t>(p - tok);
        if (table && len >= static_cast<size_t>(FLD_FIELD_CHARS)) return -1;
        if (table) {
            std::memcpy(table->field[count], tok, len);
            table->field[count][len] = '\0';
        }
        ++count;
        if (!*p) return count;  // the text ended inside the token
        // A separator: a comma, or white space, which together with a comma after it is one separator.
        lastSepComma = *p == ',';
        ++p;
        while (IsWhite(*p)) ++p;
        if (!lastSepComma && *p == ',') {
            lastSepComma = true;
            ++p;
            while (IsWhite(*p)) ++p;
        }
        if (!*p) {
            // A comma as the last separator stands for one more, empty, field.
            if (lastSepComma && (!table || count < FLD_MAX_FIELDS)) {
                if (table) table->field[count][0] = '\0';
                ++count;
            }
            return count;
        }
    }
    return count;  // a 36th field would begin: the split stops at 35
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

bool Fld_ParseReal(const char* text, double defaultValue, double* out)
{
    // A plain decimal text (no blanks, no Fortran exponent) needs none of the clean-up below.
    double plain = 0.0;
    if (strnlen(text, FLD_FIELD_CHARS) < static_cast<size_t>(FLD_FIELD_CHARS) && ParseShortDecimal(text, &plain)) {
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
