// The 17-digit decimal form every real formatter rounds from, against the library's correctly
// rounded conversions: the exact integer path must give the very digits and exponent they give,
// and the formatters built on it the very texts they gave when the library supplied the digits.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/util/txt_format.h"
#include "tests/core/util/txt_format_reference.h"

namespace {

// "d.dddddddddddddddde+XX" of |v| as our digits and exponent give it.
std::string DigitsText(double v)
{
    char d[17];
    int32_t exp = 0;
    Txt_DecimalDigits(v, d, &exp);
    char out[40];
    std::snprintf(out, sizeof out, "%c.%.16se%c%02d", d[0], d + 1, exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    return out;
}

std::string LibraryText(double v)
{
    char tmp[48];
    const std::to_chars_result r =
        std::to_chars(tmp, tmp + sizeof tmp - 1, std::fabs(v), std::chars_format::scientific, 16);
    *r.ptr = '\0';
    return tmp;
}

double FromBits(uint64_t bits)
{
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Compares every value (and its negation) with the library; reports the first few that differ.
void ExpectSameDigits(const std::vector<double>& values, const char* what)
{
    int failures = 0;
    for (double v : values) {
        for (double s : {v, -v}) {
            const std::string ours = DigitsText(s), lib = LibraryText(s);
            if (ours != lib && ++failures <= 5) ADD_FAILURE() << what << ": " << lib << " gave " << ours;
        }
    }
    EXPECT_EQ(failures, 0) << what;
}

// Values whose decimal exponent lies in -17 .. 17, from random bit patterns.
TEST(TxtDecimalDigits, RandomBitPatternsAcrossTheExactRange)
{
    std::mt19937_64 rng(20261229);
    const uint64_t low = 1023 - 57, high = 1023 + 57;  // about 1e-17 .. 1e17
    std::vector<double> values;
    values.reserve(3000000);
    for (int i = 0; i < 3000000; ++i) {
        const uint64_t biased = low + rng() % (high - low + 1);
        values.push_back(FromBits((biased << 52) | (rng() & ((uint64_t{1} << 52) - 1))));
    }
    ExpectSameDigits(values, "random bits");
}

// Decimals as a user types them, integers, halves and quarters, and the powers of ten.
TEST(TxtDecimalDigits, TypedDecimalsIntegersAndPowersOfTen)
{
    std::mt19937_64 rng(7);
    std::vector<double> values;
    for (const char* text : {"0.1", "0.2", "0.3", "2.675", "1e-5", "1.15", "0.01", "210000", "7.85e-9",
                             "0.3333333333333333", "123456.789", "9.999999999", "99999.999999", "1.25e-5"})
        values.push_back(std::strtod(text, nullptr));
    for (int i = 0; i < 1000000; ++i) {
        char text[40];
        const int digits = 1 + static_cast<int>(rng() % 17);
        uint64_t mant = rng() % 100000000000000000ULL;
        for (int d = digits; d < 17; ++d) mant /= 10;
        std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mant),
                      static_cast<int>(rng() % 40) - 25);
        values.push_back(std::strtod(text, nullptr));
    }
    for (int64_t i = 1; i <= 200000; ++i) {
        values.push_back(static_cast<double>(i));
        values.push_back(static_cast<double>(i) / 2);
        values.push_back(static_cast<double>(i) / 4);
        values.push_back(static_cast<double>(i * 1000003));
    }
    for (int e = -20; e <= 20; ++e) {
        char text[16];
        std::snprintf(text, sizeof text, "1e%d", e);
        double p = std::strtod(text, nullptr);
        double below = p, above = p;
        for (int step = 0; step < 50; ++step) {
            values.push_back(below);
            values.push_back(above);
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, INFINITY);
        }
    }
    ExpectSameDigits(values, "typed, integers, powers of ten");
}

// Values at and next to the midpoints between two 17-digit decimals, where a rounding mistake
// shows first, and the values whose exact expansion ends in a 5 at the 18th digit (exact ties).
TEST(TxtDecimalDigits, RoundingBoundariesAndExactTies)
{
    std::mt19937_64 rng(11);
    std::vector<double> values;
    for (int i = 0; i < 500000; ++i) {
        char text[48];
        const uint64_t mant = 10000000000000000ULL + rng() % 90000000000000000ULL;
        std::snprintf(text, sizeof text, "%llu5e%d", static_cast<unsigned long long>(mant),
                      static_cast<int>(rng() % 36) - 35);
        const double mid = std::strtod(text, nullptr);
        values.push_back(mid);
        values.push_back(std::nextafter(mid, 0.0));
        values.push_back(std::nextafter(mid, INFINITY));
    }
    // n / 2^j with an 18-digit expansion ending in 5: the rounding is decided by the even rule.
    int ties = 0;
    for (int j = 1; j <= 60 && ties < 200000; ++j) {
        for (uint64_t n = 1; n < 4000; n += 2) {
            const double v = std::ldexp(static_cast<double>(n), -j);
            char exact[160];
            std::snprintf(exact, sizeof exact, "%.80e", v);
            std::string s(exact, std::strchr(exact, 'e'));
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (s.size() == 19 && s.back() == '5') {  // "d." and 17 more digits: 18 significant
                values.push_back(v);
                ++ties;
            }
        }
    }
    EXPECT_GT(ties, 100);
    ExpectSameDigits(values, "rounding boundaries");
}

// Outside the exact range the library's own conversion answers: subnormals, the ends of the double
// range, zero, and the edges of the exact range itself.
TEST(TxtDecimalDigits, EndsOfTheRangeAndSubnormals)
{
    std::vector<double> values = {0.0,     DBL_MIN, DBL_MAX, DBL_TRUE_MIN, 4.9e-324, 2.2250738585072009e-308,
                                  1e-300,  1e300,   1e-17,   1e-16,        1e16,     1e17,
                                  9.999999999999999e16, 1.0000000000000001e-16, 5e-324, 1.7976931348623157e308};
    std::mt19937_64 rng(3);
    for (int i = 0; i < 100000; ++i) values.push_back(FromBits(rng() & ((uint64_t{1} << 63) - 1)));
    for (int i = 0; i < 10000; ++i) values.push_back(FromBits(rng() & ((uint64_t{1} << 52) - 1)));
    for (double& v : values)
        if (!std::isfinite(v)) v = 1.0;
    ExpectSameDigits(values, "range ends");
    // printf's "%.16e" gives the same digits as the library's conversion.
    int failures = 0;
    for (size_t i = 0; i < values.size(); i += 7) {
        char text[48];
        std::snprintf(text, sizeof text, "%.16e", std::fabs(values[i]));
        if (DigitsText(values[i]) != text && ++failures <= 5) ADD_FAILURE() << text << " gave " << DigitsText(values[i]);
    }
    EXPECT_EQ(failures, 0);
}

// A spread of deck-like values: coordinates and properties typed as decimals, random bit patterns
// over the range a deck uses, values at the rounding boundaries of short widths, both signs.
std::vector<double> DeckValues(int count, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::vector<double> values = {0.0, 1.0, 0.5, 0.125, 2.675, 9.999999999, 99999.999999, 0.0999999, 1e-15,
                                  1e-16, 9.9999, 1234567.891, 12345678.9, 2.1e11, 1e13, 1e-10, 0.1 + 0.2};
    for (int i = 0; static_cast<int>(values.size()) < count; ++i) {
        char text[48];
        switch (i % 4) {
        case 0: {
            const uint64_t biased = 1023 - 60 + rng() % 120;
            values.push_back(FromBits((biased << 52) | (rng() & ((uint64_t{1} << 52) - 1))));
            break;
        }
        case 1:
            std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(rng() % 100000000),
                          static_cast<int>(rng() % 24) - 16);
            values.push_back(std::strtod(text, nullptr));
            break;
        case 2: {  // a digit string ending in 5 or 9s: a tie or a carry at some width
            const uint64_t mant = rng() % 1000000;
            std::snprintf(text, sizeof text, "%llu%se%d", static_cast<unsigned long long>(mant),
                          rng() % 2 ? "5" : "99999", static_cast<int>(rng() % 20) - 14);
            const double v = std::strtod(text, nullptr);
            values.push_back(v);
            values.push_back(std::nextafter(v, 0.0));
            values.push_back(std::nextafter(v, INFINITY));
            break;
        }
        default: values.push_back(static_cast<double>(rng() % 2000001) * 0.01); break;
        }
    }
    for (size_t i = 0; i < values.size(); i += 2) values[i] = -values[i];
    return values;
}

TEST(TxtDecimalDigits, RealFormatterTextsUnchangedForEveryWidthAndDigitCount)
{
    const std::vector<double> values = DeckValues(12000, 5);
    int failures = 0;
    // The widest fields take small values in fixed form with 18 or more decimals.
    for (int width : {8, 10, 12, 16, 20, 24, TXT_RING_CHARS - 1})
        for (int digits = 0; digits <= 16; ++digits)
            for (double v : values) {
                char ours[TXT_RING_CHARS], ref[TXT_RING_CHARS];
                const int32_t n = Txt_FormatRealTo(v, width, digits, ours);
                const int32_t rn = txt_reference::Ref_FormatRealTo(v, width, digits, ref);
                if ((n != rn || std::strcmp(ours, ref) != 0) && ++failures <= 5)
                    ADD_FAILURE() << v << " width " << width << " digits " << digits << ": " << ref << " gave " << ours;
            }
    EXPECT_EQ(failures, 0);
}

// The forms the deck writers use most, over many more values, and the exponent formatter.
TEST(TxtDecimalDigits, DeckFormsAndExponentFormUnchanged)
{
    const std::vector<double> values = DeckValues(400000, 9);
    struct Form {
        int width, digits;
    };
    int failures = 0;
    for (const Form f : {Form{12, 7}, Form{12, 8}, Form{8, 0}, Form{16, 9}, Form{16, 0}})
        for (double v : values) {
            char ours[TXT_RING_CHARS], ref[TXT_RING_CHARS];
            Txt_FormatRealTo(v, f.width, f.digits, ours);
            txt_reference::Ref_FormatRealTo(v, f.width, f.digits, ref);
            if (std::strcmp(ours, ref) != 0 && ++failures <= 5)
                ADD_FAILURE() << v << " width " << f.width << " digits " << f.digits << ": " << ref << " gave " << ours;
        }
    for (const Form f : {Form{16, 9}, Form{12, 5}, Form{20, 12}, Form{10, 3}})
        for (size_t i = 0; i < values.size(); i += 4) {
            char ref[TXT_RING_CHARS];
            Txt_ResetRing();
            const char* ours = Txt_FormatExp(values[i], f.width, f.digits);
            txt_reference::Ref_FormatExpTo(values[i], f.width, f.digits, ref);
            if (std::strcmp(ours, ref) != 0 && ++failures <= 5)
                ADD_FAILURE() << values[i] << " exp width " << f.width << ": " << ref << " gave " << ours;
        }
    EXPECT_EQ(failures, 0);
}

}  // namespace
