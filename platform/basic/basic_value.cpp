// Values of a run: conversions between the numeric types and text, with the range checks that
// make an out-of-range conversion a runtime error instead of a wrapped number.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/basic/basic_value.h"

// Reads &H literals and decimals. With whole false it stops at the first character that cannot
// belong to the number, so "12abc" gives 12; with whole true that rest makes it fail.
bool Bas_ParseNumber(const std::string& s, double* out, bool whole)
{
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    if (i + 1 < n && s[i] == '&' && (s[i + 1] == 'h' || s[i + 1] == 'H')) {
        uint64_t v = 0;
        size_t j = i + 2;
        // The bound on v ends the loop one digit past 32 bits, so v cannot wrap however many
        // digits follow; the test below then refuses the number.
        while (j < n && std::isxdigit((unsigned char)s[j]) && v <= 0xffffffffu) {
            v = v * 16 + (uint64_t)(std::isdigit((unsigned char)s[j]) ? s[j] - '0'
                                                                      : std::tolower((unsigned char)s[j]) - 'a' + 10);
            ++j;
        }
        // Eight hex digits fill a signed 32-bit value, so &HFFFFFFFF becomes -1 while &HFFFF stays
        // 65535. A refusal here leaves *out untouched.
        if (j == i + 2 || v > 0xffffffffu) return false;
        *out = (double)(int32_t)(uint32_t)v;
        i = j;
    } else {
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t digits = 0;
        while (i < n && std::isdigit((unsigned char)s[i])) ++i, ++digits;
        if (i < n && s[i] == '.') {
            ++i;
            while (i < n && std::isdigit((unsigned char)s[i])) ++i, ++digits;
        }
        // Text without a digit, such as "abc" or a lone sign, reads as 0 and succeeds unless the
        // whole text has to be a number.
        if (digits == 0) {
            if (whole) return false;
            *out = 0;
            return true;
        }
        // The exponent is taken only when a digit follows it. "12e" therefore reads as 12 with i
        // left on the "e", which makes the whole form fail.
        if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
            size_t k = i + 1;
            if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
            if (k < n && std::isdigit((unsigned char)s[k])) {
                i = k;
                while (i < n && std::isdigit((unsigned char)s[i])) ++i;
            }
        }
        // strtod does not know D as an exponent mark, so a copy with "e" in its place is
        // converted: "1D3" gives 1000.
        std::string t = s.substr(start, i - start);
        for (char& ch : t)
            if (ch == 'd' || ch == 'D') ch = 'e';
        *out = std::strtod(t.c_str(), nullptr);
        // An exponent too large for a double, as in "1e999", comes back infinite and counts as a
        // failure; *out has been overwritten by then.
        if (!std::isfinite(*out)) return false;
    }
    if (whole) {
        while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i != n) return false;
    }
    return true;
}

std::string Bas_NumberText(double d, bool single)
{
    // Negative zero is caught here too; printf would show it as "-0".
    if (d == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, single ? "%.7G" : "%.15G", d);
    // BASIC writes no zero before the point: 0.5 becomes ".5" and -0.5 becomes "-.5".
    std::string s = buf;
    // 1E+020 style exponents are not used: C already prints E+20.
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    else if (s.size() > 2 && s[0] == '-' && s[1] == '0' && s[2] == '.') s.erase(1, 1);
    return s;
}

// The type tag decides which field holds the value: i for the integer types, d for the floating
// ones. Seven digits for a Single hide its rounding: near 0.1 it prints ".1", where 15 digits
// would give ".100000001490116".
std::string Bas_ValText(const Val& v)
{
    switch (v.t) {
    case VT_STRING: return v.s;
    case VT_VARIANT: return std::string();  // Empty
    case VT_INT:
    case VT_LONG: return std::to_string(v.i);
    case VT_SINGLE: return Bas_NumberText(v.d, true);
    default: return Bas_NumberText(v.d, false);
    }
}

std::string Bas_Format(double x, const std::string& f)
{
    std::string fmt = f;
    std::string low;
    for (char ch : fmt) low += (char)std::tolower((unsigned char)ch);
    // The named formats are matched without regard to case and replaced by a pattern, which then
    // runs through the code below.
    if (low == "fixed") fmt = "0.00";
    else if (low == "standard") fmt = "#,##0.00";
    else if (low == "scientific") fmt = "0.00E+00";
    else if (low == "percent") {
        // The percent sign is added after the inner call, so 0.256 gives "25.60%".
        return Bas_Format(x * 100, "0.00") + "%";
    }
    if (fmt.empty()) return Bas_NumberText(x, false);
    const size_t e = fmt.find_first_of("eE");
    const size_t dot = fmt.find('.');
    int decimals = 0;
    if (dot != std::string::npos)
        for (size_t k = dot + 1; k < fmt.size() && (fmt[k] == '0' || fmt[k] == '#'); ++k) ++decimals;
    char buf[512];
    if (e != std::string::npos) {
        // The scientific form returns before padding, grouping and tail text: 12345 with
        // "0.00E+00" gives "1.23E+04".
        std::snprintf(buf, sizeof buf, "%.*E", decimals, x);
        std::string s = buf;  // d.ddE+xx
        return s;
    }
    int minInt = 0;
    const size_t intEnd = dot == std::string::npos ? fmt.size() : dot;
    for (size_t k = 0; k < intEnd; ++k)
        if (fmt[k] == '0') ++minInt;
    const bool group = fmt.find(',') != std::string::npos && fmt.find(',') < intEnd;
    // Below this bound the integer part has at most 300 digits and fits buf; larger values fall
    // back to the general number text.
    if (std::fabs(x) >= 1e300) return Bas_NumberText(x, false);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(x));
    std::string s = buf;
    size_t p = s.find('.');
    std::string ip = s.substr(0, p == std::string::npos ? s.size() : p);
    std::string fp = p == std::string::npos ? "" : s.substr(p);
    // Without a 0 before the point the lone zero goes: 0.5 gives ".50" under "#.00" but "0.50"
    // under "0.00".
    if (ip == "0" && minInt == 0) ip = "";
    while ((int)ip.size() < minInt) ip = "0" + ip;
    if (group && ip.size() > 3) {
        std::string g;
        int cnt = 0;
        for (size_t k = ip.size(); k-- > 0;) {
            g.insert(g.begin(), ip[k]);
            // Commas go in from the right, and k > 0 prevents one at the front: 123456 becomes
            // "123,456", not ",123,456".
            if (++cnt % 3 == 0 && k > 0) g.insert(g.begin(), ',');
        }
        ip = g;
    }
    std::string out = ip + fp;
    bool nonzero = false;
    for (char ch : out)
        if (ch >= '1' && ch <= '9') nonzero = true;
    // The sign is added last, and only if a nonzero digit survived rounding: -0.001 under "0.00"
    // gives "0.00", not "-0.00".
    if (x < 0 && nonzero) out = "-" + out;
    // Text between the digits of the format (a unit after a blank) is kept.
    const size_t tail = fmt.find_last_of("0#");
    if (tail != std::string::npos && tail + 1 < fmt.size()) out += fmt.substr(tail + 1);
    return out;
}
