// The in-place split against the table split, and the real parser's quick path against the plain
// reading of the same text (blanks removed, a Fortran exponent given its letter, strtod).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/util/fields.h"

namespace {

// The reading every accepted text must give: the clean-up, then strtod, a range error refused.
bool PlainReal(const char* text, double defaultValue, double* out)
{
    std::string t;
    for (const char* p = text; *p; ++p)
        if (*p != ' ' && *p != '\t') t += *p;
    if (std::strlen(text) >= static_cast<size_t>(FLD_FIELD_CHARS)) return *out = 0.0, false;
    if (t.empty()) return *out = defaultValue, true;
    if (t.size() > 1) {
        const size_t sign = t.find_first_of("+-", 1);
        if (sign != std::string::npos) {
            const size_t letter = t.find_first_of("dDeE", 1);
            if (letter == std::string::npos || letter != sign - 1) t.insert(sign, "E");
        }
    }
    for (char& c : t) {
        if (c == 'd' || c == 'D') c = 'E';
        else if (!std::strchr("0123456789.+-eE", c)) return *out = 0.0, false;
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (errno == ERANGE || end == t.c_str() || *end != '\0') return *out = 0.0, false;
    *out = v;
    return true;
}

void ExpectSameAsPlain(const std::string& text)
{
    double got = 1.0, want = 2.0;
    const bool ok = Fld_ParseReal(text.c_str(), 7.0, &got);
    const bool wantOk = PlainReal(text.c_str(), 7.0, &want);
    ASSERT_EQ(ok, wantOk) << "[" << text << "]";
    uint64_t a, b;
    std::memcpy(&a, &got, 8);
    std::memcpy(&b, &want, 8);
    EXPECT_EQ(a, b) << "[" << text << "] " << got << " " << want;
}

}  // namespace

TEST(FieldsParse, RealsAsThePlainReading)
{
    const char* cases[] = {
        "1.5-3", "1.5+3", "-1.5-3", "1.5D3", "1.5d-3", "-2.5D+03", "1.234567E-03", "-1.234567E+03", "0.0", "-0.0",
        "-0", "+0", "0", ".5", "5.", ".", "+", "-", "", "   ", " 1 . 5 ", "1 5", "1.5 E 3", "1e", "1e+", "e5",
        "1.5e10000", "1e-400", "1e-310", "1e308", "1e309", "4.9e-324", "2.2250738585072014e-308",
        "123456789012345", "1234567890123456", "12345678901234567890", "0.000000000000000000000000001234",
        "0.1234567890123456789", "000000000000000000000000000000012.5", "9007199254740993", "1e22", "1e23",
        "123456789012345e22", "123456789012345e-22", "1.7976931348623157e308", "0x10", "inf", "nan", "1,5",
        "1.5.3", "--1", "+-1", "1e+-3", "1.5E-3-2", "1-", "12345e0001", "1e00001", "-.000001", "1.0e-0",
        "0e999", "0.0E-9999", "3.14159265358979", "2.718281828459045", "1.5\t", "\t-2D1",
    };
    for (const char* c : cases) ExpectSameAsPlain(c);
    // A field of 79 characters is read, one of 80 is not.
    ExpectSameAsPlain(std::string(78, '0') + "1");
    ExpectSameAsPlain(std::string(79, '0') + "1");
    ExpectSameAsPlain("1." + std::string(76, '0') + "1");
}

TEST(FieldsParse, RandomTextsAsThePlainReading)
{
    std::mt19937 rng(181);
    const char alphabet[] = "0123456789012345678901234567890123456789..+-eEdD  ";
    for (int32_t n = 0; n < 200000; ++n) {
        std::string t;
        const int32_t len = 1 + static_cast<int32_t>(rng() % 24);
        for (int32_t k = 0; k < len; ++k) t += alphabet[rng() % (sizeof alphabet - 1)];
        ExpectSameAsPlain(t);
        if (HasFatalFailure() || HasFailure()) return;
    }
}

TEST(FieldsParse, InPlaceSplitAsTheTable)
{
    const std::string f79(79, 'x'), f80(80, 'y');
    std::string many;
    for (int i = 1; i <= 36; ++i) many += std::to_string(i) + ",";
    const std::string cases[] = {
        "A B C", "A,,C", "A , B", ",B", "A,", "A,  \t", "A ", "   ", "", "  x\ty\r\n", "A ,,B",
        "   1      G   1.0E+00  -2.5E-03", many, "a " + f79, "a " + f80 + " b", "a,b , c,,",
    };
    for (const std::string& c : cases) {
        Fld_Reset();
        const int32_t n = Fld_SplitFields(c.c_str());
        std::vector<char> text(c.begin(), c.end());
        text.push_back('\0');
        const char* fields[FLD_MAX_FIELDS];
        ASSERT_EQ(Fld_SplitInPlace(text.data(), fields), n) << "[" << c << "]";
        for (int32_t k = 0; k < n; ++k) EXPECT_STREQ(fields[k], Fld_Table()->field[k]) << "[" << c << "] " << k;
    }
}
