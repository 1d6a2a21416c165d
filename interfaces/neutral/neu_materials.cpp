// Neutral-file blocks of materials (601, before 6.0 401, oldest 1) and functions (420), also
// for single library entries: a library material carries copies of the functions it names.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"

namespace {

// The type argument picks the kind of entity, so functions are looked up here as well as
// materials. A result of 0 means that no valid ID was found, and callers test for it before
// storing.
int32_t FirstFreeMaterial(int32_t type, int32_t from)
{
    // A start below 1 is raised to 1, which covers the first embedded function, searched for from
    // a lastCreated of 0.
    const int32_t id = Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, from < 1 ? 1 : from, 1);
    return Neu_ValidId(id) ? id : 0;
}

// ---- the field lists of the material layouts: one list drives the reader and the writer ----
enum : char { F_REAL = 'R', F_INT = 'I', F_FUNC = 'F', F_FLAG = 'f', F_EXTRA = 'X' };
// A stretch of neighbouring array elements of one kind: {F_REAL, 3, 3} stands for value[3],
// value[4] and value[5]. The kind selects the array, in RunField.
struct FieldRun {
    char kind;
    int16_t first;
    int16_t count;
};
// Runs left out of an initializer are zero, and their count of 0 ends the line. An entry that used
// all five runs would end with the array instead.
struct LayoutLine {
    double from;       // the line is present from this version
    FieldRun runs[5];  // ends at a run of count 0
};

// Lines 3 to 33 of the layout before 6.0 (line 18's version-5.0 fields stand on a line of their
// own here and are joined to it by JOIN_PREVIOUS).
constexpr double JOIN_PREVIOUS = -5.0;
// Entries stand in file order, not in version order: the 4.5 line sits between 4.4 lines and is
// simply left out for version 4.4. Since reader and writer both walk this table, moving or
// changing an entry alters both directions together.
const LayoutLine LAYOUT_401[] = {
    {0, {{F_REAL, 0, 3}}},
    {0, {{F_REAL, 3, 3}}},
    {0, {{F_REAL, 6, 3}}},
    {0, {{F_REAL, 9, 5}}},
    {0, {{F_REAL, 14, 5}}},
    {0, {{F_REAL, 19, 5}}},
    {0, {{F_REAL, 24, 5}}},
    {0, {{F_REAL, 29, 1}}},
    {0, {{F_REAL, 30, 5}}},
    {0, {{F_REAL, 35, 1}}},
    {0, {{F_REAL, 36, 5}}},
    {0, {{F_REAL, 41, 1}}},
    {0, {{F_REAL, 42, 5}}},
    {0, {{F_REAL, 47, 1}}},
    {0, {{F_REAL, 48, 4}}},
    {0, {{F_REAL, 52, 5}}},
    {JOIN_PREVIOUS, {{F_REAL, 57, 1}, {F_FLAG, 0, 1}}},
    {4.4, {{F_REAL, 58, 5}}},
    {4.4, {{F_REAL, 63, 5}}},
    {4.4, {{F_REAL, 68, 5}}},
    {4.4, {{F_REAL, 73, 5}}},
    {4.4, {{F_REAL, 78, 1}}},
    {4.4, {{F_REAL, 79, 5}}},
    {4.4, {{F_REAL, 84, 3}}},
    {4.5, {{F_REAL, 87, 3}, {F_INT, 10, 1}, {F_FUNC, 9, 1}}},
    {4.4, {{F_FUNC, 0, 5}}},
    {4.4, {{F_INT, 0, 3}, {F_FUNC, 5, 1}, {F_INT, 3, 2}}},
    {4.4, {{F_REAL, 90, 3}}},
    {4.4, {{F_REAL, 93, 5}}},
    {4.4, {{F_REAL, 98, 2}}},
    {4.4, {{F_INT, 5, 1}, {F_FUNC, 6, 3}}},
    {4.4, {{F_INT, 6, 4}}},
};
// The extra function IDs of the layout before 6.0 (from 4.2, when the record has them).
const int16_t EXTRA_401_RUNS[][2] = {{0, 3},  {3, 3},  {6, 3},  {9, 5},  {14, 5}, {19, 5}, {24, 5}, {29, 1},
                                     {30, 5}, {35, 1}, {36, 5}, {41, 1}, {42, 5}, {47, 1}, {48, 4}, {52, 5}};

// Moves one field between the current line and the record, in the direction given by write. Only
// F_EXTRA touches x. Extra functions pass through the ID calls, while the function slots of m pass
// through the integer calls.
void RunField(bool write, char kind, int32_t index, MaterialRecord* m, MaterialFunctionRecord* x)
{
    switch (kind) {
    case F_REAL:
        if (write) Neu_WriteReal(m->value[index]);
        else Neu_ReadReal(&m->value[index]);
        break;
    case F_INT:
        if (write) Neu_WriteInt(m->intSetting[index]);
        else Neu_ReadInt(&m->intSetting[index]);
        break;
    case F_FUNC:  // plain integers in this layout: no offset
        if (write) Neu_WriteInt(m->function[index]);
        else Neu_ReadInt(&m->function[index]);
        break;
    case F_FLAG:
        if (write) Neu_WriteBool(m->flag[index]);
        else Neu_ReadBool(&m->flag[index]);
        break;
    case F_EXTRA:
        if (write) Neu_WriteId(x->function[index]);
        else Neu_ReadId(false, &x->function[index]);
        break;
    default: break;
    }
}

// Lines 3 to 49 of the layout before 6.0, in either direction.
void Run401Lines(bool write, double version, bool extraFlag, MaterialRecord* m, MaterialFunctionRecord* x)
{
    // The writer enters with the title line still open and leaves with its last line open, so the
    // caller has to end that one. The reader enters with the title line current and stays on the
    // last line it read.
    for (const LayoutLine& line : LAYOUT_401) {
        // The exact comparison of doubles works because the table holds this very constant. From
        // version 5.0 on, value[57] and flag[0] follow value[52] to value[56] on the same line, so
        // no line change happens here.
        if (line.from == JOIN_PREVIOUS) {
            if (version < 5.0 - 1e-6) continue;
        } else {
            // The small tolerance keeps a version such as 4.4 from falling just below its own
            // limit through floating-point rounding. Entries with 0 are present in every version
            // handled here.
            if (version < line.from - 1e-6) continue;
            // A new line: the writer ends the previous one, the reader reads the next one.
            if (write) Neu_EndLine();
            else Neu_NextLine();
        }
        for (const FieldRun& run : line.runs) {
            if (run.count == 0) break;
            for (int32_t i = 0; i < run.count; ++i) RunField(write, run.kind, run.first + i, m, x);
        }
    }
    // The extra lines repeat the grouping of the first sixteen value lines, with one function ID
    // for each of the values 0 to 56. Reader and writer must agree on extraFlag, which travels on
    // the material's first line, or the following records would be read out of step.
    if (version >= 4.2 - 1e-6 && extraFlag) {
        for (const auto& run : EXTRA_401_RUNS) {
            if (write) Neu_EndLine();
            else Neu_NextLine();
            for (int32_t i = 0; i < run[1]; ++i) RunField(write, F_EXTRA, run[0] + i, m, x);
        }
    }
}

bool HasExtra(const MaterialFunctionRecord& x)
{
    // The 601 layout has no flag for extra functions, so the reader takes a record with at least
    // one non-zero slot as having them. With all slots zero, StoreNeutralMaterial removes the
    // stored extra record instead of writing an empty one.
    for (int32_t f : x.function)
        if (f != 0) return true;
    return false;
}

// Reads a count line's value as the 601 layout's fixed count that follows it (read and ignored).
void SkipCountLine()
{
    Neu_NextLine();
    int32_t ignored = 0;
    Neu_ReadInt(&ignored);
}

// Reads `count` values, ten a line, into dest (room entries); the excess is read and dropped.
void ReadTenALine(int32_t count, int32_t* dest, int32_t room, bool ids, int32_t reportType, int32_t reportId)
{
    for (int32_t i = 0; i < count; ++i) {
        // A new line is fetched before the values 0, 10, 20 and so on, so a count of 0 consumes no
        // line. When the input runs out, the remaining elements of dest keep the values they had.
        if (i % 10 == 0) {
            Neu_NextLine();
            if (Neu_Exhausted()) return;
        }
        int32_t v = 0;
        if (ids) Neu_ReadId(false, &v);
        else Neu_ReadInt(&v);
        // Excess values are still consumed so that the next block of fields starts on the right
        // line. The report comes once: with room 70 and count 80, index 70 reports and 71 to 79
        // are dropped silently.
        if (i < room) dest[i] = v;
        else if (i == room) Neu_ReportExcess(reportType, reportId);
    }
}

// ---- the ID map of embedded functions ----
struct FunctionMap {
    std::vector<int32_t> byNumber;  // file number - 1 -> model function ID (reader: new ID)
    // Starting point of the next search for a free function ID, so that it need not begin at 1
    // again for each embedded function.
    int32_t lastCreated = 0;
};

int32_t MapLookup(const FunctionMap& map, int32_t number)
{
    // A result of 0 means not mapped. That covers numbers outside the table as well as gaps inside
    // it, which resize filled with 0.
    return number >= 1 && number <= static_cast<int32_t>(map.byNumber.size()) ? map.byNumber[number - 1] : 0;
}

// Reads one function (its line 1 already read into id and type): title and points.
// library: points into the scratch point list; model: points and record into the model at id.
bool ReadFunctionBody(int32_t id, FunctionRecord* r, bool library)
{
    Neu_NextLine();
    Neu_ReadString(r->title, sizeof r->title);
    // Old points go first, or a function read again with fewer points would keep the surplus ones.
    // With library false and id 0 nothing is deleted or stored, but the lines are still consumed,
    // which lets callers skip a function. The function record itself is left to the caller to
    // store.
    if (library) Db_DeleteSet(DBT_POINT_LIST, 1);
    else if (Neu_ValidId(id)) Db_DeleteSet(DBT_FUNCTION_POINT, id);
    while (true) {
        Neu_NextLine();
        int32_t number = 0;
        FunctionPointRecord p{};
        Neu_ReadId(false, &number);
        Neu_ReadReal(&p.x);
        Neu_ReadReal(&p.y);
        // The test follows the reading of all three fields because the closing line has the same
        // form as a point: -1 and two zeros. A number of 0 ends the list too, and so does the end
        // of the input, which is not treated as a failure.
        if (number < 1 || Neu_Exhausted()) break;
        if (library) {
            PointListRecord q{};
            q.x = p.x;
            q.y = p.y;
            if (!Neu_StoreRecord(DBT_POINT_LIST, 1, number, &q)) return false;
        } else if (Neu_ValidId(id) && !Neu_StoreRecord(DBT_FUNCTION_POINT, id, number, &p)) {
            return false;
        }
    }
    return true;
}

void WriteNeutralFunction(int32_t numberInFile, int32_t id, const FunctionRecord& r)
{
    // The title is copied because the record is const, and its last byte is forced to zero so that
    // a title filling the whole array still ends as a string.
    char title[sizeof r.title];
    std::memcpy(title, r.title, sizeof title);
    title[sizeof title - 1] = '\0';
    Neu_WriteId(numberInFile);
    Neu_WriteShort(r.funcType);
    Neu_EndLine();
    Neu_WriteString(title);
    Neu_EndLine();
    for (int32_t p = Db_NextId(0, DBT_FUNCTION_POINT, DB_SEEK_AT_OR_AFTER, id, 1, 1); Neu_ValidId(p);
         p = Db_NextId(0, DBT_FUNCTION_POINT, DB_SEEK_NEXT, id, p, 1)) {
        FunctionPointRecord pt;
        int32_t pid = p;
        if (!Db_Read(pid, &pt, id)) continue;
        Neu_WriteInt(p);
        Neu_WriteReal(pt.x);
        Neu_WriteReal(pt.y);
        Neu_EndLine();
    }
    // Closes the point list for ReadFunctionBody, which stops at a number below 1. A function
    // without points consists of its two heading lines and this one.
    Neu_WriteInt(-1);
    Neu_WriteReal(0.0);
    Neu_WriteReal(0.0);
    Neu_EndLine();
}

// Reads the n embedded functions of a 601 record, each created at a new function ID.
bool ReadEmbeddedFunctions(int32_t n, FunctionMap* map)
{
    for (int32_t i = 0; i < n; ++i) {
        Neu_NextLine();
        // Input that ends early is accepted: the functions read so far stay in the model and in
        // the map, and the material is still processed.
        if (Neu_Exhausted()) return true;
        int32_t number = 0;
        int16_t type = 0;
        Neu_ReadInt(&number);
        Neu_ReadShort(&type);
        FunctionRecord f;
        Ent_InitRecord(DBT_FUNCTION, &f);
        f.funcType = type;
        // Each function is stored before the next search, so its ID is already taken when the
        // search starts again from lastCreated.
        const int32_t id = FirstFreeMaterial(DBT_FUNCTION, map->lastCreated);
        // The body has to be read even when no ID was found, because the next function starts only
        // after its closing line.
        if (!ReadFunctionBody(id, &f, false)) return false;
        if (id == 0) continue;
        if (!Neu_StoreRecord(DBT_FUNCTION, SET_MAIN, id, &f)) return false;
        map->lastCreated = id;
        // Numbers are small (1 to n); a number out of that range is not mapped.
        if (number >= 1 && number <= n) {
            // Numbers may come in any order. If 3 comes first, the table grows to {0, 0, id}, and
            // 1 and 2 stay unmapped until they are read. A number that appears twice ends up with
            // the later function.
            if (static_cast<int32_t>(map->byNumber.size()) < number)
                map->byNumber.resize(static_cast<size_t>(number), 0);
            map->byNumber[static_cast<size_t>(number) - 1] = id;
        }
    }
    return true;
}

void RemapFunctions(const FunctionMap& map, MaterialRecord* m, MaterialFunctionRecord* x)
{
    // Each slot is replaced at most once, so a new ID that happens to equal a file number is not
    // mapped again. With 1 mapped to 12 and 2 to 13, slots 2, 0, 5 become 13, 0, 5: empty and
    // unmapped slots keep their value.
    for (int32_t& f : m->function)
        if (f != 0 && MapLookup(map, f) != 0) f = MapLookup(map, f);
    for (int32_t& f : x->function)
        if (f != 0 && MapLookup(map, f) != 0) f = MapLookup(map, f);
}

bool StoreNeutralMaterial(int32_t id, MaterialRecord* m, const MaterialFunctionRecord& x, bool withExtra)
{
    // An ID of 0 asks for a free one. If there is none, the function returns true without storing,
    // since false is kept for a failed store, which makes the readers give up the block.
    if (id == 0) id = FirstFreeMaterial(DBT_MATERIAL, 1);
    if (!Neu_ValidId(id)) return true;
    if (!Neu_StoreRecord(DBT_MATERIAL, SET_MAIN, id, m)) return false;
    if (withExtra) return Neu_StoreRecord(DBT_MATERIAL_FUNCTIONS, SET_MAIN, id, &x);
    // A material read again without its extra functions loses the earlier ones.
    Db_Delete(DBT_MATERIAL_FUNCTIONS, id);
    return true;
}

}  // namespace

namespace {
// Writer map: model function ID -> number in the file, numbers in order of first reference.
struct WriterMap {
    std::vector<int32_t> ids;  // number - 1 -> model function ID
    // Returns the number already given to a function or appends it: IDs 40, 12, 40 give 1, 2, 1. A
    // function named by several slots is thus written once.
    int32_t Number(int32_t id)
    {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return static_cast<int32_t>(i) + 1;
        ids.push_back(id);
        return static_cast<int32_t>(ids.size());
    }
};
}  // namespace

bool Neu_ReadMaterials(MaterialRecord* material, MaterialFunctionRecord* extra, int32_t* fileId)
{
    NeutralReadContext* c = Neu_ReadState();
    // A non-null material selects the library mode: one record is handed back to the caller and
    // the material is not stored. Functions embedded in a 601 record are created in the model even
    // then, and the returned slots hold their new IDs.
    const bool library = material != nullptr;
    FunctionMap map;
    int32_t count = 0;
    do {
        MaterialRecord m;
        Ent_InitRecord(DBT_MATERIAL, &m);
        MaterialFunctionRecord x{};
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        int32_t second = 0;
        Neu_ReadInt(&second);
        bool withExtra = false;
        // The second field tells the layouts apart record by record: -601 marks the newer one,
        // while another value is already the colour of the older one, so it is kept below and not
        // read again.
        if (second == -601) {
            int32_t n = 0;
            Neu_ReadUShort(&m.color);
            Neu_ReadInt(&m.matlType);
            Neu_ReadInt(&m.librarySubType);
            Neu_ReadId(false, &m.layer);
            Neu_ReadInt(&n);
            Neu_NextLine();
            Neu_ReadString(m.title, sizeof m.title);
            SkipCountLine();
            Neu_NextLine();
            for (uint8_t& f : m.flag) Neu_ReadBool(&f);
            SkipCountLine();
            ReadTenALine(MATL_INT_SETTINGS, m.intSetting, MATL_INT_SETTINGS, false, DBT_MATERIAL, id);
            SkipCountLine();
            for (int32_t i = 0; i < MATL_VALUES; ++i) {
                if (i % 10 == 0) Neu_NextLine();
                Neu_ReadReal(&m.value[i]);
            }
            SkipCountLine();
            ReadTenALine(MATL_FUNCTION_SLOTS, m.function, MATL_FUNCTION_SLOTS, true, DBT_MATERIAL, id);
            Neu_NextLine();
            int32_t extraCount = 0;
            Neu_ReadInt(&extraCount);
            if (extraCount < 0) extraCount = 0;
            // Only full lines of ten are read. The counts that WriteOneMaterial writes, 60 and 70,
            // pass unchanged, and after 60 the last ten slots stay zero.
            ReadTenALine(extraCount / 10 * 10, x.function, 70, true, DBT_MATERIAL, id);
            withExtra = HasExtra(x);
            if (n > 0) {
                // The embedded functions stand behind the slots that name them, so the slots hold
                // file numbers until this point. Remapping must come after all n are read and
                // before the material is stored or returned.
                if (!ReadEmbeddedFunctions(n, &map)) return false;
                RemapFunctions(map, &m, &x);
            }
        } else {
            m.color = static_cast<uint16_t>(second);
            Neu_ReadInt(&m.matlType);
            Neu_ReadId(false, &m.layer);
            uint8_t flag = 0;
            // Before 4.2 the field does not exist, and the flag stays 0, so Run401Lines reads no
            // extra lines.
            if (Neu_ReadFrom(4.2)) Neu_ReadBool(&flag);
            Neu_NextLine();
            Neu_ReadString(m.title, sizeof m.title);
            Run401Lines(false, c->fileVersion, flag != 0, &m, &x);
            withExtra = flag != 0;
        }
        Neu_ConvertOldColor(&m.color);
        if (fileId != nullptr) *fileId = id;
        if (library) {
            *material = m;
            if (extra != nullptr) *extra = x;
            return true;
        }
        if (!Neu_MustSkipRecord(offsetOk, DBT_MATERIAL, SET_MAIN, id)) {
            if (!StoreNeutralMaterial(id, &m, x, withExtra)) return false;
            ++count;
        }
        // Steps to the first line of the next record, or to the end of the block, which the loop
        // condition then tests. The loop body therefore expects its first line to be current on
        // entry.
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_MATERIAL);
    return true;
}

bool Neu_ReadOldMaterials()
{
    int32_t count = 0;
    do {
        MaterialRecord m;
        Ent_InitRecord(DBT_MATERIAL, &m);
        // The record layout has no type field, so the type is set here, before
        // Matl_DeriveConstants works on the record.
        m.matlType = MATL_ISOTROPIC;
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadUShort(&m.color);
        Neu_ConvertOldColor(&m.color);
        Neu_NextLine();
        Neu_ReadString(m.title, sizeof m.title);
        Neu_NextLine();
        // The five reals of this line go to separate slots of the value array, in the order
        // listed.
        for (int32_t k : {0, 3, 6, 36, 42}) Neu_ReadReal(&m.value[k]);
        Neu_NextLine();
        double dropped = 0;
        // The file order differs from the slot order: 49, 50, 48, one value without a slot, then
        // 51. The fourth has to be read to reach the fifth.
        Neu_ReadReal(&m.value[49]);
        Neu_ReadReal(&m.value[50]);
        Neu_ReadReal(&m.value[48]);
        Neu_ReadReal(&dropped);
        Neu_ReadReal(&m.value[51]);
        Matl_DeriveConstants(&m);
        // Unlike in Neu_ReadMaterials, an ID of 0 is refused here if it is not valid, before the
        // search for a free ID in StoreNeutralMaterial could start.
        if (Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_MATERIAL, SET_MAIN, id)) {
            if (!StoreNeutralMaterial(id, &m, MaterialFunctionRecord{}, false)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_MATERIAL);
    return true;
}

namespace {
void WriteOneMaterial(int32_t id, MaterialRecord m, MaterialFunctionRecord x, bool hasExtra, bool library)
{
    // The records are passed by value, so ending the title and renumbering the functions below
    // leave the caller's data unchanged.
    m.title[sizeof m.title - 1] = '\0';
    const double version = Neu_WriteState()->targetVersion;
    if (!Neu_WriteFrom(6.0)) {
        Neu_WriteId(id);
        Neu_WriteShort(m.color);
        Neu_WriteInt(m.matlType);
        Neu_WriteId(m.layer);
        if (Neu_WriteFrom(4.2)) Neu_WriteBool(hasExtra ? 1 : 0);
        Neu_EndLine();
        Neu_WriteString(m.title);
        // The title line is left open on purpose, as Run401Lines ends the previous line before
        // each new one. The call after it ends the last line.
        Run401Lines(true, version, hasExtra, &m, &x);
        Neu_EndLine();
        return;
    }
    WriterMap map;
    // Only a library entry carries its functions along; a model material keeps its function IDs
    // and writes a count of 0. Numbering has to finish before the count is written. Slots 40, 0,
    // 12 with an extra slot 40 become 1, 0, 2 and 1, giving a count of 2.
    if (library) {
        for (int32_t& f : m.function)
            if (f != 0) f = map.Number(f);
        for (int32_t& f : x.function)
            if (f != 0) f = map.Number(f);
    }
    Neu_WriteId(id);
    Neu_WriteInt(-601);
    Neu_WriteShort(m.color);
    Neu_WriteInt(m.matlType);
    Neu_WriteInt(m.librarySubType);
    Neu_WriteId(m.layer);
    Neu_WriteInt(static_cast<int32_t>(map.ids.size()));
    Neu_EndLine();
    Neu_WriteString(m.title);
    Neu_EndLine();
    Neu_WriteInt(MATL_FLAGS);
    Neu_EndLine();
    for (uint8_t f : m.flag) Neu_WriteBool(f);
    Neu_EndLine();
    Neu_WriteInt(MATL_INT_SETTINGS);
    for (int32_t i = 0; i < MATL_INT_SETTINGS; ++i) {
        // At index 0 this ends the count line, which is why no separate call follows the count.
        // The same holds for the values, functions and extra functions below.
        if (i % 10 == 0) Neu_EndLine();
        Neu_WriteInt(m.intSetting[i]);
    }
    Neu_EndLine();
    Neu_WriteInt(MATL_VALUES);
    for (int32_t i = 0; i < MATL_VALUES; ++i) {
        if (i % 10 == 0) Neu_EndLine();
        Neu_WriteReal(m.value[i]);
    }
    Neu_EndLine();
    Neu_WriteInt(MATL_FUNCTION_SLOTS);
    for (int32_t i = 0; i < MATL_FUNCTION_SLOTS; ++i) {
        if (i % 10 == 0) Neu_EndLine();
        Neu_WriteId(m.function[i]);
    }
    Neu_EndLine();
    // Targets before 7.1 take 60 extra slots, so the slots 60 to 69 are not written for them. Both
    // counts are multiples of ten, as the reader takes only full lines.
    const int32_t extraCount = Neu_WriteFrom(7.1) ? 70 : 60;
    Neu_WriteInt(extraCount);
    for (int32_t i = 0; i < extraCount; ++i) {
        if (i % 10 == 0) Neu_EndLine();
        Neu_WriteId(x.function[i]);
    }
    Neu_EndLine();
    // Written in map order, so that the number on each function's first line is the one placed in
    // the slots above.
    for (size_t i = 0; i < map.ids.size(); ++i) {
        FunctionRecord f;
        int32_t fid = map.ids[i];
        if (!Db_Read(fid, &f)) {
            // A missing function still takes its number, with no points.
            Ent_InitRecord(DBT_FUNCTION, &f);
        }
        WriteNeutralFunction(static_cast<int32_t>(i) + 1, map.ids[i], f);
    }
}
}  // namespace

void Neu_WriteMaterials(const MaterialRecord* material, const MaterialFunctionRecord* extra)
{
    const int32_t block = Neu_WriteFrom(6.0) ? 601 : 401;
    Neu_BeginBlock(block);
    if (material != nullptr) {
        // Without extra functions a zeroed record stands in, while the separate hasExtra argument
        // still tells the older layout to leave out the extra lines.
        const MaterialFunctionRecord x = extra != nullptr ? *extra : MaterialFunctionRecord{};
        WriteOneMaterial(0, *material, x, extra != nullptr, true);
        Neu_EndBlock();
        return;
    }
    int32_t count = 0;
    for (int32_t id = Neu_NextWriteId(DBT_MATERIAL, 0); id != 0; id = Neu_NextWriteId(DBT_MATERIAL, id)) {
        MaterialRecord m;
        int32_t rid = id;
        if (!Db_Read(rid, &m)) continue;
        MaterialFunctionRecord x{};
        rid = id;
        const bool hasExtra = Db_Read(rid, &x);
        WriteOneMaterial(id, m, x, hasExtra, false);
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_MATERIAL);
}

// ---------------------------------------------------------------- functions

bool Neu_ReadFunctions(FunctionRecord* function)
{
    const bool library = function != nullptr;
    int32_t count = 0;
    do {
        FunctionRecord f;
        Ent_InitRecord(DBT_FUNCTION, &f);
        int32_t id = 0;
        int16_t type = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadShort(&type);
        f.funcType = type;
        if (library) {
            // In library mode the points go to set 1 of the scratch point list, replacing what was
            // there, and only the type and title come back in the record.
            if (!ReadFunctionBody(0, &f, true)) return false;
            *function = f;
            return true;
        }
        if (id == 0) id = FirstFreeMaterial(DBT_FUNCTION, 1);
        const bool keep = Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_FUNCTION, SET_MAIN, id);
        // A skipped function is read with ID 0, which moves past its lines without deleting the
        // points of a function already in the model. The ID must therefore be settled before the
        // body is read.
        if (!ReadFunctionBody(keep ? id : 0, &f, false)) return false;
        if (keep) {
            if (!Neu_StoreRecord(DBT_FUNCTION, SET_MAIN, id, &f)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_FUNCTION);
    return true;
}

void Neu_WriteFunctions(int32_t functionId)
{
    Neu_BeginBlock(420);
    // A positive ID writes that function alone, and an empty block if it cannot be read. Zero or a
    // negative value writes the functions that Neu_NextWriteId delivers, until it returns 0.
    if (functionId > 0) {
        FunctionRecord f;
        int32_t rid = functionId;
        if (Db_Read(rid, &f)) WriteNeutralFunction(functionId, functionId, f);
        Neu_EndBlock();
        return;
    }
    int32_t count = 0;
    for (int32_t id = Neu_NextWriteId(DBT_FUNCTION, 0); id != 0; id = Neu_NextWriteId(DBT_FUNCTION, id)) {
        FunctionRecord f;
        int32_t rid = id;
        if (!Db_Read(rid, &f)) continue;
        WriteNeutralFunction(id, id, f);
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_FUNCTION);
}
