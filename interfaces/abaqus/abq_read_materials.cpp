// *MATERIAL and its sub-keywords: one material record per definition, with the elastic, thermal,
// density, specific-heat, latent-heat and damping data; tables that vary with temperature become
// functions of temperature named in the material's function companion. Also the function
// helpers the other handlers use to make functions and append their points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

constexpr double ABQ_TEMP_STEP = 1e-15;
constexpr int32_t ABQ_VALUE_TEMPERATURE = 51;
constexpr int32_t ABQ_EXTRA_SLOTS = 70;
constexpr int32_t SETTING_CRITERION = 4;
constexpr int32_t SETTING_HARDENING = 3;
constexpr int32_t SETTING_DP_HARDENING = 10;

struct MaterialWork {
    MaterialRecord m;
    MaterialFunctionRecord extra;
    bool extraUsed = false;
    int32_t id = 0;
};

// A table of data sets, each `count` values followed by the temperature, 8 to a line.
struct TableLayout {
    int32_t count;
    const int32_t* slots;   // value slot of each value
    bool storeTemperature;  // *ELASTIC: the temperature of a single set goes to value 51
};

// The field-variable columns of DEPENDENCIES=n; the warning once per keyword.
int32_t Dependencies(int32_t materialId)
{
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (!Abq_ParamIs(f, "DEP")) continue;
        Msg_Print(MSGF_ERROR, ABQ_MSG_DEPENDENCIES, 1L * materialId);
        int32_t n = 0;
        char text[FLD_FIELD_CHARS];
        std::snprintf(text, sizeof text, "%s", Abq_ParamValue(f));
        Fld_ParseInt(text, 0, &n);
        return n < 0 ? 0 : n;
    }
    return 0;
}

// Reads one data set (values and temperature): 1 read, 0 a keyword line (pending), -1 the end. A
// set with a field that holds no number sets *damaged.
int32_t ReadOneMaterialSet(const TableLayout& t, int32_t fieldVariables, std::vector<double>* values,
                           double* temperature, bool* damaged, bool* cut)
{
    const int32_t total = t.count + 1;
    const int32_t lines = (total + 7) / 8;
    values->assign(t.count, 0.0);
    *temperature = 0.0;
    int32_t k = 0;
    for (int32_t line = 0; line < lines; ++line) {
        const int32_t got = Abq_NextDataLine();
        if (got <= 0) {
            *cut = line > 0;  // a set whose further lines never came
            return got;
        }
        const int32_t inLine = line + 1 < lines ? 8 : total - 8 * line;
        if (!Abq_Reader()->freeFormat) {
            Abq_SetColumns({10, 10, 10, 10, 10, 10, 10, 10});
            Abq_SplitColumns(Abq_Reader()->line, inLine);
            Abq_SetFieldCount(inLine);
        }
        if (Abq_LineHoldsNoNumber(0, inLine - 1)) *damaged = true;
        for (int32_t c = 0; c < inLine; ++c, ++k) {
            const double v = Abq_FieldReal(c, 0.0);
            if (k < t.count) (*values)[k] = v;
            else *temperature = v;
        }
    }
    // Field variables beyond the free columns of the last line take further lines.
    const int32_t free = 8 - (total - 8 * (lines - 1));
    if (fieldVariables > free) {
        const int32_t more = (fieldVariables - free + 7) / 8;
        for (int32_t i = 0; i < more; ++i) {
            const int32_t got = Abq_NextDataLine();
            if (got <= 0) return got;
        }
    }
    return 1;
}

// The next data set whose fields are numbers: a damaged set is skipped (its line named at the end).
// A set cut short by the next keyword is named too.
int32_t ReadMaterialSet(const TableLayout& t, int32_t fieldVariables, std::vector<double>* values, double* temperature,
                        bool* lineRead = nullptr)
{
    for (;;) {
        bool damaged = false, cut = false;
        const int32_t got = ReadOneMaterialSet(t, fieldVariables, values, temperature, &damaged, &cut);
        if (lineRead != nullptr && (got > 0 || damaged || cut)) *lineRead = true;
        if (cut) Abq_NoteDamagedLine(ABQ_MATERIAL_SETS_UNREAD);
        if (got <= 0 || !damaged) return got;
    }
}

// The temperature table of one sub-keyword into the material (values, functions of temperature).
void ReadTemperatureTable(MaterialWork* w, const TableLayout& t)
{
    AbqInputReader* r = Abq_Reader();
    const int32_t fieldVariables = Dependencies(w->id);
    std::vector<double> first, next;
    double t0 = 0.0, t1 = 0.0;
    bool lineRead = false;
    if (ReadMaterialSet(t, fieldVariables, &first, &t0, &lineRead) <= 0) {
        // The keyword's data line lost (the next keyword at once): its values are not in the material.
        if (!lineRead) Abq_NoteDamagedLine(ABQ_MATERIAL_NO_DATA);
        return;
    }
    const int32_t got = ReadMaterialSet(t, fieldVariables, &next, &t1);
    if (got <= 0 || t1 - t0 <= ABQ_TEMP_STEP) {
        for (int32_t k = 0; k < t.count; ++k) w->m.value[t.slots[k]] = first[k];
        if (t.storeTemperature) w->m.value[ABQ_VALUE_TEMPERATURE] = t0;
        // A repeated temperature: the set and the rest of the data are passed over, named.
        if (got > 0) Abq_NoteDamagedLine(ABQ_MATERIAL_SETS_UNREAD);
        return;
    }
    // Temperature dependent: one function per value, the material's value becomes the factor 1.
    // The temperature slot keeps what it had: the data have no single temperature.
    char title[32];
    std::snprintf(title, sizeof title, "Temp Depend Mat %ld", 1L * w->id);
    std::vector<int32_t> functions(t.count, 0);
    for (int32_t k = 0; k < t.count; ++k) {
        functions[k] = Abq_MakeFunction(title, FUNC_VS_TEMPERATURE);
        if (functions[k] == 0 || !Abq_AddFunctionPoint(functions[k], t0, first[k]) ||
            !Abq_AddFunctionPoint(functions[k], t1, next[k]))
            return;
        w->m.value[t.slots[k]] = 1.0;
        if (t.slots[k] < ABQ_EXTRA_SLOTS) w->extra.function[t.slots[k]] = functions[k];
    }
    w->extraUsed = true;
    double last = t1;
    while (r->goOn && ReadMaterialSet(t, fieldVariables, &next, &t1) > 0) {
        if (t1 - last <= ABQ_TEMP_STEP) {
            Abq_NoteDamagedLine(ABQ_MATERIAL_SETS_UNREAD);  // not increasing: the set is dropped
            return;
        }
        for (int32_t k = 0; k < t.count; ++k)
            if (!Abq_AddFunctionPoint(functions[k], t1, next[k])) return;
        last = t1;
    }
}

void ReadElastic(MaterialWork* w)
{
    static const int32_t ISO[] = {0, 6};
    static const int32_t ENGINEERING[] = {0, 1, 2, 6, 8, 7, 3, 5, 4};
    static const int32_t LAMINA[] = {0, 1, 6, 3, 5, 4};
    static const int32_t ORTHO[] = {9, 10, 15, 11, 16, 20, 24, 29, 27};
    static const int32_t ANISO[] = {9, 10, 15, 11, 16, 20, 12, 17, 21, 24, 14, 19, 23, 26, 29, 13, 18, 22, 25, 28, 27};
    char type = 'I';
    for (int32_t i = 1; i < Abq_FieldCount(); ++i)
        if (Abq_ParamIs(Abq_Field(i), "TYP")) type = Abq_ParamValue(Abq_Field(i))[0];
    TableLayout t{2, ISO, true};
    int32_t matlType = MATL_ISOTROPIC;
    switch (type) {
    case 'E':
        t = {9, ENGINEERING, true};
        matlType = MATL_ORTHO_3D;
        break;
    case 'L':
        t = {6, LAMINA, true};
        matlType = MATL_ORTHO_2D;
        break;
    case 'O':
        t = {9, ORTHO, true};
        matlType = MATL_ANISO_3D;
        break;
    case 'A':
        t = {21, ANISO, true};
        matlType = MATL_ANISO_3D;
        break;
    default: break;
    }
    w->m.matlType = matlType;
    ReadTemperatureTable(w, t);
}

void ReadThermalTensor(MaterialWork* w, int32_t base)
{
    char type = 'I';
    for (int32_t i = 1; i < Abq_FieldCount(); ++i)
        if (Abq_ParamIs(Abq_Field(i), "TYP")) type = Abq_ParamValue(Abq_Field(i))[0];
    int32_t slots[6];
    TableLayout t{1, slots, false};
    slots[0] = base;
    int32_t asked = MATL_ISOTROPIC;
    if (type == 'O') {
        t.count = 3;
        slots[1] = base + 3;
        slots[2] = base + 5;
        asked = MATL_ORTHO_3D;
    } else if (type == 'A') {
        t.count = 6;
        static const int32_t EXPANSION[] = {0, 3, 5, 1, 2, 4};     // a11, a22, a33, a12, a13, a23
        static const int32_t CONDUCTIVITY[] = {0, 1, 3, 2, 4, 5};  // k11, k12, k22, k13, k23, k33
        for (int32_t k = 0; k < 6; ++k) slots[k] = base + (base == MATL_V_A11 ? EXPANSION[k] : CONDUCTIVITY[k]);
        asked = MATL_ANISO_3D;
    }
    if (w->m.matlType < asked && !(w->m.matlType == MATL_ORTHO_2D && asked == MATL_ORTHO_3D)) w->m.matlType = asked;
    ReadTemperatureTable(w, t);
}

void ReadScalarTable(MaterialWork* w, int32_t slot)
{
    const int32_t slots[] = {slot};
    ReadTemperatureTable(w, TableLayout{1, slots, false});
}

void ReadLatentHeat(MaterialWork* w)
{
    if (Abq_NextDataLine() <= 0) {
        Abq_NoteDamagedLine(ABQ_MATERIAL_NO_DATA);
        return;
    }
    Abq_DataColumns({10, 10, 10});
    if (Abq_LineHoldsNoNumber(0, 2)) return;
    const double heat = Abq_FieldReal(0, 0.0);
    const double solidus = Abq_FieldReal(1, 0.0);
    const double liquidus = Abq_FieldReal(2, solidus + 1e-8);
    w->m.value[104] = heat;
    w->m.value[102] = solidus;
    w->m.value[103] = liquidus - solidus;
}

void ReadDamping(MaterialWork* w)
{
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (!Abq_ParamIs(f, "COM")) continue;
        double xi = 0.0;
        Fld_ParseReal(Abq_ParamValue(f), 0.0, &xi);
        w->m.value[50] = 2.0 * xi;
        break;
    }
    Abq_Reader()->linePending = 0;
}

void StoreMaterial(MaterialWork* w)
{
    AbqInputReader* r = Abq_Reader();
    Matl_DeriveConstants(&w->m);
    int32_t key = w->id;
    if (!Db_Write(key, &w->m)) {
        r->goOn = 0;
        return;
    }
    if (w->extraUsed) {
        key = w->id;
        if (!Db_Write(key, &w->extra)) r->goOn = 0;
        w->extraUsed = false;
    }
    ++r->materialCount;
}

// The *MATERIAL line: false without NAME= or without an ID for the name.
bool StartMaterial(MaterialWork* w)
{
    Ent_InitRecord(DBT_MATERIAL, &w->m);
    std::memset(&w->extra, 0, sizeof w->extra);
    w->extraUsed = false;
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (!Abq_ParamIs(f, "NAME")) continue;
        const char* name = Abq_ParamValue(f);
        w->id = Abq_FindName(ABQ_NAMES_MATERIAL, name);
        if (w->id < 1) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_NO_ID, Shell_EntityTypeName(DBT_MATERIAL),
                      Shell_EntityTypeName(DBT_MATERIAL));
            return false;
        }
        std::snprintf(w->m.title, sizeof w->m.title, "%.25s", name);
        return true;
    }
    return false;
}

}  // namespace

int32_t Abq_MakeFunction(const char* title, int32_t funcType)
{
    AbqInputReader* r = Abq_Reader();
    FunctionRecord f;
    Ent_InitRecord(DBT_FUNCTION, &f);
    std::snprintf(f.title, sizeof f.title, "%.25s", title);
    f.funcType = funcType;
    int32_t id = r->nextFunctionId < ID_MIN ? ID_MIN : r->nextFunctionId;
    if (Id_IsNone(id) || !Db_Write(id, &f)) {
        r->goOn = 0;
        return 0;
    }
    r->nextFunctionId = id + 1;
    Db_DeleteSet(DBT_FUNCTION_POINT, id);
    r->functionPoints[id] = 0;
    return id;
}

bool Abq_AddFunctionPoint(int32_t function, double x, double y)
{
    AbqInputReader* r = Abq_Reader();
    FunctionPointRecord p{x, y};
    int32_t key = ++r->functionPoints[function];
    if (!Db_Write(key, &p, function)) {
        r->goOn = 0;
        return false;
    }
    return true;
}

bool Abq_ReadNodeRecord(int32_t id, NodeRecord* n)
{
    int32_t key = id;
    return !Id_IsNone(id) && Db_Read(key, n);
}

bool Abq_ReadElementRecord(int32_t id, ElementRecord* e)
{
    int32_t key = id;
    return !Id_IsNone(id) && Db_Read(key, e);
}

bool Abq_FieldIsInt(int32_t i, int32_t* value)
{
    char text[FLD_FIELD_CHARS];
    std::snprintf(text, sizeof text, "%s", Abq_Field(i));
    return text[0] != '\0' && Fld_ParseInt(text, 0, value);
}

bool Abq_SetMembers(int32_t table, const char* name, std::vector<int32_t>* ids)
{
    ids->clear();
    if (table == ABQ_NAMES_ELSET && Abq_FindName(ABQ_NAMES_ELSET, name) < 1) {
        // The ELSET= of *ELEMENT names no group: its elements are those of its section's property.
        const int32_t property = Abq_FindName(ABQ_NAMES_SECTION_ELSET, name);
        if (property < 1) return false;
        std::vector<int32_t> read = Abq_Reader()->elementsRead;
        std::sort(read.begin(), read.end());
        read.erase(std::unique(read.begin(), read.end()), read.end());
        for (const int32_t id : read) {
            ElementRecord e;
            if (Abq_ReadElementRecord(id, &e) && e.property == property) ids->push_back(id);
        }
        return true;
    }
    GroupRecord g;
    int32_t key = Abq_FindName(table, name);
    if (key >= 1) Abq_Reader()->setsNamed.insert({table, key});
    if (key >= 1) Abq_RefreshGeneratedSet(key);
    if (key < 1 || !Db_Read(key, &g)) return false;
    const int32_t list = g.listSet[table == ABQ_NAMES_NSET ? 7 : 8];
    if (list <= 0) return true;
    for (int32_t n = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(n); n = IdList_Next(DBT_GROUP_LIST, list, n))
        ids->push_back(n);
    return true;
}

bool Abq_IsMaterialEnd(const char* text)
{
    static const char* const ENDS[] = {
        "*AMP",    "*BASE",      "*BEAM",  "*BOUND",  "*BUCKL", "*CAVITY", "*CLEAR",   "*CONTACT",   "*CYCLIC",
        "*DASH",   "*DEP",       "*DIST",  "*DRAG",   "*ELCO",  "*ELEM",   "*ELGEN",   "*ELS",       "*EMISS",
        "*END",    "*EQ",        "*FILM",  "*FOUN",   "*FRAME", "*GAP",    "*GASKET",  "*HEAD",      "*HEAT",
        "*HOUR",   "*HYST",      "*IMPER", "*IMPORT", "*INC",   "*INE",    "*INITIAL", "*INTER",     "*ITS",
        "*JOINT",  "*EP",        "*JOULE", "*KINE",   "*MASS",  "*MATRIX", "*MEM",     "*MPC",       "*M1",
        "*M2",     "*NCOPY",     "*NFILL", "*NGEN",   "*NMAP",  "*NODAL",  "*NODE",    "*NORM",      "*NSET",
        "*ORI",    "*PARAMETER", "*PHYSICALC", "*PRE",   "*PSD",    "*RAD",   "*REA",    "*REB",     "*REF",       "*REL",
        "*RES",    "*RET",       "*RIGID", "*ROT",    "*SHELL", "*SLIDE",  "*SLO",     "*SOL",       "*SOR",
        "*SPE",    "*SPH",       "*SPR",   "*STE",    "*SUB",   "*SUPER",  "*SURFACE", "*SYMMETRIC", "*SYS",
        "*TRANSF", "*TRS",       "*UEL",   "*USA",    "*USER",  "*WAVE",   "*WIND",
    };
    for (const char* e : ENDS)
        if (Abq_KeywordIs(text, e, false)) return true;
    return Abq_KeywordIs(text, "*ZDONE", true);
}

bool Abq_ReadMaterial()
{
    AbqInputReader* r = Abq_Reader();
    MaterialWork w;
    if (!StartMaterial(&w)) return false;
    bool skipping = false;  // the last keyword is one whose data are read over
    for (;;) {
        if (!r->goOn) return true;
        if (r->linePending) {
            r->linePending = 0;
        } else if (!Abq_ReadLine(false, ABQ_MAX_FIELDS)) {
            StoreMaterial(&w);
            return true;
        }
        if (!Abq_IsKeywordLine()) {
            // A data line no keyword of the definition reads (one of a table whose temperatures
            // stopped rising, or of a keyword line lost): named, never taken for material data.
            // The data of keywords read over are named with their keyword.
            if (!skipping) Abq_NoteDamagedLine(ABQ_MATERIAL_SETS_UNREAD);
            continue;
        }
        const char* key = Abq_Field(0);
        skipping = false;
        if (Abq_KeywordIs(key, "*MATE", false)) {
            StoreMaterial(&w);
            if (!StartMaterial(&w)) {
                r->linePending = 1;  // the driver passes over the nameless definition
                return false;
            }
        } else if (Abq_KeywordIs(key, "*ELA", false)) {
            ReadElastic(&w);
        } else if (Abq_KeywordIs(key, "*DEN", false)) {
            ReadScalarTable(&w, 49);
        } else if (Abq_KeywordIs(key, "*SPECI", false)) {
            ReadScalarTable(&w, 48);
        } else if (Abq_KeywordIs(key, "*LATE", false)) {
            ReadLatentHeat(&w);
        } else if (Abq_KeywordIs(key, "*DAM", false)) {
            ReadDamping(&w);
        } else if (Abq_KeywordIs(key, "*COND", false)) {
            ReadThermalTensor(&w, MATL_V_K11);
        } else if (Abq_KeywordIs(key, "*EX", false)) {
            ReadThermalTensor(&w, MATL_V_A11);
        } else if (Abq_KeywordIs(key, "*PLASTIC", true)) {
            w.m.intSetting[SETTING_CRITERION] = 0;
            w.m.intSetting[SETTING_HARDENING] = 0;
            Abq_ReadPlastic(&w.m, w.id);
        } else if (Abq_KeywordIs(key, "*DRUCKERPRAGERH", false)) {
            w.m.intSetting[SETTING_DP_HARDENING] = 1;
            w.m.intSetting[SETTING_CRITERION] = 3;
            Abq_ReadPlastic(&w.m, w.id);
        } else if (Abq_KeywordIs(key, "*MOHRCOULOMBH", false)) {
            w.m.intSetting[SETTING_CRITERION] = 2;
            Abq_ReadPlastic(&w.m, w.id);
        } else if (Abq_KeywordIs(key, "*DRUCKERPRAGER", true)) {
            w.m.intSetting[SETTING_DP_HARDENING] = 1;
            if (Abq_ReadDruckerPrager(&w.m)) w.m.intSetting[SETTING_CRITERION] = 3;
        } else if (Abq_KeywordIs(key, "*MOHRCOULOMB", true)) {
            if (Abq_ReadMohrCoulomb(&w.m)) w.m.intSetting[SETTING_CRITERION] = 2;
        } else if (Abq_KeywordIs(key, "HYPERE", false)) {
            w.m.matlType = MATL_HYPERELASTIC;
            Abq_ReadHyperelastic(&w.m, w.id);
        } else if (Abq_KeywordIs(key, "HYPERF", false)) {
            w.m.matlType = MATL_OTHER;
            w.m.librarySubType = 201;
            Abq_ReadHyperelastic(&w.m, w.id);
        } else if (Abq_KeywordIs(key, "*USERMATERIAL", false) || Abq_KeywordIs(key, "*DEPVAR", false)) {
            // Material data of a user subroutine: the definition goes on after them (a *DENSITY
            // may follow); their constants are not kept, and said so.
            ++r->materialSkips[key];
            skipping = true;
        } else if (Abq_KeywordIs(key, "*CYCLICH", false)) {
            // The isotropic part of combined hardening: the material has no place for it (its
            // *PLASTIC is kept), said so with its count.
            ++r->materialSkips[key];
            skipping = true;
        } else if (Abq_IsMaterialEnd(key)) {
            StoreMaterial(&w);
            r->linePending = 1;
            return true;
        } else {
            // Other material keywords and their data lines are read over, named with their count.
            ++r->materialSkips[key];
            skipping = true;
        }
    }
}
