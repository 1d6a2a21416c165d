// The nonlinear material data of a *MATERIAL definition: yield and hardening tables of *PLASTIC,
// *DRUCKER PRAGER HARDENING and *MOHR COULOMB HARDENING (curves of stress against plastic strain,
// nested in tables against temperature and strain rate), the constants of *DRUCKER PRAGER and
// *MOHR COULOMB, and the coefficients or test data of *HYPERELASTIC and *HYPERFOAM.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/util/fields.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

// Threshold under which a yield stress, a plastic strain or the divisor in Inverse is taken as
// zero.
constexpr double ABQ_ZERO = 1e-15;
constexpr int32_t SETTING_ORDER = 0, SETTING_VOLUMETRIC_ORDER = 1, SETTING_NONLINEAR = 2, PLASTIC_SETTING_HARDENING = 3,
                  PLASTIC_SETTING_CRITERION = 4, PLASTIC_SETTING_DP_HARDENING = 10;
// Slot 5 receives the outermost table that was built: a plain curve, a temperature table or a
// strain-rate table. Slot 9 receives the yield ratio against temperature, and only when there was
// more than one temperature to tabulate.
constexpr int32_t SLOT_STRESS_STRAIN = 5, SLOT_YIELD_RATIO = 9;
// The first yield stress goes to 85 for a criterion setting below 2 and to 89 otherwise, so the
// criterion must be set before the first data line is read.
constexpr int32_t VALUE_YIELD = 85, VALUE_YIELD_SOIL = 89, VALUE_TEMPERATURE = 51;

double PlasticParamReal(const char* field)
{
    double v = 0.0;
    Fld_ParseReal(Abq_ParamValue(field), 0.0, &v);
    return v;
}

// The plasticity tables being read: the current curve, the temperature tables of the current rate
// block and the strain-rate table.
struct PlasticWork {
    MaterialRecord* m;
    int32_t id;
    // The temperature is read from the last of these columns, so this count decides both the
    // column split and which field is the temperature.
    int32_t columns = 3;
    int32_t fieldVariables = 0;
    bool firstLine = true;
    // True until the first usable data line of a rate block, which opens the block's first curve
    // instead of closing an earlier one.
    bool blockStart = true;
    // Number of rate blocks closed so far. Only block 0 fills yieldTable.
    int32_t block = 0;
    // Divisor of the yield ratios. DataLine replaces a first stress near zero by 1.0, so the
    // division in EnterCurve stays defined.
    double firstYield = 1.0;
    int32_t curve = 0;  // stress-strain function of the current curve
    // Temperature and yield stress wait here until the curve is finished, because EnterCurve files
    // a curve only when the next one starts or the block ends.
    double curveTemp = 0.0, curveYield = 0.0, lastStrain = 0.0;
    // Function ids, 0 while not made. tempTable is given up at the end of a rate block so that the
    // next block gets its own; the other two last for the whole material.
    int32_t tempTable = 0, yieldTable = 0, rateTable = 0;
    double blockRate = 0.0;
    bool blockHasRate = false;
};

std::string PlasticTableTitle(const char* format, int32_t id)
{
    // The longest title text is 16 characters and an int32_t prints in at most 11, so 27
    // characters and the terminator fit.
    char t[32];
    std::snprintf(t, sizeof t, format, static_cast<long>(id));
    return t;
}

// Runs for the first keyword line and again for each continuing one. It resets what belongs to a
// single keyword line but leaves the curve, the tables and firstLine alone; hardening settings
// also persist unless the new line names them again.
void ReadParameters(PlasticWork* w)
{
    w->columns = 3;
    w->fieldVariables = 0;
    w->blockHasRate = false;
    w->blockRate = 0.0;
    // Field 0 is the keyword itself, so parameters start at 1.
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        const char v = Abq_ParamValue(f)[0];
        if (Abq_ParamIs(f, "HARD")) {
            if (v == 'I') w->m->intSetting[PLASTIC_SETTING_HARDENING] = 0;
            else if (v == 'K') w->m->intSetting[PLASTIC_SETTING_HARDENING] = 1;
            else if (v == 'C') w->m->intSetting[PLASTIC_SETTING_HARDENING] = 2;
        } else if (Abq_ParamIs(f, "TYP")) {
            if (v == 'C') w->m->intSetting[PLASTIC_SETTING_DP_HARDENING] = 1;
            else if (v == 'T') w->m->intSetting[PLASTIC_SETTING_DP_HARDENING] = 2;
            else if (v == 'S') w->m->intSetting[PLASTIC_SETTING_DP_HARDENING] = 3;
        } else if (Abq_ParamIs(f, "DEP")) {
            // The dependency is reported, yet its count is still needed: Abq_ReadPlastic uses it
            // to pass over the extra lines that the field variables take up.
            Msg_Print(MSGF_ERROR, ABQ_MSG_DEPENDENCIES, 1L * w->id);
            char text[FLD_FIELD_CHARS];
            std::snprintf(text, sizeof text, "%s", Abq_ParamValue(f));
            Fld_ParseInt(text, 0, &w->fieldVariables);
        } else if (Abq_ParamIs(f, "DATA")) {
            if (v == 'P') Msg_Print(MSGF_ERROR, ABQ_MSG_DATA_PARAMETERS, 1L * w->id);
            // Both forms put one more column before the temperature, which moves it from field 2
            // to field 3.
            if (v == 'P' || v == 'S') w->columns = 4;
        } else if (Abq_ParamIs(f, "RATE")) {
            w->blockRate = PlasticParamReal(f);
            w->blockHasRate = true;
        }
    }
}

// Enters the finished curve into the temperature tables (made on the first use).
bool EnterCurve(PlasticWork* w)
{
    if (w->tempTable == 0) {
        w->tempTable = Abq_MakeFunction(PlasticTableTitle("Temp Str/St Mat %ld", w->id).c_str(), FUNC_FUNCTION_VS_TEMP);
        if (w->tempTable == 0) return false;
        // Yield ratios are gathered for the first rate block only; later blocks get a temperature
        // table without one.
        if (w->block == 0) {
            w->yieldTable =
                Abq_MakeFunction(PlasticTableTitle("Temp Yield Mat %ld", w->id).c_str(), FUNC_VS_TEMPERATURE);
            if (w->yieldTable == 0) return false;
        }
    }
    // A temperature that gave only its yield line has no curve to enter, but its yield ratio is
    // still recorded below.
    if (w->curve != 0 && !Abq_AddFunctionPoint(w->tempTable, w->curveTemp, w->curve)) return false;
    // The ratio is relative to the first yield stress: with 250 first and 200 at a later
    // temperature, the entries are 1.0 and 0.8.
    if (w->block == 0 && w->yieldTable != 0 &&
        !Abq_AddFunctionPoint(w->yieldTable, w->curveTemp, w->curveYield / w->firstYield))
        return false;
    return true;
}

// What the block read so far stands for: its temperature table (after its last curve) or its curve.
int32_t FinishBlock(PlasticWork* w)
{
    // A temperature table exists only once a second temperature has started, and then the last
    // curve is still outside it. With a single temperature the curve itself stands for the block,
    // or 0 if it had only a yield line.
    if (w->tempTable != 0) {
        if (!EnterCurve(w)) return 0;
        return w->tempTable;
    }
    return w->curve;
}

// Handles one line of stress, plastic strain and temperature. For 250,0,20 then 300,0.1,20 then
// 200,0,400 then 240,0.1,400, the first line sets the yield stress, the second starts a curve with
// the point (0.1, 300), the third files that curve under 20 and opens one for 400, and the fourth
// adds (0.1, 240) to it. FinishBlock files the second curve.
bool DataLine(PlasticWork* w)
{
    if (!Abq_Reader()->freeFormat) {
        if (w->columns == 4) Abq_DataColumns({10, 10, 10, 10});
        else Abq_DataColumns({10, 10, 10});
    }
    if (Abq_LineHoldsNoNumber(0, w->columns - 1)) return true;  // named; the curve lacks the point
    double stress = Abq_FieldReal(0, 0.0);
    const double strain = Abq_FieldReal(1, 0.0);
    const double temperature = Abq_FieldReal(w->columns - 1, 0.0);
    // Taken once per material. The yield stress is kept as a value and not as a curve point, so a
    // curve starts at its first nonzero strain.
    if (w->firstLine) {
        if (std::fabs(stress) < ABQ_ZERO) stress = 1.0;
        w->m->value[w->m->intSetting[PLASTIC_SETTING_CRITERION] < 2 ? VALUE_YIELD : VALUE_YIELD_SOIL] = stress;
        w->firstYield = stress;
        w->firstLine = false;
        w->blockStart = false;
        w->curveTemp = temperature;
        w->curveYield = stress;
        w->lastStrain = 0.0;
        return true;
    }
    if (w->blockStart) {  // the first line of a later rate block starts its first curve
        w->blockStart = false;
        w->curveTemp = temperature;
        w->curveYield = stress;
        w->lastStrain = 0.0;
        // A zero strain here only opens the curve. Going on would reach EnterCurve below and make
        // a temperature table for a block that has no finished curve yet.
        if (std::fabs(strain) < ABQ_ZERO) return true;
    }
    if (std::fabs(strain) >= ABQ_ZERO) {
        // Strains within a curve must rise strictly. A repeated or falling strain is reported and
        // its point dropped, while reading continues.
        if (w->curve != 0 && strain <= w->lastStrain) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_STRAIN_ORDER, 1L * w->id);
            return true;
        }
        // The function is made at the first real point, so a temperature with only a yield line
        // leaves no empty function behind.
        if (w->curve == 0) {
            w->curve = Abq_MakeFunction(PlasticTableTitle("Stress/Strn Mat %ld", w->id).c_str(),
                                        FUNC_STRESS_VS_PLASTIC_STRAIN);
            if (w->curve == 0) return false;
        }
        w->lastStrain = strain;
        // The data line gives stress first, but the function wants strain as its argument.
        return Abq_AddFunctionPoint(w->curve, strain, stress);
    }
    // Zero plastic strain after the start: the curve of a new temperature.
    if (!EnterCurve(w)) return false;
    w->curve = 0;
    w->curveTemp = temperature;
    w->curveYield = stress;
    w->lastStrain = 0.0;
    return true;
}

bool PlasticContinues(const char* key)
{
    // The H at the end of the last two separates the hardening keywords from *DRUCKER PRAGER and
    // *MOHR COULOMB, which must end this reading and stay pending.
    return Abq_KeywordIs(key, "*PLASTIC", true) || Abq_KeywordIs(key, "*DRUCKERPRAGERH", false) ||
           Abq_KeywordIs(key, "*MOHRCOULOMBH", false);
}

}  // namespace

bool Abq_ReadPlastic(MaterialRecord* m, int32_t materialId)
{
    AbqInputReader* r = Abq_Reader();
    PlasticWork w;
    w.m = m;
    w.id = materialId;
    m->intSetting[SETTING_NONLINEAR] = 2;
    ReadParameters(&w);
    // Kept apart from w.blockRate because ReadParameters overwrites that with the new block's rate
    // before the finished block has been entered under its own.
    double earlierRate = w.blockRate;
    bool ended = false;
    while (r->goOn && !ended) {
        const int32_t got = Abq_NextDataLine();
        if (got < 0) {
            ended = true;
            break;
        }
        if (got == 0) {
            // The keyword stays pending for the caller when it does not continue the plasticity
            // data.
            if (!PlasticContinues(Abq_Field(0))) break;
            r->linePending = 0;
            // A further block: the earlier one goes into the strain-rate table when this one has a rate.
            ReadParameters(&w);
            // Without a rate the new lines simply carry on the current block. With RATE=0 followed
            // by RATE=10, the first block is entered under 0 here and the second under 10 after
            // the loop.
            if (w.blockHasRate && !w.firstLine) {
                const int32_t earlier = FinishBlock(&w);
                if (earlier != 0) {
                    if (w.rateTable == 0) {
                        w.rateTable = Abq_MakeFunction(PlasticTableTitle("Strn Rate Mat %ld", w.id).c_str(),
                                                       FUNC_FUNCTION_VS_STRAIN_RATE);
                        if (w.rateTable == 0) return false;
                    }
                    if (!Abq_AddFunctionPoint(w.rateTable, earlierRate, earlier)) return false;
                }
                // Clearing the ids does not lose the tables: the finished block is already held by
                // the rate table through its id.
                w.curve = 0;
                w.tempTable = 0;
                w.blockStart = true;
                ++w.block;
            }
            if (w.blockHasRate) earlierRate = w.blockRate;
            continue;
        }
        if (!DataLine(&w)) return false;
        // A line holds eight values, so 8 - columns field variables fit on the first. With 3
        // columns and 6 variables, 5 fit and (1 + 7) / 8 = 1 further line is skipped; 14 variables
        // need 2.
        if (w.fieldVariables > 0 && w.fieldVariables > 8 - w.columns) {
            for (int32_t k = 0; k < (w.fieldVariables - (8 - w.columns) + 7) / 8; ++k)
                if (Abq_NextDataLine() <= 0) break;
            // The break above leaves only the inner loop, so a keyword met among the skipped lines
            // has to end the outer one here.
            if (r->linePending) break;
        }
    }
    if (!r->goOn) return false;
    const int32_t last = FinishBlock(&w);
    if (w.rateTable != 0 && last != 0 && !Abq_AddFunctionPoint(w.rateTable, earlierRate, last)) return false;
    // The outermost table wins, since it already refers to the ones nested in it.
    m->function[SLOT_STRESS_STRAIN] = w.rateTable != 0 ? w.rateTable : (w.tempTable != 0 ? w.tempTable : w.curve);
    if (w.yieldTable != 0) m->function[SLOT_YIELD_RATIO] = w.yieldTable;
    return true;
}

bool Abq_ReadMohrCoulomb(MaterialRecord* m)
{
    if (Abq_NextDataLine() <= 0) return false;
    Abq_DataColumns({10, 10});
    // 86 and 87 are shared with Abq_ReadDruckerPrager, so the two readers must keep the same
    // layout.
    m->value[86] = Abq_FieldReal(0, 0.0);
    m->value[87] = Abq_FieldReal(1, 0.0);
    return true;
}

bool Abq_ReadDruckerPrager(MaterialRecord* m)
{
    // Linear is the default, and an unrecognised SHEAR value also takes that branch.
    char shear = 'L';
    for (int32_t i = 1; i < Abq_FieldCount(); ++i)
        if (Abq_ParamIs(Abq_Field(i), "SHEAR")) shear = Abq_ParamValue(Abq_Field(i))[0];
    if (Abq_NextDataLine() <= 0) return false;
    Abq_DataColumns({10, 10, 10, 10});
    if (shear == 'H') {
        m->value[86] = Abq_FieldReal(0, 0.0);
        // The hyperbolic and exponent forms give their dilation angle in the fourth field, the
        // linear form in the third; each ends in value 87.
        m->value[87] = Abq_FieldReal(3, 0.0);
    } else if (shear == 'E') {
        m->value[87] = Abq_FieldReal(3, 0.0);
    } else {
        m->value[86] = Abq_FieldReal(0, 0.0);
        m->value[88] = Abq_FieldReal(1, 0.0);
        m->value[87] = Abq_FieldReal(2, 0.0);
    }
    return true;
}

namespace {

// Reads count values, 8 to a line; false when a keyword line (pending) or the end comes first.
bool ReadValues(int32_t count, std::vector<double>* v)
{
    v->assign(count, 0.0);
    for (int32_t k = 0; k < count;) {
        if (Abq_NextDataLine() <= 0) return false;
        // For 11 values the first line supplies 8 and the second 3. Fixed columns are split for
        // just that many fields.
        const int32_t inLine = count - k < 8 ? count - k : 8;
        if (!Abq_Reader()->freeFormat) {
            Abq_SetColumns({10, 10, 10, 10, 10, 10, 10, 10});
            Abq_SplitColumns(Abq_Reader()->line, inLine);
            Abq_SetFieldCount(inLine);
        }
        for (int32_t c = 0; c < inLine; ++c) (*v)[k++] = Abq_FieldReal(c, 0.0);
    }
    return true;
}

// A zero coefficient means an incompressible material, whose stiffness term would be infinite;
// 1e20 stands in for it. A coefficient of 0.002 gives 500.
double Inverse(double d) { return std::fabs(d) < ABQ_ZERO ? 1e20 : 1.0 / d; }

// Test data keywords after TEST DATA INPUT: one function of nominal stress against nominal strain each.
bool ReadTestData(MaterialRecord* m, int32_t materialId)
{
    AbqInputReader* r = Abq_Reader();
    struct Kind {
        const char* key;
        // Function slots for the same test: slot5 for a hyperelastic material, slot6 for other
        // types, which include Ogden.
        int32_t slot5, slot6;
    };
    // The prefixes must stay long enough to be distinct from other material keywords; *PLAN, for
    // instance, does not match *PLASTIC.
    static const Kind KINDS[] = {{"*BIA", 1, 0}, {"*PLAN", 3, 1}, {"*VOL", 4, 3}, {"*UNI", 0, 2}, {"*SIM", 2, 4}};
    int32_t got = Abq_NextDataLine();
    while (got == 0 && r->goOn) {
        const Kind* kind = nullptr;
        for (const Kind& k : KINDS)
            if (Abq_KeywordIs(Abq_Field(0), k.key, false)) kind = &k;
        if (kind == nullptr) return true;  // pending for the material loop
        r->linePending = 0;
        const int32_t f =
            Abq_MakeFunction(PlasticTableTitle("Test Data Mat %ld", materialId).c_str(), FUNC_STRESS_VS_STRAIN);
        if (f == 0) return false;
        m->function[m->matlType == MATL_HYPERELASTIC ? kind->slot5 : kind->slot6] = f;
        // The result that ends this loop also steers the outer one: 0 is the next keyword to test,
        // a negative value the end of input.
        while ((got = Abq_NextDataLine()) > 0) {
            Abq_DataColumns({10, 10, 10});
            // Stress comes first on the line and strain second, so the fields are swapped to make
            // strain the argument.
            if (!Abq_AddFunctionPoint(f, Abq_FieldReal(1, 0.0), Abq_FieldReal(0, 0.0))) return false;
        }
    }
    return got >= 0;
}

}  // namespace

bool Abq_ReadHyperelastic(MaterialRecord* m, int32_t materialId)
{
    bool test = false, reduced = false;
    int32_t order = 1;
    bool orderGiven = false;
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (Abq_ParamIs(f, "TEST")) {
            test = true;
        } else if (Abq_ParamIs(f, "AR") || Abq_ParamIs(f, "US") || Abq_ParamIs(f, "VA")) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_HYPER_MODEL, 1L * materialId);
            return false;
        } else if (Abq_ParamIs(f, "YE")) {
            m->matlType = MATL_HYPERELASTIC;
            reduced = true;
            // orderGiven lets an explicit N= win wherever it stands on the line: before YEOH it
            // blocks this default, after it the value is overwritten.
            if (!orderGiven) order = 3;
        } else if (Abq_ParamIs(f, "MOO")) {
            m->matlType = MATL_HYPERELASTIC;
            if (!orderGiven) order = 1;
        } else if (Abq_ParamIs(f, "NE")) {
            m->matlType = MATL_HYPERELASTIC;
            reduced = true;
            if (!orderGiven) order = 1;
        } else if (Abq_ParamIs(f, "OG")) {
            m->matlType = MATL_OTHER;
            m->librarySubType = 200;
        } else if (Abq_ParamIs(f, "RE")) {
            m->matlType = MATL_HYPERELASTIC;
            reduced = true;
        } else if (Abq_ParamIs(f, "N=")) {
            char text[FLD_FIELD_CHARS];
            std::snprintf(text, sizeof text, "%s", Abq_ParamValue(f));
            Fld_ParseInt(text, 1, &order);
            orderGiven = true;
        }
    }
    if (order < 1) order = 1;
    const bool ogden = m->matlType == MATL_OTHER;
    // The material holds five polynomial degrees and ten Ogden or hyperfoam terms of each kind; the
    // data lines are read whole and what lies past them is named.
    const int32_t given = order;
    const int32_t most = ogden ? 10 : 5;
    if (order > most) order = most;
    m->intSetting[SETTING_ORDER] = order;
    m->intSetting[SETTING_VOLUMETRIC_ORDER] = order;
    if (test) return ReadTestData(m, materialId);
    // Row i holds the coefficients Cij from j = 0 and has room for a total degree of five: row 1
    // takes slots 6 to 10, row 2 takes 11 to 14. The last slot is 20, so coefficients end at value
    // 78, just before the inverses at 79.
    static const int32_t FIRST_OF_ROW[] = {0, 6, 11, 15, 18, 20};  // slot of Ci0 minus i ... by i
    std::vector<double> v;
    if (ogden) {
        // Ogden data is given as pairs, then one compressibility coefficient per term, then the
        // temperature. With 12 terms the third group starts at v[24] and the temperature is v[36],
        // though only 10 terms are kept. These coefficients are stored as read, not inverted.
        if (!ReadValues(3 * given + 1, &v)) return false;
        for (int32_t i = 0; i < order; ++i) {
            m->value[130 + i] = v[2 * i];
            m->value[140 + i] = v[2 * i + 1];
            m->value[170 + i] = v[2 * given + i];
        }
        m->value[VALUE_TEMPERATURE] = v[3 * given];
    } else if (reduced) {
        if (!ReadValues(2 * given + 1, &v)) return false;
        for (int32_t i = 1; i <= order; ++i) {
            // Only the Ci0 terms exist in the reduced forms, so they land at values 64, 69, 73, 76
            // and 78.
            m->value[58 + FIRST_OF_ROW[i]] = v[i - 1];
            m->value[79 + i - 1] = Inverse(v[given + i - 1]);
        }
        m->value[VALUE_TEMPERATURE] = v[2 * given];
    } else {
        // Degree n has n + 1 coefficients, which sums to 2 for order 1, 5 for order 2 and 9 for
        // order 3.
        const int32_t terms = given * (given + 3) / 2;
        if (!ReadValues(terms + given + 1, &v)) return false;
        // ABAQUS order: for each degree n, Cn0, C(n-1)1, ... C0n.
        int32_t k = 0;
        for (int32_t n = 1; n <= order; ++n)
            for (int32_t i = n; i >= 0; --i) {
                const int32_t j = n - i;
                const int32_t slot = i == 0 ? j : FIRST_OF_ROW[i] + j;
                // For degree 2 the values C20, C11 and C02 have slots 11, 7 and 2, and so go to
                // 69, 65 and 60.
                m->value[58 + slot] = v[k++];
            }
        // Jumps over the coefficients of degrees that were not kept; without it the inverses would
        // be taken from those.
        k = terms;
        for (int32_t i = 1; i <= order; ++i) m->value[79 + i - 1] = Inverse(v[k++]);
        m->value[VALUE_TEMPERATURE] = v[terms + given];
    }
    if (given > order)
        Abq_PrintError("Material %ld: %ld Hyperelastic Term Order(s) Past the %s Not Kept.", 1L * materialId,
                       1L * (given - order), ogden ? "Tenth" : "Fifth");
    return true;
}
