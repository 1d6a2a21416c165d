// Material cards of the bulk data (MAT1, MAT8, MAT3, MAT2, MAT9/MAT6, MAT4/MAT5, MATS1) and the
// material-use table the property pass fills to decide how a non-isotropic material is written.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

// How one material is written, as decided by the properties that use it (one deck).
struct MaterialUse {
    // Type whose card the material gets; it may differ from the type stored in the material
    // record.
    int32_t writtenType;
    // 0 for silence, or 1 to 6 to choose the message that Nas_MaterialWrittenType prints.
    int32_t messageCode;
    // Kept here and handed back for the callers; nothing in this file acts on it.
    int32_t seen;
};

// State shared by the property pass and the material writers. The two members have different
// lifetimes: ClearUse empties the use table, while Nas_WriteMaterials empties the table queue once
// it has written it.
struct NasMatlModule {
    std::map<int32_t, MaterialUse> use;
    std::set<int32_t> tempTables;  // temperature tables still to be written after the materials
};
NasMatlModule g_matl;

// Callback handed to Nas_RegisterScratch. It leaves tempTables alone.
void ClearUse() { g_matl.use.clear(); }

bool ReadNasMaterial(int32_t id, MaterialRecord* m)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, m);
}

// Returns -1 both for an ID that is not positive and for a function that cannot be read, so a
// negative result is what WriteTable takes as missing.
int32_t MaterialFunctionType(int32_t id)
{
    FunctionRecord f;
    int32_t key = id;
    return id > 0 && Db_Read(key, &f) ? f.funcType : -1;
}

// A table a material names: a missing function is reported and the card keeps its ID field.
void WriteTable(int32_t funcId, int32_t kind, int32_t materialId)
{
    // ID 0 means the field names no table. A table already in the deck is left as it is, so two
    // materials can share one, and the kind asked for by the first of them stands.
    if (funcId == 0 || Nas_TableWritten(funcId)) return;
    if (MaterialFunctionType(funcId) < 0) {
        Msg_Print(MSGF_ERROR, MSG_MISSING_REFERENCED, Shell_EntityTypeName(DBT_FUNCTION), static_cast<long>(funcId),
                  Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(materialId));
        return;
    }
    Nas_WriteFunctionTable(funcId, kind, nullptr, 0);
}

// Writes the nonlinear card in one of three forms chosen by dialect: the full MATS1, the MAT1NL or
// MAT1NL1 pair, or a MATS1 that holds just the ID and its table. The table follows its card.
void WriteNonlinear(NasCard* c, const MaterialRecord& m, int32_t id)
{
    const NastranWriterState* s = Nas_State();
    // 1 is nonlinear elastic, 3 is plastic with a single hardening slope in value 84, and other
    // values are plastic with a table.
    const int32_t kind = m.intSetting[2];
    const int32_t tid = m.function[5];
    const int32_t code = s->programCode;
    // A JEL deck takes this full form only without a table; with one it falls through to the short
    // MATS1 at the end.
    if (code == PROG_KZW_NASTRAN || (code == PROG_JEL_NASTRAN && tid == 0)) {
        const int32_t yf = m.intSetting[4];
        NasCard_Begin(c, "MATS1", DBT_MATERIAL, id);
        NasCard_Line(c, 0, "MS", nullptr);
        NasCard_Int(c, id);
        // Table and slope exclude each other: kind 3 leaves the table field empty and fills the
        // slope field, the other kinds do the reverse.
        NasCard_Opt(c, kind == 3 ? 0 : tid);
        NasCard_Text(c, kind == 1 ? "NLELAST" : "PLASTIC");
        if (kind == 3) NasCard_Real(c, m.value[84]);
        else NasCard_Blank(c);
        // Nonlinear elastic has no yield criterion, hardening rule or limits, so their four fields
        // stay blank.
        if (kind == 1) {
            NasCard_Blank(c, 4);
        } else {
            // The model counts yield criteria and hardening rules from 0 and the card from 1, so a
            // stored criterion of 2 goes out as 3.
            NasCard_Int(c, yf + 1);
            NasCard_Int(c, m.intSetting[3] + 1);
            NasCard_Real(c, m.value[85]);
            // Just criteria 2 and 3 (MC and DP in the YIELD names below) take a second limit.
            if (yf == 2 || yf == 3) NasCard_Real(c, m.value[86]);
        }
        NasCard_Write(c);
        // For kind 3 the card did not name the table, so writing it would leave a table in the
        // deck that this card does not use.
        if (tid != 0 && kind != 3) {
            const int32_t ft = MaterialFunctionType(tid);
            // The table kind depends on both the law and the function's own type. An elastic law
            // with a stress-strain function gives 9, with another function 3; a plastic law with a
            // function of stress gives 2, otherwise 9.
            const int32_t tableKind =
                kind == 1 ? (ft == FUNC_STRESS_VS_STRAIN ? 9 : 3) : (ft == FUNC_VS_STRESS ? 2 : 9);
            WriteTable(tid, tableKind, id);
        }
        return;
    }
    if (code == PROG_VYR_NASTRAN) {
        static const char* const YIELD[] = {"VONM", "TRESCA", "MC", "DP"};
        static const char* const HARD[] = {"ISOT", "KINE", "COMB"};
        const int32_t yf = m.intSetting[4];
        const int32_t hr = m.intSetting[3];
        // The range checks keep an index outside the name arrays from reading past their ends.
        const char* yield = yf >= 0 && yf <= 3 ? YIELD[yf] : "";
        const char* hard = hr >= 0 && hr <= 2 ? HARD[hr] : "";
        MaterialRecord work = m;  // converted values never reach the model
        if (kind == 3) {
            double h = work.value[84];
            // Turns the plastic slope H into the tangent slope E*H / (E + H). With E = 200000 and
            // H = 2000, H/E + 1 is 1.01 and the card gets about 1980.2. With E at 0 the division
            // is impossible and H goes out unchanged.
            if (std::fabs(work.value[0]) > 1e-15) h = h / (h / work.value[0] + 1.0);
            // Criteria 2 and 3 take half the stored limit here, so 300 is written as 150; the
            // MATS1 branch above writes the stored value.
            if (yf == 2 || yf == 3) work.value[85] *= 0.5;
            NasCard_Begin(c, "MAT1NL1", DBT_MATERIAL, id);
            NasCard_Line(c, 0, "MS", nullptr);
            NasCard_Int(c, id);
            NasCard_Text(c, "PLASTIC");
            NasCard_Text(c, yield);
            NasCard_Real(c, work.value[85]);
            NasCard_Real(c, h);
            NasCard_Text(c, hard);
            if (yf == 2 || yf == 3) NasCard_Real(c, work.value[86]);
            NasCard_Write(c);
        } else {
            NasCard_Begin(c, "MAT1NL", DBT_MATERIAL, id);
            NasCard_Int(c, id);
            NasCard_Opt(c, tid);
            NasCard_Text(c, kind == 1 ? "NLELAST" : "PLASTIC");
            NasCard_Text(c, yield);
            NasCard_Write(c);
            if (tid != 0) {
                // Unlike WriteTable, this does not quietly reuse a table that is already written.
                // The material itself is passed along with the function, so a table written for
                // another use is reported as shared.
                if (Nas_TableWritten(tid)) Msg_Print(MSGF_ERROR, NAS_MSG_FUNC_SHARED, static_cast<long>(tid));
                else Nas_WriteFunctionTable(tid, 7, &work, 0);
            }
        }
        // WriteCreep is never called for this dialect, so creep data is reported here instead of
        // being dropped in silence.
        if (m.intSetting[5] != 0)
            Msg_Print(MSGF_ERROR, NAS_MSG_CREEP_UNSUPPORTED, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(id));
        return;
    }
    // Reached by a JEL deck with a table and by the remaining dialects. Their card can carry
    // nothing but the table, so a material without one is reported.
    if (tid != 0) {
        NasCard_Begin(c, "MATS1", DBT_MATERIAL, id);
        NasCard_Int(c, id);
        NasCard_Int(c, tid);
        NasCard_Write(c);
        WriteTable(tid, MaterialFunctionType(tid) == FUNC_VS_STRESS ? 2 : 9, id);
    } else {
        Msg_Print(MSGF_ERROR, NAS_MSG_NONLINEAR_UNSUPPORTED, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(id));
    }
}

// CREEP of a nonlinear static deck: a creep law (by its digits, or the fixed law 300) or three
// creep tables.
void WriteCreep(NasCard* c, const MaterialRecord& m, int32_t id)
{
    const int32_t* iv = m.intSetting;
    const double* v = m.value;
    // Value 1 selects a creep law; another nonzero value selects the three tables in function
    // slots 6 to 8.
    const bool law = iv[5] == 1;
    NasCard_Begin(c, "CREEP", DBT_MATERIAL, id);
    NasCard_Line(c, 0, "MC", nullptr);
    NasCard_Line(c, 1, "MR", nullptr);
    NasCard_Int(c, id);
    NasCard_Real(c, v[91]);
    NasCard_RealZ(c, v[92]);
    NasCard_Text(c, law ? "CRLAW" : "TABLE");
    // With a law the three table fields are still passed as 0, so that value 90 after them keeps
    // its position.
    for (int32_t k = 6; k <= 8; ++k) NasCard_Opt(c, law ? 0 : m.function[k]);
    NasCard_RealZ(c, v[90]);
    if (law) {
        // The three settings are digits counted from 0, and adding 111 raises each by one: 1, 0, 2
        // gives 102 + 111 = 213. A zero in setting 6 means the fixed law 300.
        const int32_t type = iv[6] != 0 ? 100 * iv[7] + 10 * iv[8] + iv[9] + 111 : 300;
        NasCard_PadLine(c);
        NasCard_Int(c, type);
        // Values 93 to 99 are the coefficients a to g in order. Unused ones are written as blanks
        // so that the later ones keep their fields; law 300 therefore writes values 93, 94 and 96.
        for (int32_t k = 0; k < 7; ++k) {
            // Law 300 has no c, e, f, g; g is unused whenever the last digit is chosen.
            const bool unused = (type == 300 && (k == 2 || k == 4 || k == 5 || k == 6)) || (k == 6 && iv[9] != 0);
            if (unused) NasCard_Blank(c);
            else NasCard_Real(c, v[93 + k]);
        }
    }
    NasCard_Write(c);
    // The tables come after the card is finished, because a table is a card of its own.
    if (!law)
        for (int32_t k = 6; k <= 8; ++k) WriteTable(m.function[k], 9, id);
}

// The structural damping field; the Genesis dialect leaves it blank.
void WriteDampingField(NasCard* c, double ge)
{
    if (Nas_State()->programCode == PROG_GENESIS) NasCard_Blank(c);
    else NasCard_RealZ(c, ge);
}

// Fields in card order: E, G, NU, density, expansion, reference temperature, damping, then the
// tension, compression and shear limits.
void WriteMat1(NasCard* c, const MaterialRecord& m, int32_t id)
{
    const double* v = m.value;
    NasCard_Begin(c, "MAT1", DBT_MATERIAL, id);
    NasCard_Line(c, 0, "M1", "MT");
    NasCard_Int(c, id);
    NasCard_RealZ(c, v[0]);
    // A shear modulus that is E / 2(1 + NU) is left for the COSMIC solver to compute: written, it
    // keeps only the few digits its field holds, and the deck no longer solves as the model does.
    const double isotropicG = v[0] / (2.0 * (1.0 + v[6]));
    // The match is relative, to one part in a million. With E = 200000 and NU = 0.25 the derived G
    // is 80000, so a stored G within 0.08 of it is left blank.
    const bool derivedG = Nas_State()->programCode == PROG_COSMIC_NASTRAN && v[0] != 0.0 && v[6] != 0.0 &&
                          std::fabs(v[3] - isotropicG) <= 1e-6 * std::fabs(isotropicG);
    if (derivedG) NasCard_Blank(c);
    else NasCard_RealZ(c, v[3]);
    NasCard_RealZ(c, v[6]);
    NasCard_Real(c, v[49]);
    NasCard_Real(c, v[36]);
    NasCard_Real(c, v[51]);
    WriteDampingField(c, v[50]);
    // The three limits go out as a group: one nonzero limit writes all three, which keeps each in
    // its own field, and with none the card ends earlier.
    if (v[52] != 0.0 || v[54] != 0.0 || v[56] != 0.0) {
        NasCard_RealZ(c, v[52]);
        NasCard_RealZ(c, v[54]);
        NasCard_RealZ(c, v[56]);
    }
    NasCard_Write(c);
}

// The value order is not the record order. The card wants the 1-Z shear modulus before the 2-Z
// one, hence value 5 before 4, and it pairs tension with compression for each direction, hence 52,
// 54, 53, 55.
void WriteMat8(NasCard* c, const MaterialRecord& m, int32_t id)
{
    const NastranWriterState* s = Nas_State();
    const double* v = m.value;
    NasCard_Begin(c, "MAT8", DBT_MATERIAL, id);
    NasCard_Line(c, 0, "M1", "MT");
    NasCard_Line(c, 1, "M2", "MA");
    NasCard_Int(c, id);
    NasCard_Real(c, v[0]);
    NasCard_Real(c, v[1]);
    NasCard_Real(c, v[6]);
    NasCard_Real(c, v[3]);
    NasCard_Real(c, v[5]);
    NasCard_Real(c, v[4]);
    NasCard_Real(c, v[49]);
    NasCard_Real(c, v[36]);
    NasCard_Real(c, v[39]);
    NasCard_Real(c, v[51]);
    NasCard_RealZ(c, v[52]);
    NasCard_RealZ(c, v[54]);
    NasCard_RealZ(c, v[53]);
    NasCard_RealZ(c, v[55]);
    NasCard_RealZ(c, v[56]);
    // Two dialects do not get the last field, which says that the limits are strains. For them the
    // flag is reported after the card, since the limits would otherwise be read as stresses.
    const bool strnOk = s->programCode != PROG_COSMIC_NASTRAN && s->programCode != PROG_VYR_NASTRAN;
    if (s->programCode != PROG_GENESIS) {
        NasCard_RealZ(c, v[50]);
        NasCard_RealZ(c, v[57]);
        if (m.flag[0] && strnOk) NasCard_Real(c, 1.0);
    }
    NasCard_Write(c);
    if (m.flag[0] && !strnOk)
        Msg_Print(MSGF_ERROR, NAS_MSG_STRAIN_LIMITS, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(id));
}

void WriteMat3(NasCard* c, const MaterialRecord& m, int32_t id)
{
    const double* v = m.value;
    // The card wants NUZX while the model holds the ratio for the opposite direction, so it is
    // scaled by EZ/EX: 0.3 with EZ = 10000 and EX = 40000 becomes 0.075. When EX is practically 0
    // the stored ratio is used, which avoids the division.
    const double nuzx = std::fabs(v[0]) > 1e-15 ? v[8] * v[2] / v[0] : v[8];
    NasCard_Begin(c, "MAT3", DBT_MATERIAL, id);
    NasCard_Line(c, 0, "M1", "MT");
    NasCard_Line(c, 1, "M2", nullptr);
    NasCard_Int(c, id);
    NasCard_Real(c, v[0]);
    NasCard_Real(c, v[1]);
    NasCard_Real(c, v[2]);
    NasCard_Real(c, v[6]);
    NasCard_Real(c, v[7]);
    NasCard_Real(c, nuzx);
    NasCard_Real(c, v[49]);
    // Two unused fields of the card; without them the shear modulus and everything after it would
    // shift.
    NasCard_Blank(c, 2);
    NasCard_Real(c, v[5]);
    NasCard_Real(c, v[36]);
    NasCard_Real(c, v[39]);
    NasCard_Real(c, v[41]);
    NasCard_Real(c, v[51]);
    WriteDampingField(c, v[50]);
    NasCard_Write(c);
}

void WriteMat2(NasCard* c, const MaterialRecord& m, int32_t id)
{
    const double* v = m.value;
    NasCard_Begin(c, "MAT2", DBT_MATERIAL, id);
    NasCard_Line(c, 0, "M1", "MT");
    NasCard_Line(c, 1, "M2", nullptr);
    NasCard_Int(c, id);
    // The six independent terms of the symmetric 3 by 3 membrane matrix, already stored in card
    // order.
    for (int32_t k = 30; k <= 35; ++k) NasCard_Real(c, v[k]);
    NasCard_Real(c, v[49]);
    NasCard_Real(c, v[36]);
    // Expansion is stored as the upper triangle of a 3 by 3 tensor, row by row from value 36. The
    // in-plane terms 11, 22 and 12 are therefore values 36, 39 and 37.
    NasCard_Real(c, v[39]);
    NasCard_Real(c, v[37]);
    NasCard_Real(c, v[51]);
    WriteDampingField(c, v[50]);
    NasCard_RealZ(c, v[52]);
    NasCard_RealZ(c, v[54]);
    NasCard_RealZ(c, v[56]);
    NasCard_Write(c);
}

// MAT9, or MAT6 in the Cosmic dialect.
void WriteMat9(NasCard* c, const MaterialRecord& m, int32_t id)
{
    const double* v = m.value;
    NasCard_Begin(c, Nas_State()->programCode == PROG_COSMIC_NASTRAN ? "MAT6" : "MAT9", DBT_MATERIAL, id);
    NasCard_Line(c, 0, "M1", "MT");
    NasCard_Line(c, 1, "M2", "MA");
    NasCard_Line(c, 2, "M3", "MB");
    NasCard_Line(c, 3, "M4", nullptr);
    NasCard_Int(c, id);
    // The 21 independent terms of the symmetric 6 by 6 matrix, stored in card order.
    for (int32_t k = 9; k <= 29; ++k) NasCard_Real(c, v[k]);
    NasCard_Real(c, v[49]);
    // Reorders the expansion tensor from its row-by-row storage to the card's order: the three
    // direct terms first, then xy, yz and zx.
    const int32_t alpha[6] = {36, 39, 41, 37, 40, 38};
    for (int32_t k : alpha) NasCard_Real(c, v[k]);
    NasCard_Real(c, v[51]);
    WriteDampingField(c, v[50]);
    NasCard_Write(c);
}

void WriteMathp(NasCard* c, const MaterialRecord& m, int32_t id)
{
    const double* v = m.value;
    // Polynomial coefficients Aij (values 59-78: A01..A05, A10..A14, A20..A23, A30..A32, A40,
    // A41, A50) and D1..D5 (79-83), then the test-data tables; TABD follows TAB4.
    auto a = [&](int i, int j) {
        // BASE holds where each row i starts. Row 0 begins at A01 because there is no A00, so its
        // j is reduced by one: a(0,1) is value 59 and a(2,1) is 69 + 1 = 70. Calling a(0,0) would
        // read the value before the coefficients.
        static const int BASE[6] = {59, 64, 69, 73, 76, 78};
        return v[BASE[i] + j - (i == 0 ? 1 : 0)];
    };
    NasCard_Begin(c, "MATHP", DBT_MATERIAL, id);
    static const char* const BREAKS[7] = {"M1", "M2", "M3", "M4", "M5", "M6", "M2"};
    for (int32_t line = 0; line < 7; ++line) NasCard_Line(c, line, BREAKS[line], nullptr);
    NasCard_Int(c, id);
    NasCard_Real(c, a(1, 0));
    NasCard_Real(c, a(0, 1));
    NasCard_Real(c, v[79]);
    NasCard_Real(c, v[49]);
    NasCard_Real(c, v[36]);
    NasCard_Real(c, v[51]);
    NasCard_Real(c, v[50]);
    NasCard_Blank(c);
    NasCard_Int(c, m.intSetting[0]);
    NasCard_Int(c, m.intSetting[1]);
    // Each order of the polynomial starts on a fresh line of eight fields, and the blanks fill up
    // the line before it. Here one blank, two integers and five blanks make eight; the next line
    // has four values and four blanks.
    NasCard_Blank(c, 5);
    NasCard_Real(c, a(2, 0));
    NasCard_Real(c, a(1, 1));
    NasCard_Real(c, a(0, 2));
    NasCard_Real(c, v[80]);
    NasCard_Blank(c, 4);
    NasCard_Real(c, a(3, 0));
    NasCard_Real(c, a(2, 1));
    NasCard_Real(c, a(1, 2));
    NasCard_Real(c, a(0, 3));
    NasCard_Real(c, v[81]);
    NasCard_Blank(c, 3);
    NasCard_Real(c, a(4, 0));
    NasCard_Real(c, a(3, 1));
    NasCard_Real(c, a(2, 2));
    NasCard_Real(c, a(1, 3));
    NasCard_Real(c, a(0, 4));
    NasCard_Real(c, v[82]);
    NasCard_Blank(c, 2);
    NasCard_Real(c, a(5, 0));
    NasCard_Real(c, a(4, 1));
    NasCard_Real(c, a(3, 2));
    NasCard_Real(c, a(2, 3));
    NasCard_Real(c, a(1, 4));
    NasCard_Real(c, a(0, 5));
    NasCard_Real(c, v[83]);
    NasCard_Blank(c);
    for (int32_t k = 0; k < 5; ++k) NasCard_Opt(c, m.function[k]);
    NasCard_Write(c);
    // The kind is chosen for each table by its function type. An empty slot gives type -1 and kind
    // 9, which does no harm because WriteTable returns at once on ID 0.
    for (int32_t k = 0; k < 5; ++k)
        WriteTable(m.function[k], MaterialFunctionType(m.function[k]) == FUNC_VS_STRESS ? 2 : 9, id);
}

// An isotropic material with conduction or capacity and none of the elastic values: a thermal
// material, for which a MAT1 would be a card of zeros that a solver refuses.
bool ThermalOnly(const MaterialRecord& m, int32_t type)
{
    const double* v = m.value;
    // The caller passes the written type, so an orthotropic material that goes out as isotropic is
    // tested too.
    if (type != MATL_ISOTROPIC) return false;
    // Density (value 49) is deliberately absent from this list as it also serves the heat
    // capacity: a material with conductivity and density still counts as thermal.
    for (int32_t k : {0, 3, 6, 36, 50, 51, 52, 54, 56})
        if (v[k] != 0.0) return false;
    for (int32_t k = 42; k <= 48; ++k)
        if (v[k] != 0.0) return true;
    // A material with no values at all is not thermal; it goes on to WriteStructural, which
    // reports the missing stiffness.
    return false;
}

// Dispatches on the written type, not on m.matlType, because the properties may have changed it. A
// type without a case gets no card.
void WriteStructural(NasCard* c, const MaterialRecord& m, int32_t id, int32_t type)
{
    switch (type) {
    case MATL_ISOTROPIC:
        // A material without stiffness (its E and G refused on reading, or never given) would go out
        // as a MAT1 of zero stiffness: named instead.
        if (m.value[0] == 0.0 && m.value[3] == 0.0) {
            Msg_PrintText(MSGF_ERROR | MSGF_LOSS | MSGF_NEWLINE, 0,
                          "%s %ld holds no stiffness (E and G are 0): its MAT1 not written",
                          Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(id));
            return;
        }
        WriteMat1(c, m, id);
        return;
    case MATL_ORTHO_2D: WriteMat8(c, m, id); return;
    case MATL_ORTHO_3D: WriteMat3(c, m, id); return;
    case MATL_ANISO_2D: WriteMat2(c, m, id); return;
    case MATL_ANISO_3D: WriteMat9(c, m, id); return;
    case MATL_HYPERELASTIC: WriteMathp(c, m, id); return;
    default: return;
    }
}

// Writes MAT4 for a material written as isotropic and MAT5 for the others. It is called for every
// material that is read, so it first has to find out whether there is thermal data.
void WriteNasThermal(NasCard* c, const MaterialRecord& m, int32_t id, int32_t writtenType)
{
    const NastranWriterState* s = Nas_State();
    const double* v = m.value;
    bool any = false;
    for (int32_t k = 42; k <= 48; ++k) any = any || v[k] != 0.0;
    bool heatGen = false;
    for (int32_t k = 100; k <= 104; ++k) heatGen = heatGen || v[k] != 0.0;
    // This return comes before the dialect check, so the unsupported message appears only when
    // thermal data is really being left out.
    if (!any && !heatGen) return;
    const int32_t code = s->programCode;
    if (code == PROG_ZYT_NASTRAN || code == PROG_VYR_NASTRAN) {
        Msg_Print(MSGF_ERROR, NAS_MSG_THERMAL_UNSUPPORTED, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(id));
        return;
    }
    double cp = v[48];
    if (code != PROG_KZW_NASTRAN) {
        // KZW has separate fields for specific heat and density; the other dialects get their
        // product, heat per volume. A specific heat of 500 and a density of 8 give 4000. Without a
        // density the specific heat goes out as it stands, with a notice.
        if (v[49] != 0.0) cp = v[48] * v[49];
        else if (v[48] != 0.0)
            Msg_Print(MSGF_HILITE, NAS_MSG_CP_AS_CAPACITANCE, Shell_EntityTypeName(DBT_MATERIAL),
                      static_cast<long>(id));
    }
    const bool genesis = code == PROG_GENESIS;
    // The field is blanked for Genesis rather than skipped, so the fields after it keep their
    // positions.
    auto cpField = [&]() {
        if (genesis) NasCard_Blank(c);
        else NasCard_RealZ(c, cp);
    };
    if (writtenType == MATL_ISOTROPIC) {
        NasCard_Begin(c, "MAT4", DBT_MATERIAL, id);
        NasCard_Line(c, 0, "M4", nullptr);
        NasCard_Int(c, id);
        NasCard_RealZ(c, v[42]);
        cpField();
        if (code == PROG_KZW_NASTRAN) NasCard_RealZ(c, v[49]);
        else NasCard_Blank(c);
        if (code != PROG_JEL_NASTRAN && heatGen) {
            NasCard_Blank(c, 2);
            NasCard_RealZ(c, v[100]);
            // The last four values go out together as soon as one of them is nonzero.
            if (v[101] != 0.0 || v[102] != 0.0 || v[103] != 0.0 || v[104] != 0.0) {
                NasCard_Real(c, v[101]);
                NasCard_Real(c, v[102]);
                NasCard_Real(c, v[103]);
                NasCard_Real(c, v[104]);
            }
        }
    } else {
        NasCard_Begin(c, "MAT5", DBT_MATERIAL, id);
        NasCard_Line(c, 0, "M5", nullptr);
        NasCard_Int(c, id);
        // The six terms of the symmetric conductivity matrix; the isotropic card above uses just
        // the first, value 42.
        for (int32_t k = 42; k <= 47; ++k) NasCard_RealZ(c, v[k]);
        cpField();
        if (code == PROG_KZW_NASTRAN && v[49] != 0.0) NasCard_Real(c, v[49]);
    }
    NasCard_Write(c);
}

// Temperature-dependence card: slots of the MaterialFunctionRecord in field order (-1 empty),
// with the label that ends each logical line.
void WriteTempCard(NasCard* c, const char* name, int32_t id, const MaterialFunctionRecord& f,
                   std::initializer_list<int32_t> slots, const char* firstBreak = "T1")
{
    static const char* const BREAKS[] = {"T1", "T2", "T3", "T4", "T5"};
    static const char* const LABELS[] = {"TT", "TA", "TB", "TC"};
    NasCard_Begin(c, name, DBT_MATERIAL, id);
    // Only the label of the first line can be changed by the caller, as MATT5 does with T5.
    for (int32_t line = 0; line < 4; ++line) NasCard_Line(c, line, line == 0 ? firstBreak : BREAKS[line], LABELS[line]);
    NasCard_Int(c, id);
    // An empty slot is still passed on, as 0, so that the following table IDs stay in the right
    // fields.
    for (int32_t k : slots) NasCard_Opt(c, k >= 0 ? f.function[k] : 0);
    NasCard_Write(c);
}

// Writes the MATTn cards that tie material fields to temperature tables. The tables are only
// queued here; Nas_WriteMaterials writes them after the last material.
void WriteTemperatureDependence(NasCard* c, const MaterialRecord& m, int32_t id, int32_t writtenType)
{
    const NastranWriterState* s = Nas_State();
    MaterialFunctionRecord f;
    int32_t key = id;
    if (!Db_Read(key, &f)) return;
    // Zero means that none of the functions named by the record exists, so no card is written.
    if (Nas_QueueMaterialTempTables(&f) == 0) {
        Msg_Print(MSGF_ERROR, NAS_MSG_MATL_FUNC_NOT_TEMP, static_cast<long>(id));
        return;
    }
    if (!s->heatTransfer) {
        // The slot lists below follow the card of the material's own type. If the material was
        // written as another type, the table IDs would land on the wrong fields, so the dependence
        // is reported and dropped, the thermal part included.
        if (writtenType != m.matlType) {
            Msg_Print(MSGF_ERROR, NAS_MSG_MATL_FUNC_TYPE, static_cast<long>(id));
            return;
        }
        switch (m.matlType) {
        // The slots repeat the value order of WriteMat1; the -1 holds the place of the reference
        // temperature, which takes no table.
        case MATL_ISOTROPIC: WriteTempCard(c, "MATT1", id, f, {0, 3, 6, 49, 36, -1, 50, 52, 54, 56}); break;
        case MATL_ORTHO_2D: Msg_Print(MSGF_ERROR, NAS_MSG_MATL_FUNC_UNSUPPORTED, static_cast<long>(id)); break;
        case MATL_ORTHO_3D:
            WriteTempCard(c, "MATT3", id, f, {0, 1, 2, 6, 7, 8, 49, -1, -1, 5, 36, 39, 41, -1, 50});
            break;
        case MATL_ANISO_2D:
            WriteTempCard(c, "MATT2", id, f, {30, 31, 32, 33, 34, 35, 49, 36, 39, 37, -1, 50, 52, 54, 56});
            break;
        case MATL_ANISO_3D:
            WriteTempCard(c, "MATT9", id, f, {9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                              24, 25, 26, 27, 28, 29, 49, 36, 39, 41, 37, 40, 38, -1, 50});
            break;
        default: break;
        }
    }
    // WriteNasThermal writes no thermal card for this dialect, so there is nothing for a MATT4 or
    // MATT5 to refer to.
    if (s->programCode == PROG_VYR_NASTRAN) return;
    // A heat transfer deck always goes on to the card; a structural one needs a function in slots
    // 42 to 48 or in slot 57.
    bool thermal = s->heatTransfer != 0 || f.function[57] != 0;
    for (int32_t k = 42; k <= 48; ++k) thermal = thermal || f.function[k] != 0;
    if (!thermal) return;
    if (m.matlType == MATL_ISOTROPIC) {
        NasCard_Begin(c, "MATT4", DBT_MATERIAL, id);
        NasCard_Line(c, 0, "T4", nullptr);
        NasCard_Int(c, id);
        NasCard_Opt(c, f.function[42]);
        NasCard_Opt(c, f.function[48]);
        if (f.function[57] != 0) {
            NasCard_Blank(c, 3);
            NasCard_Opt(c, f.function[57]);
        }
        NasCard_Write(c);
    } else {
        WriteTempCard(c, "MATT5", id, f, {42, 43, 44, 45, 46, 47, 48}, "T5");
    }
}

}  // namespace

// Queues every nonzero function ID of the record and returns 2 if at least one of them exists,
// otherwise 0.
int32_t Nas_QueueMaterialTempTables(const MaterialFunctionRecord* f)
{
    int32_t result = 0;
    for (int32_t k = 0; k < 70; ++k) {
        const int32_t id = f->function[k];
        if (id == 0) continue;
        g_matl.tempTables.insert(id);
        // The first function found settles the result, so later ones are queued without another
        // lookup.
        if (result == 0 && Db_RecordExists(DBT_FUNCTION, SET_MAIN, id)) result = 2;
    }
    return result;
}

void Nas_MaterialUse(int32_t materialId, int32_t* writtenType, int32_t* messageCode, int32_t* seen)
{
    // Uses find rather than the index operator: indexing would insert an empty entry, and
    // Nas_MaterialWrittenType would then take the material as decided. An unknown material is
    // returned as three zeros.
    const auto it = g_matl.use.find(materialId);
    const MaterialUse u = it == g_matl.use.end() ? MaterialUse{0, 0, 0} : it->second;
    *writtenType = u.writtenType;
    *messageCode = u.messageCode;
    *seen = u.seen;
}

void Nas_SetMaterialUse(int32_t materialId, int32_t writtenType, int32_t messageCode, int32_t seen)
{
    // Registering the cleanup with each store means that the table cannot be filled without
    // ClearUse being registered.
    Nas_RegisterScratch(ClearUse);
    // Replaces an earlier entry completely; a caller that wants to combine uses must first read
    // the old one with Nas_MaterialUse.
    g_matl.use[materialId] = MaterialUse{writtenType, messageCode, seen};
}

// Returns the type decided by the properties, or the material's own type when none was recorded.
// It also prints the message, so a second call for the same material would print it again.
int32_t Nas_MaterialWrittenType(int32_t materialType, int32_t materialId)
{
    const auto it = g_matl.use.find(materialId);
    if (it == g_matl.use.end()) return materialType;
    const MaterialUse& u = it->second;
    const char* name = Shell_EntityTypeName(DBT_MATERIAL);
    const long id = materialId;
    switch (u.messageCode) {
    case 1: Msg_Print(MSGF_ERROR, NAS_MSG_MATL_CONFLICT, name, id); break;
    case 2: Msg_Print(MSGF_ERROR, NAS_MSG_MATL_AS_ISO, name, id); break;
    // Codes 3 and 5 share one message, as do 4 and 6; the last argument, 3 or 2, tells them apart.
    case 3: Msg_Print(MSGF_ERROR, NAS_MSG_MATL_TO_ANISO, name, id, 3); break;
    case 4: Msg_Print(MSGF_ERROR, NAS_MSG_MATL_TO_ORTHO, name, id, 3); break;
    case 5: Msg_Print(MSGF_ERROR, NAS_MSG_MATL_TO_ANISO, name, id, 2); break;
    case 6: Msg_Print(MSGF_ERROR, NAS_MSG_MATL_TO_ORTHO, name, id, 2); break;
    default: break;
    }
    return u.writtenType;
}

// The property pass must have filled the use table before this runs, or the materials go out with
// their own types.
void Nas_WriteMaterials()
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    Nas_SetFieldMode(NAS_CLASS_MATERIAL);
    // One card buffer serves all the writers in turn; each starts it afresh with NasCard_Begin and
    // must finish with NasCard_Write before the next one begins.
    static NasCard card;
    long count = 0;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m;
        if (!ReadNasMaterial(id, &m)) continue;
        // Counts the materials read, including those for which no card is written in the end.
        ++count;
        Nas_WriteEntityComment(DBT_MATERIAL, id, m.title);
        if (m.intSetting[2] != 0) WriteNonlinear(&card, m, id);
        // Creep is written only for a nonlinear static analysis in these two dialects.
        if ((s->programCode == PROG_KZW_NASTRAN || s->programCode == PROG_JEL_NASTRAN) && m.intSetting[5] != 0 &&
            s->analysisType == ATYPE_NL_STATIC)
            WriteCreep(&card, m, id);
        // Looked up once and passed on, so the structural, thermal and temperature cards agree and
        // the message appears once.
        const int32_t written = Nas_MaterialWrittenType(m.matlType, id);
        // A heat transfer deck gets no structural card, and neither does a purely thermal material
        // in a structural deck.
        if (!s->heatTransfer && !ThermalOnly(m, written)) WriteStructural(&card, m, id, written);
        WriteNasThermal(&card, m, id, written);
        WriteTemperatureDependence(&card, m, id, written);
    }
    // The set holds a table named by several materials just once and gives them in ascending ID
    // order. Tables already written with a nonlinear or creep card are passed over.
    for (int32_t fid : g_matl.tempTables)
        if (!Nas_TableWritten(fid)) Nas_WriteFunctionTable(fid, 1, nullptr, 0);
    // Emptied here because ClearUse does not touch the queue; otherwise these tables would turn up
    // in the next deck.
    g_matl.tempTables.clear();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_MATERIAL));
}
