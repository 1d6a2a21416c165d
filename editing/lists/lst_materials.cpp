// The material listing: a block a material, its rows fixed by the material type, with the
// function references of the rows that can depend on functions.
#include "editing/lists/lst_materials.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"
#include "entities/materials/matl_library_type.h"

namespace {

// Prints the chosen materials as text blocks, with values from the material record and function
// references from a second record of the same ID. Lst_ListMaterials sorts and walks the selection.
// Lst_Material prints one block, choosing by material type between table-driven rows, a fluid
// layout and a library sub-type label, and OptionalSections adds the nonlinear, creep,
// phase-change, electric and optical parts. Table rows go through PrintRow, which turns slots into
// text. Numbers are formatted in the Txt ring, which is reset ahead of a row; references live in
// s_refs, which that reset does not touch.
constexpr int32_t IDD_MATERIAL_OPTIONS = 151;
constexpr int32_t REF_CHARS = 40;  // an ID of 8 digits, "-" and a title of 25 characters fit
constexpr int32_t NONE = -1;

// Ring of reference texts. next is the buffer to hand out next and stays within 0 to
// LST_REF_BUFFERS - 1, so a text is overwritten once the ring has gone round.
struct RefState {
    char buffers[LST_REF_BUFFERS][REF_CHARS];
    int32_t next;
};
RefState s_refs;

// One row: a format with up to three %-12s columns and the value slots they show.
struct Row {
    // Compared with the record's matlType, so it must be the same number that MaterialTypeName
    // uses as an index.
    int8_t type;
    const char* format;
    // Slots belong to the %s fields from left to right, not to the screen columns. Unused ones at
    // the end are NONE and print as empty text.
    int16_t slot[3];
};

// Rows of a type print in table order. The symmetric matrices are stored as packed upper
// triangles, row by row: the 3D anisotropic G starts at slot 9, so G11 to G16 are 9 to 14, G22 is
// 15 and G23 is 16, up to G66 at 29. Conductivity follows the same pattern from 42: K11, K12, K13,
// K22, K23, K33 are 42 to 47. That is why the slots within a printed row are often not
// consecutive.
const Row kMaterialRows[] = {
    {0, "STIFFNESS       E %-12s         G %-12s       Nu %-12s", {0, 3, 6}},
    {0, "STRENGTH  Tension %-12s  Compress %-12s    Shear %-12s", {52, 54, 56}},
    {0, "THERMAL     Alpha %-12s         K %-12s SpecHeat %-12s", {36, 42, 48}},
    {0, "            HtGen %-12s", {100, NONE, NONE}},
    {1, "STIFFNESS      E1 %-12s       G12 %-12s     Nu12 %-12s", {0, 3, 6}},
    {1, "               E2 %-12s       G1z %-12s", {1, 5, NONE}},
    {1, "                                     G2z %-12s", {4, NONE, NONE}},
    {1, "STRENGTH Tension1 %-12s Compress1 %-12s    Shear %-12s", {52, 54, 56}},
    {1, "         Tension2 %-12s Compress2 %-12s", {53, 55, NONE}},
    {1, "THERMAL   Alpha11 %-12s       K11 %-12s      K12 %-12s", {36, 42, 43}},
    {1, "          Alpha22 %-12s       K22 %-12s      K13 %-12s", {39, 45, 44}},
    {1, "                                     K33 %-12s      K23 %-12s", {47, 46, NONE}},
    {1, "        Spec Heat %-12s", {48, NONE, NONE}},
    {2, "STIFFNESS      E1 %-12s       G12 %-12s     Nu12 %-12s", {0, 3, 6}},
    {2, "               E2 %-12s       G23 %-12s     Nu23 %-12s", {1, 4, 7}},
    {2, "               E3 %-12s       G13 %-12s     Nu13 %-12s", {2, 5, 8}},
    {2, "STRENGTH  Tension %-12s  Compress %-12s    Shear %-12s", {52, 54, 56}},
    {2, "THERMAL   Alpha11 %-12s       K11 %-12s      K12 %-12s", {36, 42, 43}},
    {2, "          Alpha22 %-12s       K22 %-12s      K13 %-12s", {39, 45, 44}},
    {2, "          Alpha33 %-12s       K33 %-12s      K23 %-12s", {41, 47, 46}},
    {2, "        Spec Heat %-12s", {48, NONE, NONE}},
    {3, "STIFFNESS     G11 %-12s       G22 %-12s      G33 %-12s", {30, 33, 35}},
    {3, "              G12 %-12s       G13 %-12s      G23 %-12s", {31, 32, 34}},
    {3, "STRENGTH  Tension %-12s  Compress %-12s    Shear %-12s", {52, 54, 56}},
    {3, "THERMAL   Alpha11 %-12s       K11 %-12s      K12 %-12s", {36, 42, 43}},
    {3, "          Alpha22 %-12s       K22 %-12s      K13 %-12s", {39, 45, 44}},
    {3, "          Alpha12 %-12s       K33 %-12s      K23 %-12s", {37, 47, 46}},
    {3, "        Spec Heat %-12s", {48, NONE, NONE}},
    {4, "STIFFNESS     G11 %-12s       G22 %-12s      G33 %-12s", {9, 15, 20}},
    {4, "              G44 %-12s       G55 %-12s      G66 %-12s", {24, 27, 29}},
    {4, "              G12 %-12s       G13 %-12s      G14 %-12s", {10, 11, 12}},
    {4, "              G15 %-12s       G16 %-12s      G23 %-12s", {13, 14, 16}},
    {4, "              G24 %-12s       G25 %-12s      G26 %-12s", {17, 18, 19}},
    {4, "              G34 %-12s       G35 %-12s      G36 %-12s", {21, 22, 23}},
    {4, "              G45 %-12s       G46 %-12s      G56 %-12s", {25, 26, 28}},
    {4, "THERMAL   Alpha11 %-12s   Alpha22 %-12s  Alpha33 %-12s", {36, 39, 41}},
    {4, "          Alpha12 %-12s   Alpha13 %-12s  Alpha23 %-12s", {37, 38, 40}},
    {4, "              K11 %-12s       K22 %-12s      K33 %-12s", {42, 45, 47}},
    {4, "              K12 %-12s       K13 %-12s      K23 %-12s", {43, 44, 46}},
    {4, "        Spec Heat %-12s", {48, NONE, NONE}},
    {5, "DISTORTIONAL  A10 %-12s       A01 %-12s      A02 %-12s", {64, 59, 60}},
    {5, "              A03 %-12s       A04 %-12s      A05 %-12s", {61, 62, 63}},
    {5, "              A11 %-12s       A12 %-12s      A13 %-12s", {65, 66, 67}},
    {5, "              A14 %-12s       A20 %-12s      A21 %-12s", {68, 69, 70}},
    {5, "              A22 %-12s       A23 %-12s      A30 %-12s", {71, 72, 73}},
    {5, "              A31 %-12s       A32 %-12s      A40 %-12s", {74, 75, 76}},
    {5, "              A41 %-12s       A50 %-12s", {77, 78, NONE}},
    {5, "VOLUMETRIC    D1  %-12s       D2  %-12s      D3  %-12s", {79, 80, 81}},
    {5, "              D4  %-12s       D5  %-12s", {82, 83, NONE}},
    {5, "THERMAL       Alpha   %-12s", {36, NONE, NONE}},
};

// A type outside 0 to MATL_FLUID gets the isotropic name, so the type line still has text.
// MATL_FLUID has to remain the last index of kNames, since it is the upper bound of the lookup.
const char* MaterialTypeName(int32_t type)
{
    static const char* const kNames[] = {"ISOTROPIC",      "2D ORTHOTROPIC", "3D ORTHOTROPIC", "2D ANISOTROPIC",
                                         "3D ANISOTROPIC", "HYPERELASTIC",   "OTHER MATERIAL", "FLUID"};
    return type >= 0 && type <= MATL_FLUID ? kNames[type] : kNames[0];
}

// What one material's printing needs, read once by Lst_Material. hasFunctions tells whether f was
// found; without it the rows that draw on f print values alone.
struct Block {
    MaterialRecord m;
    MaterialFunctionRecord f;
    bool hasFunctions;
};

// The text of a value slot, or empty for NONE, which must be caught here because it would index
// before the array. The number text lies in the Txt ring, so it is meant for the print call at
// hand.
const char* Value(const Block& b, int32_t slot) { return slot == NONE ? "" : Txt_FormatReal(b.m.value[slot], 12, 6); }

// A row of values; with functions set, the same row with the references of the given function
// slots follows (the material's function record, or its own slots when ownFunctions).
void PrintRow(const Block& b, const char* format, const int16_t slot[3], const int16_t fslot[3], bool functionRow,
              bool ownFunctions = false)
{
    // Restarts the number ring for this row before its values are formatted as arguments of the
    // next call. Three arguments are always passed; a format with fewer %s fields ignores the
    // rest.
    Txt_ResetRing();
    Msg_PrintText(MSGF_NEWLINE, 0, format, Value(b, slot[0]), Value(b, slot[1]), Value(b, slot[2]));
    if (!functionRow) return;
    const char* ref[3];
    for (int32_t i = 0; i < 3; ++i) {
        // Slots without a counterpart in the function array give function 0, which formats as
        // empty text. With the material's function record, slot 49 (density) is looked up, while
        // 104 fails the test against 70 and leaves its column blank. The material's own slots have
        // their own bound.
        const int32_t k = fslot[i];
        int32_t fn = 0;
        if (k != NONE)
            fn = ownFunctions ? (k < MATL_FUNCTION_SLOTS ? b.m.function[k] : 0) : (k < 70 ? b.f.function[k] : 0);
        ref[i] = Lst_FormatFunctionRef(fn, 12);
    }
    // The format is used a second time, so the row labels repeat and the references line up under
    // their values. They are cut to 12 characters above because %-12s pads short text but does not
    // shorten long text.
    Msg_PrintText(MSGF_NEWLINE, 0, format, ref[0], ref[1], ref[2]);
}

// For rows whose value slots and function slots have the same numbers. When they differ, as for
// the fluid's viscosity, PrintRow is called with two slot lists.
void PrintRow3(const Block& b, const char* format, int16_t a, int16_t c, int16_t d, bool functionRow)
{
    const int16_t s[3] = {a, c, d};
    PrintRow(b, format, s, s, functionRow);
}

// The arguments are built before the ring is reset here, so callers pass fixed words or function
// references, not Txt_FormatReal results. Rows with numbers reset the ring themselves and then
// call Msg_PrintText.
void PrintText(const char* format, const char* a = "", const char* c = "")
{
    Txt_ResetRing();
    Msg_PrintText(MSGF_NEWLINE, 0, format, a, c);
}

// Decides whether a section is worth printing: one value that is not exactly zero is enough, and
// negative values count.
bool AnyValue(const Block& b, std::initializer_list<int32_t> slots)
{
    for (int32_t s : slots)
        if (b.m.value[s] != 0.0) return true;
    return false;
}

// A row of one or two values whose references come from the material record's own function slots,
// not from the separate function record. f1 must be a real slot because it is used as an index
// unchecked; f2 may be NONE. The reference row appears when at least one of the functions is set.
void OpticalRow(const Block& b, const char* format, int16_t v1, int16_t v2, int16_t f1, int16_t f2)
{
    const int16_t s[3] = {v1, v2, NONE}, fs[3] = {f1, f2, NONE};
    const bool any = b.m.function[f1] != 0 || (f2 != NONE && b.m.function[f2] != 0);
    PrintRow(b, format, s, fs, any, true);
}

// Sections that follow the type's own rows, each printed under a condition on the record: a
// nonzero setting for nonlinear and creep, nonzero values for the others. An unknown kind, rule or
// model number prints as empty text instead of a name.
void OptionalSections(const Block& b)
{
    const MaterialRecord& m = b.m;
    char line[200];
    if (m.intSetting[2] != 0) {
        const int32_t kind = m.intSetting[2];
        PrintText("NONLINEAR     %s Type", kind == 1 ? "Nonlinear Elastic" : kind == 2 ? "Plastic" : "");
        const int32_t rule = m.intSetting[3];
        Txt_ResetRing();
        Msg_PrintText(MSGF_NEWLINE, 0, "              Plastic Modulus %-12s       Hardening Rule %s",
                      Txt_FormatReal(m.value[84], 12, 6),
                      rule == 0   ? "Isotropic"
                      : rule == 1 ? "Kinematic"
                      : rule == 2 ? "Isotropic+Kinematic"
                                  : "");
        // A width of 160 is above the buffer size, so no cut to a column takes place; the text is
        // bounded by REF_CHARS alone, at 39 characters and the NUL.
        if (m.function[5] != 0)
            PrintText("              Function Depend %s", Lst_FormatFunctionRef(m.function[5], 160));
        const int32_t yield = m.intSetting[4];
        static const char* const kYield[] = {"von Mises", "Tresca", "Mohr-Coulomb", "Drucker-Prager"};
        PrintText("              Yield Criterion %s", yield >= 0 && yield <= 3 ? kYield[yield] : "");
        Txt_ResetRing();
        Msg_PrintText(MSGF_NEWLINE, 0, "              Yield Limit 1   %-12s       Yield Limit 2  %-12s",
                      Txt_FormatReal(m.value[85], 12, 6), Txt_FormatReal(m.value[86], 12, 6));
        // Criteria 0 (von Mises) and 3 (Drucker-Prager) go on to the yield function line; 1 and 2
        // end with the yield limits. Criterion 3 also has two lines of its own before it.
        if (yield == 0 || yield == 3) {
            if (yield == 3) {
                Txt_ResetRing();
                Msg_PrintText(MSGF_NEWLINE, 0, "              Dilitancy Angle %-12s       Stress Ratio   %-12s",
                              Txt_FormatReal(m.value[87], 12, 6), Txt_FormatReal(m.value[88], 12, 6));
                // The hardening type is turned into text because its column is a %-12s field. It
                // is kept in a local buffer, so the ring reset that follows cannot affect it.
                std::snprintf(line, sizeof line, "%ld", static_cast<long>(m.intSetting[10]));
                Txt_ResetRing();
                Msg_PrintText(MSGF_NEWLINE, 0, "              Initial Yield   %-12s       Hardening Type %-12s",
                              Txt_FormatReal(m.value[89], 12, 6), line);
            }
            Txt_ResetRing();
            Msg_PrintText(MSGF_NEWLINE, 0, "              Yield Function  %-12s", Txt_FormatInt(m.function[9]));
        }
    }
    if (m.intSetting[5] != 0) {
        const int32_t model = m.intSetting[5];
        PrintText("CREEP         %s", model == 1 ? "Empirical Model" : model == 2 ? "Tabular Model" : "");
        Txt_ResetRing();
        Msg_PrintText(MSGF_NEWLINE, 0, "              ThresholdStress %-12s       Reference Temp %s",
                      Txt_FormatReal(m.value[90], 12, 6), Txt_FormatReal(m.value[91], 12, 6));
        Txt_ResetRing();
        Msg_PrintText(MSGF_NEWLINE, 0, "              Temp Dep Rate   %-12s", Txt_FormatReal(m.value[92], 12, 6));
        // The empirical model lists coefficients from value slots 93 to 99, the tabular model
        // lists three functions from own slots 6 to 8. Another nonzero model number ends after the
        // lines shared by both.
        if (model == 1) {
            // The four choices are stored from 0 and shown from 1: a stored 0 2 1 0 prints as 1 3
            // 2 1.
            Msg_PrintText(MSGF_NEWLINE, 0, "              Empirical Formulation %ld %ld %ld %ld",
                          static_cast<long>(m.intSetting[6]) + 1, static_cast<long>(m.intSetting[7]) + 1,
                          static_cast<long>(m.intSetting[8]) + 1, static_cast<long>(m.intSetting[9]) + 1);
            PrintRow3(b, "              a   %-12s       b   %-12s      c   %-12s", 93, 94, 95, false);
            PrintRow3(b, "              d   %-12s       e   %-12s      f   %-12s", 96, 97, 98, false);
            PrintRow3(b, "              g   %-12s", 99, NONE, NONE, false);
        } else if (model == 2) {
            PrintText("              Kp Function     %s", Lst_FormatFunctionRef(m.function[6], 160));
            PrintText("              Cp Function     %s", Lst_FormatFunctionRef(m.function[7], 160));
            PrintText("              Cs Function     %s", Lst_FormatFunctionRef(m.function[8], 160));
        }
    }
    // The five slots are tested together, so one nonzero value brings out both lines, zeros
    // included. The columns do not follow slot order: latent heat is 104, while 102 and 103 are on
    // the second line.
    if (AnyValue(b, {101, 102, 103, 104, 105})) {
        PrintRow3(b, "PHASE CHG RefEnth %-12s   LatHeat %-12s SpHtAbov %-12s", 101, 104, 105, false);
        PrintRow3(b, "          LowTemp %-12s   TempRng %-12s", 102, 103, NONE, false);
    }
    if (m.value[119] != 0.0) OpticalRow(b, "ELECTRIC   Resist %-12s", 119, NONE, 20, NONE);
    // Infrared and solar values are interleaved in the record: 106, 107, 111, 114 and 115 are
    // infrared, 108, 109, 110, 112 and 113 solar. Their function slots are numbered 10 to 19 in
    // the same order, so value slot 111 pairs with function slot 15.
    if (AnyValue(b, {106, 107, 111, 114, 115})) {
        OpticalRow(b, "INFRARED  Emissiv %-12s  RevEmiss %-12s", 106, 107, 10, 11);
        OpticalRow(b, "         SpecRefl %-12s RevSpRefl %-12s", 114, 115, 18, 19);
        OpticalRow(b, "         Transmis %-12s", 111, NONE, 15, NONE);
    }
    if (AnyValue(b, {108, 109, 110, 112, 113})) {
        OpticalRow(b, "SOLAR      Absorp %-12s  RevAbsor %-12s", 108, 109, 12, 13);
        OpticalRow(b, "         SpecRefl %-12s RevSpRefl %-12s", 112, 113, 16, 17);
        OpticalRow(b, "         Transmis %-12s", 110, NONE, 14, NONE);
    }
}

// Sort key callback for Lst_BuildSortList. The keys handled here are whole numbers. For another
// key, or a material that cannot be read, out keeps what the caller put in it.
void MaterialKey(int32_t id, int32_t key, LstKey* out)
{
    MaterialRecord m;
    int32_t k = id;
    if (!Db_Read(k, &m, 1)) return;
    switch (key) {
    case SORT_COLOR: *out = {true, false, m.color, 0.0}; break;
    case SORT_LAYER: *out = {true, false, m.layer, 0.0}; break;
    case SORT_TYPE: *out = {true, false, m.matlType, 0.0}; break;
    default: break;
    }
}

}  // namespace

// Formats into the next ring buffer and returns a pointer to it, so the caller neither frees nor
// keeps it. A width of 0 or less, or one of REF_CHARS or more, means no further cut. With width
// 12, function 3 titled "Temperature" makes the 13 characters "3-Temperature" and comes back as
// "3-Temperatur".
const char* Lst_FormatFunctionRef(int32_t functionId, int32_t width)
{
    char* out = s_refs.buffers[s_refs.next];
    // The ring moves on before the lookup, so an empty result takes up a buffer too. With 16
    // buffers, index 15 is followed by 0.
    s_refs.next = (s_refs.next + 1) % LST_REF_BUFFERS;
    out[0] = '\0';
    FunctionRecord f;
    int32_t key = functionId;
    if (functionId == 0 || !Db_Read(key, &f, 1)) return out;
    char title[sizeof f.title + 1];
    std::memcpy(title, f.title, sizeof f.title);  // a title may fill its field without a NUL
    title[sizeof f.title] = '\0';
    // Replaces the empty title in place; the size passed is that of the local array, which is one
    // longer than the record's field.
    if (title[0] == '\0') Msg_LoadString(MSG_UNTITLED, title, sizeof title);
    std::snprintf(out, REF_CHARS, "%ld-%s", static_cast<long>(functionId), title);
    if (width > 0 && width < REF_CHARS) out[width] = '\0';
    return out;
}

// Prints one material block, or nothing when the material is not in the set. Library and fluid
// materials return early, so neither the table rows nor OptionalSections run for them.
void Lst_Material(int32_t set, int32_t id)
{
    // Zeroed so that the function slots read as 0, meaning no function, if no function record is
    // found.
    Block b{};
    int32_t key = id;
    if (!Db_Read(key, &b.m, set)) return;
    // The key is set from id again so that the second read asks for the same ID. Failure is no
    // error here: it just leaves out the reference rows that use this record.
    key = id;
    b.hasFunctions = Db_Read(key, &b.f, set);
    const MaterialRecord& m = b.m;
    const int32_t type = m.matlType;
    Lst_PrintEntityHeader(DBT_MATERIAL, id, m.title, sizeof m.title);
    Msg_PrintText(MSGF_NEWLINE, 0, "  Type %-14s  Color %-5u Layer %-8ld        #Prop %-8ld", MaterialTypeName(type),
                  static_cast<unsigned>(m.color), static_cast<long>(m.layer), static_cast<long>(m.refCount));
    if (type == MATL_OTHER) {
        // The sub-type's labels and fields come from the material definition library.
        // A definition file that cannot be read has been reported; the number stands in.
        std::vector<char> label;
        if (Matl_ReadDefLibrary(m.librarySubType, true, &label) && !label.empty() && label[0] != '\0') {
            // Ends the text for %s even if the library's label came without a NUL; one NUL too
            // many does no harm.
            label.push_back('\0');
            Msg_PrintText(MSGF_NEWLINE, 0, "  Subtype  %-s", label.data());
        } else {
            Msg_PrintText(MSGF_NEWLINE, 0, "  Subtype  %-ld", static_cast<long>(m.librarySubType));
        }
        return;
    }
    const bool fr = b.hasFunctions;
    if (type == MATL_FLUID) {
        // A nonzero flag marks a liquid. The gas constant belongs to the gas branch, while the two
        // rows after it are shared by both.
        if (m.flag[1] != 0) {
            PrintText("LIQUID");
        } else {
            Txt_ResetRing();
            Msg_PrintText(MSGF_NEWLINE, 0, "GAS      GasConst %-12s", Txt_FormatReal(m.value[116], 12, 6));
            if (fr && m.value[58] != 0.0)
                Msg_PrintText(MSGF_NEWLINE, 0, "GAS      GasConst %-12s", Lst_FormatFunctionRef(b.f.function[58], 12));
        }
        PrintRow3(b, "        Conductiv %-12s    SpHeat %-12s ExpCoeff %-12s", 42, 48, 36, fr);
        // The value and function slots differ here: viscosity and Prandtl number are values 117
        // and 118, beyond the 70 function slots, and their functions are in slots 59 and 60.
        // Passing the value slots for both would leave those references blank.
        const int16_t s[3] = {49, 117, 118}, fs[3] = {49, 59, 60};
        PrintRow(b, "          Density %-12s   DynVisc %-12s  Prandtl %-12s", s, fs, fr);
        return;
    }
    PrintRow3(b, "          Density %-12s   Damping %-12s Ref Temp %-12s", 49, 50, 51, fr);
    if (type == MATL_ORTHO_2D) PrintRow3(b, "          Tsai-Wu %-12s", 57, NONE, NONE, false);
    // A type number without a layout stops after the density row. MaterialTypeName has already
    // shown it as isotropic, but no isotropic rows follow.
    if (type < 0 || type > MATL_FLUID) return;
    for (const Row& r : kMaterialRows) {
        if (r.type != type) continue;
        // Heat generation is value slot 100, past the end of the function slots, so its function
        // is taken from slot 57 instead.
        if (r.slot[0] == 100) {
            const int16_t fs[3] = {57, NONE, NONE};
            PrintRow(b, r.format, r.slot, fs, fr);
        } else {
            // Hyperelastic rows never show references, because their value slots do not match
            // function slots. A01 is value 59, for example, and function slot 59 is the one the
            // fluid layout uses for viscosity.
            PrintRow(b, r.format, r.slot, r.slot, fr && type != MATL_HYPERELASTIC);
        }
    }
    if (type == MATL_HYPERELASTIC) {
        Msg_PrintText(MSGF_NEWLINE, 0, "POLYNOMIAL ORDER   Distortion %ld   Volumetric %ld",
                      static_cast<long>(m.intSetting[0]), static_cast<long>(m.intSetting[1]));
        static const char* const kExperiments[] = {
            "EXPERIMENTAL  Simple Tension/Compression    %ld", "              Equibiaxial Tension           %ld",
            "              Simple Shear                  %ld", "              Pure Shear                    %ld",
            "              Pure Volumetric Compression   %ld"};
        // The first five of the material's own function slots, in the order of the labels, shown
        // as bare IDs; 0 means no function is set. Slots from 5 up are used by OptionalSections.
        for (int32_t i = 0; i < 5; ++i)
            Msg_PrintText(MSGF_NEWLINE, 0, kExperiments[i], static_cast<long>(m.function[i]));
    }
    OptionalSections(b);
}

// The sort list has to be built before the walk, and List_End is reached only after List_Begin has
// succeeded. If either step returns false, no material is printed. No page header callback is
// passed, since each block carries its own heading.
void Lst_ListMaterials()
{
    if (!Lst_BuildSortList(DBT_MATERIAL, MaterialKey)) return;
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    Lst_WalkSorted([](int32_t id, int32_t) { Lst_Material(1, id); }, 0);
    List_End();
}
