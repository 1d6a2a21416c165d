// The load cards of one load set: body loads (TUNIF, CGLOC, ACEL, DCGOMG, CGOMGA), nodal forces and
// enforced motions (F, D), face pressures and beam loads (SFE/EP, SFBEAM), temperatures (BF/BFE or
// T/TE), heat loads and the prescribed temperatures of heat transfer; the element face map.
#include <cmath>
#include <cstdio>
#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/ansys/ans_write_internal.h"
#include "interfaces/ansys/ansys_shared.h"
#include "loads/expansion/expand_loads.h"

namespace {

// Writes what a load set applies to the model as cards whose form depends on the analysis type and
// revision in the active writer state. Nodal loads and pressures are first summed per node or per
// element face and then printed, because several loads may act at one place; heat loads and
// temperatures go out record by record. Records whose values are not finite are reported and
// skipped. Face numbers for pressures, heat flux and convection pass through one map from model
// faces to solver faces. The state's temperaturesWritten flag notes that a uniform, nodal or
// element temperature has gone out.
constexpr double ANS_TWO_PI = 6.283185307179586;

// Seeks the first node ID at or after the given one; getting the same ID back means the node
// exists. Zero, negative and "none" IDs are turned away before the search.
bool NodeExists(int32_t id)
{
    return id > 0 && !Id_IsNone(id) && Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, id, 1) == id;
}

void NotFinite(int32_t entityType, int32_t entityId)
{
    Msg_Print(MSGF_ERROR, ANS_MSG_NOT_FINITE, Shell_EntityTypeName(entityType), static_cast<long>(entityId));
}

}  // namespace

// Maps a model face number to the solver's number for the same face, or to 0 where the shape has
// no such face, so callers can test the result for less than 1. The answer depends on the element
// type as well as the shape, because a plane or axisymmetric solid is loaded on its edges while
// other triangles and quads also take load on their surfaces.
int32_t Ans_FaceNumber(int32_t face, int32_t topology, int32_t elemType, int32_t formulation)
{
    const bool planarSolid = elemType == ELEM_PLANE_STRAIN || elemType == ELEM_PLANE_STRAIN_PARABOLIC ||
                             elemType == ELEM_AXISYMMETRIC || elemType == ELEM_AXISYMMETRIC_PARABOLIC;
    // Quads that are not planar solids use the same numbering on both sides. This return comes
    // before the range check, so their face number passes through as given.
    if ((topology == TOPO_QUAD4 || topology == TOPO_QUAD8) && !planarSolid) return face;
    if (face < 1 || face > 6) return 0;
    // Each table is indexed by model face minus 1, and 0 marks a face that cannot be loaded. On a
    // planar quad faces 3 to 6 are the edges and become 1 to 4, while faces 1 and 2 give 0. On a
    // brick, model face 2 becomes 6 and faces 3 to 6 become 2 to 5.
    static const int32_t TRIA_SOLID[6] = {0, 0, 1, 2, 4, 0};
    // Triangles, tetrahedra and wedges leave gaps in the solver numbers: face 4 of a TETRA4
    // becomes 5, and face 5 of a planar triangle becomes 4, with no model face mapped to 3.
    static const int32_t TRIA_OTHER[6] = {1, 2, 3, 4, 6, 0};
    static const int32_t QUAD_SOLID[6] = {0, 0, 1, 2, 3, 4};
    static const int32_t TETRA4[6] = {1, 2, 3, 5, 0, 0};
    static const int32_t WEDGE[6] = {1, 6, 2, 3, 5, 0};
    static const int32_t BRICK[6] = {1, 6, 2, 3, 4, 5};
    const int32_t i = face - 1;
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: return planarSolid ? TRIA_SOLID[i] : TRIA_OTHER[i];
    case TOPO_QUAD4:
    case TOPO_QUAD8: return QUAD_SOLID[i];
    case TOPO_TETRA4: return TETRA4[i];
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: return WEDGE[i];
    case TOPO_BRICK8:
    case TOPO_BRICK20: return BRICK[i];
    case TOPO_TETRA10: {
        if (face < 4) return face;
        if (face > 4) return 0;
        // The fourth face is 4 when the element goes out as a true tetrahedron and 5 otherwise. A
        // null state is allowed here, in which case the formulation bits alone decide.
        const AnsysWriterState* s = AnsysActiveWriter;
        const bool four = (s != nullptr && (s->tetraAsSolid92 || s->heatTransfer)) ||
                          (formulation & (ANS_FORM_STANDARD | ANS_FORM_REDUCED)) != 0;
        return four ? 4 : 5;
    }
    default: return 0;
    }
}

// Gives a nodal load as components along the axes the node has in the deck, with the flags of the
// axes it acts on. Both arrays are filled even when the result is false, so a caller must test the
// result before using them.
bool Ans_NodalLoadComponents(const LoadRecord& r, const NodeRecord& n, bool refuseZero, double v[3], bool active[3])
{
    const int32_t csys = Ans_NodeDeckCsys(r.entity, n);
    Deck_LoadAxesInSystem(r, csys, active);
    Deck_LoadVectorInSystem(r, csys, v);
    // The nodal load writer leaves out values equal to zero, so an enforced motion of zero would
    // vanish from the deck without notice. With refuseZero the whole load is rejected if one
    // active axis is below 1e-15 in size: active X and Y with values 0 and 2 are both refused.
    if (!refuseZero) return true;
    for (int32_t p = 0; p < 3; ++p)
        if (active[p] && std::fabs(v[p]) < 1e-15) {
            Msg_Print(MSGF_ERROR, ANS_MSG_ZERO_DISPLACEMENT, static_cast<long>(r.entity));
            return false;
        }
    return true;
}

// The temperature and the inertia loads are independent: a default temperature that is not finite
// is reported, and the accelerations and rotation are still written.
void Ans_WriteBodyLoads(const LoadSetRecord& ls)
{
    AnsysWriterState* s = AnsysActiveWriter;
    if (ls.thermalBodyLoad) {
        if (std::isfinite(ls.defaultTemperature)) {
            OutFile_Printf("TUNIF,%s\n", Ans_Real(ls.defaultTemperature));
            s->temperaturesWritten = 1;
        } else {
            NotFinite(DBT_LOAD_SET, 0);
        }
    }
    const bool accel = ls.accelBodyLoad != 0, rotation = ls.velocityBodyLoad != 0;
    if (!accel && !rotation) return;
    // All the vectors to be printed are checked before the first inertia card, so a bad value
    // cannot leave a CGLOC in the deck without the loads that belong to it.
    if (!Deck_AllFinite(ls.rotCenter, 3) ||
        (accel && (!Deck_AllFinite(ls.accel, 3) || !Deck_AllFinite(ls.rotAccel, 3))) ||
        (rotation && !Deck_AllFinite(ls.rotVelocity, 3))) {
        NotFinite(DBT_LOAD_SET, 0);
        return;
    }
    OutFile_Printf("CGLOC,%s,%s,%s\n", Ans_Real(ls.rotCenter[0]), Ans_Real(ls.rotCenter[1]), Ans_Real(ls.rotCenter[2]));
    if (accel) {
        // ACEL states the acceleration of the structure, and the inertia force acts against it,
        // hence the change of sign: a stored body acceleration of -9.81 goes out as 9.81. The
        // angular acceleration is negated in the same way, the angular velocity below is not.
        OutFile_Printf("ACEL,%s,%s,%s\n", Ans_Real(-ls.accel[0]), Ans_Real(-ls.accel[1]), Ans_Real(-ls.accel[2]));
        OutFile_Printf("DCGOMG,%s,%s,%s\n", Ans_Real(-ls.rotAccel[0]), Ans_Real(-ls.rotAccel[1]),
                       Ans_Real(-ls.rotAccel[2]));
    }
    // Stored velocities are in revolutions and the card takes radians, so 10 revolutions per
    // second go out as about 62.83.
    if (rotation)
        OutFile_Printf("CGOMGA,%s,%s,%s\n", Ans_Real(ls.rotVelocity[0] * ANS_TWO_PI),
                       Ans_Real(ls.rotVelocity[1] * ANS_TWO_PI), Ans_Real(ls.rotVelocity[2] * ANS_TWO_PI));
}

// Handles a pair of load kinds: the given kind fills components 0 to 2 and kind + 1 fills 3 to 5,
// which makes one pass serve forces with moments and another translations with rotations. The
// result is false when no load of the pair could be used. Transient analyses get true at once,
// with nothing written. The displacementWritten pointer may be null, and the flag is set here but
// not cleared, so the caller must initialise it.
bool Ans_WriteNodalLoads(int32_t loadSet, int32_t kind, bool* displacementWritten)
{
    AnsysWriterState* s = AnsysActiveWriter;
    const int32_t type = s->analysisType;
    if (type == ATYPE_TRANSIENT || type == ATYPE_NL_TRANSIENT) return true;
    struct Slot {
        double value[6] = {};
        double phase[6] = {};
    };
    // Loads on the same node add up here before anything is printed. The map also puts the cards
    // in ascending node order.
    std::map<int32_t, Slot> sums;
    std::set<int32_t> widened;  // enforced motions held on more of the node's axes than they give
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord r;
        if (!Db_Read(id, &r, loadSet) || (r.kind != kind && r.kind != kind + 1) || !NodeExists(r.entity)) continue;
        if (!Deck_AllFinite(r.value, 3) || !std::isfinite(r.value[4])) {
            NotFinite(DBT_NODE, r.entity);
            continue;
        }
        NodeRecord n;
        int32_t at = r.entity;
        if (!Db_Read(at, &n)) continue;
        double v[3];
        bool active[3];
        // Zero motions are refused except in a random analysis, where the card carries 1.0 instead
        // of the load's value.
        if (!Ans_NodalLoadComponents(r, n, kind == LOAD_DISPLACEMENT && type != ATYPE_RANDOM, v, active)) continue;
        if (kind == LOAD_DISPLACEMENT && Deck_LoadReachesMoreAxes(r, Ans_NodeDeckCsys(r.entity, n)))
            widened.insert(r.entity);
        Slot& slot = sums[r.entity];
        const int32_t base = r.kind == kind ? 0 : 3;
        for (int32_t p = 0; p < 3; ++p) {
            if (!active[p]) continue;
            slot.value[base + p] += v[p];
            // A direction keeps a single phase while its values add up, so two loads with
            // different phases, both other than zero, cannot be combined and are reported.
            if (type == ATYPE_FREQUENCY) {
                const double phase = r.value[4];
                if (std::fabs(slot.phase[base + p]) > 1e-15 && std::fabs(phase) > 1e-15 &&
                    slot.phase[base + p] != phase)
                    Msg_Print(MSGF_ERROR, MSG_MULTIPLE_PHASES, static_cast<long>(r.entity), p + 1);
                slot.phase[base + p] = phase;
            }
        }
    }
    static const char* const FORCE_LABELS[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    for (const auto& [node, slot] : sums) {
        for (int32_t k = 0; k < 6; ++k) {
            const double value = slot.value[k];
            // Forces that cancel, such as 5 and -5 on the same axis, leave no card.
            if (value == 0.0) continue;
            // Phases on the axes (90, 180 degrees) give exact parts, not the residue of the cosine.
            const double phase = slot.phase[k] * ANS_TWO_PI / 360.0;
            // A frequency load goes out as real and imaginary parts: 10 at 90 degrees gives 0 and
            // 10. Without the cut at 1e-12 the real part would print as a residue near 6e-16.
            double cosine = std::cos(phase), sine = std::sin(phase);
            if (std::fabs(cosine) < 1e-12) cosine = 0.0;
            if (std::fabs(sine) < 1e-12) sine = 0.0;
            if (kind == LOAD_FORCE) {
                OutFile_Printf("F,%ld,%s", static_cast<long>(node), FORCE_LABELS[k]);
                if (type == ATYPE_FREQUENCY)
                    OutFile_Printf(",%s,%s\n", Ans_Real(value * cosine), Ans_Real(value * sine));
                else OutFile_Printf(",%s\n", Ans_Real(value));
            } else {
                char label[8];
                Ans_DofLabel(k, label);
                OutFile_Printf("D,%ld,", static_cast<long>(node));
                OutFile_Printf("%-4s", label);
                if (type == ATYPE_RANDOM) OutFile_Printf(",1.0\n");
                else if (type == ATYPE_FREQUENCY)
                    OutFile_Printf(",%s,%s\n", Ans_Real(value * cosine), Ans_Real(value * sine));
                else OutFile_Printf(",%s\n", Ans_Real(value));
                if (type != ATYPE_RANDOM && displacementWritten != nullptr) *displacementWritten = true;
            }
        }
    }
    Deck_NameWidenedMotions(widened, loadSet);
    return !sums.empty();
}

// Works in two stages: the load records are summed per element face and per beam, then the sums
// are printed. Loads on elements left out of the deck are counted and named together, while a load
// that cannot be expressed gets its own error.
void Ans_WritePressures(int32_t loadSet)
{
    AnsysWriterState* s = AnsysActiveWriter;
    struct Entry {
        double corner[4] = {};
        bool variable = false;
    };
    // The map alone would print faces sorted by element ID; this list keeps the order in which the
    // loads were met. A key is added just once, when its map entry is created.
    std::vector<std::pair<int32_t, int32_t>> order;  // (element, face) in the order first met
    std::map<std::pair<int32_t, int32_t>, Entry> entries;
    std::map<int32_t, std::array<double, 6>> beams;  // faces 1-3 at end I, then at end J
    long orphans = 0;                                 // the loads of elements left out
    long turned = 0;                                  // beam loads in a global direction
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord r;
        if (!Db_Read(id, &r, loadSet) || (r.kind != LOAD_DISTRIBUTED && r.kind != LOAD_PRESSURE)) continue;
        ElementRecord e;
        if (!Ans_ReadElement(r.entity, &e)) continue;
        if (Ans_ElementLeftOut(r.entity)) {
            ++orphans;
            continue;
        }
        if (!Deck_AllFinite(r.value, 4)) {
            NotFinite(DBT_ELEMENT, r.entity);
            continue;
        }
        if (r.kind == LOAD_PRESSURE) {
            const int32_t face = Ans_FaceNumber(LoadRec_Face(r), e.topology, e.elemType, e.formulation);
            if (face < 1) {
                Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(LoadRec_Face(r)),
                          Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(r.entity));
                continue;
            }
            const auto key = std::make_pair(r.entity, face);
            auto it = entries.find(key);
            if (it == entries.end()) {
                order.push_back(key);
                it = entries.emplace(key, Entry{}).first;
            }
            const bool variable = r.option[0] != 0;
            // A uniform pressure is added to all four corners so that it can be combined with a
            // varying one: uniform 2 plus corners 1, 1, 3, 3 gives 3, 3, 5, 5. If the loads on a
            // face are all uniform, corner 0 holds the total.
            for (int32_t c = 0; c < 4; ++c) it->second.corner[c] += variable ? r.value[c] : r.value[0];
            if (variable) it->second.variable = true;
            continue;
        }
        if (e.elemType != ELEM_BAR && e.elemType != ELEM_BEAM) {
            Msg_Print(MSGF_ERROR, MSG_DISTRIBUTED_UNSUPPORTED, static_cast<long>(r.entity));
            continue;
        }
        // By element axis (x, y, z) at ends I and J; a global direction turned into the axes.
        const int32_t code = LoadRec_DirCode(r);
        if (code < 1 || code > 6) {
            Msg_Print(MSGF_ERROR, MSG_DISTRIBUTED_UNSUPPORTED, static_cast<long>(r.entity));
            continue;
        }
        double a[3] = {0, 0, 0}, bEnd[3] = {0, 0, 0};
        // Codes 1 to 3 are the element axes and 4 to 6 the global ones, both reduced to an index
        // from 0 to 2. Code 5 with end values 10 and 20 gives (0,10,0) and (0,20,0), which are
        // then turned into the element axes.
        a[(code - 1) % 3] = r.value[0];
        bEnd[(code - 1) % 3] = r.value[1];
        if (code > 3) {
            double la[3], lb[3];
            // Each end is turned separately because the load may vary along the beam. Both must
            // succeed before anything is added, so a failure leaves the beam's sums unchanged.
            if (!Csys_LineElemToLocal(a, r.entity, la) || !Csys_LineElemToLocal(bEnd, r.entity, lb)) {
                Msg_Print(MSGF_ERROR, MSG_DISTRIBUTED_UNSUPPORTED, static_cast<long>(r.entity));
                continue;
            }
            for (int32_t k = 0; k < 3; ++k) a[k] = la[k], bEnd[k] = lb[k];
            ++turned;
        }
        auto& b = beams[r.entity];
        b[2] += a[0];
        b[5] += bEnd[0];
        b[1] -= a[1];
        b[4] -= bEnd[1];
        b[0] -= a[2];
        b[3] -= bEnd[2];
    }
    Deck_NameLoadsOnUnwrittenElements(orphans, loadSet);
    // SFBEAM acts in the element's axes only: a load in a global direction is read back in them.
    if (turned > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Distributed Load(s) of Load Set %ld in Global Directions written in Element Axes", turned,
                      1L * loadSet);
    for (const auto& key : order) {
        const Entry& en = entries[key];
        const long elem = key.first;
        // A varying pressure is printed even if its first corner is zero, since the other corners
        // may still carry load; the branch after it tests corner 0 because a uniform sum is equal
        // in all four.
        if (en.variable && s->revision == 5) {
            OutFile_Printf("SFE,%ld,%ld,PRES,,%s,%s,%s,%s\n", elem, static_cast<long>(key.second),
                           Ans_Real(en.corner[0]), Ans_Real(en.corner[1]), Ans_Real(en.corner[2]),
                           Ans_Real(en.corner[3]));
        } else if (en.corner[0] != 0.0) {
            if (s->revision == 5)
                OutFile_Printf("SFE,%ld,%i,PRES,,%s\n", elem, static_cast<int>(key.second), Ans_Real(en.corner[0]));
            else OutFile_Printf("EP,%ld,%ld,%s\n", elem, static_cast<long>(key.second), Ans_Real(en.corner[0]));
        }
    }
    for (const auto& [elem, b] : beams)
        for (int32_t f = 0; f < 3; ++f)
            if (std::fabs(b[f]) > 1e-15 || std::fabs(b[f + 3]) > 1e-15)
                OutFile_Printf("SFBEAM,%ld,%i,PRES,%s,%s\n", static_cast<long>(elem), f + 1, Ans_Real(b[f]),
                               Ans_Real(b[f + 3]));
}

// The same loop serves nodal and element temperatures, with recordType choosing the table. The
// record's ID is also the ID of the node or element it belongs to.
void Ans_WriteTemperatures(int32_t loadSet, int32_t recordType, bool ktemp)
{
    AnsysWriterState* s = AnsysActiveWriter;
    bool first = true;
    for (int32_t id : Db_Ids(recordType, loadSet)) {
        TemperatureRecord t;
        int32_t key = id;
        if (!Db_ReadAs(recordType, key, &t, loadSet)) continue;
        if (!std::isfinite(t.temperature)) {
            NotFinite(recordType == DBT_NODAL_TEMP ? DBT_NODE : DBT_ELEMENT, id);
            continue;
        }
        // KTEMP goes out just before the first usable temperature, so a set without one leaves no
        // KTEMP line behind.
        if (first && ktemp) OutFile_Printf("KTEMP,-1\n");
        first = false;
        s->temperaturesWritten = 1;
        if (recordType == DBT_NODAL_TEMP) {
            if (s->revision == 5) OutFile_Printf("BF,%ld,TEMP,%s\n", static_cast<long>(id), Ans_Real(t.temperature));
            else OutFile_Printf("T,%ld,%s\n", static_cast<long>(id), Ans_Real(t.temperature));
            continue;
        }
        // An element card repeats its one temperature for the number of values the element type
        // takes; a negative count means that the element gets no card.
        const int32_t n = Ans_ElemTempValueCount(id, true, s->revision == 5);
        if (n < 0) continue;
        const int32_t perLine = s->revision == 5 ? 4 : 6;
        for (int32_t k = 0; k < n; ++k) {
            // A new card starts when the previous one is full. Eight values make two BFE lines of
            // four in revision 5, and otherwise a TE line of six followed by a TEMORE line of two.
            if (k % perLine == 0) {
                if (s->revision == 5)
                    OutFile_Printf("BFE,%ld,TEMP,%i,", static_cast<long>(id), static_cast<int>(k / perLine + 1));
                else if (k == 0) OutFile_Printf("TE,%ld,", static_cast<long>(id));
                else OutFile_Printf("TEMORE,");
            }
            OutFile_Printf("%s,", Ans_Real(t.temperature));
            // The second test ends a last line that is not full; without it the next card would
            // run on behind the values.
            if (k % perLine == perLine - 1 || k == n - 1) OutFile_Printf("\n");
        }
    }
}

// Prints each heat load on its own without summing, so two loads at one place give two cards.
void Ans_WriteHeatLoads(int32_t loadSet)
{
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord r;
        if (!Db_Read(id, &r, loadSet)) continue;
        // The element heat kinds are tested as a range, which relies on flux, convection,
        // radiation and generation having consecutive codes with flux first and generation last.
        if (r.kind != LOAD_NODAL_HEAT_FLUX && r.kind != LOAD_NODAL_HEAT_GEN &&
            (r.kind < LOAD_ELEM_HEAT_FLUX || r.kind > LOAD_ELEM_HEAT_GEN))
            continue;
        if (!Deck_AllFinite(r.value, 3)) {
            NotFinite(r.kind < LOAD_ELEMENT_FIRST ? DBT_NODE : DBT_ELEMENT, r.entity);
            continue;
        }
        const long entity = r.entity;
        int32_t face = 0;
        // Flux and convection act on a face, so they need the element's shape to number it; the
        // other kinds apply to a whole node or element and skip the read.
        if (r.kind == LOAD_ELEM_HEAT_FLUX || r.kind == LOAD_CONVECTION) {
            ElementRecord e;
            if (!Ans_ReadElement(r.entity, &e)) continue;
            face = Ans_FaceNumber(LoadRec_Face(r), e.topology, e.elemType, e.formulation);
        }
        switch (r.kind) {
        case LOAD_NODAL_HEAT_FLUX: OutFile_Printf("F,%ld,HEAT,%s\n", entity, Ans_Real(r.value[0])); break;
        case LOAD_NODAL_HEAT_GEN: OutFile_Printf("BF,%ld,HGEN,%s\n", entity, Ans_Real(r.value[0])); break;
        case LOAD_ELEM_HEAT_FLUX:
            OutFile_Printf("SFE,%ld,%i,HFLUX,,%s\n", entity, static_cast<int>(face), Ans_Real(r.value[0]));
            break;
        case LOAD_CONVECTION:
            // Convection takes two cards on the same face: the film coefficient from value 0, then
            // the bulk temperature from value 2 under key 2.
            OutFile_Printf("SFE,%ld,%i,CONV,,%s\n", entity, static_cast<int>(face), Ans_Real(r.value[0]));
            OutFile_Printf("SFE,%ld,%i,CONV,2,%s\n", entity, static_cast<int>(face), Ans_Real(r.value[2]));
            break;
        case LOAD_RADIATION: Msg_Print(MSGF_ERROR, ANS_MSG_RADIATION); break;
        case LOAD_ELEM_HEAT_GEN: OutFile_Printf("BFE,%ld,HGEN,1,%s\n", entity, Ans_Real(r.value[0])); break;
        default: break;
        }
    }
}

// Prescribed temperatures given on geometry are first expanded into nodal temperature records, so
// the loop that prints nodal ones covers both. The expansion is temporary and is removed again at
// the end. The result is true even when no card was written.
bool Ans_WriteTemperatureConstraints(int32_t loadSet)
{
    if (loadSet <= 0) return true;
    // Records left from an earlier expansion are cleared first, otherwise they would be printed
    // alongside the new ones.
    Expand_RemoveExpanded(loadSet, true);
    bool expanded = false;
    for (int32_t id : Db_Ids(DBT_GEOM_LOAD, loadSet)) {
        GeometryLoadRecord g;
        int32_t key = id;
        if (!Db_Read(key, &g, loadSet)) continue;
        if (g.load.kind == LOAD_POINT_TEMPERATURE || g.load.kind == LOAD_CURVE_TEMPERATURE ||
            g.load.kind == LOAD_SURFACE_TEMPERATURE)
            expanded = Expand_GeometricLoads(loadSet, id, false, false) || expanded;
    }
    for (int32_t id : Db_Ids(DBT_NODAL_TEMP, loadSet)) {
        TemperatureRecord t;
        int32_t key = id;
        if (!Db_Read(key, &t, loadSet)) continue;
        if (!std::isfinite(t.temperature)) {
            NotFinite(DBT_NODE, id);
            continue;
        }
        OutFile_Printf("D,%ld,TEMP,%s\n", static_cast<long>(id), Ans_Real(t.temperature));
    }
    if (expanded) Expand_RemoveExpanded(loadSet, true);
    return true;
}
