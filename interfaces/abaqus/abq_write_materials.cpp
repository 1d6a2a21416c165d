// The materials section of the ABAQUS deck: one *MATERIAL block per material with its elastic
// behaviour by material type, thermal expansion, density, specific heat, damping, latent heat and
// conductivity, then plasticity and creep. Values that depend on temperature through functions
// are written as temperature tables over the union of the functions' abscissae.
#include <cmath>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/material_record.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_material_slots.h"
#include "interfaces/abaqus/abq_write_internal.h"
#include "loads/functions/func_tables.h"

namespace {

constexpr int32_t MSG_NOT_TEMPERATURE = 10623;
constexpr int32_t MSG_BAD_NONLINEAR_FUNCTIONS = 10874;
constexpr int32_t MSG_NONLINEAR_NOT_SUPPORTED = 10875;
constexpr int32_t MSG_CREEP_ERROR = 10905;
constexpr int32_t MSG_TABULAR_CREEP = 10900;
constexpr int32_t SET_TABLE_FUNCS = 5;  // DBT_ID_BITS: the functions of the table being written
constexpr int32_t SET_TABLE_TEMPS = 6;  // DBT_ID_BITS and DBT_ID_SORT: the collected temperatures

// Material values with the ten significant digits a data line holds.
const char* MaterialReal(double v) { return Txt_FormatReal(v, 16, 10); }

void ClearTableLists()
{
    Db_DeleteSet(DBT_ID_BITS, SET_TABLE_FUNCS);
    Db_DeleteSet(DBT_ID_BITS, SET_TABLE_TEMPS);
    Db_DeleteSet(DBT_ID_SORT, SET_TABLE_TEMPS);
}

// A single property with an optional function: the constant line, the function's points scaled
// (temperature functions) or, for another type, message 10623 and the constant line. line(v, T)
// writes one data line; constantT: the temperature of the constant line.
void SingleValueBlock(const char* keyword, double value, int32_t function, int32_t materialId,
                      const std::function<void(double v, double t, bool constant)>& line)
{
    if (function == 0) {
        OutFile_Printf("%s", keyword);
        line(value, 0.0, true);
        return;
    }
    int32_t type = 0;
    std::vector<FunctionPointRecord> pts;
    if (!Abq_ReadFunction(function, &type, &pts)) return;
    OutFile_Printf("%s", keyword);
    if (type == FUNC_VS_TEMPERATURE) {
        for (const FunctionPointRecord& p : pts) line(value * p.y, p.x, false);
    } else {
        Msg_Print(MSGF_ERROR, MSG_NOT_TEMPERATURE, static_cast<long>(materialId));
        line(value, 0.0, true);
    }
}

void WriteIsotropicElastic(const MaterialRecord& m, const MaterialFunctionRecord& f)
{
    const double* v = m.value;
    // A material of no elastic constants (one for heat transfer only) has no *ELASTIC: a modulus
    // of zero is refused by the solver.
    if (v[MATL_V_E1] == 0 && v[MATL_V_G12] == 0 && v[MATL_V_NU12] == 0 &&
        !Abq_AnyFunction({f.function[MATL_V_E1], f.function[MATL_V_G12], f.function[MATL_V_NU12]}))
        return;
    OutFile_Printf("*ELASTIC, TYPE=ISOTROPIC\n");
    Abq_TemperatureTable({v[MATL_V_E1], v[MATL_V_G12], v[MATL_V_NU12]},
                         {f.function[MATL_V_E1], f.function[MATL_V_G12], f.function[MATL_V_NU12]}, v[ABQM_V_REF_TEMP],
                         [](const double* x, double t) {
                             double e[3] = {x[0], 0, 0}, g[3] = {x[1], 0, 0}, nu[3] = {x[2], 0, 0};
                             Matl_CompleteElastic(e, g, nu);
                             OutFile_Printf("%10s,%10s,%10s\n", MaterialReal(e[0]), MaterialReal(nu[0]),
                                            MaterialReal(t));
                         });
}

}  // namespace

void Abq_WriteIsotropicExpansion(int32_t materialId, const MaterialRecord& m, const MaterialFunctionRecord& f)
{
    const double a = m.value[MATL_V_A11];
    if (a == 0) return;
    const double ref = m.value[ABQM_V_REF_TEMP];
    SingleValueBlock("*EXPANSION, TYPE=ISO\n", a, f.function[MATL_V_A11], materialId,
                     [ref](double v, double t, bool constant) {
                         OutFile_Printf("%10s,%10s\n", MaterialReal(v), MaterialReal(constant ? ref : t));
                     });
}

void Abq_WriteIsotropicElastic(const MaterialRecord& m, const MaterialFunctionRecord& f)
{
    WriteIsotropicElastic(m, f);
}

void Abq_WriteConductivity(int32_t materialId, const MaterialRecord& m, const MaterialFunctionRecord& f)
{
    const double* v = m.value;
    const int32_t* fn = f.function;
    const double ref = v[ABQM_V_REF_TEMP];
    const int32_t K11 = MATL_V_K11, K12 = K11 + 1, K13 = K11 + 2, K22 = K11 + 3, K23 = K11 + 4, K33 = K11 + 5;
    switch (m.matlType) {
    case MATL_ISOTROPIC:
    case MATL_HYPERELASTIC:
    case MATL_OTHER:
        if (v[K11] == 0) return;
        SingleValueBlock("*CONDUCTIVITY, TYPE=ISO\n", v[K11], fn[K11], materialId,
                         [ref](double x, double t, bool constant) {
                             OutFile_Printf("%10s,%10s\n", MaterialReal(x), MaterialReal(constant ? ref : t));
                         });
        return;
    case MATL_ORTHO_2D:
    case MATL_ORTHO_3D:
        OutFile_Printf("*CONDUCTIVITY, TYPE=ORTHO\n");
        Abq_TemperatureTable({v[K11], v[K22], v[K33]}, {fn[K11], fn[K22], fn[K33]}, ref, [](const double* x, double t) {
            OutFile_Printf("%10s,%10s,%10s,%10s\n", MaterialReal(x[0]), MaterialReal(x[1]), MaterialReal(x[2]),
                           MaterialReal(t));
        });
        return;
    case MATL_ANISO_2D:
    case MATL_ANISO_3D:
        if (v[K11] == 0 && v[K22] == 0 && v[K33] == 0) return;
        OutFile_Printf("*CONDUCTIVITY, TYPE=ANISO\n");
        Abq_TemperatureTable({v[K11], v[K12], v[K22], v[K13], v[K23], v[K33]},
                             {fn[K11], fn[K12], fn[K22], fn[K13], fn[K23], fn[K33]}, ref,
                             [](const double* x, double t) {
                                 OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s,%10s\n", MaterialReal(x[0]),
                                                MaterialReal(x[1]), MaterialReal(x[2]), MaterialReal(x[3]),
                                                MaterialReal(x[4]), MaterialReal(x[5]), MaterialReal(t));
                             });
        return;
    default: return;
    }
}

namespace {

// Lamina constants (E1, E2, nu12, G12, G13, G23), which CalculiX does not read (it takes them for
// isotropic ones and refuses nu = E2), go out as the engineering constants of the solid that takes
// the thickness as a second in-plane direction: E3 = E2, nu13 = nu23 = nu12, which a thin ply
// hardly strains and a plane-stress shell does not use. Constants that give no stable solid so keep
// the lamina form, named.
void WriteOrthotropic2DExpansion(const MaterialRecord& m, const MaterialFunctionRecord& f);

struct LaminaForms {
    long asEngineering = 0;
    long kept = 0;
    int32_t firstKept = 0;
};
LaminaForms g_laminaForms;

bool StableAsSolid(const double* v)
{
    const double e1 = v[MATL_V_E1], e2 = v[MATL_V_E2], nu = v[MATL_V_NU12];
    if (e1 <= 0 || e2 <= 0 || v[MATL_V_G12] <= 0 || v[MATL_V_G13] <= 0 || v[MATL_V_G23] <= 0) return false;
    // The determinant of the compliance's normal block, E3 = E2 and nu13 = nu23 = nu12.
    const double r = nu * nu * e2 / e1;
    return 1.0 - r - nu * nu - r - 2.0 * nu * r > 0.0;
}

void WriteOrthotropic2D(int32_t materialId, const MaterialRecord& m, const MaterialFunctionRecord& f)
{
    const double* v = m.value;
    const int32_t* fn = f.function;
    const double ref = v[ABQM_V_REF_TEMP];
    if (StableAsSolid(v)) {
        ++g_laminaForms.asEngineering;
        OutFile_Printf("*ELASTIC, TYPE=ENGINEERING CONSTANTS\n");
        Abq_TemperatureTable({v[MATL_V_E1], v[MATL_V_E2], v[MATL_V_E2], v[MATL_V_NU12], v[MATL_V_NU12], v[MATL_V_NU12],
                              v[MATL_V_G12], v[MATL_V_G13], v[MATL_V_G23]},
                             {fn[MATL_V_E1], fn[MATL_V_E2], fn[MATL_V_E2], fn[MATL_V_NU12], fn[MATL_V_NU12],
                              fn[MATL_V_NU12], fn[MATL_V_G12], fn[MATL_V_G13], fn[MATL_V_G23]},
                             ref, [](const double* x, double t) {
                                 OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", MaterialReal(x[0]), MaterialReal(x[1]),
                                                MaterialReal(x[2]), MaterialReal(x[3]), MaterialReal(x[4]),
                                                MaterialReal(x[5]), MaterialReal(x[6]), MaterialReal(x[7]));
                                 OutFile_Printf("%s,%s\n", MaterialReal(x[8]), MaterialReal(t));
                             });
        WriteOrthotropic2DExpansion(m, f);
        return;
    }
    if (g_laminaForms.kept++ == 0) g_laminaForms.firstKept = materialId;
    OutFile_Printf("*ELASTIC, TYPE=LAMINA\n");
    Abq_TemperatureTable(
        {v[MATL_V_E1], v[MATL_V_E2], v[MATL_V_NU12], v[MATL_V_G12], v[MATL_V_G13], v[MATL_V_G23]},
        {fn[MATL_V_E1], fn[MATL_V_E2], fn[MATL_V_NU12], fn[MATL_V_G12], fn[MATL_V_G13], fn[MATL_V_G23]}, ref,
        [](const double* x, double t) {
            OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s,%10s\n", MaterialReal(x[0]), MaterialReal(x[1]),
                           MaterialReal(x[2]), MaterialReal(x[3]), MaterialReal(x[4]), MaterialReal(x[5]),
                           MaterialReal(t));
        });
    WriteOrthotropic2DExpansion(m, f);
}

void WriteOrthotropic2DExpansion(const MaterialRecord& m, const MaterialFunctionRecord& f)
{
    const double* v = m.value;
    const int32_t* fn = f.function;
    const double ref = v[ABQM_V_REF_TEMP];
    const int32_t A11 = MATL_V_A11, A22 = MATL_V_A11 + 3;
    if (v[A11] == 0 && v[A22] == 0) return;
    OutFile_Printf("*EXPANSION, TYPE=ORTHO\n");
    Abq_TemperatureTable({v[A11], v[A22]}, {fn[A11], fn[A22]}, ref, [](const double* x, double t) {
        OutFile_Printf("%10s,%10s,%10s,%10s\n", MaterialReal(x[0]), MaterialReal(x[1]), MaterialReal(0.0),
                       MaterialReal(t));
    });
}

void WriteOrthotropic3D(const MaterialRecord& m, const MaterialFunctionRecord& f)
{
    const double* v = m.value;
    const int32_t* fn = f.function;
    const double ref = v[ABQM_V_REF_TEMP];
    OutFile_Printf("*ELASTIC, TYPE=ENGINEERING CONSTANTS\n");
    const int32_t order[9] = {MATL_V_E1,   MATL_V_E2,  MATL_V_E3,  MATL_V_NU12, MATL_V_NU13,
                              MATL_V_NU23, MATL_V_G12, MATL_V_G13, MATL_V_G23};
    std::vector<double> vals;
    std::vector<int32_t> funcs;
    for (int32_t k : order) {
        vals.push_back(v[k]);
        funcs.push_back(fn[k]);
    }
    Abq_TemperatureTable(vals, funcs, ref, [](const double* x, double t) {
        OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", MaterialReal(x[0]), MaterialReal(x[1]), MaterialReal(x[2]),
                       MaterialReal(x[3]), MaterialReal(x[4]), MaterialReal(x[5]), MaterialReal(x[6]),
                       MaterialReal(x[7]));
        OutFile_Printf("%s,%s\n", MaterialReal(x[8]), MaterialReal(t));
    });
    const int32_t A11 = MATL_V_A11, A22 = MATL_V_A11 + 3, A33 = MATL_V_A11 + 5;
    if (v[A11] == 0 && v[A22] == 0 && v[A33] == 0) return;
    OutFile_Printf("*EXPANSION, TYPE=ORTHO\n");
    Abq_TemperatureTable({v[A11], v[A22], v[A33]}, {fn[A11], fn[A22], fn[A33]}, ref, [](const double* x, double t) {
        OutFile_Printf("%10s,%10s,%10s,%10s\n", MaterialReal(x[0]), MaterialReal(x[1]), MaterialReal(x[2]),
                       MaterialReal(t));
    });
}

// Stiffness slot of the pair (ij, kl) in the ABAQUS component order 11, 22, 33, 12, 13, 23, or -1
// for a term the 2-D material does not hold.
int32_t StiffnessSlot(bool plane, int32_t a, int32_t b)
{
    // ABAQUS component index -> the record's component order (11, 22, 33, 12, 23, 13).
    static const int32_t SOLID[6] = {0, 1, 2, 3, 5, 4};
    if (!plane) return Matl_StiffnessIndex(SOLID[a], SOLID[b]);
    // The 2-D stiffness holds 11, 22, 12 (ABAQUS components 0, 1, 3).
    auto planeIndex = [](int32_t c) { return c == 0 ? 0 : c == 1 ? 1 : c == 3 ? 2 : -1; };
    const int32_t i = planeIndex(a), j = planeIndex(b);
    if (i < 0 || j < 0) return -1;
    return Matl_PlaneIndex(i, j);
}

void WriteAnisotropic(const MaterialRecord& m, const MaterialFunctionRecord& f, bool plane)
{
    const double* v = m.value;
    const int32_t* fn = f.function;
    const double ref = v[ABQM_V_REF_TEMP];
    // D terms in the deck's order, as pairs of ABAQUS components (0 11, 1 22, 2 33, 3 12, 4 13, 5 23).
    static const int32_t PAIRS[21][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3},
                                         {1, 3}, {2, 3}, {3, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4},
                                         {4, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}};
    std::vector<double> vals;
    std::vector<int32_t> funcs;
    for (const auto& p : PAIRS) {
        const int32_t slot = StiffnessSlot(plane, p[0], p[1]);
        vals.push_back(slot >= 0 ? v[slot] : 0.0);
        funcs.push_back(slot >= 0 ? fn[slot] : 0);
    }
    OutFile_Printf("*ELASTIC, TYPE=ANISOTROPIC\n");
    Abq_TemperatureTable(vals, funcs, ref, [](const double* x, double t) {
        OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", MaterialReal(x[0]), MaterialReal(x[1]), MaterialReal(x[2]),
                       MaterialReal(x[3]), MaterialReal(x[4]), MaterialReal(x[5]), MaterialReal(x[6]),
                       MaterialReal(x[7]));
        OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", MaterialReal(x[8]), MaterialReal(x[9]), MaterialReal(x[10]),
                       MaterialReal(x[11]), MaterialReal(x[12]), MaterialReal(x[13]), MaterialReal(x[14]),
                       MaterialReal(x[15]));
        OutFile_Printf("%s,%s,%s,%s,%s,%s\n", MaterialReal(x[16]), MaterialReal(x[17]), MaterialReal(x[18]),
                       MaterialReal(x[19]), MaterialReal(x[20]), MaterialReal(t));
    });
    const int32_t A11 = MATL_V_A11, A12 = A11 + 1, A13 = A11 + 2, A22 = A11 + 3, A23 = A11 + 4, A33 = A11 + 5;
    if (plane) {
        if (v[A11] == 0 && v[A22] == 0 && v[A12] == 0) return;
        OutFile_Printf("*EXPANSION, TYPE=ANISO\n");
        Abq_TemperatureTable({v[A11], v[A22], v[A12]}, {fn[A11], fn[A22], fn[A12]}, ref, [](const double* x, double t) {
            OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s,%10s\n", MaterialReal(x[0]), MaterialReal(x[1]),
                           MaterialReal(0.0), MaterialReal(x[2]), MaterialReal(0.0), MaterialReal(0.0),
                           MaterialReal(t));
        });
        return;
    }
    if (v[A11] == 0 && v[A22] == 0 && v[A33] == 0) return;
    OutFile_Printf("*EXPANSION, TYPE=ANISO\n");
    Abq_TemperatureTable({v[A11], v[A22], v[A33], v[A12], v[A13], v[A23]},
                         {fn[A11], fn[A22], fn[A33], fn[A12], fn[A13], fn[A23]}, ref, [](const double* x, double t) {
                             OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s,%10s\n", MaterialReal(x[0]),
                                            MaterialReal(x[1]), MaterialReal(x[2]), MaterialReal(x[3]),
                                            MaterialReal(x[4]), MaterialReal(x[5]), MaterialReal(t));
                         });
}

void WriteTail(int32_t id, const MaterialRecord& m, const MaterialFunctionRecord& f)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const double* v = m.value;
    const double ref = v[ABQM_V_REF_TEMP];
    const bool expl = o->analysisType == ATYPE_EXPLICIT;
    const double rho = v[ABQM_V_DENSITY];
    if (rho != 0) {
        SingleValueBlock("*DENSITY\n", rho, f.function[ABQM_V_DENSITY], id, [](double x, double t, bool constant) {
            if (constant) OutFile_Printf("%10s\n", MaterialReal(x));
            else OutFile_Printf("%10s,%10s\n", MaterialReal(x), MaterialReal(t));
        });
        const double c = v[ABQM_V_SPECIFIC_HEAT];
        if (c != 0)
            SingleValueBlock("*SPECIFIC HEAT\n", c, f.function[ABQM_V_SPECIFIC_HEAT], id,
                             [ref](double x, double t, bool constant) {
                                 OutFile_Printf("%10s,%10s\n", MaterialReal(x), MaterialReal(constant ? ref : t));
                             });
    }
    if (v[ABQM_V_DAMPING] != 0 && !expl)
        OutFile_Printf("*DAMPING, COMPOSITE=%s\n", MaterialReal(v[ABQM_V_DAMPING] / 2));
    if (!expl && v[ABQM_V_LATENT_HEAT] != 0) {
        const double ts = v[ABQM_V_SOLIDUS];
        OutFile_Printf("*LATENT HEAT\n%10s, %10s, %10s\n", MaterialReal(v[ABQM_V_LATENT_HEAT]), MaterialReal(ts),
                       MaterialReal(ts + v[ABQM_V_MELT_RANGE]));
    }
    if (!expl) Abq_WriteConductivity(id, m, f);
    const int32_t nonlinear = m.intSetting[ABQM_SET_NONLINEAR];
    if (nonlinear == 2 && m.intSetting[ABQM_SET_CRITERION] != 1) {
        if (!Abq_WritePlasticity(m))
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_NONLINEAR_FUNCTIONS, static_cast<long>(id));
    } else if (nonlinear != 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NONLINEAR_NOT_SUPPORTED, static_cast<long>(id));
    }
    const int32_t creep = m.intSetting[ABQM_SET_CREEP];
    if (creep == 1) {
        if (!Abq_WriteCreep(m)) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CREEP_ERROR, static_cast<long>(id));
    } else if (creep != 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TABULAR_CREEP, static_cast<long>(id));
    }
}

}  // namespace

void Abq_WriteMaterials()
{
    ClearTableLists();
    g_laminaForms = LaminaForms{};
    for (int32_t id = Db_NextId(0, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
         !Id_IsNone(id) && id <= 99999999; id = Db_NextId(0, DBT_MATERIAL, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        MaterialRecord m;
        int32_t at = id;
        if (!Db_Read(at, &m)) continue;
        char title[26];
        std::memcpy(title, m.title, sizeof title);
        title[25] = '\0';
        Abq_WriteComment(DBT_MATERIAL, id, title);
        OutFile_Printf("*MATERIAL, NAME=M%s\n", Abq_EntityName(DBT_MATERIAL, id, 0));
        // A value that is not a number would make every line it enters unreadable: the material
        // keeps its name (sections refer to it) but none of its data.
        bool finite = true;
        for (double x : m.value) finite = finite && std::isfinite(x);
        if (!finite) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_NOT_FINITE_MATERIAL, static_cast<long>(id));
            continue;
        }
        MaterialFunctionRecord f{};
        at = id;
        if (!Db_Read(at, &f)) f = MaterialFunctionRecord{};
        switch (m.matlType) {
        case MATL_ISOTROPIC:
            WriteIsotropicElastic(m, f);
            Abq_WriteIsotropicExpansion(id, m, f);
            break;
        case MATL_ORTHO_2D: WriteOrthotropic2D(id, m, f); break;
        case MATL_ORTHO_3D: WriteOrthotropic3D(m, f); break;
        case MATL_ANISO_2D: WriteAnisotropic(m, f, true); break;
        case MATL_ANISO_3D: WriteAnisotropic(m, f, false); break;
        case MATL_HYPERELASTIC: Abq_WriteHyperelastic(id, m, f); break;
        case MATL_OTHER: Abq_WriteOtherMaterial(id, &m, &f); break;
        default: break;
        }
        WriteTail(id, m, f);
        if (!ActiveWriterOptions->keepGoing) break;
    }
    ClearTableLists();
    if (g_laminaForms.asEngineering > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                      "%ld Lamina Material(s) Written as Engineering Constants (E3 = E2, nu13 = nu23 = nu12): "
                      "CalculiX Reads No Lamina Constants (the Added Ones Act Only Through a Shell's Thickness).",
                      g_laminaForms.asEngineering);
    if (g_laminaForms.kept > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Lamina Material(s) Written as *ELASTIC, TYPE=LAMINA (Material %ld First), Which CalculiX "
                      "Does Not Read: Their Constants Give No Stable Solid as Engineering Constants.",
                      g_laminaForms.kept, static_cast<long>(g_laminaForms.firstKept));
    Deck_NameUnwrittenMaterialValues({52, 54, 56, 100});  // no keyword for them
    Deck_NameDerivedShearModuli();                        // an isotropic *ELASTIC holds E and nu
    Deck_NameBarsAsBeams();                               // a bar is a beam element with a general section
}

// ---- shared helpers

const char* Abq_Real(double v) { return Txt_FormatReal(v, 10, 6); }
const char* Abq_RealW(double v, int32_t w, int32_t d) { return Txt_FormatReal(v, w, d); }

bool Abq_ReadFunction(int32_t functionId, int32_t* funcType, std::vector<FunctionPointRecord>* points)
{
    points->clear();
    if (functionId <= 0) return false;
    FunctionRecord fr;
    int32_t at = functionId;
    if (!Db_Read(at, &fr)) return false;
    *funcType = fr.funcType;
    for (int32_t p : Db_Ids(DBT_FUNCTION_POINT, functionId)) {
        FunctionPointRecord r;
        int32_t k = p;
        if (Db_Read(k, &r, functionId)) points->push_back(r);
    }
    return true;
}

bool Abq_AnyFunction(const std::vector<int32_t>& functions)
{
    for (int32_t f : functions)
        if (f != 0) return true;
    return false;
}

void Abq_TemperatureTable(const std::vector<double>& values, const std::vector<int32_t>& functions, double refTemp,
                          const std::function<void(const double* values, double t)>& line)
{
    ClearTableLists();
    for (int32_t f : functions)
        if (f > 0) IdList_Add(DBT_ID_BITS, SET_TABLE_FUNCS, f);
    if (!Abq_AnyFunction(functions)) {
        line(values.data(), refTemp);
        return;
    }
    Func_CollectAbscissae(DBT_ID_BITS, DBT_ID_SORT, SET_TABLE_FUNCS, SET_TABLE_TEMPS, 1e-8);
    std::vector<float> temps;
    for (int32_t r : Db_Ids(DBT_ID_SORT, SET_TABLE_TEMPS)) {
        IdSortRecord s;
        int32_t at = r;
        if (!Db_Read(at, &s, SET_TABLE_TEMPS)) continue;
        float t;
        std::memcpy(&t, s.key1, sizeof t);
        temps.push_back(t);
    }
    ClearTableLists();
    std::vector<double> at(values.size());
    for (float t : temps) {
        for (size_t k = 0; k < values.size(); ++k) at[k] = Func_Interpolate(t, values[k], functions[k]);
        line(at.data(), t);
    }
}
