// Hyperelastic materials of the ABAQUS deck: the polynomial form with its coefficients or test
// data, the Ogden and hyperfoam models, and porous materials with cap plasticity, hardening,
// bulk moduli and permeability.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_material_slots.h"
#include "interfaces/abaqus/abq_write_internal.h"
#include "loads/functions/func_tables.h"

namespace {

constexpr int32_t MSG_INVERT_D = 10822;
constexpr int32_t MSG_OTHER_NOT_SUPPORTED = 13508;
constexpr int32_t MSG_NEED_LATERAL = 13509;
constexpr int32_t MSG_LATERAL_TYPES = 13510;

// Up to eight results are used in a single print call, so the text behind each pointer must
// outlive the calls that follow it in the same argument list.
const char* HyperReal(double v) { return Abq_Real(v); }

// Test-data lines: stress then strain (the type "vs. Stress" holds them the other way round).
void TestData(int32_t functionId)
{
    int32_t type = 0;
    std::vector<FunctionPointRecord> pts;
    if (!Abq_ReadFunction(functionId, &type, &pts)) return;
    for (const FunctionPointRecord& p : pts) {
        // Both layouts give the same line: the point (10, 0.2) of a "vs. Stress" function and the
        // point (0.2, 10) of another type are both written as 10, 0.2.
        if (type == FUNC_VS_STRESS) OutFile_Printf("%10s,%10s\n", HyperReal(p.x), HyperReal(p.y));
        else OutFile_Printf("%10s,%10s\n", HyperReal(p.y), HyperReal(p.x));
    }
}

void ExpansionLine(const MaterialRecord& m)
{
    // A zero coefficient means no expansion, and then the keyword is left out together with its
    // data line.
    if (m.value[MATL_V_A11] != 0)
        OutFile_Printf("*EXPANSION\n%10s,%10s\n", HyperReal(m.value[MATL_V_A11]), HyperReal(m.value[ABQM_V_REF_TEMP]));
}

// Writes either the test data or the coefficients, never both: one filled test slot is enough to
// choose the test data. The keyword line stays open until that choice is made, because each branch
// adds its own ending to it.
void OgdenOrFoam(int32_t id, const MaterialRecord& m, bool foam)
{
    ActiveWriterOptions->nlgeom = 1;
    int32_t n = m.intSetting[ABQM_SET_ORDER];
    // The order is forced into 1 to ABQM_OGDEN_TERMS, as it is both printed as N and used below to
    // index the coefficient slots.
    if (n < 1) n = 1;
    if (n > ABQM_OGDEN_TERMS) n = ABQM_OGDEN_TERMS;
    OutFile_Printf(foam ? "*HYPERFOAM, N=%ld" : "*HYPERELASTIC, OGDEN, N=%ld", static_cast<long>(n));
    // Only the foam reads the fifth slot, simple shear. The slots are in the order of KEYWORD
    // below, so the two must change together.
    const int32_t slots = foam ? 5 : 4;
    int32_t first = -1;
    for (int32_t s = 0; s < slots && first < 0; ++s)
        if (m.function[s] != 0) first = s;
    static const char* const KEYWORD[5] = {"*BIAXIAL TEST DATA\n", "*PLANAR TEST DATA\n", "*UNIAXIAL TEST DATA\n",
                                           "*VOLUMETRIC TEST DATA\n", "*SIMPLE SHEAR TEST DATA\n"};
    const double nu = m.value[MATL_V_NU12];
    if (first >= 0) {
        bool lateral = false;
        if (foam) {
            // A foam with a positive ratio states it on the keyword line and needs only the
            // nominal strains. Without one, each test must bring its lateral strains as a second
            // function.
            if (nu > 1e-15) OutFile_Printf(",POISSON=%s", Abq_RealW(nu, 8, 4));
            else lateral = true;
        }
        OutFile_Printf(",TEST DATA INPUT\n");
        for (int32_t s = 0; s < slots; ++s) {
            const int32_t nominal = m.function[s];
            if (nominal == 0) continue;
            if (!lateral) {
                int32_t type = 0;
                std::vector<FunctionPointRecord> pts;
                // The function is read here only to see that it can be: TestData reads it again
                // and writes nothing on failure, which would leave a keyword without data.
                if (!Abq_ReadFunction(nominal, &type, &pts)) continue;
                OutFile_Printf("%s", KEYWORD[s]);
                TestData(nominal);
                continue;
            }
            // The lateral function lies five slots after its nominal one: slot 0 goes with 5, slot
            // 4 with 9.
            const int32_t lat = m.function[s + 5];
            if (lat == 0) {
                Msg_Print(MSGF_ERROR, MSG_NEED_LATERAL, static_cast<long>(id));
                continue;
            }
            int32_t tn = 0, tl = 0;
            std::vector<FunctionPointRecord> pn, pl;
            const bool rn = Abq_ReadFunction(nominal, &tn, &pn), rl = Abq_ReadFunction(lat, &tl, &pl);
            // The two curves are joined by stress, so stress has to be the x value of both.
            if ((rn && tn != FUNC_VS_STRESS) || (rl && tl != FUNC_VS_STRESS)) {
                Msg_Print(MSGF_ERROR, MSG_LATERAL_TYPES, static_cast<long>(id));
                continue;
            }
            OutFile_Printf("%s", KEYWORD[s]);
            // The stresses of both functions, each with the nominal and lateral strain at it.
            std::vector<int32_t> both = {nominal, lat};
            // The temperature table serves as a stress table here: what it treats as temperature
            // is the stress. Nominal points at 1 and 2 with lateral points at 2 and 3 give lines
            // for the stresses 1, 2 and 3.
            Abq_TemperatureTable({1.0, 1.0}, both, 0.0, [](const double* x, double sigma) {
                OutFile_Printf("%10s,%10s,%10s\n", HyperReal(sigma), HyperReal(x[0]), HyperReal(x[1]));
            });
        }
    } else {
        OutFile_Printf("\n");
        // Eight terms a line: the pairs (mu, alpha), then D (or nu); the reference temperature last.
        std::vector<double> terms;
        // With n = 2 the list is mu1, alpha1, mu2, alpha2, D1, D2, and the reference temperature
        // follows as the seventh value of the line.
        for (int32_t i = 0; i < n; ++i) {
            terms.push_back(m.value[ABQM_V_OGDEN_MU + i]);
            terms.push_back(m.value[ABQM_V_OGDEN_ALPHA + i]);
        }
        for (int32_t i = 0; i < n; ++i) terms.push_back(m.value[ABQM_V_OGDEN_D + i]);
        int32_t onLine = 0;
        for (size_t k = 0; k < terms.size(); ++k) {
            if (onLine > 0) OutFile_Printf(",");
            OutFile_Printf(" %s", HyperReal(terms[k]));
            // A full line is closed here, and the count restarts so that the next line does not
            // begin with a comma. With n = 3 there are nine terms, so the third D moves to the
            // second line.
            if (++onLine == 8) {
                OutFile_Printf("\n");
                onLine = 0;
            }
        }
        OutFile_Printf(", %s\n", Abq_RealW(m.value[ABQM_V_REF_TEMP], 8, 4));
    }
    ExpansionLine(m);
}

// Writes stress and strain pairs for a single curve, or adds a temperature column when the
// function refers to one curve per temperature. The keyword comes after the read, so an unreadable
// function leaves no empty block.
void CapHardening(int32_t functionId)
{
    int32_t type = 0;
    std::vector<FunctionPointRecord> pts;
    if (!Abq_ReadFunction(functionId, &type, &pts)) return;
    OutFile_Printf("*CAP HARDENING\n");
    if (type != FUNC_FUNCTION_VS_TEMP) {
        TestData(functionId);
        return;
    }
    for (const FunctionPointRecord& p : pts) {
        int32_t ct = 0;
        std::vector<FunctionPointRecord> curve;
        // The y value of an outer point is the ID of a curve held as a real number, hence the
        // rounding; its x value is the temperature. The point (20, 7) writes curve 7 with 20 at
        // the end of each line. A curve that cannot be read is skipped and the rest still follow.
        if (!Abq_ReadFunction(static_cast<int32_t>(std::lround(p.y)), &ct, &curve)) continue;
        for (const FunctionPointRecord& q : curve) {
            const double s = ct == FUNC_VS_STRESS ? q.x : q.y, e = ct == FUNC_VS_STRESS ? q.y : q.x;
            OutFile_Printf("%10s,%10s,%10s\n", HyperReal(s), HyperReal(e), HyperReal(p.x));
        }
    }
}

// The order setting selects the form here: 1 and 2 write a function by saturation or velocity, 0
// writes the constants k with their optional temperature functions, and any other value writes
// nothing.
void Permeability(const MaterialRecord& m)
{
    const double* v = m.value;
    const int32_t* fs = m.function;
    const double w = v[ABQM_V_SPECIFIC_WEIGHT];
    // Ends the keyword line whether or not there is a specific weight, so it must be called once
    // after each keyword and before the data.
    auto specific = [w]() {
        if (w != 0) OutFile_Printf(", SPECIFIC=%s", HyperReal(w));
        OutFile_Printf("\n");
    };
    const int32_t form = m.intSetting[ABQM_SET_ORDER];
    if (form == 1 || form == 2) {
        const int32_t f = fs[form == 1 ? 14 : 15];
        if (f == 0) return;
        OutFile_Printf(form == 1 ? "*PERMEABILITY, TYPE=SATURATION" : "*PERMEABILITY, TYPE=VELOCITY");
        specific();
        int32_t type = 0;
        std::vector<FunctionPointRecord> pts;
        if (Abq_ReadFunction(f, &type, &pts))
            for (const FunctionPointRecord& p : pts) OutFile_Printf("%10s,%10s\n", HyperReal(p.y), HyperReal(p.x));
        return;
    }
    if (form != 0) return;
    const double* k = &v[ABQM_V_PERM_K11];  // k11, k22, k33, k12, k13, k23, e
    if (k[0] == 0) return;
    auto counts = [](double x) { return std::fabs(x) >= 1e-15; };
    // A value below 1e-15 counts as not given rather than as different: k11 = 5 with k22 = k33 = 0
    // stays isotropic, while k22 = 3 makes it at least orthotropic.
    auto differs = [&](double x) { return counts(x) && std::fabs(x - k[0]) >= 1e-8; };
    const bool diagonalDiffers = differs(k[1]) || differs(k[2]);
    const bool offDiagonal = counts(k[3]) || counts(k[4]) || counts(k[5]);
    const int32_t kind = diagonalDiffers ? (offDiagonal ? 2 : 1) : 0;  // 0 iso, 1 ortho, 2 aniso
    static const char* const NAME[3] = {"ISOTROPIC", "ORTHOTROPIC", "ANISOTROPIC"};
    OutFile_Printf("*PERMEABILITY, TYPE=%s", NAME[kind]);
    specific();
    const double ref = 0.0;
    if (kind == 2) {
        // The data line wants k11, k12, k22, k13, k23, k33, e, which is not the order of storage.
        // The function slots 16 to 22 run parallel to k[0] to k[6], so both lists need the same
        // rearrangement or a value would be paired with another one's function.
        std::vector<double> vals = {k[0], k[3], k[1], k[4], k[5], k[2], k[6]};
        std::vector<int32_t> fn = {fs[16], fs[19], fs[17], fs[20], fs[21], fs[18], fs[22]};
        // Without functions the constants are written directly, and the line has no temperature
        // column. The other two forms do the same.
        if (Abq_AnyFunction(fn))
            Abq_TemperatureTable(vals, fn, ref, [](const double* x, double t) {
                OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", HyperReal(x[0]), HyperReal(x[1]), HyperReal(x[2]),
                               HyperReal(x[3]), HyperReal(x[4]), HyperReal(x[5]), HyperReal(x[6]), HyperReal(t));
            });
        else
            OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s,%10s\n", HyperReal(k[0]), HyperReal(k[3]), HyperReal(k[1]),
                           HyperReal(k[4]), HyperReal(k[5]), HyperReal(k[2]), HyperReal(k[6]));
    } else if (kind == 1) {
        // Only the diagonal terms and the last value are written; slot 22 belongs to k[6] in all
        // three forms.
        std::vector<int32_t> fn = {fs[16], fs[17], fs[18], fs[22]};
        if (Abq_AnyFunction(fn))
            Abq_TemperatureTable({k[0], k[1], k[2], k[6]}, fn, ref, [](const double* x, double t) {
                OutFile_Printf("%10s,%10s,%10s,%10s,%10s\n", HyperReal(x[0]), HyperReal(x[1]), HyperReal(x[2]),
                               HyperReal(x[3]), HyperReal(t));
            });
        else
            OutFile_Printf("%10s,%10s,%10s,%10s\n", HyperReal(k[0]), HyperReal(k[1]), HyperReal(k[2]), HyperReal(k[6]));
    } else {
        std::vector<int32_t> fn = {fs[16], fs[22]};
        if (Abq_AnyFunction(fn))
            Abq_TemperatureTable({k[0], k[6]}, fn, ref, [](const double* x, double t) {
                OutFile_Printf("%10s,%10s,%10s\n", HyperReal(x[0]), HyperReal(x[1]), HyperReal(t));
            });
        else OutFile_Printf("%10s,%10s\n", HyperReal(k[0]), HyperReal(k[6]));
    }
}

// Writes the elastic and expansion blocks, then the cap data with its hardening, the bulk moduli
// and the permeability. The caller's f is cleared and refilled on the way, so nothing it held
// before survives.
void Cap(int32_t id, const MaterialRecord& m, MaterialFunctionRecord* f)
{
    const double* v = m.value;
    const int32_t* fs = m.function;
    *f = MaterialFunctionRecord{};
    // Elasticity needs either E or both G and nu. E = 0 with G = 80 and nu = 0.3 is written; with
    // nu = 0 as well, both the elastic and the expansion block are left out.
    if (v[MATL_V_E1] != 0 || (v[MATL_V_G12] != 0 && v[MATL_V_NU12] != 0)) {
        // The record holds these functions in slots 0 to 4, whereas the shared elastic and
        // expansion writers get them indexed by the number of the value they belong to.
        f->function[MATL_V_E1] = fs[0];
        f->function[MATL_V_G12] = fs[1];
        f->function[MATL_V_NU12] = fs[2];
        f->function[ABQM_V_DENSITY] = fs[3];
        f->function[MATL_V_A11] = fs[4];
        Abq_WriteIsotropicElastic(m, *f);
        Abq_WriteIsotropicExpansion(id, m, *f);
    }
    OutFile_Printf("*CAP PLASTICITY\n");
    const double* c = &v[ABQM_V_CAP_D];
    // Slots 5 to 10 go with the six consecutive values from ABQM_V_CAP_D, in the same order.
    std::vector<int32_t> fn = {fs[5], fs[6], fs[7], fs[8], fs[9], fs[10]};
    // Both branches write seven fields: without functions the temperature is a literal 0.
    if (Abq_AnyFunction(fn))
        Abq_TemperatureTable(
            {c[0], c[1], c[2], c[3], c[4], c[5]}, fn, v[ABQM_V_REF_TEMP], [](const double* x, double t) {
                OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s,%10s\n", HyperReal(x[0]), HyperReal(x[1]),
                               HyperReal(x[2]), HyperReal(x[3]), HyperReal(x[4]), HyperReal(x[5]), HyperReal(t));
            });
    else
        OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s,        0\n", HyperReal(c[0]), HyperReal(c[1]), HyperReal(c[2]),
                       HyperReal(c[3]), HyperReal(c[4]), HyperReal(c[5]));
    // The hardening has to follow the cap plasticity block that it completes.
    if (fs[11] != 0) CapHardening(fs[11]);
    const double kg = v[ABQM_V_GRAIN_BULK], kf = v[ABQM_V_FLUID_BULK];
    // One modulus is enough for the block, and the other is then written as 0.
    if (kg != 0 || kf != 0) {
        OutFile_Printf("*POROUS BULK MODULI\n");
        if (fs[12] != 0 || fs[13] != 0)
            Abq_TemperatureTable({kg, kf}, {fs[12], fs[13]}, v[ABQM_V_REF_TEMP], [](const double* x, double t) {
                OutFile_Printf("%10s,%10s,%10s\n", HyperReal(x[0]), HyperReal(x[1]), HyperReal(t));
            });
        else OutFile_Printf("%10s,%10s\n", HyperReal(kg), HyperReal(kf));
    }
    Permeability(m);
}

}  // namespace

// Test data take precedence over the stored coefficients, which are written only when no test slot
// is filled. The first line stays open until then, because N depends on which of the two is used.
void Abq_WriteHyperelastic(int32_t materialId, const MaterialRecord& m, const MaterialFunctionRecord& f)
{
    (void)f;
    ActiveWriterOptions->nlgeom = 1;
    OutFile_Printf("*HYPERELASTIC, POLYNOMIAL");
    // The larger of the two order settings counts for both parts: orders 2 and 3 give N = 3, and
    // coefficients that were not entered go out as stored.
    int32_t n = std::max(m.intSetting[ABQM_SET_ORDER], m.intSetting[ABQM_SET_VOL_ORDER]);
    // Orders above 5 are not held by the model: the highest the deck takes is written instead.
    if (n <= 0 || n > 5) n = 5;
    // SLOTS and KEYWORD run in parallel, so an entry added to one needs its partner in the other.
    // Slot 2 is not read here.
    static const int32_t SLOTS[4] = {0, 1, 3, 4};
    static const char* const KEYWORD[4] = {"*UNIAXIAL TEST DATA\n", "*BIAXIAL TEST DATA\n", "*PLANAR TEST DATA\n",
                                           "*VOLUMETRIC TEST DATA\n"};
    bool test = false;
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t fn = m.function[SLOTS[k]];
        if (fn == 0) continue;
        if (!test) {
            // The polynomial form takes test data only up to N = 2, so an order of 4 is written as
            // 2. This and the end of the keyword line belong to the first test found; later tests
            // add only their own blocks.
            if (n > 2) n = 2;
            OutFile_Printf(", N=%ld, TEST DATA INPUT\n", static_cast<long>(n));
            test = true;
        }
        OutFile_Printf("%s", KEYWORD[k]);
        TestData(fn);
    }
    if (!test) {
        double d[5];
        for (int32_t i = 0; i < n; ++i) {
            // The record stores 1/D while the deck wants D, so a stored 0.5 is written as 2. A
            // value near zero cannot be inverted: it is reported, and a huge number of the same
            // sign takes its place so that the line stays complete.
            const double stored = m.value[ABQM_V_POLY_INV_D1 + i];
            if (std::fabs(stored) < 1e-15) {
                Msg_Print(MSGF_ERROR, MSG_INVERT_D, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(materialId));
                d[i] = stored < 0 ? -9.99e30 : 9.99e30;
            } else {
                d[i] = 1.0 / stored;
            }
        }
        OutFile_Printf(", N=%ld\n", static_cast<long>(n));
        // Finds a coefficient by its two indices, so the lines below can follow the deck's order
        // without knowing how the record stores them.
        auto c = [&](int32_t i, int32_t j) { return HyperReal(m.value[Abqm_PolySlot(i, j)]); };
        // Coefficients go by rising sum of the indices and, within a sum, by falling first index;
        // the D values follow. Order n has n(n+3)/2 coefficients and n D values, eight to a line:
        // n = 3 gives 9 + 3 = 12, split into 8 and 4.
        switch (n) {
        case 1: OutFile_Printf("%10s,%10s,%10s\n", c(1, 0), c(0, 1), HyperReal(d[0])); break;
        case 2:
            OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s,%10s\n", c(1, 0), c(0, 1), c(2, 0), c(1, 1), c(0, 2),
                           HyperReal(d[0]), HyperReal(d[1]));
            break;
        case 3:
            OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", c(1, 0), c(0, 1), c(2, 0), c(1, 1), c(0, 2), c(3, 0), c(2, 1),
                           c(1, 2));
            OutFile_Printf("%s,%s,%s,%s\n", c(0, 3), HyperReal(d[0]), HyperReal(d[1]), HyperReal(d[2]));
            break;
        case 4:
            OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", c(1, 0), c(0, 1), c(2, 0), c(1, 1), c(0, 2), c(3, 0), c(2, 1),
                           c(1, 2));
            OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", c(0, 3), c(4, 0), c(3, 1), c(2, 2), c(1, 3), c(0, 4),
                           HyperReal(d[0]), HyperReal(d[1]));
            OutFile_Printf("%s,%s\n", HyperReal(d[2]), HyperReal(d[3]));
            break;
        // Reached only with n = 5, as n was limited above: 20 coefficients and 5 D values fill
        // three lines of eight and one of a single value.
        default:
            OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", c(1, 0), c(0, 1), c(2, 0), c(1, 1), c(0, 2), c(3, 0), c(2, 1),
                           c(1, 2));
            OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", c(0, 3), c(4, 0), c(3, 1), c(2, 2), c(1, 3), c(0, 4), c(5, 0),
                           c(4, 1));
            OutFile_Printf("%s,%s,%s,%s,%s,%s,%s,%s\n", c(3, 2), c(2, 3), c(1, 4), c(0, 5), HyperReal(d[0]),
                           HyperReal(d[1]), HyperReal(d[2]), HyperReal(d[3]));
            OutFile_Printf("%s\n", HyperReal(d[4]));
            break;
        }
    }
    ExpansionLine(m);
}

// Chooses the writer by the library subtype: 200 is Ogden, 201 hyperfoam and 202 the porous cap
// model, the only one that changes f. Any other subtype is reported in a box and leaves the deck
// untouched.
void Abq_WriteOtherMaterial(int32_t materialId, MaterialRecord* m, MaterialFunctionRecord* f)
{
    const int32_t sub = m->librarySubType;
    if (sub == 200 || sub == 201) {
        OgdenOrFoam(materialId, *m, sub == 201);
    } else if (sub == 202) {
        Cap(materialId, *m, f);
    } else {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_OTHER_NOT_SUPPORTED, static_cast<long>(sub),
                  static_cast<long>(materialId));
    }
}
