// The reference data of a Vandor command file: user coordinate systems (CSMATRIX), nodes (ND),
// the functions of time and temperature as curves (CURDEF), materials (TREF, MPROP), and the curve
// activation that binds a card's value to its function.
#include <cmath>
#include <cstdio>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_offsets.h"
#include "interfaces/vandor/vnd_write_internal.h"

namespace {

// Writes the tables that later cards refer to by number, walking each record type in the database
// and skipping what cannot be read or written. Coordinate systems, nodes, curves and materials
// each end with a count of what was translated. Curve activation is the shared piece: a value that
// depends on a function is written between an "on" and an "off" call with the same ID. The node
// writer resets the tracked coordinate system, and the material writer records the reference
// temperature in the active options. IDs 3 to 500 are the range accepted for coordinate systems.
constexpr int32_t VND_CSYS_FIRST = 3, VND_CSYS_LAST = 500;

// A system's axis component or origin coordinate to ten significant digits: the loads and
// constraints given in the system are turned by these numbers, which the short real text
// carried only to about 1e-6 (0.866025 for cos 30 degrees).
const char* VndCsysReal(double v) { return Txt_FormatReal(v, 16, 10); }

// The counts passed in cover records that were written, not those skipped with an error.
void VndTranslated(int32_t count, int32_t type)
{
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), Shell_EntityTypeName(type));
}

// One MPROP card wrapped in the activation of its value's function.
void VndProperty(int32_t id, const char* keyword, const MaterialRecord& m, const MaterialFunctionRecord& f, int32_t k)
{
    // The function table is consulted for indices 0 to 69; a value beyond that is written as a
    // constant.
    const int32_t function = k < 70 ? f.function[k] : 0;
    Vnd_WriteCurveActivation(function, true);
    OutFile_Printf("MPROP,%ld,%s,%s\n", static_cast<long>(id), keyword, Vnd_Real(m.value[k]));
    Vnd_WriteCurveActivation(function, false);
}

}  // namespace

// Selects a function's curve before a card and clears it after: time function 7 gives "ACTSET TC
// 7", then "ACTSET TC 0". The record is read on the "off" call too, because its type decides
// whether TC or TP is cleared, so both calls need the same ID. ID 0, a missing function or another
// function type writes nothing.
void Vnd_WriteCurveActivation(int32_t functionId, bool on)
{
    if (functionId == 0) return;
    FunctionRecord f;
    int32_t at = functionId;
    if (functionId < 0 || !Db_Read(at, &f)) return;
    const long shown = on ? functionId : 0;
    if (f.funcType == FUNC_VS_TIME) OutFile_Printf("ACTSET TC %ld\n", shown);
    else if (f.funcType == FUNC_VS_TEMPERATURE) OutFile_Printf("ACTSET TP %ld\n", shown);
}

void Vnd_WriteCoordSystems()
{
    int32_t count = 0;
    for (int32_t id : Db_Ids(DBT_CSYS)) {
        // Lower IDs are passed over without a message, while those above the range are reported.
        if (id < VND_CSYS_FIRST) continue;
        if (id > VND_CSYS_LAST) {
            Msg_Print(MSGF_ERROR, VND_MSG_ID_RANGE, Shell_EntityTypeName(DBT_CSYS), static_cast<long>(id),
                      static_cast<long>(VND_CSYS_FIRST), static_cast<long>(VND_CSYS_LAST));
            continue;
        }
        CsysRecord c;
        int32_t at = id;
        if (!Db_Read(at, &c)) continue;
        // One bad angle would spoil the whole matrix, so the system is left out before it is
        // counted or titled.
        bool finite = true;
        for (int k = 0; k < 3; ++k) finite = finite && std::isfinite(c.origin[k]) && std::isfinite(c.angles[k]);
        if (!finite) {
            Msg_Print(MSGF_ERROR, VND_MSG_VALUE_NOT_NUMBER, Shell_EntityTypeName(DBT_CSYS), static_cast<long>(id));
            continue;
        }
        ++count;
        char title[27];
        // Cuts the title at 25 characters, which with the terminator fits the buffer.
        std::snprintf(title, sizeof title, "%.25s", c.title);
        Vnd_WriteTitleComment(DBT_CSYS, id, title);
        double r[3][3];
        Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], r);
        // The matrix goes out column by column: the first line holds r[0][0], r[1][0] and r[2][0].
        // Writing it by rows would give the transpose, which for a rotation is its inverse. The
        // origin follows as the fourth line.
        OutFile_Printf("CSMATRIX,%ld,%u &\n         %s,%s,%s &\n         %s,%s,%s &\n         %s,%s,%s &\n"
                       "         %s,%s,%s\n",
                       static_cast<long>(id), static_cast<unsigned>(c.kind), VndCsysReal(r[0][0]), VndCsysReal(r[1][0]),
                       VndCsysReal(r[2][0]), VndCsysReal(r[0][1]), VndCsysReal(r[1][1]), VndCsysReal(r[2][1]),
                       VndCsysReal(r[0][2]), VndCsysReal(r[1][2]), VndCsysReal(r[2][2]), VndCsysReal(c.origin[0]),
                       VndCsysReal(c.origin[1]), VndCsysReal(c.origin[2]));
    }
    VndTranslated(count, DBT_CSYS);
}

void Vnd_WriteNodes()
{
    int32_t count = 0;
    bool first = true;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        int32_t at = id;
        if (!Db_Read(at, &n)) continue;
        // Coordinates are written in system 0, so it is activated once before the first node, and
        // currentCs is set with it to keep the tracked system in step with the file. A model
        // without nodes gets no card.
        if (first) {
            VndActiveWriter->currentCs = 0;
            OutFile_Printf("ACTSET CS 0\n");
            first = false;
        }
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) {
            Msg_Print(MSGF_ERROR, VND_MSG_NOT_NUMBERS, Shell_EntityTypeName(DBT_NODE), static_cast<long>(id));
            continue;
        }
        OutFile_Printf("ND %8ld %12s %12s %12s 0 0 0 0 0 0\n", static_cast<long>(id), Vnd_Real(n.x), Vnd_Real(n.y),
                       Vnd_Real(n.z));
        ++count;
    }
    VndTranslated(count, DBT_NODE);
}

// Writes each function's points in groups of up to three per CURDEF card. Functions of neither
// time nor temperature are reported and skipped.
void Vnd_WriteCurves()
{
    int32_t count = 0;
    bool time = false, temperature = false;
    for (int32_t id : Db_Ids(DBT_FUNCTION)) {
        FunctionRecord f;
        int32_t at = id;
        if (!Db_Read(at, &f)) continue;
        const char* name = f.funcType == FUNC_VS_TIME ? "TIME" : f.funcType == FUNC_VS_TEMPERATURE ? "TEMP" : nullptr;
        if (name == nullptr) {
            Msg_Print(MSGF_ERROR, VND_MSG_FUNCTION_TYPE, Shell_EntityTypeName(DBT_FUNCTION), static_cast<long>(id));
            continue;
        }
        ++count;
        if (f.funcType == FUNC_VS_TIME) time = true;
        else temperature = true;
        int32_t firstPoint = 0, collected = 0;
        double xy[3][2];
        // Writes the gathered points and empties the buffer. An empty buffer writes nothing, so
        // the final call is harmless when the point count is a multiple of three or zero.
        auto flush = [&]() {
            if (collected == 0) return;
            OutFile_Printf("CURDEF,%s,%ld,%ld", name, static_cast<long>(id), static_cast<long>(firstPoint));
            for (int32_t k = 0; k < collected; ++k) OutFile_Printf(",%s,%s", Vnd_Real(xy[k][0]), Vnd_Real(xy[k][1]));
            OutFile_Printf("\n");
            collected = 0;
        };
        for (int32_t pid : Db_Ids(DBT_FUNCTION_POINT, id)) {
            FunctionPointRecord p;
            int32_t pat = pid;
            if (!Db_Read(pat, &p, id)) continue;
            // Each card names its first point by ID: points 1 to 7 give three cards starting at 1,
            // 4 and 7.
            if (collected == 0) firstPoint = pid;
            xy[collected][0] = p.x;
            xy[collected][1] = p.y;
            // Flushing at three resets the count, which keeps the index into xy between 0 and 2.
            if (++collected == 3) flush();
        }
        flush();
    }
    // Leaves no curve active after the definitions, so the cards that follow are not tied to one;
    // each type is cleared only if it was used.
    if (time) OutFile_Printf("ACTSET TC 0\n");
    if (temperature) OutFile_Printf("ACTSET TP 0\n");
    if (count > 0) VndTranslated(count, DBT_FUNCTION);
}

// Writes a common set of values for all materials and adds cards by type. Each value is addressed
// by its index in the record, and the function record uses the same index, so one number selects
// both the value and its curve.
void Vnd_WriteMaterials()
{
    VndWriteOptions* o = VndActiveWriter;
    int32_t count = 0;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m;
        int32_t at = id;
        if (!Db_Read(at, &m)) continue;
        MaterialFunctionRecord f{};
        at = id;
        // A material without a function record gets one of zeros, which makes every activation
        // below a no-op.
        if (!Db_Read(at, &f)) f = MaterialFunctionRecord{};
        ++count;
        char title[27];
        std::snprintf(title, sizeof title, "%.25s", m.title);
        Vnd_WriteTitleComment(DBT_MATERIAL, id, title);
        const double tref = m.value[51];
        // The flag lives in the options, so the first material read settles the reference
        // temperature for the whole write. Later materials are compared exactly and are only
        // warned about, naming both temperatures; their other values are still written.
        if (!o->referenceWritten) {
            o->referenceWritten = 1;
            o->referenceTemperature = tref;
            o->referenceMaterial = id;
            Vnd_WriteCurveActivation(f.function[51], true);
            OutFile_Printf("TREF,%s\n", Vnd_Real(tref));
            Vnd_WriteCurveActivation(f.function[51], false);
        } else if (tref != o->referenceTemperature) {
            // The file holds one reference temperature: the first material's.
            Msg_Print(MSGF_WARNING, VND_MSG_REFERENCE_TEMPERATURES, Shell_EntityTypeName(DBT_MATERIAL),
                      static_cast<long>(id), Vnd_Real(tref), Shell_EntityTypeName(DBT_MATERIAL),
                      static_cast<long>(o->referenceMaterial), Vnd_Real(o->referenceTemperature));
        }
        const int32_t type = m.matlType;
        if (type == MATL_ANISO_2D || type == MATL_ANISO_3D) {
            // The stiffness matrix is symmetric, so the upper triangle is enough: 21 cards from
            // MC11 to MC66. The keywords count from 1 and the index function from 0, hence the -
            // 1.
            for (int32_t i = 1; i <= 6; ++i)
                for (int32_t j = i; j <= 6; ++j) {
                    const int32_t k = Matl_StiffnessIndex(i - 1, j - 1);
                    char keyword[8];
                    std::snprintf(keyword, sizeof keyword, "MC%i%i", static_cast<int>(i), static_cast<int>(j));
                    VndProperty(id, keyword, m, f, k);
                }
        } else {
            VndProperty(id, "EX", m, f, 0);
            // A zero shear modulus is left out rather than written as 0, while EX and NUXY are
            // written even when zero.
            if (m.value[3] != 0.0) VndProperty(id, "GXY", m, f, 3);
            VndProperty(id, "NUXY", m, f, 6);
        }
        VndProperty(id, "ALPX", m, f, 36);
        VndProperty(id, "DENS", m, f, 49);
        if (type == MATL_ORTHO_2D) {
            VndProperty(id, "EY", m, f, 1);
            VndProperty(id, "GYZ", m, f, 4);
            VndProperty(id, "GXZ", m, f, 5);
        } else if (type == MATL_ORTHO_3D) {
            VndProperty(id, "EY", m, f, 1);
            VndProperty(id, "EZ", m, f, 2);
            VndProperty(id, "GYZ", m, f, 4);
            VndProperty(id, "GXZ", m, f, 5);
            VndProperty(id, "NUYZ", m, f, 7);
            VndProperty(id, "NUXZ", m, f, 8);
        }
        // Relies on the order of the type constants: a type placed between these two would also
        // get an ALPY card.
        if (type >= MATL_ORTHO_2D && type <= MATL_ANISO_3D) VndProperty(id, "ALPY", m, f, 39);
        if (type == MATL_ORTHO_3D || type == MATL_ANISO_3D) VndProperty(id, "ALPZ", m, f, 41);
        VndProperty(id, "KX", m, f, 42);
        if (type == MATL_ORTHO_3D || type == MATL_ANISO_3D) {
            VndProperty(id, "KZ", m, f, 47);
            VndProperty(id, "KY", m, f, 45);
        } else if (type == MATL_ORTHO_2D || type == MATL_ANISO_2D) {
            VndProperty(id, "KY", m, f, 45);
        }
        VndProperty(id, "C", m, f, 48);
        // A zero strength counts as not given and gets no card, here and in the tests below.
        if (m.value[52] != 0.0) VndProperty(id, "SIGXT", m, f, 52);
        if (m.value[54] != 0.0) VndProperty(id, "SIGXC", m, f, 54);
        // An isotropic material gets no Y limits, even if its record holds them.
        if (type != MATL_ISOTROPIC) {
            if (m.value[53] != 0.0) VndProperty(id, "SIGYT", m, f, 53);
            if (m.value[55] != 0.0) VndProperty(id, "SIGYC", m, f, 55);
        }
        // The record has one shear strength where the cards have two, so the same value fills both
        // keywords under a single activation.
        if (m.value[56] != 0.0) {
            Vnd_WriteCurveActivation(f.function[56], true);
            OutFile_Printf("MPROP,%ld,SIGXYT,%s\n", static_cast<long>(id), Vnd_Real(m.value[56]));
            OutFile_Printf("MPROP,%ld,SIGXYC,%s\n", static_cast<long>(id), Vnd_Real(m.value[56]));
            Vnd_WriteCurveActivation(f.function[56], false);
        }
    }
    VndTranslated(count, DBT_MATERIAL);
    Deck_NameUnwrittenMaterialValues({50, 100});  // no card is written for them
    Deck_NameUnwrittenMassProducts();  // a mass set holds the three masses and moments
    Deck_NameUnwrittenMassOffsets("not written (a mass set holds no offset)");
    // A beam group holds no bar, and orients its beams by nodes.
    Deck_NameBarsAsBeams();
    Deck_NameOrientationVectorsAs("orientation nodes");
}
