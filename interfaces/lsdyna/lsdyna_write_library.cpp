// The LS-DYNA writer's cards for materials of the library ("other") type: one row of a table per
// LS-DYNA material number, the card as a template over the material's value slots, and the few
// sub-types whose cards need more than the template can say.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/lsdyna/lsdyna_write_messages.h"
#include "interfaces/lsdyna/lsdyna_writer.h"

namespace {

// A card template: literal text, and in braces the fields: {ID} the LS-DYNA material ID, {rN} real
// N (10 wide, 6 digits), {rA..B} reals A to B joined by ", ", {iN} integer N, {fN} function slot N
// as a curve ID, {axes:D,A} the material axes (D-first and AOPT flags), {aopt} the shell AOPT
// field, {points:N,M} the rows of function slot N (at most M points) when it names a function, and
// {points4:N,M} the same or four empty lines.
struct DynaLibraryCard {
    int32_t subType;
    const char* text;
};

constexpr DynaLibraryCard DYNA_LIBRARY_CARDS[] = {
    {2,
     "*MAT_ORTHOTROPIC_ELASTIC\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122},\n {r3}, {r4}, {r5},{axes:0,1}"},
    {3, "*MAT_PLASTIC_KINEMATIC\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r102}\n {r103}, {r104}, {r105}\n"},
    {5, "*MAT_SOIL_AND_FOAM\n{ID}, {r49}, {r3}, {r101}, {r86}, {r87}, {r88}, {r85}\n {i0}\n{points:5,10}"},
    {6, "*MAT_VISCOELASTIC\n{ID}, {r49}, {r101}, {r3}, {r4}, {r182}\n"},
    {7, "*MAT_BLATZ-KO_RUBBER\n{ID}, {r49}, {r3}\n"},
    {8, "*MAT_HIGH_EXPLOSIVE_BURN\n{ID}, {r49}, {r110}, {r111}, {i0}, {r101}, {r3}, {r85}\n"},
    {9, "*MAT_NULL\n{ID}, {r49}, {r85}, {r109}, {r150}, {r151}, {r0}, {r6}\n"},
    {10, "*MAT_ELASTIC_PLASTIC_HYDRO\n{ID}, {r49}, {r3}, {r85}, {r100}, {r54}\n{points4:5,16}"},
    {11, "*MAT_STEINBERG\n{ID}, {r49}, {r3}, {r111..115}\n {r116..123}\n {r124}, {i0}, {r125..130}\n {r131..138}\n"},
    {12, "*MAT_ISOTROPIC_ELASTIC_PLASTIC\n{ID}, {r49}, {r3}, {r85}, {r100}, {r101}\n"},
    {13, "*MAT_ISOTROPIC_ELASTIC_FAILURE\n{ID}, {r49}, {r3}, {r85}, {r100}, {r101}\n {r105}, {r54}, {i0}, {r110}\n"},
    {14, "*MAT_SOIL_AND_FOAM_FAILURE\n{ID}, {r49}, {r3}, {r101}, {r86}, {r87}, {r88}, {r85}\n {i0}\n{points:5,10}"},
    {15, "*MAT_JOHNSON_COOK\n{ID}, {r49}, {r3}, {r0}, {r6}, {r110}\n {r111..118}\n {r48}, {r85}, {i0}, {i1}, {r119}, "
         "{r120}, {r121}, {r122}\n {r123}\n"},
    {16, "*MAT_PSEUDO_TENSOR\n{ID}, {r49}, {r3}, {r6}\n {r52}, {r86}, {r87}, {r88}, {r110}, {r111}, {r113}, {r114}\n "
         "{r0}, {r7}, {r85}, {r100}, {f0}, {f1}\n{points4:2,16}"},
    {17, "*MAT_ORIENTED_CRACK\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r52}, {r54}\n"},
    {18, "*MAT_POWER_LAW_PLASTICITY\n{ID}, {r49}, {r0}, {r6}, {r111}, {r112}, {r103}, {r104}\n {r85}\n"},
    {19, "*MAT_STRAIN_RATE_DEPENDENT_PLASTICITY\n{ID}, {r49}, {r0}, {r6}\n {f0}, {r100}, {f1}, {f2}, {f5}, {r110}\n"},
    {21, "*MAT_ORTHOTROPIC_THERMAL\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n{r3}, {r4}, {r5}, {r36}, "
         "{r37}, {r38},{axes:0,1}"},
    {22, "*MAT_COMPOSITE_DAMAGE\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, {r5}, {r101},"
         "{axes:0,1} {r56}, {r52}, {r53},{r55}, {r111}\n"},
    {24, "*MAT_PIECEWISE_LINEAR_PLASTICITY\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r52}, {r110}\n {r103}, {r104}, "
         "{f5}, {f1}\n\n\n"},
    {25, "*MAT_GEOLOGICAL_CAP_MODEL\n{ID}, {r49}, {r101}, {r3}, {r110}, {r111}, {r112}, {r113}\n{r114..119}\n {i0}, "
         "{i1}, {i2}, {r85}\n"},
    {26, "*MAT_HONEYCOMB\n {ID}, {r49}, {r107}, {r108}, {r85}, {r110}, {r109}, {i0}\n {f0}, {f1}, {f2}, {f3}, {f4}, "
         "{f5}, {f6}, {f7}\n {r0}, {r1}, {r2}, {r3}, {r4}, {r5},{axes:1,1} {r105}, {r106}\n"},
    {27, "*MAT_MOONEY-RIVLIN_RUBBER\n{ID}, {r49}, {r6}, {r58}, {r59}\n {r110}, {r111}, {r112}, {f0}\n"},
    {28, "*MAT_RESULTANT_PLASTICITY\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}\n"},
    {30, "*MAT_CLOSED_FORM_SHELL_PLASTICITY\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}\n"},
    {31, "*MAT_FRAZER_NASH_RUBBER_MODEL\n{ID}, {r49}, {r6}, {r64}, {r69}, {r73}, {r76}\n {r65}, {r70}, {r59}, {r60}, "
         "{i0}, {r105}, {r106}\n {r110}, {r111}, {r112}, {f0}\n"},
    {33, "*MAT_BARLAT_ANISOTROPIC_PLASTICITY\n {ID}, {r49}, {r0}, {r6}, {r110}, {r105}, {r111}, {r112}\n {r113..118}"
         "{axes:0,1}"},
    {34, "*MAT_FABRIC\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, {r5}, {i0}, {r107}, {r108}, "
         "{r111}, {r180}\n{aopt} {r150}, {r151}, {r152}\n{axes:0,0}"},
    {35, "*MAT_PLASTIC_GREEN-NAGHDI_RATE\n{ID}, {r49}, {r0}, {r6}\n {r85}, {r100}, {r103}, {r104}, {r102}\n"},
    {36, "*MAT_3-PARAMETER_BARLAT\n {ID}, {r49}, {r0}, {r6}, {i0}, {i1}, {i2}\n {r112}, {r113}, {r114}, {r115}, {f0}, "
         "{r105}, {r106}{axes:0,1}"},
    {37, "*MAT_TRANSVERSELY_ANISOTROPIC_ELASTIC_PLASTIC\n {ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r110}, {f5}\n"},
    {38, "*MAT_BLATZ-KO_FOAM\n{ID}, {r49}, {r3}\n"},
    {39, "*MAT_FLD_TRANSVERSELY_ANISOTROPIC\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r110}, {f5}\n {f1}\n"},
    {40, "*MAT_NONLINEAR_ORTHOTROPIC\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, {r5}, "
         "{r150}, {r151}, {r36}\n {f5}, {f1}, {r105}, {r110}, {r111},{axes:0,1}"},
    {51, "*MAT_BAMMAN\n{ID}, {r49}, {r0}, {r6}, {r50}, {r110}\n{r111..118}\n {r119..126}\n {r127}, {r128}, "
         "{r130..135}\n"},
    {52, "*MAT_BAMMAN_DAMAGE\n{ID}, {r49}, {r0}, {r6}, {r50}, {r110}\n{r111..118}\n {r119..126}\n {r127}, {r128}, "
         "{r130..135}\n {r136}, {r137}\n"},
    {53, "*MAT_CLOSED_CELL_FOAM\n{ID}, {r49}, {r0}, {r85}, {r86}, {r87}, {r110}, {r111}\n {r112}\n"},
    {54, "*MAT_ENHANCED_COMPOSITE_DAMAGE\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, {r5}, "
         "{r101},{axes:0,1} {r110..114}, {r106}, {r107}, {r105}\n {r54}, {r52}, {r55}, {r53}, {r56}, {i0}, {r115}\n"},
    {57, "*MAT_LOW_DENSITY_FOAM\n{ID}, {r49}, {r0}, {f5}, {r85}, {r111}, {r93}, {r112}\n {r113}, {i1}, {i0}, {r107}, "
         "{r182}, {r115}\n"},
    {58, "*MAT_COMPOSITE_FAILURE_SHELL_MODEL\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, "
         "{r5}, {r101}{axes:0,1} {r110..115}\n {r54}, {r52}, {r55}, {r53}, {r56}\n"},
    {59, "*MAT_COMPOSITE_FAILURE_SOLID_MODEL\n{ID}, {r49}, {r0}, {r1}, {r2}, {r120}, {r121}, {r122}\n {r3}, {r4}, "
         "{r5}, {r101}{axes:0,1} {r56}, {r131}, {r132}, {r54}, {r55}, {r133}\n {r52}, {r53}, {r134}\n"},
    {61, "*MAT_KELVIN-MAXWELL_VISCOELASTIC\n{ID}, {r49}, {r101}, {r3}, {r4}, {r182}, {i0}, {i1}\n"},
    {62, "*MAT_VISCOUS_FOAM\n{ID}, {r49}, {r0}, {r110}, {r111}, {r112}, {r113}, {r6}\n"},
    {63, "*MAT_CRUSHABLE_FOAM\n{ID}, {r49}, {r0}, {r6}, {f0}, {r85}, {r180}\n"},
    {64, "*MAT_RATE_SENSITIVE_POWERLAW_PLASTICITY\n{ID}, {r49}, {r0}, {r6}, {r110}, {r111}, {r112}, {r113}\n"},
    {65, "*MAT_MODIFIED_ZERILLI_ARMSTRONG\n{ID}, {r49}, {r3}, {r110}, {r111}, {r112}, {r185}, {i0}\n{r150..155}, "
         "{r105}\n {r156..162}\n"},
    {66, "*MAT_LINEAR_ELASTIC_BEAM\n{ID}, {r49}, {r150..155}\n {r156..161}\n"},
    {67, "*MAT_NONLINEAR_ELASTIC_BEAM\n{ID}, {r49}, {f0}, {f1}, {f2}, {f3}, {f4}, {f5}\n {f6}, {f7}, {f8}, {f9}, "
         "{f10}, {f11}\n"},
    {68, "*MAT_NONLINEAR_PLASTIC_DISCRETE_BEAM\n {ID}, {r49},{r150..155}\n {r156..161}\n {f0}, {f1}, {f2}, {f3}, "
         "{f4}, {f5}\n {r162..167}\n {r168..173}\n"},
    {70, "*MAT_HYDRAULIC_GAS_DAMPER_DISCRETE_BEAM\n{ID}, {r49}, {r150..155}\n {f0}, {r156}, {r157}, {r158}\n"},
    {71, "*MAT_CABLE_DISCRETE_BEAM\n{ID}, {r49}, {r0}, {f5}, {r114}\n"},
    {75, "*MAT_BILKHU/DUBOIS_FOAM\n{ID}, {r49}, {r0}, {f0}, {f5}, {r180}\n"},
    {81, "*MAT_PLASTICITY_WITH_DAMAGE\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r111}, {r110}\n {r103}, {r104}, {f5}, "
         "{f6}, {r111}\n\n\n"},
    {83, "*MAT_FU_CHANG_FOAM\n{ID}, {r49}, {r0}, {r107}, {r85}, {i0}, {r110}, {f5}\n {i1}\n {r150..157}\n "
         "{r158..164}\n"},
    {86, "*MAT_ORTHOTROPIC_VISCOELASTIC\n {ID}, {r49}, {r0}, {r1}, {r2}, {r111}, {r101}\n {r130}, {r131}, {r110}, "
         "{r120}, {r121}, {r122}\n {r3}, {r4}, {r5}{axes:0,1}"},
    {88, "*MAT_MTS\n{ID}, {r49}, {r150..153}, {r101}\n {r154}, {r155}, {r156}, {r180}, {r157..160}\n {r161..168}\n "
         "{r169..175}\n {r176..179}\n"},
    {90, "*MAT_ACOUSTIC\n{ID}, {r49}, {r110}, {r111}, {i0}, {r113}, {r114}\n {r115..120}\n"},
    {96, "*MAT_BRITTLE_DAMAGE\n{ID}, {r49}, {r0}, {r6}, {r52}, {r56}, {r110}, {r111}\n {r109}, {r112}, {r107}, {r85}, "
         "{r101}, {r105}\n"},
    {100, "*MAT_SPOTWELD\n{ID}, {r49}, {r0}, {r6}, {r85}, {r100}, {r110}\n {r105}, {r150..155}\n"},
    {103, "*MAT_ANISOTROPIC_VISCOPLASTIC\n{ID}, {r49}, {r0}, {r6}, {r85}, {i0}, {f5}, {r102}\n {r150..157}\n"
          "{r158..165}{axes:0,1}"},
    {126, "*MAT_MODIFIED_HONEYCOMB\n {ID}, {r49}, {r107}, {r108}, {r85}, {r110}, {r109}, {i0}\n {f0}, {f1}, {f2}, "
          "{f3}, {f4}, {f5}, {f6}, {f7}\n {r0}, {r1}, {r2}, {r3}, {r4}, {r5},{axes:1,1} {r105}, {r106}\n"},
};

const DynaLibraryCard* DynaLibraryFind(int32_t subType)
{
    for (const DynaLibraryCard& c : DYNA_LIBRARY_CARDS)
        if (c.subType == subType) return &c;
    return nullptr;
}

std::string DynaLibraryReal(double v)
{
    char b[TXT_RING_CHARS];
    Txt_FormatRealTo(v, 10, 6, b);
    return b;
}

// The functions a template names as curves that the deck does not hold: the first such slot, or -1.
int32_t DynaLibraryMissingCurve(const char* text, const MaterialRecord& m)
{
    for (const char* p = std::strstr(text, "{f"); p != nullptr; p = std::strstr(p + 1, "{f")) {
        const int32_t slot = std::atoi(p + 2);
        if (slot >= 0 && slot < MATL_FUNCTION_SLOTS && m.function[slot] != 0 && !Dyna_CurveExists(m.function[slot]))
            return slot;
    }
    return -1;
}

void DynaLibraryFlush(std::string* out)
{
    if (!out->empty()) OutFile_Write(out->data(), out->size());
    out->clear();
}

void DynaLibraryExpand(const char* text, int32_t materialId, int32_t dynaId, const MaterialRecord& m)
{
    std::string out;
    for (const char* p = text; *p;) {
        if (*p != '{') {
            out += *p++;
            continue;
        }
        const char* end = std::strchr(p, '}');
        if (end == nullptr) break;
        const std::string field(p + 1, end);
        p = end + 1;
        if (field == "ID") {
            out += std::to_string(dynaId);
        } else if (field[0] == 'r') {
            const size_t dots = field.find("..");
            const int32_t a = std::atoi(field.c_str() + 1);
            const int32_t b = dots == std::string::npos ? a : std::atoi(field.c_str() + dots + 2);
            for (int32_t k = a; k <= b && k < MATL_VALUES; ++k)
                out += (k == a ? "" : ", ") + DynaLibraryReal(m.value[k]);
        } else if (field[0] == 'i') {
            const int32_t k = std::atoi(field.c_str() + 1);
            out += std::to_string(k < MATL_INT_SETTINGS ? m.intSetting[k] : 0);
        } else if (field[0] == 'f') {
            const int32_t k = std::atoi(field.c_str() + 1);
            out += std::to_string(k < MATL_FUNCTION_SLOTS ? m.function[k] : 0);
        } else if (field.rfind("axes:", 0) == 0) {
            DynaLibraryFlush(&out);
            const bool dFirst = field[5] == '1', aopt = field[7] == '1';
            const auto& axes = DynaActiveOptions->scratch.axisByDynaMaterial;
            const auto a = axes.find(dynaId);
            const bool open = a != axes.end()
                                  ? Dyna_WriteAxisOption(a->second.kind, a->second.csys, -1, 0, dFirst, aopt)
                                  : Dyna_WriteAxisOption(DYNA_AXIS_SOLID, 0, 0, 0, dFirst, aopt);
            // The axis card ends here, so that no later card or keyword runs on into it.
            if (open) out += "\n";
        } else if (field == "aopt") {
            DynaLibraryFlush(&out);
            Dyna_WriteShellAxisOption(dynaId, true);
        } else if (field.rfind("points", 0) == 0) {
            const bool placeholder = field.rfind("points4:", 0) == 0;
            const char* args = field.c_str() + (placeholder ? 8 : 7);
            const int32_t slot = std::atoi(args);
            const int32_t most = std::atoi(std::strchr(args, ',') + 1);
            const int32_t fn = slot < MATL_FUNCTION_SLOTS ? m.function[slot] : 0;
            DynaLibraryFlush(&out);
            if (fn != 0) Dyna_WriteFunctionRows(fn, most, 8, false, true);
            else if (placeholder) out += "\n\n\n\n";
        }
    }
    DynaLibraryFlush(&out);
    (void)materialId;
}

// Sub-type 20, the rigid material, with its constraint line.
void DynaLibraryRigid(int32_t dynaId, const MaterialRecord& m)
{
    OutFile_Printf("*MAT_RIGID\n%ld, %s, %s, %s, %ld, %ld, %ld\n", static_cast<long>(dynaId),
                   Txt_FormatReal(m.value[49], 10, 6), Txt_FormatReal(m.value[0], 10, 6),
                   Txt_FormatReal(m.value[6], 10, 6), static_cast<long>(m.intSetting[0]),
                   static_cast<long>(m.intSetting[1]), static_cast<long>(m.intSetting[2]));
    OutFile_Printf("1.0, 0, 0\n\n");
}

// Sub-type 1: "*MAT_ELASTIC", or "*MAT_ELASTIC_FLUID" with i0 = 1.
void DynaLibraryElastic(int32_t dynaId, const MaterialRecord& m)
{
    const bool fluid = m.intSetting[0] == 1;
    std::string card = fluid ? "*MAT_ELASTIC_FLUID" : "*MAT_ELASTIC";
    card += "\n {ID}, {r49}, {r0}, {r6}, {r180}, {r181}";
    if (fluid) card += ", {r101}\n {r113}, {r114}";
    card += "\n";
    DynaLibraryExpand(card.c_str(), 0, dynaId, m);
}

}  // namespace

void Dyna_WriteLibraryMaterial(int32_t materialId, int32_t dynaId, int32_t, const MaterialRecord& m, int32_t)
{
    const int32_t sub = m.librarySubType;
    const DynaLibraryCard* card = DynaLibraryFind(sub);
    if (sub == 1) {
        DynaLibraryElastic(dynaId, m);
        return;
    }
    if (sub == 20) {
        DynaLibraryRigid(dynaId, m);
        return;
    }
    if (card == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, DYNA_MSG_OTHER_UNSUPPORTED, static_cast<long>(sub),
                  static_cast<long>(materialId));
        return;
    }
    const int32_t missing = DynaLibraryMissingCurve(card->text, m);
    if (missing >= 0) {
        // A card may not name a curve the deck does not hold.
        Msg_Print(MSGF_ERROR, DYNA_MSG_NO_CURVE, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(materialId),
                  static_cast<long>(m.function[missing]));
        return;
    }
    DynaLibraryExpand(card->text, materialId, dynaId, m);
}
