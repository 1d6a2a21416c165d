// Neutral-file blocks of coordinate systems (405, oldest 5), layers (413) and variables (410,
// oldest 101).
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/layer_record.h"
#include "core/records/variable_record.h"
#include "core/util/expr_eval.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"

namespace {

// Moves coordinate systems, layers and variables between the neutral file and the database. Each
// reader fills one record at a time from the Neu_Read calls, which share one read state, and
// passes it to Neu_StoreRecord; the writers walk the IDs with Neu_NextWriteId and write the fields
// in the order the current readers take them. In the text form a reader expects the block's first
// line to be loaded already and calls Neu_NextLine between lines; in the binary form that call
// does nothing, so field order alone keeps the place. A reader returns false as soon as a store
// fails.
uint8_t CsysKind(uint8_t kind) { return kind <= CSYS_SPH ? kind : static_cast<uint8_t>(CSYS_RECT); }

}  // namespace

bool Neu_ReadCoordSystems()
{
    int32_t count = 0;
    do {
        CsysRecord r;
        Ent_InitRecord(DBT_CSYS, &r);
        int32_t id = 0;
        // False means the ID offset would leave the allowed range. The ID then stays as the file
        // gave it, and Neu_MustSkipRecord skips the record only if the database already holds that
        // ID.
        const bool offsetOk = Neu_ReadId(true, &id);
        // With true, IDs below 3 are not shifted: under an offset of 100, reference 2 stays 2 and
        // 7 becomes 107.
        Neu_ReadId(true, &r.refCsys);
        Neu_ReadByte(&r.kind);
        Neu_ReadUShort(&r.color);
        Neu_ReadId(false, &r.layer);
        // Changes colors only for files before version 4.0. In a version 2 file, color 20 falls in
        // the group up to 22, becomes 5 and then 110 by the table.
        Neu_ConvertOldColor(&r.color);
        // A kind above CSYS_SPH is stored as rectangular instead of rejecting the record.
        r.kind = CsysKind(r.kind);
        Neu_NextLine();
        Neu_ReadString(r.title, sizeof r.title);
        Neu_NextLine();
        for (double& v : r.origin) Neu_ReadReal(&v);
        Neu_NextLine();
        for (double& v : r.angles) Neu_ReadReal(&v);
        // The built-in systems 0 to 2 have no record; a system cannot be defined in itself.
        if (id >= 3 && id <= ID_MAX && r.refCsys != id && !Neu_MustSkipRecord(offsetOk, DBT_CSYS, SET_MAIN, id)) {
            // A record with a damaged field also returns true here, though it is not written, so
            // false means the database write failed.
            if (!Neu_StoreRecord(DBT_CSYS, SET_MAIN, id, &r)) return false;
            ++count;
        }
        // Loads the line after the angles, so that Neu_AtBlockEnd tests either the closing marker
        // or the next record's first line.
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_CSYS);
    return true;
}

bool Neu_ReadOldCoordSystems()
{
    int32_t count = 0;
    do {
        CsysRecord r;
        // This layout carries no color, layer or title, so those keep what Ent_InitRecord set.
        Ent_InitRecord(DBT_CSYS, &r);
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(true, &id);
        Neu_ReadId(true, &r.refCsys);
        Neu_ReadByte(&r.kind);
        r.kind = CsysKind(r.kind);
        Neu_NextLine();
        for (double& v : r.origin) Neu_ReadReal(&v);
        Neu_NextLine();
        for (double& v : r.angles) Neu_ReadReal(&v);
        // Three lines read over (binary: three lines of three reals each).
        for (int i = 0; i < 3; ++i) {
            Neu_NextLine();
            // The binary form has no lines to pass over, so the nine reals (72 bytes) must be read
            // to reach the next record.
            if (Neu_ReadState()->binary)
                for (int k = 0; k < 3; ++k) {
                    double skip = 0;
                    Neu_ReadReal(&skip);
                }
        }
        if (id >= 3 && id <= ID_MAX && r.refCsys != id && !Neu_MustSkipRecord(offsetOk, DBT_CSYS, SET_MAIN, id)) {
            if (!Neu_StoreRecord(DBT_CSYS, SET_MAIN, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_CSYS);
    return true;
}

void Neu_WriteCoordSystems()
{
    int32_t count = 0;
    Neu_BeginBlock(405);
    // Starting after 2 leaves out the built-in systems.
    for (int32_t id = Neu_NextWriteId(DBT_CSYS, 2); id != 0; id = Neu_NextWriteId(DBT_CSYS, id)) {
        CsysRecord r;
        int32_t rid = id;
        if (!Db_Read(rid, &r)) continue;
        // Neu_WriteString measures the text with strlen, so the title must end inside its array.
        r.title[sizeof r.title - 1] = '\0';
        Neu_WriteId(id);
        Neu_WriteId(r.refCsys);
        Neu_WriteByte(r.kind);
        Neu_WriteShort(r.color);
        Neu_WriteId(r.layer);
        Neu_EndLine();
        Neu_WriteString(r.title);
        Neu_EndLine();
        for (double v : r.origin) Neu_WriteReal(v);
        Neu_EndLine();
        for (double v : r.angles) Neu_WriteReal(v);
        Neu_EndLine();
        ++count;
    }
    Neu_EndBlock();
}

bool Neu_ReadLayers()
{
    int32_t count = 0;
    do {
        LayerRecord r;
        std::memset(&r, 0, sizeof r);
        int32_t id = 0;
        // With false, the offset shifts every positive ID, 1 and 2 included, unlike for coordinate
        // systems.
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadUShort(&r.color);
        Neu_ConvertOldColor(&r.color);
        Neu_NextLine();
        Neu_ReadString(r.title, sizeof r.title);
        if (id >= 1 && id <= ID_MAX && !Neu_MustSkipRecord(offsetOk, DBT_LAYER, SET_MAIN, id)) {
            if (!Neu_StoreRecord(DBT_LAYER, SET_MAIN, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_LAYER);
    return true;
}

void Neu_WriteLayers()
{
    const NeutralWriteContext* w = Neu_WriteState();
    // For a group-only write or a target version below 4.41, not even an empty block is written.
    if (w->groupOnly || !Neu_WriteFrom(4.41)) return;
    Neu_BeginBlock(413);
    for (int32_t id = Neu_NextWriteId(DBT_LAYER, 0); id != 0; id = Neu_NextWriteId(DBT_LAYER, id)) {
        LayerRecord r;
        int32_t rid = id;
        if (!Db_Read(rid, &r)) continue;
        r.title[sizeof r.title - 1] = '\0';
        Neu_WriteId(id);
        Neu_WriteShort(r.color);
        Neu_EndLine();
        Neu_WriteString(r.title);
        Neu_EndLine();
    }
    Neu_EndBlock();
}

namespace {
// Stores a variable under the ID its name gives; a name that is no variable name is left out.
bool StoreVariable(VariableRecord* r, int32_t* count)
{
    char name[VARIABLE_NAME_CHARS];
    std::memcpy(name, r->name, sizeof name);
    name[sizeof name - 1] = '\0';
    // Returning true without raising the count drops this variable and lets the read go on.
    if (std::strchr(name, ' ') != nullptr || std::strchr(name, '\t') != nullptr) return true;
    int32_t id = 0;
    if (name[0] == '\0' || !Expr_VariableId(name, &id)) return true;
    // The ID comes from the name, not the file, so neither the ID offset nor Neu_MustSkipRecord
    // applies.
    if (!Neu_StoreRecord(DBT_VARIABLE, SET_MAIN, id, r)) return false;
    ++*count;
    return true;
}
}  // namespace

bool Neu_ReadVariables()
{
    int32_t count = 0;
    do {
        VariableRecord r;
        Ent_InitRecord(DBT_VARIABLE, &r);
        int32_t skip = 0;
        // The value is not used, but it must be read to keep the place in the binary form;
        // Neu_WriteVariables writes 1 here.
        Neu_ReadInt(&skip);
        Neu_NextLine();
        Neu_ReadString(r.name, sizeof r.name);
        Neu_NextLine();
        Neu_ReadString(r.definition, sizeof r.definition);
        Neu_NextLine();
        Neu_ReadReal(&r.value);
        if (!StoreVariable(&r, &count)) return false;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_VARIABLE);
    return true;
}

bool Neu_ReadOldVariables()
{
    int32_t count = 0;
    for (int32_t i = 0; i < 26; ++i) {
        // Five values stand on a line: new lines start at i = 5, 10, 15, 20 and 25, the last
        // holding only Z.
        if (i > 0 && i % 5 == 0) Neu_NextLine();
        VariableRecord r;
        Ent_InitRecord(DBT_VARIABLE, &r);
        Neu_ReadReal(&r.value);
        r.name[0] = static_cast<char>('A' + i);
        r.name[1] = '\0';
        // The definition gets six significant digits, while value keeps the full number:
        // 3.14159265 gives "3.14159".
        std::snprintf(r.definition, sizeof r.definition, "%g", r.value);
        if (!StoreVariable(&r, &count)) return false;
    }
    // The loop runs a fixed 26 times without testing for the block's end, so the closing -1 must
    // still be consumed here.
    Neu_FinishBlock();
    Neu_ReportTranslated(count, DBT_VARIABLE);
    return true;
}

void Neu_WriteVariables()
{
    if (Neu_WriteState()->groupOnly) return;
    Neu_BeginBlock(410);
    for (int32_t id = Neu_NextWriteId(DBT_VARIABLE, 0); id != 0; id = Neu_NextWriteId(DBT_VARIABLE, id)) {
        VariableRecord r;
        int32_t rid = id;
        if (!Db_Read(rid, &r)) continue;
        r.name[sizeof r.name - 1] = '\0';
        r.definition[sizeof r.definition - 1] = '\0';
        Neu_WriteInt(1);
        Neu_EndLine();
        Neu_WriteString(r.name);
        Neu_EndLine();
        Neu_WriteString(r.definition);
        Neu_EndLine();
        // In the text form a value that is not finite goes out as 0 and is counted in the write
        // state.
        Neu_WriteReal(r.value);
        Neu_EndLine();
    }
    Neu_EndBlock();
}
