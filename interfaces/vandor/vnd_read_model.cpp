// The Vandor reader's nodes (ND), coordinate systems (CSMATRIX, first pass), material values
// (MPROP) completed after the last pass, and curves (CURDEF, ACTSET TC and TP) as functions.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/vandor/vandor_reader.h"
#include "interfaces/vandor/vnd_read_internal.h"
#include "loads/functions/func_points.h"

namespace {

// Turns Vandor model lines into database records: nodes, coordinate systems, materials and curve
// functions. The Vnd_Read routines take the fields of the current line and share one reader state
// from Vnd_State, which holds the active curves, counters and the ok flag that failed writes
// clear. A material arrives one value per line, so each line reads, changes and rewrites the
// record, and Vnd_CompleteMaterials derives the dependent constants once the lines are in. Curves
// live in a table from curve number to function ids, which material lines and Vnd_TimeFunction
// consult.
struct VndMaterialName {
    const char* name;
    int32_t matlType;
    int32_t index;
};
// Each name gives the value slot it fills and the simplest material type that can hold it. SIGXYT
// and SIGXYC share slot 56, so the later line of the two wins.
const VndMaterialName VND_MATERIAL_NAMES[] = {
    {"EX", MATL_ISOTROPIC, 0},     {"EY", MATL_ORTHO_2D, 1},       {"EZ", MATL_ORTHO_3D, 2},
    {"GXY", MATL_ISOTROPIC, 3},    {"GYZ", MATL_ORTHO_2D, 4},      {"GXZ", MATL_ORTHO_2D, 5},
    {"NUXY", MATL_ISOTROPIC, 6},   {"NUYZ", MATL_ORTHO_2D, 7},     {"NUXZ", MATL_ORTHO_3D, 8},
    {"ALPX", MATL_ISOTROPIC, 36},  {"ALPY", MATL_ORTHO_2D, 39},    {"ALPZ", MATL_ORTHO_3D, 41},
    {"KX", MATL_ISOTROPIC, 42},    {"KY", MATL_ORTHO_2D, 45},      {"KZ", MATL_ORTHO_3D, 47},
    {"C", MATL_ISOTROPIC, 48},     {"DENS", MATL_ISOTROPIC, 49},   {"DAMP", MATL_ISOTROPIC, 50},
    {"SIGXT", MATL_ISOTROPIC, 52}, {"SIGYT", MATL_ORTHO_2D, 53},   {"SIGXC", MATL_ISOTROPIC, 54},
    {"SIGYC", MATL_ORTHO_2D, 55},  {"SIGXYT", MATL_ISOTROPIC, 56}, {"SIGXYC", MATL_ISOTROPIC, 56},
};
constexpr int32_t VND_MATL_REFERENCE = 51;
constexpr int32_t VND_MATL_DAMPING = 50;

// Gives 0 when no record of the type exists, so that callers adding 1 for a default id start at 1.
int32_t VndHighest(int32_t type)
{
    const int32_t h = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    return Id_IsNone(h) ? 0 : h;
}

}  // namespace

// On false, both outputs are left as they were.
bool Vnd_MaterialName(const char* name, int32_t* index, int32_t* matlType)
{
    for (const VndMaterialName& m : VND_MATERIAL_NAMES)
        if (std::strcmp(m.name, name) == 0) {
            *index = m.index;
            *matlType = m.matlType;
            return true;
        }
    // MC11 ... MC66: the upper triangle of the 6 by 6 matrix, row by row, from value 9.
    if (std::strlen(name) == 4 && name[0] == 'M' && name[1] == 'C' && name[2] >= '1' && name[2] <= '6' &&
        name[3] >= name[2] && name[3] <= '6') {
        // MC23 gives i = 2 and j = 3; row 1 holds six values, so k goes from 9 to 15 and the index
        // is 16. MC66 ends the triangle at 29. A name below the diagonal, such as MC21, is refused
        // by the test above.
        const int32_t i = name[2] - '0', j = name[3] - '0';
        int32_t k = 9;
        for (int32_t r = 1; r < i; ++r) k += 7 - r;
        *index = k + (j - i);
        *matlType = MATL_ANISO_3D;
        return true;
    }
    return false;
}

void Vnd_ReadNode()
{
    VndModelReaderState* s = Vnd_State();
    // Coordinates are stored as they are read, without transformation, so a node line is refused
    // with a message while another system is active.
    if (s->activeCsys != 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, VND_MSG_NODES_NOT_GLOBAL);
        return;
    }
    const int32_t id = Vnd_FieldInt(1, VndHighest(DBT_NODE) + 1);
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.x = Vnd_FieldReal(2, 0.0);
    n.y = Vnd_FieldReal(3, 0.0);
    n.z = Vnd_FieldReal(4, 0.0);
    // This must be asked before the write below. A repeated node still overwrites the record and
    // is counted in nNodes as well.
    if (!Id_IsNone(id) && Iface_IdMetBefore(&s->nodeIds, id)) ++s->nodesAgain;
    if (Id_IsNone(id) || !Db_Write(id, &n)) {
        s->ok = 0;
        return;
    }
    ++s->nNodes;
}

void Vnd_ReadCsysMatrix()
{
    VndModelReaderState* s = Vnd_State();
    const int32_t id = Vnd_FieldInt(1, VndHighest(DBT_CSYS) + 1);
    const int32_t kind = Vnd_FieldInt(2, 0);
    if (id < 3 || kind < CSYS_RECT || kind > CSYS_SPH) {
        Vnd_SkipLine(s->pass == 1);  // 0 to 2 are the built-in systems
        return;
    }
    double m[3][3];
    // The fields run through one component of all three axes before the next component: fields 3,
    // 4 and 5 are the first components of axes 0, 1 and 2. Axis 1, component 2 is field 3 + 1 + 6
    // = 10, so each row of m becomes one axis.
    for (int32_t axis = 0; axis < 3; ++axis)
        for (int32_t c = 0; c < 3; ++c) m[axis][c] = Vnd_FieldReal(3 + axis + 3 * c, 0.0);
    CsysRecord r;
    Ent_InitRecord(DBT_CSYS, &r);
    r.kind = static_cast<uint8_t>(kind);
    for (int32_t i = 0; i < 3; ++i) r.origin[i] = Vnd_FieldReal(12 + i, 0.0);
    // The record keeps angles, not the matrix, so the nine values serve only this conversion.
    Vec_AnglesFromRotation(m, &r.angles[0], &r.angles[1], &r.angles[2]);
    if (Id_IsNone(id) || !Db_Write(id, &r)) {
        s->ok = 0;
        return;
    }
    ++s->nCsys;
}

void Vnd_ReadMaterialProperty()
{
    VndModelReaderState* s = Vnd_State();
    int32_t index = 0, nameType = 0;
    if (!Vnd_MaterialName(Vnd_Field(2), &index, &nameType)) {
        Vnd_SkipLine(true);
        return;
    }
    const int32_t id = Vnd_FieldInt(1, VndHighest(DBT_MATERIAL) + 1);
    if (Id_IsNone(id)) {
        s->ok = 0;
        return;
    }
    MaterialRecord m;
    // Only the first line of a material creates the record; later lines add to the one stored, so
    // values read earlier survive.
    if (!Db_Read(id, &m)) {
        Ent_InitRecord(DBT_MATERIAL, &m);
        m.matlType = nameType;
        m.value[VND_MATL_REFERENCE] = s->referenceTemperature;
        ++s->nMaterials;
    }
    // The type only moves towards the more general one. EX, EY and EZ in turn give isotropic, 2D
    // and then 3D orthotropic; a later NUXY leaves it at 3D, and an MC name makes it anisotropic
    // for good.
    if ((m.matlType == MATL_ISOTROPIC && nameType != MATL_ISOTROPIC) ||
        (nameType == MATL_ORTHO_3D && m.matlType != MATL_ANISO_3D) || nameType == MATL_ANISO_3D)
        m.matlType = nameType;
    if (!Vnd_FieldEmpty(3)) m.value[index] = Vnd_FieldReal(3, 0.0);
    if (index == VND_MATL_DAMPING && (m.value[index] > 1e-15 || m.value[index] < -1e-15)) m.value[index] *= 2.0;
    // One value per line is stored. The first nonzero field from 4 to 9 brings a single message,
    // and the line's first value is still kept.
    for (int32_t f = 4; f <= 9; ++f)
        if (Vnd_FieldReal(f, 0.0) != 0.0) {
            Msg_Print(MSGF_ERROR, VND_MSG_FIRST_VALUE_ONLY, Shell_EntityTypeName(DBT_MATERIAL), 1L * id);
            break;
        }
    if (!Db_Write(id, &m)) {
        s->ok = 0;
        return;
    }
    // With a temperature curve active, the value's slot also gets that curve's function, in a
    // second record under the material's id. A curve not yet in the table gives 0, and without an
    // active curve an existing link stays untouched.
    if (s->activeTempCurve != 0) {
        MaterialFunctionRecord f;
        if (!Db_Read(id, &f)) Ent_InitRecord(DBT_MATERIAL_FUNCTIONS, &f);
        auto it = s->curves.find(s->activeTempCurve);
        f.function[index] = it == s->curves.end() ? 0 : it->second[2];
        if (!Db_Write(id, &f)) {
            s->ok = 0;
            return;
        }
    }
    s->touchedMaterials.insert(id);
}

void Vnd_CompleteMaterials()
{
    VndModelReaderState* s = Vnd_State();
    for (int32_t id : s->touchedMaterials) {
        MaterialRecord m;
        if (!Db_Read(id, &m)) continue;
        Matl_DeriveConstants(&m);
        Db_Write(id, &m);
    }
    s->touchedMaterials.clear();
}

// With number 0 the current line defines the curve: number, kind and points come from its fields.
// Any other number asks for the function of a known kind, and an empty one is created if its line
// has not come yet. Returns 0 on failure.
int32_t Vnd_GetCurveFunction(int32_t number, int32_t kind)
{
    VndModelReaderState* s = Vnd_State();
    char name[10];
    const bool fromLine = number == 0;
    if (fromLine) {
        number = Vnd_FieldInt(2, 0);
        const char* f1 = Vnd_Field(1);
        kind = std::strstr(f1, "TIME") ? 1 : std::strstr(f1, "TEMP") ? 2 : 0;
        std::snprintf(name, sizeof name, "%.9s", f1);
    } else {
        std::snprintf(name, sizeof name, "%s", kind == 1 ? "TIME" : "TEMP");
    }
    // Tested before the table is touched, because the lookup by index below would create an entry,
    // and kind indexes an array of three.
    if (Id_IsNone(number) || kind < 0 || kind > 2) {
        s->ok = 0;  // no table entry can stand under this number
        return 0;
    }
    std::array<int32_t, 3>& entry = s->curves[number];
    // One curve number can own three functions, one per kind; 0 marks a kind without a function.
    // The id is taken only when the record is written, so the write must precede the next search
    // for the highest id.
    if (entry[kind] == 0) {
        const int32_t id = VndHighest(DBT_FUNCTION) + 1;
        if (Id_IsNone(id)) {
            s->ok = 0;
            return 0;
        }
        entry[kind] = id;
    }
    const int32_t function = entry[kind];
    if (!Db_RecordExists(DBT_FUNCTION, SET_MAIN, function)) {
        FunctionRecord f;
        Ent_InitRecord(DBT_FUNCTION, &f);
        f.funcType = kind == 1 ? FUNC_VS_TIME : kind == 2 ? FUNC_VS_TEMPERATURE : FUNC_DIMENSIONLESS;
        char title[64];
        std::snprintf(title, sizeof title, "Vandor %s - %ld", name, static_cast<long>(number));
        std::snprintf(f.title, sizeof f.title, "%.25s", title);
        if (!Db_Write(function, &f)) {
            s->ok = 0;
            return 0;
        }
    }
    if (fromLine) {
        // Points start at field 4 as x, y pairs. Further lines for the same curve add to the same
        // function, and the first point refused ends the line.
        for (int32_t i = 4; i < Vnd_FieldCount(); i += 2) {
            const double x = Vnd_FieldReal(i, 0.0), y = Vnd_FieldReal(i + 1, 0.0);
            int32_t point = 0;
            if (!Func_InsertPoint(function, x, y, &point)) break;
        }
    }
    return function;
}

int32_t Vnd_TimeFunction()
{
    const VndModelReaderState* s = Vnd_State();
    if (s->activeTimeCurve == 0) return 0;
    // Looks up without inserting, so asking for an unread curve leaves the table unchanged and
    // gives 0; slot 1 is the time kind.
    auto it = s->curves.find(s->activeTimeCurve);
    return it == s->curves.end() ? 0 : it->second[1];
}
