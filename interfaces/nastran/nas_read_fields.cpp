// Card fields of the bulk-data reader: one deck line (or the two lines of a large-field card) into
// the shared field table, continuation marks, and the look-ahead for continuation lines.
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "core/msg/message_output.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {

// Copies columns [from, from + width) of line (shorter lines give blanks) into f.
void CopyColumns(const char* line, int32_t length, int32_t from, int32_t width, char* f)
{
    const int32_t k = from >= length ? 0 : (length - from < width ? length - from : width);
    if (k > 0) std::memcpy(f, line + from, static_cast<size_t>(k));
    f[k] = '\0';
}

// Whether the eight bytes at p are all spaces.
bool EightSpaces(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w == 0x2020202020202020ull;
}

// The bytes of w that are no space, each as its high bit; false when w holds a byte below the space
// (a tab, a carriage return or another blank the byte loop tells from the rest).
bool NonSpaces(uint64_t w, uint64_t* marks)
{
    constexpr uint64_t HIGH = 0x8080808080808080ull, LOW7 = 0x7f7f7f7f7f7f7f7full;
    constexpr uint64_t SPACES = 0x2020202020202020ull;
    // A byte below 0x20 sets its high bit here (a borrow only ever follows such a byte).
    if (((w - SPACES) & ~w & HIGH) != 0) return false;
    const uint64_t y = w ^ SPACES;  // a space becomes 0, and only a space
    *marks = (((y & LOW7) + LOW7) | y) & HIGH;
    return true;
}

// A field of 8 or 16 columns that lies whole in the line and holds no blank but spaces, trimmed
// a word at a time into f, a field cleared before (the bytes after the text stay 0); false when the
// byte loop is to do it.
[[gnu::always_inline]] inline bool CopyTrimmedWords(const char* line, int32_t length, int32_t from, int32_t width,
                                                    char* f)
{
    if constexpr (std::endian::native != std::endian::little) return false;
    if (from + width > length) return false;
    if (width == 8) {
        uint64_t w = 0, m = 0;
        std::memcpy(&w, line + from, 8);
        if (!NonSpaces(w, &m)) return false;
        if (m == 0) {
            f[0] = '\0';
            return true;
        }
        const int32_t b = std::countr_zero(m) / 8, n = 8 - std::countl_zero(m) / 8 - b;
        uint64_t v = w >> (8 * b);
        if (n < 8) v &= (uint64_t{1} << (8 * n)) - 1;
        std::memcpy(f, &v, 8);
        f[n] = '\0';
        return true;
    }
    if (width == 16) {
        using Word2 = unsigned __int128;
        Word2 w = 0;
        std::memcpy(&w, line + from, 16);
        uint64_t m0 = 0, m1 = 0;
        if (!NonSpaces(static_cast<uint64_t>(w), &m0) || !NonSpaces(static_cast<uint64_t>(w >> 64), &m1)) return false;
        if ((m0 | m1) == 0) {
            f[0] = '\0';
            return true;
        }
        const int32_t b = m0 != 0 ? std::countr_zero(m0) / 8 : 8 + std::countr_zero(m1) / 8;
        const int32_t e = m1 != 0 ? 16 - std::countl_zero(m1) / 8 : 8 - std::countl_zero(m0) / 8;
        const int32_t n = e - b;
        Word2 v = w >> (8 * b);
        if (n < 16) v &= (Word2{1} << (8 * n)) - 1;
        std::memcpy(f, &v, 16);
        f[n] = '\0';
        return true;
    }
    return false;
}

// CopyColumns of a data field, trimmed as Txt_Trim trims it, into a field cleared before. The blanks
// a wide field ends with are passed eight at a time.
[[gnu::always_inline]] inline void CopyTrimmed(const char* line, int32_t length, int32_t from, int32_t width, char* f)
{
    if (CopyTrimmedWords(line, length, from, width, f)) return;
    int32_t b = from, e = from >= length ? from : (length - from < width ? length : from + width);
    while (b < e && Txt_IsBlank(line[b])) ++b;
    while (e - b >= 8 && EightSpaces(line + e - 8)) e -= 8;
    while (e > b && Txt_IsBlank(line[e - 1])) --e;
    if (e > b) std::memcpy(f, line + b, static_cast<size_t>(e - b));
    f[e - b] = '\0';
}

void CutComment(char* line)
{
    char* d = std::strchr(line, '$');
    if (d) *d = '\0';
}

// A blank between two characters of a field ("12 3", "1 .5"): the solver reads no number there,
// though the field's rules would close the gap. A real may hold one before its exponent ("10.4 +6",
// ".25 E-3") and one after the exponent's sign ("1.04E+ 7", "1.04- 7"), as the solver reads it; a
// blank before a D exponent ("1.04 D7") the solver refuses.
bool InnerBlank(const char* f, bool real = false)
{
    const char* p = f;
    while (*p != '\0' && Txt_IsBlank(*p)) ++p;
    bool gap = false;
    const char* start = p;
    const char* before = nullptr;  // the last character ahead of the gap
    for (; *p != '\0'; ++p) {
        if (Txt_IsBlank(*p)) {
            gap = true;
        } else {
            if (gap) {
                const bool exponentSign = before != nullptr && before > start && (*before == '+' || *before == '-') &&
                                          *p >= '0' && *p <= '9';
                if (!real || (std::strchr("+-Ee", *p) == nullptr && !exponentSign)) return true;
                gap = false;
            }
            before = p;
        }
    }
    return false;
}

}  // namespace

namespace {
// One table for the whole program, taken once at start (a field's lookup then needs no guard of a
// first call: it is made several times a card).
FieldTable* const g_bulkFieldTable = Fld_Table();
char g_bulkNoField[FLD_FIELD_CHARS];
}  // namespace

namespace {
// A field of one to seven digits and its terminator, read a word at a time (a field is 80 bytes:
// the word lies in it); false for any other text, which the byte loop reads.
[[gnu::always_inline]] inline bool PlainDigits(const char* f, int32_t* value)
{
    if constexpr (std::endian::native != std::endian::little) return false;
    constexpr uint64_t HIGH = 0x8080808080808080ull, LOW7 = 0x7f7f7f7f7f7f7f7full;
    uint64_t w = 0;
    std::memcpy(&w, f, 8);
    const uint64_t low = w & LOW7;
    // A byte is a digit when it is below 0x80, at least '0' and at most '9'.
    const uint64_t notDigit = (w | (low + 0x4646464646464646ull) | ~(low + 0x5050505050505050ull)) & HIGH;
    if (notDigit == 0) return false;
    const int32_t k = std::countr_zero(notDigit) / 8;  // the digits ahead of the first other byte
    if (k == 0 || f[k] != '\0') return false;
    uint64_t d = (w & 0x0f0f0f0f0f0f0f0full) << (8 * (8 - k));  // the digits in the high bytes, zeros ahead
    d = (d * 10 + (d >> 8)) & 0x00ff00ff00ff00ffull;
    d = (d * 100 + (d >> 16)) & 0x0000ffff0000ffffull;
    d = d * 10000 + (d >> 32);
    *value = static_cast<int32_t>(d & 0xffffffffull);
    return true;
}
}  // namespace

char* Bulk_Field(int32_t n)
{
    if (n < 1 || n > FLD_MAX_FIELDS) [[unlikely]] {
        g_bulkNoField[0] = '\0';
        return g_bulkNoField;
    }
    return g_bulkFieldTable->field[n - 1];
}

bool Bulk_FieldInt(int32_t n, int32_t defaultValue, int32_t* out)
{
    // An empty field (its default) and one of digits only, the common ones, are read in place; any
    // other goes through the full rules on a copy (they remove blanks in the text they are given).
    const char* f = Bulk_Field(n);
    if (f[0] == '\0') {
        *out = defaultValue;
        return true;
    }
    if (int32_t value = 0; PlainDigits(f, &value)) {
        *out = value;
        return true;
    }
    int64_t v = 0;
    int32_t k = 0;
    for (; k < 10 && f[k] >= '0' && f[k] <= '9'; ++k) v = v * 10 + (f[k] - '0');
    if (k > 0 && f[k] == '\0' && v <= INT32_MAX) {
        *out = static_cast<int32_t>(v);
        return true;
    }
    if (InnerBlank(f)) {
        *out = 0;
        return false;
    }
    char text[FLD_FIELD_CHARS];
    Txt_CopyBounded(text, Bulk_Field(n), static_cast<int32_t>(sizeof text));
    return Fld_ParseInt(text, defaultValue, out);
}

double Bulk_FieldReal(int32_t n, double defaultValue)
{
    double v = 0.0;
    // A plain decimal holds no blank at all: the blank check is for the texts the full rules read.
    const char* f = Bulk_Field(n);
    if (Fld_ParsePlainReal(f, &v)) return v;
    if (Fld_ParseReal(f, defaultValue, &v) && !InnerBlank(f, true)) return v;
    Bulk_NoteBadNumber(n);
    return defaultValue;
}

int32_t Bulk_FieldIntOr(int32_t n, int32_t defaultValue)
{
    int32_t v = defaultValue;
    if (Bulk_FieldInt(n, defaultValue, &v)) return v;
    // A word where the card may hold one (THRU, a name) is the caller's to judge: only a field that
    // looks like a number gone wrong (a digit in it, or a template's placeholder) is named.
    const char* f = Bulk_Field(n);
    const bool numberLike = std::strpbrk(f, "0123456789%") != nullptr || f[0] == '%';
    if (numberLike) Bulk_NoteBadNumber(n);
    return 0;
}

bool Bulk_FieldId(int32_t n, int32_t defaultValue, int32_t* out)
{
    if (n >= 1 && n <= FLD_MAX_FIELDS && PlainDigits(g_bulkFieldTable->field[n - 1], out)) return true;
    if (Bulk_FieldInt(n, defaultValue, out)) return true;
    Bulk_NoteBadNumber(n);
    *out = defaultValue;
    return false;
}

int32_t Bulk_FieldIdOr(int32_t n, int32_t defaultValue)
{
    int32_t v = defaultValue;
    Bulk_FieldId(n, defaultValue, &v);
    return v;
}

bool Bulk_FieldDofs(int32_t n, uint8_t flags[6])
{
    std::memset(flags, 0, 6);
    const char* f = Bulk_Field(n);
    if (InnerBlank(f)) {
        Bulk_NoteBadNumber(n);
        return false;
    }
    for (const char* p = f; *p; ++p) {
        if (*p >= '1' && *p <= '6') flags[*p - '1'] = 1;
        else if (*p != '0' && *p != ' ') {
            std::memset(flags, 0, 6);
            Bulk_NoteBadNumber(n);
            return false;
        }
    }
    return true;
}

void Bulk_NoteBadNumber(int32_t n)
{
    BulkReaderState* s = Bulk_State();
    if (s != nullptr) ++s->badFieldsSeen;
    if (s == nullptr || !s->inCardLoop) {
        Bulk_NoteBadField(n, "is no number; read as blank");
        return;
    }
    // A pass's look at a card's IDs before its reader runs: the reader reads the field again and names
    // it then.
    if (!s->cardReading) return;
    char text[BULK_LINE_CHARS + 160];
    std::snprintf(text, sizeof text, "%.16s %.16s: field %ld (\"%.20s\") is no number", Bulk_Field(1), Bulk_Field(2),
                  1L * n, Bulk_Field(n));
    // A continuation line split over the card's first keeps the card's name: it is named as a field
    // of the card all the same.
    if (s->cardSkipped) return;
    s->pendingBad.push_back(text);
}

namespace {

// The pending fields of the card, named once each with what became of them.
void NamePending(BulkReaderState* s, const char* consequence)
{
    constexpr int32_t SHOWN = 20;  // named one by one; the rest are counted
    for (const std::string& field : s->pendingBad) {
        const std::string text = field + consequence;
        if (!s->badNumberTexts.insert(field).second) continue;
        if (++s->badNumbers <= SHOWN) Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text.c_str());
    }
    s->pendingBad.clear();
}

}  // namespace

bool Bulk_CardSkipped()
{
    BulkReaderState* s = Bulk_State();
    if (s == nullptr) return false;
    if (s->cardSkipped) return true;
    if (s->pendingBad.empty()) return false;
    NamePending(s, "; the card is not read");
    s->cardSkipped = 1;
    ++s->damagedCards;
    return true;
}

void Bulk_EndCard(bool reading)
{
    BulkReaderState* s = Bulk_State();
    if (s == nullptr) return;
    NamePending(s, "; read as blank");
    s->cardSkipped = 0;
    s->cardReading = reading ? 1 : 0;
}

void Bulk_NoteBadField(int32_t n, const char* why) { Bulk_NoteBadFieldOf(Bulk_Field(1), Bulk_Field(2), n, why); }

void Bulk_NoteBadFieldOf(const char* card, const char* id, int32_t n, const char* why)
{
    BulkReaderState* s = Bulk_State();
    if (s == nullptr) return;
    constexpr int32_t SHOWN = 20;  // named one by one; the rest are counted
    char text[BULK_LINE_CHARS + 160];
    const bool own = card == Bulk_Field(1);
    std::snprintf(text, sizeof text, "%.16s %.16s: field %ld%s (\"%.20s\") %.80s", card, id, 1L * n,
                  own ? "" : " of a continuation", Bulk_Field(n), why);
    // A card that two passes read is named once.
    if (!s->badNumberTexts.insert(text).second) return;
    if (++s->badNumbers <= SHOWN) Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
}

bool Bulk_FieldHolds(int32_t n, const char* word) { return std::strstr(Bulk_Field(n), word) != nullptr; }

bool Bulk_FieldEmpty(int32_t n) { return Bulk_Field(n)[0] == '\0'; }

bool Bulk_FieldInnerBlank(int32_t n, bool real) { return InnerBlank(Bulk_Field(n), real); }

namespace {

// Field 1 of a fixed-field line as the split stores it: columns 1-8, with every '*' after the first
// character a blank in the large-field form.
void NasFields_NameColumns(const char* line, int32_t length, bool large, char* name)
{
    const int32_t k = length < 8 ? length : 8;
    std::memcpy(name, line, static_cast<size_t>(k));
    name[k] = '\0';
    if (!large) return;
    for (char* p = name + (name[0] ? 1 : 0); *p; ++p)
        if (*p == '*') *p = ' ';
}

// Txt_Trim of a text of at most 8 characters that holds no blank but spaces, a word at a time, in
// a buffer of at least 9 bytes (the bytes after the trimmed text up to the ninth become 0); false for
// any other text, which Txt_Trim takes.
bool TrimShortName(char* f)
{
    if constexpr (std::endian::native != std::endian::little) return false;
    constexpr uint64_t ONES = 0x0101010101010101ull, HIGH = 0x8080808080808080ull;
    constexpr uint64_t SPACES = 0x2020202020202020ull;
    uint64_t w = 0;
    std::memcpy(&w, f, 8);
    const uint64_t zeros = (w - ONES) & ~w & HIGH;  // the lowest one marks the terminator
    if (zeros == 0 && f[8] != '\0') return false;
    const int32_t length = zeros == 0 ? 8 : std::countr_zero(zeros) / 8;
    const uint64_t kept = length == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
    w = (w & kept) | (SPACES & ~kept);
    uint64_t m = 0;
    if (!NonSpaces(w, &m)) return false;
    if (m == 0) {
        f[0] = '\0';
        return true;
    }
    const int32_t b = std::countr_zero(m) / 8, n = 8 - std::countl_zero(m) / 8 - b;
    uint64_t v = w >> (8 * b);
    if (n < 8) v &= (uint64_t{1} << (8 * n)) - 1;
    std::memcpy(f, &v, 8);
    f[n] = '\0';
    return true;
}

// Field 1 as Bulk_NormalizeMarks leaves it: an empty field or one that opens with a blank is a
// continuation mark, and the name is trimmed.
void NasFields_NormalizeName(char* f)
{
    if (f[0] == '\0') {
        f[0] = '+';
        f[1] = '\0';
    } else if (std::isspace(static_cast<unsigned char>(f[0]))) {
        f[0] = '+';
    }
    if (!TrimShortName(f)) Txt_Trim(f);
}

// Looks for the second line of a large-field pair whose first line has field10 (columns 73-80):
// 1 when it follows and its mark matches the label (the line is taken, into second), 0 when no line
// of the large form follows (the reader is back before it), -1 when one follows whose mark does not
// match (the line is taken, into second). cardLine: the first line opens a card (not a continuation
// whose mark ends with a star).
int32_t NasFields_LargeSecondLine(const char* field10, char* second, bool cardLine)
{
    const int64_t mark = Txt_Tell();
    second[0] = '\0';
    bool found = false;
    while (!Txt_AtEnd()) {
        Txt_ReadLine(second);
        if (second[0] == '$') continue;
        CutComment(second);
        found = second[0] == '*';
        break;
    }
    if (!found) {
        Txt_Seek(mark);
        // A first line whose field 10 names its second line holds only half the card: the fields
        // that line gives are lost (the solver refuses such a card). Named once, in the first pass.
        const BulkReaderState* s = Bulk_State();
        size_t from = 0, to = strnlen(field10, FLD_FIELD_CHARS - 1);
        while (from < to && Txt_IsBlank(field10[from])) ++from;
        while (to > from && Txt_IsBlank(field10[to - 1])) --to;
        if (cardLine && s != nullptr && s->orderNoting && to - from > 1)
            Bulk_NoteNotKept("large-field card(s) whose second line, named in field 10, does not follow them: read "
                             "without the fields that line holds");
        return 0;
    }
    Bulk_NoteLineOrder(second);
    // The second line's mark (its columns 1-8) and the label with its first character taken as that
    // line's '*' (an empty label is that '*' alone) both open with the '*': they match when the rest
    // agrees, the blanks they end with not counted.
    size_t markLength = 0;
    while (markLength < 8 && second[markLength] != '\0') ++markLength;
    while (markLength > 1 && Txt_IsBlank(second[markLength - 1])) --markLength;
    size_t labelLength = strnlen(field10, FLD_FIELD_CHARS - 1);
    if (labelLength == 0) labelLength = 1;
    while (labelLength > 1 && Txt_IsBlank(field10[labelLength - 1])) --labelLength;
    return labelLength == markLength && std::memcmp(field10 + 1, second + 1, labelLength - 1) == 0 ? 1 : -1;
}

// Whether a fixed-field line holds only blanks (the split makes no card of it).
bool NasFields_Blank(const char* line, int32_t length)
{
    // Txt_IsBlank's six are the C locale's white space, in place of a library call a character.
    for (int32_t i = 0; i < length; ++i)
        if (!Txt_IsBlank(line[i])) return false;
    return true;
}

// One look at a line as the split takes it: the comment cut, then whether it is free field (a comma)
// and otherwise its length, whether it is blank, and the large-field mark of columns 1-8.
struct NasFieldsLine {
    bool freeField;
    bool blank;
    bool large;
    int32_t length;
};

NasFieldsLine NasFields_Look(char* line)
{
    NasFieldsLine look{};
    CutComment(line);
    const char* comma = strchrnul(line, ',');
    if (*comma == ',') {
        look.freeField = true;
        return look;
    }
    look.length = static_cast<int32_t>(comma - line);
    look.blank = NasFields_Blank(line, look.length);
    if (look.blank) return look;
    // The mark: columns 1-8 trimmed open or close with '*'.
    int32_t b = 0, e = look.length < 8 ? look.length : 8;
    while (b < e && Txt_IsBlank(line[b])) ++b;
    while (e > b && Txt_IsBlank(line[e - 1])) --e;
    look.large = e > b && (line[b] == '*' || line[e - 1] == '*');
    return look;
}

// Whether fields past 10 may hold text: a free-field split fills up to 35, a fixed one 10.
bool g_nasFieldsWide = true;
// Bit n: small field n of the fixed-field line split last runs on into field n + 1.
uint32_t g_nasFieldsRunOn = 0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field of digits written to the right of its columns (blanks, then digits to its last column),
// followed by one of digits written to the left of them (digits from its first column, then blanks).
uint32_t RunOnFields(const char* line, int32_t length)
{
    uint32_t bits = 0;
    for (int32_t n = 2; n <= 8; ++n) {
        const int32_t end = 8 * n;  // the first column of field n + 1
        if (end >= length || !IsDigit(line[end - 1]) || !IsDigit(line[end])) continue;
        int32_t b = end - 1;
        while (b > end - 8 && IsDigit(line[b - 1])) --b;
        if (b == end - 8 || !Txt_IsBlank(line[b - 1])) continue;
        for (int32_t c = end - 8; c < b; ++c)
            if (!Txt_IsBlank(line[c])) b = -1;
        if (b < 0) continue;
        int32_t e = end;
        while (e < end + 8 && e < length && IsDigit(line[e])) ++e;
        if (e == end + 8) continue;
        bool left = true;
        for (int32_t c = e; c < end + 8 && c < length; ++c)
            if (!Txt_IsBlank(line[c])) left = false;
        if (left) bits |= 1u << n;
    }
    return bits;
}
// Whether fields 2 to 9 are trimmed as the fixed-field split left them and no trim has run since.
bool g_nasFieldsTrimmed = false;

// Fields 1 to 10 zeroed. A fixed-field split fills at most the first 17 bytes of each, so after one
// the bytes from 32 on are 0 already: when a look at them finds so, only the first 32 are cleared
// (the table ends as after a whole clear, for a third of the stores); any other text there (a
// free-field split, another reader of the table) has the whole 800 bytes cleared.
void ClearTenFields(FieldTable* t)
{
    constexpr size_t FIELD = sizeof t->field[0];
    static_assert(FIELD == 80);
#if defined(__SSE2__)
    char* p = t->field[0];
    __m128i tails = _mm_setzero_si128();
    for (size_t n = 0; n < 10; ++n) {
        const char* q = p + n * FIELD + 32;
        tails = _mm_or_si128(tails, _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
        tails = _mm_or_si128(tails, _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16)));
        tails = _mm_or_si128(tails, _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 32)));
    }
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(tails, zero)) == 0xFFFF) {
        for (size_t n = 0; n < 10; ++n) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n * FIELD), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n * FIELD + 16), zero);
        }
        return;
    }
#endif
    std::memset(t->field, 0, 10 * FIELD);
}

// The fixed-field split of a line already looked at (not free field, not blank).
bool NasFields_SplitFixed(char* line, const NasFieldsLine& look)
{
    FieldTable* t = Fld_Table();
    t->continued = false;
    // Fields 1 to 10 are cleared whole, so that no text of an earlier card stays behind a terminator.
    if (g_nasFieldsWide || t->count > 10) {
        std::memset(t->field, 0, sizeof t->field);
        g_nasFieldsWide = false;
    } else {
        ClearTenFields(t);
    }
    t->count = 0;
    g_nasFieldsTrimmed = true;
    const int32_t length = look.length;
    g_nasFieldsRunOn = 0;
    if (!look.large) {
        g_nasFieldsRunOn = RunOnFields(line, length);
        CopyColumns(line, length, 0, 8, t->field[0]);
        for (int32_t n = 2; n <= 9; ++n) CopyTrimmed(line, length, 8 * (n - 1), 8, t->field[n - 1]);
        CopyColumns(line, length, 72, 8, t->field[9]);
        t->count = 10;
        return true;
    }
    NasFields_NameColumns(line, length, true, t->field[0]);
    for (int32_t n = 2; n <= 5; ++n) CopyTrimmed(line, length, 8 + 16 * (n - 2), 16, t->field[n - 1]);
    CopyColumns(line, length, 72, 8, t->field[9]);
    t->count = 10;
    // The pair's second line: when it is missing the line after is read again as a card.
    char second[BULK_LINE_CHARS];
    const int32_t pair = NasFields_LargeSecondLine(Bulk_Field(10), second, line[0] != '+' && line[0] != '*');
    if (pair == 0) return true;
    if (pair < 0) {
        std::strcpy(line, second);
        return false;
    }
    const int32_t length2 = static_cast<int32_t>(std::strlen(second));
    for (int32_t n = 6; n <= 9; ++n) CopyTrimmed(second, length2, 8 + 16 * (n - 6), 16, t->field[n - 1]);
    CopyColumns(second, length2, 72, 8, t->field[9]);
    return true;
}

// A free-field line whose first field is a number (no card name begins so) goes on with the card
// before it, as writers wrap a long list: its fields move one on, behind an empty mark.
void NasFields_NumberOpensContinuation(FieldTable* t)
{
    const char* f = t->field[0];
    while (*f == ' ' || *f == '\t') ++f;
    const bool number = std::isdigit(static_cast<unsigned char>(f[0])) ||
                        ((f[0] == '-' || f[0] == '.') && std::isdigit(static_cast<unsigned char>(f[1])));
    if (!number) return;
    const int32_t count = t->count < FLD_MAX_FIELDS ? t->count : FLD_MAX_FIELDS - 1;
    std::memmove(t->field[1], t->field[0], static_cast<size_t>(count) * sizeof t->field[0]);
    Txt_Trim(t->field[1]);
    t->field[0][0] = '\0';
    t->count = count + 1;
}

// The split of a free-field or blank line.
bool NasFields_SplitOther(char* line, const NasFieldsLine& look)
{
    FieldTable* t = Fld_Table();
    t->continued = false;
    g_nasFieldsTrimmed = false;
    if (look.freeField) {
        // Free field: the separators decide; fields the line did not give stay empty.
        g_nasFieldsWide = true;
        if (Fld_SplitFields(line) <= 0) return false;
        NasFields_NumberOpensContinuation(t);
        // A continuation mark one field late (an empty tenth field, the mark alone in the eleventh,
        // as a writer that counts the card's name twice leaves it) is the line's mark.
        char* eleventh = t->field[10];
        while (*eleventh == ' ') ++eleventh;
        if (t->count == 11 && t->field[9][std::strspn(t->field[9], " ")] == '\0' && (eleventh[0] == '+' || eleventh[0] == '*')) {
            std::memmove(t->field[9], eleventh, std::strlen(eleventh) + 1);
            t->field[10][0] = '\0';
            t->count = 10;
        }
        return true;
    }
    std::memset(t->field, 0, sizeof t->field);
    g_nasFieldsWide = false;
    t->count = 0;
    return false;
}

}  // namespace

bool Bulk_SplitCard(char* line)
{
    const NasFieldsLine look = NasFields_Look(line);
    if (look.freeField || look.blank) return NasFields_SplitOther(line, look);
    return NasFields_SplitFixed(line, look);
}

int32_t Bulk_PeekCard(char* line, char* name, bool* large)
{
    const NasFieldsLine look = NasFields_Look(line);
    if (look.freeField || look.blank) return NasFields_SplitOther(line, look) ? BULK_PEEK_SPLIT : BULK_PEEK_NO_CARD;
    *large = look.large;
    NasFields_NameColumns(line, look.length, look.large, name);
    NasFields_NormalizeName(name);
    return BULK_PEEK_NAMED;
}

bool Bulk_SplitPeekedCard(char* line, bool large)
{
    NasFieldsLine look{};
    look.large = large;
    look.length = static_cast<int32_t>(std::strlen(line));
    return NasFields_SplitFixed(line, look);
}

bool Bulk_SplitPeekedCardSome(char* line, uint32_t fields)
{
    FieldTable* t = Fld_Table();
    t->continued = false;
    if (g_nasFieldsWide || t->count > 10) {
        std::memset(t->field, 0, sizeof t->field);
        g_nasFieldsWide = false;
    } else {
        ClearTenFields(t);
    }
    g_nasFieldsTrimmed = true;
    g_nasFieldsRunOn = 0;
    const int32_t length = static_cast<int32_t>(std::strlen(line));
    CopyColumns(line, length, 0, 8, t->field[0]);
    for (int32_t n = 2; n <= 9; ++n)
        if (fields >> n & 1u) CopyTrimmed(line, length, 8 * (n - 1), 8, t->field[n - 1]);
    CopyColumns(line, length, 72, 8, t->field[9]);
    t->count = 10;
    return true;
}

bool Bulk_PassOverLargePair(char* line)
{
    const int32_t length = static_cast<int32_t>(std::strlen(line));
    char field10[9];
    const int32_t k = length <= 72 ? 0 : (length - 72 < 8 ? length - 72 : 8);
    if (k > 0) std::memcpy(field10, line + 72, static_cast<size_t>(k));
    field10[k] = '\0';
    char second[BULK_LINE_CHARS];
    if (NasFields_LargeSecondLine(field10, second, line[0] != '+' && line[0] != '*') >= 0) return true;
    std::strcpy(line, second);
    return false;
}

namespace {
bool g_nasTenthBlank = false;  // the last card split held nothing in field 10
}

bool Bulk_TenthWasBlank() { return g_nasTenthBlank; }

void Bulk_NormalizeMarks()
{
    NasFields_NormalizeName(Bulk_Field(1));
    char* f = Bulk_Field(10);
    g_nasTenthBlank = f[std::strspn(f, " \t")] == '\0';
    if (f[0] == '\0') {
        f[0] = '+';
        f[1] = '\0';
    } else if (std::isspace(static_cast<unsigned char>(f[0]))) {
        f[0] = '+';
    }
}

void Bulk_TrimFields()
{
    // Right after a fixed-field split only the continuation label is left to trim.
    const int32_t from = g_nasFieldsTrimmed ? 10 : 2;
    g_nasFieldsTrimmed = false;
    for (int32_t n = from; n <= 10; ++n) {
        char* f = Bulk_Field(n);
        // A field that neither opens nor closes with a blank (or is empty) is trimmed already: a card
        // taken through a continuation's look-ahead comes here twice.
        const size_t length = std::strlen(f);
        if (length == 0 || (!Txt_IsBlank(f[0]) && !Txt_IsBlank(f[length - 1]))) continue;
        Txt_Trim(f);
    }
}

namespace {

// The mark or label of a field as read: blanks at both ends dropped.
void TrimmedMark(const char* from, size_t n, std::string* m)
{
    size_t b = 0;
    while (b < n && Txt_IsBlank(from[b])) ++b;
    while (n > b && Txt_IsBlank(from[n - 1])) --n;
    m->assign(from + b, n - b);
}

// Columns of a fixed-field line as a mark or label: its first character counts by its column (a
// blank there is taken as '+'), the blanks at its end dropped; empty when all blank.
void ColumnMark(const char* from, size_t n, std::string* m)
{
    while (n > 0 && Txt_IsBlank(from[n - 1])) --n;
    m->assign(from, n);
    if (!m->empty() && Txt_IsBlank((*m)[0])) (*m)[0] = '+';
}

// A label names a mark when they agree after their first characters: a label may open with any
// character ('+', '*', or a letter as older decks write it).
bool SameMark(const std::string& a, const std::string& b)
{
    return a.size() > 1 && b.size() > 1 && a.compare(1, std::string::npos, b, 1, std::string::npos) == 0;
}

}  // namespace

bool Bulk_SameMark(const std::string& a, const std::string& b) { return SameMark(a, b); }

bool Bulk_NoOwnMark(const char* line)
{
    // Most lines: a card's name. A mark, a bare one or a blank first field (in columns or before
    // the first comma) opens a line that may stand apart from the line before.
    if (line[0] != '+' && line[0] != '*' && line[0] != ',' && !Txt_IsBlank(line[0])) return true;
    size_t lead = 0;
    while (Txt_IsBlank(line[lead]) && line[lead] != '\r' && line[lead] != '\n') ++lead;
    if (line[lead] == '+' || line[lead] == '*' || line[lead] == ',') return false;
    if (line[lead] == '\0' || line[lead] == '$' || line[lead] == '\r' || line[lead] == '\n') return true;
    return lead < 8;  // a name after blanks in the first field, else the first field is blank
}

bool Bulk_LineMarks(const char* line, std::string* firstOut, std::string* ninthOut, std::string* tenthOut)
{
    std::string& first = *firstOut;
    std::string& ninth = *ninthOut;
    std::string& tenth = *tenthOut;
    first.clear();
    ninth.clear();
    tenth.clear();
    size_t length = std::strcspn(line, "$\r\n");
    bool known = std::memchr(line, '\t', length) == nullptr;
    if (known && std::memchr(line, ',', length) != nullptr) {
        // Free field: the commas part the fields; a large-field name ('*' at its end) gives four
        // fields to a line, so its label is the sixth field. More fields than that run on.
        size_t last = 9, n = 0;
        for (size_t at = 0;; ++n) {
            const char* comma = static_cast<const char*>(std::memchr(line + at, ',', length - at));
            const size_t end = comma == nullptr ? length : static_cast<size_t>(comma - line);
            if (n == 0) {
                TrimmedMark(line, end, &first);
                if (!first.empty() && first.back() == '*') last = 5;
            } else if (n == last - 1) {
                TrimmedMark(line + at, end - at, &ninth);
            } else if (n == last) {
                TrimmedMark(line + at, end - at, &tenth);
            } else if (n > last) {
                known = false;
            }
            if (comma == nullptr) break;
            at = end + 1;
        }
    } else if (known) {
        TrimmedMark(line, length < 8 ? length : 8, &first);
        if (length > 64) ColumnMark(line + 64, length - 64 < 8 ? length - 64 : 8, &ninth);
        if (length > 72) ColumnMark(line + 72, length - 72 < 8 ? length - 72 : 8, &tenth);
    }
    return known;
}

bool Bulk_IsContinuationMark(const std::string& first)
{
    return first.empty() || first[0] == '+' || first[0] == '*';
}

bool Bulk_StandsApart(int32_t before, const std::string& ninth, const std::string& tenth, const std::string& first,
                      bool bareNamedByBare)
{
    if (before == BULK_BEFORE_UNKNOWN || !Bulk_IsContinuationMark(first)) return false;
    if (before == BULK_BEFORE_NONE) return true;  // the bulk data opens with it: it follows no card
    if (first.size() > 1) {
        // Field 9 names it only where it opens as a mark does (a card that holds its mark there,
        // which the card loop names; a number such as "11" names no "+1").
        const bool late = !ninth.empty() && (ninth[0] == '+' || ninth[0] == '*') && SameMark(ninth, first);
        return !SameMark(tenth, first) && !late;
    }
    // A mark of one character or a blank one: the line before names another mark, or (a "+" or
    // "*" alone, where only such a mark in field 10 names it) it names none.
    return tenth.size() > 1 || (bareNamedByBare && !first.empty() && tenth.empty());
}

void Bulk_NoteLineOrder(const char* line)
{
    BulkReaderState* s = Bulk_State();
    if (s == nullptr || !s->orderNoting) return;
    // One line at a time: the marks' room serves every line.
    static std::string first, ninth, tenth;
    // A line whose first field cannot open with a continuation mark is judged by no line before
    // it: it is only kept, its marks taken where the line after it needs them.
    if (Bulk_NoOwnMark(line)) {
        s->orderPending.assign(line);
        s->orderHasPending = 1;
        return;
    }
    if (s->orderHasPending) {
        s->orderHasPending = 0;
        s->orderKnown = Bulk_LineMarks(s->orderPending.c_str(), &first, &ninth, &tenth) ? BULK_BEFORE_KNOWN
                                                                                        : BULK_BEFORE_UNKNOWN;
        s->orderMarks[0] = ninth;
        s->orderMarks[1] = tenth;
    }
    const bool known = Bulk_LineMarks(line, &first, &ninth, &tenth);
    if (known && Bulk_StandsApart(s->orderKnown, s->orderMarks[0], s->orderMarks[1], first, false) &&
        s->orphanLines.count(Txt_Tell()) == 0)
        s->orphanLines[Txt_Tell()] = first.empty() ? std::string("(blank)") : first.substr(0, BULK_LABEL_CHARS);
    s->orderKnown = known ? BULK_BEFORE_KNOWN : BULK_BEFORE_UNKNOWN;
    s->orderMarks[0] = ninth;
    s->orderMarks[1] = tenth;
}

bool Bulk_ReadContinuation(char* line)
{
    BulkReaderState* s = Bulk_State();
    if (s == nullptr || !s->needLine || Txt_AtEnd()) return false;
    // The label compares on at most 8 characters; a longer free-field label is cut, never copied whole.
    char label[BULK_LABEL_CHARS + 1];
    std::strncpy(label, Bulk_Field(10), BULK_LABEL_CHARS);
    label[BULK_LABEL_CHARS] = '\0';
    Txt_Trim(label);
    if (label[0] == '\0') std::strcpy(label, "+");
    bool got = false;
    while (!Txt_AtEnd()) {
        Txt_ReadLine(line);
        if (line[0] != '$') {
            got = true;
            break;
        }
    }
    if (!got) return false;
    Bulk_NoteLineOrder(line);
    // A small-field label whose eighth character is a star opens its continuation as a large-field
    // name would: the line that gives the label whole is the small-field continuation it names.
    const bool starred = std::strlen(label) == BULK_LABEL_CHARS && label[BULK_LABEL_CHARS - 1] == '*' &&
                         std::strncmp(line, label, BULK_LABEL_CHARS) == 0;
    if (starred ? !Bulk_SplitPeekedCard(line, false) : !Bulk_SplitCard(line)) {
        // Not a continuation and not a card: reported as the card loop would.
        Txt_Trim(line);
        if (line[0] != '\0') Msg_Print(MSGF_ERROR, BULK_MSG_READ_ERROR, line);
        return false;
    }
    Bulk_NormalizeMarks();
    Bulk_TrimFields();
    char mark[BULK_LABEL_CHARS + 1];
    std::strncpy(mark, Bulk_Field(1), BULK_LABEL_CHARS);
    mark[BULK_LABEL_CHARS] = '\0';
    if (mark[0] == '+' || mark[0] == '*') {
        label[0] = mark[0];
        if (std::strcmp(label, mark) == 0) return true;
    }
    // A label of its own (more than the bare mark) names the line that should come next. A line of
    // another mark in its place tells a continuation lost between them: the card is read without it.
    if (label[1] != '\0') {
        const int32_t k = mark[0] == '+' || mark[0] == '*' ? 0 : 1;
        s->strayMarks[k].emplace(Txt_Tell(), label);
    }
    s->needLine = 0;
    s->pendingSplit = 1;
    return false;
}

namespace {

struct ExpandState {
    std::FILE* out;
    int32_t width;
    int32_t limit;
    int32_t position;
    const char* label;
};

void WriteRangeValue(ExpandState* e, long value)
{
    std::fprintf(e->out, "%-*ld", static_cast<int>(e->width), value);
    if (++e->position >= e->limit) {
        std::fprintf(e->out, "%-*s\n%-*s", 8, e->label, 8, e->label);
        e->position = 1;
    }
}

// Whether a THRU range of the split line has a BY step of 0 or less.
bool HasBadStep(const FieldTable* t, int32_t count)
{
    for (int32_t i = 0; i + 2 < count; ++i) {
        if (!std::strstr(t->field[i], "THRU") || !std::strstr(t->field[i + 2], "BY")) continue;
        if (i + 3 >= count) return true;
        char text[FLD_FIELD_CHARS];
        std::memcpy(text, t->field[i + 3], sizeof text);
        int32_t step = 0;
        Fld_ParseInt(text, 0, &step);
        if (step <= 0) return true;
    }
    return false;
}

}  // namespace

bool Bulk_ExpandFreeFieldDeck(std::FILE* out)
{
    ExpandState e{out, 8, 9, 0, "+CONT+"};
    char line[BULK_LINE_CHARS];
    char copy[BULK_LINE_CHARS];
    do {
        Txt_ReadLine(line);
        if (line[0] == '/') {
            line[0] = ' ';
            e.position = 1;
        }
        if (std::strchr(line, ',') == nullptr) {
            std::fprintf(out, "%s\n", line);
            e.position = 0;
            continue;
        }
        std::memcpy(copy, line, sizeof copy);
        size_t n = std::strlen(copy);
        const bool endsWithComma = n > 0 && copy[n - 1] == ',';
        if (endsWithComma) copy[--n] = '\0';
        FieldTable* t = Fld_Table();
        t->continued = false;
        const int32_t count = Fld_SplitFields(copy);
        if (HasBadStep(t, count)) {
            // A step that never reaches the end: the line is an error, not a range.
            Msg_Print(MSGF_ERROR, BULK_MSG_READ_ERROR, line);
            continue;
        }
        for (int32_t i = 0; i < count; ++i) {
            const char* f = t->field[i];
            if (std::strstr(f, "THRU")) {
                int32_t first = 0, last = 0, step = 1;
                char text[FLD_FIELD_CHARS];
                std::memcpy(text, i > 0 ? t->field[i - 1] : "", i > 0 ? sizeof text : 1);
                Fld_ParseInt(text, 0, &first);
                std::memcpy(text, i + 1 < count ? t->field[i + 1] : "", i + 1 < count ? sizeof text : 1);
                Fld_ParseInt(text, 0, &last);
                int32_t used = 1;
                if (i + 2 < count && std::strstr(t->field[i + 2], "BY")) {
                    std::memcpy(text, i + 3 < count ? t->field[i + 3] : "", i + 3 < count ? sizeof text : 1);
                    Fld_ParseInt(text, 0, &step);
                    used = 3;
                }
                i += used;
                if (step <= 0) continue;
                // 64-bit: a range ending near the largest integer still ends.
                const int64_t limit = Nas_ReadBulkRangeLimit();
                int64_t written = 0;
                for (int64_t v = static_cast<int64_t>(first) + step; v <= last; v += step) {
                    if (limit > 0 && ++written > limit) break;
                    WriteRangeValue(&e, static_cast<long>(v));
                }
                continue;
            }
            if (e.position == 0) {
                const bool large = std::strchr(f, '*') != nullptr;
                e.width = large ? 16 : 8;
                e.limit = large ? 5 : 9;
                e.label = large ? "*CONT*" : "+CONT+";
                std::fprintf(out, "%-*s", 8, f);
                e.position = 1;
            } else if (e.position < e.limit) {
                std::fprintf(out, "%-*s", static_cast<int>(e.width), f);
                ++e.position;
            } else if (f[0] == '+' || f[0] == '*') {
                std::fprintf(out, "%-*s\n", 8, f);
                e.position = 0;
            } else {
                std::fprintf(out, "%-*s\n%-*s%-*s", 8, e.label, 8, e.label, static_cast<int>(e.width), f);
                e.position = 2;
            }
        }
        if (!endsWithComma && e.position != 0) {
            std::fprintf(out, "\n");
            e.position = 0;
        } else if (endsWithComma) {
            for (; e.position < e.limit; ++e.position) std::fprintf(out, "%-*s", static_cast<int>(e.width), "");
            std::fprintf(out, "%-*s\n", 8, e.label);
            e.position = 0;
        }
    } while (!Txt_AtEnd());
    return std::ferror(out) == 0;
}

bool Bulk_FieldRunsOn(int32_t n) { return n >= 2 && n <= 8 && (g_nasFieldsRunOn >> n & 1u) != 0; }
