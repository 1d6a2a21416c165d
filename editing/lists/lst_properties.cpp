// The property listing: a header block per property and the values that matter for its type.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/records/function_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_points.h"
#include "entities/properties/prop_store.h"

namespace {

// Sorts the properties and prints each as a block: title header, type line, an optional
// cross-section shape, then the values its type uses. Lst_ListProperties drives the walk,
// Lst_PropertyBlock prints the common part, and TypeLines picks the rest by type, handing links to
// LinkLines and contacts to ContactLines. All of them read the same value array and material slots
// of the record, and an index there has a meaning only together with the property type.
constexpr int32_t IDD_PROPERTY_OPTIONS = 150;

// Leaves *out untouched for an unreadable property or a key with no case here, such as the
// coordinate keys.
void PropertyKey(int32_t id, int32_t key, LstKey* out)
{
    PropertyRecord p;
    if (!Db_Read(id, &p, 1)) return;
    switch (key) {
    case SORT_COLOR: *out = {true, false, p.color, 0.0}; break;
    case SORT_LAYER: *out = {true, false, p.layer, 0.0}; break;
    case SORT_DEFINITION: *out = {true, false, p.material, 0.0}; break;
    // The type is the low byte of propType, as in Lst_PropertyBlock; a stored 0x105 sorts as type
    // 5.
    case SORT_TYPE: *out = {true, false, p.propType & 0xff, 0.0}; break;
    default: break;
    }
}

// A plain new line of up to three reals (width 12, 6 digits) in the format's %-12s places.
void Reals(const char* format, double a, double b = 0, double c = 0)
{
    // Each value needs its own buffer because all three texts are read by the one print call. A
    // format with fewer than three places ignores the later ones, so one- and two-value lines use
    // the same helper.
    char x[32], y[32], z[32];
    Txt_FormatRealTo(a, 12, 6, x);
    Txt_FormatRealTo(b, 12, 6, y);
    Txt_FormatRealTo(c, 12, 6, z);
    Msg_PrintText(MSGF_NEWLINE, 0, format, x, y, z);
}

// Prints a stress recovery point unless both its coordinates are 0, so a point lying exactly on
// the origin is not listed.
void Recovery(const char* format, double y, double z)
{
    if (y != 0 || z != 0) Reals(format, y, z);
}

const char* ShapeName(int32_t shape)
{
    static const char* const kNames[] = {"Rectangular Bar",     "Rectangular Tube",  "Trapezoidal Bar",
                                         "Trapezoidal Tube",    "Circular Bar",      "Circular Tube",
                                         "Hexagonal Bar",       "Hexagonal Tube",    "I-Beam or Wide Flange (W)",
                                         "Channel (C) Section", "Angle (L) Section", "T Section",
                                         "Z Section",           "Hat Section",       "General Section"};
    // Shape numbers count from 1 while the table counts from 0: shape 2 gives kNames[1],
    // "Rectangular Tube", and 15 gives "General Section". Shape 1 and every number outside the
    // table fall back to "Rectangular Bar".
    return shape >= 2 && shape <= 15 ? kNames[shape - 1] : kNames[0];
}

// "%ld-%s" with the function's ID and title cut to 12 characters; empty when there is none.
std::string FunctionText(int32_t id)
{
    FunctionRecord f{};
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &f, 1)) return "";
    // The length is bounded by the field because a title may fill it without a closing NUL.
    std::string title(f.title, strnlen(f.title, sizeof f.title));
    if (title.empty()) {
        char buf[64] = "";
        Msg_LoadString(MSG_UNTITLED, buf, sizeof buf);
        title = buf;
    }
    std::string text = std::to_string(id) + "-" + title;
    // The cut applies to the ID and title together, so a longer ID leaves less room for the title:
    // function 12 titled "Temperature" becomes "12-Temperatu".
    return text.substr(0, 12);
}

// A real as text (width 12, 6 digits), or the word when the value is 0.
std::string RealOr(double v, const char* zeroWord)
{
    // With a null zeroWord a zero is formatted as a number like any other value.
    if (v == 0 && zeroWord != nullptr) return zeroWord;
    char t[32];
    Txt_FormatRealTo(v, 12, 6, t);
    return t;
}
const char* OnOff(double v) { return v != 0 ? "ON" : "OFF"; }
const char* YesNo(double v) { return v != 0 ? "YES" : "NO"; }

// Every place in the format must be a %s, since only C strings are passed on; integers have to go
// through Msg_PrintText directly. Unused strings are empty and ignored by shorter formats.
// Temporaries given as arguments live until the print call has returned.
void PropertyText(const char* format, const std::string& a, const std::string& b = "", const std::string& c = "")
{
    Msg_PrintText(MSGF_NEWLINE, 0, format, a.c_str(), b.c_str(), c.c_str());
}

// A material reference, or else a real: the thermal contact lines.
void MaterialOr(int32_t ref, const char* refFormat, const char* realFormat, const char* label, double v)
{
    // Reference 0 means no material, and only then is the real printed. Both formats take the
    // label first, but the second place must be a %ld in refFormat and a %s in realFormat.
    if (ref != 0) Msg_PrintText(MSGF_NEWLINE, 0, refFormat, label, static_cast<long>(ref));
    else Msg_PrintText(MSGF_NEWLINE, 0, realFormat, label, RealOr(v, nullptr).c_str());
}

// Prints either a short thermal contact or the full set of structural sections, one per solver.
// The value at index 100 decides: 1 to 4 is a thermal kind, and anything else is treated as
// structural.
void ContactLines(const PropertyRecord& p)
{
    const double* v = p.value;
    const int32_t* ref = p.materialSlot;
    // Choices are stored as reals in the value array, so they are rounded to an integer before
    // they are compared or used as an index; a stored 2.0 selects kThermal[1], "Radiation to
    // Node".
    const int32_t kind = Vec_Round(v[100]);
    static const char* const kThermal[] = {"Conduction to Node", "Radiation to Node", "Interface Conduction",
                                           "Gap Radiation"};
    if (kind >= 1 && kind <= 4) {
        Msg_PrintText(MSGF_NEWLINE, 0, "  Thermal Contact Type          %-25s", kThermal[kind - 1]);
        // Shared by kinds 2 and 4. Kind 2 passes an empty label, which %-7s pads to seven blanks,
        // so its columns line up with the "Master" and "Slave" lines of kind 4.
        const char* coating = "      %-7s  Coating Material %-8ld";
        const char* emissivity = "      %-7s        Emissivity %-12s";
        switch (kind) {
        case 1:
            // A fluid material replaces the coefficient: only one of the two is listed.
            if (ref[0] != 0)
                Msg_PrintText(MSGF_NEWLINE, 0, "                 Fluid Material %-8ld", static_cast<long>(ref[0]));
            else PropertyText("         Convection Coefficient %-12s", RealOr(v[101], nullptr));
            break;
        case 2:
            MaterialOr(ref[0], coating, emissivity, "", v[101]);
            PropertyText("                    View Factor %-12s      Function %-12s", RealOr(v[102], nullptr),
                         FunctionText(Vec_Round(v[105])));
            break;
        case 3:
            if (ref[0] != 0)
                Msg_PrintText(MSGF_NEWLINE, 0, "                 Fluid Material %-8ld", static_cast<long>(ref[0]));
            else PropertyText("                    Coefficient %-12s", RealOr(v[101], nullptr));
            break;
        // Only kind 4 gets here, because the test above admits 1 to 4. The master side uses slot 0
        // and value 101, the slave side slot 1 and value 103.
        default:
            MaterialOr(ref[0], coating, emissivity, "Master", v[101]);
            MaterialOr(ref[1], coating, emissivity, "Slave", v[103]);
            break;
        }
        // A thermal contact ends here; none of the solver sections below is printed for it.
        return;
    }
    // The three readers differ only in how they show a zero: r prints the number, ro prints "OFF"
    // for a setting not in use, and r1 prints "1.0" for a scale factor left at its default. A
    // non-zero value looks the same through all three.
    auto r = [&](int i) { return RealOr(v[i], nullptr); };
    auto ro = [&](int i) { return RealOr(v[i], "OFF"); };
    auto r1 = [&](int i) { return RealOr(v[i], "1.0"); };
    PropertyText("   Static T1 %-12s    Static T2 %-12s       Dynamic %-12s", r(0), r(1), r(2));
    PropertyText("  Decay Exp. %-12s      Viscous %-12s       Damping %-12s", r(3), r(4), r(5));
    PropertyText("ABAQUS Properties      Critical Penetration (HCRIT) %-12s", ro(16));
    PropertyText(" Small Slide %-12s     Ext Zone %-12s     Smoothing %-12s", OnOff(v[15]), ro(17), ro(18));
    PropertyText(" Tied        %-12s       Weight %-12s     Max Shear %-12s", OnOff(v[19]), ro(20), ro(25));
    PropertyText(" Adjust      %-12s    Max Slide %-12s    Thick/Area %-12s", ro(26), ro(22), r(21));
    // No friction line appears for 0 or for a code outside 1 to 4. Only types 1 and 4 have a value
    // to show; the other two print "NONE".
    if (v[23] != 0) {
        const int32_t f = Vec_Round(v[23]);
        if (f == 1) PropertyText("  Frict Type %-14s      Value %-12s", "ELASTIC SLIP", r(24));
        if (f == 2) PropertyText("  Frict Type %-14s      Value %-12s", "LAGRANGE", "NONE");
        if (f == 3) PropertyText("  Frict Type %-14s      Value %-12s", "ROUGH", "NONE");
        if (f == 4) PropertyText("  Frict Type %-14s      Value %-12s", "SLIP TOLERANCE", r(24));
    }
    static const char* const kDyna[] = {"Automatic",        "Old/Non-Automatic", "Constraint", "Eroding",
                                        "Force Transducer", "Forming",           "Rigid",      "Single Edge",
                                        "Sliding Only",     "Tiebreak",          "Tied",       "Tied Shell Edge"};
    // Kept in a variable because it also chooses the extra lines further down. The table is
    // one-based, so 7 is kDyna[6], "Rigid"; 0 or a number over 12 prints "Default/General".
    const int32_t type = Vec_Round(v[30]);
    PropertyText("LS-DYNA Properties     Contact Type:   %s",
                 type >= 1 && type <= 12 ? kDyna[type - 1] : "Default/General");
    const int32_t check = Vec_Round(v[33]);
    PropertyText(" Direction   %-12s       Offset %-12s Penalty Check %-19s", v[31] != 0 ? "ONE-WAY" : "TWO-WAY",
                 OnOff(v[32]),
                 check == 1   ? "ON"
                 : check == 2 ? "Shortest Diagonal"
                              : "OFF");
    PropertyText(" Stiffness Scale Factors         Slave %-12s        Master %-12s", r1(36), r1(37));
    PropertyText(" Thickness Scale Factors         Slave %-12s        Master %-12s", r1(40), r1(41));
    PropertyText(" Friction Scale Factors        Coulomb %-12s        Master %-12s", r1(42), r1(43));
    PropertyText(" Thickness Overrides             Slave %-12s        Master %-12s", ro(38), ro(39));
    PropertyText(" Time Activation                 Birth %-12s         Death %-12s", ro(34), ro(35));
    PropertyText(" Output Forces                   Slave %-12s        Master %-12s", YesNo(v[44]), YesNo(v[45]));
    // Type 7 is "Rigid" in kDyna. Force methods other than 2, 3 and 4 are shown as "Total Force
    // vs. Penetration". With no force function, FunctionText returns an empty string and the
    // column stays blank.
    if (type == 7) {
        const int32_t m = Vec_Round(v[47]);
        PropertyText(" Rigid Contact            Force Method %s", m == 2   ? "Nodal Force vs. Penetration"
                                                                  : m == 3 ? "Pressure vs. Penetration"
                                                                  : m == 4 ? "Total Force/Soft Penetration"
                                                                           : "Total Force vs. Penetration");
        PropertyText("                   Unloading Stiffness %-12s    Force Func %-12s", r(48),
                     FunctionText(Vec_Round(v[46])));
    }
    // Type 4 is "Eroding" in kDyna.
    if (type == 4) {
        PropertyText(" Eroding Contact              Symmetry %-12s", OnOff(v[54]));
        PropertyText(" Interior Erosion                 Node %-12s         Solid %-12s", OnOff(v[55]), OnOff(v[56]));
    }
    // Types 10 to 12 are "Tiebreak", "Tied" and "Tied Shell Edge", which share the constraint and
    // failure values.
    if (type >= 10 && type <= 12) {
        const int32_t c = Vec_Round(v[57]);
        PropertyText(" Tiebreak/Tied         Constraint Type %s", c == 1   ? "Slave Nodes Constrained"
                                                                  : c == 2 ? "Master Nodes Constrained"
                                                                           : "Symmetric");
        PropertyText(" Stress/Force Failure           Normal %-12s         Shear %-12s", r(49), r(50));
        PropertyText(" Stress/Force Exponent          Normal %-12s         Shear %-12s", r(51), r(52));
        // Here the whole line is dropped when no function is set, rather than printed with a
        // blank.
        if (v[53] != 0) PropertyText(" Resisting Force vs. Opening Function  %-15s", FunctionText(Vec_Round(v[53])));
    }
    const int32_t disp = Vec_Round(v[68]);
    PropertyText("MARC Properties        Contact Displacement Type: %s", disp == 1   ? "No Relative"
                                                                         : disp == 2 ? "Initially in Contact"
                                                                                     : "Relative");
    PropertyText(" Tolerance   %-12s    Sep Force %-12s  Interference %-12s", r(65), r(66), r(67));
    static const char* const kFriction[] = {"Shear", "Coulomb", "Shear/Rolling", "Coulomb/Roll", "Stick-Slip"};
    // The lists of this section follow one pattern: codes from 1 index the table, and 0 or an
    // unknown code gives the default word, here "None". New table entries need the upper bound in
    // the test raised with them.
    const int32_t fr = Vec_Round(v[69]);
    PropertyText(" Frict Type  %-14s  Stick Vel %-12s  Stress Based %-4s",
                 fr >= 1 && fr <= 5 ? kFriction[fr - 1] : "None", r(70), YesNo(v[71]));
    static const char* const kChecking[] = {"Interference Kinematic", "Suppress Bounding Box", "Do Not Reset NCYCLE"};
    const int32_t ck = Vec_Round(v[72]);
    PropertyText(" Contact Checking                 Type %-25s", ck >= 1 && ck <= 3 ? kChecking[ck - 1] : "Default");
    static const char* const kShell[] = {"Bottom Layer", "No Thick Bottom", "Top Layer", "No Thick Top"};
    const int32_t sh = Vec_Round(v[73]);
    PropertyText(" Shell   %-16s Toleran Bias %-12s  Beam to Beam %-4s",
                 sh >= 1 && sh <= 4 ? kShell[sh - 1] : "Two-Sided", r(74), YesNo(v[75]));
    static const char* const kSeparation[] = {"Separate at Beginning", "No Chattering", "Seperate Begin/No Chatt"};
    const int32_t sp = Vec_Round(v[76]);
    PropertyText(" Separation Checking           Control %-25s",
                 sp >= 1 && sp <= 3 ? kSeparation[sp - 1] : "Iterate when Separate");
    // Printed directly because the separation count is an integer for %ld, which PropertyText
    // can't pass.
    Msg_PrintText(MSGF_NEWLINE, 0, "                       Max Separations %-8ld      Stress Based %-4s",
                  static_cast<long>(Vec_Round(v[77])), YesNo(v[78]));
    // Friction type 5 is "Stick-Slip" in kFriction; its three extra values mean nothing for the
    // other types.
    if (v[69] == 5) {
        Msg_PrintText(MSGF_NEWLINE, 0, "%s", " Stick Slip Model");
        PropertyText("  Coeff Mult %-12s    Force Tol %-12s  Trans Region %-12s", r(79), r(80), r(81));
    }
    PropertyText(" Rigid Plasticity      Avg Strain Rate %-12s   Cutoff Rate %-12s", r(82), r(83));
    PropertyText("ANSYS Properties            Init Close %-12s    Normal Tol %-12s", r(115), r(120));
    PropertyText(" Min InitPen %-12s  Max InitPen %-12s   Pinball Reg %-12s", r(116), r(117), r(121));
    PropertyText(" Close Stiff %-12s   Open Stiff %-12s   Surf Offset %-12s", r(118), r(119), r(122));
    PropertyText("  Penalty Fn %-12s Node Contact %-12s   Unsymmetric %-12s", r(124), r(125), r(126));
    PropertyText(" No Spurious %-12s Inc ShellThk %-12s  Contact Surf %-12s", r(127), r(128), r(129));
    PropertyText(" InitPen Eff %-12s    Time Incr %-12s  Max Friction %-12s", r(130), r(131), r(123));
}

// Prints a link by its kind, held as a real at index 15. Each thermal kind has its own range of
// values and its own material slot: conduction 0, convection 1, advection 2, radiation 3. A
// material in that slot replaces the coefficient that would otherwise be printed. Any other kind
// is structural.
void LinkLines(const PropertyRecord& p)
{
    const double* v = p.value;
    const int32_t* ref = p.materialSlot;
    const int32_t kind = Vec_Round(v[15]);
    const char* word = kind == 2   ? "CONDUCTION"
                       : kind == 3 ? "CONVECTION"
                       : kind == 4 ? "ADVECTION"
                       : kind == 5 ? "RADIATION"
                                   : "STRUCTURAL";
    Msg_PrintText(MSGF_NEWLINE, 0, "  Link Type: %s", word);
    char a[32], b[32], c[32];
    switch (kind) {
    case 2: {
        const int32_t d = Vec_Round(v[25]);
        const char* dir = d == 1 ? "Node 1 Upstream" : d == 2 ? "Node 1 Downstream" : "TWO-WAY";
        // Value 20 selects the input form: non-zero describes the link by area, length and
        // conductivity or material, and zero gives one bulk conductance from value 21. The
        // direction is printed either way.
        if (v[20] != 0) {
            Txt_FormatRealTo(v[22], 12, 6, a);
            Txt_FormatRealTo(v[23], 12, 6, b);
            // With a material set, the conductivity in value 24 is not shown.
            if (ref[0] != 0) {
                Msg_PrintText(MSGF_NEWLINE, 0, "        Area %-12s       Length %-12s      Material %-8ld", a, b,
                              static_cast<long>(ref[0]));
            } else {
                Txt_FormatRealTo(v[24], 12, 6, c);
                Msg_PrintText(MSGF_NEWLINE, 0, "        Area %-12s       Length %-12s  Conductivity %-12s", a, b, c);
            }
            Msg_PrintText(MSGF_NEWLINE, 0, "        Direction  %s", dir);
        } else {
            Txt_FormatRealTo(v[21], 12, 6, a);
            Msg_PrintText(MSGF_NEWLINE, 0, "  Bulk Conductance  %-12s Direction  %s", a, dir);
        }
        break;
    }
    case 3:
        Txt_FormatRealTo(v[30], 12, 6, a);
        if (ref[1] != 0) {
            Msg_PrintText(MSGF_NEWLINE, 0, "        Area %-12s     Material %-8ld", a, static_cast<long>(ref[1]));
        } else {
            Txt_FormatRealTo(v[31], 12, 6, b);
            Msg_PrintText(MSGF_NEWLINE, 0, "        Area %-12s  Coefficient %-12s", a, b);
        }
        break;
    case 4: {
        // Advection has no two-way choice: 2 is downstream and everything else, including 0,
        // prints as upstream, whereas conduction falls back to "TWO-WAY".
        const char* dir = Vec_Round(v[37]) == 2 ? "Node 1 Downstream" : "Node 1 Upstream";
        if (ref[2] != 0) {
            Msg_PrintText(MSGF_NEWLINE, 0, "    Material %-8ld        Direction   %s", static_cast<long>(ref[2]), dir);
        } else {
            Txt_FormatRealTo(v[35], 12, 6, a);
            Txt_FormatRealTo(v[36], 12, 6, b);
            Msg_PrintText(MSGF_NEWLINE, 0, "Mass Flow Rate %-12s Specific Heat %-12s Direction  %s", a, b, dir);
        }
        break;
    }
    case 5:
        Txt_FormatRealTo(v[40], 12, 6, a);
        Txt_FormatRealTo(v[42], 12, 6, b);
        // The area and view factor are printed in both cases; only the last column changes between
        // material and emissivity.
        if (ref[3] != 0) {
            Msg_PrintText(MSGF_NEWLINE, 0, " View Factor %-12s         Area %-12s      Material %-8ld", a, b,
                          static_cast<long>(ref[3]));
        } else {
            Txt_FormatRealTo(v[43], 12, 6, c);
            Msg_PrintText(MSGF_NEWLINE, 0, " View Factor %-12s         Area %-12s    Emissivity %-12s", a, b, c);
        }
        if (v[41] != 0) Msg_PrintText(MSGF_NEWLINE, 0, "    Function %-12s", FunctionText(Vec_Round(v[41])).c_str());
        break;
    // Structural links keep six stiffnesses per end in order, values 0 to 5 for end A and 6 to 11
    // for end B.
    default:
        Reals("  End A    K1 %-12s           K2 %-12s           K3 %-12s", v[0], v[1], v[2]);
        Reals("           K4 %-12s           K5 %-12s           K6 %-12s", v[3], v[4], v[5]);
        Reals("  End B    K1 %-12s           K2 %-12s           K3 %-12s", v[6], v[7], v[8]);
        Reals("           K4 %-12s           K5 %-12s           K6 %-12s", v[9], v[10], v[11]);
        break;
    }
}

// Expects the type already masked to its low byte. The same index holds different things from type
// to type: v[1] is I1 for type 2, the inner diameter for type 3 and the damping for type 6, so
// lines can't be copied between cases without checking the indices.
void TypeLines(const PropertyRecord& p, int32_t type)
{
    const double* v = p.value;
    const int32_t* ref = p.materialSlot;
    switch (type) {
    case 1:
        Reals("         Area %-12s            J %-12s Coef Tor Str %-12s", v[0], v[4], v[5]);
        Reals("  NS Mass/Len %-12s  InitTension %-12s Perimeter    %-12s", v[7], v[8], v[19]);
        break;
    case 2:
        Reals("         Area %-12s   ShearF, K1 %-12s   ShearF, K2 %-12s", v[0], v[5], v[6]);
        Reals("           I1 %-12s           I2 %-12s          I12 %-12s", v[1], v[2], v[3]);
        Reals("  NS Mass/Len %-12s    Perimeter %-12s            J %-12s", v[7], v[19], v[4]);
        // Steps through four Y/Z pairs, values 8-9, 10-11, 12-13 and 14-15. Recovery leaves out
        // the pairs that are zero, so fewer than four lines may appear.
        for (int32_t k = 8; k <= 14; k += 2) Recovery("  Recover Stresses At:  Y %-12s  Z %-12s", v[k], v[k + 1]);
        break;
    case 3:
    case 31:
        Reals("    Outer Dia %-12s    Inner Dia %-12s  NS Mass/Len %-12s", v[0], v[1], v[7]);
        // Type 31 shares the type 3 line and adds only its radius; type 3 must not show it.
        if (type == 31) Reals("  Radius, R %-12s", v[17]);
        break;
    case 4: LinkLines(p); break;
    case 5:
        Reals("  End A  Area %-12s   ShearF, K1 %-12s   ShearF, K2 %-12s", v[0], v[5], v[6]);
        Reals("           I1 %-12s           I2 %-12s          I12 %-12s", v[1], v[2], v[3]);
        Reals("  NS Mass/Len %-12s   Warp Const %-12s            J %-12s", v[7], v[18], v[4]);
        Reals("    Perimeter %-12s", v[19]);
        Reals("  Neutral Axis Off A:   Y %-12s  Z %-12s", v[16], v[17]);
        // End B values sit 20 places after those of end A, so offsets 16 and 17 become 36 and 37,
        // and the area at 0 is found at 20 below.
        Reals("  Neutral Axis Off B:   Y %-12s  Z %-12s", v[36], v[37]);
        for (int32_t k = 8; k <= 14; k += 2) Recovery("  Recover Stresses At:  Y %-12s  Z %-12s", v[k], v[k + 1]);
        // optionA tells whether end B has a section of its own; when it is 0, only end A is
        // listed.
        if (p.optionA != 0) {
            Reals("  End B  Area %-12s   ShearF, K1 %-12s   ShearF, K2 %-12s", v[20], v[25], v[26]);
            Reals("           I1 %-12s           I2 %-12s          I12 %-12s", v[21], v[22], v[23]);
        }
        break;
    case 6: {
        char a[32], b[32];
        Txt_FormatRealTo(v[0], 12, 6, a);
        Txt_FormatRealTo(v[1], 12, 6, b);
        // For this type optionB tells an axial spring from a torsional one. For types 2, 5 and 8
        // the same field holds the shape number.
        Msg_PrintText(MSGF_NEWLINE, 0, "  Stiffness,K %-12s  Damping,  C %-12s              %-12s", a, b,
                      p.optionB != 0 ? "Axial" : "Torsional");
        break;
    }
    case 7: {
        char a[32], b[32];
        Txt_FormatRealTo(v[0], 12, 6, a);
        Txt_FormatRealTo(v[1], 12, 6, b);
        Msg_PrintText(MSGF_NEWLINE, 0, "  Stiffness,K %-12s  Damping,  C %-12s  DOF A %i  DOF B %i", a, b,
                      static_cast<int>(p.optionC), static_cast<int>(p.optionD));
        break;
    }
    case 8:
        Reals("         Area %-12s   ShearF, K1 %-12s   ShearF, K2 %-12s", v[0], v[5], v[6]);
        Reals("           I1 %-12s           I2 %-12s          I12 %-12s", v[1], v[2], v[3]);
        Reals("  NS Mass/Len %-12s    Radius, R %-12s            J %-12s", v[7], v[17], v[4]);
        Reals("    Perimeter %-12s", v[19]);
        for (int32_t k = 8; k <= 14; k += 2) Recovery("  Recover Stresses At:  Y %-12s  Z %-12s", v[k], v[k + 1]);
        break;
    case 9:
        Reals("  Compression %-12s      Tension %-12s   Transverse %-12s", v[1], v[2], v[3]);
        Reals("   Y Friction %-12s   Z Friction %-12s", v[4], v[5]);
        Reals("  Initial Gap %-12s      Preload %-12s", v[0], v[6]);
        Reals("  NAS Max Pen %-12s   Max Adjust %-12s  Min Pen Rat %-12s", v[11], v[12], v[13]);
        Reals("  Interface X %-12s            Y %-12s            Z %-12s", v[7], v[8], v[9]);
        Reals("     IF Width %-12s", v[10]);
        break;
    case 11:
    case 12:
        Reals("    Thickness %-12s  EffectF, F1 %-12s  EffectF, F2 %-12s", v[0], v[8], v[9]);
        Reals(" NS Mass/Area %-12s", v[7]);
        break;
    case 13:
    case 14: Reals("    Thickness %-12s NS Mass/Area %-12s", v[0], v[7]); break;
    case 15:
    case 16:
        Reals("    Thickness %-12s    Top Fiber %-12s    Bot Fiber %-12s", v[0], v[8], v[9]);
        Reals(" NS Mass/Area %-12s     12I/T**3 %-12s", v[7], v[10]);
        break;
    case 17:
    case 18:
        // These types can use separate materials for bending, transverse shear and coupling, taken
        // from slots 0 to 2. A slot that is not set prints as 0.
        Msg_PrintText(MSGF_NEWLINE, 0, " Bending Matl %-12ld TrShear Matl %-12ld CouplingMatl %-12ld",
                      static_cast<long>(ref[0]), static_cast<long>(ref[1]), static_cast<long>(ref[2]));
        Reals("    Thickness %-12s    Top Fiber %-12s    Bot Fiber %-12s", v[0], v[8], v[9]);
        // The corner thicknesses appear only when at least one differs from 0; the others are then
        // printed too, as zeros.
        if (v[1] != 0 || v[2] != 0 || v[3] != 0)
            Reals("  Thick Corn2 %-12s  Thick Corn3 %-12s  Thick Corn4 %-12s", v[1], v[2], v[3]);
        Reals(" NS Mass/Area %-12s     12I/T**3 %-12s     Tshear/T %-12s", v[7], v[10], v[11]);
        break;
    case 19:
    case 20:
        Reals("    Thickness %-12s    Top Fiber %-12s    Bot Fiber %-12s", v[0], v[8], v[9]);
        Reals(" NS Mass/Area %-12s", v[7]);
        break;
    case 21:
    case 22: {
        static const char* const kTheory[] = {"NONE", "HILL", "HOFF", "TSAI", "STRN"};
        char a[32];
        Txt_FormatRealTo(v[2], 12, 6, a);
        // The theory name is looked up only for optionA up to 4, the last table entry; a larger
        // number leaves the column blank instead of reading past the table.
        Msg_PrintText(MSGF_NEWLINE, 0, "  %-10s     Failure Theory      %4s    Bond Shear Allowable %-12s",
                      p.optionB != 0 ? "Symmetric" : "", p.optionA <= 4 ? kTheory[p.optionA] : "", a);
        Reals("  Ref Temp    %-12s Damping Coef %-12s", v[3], v[4]);
        Reals("  Bottom Surf %-12s NS Mass/Area %-12s", v[0], v[1]);
        // Tries every ply slot up to and including PROP_LAST_PLY and skips those Prop_Ply does not
        // return. The number printed is the slot index, starting at 0, so skipped slots show up as
        // gaps in the numbering.
        for (int32_t k = 0; k <= PROP_LAST_PLY; k++) {
            PropPly ply;
            if (!Prop_Ply(p, k, &ply)) continue;
            char t[32], g[32];
            Txt_FormatRealTo(ply.thickness, 12, 6, t);
            Txt_FormatRealTo(ply.angle, 12, 6, g);
            Msg_PrintText(MSGF_NEWLINE, 0, "  Layer %2i  Material %-8ld Thickness %-12s        Angle %-12s",
                          static_cast<int>(k), static_cast<long>(ply.material), t, g);
        }
        break;
    }
    case 25:
    case 26:
        // The material is printed here because the type line of types 25 and 26 shows the
        // coordinate system in that column. optionA chooses which entity type's name is given for
        // the alignment.
        Msg_PrintText(MSGF_NEWLINE, 0, " Material %-8ld Integration Net %-5ld Material Aligned to %s",
                      static_cast<long>(p.material), static_cast<long>(Vec_Round(v[0])),
                      Shell_EntityTypeName(p.optionA != 0 ? DBT_ELEMENT : DBT_CSYS));
        break;
    case 27:
        Reals("      Mass, X %-12s      Mass, Y %-12s      Mass, Z %-12s", v[7], v[11], v[12]);
        // The inertia tensor is stored as a lower triangle, row by row: I11 at 1, I21 and I22 at 2
        // and 3, then I31, I32 and I33 at 4 to 6. That is why the diagonal line reads 1, 3 and 6.
        Reals("  Inertia,I11 %-12s          I22 %-12s          I33 %-12s", v[1], v[3], v[6]);
        Reals("          I21 %-12s          I31 %-12s          I32 %-12s", v[2], v[4], v[5]);
        Reals("  Offset,   X %-12s            Y %-12s            Z %-12s", v[8], v[9], v[10]);
        break;
    case 28:
    case 30: {
        // Turns a one-based row and column into an index of a 6 by 6 matrix stored by rows: m(2,
        // 3) is v[6 * 1 + 2], or v[8], and m(6, 6) is v[35]. Only the diagonal and the upper
        // triangle are listed, 21 values in all.
        auto m = [&](int i, int j) { return v[6 * (i - 1) + (j - 1)]; };
        Reals("Matrix     11 %-12s           22 %-12s           33 %-12s", m(1, 1), m(2, 2), m(3, 3));
        Reals("           44 %-12s           55 %-12s           66 %-12s", m(4, 4), m(5, 5), m(6, 6));
        Reals("           12 %-12s           13 %-12s           14 %-12s", m(1, 2), m(1, 3), m(1, 4));
        Reals("           15 %-12s           16 %-12s           23 %-12s", m(1, 5), m(1, 6), m(2, 3));
        Reals("           24 %-12s           25 %-12s           26 %-12s", m(2, 4), m(2, 5), m(2, 6));
        Reals("           34 %-12s           35 %-12s           36 %-12s", m(3, 4), m(3, 5), m(3, 6));
        Reals("           45 %-12s           46 %-12s           56 %-12s", m(4, 5), m(4, 6), m(5, 6));
        break;
    }
    case 33:
        // This type's values are not stored in the order shown: the widths are at 10 and 11, the
        // friction coefficient at 4 and the stiffness values at 0 and 1.
        Reals(" Master Width %-12s  Slave Width %-12s   Fric Coeff %-12s", v[10], v[11], v[4]);
        Reals(" NoSlideStiff %-12s  Stiff Scale %-12s", v[1], v[0]);
        Msg_PrintText(MSGF_NEWLINE, 0, "%s",
                      p.optionA != 0 ? " Symmetrical Penetration" : " UnSymmetrical Penetration");
        break;
    case 34: ContactLines(p); break;
    default: break;  // 10, 23, 24, 29, 32 and any other: the header alone
    }
}

}  // namespace

// Prints one complete property, or nothing at all when the record can't be read. The title header
// comes first, then the type line, the shape and finally the type's own values.
void Lst_PropertyBlock(int32_t propertyId)
{
    PropertyRecord p;
    if (!Db_Read(propertyId, &p, 1)) return;
    Lst_PrintEntityHeader(DBT_PROPERTY, propertyId, p.title, sizeof p.title);
    // The masked type drives the name, the choice of type line, the shape test and TypeLines, so
    // all four agree.
    const int32_t type = p.propType & 0xff;
    char name[64] = "";
    Msg_LoadString(Prop_TypeNameId(type), name, sizeof name);
    // Limits the name to 49 characters; %-14s only pads a short name and would print a long one in
    // full.
    name[49] = '\0';
    const unsigned color = p.color;
    const long layer = p.layer, elems = p.refCount[1], attrs = p.refCount[0];
    // The three forms differ in the column after the layer: types without a material or a system
    // leave it empty and show the attribute count at the end, the second group shows the
    // coordinate system, and the rest show the material. A new type takes the material form unless
    // it is added above.
    switch (type) {
    case 4:
    case 6:
    case 7:
    case 10:
    case 29:
    case 30:
    case 32:
        Msg_PrintText(MSGF_NEWLINE, 0, "  Type %-14s  Color %-5u Layer %-8ld                   #Elem %-5ld #Attr %-5ld",
                      name, color, layer, elems, attrs);
        break;
    case 9:
    case 25:
    case 26:
    case 27:
    case 28:
    case 33:
        Msg_PrintText(MSGF_NEWLINE, 0, "  Type %-14s  Color %-5u Layer %-8ld CoordSys %-8ld #Elem %-5ld", name, color,
                      layer, static_cast<long>(p.csys), elems);
        break;
    default:
        Msg_PrintText(MSGF_NEWLINE, 0, "  Type %-14s  Color %-5u Layer %-8ld Material %-8ld #Elem %-5ld", name, color,
                      layer, static_cast<long>(p.material), elems);
        break;
    }
    // Only types 2, 5 and 8 keep a shape number in optionB; 0 means that no shape was given.
    if ((type == 2 || type == 5 || type == 8) && p.optionB != 0) {
        Msg_PrintText(MSGF_NEWLINE, 0, "  SHAPE - %s", ShapeName(p.optionB));
        // Shape 15, "General Section", has no dimensions to list. The others print all six, used
        // or not.
        if (p.optionB != 15) {
            Reals("       Height %-12s        Width %-12s Width,Bottom %-12s", p.value[40], p.value[41], p.value[42]);
            Reals("    Top Thick %-12s    Bot Thick %-12s        Thick %-12s", p.value[43], p.value[44], p.value[45]);
        }
    }
    TypeLines(p, type);
}

void Lst_ListProperties()
{
    if (!Lst_BuildSortList(DBT_PROPERTY, PropertyKey)) return;
    // No page heading and no heading lines, since each block carries its own header. If the
    // listing does not begin, List_End is not called.
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    Lst_WalkSorted([](int32_t id, int32_t) { Lst_PropertyBlock(id); }, 0);
    List_End();
}
