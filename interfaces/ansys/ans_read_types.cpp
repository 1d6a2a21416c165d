// The prep7 reader's element types: ET and KEYOPT into the element-type table, and the mapping of
// an ANSYS element number with its KEYOPTs onto the model's element type, the variant of its real
// constants and its formulation bits (one table, first matching row wins).
#include <cstring>

#include "core/msg/message_output.h"
#include "core/util/fields.h"
#include "core/records/element_record.h"
#include "interfaces/ansys/ans_read_internal.h"

namespace {

// Names what a row condition tests. OPT_REVISION tests the reader's revision instead of an option
// of the type.
enum : int8_t { OPT_NONE = 0, OPT_K1 = 1, OPT_K3 = 3, OPT_REVISION = 9 };

// A row applies when both conditions hold (an option within lo..hi). variant -1: option 1 itself.
// form -1: no formulation bits.
struct TypeRow {
    int16_t number;
    int8_t opt1;
    // Both bounds are included, so equal bounds ask for one value.
    int16_t lo1, hi1;
    int8_t opt2;
    int16_t lo2, hi2;
    int8_t type;
    int8_t variant;
    // Formulation bits, handed to the caller when the row is chosen.
    int32_t form;
    bool thermal;
};

// The three macros build rows with no, one or two conditions, filling unused conditions with
// OPT_NONE.
#define ROW(n, t, v, f, th)                                                                                            \
    {                                                                                                                  \
        n, OPT_NONE, 0, 0, OPT_NONE, 0, 0, t, v, f, th                                                                 \
    }
#define ROW1(n, o, lo, hi, t, v, f, th)                                                                                \
    {                                                                                                                  \
        n, o, lo, hi, OPT_NONE, 0, 0, t, v, f, th                                                                      \
    }
#define ROW2(n, o, lo, hi, o2, lo2, hi2, t, v, f, th)                                                                  \
    {                                                                                                                  \
        n, o, lo, hi, o2, lo2, hi2, t, v, f, th                                                                        \
    }

// Order matters within one element number: rows with conditions stand before the general row,
// which would otherwise hide them. Element 42 with KEYOPT(3) of 3 finds its own row, while a value
// of 5 falls through to the membrane. A number without a general row, such as 27 or 55, is
// unsupported for options it does not list, and 53 is unsupported from revision 50 on.
const TypeRow TYPE_TABLE[] = {
    ROW1(2, OPT_K3, 0, 0, ELEM_PLANE_STRAIN_PARABOLIC, 1, 1, false),
    ROW1(2, OPT_K3, 1, 1, ELEM_AXISYMMETRIC_PARABOLIC, 1, -1, false),
    ROW1(2, OPT_K3, 2, 2, ELEM_PLANE_STRAIN_PARABOLIC, 1, -1, false),
    ROW(2, ELEM_MEMBRANE_PARABOLIC, 1, -1, false),
    ROW(4, ELEM_BAR, 0, -1, false),
    ROW(8, ELEM_ROD, 0, -1, false),
    ROW1(14, OPT_K1, 1, 6, ELEM_DOF_SPRING, -1, -1, false),
    ROW2(14, OPT_K1, 0, 0, OPT_K3, 0, 1, ELEM_SPRING, -1, -1, false),
    ROW(16, ELEM_TUBE, 0, -1, false),
    ROW(18, ELEM_CURVED_TUBE, 0, -1, false),
    ROW(21, ELEM_MASS, 0, -1, false),
    ROW1(27, OPT_K3, 2, 2, ELEM_MASS_MATRIX, 0, -1, false),
    ROW1(27, OPT_K3, 4, 4, ELEM_STIFFNESS_MATRIX, 0, -1, false),
    ROW(28, ELEM_SHEAR, 0, -1, false),
    ROW(33, ELEM_BAR, 0, -1, true),
    ROW(41, ELEM_MEMBRANE, 2, -1, false),
    ROW1(42, OPT_K3, 0, 0, ELEM_PLANE_STRAIN, 0, 0x400000, false),
    ROW1(42, OPT_K3, 3, 3, ELEM_PLANE_STRAIN, 0, 0x400000, false),
    ROW1(42, OPT_K3, 1, 1, ELEM_AXISYMMETRIC, 0, -1, false),
    ROW1(42, OPT_K3, 2, 2, ELEM_PLANE_STRAIN, 0, -1, false),
    ROW(42, ELEM_MEMBRANE, 0, -1, false),
    ROW(43, ELEM_PLATE, 2, -1, false),
    ROW(44, ELEM_BEAM, 0, -1, false),
    ROW(45, ELEM_SOLID, 0, -1, false),
    ROW(52, ELEM_GAP, 0, -1, false),
    ROW1(53, OPT_REVISION, 0, 49, ELEM_LAMINATE, 0, -1, false),
    ROW1(55, OPT_K3, 0, 0, ELEM_PLANE_STRAIN, 0, -1, true),
    ROW1(55, OPT_K3, 1, 1, ELEM_AXISYMMETRIC, 0, -1, true),
    ROW1(56, OPT_K3, 1, 1, ELEM_AXISYMMETRIC, 0, -1, false),
    ROW(56, ELEM_PLANE_STRAIN, 0, -1, false),
    ROW(57, ELEM_PLATE, 0, -1, true),
    ROW(58, ELEM_SOLID, 0, 0x100000, false),
    ROW1(63, OPT_K1, 1, 1, ELEM_MEMBRANE, 1, -1, false),
    ROW1(63, OPT_K1, 2, 2, ELEM_BENDING_PLATE, 0, -1, false),
    ROW(63, ELEM_PLATE, 0, -1, false),
    ROW(70, ELEM_SOLID, 0, -1, true),
    ROW(72, ELEM_SOLID, 1, -1, false),
    ROW(73, ELEM_SOLID, 0, 0x80000, false),
    ROW1(74, OPT_K3, 1, 1, ELEM_AXISYMMETRIC_PARABOLIC, 0, -1, false),
    ROW(74, ELEM_PLANE_STRAIN_PARABOLIC, 0, -1, false),
    ROW1(77, OPT_K3, 0, 0, ELEM_PLANE_STRAIN_PARABOLIC, 0, -1, true),
    ROW1(77, OPT_K3, 1, 1, ELEM_AXISYMMETRIC_PARABOLIC, 0, -1, true),
    ROW1(82, OPT_K3, 0, 0, ELEM_PLANE_STRAIN_PARABOLIC, 0, 1, false),
    ROW1(82, OPT_K3, 1, 1, ELEM_AXISYMMETRIC_PARABOLIC, 0, -1, false),
    ROW1(82, OPT_K3, 2, 2, ELEM_PLANE_STRAIN_PARABOLIC, 0, -1, false),
    ROW(82, ELEM_MEMBRANE_PARABOLIC, 0, -1, false),
    ROW(87, ELEM_SOLID_PARABOLIC, 1, -1, true),
    ROW(90, ELEM_SOLID_PARABOLIC, 0, -1, true),
    ROW(91, ELEM_LAMINATE_PARABOLIC, 3, -1, false),
    ROW(92, ELEM_SOLID_PARABOLIC, 1, -1, false),
    ROW(93, ELEM_PLATE_PARABOLIC, 0, -1, false),
    ROW(95, ELEM_SOLID_PARABOLIC, 0, -1, false),
    ROW(99, ELEM_LAMINATE_PARABOLIC, 2, -1, false),
    ROW(106, ELEM_PLANE_STRAIN, 0, 0x140000, false),
    ROW(107, ELEM_SOLID, 0, 0x140000, false),
    ROW(108, ELEM_PLANE_STRAIN_PARABOLIC, 0, 0x140000, false),
    ROW(158, ELEM_SOLID_PARABOLIC, 1, 0x100000, false),
    ROW1(181, OPT_K3, 0, 0, ELEM_PLATE, 3, 0x20000, false),
    ROW(181, ELEM_PLATE, 3, 0x10000, false),
    ROW2(182, OPT_K3, 0, 0, OPT_K1, 1, 1, ELEM_PLANE_STRAIN, 0, 0x420000, false),
    ROW2(182, OPT_K3, 3, 3, OPT_K1, 1, 1, ELEM_PLANE_STRAIN, 0, 0x420000, false),
    ROW1(182, OPT_K3, 0, 0, ELEM_PLANE_STRAIN, 0, 0x410000, false),
    ROW1(182, OPT_K3, 3, 3, ELEM_PLANE_STRAIN, 0, 0x410000, false),
    ROW2(182, OPT_K3, 1, 1, OPT_K1, 1, 1, ELEM_AXISYMMETRIC, 0, 0x20000, false),
    ROW1(182, OPT_K3, 1, 1, ELEM_AXISYMMETRIC, 0, 0x10000, false),
    ROW1(182, OPT_K1, 1, 1, ELEM_PLANE_STRAIN, 0, 0x20000, false),
    ROW(182, ELEM_PLANE_STRAIN, 0, 0x10000, false),
    ROW2(183, OPT_K3, 0, 0, OPT_K1, 1, 1, ELEM_PLANE_STRAIN_PARABOLIC, 0, 0x420000, false),
    ROW2(183, OPT_K3, 3, 3, OPT_K1, 1, 1, ELEM_PLANE_STRAIN_PARABOLIC, 0, 0x420000, false),
    ROW1(183, OPT_K3, 0, 0, ELEM_PLANE_STRAIN_PARABOLIC, 0, 0x410000, false),
    ROW1(183, OPT_K3, 3, 3, ELEM_PLANE_STRAIN_PARABOLIC, 0, 0x410000, false),
    ROW2(183, OPT_K3, 1, 1, OPT_K1, 1, 1, ELEM_AXISYMMETRIC_PARABOLIC, 0, 0x20000, false),
    ROW1(183, OPT_K3, 1, 1, ELEM_AXISYMMETRIC_PARABOLIC, 0, 0x10000, false),
    ROW1(183, OPT_K1, 1, 1, ELEM_PLANE_STRAIN_PARABOLIC, 0, 0x20000, false),
    ROW(183, ELEM_PLANE_STRAIN_PARABOLIC, 0, 0x10000, false),
    ROW1(185, OPT_K1, 1, 1, ELEM_SOLID, 0, 0x20000, false),
    ROW(185, ELEM_SOLID, 0, 0x10000, false),
    ROW(186, ELEM_SOLID_PARABOLIC, 0, 0x20000, false),
    ROW(187, ELEM_SOLID_PARABOLIC, 1, 0x10000, false),
};

#undef ROW
#undef ROW1
#undef ROW2

int32_t OptionValue(int8_t opt, const AnsElementType& t, int32_t revision)
{
    switch (opt) {
    // For most numbers this is KEYOPT(2), despite the name: the rows for 14 and 185 test
    // KEYOPT(2), those for 42, 63, 182 and 183 KEYOPT(1).
    case OPT_K1: return t.option1;
    case OPT_K3: return t.keyopt3;
    case OPT_REVISION: return revision;
    default: return 0;
    }
}

// OPT_NONE holds whatever the bounds are, so the zeros that ROW and ROW1 put there have no effect.
bool HoldsType(int8_t opt, int16_t lo, int16_t hi, const AnsElementType& t, int32_t revision)
{
    if (opt == OPT_NONE) return true;
    const int32_t v = OptionValue(opt, t, revision);
    return v >= lo && v <= hi;
}

// Element numbers whose first option is KEYOPT(1); every other number's is KEYOPT(2).
bool OptionOneIsKeyopt1(int32_t number) { return number == 42 || number == 63 || number == 182 || number == 183; }

}  // namespace

// Enters one ET line in the type table. Nothing is mapped here: the table is searched later by
// Ans_MapElementType, so KEYOPT lines can still change the options in between.
void Ans_ReadElementType()
{
    AnsReaderState* s = Ans_State();
    const int32_t itype = Ans_FieldInt(1, 0);
    // The type is its name's number ("SHELL63", or "63" alone): letters, then digits, nothing after.
    // A name with more ("SHELL63X", a field run into it) is no type this reader knows.
    char name[80];
    size_t n = 0;
    const char* q = Ans_Field(2);
    while ((*q >= 'A' && *q <= 'Z') || (*q >= 'a' && *q <= 'z')) ++q;
    // The bound leaves room for the closing zero. If the digits do not fit, q stops on a digit and
    // the name is refused below.
    for (; *q >= '0' && *q <= '9' && n + 1 < sizeof name; ++q) name[n++] = *q;
    name[n] = '\0';
    int32_t number = 0;
    // Refuses a name without digits, one with anything after the digits, and a number that does
    // not parse.
    if (name[0] == '\0' || *q != '\0' || !Fld_ParseInt(name, 0, &number)) {
        Ans_SkipLine(true);
        return;
    }
    AnsElementType t{};
    t.number = number;
    // Fields 3 to 6 are KEYOPT(1) to KEYOPT(4), so option 1 comes from field 3 or field 4
    // depending on the number. SHELL63 reads field 3, SOLID185 field 4.
    t.option1 = Ans_FieldInt(OptionOneIsKeyopt1(number) ? 3 : 4, 0);
    t.keyopt3 = Ans_FieldInt(5, 0);
    t.keyopt4 = Ans_FieldInt(6, 0);
    // A second ET for the same reference replaces the whole entry, including options set by
    // earlier KEYOPT lines.
    s->elementTypes[itype] = t;
    // The reference may now name another element, so it can be reported again if that one is
    // unsupported too.
    s->reportedTypes.erase(itype);
}

// Changes one option of a type that ET has already entered; for an unknown reference the line is
// skipped. An option number the table has no place for is skipped as well and leaves the entry as
// it was.
void Ans_ReadKeyopt()
{
    AnsReaderState* s = Ans_State();
    auto it = s->elementTypes.find(Ans_FieldInt(1, 0));
    if (it == s->elementTypes.end()) {
        Ans_SkipLine(true);
        return;
    }
    AnsElementType& t = it->second;
    const int32_t knum = Ans_FieldInt(2, 0);
    const int32_t value = Ans_FieldInt(3, 0);
    // Element 44 keeps KEYOPT(7) and KEYOPT(8) in the places other elements use for KEYOPT(3) and
    // KEYOPT(4). Below revision 50 its KEYOPT lines are not used at all.
    if (t.number == 44) {
        if (s->revision < 50) {
            Ans_SkipLine(true);
            return;
        }
        if (knum == 7) t.keyopt3 = value;
        else if (knum == 8) t.keyopt4 = value;
        else Ans_SkipLine(true);
        return;
    }
    // Option 1 accepts just the one KEYOPT number that Ans_ReadElementType would have read for
    // this element. On element 185, KEYOPT(2) of 1 selects the row with 0x20000, while KEYOPT(1)
    // is skipped.
    if (knum == 3) t.keyopt3 = value;
    else if (knum == 4) t.keyopt4 = value;
    else if (knum == 1 && OptionOneIsKeyopt1(t.number)) t.option1 = value;
    else if (knum == 2 && !OptionOneIsKeyopt1(t.number)) t.option1 = value;
    else Ans_SkipLine(true);
}

// Returns the model element type of a type reference, or -1 with variant 0 when the reference is
// undefined or no row fits. The formulation is written only when the matching row has bits, so the
// caller must set it beforehand.
int32_t Ans_MapElementType(int32_t itype, int32_t* variant, int32_t* formulation)
{
    AnsReaderState* s = Ans_State();
    *variant = 0;
    auto it = s->elementTypes.find(itype);
    if (it != s->elementTypes.end()) {
        const AnsElementType& t = it->second;
        // Walks the table from the top and returns at the first row whose number and both
        // conditions fit. Element 182 with KEYOPT(3) of 0 gives 0x420000 if KEYOPT(1) is 1,
        // otherwise the next fitting row gives 0x410000.
        for (const TypeRow& r : TYPE_TABLE) {
            if (r.number != t.number) continue;
            if (!HoldsType(r.opt1, r.lo1, r.hi1, t, s->revision) || !HoldsType(r.opt2, r.lo2, r.hi2, t, s->revision))
                continue;
            *variant = r.variant < 0 ? t.option1 : r.variant;
            if (r.form >= 0) *formulation = r.form;
            // The flag is set here and not cleared for other rows, so one thermal element marks
            // the whole model. BuildPlate reads it to decide which constants to use.
            if (r.thermal) s->thermal = 1;
            return r.type;
        }
    }
    // Reported once per type reference; the elements that use it are counted at the end.
    if (s->reportedTypes.insert(itype).second) Msg_Print(MSGF_ERROR, ANS_MSG_UNSUPPORTED_TYPE, 1L * itype);
    // No row holds a negative type, so -1 cannot be mistaken for a mapped element.
    return -1;
}
