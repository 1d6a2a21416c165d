// The Olmid job parameters, constraint equations and load steps: the KAY card and the job
// constants, the linear constraint equations, and per load step its control card, the nodal
// constraints, nodal loads and element surface loads (loads and constraints on geometry expanded
// for the step and removed again).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_node_systems.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/olmid/olm_messages.h"
#include "interfaces/olmid/olmid_writer.h"
#include "loads/constraints/bc_geometry.h"
#include "loads/expansion/expand_loads.h"
#include "loads/loads/load_rules.h"

namespace {

// Turns the run settings and database records into fixed-column cards. The writers take their
// settings from g_OlmWriter, which must be set before they are called, and the surface and heat
// generation writers look up element numbers in the entry table, which must be filled by then.
// Olm_WriteLoadStep drives one step: it expands geometric loads, chooses the temperature code,
// prints the control card and parameters, then constraints, nodal loads, surface loads and the
// temperature or heat table. It leaves surfaceLoad and previousKtemp behind for the next call, so
// steps must be written in their running order.
const char* const OLM_DOF_NAMES[] = {"UX", "UY", "UZ", "RX", "RY", "RZ"};
const char* const OLM_FORCE_NAMES[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};

bool OlmHeat()
{
    const int32_t t = g_OlmWriter->analysisType;
    return t == ATYPE_SS_HEAT || t == ATYPE_TRANSIENT_HEAT;
}

// The step time's factor of a value's function in a transient heat run; 1 otherwise.
double OlmStepFactor(int32_t function)
{
    // Reads the stepTime that Olm_WriteLoadStep stores before it writes any load. Steady runs
    // ignore the function altogether, even when the load names one.
    const OlmidWriterState* s = g_OlmWriter;
    return s->analysisType == ATYPE_TRANSIENT_HEAT ? Olm_TimeFactor(function, s->stepTime) : 1.0;
}

// Buckling counts as modal too, because Olm_ResetState turns its analysis type into ATYPE_MODES.
bool OlmModal()
{
    const int32_t t = g_OlmWriter->analysisType;
    return t == ATYPE_MODES || t == ATYPE_RESPONSE_SPECTRUM;
}

// A set number of 0 or below means no set is chosen, and the database is then not asked.
bool OlmHasEquations(int32_t set) { return set > 0 && Db_CountRecords(DBT_CONSTRAINT_EQ, set) > 0; }

// The node count of a topology for the coupled heat/stress storage (Line3 counts nothing).
int32_t OlmTopologyNodes(int32_t topology)
{
    switch (topology) {
    case TOPO_LINE2: return 2;
    case TOPO_TRIA3: return 3;
    case TOPO_TRIA6: return 6;
    case TOPO_QUAD4: return 4;
    case TOPO_QUAD8: return 8;
    case TOPO_TETRA4: return 4;
    case TOPO_WEDGE6: return 6;
    case TOPO_BRICK8: return 8;
    case TOPO_POINT1: return 1;
    case TOPO_TETRA10: return 10;
    case TOPO_WEDGE15: return 15;
    case TOPO_BRICK20: return 20;
    case TOPO_RIGID: return 2;
    default: return 0;
    }
}

// Takes the first id that Db_Ids yields, and 0 for an empty table. Together with OlmLastId it
// gives the two ends of the range lines that reset values of an earlier step, so both rely on the
// ids coming in ascending order.
int32_t OlmFirstId(int32_t type)
{
    for (int32_t id : Db_Ids(type)) return id;
    return 0;
}

int32_t OlmLastId(int32_t type)
{
    int32_t last = 0;
    for (int32_t id : Db_Ids(type)) last = id;
    return last;
}

// A real without its left padding, for fields written with %6s and the like.
const char* OlmReal(double v, int32_t width = 12, int32_t digits = 8) { return Txt_FormatReal(v, width, digits); }

// Continuation line with the node's rotation angles. The order is a[2], a[0], a[1], not the array
// order, so it must stay in step with the way Olm_AxesToNodeAngles fills the array.
void OlmCsysLine(int32_t node, int32_t csys)
{
    double a[3] = {};
    Olm_NodeCsysAngles(node, csys, a);
    OutFile_Printf("%12s%12s%12s\n", OlmReal(a[2]), OlmReal(a[0]), OlmReal(a[1]));
}

// Merges two sources per node: the permanent constraints of the node record and those of the
// constraint set. A degree of freedom is fixed when either source fixes it, and a node with none
// gets no line.
void OlmWriteNodalConstraints()
{
    const OlmidWriterState* s = g_OlmWriter;
    // Generated nodes come from the writer's own table, not from the database, so the node loop
    // below does not reach them; they are held in all directions here.
    for (const OlmGeneratedNode& g : Olm_GeneratedNodes())
        OutFile_Printf("%6ld  %4s%12s\n", (long)g.id, "ALL", OlmReal(0.0));
    const int32_t set = s->constraintSet;
    // Constraints on geometry become nodal records for the duration of this function. The matching
    // call at the end takes them out again, so a return added in between would leave them in the
    // database.
    if (set > 0) Bc_ExpandGeometric(set, true, false, 0, {});
    NodeRecord n;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        if (!Db_Read(id, &n)) continue;
        uint8_t fixed[6];
        for (int k = 0; k < 6; ++k) fixed[k] = n.permConstraint[k] != 0;
        NodalConstraintRecord c;
        // The record is read before its values are used; when the node has no entry in the set,
        // the permanent constraints stand alone.
        if (set > 0 && Db_Read(id, &c, set))
            for (int k = 0; k < 6; ++k) fixed[k] = fixed[k] || c.dof[k] != 0;
        // Names are packed to the left. A node fixed in UX, UZ and RY gives names "UX", "UZ", "RY"
        // and three blanks; the first one goes before the value and the others into the fields
        // after it.
        const char* names[6] = {"", "", "", "", "", ""};
        int32_t count = 0;
        for (int k = 0; k < 6; ++k)
            if (fixed[k]) names[count++] = OLM_DOF_NAMES[k];
        if (count == 0) continue;
        // The fields add up to 78 columns: 24 up to the value, 24 blank, then five names of 6. The
        // " +" that follows for a node with an output system therefore puts the continuation mark
        // in column 80.
        OutFile_Printf("%6ld  %4s%12s%18s%6s  %4s  %4s  %4s  %4s  %4s", (long)id, names[0], OlmReal(0.0), "", "",
                       names[1], names[2], names[3], names[4], names[5]);
        if (n.outCsys != 0) {
            OutFile_Printf(" +\n");
            OlmCsysLine(id, n.outCsys);
        } else {
            OutFile_Printf("\n");
        }
    }
    if (set > 0) Bc_ExpandGeometric(set, false, false, 0, {});
}

// Nodal vector loads of kind k (1 forces, 3 enforced displacements) and their paired kinds.
void OlmWriteNodalVectorLoads(int32_t loadSet, int32_t k, const char* const* names)
{
    LoadRecord r;
    std::set<int32_t> widened;  // enforced motions held on more of the node's axes than they give
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        // Load_KindsPair lets both the kind itself and its partner through, so one pass handles
        // forces with moments, or displacements with rotations. The range test keeps the pass to
        // nodal kinds.
        if (!Db_Read(id, &r, loadSet) || !Load_KindsPair(r.kind, k) || r.kind < LOAD_NODE_FIRST || r.kind > 8) continue;
        NodeRecord n;
        if (!Db_Read(r.entity, &n)) continue;
        double v[3] = {r.value[0], r.value[1], r.value[2]};
        // Vectors with an infinite or undefined component are dropped before they can reach a
        // card.
        if (!Deck_AllFinite(v, 3)) continue;
        const int32_t csys = n.outCsys;
        // The stored vector is global, while the card is read in the node's output system. The
        // turn has to come before the zero tests below, since a component that is zero globally
        // may not be zero on the node's axes, and the reverse.
        if (csys != 0) Csys_NodeVectorFromGlobal(csys, r.entity, v);
        bool active[3] = {false, false, false};
        Deck_LoadAxesInSystem(r, csys, active);
        if (k == LOAD_DISPLACEMENT) {
            bool zero = false;
            for (int j = 0; j < 3; ++j) zero = zero || (active[j] && v[j] == 0.0);
            // One zero on an active axis rejects the whole load, including its nonzero axes, and
            // is reported with the node number.
            if (zero) {
                Msg_Print(MSGF_ERROR, OLM_MSG_ZERO_DISPLACEMENT, (long)r.entity);
                continue;
            }
            // Collected in a set, so a node with several such motions is named once in the message
            // after the loop.
            if (Deck_LoadReachesMoreAxes(r, csys)) widened.insert(r.entity);
        }
        // The name table holds translations first and rotations after them. With j = 1 a force
        // takes names[1], "FY", while its paired moment takes names[4], "MY".
        const bool own = r.kind == k;
        for (int j = 0; j < 3; ++j) {
            if (!active[j]) continue;
            // Negligible forces are left out line by line. Displacements need no such test,
            // because exact zeros were rejected above.
            if (k == LOAD_FORCE && std::fabs(v[j]) <= 1e-15) continue;
            OutFile_Printf("%6ld  %4s%12s", (long)r.entity, names[own ? j : 3 + j], OlmReal(v[j]));
            if (csys != 0) {
                // The 24 columns already written plus 56 place the continuation mark in column 80,
                // and the angle line must follow directly.
                OutFile_Printf("%56s\n", "+");
                OlmCsysLine(r.entity, csys);
            } else {
                OutFile_Printf("\n");
            }
        }
    }
    Deck_NameWidenedMotions(widened, loadSet);
}

// The face of an element load in Olmid numbering; -1 when it has none. flip: the load's sign turns.
int32_t OlmFace(int32_t face, int32_t element, const ElementRecord& e, bool* flip)
{
    *flip = false;
    // Stays -1 unless a case below finds a face. The callers write a load only when the result is
    // above 0, so an unmapped face is reported here and then dropped.
    int32_t r = -1;
    switch (e.topology) {
    case TOPO_TETRA4:
    case TOPO_WEDGE6:
    case TOPO_TETRA10:
    case TOPO_WEDGE15: r = face; break;
    case TOPO_BRICK8:
    case TOPO_BRICK20: {
        // Indexed by face - 1: face 1 stays 1, face 2 becomes 6, and faces 3 to 6 become 2 to 5.
        static constexpr int32_t MAP[] = {1, 6, 2, 3, 4, 5};
        r = face >= 1 && face <= 6 ? MAP[face - 1] : -1;
        break;
    }
    default:
        if (e.elemType == ELEM_PLANE_STRAIN || e.elemType == ELEM_PLANE_STRAIN_PARABOLIC ||
            e.elemType == ELEM_AXISYMMETRIC || e.elemType == ELEM_AXISYMMETRIC_PARABOLIC) {
            // On plane and axisymmetric elements the loadable faces are the edges, numbered from 3
            // in the database. Edge 3 becomes 1 and edge 6 becomes 4; faces 1 and 2 have no
            // counterpart and give -1.
            r = face >= 3 && face <= 6 ? face - 2 : -1;
        } else if (face == 1) {
            r = 1;
        } else if (face == 2) {
            // Both sides of the remaining elements share face 1. A load on side 2 is the same load
            // with its sign turned, which the flag passes to the caller.
            r = 1;
            *flip = true;
        }
        break;
    }
    if (r == -1) Msg_Print(MSGF_ERROR, OLM_MSG_FACE, (long)face, Shell_EntityTypeName(DBT_ELEMENT), (long)element);
    return r;
}

// Writes pressures and distributed beam loads, both under the element number of the entry table
// rather than the database id. Elements without an entry are passed over silently.
void OlmWriteSurfaceLoads(int32_t loadSet)
{
    OlmidWriterState* s = g_OlmWriter;
    LoadRecord r;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        if (!Db_Read(id, &r, loadSet)) continue;
        ElementRecord e;
        if (r.kind == LOAD_PRESSURE) {
            s->surfaceLoad = 1;
            if (!Db_Read(r.entity, &e)) continue;
            double pressure = r.value[0];
            // The card has room for one pressure per face, so corner values are reported and
            // replaced by their average.
            if (r.option[0] != 0) {
                Msg_Print(MSGF_ERROR, MSG_CORNER_PRESSURE, (long)r.entity);
                pressure = Load_CornerPressureAverage(&r, &e);
            }
            bool flip = false;
            const int32_t face = OlmFace(LoadRec_Face(r), r.entity, e, &flip);
            // A pressure of 5 on side 2 of a plate is written as -5 on face 1.
            if (flip) pressure = -pressure;
            const OlmElementEntry* entry = Olm_FindEntry(r.entity);
            if (face > 0 && entry != nullptr && std::isfinite(pressure))
                OutFile_Printf("%6ld%6i%12s\n", (long)entry->olmidNumber, face, OlmReal(pressure));
        } else if (r.kind == LOAD_DISTRIBUTED) {
            if (!Db_Read(r.entity, &e)) continue;
            double value = r.value[0];
            // Here too a single value is written: end values of 10 and 30 are reported and become
            // 20 over the whole length.
            if (std::fabs(r.value[0] - r.value[1]) > 1e-15) {
                Msg_Print(MSGF_ERROR, OLM_MSG_NONUNIFORM, (long)r.entity);
                value = (r.value[0] + r.value[1]) / 2;
            }
            if (e.elemType != ELEM_BAR && e.elemType != ELEM_BEAM) {
                Msg_Print(MSGF_ERROR, MSG_DISTRIBUTED_UNSUPPORTED, (long)r.entity);
                continue;
            }
            s->surfaceLoad = 1;
            double d[3] = {0, 0, 0};
            const int32_t code = LoadRec_DirCode(r);
            // Codes 4 to 6 are the global X, Y and Z axes, so code 5 sets d[1]. Codes 1 to 3 are
            // the beam's own axes and need its geometry, end offsets included. Any other code
            // leaves d at zero, and no line is written.
            if (code >= 4 && code <= 6) d[code - 4] = 1.0;
            else if (code >= 1 && code <= 3) Olm_BeamDirection(code, e, true, d);
            const OlmElementEntry* entry = Olm_FindEntry(r.entity);
            if (entry == nullptr || !std::isfinite(value)) continue;
            // A skew load is split into one line per global component, with the axis number in the
            // face field. A value of 10 along (0.6, 0.8, 0) gives 6 on axis 1 and 8 on axis 2.
            for (int j = 0; j < 3; ++j)
                if (std::fabs(d[j]) > 1e-15)
                    OutFile_Printf("%6ld%6i%12s\n", (long)entry->olmidNumber, j + 1, OlmReal(value * d[j]));
        }
    }
}

// In heat runs a prescribed temperature takes the place of a displacement constraint. The records
// are keyed by node, so the id is the node number; the factor scales the value to the step time in
// transient runs.
void OlmWriteTemperatureConstraints(int32_t loadSet)
{
    TemperatureRecord t;
    for (int32_t node : Db_Ids(DBT_NODAL_TEMP, loadSet))
        if (Db_Read(node, &t, loadSet))
            OutFile_Printf("%6ld  %4s%12s\n", (long)node, "TEMP", OlmReal(t.temperature * OlmStepFactor(t.function)));
}

void OlmWriteNodalHeat(int32_t loadSet)
{
    LoadRecord r;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet))
        if (Db_Read(id, &r, loadSet) && r.kind == LOAD_NODAL_HEAT_FLUX)
            OutFile_Printf("%6ld%6s%12s\n", (long)r.entity, "HEAT", OlmReal(r.value[0] * OlmStepFactor(r.function[0])));
}

void OlmWriteConvectionLoads(int32_t loadSet)
{
    OlmidWriterState* s = g_OlmWriter;
    LoadRecord r;
    // Radiation is not written. The flag limits its message to one per load set, however many
    // radiation loads there are.
    bool radiationReported = false;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        if (!Db_Read(id, &r, loadSet)) continue;
        if (r.kind == LOAD_RADIATION && !radiationReported) {
            Msg_Print(MSGF_ERROR, 10614);
            radiationReported = true;
        }
        if (r.kind != LOAD_CONVECTION) continue;
        // Set as soon as a convection load is met, before the element and face are checked,
        // because Olm_WriteLoadStep uses it to warn about surface loads in runs of several
        // dependent steps.
        s->surfaceLoad = 1;
        ElementRecord e;
        if (!Db_Read(r.entity, &e)) continue;
        bool flip = false;
        const int32_t face = OlmFace(LoadRec_Face(r), r.entity, e, &flip);
        const OlmElementEntry* entry = Olm_FindEntry(r.entity);
        if (face > 0 && entry != nullptr)
            OutFile_Printf("%6ld%6i%12s%12s\n", (long)entry->olmidNumber, face,
                           OlmReal(r.value[2] * OlmStepFactor(r.function[2])),
                           OlmReal(r.value[0] * OlmStepFactor(r.function[0])));
    }
}

// Temperatures go out as stored, without the time factor, since this table is written in runs
// other than heat runs.
void OlmWriteNodeTemperatures(int32_t loadSet)
{
    TemperatureRecord t;
    for (int32_t node : Db_Ids(DBT_NODAL_TEMP, loadSet))
        if (Db_Read(node, &t, loadSet)) OutFile_Printf("%6ld            %12s\n", (long)node, OlmReal(t.temperature));
}

// Values per element of a structural element temperature: 0 when the element takes none.
int32_t OlmTemperatureCount(const ElementRecord& e)
{
    switch (e.elemType) {
    case ELEM_ROD:
    case ELEM_TUBE:
    case ELEM_CURVED_TUBE:
    case ELEM_MEMBRANE:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE: return 2;
    case ELEM_BAR:
    case ELEM_BEAM: return 3;
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC: {
        // Counts the filled node slots instead of going by topology, so a parabolic element with
        // missing midside nodes takes fewer values.
        int32_t n = 0;
        for (int32_t node : e.node) n += node != 0 ? 1 : 0;
        return n;
    }
    default: return 0;
    }
}

// A card of a number and count values, five to a line, continued lines starting in column 19.
void OlmValueCard(long number, double value, int32_t count)
{
    OutFile_Printf("%6ld            ", number);
    for (int32_t k = 0; k < count; ++k) {
        OutFile_Printf("%12s", OlmReal(value));
        // The second test prevents a continuation mark with nothing after it. Eight values give a
        // line of five and a line of three, while exactly five give one line. The 18 leading
        // columns, five fields of 12 and " +" make 80.
        if (k % 5 == 4 && k + 1 < count) OutFile_Printf(" +\n%18s", "");
    }
    OutFile_Printf("\n");
}

void OlmWriteElementTemperatures(int32_t loadSet, const LoadSetRecord& ls)
{
    ElementRecord e;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        if (!Db_Read(id, &e)) continue;
        const int32_t n = OlmTemperatureCount(e);
        if (n <= 0) continue;
        // NAN goes in as the fallback value, and results that are not finite are skipped below.
        const double t = Load_ElementTemperature(loadSet, id, NAN, &e);
        (void)ls;
        if (std::isfinite(t)) OlmValueCard(id, t, n);
    }
}

// The number of values in a heat generation card, by topology for plane, axisymmetric and solid
// elements and 1 for all others. Unlike OlmTemperatureCount it has no zero case, so every element
// with such a load gets at least one value.
int32_t OlmElementValueCount(const ElementRecord& e)
{
    switch (e.elemType) {
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
        switch (e.topology) {
        case TOPO_TRIA3: return 3;
        case TOPO_TRIA6: return 6;
        case TOPO_QUAD4: return 4;
        case TOPO_QUAD8: return 8;
        default: return 1;
        }
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        switch (e.topology) {
        case TOPO_TETRA4: return 4;
        case TOPO_WEDGE6: return 6;
        case TOPO_BRICK8: return 8;
        case TOPO_TETRA10: return 10;
        case TOPO_WEDGE15: return 15;
        case TOPO_BRICK20: return 20;
        default: return 1;
        }
    default: return 1;
    }
}

// Writes heat generation of the one kind the caller asks for, nodal or element. Loads of the other
// kind and element heat fluxes do not fit the table and are reported once each per call.
void OlmWriteHeatGeneration(int32_t loadSet, int32_t kind)
{
    LoadRecord r;
    bool fluxReported = false, otherReported = false;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        if (!Db_Read(id, &r, loadSet)) continue;
        if (r.kind == LOAD_ELEM_HEAT_FLUX && !fluxReported) {
            Msg_Print(MSGF_ERROR, 10681, Shell_EntityTypeName(DBT_LOAD_SET), (long)loadSet);
            fluxReported = true;
        }
        // A step has one heat table, chosen by ktemp. When both kinds are present, the one not
        // chosen ends up in this message.
        const int32_t other = kind == LOAD_NODAL_HEAT_GEN ? LOAD_ELEM_HEAT_GEN : LOAD_NODAL_HEAT_GEN;
        if (r.kind == other && !otherReported) {
            Msg_Print(MSGF_ERROR, 10682);
            otherReported = true;
        }
        if (r.kind != kind || !std::isfinite(r.value[0])) continue;
        const double value = r.value[0] * OlmStepFactor(r.function[0]);
        // Nodal loads carry the node number and one value; element loads below repeat the same
        // value for each position and use the number from the entry table.
        if (kind == LOAD_NODAL_HEAT_GEN) {
            OlmValueCard(r.entity, value, 1);
            continue;
        }
        ElementRecord e;
        const OlmElementEntry* entry = Olm_FindEntry(r.entity);
        if (entry == nullptr || !Db_Read(r.entity, &e)) continue;
        OlmValueCard(entry->olmidNumber, value, OlmElementValueCount(e));
    }
}

}  // namespace

// Evaluates a time function by straight lines between its points. No function, an unreadable one,
// one of another type or one without points gives 1.0, which leaves the load unchanged. Outside
// the points the nearest segment is extended: with (0, 1) and (10, 3), t = 5 gives 2 and t = 20
// gives 5.
double Olm_TimeFactor(int32_t function, double t)
{
    FunctionRecord f;
    if (function <= 0 || !Db_Read(function, &f) || f.funcType != 1) return 1.0;
    std::vector<FunctionPointRecord> p;
    FunctionPointRecord pt;
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, function))
        if (Db_Read(id, &pt, function)) p.push_back(pt);
    if (p.empty()) return 1.0;
    // An exact hit on the first point returns its value directly, so a single point that lies at t
    // needs no interpolation.
    if (std::fabs(p[0].x - t) <= 1e-15) return p[0].y;
    // A single point interpolates towards the origin.
    FunctionPointRecord previous{0.0, 0.0}, q = p[0];
    // With a single point (4, 2) the loop is skipped and the line from the origin is used, so t =
    // 2 gives 1.
    if (p.size() > 1) {
        previous = p[0];
        for (size_t k = 1; k < p.size(); ++k) {
            q = p[k];
            // Stops at the first segment of nonzero width that ends after t, or at the last point.
            // At a jump, such as (5, 1) followed by (5, 3), a time of 5 passes both points and
            // starts from the second, giving 3.
            if (k + 1 == p.size() || (q.x > t && std::fabs(q.x - previous.x) > 1e-15)) break;
            previous = q;
        }
    }
    // Two last points at the same x would divide by zero below, so the later value is taken.
    if (std::fabs(q.x - previous.x) <= 1e-15) return q.y;
    return previous.y + (q.y - previous.y) * (t - previous.x) / (q.x - previous.x);
}

// Turns a matrix whose rows are the axes into three angles in degrees. The element m[1][2] acts as
// the sine of a[0], and the other two angles come from ratios that are defined as long as a[0] is
// not near 90 or -90 degrees.
void Olm_AxesToNodeAngles(const double m[3][3], double a[3])
{
    if (std::fabs(m[1][2]) <= 0.99999999) {
        a[1] = Vec_AngleOf(m[0][2], m[2][2]);
        a[2] = Vec_AngleOf(-m[1][0], m[1][1]);
        const double c = std::cos(a[1] * M_PI / 180.0), sn = std::sin(a[1] * M_PI / 180.0);
        // The cosine of a[0] is recovered from the third column by dividing out a[1]. When m[2][2]
        // is nearly zero, a[1] is near a right angle and its cosine vanishes, so the sine form is
        // used instead.
        a[0] = std::fabs(m[2][2]) > 1e-8 ? Vec_AngleOf(m[1][2], m[2][2] / c) : Vec_AngleOf(m[1][2], m[0][2] / sn);
    } else {
        // At 90 or -90 degrees a[1] and a[2] turn about the same line and cannot be told apart.
        // All of the turn is given to a[1] and a[2] is set to zero.
        a[2] = 0;
        a[0] = m[1][2] > 0 ? 90 : -90;
        a[1] = Vec_AngleOf(-m[2][0], m[0][0]);
    }
}

// Gives zero angles for the global system or an unreadable node. Otherwise the axes are taken at
// the node's own position, which matters for cylindrical and spherical systems where they change
// from point to point.
void Olm_NodeCsysAngles(int32_t node, int32_t csys, double a[3])
{
    a[0] = a[1] = a[2] = 0;
    NodeRecord n;
    if (csys == 0 || !Db_Read(node, &n)) return;
    const double p[3] = {n.x, n.y, n.z};
    double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    Csys_VectorToGlobal(csys, p, x);
    Csys_VectorToGlobal(csys, p, y);
    double rows[3][3];
    for (int k = 0; k < 3; ++k) {
        // Vec_PointsToAxes works from three points, so the axes are passed as the node itself, a
        // point along x and a point along y. It replaces them in place with the axis rows used
        // next.
        rows[0][k] = p[k];
        rows[1][k] = p[k] + x[k];
        rows[2][k] = p[k] + y[k];
    }
    Vec_PointsToAxes(rows);
    Olm_AxesToNodeAngles(rows, a);
}

// Gives a beam axis as a global direction: code 1 along the beam, 3 across the beam and its
// orientation vector, and any other code the axis completing the set. The result stays zero when
// an end node cannot be read.
void Olm_BeamDirection(int32_t code, const ElementRecord& e, bool offsets, double out[3])
{
    out[0] = out[1] = out[2] = 0;
    NodeRecord a, b, o;
    if (!Db_Read(e.node[0], &a) || !Db_Read(e.node[1], &b)) return;
    double A[3] = {a.x, a.y, a.z}, B[3] = {b.x, b.y, b.z};
    if (offsets)
        for (int k = 0; k < 3; ++k) {
            A[k] += e.offsetA[k];
            B[k] += e.offsetB[k];
        }
    double v[3] = {e.orient[0], e.orient[1], e.orient[2]};
    // A readable orientation node overrides the stored vector. It is measured from end A after the
    // offset has been added, so the offset step must come first.
    if (e.orientNode > 0 && Db_Read(e.orientNode, &o)) {
        v[0] = o.x - A[0];
        v[1] = o.y - A[1];
        v[2] = o.z - A[2];
    }
    const double x[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    // Cross product of the beam line and the orientation vector. For a beam along (1, 0, 0) with
    // orientation (0, 1, 0) this gives (0, 0, 1), and crossing it with the line again gives (0, 1,
    // 0) for code 2.
    const double xv[3] = {x[1] * v[2] - x[2] * v[1], x[2] * v[0] - x[0] * v[2], x[0] * v[1] - x[1] * v[0]};
    if (code == 1) std::memcpy(out, x, sizeof x);
    else if (code == 3) std::memcpy(out, xv, sizeof xv);
    else {
        out[0] = xv[1] * x[2] - xv[2] * x[1];
        out[1] = xv[2] * x[0] - xv[0] * x[2];
        out[2] = xv[0] * x[1] - xv[1] * x[0];
    }
    Vec_Normalize(&out[0], &out[1], &out[2], true);
}

// Writes the option card, its continuation when needed, the storage card and the constants. The
// load set argument matters just in transient heat runs, where it supplies the initial
// temperature.
void Olm_WriteJobParameters(int32_t transientLoadSet)
{
    const OlmidWriterState* s = g_OlmWriter;
    const int32_t type = s->analysisType;
    const bool modal = OlmModal(), spectrum = type == ATYPE_RESPONSE_SPECTRUM, heat = OlmHeat();
    Olm_WriteSeriesLine("1.1 Job Parameters");
    OutFile_Printf("$ K <----------KAY-------------->  K  K  K  K K JOB ND  K  K  K  K  K  K  K  K K\n");
    OutFile_Printf("$20  1  2  3  4  5  6  7  8  9 10  6  9 13 15 16 ST BG 21 22 23 24 25 26 27 28KK\n");
    // The slots follow the second heading line from the left: f[0] stands under 20, f[1] to f[10]
    // under 1 to 10, f[18] under 21 and f[24] under 27. Slots not set below go out as 0.
    int32_t f[26] = {};
    f[0] = modal ? (s->buckling ? 6 : 2) : heat ? 1 : 0;
    if (modal) {
        f[1] = s->dynamicDof ? 1 : 0;
        // With method 0 and a frequency limit given, -1 replaces the mode count; the limits
        // themselves follow in the frequency series of the load step, which tests the same
        // condition.
        f[2] = s->method == 0 ? (s->minFrequency != 0 || s->maxFrequency != 0 ? -1 : s->modes) : s->modes;
        f[4] = spectrum ? s->spectrumPoints : (s->loads || s->reactions || s->stresses ? -1 : 0);
        f[10] = s->method == 1 ? 2 : 0;
    }
    bool nodeCsys = false;
    NodeRecord n;
    // One node with an output system is enough to set the flag, so the search ends at the first.
    for (int32_t id : Db_Ids(DBT_NODE))
        if (Db_Read(id, &n) && n.outCsys != 0) {
            nodeCsys = true;
            break;
        }
    f[11] = nodeCsys ? 1 : 0;
    f[14] = s->loads && s->reactions ? 3 : s->loads ? 1 : s->reactions ? 2 : 0;
    int32_t k21 = 0;
    ElementRecord e;
    // The largest storage need over all elements, per element type for a spectrum run and by node
    // count for a coupled heat run. A model of rods (9) and plates (25) in a spectrum run gives
    // 25; other runs skip the scan and leave 0.
    if (spectrum || (heat && s->coupled))
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            if (!Db_Read(id, &e)) continue;
            int32_t v = 0;
            if (spectrum) {
                switch (e.elemType) {
                case ELEM_ROD: v = 9; break;
                case ELEM_BAR: v = 36; break;
                case ELEM_TUBE: v = 42; break;
                case ELEM_BEAM: v = 18; break;
                case ELEM_SPRING: v = 2; break;
                case ELEM_GAP: v = 7; break;
                case ELEM_MEMBRANE:
                case ELEM_BENDING_PLATE:
                case ELEM_PLATE: v = 25; break;
                case ELEM_CURVED_TUBE: v = 30; break;
                default: break;
                }
            } else {
                v = OlmTopologyNodes(e.topology);
            }
            if (v > k21) k21 = v;
        }
    f[18] = k21;
    f[21] = s->modelInfo ? 0 : 1;
    // One code for the most demanding choice: plastic strains win over strains, and strains over
    // plain post-processing.
    f[24] = s->plasticStrains ? 6 : s->strains ? 2 : s->postProcessing ? 1 : 0;
    const bool equations = OlmHasEquations(s->constraintSet);
    const bool more = equations || s->preBuckling || s->buckling || s->wavefront;
    // 26 fields of 3 columns fill 78, so the mark lands in column 80. It must agree with the test
    // that writes the continuation card below.
    for (int32_t k = 0; k < 26; ++k) OutFile_Printf("%3i", f[k]);
    OutFile_Printf(" %c\n", more ? '+' : ' ');
    if (more) {
        Olm_WriteSeriesLine("1.1.1 Job Parameters");
        OutFile_Printf("%18i%9i%13i%8i%6i\n", equations ? 1 : 0, s->buckling || s->preBuckling ? 1 : 0, 1,
                       s->wavefront ? 1 : 0, 56);
    }
    Olm_WriteSeriesLine("1.2 Job Parameters - Storage");
    OutFile_Printf("$         IN    IN    IN    IN   <----------------BLKSIZ---------------------> K\n");
    OutFile_Printf("$NSTEPS ELEM  NODE    BC  TEMP   (1)   (2)   (3)   (4)   (5)   (6)   (7)   (8)KK\n");
    // The number of load steps must be known before this card is written, because the steps
    // themselves follow later. Modal runs have a single step.
    if (type == ATYPE_STATIC || heat) OutFile_Printf("%6ld\n", (long)s->loadStepCount);
    else if (modal) OutFile_Printf("%6ld\n", 1L);
    Olm_WriteSeriesLine("1.3 Job Constants");
    OutFile_Printf("$   TREF        TMIN        TMAX       TDELTA     CPDELT     TINTL\n");
    if (type == ATYPE_STATIC || modal) {
        double tref = 0;
        bool first = true;
        MaterialRecord m;
        for (int32_t id : Db_Ids(DBT_MATERIAL)) {
            if (!Db_Read(id, &m)) continue;
            if (first) {
                // One reference temperature serves the whole model. With materials at 20, 20 and
                // 25 the card gets 20 and the third material is reported.
                tref = m.value[51];
                first = false;
            } else if (std::fabs(m.value[51] - tref) > 1e-8) {
                Msg_Print(MSGF_ERROR, OLM_MSG_REFERENCE_TEMPS, Shell_EntityTypeName(DBT_MATERIAL), (long)id);
            }
        }
        OutFile_Printf("%12s\n", OlmReal(tref));
    } else if (type == ATYPE_TRANSIENT_HEAT) {
        LoadSetRecord ls;
        const bool on = transientLoadSet > 0 && Db_Read(transientLoadSet, &ls) && ls.thermalBodyLoad;
        // The width of 72 right-aligns the value in the sixth field of 12, under TINTL. Without a
        // readable load set that has its thermal body load switched on, 0 is written.
        OutFile_Printf("%72s\n", OlmReal(on ? ls.defaultTemperature : 0.0));
    } else {
        OutFile_Printf("\n");
    }
}

// Writes the freedoms of the dofSet, one line per node that has any. As in
// OlmWriteNodalConstraints, geometric constraints are expanded first and removed afterwards. The
// closing line is written even when no set is chosen.
void Olm_WriteActiveDofs()
{
    const OlmidWriterState* s = g_OlmWriter;
    const int32_t set = s->dofSet;
    Olm_WriteSeriesLine("7.2 Active Degrees of Freedom");
    if (set > 0) Bc_ExpandGeometric(set, true, false, 0, {});
    NodalConstraintRecord c;
    for (int32_t node : Db_Ids(DBT_CONSTRAINT, set)) {
        if (set <= 0 || !Db_Read(node, &c, set)) continue;
        const char* names[6] = {"", "", "", "", "", ""};
        int32_t count = 0;
        for (int k = 0; k < 6; ++k)
            if (c.dof[k]) names[count++] = OLM_DOF_NAMES[k];
        if (count == 0) continue;
        // The node stands as both ends of a range with step 1, so each line covers a single node.
        OutFile_Printf("%6ld%6ld%6ld%6s%6s%6s%6s%6s%6s\n", (long)node, (long)node, 1L, names[0], names[1], names[2],
                       names[3], names[4], names[5]);
    }
    if (set > 0) Bc_ExpandGeometric(set, false, false, 0, {});
    Olm_WriteEnd();
}

void Olm_WriteConstraintEquations()
{
    const OlmidWriterState* s = g_OlmWriter;
    const int32_t set = s->constraintSet;
    // The series heading and its end line are left out altogether when there are no equations.
    if (!OlmHasEquations(set)) return;
    Olm_WriteSeriesLine("7.3 Linear Constraint Equations");
    long written = 0;
    ConstraintEquationRecord q;
    // The equation cards carry no node angles (only the constraint and load cards of a step do): a
    // term at a node with an output system goes out as the terms of its axis's global components.
    struct Term {
        int32_t node, dof;
        double coefficient;
    };
    std::set<int32_t> turned;
    for (int32_t id : Db_Ids(DBT_CONSTRAINT_EQ, set)) {
        if (!Db_Read(id, &q, set)) continue;
        // Terms are gathered before anything is printed, because the card starts with their number
        // and one stored term can become up to three.
        std::vector<Term> terms;
        for (int32_t k = 0; k < CONSTRAINT_EQ_TERMS; ++k) {
            if (q.node[k] == 0) continue;
            const int32_t dof = q.dof[k];
            NodeRecord n;
            // Taken over unchanged: heat terms have no direction, and terms at nodes without an
            // output system are already global.
            if (OlmHeat() || dof < 1 || dof > 6 || !Db_Read(q.node[k], &n) || n.outCsys == 0) {
                terms.push_back({q.node[k], dof, q.coefficient[k]});
                continue;
            }
            double v[3] = {0.0, 0.0, 0.0};
            // Unit vector along the constrained axis. Freedoms 1 to 3 and 4 to 6 share the axes,
            // so dof 5 sets v[1] and base 3 leads back to the rotations.
            v[(dof - 1) % 3] = 1.0;
            Csys_NodeVectorToGlobal(n.outCsys, q.node[k], v);
            const int32_t base = dof > 3 ? 3 : 0;
            // In a system turned 45 degrees about Z, a UX term with coefficient 2 becomes UX and
            // UY terms of about 1.4142 each. Components that are just rounding noise are dropped.
            for (int32_t j = 0; j < 3; ++j)
                if (std::fabs(v[j]) > 1e-12) terms.push_back({q.node[k], base + j + 1, q.coefficient[k] * v[j]});
            turned.insert(q.node[k]);
        }
        if (terms.empty()) continue;
        OutFile_Printf("%6i      %12s", static_cast<int>(terms.size()), OlmReal(0.0));
        int32_t onLine = 0, lineNo = 0;
        for (const Term& t : terms) {
            const char* name = OlmHeat() ? "TEMP" : t.dof >= 1 && t.dof <= 6 ? OLM_DOF_NAMES[t.dof - 1] : "";
            // A term takes 24 columns, and so do the count, gap and constant at the start of the
            // card. The first line thus holds two terms and later ones three, all within 72
            // columns: seven terms are split 2, 3, 2.
            if ((lineNo == 0 && onLine == 2) || (lineNo > 0 && onLine == 3)) {
                OutFile_Printf("\n");
                ++lineNo;
                onLine = 0;
            }
            OutFile_Printf("%6ld%6s%12s", (long)t.node, name, OlmReal(t.coefficient));
            ++onLine;
        }
        OutFile_Printf("\n");
        ++written;
    }
    Olm_WriteEnd();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, written, "Constraint Equation");
    if (!turned.empty()) {
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "Constraint Equation terms at %ld Node(s) with an Output Coordinate System written as the "
                      "global components of their axes (the equation cards carry no node angles)",
                      static_cast<long>(turned.size()));
        Deck_PrintNodeLines(MSGF_WARNING, turned);
    }
}

// The load step's parameter series: uniform temperature, time and body loads, the frequency and
// spectrum series of modal runs, the convergence and time-increment criteria.
static void OlmWriteStepParameters(const LoadSetRecord& ls, int32_t loadSet, bool transient, double time, long nitter)
{
    OlmidWriterState* s = g_OlmWriter;
    const int32_t type = s->analysisType;
    const bool modal = OlmModal();
    Olm_WriteSeriesLine("9.0.1 Load Step Parameters");
    OutFile_Printf("$  TUNIF       TIME      XACEL YACEL ZACEL XOMEGA YOMEGA ZOMEGA              KKK\n");
    if (type == ATYPE_SS_HEAT) {
        OutFile_Printf("%12s\n", OlmReal(0.0));
    } else if (type == ATYPE_TRANSIENT_HEAT) {
        OutFile_Printf("%12s%12s\n", OlmReal(0.0), transient ? OlmReal(time) : " ");
    } else {
        const bool accel = ls.accelBodyLoad != 0, rotation = ls.velocityBodyLoad != 0;
        const bool spectrum = type == ATYPE_RESPONSE_SPECTRUM &&
                              (s->spectrumAccel[0] != 0 || s->spectrumAccel[1] != 0 || s->spectrumAccel[2] != 0);
        // The uniform temperature is blank when the load set has no thermal body load. The mark in
        // column 80 announces the acceleration line and must match the branches that write it.
        OutFile_Printf("%12s%68s\n", ls.thermalBodyLoad ? OlmReal(ls.defaultTemperature) : " ",
                       accel || rotation || spectrum ? "+" : " ");
        if (spectrum) {
            OutFile_Printf("%12s%12s%12s\n", OlmReal(s->spectrumAccel[0]), OlmReal(s->spectrumAccel[1]),
                           OlmReal(s->spectrumAccel[2]));
        } else if (accel || rotation) {
            // When just one of the two is active, the other's fields are filled with zeros so that
            // the rotation stays in fields four to six.
            for (int k = 0; k < 3; ++k) OutFile_Printf("%12s", OlmReal(accel ? ls.accel[k] : 0.0));
            for (int k = 0; k < 3; ++k) OutFile_Printf("%12s", OlmReal(rotation ? ls.rotVelocity[k] : 0.0));
            OutFile_Printf("\n");
            // Rotational acceleration and an off-origin rotation centre have no field on this
            // card; they are reported and the rest of the load is still written.
            if (accel && (ls.rotAccel[0] != 0 || ls.rotAccel[1] != 0 || ls.rotAccel[2] != 0))
                Msg_Print(MSGF_ERROR, OLM_MSG_ROT_ACCEL, Shell_EntityTypeName(DBT_LOAD_SET), (long)loadSet);
            if (rotation && (ls.rotCenter[0] != 0 || ls.rotCenter[1] != 0 || ls.rotCenter[2] != 0))
                Msg_Print(MSGF_ERROR, OLM_MSG_ROT_ORIGIN, Shell_EntityTypeName(DBT_LOAD_SET), (long)loadSet);
        }
    }
    if (modal) {
        if (s->method == 0) {
            // Same condition as the -1 mode count in the job parameters. With both limits at zero
            // the number of modes controls the extraction and this series is left out.
            if (s->minFrequency != 0 || s->maxFrequency != 0) {
                Olm_WriteSeriesLine("9.0.1.2 Frequency Parameters");
                OutFile_Printf("%12s%12s\n", OlmReal(s->minFrequency), OlmReal(s->maxFrequency));
            }
            if (type == ATYPE_RESPONSE_SPECTRUM) {
                Olm_WriteSeriesLine("9.0.2 Response Spectrum");
                OutFile_Printf("$ FREQUENCY     ACCEL      EPSLON\n");
                const int32_t f = s->spectrumFunction;
                FunctionPointRecord pt;
                bool firstPoint = true;
                for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, f)) {
                    if (!Db_Read(id, &pt, f)) continue;
                    // The criterion belongs to the whole curve and goes on its first line. The
                    // flag follows points actually read, so an unreadable first point does not
                    // lose it.
                    if (firstPoint)
                        OutFile_Printf("%12s%12s%12s\n", OlmReal(pt.x), OlmReal(pt.y), OlmReal(s->criterion));
                    else OutFile_Printf("%12s%12s\n", OlmReal(pt.x), OlmReal(pt.y));
                    firstPoint = false;
                }
            }
        } else if (s->method == 1) {
            Olm_WriteSeriesLine("9.0.1.2 Frequency Parameters");
            OutFile_Printf("%12s\n", OlmReal(s->shift));
        }
    }
    if (s->checkConvergence) {
        Olm_WriteSeriesLine("9.0.4 Automatic Nonlinear Iteration");
        // A tolerance of 0 leaves the field blank.
        const char* tol = s->tolerance != 0 ? Txt_FormatReal(s->tolerance, 6, 4) : " ";
        if (type == ATYPE_SS_HEAT) OutFile_Printf("%24s%6ld  TEMP%6s\n", " ", (long)s->controlNode, tol);
        else OutFile_Printf("%42s%6s\n", " ", tol);
    }
    // A negative count asks for automatic increments, and this series carries their criteria.
    if (nitter < 0) {
        Olm_WriteSeriesLine("9.0.6 Automatic Time Increment Criteria");
        if (type == ATYPE_TRANSIENT_HEAT) {
            // Asked until confirmed once; the confirmed value serves every later step.
            if (!s->incrementAsked) {
                double value = s->maxTempChange;
                // If the prompt is not confirmed, the stored value is used for this step and the
                // question comes again at the next one.
                if (IfacePrompt_EnterReal(Shell_MainWindow(), OLM_STR_TOLERANCE_TITLE, OLM_STR_TEMP_CHANGE, &value)) {
                    s->maxTempChange = value;
                    s->incrementAsked = 1;
                }
            }
            OutFile_Printf("%24s%24i\n", Txt_FormatReal(s->maxTempChange, 6, 4), 1);
        } else {
            OutFile_Printf("\n");
        }
    }
}

// Writes one complete load step. The first flag suppresses the lines that reset earlier values,
// time and increments count in transient runs, and the load set is not read in modal runs.
void Olm_WriteLoadStep(int32_t loadSet, bool first, bool transient, double time, int32_t increments)
{
    OlmidWriterState* s = g_OlmWriter;
    const int32_t type = s->analysisType;
    const bool modal = OlmModal(), heat = OlmHeat();
    // Must be set before any load is written, since OlmStepFactor evaluates the load functions at
    // this time.
    s->stepTime = transient ? time : 0.0;
    Olm_WriteSeriesLine("9.0 Load Step Data Input");
    OutFile_Printf("$  KDIS  KTEMP NITTER NPRINT K18  K17 IAUTOS NPRTDS                          KKK\n");
    LoadSetRecord ls;
    // Modal runs skip the read below, and the zeroed record then acts as a load set without body
    // loads.
    std::memset(&ls, 0, sizeof ls);
    int32_t ktemp = 0;
    if (!modal) {
        if (!Db_Read(loadSet, &ls)) return;
        Olm_WriteEntityComment(DBT_LOAD_SET, loadSet, ls.title);
        // Leftovers of an earlier expansion go first, or loads on geometry would be written twice.
        // The counts that follow come after the expansion, so temperatures from geometry are
        // included.
        Expand_RemoveExpanded(loadSet, true);
        Expand_GeometricLoads(loadSet, -1, false, true);
        const bool nodalTemps = Db_CountRecords(DBT_NODAL_TEMP, loadSet) > 0;
        const bool elementTemps = Db_CountRecords(DBT_ELEM_TEMP, loadSet) > 0;
        if (!heat) {
            if (type == ATYPE_STATIC && s->coupled) ktemp = 4;
            else {
                // Later tests override earlier ones: element temperatures win over nodal ones, and
                // these over the uniform value. Code 1 needs no table, because the uniform
                // temperature is in the step parameters.
                if (ls.thermalBodyLoad) ktemp = 1;
                if (nodalTemps) ktemp = 5;
                if (elementTemps) ktemp = 2;
            }
        } else {
            LoadRecord r;
            for (int32_t id : Db_Ids(DBT_LOAD, loadSet))
                if (Db_Read(id, &r, loadSet)) {
                    // When both kinds are present, the last such load in id order decides which
                    // table is written.
                    if (r.kind == LOAD_NODAL_HEAT_GEN) ktemp = 5;
                    if (r.kind == LOAD_ELEM_HEAT_GEN) ktemp = 2;
                }
            if (elementTemps) Msg_Print(MSGF_ERROR, OLM_MSG_ELEMENT_TEMPS);
        }
    }
    const int32_t k17 = transient ? (increments < 1 ? 1 : 0) : s->stepLoading;
    const long nitter = transient ? increments : s->steps;
    // No printing when no result is wanted; otherwise normally the size of the iteration count, so
    // -20 automatic increments give 20.
    const int32_t nprint = !s->displacements && !s->stresses && !s->reactions ? 0
                           : !s->noGapYet && s->stepLoading == 0              ? 1
                                                                              : static_cast<int32_t>(std::labs(nitter));
    // 0 stands for displacements and stresses together, 2 for stresses alone and 1 for the
    // remaining cases.
    const int32_t nprtds = s->displacements && s->stresses ? 0 : s->stresses ? 2 : 1;
    const int32_t kdis = s->independentLoads ? 2 : (type == ATYPE_STATIC || type == ATYPE_SS_HEAT ? -1 : 1);
    OutFile_Printf("%6i%6i%6ld%6i%6i%6ld%6s%6i\n", kdis, ktemp, nitter, nprint, 0, (long)k17,
                   s->checkConvergence ? "1" : "", nprtds);
    OlmWriteStepParameters(ls, loadSet, transient, time, nitter);
    const int32_t lowNode = OlmFirstId(DBT_NODE), highNode = OlmLastId(DBT_NODE);
    Olm_WriteSeriesLine("9.1 Nodal Constraints");
    // With dependent steps the constraints of the step before would stay in force. This line frees
    // the full node range and has to precede the constraints of the present step.
    if (!first && !s->independentLoads)
        OutFile_Printf("%6ld  %4s%30ld%6ld\n", (long)lowNode, "FREE", (long)highNode, 1L);
    if (heat) {
        OlmWriteTemperatureConstraints(loadSet);
    } else {
        OlmWriteNodalConstraints();
        if (type == ATYPE_STATIC) OlmWriteNodalVectorLoads(loadSet, LOAD_DISPLACEMENT, OLM_DOF_NAMES);
    }
    Olm_WriteEnd();
    Olm_WriteSeriesLine("9.2 Node Loadings");
    if (type == ATYPE_STATIC) {
        // Resets all six force components over the full node range before the new forces, for the
        // same reason as the FREE line above.
        if (!first && !s->independentLoads)
            OutFile_Printf("%6ld  %4s%12s%18ld%6ld  %4s  %4s  %4s  %4s  %4s\n", (long)lowNode, "FX", OlmReal(0.0),
                           (long)highNode, 1L, "FY", "FZ", "MX", "MY", "MZ");
        OlmWriteNodalVectorLoads(loadSet, LOAD_FORCE, OLM_FORCE_NAMES);
    } else if (heat) {
        if (!first && !s->independentLoads)
            OutFile_Printf("%6ld  %4s%12s%18ld%6ld\n", (long)lowNode, "HEAT", OlmReal(0.0), (long)highNode, 1L);
        OlmWriteNodalHeat(loadSet);
    }
    Olm_WriteEnd();
    Olm_WriteSeriesLine("9.3 Element Surface Loadings");
    if (type == ATYPE_STATIC) OlmWriteSurfaceLoads(loadSet);
    else if (heat) OlmWriteConvectionLoads(loadSet);
    // The surfaceLoad flag is not cleared between steps, so a surface load in one step keeps the
    // message coming in later ones.
    if (s->surfaceLoad && s->loadStepCount > 1 && !s->independentLoads) Msg_Print(MSGF_ERROR, OLM_MSG_NOT_INDEPENDENT);
    Olm_WriteEnd();
    // Zeroes the table the previous step left behind, over nodes if it was a nodal table and over
    // elements otherwise.
    if (!first && s->previousKtemp != 0 && !s->independentLoads) {
        const bool nodes = s->previousKtemp == 5;
        OutFile_Printf("%6ld%6ld%6ld%12s\n", (long)OlmFirstId(nodes ? DBT_NODE : DBT_ELEMENT),
                       (long)OlmLastId(nodes ? DBT_NODE : DBT_ELEMENT), 1L, OlmReal(0.0));
    }
    if (ktemp == 5) {
        Olm_WriteSeriesLine(heat ? "9.4 Nodal Heat Generation" : "9.4 Node Temperatures");
        if (heat) OlmWriteHeatGeneration(loadSet, LOAD_NODAL_HEAT_GEN);
        else OlmWriteNodeTemperatures(loadSet);
        Olm_WriteEnd();
    } else if (ktemp == 2) {
        Olm_WriteSeriesLine(heat ? "9.4 Element Heat Generation" : "9.4 Element Temperatures");
        if (heat) OlmWriteHeatGeneration(loadSet, LOAD_ELEM_HEAT_GEN);
        else OlmWriteElementTemperatures(loadSet, ls);
        Olm_WriteEnd();
    }
    // Stored after the test above has used the old value, ready for the next step.
    s->previousKtemp = ktemp;
    // Puts the load set back as it was before the expansion. Modal runs did not expand anything.
    if (!modal) Expand_RemoveExpanded(loadSet, true);
}
