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
    {LOAD_FORCE, 20397, HDR_F, DBT_NODE},
    {LOAD_MOMENT, 21928, HDR_F, DBT_NODE},
    {LOAD_DISPLACEMENT, 20398, HDR_D, DBT_NODE},
    {LOAD_ROTATION, 21929, HDR_D, DBT_NODE},
    {LOAD_VELOCITY, 21617, HDR_D, DBT_NODE},
    {LOAD_ROT_VELOCITY, 21931, HDR_D, DBT_NODE},
    {LOAD_ACCELERATION, 20399, HDR_D, DBT_NODE},
    {LOAD_ROT_ACCELERATION, 21930, HDR_D, DBT_NODE},
    {LOAD_NODAL_TEMPERATURE, 20400, HDR_TEMP, DBT_NODE},
    {LOAD_NODAL_HEAT_FLUX, 21275, HDR_NODAL_FLUX, DBT_NODE},
    {LOAD_NODAL_HEAT_GEN, 21273, HDR_HEAT_GEN, DBT_NODE},
    {LOAD_NONLINEAR_FORCE, 21643, 0, DBT_NODE},
    {LOAD_FLUID_STATIC_PRESSURE, 22694, HDR_V, DBT_NODE},
    {LOAD_FLUID_TOTAL_PRESSURE, 22695, HDR_V, DBT_NODE},
    {LOAD_FLUID_SCALAR, 22696, HDR_V, DBT_NODE},
    {LOAD_FLUID_STEAM_QUALITY, 22697, HDR_V, DBT_NODE},
    {LOAD_FLUID_HUMIDITY, 22698, HDR_V, DBT_NODE},
    {LOAD_FLUID_HEIGHT, 22699, HDR_PLAIN, DBT_NODE},
    {LOAD_FLUID_UNKNOWN, 22700, HDR_PLAIN, DBT_NODE},
    {LOAD_FLUID_SLIP_WALL, 22701, HDR_PLAIN, DBT_NODE},
    {LOAD_FLUID_FAN_CURVE, 22702, HDR_V, DBT_NODE},
    {LOAD_FLUID_PERIODIC, 22703, HDR_V, DBT_NODE},
    {LOAD_DISTRIBUTED, 21447, HDR_DISTRIBUTED, DBT_ELEMENT},
    {LOAD_PRESSURE, 20401, HDR_PRESSURE, DBT_ELEMENT},
    {LOAD_ELEM_TEMPERATURE, 20402, HDR_TEMP, DBT_ELEMENT},
    {LOAD_ELEM_HEAT_FLUX, 21279, HDR_ELEM_FLUX, DBT_ELEMENT},
    {LOAD_CONVECTION, 21281, HDR_CONVECTION, DBT_ELEMENT},
    {LOAD_RADIATION, 21283, HDR_RADIATION, DBT_ELEMENT},
    {LOAD_ELEM_HEAT_GEN, 21277, HDR_HEAT_GEN, DBT_ELEMENT},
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
    case LOAD_CURVE_FORCE: base = LOAD_FORCE; break;
    case LOAD_CURVE_FORCE_PER_LENGTH:
        base = LOAD_FORCE;
        own = surface ? 21938 : 21932;
        break;
    case LOAD_CURVE_FORCE_PER_NODE:
        base = LOAD_FORCE;
        own = 21933;
        break;
    case LOAD_CURVE_MOMENT:
        base = LOAD_FORCE;
        own = 21928;
        break;
    case LOAD_CURVE_MOMENT_PER_LENGTH:
        base = LOAD_FORCE;
        own = surface ? 21939 : 21934;
        break;
    case LOAD_CURVE_MOMENT_PER_NODE:
        base = LOAD_FORCE;
        own = 21935;
        break;
    case LOAD_CURVE_HEAT_FLUX: base = LOAD_NODAL_HEAT_FLUX; break;
    case LOAD_CURVE_HEAT_FLUX_PER_LENGTH:
        base = LOAD_NODAL_HEAT_FLUX;
        own = surface ? 21940 : 21936;
        break;
    case LOAD_CURVE_HEAT_FLUX_PER_NODE:
        base = LOAD_NODAL_HEAT_FLUX;
        own = 21937;
        break;
    case LOAD_CURVE_HEAT_GEN: base = LOAD_NODAL_HEAT_GEN; break;
    default:
        if (curveKind >= LOAD_CURVE_DISPLACEMENT && curveKind <= LOAD_CURVE_TEMPERATURE)
            base = curveKind - LOAD_CURVE_DISPLACEMENT + LOAD_DISPLACEMENT;
        else if (curveKind >= LOAD_CURVE_PRESSURE && curveKind <= LOAD_CURVE_ELEM_HEAT_GEN)
            base = curveKind - LOAD_CURVE_PRESSURE + LOAD_PRESSURE;
        else if (curveKind >= LOAD_CURVE_FLUID_FIRST && curveKind <= LOAD_CURVE_FLUID_LAST)
            base = curveKind - LOAD_CURVE_FLUID_FIRST + LOAD_FLUID_FIRST;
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
    {0x10,
     false,
     {LOAD_FORCE, LOAD_MOMENT},
     {LOAD_POINT_FORCE, LOAD_POINT_MOMENT},
     {LOAD_CURVE_FORCE, LOAD_CURVE_MOMENT_PER_NODE},
     {LOAD_SURFACE_FORCE, LOAD_SURFACE_MOMENT_PER_NODE}},
    {0x20,
     false,
     {LOAD_DISPLACEMENT, LOAD_ROTATION},
     {LOAD_POINT_DISPLACEMENT, LOAD_POINT_ROTATION},
     {LOAD_CURVE_DISPLACEMENT, LOAD_CURVE_ROTATION},
     {LOAD_SURFACE_DISPLACEMENT, LOAD_SURFACE_ROTATION}},
    {0x800,
     false,
     {LOAD_VELOCITY, LOAD_ROT_VELOCITY},
     {LOAD_POINT_VELOCITY, LOAD_POINT_ROT_VELOCITY},
     {LOAD_CURVE_VELOCITY, LOAD_CURVE_ROT_VELOCITY},
     {LOAD_SURFACE_VELOCITY, LOAD_SURFACE_ROT_VELOCITY}},
    {0x40,
     false,
     {LOAD_ACCELERATION, LOAD_ROT_ACCELERATION},
     {LOAD_POINT_ACCELERATION, LOAD_POINT_ROT_ACCELERATION},
     {LOAD_CURVE_ACCELERATION, LOAD_CURVE_ROT_ACCELERATION},
     {LOAD_SURFACE_ACCELERATION, LOAD_SURFACE_ROT_ACCELERATION}},
    {0x1000,
     true,
     {LOAD_NODAL_TEMPERATURE, LOAD_NODAL_TEMPERATURE},
     {LOAD_POINT_TEMPERATURE, LOAD_POINT_TEMPERATURE},
     {LOAD_CURVE_TEMPERATURE, LOAD_CURVE_TEMPERATURE},
     {LOAD_SURFACE_TEMPERATURE, LOAD_SURFACE_TEMPERATURE}},
    {0x2,
     false,
     {LOAD_NODAL_HEAT_GEN, LOAD_NODAL_HEAT_GEN},
     {LOAD_POINT_HEAT_GEN, LOAD_POINT_HEAT_GEN},
     {LOAD_CURVE_HEAT_GEN, LOAD_CURVE_HEAT_GEN},
     {LOAD_SURFACE_HEAT_GEN, LOAD_SURFACE_HEAT_GEN}},
    {0x4,
     false,
     {LOAD_NODAL_HEAT_FLUX, LOAD_NODAL_HEAT_FLUX},
     {LOAD_POINT_HEAT_FLUX, LOAD_POINT_HEAT_FLUX},
     {LOAD_CURVE_HEAT_FLUX, LOAD_CURVE_HEAT_FLUX_PER_NODE},
     {LOAD_SURFACE_HEAT_FLUX, LOAD_SURFACE_HEAT_FLUX_PER_NODE}},
    {0x10000, false, {LOAD_NONLINEAR_FORCE, LOAD_NONLINEAR_FORCE}, {0, 0}, {0, 0}, {0, 0}},
    {0x80, false, {LOAD_DISTRIBUTED, LOAD_DISTRIBUTED}, {0, 0}, {0, 0}, {0, 0}},
    {0x100,
     false,
     {LOAD_PRESSURE, LOAD_PRESSURE},
     {0, 0},
     {LOAD_CURVE_PRESSURE, LOAD_CURVE_PRESSURE},
     {LOAD_SURFACE_PRESSURE, LOAD_SURFACE_PRESSURE}},
    {0x2000,
     true,
     {LOAD_ELEM_TEMPERATURE, LOAD_ELEM_TEMPERATURE},
     {0, 0},
     {LOAD_CURVE_ELEM_TEMPERATURE, LOAD_CURVE_ELEM_TEMPERATURE},
     {LOAD_SURFACE_ELEM_TEMPERATURE, LOAD_SURFACE_ELEM_TEMPERATURE}},
    {0x200,
     false,
     {LOAD_ELEM_HEAT_GEN, LOAD_ELEM_HEAT_GEN},
     {0, 0},
     {LOAD_CURVE_ELEM_HEAT_GEN, LOAD_CURVE_ELEM_HEAT_GEN},
     {LOAD_SURFACE_ELEM_HEAT_GEN, LOAD_SURFACE_ELEM_HEAT_GEN}},
    {0x400,
     false,
     {LOAD_ELEM_HEAT_FLUX, LOAD_ELEM_HEAT_FLUX},
     {0, 0},
     {LOAD_CURVE_ELEM_HEAT_FLUX, LOAD_CURVE_ELEM_HEAT_FLUX},
     {LOAD_SURFACE_ELEM_HEAT_FLUX, LOAD_SURFACE_ELEM_HEAT_FLUX}},
    {0x4000,
     false,
     {LOAD_CONVECTION, LOAD_CONVECTION},
     {0, 0},
     {LOAD_CURVE_CONVECTION, LOAD_CURVE_CONVECTION},
     {LOAD_SURFACE_CONVECTION, LOAD_SURFACE_CONVECTION}},
    {0x8000,
     false,
     {LOAD_RADIATION, LOAD_RADIATION},
     {0, 0},
     {LOAD_CURVE_RADIATION, LOAD_CURVE_RADIATION},
     {LOAD_SURFACE_RADIATION, LOAD_SURFACE_RADIATION}},
    {0x20000,
     false,
     {LOAD_FLUID_STATIC_PRESSURE, LOAD_FLUID_TOTAL_PRESSURE},
     {LOAD_POINT_FLUID_STATIC_PRESSURE, LOAD_POINT_FLUID_TOTAL_PRESSURE},
     {LOAD_CURVE_FLUID_STATIC_PRESSURE, LOAD_CURVE_FLUID_TOTAL_PRESSURE},
     {LOAD_SURFACE_FLUID_STATIC_PRESSURE, LOAD_SURFACE_FLUID_TOTAL_PRESSURE}},
    {0x40000,
     false,
     {LOAD_FLUID_SCALAR, LOAD_FLUID_HEIGHT},
     {LOAD_POINT_FLUID_SCALAR, LOAD_POINT_FLUID_HEIGHT},
     {LOAD_CURVE_FLUID_SCALAR, LOAD_CURVE_FLUID_HEIGHT},
     {LOAD_SURFACE_FLUID_SCALAR, LOAD_SURFACE_FLUID_HEIGHT}},
    {0x80000,
     false,
     {LOAD_FLUID_UNKNOWN, LOAD_FLUID_UNKNOWN},
     {LOAD_POINT_FLUID_UNKNOWN, LOAD_POINT_FLUID_UNKNOWN},
     {LOAD_CURVE_FLUID_UNKNOWN, LOAD_CURVE_FLUID_UNKNOWN},
     {LOAD_SURFACE_FLUID_UNKNOWN, LOAD_SURFACE_FLUID_UNKNOWN}},
    {0x100000,
     false,
     {LOAD_FLUID_SLIP_WALL, LOAD_FLUID_SLIP_WALL},
     {LOAD_POINT_FLUID_SLIP_WALL, LOAD_POINT_FLUID_SLIP_WALL},
     {LOAD_CURVE_FLUID_SLIP_WALL, LOAD_CURVE_FLUID_SLIP_WALL},
     {LOAD_SURFACE_FLUID_SLIP_WALL, LOAD_SURFACE_FLUID_SLIP_WALL}},
    {0x200000,
     false,
     {LOAD_FLUID_FAN_CURVE, LOAD_FLUID_FAN_CURVE},
     {LOAD_POINT_FLUID_FAN_CURVE, LOAD_POINT_FLUID_FAN_CURVE},
     {LOAD_CURVE_FLUID_FAN_CURVE, LOAD_CURVE_FLUID_FAN_CURVE},
     {LOAD_SURFACE_FLUID_FAN_CURVE, LOAD_SURFACE_FLUID_FAN_CURVE}},
    {0x400000,
     false,
     {LOAD_FLUID_PERIODIC, LOAD_FLUID_PERIODIC},
     {LOAD_POINT_FLUID_PERIODIC, LOAD_POINT_FLUID_PERIODIC},
     {LOAD_CURVE_FLUID_PERIODIC, LOAD_CURVE_FLUID_PERIODIC},
     {LOAD_SURFACE_FLUID_PERIODIC, LOAD_SURFACE_FLUID_PERIODIC}},
};

// The selection list of the entity kind a load kind lies on; 0 for an unknown kind.
int32_t SelectionListOfKind(int32_t kind)
{
    if (kind >= LOAD_NODE_FIRST && kind <= LOAD_NODE_LAST) return LST_LOAD_NODES;
    if (kind >= LOAD_ELEMENT_FIRST && kind <= LOAD_ELEMENT_LAST) return LST_LOAD_ELEMENTS;
    if (kind >= LOAD_POINT_FIRST && kind <= LOAD_POINT_LAST) return LST_LOAD_POINTS;
    if (kind >= LOAD_CURVE_FIRST && kind <= LOAD_CURVE_LAST) return LST_LOAD_CURVES;
    if (kind >= LOAD_SURFACE_FIRST && kind <= LOAD_SURFACE_LAST) return LST_LOAD_SURFACES;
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
uint8_t Flag(const LoadRecord& r, int32_t i) { return i < 3 ? LoadRec_FlagByte(r, i) : r.option[i - 3]; }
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
    if (kind >= LOAD_POINT_FIRST && kind <= LOAD_POINT_LAST) return Curve_ReadPoint(entity, at);
    if (kind >= LOAD_CURVE_FIRST && kind <= LOAD_CURVE_LAST) {
        CurveRecord c;
        BsplineRecord b;
        return Curve_ReadById(entity, &c, &b) && Curve_EvalPoint(&c, &b, 0.0, at);
    }
    if (kind >= LOAD_SURFACE_FIRST && kind <= LOAD_SURFACE_LAST) return Surf_EvalPoint(entity, true, 0.5, 0.5, at);
    return false;
}

void VectorLine(const LoadRecord& r)
{
    double v[3] = {Val(r, 0), Val(r, 1), Val(r, 2)};
    if (r.csys != 0) {
        if (r.kind <= LOAD_NODE_LAST) {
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
    if (In(k, {LOAD_NODAL_HEAT_FLUX, LOAD_POINT_HEAT_FLUX, LOAD_CURVE_HEAT_FLUX, LOAD_CURVE_HEAT_FLUX_PER_LENGTH,
               LOAD_CURVE_HEAT_FLUX_PER_NODE, LOAD_SURFACE_HEAT_FLUX, LOAD_SURFACE_HEAT_FLUX_PER_AREA,
               LOAD_SURFACE_HEAT_FLUX_PER_NODE, LOAD_NODAL_HEAT_GEN, LOAD_ELEM_HEAT_GEN, LOAD_POINT_HEAT_GEN,
               LOAD_CURVE_HEAT_GEN, LOAD_CURVE_ELEM_HEAT_GEN, LOAD_SURFACE_HEAT_GEN, LOAD_SURFACE_ELEM_HEAT_GEN})) {
        ValueLine(r, Val(r, 0), Ref(Fn(r, 0), REF_WIDE));
        ThermalModeLines(r);
    } else if (k == LOAD_NONLINEAR_FORCE) {
        NonlinearForceLines(r);
    } else if (In(k,
                  {LOAD_FLUID_STATIC_PRESSURE, LOAD_FLUID_TOTAL_PRESSURE, LOAD_FLUID_SCALAR,
                   LOAD_POINT_FLUID_STATIC_PRESSURE, LOAD_POINT_FLUID_TOTAL_PRESSURE, LOAD_POINT_FLUID_SCALAR,
                   LOAD_CURVE_FLUID_STATIC_PRESSURE, LOAD_CURVE_FLUID_TOTAL_PRESSURE, LOAD_CURVE_FLUID_SCALAR,
                   LOAD_SURFACE_FLUID_STATIC_PRESSURE, LOAD_SURFACE_FLUID_TOTAL_PRESSURE, LOAD_SURFACE_FLUID_SCALAR})) {
        ValueLine(r, Val(r, 0), Ref(Fn(r, 0), REF_WIDE));
    } else if (In(k, {LOAD_FLUID_STEAM_QUALITY, LOAD_FLUID_HUMIDITY, LOAD_FLUID_FAN_CURVE,
                      LOAD_POINT_FLUID_STEAM_QUALITY, LOAD_POINT_FLUID_HUMIDITY, LOAD_POINT_FLUID_FAN_CURVE,
                      LOAD_CURVE_FLUID_STEAM_QUALITY, LOAD_CURVE_FLUID_HUMIDITY, LOAD_CURVE_FLUID_FAN_CURVE,
                      LOAD_SURFACE_FLUID_STEAM_QUALITY, LOAD_SURFACE_FLUID_HUMIDITY, LOAD_SURFACE_FLUID_FAN_CURVE})) {
        ValueLine(r, Val(r, 0), "");
    } else if (In(k, {LOAD_FLUID_HEIGHT, LOAD_FLUID_UNKNOWN, LOAD_FLUID_SLIP_WALL, LOAD_POINT_FLUID_HEIGHT,
                      LOAD_POINT_FLUID_UNKNOWN, LOAD_POINT_FLUID_SLIP_WALL, LOAD_CURVE_FLUID_HEIGHT,
                      LOAD_CURVE_FLUID_UNKNOWN, LOAD_CURVE_FLUID_SLIP_WALL, LOAD_SURFACE_FLUID_HEIGHT,
                      LOAD_SURFACE_FLUID_UNKNOWN, LOAD_SURFACE_FLUID_SLIP_WALL})) {
        LoadLine(" %8ld %5u %8ld", id, static_cast<unsigned>(r.color), static_cast<long>(r.layer));
    } else if (In(k, {LOAD_FLUID_PERIODIC, LOAD_POINT_FLUID_PERIODIC, LOAD_CURVE_FLUID_PERIODIC,
                      LOAD_SURFACE_FLUID_PERIODIC})) {
        const uint8_t axis = Flag(r, 4);
        LoadLine(" %8ld %5u %8ld             %-12s %s", id, static_cast<unsigned>(r.color), static_cast<long>(r.layer),
                 Flag(r, 3) != 0 ? "Master" : "Slave",
                 axis == 0   ? "X"
                 : axis == 1 ? "Y"
                             : "Z");
    } else if (k == LOAD_DISTRIBUTED) {
        DistributedLines(r);
    } else if (k == LOAD_PRESSURE) {
        PressureLines(r, true);
    } else if (k == LOAD_CURVE_PRESSURE || k == LOAD_SURFACE_PRESSURE) {
        PressureLines(r, false);
    } else if (In(k, {LOAD_ELEM_HEAT_FLUX, LOAD_CURVE_ELEM_HEAT_FLUX, LOAD_SURFACE_ELEM_HEAT_FLUX})) {
        HeatFluxLines(r);
    } else if (In(k, {LOAD_CONVECTION, LOAD_CURVE_CONVECTION, LOAD_SURFACE_CONVECTION})) {
        ConvectionLines(r);
    } else if (In(k, {LOAD_RADIATION, LOAD_CURVE_RADIATION, LOAD_SURFACE_RADIATION})) {
        RadiationLines(r);
    } else if (In(k, {LOAD_POINT_TEMPERATURE, LOAD_CURVE_TEMPERATURE, LOAD_CURVE_ELEM_TEMPERATURE,
                      LOAD_SURFACE_TEMPERATURE, LOAD_SURFACE_ELEM_TEMPERATURE})) {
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
        const int32_t points = g.load.kind >= LOAD_CURVE_FORCE && g.load.kind <= LOAD_CURVE_ELEM_HEAT_GEN ? 2 : 4;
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
    if (const KindInfo* k = (kind <= LOAD_ELEMENT_LAST ? BaseKind(kind) : nullptr)) {
        title = k->title;
        header = k->header;
        type = k->entityType;
    } else if (kind >= LOAD_POINT_FIRST && kind <= LOAD_POINT_LAST) {
        const KindInfo* base = BaseKind(kind <= LOAD_POINT_HEAT_GEN ? kind - LOAD_POINT_FORCE + LOAD_FORCE
                                                                    : kind - LOAD_POINT_FLUID_FIRST + LOAD_FLUID_FIRST);
        title = base->title;
        header = base->header;
        type = DBT_POINT;
    } else if (kind >= LOAD_CURVE_FIRST && kind <= LOAD_CURVE_LAST) {
        if (!CurveKindInfo(kind, false, &title, &header)) return false;
        type = DBT_CURVE;
    } else if (kind >= LOAD_SURFACE_FIRST && kind <= LOAD_SURFACE_LAST) {
        if (!CurveKindInfo(kind - LOAD_SURFACE_FIRST + LOAD_CURVE_FIRST, true, &title, &header)) return false;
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
    if (!Db_ReadAs(kind == LOAD_NODAL_TEMPERATURE ? DBT_NODAL_TEMP : DBT_ELEM_TEMP, key, &t, set)) return;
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
                    stop = o.bit == 0x1000
                               ? !Lst_TemperatureLoads(DBT_NODAL_TEMP, LOAD_NODAL_TEMPERATURE, LST_LOAD_NODES, set)
                               : !Lst_TemperatureLoads(DBT_ELEM_TEMP, LOAD_ELEM_TEMPERATURE, LST_LOAD_ELEMENTS, set);
                    continue;
                }
                if (runs[r].first == 0) continue;
                const int32_t list = r == 0 && runs[r].first >= LOAD_ELEMENT_FIRST ? LST_LOAD_ELEMENTS : entityLists[r];
                for (int32_t k = runs[r].first; k <= runs[r].last && !stop; ++k)
                    stop = !Lst_LoadKind(r == 0 ? DBT_LOAD : DBT_GEOM_LOAD, k, list + LST_LOAD_FOUND_OFFSET, set);
            }
        }
    }
    List_End();
}
