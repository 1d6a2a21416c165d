// The LS-DYNA writer's cards for materials of the library ("other") type: one row of a table per
// LS-DYNA material number, the card as a template over the material's value slots, and the few
// sub-types whose cards need more than the template can say.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/lsdyna/lsdyna_write_messages.h"
#include "interfaces/lsdyna/lsdyna_writer.h"
#include "loads/functions/func_tables.h"

namespace {

// A card template: literal text, and in braces the fields: {ID} the LS-DYNA material ID, {rN} real
// N (10 wide, 6 digits), {rA..B} reals A to B joined by ", ", {iN} integer N, {fN} function slot N
// as a curve ID, {axes:D,A} the material axes (D-first and AOPT flags), {aopt} the shell AOPT
// field, {points:N,M} the rows of function slot N (at most M points) when it names a function, and
// {points4:N,M} the same or four empty lines.
struct DynaLibraryCard {
    // The number in the material's librarySubType, which is also LS-DYNA's own material number.
    // Sub-types 1 and 20 have no row, because functions of their own build their cards.
    int32_t subType;
    // The expander adds no separators between fields, so commas, blanks and line ends stand in the
    // text itself. A text without a final newline leaves its line open for the axes field or for
    // the step in more.
    const char* text;
    void (*more)(const MaterialRecord& m);  // the steps after the template, or none
};

void DynaLibraryThermalTable(const MaterialRecord& m);
void DynaLibraryOrthotropicTemperatures(const MaterialRecord& m);
void DynaLibraryMomentTable(const MaterialRecord& m);
void DynaLibraryLayerFlags(const MaterialRecord& m);
void DynaLibraryUserConstants(const MaterialRecord& m);
void DynaLibraryViscosityTable(const MaterialRecord& m);
void DynaLibraryDamperLines(const MaterialRecord& m);
void DynaLibraryDamageTable(const MaterialRecord& m);
void DynaLibraryConstantPairs(const MaterialRecord& m);
void DynaLibraryRubber74(const MaterialRecord& m);
void DynaLibraryRubber77(const MaterialRecord& m);
void DynaLibraryRubber87(const MaterialRecord& m);
void DynaLibraryRelaxation(const MaterialRecord& m);

// The rows are in no strict order and are searched from the top, so a number may stand here once.
// A range such as {r111..115} fills five fields. Empty lines inside a text are cards too, which
// LS-DYNA reads as default values, so the number of lines is part of the card.
constexpr DynaLibraryCard DYNA_LIBRARY_CARDS[] = {
    {2,
     "*MAT_ORTHOTROPIC_ELASTIC\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122},\n {r3}, {r4}, {r5},{axes:0,1}",
     nullptr},
    {3, "*MAT_PLASTIC_KINEMATIC\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r102}\n {r103}, {r104}, {r105}\n", nullptr},
    {5, "*MAT_SOIL_AND_FOAM\n{ID}, {r49}, {r3}, {r101}, {r86}, {r87}, {r88}, {r85}\n {i0}\n{points:5,10}", nullptr},
    {6, "*MAT_VISCOELASTIC\n{ID}, {r49}, {r101}, {r3}, {r4}, {r182}\n", nullptr},
    {7, "*MAT_BLATZ-KO_RUBBER\n{ID}, {r49}, {r3}\n", nullptr},
    {8, "*MAT_HIGH_EXPLOSIVE_BURN\n{ID}, {r49}, {r110}, {r111}, {i0}, {r101}, {r3}, {r85}\n", nullptr},
    {9, "*MAT_NULL\n{ID}, {r49}, {r85}, {r109}, {r150}, {r151}, {r0}, {r6}\n", nullptr},
    {10, "*MAT_ELASTIC_PLASTIC_HYDRO\n{ID}, {r49}, {r3}, {r85}, {r100}, {r54}\n{points4:5,16}", nullptr},
    {11, "*MAT_STEINBERG\n{ID}, {r49}, {r3}, {r111..115}\n {r116..123}\n {r124}, {i0}, {r125..130}\n {r131..138}\n",
     nullptr},
    {12, "*MAT_ISOTROPIC_ELASTIC_PLASTIC\n{ID}, {r49}, {r3}, {r85}, {r100}, {r101}\n", nullptr},
    {13, "*MAT_ISOTROPIC_ELASTIC_FAILURE\n{ID}, {r49}, {r3}, {r85}, {r100}, {r101}\n {r105}, {r54}, {i0}, {r110}\n",
     nullptr},
    {14, "*MAT_SOIL_AND_FOAM_FAILURE\n{ID}, {r49}, {r3}, {r101}, {r86}, {r87}, {r88}, {r85}\n {i0}\n{points:5,10}",
     nullptr},
    {15,
     "*MAT_JOHNSON_COOK\n{ID}, {r49}, {r3}, {r0}, {r6}, {r110}\n {r111..118}\n {r48}, {r85}, {i0}, {i1}, {r119}, "
     "{r120}, {r121}, {r122}\n {r123}\n",
     nullptr},
    {16,
     "*MAT_PSEUDO_TENSOR\n{ID}, {r49}, {r3}, {r6}\n {r52}, {r86}, {r87}, {r88}, {r110}, {r111}, {r113}, {r114}\n "
     "{r0}, {r7}, {r85}, {r100}, {f0}, {f1}\n{points4:2,16}",
     nullptr},
    {17, "*MAT_ORIENTED_CRACK\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r52}, {r54}\n", nullptr},
    {18, "*MAT_POWER_LAW_PLASTICITY\n{ID}, {r49}, {r0}, {r6}, {r111}, {r112}, {r103}, {r104}\n {r85}\n", nullptr},
    {19, "*MAT_STRAIN_RATE_DEPENDENT_PLASTICITY\n{ID}, {r49}, {r0}, {r6}\n {f0}, {r100}, {f1}, {f2}, {f5}, {r110}\n",
     nullptr},
    {21,
     "*MAT_ORTHOTROPIC_THERMAL\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n{r3}, {r4}, {r5}, {r36}, "
     "{r37}, {r38},{axes:0,1}",
     nullptr},
    {22,
     "*MAT_COMPOSITE_DAMAGE\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, {r5}, {r101},"
     "{axes:0,1} {r56}, {r52}, {r53},{r55}, {r111}\n",
     nullptr},
    {24,
     "*MAT_PIECEWISE_LINEAR_PLASTICITY\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r52}, {r110}\n {r103}, {r104}, "
     "{f5}, {f1}\n\n\n",
     nullptr},
    {25,
     "*MAT_GEOLOGICAL_CAP_MODEL\n{ID}, {r49}, {r101}, {r3}, {r110}, {r111}, {r112}, {r113}\n{r114..119}\n {i0}, "
     "{i1}, {i2}, {r85}\n",
     nullptr},
    {26,
     "*MAT_HONEYCOMB\n {ID}, {r49}, {r107}, {r108}, {r85}, {r110}, {r109}, {i0}\n {f0}, {f1}, {f2}, {f3}, {f4}, "
     "{f5}, {f6}, {f7}\n {r0}, {r1}, {r2}, {r3}, {r4}, {r5},{axes:1,1} {r105}, {r106}\n",
     nullptr},
    {27, "*MAT_MOONEY-RIVLIN_RUBBER\n{ID}, {r49}, {r6}, {r58}, {r59}\n {r110}, {r111}, {r112}, {f0}\n", nullptr},
    {28, "*MAT_RESULTANT_PLASTICITY\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}\n", nullptr},
    {30, "*MAT_CLOSED_FORM_SHELL_PLASTICITY\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}\n", nullptr},
    {31,
     "*MAT_FRAZER_NASH_RUBBER_MODEL\n{ID}, {r49}, {r6}, {r64}, {r69}, {r73}, {r76}\n {r65}, {r70}, {r59}, {r60}, "
     "{i0}, {r105}, {r106}\n {r110}, {r111}, {r112}, {f0}\n",
     nullptr},
    {33,
     "*MAT_BARLAT_ANISOTROPIC_PLASTICITY\n {ID}, {r49}, {r0}, {r6}, {r110}, {r105}, {r111}, {r112}\n {r113..118}"
     "{axes:0,1}",
     nullptr},
    {34,
     "*MAT_FABRIC\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, {r5}, {i0}, {r107}, {r108}, "
     "{r111}, {r180}\n{aopt} {r150}, {r151}, {r152}\n{axes:0,0}",
     nullptr},
    {35, "*MAT_PLASTIC_GREEN-NAGHDI_RATE\n{ID}, {r49}, {r0}, {r6}\n {r85}, {r100}, {r103}, {r104}, {r102}\n", nullptr},
    {36,
     "*MAT_3-PARAMETER_BARLAT\n {ID}, {r49}, {r0}, {r6}, {i0}, {i1}, {i2}\n {r112}, {r113}, {r114}, {r115}, {f0}, "
     "{r105}, {r106}{axes:0,1}",
     nullptr},
    {37, "*MAT_TRANSVERSELY_ANISOTROPIC_ELASTIC_PLASTIC\n {ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r110}, {f5}\n",
     nullptr},
    {38, "*MAT_BLATZ-KO_FOAM\n{ID}, {r49}, {r3}\n", nullptr},
    {39, "*MAT_FLD_TRANSVERSELY_ANISOTROPIC\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r110}, {f5}\n {f1}\n", nullptr},
    {40,
     "*MAT_NONLINEAR_ORTHOTROPIC\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, {r5}, "
     "{r150}, {r151}, {r36}\n {f5}, {f1}, {r105}, {r110}, {r111},{axes:0,1}",
     nullptr},
    {51,
     "*MAT_BAMMAN\n{ID}, {r49}, {r0}, {r6}, {r50}, {r110}\n{r111..118}\n {r119..126}\n {r127}, {r128}, "
     "{r130..135}\n",
     nullptr},
    {52,
     "*MAT_BAMMAN_DAMAGE\n{ID}, {r49}, {r0}, {r6}, {r50}, {r110}\n{r111..118}\n {r119..126}\n {r127}, {r128}, "
     "{r130..135}\n {r136}, {r137}\n",
     nullptr},
    {53, "*MAT_CLOSED_CELL_FOAM\n{ID}, {r49}, {r0}, {r85}, {r86}, {r87}, {r110}, {r111}\n {r112}\n", nullptr},
    {54,
     "*MAT_ENHANCED_COMPOSITE_DAMAGE\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, {r5}, "
     "{r101},{axes:0,1} {r110..114}, {r106}, {r107}, {r105}\n {r54}, {r52}, {r55}, {r53}, {r56}, {i0}, {r115}\n",
     nullptr},
    {57,
     "*MAT_LOW_DENSITY_FOAM\n{ID}, {r49}, {r0}, {f5}, {r85}, {r111}, {r93}, {r112}\n {r113}, {i1}, {i0}, {r107}, "
     "{r182}, {r115}\n",
     nullptr},
    {58,
     "*MAT_COMPOSITE_FAILURE_SHELL_MODEL\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, "
     "{r5}, {r101}{axes:0,1} {r110..115}\n {r54}, {r52}, {r55}, {r53}, {r56}\n",
     nullptr},
    {59,
     "*MAT_COMPOSITE_FAILURE_SOLID_MODEL\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, "
     "{r5}, {r101}{axes:0,1} {r56}, {r131}, {r132}, {r54}, {r55}, {r133}\n {r52}, {r53}, {r134}\n",
     nullptr},
    {61, "*MAT_KELVIN-MAXWELL_VISCOELASTIC\n{ID}, {r49}, {r101}, {r3}, {r4}, {r182}, {i0}, {i1}\n", nullptr},
    {62, "*MAT_VISCOUS_FOAM\n{ID}, {r49}, {r0}, {r110}, {r111}, {r112}, {r113}, {r6}\n", nullptr},
    {63, "*MAT_CRUSHABLE_FOAM\n{ID}, {r49}, {r0}, {r6}, {f0}, {r85}, {r180}\n", nullptr},
    {64, "*MAT_RATE_SENSITIVE_POWERLAW_PLASTICITY\n{ID}, {r49}, {r0}, {r6}, {r110}, {r111}, {r112}, {r113}\n", nullptr},
    {65,
     "*MAT_MODIFIED_ZERILLI_ARMSTRONG\n{ID}, {r49}, {r3}, {r110}, {r111}, {r112}, {r185}, {i0}\n{r150..155}, "
     "{r105}\n {r156..162}\n",
     nullptr},
    {66, "*MAT_LINEAR_ELASTIC_BEAM\n{ID}, {r49}, {r150..155}\n {r156..161}\n", nullptr},
    {67,
     "*MAT_NONLINEAR_ELASTIC_BEAM\n{ID}, {r49}, {f0}, {f1}, {f2}, {f3}, {f4}, {f5}\n {f6}, {f7}, {f8}, {f9}, "
     "{f10}, {f11}\n",
     nullptr},
    {68,
     "*MAT_NONLINEAR_PLASTIC_DISCRETE_BEAM\n {ID}, {r49},{r150..155}\n {r156..161}\n {f0}, {f1}, {f2}, {f3}, "
     "{f4}, {f5}\n {r162..167}\n {r168..173}\n",
     nullptr},
    {70, "*MAT_HYDRAULIC_GAS_DAMPER_DISCRETE_BEAM\n{ID}, {r49}, {r150..155}\n {f0}, {r156}, {r157}, {r158}\n", nullptr},
    {71, "*MAT_CABLE_DISCRETE_BEAM\n{ID}, {r49}, {r0}, {f5}, {r114}\n", nullptr},
    {75, "*MAT_BILKHU/DUBOIS_FOAM\n{ID}, {r49}, {r0}, {f0}, {f5}, {r180}\n", nullptr},
    {81,
     "*MAT_PLASTICITY_WITH_DAMAGE\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r111}, {r110}\n {r103}, {r104}, {f5}, "
     "{f6}, {r111}\n\n\n",
     nullptr},
    {83,
     "*MAT_FU_CHANG_FOAM\n{ID}, {r49}, {r0}, {r107}, {r85}, {i0}, {r110}, {f5}\n {i1}\n {r150..157}\n "
     "{r158..164}\n",
     nullptr},
    {86,
     "*MAT_ORTHOTROPIC_VISCOELASTIC\n {ID}, {r49}, {r0}, {r1}, {r2}, {r111}, {r101}\n {r130}, {r131}, {r110}, "
     "{r120}, {r121}, {r122}\n {r3}, {r4}, {r5}{axes:0,1}",
     nullptr},
    {88,
     "*MAT_MTS\n{ID}, {r49}, {r150..153}, {r101}\n {r154}, {r155}, {r156}, {r180}, {r157..160}\n {r161..168}\n "
     "{r169..175}\n {r176..179}\n",
     nullptr},
    {90, "*MAT_ACOUSTIC\n{ID}, {r49}, {r110}, {r111}, {i0}, {r113}, {r114}\n {r115..120}\n", nullptr},
    {96,
     "*MAT_BRITTLE_DAMAGE\n{ID}, {r49}, {r0}, {r6}, {r52}, {r56}, {r110}, {r111}\n {r109}, {r112}, {r107}, {r85}, "
     "{r101}, {r105}\n",
     nullptr},
    {100, "*MAT_SPOTWELD\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r110}\n {r105}, {r150..155}\n", nullptr},
    {103,
     "*MAT_ANISOTROPIC_VISCOPLASTIC\n{ID}, {r49}, {r0}, {r6}, {r85}, {i0}, {f5}, {r102}\n {r150..157}\n"
     "{r158..165}{axes:0,1}",
     nullptr},
    {126,
     "*MAT_MODIFIED_HONEYCOMB\n {ID}, {r49}, {r107}, {r108}, {r85}, {r110}, {r109}, {i0}\n {f0}, {f1}, {f2}, "
     "{f3}, {f4}, {f5}, {f6}, {f7}\n {r0}, {r1}, {r2}, {r3}, {r4}, {r5},{axes:1,1} {r105}, {r106}\n",
     nullptr},
    {4, "*MAT_ELASTIC_PLASTIC_THERMAL\n{ID}, {r49}\n", DynaLibraryThermalTable},
    {23, "*MAT_TEMPERATURE_DEPENDENT_ORTHOTROPIC\n{ID}, {r49},{axes:0,1}", DynaLibraryOrthotropicTemperatures},
    {29, "*MAT_FORCE_LIMITED\n{ID}, {r49}, {r0}, {r6}, {r110}, {i0}, {i1}, {r111}\n", DynaLibraryMomentTable},
    {32, "*MAT_LAMINATED_GLASS\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r105}, {r1}\n {r7}, {r86}, {r107}",
     DynaLibraryLayerFlags},
    {41, "*MAT_USER_DEFINED_MATERIAL_MODELS\n{ID}, {r49}, {i0}, {i1}, {i2}, {i3}, {i4}, {i5}\n {i6}, {i7}",
     DynaLibraryUserConstants},
    {60, "*MAT_ELASTIC_WITH_VISCOSITY\n{ID}, {r49}, {r101}, {r3}, {r4}, {r182}, {f5}\n", DynaLibraryViscosityTable},
    {69, "*MAT_SID_DAMPER_DISCRETE_BEAM\n{ID}, {r49}, {r120..125}\n{r126..130}, {f0}, {f1}, {r131}\n",
     DynaLibraryDamperLines},
    {72,
     "*MAT_CONCRETE_DAMAGE\n{ID}, {r49}, {r6}\n {r52}, {r86}, {r87}, {r88}\n {r89}, {r120}, {r121}, {r122}, "
     "{r123}, {r113}, {r116}, {r117}\n {r114}, {r0}, {r7}, {r85}, {r100}, {f0}, {f1}\n",
     DynaLibraryDamageTable},
    {73,
     "*MAT_LOW_DENSITY_VISCOUS_FOAM\n{ID}, {r49}, {r0}, {f5}, {r85}, {r111}, {r93}, {r112}\n{r113}, {i1}, {i0}, "
     "{r115}, {f0}, {r116}, {r117}, {i2}\n",
     DynaLibraryConstantPairs},
    {74, "*MAT_HYPERELASTIC_RUBBER\n{ID}, {r49}, {r6}, {i0}, {i1}\n", DynaLibraryRubber74},
    {76, "*MAT_GENERAL_VISCOELASTIC\n{ID}, {r49}, {r101}\n", DynaLibraryRelaxation},
    {77, "*MAT_OGDEN_RUBBER\n{ID}, {r49}, {r6}, {i0}, {i1}\n", DynaLibraryRubber77},
    {78, "*MAT_SOIL_CONCRETE\n{ID}, {r49}, {r3}, {r101}, {f0}, {sf1}, {f2}, {f3}\n {r85}, {i1}, {r110}, {i0}\n",
     nullptr},
    {79,
     "*MAT_HYSTERETIC_SOIL\n{ID}, {r49}, {r101}, {r85}, {r110}, {r111}, {r86}, {r87}\n {r88}, {r112}, {f5}, "
     "{rho}\n",
     nullptr},
    {87, "*MAT_CELLULAR_RUBBER\n{ID}, {r49}, {r6}, {i0}\n", DynaLibraryRubber87},
};

// The field marks of the templates (written as codes so that no brace stands in the code outside a block).
constexpr char DYNA_FIELD_OPEN = '\173', DYNA_FIELD_CLOSE = '\175';
constexpr const char* DYNA_FIELD_FUNCTION = "\173f";

// Null for a number without a row, and so for 1 and 20 too; the caller must deal with those two
// before it takes null for an unsupported material.
const DynaLibraryCard* DynaLibraryFind(int32_t subType)
{
    for (const DynaLibraryCard& c : DYNA_LIBRARY_CARDS)
        if (c.subType == subType) return &c;
    return nullptr;
}

// Returns its own string, so a line may collect many values without depending on how long a shared
// format buffer lasts.
std::string DynaLibraryReal(double v)
{
    char b[TXT_RING_CHARS];
    Txt_FormatRealTo(v, 10, 6, b);
    return b;
}

// The functions a template names as curves that the deck does not hold: the first such slot, or -1.
int32_t DynaLibraryMissingCurve(const char* text, const MaterialRecord& m)
{
    for (const char* p = std::strstr(text, DYNA_FIELD_FUNCTION); p != nullptr;
         p = std::strstr(p + 1, DYNA_FIELD_FUNCTION)) {
        const int32_t slot = std::atoi(p + 2);
        // An empty slot passes, since the card then holds 0 where a curve ID would stand. A slot
        // past the array passes too, and the expander writes 0 for it.
        if (slot >= 0 && slot < MATL_FUNCTION_SLOTS && m.function[slot] != 0 && !Dyna_CurveExists(m.function[slot]))
            return slot;
    }
    return -1;
}

// Text waits in memory while other writers put theirs straight into the file, so the expander must
// call this before it hands over; otherwise the axes or points would come ahead of the fields
// before them. It writes by length, so a percent sign is plain text.
void DynaLibraryFlush(std::string* out)
{
    if (!out->empty()) OutFile_Write(out->data(), out->size());
    out->clear();
}

// Copies literal text and replaces the braced fields in one pass from left to right. The order of
// the tests counts: the whole words ID, rho and sf1 are compared in full, while the one-letter
// tests look at the first character. Some sub-type steps call it too for extra lines, with both
// IDs 0 because those texts name neither an ID nor axes.
void DynaLibraryExpand(const char* text, int32_t materialId, int32_t dynaId, const MaterialRecord& m)
{
    std::string out;
    for (const char* p = text; *p;) {
        if (*p != DYNA_FIELD_OPEN) {
            out += *p++;
            continue;
        }
        const char* end = std::strchr(p, DYNA_FIELD_CLOSE);
        if (end == nullptr) break;
        const std::string field(p + 1, end);
        p = end + 1;
        if (field == "ID") {
            out += std::to_string(dynaId);
        } else if (field[0] == 'r' && field != "rho") {
            // For r111..115, atoi stops at the first dot and gives 111, and the text after the two
            // dots gives 115; r49 has no dots and is a range of one.
            const size_t dots = field.find("..");
            const int32_t a = std::atoi(field.c_str() + 1);
            const int32_t b = dots == std::string::npos ? a : std::atoi(field.c_str() + dots + 2);
            for (int32_t k = a; k <= b && k < MATL_VALUES; ++k)
                out += (k == a ? "" : ", ") + DynaLibraryReal(m.value[k]);
        } else if (field[0] == 'i') {
            const int32_t k = std::atoi(field.c_str() + 1);
            out += std::to_string(k < MATL_INT_SETTINGS ? m.intSetting[k] : 0);
        } else if (field == "sf1") {  // function 1, negative when integer 2 is 1
            out += std::to_string(m.intSetting[2] == 1 ? -m.function[1] : m.function[1]);
        } else if (field == "rho") {  // the density, or 1.0 without one
            out += std::fabs(m.value[49]) >= 1e-15 ? DynaLibraryReal(m.value[49]) : std::string("1.0");
        } else if (field[0] == 'f') {
            const int32_t k = std::atoi(field.c_str() + 1);
            out += std::to_string(k < MATL_FUNCTION_SLOTS ? m.function[k] : 0);
        } else if (field.rfind("axes:", 0) == 0) {
            DynaLibraryFlush(&out);
            const bool dFirst = field[5] == '1', aopt = field[7] == '1';
            const bool open = Dyna_WriteMaterialAxes(materialId, dynaId, -1, true, dFirst, aopt);
            // The axis card ends here, so that no later card or keyword runs on into it.
            if (open) out += "\n";
        } else if (field == "aopt") {
            DynaLibraryFlush(&out);
            Dyna_WriteShellAxisOption(dynaId, true);
        } else if (field.rfind("points", 0) == 0) {
            const bool placeholder = field.rfind("points4:", 0) == 0;
            // Past the 8 characters of points4: or the 7 of points: stand the slot and the limit;
            // points:5,10 means slot 5 and at most 10 points. The comma is required, because the
            // next search is used without a test.
            const char* args = field.c_str() + (placeholder ? 8 : 7);
            const int32_t slot = std::atoi(args);
            const int32_t most = std::atoi(std::strchr(args, ',') + 1);
            const int32_t fn = slot < MATL_FUNCTION_SLOTS ? m.function[slot] : 0;
            DynaLibraryFlush(&out);
            // The rows come straight from the function, not from a curve of the deck. With the
            // slot empty, points4 puts four empty lines in their place, while points writes
            // nothing.
            if (fn != 0) Dyna_WriteFunctionRows(fn, most, 8, false, true);
            else if (placeholder) out += "\n\n\n\n";
        }
    }
    DynaLibraryFlush(&out);
}

// Sub-type 20, the rigid material, with its constraint line: the freedoms the reference node of a
// rigid contact segment fixes, in its own system or as translation and rotation codes.
void DynaLibraryRigid(int32_t materialId, int32_t dynaId, const MaterialRecord& m)
{
    OutFile_Printf("*MAT_RIGID\n%ld, %s, %s, %s, %ld, %ld, %ld\n", static_cast<long>(dynaId),
                   Txt_FormatReal(m.value[49], 10, 6), Txt_FormatReal(m.value[0], 10, 6),
                   Txt_FormatReal(m.value[6], 10, 6), static_cast<long>(m.intSetting[0]),
                   static_cast<long>(m.intSetting[1]), static_cast<long>(m.intSetting[2]));
    // The constraint records are keyed by the model's material ID, while the card carries the
    // deck's ID. They belong to the active options, so this can run only while a deck is being
    // written.
    const auto& records = DynaActiveOptions->scratch.rigidConstraints;
    const auto it = records.find(materialId);
    if (it == records.end()) {
        // No record means a free body: both codes are 0.
        OutFile_Printf("1.0, 0, 0\n\n");
        return;
    }
    const DynaRigidConstraintRecord& r = it->second;
    if (r.csys != 0) {
        // The -1 tells LS-DYNA that the freedoms are meant in a local system. The six flags are
        // written as one number without gaps: x, y and the rotation about z fixed gives 110001.
        OutFile_Printf(" %s, %ld,%1ld%1ld%1ld%1ld%1ld%1ld\n\n", "-1", static_cast<long>(r.csys),
                       static_cast<long>(r.fixed[0]), static_cast<long>(r.fixed[1]), static_cast<long>(r.fixed[2]),
                       static_cast<long>(r.fixed[3]), static_cast<long>(r.fixed[4]), static_cast<long>(r.fixed[5]));
        return;
    }
    // Turns a sum of bits, x 1, y 2 and z 4, into LS-DYNA's own codes, which count the single axes
    // first: 1 x, 2 y, 3 z, then 4 xy, 5 yz, 6 zx and 7 for all three. The table therefore swaps
    // places 3 and 4 and places 5 and 6.
    static constexpr int32_t CODES[8] = {0, 1, 2, 4, 3, 6, 5, 7};
    // With x and z fixed the sum is 1 + 4 = 5, and CODES[5] is 6. This takes the flags to be 0 or
    // 1; the mask by 7 in the print keeps the index inside the table.
    const int32_t t = r.fixed[0] + 2 * r.fixed[1] + 4 * r.fixed[2], q = r.fixed[3] + 2 * r.fixed[4] + 4 * r.fixed[5];
    OutFile_Printf(" %s, %ld, %ld\n\n", "1", static_cast<long>(CODES[t & 7]), static_cast<long>(CODES[q & 7]));
}

// Sub-type 1: "*MAT_ELASTIC", or "*MAT_ELASTIC_FLUID" with i0 = 1.
void DynaLibraryElastic(int32_t dynaId, const MaterialRecord& m)
{
    const bool fluid = m.intSetting[0] == 1;
    std::string card = fluid ? "*MAT_ELASTIC_FLUID" : "*MAT_ELASTIC";
    // The card is put together at run time, because the fluid form has one more field on the first
    // line and a second line with two. It names no function and no axes, so it needs no curve test
    // and passes 0 as the material ID.
    card += "\n {ID}, {r49}, {r0}, {r6}, {r180}, {r181}";
    if (fluid) card += ", {r101}\n {r113}, {r114}";
    card += "\n";
    DynaLibraryExpand(card.c_str(), 0, dynaId, m);
}

// The distinct abscissae (relative tolerance 0.001) of the functions of slots first to last.
std::vector<double> DynaLibraryTemperatures(const MaterialRecord& m, int32_t first, int32_t last)
{
    std::vector<double> all;
    std::set<int32_t> seen;
    for (int32_t k = first; k <= last; ++k) {
        const int32_t fn = m.function[k];
        // The insert reports false for a function already read, so one that serves several slots
        // adds its points once.
        if (fn == 0 || !seen.insert(fn).second) continue;
        FunctionPointRecord p;
        for (int32_t at = 0; Db_ReadNext(&at, &p, fn);) all.push_back(p.x);
    }
    std::sort(all.begin(), all.end());
    std::vector<double> out;
    // After 100 the limit is 0.1, so 100.05 is dropped and 100.2 is kept. The comparison is with
    // the last value kept, so a chain of small steps cannot run on: 100, 100.08, 100.16 keeps the
    // first and the third. This needs the sorted order made above.
    for (double t : all)
        if (out.empty() || std::fabs(t - out.back()) > 0.001 * std::max(std::fabs(out.back()), 1e-30)) out.push_back(t);
    return out;
}

double DynaLibraryAt(double t, int32_t fn) { return Func_Interpolate(static_cast<float>(t), 1.0, fn); }

// Gives an empty line for an empty list. The row is not broken, so the caller must first cut the
// list to what one card holds.
void DynaLibraryTemperatureRow(const std::vector<double>& temps)
{
    std::string line;
    for (size_t k = 0; k < temps.size(); ++k) {
        char b[TXT_RING_CHARS];
        Txt_FormatRealTo(temps[k], 8, 4, b);
        line += (k == 0 ? " " : " ,") + std::string(b);
    }
    line += "\n";
    OutFile_Write(line.data(), line.size());
}

void DynaLibraryThermalTable(const MaterialRecord& m)
{
    // The five functions may have points at different temperatures, while the card has one
    // temperature row for them all. Their points are merged and each function is then interpolated
    // on the merged list: points at 20 and 100 in one, 20 and 200 in another give 20, 100, 200.
    std::vector<double> temps = DynaLibraryTemperatures(m, 0, 4);
    // The list is sorted, so a cut keeps the eight lowest.
    if (temps.size() > 8) temps.resize(8);
    DynaLibraryTemperatureRow(temps);
    for (int32_t k = 0; k <= 4; ++k) {
        std::vector<double> row;
        for (double t : temps) row.push_back(DynaLibraryAt(t, m.function[k]));
        Dyna_WriteRealRows(row.data(), static_cast<int32_t>(row.size()), 8, 0);
    }
}

void DynaLibraryOrthotropicTemperatures(const MaterialRecord& m)
{
    std::vector<double> temps = DynaLibraryTemperatures(m, 0, 11);
    // Up to 48 temperatures, with a block of two lines for each; the cut drops the highest.
    if (temps.size() > 48) temps.resize(48);
    for (double t : temps) {
        double v[13];
        for (int32_t k = 0; k < 12; ++k) v[k] = DynaLibraryAt(t, m.function[k]);
        v[12] = t;
        std::string line = " ";
        for (int32_t k = 0; k < 13; ++k) {
            char b[TXT_RING_CHARS];
            Txt_FormatRealTo(v[k], 8, 4, b);
            line += b;
            // The break after the sixth value gives lines of six and seven, with the temperature
            // as the last of the thirteen.
            line += k == 5 ? "\n " : k == 12 ? "\n" : ", ";
        }
        OutFile_Write(line.data(), line.size());
    }
}

void DynaLibraryMomentTable(const MaterialRecord& m)
{
    std::vector<std::pair<double, double>> points;
    FunctionPointRecord p;
    // The count is tested before the read, so reading ends at the eighth point, and an empty slot
    // is not read at all. Points stay in the order in which they are read.
    for (int32_t at = 0; m.function[0] != 0 && points.size() < 8 && Db_ReadNext(&at, &p, m.function[0]);)
        points.push_back({p.x, p.y});
    std::string xs, ids;
    for (size_t k = 0; k < points.size(); ++k) {
        char b[TXT_RING_CHARS];
        Txt_FormatRealTo(points[k].first, 10, 6, b);
        xs += (k == 0 ? " " : ", ") + std::string(b);
        // The y values of this function are curve IDs kept as reals; rounding takes 11.9999 to 12,
        // where a plain cast would give 11.
        ids += (k == 0 ? " " : ", ") + std::to_string(std::lround(points[k].second));
    }
    xs += "\n";
    ids += "\n";
    OutFile_Write(xs.data(), xs.size());
    OutFile_Write(ids.data(), ids.size());
    const double* r = m.value;
    auto limit = [](double v, const char* after) {
        if (std::fabs(v) > 1e-15) OutFile_Printf("%s%s", Txt_FormatReal(v, 10, 6), after);
    };
    OutFile_Printf(" %ld, 1.0, %ld, 1.0, ", static_cast<long>(m.function[1]), static_cast<long>(m.function[2]));
    limit(r[150], ", ");
    limit(r[151], "");
    OutFile_Printf("\n %ld, 1.0, %ld, 1.0, ", static_cast<long>(m.function[3]), static_cast<long>(m.function[4]));
    limit(r[152], ", ");
    limit(r[153], "");
    OutFile_Printf("\n %ld, 1.0, ", static_cast<long>(m.function[5]));
    limit(r[154], "");
    OutFile_Printf("\n");
}

void DynaLibraryLayerFlags(const MaterialRecord& m)
{
    std::string line;
    // Takes every second slot from 112 on, so i = 3 reads slot 118. The count comes from integer 0
    // of the material, and the second test stops it at the end of the value array.
    for (int32_t i = 0; i < m.intSetting[0] && 112 + 2 * i < MATL_VALUES; ++i) {
        line += (i == 8 || i == 16 || i == 24 || i == 32) ? "\n" : ",";
        line += std::to_string(std::lround(m.value[112 + 2 * i]));
    }
    line += "\n";
    OutFile_Write(line.data(), line.size());
}

void DynaLibraryUserConstants(const MaterialRecord& m)
{
    // The template leaves its last line open, so this branch begins with a newline and puts the
    // axis lines between it and the constants.
    if (m.intSetting[3] == 1) {
        OutFile_Printf("\n");
        Dyna_WriteShellAxisOption(m.intSetting[8], true);
        OutFile_Printf(" %ld,", static_cast<long>(m.intSetting[8]));
        Dyna_WriteAxisOption(DYNA_AXIS_SOLID, 0, 0, 0, true, false);
    }
    std::string line;
    // Integer 1 counts the constants, which start at slot 100. Eight go on a line, and the newline
    // stands before each group, not after it, so that it first ends the line left open above. Ten
    // constants give a line of 8 and one of 2; none gives just the final newline.
    for (int32_t k = 0; k < m.intSetting[1] && 100 + k < MATL_VALUES; ++k)
        line += (k % 8 == 0 ? "\n " : ",") + DynaLibraryReal(m.value[100 + k]);
    line += "\n";
    OutFile_Write(line.data(), line.size());
}

void DynaLibraryViscosityTable(const MaterialRecord& m)
{
    std::vector<double> temps = DynaLibraryTemperatures(m, 0, 4);
    if (temps.size() > 8) temps.resize(8);
    auto row = [&temps, &m](int32_t k) {
        std::vector<double> v;
        for (double t : temps) v.push_back(DynaLibraryAt(t, m.function[k]));
        Dyna_WriteRealRows(v.data(), static_cast<int32_t>(v.size()), 8, 0);
    };
    // This card puts its first property row ahead of the temperatures and the other three after
    // them, unlike the thermal table, where the temperatures lead.
    row(0);
    Dyna_WriteRealRows(temps.data(), static_cast<int32_t>(temps.size()), 8, 0);
    for (int32_t k = 1; k <= 3; ++k) row(k);
}

void DynaLibraryDamperLines(const MaterialRecord& m)
{
    const double* r = m.value;
    // Four values make a line, from slot 140 on: i = 2 reads 148 to 151. The test is on the last
    // of the four, so a line is written whole or not at all.
    for (int32_t i = 0; i < m.intSetting[0] && 143 + 4 * i < MATL_VALUES; ++i) {
        const int32_t b = 140 + 4 * i;
        OutFile_Printf(" %s, %s,", Txt_FormatReal(r[b], 10, 6), Txt_FormatReal(r[b + 1], 10, 6));
        // A third value of zero counts as not given and goes out as 1.0.
        if (std::fabs(r[b + 2]) > 1e-15) OutFile_Printf(" %s,", Txt_FormatReal(r[b + 2], 10, 6));
        else OutFile_Printf(" 1.0,");
        OutFile_Printf(" %s\n", Txt_FormatReal(r[b + 3], 10, 6));
    }
}

void DynaLibraryDamageTable(const MaterialRecord& m)
{
    std::vector<double> xs, ys;
    FunctionPointRecord p;
    // At most 15 points are taken; x and y are kept apart because the card lists the x values
    // first and then the y values.
    for (int32_t at = 0; m.function[2] != 0 && xs.size() < 15 && Db_ReadNext(&at, &p, m.function[2]);) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    const int32_t n = static_cast<int32_t>(xs.size());
    Dyna_WriteRealRows(xs.data(), n, 8, 0);
    // Five points fill part of one row, and this empty line takes the place of the second, so that
    // the y values start where the card expects them.
    if (n < 8) OutFile_Printf("\n");
    Dyna_WriteRealRows(ys.data(), n, 8, 0);
    if (n < 8) OutFile_Printf("\n");
}

void DynaLibraryConstantPairs(const MaterialRecord& m)
{
    // A curve in slot 0, already named in the template, takes the place of the constant pairs.
    if (m.function[0] != 0) return;
    // The pairs lie side by side, 150 with 151 up to 160 with 161. A pair is left out when its
    // first value is zero, whatever the second holds, and the later ones move up.
    for (int32_t i = 0; i < 6; ++i)
        if (std::fabs(m.value[150 + 2 * i]) > 1e-15)
            OutFile_Printf(" %s, %s\n", Txt_FormatReal(m.value[150 + 2 * i], 10, 6),
                           Txt_FormatReal(m.value[151 + 2 * i], 10, 6));
}

// Here the two halves of a pair lie ten slots apart, 160 with 170 up to 165 with 175, not side by
// side as in DynaLibraryConstantPairs. A first value of zero leaves the pair out.
void DynaLibraryRubberPairs(const MaterialRecord& m)
{
    for (int32_t i = 0; i < 6; ++i)
        if (std::fabs(m.value[160 + i]) > 1e-15)
            OutFile_Printf(" %s, %s\n", Txt_FormatReal(m.value[160 + i], 10, 6),
                           Txt_FormatReal(m.value[170 + i], 10, 6));
}

// Written in place of the constants when integer 0 is 1 or more. Sub-types 74 and 77 take the
// longer line, with an empty seventh field that keeps r151 in the eighth; 87 takes the four
// fields.
void DynaLibraryRubberTest(const MaterialRecord& m, bool withF1)
{
    if (withF1) DynaLibraryExpand(" {r110}, {r111}, {r112}, {f0}, {i2}, {f1}, , {r151}\n", 0, 0, m);
    else DynaLibraryExpand(" {r110}, {r111}, {r112}, {f0}\n", 0, 0, m);
}

void DynaLibraryRubber74(const MaterialRecord& m)
{
    // Below 1, integer 0 means that the constants themselves are given: here five, from slots that
    // are not in number order. The pairs follow in both cases.
    if (m.intSetting[0] < 1) DynaLibraryExpand(" {r64}, {r59}, {r65}, {r69}, {r60}\n", 0, 0, m);
    else DynaLibraryRubberTest(m, true);
    DynaLibraryRubberPairs(m);
}

void DynaLibraryRubber77(const MaterialRecord& m)
{
    // The constants are 16 values on two lines, 130 to 137 and then 140 to 147; slots 138 and 139
    // are passed over.
    if (m.intSetting[0] < 1) DynaLibraryExpand(" {r130..137}\n {r140..147}\n", 0, 0, m);
    else DynaLibraryRubberTest(m, true);
    DynaLibraryRubberPairs(m);
}

void DynaLibraryRubber87(const MaterialRecord& m)
{
    if (m.intSetting[0] < 1) DynaLibraryExpand(" {r64}, {r59}, {r65}, {r69}, {r60}\n", 0, 0, m);
    else DynaLibraryRubberTest(m, false);
    // Written for constants and test data alike. Unlike 74 and 77, this card has no pairs after
    // it.
    DynaLibraryExpand(" {r150}, {r151}, {r152}, {r130}, {r110}\n", 0, 0, m);
}

void DynaLibraryRelaxation(const MaterialRecord& m)
{
    // One curve is enough to choose the curve form: both IDs go on one line, 0 for a missing one,
    // and no further constants follow.
    if (m.function[0] != 0 || m.function[1] != 0) {
        DynaLibraryExpand("{f0}, {i0}, {r150}, {r151}, {f1}, {i1}, {r152}, {r153}\n", 0, 0, m);
        return;
    }
    // The empty line takes the place of the curve line, so that the constants are read as the
    // cards after it.
    OutFile_Printf("\n");
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t b = 158 + i;
        OutFile_Printf(" %s, %s, %s, %s\n", Txt_FormatReal(m.value[b], 10, 6), Txt_FormatReal(m.value[b + 1], 10, 6),
                       Txt_FormatReal(m.value[b + 2], 10, 6), Txt_FormatReal(m.value[b + 3], 10, 6));
    }
}

}  // namespace

// Writes one card or refuses it with an error message. A refusal puts nothing into the file and
// raises no write error, so the deck as a whole may still be finished.
void Dyna_WriteLibraryMaterial(int32_t materialId, int32_t dynaId, int32_t, const MaterialRecord& m, int32_t)
{
    const int32_t sub = m.librarySubType;
    const DynaLibraryCard* card = DynaLibraryFind(sub);
    if (sub == 1) {
        DynaLibraryElastic(dynaId, m);
        return;
    }
    if (sub == 20) {
        DynaLibraryRigid(materialId, dynaId, m);
        return;
    }
    if (card == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_OTHER_UNSUPPORTED, static_cast<long>(sub),
                  static_cast<long>(materialId));
        return;
    }
    // Tested before the first character is written, so a refused card leaves no half-written
    // keyword. The slots looked at are those the template names as curves.
    const int32_t missing = DynaLibraryMissingCurve(card->text, m);
    if (missing >= 0) {
        // A card may not name a curve the deck does not hold.
        Msg_Print(MSGF_ERROR, DYNA_MSG_NO_CURVE, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(materialId),
                  static_cast<long>(m.function[missing]));
        return;
    }
    DynaLibraryExpand(card->text, materialId, dynaId, m);
    // Comes last, because these steps continue the template's text, some of them on its open last
    // line.
    if (card->more != nullptr) card->more(m);
}
