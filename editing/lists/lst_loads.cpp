// The load listing: the kind table, the scan of a load set for the chosen kinds, and the line
// writers of every kind, of temperatures, body loads and analysis options.
#include "editing/lists/lst_loads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "editing/delete/del_commands.h"
#include "core/group_codes.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_materials.h"
#include "editing/edit_hooks.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"

namespace {

constexpr int32_t HDR_F = 26740, HDR_D = 26741, HDR_V = 26742, HDR_TEMP = 26743, HDR_NODAL_FLUX = 26744,
                  HDR_HEAT_GEN = 26745, HDR_PLAIN = 26746, HDR_DISTRIBUTED = 26747, HDR_PRESSURE = 26748,
                  HDR_ELEM_FLUX = 26749, HDR_CONVECTION = 26750, HDR_RADIATION = 26751;
constexpr int32_t REF_WIDE = 40, REF_NARROW = 12;
// The options that carry a present flag: all but body loads, analysis options and temperatures.
constexpr uint32_t FLAGGED_OPTIONS = 0x7FFFFF & ~(0x1u | 0x8u | 0x1000u | 0x2000u);
constexpr const char* FUNCTIONS_LINE = "                                           %-12s  %-12s %-12s";

struct KindInfo {
    int32_t kind, title, header, entityType;
};
// Kinds on nodes and elements; points, curves and surfaces map onto them below.
constexpr KindInfo kBaseKinds[] = {
    {1, 20397, HDR_F, DBT_NODE},
    {2, 21928, HDR_F, DBT_NODE},
    {3, 20398, HDR_D, DBT_NODE},
    {4, 21929, HDR_D, DBT_NODE},
    {5, 21617, HDR_D, DBT_NODE},
    {6, 21931, HDR_D, DBT_NODE},
    {7, 20399, HDR_D, DBT_NODE},
    {8, 21930, HDR_D, DBT_NODE},
    {9, 20400, HDR_TEMP, DBT_NODE},
    {10, 21275, HDR_NODAL_FLUX, DBT_NODE},
    {11, 21273, HDR_HEAT_GEN, DBT_NODE},
    {12, 21643, 0, DBT_NODE},
    {13, 22694, HDR_V, DBT_NODE},
    {14, 22695, HDR_V, DBT_NODE},
    {15, 22696, HDR_V, DBT_NODE},
    {16, 22697, HDR_V, DBT_NODE},
    {17, 22698, HDR_V, DBT_NODE},
    {18, 22699, HDR_PLAIN, DBT_NODE},
    {19, 22700, HDR_PLAIN, DBT_NODE},
    {20, 22701, HDR_PLAIN, DBT_NODE},
    {21, 22702, HDR_V, DBT_NODE},
    {22, 22703, HDR_V, DBT_NODE},
    {41, 21447, HDR_DISTRIBUTED, DBT_ELEMENT},
    {42, 20401, HDR_PRESSURE, DBT_ELEMENT},
    {43, 20402, HDR_TEMP, DBT_ELEMENT},
    {44, 21279, HDR_ELEM_FLUX, DBT_ELEMENT},
    {45, 21281, HDR_CONVECTION, DBT_ELEMENT},
    {46, 21283, HDR_RADIATION, DBT_ELEMENT},
    {47, 21277, HDR_HEAT_GEN, DBT_ELEMENT},
};

const KindInfo* BaseKind(int32_t kind)
{
    for (const KindInfo& k : kBaseKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// A curve kind (121-153) as the base kind whose title and header it shares, with its own title
// where it has one (surface: the per-area titles).
bool CurveKindInfo(int32_t curveKind, bool surface, int32_t* title, int32_t* header)
{
    int32_t base;
    int32_t own = 0;
    switch (curveKind) {
    case 121: base = 1; break;
    case 122:
        base = 1;
        own = surface ? 21938 : 21932;
        break;
    case 123:
        base = 1;
        own = 21933;
        break;
    case 124:
        base = 1;
        own = 21928;
        break;
    case 125:
        base = 1;
        own = surface ? 21939 : 21934;
        break;
    case 126:
        base = 1;
        own = 21935;
        break;
    case 134: base = 10; break;
    case 135:
        base = 10;
        own = surface ? 21940 : 21936;
        break;
    case 136:
        base = 10;
        own = 21937;
        break;
    case 137: base = 11; break;
    default:
        if (curveKind >= 127 && curveKind <= 133) base = curveKind - 124;
        else if (curveKind >= 138 && curveKind <= 143) base = curveKind - 96;
        else if (curveKind >= 144 && curveKind <= 153) base = curveKind - 131;
        else return false;
        break;
    }
    const KindInfo* k = BaseKind(base);
    *title = own != 0 ? own : k->title;
    *header = k->header;
    return true;
}

// The load-type options in the order the listing visits them, with their kinds per entity kind
// ({0, 0}: none; temperature options list the temperature records for nodes and elements).
struct KindRun {
    int32_t first, last;
};
struct LoadOption {
    uint32_t bit;
    bool temperature;
    KindRun onMesh, onPoints, onCurves, onSurfaces;
};
constexpr LoadOption kOptions[] = {
    {0x10, false, {1, 2}, {81, 82}, {121, 126}, {161, 166}},
    {0x20, false, {3, 4}, {83, 84}, {127, 128}, {167, 168}},
    {0x800, false, {5, 6}, {85, 86}, {129, 130}, {169, 170}},
    {0x40, false, {7, 8}, {87, 88}, {131, 132}, {171, 172}},
    {0x1000, true, {9, 9}, {89, 89}, {133, 133}, {173, 173}},
    {0x2, false, {11, 11}, {91, 91}, {137, 137}, {177, 177}},
    {0x4, false, {10, 10}, {90, 90}, {134, 136}, {174, 176}},
    {0x10000, false, {12, 12}, {0, 0}, {0, 0}, {0, 0}},
    {0x80, false, {41, 41}, {0, 0}, {0, 0}, {0, 0}},
    {0x100, false, {42, 42}, {0, 0}, {138, 138}, {178, 178}},
    {0x2000, true, {43, 43}, {0, 0}, {139, 139}, {179, 179}},
    {0x200, false, {47, 47}, {0, 0}, {143, 143}, {183, 183}},
    {0x400, false, {44, 44}, {0, 0}, {140, 140}, {180, 180}},
    {0x4000, false, {45, 45}, {0, 0}, {141, 141}, {181, 181}},
    {0x8000, false, {46, 46}, {0, 0}, {142, 142}, {182, 182}},
    {0x20000, false, {13, 14}, {92, 93}, {144, 145}, {184, 185}},
    {0x40000, false, {15, 18}, {94, 97}, {146, 149}, {186, 189}},
    {0x80000, false, {19, 19}, {98, 98}, {150, 150}, {190, 190}},
    {0x100000, false, {20, 20}, {99, 99}, {151, 151}, {191, 191}},
    {0x200000, false, {21, 21}, {100, 100}, {152, 152}, {192, 192}},
    {0x400000, false, {22, 22}, {101, 101}, {153, 153}, {193, 193}},
};

// The selection list of the entity kind a load kind lies on; 0 for an unknown kind.
int32_t SelectionListOfKind(int32_t kind)
{
    if (kind >= 1 && kind <= 22) return LST_LOAD_NODES;
    if (kind >= 41 && kind <= 47) return LST_LOAD_ELEMENTS;
    if (kind >= 81 && kind <= 101) return LST_LOAD_POINTS;
    if (kind >= 121 && kind <= 153) return LST_LOAD_CURVES;
    if (kind >= 161 && kind <= 193) return LST_LOAD_SURFACES;
    return 0;
}

bool ThermalMode() { return Edit_ThermalMode(); }

// A load or geometry load record of the set; a load record leaves the geometric part zero.
bool ReadLoad(int32_t type, int32_t set, int32_t id, GeometryLoadRecord* g)
{
    *g = GeometryLoadRecord{};
    int32_t key = id;
    if (type == DBT_GEOM_LOAD) return Db_ReadAs(type, key, g, set);
    return Db_ReadAs(type, key, &g->load, set);
}

// The stored record's numbered slots: function 0 to 7, flag 0 to 5, value 0 to 7.
int32_t Fn(const LoadRecord& r, int32_t i) { return i < 5 ? r.function[i] : r.function2[i - 5]; }
uint8_t Flag(const LoadRecord& r, int32_t i) { return i < 3 ? r.dir[i] : r.option[i - 3]; }
double Val(const LoadRecord& r, int32_t i) { return i < 5 ? r.value[i] : r.value2[i - 5]; }
const char* LoadReal(double v) { return Txt_FormatReal(v, 12, 6); }
const char* Ref(int32_t fn, int32_t width) { return Lst_FormatFunctionRef(fn, width); }

template <typename... Args> void LoadLine(const char* format, Args... args)
{
    Msg_PrintText(MSGF_NEWLINE, 0, format, args...);
}

void FunctionsLine(int32_t a, int32_t b, int32_t c)
{
    LoadLine(FUNCTIONS_LINE, Ref(a, REF_NARROW), Ref(b, REF_NARROW), Ref(c, REF_NARROW));
}

void PeriodicLine(double phase)
{
    Txt_ResetRing();
    LoadLine("        Periodic Load       Phase: %-12s", LoadReal(phase));
}

void ThermostatLines(const LoadRecord& r)
{
    const char* sensor = r.kind == LOAD_NODAL_HEAT_FLUX || r.kind == LOAD_NODAL_HEAT_GEN ||
                                 r.kind == LOAD_ELEM_HEAT_FLUX || r.kind == LOAD_ELEM_HEAT_GEN
                             ? "Node "
                             : "Point";
    const char* type;
    switch (Flag(r, 5)) {
    case 1: type = "On/Off      "; break;
    case 2: type = "Proportional"; break;
    case 4: type = "Steady State"; break;
    default: return;
    }
    Txt_ResetRing();
    LoadLine("Thermostat Load     Type: %s    Sensor %s  %ld", type, sensor, static_cast<long>(r.entity2));
    const char* factor = "       Min Factor %-12s        Max Factor %-12s";
    if (Flag(r, 5) == 1) {
        LoadLine("  %s Temperature %-12s  %4s Temperature %-12s", " On", LoadReal(Val(r, 1)), "Off",
                 LoadReal(Val(r, 2)));
        LoadLine(factor, LoadReal(Val(r, 3)), LoadReal(Val(r, 5)));
    } else if (Flag(r, 5) == 2) {
        LoadLine("  %s Temperature %-12s  %4s Temperature %-12s", "Min", LoadReal(Val(r, 1)), "Max",
                 LoadReal(Val(r, 2)));
    } else {
        LoadLine("  Set Temperature %-12s           Gain 1  %-12s    Gain 2  %-12s", LoadReal(Val(r, 2)),
                 LoadReal(Val(r, 6)), LoadReal(Val(r, 7)));
        Txt_ResetRing();
        LoadLine(factor, LoadReal(Val(r, 3)), LoadReal(Val(r, 5)));
    }
}

// The periodic or thermostat lines that heat flux and heat generation add in thermal mode.
void ThermalModeLines(const LoadRecord& r)
{
    if (!ThermalMode()) return;
    if (Flag(r, 4) != 0) PeriodicLine(Val(r, 4));
    else if (Flag(r, 5) != 0) ThermostatLines(r);
}

// Where a vector load's components are turned into its system: the node of a nodal load, the
// point, the start of a curve, the middle of a surface. False: the position is unknown.
bool LoadPosition(int32_t kind, int32_t entity, double at[3])
{
    if (kind >= 81 && kind <= 101) return Curve_ReadPoint(entity, at);
    if (kind >= 121 && kind <= 153) {
        CurveRecord c;
        BsplineRecord b;
        return Curve_ReadById(entity, &c, &b) && Curve_EvalPoint(&c, &b, 0.0, at);
    }
    if (kind >= 161 && kind <= 193) return Surf_EvalPoint(entity, true, 0.5, 0.5, at);
    return false;
}

void VectorLine(const LoadRecord& r)
{
    double v[3] = {Val(r, 0), Val(r, 1), Val(r, 2)};
    if (r.csys != 0) {
        if (r.kind <= 22) {
            Csys_NodeVectorFromGlobal(r.csys, r.entity, v);
        } else {
            double at[3] = {0.0, 0.0, 0.0};
            if (!LoadPosition(r.kind, r.entity, at)) at[0] = at[1] = at[2] = 0.0;
            Csys_VectorFromGlobal(r.csys, at, v);
        }
    }
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double& c : v)
        if (std::fabs(c) < 1e-8 * length) c = 0.0;
    Txt_ResetRing();
    const char* comp[3];
    for (int32_t i = 0; i < 3; ++i) comp[i] = Flag(r, i) != 0 ? Txt_FormatReal(v[i], 10, 7) : "";
    LoadLine(" %8ld %5u %8ld %8ld %10s %10s %10s %10s", static_cast<long>(r.entity), static_cast<unsigned>(r.color),
             static_cast<long>(r.layer), static_cast<long>(r.csys), comp[0], comp[1], comp[2],
             Txt_FormatReal(Val(r, 4), 10, 7));
    if (Fn(r, 0) != 0 || Fn(r, 4) != 0) FunctionsLine(Fn(r, 0), 0, Fn(r, 4));
}

void NonlinearForceLines(const LoadRecord& r)
{
    static const char* const kForms[] = {"Tabular Function", "Product of 2 Variables", "Positive Var to Power",
                                         "Negative Var to Power"};
    const char* form = r.relationship >= 1 && r.relationship <= 3 ? kForms[r.relationship] : kForms[0];
    auto variable = [](uint8_t f) { return f == 1 ? "Velocity" : "Displacement"; };
    LoadLine("    Node %-8ld  DOF %i Color %i  Layer %ld  Type: %s", static_cast<long>(r.entity), Flag(r, 0),
             static_cast<int>(r.color), static_cast<long>(r.layer), form);
    if (r.relationship == 1)
        LoadLine("    Function of:  %12s Node %-8ld DOF %i  %12s Node %-8ld DOF %i", variable(Flag(r, 3)),
                 static_cast<long>(r.entity2), Flag(r, 1), variable(Flag(r, 4)), static_cast<long>(r.entity3),
                 Flag(r, 2));
    else
        LoadLine("    Function of:  %12s Node %-8ld DOF %i", variable(Flag(r, 3)), static_cast<long>(r.entity2),
                 Flag(r, 1));
    Txt_ResetRing();
    LoadLine("    Scale : %12s   Power : %12s   Function: %s", LoadReal(Val(r, 0)), LoadReal(Val(r, 1)),
             Ref(Fn(r, 0), REF_WIDE));
    LoadLine("%s", "");
}

void ValueLine(const LoadRecord& r, double value, const char* function)
{
    Txt_ResetRing();
    LoadLine(" %8ld %5u %8ld             %-12s %s", static_cast<long>(r.entity), static_cast<unsigned>(r.color),
             static_cast<long>(r.layer), LoadReal(value), function);
}

void HeatFluxLines(const LoadRecord& r)
{
    Txt_ResetRing();
    LoadLine(" %8ld %5u %8ld %8ld          %-12s", static_cast<long>(r.entity), static_cast<unsigned>(r.color),
             static_cast<long>(r.layer), static_cast<long>(Flag(r, 0)), LoadReal(Val(r, 0)));
    if (Fn(r, 0) != 0) FunctionsLine(Fn(r, 0), 0, 0);
    if (Flag(r, 3) != 0) {
        Txt_ResetRing();
        if (Fn(r, 5) != 0)
            LoadLine("        Functions    X=%-12s Y=%-12s Z=%-12s", Ref(Fn(r, 5), REF_NARROW),
                     Ref(Fn(r, 6), REF_NARROW), Ref(Fn(r, 7), REF_NARROW));
        else
            LoadLine("        Directions   X=%-12s Y=%-12s Z=%-12s", LoadReal(Val(r, 5)), LoadReal(Val(r, 6)),
                     LoadReal(Val(r, 7)));
        Txt_ResetRing();
        LoadLine("        Absorptivity = %-12s %12s Temp = %-12s", LoadReal(Val(r, 1)), Ref(Fn(r, 1), REF_NARROW),
                 LoadReal(Val(r, 2)));
    }
    ThermalModeLines(r);
}

void ConvectionLines(const LoadRecord& r)
{
    const long id = r.entity, layer = r.layer, face = Flag(r, 0);
    const unsigned color = r.color;
    Txt_ResetRing();
    bool functions = true;
    if (Flag(r, 3) != 0) {
        LoadLine(" %8ld %5u %8ld %8ld FlowRate %-12s  %-12s", id, color, layer, face, LoadReal(Val(r, 0)),
                 LoadReal(Val(r, 2)));
        Txt_ResetRing();
        LoadLine("                     Flow Diameter = %-12s   Flow Area Factor = %-12s", LoadReal(Val(r, 1)),
                 LoadReal(Val(r, 3)));
        if (Flag(r, 4) & 1) LoadLine("%s", "                     Advection Disabled");
        else if (Flag(r, 5) & 1) LoadLine("%s", "                     Convection Disabled");
    } else if (ThermalMode() && (Flag(r, 5) & 2)) {
        LoadLine(" %8ld %5u %8ld %8ld     Material %ld", id, color, layer, face, static_cast<long>(r.entity2));
        functions = false;
    } else {
        LoadLine(" %8ld %5u %8ld %8ld     Film %-12s  %-12s", id, color, layer, face, LoadReal(Val(r, 0)),
                 LoadReal(Val(r, 2)));
    }
    if (functions && (Fn(r, 0) != 0 || Fn(r, 2) != 0)) FunctionsLine(Fn(r, 0), Fn(r, 2), 0);
    if (ThermalMode() && Flag(r, 4) != 0) PeriodicLine(Val(r, 4));
}

void RadiationLines(const LoadRecord& r)
{
    const long id = r.entity, layer = r.layer, face = Flag(r, 0);
    const unsigned color = r.color;
    const bool thermalMaterial = ThermalMode() && Flag(r, 5) != 0;
    const bool enclosure = Flag(r, 3) != 0;
    Txt_ResetRing();
    if (thermalMaterial)
        LoadLine(" %8ld %5u %8ld %8ld     Material %-8ld %-12s %-12s", id, color, layer, face,
                 static_cast<long>(r.entity2), LoadReal(Val(r, 3)), LoadReal(Val(r, 2)));
    else
        LoadLine(" %8ld %5u %8ld %8ld          %-12s  %-12s %-12s", id, color, layer, face, LoadReal(Val(r, 0)),
                 enclosure ? "" : LoadReal(Val(r, 3)), enclosure ? "" : LoadReal(Val(r, 2)));
    Txt_ResetRing();
    if (enclosure) {
        if (Fn(r, 0) != 0 && !thermalMaterial) FunctionsLine(Fn(r, 0), 0, 0);
        if (ThermalMode()) {
            Txt_ResetRing();
            LoadLine("                      Absorptivity = %-12s %s", LoadReal(Val(r, 1)), Ref(Fn(r, 1), REF_NARROW));
            if (Flag(r, 4) & 2) PeriodicLine(Val(r, 4));
            LoadLine("%s", "        Solve for Radiation View Factors");
        } else {
            if (Flag(r, 4) & 1) LoadLine("%s", "        Enclosure    Can Shade");
            if (Flag(r, 5) & 1) LoadLine("%s", "        Enclosure    Can Be Shaded");
            if (((Flag(r, 4) | Flag(r, 5)) & 1) == 0) LoadLine("%s", "        Enclosure    No Shading");
        }
        return;
    }
    if (Fn(r, 0) != 0) FunctionsLine(Fn(r, 0), Fn(r, 3), Fn(r, 2));
    Txt_ResetRing();
    LoadLine("                      Absorptivity = %-12s %s", LoadReal(Val(r, 1)), Ref(Fn(r, 1), REF_NARROW));
}

void PressureLines(const LoadRecord& r, bool varying)
{
    Txt_ResetRing();
    LoadLine(" %8ld %5u %8ld %8ld          %-12s            %-12s", static_cast<long>(r.entity),
             static_cast<unsigned>(r.color), static_cast<long>(r.layer), static_cast<long>(Flag(r, 0)),
             LoadReal(Val(r, 0)), LoadReal(Val(r, 4)));
    if (varying && Flag(r, 3) != 0)
        for (int32_t i = 1; i <= 3; ++i) {
            Txt_ResetRing();
            LoadLine("                                           %-12s", LoadReal(Val(r, i)));
        }
    if (Fn(r, 0) != 0) FunctionsLine(Fn(r, 0), 0, 0);
}

void DistributedLines(const LoadRecord& r)
{
    static const char* const kDirections[] = {"Element X", "Element X", "Element Y", "Element Z",
                                              "Global X",  "Global Y",  "Global Z"};
    const uint8_t d = Flag(r, 0);
    Txt_ResetRing();
    LoadLine(" %8ld %5u %8ld  %-12s    %-12s %-12s %-12s", static_cast<long>(r.entity), static_cast<unsigned>(r.color),
             static_cast<long>(r.layer), d <= 6 ? kDirections[d] : kDirections[0], LoadReal(Val(r, 0)),
             LoadReal(Val(r, 1)), LoadReal(Val(r, 4)));
    if (Fn(r, 0) != 0) FunctionsLine(Fn(r, 0), 0, 0);
}

bool In(int32_t kind, std::initializer_list<int32_t> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

void KindLines(const LoadRecord& r)
{
    const int32_t k = r.kind;
    const long id = r.entity;
    if (In(k, {10, 90, 134, 135, 136, 174, 175, 176, 11, 47, 91, 137, 143, 177, 183})) {
        ValueLine(r, Val(r, 0), Ref(Fn(r, 0), REF_WIDE));
        ThermalModeLines(r);
    } else if (k == 12) {
        NonlinearForceLines(r);
    } else if (In(k, {13, 14, 15, 92, 93, 94, 144, 145, 146, 184, 185, 186})) {
        ValueLine(r, Val(r, 0), Ref(Fn(r, 0), REF_WIDE));
    } else if (In(k, {16, 17, 21, 95, 96, 100, 147, 148, 152, 187, 188, 192})) {
        ValueLine(r, Val(r, 0), "");
    } else if (In(k, {18, 19, 20, 97, 98, 99, 149, 150, 151, 189, 190, 191})) {
        LoadLine(" %8ld %5u %8ld", id, static_cast<unsigned>(r.color), static_cast<long>(r.layer));
    } else if (In(k, {22, 101, 153, 193})) {
        const uint8_t axis = Flag(r, 4);
        LoadLine(" %8ld %5u %8ld             %-12s %s", id, static_cast<unsigned>(r.color), static_cast<long>(r.layer),
                 Flag(r, 3) != 0 ? "Master" : "Slave",
                 axis == 0   ? "X"
                 : axis == 1 ? "Y"
                             : "Z");
    } else if (k == 41) {
        DistributedLines(r);
    } else if (k == 42) {
        PressureLines(r, true);
    } else if (k == 138 || k == 178) {
        PressureLines(r, false);
    } else if (In(k, {44, 140, 180})) {
        HeatFluxLines(r);
    } else if (In(k, {45, 141, 181})) {
        ConvectionLines(r);
    } else if (In(k, {46, 142, 182})) {
        RadiationLines(r);
    } else if (In(k, {89, 133, 139, 173, 179})) {
        ValueLine(r, Val(r, 2), Ref(Fn(r, 2), REF_WIDE));
        if (ThermalMode() && Flag(r, 4) != 0) PeriodicLine(Val(r, 4));
    } else {
        VectorLine(r);
    }
}

// Direction and variation of a load on geometry. The equation field need not end in a NUL.
void GeometryExtras(const GeometryLoadRecord& g)
{
    char ref[16] = "";
    if (g.dirMethod != 0) {
        static const char* const kModes[] = {"Vector", "Vector", "Along Curve", "Normal To Plane", "Normal To Surface"};
        if (g.dirEntity != 0) std::snprintf(ref, sizeof ref, "%ld", static_cast<long>(g.dirEntity));
        LoadLine("          Direction: %s %s", g.dirMethod >= 1 && g.dirMethod <= 4 ? kModes[g.dirMethod] : kModes[0],
                 ref);
        if (g.dirMethod == 1 || g.dirMethod == 3) {
            Txt_ResetRing();
            LoadLine("              X = %-12s  Y = %-12s  Z = %-12s", LoadReal(g.dirVector[0]),
                     LoadReal(g.dirVector[1]), LoadReal(g.dirVector[2]));
        }
    }
    if (g.multMethod == 0) return;
    ref[0] = '\0';
    if (g.multFunction != 0) std::snprintf(ref, sizeof ref, "%ld", static_cast<long>(g.multFunction));
    const char* mode = g.multMethod == 2 ? "Function" : g.multMethod == 3 ? "Interpolation" : "Equation";
    LoadLine("          Multiply By: %s %s", mode, ref);
    if (g.multMethod == 1) {
        const size_t n = strnlen(g.equation, sizeof g.equation);
        const std::string eq(g.equation, n);
        if (n > 139) {
            LoadLine("              %s", eq.substr(0, 100).c_str());
            LoadLine("              %s", eq.substr(100).c_str());
        } else {
            LoadLine("              %s", eq.c_str());
        }
    } else if (g.multMethod == 3) {
        const int32_t points = g.load.kind >= 121 && g.load.kind <= 143 ? 2 : 4;
        for (int32_t i = 0; i < points; ++i) {
            Txt_ResetRing();
            LoadLine("              X = %-12s  Y = %-12s  Z = %-12s  VAL = %-12s", LoadReal(g.corner[i][0]),
                     LoadReal(g.corner[i][1]), LoadReal(g.corner[i][2]), LoadReal(g.cornerValue[i]));
        }
    }
}

void PageHeaderCallback(int32_t set, int32_t kind) { Lst_LoadPageHeader(set, kind); }

}  // namespace

bool Lst_LoadKindInfo(int32_t kind, int32_t* titleMsg, int32_t* headerMsg, int32_t* entityType)
{
    int32_t title = 0, header = 0, type = 0;
    if (const KindInfo* k = (kind <= 47 ? BaseKind(kind) : nullptr)) {
        title = k->title;
        header = k->header;
        type = k->entityType;
    } else if (kind >= 81 && kind <= 101) {
        const KindInfo* base = BaseKind(kind <= 91 ? kind - 80 : kind - 79);
        title = base->title;
        header = base->header;
        type = DBT_POINT;
    } else if (kind >= 121 && kind <= 153) {
        if (!CurveKindInfo(kind, false, &title, &header)) return false;
        type = DBT_CURVE;
    } else if (kind >= 161 && kind <= 193) {
        if (!CurveKindInfo(kind - 40, true, &title, &header)) return false;
        type = DBT_SURFACE;
    } else {
        return false;
    }
    *titleMsg = title;
    *headerMsg = header;
    *entityType = type;
    return true;
}

void Lst_LoadPageHeader(int32_t set, int32_t kind)
{
    LoadSetRecord s;
    if (Db_Read(set, &s, 1)) Lst_PrintEntityHeader(DBT_LOAD_SET, set, s.title, static_cast<int32_t>(sizeof s.title));
    int32_t title, header, type;
    if (!Lst_LoadKindInfo(kind, &title, &header, &type)) return;
    char text[80] = "";
    Msg_LoadString(title, text, sizeof text);
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s (on %s)", text, EntityType_Name(type));
    if (header != 0) {
        Msg_LoadString(header, text, sizeof text);
        Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", text);
    }
}

bool Lst_ScanLoadKinds(int32_t set, uint32_t options, uint32_t* present)
{
    for (int32_t list = LST_LOAD_NODES; list <= LST_LOAD_SURFACES; ++list)
        Db_DeleteSet(DBT_ID_BITS, list + LST_LOAD_FOUND_OFFSET);
    GeometryLoadRecord g;
    for (int32_t type : {DBT_LOAD, DBT_GEOM_LOAD}) {
        for (int32_t id : Db_Ids(type, set)) {
            if (!ReadLoad(type, set, id, &g)) continue;
            const uint32_t bit = Del_LoadKindBit(g.load.kind) & FLAGGED_OPTIONS;
            if (bit != 0) {
                if ((options & bit) == 0) continue;
                *present |= bit;
            }
            const int32_t list = SelectionListOfKind(g.load.kind);
            if (list == 0 || !IdList_Contains(DBT_ID_BITS, list, g.load.entity)) continue;
            if (!IdList_Add(DBT_ID_BITS, list + LST_LOAD_FOUND_OFFSET, g.load.entity)) return false;
        }
    }
    return true;
}

bool Lst_LoadKindLines(int32_t recordType, int32_t kind, int32_t set, int32_t foundList)
{
    // Sorted by the loaded entity as an integer; loads on one entity keep their record order.
    std::vector<std::pair<int32_t, int32_t>> entries;
    GeometryLoadRecord g;
    for (int32_t id : Db_Ids(recordType, set)) {
        if (!ReadLoad(recordType, set, id, &g)) continue;
        if (g.load.kind == kind && IdList_Contains(DBT_ID_BITS, foundList, g.load.entity))
            entries.emplace_back(g.load.entity, id);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& e : entries) {
        if (List_CheckAbort()) return false;
        if (!ReadLoad(recordType, set, e.second, &g)) continue;
        KindLines(g.load);
        if (recordType == DBT_GEOM_LOAD) GeometryExtras(g);
    }
    return true;
}

bool Lst_LoadKind(int32_t recordType, int32_t kind, int32_t foundList, int32_t set)
{
    GeometryLoadRecord g;
    bool any = false;
    for (int32_t id = Db_NextId(0, recordType, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1); !any && !Id_IsNone(id);
         id = Db_NextId(0, recordType, DB_SEEK_NEXT, set, id, 1))
        any = ReadLoad(recordType, set, id, &g) && g.load.kind == kind &&
              IdList_Contains(DBT_ID_BITS, foundList, g.load.entity);
    if (!any) return true;
    if (!List_PageCheck(PageHeaderCallback, 4, set, kind)) return false;
    if (!Lst_LoadKindLines(recordType, kind, set, foundList)) return false;
    return !List_PollAbort();
}

void Lst_TemperatureLine(int32_t kind, int32_t set, int32_t id)
{
    TemperatureRecord t;
    int32_t key = id;
    if (!Db_ReadAs(kind == 9 ? DBT_NODAL_TEMP : DBT_ELEM_TEMP, key, &t, set)) return;
    Txt_ResetRing();
    LoadLine(" %8ld %5u %8ld             %-12s %s", static_cast<long>(id), static_cast<unsigned>(t.color),
             static_cast<long>(t.layer), LoadReal(t.temperature), Ref(t.function, REF_WIDE));
    if (ThermalMode() && t.phase > -1e-15) PeriodicLine(t.phase);
}

bool Lst_TemperatureLoads(int32_t recordType, int32_t kind, int32_t list, int32_t set)
{
    bool any = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !any && !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, list, id))
        any = Db_RecordExists(recordType, set, id);
    if (!any) return true;
    if (!List_PageCheck(PageHeaderCallback, 4, set, kind)) return false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        if (List_CheckAbort()) return false;
        Lst_TemperatureLine(kind, set, id);
        if (List_PollAbort()) return false;
    }
    return true;
}

void Lst_BodyLoads(int32_t set)
{
    LoadSetRecord s;
    if (!Db_Read(set, &s, 1)) return;
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", "Body Loads");
    LoadLine("%s", "");
    auto xyz = [](const char* format, const double* v) {
        Txt_ResetRing();
        LoadLine(format, LoadReal(v[0]), LoadReal(v[1]), LoadReal(v[2]));
    };
    if (s.accelBodyLoad != 0) {
        xyz(" Acceleration - Translational  X %-12s   Y %-12s   Z %-12s", s.accel);
        xyz(" Acceleration - Rotational     X %-12s   Y %-12s   Z %-12s", s.rotAccel);
    }
    if (s.velocityBodyLoad != 0) xyz(" Velocity     - Rotational     X %-12s   Y %-12s   Z %-12s", s.rotVelocity);
    if (s.accelBodyLoad != 0 || s.velocityBodyLoad != 0)
        xyz(" Origin       - for Rotations  X %-12s   Y %-12s   Z %-12s", s.rotCenter);
    auto real = [](const char* format, double v) {
        Txt_ResetRing();
        LoadLine(format, LoadReal(v));
    };
    auto flag = [](const char* format, uint8_t v) { LoadLine(format, static_cast<int>(v)); };
    auto fluid = [](const char* format, double v, int32_t fn) {
        FunctionRecord f;
        int32_t key = fn;
        char title[sizeof f.title + 1] = "None";
        if (fn != 0 && Db_Read(key, &f, 1)) {
            std::memcpy(title, f.title, sizeof f.title);  // a title may fill its field
            title[sizeof f.title] = '\0';
            if (title[0] == '\0') Msg_LoadString(MSG_UNTITLED, title, sizeof title);
        }
        Txt_ResetRing();
        LoadLine(format, LoadReal(v), static_cast<long>(fn), title);
    };
    if (s.thermalBodyLoad != 0) real(" Default Temperature             %-12s", s.defaultTemperature);
    real(" Offset From Absolute Zero        %-12s", s.absoluteOffset);
    real(" Stefan-Boltzmann Constant        %-12s", s.stefanBoltzmann);
    flag(" Alternate Form Free Convection   %-12i", s.freeConvAlternate);
    real(" Free Convection Exponent         %-12s", s.freeConvExponent);
    flag(" Alternate Form Forced Convection %-12i", s.forcedConvAlternate);
    flag(" Exclude Convective Energy Flow   %-12i", s.forcedConvExclude);
    fluid(" Fluid Conductivity               %-12s   %8ld - %s", s.fluidConductivity, s.conductivityFunction);
    fluid(" Fluid Specific Heat              %-12s   %8ld - %s", s.fluidSpecificHeat, s.specificHeatFunction);
    fluid(" Fluid Viscosity                  %-12s   %8ld - %s", s.fluidViscosity, s.viscosityFunction);
    real(" Fluid Density                    %-12s", s.fluidDensity);
    real(" Constant Coefficient             %-12s", s.forcedConvCoefficient);
    real(" Reynolds Number Exponent         %-12s", s.forcedConvReynolds);
    real(" Prandtl Exponent (into fluid)    %-12s", s.forcedConvPrandtlIn);
    real(" Prandtl Exponent (out of fluid)  %-12s", s.forcedConvPrandtlOut);
}

void Lst_AnalysisOptions(int32_t set)
{
    LoadSetRecord s;
    if (!Db_Read(set, &s, 1)) return;
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", "Nonlinear Analysis Options");
    LoadLine("%s", "");
    const auto L = [](int32_t v) { return static_cast<long>(v); };
    const auto I = [](uint8_t v) { return static_cast<int>(v); };
    if (s.nlSolutionType != 0) {
        Txt_ResetRing();
        LoadLine(" Increments or Time Steps    %-12ld  Time Increment             %-12s", L(s.nlIncrements),
                 LoadReal(s.nlTimeIncrement));
        LoadLine(" Max Iterations / Step       %-12ld", L(s.nlMaxIterations));
        LoadLine(" Displacement Convergence  %c %-12s", s.nlUseDispTol ? 'Y' : 'N', LoadReal(s.nlDispTol));
        LoadLine(" Load Convergence          %c %-12s", s.nlUseLoadTol ? 'Y' : 'N', LoadReal(s.nlLoadTol));
        LoadLine(" Work Convergence          %c %-12s", s.nlUseWorkTol ? 'Y' : 'N', LoadReal(s.nlWorkTol));
        LoadLine(" Stiffness Update Method     %-12ld  Iterations Before Update   %-12ld", L(s.nlStiffnessMethod),
                 L(s.nlStiffnessIterations));
        LoadLine(" Intermediate Output Control %-12ld  Output Every Nth Step      %-12ld", L(s.nlIntermediateOutput),
                 L(s.nlOutputEvery));
        LoadLine(" Arc-Length Method           %-12ld  Solution Override          %-12ld", L(s.nlArcLengthOn),
                 L(s.nlStrategy));
        LoadLine(" Line Search                 %-12i  Quasi-Newton               %-12i", I(s.nlLineSearchOff),
                 I(s.nlQuasiNewtonOff));
        LoadLine(" Bisection                   %-12i", I(s.nlBisectionOff));
        Txt_ResetRing();
        LoadLine(" Arc-Length Constraint       %-12ld  Scale for Constraint Load  %-12s", L(s.arcConstraintType),
                 LoadReal(s.arcScale));
        LoadLine(" Min ArcLen Adjust Ratio     %-12s  Max ArcLen Adjust Ratio    %-12s", LoadReal(s.arcMinAdjust),
                 LoadReal(s.arcMaxAdjust));
        LoadLine(" Desired Iterations          %-12ld  Max Increments             %-12ld", L(s.arcDesiredIterations),
                 L(s.arcMaxIncrements));
        LoadLine(" Time Step Skip Factor       %-12ld  Steps for Dominant Period  %-12ld", L(s.nlSkipFactor),
                 L(s.nlDominantPeriodSteps));
        LoadLine(" Bounds to Maintain Step     %-12s  Min Stability Tolerance    %-12s", LoadReal(s.nlBounds),
                 LoadReal(s.nlMinStability));
        LoadLine(" Max Diverging Conditions    %-12ld  Quasi-Newton Vectors       %-12ld", L(s.nlMaxDiverging),
                 L(s.nlQuasiNewtonVectors));
        LoadLine(" Max Line Searches / Iter    %-12ld  Line Search Tolerance      %-12s", L(s.nlMaxLineSearches),
                 LoadReal(s.nlLineSearchTol));
        LoadLine(" Max Bisections / Increment  %-12ld  Max Rotation per Bisection %-12s", L(s.nlMaxBisections),
                 LoadReal(s.nlMaxRotation));
        LoadLine(" Stress Fraction Limit       %-12s  Max Adjusted vs Initial    %-12s", LoadReal(s.nlStressFraction),
                 LoadReal(s.nlMaxAdjusted));
    }
    if (s.dynFormulation == 0) return;
    const bool transient = s.dynKind == 1;
    const char* name = s.dynFormulation == 2 ? (transient ? "Modal Transient" : "Modal Frequency")
                                             : (transient ? "Direct Transient" : "Direct Frequency");
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "Dynamic Analysis Options - %s", name);
    LoadLine("%s", "");
    Txt_ResetRing();
    LoadLine(" Overall Structural Damping  %-12s  Random PSD Function        %-12ld", LoadReal(s.structuralDamping),
             L(s.psdFunction));
    LoadLine(" W3, for trans stiffnesss    %-12s  W4, for trans struct damp  %-12s", LoadReal(s.dampingW3),
             LoadReal(s.dampingW4));
    LoadLine(" Number of Modes             %-12ld  Solution Frequencies       %-12ld", L(s.modesCount),
             L(s.freqFunction));
    LoadLine(" Lowest Frequency            %-12s  Highest Frequency          %-12s", LoadReal(s.modesLowFreq),
             LoadReal(s.modesHighFreq));
    LoadLine(" Modal Damping Method        %-12ld  Modal Damping Table        %-12ld", static_cast<long>(s.modesOption),
             L(s.modalDampingFunction));
    LoadLine(" Mass Formulation Method     %-12ld  Dynamic Data Recovery      %-12ld",
             static_cast<long>(s.massFormulation), static_cast<long>(s.dataRecovery));
}

void Lst_ListLoads(uint32_t options)
{
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    const int32_t entityLists[] = {LST_LOAD_NODES, LST_LOAD_POINTS, LST_LOAD_CURVES, LST_LOAD_SURFACES};
    bool stop = false;
    for (int32_t set = IdList_Next(DBT_ID_BITS, LST_LOAD_SETS, -1); !stop && !Id_IsNone(set);
         set = IdList_Next(DBT_ID_BITS, LST_LOAD_SETS, set)) {
        if (List_CheckAbort()) break;
        uint32_t present = 0;
        if ((options & FLAGGED_OPTIONS) != 0 && !Lst_ScanLoadKinds(set, options, &present)) break;
        if (List_PollAbort()) break;
        if (options & 0x1) {
            List_PageCheck(PageHeaderCallback, 1, set, 0);
            Lst_BodyLoads(set);
        }
        if (options & 0x8) {
            List_PageCheck(PageHeaderCallback, 1, set, 0);
            Lst_AnalysisOptions(set);
        }
        for (const LoadOption& o : kOptions) {
            if (stop) break;
            if ((options & o.bit) == 0 || (!o.temperature && (present & o.bit) == 0)) continue;
            const KindRun runs[] = {o.onMesh, o.onPoints, o.onCurves, o.onSurfaces};
            for (int32_t r = 0; r < 4 && !stop; ++r) {
                if (o.temperature && r == 0) {
                    stop = o.bit == 0x1000 ? !Lst_TemperatureLoads(DBT_NODAL_TEMP, 9, LST_LOAD_NODES, set)
                                           : !Lst_TemperatureLoads(DBT_ELEM_TEMP, 43, LST_LOAD_ELEMENTS, set);
                    continue;
                }
                if (runs[r].first == 0) continue;
                const int32_t list = r == 0 && runs[r].first >= 41 ? LST_LOAD_ELEMENTS : entityLists[r];
                for (int32_t k = runs[r].first; k <= runs[r].last && !stop; ++k)
                    stop = !Lst_LoadKind(r == 0 ? DBT_LOAD : DBT_GEOM_LOAD, k, list + LST_LOAD_FOUND_OFFSET, set);
            }
        }
    }
    List_End();
}
