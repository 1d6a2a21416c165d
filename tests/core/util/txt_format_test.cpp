// Number formatting into the statement ring, text operations and ID-range clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "core/util/txt_format.h"

namespace {

// Shared by the two formatting tables: one value, the width and digit count passed to the
// formatter, and the exact text expected back.
struct RealCase {
    double value;
    int width, digits;
    const char* expect;
};

TEST(TxtFormat, RealTable)
{
    // With a digit count of 0 the width alone limits the text: 1/3 at width 8 gives 0.333333, and
    // the minus sign of -1/3 costs one digit. 1234567.891 still fits as "1234568.", eight
    // characters with the point, while 12345678.9 would need nine and so turns to exponent form.
    // Negative zero loses its sign, and whole numbers keep a trailing point.
    const RealCase cases[] = {
        {1.5, 8, 0, "1.5"},
        {-1.5, 8, 0, "-1.5"},
        {0.0, 8, 0, "0."},
        {-0.0, 8, 0, "0."},
        {1e-16, 3, 0, "0."},
        {100.0, 8, 0, "100."},
        {123456.789, 8, 0, "123456.8"},
        {1234567.891, 8, 0, "1234568."},
        {12345678.9, 8, 0, "1.235E+7"},
        {-0.000123456, 8, 0, "-1.23E-4"},
        {0.05, 8, 0, "0.05"},
        {0.0123456789, 8, 0, "1.235E-2"},
        {1.0 / 3.0, 8, 0, "0.333333"},
        {-1.0 / 3.0, 8, 0, "-0.33333"},
        {210000.0, 10, 6, "210000."},
        {2.1e11, 10, 6, "2.1E+11"},
        {1e-10, 10, 6, "1.E-10"},
        {1234.5678, 8, 4, "1235."},
        {1e13, 20, 0, "10000000000000."},
        {1e-15, 8, 0, "1.E-15"},
        {9.9999, 4, 4, "10."},
        {0.0999999, 8, 0, "10.00E-2"},
        {1.0 / 3.0, 12, 6, "0.33333"},
        {1.0, 8, 0, "1."},
        // Node coordinates (width 12, 8 digits): rounding that carries into a new leading digit,
        // a tie rounded away from zero on the decimal digits, a value just under a tie.
        {9.999999999, 12, 8, "10."},
        {-9.999999999, 12, 8, "-10."},
        {99999.999999, 12, 8, "100000."},
        {0.125, 12, 3, "0.13"},
        {2.675, 12, 3, "2.67"},
        {-0.00123456789, 12, 8, "-0.001234568"},
        {1.25e-5, 12, 8, "0.0000125"},
        {0.1 + 0.2, 12, 8, "0.3"},
    };
    for (const RealCase& c : cases) {
        // The table has more rows than the ring has buffers, so without this reset later rows
        // would read the overrun text instead of their number.
        Txt_ResetRing();
        EXPECT_STREQ(Txt_FormatReal(c.value, c.width, c.digits), c.expect)
            << c.value << " width " << c.width << " digits " << c.digits;
        // The second entry point writes into the caller's array instead of the ring and returns
        // the text length without the terminator. Both must give the same text.
        char direct[TXT_RING_CHARS];
        EXPECT_EQ(Txt_FormatRealTo(c.value, c.width, c.digits, direct), static_cast<int32_t>(std::strlen(c.expect)));
        EXPECT_STREQ(direct, c.expect) << c.value;
    }
}

TEST(TxtFormat, OutOfRangeWidthsActAs29)
{
    const double values[] = {1.0 / 3.0, -2.5e200, 123456789012.345, 7.0};
    for (double v : values) {
        Txt_ResetRing();
        // The reference is held as a std::string, so the comparison below is by content and not by
        // buffer address.
        std::string ref = Txt_FormatReal(v, 29, 0);
        for (int w : {0, -5, 40, 30}) EXPECT_EQ(ref, Txt_FormatReal(v, w, 0)) << v << " width " << w;
    }
}

TEST(TxtFormat, ExpTable)
{
    // Digits here count places after the point, but the width wins: -1.5e-100 at width 16 keeps
    // eight places, not nine. Leading blanks match padding done with a three-digit exponent:
    // 1.500E+005 padded to 12 gets two blanks, then loses two exponent zeros, leaving ten
    // characters.
    const RealCase cases[] = {
        {1.5, 16, 9, "1.500000000E+0"},      {-1.5e-100, 16, 9, "-1.50000000E-100"},
        {123456.789, 13, 7, "1.2345679E+5"}, {-2.5e-12, 13, 7, "-2.500000E-12"},
        {0.0, 16, 9, "0.000000000E+0"},      {1.5, 25, 17, " 1.50000000000000000E+0"},
        {1.5e5, 12, 3, "  1.500E+5"},
    };
    for (const RealCase& c : cases) {
        Txt_ResetRing();
        EXPECT_STREQ(Txt_FormatExp(c.value, c.width, c.digits), c.expect) << c.value;
    }
}

TEST(TxtFormat, IntFormsAndEmptyZero)
{
    Txt_ResetRing();
    // An integer zero prints as an empty text, unlike the real formatter, which prints "0.".
    EXPECT_STREQ(Txt_FormatInt(0), "");
    EXPECT_STREQ(Txt_FormatInt(-5), "-5");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // Its magnitude has no positive int either, so a plain negation while formatting would
    // overflow.
    EXPECT_STREQ(Txt_FormatInt(-2147483647 - 1), "-2147483648");
    EXPECT_STREQ(Txt_FormatIntFirst(42, true), "42");
}

TEST(TxtFormat, SixteenthNumberOverrunsIntoFifteenth)
{
    // The three formatters are run in turn through the same sequence, because each must draw from
    // the ring in the same way.
    for (int kind = 0; kind < 3; ++kind) {
        Txt_ResetRing();
        const char* p[16];
        for (int i = 0; i < 16; ++i) {
            if (kind == 0) p[i] = Txt_FormatReal(i + 1, 8, 0);
            else if (kind == 1) p[i] = Txt_FormatExp(i + 1, 13, 5);
            else p[i] = Txt_FormatInt(i + 1);
        }
        for (int i = 0; i < 14; ++i) EXPECT_NE(std::string(p[i]), "ERROR:LIM OVERRUN") << kind << " " << i;
        // This compares addresses: the sixteenth call gets the fifteenth buffer again and replaces
        // the number there with the message. The fourteen earlier texts stay intact, as the checks
        // around this line show.
        EXPECT_EQ(p[14], p[15]);
        EXPECT_STREQ(p[14], "ERROR:LIM OVERRUN");
        EXPECT_STREQ(p[13], kind == 1 ? " 1.40000E+1" : (kind == 0 ? "14." : "14"));
    }
    // The ring stays at its last buffer until reset; a reset starts over.
    char* b = nullptr;
    // The last pass of the loop left the ring used up, so the request fails and hands out no
    // buffer.
    EXPECT_FALSE(Txt_NextRingBuffer(&b));
    EXPECT_EQ(b, nullptr);
    // The true flag restarts the ring before formatting, which is why this call succeeds without a
    // reset and another buffer is available after it.
    EXPECT_STREQ(Txt_FormatRealFirst(2.5, 8, 0, true), "2.5");
    EXPECT_TRUE(Txt_NextRingBuffer(&b));
    EXPECT_NE(b, nullptr);
}

TEST(TxtFormat, FifteenNumbersAllPrint)
{
    Txt_ResetRing();
    std::string all;
    // One number fewer than in the overrun test: the fifteenth buffer still holds its own number
    // as long as nothing more is asked for.
    for (int i = 0; i < 15; ++i) all += std::string(Txt_FormatReal(i + 0.5, 8, 0)) + " ";
    EXPECT_EQ(all.find("ERROR"), std::string::npos);
    EXPECT_NE(all.find("14.5 "), std::string::npos);
}

TEST(TxtFormat, BufferStepsOnCurrentRingBuffer)
{
    // The step functions take no buffer; they edit the one handed out last. Stripping stops at the
    // point, so "100." keeps its zeros. Rounding to width 6 carries 9.99999 into 10.000, but never
    // drops digits before the point: 12345678 stays eight long.
    struct StepCase {
        const char* in;
        int step;  // 0 tidy, 1 ensure point, 2 strip zeros, 3 round to width 6
        const char* out;
    } cases[] = {
        {"1.5e+005", 0, "1.5E+5"},
        {"1.0e+000", 0, "1.0E+0"},
        {"2.5e-012", 0, "2.5E-12"},
        {"150", 0, "150"},
        {"1e+004", 1, "1.e+004"},
        {"100", 1, "100."},
        {"1.500", 2, "1.5"},
        {"100.", 2, "100."},
        {"0", 2, "0"},
        {"9.99999", 3, "10.000"},
        {"-9.9999", 3, "-10.00"},
        {"12345678.", 3, "12345678"},
        {"1.23456e+003", 3, "1.2E+3"},
    };
    for (const StepCase& c : cases) {
        Txt_ResetRing();
        char* b = nullptr;
        ASSERT_TRUE(Txt_NextRingBuffer(&b));
        std::strcpy(b, c.in);
        if (c.step == 0) Txt_TidyExponent();
        else if (c.step == 1) Txt_EnsurePoint();
        else if (c.step == 2) Txt_StripZeros();
        else Txt_RoundToWidth(6);
        EXPECT_STREQ(b, c.out) << c.in;
    }
    Txt_ResetRing();
    char* b = nullptr;
    ASSERT_TRUE(Txt_NextRingBuffer(&b));
    std::strcpy(b, "2.5e-012");
    // The result is the index of the exponent letter, 3 in "2.5e-012", or -1 when the text has
    // none.
    EXPECT_EQ(Txt_TidyExponent(), 3);
    std::strcpy(b, "25");
    EXPECT_EQ(Txt_TidyExponent(), -1);
}

// Any value, width and digit count gives a text that fits its buffer and, where the width allows a
// number at all, parses back close to the value.
TEST(TxtFormat, RandomValuesStayInsideBuffers)
{
    // A fixed seed makes each run test the same values, so a failure can be repeated.
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mant(-10.0, 10.0);
    std::uniform_int_distribution<int> ex(-320, 308), wid(-3, 45), dig(-3, 80);
    for (int i = 0; i < 20000; ++i) {
        // Exponents near 308 can overflow to infinity and those near -320 can underflow to zero,
        // so both extremes reach the formatters.
        double v = mant(rng) * std::pow(10.0, ex(rng));
        Txt_ResetRing();
        int w = wid(rng), d = dig(rng);
        const char* r = Txt_FormatReal(v, w, d);
        ASSERT_LT(std::strlen(r), 30u) << v << " " << w << " " << d;
        const char* e = Txt_FormatExp(v, w, d);
        ASSERT_LT(std::strlen(e), 30u) << v << " " << w << " " << d;
        // Only here can closeness be promised. At width 12 the tightest form is like -1.2346E-100,
        // off by at most 5e-5 of the value, which is inside the 1e-4 allowed. Values under 1e-15
        // are left out because they may print as zero.
        if (w >= 12 && d <= 0 && std::fabs(v) >= 1e-15 && std::isfinite(v)) {
            double back = std::strtod(r, nullptr);
            EXPECT_NEAR(back, v, std::fabs(v) * 1e-4) << r;
        }
    }
    // More digits than the buffer holds: the integer turns into exponent form instead of being cut.
    Txt_ResetRing();
    const char* big = Txt_FormatReal(-1.0001718859557141e32, 29, 40);
    EXPECT_LT(std::strlen(big), 30u);
    EXPECT_NEAR(std::strtod(big, nullptr), -1.0001718859557141e32, 1e26) << big;
    Txt_ResetRing();
    EXPECT_STREQ(Txt_FormatReal(NAN, 8, 0), "NaN");
    EXPECT_STREQ(Txt_FormatReal(-INFINITY, 8, 0), "-Inf");
}

TEST(TxtText, InPlaceOperations)
{
    // Trim empties a text of blanks only, while TrimRight leaves it as it is. RemoveLetters also
    // takes the exponent letter, so "1.5E+3xZ" ends as "1.5+3".
    struct Case {
        void (*op)(char*);
        const char* in;
        const char* out;
    } cases[] = {
        {Txt_RemoveBlanks, " a\tb\r\nc \v\f", "abc"}, {Txt_Trim, "  a b \t\r\n", "a b"}, {Txt_Trim, "   ", ""},
        {Txt_TrimRight, "  a b  ", "  a b"},          {Txt_TrimRight, "   ", "   "},     {Txt_TrimRight, "", ""},
        {Txt_RemoveLetters, "1.5E+3xZ", "1.5+3"},
    };
    for (const Case& c : cases) {
        // The operations write into their argument, so the literal is copied to a writable array
        // first.
        char buf[64];
        std::strcpy(buf, c.in);
        c.op(buf);
        EXPECT_STREQ(buf, c.out) << "[" << c.in << "]";
    }
    EXPECT_TRUE(Txt_IsEmpty(""));
    EXPECT_FALSE(Txt_IsEmpty(" "));
}

TEST(TxtText, PadAndBoundedCopy)
{
    char d[32];
    // The sign of the width picks the side: positive fills after the text, negative before it. A
    // text that is too long keeps its leading characters in both cases.
    Txt_Pad(d, "ab", '.', 5);
    EXPECT_STREQ(d, "ab...");
    Txt_Pad(d, "ab", '.', -5);
    EXPECT_STREQ(d, "...ab");
    Txt_Pad(d, "abcdefg", '.', 3);
    EXPECT_STREQ(d, "abc");
    Txt_Pad(d, "abcdefg", '.', -3);
    EXPECT_STREQ(d, "abc");
    Txt_Pad(d, "x", '.', 0);
    EXPECT_STREQ(d, "");
    std::strcpy(d, "xy");
    Txt_Pad(d, d, '*', -6);  // in place
    EXPECT_STREQ(d, "****xy");

    char c[8];
    // The array starts without any terminator, so the copy has to write its own for the comparison
    // to end in bounds.
    std::memset(c, '#', sizeof c);
    EXPECT_STREQ(Txt_CopyBounded(c, "abcdefg", 8), "abcdefg");   // size - 1 characters: whole
    EXPECT_STREQ(Txt_CopyBounded(c, "abcdefgh", 8), "abcdefg");  // size characters: size - 1 kept
    EXPECT_STREQ(Txt_CopyBounded(c, "abc", 1), "");
}

TEST(TxtText, ClipIdRange)
{
    // Results stay on the grid that starts at from. For 3 to 50 by 5 within 10 to 40 the grid is
    // 3, 8, 13 and so on, so the ends become 13 and 38, not 10 and 40. In the last row the next
    // grid value, 3000000001, would no longer fit 32 bits.
    struct Case {
        int from, to, step, low, high;
        bool ok;
        int outFrom, outTo;
    } cases[] = {
        {3, 50, 5, 10, 40, true, 13, 38},
        {7, 0, 1, 1, 99999999, true, 7, 7},
        {5, 3, 1, 1, 100, false, 0, 0},
        {0, 3, 1, 1, 100, false, 0, 0},
        {1, 3, 0, 1, 100, false, 0, 0},
        {200, 300, 1, 1, 100, false, 0, 0},
        {1, 5, 1, 10, 100, false, 0, 0},
        {1, 5, 1, 10, 5, false, 0, 0},
        {1, 95, 10, 92, 100, false, 0, 0},  // the grid jumps past high
        {3, 12, 5, 10, 40, false, 0, 0},    // the grid jumps past the end of the range
        {1, 2147483647, 1000000000, 1, 2147483646, true, 1, 2000000001},
    };
    for (const Case& c : cases) {
        // Both ends are passed by address and changed in place, so copies are used. They are
        // compared only when the call reports a range.
        int32_t f = c.from, t = c.to;
        EXPECT_EQ(Txt_ClipIdRange(&f, &t, c.step, c.low, c.high), c.ok) << c.from << ".." << c.to;
        if (c.ok) {
            EXPECT_EQ(f, c.outFrom);
            EXPECT_EQ(t, c.outTo);
        }
    }
}

}  // namespace
