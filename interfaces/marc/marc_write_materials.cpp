// The MARC material cards: the material element sets, one block per material with its yield
// criterion, work hardening, temperature effects and strain-rate data.
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/marc/marc_write_messages.h"
#include "interfaces/marc/marc_writer.h"

namespace {

// Turns each stored material into a MARC block, with optional hardening, temperature and
// strain-rate blocks behind it. Marc_WriteMaterials writes the element sets, then hands each
// material to Marc_WriteMaterial, which prints the block by material type. If
// Marc_WriteYieldCriterion accepts the plasticity settings, yield data and WORK HARD follow.
// Marc_WriteWorkHardening also finds out whether the yield function depends on temperature or
// strain rate, which steers the last two blocks. Set names and options come through
// MarcActiveOptions, so it must be set first.
enum : int32_t {
    MARC_MATL_TERMS = 0,      // term count of a hyperelastic library model
    MARC_MATL_NONLINEAR = 2,  // 0 none, 1 nonlinear elastic, 2 plastic, 3 bi-linear
    MARC_MATL_HARDENING = 3,  // 0 isotropic, 1 kinematic, 2 combined
    MARC_MATL_CRITERION = 4,  // 0 von Mises, 1 Tresca, 2 Mohr-Coulomb, 3 Drucker-Prager
    // This and the yield function index MaterialRecord::function, while the constants for terms,
    // nonlinear type, hardening and criterion index intSetting.
    MARC_MATL_STRESS_FUNCTION = 5,
    MARC_MATL_YIELD_FUNCTION = 9,
    MARC_MATL_MAX_TERMS = 20,  // the term values the record holds
};

const char* MarcMatlReal(double v) { return Txt_FormatReal(v, 10, 6); }

int32_t MarcMatlFunctionType(int32_t functionId)
{
    FunctionRecord f{};
    return functionId > 0 && Db_Read(functionId, &f) ? f.funcType : -1;
}

// The function of value k of the material's function record, 0 when it has none.
int32_t MarcMatlValueFunction(const MaterialFunctionRecord& f, bool has, int32_t k)
{
    return has && k >= 0 && k < 70 ? f.function[k] : 0;
}

void MarcMatlRow(const double* v, const int32_t* index, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) OutFile_Printf("%s%s", i == 0 ? "" : ", ", MarcMatlReal(v[index[i]]));
    OutFile_Printf("\n");
}

}  // namespace

// Takes the last point ID that Db_Ids lists instead of counting: IDs 1, 2, 3 give 3. No function,
// or one without points, gives 0.
int32_t Marc_FunctionPointCount(int32_t functionId)
{
    FunctionRecord f{};
    if (functionId <= 0 || !Db_Read(functionId, &f)) return 0;
    int32_t highest = 0;
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, functionId)) highest = id;
    return highest;
}

// Prints y before x, so the property value comes first on the line. An ID of 0 writes nothing,
// matching the 0 that Marc_FunctionPointCount puts in the header.
void Marc_WriteFunctionPoints(int32_t functionId, double scale)
{
    if (functionId <= 0) return;
    FunctionPointRecord p{};
    for (int32_t id = 0; Db_ReadNext(&id, &p, functionId);)
        OutFile_Printf(" %s, %s\n", MarcMatlReal(p.y * scale), MarcMatlReal(p.x));
}

double Marc_PlasticStrain(double e, double stress, double strain, int32_t functionType)
{
    if (functionType == FUNC_STRESS_VS_PLASTIC_STRAIN) return strain;
    if (e >= 1e-15) {
        const double plastic = strain - stress / e;
        if (plastic > 1e-15) return plastic;
    }
    return strain;
}

// Finishes the line on which the caller has just printed the material ID, so it must follow that
// print directly. The result decides whether a yield stress and the hardening data are written.
bool Marc_WriteYieldCriterion(int32_t materialId, const MaterialRecord& m, bool* mohrCoulomb)
{
    *mohrCoulomb = false;
    const int32_t nonlinear = m.intSetting[MARC_MATL_NONLINEAR];
    const char* criterion = nullptr;
    if (nonlinear == 1) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MARC_MSG_NONLINEAR, static_cast<long>(materialId));
    } else if (nonlinear == 2 || nonlinear == 3) {
        const int32_t c = m.intSetting[MARC_MATL_CRITERION];
        if (c == 0) {
            criterion = "VON MISES";
        } else if (c == 2 && m.matlType == MATL_ISOTROPIC) {
            // Linear Mohr-Coulomb is taken for isotropic materials only; for other types criterion
            // 2 falls to the message below, as do Tresca and Drucker-Prager.
            criterion = "LIN MOHRC";
            *mohrCoulomb = true;
        } else if (c >= 1 && c <= 3) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MARC_MSG_NONLINEAR, static_cast<long>(materialId));
        }
    }
    // With no criterion the ID line still needs its end, and the material goes on as elastic.
    if (criterion == nullptr) {
        OutFile_Printf(",\n");
        return false;
    }
    const int32_t rule = m.intSetting[MARC_MATL_HARDENING];
    OutFile_Printf(", %s, %s\n", criterion, rule == 1 ? "KINEMATIC" : rule == 2 ? "COMBINED" : "ISOTROPIC");
    return true;
}

void Marc_WriteWorkHardening(int32_t materialId, const MaterialRecord& m, bool* temperatureYield, bool* strainRate)
{
    *temperatureYield = false;
    *strainRate = false;
    // A bi-linear material gets a single entry, value[84] at 0.0, and leaves before the yield
    // function is looked at, so both flags stay false.
    if (m.intSetting[MARC_MATL_NONLINEAR] == 3) {
        OutFile_Printf("WORK HARD\n 1,\n %s, 0.0\n", MarcMatlReal(m.value[84]));
        return;
    }
    const int32_t sf = m.function[MARC_MATL_STRESS_FUNCTION];
    const int32_t type = MarcMatlFunctionType(sf);
    if (type == FUNC_VS_STRESS || type == FUNC_STRESS_VS_STRAIN || type == FUNC_STRESS_VS_PLASTIC_STRAIN) {
        std::vector<std::pair<double, double>> points;  // (stress, strain) that qualify
        FunctionPointRecord p{};
        for (int32_t id = 0; Db_ReadNext(&id, &p, sf);) {
            // FUNC_VS_STRESS holds stress on x, the other two types hold it on y, so the axes are
            // swapped here to give one (stress, strain) order.
            const double strain = type == FUNC_VS_STRESS ? p.y : p.x;
            const double stress = type == FUNC_VS_STRESS ? p.x : p.y;
            // Points at or below the yield stress value[85] are dropped, since the table starts at
            // yield. With a plastic-strain function a point beyond zero strain stays, even if its
            // stress is below yield.
            if (stress > m.value[85] || (type == FUNC_STRESS_VS_PLASTIC_STRAIN && strain > 1e-15))
                points.push_back({stress, strain});
        }
        // The count includes the yield point printed with it at zero strain: three qualifying
        // points give 4.
        OutFile_Printf("WORK HARD, DATA\n %i, , %ld\n %s, 0.0\n", static_cast<int>(points.size() + 1),
                       static_cast<long>(materialId), MarcMatlReal(m.value[85]));
        for (const auto& [stress, strain] : points)
            OutFile_Printf(" %s, %s\n", MarcMatlReal(stress),
                           MarcMatlReal(Marc_PlasticStrain(m.value[0], stress, strain, type)));
    } else if (sf > 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MARC_MSG_STRESS_FUNCTION, static_cast<long>(sf), static_cast<long>(materialId));
    }
    const int32_t yf = m.function[MARC_MATL_YIELD_FUNCTION];
    if (yf <= 0) return;
    const int32_t ytype = MarcMatlFunctionType(yf);
    if (ytype == FUNC_VS_TEMPERATURE) *temperatureYield = true;
    else if (ytype == FUNC_VS_STRAIN_RATE) *strainRate = true;
    else Msg_Print(MSGF_ERROR | MSGF_BOX, MARC_MSG_YIELD_FUNCTION, static_cast<long>(yf), static_cast<long>(materialId));
}

// The point lines carry no label, so the tables have to follow in the same order as the counts in
// the header. Runs after Marc_WriteWorkHardening, which decides temperatureYield.
void Marc_WriteTemperatureEffects(int32_t materialId, const MaterialRecord& m, bool temperatureYield)
{
    MaterialFunctionRecord f{};
    const bool has = Db_ReadAs(DBT_MATERIAL_FUNCTIONS, materialId, &f);
    if (!has && !temperatureYield) return;
    const int32_t yf = temperatureYield ? m.function[MARC_MATL_YIELD_FUNCTION] : 0;
    if (m.matlType == MATL_ISOTROPIC) {
        const int32_t fn[4] = {yf, MarcMatlValueFunction(f, has, 0), MarcMatlValueFunction(f, has, 6),
                               MarcMatlValueFunction(f, has, 36)};
        OutFile_Printf("TEMPERATURE EFFECTS, DATA\n %ld, %ld, %ld, %ld, 0, 0, %ld\n",
                       static_cast<long>(Marc_FunctionPointCount(fn[0])), static_cast<long>(Marc_FunctionPointCount(fn[1])),
                       static_cast<long>(Marc_FunctionPointCount(fn[2])), static_cast<long>(Marc_FunctionPointCount(fn[3])),
                       static_cast<long>(materialId));
        for (int32_t id : fn) Marc_WriteFunctionPoints(id, 1.0);
        return;
    }
    if (m.matlType == MATL_ORTHO_2D || m.matlType == MATL_ORTHO_3D) {
        // Same value order as the ORTHOTROPIC card: 0, 1, 2, 6, 7, 8, then 3, 4, 5, then 36, 39,
        // 41. Changing one list without the other would put tables against the wrong constants.
        static const int32_t kValues[12] = {0, 1, 2, 6, 7, 8, 3, 4, 5, 36, 39, 41};
        int32_t fn[13];
        fn[0] = yf;
        for (int32_t i = 0; i < 12; ++i) fn[i + 1] = MarcMatlValueFunction(f, has, kValues[i]);
        OutFile_Printf("ORTHO TEMP, DATA\n");
        for (int32_t i = 0; i < 13; ++i)
            OutFile_Printf("%s%ld", i == 0 ? " " : ",", static_cast<long>(Marc_FunctionPointCount(fn[i])));
        OutFile_Printf(",0,%ld\n", static_cast<long>(materialId));
        for (int32_t i = 0; i < 13; ++i) {
            double scale = 1.0;
            // The third Poisson's ratio is given the other way round from the deck's.
            if (i == 6 && fn[i] > 0 && m.value[0] > 1e-15) {
                scale = m.value[8] * m.value[2] / m.value[0];
                Msg_Print(MSGF_ERROR, MARC_MSG_POISSON_31, static_cast<long>(materialId));
            }
            Marc_WriteFunctionPoints(fn[i], scale);
        }
        return;
    }
    Msg_Print(MSGF_ERROR, MARC_MSG_TEMP_UNSUPPORTED, static_cast<long>(materialId));
}

void Marc_WriteStrainRate(int32_t materialId, int32_t functionId)
{
    OutFile_Printf("STRAIN RATE, DATA\n %ld, %ld\n", static_cast<long>(Marc_FunctionPointCount(functionId)),
                   static_cast<long>(materialId));
    Marc_WriteFunctionPoints(functionId, 1.0);
}

// Returns false, with nothing written to the deck, for an unreadable material or an unsupported
// type; otherwise the block, its set name and the dependent blocks go out in that order.
bool Marc_WriteMaterial(int32_t materialId)
{
    const MarcScratch& s = MarcActiveOptions->scratch;
    MaterialRecord m{};
    if (!Db_Read(materialId, &m)) return false;
    const double* v = m.value;
    const long id = materialId;
    bool plastic = false, mohr = false;
    switch (m.matlType) {
    case MATL_ISOTROPIC: {
        double e[3] = {v[0], v[1], v[2]}, g[3] = {v[3], v[4], v[5]}, nu[3] = {v[6], v[7], v[8]};
        Matl_CompleteElastic(e, g, nu);
        OutFile_Printf("ISOTROPIC\n 1,\n %ld", id);
        plastic = Marc_WriteYieldCriterion(materialId, m, &mohr);
        OutFile_Printf(" %s, %s, %s, %s", MarcMatlReal(e[0]), MarcMatlReal(nu[0]), MarcMatlReal(v[49]),
                       MarcMatlReal(v[36]));
        if (plastic) OutFile_Printf(", %s", MarcMatlReal(mohr ? v[89] : v[85]));
        break;
    }
    case MATL_ORTHO_2D:
    case MATL_ORTHO_3D: {
        OutFile_Printf("ORTHOTROPIC\n 1,\n %ld", id);
        plastic = Marc_WriteYieldCriterion(materialId, m, &mohr);
        // The card takes ratio 31 where the record holds 13, hence the factor E3 / E1: 0.3 with E3
        // = 10 and E1 = 100 gives 0.03. A zero E1 leaves the ratio as stored.
        const double nu31 = v[0] != 0 ? v[8] * v[2] / v[0] : v[8];
        OutFile_Printf("%s, %s, %s, %s, %s, %s\n %s, %s, %s, %s, %s, %s\n", MarcMatlReal(v[0]), MarcMatlReal(v[1]),
                       MarcMatlReal(v[2]), MarcMatlReal(v[6]), MarcMatlReal(v[7]), MarcMatlReal(nu31),
                       MarcMatlReal(v[3]), MarcMatlReal(v[4]), MarcMatlReal(v[5]), MarcMatlReal(v[36]),
                       MarcMatlReal(v[39]), MarcMatlReal(v[41]));
        if (plastic) OutFile_Printf("%s, ,1.0,1.0,1.0,1.0,1.0,1.0", MarcMatlReal(v[85]));
        break;
    }
    case MATL_ANISO_2D:
    case MATL_ANISO_3D: {
        OutFile_Printf("ANISOTROPIC\n 1,\n %ld", id);
        plastic = Marc_WriteYieldCriterion(materialId, m, &mohr);
        OutFile_Printf("%s,", MarcMatlReal(v[49]));
        if (plastic) OutFile_Printf("%s, 2,\n", MarcMatlReal(v[85]));
        else OutFile_Printf(" , 2,\n");
        // Rows 1 to 3 hold values 9 to 29, 8 + 8 + 5 = 21 numbers, which is the count of
        // independent terms in a symmetric 6 by 6 matrix.
        static const int32_t kRow1[] = {9, 10, 11, 12, 13, 14, 15, 16};
        static const int32_t kRow2[] = {17, 18, 19, 20, 21, 22, 23, 24};
        static const int32_t kRow3[] = {25, 26, 27, 28, 29};
        static const int32_t kRow4[] = {36, 37, 38, 39, 40, 41};
        MarcMatlRow(v, kRow1, 8);
        MarcMatlRow(v, kRow2, 8);
        MarcMatlRow(v, kRow3, 5);
        MarcMatlRow(v, kRow4, 6);
        OutFile_Printf(" 1.0, 1.0, 1.0, 1.0, 1.0, 1.0\n");
        break;
    }
    case MATL_HYPERELASTIC:
        OutFile_Printf("MOONEY\n 1,\n %ld,\n %s, %s, %s, %s, %s, %s, %s", id, MarcMatlReal(v[64]), MarcMatlReal(v[59]),
                       MarcMatlReal(v[49]), MarcMatlReal(v[36]), MarcMatlReal(v[65]), MarcMatlReal(v[69]),
                       MarcMatlReal(v[73]));
        break;
    case MATL_OTHER: {
        if (m.librarySubType != 300 && m.librarySubType != 301) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MARC_MSG_OTHER_MATERIAL, static_cast<long>(m.librarySubType), id);
            return false;
        }
        int32_t n = m.intSetting[MARC_MATL_TERMS];
        if (n < 0) n = 0;
        // The clamped n is both printed and used by the loop, so the count on the card and the
        // lines below it agree.
        if (n > MARC_MATL_MAX_TERMS) n = MARC_MATL_MAX_TERMS;
        const bool ogden = m.librarySubType == 300;
        if (ogden)
            OutFile_Printf("OGDEN\n 1,\n %ld, %ld\n %s, %s, %s", id, static_cast<long>(n), MarcMatlReal(v[101]),
                           MarcMatlReal(v[49]), MarcMatlReal(v[36]));
        else
            OutFile_Printf("FOAM\n 1,\n %ld, %ld\n , %s, %s", id, static_cast<long>(n), MarcMatlReal(v[49]),
                           MarcMatlReal(v[36]));
        for (int32_t i = 0; i < n; ++i) {
            // Terms 0 to 9 and 10 to 19 lie in separate groups: i = 9 reads values 139 and 149, i
            // = 10 jumps to 150 and 160. The third FOAM value runs straight through, 170 to 189.
            const int32_t b = i < 10 ? 0 : 1;
            if (ogden)
                OutFile_Printf("\n%s, %s", MarcMatlReal(v[130 + i + 10 * b]), MarcMatlReal(v[140 + i + 10 * b]));
            else
                OutFile_Printf("\n %s, %s, %s", MarcMatlReal(v[130 + i + 10 * b]), MarcMatlReal(v[140 + i + 10 * b]),
                               MarcMatlReal(v[170 + i]));
        }
        break;
    }
    default: return false;
    }
    OutFile_Printf("\n");
    if (s.materialSets.count(materialId) != 0) OutFile_Printf("%s", Marc_WriteSetName("MT", materialId));
    OutFile_Printf("\n");
    bool temperatureYield = false, strainRate = false;
    if (plastic && m.matlType != MATL_HYPERELASTIC) Marc_WriteWorkHardening(materialId, m, &temperatureYield, &strainRate);
    Marc_WriteTemperatureEffects(materialId, m, temperatureYield);
    if (strainRate) Marc_WriteStrainRate(materialId, m.function[MARC_MATL_YIELD_FUNCTION]);
    return true;
}

void Marc_WriteMaterials()
{
    MarcScratch& s = MarcActiveOptions->scratch;
    // Has to run before the loop: it is given materialSets to fill, which Marc_WriteMaterial
    // consults for the set name.
    Marc_WriteKeySets(s.byMaterial, &s.materialSets, "MT", "PR", "ELEMENT", true);
    for (int32_t id : Db_Ids(DBT_MATERIAL)) Marc_WriteMaterial(id);
    Deck_NameDerivedShearModuli();  // an ISOTROPIC card holds E and nu
}
