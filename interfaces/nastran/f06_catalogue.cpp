// The printed-output vector catalogue: base vector ID to title and output type, the position
// rules of plate layers, plies and corners, solid and axisymmetric corners and X-Y plot curves,
// and the creation of one vector (real table) or a pair (complex table) in the current set.
#include <cstdio>
#include <cstring>

#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

// RULE_NONE must stay zero, because FindEntry clears an entry and relies on that value for the
// nodal, line-element and element rows, whose titles are already finished.
enum F06Rule : uint8_t { RULE_NONE, RULE_PLATE, RULE_SOLID, RULE_AXI_CORNER, RULE_FIBRE_CORNER, RULE_XY };

// ComposeTitle writes through a bare pointer with this size as its limit, so a buffer passed to it
// or to F06_CatalogueTitle must hold at least 64 characters.
constexpr int32_t F06_TITLE_CHARS = 64;

struct CatalogueEntry {
    F06Rule rule;
    int32_t outputType;
    char title[F06_TITLE_CHARS];  // finished title, or the format of the corner rules
    // FindEntry points these three strings at "" before any lookup, so a rule that leaves one
    // unset still formats as text.
    const char* component;        // plate and solid rules
    const char* quantity;
    const char* suffix;  // X-Y rule
};

// A plate or solid family row: first ID and the components of its consecutive IDs.
struct FamilyRow {
    int32_t first;
    // The ID is first plus the index, so one row covers at most twelve IDs. A nullptr slot,
    // written out or left off at the end, is an ID this row does not own.
    const char* components[12];
    const char* quantity;
    // The same small numbers run through all the tables: 1 displacement, 2 velocity and
    // acceleration, 3 force, 4 stress, 5 strain or curvature, 6 thermal, 0 for the rest.
    int32_t outputType;
};

// Gaps in one row are filled by later rows. The 6070 row leaves slot 3 empty, so 6073 falls
// through to "PrnCurvature" with the quantity "Angle"; 7029 and 7074 work the same way.
const FamilyRow PLATE_ROWS[] = {
    {6070,
     {"X Normal", "Y Normal", "XY Shear", nullptr, "MajorPrn", "MinorPrn", "MaxShear", "VonMises"},
     "Curvature",
     5},
    {6073, {"PrnCurvature"}, "Angle", 5},
    {7006, {"X Membrane", "Y Membrane", "XY Membrane"}, "Force", 3},
    {7011, {"X Bending", "Y Bending", "XY Bending", "X TransShear", "Y TransShear"}, "Force", 3},
    {7020,
     {"X Normal", "Y Normal", "Z Normal", "XY Shear", "YZ Shear", "XZ Shear", "MajorPrn", "MinorPrn", nullptr, nullptr,
      "Mean", "MaxShear"},
     "Stress",
     4},
    {7029, {"PrnStress"}, "Angle", 4},
    {7033, {"VonMises"}, "Stress", 4},
    {7049, {"Volume"}, "Strain", 5},
    {7065,
     {"X Normal", "Y Normal", "Z Normal", "XY Shear", "YZ Shear", "XZ Shear", "MajorPrn", "MinorPrn"},
     "Strain",
     5},
    {7074, {"PrnStrain"}, "Angle", 5},
    {7076, {"MaxShear", "VonMises"}, "Strain", 5},
    {7088, {"Plastic", "Creep"}, "Strain", 5},
    {7090, {"Fib Fail Index"}, "", 0},
};

const FamilyRow SOLID_ROWS[] = {
    {60010,
     {"X Normal", "Y Normal", "Z Normal", "XY Shear", "YZ Shear", "ZX Shear", "Max Prin", "Min Prin", "Int Prin",
      "DirCos 11", "DirCos 12", "DirCos 13"},
     "Stress",
     4},
    {60022,
     {"DirCos 21", "DirCos 22", "DirCos 23", "DirCos 31", "DirCos 32", "DirCos 33", "Max Shear", "Mean"},
     "Stress",
     4},
    {60050,
     {"X Normal", "Y Normal", "Z Normal", "XY Shear", "YZ Shear", "ZX Shear", "Max Prin", "Min Prin", "Int Prin"},
     "Strain",
     5},
    {60060, {"Mean"}, "Strain", 5},
    {60062,
     {"DirCos 11", "DirCos 12", "DirCos 13", "DirCos 21", "DirCos 22", "DirCos 23", "DirCos 31", "DirCos 32",
      "DirCos 33"},
     "Strain",
     5},
    {60072, {"Plastic", "Creep", "Volumetric"}, "Strain", 5},
};

// Indexed by the offset from 1500 or 87000, so the order of the words is part of the ID scheme.
const char* const XY_SUFFIXES[8] = {"RMS", "+Cross", "Xmin", "Xmax", "Ymin", "Ymax", "Ymin X", "Ymax X"};

const char* const SHEAR_PAN_EDGES[8] = {"%s Pt1 from Pt4", "%s Pt1 from Pt2", "%s Pt2 from Pt1", "%s Pt2 from Pt3",
                                        "%s Pt3 from Pt2", "%s Pt3 from Pt4", "%s Pt4 from Pt3", "%s Pt4 from Pt1"};
// Shared by the stress IDs 6028 to 6035 and the corner IDs 100010 to 100017; a change of order
// here renames both.
const char* const AXI_WORDS[8] = {"Radial",   "Azimuth",   "Axial",      "Shear",
                                  "Max Prin", "Max Shear", "Octahedral", "Von Mises"};
const char* const AXI_FORCE_WORDS[3] = {"Radial", "Circum", "Axial"};
const char* const GAP_DISPLACEMENTS[5] = {"Gap Axial %s", "Gap Total V %s", "Gap Total W %s", "Gap Slip V %s",
                                          "Gap Slip W %s"};
const char* const HEAT_FLOWS[5] = {"%s Applied Load", "%s Free Convection", "%s Forced Convection", "%s Radiation",
                                   "%s Total Heat Flow"};

// Both ends are included.
bool In(int32_t id, int32_t lo, int32_t hi) { return id >= lo && id <= hi; }
const char* End(int32_t i) { return i == 0 ? "A" : "B"; }

// The format is often picked from a table at run time, so its conversions must match the arguments
// passed. Text longer than the title buffer is cut, not overrun.
template <typename... A> void Put(CatalogueEntry* e, int32_t type, const char* format, A... args)
{
    e->outputType = type;
    // Without arguments the text is copied through "%s", so a percent sign in it would not be
    // taken as a conversion.
    if constexpr (sizeof...(A) == 0)
        std::snprintf(e->title, sizeof e->title, "%s", format);  // a plain title
    else
        std::snprintf(e->title, sizeof e->title, format, args...);
}

// Fills component, quantity and output type only; the caller sets the rule, since plate and solid
// rows share this search.
bool FindFamily(const FamilyRow* rows, size_t n, int32_t id, CatalogueEntry* e)
{
    for (size_t r = 0; r < n; ++r) {
        const int32_t k = id - rows[r].first;
        // An empty slot moves on to the next row instead of ending the search, which is what lets
        // the ranges of two rows overlap. 7074 is slot 9 of the 7065 row, empty there, and is
        // found in its own row.
        if (k < 0 || k >= 12 || rows[r].components[k] == nullptr) continue;
        e->component = rows[r].components[k];
        e->quantity = rows[r].quantity;
        e->outputType = rows[r].outputType;
        return true;
    }
    return false;
}

// Line-element rows (bars, beams, rods, springs, gaps).
bool LineElementEntry(int32_t id, CatalogueEntry* e)
{
    // Bars and beams lay out their twelve force IDs alike: four moments, four shears, two axial
    // forces, two torques. ID 3005 gives k = 5, hence end A and plane 2: "Bar EndA Pl2 Shear
    // Force".
    if (In(id, 3000, 3011) || In(id, 3014, 3025)) {
        const char* el = id < 3014 ? "Bar" : "Beam";
        const int32_t k = id - (id < 3014 ? 3000 : 3014);
        if (k < 4) Put(e, 3, "%s End%s Plane%d %s", el, End(k / 2), k % 2 + 1, "Moment");
        else if (k < 8) Put(e, 3, "%s End%s Pl%d Shear %s", el, End((k - 4) / 2), (k - 4) % 2 + 1, "Force");
        else if (k < 10) Put(e, 3, "%s End%s Axial %s", el, End(k - 8), "Force");
        else Put(e, 3, "%s End%s Torque %s", el, End(k - 10), "Force");
        return true;
    }
    // Put returns nothing, so the comma supplies the true result; most rows below fill the entry
    // and report the match in one statement this way.
    if (In(id, 3026, 3027)) return Put(e, 3, "%s End%s Warping Torque", "Beam", End(id - 3026)), true;
    if (In(id, 3075, 3078) || In(id, 3083, 3086)) {
        // The flag doubles as the index for End. The two ends are not adjacent, so each subtracts
        // its own first ID: 3084 is 3084 - 3083 + 1, point 2 of end B.
        const int32_t end = id >= 3083;
        return Put(e, 4, "%s End%s Pt%d Bend %s", "Bar", End(end), id - (end ? 3083 : 3075) + 1, "Stress"), true;
    }
    if (In(id, 3107, 3108)) return Put(e, 4, "%s End%s Axial %s", "Bar", End(id - 3107), "Stress"), true;
    if (In(id, 3109, 3112) || In(id, 3164, 3167)) {
        const char* el = id < 3164 ? "Bar" : "Beam";
        // Ends advance every two IDs and maximum alternates with minimum: 3111 gives k = 2, "Bar
        // EndB Max Comb Stress".
        const int32_t k = id - (id < 3164 ? 3109 : 3164);
        return Put(e, 4, "%s End%s %s Comb %s", el, End(k / 2), k % 2 == 0 ? "Max" : "Min", "Stress"), true;
    }
    if (In(id, 3113, 3114) || In(id, 3168, 3169)) {
        const char* el = id < 3168 ? "Bar" : "Beam";
        return Put(e, 4, (id == 3113 || id == 3168) ? "%s Tension M.S." : "%s Compression M.S.", el), true;
    }
    if (In(id, 3139, 3142) || In(id, 3151, 3154)) {
        const int32_t end = id >= 3151;
        return Put(e, 4, "%s End%s Pt%d Comb %s", "Beam", End(end), id - (end ? 3151 : 3139) + 1, "Stress"), true;
    }
    // Four points at end A start at first, and the four at end B start ten IDs later. ID 3371
    // becomes 3371 - 3360 - 10 + 1 = 2, so "Beam EndB Pt2 Eqv Stress".
    struct Point {
        int32_t first;
        const char* format;
        const char* quantity;
        int32_t type;
    };
    // The strain formats have no space before the last word, so 3380 reads "Beam EndA Pt1
    // TotalStrain".
    const Point points[] = {{3360, "%s End%s Pt%d Eqv %s", "Stress", 4},
                            {3380, "%s End%s Pt%d Total%s", "Strain", 5},
                            {3400, "%s End%s Pt%d Plast%s", "Strain", 5},
                            {3420, "%s End%s Pt%d Creep%s", "Strain", 5}};
    for (const Point& p : points) {
        if (In(id, p.first, p.first + 3) || In(id, p.first + 10, p.first + 13)) {
            const int32_t end = id >= p.first + 10;
            return Put(e, p.type, p.format, "Beam", End(end), id - p.first - 10 * end + 1, p.quantity), true;
        }
    }
    switch (id) {
    case 3028: return Put(e, 3, "Spring Axial %s", "Force"), true;
    case 3036: return Put(e, 3, "Rod Axial %s", "Force"), true;
    case 3038: return Put(e, 3, "Rod Torque %s", "Force"), true;
    case 3182: return Put(e, 4, "Spring Axial %s", "Stress"), true;
    case 3183: return Put(e, 4, "Rod Axial %s", "Stress"), true;
    case 3184: return Put(e, 5, "Rod Total %s", "Strain"), true;
    case 3185: return Put(e, 4, "Rod Axial %s M.S.", "Stress"), true;
    case 3186: return Put(e, 4, "Rod Torsional %s", "Stress"), true;
    case 3187: return Put(e, 4, "Rod Torsional %s M.S.", "Stress"), true;
    case 3226: return Put(e, 3, "Gap X %s", "Force"), true;
    case 3228: return Put(e, 3, "Gap Y Shear %s", "Force"), true;
    case 3229: return Put(e, 3, "Gap Z Shear %s", "Force"), true;
    case 3285: return Put(e, 4, "Rod Equivalent %s", "Stress"), true;
    case 3286: return Put(e, 5, "Rod Plastic %s", "Strain"), true;
    case 3287: return Put(e, 5, "Rod Creep %s", "Strain"), true;
    default: break;
    }
    // Each format in the table takes exactly one string, so a new row must keep to that.
    if (In(id, 3230, 3234)) return Put(e, 1, GAP_DISPLACEMENTS[id - 3230], "Displacement"), true;
    return false;
}

bool NodalEntry(int32_t id, CatalogueEntry* e)
{
    // Each row stands for three consecutive IDs, one per axis, numbered from 1: 43 is 43 - 42 + 1,
    // "T2 Applied Force". The motion rows pass an empty word because their format still expects a
    // string.
    struct Triple {
        int32_t first;
        const char* format;
        const char* word;
        int32_t type;
    };
    const Triple triples[] = {{2, "T%d Translation%s", "", 1},        {6, "R%d Rotation%s", "", 1},
                              {12, "T%d Velocity%s", "", 2},          {16, "R%d Angular Velocity%s", "", 2},
                              {22, "T%d Acceleration%s", "", 2},      {26, "R%d Angular Acceleration%s", "", 2},
                              {42, "T%d Applied %s", "Force", 3},     {46, "R%d Applied %s", "Moment", 3},
                              {52, "T%d Constraint %s", "Force", 3},  {56, "R%d Constraint %s", "Moment", 3},
                              {152, "T%d MultiPoint %s", "Force", 3}, {156, "R%d MultiPoint %s", "Moment", 3}};
    for (const Triple& t : triples)
        if (In(id, t.first, t.first + 2)) return Put(e, t.type, t.format, id - t.first + 1, t.word), true;
    switch (id) {
    case 31: return Put(e, 6, "Temperature"), true;
    case 59: return Put(e, 6, "Thermal Constraint Load"), true;
    case 60: return Put(e, 6, "Thermal Applied Load"), true;
    case 121: return Put(e, 6, "Enthalpy"), true;
    case 122: return Put(e, 6, "Enthalpy Rate"), true;
    case 159: return Put(e, 6, "Thermal MultiPoint Load"), true;
    default: return false;
    }
}

bool ElementEntry(int32_t id, CatalogueEntry* e)
{
    if (In(id, 6001, 6008)) return Put(e, 3, SHEAR_PAN_EDGES[id - 6001], "ShearPan"), true;
    if (In(id, 6011, 6014)) return Put(e, 3, "%s Pt%d Kick %s", "ShearPan", id - 6010, "Force"), true;
    if (In(id, 6015, 6018)) {
        const char* edges[4] = {"12", "23", "34", "41"};
        return Put(e, 3, "%s Shear %s%s", "ShearPan", "Force", edges[id - 6015]), true;
    }
    if (id == 6019) return Put(e, 4, "Shear Panel Max %s", "Stress"), true;
    if (id == 6020) return Put(e, 4, "Shear Panel Avg %s", "Stress"), true;
    if (id == 6021) return Put(e, 4, "Shear Panel %s M.S.", "Stress"), true;
    if (In(id, 6028, 6035)) return Put(e, 4, "%s %s %s", "Axisym", AXI_WORDS[id - 6028], "Stress"), true;
    if (id == 6043) return Put(e, 4, "%s Top Fiber", "Plate"), true;
    if (id == 6044) return Put(e, 4, "%s Bottom Fiber", "Plate"), true;
    if (In(id, 6046, 6054)) {
        // Three force components for each corner: 6050 gives k = 4, so corner 2 and component 1,
        // "Axisym C2 Circum Force".
        const int32_t k = id - 6046;
        return Put(e, 3, "%s C%d %s %s", "Axisym", k / 3 + 1, AXI_FORCE_WORDS[k % 3], "Force"), true;
    }
    if (In(id, 80000, 80002)) {
        const char* names[3] = {"Strain Energy", "Strain Energy Percent", "Strain Energy Density"};
        return Put(e, 0, "%s", names[id - 80000]), true;
    }
    // The axis letter is counted up from 'X', so 80011 prints Y.
    if (In(id, 80010, 80012)) return Put(e, 6, "%s %c Temp Gradient", "Elem", 'X' + (id - 80010)), true;
    if (In(id, 80020, 80022)) return Put(e, 6, "%s %c Heat Flux", "Elem", 'X' + (id - 80020)), true;
    if (In(id, 80030, 80034)) return Put(e, 6, HEAT_FLOWS[id - 80030], "Elem"), true;
    return false;
}

// The first match wins. A false result means no table knows the ID; the entry then has RULE_NONE
// and an empty title.
bool FindEntry(int32_t id, CatalogueEntry* e)
{
    *e = CatalogueEntry{};
    e->component = e->quantity = e->suffix = "";
    if (In(id, 1500, 1507) || In(id, 87000, 87007)) {
        e->rule = RULE_XY;
        e->outputType = id < 87000 ? 0 : 4;
        e->suffix = XY_SUFFIXES[id - (id < 87000 ? 1500 : 87000)];
        return true;
    }
    if (FindFamily(PLATE_ROWS, sizeof PLATE_ROWS / sizeof PLATE_ROWS[0], id, e)) return e->rule = RULE_PLATE, true;
    if (FindFamily(SOLID_ROWS, sizeof SOLID_ROWS / sizeof SOLID_ROWS[0], id, e)) return e->rule = RULE_SOLID, true;
    if (id == 100007 || id == 100008) {
        e->rule = RULE_FIBRE_CORNER;
        // The "%s" here copies the chosen format unexpanded, so its own %s and %d survive until
        // ComposeTitle fills in the corner.
        return Put(e, 4, "%s", id == 100007 ? "%s%d Top Fiber" : "%s%d Bottom Fiber"), true;
    }
    if (In(id, 100010, 100017)) {
        e->rule = RULE_AXI_CORNER;
        // Doubled percent signs leave conversions for a second pass. ID 100012 stores "%s C%d
        // Axial %s", which ComposeTitle turns into "Axisym C1 Axial Stress" for the first corner.
        std::snprintf(e->title, sizeof e->title, "%%s C%%d %s %%s", AXI_WORDS[id - 100010]);
        e->outputType = 4;
        return true;
    }
    return NodalEntry(id, e) || LineElementEntry(id, e) || ElementEntry(id, e);
}

// The quantity of an X-Y plot curve by its sub-kind.
void XyQuantity(int32_t sub, char* out, size_t size)
{
    const char* solid[6] = {"X", "Y", "Z", "XY", "YZ", "ZX"};
    const char* axi[4] = {"Radial", "Azimuthal", "Axial", "Shear"};
    if (In(sub, 0, 2)) std::snprintf(out, size, "T%d Translation", sub + 1);
    else if (In(sub, 3, 5)) std::snprintf(out, size, "R%d Rotation", sub - 2);
    else if (In(sub, 6, 8)) std::snprintf(out, size, "T%d Acceleration", sub - 5);
    else if (In(sub, 9, 11)) std::snprintf(out, size, "R%d AngAccel", sub - 8);
    else if (sub == 12) std::snprintf(out, size, "Spring Axial");
    else if (sub == 13) std::snprintf(out, size, "Rod Axial");
    else if (sub == 14) std::snprintf(out, size, "Rod Torsional");
    else if (sub == 15) std::snprintf(out, size, "%s Axial", "Bar");
    else if (In(sub, 16, 31)) {
        // Eight bar curves come first, then eight beam curves, each with four points per end.
        // Sub-kind 22 gives k = 6: "Bar EndB Pt3".
        const int32_t k = sub - 16;
        std::snprintf(out, size, "%s End%s Pt%d", k < 8 ? "Bar" : "Beam", End((k % 8) / 4), k % 4 + 1);
    } else if (In(sub, 32, 37)) {
        const char* comp[3] = {"X", "Y", "XY"};
        // Bottom comes before top in this numbering, the reverse of the plate layers in
        // ComposeTitle. Sub-kind 36 is "Plate Top Y Stress".
        std::snprintf(out, size, "%s %s%s %s", "Plate", sub < 35 ? "Bot" : "Top", comp[(sub - 32) % 3], "Stress");
    } else if (In(sub, 38, 43)) std::snprintf(out, size, "%s %s %s", "Solid", solid[sub - 38], "Stress");
    else if (In(sub, 44, 47)) std::snprintf(out, size, "%s %s", "Axisym", axi[sub - 44]);
    else std::snprintf(out, size, "Element");
}

// Needed where a quantity is empty, as for 7090, whose title would otherwise end in a space.
void TrimRight(char* s)
{
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ') s[--n] = '\0';
}

// The title, output type and moved ID of one base ID at one position, composed from the tables.
void ComposeTitle(int32_t* vectorId, int32_t layer, int32_t corner, char* title, int32_t* outputType)
{
    CatalogueEntry e;
    const size_t size = F06_TITLE_CHARS;
    if (!FindEntry(*vectorId, &e)) {
        // An unknown ID keeps its number, so its vector can still be created under this title.
        std::snprintf(title, size, "Untitled");
        *outputType = 0;
        return;
    }
    *outputType = e.outputType;
    const bool centre = corner == F06_NO_POSITION;
    // Corners count from 0 here and from 1 in the titles. With no position n is 0, so the two
    // corner rules, which do not test for the centre, treat it as the first corner.
    const int32_t n = centre ? 0 : corner;
    static const char* const LAYER_WORDS[3] = {"Top", "Mid", "Bot"};
    switch (e.rule) {
    case RULE_PLATE:
        // This test must come before the range test on the layer. A table without layers takes the
        // same moved ID as the middle layer, +200 at the centre and +93400 at the first corner;
        // only the title differs.
        if (layer == F06_NO_POSITION) {
            if (centre) {
                *vectorId += 200;
                std::snprintf(title, size, "%s %s %s", "Plate", e.component, e.quantity);
            } else {
                *vectorId += 93400 + 50000 * n;
                std::snprintf(title, size, "%s%d %s %s", "PltC", n + 1, e.component, e.quantity);
            }
        } else if (layer >= -2 && layer <= 0) {
            if (centre) {
                *vectorId += 200 * (layer + 2);
                std::snprintf(title, size, "%s %s %s %s", "Plate", LAYER_WORDS[layer + 2], e.component, e.quantity);
            } else {
                *vectorId += 93000 + 200 * (layer + 3) + 50000 * n;
                std::snprintf(title, size, "%s%d %s %s %s", "PltC", n + 1, LAYER_WORDS[layer + 2], e.component,
                              e.quantity);
            }
        } else {
            *vectorId += 200 * (layer + 2);
            // Plies continue the steps of 200 after the bottom layer, and the corner plays no
            // part. Ply 3 of 7020 becomes 8020, "Lam Ply3 X Normal Stress".
            std::snprintf(title, size, "Lam Ply%ld %s %s", static_cast<long>(layer), e.component, e.quantity);
        }
        break;
    case RULE_SOLID:
        if (centre) {
            std::snprintf(title, size, "%s %s %s", "Solid", e.component, e.quantity);
        } else {
            *vectorId += 10000 + 200 * n;
            // Corner 2 of 60010 becomes 60010 + 10000 + 400 = 70410, "SolidC3 X Normal Stress".
            std::snprintf(title, size, "%s%d %s %s", "SolidC", n + 1, e.component, e.quantity);
        }
        break;
    case RULE_AXI_CORNER:
        *vectorId += 50000 * n;
        std::snprintf(title, size, e.title, "Axisym", n + 1, "Stress");
        break;
    case RULE_FIBRE_CORNER:
        *vectorId += 50000 * (n + 1);
        std::snprintf(title, size, e.title, "PltC", n + 1);
        break;
    case RULE_XY: {
        char quantity[40];
        // For a curve the layer argument carries the sub-kind. Each sub-kind takes ten IDs, enough
        // for the eight suffixes: 1502 with sub-kind 13 becomes 1633, "Rod Axial Xmin".
        XyQuantity(layer, quantity, sizeof quantity);
        std::snprintf(title, size, "%s %s", quantity, e.suffix);
        *vectorId += 10 * layer + 1;
        break;
    }
    case RULE_NONE: std::snprintf(title, size, "%s", e.title); break;
    }
    TrimRight(title);
}

// Titles composed before, by base ID and position: a listing repeats a table's heading on every
// page, and each repeat asks for the same few titles again.
struct RememberedTitle {
    // Static storage starts zeroed, so without this flag an empty slot would pass for a remembered
    // title of ID 0, layer 0, corner 0.
    bool used;
    int32_t vectorId, layer, corner;
    int32_t movedId, outputType;
    char title[F06_TITLE_CHARS];
};
constexpr uint32_t F06_REMEMBERED_TITLES = 64;
RememberedTitle g_remembered[F06_REMEMBERED_TITLES];

}  // namespace

// The ID goes in as the base ID and comes back moved. Passing the returned value in again would
// look up a different ID, so callers must start from the base each time.
void F06_CatalogueTitle(int32_t* vectorId, int32_t layer, int32_t corner, char* title, int32_t* outputType)
{
    // Unsigned arithmetic lets negative layers wrap without giving a negative slot: 7020 at layer
    // -2, corner 0 lands in slot 6.
    const uint32_t slot =
        (static_cast<uint32_t>(*vectorId) * 31u + static_cast<uint32_t>(layer) * 7u + static_cast<uint32_t>(corner)) %
        F06_REMEMBERED_TITLES;
    RememberedTitle& r = g_remembered[slot];
    // The full key is compared, since different requests can share a slot; a clash only composes
    // the title again and replaces the older one.
    if (!r.used || r.vectorId != *vectorId || r.layer != layer || r.corner != corner) {
        r.used = true;
        r.vectorId = *vectorId;
        r.layer = layer;
        r.corner = corner;
        // Composing moves the ID in place, so it works on movedId and leaves vectorId as the base
        // ID that later lookups compare with.
        r.movedId = *vectorId;
        ComposeTitle(&r.movedId, layer, corner, r.title, &r.outputType);
    }
    *vectorId = r.movedId;
    *outputType = r.outputType;
    std::memcpy(title, r.title, std::strlen(r.title) + 1);
}

// Either output pointer may be null. With no current set neither output is written, and a real
// table never writes second, so callers must give both a starting value.
void F06_CreateVector(int32_t* first, int32_t* second, int32_t vectorId, int32_t layer, int32_t corner)
{
    const F06ReaderState* s = F06_State();
    char title[F06_TITLE_CHARS];
    int32_t type = 0;
    int32_t id = vectorId;
    F06_CatalogueTitle(&id, layer, corner, title, &type);
    if (s->currentSetId <= 0) return;  // never into a set that does not exist
    if (!s->complex) {
        if (first != nullptr) *first = Out_FindOrCreateVector(s->currentSetId, id, type, title);
        return;
    }
    // The two forms of a complex pair use separate ID ranges, so they cannot collide in one set.
    // ID 2 yields 2 and 1000002 with magnitudePhase set, otherwise 2000002 and 3000002. Both
    // halves share title and type; only the ID tells them apart.
    const int32_t a = s->magnitudePhase ? id : id + 2000000;
    const int32_t b = s->magnitudePhase ? id + 1000000 : id + 3000000;
    if (first != nullptr) *first = Out_FindOrCreateVector(s->currentSetId, a, type, title);
    if (second != nullptr) *second = Out_FindOrCreateVector(s->currentSetId, b, type, title);
}
