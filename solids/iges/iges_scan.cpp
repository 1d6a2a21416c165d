// IGES lines and the parameter scanner: section letters and sequence numbers, parameters that run
// on over line ends, Hollerith strings and the file's own delimiters.
#include <cmath>
#include <cctype>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "solids/iges/iges_state.h"

namespace {
enum : int32_t {
    MSG_INVALID_DATA = 10488,
    MSG_BAD_STRING = 10489,
    MSG_STRING_TOO_LONG = 10490,
};
constexpr int32_t TOKEN_MAX = 159;
// Parameter line numbers past the last one kept by more than this are no lines of the file's own
// count: they are not kept, so the entry that should own them finds them missing.
constexpr size_t LINE_GAP_MAX = 4096;

int32_t ParseColumns(const char* line, int32_t from, int32_t to)
{
    char buf[IGES_LINE_MAX + 1];
    int32_t n = 0;
    for (int32_t k = from; k < to && line[k] != '\0'; k++) buf[n++] = line[k];
    buf[n] = '\0';
    int32_t v = 0;
    if (!Fld_ParseInt(buf, 0, &v)) v = 0;
    return v;
}

char Cur() { return g_iges->line[g_iges->pos]; }
// After a value: blanks, then the record delimiter (stays) or the parameter delimiter (passed).
bool EndParameter()
{
    if (!Iges_SkipBlanks()) return false;
    const char c = Cur();
    if (c == g_iges->recordDelim) return true;
    if (c == g_iges->paramDelim) {
        Iges_Advance();
        return true;
    }
    return false;
}

// Empty parameter: *empty is set and the scanner is placed as after it.
bool EmptyParameter(bool* empty)
{
    *empty = false;
    if (!Iges_SkipBlanks()) return false;
    const char c = Cur();
    if (c == g_iges->recordDelim) {
        *empty = true;
        return true;
    }
    if (c == g_iges->paramDelim) {
        *empty = true;
        Iges_Advance();
        return true;
    }
    return true;
}

bool ReadToken(char* buf, bool* empty)
{
    if (!EmptyParameter(empty)) return false;
    if (*empty) return true;
    int32_t n = 0;
    buf[n++] = Cur();
    for (;;) {
        if (!Iges_Advance()) break;
        const char c = Cur();
        if (c == g_iges->recordDelim || c == g_iges->paramDelim || Iges_IsBlank(c)) break;
        if (n >= TOKEN_MAX) return false;
        buf[n++] = c;
    }
    buf[n] = '\0';
    return EndParameter();
}
}  // namespace

bool Iges_NextLine()
{
    IgesReaderState& s = *g_iges;
    s.pos = 0;
    s.line[0] = '\0';
    Txt_ReadLine(s.line);
    if (!Txt_LineWasRead()) {
        s.line[0] = '\0';
        return false;
    }
    s.line[IGES_LINE_MAX] = '\0';
    const size_t len = strlen(s.line);
    const char letter = len > 72 ? s.line[72] : '\0';
    const char* letters = "SGDPT";
    const char* at = letter != '\0' ? strchr(letters, letter) : nullptr;
    if (at == nullptr) {
        Msg_Print(MSGF_ERROR, MSG_INVALID_DATA, s.line);
        s.line[0] = '\0';
        return false;
    }
    s.section = uint8_t(at - letters + 1);
    s.seq = ParseColumns(s.line, 73, IGES_LINE_MAX);
    s.lastSeq[s.section] = s.seq;
    if (s.section == IGES_SEC_T && !s.terminateSeen) {
        // "S0000004G0000003D0000112P0000085": each count after its section's letter.
        s.terminateSeen = true;
        for (int32_t k = 0; k < 4; k++)
            s.terminateCounts[k] = s.line[8 * k] == letters[k] ? ParseColumns(s.line, 8 * k + 1, 8 * k + 8) : -1;
    }
    if (s.section == IGES_SEC_P) {
        s.backPointer = ParseColumns(s.line, 65, 72);
        s.line[65] = '\0';
        if (s.seq >= 1 && size_t(s.seq) <= s.lineOwner.size() + LINE_GAP_MAX) {
            if (size_t(s.seq) > s.lineOwner.size()) s.lineOwner.resize(size_t(s.seq), -1);
            s.lineOwner[size_t(s.seq) - 1] = s.backPointer;
        }
    } else {
        s.line[72] = '\0';
    }
    return true;
}

bool Iges_Advance()
{
    IgesReaderState& s = *g_iges;
    if (s.line[s.pos] == '\0') return Iges_NextLine();
    s.pos++;
    if (s.line[s.pos] == '\0') return Iges_NextLine();
    return true;
}

bool Iges_SkipBlanks()
{
    while (Iges_IsBlank(Cur()))
        if (!Iges_Advance()) return false;
    // A line whose data is used up continues on the next one.
    while (Cur() == '\0') {
        if (!Iges_Advance()) return false;
        while (Iges_IsBlank(Cur()))
            if (!Iges_Advance()) return false;
    }
    return true;
}

bool Iges_AtRecordEnd() { return Cur() == g_iges->recordDelim; }

bool Iges_RecordEnds()
{
    for (int32_t group = 0; group < 2; group++) {
        if (Iges_AtRecordEnd()) return true;
        int32_t n = 0;
        if (!Iges_ReadInt(&n, 0) || n < 0) return false;
        for (int32_t k = 0; k < n; k++) {
            int32_t de = 0;
            if (Iges_AtRecordEnd() || !Iges_ReadInt(&de, 0) || Iges_TypeAt(de) < 0) return false;
        }
    }
    return Iges_AtRecordEnd();
}

bool Iges_ReadInt(int32_t* out, int32_t defaultValue)
{
    char buf[TOKEN_MAX + 1];
    bool empty = false;
    if (!ReadToken(buf, &empty)) return false;
    if (empty) {
        *out = defaultValue;
        return true;
    }
    // A text that is no number is a damaged parameter, never a 0.
    return Fld_ParseInt(buf, defaultValue, out);
}

bool Iges_ReadReal(double* out, double defaultValue)
{
    char buf[TOKEN_MAX + 1];
    bool empty = false;
    if (!ReadToken(buf, &empty)) return false;
    if (empty) {
        *out = defaultValue;
        return true;
    }
    return Fld_ParseReal(buf, defaultValue, out) && std::isfinite(*out);
}

bool Iges_ReadString(char* buffer, int32_t size, char* firstChar)
{
    IgesReaderState& s = *g_iges;
    if (size > 0) buffer[0] = '\0';
    bool empty = false;
    if (!EmptyParameter(&empty)) return false;
    if (empty) return true;
    int64_t count = 0;
    int32_t digits = 0;
    while (Cur() >= '0' && Cur() <= '9') {
        if (++digits > TOKEN_MAX) break;
        if (count < (int64_t(1) << 40)) count = count * 10 + (Cur() - '0');
        if (!Iges_Advance()) return false;
    }
    if (Cur() != 'H' || digits > TOKEN_MAX) {
        Msg_Print(MSGF_ERROR, MSG_BAD_STRING, s.line);
        return false;
    }
    const bool store = count < size;
    if (!store) Msg_Print(MSGF_ERROR, MSG_STRING_TOO_LONG, s.line);
    if (!Iges_Advance()) return false;
    // Exactly count characters, delimiters and blanks included; the data of a line runs on into
    // the first column of the next.
    for (int64_t k = 0; k < count; k++) {
        if (Cur() == '\0') return false;
        if (store) buffer[k] = Cur();
        if (!Iges_Advance() && k + 1 < count) return false;
    }
    if (store) buffer[count] = '\0';
    if (firstChar != nullptr && store && count > 0) *firstChar = buffer[0];
    return EndParameter();
}
