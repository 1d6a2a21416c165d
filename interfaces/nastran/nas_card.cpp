// Composition of one bulk card field by field, and its layout in small or large fields with the
// breaks and continuations of the deck's dialect.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/util/deck_line.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

// Appends text to a line buffer of cap bytes at *len, left-justified in width columns (width 0:
// as it is), keeping the terminator inside the buffer; what printf's "%-*s" would give there.
void AppendLeft(char* buf, int32_t cap, int32_t* len, const char* text, int32_t width)
{
    int32_t n = *len;
    for (const char* p = text; *p != '\0' && n < cap - 1; ++p) buf[n++] = *p;
    while (n - *len < width && n < cap - 1) buf[n++] = ' ';
    buf[n] = '\0';
    *len = n;
}

// The same, right-justified ("%*s"), for a text of tl characters.
void AppendRight(char* buf, int32_t cap, int32_t* len, const char* text, int32_t tl, int32_t width)
{
    int32_t n = *len;
    for (int32_t pad = width - tl; pad > 0 && n < cap - 1; --pad) buf[n++] = ' ';
    *len = n;
    AppendLeft(buf, cap, len, text, 0);
}

// The length of a field's text (its terminator lies within the field's bytes), and whether a line
// feed comes before it; eight bytes a step, as every field of every card is measured.
int32_t FieldLength(const NasCardField& field, bool* feed)
{
    static_assert(std::endian::native == std::endian::little, "the bytes of a word in text order");
    constexpr uint64_t ONES = 0x0101010101010101ULL, HIGH = 0x8080808080808080ULL, LF = ONES * '\n';
    const char* t = field.text;
    for (int32_t at = 0; at + 8 <= NAS_CARD_FIELD_CHARS; at += 8) {
        uint64_t v;
        std::memcpy(&v, t + at, 8);
        // The high bit of each zero byte (exact up to the first one; only bytes past it may be
        // marked by mistake), and of each line feed the same way.
        const uint64_t zero = (v - ONES) & ~v & HIGH;
        const uint64_t nl = ((v ^ LF) - ONES) & ~(v ^ LF) & HIGH;
        if (zero != 0) {
            *feed |= (nl & ((zero & (0 - zero)) - 1)) != 0;
            return at + __builtin_ctzll(zero) / 8;
        }
        *feed |= nl != 0;
    }
    int32_t n = NAS_CARD_FIELD_CHARS / 8 * 8;
    while (n < NAS_CARD_FIELD_CHARS - 1 && t[n] != '\0') *feed |= t[n++] == '\n';
    return n;
}

}  // namespace

void NasCard_Begin(NasCard* c, const char* name, int32_t entityType, int32_t id)
{
    c->name = name;
    c->entityType = entityType;
    c->id = id;
    c->count = 0;
    c->field.clear();
    for (int32_t i = 0; i < NAS_CARD_LINES; ++i) {
        c->breakPrefix[i] = "";
        c->labelPrefix[i] = nullptr;
    }
}

void NasCard_Line(NasCard* c, int32_t line, const char* breakPrefix, const char* labelPrefix)
{
    if (line < 0 || line >= NAS_CARD_LINES) return;
    c->breakPrefix[line] = breakPrefix ? breakPrefix : "";
    c->labelPrefix[line] = labelPrefix;
}

void NasCard_Text(NasCard* c, const char* text)
{
    c->field.emplace_back();
    Txt_CopyBounded(c->field.back().text, text ? text : "", NAS_CARD_FIELD_CHARS);
    c->count = static_cast<int32_t>(c->field.size());
}

void NasCard_Blank(NasCard* c, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) NasCard_Text(c, "");
}

void NasCard_Int(NasCard* c, int64_t v)
{
    if (!Nas_FieldFits(v, c->entityType, c->id)) {
        NasCard_Text(c, "");
        return;
    }
    char t[24];
    char* e = t + sizeof t;
    char* p = e;
    *--p = '\0';
    uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (v < 0) *--p = '-';
    NasCard_Text(c, p);
}

void NasCard_Opt(NasCard* c, int64_t v)
{
    if (v == 0) NasCard_Text(c, "");
    else NasCard_Int(c, v);
}

// Each field is copied out at once, so the number ring restarts for every field: a card has more
// reals than the ring holds.
void NasCard_Real(NasCard* c, double v)
{
    const NastranWriterState* s = Nas_State();
    if (!s || !std::isfinite(v)) {
        NasCard_Text(c, Nas_Real(v, c->entityType, c->id));
        return;
    }
    // The closest text the field holds: six digits where it carries seven or more lost a value's
    // last ones (a modulus of 80769.23 went out as 80769.2).
    char text[TXT_RING_CHARS];
    Txt_FormatRealDenseTo(v, s->fieldWidth, s->fieldPrecision, Nas_BareExponents(), text);
    NasCard_Text(c, text);
}

void NasCard_RealZ(NasCard* c, double v)
{
    if (v == 0.0) NasCard_Text(c, "");
    else NasCard_Real(c, v);
}

namespace {

constexpr double NAS_LOAD_REAL_TOLERANCE = 1e-7;  // a float's digits: what a load value typed holds

}  // namespace

void NasCard_ExactReal(NasCard* c, double v)
{
    const NastranWriterState* s = Nas_State();
    if (!s || !std::isfinite(v) || s->largeField) {
        NasCard_Real(c, v);
        return;
    }
    char text[TXT_RING_CHARS];
    Txt_FormatRealDenseTo(v, s->fieldWidth, s->fieldPrecision, true, text);
    NasCard_Text(c, text);
}

const char* Nas_ExactReal(double v, int32_t entityType, int32_t id)
{
    const NastranWriterState* s = Nas_State();
    if (!s || !std::isfinite(v) || s->largeField) return Nas_Real(v, entityType, id);
    return Txt_FormatRealDense(v, s->fieldWidth, s->fieldPrecision, true);
}

bool NasCard_BeginExactReals(const double* v, int32_t n)
{
    const NastranWriterState* s = Nas_State();
    if (!s || s->largeField || s->programCode == PROG_GENESIS) return false;
    bool lost = false;
    for (int32_t i = 0; i < n && !lost; ++i) {
        if (!std::isfinite(v[i])) continue;
        char text[TXT_RING_CHARS];
        Txt_FormatRealDenseTo(v[i], s->fieldWidth, s->fieldPrecision, true, text);
        double back = 0.0;
        lost = !Fld_ParseReal(text, 0.0, &back) || std::fabs(back - v[i]) > NAS_LOAD_REAL_TOLERANCE * std::fabs(v[i]);
    }
    if (lost) Nas_SetLargeField(true);
    return lost;
}

void NasCard_EndExactReals(bool widened)
{
    if (widened) Nas_SetLargeField(false);
}

void NasCard_PadLine(NasCard* c)
{
    while (c->count % 8 != 0) NasCard_Text(c, "");
}

void Nas_WriteCardFields(const char* name, int32_t id, const NasCardField* field, int32_t count,
                         const char* const* breaks, const char* const* labels, int32_t lineCount)
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    const int32_t w = s->fieldWidth;
    const int32_t lines = count == 0 ? 1 : (count + 7) / 8;
    constexpr int32_t CAP = NAS_PRINTF_BUFFER;
    static_assert(CAP == DECK_LINE_CHARS, "a card line is composed in one deck line");
    // What opens a line: the card name, then the label that ended the line before; never more than
    // eight characters (a card name is cut to its field, a label is eight), left-justified in eight.
    char head[9];
    int32_t headLen = 0;
    bool headFeed = false;  // a line feed in the head: the line then goes the staged way
    auto takeHead = [&](const char* text) {
        headLen = 0;
        headFeed = false;
        while (headLen < 8 && text[headLen] != '\0') {
            headFeed |= text[headLen] == '\n';
            head[headLen] = text[headLen];
            ++headLen;
        }
    };
    takeHead(Nas_CardName(name));
    bool headWritten = false;  // a pair already opened the line
    for (int32_t line = 0; line < lines; ++line) {
        DeckLine composed;
        char* buf = composed.text;
        int32_t len = 0;
        bool feed = false;  // a line feed inside the line, not only at its end
        if (!headWritten) {
            std::memset(buf, ' ', 8);
            std::memcpy(buf, head, static_cast<size_t>(headLen));
            len = 8;
            buf[len] = '\0';
            feed = headFeed;
        }
        headWritten = false;
        const int32_t first = line * 8;
        const bool more = line + 1 < lines;
        // On the last line, fields after the last non-blank one are left out.
        int32_t end = first + 8 < count ? first + 8 : count;
        if (!more)
            while (end > first && field[end - 1].text[0] == '\0') --end;
        // A COSMIC large-field card is always both its physical lines, the second blank where the
        // card has no more fields: that solver refuses a first half alone (a PIHEX, a short PLOAD).
        if (!more && end > first && end <= first + 4 && s->largeField && s->programCode == PROG_COSMIC_NASTRAN)
            end = first + 5;
        for (int32_t i = first; i < (more ? first + 8 : end); ++i) {
            if (i == first + 4) {
                const char* brk = Nas_ContinuationBreak(line < lineCount ? breaks[line] : "", id);
                if (brk[0] != '\0') {
                    AppendLeft(buf, CAP, &len, brk, 0);
                    feed = true;
                }
            }
            // Right-justified in the field width (a field never exceeds NAS_CARD_FIELD_CHARS - 1).
            const int32_t fl = i < count ? FieldLength(field[i], &feed) : 0;
            const int32_t pad = w > fl ? w - fl : 0;
            if (len + pad + fl >= CAP - 20) break;
            // Fixed-size blanks and a whole field's bytes (the room checked above holds them);
            // the bytes past the text are overwritten by what follows.
            static_assert(CAP > 20 + 16 + NAS_CARD_FIELD_CHARS, "a field and its blanks fit past the check");
            std::memset(buf + len, ' ', 16);
            if (w > 16) std::memset(buf + len + 16, ' ', static_cast<size_t>(w - 16));
            if (i < count) std::memcpy(buf + len + pad, field[i].text, NAS_CARD_FIELD_CHARS);
            len += pad + fl;
            buf[len] = '\0';
        }
        if (more) {
            if (line >= lineCount || !labels[line]) {
                // The pair ends this line and opens the next one.
                AppendLeft(buf, CAP, &len, Nas_ContinuationPair(), 0);
                headWritten = true;
                Nas_WriteComposed(buf, len);
                continue;
            }
            char label[9];
            Nas_ContinuationLabel(labels[line], id, label);
            // The label ends this line and opens the next one.
            takeHead(label);
            feed |= headFeed;
            AppendRight(buf, CAP, &len, label, headLen, 8);
            if (len < CAP - 1) {
                buf[len++] = '\n';
                buf[len] = '\0';
            }
        } else {
            while (len > 0 && buf[len - 1] == ' ') --len;
            if (len < CAP - 1) {
                buf[len++] = '\n';
                buf[len] = '\0';
            }
        }
        if (!feed && len > 0 && buf[len - 1] == '\n') {
            // The only line feed ends the line: written with its line end in place.
            buf[--len] = '\0';
            composed.len = len;
            Nas_WriteComposedLine(&composed);
        } else {
            Nas_WriteComposed(buf, len);
        }
    }
}

namespace {
NasCardTally g_tally;
}

NasCardTally NasCard_Tally() { return g_tally; }

void NasCard_Write(const NasCard* c)
{
    ++g_tally.cards;
    if (std::strcmp(c->name, "SPCD") == 0) ++g_tally.spcd;
    Nas_WriteCardFields(c->name, c->id, c->field.data(), c->count, c->breakPrefix, c->labelPrefix, NAS_CARD_LINES);
}
