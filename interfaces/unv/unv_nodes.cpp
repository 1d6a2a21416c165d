// Datasets 2420 (coordinate systems) and 2411 (nodes) both ways. The model's global systems 0, 1
// and 2 have no records and the file has no label 0: the writer gives them free labels and names
// the reader recognises, and the reader also takes labels 1 and 2 at the origin without rotation
// for the global system of their kind. Nodes are global in the model and given in their definition
// system in the file; lengths go through unscaled both ways.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/records/csys_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/unv/unv_internal.h"

namespace {

void GlobalName(int32_t kind, char* out, int32_t size)
{
    char name[64] = "";
    Msg_LoadString(STR_GLOBAL_RECT + kind, name, sizeof name);
    const char* caption = Shell_Caption();
    std::snprintf(out, size, "%s %s", caption != nullptr ? caption : "", name);
}

char* CoordExp(double v) { return Txt_FormatExp(v, 25, 17); }

bool IsGlobalSystem(int32_t id) { return id >= 0 && id <= 2; }

// The file's label of a node's system, and the coordinates given in it: a model system or a
// global one transforms, a system the model does not hold leaves them global.
void ToFile(int32_t csys, double* x, double* y, double* z)
{
    if (IsGlobalSystem(csys) || Db_RecordExists(DBT_CSYS, SET_MAIN, csys)) Csys_PointFromGlobal(csys, x, y, z);
}

}  // namespace

void Unv_MapCsysRef(int32_t* label)
{
    const UnvReadContext* c = Unv_Context();
    if (*label >= 0 && *label <= 2) {
        *label = c->labelMap[*label];
        return;
    }
    for (int32_t p = 0; p < 3; ++p) {
        if (c->namedGlobal[p] != 0 && *label == c->namedGlobal[p]) {
            *label = p;
            return;
        }
    }
}

void Unv_ReadCoordSystems()
{
    UnvReadContext* c = Unv_Context();
    Unv_ReadLine();
    Unv_ReadLine();
    char globalNames[3][UNV_LINE_CHARS];
    for (int32_t p = 0; p < 3; ++p) GlobalName(p, globalNames[p], UNV_LINE_CHARS);
    long count = 0;
    for (;;) {
        CsysRecord rec;
        Ent_InitRecord(DBT_CSYS, &rec);
        if (!Unv_ReadRecord(10) || Unv_IsTail(c->line)) break;
        // A record is a line of three integers in 10 columns, its name, and four lines of three
        // reals in 25: a line lost, added or moved shows as a line of another layout, or as the
        // dataset's end inside a record, and ends the dataset there by name.
        const int64_t mark = Unv_NoNumberMark();
        const int32_t label = Unv_FieldInt(0, 0);
        bool whole = Unv_LineHasLayout(c->line, 10, 3) && label >= 1;
        const int32_t kind = Unv_FieldInt(1, 0);
        rec.color = Unv_MapColour(Unv_FieldInt(2, 0));
        whole = whole && Unv_ReadLine() && !Unv_IsTail(c->line);
        char name[41];
        std::snprintf(name, sizeof name, "%s", c->line);
        double m[4][3] = {};
        for (int32_t row = 0; row < 4 && whole; ++row) {
            whole = Unv_ReadRecord(25) && !Unv_IsTail(c->line) && Unv_LineHasLayout(c->line, 25, 3);
            for (int32_t col = 0; col < 3 && whole; ++col) m[row][col] = Unv_FieldReal(col, 0.0);
        }
        const bool noNumber = Unv_RecordHoldsNoNumber(mark);
        if (!whole) {
            if (noNumber) --c->noNumberRecords;  // the dataset is named, not the record
            Unv_BreakOffDataset(2420);
            break;
        }
        if (noNumber) continue;  // skipped and counted, never read with a value of 0
        Vec_AnglesFromRotation(m, &rec.angles[0], &rec.angles[1], &rec.angles[2]);
        for (int32_t i = 0; i < 3; ++i) rec.origin[i] = m[3][i];
        bool named = false;
        for (int32_t p = 0; p < 3 && !named; ++p) {
            if (std::strcmp(name, globalNames[p]) == 0) {
                c->namedGlobal[p] = label;
                named = true;
            }
        }
        if (named) continue;
        int32_t id = label;
        if (label <= 2) {
            bool plain = true;
            for (int32_t i = 0; i < 3; ++i) plain = plain && rec.angles[i] == 0.0 && rec.origin[i] == 0.0;
            if (plain && kind >= 0 && kind <= 2) {
                c->labelMap[label] = kind;
                continue;
            }
            id = Db_NextId(1, DBT_CSYS, DB_SEEK_AT_OR_BEFORE, SET_MAIN, UNV_MAX_ID, 1);
            if (id < 3) {
                c->goOn = 0;
                break;
            }
            c->labelMap[label] = id;
        } else if (label > UNV_MAX_ID) {
            continue;  // no model system can take this label
        }
        rec.kind = static_cast<uint8_t>(kind);
        std::snprintf(rec.title, sizeof rec.title, "%.25s", name);
        if (id == label && Unv_GivenBefore(DBT_CSYS, id) != UNV_GIVEN_FIRST) {
            CsysRecord was;
            if (!Db_Read(id, &was) || std::memcmp(&was, &rec, sizeof rec) != 0) Unv_CountGivenAgain(DBT_CSYS, id);
        }
        c->goOn = Db_Write(id, &rec) ? 1 : 0;
        if (!c->goOn) break;
        c->fileSystems.insert(label);
        ++count;
    }
    if (!c->goOn) return;
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_CSYS));
}

void Unv_ReadNodes()
{
    UnvReadContext* c = Unv_Context();
    long count = 0;
    NodeRecord templ;
    Ent_InitRecord(DBT_NODE, &templ);
    for (;;) {
        if (!Unv_ReadRecord(10) || Unv_IsTail(c->line)) break;
        // A record is a line of four integers in 10 columns and one of three reals in 25: a line
        // lost, added or swapped inside the dataset shows as a line of the other layout.
        const int64_t mark = Unv_NoNumberMark();
        const int32_t label = Unv_FieldInt(0, 0);
        if (!Unv_LineHasLayout(c->line, 10, 4) || label < 1) {
            Unv_RecordHoldsNoNumber(mark);
            Unv_BreakOffDataset(2411);
            break;
        }
        NodeRecord node = templ;
        int32_t def = Unv_FieldInt(1, 0), out = Unv_FieldInt(2, 0);
        const int32_t defLabel = def;
        Unv_MapCsysRef(&def);
        Unv_MapCsysRef(&out);
        node.defCsys = def;
        node.outCsys = out;
        node.color = Unv_MapColour(Unv_FieldInt(3, 0));
        if (!Unv_ReadRecord(25)) break;
        if (!Unv_LineHasLayout(c->line, 25, 3) || Unv_IsTail(c->line) || c->line[0] == '\0') {
            Unv_BreakOffDataset(2411);
            break;
        }
        double x = Unv_FieldReal(0, 0.0), y = Unv_FieldReal(1, 0.0), z = Unv_FieldReal(2, 0.0);
        if (Unv_RecordHoldsNoNumber(mark)) continue;
        // Coordinates are in the definition system when the file defined it or it is a global one.
        const bool defined = c->fileSystems.count(defLabel) != 0 || IsGlobalSystem(def);
        if (defined && def != 0) Csys_PointToGlobal(def, &x, &y, &z);
        node.x = x;
        node.y = y;
        node.z = z;
        if (label > UNV_MAX_ID) continue;
        if (Iface_IdMetBefore(&c->nodeLabels, label)) ++c->nodesAgain;
        c->goOn = Db_Write(label, &node) ? 1 : 0;
        if (!c->goOn) break;
        ++count;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_NODE));
}

void Unv_WriteCoordSystem(int32_t label, int32_t kind, uint16_t colour, const char* name, const double origin[3],
                          const double angles[3])
{
    OutFile_Printf("%10ld%10ld%10ld\n", static_cast<long>(label), static_cast<long>(kind),
                   static_cast<long>(Unv_FileColour(colour)));
    char title[80];
    // The global systems keep the names the reader knows them by, whatever label they were given.
    const UnvWriteOptions* o = Unv_Options();
    const bool global = label == o->globalLabel[0] || label == o->globalLabel[1] || label == o->globalLabel[2];
    if (label < 3 || global) std::snprintf(title, sizeof title, "%s", name);
    else Unv_EntityLabel(title, sizeof title, name, DBT_CSYS, label);
    OutFile_Printf("%s\n", title);
    double m[3][3];
    Vec_RotationFromAngles(angles[0], angles[1], angles[2], m);
    for (int32_t row = 0; row < 3; ++row)
        OutFile_Printf("%25s%25s%25s\n", CoordExp(m[row][0]), CoordExp(m[row][1]), CoordExp(m[row][2]));
    OutFile_Printf("%25s%25s%25s\n", CoordExp(origin[0]), CoordExp(origin[1]), CoordExp(origin[2]));
}

void Unv_WriteCoordSystems()
{
    UnvWriteOptions* o = Unv_Options();
    Unv_BeginDataset(2420);
    OutFile_Printf("%10i\n", o->partUid);
    OutFile_Printf("%s\n", o->partName);
    int32_t from = 3;
    for (int32_t p = 0; p < 3; ++p) {
        o->globalLabel[p] = Db_NextId(1, DBT_CSYS, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, 1);
        from = o->globalLabel[p] + 1;
    }
    const double zero[3] = {0.0, 0.0, 0.0};
    Unv_WriteCoordSystem(1, 0, 24, "CS1", zero, zero);
    for (int32_t p = 0; p < 3; ++p) {
        char name[UNV_LINE_CHARS];
        GlobalName(p, name, sizeof name);
        Unv_WriteCoordSystem(o->globalLabel[p], p, 124, name, zero, zero);
    }
    long count = 3;
    CsysRecord rec;
    int32_t id = 2;
    while (Db_ReadNext(&id, &rec)) {
        char title[27];
        std::snprintf(title, sizeof title, "%s", rec.title);
        Unv_WriteCoordSystem(id, rec.kind, rec.color, title, rec.origin, rec.angles);
        ++count;
    }
    Unv_EndDataset();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_CSYS));
}

int32_t Unv_FileCsysRef(int32_t csysId)
{
    if (IsGlobalSystem(csysId)) return Unv_Options()->globalLabel[csysId];
    return csysId;
}

void Unv_WriteNodes()
{
    Unv_BeginDataset(2411);
    long count = 0;
    static UnvOutBuffer out;
    for (DbBatchWalk<NodeRecord> walk; walk.Next();) {
        const int32_t id = walk.Id();
        const NodeRecord& n = walk.Record();
        double x = n.x, y = n.y, z = n.z;
        ToFile(n.defCsys, &x, &y, &z);
        char* p = Unv_PutInt(out.Reserve(UNV_LINE_CHARS), id, 10);
        p = Unv_PutInt(p, Unv_FileCsysRef(n.defCsys), 10);
        p = Unv_PutInt(p, Unv_FileCsysRef(n.outCsys), 10);
        p = Unv_PutInt(p, Unv_FileColour(n.color), 10);
        *p++ = '\n';
        for (double v : {x, y, z}) {
            char text[TXT_RING_CHARS];
            const int32_t length = Txt_FormatRealTo(v, 25, 17, text);
            for (int32_t pad = 25 - length; pad > 0; --pad) *p++ = ' ';
            std::memcpy(p, text, static_cast<size_t>(length));
            p += length;
        }
        *p++ = '\n';
        out.Commit(p);
        ++count;
    }
    out.Flush();
    Unv_EndDataset();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_NODE));
}
