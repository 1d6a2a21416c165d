// The record-table driver of the converters' neutral writer, the write context they fix, the record
// walks over the old database and the clamping of counts read from old records.
#include <cstring>
#include <vector>

#include "converters/legacy/legacy_db.h"
#include "converters/legacy/neutral/neu_legacy.h"
#include "converters/legacy/neutral/neu_legacy_messages.h"
#include "core/msg/message_output.h"
#include "interfaces/neutral/neu_fields.h"

namespace Legacy {
namespace {

struct LneuTableState {
    int32_t block = 0;
    bool clampReported = false;  // in the current block
    int32_t clampedBlocks = 0;
};
LneuTableState g_lneuTable;

int32_t LneuWidth(LneuKind k, int32_t arg)
{
    switch (k) {
    case LNEU_INT:
    case LNEU_FLOAT:
    case LNEU_SHORT32: return 4;
    case LNEU_REAL: return 8;
    case LNEU_BOOL:
    case LNEU_BYTE:
    case LNEU_CHAR:
    case LNEU_SMALLINT: return 1;
    case LNEU_COLOR:
    case LNEU_COUNT16: return 2;
    case LNEU_STRING:
    case LNEU_TEXTLINES: return arg;
    default: return 0;
    }
}

// A field past the record's end: reported once per block, written as zero.
void LneuReportPast(int32_t id)
{
    if (g_lneuTable.clampReported) return;
    g_lneuTable.clampReported = true;
    ++g_lneuTable.clampedBlocks;
    Msg_Print(MSGF_ERROR, LNEU_MSG_FIELD_PAST, static_cast<long>(g_lneuTable.block), static_cast<long>(id));
}

void LneuWriteOne(const LneuField& f, const uint8_t* r, int32_t at, int32_t size, int32_t id)
{
    const int32_t w = LneuWidth(f.kind, f.arg);
    static const uint8_t zeros[LNEU_RECORD_MAX] = {};
    if (w > 0 && (at < 0 || at + w > size || w > LNEU_RECORD_MAX)) {
        LneuReportPast(id);
        r = zeros;
        at = 0;
    }
    switch (f.kind) {
    case LNEU_INT: Neu_WriteInt(Lneu_I32(r, at)); break;
    case LNEU_REAL: Neu_WriteReal(Lneu_F64(r, at)); break;
    case LNEU_FLOAT: Neu_WriteFloat(Lneu_F32(r, at)); break;
    case LNEU_BOOL: Neu_WriteBool(r[at]); break;
    case LNEU_BYTE: Neu_WriteByte(r[at]); break;
    case LNEU_CHAR: Neu_WriteChar(static_cast<char>(r[at])); break;
    case LNEU_SMALLINT: Neu_WriteSmallInt(r[at]); break;
    case LNEU_COLOR: Neu_WriteShort(Lneu_U16(r, at)); break;
    case LNEU_SHORT32: Neu_WriteShort(Lneu_I32(r, at)); break;
    case LNEU_COUNT16: Neu_WriteCount(Lneu_I16(r, at)); break;
    case LNEU_STRING:
    case LNEU_TEXTLINES: {
        char text[LNEU_RECORD_MAX + 1];
        Lneu_Text(r, at, w, text);
        if (f.kind == LNEU_STRING) Neu_WriteString(text);
        else Neu_WriteTextLines(text);
        break;
    }
    case LNEU_ID: Neu_WriteInt(id); break;
    case LNEU_CONST_INT: Neu_WriteInt(f.arg); break;
    case LNEU_CONST_SHORT: Neu_WriteShort(f.arg); break;
    case LNEU_CONST_COUNT: Neu_WriteCount(f.arg); break;
    case LNEU_CONST_BOOL: Neu_WriteBool(static_cast<uint8_t>(f.arg)); break;
    case LNEU_CONST_BYTE: Neu_WriteByte(static_cast<uint8_t>(f.arg)); break;
    case LNEU_LINE: Neu_EndLine(); break;
    case LNEU_END: break;
    }
}

}  // namespace

int32_t Lneu_I32(const uint8_t* r, int32_t at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(r[at]) | static_cast<uint32_t>(r[at + 1]) << 8 |
                                static_cast<uint32_t>(r[at + 2]) << 16 | static_cast<uint32_t>(r[at + 3]) << 24);
}
int16_t Lneu_I16(const uint8_t* r, int32_t at) { return static_cast<int16_t>(Lneu_U16(r, at)); }
uint16_t Lneu_U16(const uint8_t* r, int32_t at) { return static_cast<uint16_t>(r[at] | r[at + 1] << 8); }
float Lneu_F32(const uint8_t* r, int32_t at)
{
    const uint32_t v = static_cast<uint32_t>(Lneu_I32(r, at));
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
double Lneu_F64(const uint8_t* r, int32_t at)
{
    uint64_t v = 0;
    for (int32_t i = 7; i >= 0; --i) v = v << 8 | r[at + i];
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}
void Lneu_Text(const uint8_t* r, int32_t at, int32_t width, char* out)
{
    // A title without its NUL ends at its field's width.
    int32_t n = 0;
    while (n < width && r[at + n] != 0) ++n;
    std::memcpy(out, r + at, static_cast<size_t>(n));
    out[n] = '\0';
}

void Lneu_WriteFields(const LneuField* fields, const uint8_t* record, int32_t size, int32_t id)
{
    const double version = Neu_WriteState()->targetVersion;
    for (const LneuField* f = fields; f->kind != LNEU_END; ++f) {
        if (f->fromVersion > 0 && version < f->fromVersion - 1e-6) continue;
        const int32_t n = f->count > 0 ? f->count : 1;
        const int32_t stride = f->stride > 0 ? f->stride : LneuWidth(f->kind, f->arg);
        for (int32_t i = 0; i < n; ++i) {
            LneuWriteOne(*f, record, f->offset + i * stride, size, id);
            if (f->perLine > 0 && ((i + 1) % f->perLine == 0 || i + 1 == n)) Neu_EndLine();
        }
    }
}

void Lneu_WriteLayout(int32_t block, const uint8_t* record, int32_t id)
{
    const LneuLayout* l = Lneu_Layout(block);
    if (l != nullptr) Lneu_WriteFields(l->fields, record, l->recordSize, id);
}

namespace {

// The dialects whose tables the converters hold, newest first.
const LneuDialect* (*const g_lneuDialects[])() = {Lneu_Dialect60, Lneu_Dialect50, Lneu_Dialect45, Lneu_Dialect44};

// Every dialect's rows in one list, a row without fields given the lines of the same block's row
// of the lowest newer version that has lines.
const std::vector<LneuLayout>& LneuAllLayouts()
{
    static const std::vector<LneuLayout> all = [] {
        std::vector<LneuLayout> rows;
        for (auto dialect : g_lneuDialects) {
            const LneuDialect* d = dialect();
            if (d->layouts != nullptr) rows.insert(rows.end(), d->layouts, d->layouts + d->layoutCount);
        }
        for (LneuLayout& row : rows) {
            if (row.fields != nullptr) continue;
            const LneuLayout* from = nullptr;
            for (const LneuLayout& other : rows) {
                if (other.block != row.block || other.fields == nullptr || other.version <= row.version) continue;
                if (from == nullptr || other.version < from->version) from = &other;
            }
            static const LneuField none[] = {{LNEU_END, 0, 0, 0, 0, 0, 0}};
            row.fields = from != nullptr ? from->fields : none;
        }
        return rows;
    }();
    return all;
}

}  // namespace

const LneuLayout* Lneu_LayoutAt(int32_t index)
{
    const std::vector<LneuLayout>& all = LneuAllLayouts();
    return index >= 0 && static_cast<size_t>(index) < all.size() ? &all[static_cast<size_t>(index)] : nullptr;
}

const LneuDialect* Lneu_DialectFor(double version)
{
    for (auto dialect : g_lneuDialects) {
        const LneuDialect* d = dialect();
        if (d->version == version) return d;
    }
    return nullptr;
}

const LneuShape* Lneu_Shape()
{
    // The open model's dialect, or the highest one below its version.
    const NeutralWriteContext* c = Neu_WriteState();
    const double version = c != nullptr ? c->targetVersion : 0;
    const LneuDialect* best = nullptr;
    for (auto dialect : g_lneuDialects) {
        const LneuDialect* d = dialect();
        if (d->stamp > version + 1e-6) continue;
        if (best == nullptr || d->stamp > best->stamp) best = d;
    }
    return best != nullptr ? best->shape : Lneu_Dialect60()->shape;
}

const LneuLayout* Lneu_Layout(int32_t block)
{
    const NeutralWriteContext* c = Neu_WriteState();
    return Lneu_LayoutFor(block, c != nullptr ? c->targetVersion : 0);
}

const LneuLayout* Lneu_LayoutFor(int32_t block, double version)
{
    const LneuLayout* best = nullptr;
    for (int32_t i = 0; const LneuLayout* l = Lneu_LayoutAt(i); ++i) {
        if (l->block != block || l->version > version + 1e-6) continue;
        if (best == nullptr || l->version > best->version) best = l;
    }
    return best;
}

bool Lneu_LayoutFits(const LneuLayout* layout)
{
    for (const LneuField* f = layout->fields; f->kind != LNEU_END; ++f) {
        const int32_t w = LneuWidth(f->kind, f->arg);
        if (w == 0) continue;
        const int32_t n = f->count > 0 ? f->count : 1;
        const int32_t stride = f->stride > 0 ? f->stride : w;
        if (f->offset < 0 || f->offset + (n - 1) * stride + w > layout->recordSize) return false;
    }
    return true;
}

void Lneu_MakeContext(NeutralWriteContext* ctx, double version, int32_t digits)
{
    *ctx = NeutralWriteContext{};
    ctx->programCode = 9;
    ctx->minimizeSize = 1;
    ctx->writeGeometry = 1;
    ctx->writeAnalysis = 1;
    ctx->writeOutput = 1;
    ctx->writeAdditional = 0;
    ctx->binary = 0;
    ctx->targetVersion = version;
    ctx->digits = digits;
    ctx->fieldWidth = digits + 7;
    ctx->groupOnly = 0;
}

bool Lneu_Read(int32_t type, int32_t set, int32_t id, uint8_t* buf)
{
    std::memset(buf, 0, LNEU_RECORD_MAX);
    if (id < 1 || id > LNEU_ID_LIMIT || Db_RecordSize(type) <= 0 || Db_RecordSize(type) > LNEU_RECORD_MAX) return false;
    int32_t rid = id;
    if (Db_AccessOldRecord(DB_OP_READ, type, 0, set, &rid, buf, 0)) return true;
    // Nothing of a record that could not be read is ever written.
    std::memset(buf, 0, LNEU_RECORD_MAX);
    return false;
}

int32_t Lneu_FirstId(int32_t type, int32_t set, int32_t from)
{
    const int32_t id = Db_NextId(0, type, 3, set, from, 1);
    return id >= 1 && id <= LNEU_ID_LIMIT ? id : 0;
}

int32_t Lneu_NextId(int32_t type, int32_t set, int32_t id)
{
    if (id < 1 || id >= LNEU_ID_LIMIT) return 0;
    const int32_t next = Db_NextId(0, type, 1, set, id, 1);
    // A directory that leads backward ends the walk rather than circling.
    return next > id && next <= LNEU_ID_LIMIT ? next : 0;
}

int32_t Lneu_Clamp(int32_t count, int32_t room, int32_t type, int32_t id)
{
    if (count >= 0 && count <= room) return count;
    if (!g_lneuTable.clampReported) {
        g_lneuTable.clampReported = true;
        ++g_lneuTable.clampedBlocks;
        Msg_Print(MSGF_ERROR, LNEU_MSG_COUNT_CLAMPED, static_cast<long>(g_lneuTable.block), static_cast<long>(type),
                  static_cast<long>(id), static_cast<long>(count), static_cast<long>(room));
    }
    return count < 0 ? 0 : room;
}

void Lneu_EnterBlock(int32_t block)
{
    g_lneuTable.block = block;
    g_lneuTable.clampReported = false;
}

void Lneu_StartBlock(int32_t block)
{
    Lneu_EnterBlock(block);
    Neu_BeginBlock(block);
}

void Lneu_EndBlock() { Neu_EndBlock(); }

int32_t Lneu_WriteTableBlock(int32_t block, int32_t type, int32_t first, int32_t reportType)
{
    Lneu_StartBlock(block);
    const int32_t n =
        Lneu_Walk(type, 1, first, [block](int32_t id, const uint8_t* r) { Lneu_WriteLayout(block, r, id); });
    Lneu_EndBlock();
    if (reportType != 0) Neu_ReportTranslated(n, reportType);
    return n;
}

int32_t Lneu_ClampedBlocks() { return g_lneuTable.clampedBlocks; }
void Lneu_ResetClamps() { g_lneuTable = LneuTableState{}; }

}  // namespace Legacy
