// Neutral-file framing and field primitives for both forms.
#include "interfaces/neutral/neu_fields.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <sys/stat.h>

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/shell.h"
#include "core/msg/message_output.h"
#include "core/util/deck_output.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/interfaces_messages.h"

const char NEU_BINARY_MAGIC[NEU_MAGIC_BYTES] = "TARKO Binary Neutral File";

namespace {

constexpr int32_t TEXT_LINE_ROOM = 4096;
constexpr int32_t BLOCK_START_TRIES = 99;
constexpr int32_t MSG_COUNT_EXCESS = 10318;

struct NeuFieldsState {
    NeutralReadContext* read;
    NeutralWriteContext* write;
    char text[TEXT_LINE_ROOM];  // text form: the line being written
    int32_t textLen;
    uint8_t pending[4];  // binary form: a value put back, read again before the file
    int32_t pendingCount;
    // Binary form: the bytes read ahead of the values, taken from here without a call per value.
    std::vector<uint8_t> ahead;
    size_t aheadPos;
    size_t aheadLen;
    // Binary form: the bytes written and not yet handed to the file.
    std::vector<uint8_t> behind;
    size_t behindLen;
    // Text form: the line last read holds a blank inside one of its comma-separated fields.
    bool innerBlank;
};
NeuFieldsState g_neu;

// Whether a line of comma-separated fields holds one with a blank inside it ("80769 .23"): the
// split reads it as two values and every later one moves a place. A line without a comma (a
// title) is text.
bool NeuInnerBlank(const char* line)
{
    if (std::strchr(line, ',') == nullptr) return false;
    const char* p = line;
    for (;;) {
        const char* end = std::strchr(p, ',');
        const char* stop = end != nullptr ? end : p + std::strlen(p);
        while (p < stop && std::isspace(static_cast<unsigned char>(*p))) ++p;
        while (stop > p && std::isspace(static_cast<unsigned char>(stop[-1]))) --stop;
        for (const char* q = p; q < stop; ++q)
            if (std::isspace(static_cast<unsigned char>(*q))) return true;
        if (end == nullptr) return false;
        p = end + 1;
    }
}

// Records a block reader holds back to write together (Neu_HoldRecord).
constexpr int32_t NEU_HELD_RECORDS = 4096;
struct NeuHeldRecords {
    int32_t type = -1;
    int32_t set = 0;
    int32_t size = 0;
    std::vector<int32_t> ids;
    std::vector<uint8_t> records;
};
NeuHeldRecords g_neuHeld;

// ---- binary values, little-endian whatever the host ----
// Reads the next stretch of the file into the read-ahead; false at its end.
bool NeuFillAhead()
{
    NeutralReadContext* c = g_neu.read;
    g_neu.aheadPos = g_neu.aheadLen = 0;
    if (c->file == nullptr) return false;
    if (g_neu.ahead.size() != NEU_FILE_BUFFER) g_neu.ahead.resize(NEU_FILE_BUFFER);
    g_neu.aheadLen = std::fread(g_neu.ahead.data(), 1, g_neu.ahead.size(), c->file);
    return g_neu.aheadLen > 0;
}

// Drops the read-ahead: the file is about to be positioned anew.
void NeuDropAhead() { g_neu.aheadPos = g_neu.aheadLen = 0; }

// A value put back is kept here rather than by seeking the file, which would drop its buffer.
bool ReadRaw(void* dest, size_t n)
{
    NeutralReadContext* c = g_neu.read;
    uint8_t* d = static_cast<uint8_t*>(dest);
    size_t got = 0;
    while (got < n && g_neu.pendingCount > 0) {
        d[got++] = g_neu.pending[0];
        std::memmove(g_neu.pending, g_neu.pending + 1, 3);
        --g_neu.pendingCount;
    }
    while (got < n) {
        if (g_neu.aheadPos == g_neu.aheadLen && !NeuFillAhead()) {
            c->truncated = 1;
            std::memset(dest, 0, n);
            return false;
        }
        const size_t take = std::min(n - got, g_neu.aheadLen - g_neu.aheadPos);
        std::memcpy(d + got, g_neu.ahead.data() + g_neu.aheadPos, take);
        g_neu.aheadPos += take;
        got += take;
    }
    return true;
}

// Puts back the value just read. When it was taken whole from the read-ahead (tookAhead, as
// NeuReadsAhead told before the read) its bytes are still there and the read-ahead only steps back
// over them; otherwise they wait in pending, read again before the file.
void PutBack32(int32_t value, bool tookAhead)
{
    if (tookAhead) {
        g_neu.aheadPos -= 4;
        return;
    }
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) g_neu.pending[i] = static_cast<uint8_t>(v >> (8 * i));
    g_neu.pendingCount = 4;
}

int GetByte()
{
    if (g_neu.pendingCount > 0) {
        uint8_t b = 0;
        ReadRaw(&b, 1);
        return b;
    }
    if (g_neu.aheadPos == g_neu.aheadLen && !NeuFillAhead()) return EOF;
    return g_neu.ahead[g_neu.aheadPos++];
}

int64_t FilePosition()
{
    return std::ftell(g_neu.read->file) - static_cast<int64_t>(g_neu.aheadLen - g_neu.aheadPos) - g_neu.pendingCount;
}

// Whether the next n bytes are read from the read-ahead as they are (no value put back before them).
inline bool NeuReadsAhead(size_t n) { return g_neu.pendingCount == 0 && g_neu.aheadLen - g_neu.aheadPos >= n; }

// The next n bytes in the read-ahead, or null when they must be gathered (a value put back, the
// end of the read-ahead).
const uint8_t* NeuTakeAhead(size_t n)
{
    if (!NeuReadsAhead(n)) return nullptr;
    const uint8_t* p = g_neu.ahead.data() + g_neu.aheadPos;
    g_neu.aheadPos += n;
    return p;
}

inline int32_t NeuDecodeLe32(const uint8_t* b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// A value whose bytes must be gathered: put back before, or across the end of the read-ahead.
[[gnu::noinline]] bool NeuReadLe32Gathered(int32_t* out)
{
    uint8_t gathered[4];
    const bool ok = ReadRaw(gathered, 4);
    *out = NeuDecodeLe32(gathered);
    return ok;
}

// Most values lie whole in the read-ahead: that path is kept small enough to be inlined where
// the values are read.
inline bool ReadLe32(int32_t* out)
{
    if (!NeuReadsAhead(4)) return NeuReadLe32Gathered(out);
    *out = NeuDecodeLe32(g_neu.ahead.data() + g_neu.aheadPos);
    g_neu.aheadPos += 4;
    return true;
}

bool ReadLeDouble(double* out)
{
    uint8_t gathered[8];
    const uint8_t* b = NeuTakeAhead(8);
    const bool ok = b != nullptr || ReadRaw(gathered, 8);
    if (b == nullptr) b = gathered;
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
    std::memcpy(out, &v, 8);
    return ok;
}

// Hands the bytes written so far to the file.
void NeuFlushBehind()
{
    NeutralWriteContext* c = g_neu.write;
    const size_t n = g_neu.behindLen;
    g_neu.behindLen = 0;
    if (n == 0) return;
    if (c->file == nullptr || std::fwrite(g_neu.behind.data(), 1, n, c->file) != n) c->writeFailed = 1;
}

void WriteRaw(const void* src, size_t n)
{
    NeutralWriteContext* c = g_neu.write;
    if (c->file == nullptr) {
        c->writeFailed = 1;
        return;
    }
    if (g_neu.behind.size() != NEU_FILE_BUFFER) {
        g_neu.behind.resize(NEU_FILE_BUFFER);
        g_neu.behindLen = 0;
    }
    if (NEU_FILE_BUFFER - g_neu.behindLen < n) NeuFlushBehind();
    if (n > NEU_FILE_BUFFER) {
        if (std::fwrite(src, 1, n, c->file) != n) c->writeFailed = 1;
        return;
    }
    std::memcpy(g_neu.behind.data() + g_neu.behindLen, src, n);
    g_neu.behindLen += n;
}

// Room for n more bytes at the end of the written bytes, or null when WriteRaw must make it.
uint8_t* NeuRoomBehind(size_t n)
{
    if (g_neu.write->file == nullptr || g_neu.behind.size() != NEU_FILE_BUFFER ||
        NEU_FILE_BUFFER - g_neu.behindLen < n)
        return nullptr;
    uint8_t* p = g_neu.behind.data() + g_neu.behindLen;
    g_neu.behindLen += n;
    return p;
}

void WriteLe32(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    if (uint8_t* p = NeuRoomBehind(4)) std::memcpy(p, b, 4);
    else WriteRaw(b, 4);
}

void WriteLeDouble(double value)
{
    uint64_t v;
    std::memcpy(&v, &value, 8);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    if (uint8_t* p = NeuRoomBehind(8)) std::memcpy(p, b, 8);
    else WriteRaw(b, 8);
}

// ---- text fields ----
// Copies the field at the cursor (blank past the last one) and advances the cursor.
void NextField(char* out)
{
    NeutralReadContext* c = g_neu.read;
    const FieldTable* t = Fld_Table();
    if (c->fieldCursor >= 0 && c->fieldCursor < t->count) {
        std::memcpy(out, t->field[c->fieldCursor], FLD_FIELD_CHARS);
    } else {
        out[0] = '\0';
        // A value the layout puts on this line that the line does not hold: the record's lines are
        // not the ones its layout gives (a line lost, or one of another record in its place). Files
        // of older versions write shorter lines of some blocks, whose missing values read as blank.
        const double own = c->layout70 != nullptr ? 7.0 : NEU_CURRENT_VERSION;
        if (!c->binary && c->badFieldAt == 0 && c->fieldCursor >= 0 && c->fileVersion >= own - 1e-9)
            c->badFieldAt = Txt_LineStart() + 1;
    }
    out[FLD_FIELD_CHARS - 1] = '\0';
    ++c->fieldCursor;
}

void AppendFieldText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void AppendFieldText(const char* format, ...)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int32_t room = TEXT_LINE_ROOM - g_neu.textLen;
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(g_neu.text + g_neu.textLen, static_cast<size_t>(room), format, args);
        va_end(args);
        if (n < 0) return;
        if (n < room) {
            g_neu.textLen += n;
            return;
        }
        g_neu.text[g_neu.textLen] = '\0';
        Neu_FlushText();  // a very long line goes out in pieces
        if (n >= TEXT_LINE_ROOM) {
            // A single piece longer than the buffer (a long string): written as it stands.
            va_start(args, format);
            char* big = new char[static_cast<size_t>(n) + 1];
            std::vsnprintf(big, static_cast<size_t>(n) + 1, format, args);
            va_end(args);
            OutFile_Printf("%s", big);
            delete[] big;
            return;
        }
    }
}

// Composed text added to the line as it stands: the fields' own formatting without a printf pass
// per field. A line too long for the buffer goes out in pieces, as with Append.
void AppendRaw(const char* t, size_t n)
{
    if (static_cast<size_t>(g_neu.textLen) + n >= static_cast<size_t>(TEXT_LINE_ROOM)) {
        Neu_FlushText();
        if (n >= static_cast<size_t>(TEXT_LINE_ROOM)) {
            OutFile_Write(t, n);
            return;
        }
    }
    std::memcpy(g_neu.text + g_neu.textLen, t, n);
    g_neu.textLen += static_cast<int32_t>(n);
}

// A field of the text form: an optional blank, the text right-aligned in width places, a comma.
void AppendField(bool blank, int32_t width, const char* t, size_t n)
{
    char out[TEXT_LINE_ROOM];
    size_t k = 0;
    if (blank) out[k++] = ' ';
    for (int64_t pad = static_cast<int64_t>(width) - static_cast<int64_t>(n); pad > 0 && k < 64; --pad) out[k++] = ' ';
    if (n > sizeof out - k - 1) n = sizeof out - k - 1;
    std::memcpy(out + k, t, n);
    k += n;
    out[k++] = ',';
    AppendRaw(out, k);
}

// An integer field: as "%ld" would write it.
void AppendIntField(bool blank, int32_t width, int64_t value)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    uint64_t u = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (value < 0) *--p = '-';
    AppendField(blank, width, p, static_cast<size_t>(end - p));
}

bool IsTerminator(const char* line)
{
    size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\r')) --n;
    return (n == 5 && std::strncmp(line, "   -1", 5) == 0) || (n == 6 && std::strncmp(line, "    -1", 6) == 0);
}

}  // namespace

const char* Neu_TypeName(int32_t type)
{
    const char* name = Shell_EntityTypeName(type);
    if (name != nullptr && name[0] != '\0') return name;
    // Without the shell (tools, tests): the names of the kinds these blocks carry.
    switch (type) {
    case DBT_NODE: return "Node";
    case DBT_ELEMENT: return "Element";
    case DBT_CSYS: return "Coord System";
    case DBT_MATERIAL: return "Material";
    case DBT_PROPERTY: return "Property";
    case DBT_LOAD_SET: return "Load Set";
    case DBT_CONSTRAINT_SET: return "Constraint Set";
    case DBT_VARIABLE: return "Variable";
    case DBT_LAYER: return "Layer";
    case DBT_FUNCTION: return "Function";
    case DBT_CONTACT_SEGMENT: return "Contact Segment";
    default: return "Entity";
    }
}

NeutralReadContext* Neu_ReadState() { return g_neu.read; }
NeutralWriteContext* Neu_WriteState() { return g_neu.write; }
void Neu_SetReadState(NeutralReadContext* ctx) { g_neu.read = ctx; }
void Neu_SetWriteState(NeutralWriteContext* ctx)
{
    g_neu.write = ctx;
    g_neu.textLen = 0;
    g_neu.text[0] = '\0';
}

bool Neu_ReadFrom(double version) { return g_neu.read->fileVersion >= version - 1e-6; }
bool Neu_WriteFrom(double version) { return g_neu.write->targetVersion >= version - 1e-6; }

void Neu_StartReading(std::FILE* binary)
{
    NeutralReadContext* c = g_neu.read;
    c->file = binary;
    c->binary = binary != nullptr;
    g_neu.pendingCount = 0;
    // A text read (a library entry) leaves a binary read's read-ahead alone.
    if (binary != nullptr) NeuDropAhead();
    c->line[0] = '\0';
    c->fieldCursor = 0;
}

// ---------------------------------------------------------------- reading

bool Neu_AtEnd()
{
    NeutralReadContext* c = g_neu.read;
    if (!c->binary) return Txt_AtEnd();
    if (c->file == nullptr || c->truncated) return true;
    if (g_neu.pendingCount > 0 || g_neu.aheadPos < g_neu.aheadLen) return false;
    return !NeuFillAhead();
}

void Neu_NextLine()
{
    NeutralReadContext* c = g_neu.read;
    if (c->binary) return;
    c->line[0] = '\0';
    Txt_ReadLine(c->line);
    c->line[NEU_LINE_CHARS - 1] = '\0';
    Fld_SplitFields(c->line);
    c->fieldCursor = 0;
    g_neu.innerBlank = NeuInnerBlank(c->line);
    if (IsTerminator(c->line) && ++c->markersRead == c->closingMarker) c->closingAt = Txt_LineStart() + 1;
}

namespace {

// The file is of the version this reader writes (or the 7.0 layout it was given): its layout is
// known field for field.
bool NeuOwnLayout()
{
    const NeutralReadContext* c = g_neu.read;
    const double own = c->layout70 != nullptr ? 7.0 : NEU_CURRENT_VERSION;
    return std::fabs(c->fileVersion - own) < 1e-9;
}

}  // namespace

bool Neu_ReadInt(int32_t* out)
{
    NeutralReadContext* c = g_neu.read;
    if (c->binary) return ReadLe32(out);
    char f[FLD_FIELD_CHARS];
    NextField(f);
    const bool ok = Fld_ParseInt(f, 0, out);
    // A field of text where the layout has a number is damage, and so is a number with a point
    // in a file of the layout known here: no writer puts one in an integer field, and a real there
    // is a value line read out of its place (it would be taken as 0). A number of another form is
    // not.
    double real = 0;
    if (!ok && c->badFieldAt == 0 && (!Fld_ParseReal(f, 0.0, &real) || (std::strchr(f, '.') != nullptr && NeuOwnLayout())))
        c->badFieldAt = Txt_LineStart() + 1;
    if (g_neu.innerBlank && c->badFieldAt == 0) c->badFieldAt = Txt_LineStart() + 1;
    return ok;
}

void Neu_CheckLineHoldsNoMore()
{
    NeutralReadContext* c = g_neu.read;
    const double own = c->layout70 != nullptr ? 7.0 : NEU_CURRENT_VERSION;
    if (c->binary || c->badFieldAt != 0 || c->fileVersion < own - 1e-9) return;
    const FieldTable* t = Fld_Table();
    for (int32_t k = c->fieldCursor < 0 ? 0 : c->fieldCursor; k < t->count; ++k) {
        const char* f = t->field[k];
        while (*f == ' ') ++f;
        if (*f != '\0') {
            c->badFieldAt = Txt_LineStart() + 1;
            return;
        }
    }
}

bool Neu_ApplyIdOffset(bool csys, int32_t* id)
{
    NeutralReadContext* c = g_neu.read;
    if (*id <= 0 || (csys && *id < 3) || c->idOffset == 0) return true;
    const int64_t sum = static_cast<int64_t>(*id) + c->idOffset;
    if (sum < NEU_ID_LOW || sum > NEU_ID_HIGH) {
        c->offsetIncomplete = 1;
        return false;
    }
    *id = static_cast<int32_t>(sum);
    return true;
}

bool Neu_ReadId(bool csys, int32_t* id)
{
    Neu_ReadInt(id);
    return Neu_ApplyIdOffset(csys, id);
}

bool Neu_ReadReal(double* out)
{
    NeutralReadContext* c = g_neu.read;
    if (c->binary) return ReadLeDouble(out);
    char f[FLD_FIELD_CHARS];
    NextField(f);
    const bool ok = Fld_ParseReal(f, 0.0, out);
    if ((!ok || g_neu.innerBlank) && c->badFieldAt == 0) c->badFieldAt = Txt_LineStart() + 1;
    return ok;
}

bool Neu_ReadByte(uint8_t* out)
{
    int32_t v = 0;
    const bool ok = Neu_ReadInt(&v);
    *out = static_cast<uint8_t>(v);
    return ok;
}

bool Neu_ReadChar(char* out)
{
    int32_t v = 0;
    const bool ok = Neu_ReadInt(&v);
    *out = static_cast<char>(v);
    return ok;
}

bool Neu_ReadSmallInt(int8_t* out)
{
    int32_t v = 0;
    const bool ok = Neu_ReadInt(&v);
    *out = static_cast<int8_t>(v);
    return ok;
}

bool Neu_ReadShort(int16_t* out)
{
    int32_t v = 0;
    const bool ok = Neu_ReadInt(&v);
    *out = static_cast<int16_t>(v);
    return ok;
}

bool Neu_ReadShortInt(int32_t* out)
{
    int16_t v = 0;
    const bool ok = Neu_ReadShort(&v);
    *out = v;
    return ok;
}

bool Neu_ReadUShort(uint16_t* out)
{
    int32_t v = 0;
    const bool ok = Neu_ReadInt(&v);
    *out = static_cast<uint16_t>(v);
    return ok;
}

bool Neu_ReadCount(int16_t* out)
{
    NeutralReadContext* c = g_neu.read;
    const bool ok = Neu_ReadShort(out);
    // A count stands on a line of its own: a line of more values in its place is a line of the
    // block moved there (a line lost, added or swapped), damage as text for a number is.
    if (!c->binary && c->badFieldAt == 0 && c->fieldCursor == 1) {
        const FieldTable* t = Fld_Table();
        for (int32_t k = 1; k < t->count; ++k) {
            const char* f = t->field[k];
            while (*f == ' ') ++f;
            if (*f != '\0') {
                c->badFieldAt = Txt_LineStart() + 1;
                break;
            }
        }
    }
    return ok;
}

bool Neu_ReadFloat(float* out)
{
    double v = 0;
    const bool ok = Neu_ReadReal(&v);
    *out = static_cast<float>(v);
    return ok;
}

bool Neu_ReadBool(uint8_t* out)
{
    NeutralReadContext* c = g_neu.read;
    if (c->binary) {
        int32_t v = 0;
        const bool ok = ReadLe32(&v);
        *out = static_cast<uint8_t>(v);
        return ok;
    }
    char f[FLD_FIELD_CHARS];
    NextField(f);
    bool b = false;
    const bool ok = Fld_ParseBool(f, false, &b);
    // A switch is 0 or 1: anything else (a letter, a number out of range) is damage.
    if (!ok && c->badFieldAt == 0) c->badFieldAt = Txt_LineStart() + 1;
    *out = b ? 1 : 0;
    return ok;
}

const uint8_t* Neu_BinaryTake(size_t n) { return g_neu.read->binary ? NeuTakeAhead(n) : nullptr; }

void Neu_ReadIds(bool csys, int32_t* ids, int32_t n)
{
    const uint8_t* b = g_neu.read->binary ? NeuTakeAhead(static_cast<size_t>(n) * 4) : nullptr;
    if (b != nullptr && std::endian::native == std::endian::little) std::memcpy(ids, b, static_cast<size_t>(n) * 4);
    else if (b != nullptr)
        for (int32_t i = 0; i < n; ++i) ids[i] = NeuDecodeLe32(b + static_cast<size_t>(i) * 4);
    else
        for (int32_t i = 0; i < n; ++i) Neu_ReadInt(&ids[i]);
    if (g_neu.read->idOffset == 0) return;
    for (int32_t i = 0; i < n; ++i) Neu_ApplyIdOffset(csys, &ids[i]);
}

void Neu_ReadReals(double* out, int32_t n)
{
    const uint8_t* b = g_neu.read->binary ? NeuTakeAhead(static_cast<size_t>(n) * 8) : nullptr;
    if (b == nullptr) {
        for (int32_t i = 0; i < n; ++i) Neu_ReadReal(&out[i]);
        return;
    }
    if (std::endian::native == std::endian::little) {
        std::memcpy(out, b, static_cast<size_t>(n) * 8);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        uint64_t v = 0;
        for (int k = 7; k >= 0; --k) v = v << 8 | b[static_cast<size_t>(i) * 8 + static_cast<size_t>(k)];
        std::memcpy(&out[i], &v, 8);
    }
}

void Neu_ReadBools(uint8_t* out, int32_t n)
{
    const uint8_t* b = g_neu.read->binary ? NeuTakeAhead(static_cast<size_t>(n) * 4) : nullptr;
    if (b == nullptr) {
        for (int32_t i = 0; i < n; ++i) Neu_ReadBool(&out[i]);
        return;
    }
    for (int32_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(NeuDecodeLe32(b + static_cast<size_t>(i) * 4));
}

bool Neu_ReadString(char* dest, int32_t size)
{
    NeutralReadContext* c = g_neu.read;
    if (size < 1) return false;
    if (!c->binary) {
        if (std::strcmp(c->line, "<NULL>") == 0) dest[0] = '\0';
        else Txt_CopyBounded(dest, c->line, size);
        return true;
    }
    int32_t n = 0;
    while (true) {
        const int ch = GetByte();
        if (ch == EOF) {
            c->truncated = 1;
            dest[n] = '\0';
            return false;
        }
        if (ch == 0) break;
        if (n < size - 1) dest[n++] = static_cast<char>(ch);
    }
    dest[n] = '\0';
    return true;
}

bool Neu_ReadTextLines(char* dest, int32_t size)
{
    if (size < 1) return false;
    int16_t count = 0;
    const bool ok = Neu_ReadCount(&count);
    dest[0] = '\0';
    int32_t used = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) {
            if (size - used < 3) break;
            dest[used++] = '\r';
            dest[used++] = '\n';
            dest[used] = '\0';
        }
        Neu_NextLine();
        Neu_ReadString(dest + used, size - used);
        used += static_cast<int32_t>(std::strlen(dest + used));
        if (g_neu.read->truncated) break;
    }
    return ok;
}

bool Neu_AtBlockEnd()
{
    NeutralReadContext* c = g_neu.read;
    if (!c->binary) return IsTerminator(c->line) || (Txt_AtEnd() && c->line[0] == '\0');
    if (c->truncated || c->file == nullptr) return true;
    int32_t v = 0;
    const bool tookAhead = NeuReadsAhead(4);
    if (!ReadLe32(&v)) return true;
    if (v == -1) return true;
    PutBack32(v, tookAhead);
    return false;
}

bool Neu_Exhausted()
{
    NeutralReadContext* c = g_neu.read;
    if (c->binary) return c->truncated != 0 || c->file == nullptr;
    return Txt_AtEnd() && c->line[0] == '\0';
}

bool Neu_ReadBlockStart(int32_t* blockId, bool library)
{
    NeutralReadContext* c = g_neu.read;
    *blockId = 0;
    if (c->binary) {
        bool found = false;
        for (int32_t i = 0; i < BLOCK_START_TRIES && !found; ++i) {
            int32_t v = 0;
            const bool tookAhead = NeuReadsAhead(4);
            if (!ReadLe32(&v)) return false;
            if (v == -1) found = true;
            else PutBack32(v, tookAhead);
        }
        if (!found) return false;
        int32_t id = 0;
        int32_t length = 0;
        if (!ReadLe32(&id) || !ReadLe32(&length)) return false;
        const int64_t after = FilePosition();
        // A length that lies (negative, shorter than the closing -1) is never followed backwards:
        // skipping such a block goes to its closing -1 by the records instead.
        c->nextBlockPos = length >= 4 ? after + length : -1;
        *blockId = id;
        return true;
    }
    bool found = false;
    for (int32_t i = 0; i < BLOCK_START_TRIES && !found; ++i) {
        if (Txt_AtEnd()) return false;
        Neu_NextLine();
        if (IsTerminator(c->line)) {
            found = true;
        } else if (library && std::strncmp(c->line, "$COM", 4) == 0) {
            c->fieldCursor = 2;
            double v = 0;
            Neu_ReadReal(&v);
            c->fileVersion = std::isfinite(v) ? v : 0.0;
        }
    }
    if (!found || Txt_AtEnd()) return false;
    Neu_NextLine();
    if (IsTerminator(c->line)) return false;
    int32_t id = 0;
    Neu_ReadInt(&id);
    *blockId = id;
    return true;
}

bool Neu_SkipBlock()
{
    NeutralReadContext* c = g_neu.read;
    if (c->binary) {
        if (c->file == nullptr) return false;
        if (c->nextBlockPos >= 0) {
            const int64_t here = FilePosition();
            NeuDropAhead();
            if (c->nextBlockPos >= here && std::fseek(c->file, c->nextBlockPos, SEEK_SET) == 0) {
                g_neu.pendingCount = 0;
                // Past the end of the file: the next read comes up short and ends the loop.
                return true;
            }
        }
        c->truncated = 1;  // no trustworthy length: nothing further can be framed
        return false;
    }
    while (!IsTerminator(c->line)) {
        if (Txt_AtEnd()) return false;
        Neu_NextLine();
    }
    return true;
}

void Neu_FinishBlock()
{
    NeutralReadContext* c = g_neu.read;
    if (!c->binary) {
        Neu_NextLine();
        while (!IsTerminator(c->line) && !Txt_AtEnd()) {
            if (c->unreadAt == 0) c->unreadAt = Txt_LineStart() + 1;
            Neu_NextLine();
        }
        return;
    }
    int32_t v = 0;
    while (!c->truncated && ReadLe32(&v) && v != -1) {}
}

void Neu_ReportEntity(int32_t msgId, int32_t type, int32_t id)
{
    if (g_neu.read == nullptr || !g_neu.read->statusMessages) return;
    Msg_Print(MSGF_HILITE, msgId, Neu_TypeName(type), static_cast<long>(id));
}

bool Neu_OldColors() { return g_neu.read->fileVersion < 4.0; }

void Neu_ConvertOldColor(uint16_t* color)
{
    static const uint16_t TABLE[16] = {0, 124, 93, 100, 50, 110, 52, 104, 2, 4, 14, 24, 74, 12, 10, 20};
    const double v = g_neu.read->fileVersion;
    int32_t c = *color;
    if (v < 3.0 && c >= 1 && c <= 54) {
        static const int32_t UPPER[12] = {4, 9, 13, 18, 22, 27, 31, 36, 40, 45, 49, 54};
        static const int32_t TO[12] = {1, 2, 7, 6, 5, 4, 9, 8, 15, 14, 11, 10};
        for (int i = 0; i < 12; ++i) {
            if (c <= UPPER[i]) {
                c = TO[i];
                break;
            }
        }
    }
    if (v < 4.0) c = TABLE[c & 15];
    *color = static_cast<uint16_t>(c);
}

void Neu_ReportExcess(int32_t type, int32_t id)
{
    NeutralReadContext* c = g_neu.read;
    if (c == nullptr || c->excessReported) return;
    c->excessReported = 1;
    Msg_Print(MSGF_ERROR, MSG_COUNT_EXCESS, Neu_TypeName(type), static_cast<long>(id));
}

namespace {

// Whether the file gave this record before; marks it given.
bool NeuGivenBefore(NeutralReadContext* c, int32_t type, int32_t set, int32_t id)
{
    const int64_t key = (static_cast<int64_t>(type) << 32) | static_cast<uint32_t>(set);
    if (key != c->lastGivenKey || c->lastGiven == nullptr) {
        c->lastGivenKey = key;
        c->lastGiven = &c->given[key];
    }
    return Iface_IdMetBefore(c->lastGiven, id);
}

}  // namespace

void Neu_NameRecordsGivenAgain()
{
    NeutralReadContext* c = g_neu.read;
    if (c == nullptr) return;
    for (const auto& [type, count] : c->givenAgain)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      type == DBT_LOAD_SET || type == DBT_CONSTRAINT_SET
                          ? "%ld %s(s) given more than once in the file: each keeps what it was first given, the "
                            "repeats are not read."
                          : "%ld %s(s) given more than once in the file: each keeps the record it was given last.",
                      count, Neu_TypeName(type));
}

bool Neu_MustSkipRecord(bool offsetOk, int32_t type, int32_t set, int32_t id)
{
    // A record the file gave before (the file followed by a copy of itself, a block given twice)
    // is read as the writes one by one would be, the last standing, and the records given again
    // are named with their count after the read: what the file said first is lost.
    // A load or constraint set given again is not read again: its loads would be added to the
    // ones it was first given (loads take the set's next free IDs), each counted twice.
    if (g_neu.read != nullptr && g_neu.read->badFieldAt == 0 && NeuGivenBefore(g_neu.read, type, set, id)) {
        ++g_neu.read->givenAgain[type];
        if (type == DBT_LOAD_SET || type == DBT_CONSTRAINT_SET) return true;
    }
    if (offsetOk) return false;
    if (type == g_neuHeld.type && !Neu_FlushHeld()) return false;
    if (!Db_RecordExists(type, set, id)) return false;
    ++g_neu.read->skippedOverwrites;
    return true;
}

bool Neu_StoreRecord(int32_t type, int32_t set, int32_t id, const void* record)
{
    NeutralReadContext* c = g_neu.read;
    // A record with a field that is no number is damage: not stored (the block loop names it).
    if (c->badFieldAt != 0) return true;
    c->running = Db_WriteBytes(type, id, const_cast<void*>(record), DB_ALL_RECORD, set) ? 1 : 0;
    return c->running != 0;
}

bool Neu_FlushHeld()
{
    NeuHeldRecords& h = g_neuHeld;
    if (h.ids.empty()) return true;
    const bool ok = Db_WriteSorted(h.type, h.set, static_cast<int32_t>(h.ids.size()), h.ids.data(), h.records.data(),
                                   h.size, 0);
    h.ids.clear();
    h.records.clear();
    h.type = -1;
    if (!ok && g_neu.read != nullptr) g_neu.read->running = 0;
    return ok;
}

bool Neu_HoldRecord(int32_t type, int32_t set, int32_t id, const void* record, int32_t size)
{
    NeuHeldRecords& h = g_neuHeld;
    if (g_neu.read != nullptr && g_neu.read->badFieldAt != 0) return true;  // damage: not stored
    const bool joins = h.type == type && h.set == set && h.size == size && !h.ids.empty() && id > h.ids.back() &&
                       static_cast<int32_t>(h.ids.size()) < NEU_HELD_RECORDS;
    if (!joins) {
        if (!Neu_FlushHeld()) return false;
        h.type = type;
        h.set = set;
        h.size = size;
        h.ids.reserve(NEU_HELD_RECORDS);
        h.records.reserve(static_cast<size_t>(NEU_HELD_RECORDS) * static_cast<size_t>(size));
    }
    h.ids.push_back(id);
    const uint8_t* b = static_cast<const uint8_t*>(record);
    h.records.insert(h.records.end(), b, b + size);
    return true;
}

void Neu_ReportTranslated(int32_t count, int32_t type)
{
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), Neu_TypeName(type));
}

// ---------------------------------------------------------------- writing

void Neu_WriteBytes(const void* src, size_t n)
{
    if (g_neu.write->binary) return WriteRaw(src, n);
    Neu_FlushText();
    OutFile_Write(static_cast<const char*>(src), n);
}

bool Neu_ReadBytes(void* dest, size_t n) { return g_neu.read->binary && ReadRaw(dest, n); }

int64_t Neu_BytesLeft()
{
    NeutralReadContext* c = g_neu.read;
    if (c->binary) {
        if (c->file == nullptr) return -1;
        const int64_t at = FilePosition();
        struct stat st {};
        if (fstat(fileno(c->file), &st) != 0) return -1;
        return static_cast<int64_t>(st.st_size) - at;
    }
    struct stat st {};
    if (c->path == nullptr || stat(c->path, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size) - Txt_Tell();
}

void Neu_FlushText()
{
    if (g_neu.textLen == 0) return;
    OutFile_Write(g_neu.text, static_cast<size_t>(g_neu.textLen));
    g_neu.textLen = 0;
}

bool Neu_WriteMagic()
{
    WriteRaw(NEU_BINARY_MAGIC, NEU_MAGIC_BYTES);
    return !g_neu.write->writeFailed;
}

bool Neu_FlushBinary()
{
    if (g_neu.write->binary) NeuFlushBehind();
    return !g_neu.write->writeFailed;
}

namespace {
int64_t s_blocksBegun = 0;   // text blocks the write has opened since its header
int64_t s_countFieldAt = -1;  // where the header's count of blocks stands, -1: none to put back
constexpr int NEU_COUNT_COLUMNS = 10;
}  // namespace

void Neu_WriteBlockCountField(bool give)
{
    NeutralWriteContext* c = g_neu.write;
    s_countFieldAt = -1;
    if (!give || c->binary || !OutFile_Seekable()) return;
    Neu_FlushText();
    s_blocksBegun = 1;  // the header that holds the count
    s_countFieldAt = OutFile_Tell();
    AppendFieldText("%*d,", NEU_COUNT_COLUMNS, 0);
}

void Neu_PutBackBlockCount()
{
    if (s_countFieldAt < 0 || g_neu.write->binary || s_blocksBegun > 999999999) return;
    Neu_FlushText();
    OutFile_Seek(s_countFieldAt);
    OutFile_Printf("%*lld,", NEU_COUNT_COLUMNS, static_cast<long long>(s_blocksBegun));
    OutFile_Seek(-1);
    s_countFieldAt = -1;
}

bool Neu_BeginBlock(int32_t blockId)
{
    NeutralWriteContext* c = g_neu.write;
    if (!c->binary) {
        ++s_blocksBegun;
        Neu_FlushText();
        OutFile_Printf("   -1\n%6i\n", static_cast<int>(blockId));
        return true;
    }
    WriteLe32(-1);
    WriteLe32(blockId);
    NeuFlushBehind();
    c->lengthPos = c->file != nullptr ? std::ftell(c->file) : 0;
    WriteLe32(0);
    return !c->writeFailed;
}

bool Neu_EndBlock()
{
    NeutralWriteContext* c = g_neu.write;
    if (!c->binary) {
        Neu_FlushText();
        OutFile_Printf("   -1\n");
        return true;
    }
    WriteLe32(-1);
    if (c->file == nullptr) return false;
    NeuFlushBehind();
    const int64_t end = std::ftell(c->file);
    if (end < 0 || std::fseek(c->file, c->lengthPos, SEEK_SET) != 0) {
        c->writeFailed = 1;
        return false;
    }
    WriteLe32(static_cast<int32_t>(end - c->lengthPos - 4));
    NeuFlushBehind();
    if (std::fseek(c->file, end, SEEK_SET) != 0) c->writeFailed = 1;
    return !c->writeFailed;
}

void Neu_EndLine()
{
    if (g_neu.write->binary) return;
    AppendFieldText("\n");
    Neu_FlushText();
}

void Neu_WriteInt(int32_t value)
{
    if (g_neu.write->binary) return WriteLe32(value);
    if (g_neu.write->minimizeSize) AppendIntField(false, 0, value);
    else AppendIntField(true, 8, value);
}

void Neu_WriteId(int32_t value) { Neu_WriteInt(value); }
void Neu_WriteShort(int32_t value) { Neu_WriteInt(value); }
void Neu_WriteCount(int32_t value) { Neu_WriteInt(value); }

namespace {
void WriteSmall(int32_t value)
{
    if (g_neu.write->binary) return WriteLe32(value);
    AppendIntField(!g_neu.write->minimizeSize, 0, value);
}
}  // namespace

void Neu_WriteChar(char value) { WriteSmall(static_cast<signed char>(value)); }
void Neu_WriteByte(uint8_t value) { WriteSmall(value); }
void Neu_WriteBool(uint8_t value) { WriteSmall(value != 0 ? 1 : 0); }
void Neu_WriteSmallInt(int32_t value) { WriteSmall(static_cast<int8_t>(value & 0xFF)); }

void Neu_WriteReal(double value)
{
    NeutralWriteContext* c = g_neu.write;
    if (c->binary) return WriteLeDouble(value);
    // The text form has no word for a value that is no number (a damaged record): the reader would
    // refuse the file. It goes as 0 and the write names how many.
    if (!std::isfinite(value)) {
        ++c->nonFinite;
        value = 0.0;
    }
    Txt_ResetRing();
    const char* t = Txt_FormatReal(value, c->fieldWidth, c->digits);
    if (c->minimizeSize) AppendField(false, 0, t, std::strlen(t));
    else AppendField(true, c->fieldWidth, t, std::strlen(t));
}

namespace {
inline void NeuEncodeLe32(uint8_t* p, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

uint8_t* Neu_BinaryRoom(size_t n)
{
    if (!g_neu.write->binary || g_neu.write->file == nullptr || n > NEU_FILE_BUFFER) return nullptr;
    if (uint8_t* p = NeuRoomBehind(n)) return p;
    if (g_neu.behind.size() != NEU_FILE_BUFFER) {
        g_neu.behind.resize(NEU_FILE_BUFFER);
        g_neu.behindLen = 0;
    } else {
        NeuFlushBehind();
    }
    return NeuRoomBehind(n);
}

void Neu_WriteIds(const int32_t* ids, int32_t n)
{
    uint8_t* p = g_neu.write->binary ? NeuRoomBehind(static_cast<size_t>(n) * 4) : nullptr;
    if (p != nullptr && std::endian::native == std::endian::little) {
        std::memcpy(p, ids, static_cast<size_t>(n) * 4);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (p != nullptr) NeuEncodeLe32(p + static_cast<size_t>(i) * 4, ids[i]);
        else Neu_WriteId(ids[i]);
    }
}

void Neu_WriteReals(const double* values, int32_t n)
{
    uint8_t* p = g_neu.write->binary ? NeuRoomBehind(static_cast<size_t>(n) * 8) : nullptr;
    if (p != nullptr && std::endian::native == std::endian::little) {
        std::memcpy(p, values, static_cast<size_t>(n) * 8);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (p == nullptr) {
            Neu_WriteReal(values[i]);
            continue;
        }
        uint64_t v;
        std::memcpy(&v, &values[i], 8);
        for (int k = 0; k < 8; ++k) p[static_cast<size_t>(i) * 8 + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
    }
}

void Neu_WriteBools(const uint8_t* flags, int32_t n)
{
    uint8_t* p = g_neu.write->binary ? NeuRoomBehind(static_cast<size_t>(n) * 4) : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        if (p != nullptr) NeuEncodeLe32(p + static_cast<size_t>(i) * 4, flags[i] != 0 ? 1 : 0);
        else Neu_WriteBool(flags[i]);
    }
}

void Neu_WriteFloat(float value) { Neu_WriteReal(static_cast<double>(value)); }

void Neu_WriteString(const char* text)
{
    NeutralWriteContext* c = g_neu.write;
    if (c->binary) {
        WriteRaw(text, std::strlen(text) + 1);
        return;
    }
    if (text[0] == '\0') {
        AppendFieldText("<NULL>");
        return;
    }
    // A line break inside a value would split the record: such characters go out as blanks.
    const size_t n = std::strlen(text);
    if (std::strpbrk(text, "\r\n") == nullptr) {
        AppendFieldText("%s", text);
        return;
    }
    char* copy = new char[n + 1];
    for (size_t i = 0; i <= n; ++i) copy[i] = (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
    AppendFieldText("%s", copy);
    delete[] copy;
}

void Neu_WriteTextLines(char* text)
{
    // Lines end at LF; CR characters are dropped.
    int32_t count = 1;
    char* w = text;
    for (const char* r = text; *r != '\0'; ++r) {
        if (*r == '\r') continue;
        if (*r == '\n') {
            *w++ = '\0';
            ++count;
        } else {
            *w++ = *r;
        }
    }
    *w = '\0';
    Neu_WriteCount(count);
    const char* line = text;
    for (int32_t i = 0; i < count; ++i) {
        Neu_EndLine();
        Neu_WriteString(line);
        line += std::strlen(line) + 1;
    }
}

void Neu_FieldsReset()
{
    g_neu = NeuFieldsState{};
    g_neuHeld.ids.clear();
    g_neuHeld.records.clear();
    g_neuHeld.type = -1;
}
