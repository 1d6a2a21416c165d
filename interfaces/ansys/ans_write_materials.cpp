// Material cards: linear properties as MP lines or MPTEMP/MPDATA tables of a temperature function,
// the reference temperature (TREF, MP,REFT), hyperelastic tables (TB,HYPER), composite failure
// criteria (TB, FAIL) and the nonlinear tables (TB,MELAS, BISO, BKIN, MISO, KINH, DP).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/ansys/ans_write_internal.h"

namespace {

// Writes the deck cards of the model's materials, giving one material several numbers when its
// plies use different failure theories. The main loop reads a material with its function table,
// bundles them in a pass for each number, and runs the linear or hyperelastic, thermal, failure
// and nonlinear writers over that pass. Single properties go through one routine that prints
// either a constant or a temperature table. That routine remembers in the writer state which table
// is active, so temperature lines are not repeated and a table is cleared before a property that
// does not use it.
enum : int32_t { SET_ORDER = 1, SET_NONLINEAR = 2, SET_HARDENING = 3, SET_CRITERION = 4 };
// Indices into the material's function table, which is otherwise indexed like its values: slot 5
// names the stress-strain curve and slot 9 the function that scales the yield stress.
enum : int32_t { ANS_SLOT_STRESS_STRAIN = 5, SLOT_YIELD = 9 };

using Point = FunctionPointRecord;

// An ID of zero or less means "no function" and gives false without a database read.
bool ReadMaterialFunction(int32_t id, FunctionRecord* f)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, f);
}

std::vector<Point> Points(int32_t function) { return Ans_FunctionPoints(function); }

bool Finite(const std::vector<Point>& points)
{
    for (const Point& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// Values up to 1e-15 in size count as not given. The same test protects the divisions by a
// modulus.
bool Big(double v) { return std::fabs(v) > 1e-15; }

// The value of a function at x by linear interpolation, clamped at the ends; 1 without points.
double FunctionAt(const std::vector<Point>& p, double x)
{
    if (p.empty()) return 1.0;
    if (x <= p.front().x) return p.front().y;
    if (x >= p.back().x) return p.back().y;
    for (size_t i = 1; i < p.size(); ++i)
        if (x <= p[i].x) {
            const double dx = p[i].x - p[i - 1].x;
            return dx == 0.0 ? p[i].y : p[i - 1].y + (p[i].y - p[i - 1].y) * (x - p[i - 1].x) / dx;
        }
    return p.back().y;
}

// One material under one deck number. The id is the model's and is used in messages, while number
// is what the cards carry; they differ for copies made for another failure theory. Both pointers
// refer to records held by the caller, so a pass must not outlive them.
struct MaterialPass {
    const MaterialRecord* m;
    const int32_t* functions;  // per value index
    int32_t id, number;
};

// Takes the value separately from the index so that a converted number, such as a Poisson ratio,
// still uses the temperature function stored for the original property.
void MaterialProperty(const MaterialPass& p, const char* label, int32_t index, double value)
{
    Ans_WriteMaterialProperty(label, p.id, p.number, value, p.functions[index]);
}

void MaterialProperty(const MaterialPass& p, const char* label, int32_t index)
{
    MaterialProperty(p, label, index, p.m->value[index]);
}

// The points of a curve of a nonlinear table, converted by the curve's type.
std::vector<Point> MaterialCurvePoints(const MaterialPass& p, int32_t curve, int32_t named)
{
    FunctionRecord f{};
    const bool have = ReadMaterialFunction(curve, &f);
    const int32_t type = have ? f.funcType : -1;
    if (type != FUNC_VS_STRESS && type != FUNC_STRESS_VS_STRAIN && type != FUNC_FUNCTION_VS_TEMP &&
        type != FUNC_STRESS_VS_PLASTIC_STRAIN)
        Msg_Print(MSGF_ERROR, MSG_FUNCTION_TYPE, static_cast<long>(named));
    std::vector<Point> points = Points(curve);
    for (Point& q : points) {
        if (type == FUNC_VS_STRESS) {
            std::swap(q.x, q.y);
        } else if (type == FUNC_STRESS_VS_PLASTIC_STRAIN) {
            // Total strain is plastic strain plus stress over the elastic modulus: with a modulus
            // of 200000, stress 400 and plastic strain 0.01 the point moves to 0.012. Without a
            // positive modulus the conversion is impossible and is reported.
            if (p.m->value[0] > 1e-15) q.x += q.y / p.m->value[0];
            else Msg_Print(MSGF_ERROR, ANS_MSG_PLASTIC_STRAIN, static_cast<long>(curve), static_cast<long>(p.id));
        }
    }
    return points;
}

// Writes either one curve at the reference temperature or a family of curves. In a family, the
// slot's function runs over temperature and its y values are the IDs of the curves to use.
void WriteCurveTable(const MaterialPass& p, const char* label)
{
    const int32_t curve = p.m->function[ANS_SLOT_STRESS_STRAIN];
    FunctionRecord f{};
    if (ReadMaterialFunction(curve, &f) && f.funcType == FUNC_FUNCTION_VS_TEMP) {
        const std::vector<Point> temps = Points(curve);
        // The TB line states the largest point count of the family, so all the curves must be read
        // before the first line is printed.
        size_t largest = 0;
        std::vector<std::vector<Point>> curves;
        for (const Point& t : temps) {
            // The ID is stored as a floating-point y value and is rounded back: a point (20, 7)
            // means function 7 at temperature 20.
            curves.push_back(MaterialCurvePoints(p, static_cast<int32_t>(std::lround(t.y)), curve));
            largest = std::max(largest, curves.back().size());
        }
        OutFile_Printf("TB,%4s,%ld,%ld,", label, static_cast<long>(p.number), static_cast<long>(temps.size()));
        OutFile_Printf("%ld\n", static_cast<long>(largest));
        for (size_t i = 0; i < temps.size(); ++i) {
            OutFile_Printf("TBTEMP,%s\n", Ans_Real(temps[i].x));
            for (const Point& q : curves[i]) OutFile_Printf("TBPT, DEFI, %s, %s\n", Ans_Real(q.x), Ans_Real(q.y));
        }
        return;
    }
    const std::vector<Point> points = MaterialCurvePoints(p, curve, curve);
    OutFile_Printf("TB,%4s,%ld,1,%ld\n", label, static_cast<long>(p.number), static_cast<long>(points.size()));
    OutFile_Printf(std::string(label) == "MELAS" ? "TBTEMP, %s\n" : "TBTEMP,%s\n", Ans_Real(p.m->value[51]));
    for (const Point& q : points) OutFile_Printf("TBPT, DEFI, %s, %s\n", Ans_Real(q.x), Ans_Real(q.y));
}

// Chooses the table from three settings: the kind of nonlinearity, the yield criterion and the
// hardening rule. Kind 1 writes a nonlinear elastic curve, kind 2 plasticity along a curve and
// kind 3 bilinear plasticity; for the last two a criterion of 2 or more gives a TB,DP table
// instead. Kinds 1 and 2 write no curve table if the stress-strain slot is empty.
void WriteNonlinearTables(const MaterialPass& p)
{
    const MaterialRecord& m = *p.m;
    const int32_t kind = m.intSetting[SET_NONLINEAR];
    const int32_t criterion = m.intSetting[SET_CRITERION];
    const bool kinematic = m.intSetting[SET_HARDENING] == 1;
    if (kind == 1 && m.function[ANS_SLOT_STRESS_STRAIN] != 0) {
        WriteCurveTable(p, "MELAS");
    } else if (kind == 2) {
        if (criterion >= 2) {
            OutFile_Printf("TB,DP,%ld\n", static_cast<long>(p.number));
            // The first constant is half the stored limit, so 30 goes out as 15; the other values
            // pass unchanged.
            OutFile_Printf("TBDATA,1,%s,%s,%s\n", Ans_Real(m.value[85] / 2), Ans_Real(m.value[86]),
                           Ans_Real(m.value[87]));
        } else if (m.function[ANS_SLOT_STRESS_STRAIN] != 0) {
            WriteCurveTable(p, kinematic ? "KINH" : "MISO");
        }
    } else if (kind == 3) {
        if (criterion >= 2) {
            OutFile_Printf("TB,DP,%ld\n", static_cast<long>(p.number));
            OutFile_Printf("TBDATA,1,%s,%s\n", Ans_Real(m.value[85] / 2), Ans_Real(m.value[86]));
            return;
        }
        // Turns the slope over plastic strain into the tangent slope over total strain that the
        // bilinear tables take. With a modulus of 200000 and a plastic slope of 50000 this gives
        // 50000 / 1.25 = 40000. Without a modulus the stored slope is used as it is.
        const double et = Big(m.value[0]) ? m.value[84] / (m.value[84] / m.value[0] + 1.0) : m.value[84];
        const char* label = kinematic ? "BKIN" : "BISO";
        const int32_t yield = m.function[SLOT_YIELD];
        FunctionRecord f{};
        const bool have = ReadMaterialFunction(yield, &f);
        const std::vector<Point> points = have ? Points(yield) : std::vector<Point>{};
        // A yield function is usable only if it runs over temperature and has points. Otherwise it
        // is reported, and a single row at the reference temperature is written with the unscaled
        // yield stress.
        const bool table = have && f.funcType == FUNC_VS_TEMPERATURE && !points.empty();
        if (yield != 0 && !table)
            Msg_Print(MSGF_ERROR, ANS_MSG_YIELD_FUNCTION, static_cast<long>(yield), static_cast<long>(p.id));
        OutFile_Printf("TB,%4s,%ld,%ld\n", label, static_cast<long>(p.number),
                       static_cast<long>(table ? points.size() : 1));
        if (table) {
            for (const Point& q : points) {
                OutFile_Printf("TBTEMP,%s\n", Ans_Real(q.x));
                // The function gives factors, not stresses: 0.8 on a yield stress of 250 writes
                // 200. The tangent slope is the same at each temperature.
                OutFile_Printf("TBDATA,1,%s,%s\n", Ans_Real(q.y * m.value[85]), Ans_Real(et));
            }
        } else {
            OutFile_Printf("TBTEMP,%s\n", Ans_Real(m.value[51]));
            OutFile_Printf("TBDATA,1,%s,%s\n", Ans_Real(m.value[85]), Ans_Real(et));
        }
    }
}

// A(i, j) of the hyperelastic constants.
double HyperA(const MaterialRecord& m, int32_t i, int32_t j)
{
    static const int32_t ROW_START[] = {58, 64, 69, 73, 76, 78};
    return m.value[ROW_START[i] + j];
}

void WriteHyperelastic(const MaterialPass& p)
{
    const MaterialRecord& m = *p.m;
    char title[26];
    std::memcpy(title, m.title, sizeof title);
    // The copy takes 26 bytes and the last one is overwritten, so at most 25 characters of the
    // title appear and the text is terminated even when the field is full.
    title[sizeof title - 1] = '\0';
    Ans_WriteEntityComment(DBT_MATERIAL, p.id, title);
    if (Big(m.value[36])) MaterialProperty(p, "ALPX", 36);
    MaterialProperty(p, "DENS", 49);
    OutFile_Printf("MP,REFT,%ld,%s\n", static_cast<long>(p.number), Ans_Real(m.value[51]));
    // The Poisson ratio follows from the ratio of shear to volumetric stiffness: constants summing
    // to 0.4 with value 79 at 1000 give 0.5 - 0.4 / 2000 = 0.4998. Without a volumetric constant
    // 0.49999 is used.
    double nu = m.value[79] > 1e-15 ? 0.5 - (m.value[64] + m.value[59]) / (2 * m.value[79]) : 0.49999;
    // Exactly 0.5 would mean an incompressible material, for which the bulk modulus is infinite,
    // so it is moved just below.
    if (nu == 0.5) nu = 0.49999;
    OutFile_Printf("NUXY,%ld,%s\n", static_cast<long>(p.number), Ans_Real(nu));
    OutFile_Printf("TB,HYPER,%ld\n", static_cast<long>(p.number));
    OutFile_Printf("TBTEMP,%s\n", Ans_Real(m.value[51]));
    const int32_t order = m.intSetting[SET_ORDER];
    if (order == 1) {
        OutFile_Printf("TBDATA,1,%s,%s\n", Ans_Real(HyperA(m, 1, 0)), Ans_Real(HyperA(m, 0, 1)));
    } else if (order == 2) {
        OutFile_Printf("TBDATA,1,%s,%s,%s,%s,%s\n", Ans_Real(HyperA(m, 1, 0)), Ans_Real(HyperA(m, 0, 1)),
                       Ans_Real(HyperA(m, 2, 0)), Ans_Real(HyperA(m, 1, 1)), Ans_Real(HyperA(m, 0, 2)));
    } else {
        // Any order other than 1 or 2 is written as the third, with nine constants. One TBDATA
        // line holds six, so the remaining three start at position 7.
        OutFile_Printf("TBDATA,1,%s,%s,%s,%s,%s,%s\n", Ans_Real(HyperA(m, 1, 0)), Ans_Real(HyperA(m, 0, 1)),
                       Ans_Real(HyperA(m, 2, 0)), Ans_Real(HyperA(m, 1, 1)), Ans_Real(HyperA(m, 0, 2)),
                       Ans_Real(HyperA(m, 3, 0)));
        OutFile_Printf("TBDATA,7,%s,%s,%s\n", Ans_Real(HyperA(m, 2, 1)), Ans_Real(HyperA(m, 1, 2)),
                       Ans_Real(HyperA(m, 0, 3)));
    }
}

// Writes the elastic, expansion and density lines. The first material to come here also sets the
// global reference temperature, and the firstMaterial flag is cleared so that TREF appears once.
void WriteLinear(const MaterialPass& p, bool* firstMaterial)
{
    AnsysWriterState* s = AnsysActiveWriter;
    const MaterialRecord& m = *p.m;
    const double* v = m.value;
    char title[26];
    std::memcpy(title, m.title, sizeof title);
    title[sizeof title - 1] = '\0';
    Ans_WriteEntityComment(DBT_MATERIAL, p.id, title);
    if (*firstMaterial) {
        OutFile_Printf("TREF,%s\n", Ans_Real(v[51]));
        s->referenceTemperature = v[51];
        *firstMaterial = false;
    }
    const int32_t type = m.matlType;
    MaterialProperty(p, "EX", 0);
    // GXY is left out when it is zero, so the solver can derive it from EX and NUXY instead of
    // receiving a zero shear stiffness.
    if (v[3] != 0.0) MaterialProperty(p, "GXY", 3);
    double nu = v[6];
    // The stored ratio belongs to the first direction and the card takes its counterpart, found by
    // multiplying by E2 / E1. With moduli 140000 and 10000, a ratio of 0.3 becomes about 0.0214.
    // An isotropic ratio needs no conversion.
    if (type != MATL_ISOTROPIC && Big(v[0])) nu *= v[1] / v[0];
    MaterialProperty(p, "NUXY", 6, nu);
    // One significant coefficient is enough to write the expansion in all the directions of the
    // material type, so a zero in one direction goes out explicitly.
    const bool expansion = Big(v[36]) || Big(v[39]) || Big(v[41]);
    if (expansion) MaterialProperty(p, "ALPX", 36);
    MaterialProperty(p, "DENS", 49);
    // Revision 4 gets no reference temperature per material, so a material that differs from the
    // TREF of the first one is reported as losing its own.
    if (s->revision == 4) {
        if (std::fabs(v[51] - s->referenceTemperature) > 1e-8)
            Msg_Print(MSGF_ERROR, ANS_MSG_REFERENCE_LOST, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(p.id));
    } else {
        OutFile_Printf("MP,REFT,%ld,%s\n", static_cast<long>(p.number), Ans_Real(v[51]));
    }
    // An anisotropic material is reported and then written through the orthotropic branches below,
    // with the constants those branches use.
    if (type == MATL_ANISO_2D || type == MATL_ANISO_3D)
        Msg_Print(MSGF_ERROR, ANS_MSG_ANISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(p.id));
    if (type == MATL_ORTHO_2D || type == MATL_ANISO_2D) {
        MaterialProperty(p, "EY", 1);
        MaterialProperty(p, "GYZ", 4);
        MaterialProperty(p, "GXZ", 5);
        if (expansion) MaterialProperty(p, "ALPY", 39);
    } else if (type == MATL_ORTHO_3D || type == MATL_ANISO_3D) {
        MaterialProperty(p, "EY", 1);
        MaterialProperty(p, "EZ", 2);
        MaterialProperty(p, "GYZ", 4);
        MaterialProperty(p, "GXZ", 5);
        double nu23 = v[7], nu13 = v[8];
        // The ratios 23 and 13 are converted like the first one, with E3 / E2 and E3 / E1. If E2
        // is not given, E1 takes its place as the divisor.
        if (Big(v[1])) nu23 *= v[2] / v[1];
        else if (Big(v[0])) nu23 *= v[2] / v[0];
        if (Big(v[0])) nu13 *= v[2] / v[0];
        MaterialProperty(p, "NUYZ", 7, nu23);
        MaterialProperty(p, "NUXZ", 8, nu13);
        if (expansion) {
            MaterialProperty(p, "ALPY", 39);
            MaterialProperty(p, "ALPZ", 41);
        }
    }
}

// Thermal and damping lines of every material kind.
void WriteThermal(const MaterialPass& p)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    if (s->restrictedForm) return;
    const MaterialRecord& m = *p.m;
    const double* v = m.value;
    const int32_t type = m.matlType;
    // Conductivity is written as soon as one of the three directions has it. The range test below
    // relies on the orthotropic and anisotropic type codes being consecutive.
    if (Big(v[42]) || Big(v[45]) || Big(v[47])) {
        MaterialProperty(p, "KXX", 42);
        if (type >= MATL_ORTHO_2D && type <= MATL_ANISO_3D) {
            MaterialProperty(p, "KYY", 45);
            MaterialProperty(p, "KZZ", 47);
        }
    }
    // The card takes half the stored damping value, so 0.04 goes out as 0.02.
    if (Big(v[50]) && (type != MATL_HYPERELASTIC || s->revision == 5)) MaterialProperty(p, "DAMP", 50, v[50] / 2);
    if (Big(v[48])) MaterialProperty(p, "C", 48);
}

// The failure criterion of theory 3 (Tsai-Wu) or 4 (maximum strain) from the allowables 52 to 56.
void WriteFailure(const MaterialPass& p, int32_t theory)
{
    const MaterialRecord& m = *p.m;
    const double* v = m.value;
    int32_t flags[6] = {};
    int32_t slot = 10;
    if (theory == 3) flags[3] = 1;
    if (theory == 4) {
        if (m.flag[0]) {
            flags[1] = 1;
            slot = 1;
        } else {
            flags[2] = 1;
        }
    }
    const long number = p.number;
    auto flagsLine = [&]() {
        OutFile_Printf("TBDATA, 1, %i, %i, %i, %i, %i, %i\n", flags[0], flags[1], flags[2], flags[3], flags[4],
                       flags[5]);
    };
    bool tables = false;
    for (int32_t k = 52; k <= 56; ++k) tables = tables || p.functions[k] != 0;
    if (!tables) {
        OutFile_Printf("TB, FAIL, %ld, 1\n", number);
        OutFile_Printf("TBTEMP,,CRIT\n");
        flagsLine();
        OutFile_Printf("TBTEMP,%s\n", Ans_Real(v[51]));
        // Positions without an allowable of their own receive 1e8 times the largest one, so they
        // do not govern the result: with 1500 as the largest, 1.5e11.
        const double b = 1e8 * std::max({v[52], v[53], std::fabs(v[54]), std::fabs(v[55]), std::fabs(v[56])});
        OutFile_Printf("TBDATA, %i, %s, %s, %s, %s, %s\n", static_cast<int>(slot), Ans_Real(v[52]), Ans_Real(v[54]),
                       Ans_Real(v[53]), Ans_Real(v[55]), Ans_Real(b));
        OutFile_Printf("TBDATA, %i, %s, %s, %s\n", static_cast<int>(slot + 6), Ans_Real(v[56]), Ans_Real(b),
                       Ans_Real(b));
    } else {
        // The temperatures of the allowables' functions, points closer than 0.01 taken as one.
        std::vector<double> temps;
        std::vector<Point> curves[5];
        for (int32_t k = 52; k <= 56; ++k) {
            if (p.functions[k] == 0) continue;
            curves[k - 52] = Points(p.functions[k]);
            for (const Point& q : curves[k - 52])
                if (std::isfinite(q.x)) temps.push_back(q.x);
        }
        std::sort(temps.begin(), temps.end());
        std::vector<double> merged;
        for (double t : temps)
            if (merged.empty() || t - merged.back() >= 0.01) merged.push_back(t);
        // The table takes at most six temperatures, and the lowest six are kept.
        if (merged.size() > 6) merged.resize(6);
        // If the functions hold no usable temperature, one row at the reference temperature
        // remains; functions without points then count as factor 1.
        if (merged.empty()) merged.push_back(v[51]);
        // An allowable at a temperature is its stored value times its function's factor. An
        // allowable without a function stays constant across the rows.
        auto at = [&](int32_t k, double t) {
            return v[k] * (p.functions[k] != 0 ? FunctionAt(curves[k - 52], t) : 1.0);
        };
        OutFile_Printf("TB, FAIL, %ld, %i\n", number, static_cast<int>(merged.size()));
        OutFile_Printf("TBTEMP,,CRIT\n");
        flagsLine();
        const double b = 1e8 * at(52, merged.front());
        for (size_t i = 0; i < merged.size(); ++i) {
            const double t = merged[i];
            OutFile_Printf("TBTEMP, %s, %i\n", Ans_Real(t), static_cast<int>(i + 1));
            OutFile_Printf("TBDATA, %i, %s, %s, %s, %s, %s\n", static_cast<int>(slot), Ans_Real(at(52, t)),
                           Ans_Real(at(54, t)), Ans_Real(at(53, t)), Ans_Real(at(55, t)), Ans_Real(b));
            OutFile_Printf("TBDATA, %i, %s, %s, %s\n", static_cast<int>(slot + 6), Ans_Real(at(56, t)), Ans_Real(b),
                           Ans_Real(b));
        }
    }
    // The Tsai-Wu coupling is written as twice the stored coefficient, so -0.5 goes out as -1.
    if (theory == 3) OutFile_Printf("TBDATA, 19, %s, 0.0, 0.0\n", Ans_Real(2 * v[57]));
}

// Checks the complete value array, including entries the material's type does not use, so one bad
// number anywhere keeps the material out of the deck.
bool AllFinite(const MaterialRecord& m)
{
    for (double x : m.value)
        if (!std::isfinite(x)) return false;
    return true;
}

}  // namespace

// Prints a constant or, with a usable function, value times factor at each temperature. A function
// that is missing, of the wrong type, empty or not finite falls back to the constant; apart from
// the empty one, each is reported. The state's tableFunction must match the table active in the
// deck, so code that prints MPTEMP lines elsewhere would have to update it.
void Ans_WriteMaterialProperty(const char* label, int32_t materialId, int32_t number, double value, int32_t function)
{
    AnsysWriterState* s = AnsysActiveWriter;
    FunctionRecord f{};
    std::vector<Point> points;
    if (function != 0) {
        if (!ReadMaterialFunction(function, &f)) {
            Msg_Print(MSGF_ERROR, ANS_MSG_MISSING_FUNCTION, static_cast<long>(function),
                      Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(materialId));
            function = 0;
        } else if (f.funcType != FUNC_VS_TEMPERATURE) {
            Msg_Print(MSGF_ERROR, ANS_MSG_NOT_TEMPERATURE, Shell_EntityTypeName(DBT_FUNCTION),
                      static_cast<long>(function), Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(materialId));
            function = 0;
        } else {
            points = Points(function);
            if (points.empty() || !Finite(points)) {
                // A table without points, or with points that are not numbers, is no table.
                if (!points.empty())
                    Msg_Print(MSGF_ERROR, ANS_MSG_NOT_FINITE, Shell_EntityTypeName(DBT_FUNCTION),
                              static_cast<long>(function));
                function = 0;
            }
        }
    }
    // A bare MPTEMP clears the active table. It is needed before a different function and also
    // before a constant, which should not meet the old temperatures.
    if (s->tableFunction != 0 && s->tableFunction != function) OutFile_Printf("MPTEMP\n");
    if (function != 0) {
        // Properties in a row that share a function reuse its temperatures: if EX and GXY both
        // name function 5, the MPTEMP lines appear once, followed by two sets of MPDATA lines.
        if (s->tableFunction != function)
            for (size_t i = 0; i < points.size(); ++i)
                OutFile_Printf("MPTEMP,%ld,%s\n", static_cast<long>(i + 1), Ans_Real(points[i].x));
        for (size_t i = 0; i < points.size(); ++i)
            OutFile_Printf("MPDATA,%s,%ld,%ld,%s\n", label, static_cast<long>(number), static_cast<long>(i + 1),
                           Ans_Real(value * points[i].y));
    } else {
        OutFile_Printf("%s,%ld,%s\n", label, static_cast<long>(number), Ans_Real(value));
    }
    s->tableFunction = function;
}

void Ans_WriteMaterials()
{
    AnsysWriterState* s = AnsysActiveWriter;
    long count = 0;
    bool firstMaterial = true;
    bool any = false;
    // The stress limits go out only with a ply material's failure criteria: the limits of every
    // other material are counted and named.
    const int32_t LIMITS[3] = {MATL_V_TENSION1, MATL_V_COMPRESSION1, MATL_V_SHEAR_LIMIT};
    long limitsSkipped[3] = {};
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        any = true;
        MaterialRecord m;
        int32_t at = id;
        if (!Db_Read(at, &m)) continue;
        if (!AllFinite(m)) {
            Msg_Print(MSGF_ERROR, ANS_MSG_NOT_FINITE, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(id));
            continue;
        }
        MaterialFunctionRecord fr{};
        at = id;
        // A material without a function record gets an empty table, so its properties are written
        // as constants.
        if (!Db_Read(at, &fr)) fr = MaterialFunctionRecord{};
        // The material under its own ID, then under each copy the pre-pass made for another
        // failure theory.
        int32_t copies[3];
        Ans_PlyMaterialCopies(id, copies);
        const int32_t ownTheory = Ans_PlyMaterialTheory(id);
        const int32_t numbers[4] = {id, copies[0], copies[1], copies[2]};
        // Runs parallel to numbers: the own ID carries its theory if that is above 2, the first
        // copy has no failure criterion, and the other two stand for theories 3 and 4. A number of
        // 0 means that the copy does not exist.
        const int32_t theories[4] = {ownTheory > 2 ? ownTheory : 0, 0, 3, 4};
        bool failure = false;
        for (int32_t k = 0; k < 4; ++k) failure = failure || (numbers[k] != 0 && theories[k] != 0);
        // A limit counts as skipped when it is set and none of the material's numbers writes a
        // failure criterion. This is decided once per material, before the loop over its numbers,
        // so copies do not count twice.
        for (int32_t k = 0; k < 3; ++k) limitsSkipped[k] += !failure && m.value[LIMITS[k]] != 0.0 ? 1 : 0;
        for (int32_t k = 0; k < 4; ++k) {
            if (numbers[k] == 0) continue;
            const MaterialPass pass{&m, fr.function, id, numbers[k]};
            if (m.matlType == MATL_HYPERELASTIC) {
                // Hyperelastic cards need revision 5 and the unrestricted form. The count rises
                // only where cards are written, and it includes copies.
                if (!s->restrictedForm && s->revision == 5) {
                    ++count;
                    WriteHyperelastic(pass);
                }
            } else {
                ++count;
                WriteLinear(pass, &firstMaterial);
            }
            WriteThermal(pass);
            if (theories[k] != 0) WriteFailure(pass, theories[k]);
            if (!s->restrictedForm && s->revision == 5) WriteNonlinearTables(pass);
        }
    }
    if (any) Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_MATERIAL));
    Deck_NameUnwrittenMaterialValues({100});  // no property for it
    const char* const LIMIT_NAMES[3] = {"tension limit", "compression limit", "shear limit"};
    for (int32_t k = 0; k < 3; ++k)
        if (limitsSkipped[k] > 0)
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping the %s of %ld Material(s): not written",
                          LIMIT_NAMES[k], limitsSkipped[k]);
}
