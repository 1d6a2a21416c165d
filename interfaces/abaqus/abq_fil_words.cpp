// The words of an ABAQUS ASCII results file: A (8 characters), I (a 2-digit width and that many
// digits) and D (22 characters of a real) words written one after another, a word running over a
// line end; records start with "*", their length and their key.
#include <cstdint>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "interfaces/abaqus/abq_fil_internal.h"

AbqResultsState* g_AbqFil = nullptr;

namespace {

constexpr int32_t A_WORD = 9, D_WORD = 23;

int32_t Unread() { return g_AbqFil->lineLen - g_AbqFil->linePos; }

// The next line of the file after the unread rest. A line that would not fit is not appended (the
// word that needed it then cannot be read); false at the end of the file.
bool AppendLine()
{
    AbqResultsState* s = g_AbqFil;
    if (Txt_AtEnd()) return false;
    const int32_t rest = Unread();
    if (rest + ABQ_FIL_LINE_CHARS <= ABQ_FIL_BUFFER) {
        // Room for a whole line after the unread rest: the line is read in place behind it.
        if (s->linePos > 0) {
            std::memmove(s->line, s->line + s->linePos, (size_t)rest);
            s->linePos = 0;
            s->lineLen = rest;
        }
        Txt_ReadLine(s->line + rest);
        if (!Txt_LineWasRead()) {
            s->line[rest] = '\0';
            return false;
        }
        s->lineLen = rest + (int32_t)strnlen(s->line + rest, ABQ_FIL_LINE_CHARS);
        s->line[s->lineLen] = '\0';
        return true;
    }
    char next[ABQ_FIL_LINE_CHARS + 1];
    next[0] = '\0';
    Txt_ReadLine(next);
    if (!Txt_LineWasRead()) return false;
    if (s->linePos > 0) {
        std::memmove(s->line, s->line + s->linePos, (size_t)rest);
        s->linePos = 0;
        s->lineLen = rest;
    }
    const int32_t n = (int32_t)strnlen(next, ABQ_FIL_LINE_CHARS);
    if (rest + n > ABQ_FIL_BUFFER) return false;
    std::memcpy(s->line + rest, next, (size_t)n);
    s->lineLen = rest + n;
    s->line[s->lineLen] = '\0';
    return true;
}

// The first unread character, reading a line into an empty buffer; 0 when none. A record that
// still expects words at the end of the file is cut short: its values are not stored.
char Peek()
{
    AbqResultsState* s = g_AbqFil;
    if (Unread() <= 0) {
        s->linePos = s->lineLen = 0;
        if (!AppendLine()) {
            if (s->wordsLeft > 0) s->badWord = 1;
            return '\0';
        }
    }
    return s->line[s->linePos];
}

// At least n unread characters, appending one line when fewer are there.
bool Have(int32_t n)
{
    if (Unread() < n) AppendLine();
    return Unread() >= n;
}

void Consume(int32_t n)
{
    g_AbqFil->linePos += n;
    g_AbqFil->wordsLeft--;
}

// The width of an I word at the read position, -1 when its two characters are no width.
int32_t IntWidth(const char* p)
{
    int32_t width = 0;
    for (int32_t i = 1; i <= 2; i++) {
        const char c = p[i];
        if (c == ' ' && width == 0) continue;
        if (c < '0' || c > '9') return -1;
        width = width * 10 + (c - '0');
    }
    return width;
}

// The digits of an I word (blanks before them allowed); false when they are no 32-bit integer.
bool IntValue(const char* p, int32_t n, int32_t* value)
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

// The value of eight decimal digits, read as one 64-bit word; false when one of them is no digit.
// firstIsZero: the first character is taken for a 0 whatever it is.
[[gnu::always_inline]] inline bool EightDigits(const char* p, uint64_t* value, bool firstIsZero)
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
[[gnu::always_inline]] inline bool FastReal(const char* p, double* value)
{
    static const double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if ((p[0] != ' ' && p[0] != '-' && p[0] != '+') || p[1] != '0' || p[2] != '.') return false;
    // The 15 digits p[3..17] as a run of seven behind the point taken for a zero, and one of eight.
    uint64_t high = 0, low = 0;
    if (!EightDigits(p + 2, &high, true) || !EightDigits(p + 10, &low, false)) return false;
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

}  // namespace

char Abq_FilPeekLetter() { return Peek(); }

void Abq_FilBadWord()
{
    AbqResultsState* s = g_AbqFil;
    if (s->wordsLeft > 0) Msg_Print(MSGF_WARNING, ABQ_MSG_BAD_WORD, (long)s->recordKey);
    s->badWord = 1;
    // The word stays unread: no record can start at it, so the read of the file ends there.
    s->wordsLeft = 0;
}

const char* Abq_FilReadText(bool copy, char* destination)
{
    AbqResultsState* s = g_AbqFil;
    if (Peek() != 'A' || s->wordsLeft <= 0) return nullptr;
    if (!Have(A_WORD)) {
        Abq_FilBadWord();
        return nullptr;
    }
    if (copy && destination != nullptr) {
        std::memcpy(destination, s->line + s->linePos + 1, 8);
        destination[8] = '\0';
    }
    Consume(A_WORD);
    return copy ? destination : "";
}

int32_t Abq_FilReadInt(bool take)
{
    AbqResultsState* s = g_AbqFil;
    if (Peek() != 'I' || s->wordsLeft <= 0) return -1;
    const int32_t width = Have(3) ? IntWidth(s->line + s->linePos) : -1;
    if (width <= 0 || !Have(width + 3)) {
        Abq_FilBadWord();
        return -1;
    }
    int32_t value = 0;
    if (!IntValue(s->line + s->linePos + 3, width, &value)) {
        Abq_FilBadWord();
        return -1;
    }
    Consume(width + 3);
    return take ? value : 0;
}

double Abq_FilReadReal(bool take)
{
    AbqResultsState* s = g_AbqFil;
    const char c = Peek();
    if ((c != 'D' && c != 'E') || s->wordsLeft <= 0) return 0.0;
    if (!Have(D_WORD)) {
        Abq_FilBadWord();
        return 0.0;
    }
    double value = 0.0;
    if (take && !FastReal(s->line + s->linePos + 1, &value)) {
        char text[D_WORD];
        std::memcpy(text, s->line + s->linePos + 1, D_WORD - 1);
        text[D_WORD - 1] = '\0';
        if (!Fld_ParseReal(text, 0.0, &value)) {
            // Not a number: taken as a word, but the record's values are not stored.
            value = 0.0;
            if (!s->badWord) Msg_Print(MSGF_WARNING, ABQ_MSG_BAD_WORD, (long)s->recordKey);
            s->badWord = 1;
        }
    }
    Consume(D_WORD);
    return value;
}

void Abq_FilReadReals(int32_t n, double* values)
{
    AbqResultsState* s = g_AbqFil;
    int32_t i = 0;
    while (i < n) {
        // The words of the usual form already in the buffer, taken one after another as the word
        // reader takes them when it has nothing to read: the letter, the 22 characters, one word less.
        const char* p = s->line + s->linePos;
        const char* end = s->line + s->lineLen;
        int32_t left = s->wordsLeft;
        while (i < n && left > 0 && end - p >= D_WORD && (p[0] == 'D' || p[0] == 'E') && FastReal(p + 1, values + i)) {
            p += D_WORD;
            left--;
            i++;
        }
        s->linePos = (int32_t)(p - s->line);
        s->wordsLeft = left;
        // Any other word (one that runs over a line end, is missing or of another form) by the word
        // reader.
        if (i < n) {
            values[i] = Abq_FilReadReal(true);
            i++;
        }
    }
}

void Abq_FilSkipRecord()
{
    AbqResultsState* s = g_AbqFil;
    while (s->wordsLeft > 0) {
        const int32_t before = s->wordsLeft;
        switch (Peek()) {
        case 'A': Abq_FilReadText(false, nullptr); break;
        case 'I': Abq_FilReadInt(false); break;
        case 'D':
        case 'E': Abq_FilReadReal(false); break;
        default: return;
        }
        if (s->wordsLeft == before) return;  // a word that could not be taken
    }
}

bool Abq_FilNextRecord()
{
    AbqResultsState* s = g_AbqFil;
    if (Unread() <= 0 && Txt_AtEnd()) return false;
    if (Peek() != '*') return false;
    s->linePos++;
    return true;
}

int32_t Abq_FilRecordKey()
{
    AbqResultsState* s = g_AbqFil;
    s->wordsLeft = 2;
    s->recordKey = -1;
    s->badWord = 0;
    const int32_t length = Abq_FilReadInt(true);
    if (length < 0 || s->wordsLeft != 1) {
        s->wordsLeft = 0;
        return -1;
    }
    const int32_t key = Abq_FilReadInt(true);
    if (key < 0 || s->wordsLeft != 0) {
        s->wordsLeft = 0;
        return -1;
    }
    s->recordKey = key;
    s->wordsLeft = length - 2;
    return key;
}

void Abq_FilReadElementTypeName()
{
    char name[9] = {};
    if (Abq_FilReadText(true, name) == nullptr) name[0] = '\0';
    int32_t a = 0, b = (int32_t)std::strlen(name);
    while (a < b && name[a] == ' ') a++;
    while (b > a && name[b - 1] == ' ') b--;
    std::memcpy(g_AbqFil->elementTypeName, name + a, (size_t)(b - a));
    g_AbqFil->elementTypeName[b - a] = '\0';
}

bool Abq_IsElementType(const char* name, bool exact)
{
    const char* have = g_AbqFil->elementTypeName;
    if (exact) return std::strcmp(have, name) == 0;
    return std::strncmp(have, name, std::strlen(name)) == 0;
}
