// The words of an ABAQUS results file read without the general parser, for the word reader and the
// decoder of stretches of the file: the usual form of a real word, and the digits of an I word.
#pragma once
#include <cstdint>
#include <cstring>

// The value of eight decimal digits, read as one 64-bit word; false when one of them is no digit.
// firstIsZero: the first character is taken for a 0 whatever it is.
[[gnu::always_inline]] inline bool AbqFil_EightDigits(const char* p, uint64_t* value, bool firstIsZero)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    if (firstIsZero) w = (w & ~0xFFull) | 0x30u;  // the first character in the lowest byte
    // Every byte 0x30 to 0x39: its high half 3, and adding 6 does not carry out of the low half.
    if ((w & 0xF0F0F0F0F0F0F0F0u) != 0x3030303030303030u ||
        ((w + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) != 0x3030303030303030u)
        return false;
    w -= 0x3030303030303030u;  // the first digit in the lowest byte (little-endian)
    w = (w * 10) + (w >> 8);  // pairs
    w = (((w & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
         (((w >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
        32;
    *value = w;
    return true;
}

// The usual form of a real word, " 0.123456789012345D+01" (sign or blank, "0.", 15 digits, the
// exponent letter, its sign and 2 digits), read without the general parser; false for any other
// form. The 15 digits are exact as an integer, and a power of ten up to 1e22 is exact, so the one
// multiplication or division rounds once, as the general parser does.
[[gnu::always_inline]] inline bool AbqFil_FastReal(const char* p, double* value)
{
    static const double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if ((p[0] != ' ' && p[0] != '-' && p[0] != '+') || p[1] != '0' || p[2] != '.') return false;
    // The 15 digits p[3..17] as a run of seven behind the point taken for a zero, and one of eight.
    uint64_t high = 0, low = 0;
    if (!AbqFil_EightDigits(p + 2, &high, true) || !AbqFil_EightDigits(p + 10, &low, false)) return false;
    const int64_t mantissa = (int64_t)(high * 100000000u + low);
    const char letter = p[18];
    if (letter != 'D' && letter != 'E' && letter != 'd' && letter != 'e') return false;
    if ((p[19] != '+' && p[19] != '-') || p[20] < '0' || p[20] > '9' || p[21] < '0' || p[21] > '9') return false;
    int32_t exponent = (p[20] - '0') * 10 + (p[21] - '0');
    if (p[19] == '-') exponent = -exponent;
    exponent -= 15;
    double v = (double)mantissa;
    if (mantissa == 0) v = 0.0;
    else if (exponent >= 0 && exponent <= 22) v *= kPow10[exponent];
    else if (exponent < 0 && exponent >= -22) v /= kPow10[-exponent];
    else return false;
    *value = p[0] == '-' ? -v : v;
    return true;
}

// The digits of an I word (blanks, then a sign, allowed before them); false when they are no 32-bit
// integer.
inline bool AbqFil_IntDigits(const char* p, int32_t n, int32_t* value)
{
    if (n <= 9 && p[0] >= '0' && p[0] <= '9') {
        // Digits alone, too few to overflow: the usual word.
        int32_t d = 0;
        for (int32_t i = 0; i < n; i++) {
            const uint32_t digit = (uint32_t)(unsigned char)p[i] - '0';
            if (digit > 9) return false;
            d = d * 10 + (int32_t)digit;
        }
        *value = d;
        return true;
    }
    int64_t v = 0;
    int32_t i = 0;
    while (i < n && p[i] == ' ') i++;
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
    if (i == n) return false;
    for (; i < n; i++) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (p[i] - '0');
        if (v > 2147483647LL) return false;
    }
    *value = (int32_t)(negative ? -v : v);
    return true;
}
