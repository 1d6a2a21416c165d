// The exact real text of a free-format field: the short text where seven digits carry the value,
// else the fewest digits that read back as the very same double, within the field's width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/util/fields.h"
#include "core/util/txt_format.h"

namespace {

double ReadBack(const char* text)
{
    double v = 0.0;
    EXPECT_TRUE(Fld_ParseReal(text, 0.0, &v)) << text;
    return v;
}

TEST(TxtFormatExact, EachValueTakesTheFewestDigitsThatCarryIt)
{
    const struct {
        double value;
        int width;
        const char* expect;
    } cases[] = {
        {210000.0, 22, "210000."},  // seven digits carry it: the short text stays
        {0.3, 22, "0.3"},
        {-1.25, 22, "-1.25"},
        {1e20, 22, "1.E+20"},
        {0.0, 22, "0."},
        {80769.23076923077, 22, "80769.23076923077"},  // seven digits gave 80769.23
        {833.3333333333334, 22, "833.3333333333334"},
        {1.0 / 3.0, 22, "0.3333333333333333"},
        {0.8660254037844386, 22, "0.8660254037844386"},
        {7.85e-09, 22, "7.85E-9"},
        {1e-20, 22, "1.E-20"},  // below 1e-15 the short text is "0."
        {-2.5e-17, 22, "-2.5E-17"},
        {123456789.123, 22, "123456789.123"},
        {-1.0000000000000002e-10, 24, "-1.0000000000000002E-10"},
        {-1.0000000000000002e-10, 22, "-1.E-10"},  // the width holds one digit less: 16 round it away
    };
    for (const auto& c : cases) {
        char out[TXT_RING_CHARS];
        const int32_t n = Txt_FormatRealExactTo(c.value, c.width, out);
        EXPECT_EQ(std::string(out), c.expect) << c.value << " in " << c.width;
        EXPECT_EQ(n, static_cast<int32_t>(std::strlen(out)));
    }
    Txt_ResetRing();
    EXPECT_STREQ(Txt_FormatRealExact(80769.23076923077, 22), "80769.23076923077");
    EXPECT_STREQ(Txt_FormatRealExact(std::numeric_limits<double>::infinity(), 22), "Inf");
}

// Random doubles of every size and all their bits: the text fits and the deck field parser takes
// back the very value.
TEST(TxtFormatExact, TextsFitAndReadBackAsTheSameDouble)
{
    std::mt19937_64 random(210);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int k = 0; k < 50000; ++k) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        char out[TXT_RING_CHARS];
        Txt_FormatRealExactTo(v, 24, out);
        ASSERT_LE(std::strlen(out), 24u) << v;
        ASSERT_EQ(ReadBack(out), v) << out;
        // 22 characters: every value whose exponent has one digit comes back whole.
        if (std::fabs(v) >= 1e-9 && std::fabs(v) < 1e9) {
            Txt_FormatRealExactTo(v, 22, out);
            ASSERT_LE(std::strlen(out), 22u) << v;
            ASSERT_EQ(ReadBack(out), v) << out;
        }
    }
}

}  // namespace
