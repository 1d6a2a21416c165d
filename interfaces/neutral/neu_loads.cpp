// Neutral-file blocks of load sets (507, before 5.0 407, oldest 7): the load-set options, the
// loads on nodes and elements, the loads on geometry and the temperatures, with the one-load
// staging form of the layouts before 5.0.
#include <cstring>
#include <initializer_list>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "core/group_codes.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neu_loads.h"
#include "interfaces/neutral/neu_messages.h"

namespace {

constexpr int32_t MSG_BAD_TEMPERATURE_RANGE = 24736;
constexpr int32_t PROG_LIST_LINK = 33;  // the link that reads load targets as element faces

// The curves and surfaces under radiation loads that the list-reading link wants as element
// edges and faces (block 617), gathered while the loads on geometry are written.
std::set<int32_t> g_targetCurves;
// Both sets collect over all load sets of one write. Being sets, they name a curve or surface once
// in ascending order, however many loads lie on it.
std::set<int32_t> g_targetSurfaces;

// Stores a load at the first free record ID of the set at or after *next.
bool StoreNext(int32_t type, int32_t set, int32_t* next, const void* record)
{
    // Since *next moves past each stored record, the search does not start over from 1 for every
    // load. The caller keeps one counter per load set.
    const int32_t id = Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, set, *next < 1 ? 1 : *next, 1);
    // Without a free ID the load is not stored, yet the result stays true; a false result comes
    // only from a failed store.
    if (!Neu_ValidId(id)) return true;
    *next = id + 1;
    return Neu_StoreRecord(type, set, id, record);
}

// ---- the load-set options by number ----
double& RealOption(LoadSetRecord* r, int32_t k) { return (&r->stefanBoltzmann)[k - 1]; }
// Options are addressed by their distance from the first field, so the fields must stay adjacent
// and in this order in LoadSetRecord. Option 1 is conductivityFunction and option 5 lies four
// integers further. Number 0 stands for a field outside that run.
int32_t& IntOption(LoadSetRecord* r, int32_t k) { return k == 0 ? r->psdFunction : (&r->conductivityFunction)[k - 1]; }
// The same addressing for bytes: 1 to 18 count from freeConvAlternate, and 19 names a field apart
// from them.
uint8_t& ByteOption(LoadSetRecord* r, int32_t k)
{
    return k == 19 ? r->psdInterpolation : (&r->freeConvAlternate)[k - 1];
}

// O_FLAG and O_BYTE reach the same bytes through ByteOption and differ in how the file holds them,
// as a flag or as a small number.
enum : char { O_REAL = 'R', O_INT = 'I', O_FLAG = 'B', O_BYTE = 'b', O_ID = 'D' };
// A run covers count options of one kind starting at number first, so {0, O_REAL, 25, 6} stands
// for the real options 25 to 30. The run is present from version from on, where 0 means whenever
// its line is.
struct OptionRun {
    double from;
    char kind;
    int8_t first;
    int8_t count;
};
// Runs not given in the table are zero-filled, which supplies the closing count of 0. A line with
// all four runs is ended by the size of the array instead.
struct OptionLine {
    double from;
    OptionRun runs[4];  // ends at a run of count 0
};
// Lines 8 to 21 of the load-set head.
const OptionLine OPTION_LINES[] = {
    {4.3, {{0, O_REAL, 1, 3}, {5.0, O_ID, 0, 1}}},
    {4.3, {{0, O_REAL, 4, 2}, {0, O_REAL, 7, 1}, {0, O_REAL, 6, 1}}},
    {4.3, {{0, O_REAL, 8, 4}}},
    {4.3, {{0, O_INT, 1, 2}, {0, O_INT, 4, 1}}},
    {4.3, {{0, O_FLAG, 1, 3}}},
    {4.4, {{0, O_REAL, 12, 4}}},
    {4.4, {{0, O_REAL, 16, 3}}},
    {4.4, {{0, O_REAL, 19, 6}}},
    {4.4, {{0, O_REAL, 25, 6}, {6.0, O_REAL, 31, 3}}},
    {4.4, {{0, O_INT, 5, 9}}},
    {4.4, {{0, O_INT, 14, 8}}},
    {4.4, {{0, O_INT, 22, 5}, {4.41, O_INT, 0, 1}, {6.0, O_INT, 27, 1}}},
    {4.4, {{0, O_BYTE, 4, 1}, {0, O_FLAG, 5, 6}}},
    {4.4, {{0, O_BYTE, 11, 5}, {6.0, O_FLAG, 16, 1}, {6.0, O_BYTE, 17, 2}, {7.0, O_BYTE, 19, 1}}},
};

// Reading and writing go through the same table and this one function, so the order of the options
// cannot differ between the two directions.
void OptionField(bool write, char kind, int32_t k, LoadSetRecord* r)
{
    switch (kind) {
    case O_REAL:
        if (write) Neu_WriteReal(RealOption(r, k));
        else Neu_ReadReal(&RealOption(r, k));
        break;
    case O_INT:
        if (write) Neu_WriteInt(IntOption(r, k));
        else Neu_ReadInt(&IntOption(r, k));
        break;
    case O_FLAG:
        if (write) Neu_WriteBool(ByteOption(r, k));
        else Neu_ReadBool(&ByteOption(r, k));
        break;
    case O_BYTE:
        if (write) {
            Neu_WriteSmallInt(ByteOption(r, k));
        } else {
            // The file value is signed and the field is not: -1 in the file is held as 255.
            int8_t v = 0;
            Neu_ReadSmallInt(&v);
            ByteOption(r, k) = static_cast<uint8_t>(v);
        }
        break;
    // The number k plays no part here, since the table holds a single ID option.
    case O_ID:
        if (write) Neu_WriteId(r->enclosureAmbient);
        else Neu_ReadId(false, &r->enclosureAmbient);
        break;
    default: break;
    }
}

// Lines 2 to 21 of the head (the ID line is the caller's), in either direction.
void RunHead(bool write, double version, LoadSetRecord* r)
{
    // The small tolerance lets a version such as 4.41 pass its own test even if it is held with a
    // rounding error.
    auto from = [version](double v) { return version >= v - 1e-6; };
    // One call between two lines serves both directions: the writer closes the line it has filled,
    // the reader moves on to the next one.
    auto nextLine = [write]() {
        if (write) Neu_EndLine();
        else Neu_NextLine();
    };
    // This first call leaves the caller's ID line. The last line of the head stays open in return,
    // so Neu_WriteLoadSets ends it after the call, while the readers step on by themselves.
    nextLine();
    if (write) Neu_WriteString(r->title);
    else Neu_ReadString(r->title, sizeof r->title);
    nextLine();
    if (write) {
        Neu_WriteId(r->carriedEntity);
        Neu_WriteReal(r->defaultTemperature);
        Neu_WriteBool(r->thermalBodyLoad);
        Neu_WriteBool(r->accelBodyLoad);
        Neu_WriteBool(r->velocityBodyLoad);
    } else {
        Neu_ReadId(true, &r->carriedEntity);
        Neu_ReadReal(&r->defaultTemperature);
        Neu_ReadBool(&r->thermalBodyLoad);
        Neu_ReadBool(&r->accelBodyLoad);
        Neu_ReadBool(&r->velocityBodyLoad);
    }
    for (double* v : {r->accel, r->rotAccel, r->rotCenter, r->rotVelocity}) {
        nextLine();
        for (int i = 0; i < 3; ++i) {
            if (write) Neu_WriteReal(v[i]);
            else Neu_ReadReal(&v[i]);
        }
    }
    for (const OptionLine& line : OPTION_LINES) {
        if (!from(line.from)) continue;
        nextLine();
        for (const OptionRun& run : line.runs) {
            if (run.count == 0) break;
            if (!from(run.from)) continue;
            for (int32_t i = 0; i < run.count; ++i) OptionField(write, run.kind, run.first + i, r);
        }
    }
    // The file holds this option from 7.0 on, so files from 6.0 up to 7.0 get 1 here. Earlier
    // files keep the value from Ent_InitRecord.
    if (!write && from(6.0) && !from(7.0)) r->psdInterpolation = 1;
}

bool IsNodalKind(int32_t kind)
{
    return (kind >= LOAD_FORCE && kind <= LOAD_ROT_ACCELERATION) ||
           (kind >= LOAD_NODAL_HEAT_FLUX && kind <= LOAD_NODE_LAST);
}
bool IsElementDirKind(int32_t kind)
{
    return kind == LOAD_DISTRIBUTED || kind == LOAD_PRESSURE ||
           (kind >= LOAD_ELEM_HEAT_FLUX && kind <= LOAD_ELEM_HEAT_GEN);
}

// Lines 1 to 7 of a load (507), after the entity ID; geometry: line 2 always three flags.
void RunLoadLines(bool write, bool geometry, LoadRecord* l)
{
    if (write) {
        Neu_WriteShort(l->kind);
        Neu_WriteShort(l->color);
        Neu_WriteId(l->layer);
        Neu_WriteId(l->csys);
        Neu_WriteInt(l->relationship);
        Neu_WriteBool(l->expanded);
        Neu_EndLine();
        if (geometry || IsNodalKind(l->kind)) {
            for (uint8_t d : l->dir) Neu_WriteBool(d);
        } else if (IsElementDirKind(l->kind)) {
            for (uint8_t d : l->dir) Neu_WriteSmallInt(d);
        }
        // The line is ended even if the kind wrote nothing on it, because the reader steps over it
        // for every kind.
        Neu_EndLine();
        for (double v : l->value) Neu_WriteReal(v);
        Neu_EndLine();
        for (int32_t f : l->function) Neu_WriteId(f);
        Neu_EndLine();
        for (uint8_t o : l->option) Neu_WriteSmallInt(o);
        Neu_WriteId(l->entity2);
        Neu_WriteId(l->entity3);
        Neu_EndLine();
        for (int32_t f : l->function2) Neu_WriteId(f);
        Neu_EndLine();
        for (double v : l->value2) Neu_WriteReal(v);
        Neu_EndLine();
        return;
    }
    int16_t kind = 0;
    Neu_ReadShort(&kind);
    l->kind = kind;
    Neu_ReadUShort(&l->color);
    // Colors are converted right after reading, here and in the other readers that take a color
    // from the file, so the records hold the converted number.
    Neu_ConvertOldColor(&l->color);
    Neu_ReadId(false, &l->layer);
    Neu_ReadId(true, &l->csys);
    Neu_ReadInt(&l->relationship);
    Neu_ReadBool(&l->expanded);
    Neu_NextLine();
    if (geometry || IsNodalKind(l->kind)) {
        for (uint8_t& d : l->dir) Neu_ReadBool(&d);
    } else if (IsElementDirKind(l->kind)) {
        // For element kinds these bytes are numbers and not on-off flags. They pass through a
        // signed value, as in OptionField.
        for (uint8_t& d : l->dir) {
            int8_t v = 0;
            Neu_ReadSmallInt(&v);
            d = static_cast<uint8_t>(v);
        }
    }
    Neu_NextLine();
    for (double& v : l->value) Neu_ReadReal(&v);
    Neu_NextLine();
    for (int32_t& f : l->function) Neu_ReadId(false, &f);
    Neu_NextLine();
    for (uint8_t& o : l->option) {
        int8_t v = 0;
        Neu_ReadSmallInt(&v);
        o = static_cast<uint8_t>(v);
    }
    Neu_ReadId(false, &l->entity2);
    Neu_ReadId(false, &l->entity3);
    Neu_NextLine();
    for (int32_t& f : l->function2) Neu_ReadId(false, &f);
    Neu_NextLine();
    for (double& v : l->value2) Neu_ReadReal(&v);
}

// Continues a load on geometry after the seven lines of RunLoadLines. The last line is left open:
// WriteGeometricLoads ends it, and the reader steps past it at the start of the next load.
void RunGeometryTail(bool write, GeometryLoadRecord* g)
{
    auto nextLine = [write]() {
        if (write) Neu_EndLine();
        else Neu_NextLine();
    };
    auto vec = [write](double* v) {
        for (int i = 0; i < 3; ++i) {
            if (write) Neu_WriteReal(v[i]);
            else Neu_ReadReal(&v[i]);
        }
    };
    // The method is a 32-bit field but a short in the file, hence the detour through s when
    // reading.
    auto code = [write](int32_t* c, int32_t* id) {
        if (write) {
            Neu_WriteShort(*c);
            Neu_WriteId(*id);
        } else {
            int16_t s = 0;
            Neu_ReadShort(&s);
            *c = s;
            Neu_ReadId(false, id);
        }
    };
    auto text = [write](char* t, int32_t size) {
        if (write) {
            // The terminator goes into the caller's record, so a text that fills its field loses
            // its last character.
            t[size - 1] = '\0';
            Neu_WriteString(t);
        } else {
            Neu_ReadString(t, size);
        }
    };
    // RunLoadLines has already ended its last line when writing but still stands on it when
    // reading, so the step is needed in one direction only.
    if (!write) Neu_NextLine();
    code(&g->dirMethod, &g->dirEntity);
    nextLine();
    vec(g->dirBase);
    nextLine();
    vec(g->dirVector);
    nextLine();
    code(&g->multMethod, &g->multFunction);
    nextLine();
    text(g->idVariable, sizeof g->idVariable);
    nextLine();
    text(g->equation, sizeof g->equation);
    for (double* c : g->corner) {
        nextLine();
        vec(c);
    }
    nextLine();
    for (double& v : g->cornerValue) {
        if (write) Neu_WriteReal(v);
        else Neu_ReadReal(&v);
    }
    nextLine();
    if (write) {
        Neu_WriteBool(g->midsideAdjust);
        // This is a field of the geometry record, separate from the expanded flag that
        // RunLoadLines handles in g->load. WriteGeometricLoads tests this one.
        Neu_WriteBool(g->expanded);
    } else {
        Neu_ReadBool(&g->midsideAdjust);
        Neu_ReadBool(&g->expanded);
    }
}

// Runs twice for each set, first for nodes and elements, then for geometry. With keep false the
// loads are read in full and not stored, so the input still ends up at the temperatures. Loads get
// new record IDs from 1, because the file names just their entity.
bool ReadStructuralLoads(int32_t set, bool keep, bool geometry)
{
    int32_t next = 1;
    while (true) {
        Neu_NextLine();
        int32_t entity = 0;
        Neu_ReadId(false, &entity);
        // A negative entity ends the list; 0 does not.
        if (entity < 0 || Neu_Exhausted()) {
            // The end line: its further fields are passed over with the line (binary: read).
            if (Neu_ReadState()->binary && !Neu_Exhausted()) {
                // The end line holds six integers and a flag. The first integer has gone into
                // entity, which leaves five and the flag.
                int32_t skip = 0;
                for (int i = 0; i < 5; ++i) Neu_ReadInt(&skip);
                uint8_t flag = 0;
                Neu_ReadBool(&flag);
            }
            return true;
        }
        if (geometry) {
            GeometryLoadRecord g;
            Ent_InitRecord(DBT_GEOM_LOAD, &g);
            g.load.entity = entity;
            RunLoadLines(false, true, &g.load);
            RunGeometryTail(false, &g);
            if (keep && !StoreNext(DBT_GEOM_LOAD, set, &next, &g)) return false;
        } else {
            LoadRecord l;
            Ent_InitRecord(DBT_LOAD, &l);
            l.entity = entity;
            RunLoadLines(false, false, &l);
            if (keep && !StoreNext(DBT_LOAD, set, &next, &l)) return false;
        }
    }
}

bool ReadTemperatures(int32_t set, bool keep)
{
    const bool v42 = Neu_ReadFrom(4.2);
    const bool v50 = Neu_ReadFrom(5.0);
    // Files up to and including 5.0 count as old here, so a 5.0 file reads the expanded flag and
    // still has its nodal phase replaced by -1.
    const bool oldPhase = Neu_ReadState()->fileVersion <= 5.0 + 1e-6;
    for (int32_t type : {DBT_NODAL_TEMP, DBT_ELEM_TEMP}) {
        while (true) {
            Neu_NextLine();
            TemperatureRecord t;
            Ent_InitRecord(type, &t);
            int32_t id = 0;
            const bool offsetOk = Neu_ReadId(false, &id);
            Neu_ReadUShort(&t.color);
            Neu_ConvertOldColor(&t.color);
            Neu_ReadId(false, &t.layer);
            Neu_ReadReal(&t.temperature);
            Neu_ReadReal(&t.phase);
            if (v42) Neu_ReadInt(&t.function);
            if (v50) Neu_ReadBool(&t.expanded);
            // The test follows the reads because the end line has the same fields as a
            // temperature; leaving earlier would strand the rest of them in a binary file.
            if (id < 1 || Neu_Exhausted()) break;
            if (oldPhase && type == DBT_NODAL_TEMP) t.phase = -1.0;
            // A temperature is stored under the ID of its node or element, so no free ID is sought
            // as for the loads.
            if (keep && !Neu_MustSkipRecord(offsetOk, type, set, id) && !Neu_StoreRecord(type, set, id, &t))
                return false;
        }
    }
    return true;
}

void WriteLoadEndLine()
{
    // The six integers stand in the places of entity, kind, color, layer, coordinate system and
    // relationship, and the flag in that of expanded. ReadStructuralLoads counts on exactly this
    // layout.
    for (int i = 0; i < 6; ++i) Neu_WriteInt(-1);
    Neu_WriteBool(0);
    Neu_EndLine();
}

// The group list that decides whether a load of the kind is written in a group-only write;
// GCAT_NONE for kinds that are always written.
int32_t LoadCategory(int32_t kind)
{
    if (IsNodalKind(kind)) return GCAT_NODAL_LOAD;
    if (IsElementDirKind(kind)) return GCAT_ELEM_LOAD;
    // From here on the kinds belong to loads on geometry, which are tested against lists of their
    // own.
    if (kind >= LOAD_POINT_FIRST && kind <= LOAD_POINT_LAST) return GCAT_POINT_LOAD;
    if (kind >= LOAD_CURVE_FIRST && kind <= LOAD_CURVE_LAST) return GCAT_CURVE_LOAD;
    if (kind >= LOAD_SURFACE_FIRST && kind <= LOAD_SURFACE_LAST) return GCAT_SURFACE_LOAD;
    return GCAT_NONE;
}

void WriteStructuralLoads(int32_t set)
{
    for (int32_t id = Db_NextId(0, DBT_LOAD, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(id);
         id = Db_NextId(0, DBT_LOAD, DB_SEEK_NEXT, set, id, 1)) {
        LoadRecord l;
        int32_t rid = id;
        if (!Db_Read(rid, &l, set)) continue;
        // The filter looks up the node or element that carries the load, not the load's record ID,
        // which does not go into the file at all.
        if (!Neu_GroupAllows(LoadCategory(l.kind), l.entity)) continue;
        Neu_WriteId(l.entity);
        RunLoadLines(true, false, &l);
    }
    // Written even for a set without loads, since the reader looks for an end line in each
    // section.
    WriteLoadEndLine();
}

void WriteGeometricLoads(int32_t set)
{
    // Without geometry in the file its loads are left out too, but the end line below still closes
    // the empty section.
    if (Neu_WriteState()->writeGeometry) {
        for (int32_t id = Db_NextId(0, DBT_GEOM_LOAD, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(id);
             id = Db_NextId(0, DBT_GEOM_LOAD, DB_SEEK_NEXT, set, id, 1)) {
            GeometryLoadRecord g;
            int32_t rid = id;
            if (!Db_Read(rid, &g, set)) continue;
            if (!Neu_GroupAllows(LoadCategory(g.load.kind), g.load.entity)) continue;
            // The entity is noted only after the group filter, so block 617 names no geometry
            // whose load was left out. The load must also have option[0] set and be marked as
            // expanded.
            if (Neu_WriteState()->programCode == PROG_LIST_LINK && g.load.option[0] != 0 && g.expanded != 0) {
                if (g.load.kind == LOAD_CURVE_RADIATION) g_targetCurves.insert(g.load.entity);
                if (g.load.kind == LOAD_SURFACE_RADIATION) g_targetSurfaces.insert(g.load.entity);
            }
            Neu_WriteId(g.load.entity);
            RunLoadLines(true, true, &g.load);
            RunGeometryTail(true, &g);
            Neu_EndLine();
        }
    }
    WriteLoadEndLine();
}

void WriteTemperatures(int32_t set)
{
    const bool v42 = Neu_WriteFrom(4.2);
    const bool v50 = Neu_WriteFrom(5.0);
    for (int32_t type : {DBT_NODAL_TEMP, DBT_ELEM_TEMP}) {
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(id);
             id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1)) {
            TemperatureRecord t;
            int32_t rid = id;
            // One record type serves two database types, so the type is passed explicitly here.
            if (!Db_ReadBytes(type, rid, &t, DB_ALL_RECORD, set)) continue;
            // The record ID is the node or element ID itself and can be looked up in the group
            // directly. Temperatures share the lists of nodal and element loads.
            if (!Neu_GroupAllows(type == DBT_NODAL_TEMP ? GCAT_NODAL_LOAD : GCAT_ELEM_LOAD, id)) continue;
            Neu_WriteId(id);
            Neu_WriteShort(t.color);
            Neu_WriteId(t.layer);
            Neu_WriteReal(t.temperature);
            Neu_WriteReal(t.phase);
            if (v42) Neu_WriteInt(t.function);
            if (v50) Neu_WriteBool(t.expanded);
            Neu_EndLine();
        }
        // The end line repeats the fields of a temperature line, including those that depend on
        // the version, so that ReadTemperatures can read it like any other.
        Neu_WriteId(-1);
        Neu_WriteShort(-1);
        Neu_WriteId(-1);
        Neu_WriteReal(0.0);
        Neu_WriteReal(0.0);
        if (v42) Neu_WriteInt(-1);
        if (v50) Neu_WriteBool(1);
        Neu_EndLine();
    }
}

// ---- loads of the layouts before 5.0 ----

bool ReadOldLoad(OldLoad* o)
{
    // Returns false at the end line with just its first value read; Neu_ReadLoadSets takes the
    // rest. The load is cleared first, so fields the version lacks are 0 when Neu_BuildLoadRecord
    // uses them.
    Neu_NextLine();
    *o = OldLoad{};
    Neu_ReadId(false, &o->entity);
    if (o->entity < 0 || Neu_Exhausted()) return false;
    Neu_ReadShort(&o->kind);
    Neu_ReadUShort(&o->color);
    Neu_ConvertOldColor(&o->color);
    Neu_ReadId(false, &o->layer);
    Neu_ReadId(true, &o->csys);
    if (Neu_ReadFrom(4.2)) Neu_ReadId(false, &o->function);
    Neu_NextLine();
    Neu_ReadReal(&o->a);
    Neu_ReadReal(&o->b);
    // Six lines follow, one per component with its flag and value: 0 to 2 for the first half of a
    // paired load and 3 to 5 for the second.
    for (int i = 0; i < 6; ++i) {
        Neu_NextLine();
        Neu_ReadSmallInt(&o->componentFlag[i]);
        Neu_ReadReal(&o->componentValue[i]);
    }
    if (Neu_ReadFrom(4.3)) {
        Neu_NextLine();
        Neu_ReadReal(&o->c);
        for (int32_t& d : o->d) Neu_ReadId(false, &d);
        Neu_NextLine();
        Neu_ReadBool(&o->e[0]);
        Neu_ReadBool(&o->e[1]);
        Neu_ReadInt(&o->f);
        // Version 4.4 lengthens the current line instead of adding one, so these fields must come
        // before the next step.
        if (Neu_ReadFrom(4.4)) {
            Neu_ReadInt(&o->g[0]);
            Neu_ReadInt(&o->g[1]);
            Neu_ReadBool(&o->h[0]);
            Neu_ReadBool(&o->h[1]);
        }
        Neu_NextLine();
        for (int32_t& j : o->j) Neu_ReadId(false, &j);
        Neu_NextLine();
        for (double& k : o->k) Neu_ReadReal(&k);
    }
    return true;
}

void WriteOldLoad(const OldLoad& o)
{
    // The fields, lines and version tests must match ReadOldLoad one for one. This function ends
    // each line itself, so loads can follow one another directly.
    Neu_WriteId(o.entity);
    Neu_WriteShort(o.kind);
    Neu_WriteShort(o.color);
    Neu_WriteId(o.layer);
    Neu_WriteId(o.csys);
    if (Neu_WriteFrom(4.2)) Neu_WriteId(o.function);
    Neu_EndLine();
    Neu_WriteReal(o.a);
    Neu_WriteReal(o.b);
    Neu_EndLine();
    for (int i = 0; i < 6; ++i) {
        Neu_WriteSmallInt(o.componentFlag[i]);
        Neu_WriteReal(o.componentValue[i]);
        Neu_EndLine();
    }
    if (Neu_WriteFrom(4.3)) {
        Neu_WriteReal(o.c);
        for (int32_t d : o.d) Neu_WriteId(d);
        Neu_EndLine();
        Neu_WriteBool(o.e[0]);
        Neu_WriteBool(o.e[1]);
        Neu_WriteInt(o.f);
        if (Neu_WriteFrom(4.4)) {
            Neu_WriteInt(o.g[0]);
            Neu_WriteInt(o.g[1]);
            Neu_WriteBool(o.h[0]);
            Neu_WriteBool(o.h[1]);
        }
        Neu_EndLine();
        for (int32_t j : o.j) Neu_WriteId(j);
        Neu_EndLine();
        for (double k : o.k) Neu_WriteReal(k);
        Neu_EndLine();
    }
}

bool StoreOldLoad(const OldLoad& o, int32_t set, bool keep, int32_t* next)
{
    LoadRecord first;
    LoadRecord second;
    bool both = false;
    // A kind without a counterpart and a set that is not kept both count as success, so the caller
    // reads on to the next load.
    if (!Neu_BuildLoadRecord(o, &first, &second, &both) || !keep) return true;
    const bool firstHas = LoadRec_AnyComponent(first);
    const bool secondHas = both && LoadRec_AnyComponent(second);
    // One old load can hold two new ones. If flags 0 and 4 are set, both records are stored; if
    // just flag 4 is set, the first record is empty and the second alone is stored.
    if (both && firstHas && secondHas) {
        return StoreNext(DBT_LOAD, set, next, &first) && StoreNext(DBT_LOAD, set, next, &second);
    }
    if (both && secondHas) return StoreNext(DBT_LOAD, set, next, &second);
    // With no component set in either half the first record is stored, so the load does not
    // vanish. Kinds with a single record end up here as well.
    return StoreNext(DBT_LOAD, set, next, &first);
}

}  // namespace

// The shared fields are filled first, then the kind decides where the rest goes. The second record
// is set only when *both becomes true, so callers must not look at it otherwise. On a false result
// the first record is just partly filled.
bool Neu_BuildLoadRecord(const OldLoad& o, LoadRecord* first, LoadRecord* second, bool* both)
{
    *both = false;
    Ent_InitRecord(DBT_LOAD, first);
    LoadRecord& l = *first;
    l.entity = o.entity;
    l.csys = o.csys;
    l.color = o.color;
    l.layer = o.layer;
    l.relationship = o.f;
    l.entity2 = o.g[0];
    l.entity3 = o.g[1];
    for (int i = 0; i < 3; ++i) {
        l.function2[i] = o.j[i];
        l.value2[i] = o.k[i];
    }
    l.function[0] = o.function;
    const double v1 = o.componentValue[0];
    switch (o.kind) {
    case 1:
    case 2:
    case 3:
    case 7: {
        // Indexed by the old kind, giving the new kind of components 0 to 2; the half with
        // components 3 to 5 is one higher. Old kind 7 gives 5 and 6, old kind 3 gives 7 and 8. The
        // unused entries are 0.
        static const int32_t FIRST[8] = {0, 1, 3, 7, 0, 0, 0, 5};
        *second = l;
        l.kind = FIRST[o.kind];
        second->kind = FIRST[o.kind] + 1;
        for (int i = 0; i < 3; ++i) {
            LoadRec_SetComponent(l, i, o.componentFlag[i] != 0);
            l.value[i] = o.componentValue[i];
            LoadRec_SetComponent(*second, i, o.componentFlag[i + 3] != 0);
            second->value[i] = o.componentValue[i + 3];
        }
        // The old layout has one such value and one function for all six components, so both
        // halves receive them.
        l.value[4] = second->value[4] = o.a;
        l.function[4] = second->function[4] = o.d[0];
        *both = true;
        return true;
    }
    case 5:
        l.kind = LOAD_NODAL_HEAT_GEN;
        l.value[0] = v1;
        return true;
    case 6:
        l.kind = LOAD_NODAL_HEAT_FLUX;
        l.value[0] = v1;
        return true;
    case 8:
        l.kind = LOAD_NONLINEAR_FORCE;
        // For this kind the first three flags are numbers, not switches, and are passed on by
        // value.
        for (int i = 0; i < 3; ++i) LoadRec_SetNodeDof(l, i, static_cast<uint8_t>(o.componentFlag[i]));
        l.option[0] = o.h[0];
        l.option[1] = o.h[1];
        l.value[0] = v1;
        l.value[1] = o.b;
        return true;
    case 10:
        l.kind = LOAD_DISTRIBUTED;
        // Here the first component's flag holds a direction code; for pressure, heat flux,
        // convection and radiation it holds the face.
        LoadRec_SetDirCode(l, static_cast<uint8_t>(o.componentFlag[0]));
        l.value[0] = v1;
        l.value[1] = o.c;
        l.value[4] = o.a;
        return true;
    case 11:
        l.kind = LOAD_PRESSURE;
        LoadRec_SetFace(l, static_cast<uint8_t>(o.componentFlag[0]));
        l.value[0] = v1;
        l.value[4] = o.a;
        return true;
    case 13:
        l.kind = LOAD_ELEM_HEAT_GEN;
        l.value[0] = v1;
        return true;
    case 14:
        l.kind = LOAD_ELEM_HEAT_FLUX;
        LoadRec_SetFace(l, static_cast<uint8_t>(o.componentFlag[0]));
        l.value[0] = v1;
        l.value[1] = o.c;
        // The old fields do not map in order: c goes to value 1 and b to value 2.
        // Neu_ToOldLoadLayout has to mirror each such assignment.
        l.value[2] = o.b;
        l.function[1] = o.d[1];
        return true;
    case 15:
    case 16:
        l.kind = o.kind == 15 ? LOAD_CONVECTION : LOAD_RADIATION;
        LoadRec_SetFace(l, static_cast<uint8_t>(o.componentFlag[0]));
        l.value[0] = v1;
        l.value[1] = o.c;
        l.value[2] = o.b;
        l.value[3] = o.a;
        // The first d goes to function 2 for convection and radiation alike; radiation adds two
        // more functions below, taken from the second and third d.
        l.function[2] = o.d[0];
        l.option[1] = o.e[0];
        l.option[2] = o.e[1];
        if (o.kind == 16) {
            l.function[1] = o.d[1];
            l.function[3] = o.d[2];
        }
        return true;
    default: return false;
    }
}

// The reverse of Neu_BuildLoadRecord, for one record at a time. A pair that was split on reading
// is not joined again but leaves as two old loads, each with the other half empty. False means
// that the old layout has no such kind, and the writer then leaves the load out.
bool Neu_ToOldLoadLayout(OldLoad* o, const LoadRecord& l)
{
    *o = OldLoad{};
    o->entity = l.entity;
    o->color = l.color;
    o->layer = l.layer;
    o->csys = l.csys;
    o->function = l.function[0];
    o->f = l.relationship;
    o->g[0] = l.entity2;
    o->g[1] = l.entity3;
    for (int i = 0; i < 3; ++i) {
        o->j[i] = l.function2[i];
        o->k[i] = l.value2[i];
    }
    switch (l.kind) {
    case LOAD_FORCE:
    case LOAD_MOMENT:
    case LOAD_DISPLACEMENT:
    case LOAD_ROTATION:
    case LOAD_VELOCITY:
    case LOAD_ROT_VELOCITY:
    case LOAD_ACCELERATION:
    case LOAD_ROT_ACCELERATION: {
        // Two new kinds share one old kind: 5 and 6 both become 7. The table reverses the one in
        // Neu_BuildLoadRecord and relies on these constants running from 1 to 8.
        static const int16_t OLD[9] = {0, 1, 1, 2, 2, 7, 7, 3, 3};
        o->kind = OLD[l.kind];
        // Odd kinds are the first half of a pair and even ones the second. Kind 4 becomes old kind
        // 2 with its values in components 3 to 5.
        const int base = (l.kind % 2 == 1) ? 0 : 3;
        for (int i = 0; i < 3; ++i) {
            o->componentFlag[base + i] = static_cast<int8_t>(LoadRec_ComponentOn(l, i));
            o->componentValue[base + i] = l.value[i];
        }
        o->a = l.value[4];
        o->d[0] = l.function[4];
        return true;
    }
    case LOAD_NODAL_HEAT_FLUX:
    case LOAD_NODAL_HEAT_GEN:
    case LOAD_ELEM_HEAT_GEN:
        o->kind = l.kind == LOAD_NODAL_HEAT_FLUX ? 6 : l.kind == LOAD_NODAL_HEAT_GEN ? 5 : 13;
        o->componentValue[0] = l.value[0];
        return true;
    case LOAD_NONLINEAR_FORCE:
        o->kind = 8;
        for (int i = 0; i < 3; ++i) o->componentFlag[i] = static_cast<int8_t>(LoadRec_NodeDof(l, i));
        o->h[0] = l.option[0];
        o->h[1] = l.option[1];
        o->componentValue[0] = l.value[0];
        o->b = l.value[1];
        return true;
    case LOAD_DISTRIBUTED:
    case LOAD_PRESSURE:
        o->kind = l.kind == LOAD_DISTRIBUTED ? 10 : 11;
        o->componentFlag[0] = static_cast<int8_t>(l.kind == LOAD_DISTRIBUTED ? LoadRec_DirCode(l) : LoadRec_Face(l));
        o->componentValue[0] = l.value[0];
        // Pressure leaves c at 0, matching the read side, which takes no second value for it.
        if (l.kind == LOAD_DISTRIBUTED) o->c = l.value[1];
        o->a = l.value[4];
        return true;
    case LOAD_ELEM_HEAT_FLUX:
        o->kind = 14;
        o->componentFlag[0] = static_cast<int8_t>(LoadRec_Face(l));
        o->componentValue[0] = l.value[0];
        o->c = l.value[1];
        o->b = l.value[2];
        o->d[1] = l.function[1];
        return true;
    case LOAD_CONVECTION:
    case LOAD_RADIATION:
        o->kind = l.kind == LOAD_CONVECTION ? 15 : 16;
        o->componentFlag[0] = static_cast<int8_t>(LoadRec_Face(l));
        o->componentValue[0] = l.value[0];
        o->c = l.value[1];
        o->b = l.value[2];
        o->a = l.value[3];
        o->d[0] = l.function[2];
        // Options 1 and 2 are the ones this layout has room for; option 0 is not carried over for
        // these kinds.
        o->e[0] = l.option[1];
        o->e[1] = l.option[2];
        if (l.kind == LOAD_RADIATION) {
            o->d[1] = l.function[1];
            o->d[2] = l.function[3];
        }
        return true;
    default: return false;
    }
}

bool Neu_ReadLoadSets(int32_t blockId)
{
    const double version = Neu_ReadState()->fileVersion;
    int32_t count = 0;
    do {
        LoadSetRecord s;
        Ent_InitRecord(DBT_LOAD_SET, &s);
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        RunHead(false, version, &s);
        // Decided once for the whole set. If the set is not kept, its loads and temperatures are
        // still read, because the next set can only be found behind them.
        const bool keep = Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_LOAD_SET, SET_MAIN, id);
        if (keep) {
            Neu_ReportEntity(MSG_READING_ENTITY, DBT_LOAD_SET, id);
            if (!Neu_StoreRecord(DBT_LOAD_SET, SET_MAIN, id, &s)) return false;
            ++count;
        }
        // The block number, not the file version, selects the layout of the loads. Head and
        // temperatures are shared by both layouts and look at the version themselves.
        if (blockId == 407) {
            // One counter runs through the whole set, so the two halves of a split load normally
            // get neighboring IDs.
            int32_t next = 1;
            OldLoad o;
            while (ReadOldLoad(&o))
                if (!StoreOldLoad(o, id, keep, &next)) return false;
            if (Neu_ReadState()->binary && !Neu_Exhausted()) {
                int32_t skip = 0;  // the rest of the end line
                // The end line has six values from 4.2 on and five before, as the function came in
                // with 4.2. ReadOldLoad has used the first as its entity, which leaves five or
                // four.
                for (int i = 0; i < (Neu_ReadFrom(4.2) ? 5 : 4); ++i) Neu_ReadInt(&skip);
            }
        } else {
            if (!ReadStructuralLoads(id, keep, false)) return false;
            if (!ReadStructuralLoads(id, keep, true)) return false;
        }
        if (!ReadTemperatures(id, keep)) return false;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_LOAD_SET);
    return true;
}

namespace {
// Block 617: the element edges under each target curve, then the element faces on each target
// surface, each list opened by the geometry's ID and kind (0 curve, 1 surface).
void WriteLoadTargets()
{
    // The block appears only when there is something to list. It must wait until the block of load
    // sets has ended, since it is a block of its own.
    if (g_targetCurves.empty() && g_targetSurfaces.empty()) return;
    Neu_BeginBlock(617);
    for (int32_t kind = 0; kind < 2; ++kind) {
        const int32_t type = kind == 0 ? DBT_CURVE : DBT_SURFACE;
        for (int32_t id : kind == 0 ? g_targetCurves : g_targetSurfaces) {
            Neu_WriteId(id);
            Neu_WriteInt(kind);
            Neu_EndLine();
            std::vector<GeomFace> faces;
            IdList_GatherGeomFaces(type, id, false, true, true, false, false, &faces);
            for (const GeomFace& f : faces) {
                Neu_WriteId(f.element);
                Neu_WriteInt(f.face);
                Neu_EndLine();
            }
            // Two values of -1, as wide as an element and face line, close each list, even one
            // without faces.
            Neu_WriteInt(-1);
            Neu_WriteInt(-1);
            Neu_EndLine();
        }
    }
    Neu_EndBlock();
}
}  // namespace

void Neu_WriteLoadSets()
{
    // The sets outlive a single write, so they are emptied before the early return below can leave
    // the function, and again at the end.
    g_targetCurves.clear();
    g_targetSurfaces.clear();
    const bool current = Neu_WriteFrom(5.0);
    const double version = Neu_WriteState()->targetVersion;
    int32_t count = 0;
    // A group without loads gets no block at all.
    if (Neu_GroupOnly() && Neu_GroupListEmpty(GCAT_NODAL_LOAD) && Neu_GroupListEmpty(GCAT_ELEM_LOAD)) return;
    // From 5.0 on block 507 is written with separate sections for loads on geometry; an older
    // target gets block 407, which has no place for them.
    Neu_BeginBlock(current ? 507 : 407);
    for (int32_t id = Neu_NextWriteId(DBT_LOAD_SET, 0); id != 0; id = Neu_NextWriteId(DBT_LOAD_SET, id)) {
        LoadSetRecord s;
        int32_t rid = id;
        if (!Db_Read(rid, &s)) continue;
        // RunHead writes the title as a plain C string, so it needs a terminator even if the
        // stored field is full. The change affects this copy alone.
        s.title[sizeof s.title - 1] = '\0';
        Neu_WriteId(id);
        RunHead(true, version, &s);
        Neu_EndLine();
        if (current) {
            WriteStructuralLoads(id);
            WriteGeometricLoads(id);
        } else {
            for (int32_t l = Db_NextId(0, DBT_LOAD, DB_SEEK_AT_OR_AFTER, id, 1, 1); Neu_ValidId(l);
                 l = Db_NextId(0, DBT_LOAD, DB_SEEK_NEXT, id, l, 1)) {
                LoadRecord r;
                int32_t lid = l;
                OldLoad o;
                if (!Db_Read(lid, &r, id)) continue;
                if (!Neu_GroupAllows(LoadCategory(r.kind), r.entity)) continue;
                // Kinds that the old layout lacks are passed over without a message.
                if (Neu_ToOldLoadLayout(&o, r)) WriteOldLoad(o);
            }
            // As many values as the first line of an old load has: entity, kind, color, layer and
            // coordinate system, plus the function from 4.2 on.
            for (int i = 0; i < (Neu_WriteFrom(4.2) ? 6 : 5); ++i) Neu_WriteInt(-1);
            Neu_EndLine();
        }
        WriteTemperatures(id);
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_LOAD_SET);
    WriteLoadTargets();
    g_targetCurves.clear();
    g_targetSurfaces.clear();
}

bool Neu_ReadOldLoads()
{
    // The oldest layout is turned into OldLoad values and passed to StoreOldLoad, so both old
    // layouts share one conversion into records.
    int32_t count = 0;
    do {
        LoadSetRecord s;
        Ent_InitRecord(DBT_LOAD_SET, &s);
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_NextLine();
        Neu_ReadString(s.title, sizeof s.title);
        Neu_NextLine();
        int16_t n = 0;
        int16_t m = 0;
        Neu_ReadId(true, &s.carriedEntity);
        Neu_ReadShort(&n);
        Neu_ReadShort(&m);
        Neu_ReadReal(&s.defaultTemperature);
        Neu_ReadBool(&s.thermalBodyLoad);
        Neu_ReadBool(&s.accelBodyLoad);
        Neu_ReadBool(&s.velocityBodyLoad);
        for (double* v : {s.accel, s.rotAccel, s.rotCenter, s.rotVelocity}) {
            Neu_NextLine();
            for (int i = 0; i < 3; ++i) Neu_ReadReal(&v[i]);
        }
        const bool keep = Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_LOAD_SET, SET_MAIN, id);
        if (keep) {
            Neu_ReportEntity(MSG_READING_ENTITY, DBT_LOAD_SET, id);
            if (!Neu_StoreRecord(DBT_LOAD_SET, SET_MAIN, id, &s)) return false;
            ++count;
        }
        int32_t next = 1;
        // The number n is not counted down. It tells whether the list is present at all, and a
        // negative type ends it; m works the same way for the temperatures.
        while (n > 0) {
            Neu_NextLine();
            int16_t type = 0;
            OldLoad o{};
            Neu_ReadShort(&type);
            if (type < 0 || Neu_Exhausted()) break;
            Neu_ReadId(false, &o.entity);
            // Type 3 has a line form of its own: a face and a pressure instead of a coordinate
            // system and component. It becomes old kind 11, and the short between the two is read
            // just to get past it.
            if (type == 3) {
                int16_t dropped = 0;
                Neu_ReadSmallInt(&o.componentFlag[0]);
                Neu_ReadShort(&dropped);
                Neu_ReadReal(&o.componentValue[0]);
                Neu_ReadReal(&o.a);
                o.kind = 11;
            } else {
                int16_t comp = 0;
                double value = 0;
                Neu_ReadId(true, &o.csys);
                Neu_ReadShort(&comp);
                Neu_ReadReal(&value);
                Neu_ReadReal(&o.a);
                // The whole line has been read by now, so leaving the load out here keeps the
                // input in step.
                if (comp < 0 || comp > 5) continue;
                // Each line carries a single component, 0 to 5, so a force with x and y parts
                // arrives as two loads.
                o.componentFlag[comp] = 1;
                o.componentValue[comp] = value;
                // Types 0 and 1 become kind 1, type 4 becomes 2 and type 5 becomes 3. Type 2 has
                // no counterpart and is dropped; type 3 was handled above.
                static const int16_t KINDS[6] = {1, 1, 0, 0, 2, 3};
                if (type > 5 || KINDS[type] == 0) continue;
                o.kind = KINDS[type];
                if (o.csys != 0) {
                    double flags[3];
                    for (int half = 0; half < 2; ++half) {
                        Csys_NodeVectorToGlobal(o.csys, o.entity, o.componentValue + 3 * half);
                        // The flags are turned along with the values to find the global components
                        // that take part. In a system turned by 45 degrees about z, a flag on x
                        // becomes about 0.7 on x and y, so both are switched on. Each half of the
                        // six components is turned as a vector of its own.
                        for (int i = 0; i < 3; ++i) flags[i] = o.componentFlag[3 * half + i];
                        Csys_NodeVectorToGlobal(o.csys, o.entity, flags);
                        for (int i = 0; i < 3; ++i) o.componentFlag[3 * half + i] = flags[i] != 0.0 ? 1 : 0;
                    }
                }
            }
            // This layout has no color or layer for a load, so they come from a freshly
            // initialized record.
            LoadRecord defaults;
            Ent_InitRecord(DBT_LOAD, &defaults);
            o.color = defaults.color;
            o.layer = defaults.layer;
            if (!StoreOldLoad(o, id, keep, &next)) return false;
        }
        while (m > 0) {
            Neu_NextLine();
            int16_t kind = 0;
            int32_t from = 0;
            int32_t to = 0;
            int32_t step = 0;
            TemperatureRecord t;
            Neu_ReadShort(&kind);
            if (kind < 0 || Neu_Exhausted()) break;
            Neu_ReadId(false, &from);
            Neu_ReadId(false, &to);
            Neu_ReadInt(&step);
            const int32_t type = kind == 0 ? DBT_NODAL_TEMP : DBT_ELEM_TEMP;
            Ent_InitRecord(type, &t);
            // The record is filled once and then stored unchanged for each node or element in the
            // range.
            Neu_ReadReal(&t.temperature);
            Neu_ReadReal(&t.phase);
            // Placed after the last field of the line, so an unwanted set is still read to its
            // end; the range is not checked for it.
            if (!keep) continue;
            // A step of 0 or less, or a range outside the IDs, cannot be walked: refused with a line.
            if (step <= 0 || !Txt_ClipIdRange(&from, &to, step, 1, ID_MAX)) {
                Msg_Print(MSGF_ERROR, MSG_BAD_TEMPERATURE_RANGE, static_cast<long>(from), static_cast<long>(to),
                          static_cast<long>(step));
                continue;
            }
            // An end that is still 0 stands for a single ID: 12 to 0 covers just 12.
            if (to == 0) to = from;
            // The range is walked over the nodes or elements that exist (the old blocks of nodes and
            // elements come first), so that a wide range costs no more than the model holds.
            const int32_t entityType = kind == 0 ? DBT_NODE : DBT_ELEMENT;
            for (int32_t e = Db_NextId(0, entityType, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, 1);
                 Neu_ValidId(e) && e <= to; e = Db_NextId(0, entityType, DB_SEEK_NEXT, SET_MAIN, e, 1)) {
                // The walk visits existing IDs, not steps, so those between the steps are sorted
                // out here. From 10 with step 5, ID 15 is taken and 12 is passed over, as 2 is
                // left over.
                if ((static_cast<int64_t>(e) - from) % step != 0) continue;
                if (!Neu_StoreRecord(type, id, e, &t)) return false;
            }
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_LOAD_SET);
    return true;
}
