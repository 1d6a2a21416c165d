// The card line helpers of the Brantor reader: the next card line (comments cut), the keyword of
// either line form, the column layout and the split into the field table, and the numeric fields.
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/interfaces_messages.h"

// Turns text lines into a keyword and a table of fields, all held in g_BrtRead. The order for a
// card is next line, keyword, layout, split, then the numeric fields, since each step uses what
// the one before left there. A field that is no number gives its default and raises fieldRefused.
// That flag is settled later: by skipping or refusing the line, or else by the next split or the
// final report, which count it as read with a default.
bool Brt_NextCardLine()
{
    BrtReadState& s = g_BrtRead;
    char line[BRT_LINE_CHARS];
    for (;;) {
        line[0] = '\0';
        Txt_ReadLine(line);
        if (!Txt_LineWasRead()) {
            s.atEnd = 1;
            return false;
        }
        // Lines that begin with a slash are passed over here, but blank ones are returned as
        // cards.
        if (line[0] == '/') continue;
        break;
    }
    line[BRT_LINE_CHARS - 1] = '\0';
    // A line that begins with $ becomes empty and is still returned; Brt_ReadKeyword then repeats
    // the previous keyword for it.
    if (char* dollar = std::strchr(line, '$')) *dollar = '\0';
    std::memcpy(s.line, line, sizeof s.line);
    return true;
}

void Brt_ReadKeyword(int32_t width)
{
    BrtReadState& s = g_BrtRead;
    if (s.line[0] == '\0') {
        std::memcpy(s.keyword, s.previousKeyword, sizeof s.keyword);
        return;
    }
    char candidate[BRT_LINE_CHARS];
    const char* comma = std::strchr(s.line, ',');
    size_t n = comma != nullptr ? static_cast<size_t>(comma - s.line) : std::strlen(s.line);
    // The width counts only for lines without commas, where the keyword can run straight into the
    // first number.
    if (comma == nullptr && n > static_cast<size_t>(width)) n = static_cast<size_t>(width);
    std::memcpy(candidate, s.line, n);
    candidate[n] = '\0';
    // Four blank columns at the front (or a shorter blank first field) continue the previous card.
    bool continuation = n > 0;
    for (size_t k = 0; k < 4 && k < n; ++k)
        if (!std::isspace(static_cast<unsigned char>(candidate[k]))) continuation = false;
    if (continuation) {
        std::memcpy(s.keyword, s.previousKeyword, sizeof s.keyword);
        return;
    }
    // Blanks inside the name are dropped too, so "QPR SN" reads as QPRSN.
    char packed[BRT_LINE_CHARS];
    size_t m = 0;
    for (size_t k = 0; k < n; ++k)
        if (!std::isspace(static_cast<unsigned char>(candidate[k]))) packed[m++] = candidate[k];
    packed[m] = '\0';
    // A first field longer than a keyword can be names no card: it reads as an unknown card.
    if (m >= sizeof s.keyword) std::strcpy(packed, "?");
    std::memcpy(s.keyword, packed, m + 1 < sizeof s.keyword ? m + 1 : sizeof s.keyword);
    s.keyword[sizeof s.keyword - 1] = '\0';
    // Continuation lines return before this point, so several in a row all take the name of the
    // last named card.
    std::memcpy(s.previousKeyword, s.keyword, sizeof s.keyword);
}

bool Brt_KeywordIs(const char* name, bool exact)
{
    const char* k = g_BrtRead.keyword;
    // The loose form asks whether the keyword begins with name: QPRS also accepts QPRSN.
    return exact ? std::strcmp(k, name) == 0 : Brt_NameIsPrefixOf(name, k);
}

bool Brt_NameIsPrefixOf(const char* name, const char* text)
{
    const size_t n = std::strlen(name);
    return std::strncmp(name, text, n) == 0;
}

void Brt_SetFieldLayoutArray(const int32_t* widths, int32_t count)
{
    BrtReadState& s = g_BrtRead;
    // The zeros left after the last width mark the end of the layout for Brt_SplitFields.
    std::memset(s.layout, 0, sizeof s.layout);
    for (int32_t k = 0; k < count && k < 17; ++k) s.layout[k] = widths[k];
}

void Brt_SetFieldLayout(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5, int32_t w6, int32_t w7,
                        int32_t w8, int32_t w9, int32_t w10, int32_t w11, int32_t w12, int32_t w13, int32_t w14,
                        int32_t w15, int32_t w16)
{
    const int32_t w[17] = {w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12, w13, w14, w15, w16};
    Brt_SetFieldLayoutArray(w, 17);
}

namespace {

// Copies len characters of text into field k, at most 79; numeric fields lose their blanks.
void BrtStoreField(int32_t k, const char* text, size_t len, bool numeric)
{
    char* out = g_BrtRead.field[k];
    size_t m = 0;
    // The limit applies to characters kept, so blanks dropped from a number do not use up room.
    for (size_t i = 0; i < len && m < BRT_FIELD_CHARS - 1; ++i) {
        if (numeric && std::isspace(static_cast<unsigned char>(text[i]))) continue;
        out[m++] = text[i];
    }
    out[m] = '\0';
}

}  // namespace

bool Brt_HasInnerBlank(const char* text, size_t len)
{
    // Blanks at either end are allowed: " 21 " passes, while "21 0000." is reported.
    size_t a = 0, b = len;
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    for (size_t i = a; i < b; ++i)
        if (std::isspace(static_cast<unsigned char>(text[i]))) return true;
    return false;
}

bool Brt_SplitFields()
{
    BrtReadState& s = g_BrtRead;
    // A line before this one whose card read a field that is no number without skipping the line.
    if (s.fieldRefused) ++s.defaultedLines;
    s.fieldRefused = 0;
    // Fields the line does not reach stay empty and so read as their defaults.
    std::memset(s.field, 0, sizeof s.field);
    if (s.line[0] == '\0') return false;
    const char* p = s.line;
    if (std::strchr(s.line, ',') != nullptr) {
        s.columnForm = 0;
        for (int32_t k = 0; k < BRT_FIELDS; ++k) {
            // With commas the size of a width has no effect: its sign tells number from text, and
            // a 0 ends the fields.
            const int32_t w = k < 17 ? s.layout[k] : s.layout[16] != 0 ? s.layout[16] : 0;
            // Beyond the 17 layout widths, comma fields take the kind of the last width.
            if (k < 17 && w == 0) break;
            if (k >= 17 && w == 0) break;
            const char* end = std::strchr(p, ',');
            const size_t len = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
            BrtStoreField(k, p, len, w > 0);
            // Between commas a number has no blank inside it ("21 0000."): the field is damage,
            // never the digits run together.
            if (w > 0 && Brt_HasInnerBlank(p, len)) s.fieldRefused = 1;
            if (end == nullptr) break;
            p = end + 1;
        }
        return true;
    }
    s.columnForm = 1;
    size_t at = 0;
    const size_t total = std::strlen(s.line);
    for (int32_t k = 0; k < 17 && s.layout[k] != 0; ++k) {
        const int32_t w = s.layout[k];
        const size_t width = static_cast<size_t>(w < 0 ? -w : w);
        if (at >= total) break;
        // The last field may be cut short: widths 6, 6 and 4 on a line of 14 characters leave 2
        // for the third.
        const size_t len = at + width <= total ? width : total - at;
        // Blanks inside a number are closed up here without a refusal, unlike in the comma form:
        // "1 2" in a numeric column reads as 12.
        BrtStoreField(k, s.line + at, len, w > 0);
        at += len;
    }
    return true;
}

int32_t Brt_IntField(int32_t k, int32_t defaultValue)
{
    char text[BRT_FIELD_CHARS];
    std::memcpy(text, g_BrtRead.field[k], sizeof text);
    // Integer fields written as reals ("5." or "5.0") read as their integer part.
    if (std::strchr(text, '.') != nullptr) {
        double v = 0.0;
        if (!Fld_ParseReal(text, static_cast<double>(defaultValue), &v)) {
            g_BrtRead.fieldRefused = 1;
            return defaultValue;
        }
        // Keeps the cast within 32 bits; a larger value gives 0, not the default. Within the limit
        // the fraction is cut off, so 7.9 gives 7.
        if (v > 2.0e9 || v < -2.0e9) return 0;
        return static_cast<int32_t>(v);
    }
    int32_t v = 0;
    if (!Fld_ParseInt(text, defaultValue, &v)) {
        g_BrtRead.fieldRefused = 1;
        return defaultValue;
    }
    return v;
}

double Brt_RealField(int32_t k, double defaultValue)
{
    double v = 0.0;
    // Infinity and NaN are refused like text, so they never reach a record through this function.
    if (!Fld_ParseReal(g_BrtRead.field[k], defaultValue, &v) || !std::isfinite(v)) {
        g_BrtRead.fieldRefused = 1;
        return defaultValue;
    }
    return v;
}

// To be asked after the card's fields have been read and before anything is stored. Clearing the
// flag keeps the line from being counted a second time as read with a default.
bool Brt_SkipDamaged()
{
    BrtReadState& s = g_BrtRead;
    if (!s.fieldRefused) return false;
    s.fieldRefused = 0;
    ++s.refusedLines;
    return true;
}

void Brt_NameDamagedLines()
{
    BrtReadState& s = g_BrtRead;
    // The last card has no later split to count its flag, so it is counted here.
    if (s.fieldRefused) ++s.defaultedLines;
    s.fieldRefused = 0;
    if (s.refusedLines > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "%ld Line(s) Skipped: a Field Holds Something Other than a Number.",
                      static_cast<long>(s.refusedLines));
    if (s.defaultedLines > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld Line(s) Read with a Field that Holds Something Other than a Number: the field taken as "
                      "its default.",
                      static_cast<long>(s.defaultedLines));
    if (s.strayFreedoms > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld DOF Card(s) Hold a Digit in a Column of Another Freedom (a column holds 0, 1 or its own "
                      "number), read by column: %s",
                      static_cast<long>(s.strayFreedoms), s.strayFreedomCard);
    // The counters start again from 0, so a second call does not repeat these lines.
    s.refusedLines = s.defaultedLines = s.strayFreedoms = 0;
}

void Brt_RefuseLine()
{
    // Marks the line as bad but leaves ok set, so the callers go on with the next card.
    g_BrtRead.badLine = 1;
    g_BrtRead.fieldRefused = 0;  // named here
    Msg_Print(MSGF_ERROR, BRT_MSG_REFUSED, g_BrtRead.line);
}

void Brt_ReportTranslated(int64_t count, int32_t type)
{
    // After a failed store no count is printed.
    if (g_BrtRead.ok) Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), Shell_EntityTypeName(type));
}
