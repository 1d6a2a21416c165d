// The densest real text of a field: the plain text where it carries the value whole, else the
// fixed or exponent form of the most digits the width holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "core/util/fields.h"
#include "core/util/txt_format.h"

namespace {

TEST(TxtFormatDense, EachValueTakesTheFormOfMostDigits)
{
    const struct {
        double value;
        int width;
        bool bare;
        const char* expect;
    } cases[] = {
        {-0.0055384615, 8, true, "-.005538"},     // the plain text gives "-5.54E-3"
        {-0.0222756, 8, true, "-.022276"},
        {0.000123456789, 8, true, "1.2346-4"},    // a bare exponent beats ".000123"
        {0.000123456789, 8, false, "1.235E-4"},
        {-123456.789, 8, true, "-123457."},
        {-12345678.9, 8, true, "-1.235+7"},
        {1.0, 8, true, "1."},                      // carried whole: the plain text stays
        {0.5, 8, true, "0.5"},
        {-0.01, 8, true, "-1.E-2"},
        {1e-20, 8, true, "1.-20"},
        {0.0, 8, true, "0."},
        {-0.0055384615, 10, false, "-.00553846"},
        {7.4302452, 10, false, "7.4302452"},
        {-1.23456789e-7, 10, false, "-1.2346E-7"},
    };
    for (const auto& c : cases) {
        char out[TXT_RING_CHARS];
        const int32_t n = Txt_FormatRealDenseTo(c.value, c.width, c.width == 8 ? 6 : 7, c.bare, out);
        EXPECT_EQ(std::string(out), c.expect) << c.value << " in " << c.width;
        EXPECT_EQ(n, static_cast<int32_t>(std::string(out).size()));
    }
}

// Random values of every size: the text fits, reads back through the deck field parser no farther
// from the value than the plain text does.
TEST(TxtFormatDense, TextsFitAndComeCloserThanThePlainOnes)
{
    std::mt19937_64 random(203);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int k = 0; k < 20000; ++k) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        for (int width : {8, 10, 16}) {
            char dense[TXT_RING_CHARS], plain[TXT_RING_CHARS];
            Txt_FormatRealDenseTo(v, width, width - 2, true, dense);
            Txt_FormatRealTo(v, width, width - 2, plain);
            ASSERT_LE(std::string(dense).size(), static_cast<size_t>(width)) << v;
            double a = 0, b = 0;
            ASSERT_TRUE(Fld_ParseReal(dense, 0.0, &a)) << dense;
            ASSERT_TRUE(Fld_ParseReal(plain, 0.0, &b)) << plain;
            EXPECT_LE(std::fabs(a - v), std::fabs(b - v)) << v << " " << dense << " " << plain;
        }
    }
}

}  // namespace
