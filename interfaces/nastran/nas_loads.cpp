// Static load cards of the load sets (GRAV, RFORCE, TEMPD, FORCE, MOMENT, SPCD, PLOAD, PLOAD2,
// PLOAD4, PLOAD1, TEMP, TEMPP1, TEMPRB) and the driver that writes every load set with its loads on
// geometry expanded, combining gravity with the other loads through a LOAD card.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"
#include "loads/expansion/expand_constraints.h"
#include "loads/expansion/expand_loads.h"

namespace {

constexpr double NAS_TWO_PI = 6.283185307179586;

struct NasLoadModule {
    std::map<int32_t, int32_t> tempSid;  // load set -> SID the case control chose for its temperatures
    std::set<int32_t> excitations;       // excitation IDs of the dynamic loads of this deck
    // The freedoms (node, component 1-6) each static load set gives an enforced motion, a held 0
    // included, as its cards were written: the solver applies one only where the case's SPC set
    // holds the freedom.
    std::map<int32_t, std::set<std::pair<int32_t, int32_t>>> enforced;
    // The load set and SPC set of each case the case control wrote (subcase 0 the master case).
    struct Case {
        int32_t subcase, loadSet, spcSet;
    };
    std::vector<Case> cases;
    NasCard card;
    NasCard header;
};
NasLoadModule g_load;

bool Finite3(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

void NotFiniteLoad(int32_t loadId, int32_t setId)
{
    Msg_Print(MSGF_ERROR, NAS_MSG_LOAD_NOT_FINITE, static_cast<long>(loadId), static_cast<long>(setId));
}

// Components below 1e-8 of the vector's length become 0; false when all three are 0.
bool SnapSmall(double v[3])
{
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(v[i]) < 1e-8 * len) v[i] = 0.0;
    return v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0;
}

// The first node ID above the last generated point that no node uses.
int32_t NewPointId()
{
    NastranWriterState* s = Nas_State();
    const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, s->lastGenPointId + 1, 1);
    s->lastGenPointId = id;
    return id;
}

bool HasLoads(int32_t setId, int32_t type)
{
    return !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, setId, ID_MIN, 1));
}

bool RforceWanted(const LoadSetRecord& ls)
{
    const bool acc = ls.accelBodyLoad && (ls.rotAccel[0] != 0.0 || ls.rotAccel[1] != 0.0 || ls.rotAccel[2] != 0.0);
    const bool vel =
        ls.velocityBodyLoad && (ls.rotVelocity[0] != 0.0 || ls.rotVelocity[1] != 0.0 || ls.rotVelocity[2] != 0.0);
    return acc || vel;
}

// Corner slots of a solid face: PLOAD4 G1 and G3 (or G4), -1 for an empty field.
bool SolidFace(int32_t topo, int32_t face, int32_t* g1, int32_t* g3)
{
    static const int32_t TETRA[4][2] = {{0, 4}, {0, 2}, {1, 0}, {2, 1}};
    static const int32_t WEDGE[5][2] = {{0, -1}, {4, -1}, {0, 5}, {1, 6}, {0, 6}};
    static const int32_t BRICK[6][2] = {{0, 2}, {4, 6}, {0, 5}, {1, 6}, {2, 7}, {0, 7}};
    const int32_t(*t)[2] = nullptr;
    int32_t n = 0;
    if (topo == TOPO_TETRA4 || topo == TOPO_TETRA10) {
        t = TETRA;
        n = 4;
    } else if (topo == TOPO_WEDGE6 || topo == TOPO_WEDGE15) {
        t = WEDGE;
        n = 5;
    } else if (topo == TOPO_BRICK8 || topo == TOPO_BRICK20) {
        t = BRICK;
        n = 6;
    }
    if (!t || face < 1 || face > n) return false;
    *g1 = t[face - 1][0];
    *g3 = t[face - 1][1];
    return true;
}

// Corner slots of a solid face for PLOAD, ordered so that their right-hand normal points into the
// element, the direction in which a positive PLOAD4 on that face acts (-1: no fourth corner).
bool SolidFaceCorners(int32_t topo, int32_t face, int32_t out[4])
{
    static const int32_t TETRA[4][4] = {{0, 1, 2, -1}, {1, 0, 4, -1}, {2, 1, 4, -1}, {0, 2, 4, -1}};
    static const int32_t WEDGE[5][4] = {{0, 1, 2, -1}, {4, 6, 5, -1}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 4, 0}};
    static const int32_t BRICK[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                                        {1, 5, 6, 2}, {2, 6, 7, 3}, {0, 3, 7, 4}};
    const int32_t(*t)[4] = nullptr;
    int32_t n = 0;
    if (topo == TOPO_TETRA4 || topo == TOPO_TETRA10) {
        t = TETRA;
        n = 4;
    } else if (topo == TOPO_WEDGE6 || topo == TOPO_WEDGE15) {
        t = WEDGE;
        n = 5;
    } else if (topo == TOPO_BRICK8 || topo == TOPO_BRICK20) {
        t = BRICK;
        n = 6;
    }
    if (!t || face < 1 || face > n) return false;
    for (int32_t k = 0; k < 4; ++k) out[k] = t[face - 1][k];
    return true;
}

bool IsPlanarTopology(int32_t topo)
{
    return topo == TOPO_TRIA3 || topo == TOPO_TRIA6 || topo == TOPO_QUAD4 || topo == TOPO_QUAD8;
}

void ClearExcitations() { g_load.excitations.clear(); }

}  // namespace

int32_t Nas_WriteDynamicLoadHeader(int32_t* sid, int32_t tableId, int32_t phaseTableId, double phase, int32_t node,
                                   int32_t componentCode, bool temperature, const double values[3])
{
    NastranWriterState* s = Nas_State();
    NasCard* c = &g_load.header;
    Nas_RegisterScratch(ClearExcitations);
    const int32_t e = ++s->dynLoadCounter;
    g_load.excitations.insert(e);
    const int32_t l = ++s->dynLoadCounter;
    *sid = l;
    if (tableId == 0) s->unitTableNeeded = 1;
    if (s->programCode == PROG_JEL_NASTRAN) {
        NasCard_Begin(c, "DAREA", DBT_LOAD, e);
        NasCard_Int(c, e);
        NasCard_Int(c, Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1));
        NasCard_Int(c, 1);
        NasCard_Real(c, 0.0);
        NasCard_Write(c);
    }
    NasCard_Begin(c, "LSEQ", DBT_LOAD, e);
    NasCard_Int(c, 1);
    NasCard_Int(c, e);
    if (temperature) {
        NasCard_Blank(c);
        NasCard_Opt(c, l);
    } else {
        NasCard_Opt(c, l);
    }
    NasCard_Write(c);
    const int32_t at = s->analysisType;
    if (at == ATYPE_TRANSIENT || at == ATYPE_RESPONSE_SPECTRUM || at == ATYPE_NL_TRANSIENT) {
        const int32_t t = tableId != 0 ? tableId : s->unitTableId;
        if (tableId != 0) Nas_WriteFunctionTable(tableId, 0, nullptr, 0);
        NasCard_Begin(c, "TLOAD1", DBT_LOAD, l);
        NasCard_Line(c, 0, "TL", nullptr);
        NasCard_Int(c, l);
        NasCard_Int(c, e);
        NasCard_Blank(c, 2);
        NasCard_Int(c, t);
        NasCard_Write(c);
    } else if (at == ATYPE_FREQUENCY || at == ATYPE_RANDOM) {
        int32_t d = 0;
        if (phase != 0.0 && node == 0) {
            Msg_Print(MSGF_ERROR, NAS_MSG_PHASE_ON_ELEMENT);
        } else if (phase != 0.0) {
            d = l;
            const bool scalar = false;
            for (int32_t k = 0; k < 3; ++k) {
                int32_t comp = componentCode == -1 ? k + 1 : componentCode == -2 ? k + 4 : (k == 0 ? componentCode : 0);
                if (comp == 0 || (componentCode < 0 && values[k] == 0.0)) continue;
                NasCard_Begin(c, "DPHASE", DBT_LOAD, l);
                NasCard_Int(c, l);
                NasCard_Int(c, node);
                NasCard_Int(c, scalar ? 0 : comp);
                NasCard_Real(c, phase);
                NasCard_Write(c);
            }
        }
        const int32_t tb = tableId != 0 ? tableId : s->unitTableId;
        if (tableId != 0) Nas_WriteFunctionTable(tableId, 4, nullptr, 0);
        if (phaseTableId != 0) Nas_WriteFunctionTable(phaseTableId, 4, nullptr, 0);
        NasCard_Begin(c, "RLOAD2", DBT_LOAD, l);
        NasCard_Line(c, 0, "RL", nullptr);
        NasCard_Int(c, l);
        NasCard_Int(c, e);
        NasCard_Blank(c);
        NasCard_Opt(c, d);
        NasCard_Int(c, tb);
        NasCard_Opt(c, phaseTableId);
        NasCard_Write(c);
    }
    return l;
}

void Nas_WriteDload(int32_t sid, int32_t extraA, int32_t extraB, int32_t first, int32_t last)
{
    NasCard* c = &g_load.card;
    NasCard_Begin(c, "DLOAD", DBT_LOAD_SET, sid);
    NasCard_Int(c, sid);
    NasCard_Real(c, 1.0);
    for (int32_t extra : {extraA, extraB})
        if (extra != 0) {
            NasCard_Real(c, 1.0);
            NasCard_Int(c, extra);
        }
    for (int32_t id = first + 1; id <= last; ++id)
        if (!g_load.excitations.count(id)) {
            NasCard_Real(c, 1.0);
            NasCard_Int(c, id);
        }
    NasCard_Write(c);
}

void Nas_SetTemperatureSid(int32_t loadSet, int32_t sid) { g_load.tempSid[loadSet] = sid; }

void Nas_ClearTemperatureSids() { g_load.tempSid.clear(); }

namespace {

bool EveryNodeHasATemperature(int32_t setId)
{
    bool any = false;
    for (int32_t node : Db_Ids(DBT_NODE)) {
        if (!Db_RecordExists(DBT_NODAL_TEMP, setId, node)) return false;
        any = true;
    }
    return any;
}

}  // namespace

void Nas_WriteBodyLoads(int32_t gravSid, int32_t tempSid, int32_t rforceSid, const LoadSetRecord* ls, int32_t setId)
{
    NastranWriterState* s = Nas_State();
    NasCard* c = &g_load.card;
    const int32_t code = s->programCode;
    if (ls->accelBodyLoad && (ls->accel[0] != 0.0 || ls->accel[1] != 0.0 || ls->accel[2] != 0.0)) {
        if (!Finite3(ls->accel)) {
            NotFiniteLoad(0, setId);
        } else {
            if (gravSid == -1) Nas_WriteDynamicLoadHeader(&gravSid, 0, 0, 0.0, 0, 0, false, ls->accel);
            NasCard_Begin(c, "GRAV", DBT_LOAD_SET, setId);
            NasCard_Line(c, 0, "GV", nullptr);
            NasCard_Int(c, gravSid);
            NasCard_Int(c, 0);
            NasCard_Real(c, 1.0);
            for (int i = 0; i < 3; ++i) NasCard_Real(c, ls->accel[i]);
            NasCard_Write(c);
        }
    }
    if (RforceWanted(*ls)) {
        if (!Finite3(ls->rotAccel) || !Finite3(ls->rotVelocity) || !Finite3(ls->rotCenter)) {
            NotFiniteLoad(0, setId);
        } else {
            int32_t g = 0;
            const double* rc = ls->rotCenter;
            if (rc[0] != 0.0 || rc[1] != 0.0 || rc[2] != 0.0) {
                g = NewPointId();
                NasCard_Begin(c, "GRID", DBT_NODE, g);
                NasCard_Line(c, 0, "GR", nullptr);
                NasCard_Int(c, g);
                NasCard_Int(c, 0);
                NasCard_Real(c, rc[0]);
                NasCard_Real(c, rc[1]);
                NasCard_Real(c, rc[2]);
                NasCard_Int(c, 0);
                NasCard_Text(c, "123456");
                NasCard_Write(c);
            }
            double a = 0.0, av[3] = {0.0, 0.0, 0.0};
            if (ls->velocityBodyLoad) {
                a = std::sqrt(ls->rotVelocity[0] * ls->rotVelocity[0] + ls->rotVelocity[1] * ls->rotVelocity[1] +
                              ls->rotVelocity[2] * ls->rotVelocity[2]);
                if (a > 0.0)
                    for (int i = 0; i < 3; ++i) av[i] = ls->rotVelocity[i] / a;
            }
            const bool racOk = code == PROG_KZW_NASTRAN || code == PROG_VYR_NASTRAN || code == PROG_JEL_NASTRAN;
            double racc = 0.0, ru[3] = {0.0, 0.0, 0.0};
            if (ls->accelBodyLoad && racOk) {
                double r[3];
                for (int i = 0; i < 3; ++i) r[i] = ls->rotAccel[i] / NAS_TWO_PI;
                racc = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
                if (racc > 0.0)
                    for (int i = 0; i < 3; ++i) ru[i] = r[i] / racc;
            }
            bool write = true;
            if (!racOk && ls->accelBodyLoad &&
                (std::fabs(ls->rotAccel[0]) > 1e-15 || std::fabs(ls->rotAccel[1]) > 1e-15 ||
                 std::fabs(ls->rotAccel[2]) > 1e-15)) {
                Msg_Print(MSGF_ERROR, NAS_MSG_ROT_ACCEL_UNSUPPORTED, Shell_EntityTypeName(DBT_LOAD_SET),
                          static_cast<long>(setId));
                write = ls->velocityBodyLoad != 0;
            }
            if (racOk && a != 0.0 && racc != 0.0) {
                const double dot = av[0] * ru[0] + av[1] * ru[1] + av[2] * ru[2];
                if (std::fabs(dot) < 0.99999999)
                    Msg_Print(MSGF_ERROR, NAS_MSG_ROTATION_NOT_PARALLEL, Shell_EntityTypeName(DBT_LOAD_SET),
                              static_cast<long>(setId));
                else if (dot < 0.0) racc = -racc;
            }
            if (write && rforceSid == -1)
                Nas_WriteDynamicLoadHeader(&rforceSid, 0, 0, 0.0, 0, 0, false, ls->rotVelocity);
            if (write) {
                const double* u = (ls->velocityBodyLoad && a > 1e-15) ? av : ru;
                NasCard_Begin(c, "RFORCE", DBT_LOAD_SET, setId);
                NasCard_Line(c, 0, "RF", "RO");
                NasCard_Int(c, rforceSid);
                NasCard_Int(c, g);
                NasCard_Int(c, 0);
                NasCard_Real(c, a);
                for (int i = 0; i < 3; ++i) NasCard_Real(c, u[i]);
                if (std::fabs(racc) > 1e-15) {
                    NasCard_Blank(c);
                    NasCard_Real(c, racc);
                }
                // The label of the second line is built from the gravity card's SID.
                c->id = gravSid > 0 ? gravSid : rforceSid;
                NasCard_Write(c);
            }
        }
    }
    if (ls->thermalBodyLoad) {
        if (tempSid == -1) Nas_WriteDynamicLoadHeader(&tempSid, 0, 0, 0.0, 0, 0, true, &ls->defaultTemperature);
        NasCard_Begin(c, "TEMPD", DBT_LOAD_SET, setId);
        NasCard_Int(c, tempSid);
        NasCard_Real(c, ls->defaultTemperature);
        NasCard_Write(c);
    } else if (tempSid > 0 && Nas_State()->programCode == PROG_COSMIC_NASTRAN && EveryNodeHasATemperature(setId)) {
        // COSMIC's stress and force recovery asks a temperature set for elements that have none
        // (point masses among them: "no temperature data for element"), which only a TEMPD gives.
        // Where every grid has its TEMP the default reaches no grid and changes no answer.
        NasCard_Begin(c, "TEMPD", DBT_LOAD_SET, setId);
        NasCard_Int(c, tempSid);
        NasCard_Real(c, ls->defaultTemperature);
        NasCard_Write(c);
    }
}

namespace {

// An enforced motion's components in its node's output system (those below 1e-8 of the vector
// snapped to 0), and the freedoms of those axes that the components it sets in its own system reach.
void EnforcedComponents(const LoadRecord& r, double v[3], bool held[3])
{
    for (int i = 0; i < 3; ++i) v[i] = r.value[i];
    Csys_NodeVectorFromGlobal(r.csys, r.entity, v);
    for (int i = 0; i < 3; ++i)
        if (!LoadRec_ComponentOn(r, i)) v[i] = 0.0;
    Csys_NodeVectorToGlobal(r.csys, r.entity, v);
    NodeRecord n;
    int32_t key = r.entity;
    const bool nodeRead = Db_Read(key, &n);
    if (nodeRead && n.outCsys != 0) Csys_NodeVectorFromGlobal(n.outCsys, r.entity, v);
    SnapSmall(v);
    // A component of 0 on a freedom the load acts on is held by the constraint set's SPC alone (an
    // SPCD of 0 adds nothing): a set that leaves it free is named as for any other value.
    Deck_LoadAxesInSystem(r, nodeRead ? n.outCsys : 0, held);
}

bool EnforcedKind(const LoadRecord& r)
{
    return (r.kind == LOAD_DISPLACEMENT || r.kind == LOAD_ROTATION) && LoadRec_AnyComponent(r) && Finite3(r.value);
}

}  // namespace

void Nas_WriteNodalLoads(int32_t sid, int32_t setId)
{
    NastranWriterState* s = Nas_State();
    NasCard* c = &g_load.card;
    // The freedoms a static set moves must be held by the case's SPC set; a modal case solves the
    // structure as its constraint set holds it, whatever its load set enforces.
    const bool holds = sid != -1 && s->analysisType != ATYPE_MODES;
    // The sum of each freedom's enforced values: loads that each set one component of a local
    // system at a node (as a Vandor file's DND lines become) make several values of one global
    // freedom, and two SPCD cards of one freedom are not summed by the solver (it takes one).
    std::map<std::pair<int32_t, int32_t>, double> totals;
    std::set<std::pair<int32_t, int32_t>> written;
    if (sid != -1)
        for (int32_t id : Db_Ids(DBT_LOAD, setId)) {
            LoadRecord r;
            int32_t key = id;
            if (!Db_Read(key, &r, setId) || !EnforcedKind(r)) continue;
            double v[3];
            bool held[3];
            EnforcedComponents(r, v, held);
            for (int i = 0; i < 3; ++i)
                if (v[i] != 0.0) totals[{r.entity, (r.kind == LOAD_DISPLACEMENT ? 1 : 4) + i}] += v[i];
        }
    for (int32_t id : Db_Ids(DBT_LOAD, setId)) {
        LoadRecord r;
        int32_t key = id;
        if (!Db_Read(key, &r, setId)) continue;
        if (r.kind < LOAD_FORCE || r.kind > LOAD_ROTATION || !LoadRec_AnyComponent(r)) continue;
        if (!Finite3(r.value)) {
            NotFiniteLoad(id, setId);
            continue;
        }
        double v[3] = {r.value[0], r.value[1], r.value[2]};
        Csys_NodeVectorFromGlobal(r.csys, r.entity, v);
        for (int i = 0; i < 3; ++i)
            if (!LoadRec_ComponentOn(r, i)) v[i] = 0.0;
        if (r.kind <= LOAD_MOMENT) {
            if (!SnapSmall(v)) continue;
            ++s->loadLabelId;
            int32_t cardSid = sid;
            if (sid == -1)
                Nas_WriteDynamicLoadHeader(&cardSid, r.function[0], r.function[4], r.value[4], r.entity,
                                           r.kind == LOAD_FORCE ? -1 : -2, false, v);
            const bool widened = NasCard_BeginExactReals(v, 3);
            NasCard_Begin(c, r.kind == LOAD_FORCE ? "FORCE" : "MOMENT", DBT_LOAD, id);
            NasCard_Line(c, 0, "L1", nullptr);
            NasCard_Int(c, cardSid);
            NasCard_Int(c, r.entity);
            NasCard_Int(c, r.csys);
            NasCard_Real(c, 1.0);
            for (int i = 0; i < 3; ++i) NasCard_ExactReal(c, v[i]);
            NasCard_Write(c);
            NasCard_EndExactReals(widened);
            continue;
        }
        // Enforced motion: in the node's output system, one SPCD per component, under the set's ID.
        bool held[3];
        EnforcedComponents(r, v, held);
        for (int i = 0; i < 3; ++i) {
            const int32_t component = (r.kind == LOAD_DISPLACEMENT ? 1 : 4) + i;
            if (v[i] == 0.0) {
                if (held[i] && holds) g_load.enforced[setId].insert({r.entity, component});
                continue;
            }
            // A static set's loads on one freedom go out as one SPCD of their sum, at the first.
            double value = v[i];
            if (sid != -1) {
                if (!written.insert({r.entity, component}).second) continue;
                value = totals[{r.entity, component}];
            }
            ++s->loadLabelId;
            int32_t cardSid = setId;
            if (sid == -1) Msg_Print(MSGF_ERROR, NAS_MSG_SPCD_DYNAMIC);
            if (sid == -1)
                Nas_WriteDynamicLoadHeader(&cardSid, r.function[0], r.function[4], r.value[4], r.entity, component,
                                           false, v);
            const bool widened = NasCard_BeginExactReals(&value, 1);
            NasCard_Begin(c, "SPCD", DBT_LOAD, id);
            NasCard_Int(c, cardSid);
            NasCard_Int(c, r.entity);
            NasCard_Int(c, component);
            NasCard_ExactReal(c, value);
            NasCard_Write(c);
            NasCard_EndExactReals(widened);
            if (holds) g_load.enforced[setId].insert({r.entity, component});
        }
    }
}

void Nas_ClearCaseSets()
{
    g_load.enforced.clear();
    g_load.cases.clear();
}

void Nas_NoteCaseSets(int32_t subcase, int32_t loadSet, int32_t spcSet)
{
    g_load.cases.push_back({subcase, loadSet, spcSet});
}

namespace {

// The (load set, SPC set) of every case the solver runs: the subcases, each taking what it leaves
// blank from the master case, or the master case alone when there is no subcase.
std::vector<std::pair<int32_t, int32_t>> CasePairs()
{
    std::vector<std::pair<int32_t, int32_t>> out;
    int32_t masterLoad = 0, masterSpc = 0;
    bool master = false;
    for (const auto& c : g_load.cases)
        if (c.subcase == 0) {
            masterLoad = c.loadSet;
            masterSpc = c.spcSet;
            master = true;
        }
    for (const auto& c : g_load.cases)
        if (c.subcase != 0)
            out.push_back({c.loadSet != 0 ? c.loadSet : masterLoad, c.spcSet != 0 ? c.spcSet : masterSpc});
    if (out.empty() && master) out.push_back({masterLoad, masterSpc});
    return out;
}

}  // namespace

std::map<int32_t, uint8_t> Nas_EnforcedFreedomsOfSpcSet(int32_t spcSet, int32_t* casesHeldStill)
{
    std::map<int32_t, uint8_t> held;
    const auto pairs = CasePairs();
    for (const auto& [loadSet, spc] : pairs) {
        if (spc != spcSet) continue;
        const auto e = g_load.enforced.find(loadSet);
        if (e == g_load.enforced.end()) continue;
        for (const auto& [node, component] : e->second) held[node] |= static_cast<uint8_t>(1u << (component - 1));
    }
    if (casesHeldStill) {
        *casesHeldStill = 0;
        for (const auto& [loadSet, spc] : pairs) {
            if (spc != spcSet) continue;
            const auto e = g_load.enforced.find(loadSet);
            bool all = true;
            for (const auto& [node, mask] : held)
                for (int32_t k = 0; k < 6 && all; ++k)
                    if ((mask >> k) & 1u) all = e != g_load.enforced.end() && e->second.count({node, k + 1}) != 0;
            if (!all) ++*casesHeldStill;
        }
    }
    return held;
}

void Nas_NameEnforcedWithoutSpcSet()
{
    std::set<int32_t> named;
    for (const auto& [loadSet, spc] : CasePairs()) {
        if (spc != 0 || !named.insert(loadSet).second) continue;
        const auto e = g_load.enforced.find(loadSet);
        if (e == g_load.enforced.end() || e->second.empty()) continue;
        char text[300];
        std::snprintf(text, sizeof text,
                      "%s %ld gives an enforced motion to %ld freedom(s) in a case that selects no %s: the solver "
                      "applies none of them.",
                      Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(loadSet),
                      static_cast<long>(e->second.size()), Shell_EntityTypeName(DBT_CONSTRAINT_SET));
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
}

namespace {

// One element load being written: the load record, the element it acts on and the SID of its cards
// (-1: the load set is dynamic and each card takes the SID of its own dynamic load header).
struct ElementLoad {
    int32_t id;
    int32_t sid;
    LoadRecord r;
    ElementRecord e;
};

// Reads a distributed (41) or pressure (42) load of the set and its element; false for any other
// load and for a load on an element that does not exist.
bool ReadElementLoad(int32_t setId, int32_t id, ElementLoad* l)
{
    int32_t key = id;
    if (!Db_Read(key, &l->r, setId)) return false;
    if (l->r.kind != LOAD_DISTRIBUTED && l->r.kind != LOAD_PRESSURE) return false;
    int32_t ekey = l->r.entity;
    return l->r.entity > 0 && Db_Read(ekey, &l->e);
}

bool FiniteElementLoadValues(const LoadRecord& r)
{
    return std::isfinite(r.value[0]) && std::isfinite(r.value[1]) && std::isfinite(r.value[2]) &&
           std::isfinite(r.value[3]);
}

// Counts the card's load label and gives the SID it carries, writing the dynamic load header first
// when the load set is dynamic.
int32_t BeginElementLoadCard(const ElementLoad& l)
{
    ++Nas_State()->loadLabelId;
    int32_t cardSid = l.sid;
    if (l.sid == -1)
        Nas_WriteDynamicLoadHeader(&cardSid, l.r.function[0], l.r.function[4], l.r.value[4], 0, 0, false, l.r.value);
    return cardSid;
}

void ReportPressureFace(const ElementLoad& l, int32_t face)
{
    Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(face), Shell_EntityTypeName(DBT_ELEMENT),
              static_cast<long>(l.r.entity));
}

// A distributed load on a bar, beam or curved beam: PLOAD1 over the whole length, from fraction 0
// to fraction 1 of it.
void WriteDistributedLoad(NasCard* c, const ElementLoad& l, int32_t type)
{
    static const char* const DIR[] = {"", "FXE", "FYE", "FZE", "FX", "FY", "FZ"};
    const LoadRecord& r = l.r;
    if ((type != ELEM_BAR && type != ELEM_BEAM && type != ELEM_CURVED_BEAM) || LoadRec_DirCode(r) < 1 ||
        LoadRec_DirCode(r) > 6) {
        Msg_Print(MSGF_ERROR, MSG_DISTRIBUTED_UNSUPPORTED, static_cast<long>(r.entity));
        return;
    }
    const int32_t cardSid = BeginElementLoadCard(l);
    NasCard_Begin(c, "PLOAD1", DBT_LOAD, l.id);
    NasCard_Line(c, 0, "L1", nullptr);
    NasCard_Int(c, cardSid);
    NasCard_Int(c, r.entity);
    NasCard_Text(c, DIR[LoadRec_DirCode(r)]);
    NasCard_Text(c, "FR");
    NasCard_Real(c, 0.0);
    NasCard_Real(c, r.value[0]);
    NasCard_Real(c, 1.0);
    NasCard_Real(c, r.value[1]);
    NasCard_Write(c);
}

// Corner slots of the edge that an edge face (3 to 6) of a planar element names; false when the
// element has no such edge.
bool PlanarEdgeCorners(int32_t topology, int32_t face, int32_t* ga, int32_t* gb)
{
    const bool tria = topology == TOPO_TRIA3 || topology == TOPO_TRIA6;
    switch (face) {
    case 3:
        *ga = 0;
        *gb = 1;
        return true;
    case 4:
        *ga = 1;
        *gb = 2;
        return true;
    case 5:
        *ga = 2;
        *gb = tria ? 0 : 3;
        return true;
    case 6:
        if (tria) return false;
        *ga = 3;
        *gb = 0;
        return true;
    default: return false;
    }
}

// A pressure on an edge of an axisymmetric element acts on the edge's two corners: PLOADX1.
void WriteAxisymmetricEdgePressure(NasCard* c, const ElementLoad& l, int32_t face)
{
    int32_t ga = -1, gb = -1;
    if (!PlanarEdgeCorners(l.e.topology, face, &ga, &gb)) {
        ReportPressureFace(l, face);
        return;
    }
    const int32_t cardSid = BeginElementLoadCard(l);
    NasCard_Begin(c, "PLOADX1", DBT_LOAD, l.id);
    NasCard_Line(c, 0, "L1", nullptr);
    NasCard_Int(c, cardSid);
    NasCard_Int(c, l.r.entity);
    NasCard_Real(c, l.r.value[0]);
    NasCard_Blank(c, 1);
    NasCard_Opt(c, l.e.node[ga]);
    NasCard_Opt(c, l.e.node[gb]);
    NasCard_Write(c);
}

// PLOAD4 up to its corner pressures (blank when the load has none); the caller adds the rest.
void BeginPload4(NasCard* c, const ElementLoad& l, int32_t cardSid, double p, bool corners, const double pc[3])
{
    NasCard_Begin(c, "PLOAD4", DBT_LOAD, l.id);
    NasCard_Line(c, 0, "L1", nullptr);
    NasCard_Int(c, cardSid);
    NasCard_Int(c, l.r.entity);
    NasCard_Real(c, p);
    if (corners)
        for (int i = 0; i < 3; ++i) NasCard_Real(c, pc[i]);
    else NasCard_Blank(c, 3);
}

// A pressure on the top (1) or bottom (2) face of a shell, or on an edge of an axisymmetric
// element in the dialects that have PLOADX1.
void WritePlanarPressure(NasCard* c, const ElementLoad& l, int32_t type, int32_t code)
{
    const LoadRecord& r = l.r;
    const int32_t face = LoadRec_Face(r);
    const bool corners = r.option[0] != 0;
    double p = r.value[0];
    double pc[3] = {r.value[1], r.value[2], r.value[3]};
    const bool axi = type == ELEM_AXISYMMETRIC || type == ELEM_AXISYMMETRIC_PARABOLIC;
    if (face >= 3 && face <= 6 && axi && (code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN)) {
        WriteAxisymmetricEdgePressure(c, l, face);
        return;
    }
    if (face != 1 && face != 2) {
        ReportPressureFace(l, face);
        return;
    }
    if (type == ELEM_SHEAR_PARABOLIC || type == ELEM_AXISYMMETRIC || type == ELEM_AXISYMMETRIC_PARABOLIC) {
        ReportPressureFace(l, face);
        return;
    }
    // PLOAD2 has one pressure for the whole element: corner pressures become their mean.
    const bool pload2 = type == ELEM_SHEAR || code == PROG_GENESIS;
    if (pload2 && corners) {
        Msg_Print(MSGF_ERROR, MSG_CORNER_PRESSURE, static_cast<long>(r.entity));
        const int nc = (l.e.topology == TOPO_TRIA3 || l.e.topology == TOPO_TRIA6) ? 3 : 4;
        p = (r.value[0] + r.value[1] + r.value[2] + (nc == 4 ? r.value[3] : 0.0)) / nc;
    }
    if (face == 2) {
        p = -p;
        for (double& x : pc) x = -x;
    }
    const int32_t cardSid = BeginElementLoadCard(l);
    if (pload2) {
        NasCard_Begin(c, "PLOAD2", DBT_LOAD, l.id);
        NasCard_Int(c, cardSid);
        NasCard_Real(c, p);
        NasCard_Int(c, r.entity);
    } else {
        BeginPload4(c, l, cardSid, p, corners, pc);
    }
    NasCard_Write(c);
}

// The COSMIC dialect's solid face pressure: PLOAD3 on bricks written as isoparametric hexahedra
// (every parabolic brick is a CIHEX2; two opposite corners, pressure reversed, as PLOAD3 presses
// outward), otherwise PLOAD on the face's corners, whose loads go to those corners alone.
void WriteCosmicSolidPressure(NasCard* c, const ElementLoad& l, int32_t cardSid, int32_t face, int32_t g1, int32_t g3)
{
    const ElementRecord& e = l.e;
    const double p = l.r.value[0];
    const bool isoparametric =
        e.topology == TOPO_BRICK20 || (e.topology == TOPO_BRICK8 && Nas_State()->cosmicSolidType == 2);
    if (isoparametric) {
        NasCard_Begin(c, "PLOAD3", DBT_LOAD, l.id);
        NasCard_Line(c, 0, "L1", nullptr);
        NasCard_Int(c, cardSid);
        NasCard_Real(c, -p);
        NasCard_Int(c, l.r.entity);
        NasCard_Opt(c, e.node[g1]);
        NasCard_Opt(c, g3 >= 0 ? e.node[g3] : 0);
    } else {
        int32_t corner[4];
        SolidFaceCorners(e.topology, face, corner);
        NasCard_Begin(c, "PLOAD", DBT_LOAD, l.id);
        NasCard_Line(c, 0, "L1", nullptr);
        NasCard_Int(c, cardSid);
        NasCard_Real(c, p);
        for (int32_t k = 0; k < 4; ++k) NasCard_Opt(c, corner[k] >= 0 ? e.node[corner[k]] : 0);
    }
    NasCard_Write(c);
}

// A pressure on a face of a solid: PLOAD4 naming two opposite corners of the face. A point element
// has no faces and is skipped without a message.
void WriteSolidPressure(NasCard* c, const ElementLoad& l, int32_t code)
{
    const LoadRecord& r = l.r;
    const int32_t face = LoadRec_Face(r);
    int32_t g1 = -1, g3 = -1;
    if (!SolidFace(l.e.topology, face, &g1, &g3)) {
        if (l.e.topology != TOPO_POINT1) ReportPressureFace(l, face);
        return;
    }
    const int32_t cardSid = BeginElementLoadCard(l);
    if (code == PROG_COSMIC_NASTRAN) {
        WriteCosmicSolidPressure(c, l, cardSid, face, g1, g3);
        return;
    }
    const double pc[3] = {r.value[1], r.value[2], r.value[3]};
    BeginPload4(c, l, cardSid, r.value[0], r.option[0] != 0, pc);
    NasCard_Opt(c, g1 >= 0 ? l.e.node[g1] : 0);
    NasCard_Opt(c, g3 >= 0 ? l.e.node[g3] : 0);
    NasCard_Write(c);
}

}  // namespace

void Nas_WriteElementLoads(int32_t sid, int32_t setId)
{
    NasCard* c = &g_load.card;
    const int32_t code = Nas_State()->programCode;
    for (int32_t id : Db_Ids(DBT_LOAD, setId)) {
        ElementLoad l{id, sid, {}, {}};
        if (!ReadElementLoad(setId, id, &l)) continue;
        if (!FiniteElementLoadValues(l.r)) {
            NotFiniteLoad(id, setId);
            continue;
        }
        const int32_t type = l.e.elemType & 0xff;
        if (l.r.kind == LOAD_DISTRIBUTED) WriteDistributedLoad(c, l, type);
        else if (IsPlanarTopology(l.e.topology)) WritePlanarPressure(c, l, type, code);
        else WriteSolidPressure(c, l, code);
    }
}

void Nas_WriteTemperatures(int32_t recordType, int32_t setId, int32_t sid, bool atTimeZero)
{
    NasCard* c = &g_load.card;
    for (int32_t id : Db_Ids(recordType, setId)) {
        TemperatureRecord t;
        int32_t key = id;
        if (!Db_ReadAs(recordType, key, &t, setId)) continue;
        if (!std::isfinite(t.temperature)) {
            NotFiniteLoad(id, setId);
            continue;
        }
        int32_t cardSid = sid;
        if (sid == -1) {
            const double tv[3] = {t.temperature, 0.0, 0.0};
            Nas_WriteDynamicLoadHeader(&cardSid, t.function, 0, 0.0, 0, 0, true, tv);
        }
        if (recordType == DBT_NODAL_TEMP) {
            NasCard_Begin(c, "TEMP", DBT_NODAL_TEMP, id);
            NasCard_Int(c, cardSid);
            NasCard_Int(c, id);
            NasCard_Real(c, atTimeZero && t.function != 0 ? Nas_FunctionValueAtZero(t.function, t.temperature)
                                                          : t.temperature);
            NasCard_Write(c);
            continue;
        }
        ElementRecord e;
        int32_t ekey = id;
        if (!Db_Read(ekey, &e)) continue;
        if (e.topology == TOPO_LINE2) {
            NasCard_Begin(c, "TEMPRB", DBT_ELEM_TEMP, id);
            NasCard_Int(c, cardSid);
            NasCard_Int(c, id);
            NasCard_Real(c, t.temperature);
            NasCard_Real(c, t.temperature);
        } else if (IsPlanarTopology(e.topology)) {
            NasCard_Begin(c, "TEMPP1", DBT_ELEM_TEMP, id);
            NasCard_Int(c, cardSid);
            NasCard_Int(c, id);
            NasCard_Real(c, t.temperature);
        } else {
            Msg_Print(MSGF_ERROR, NAS_MSG_ELEM_TEMP_UNSUPPORTED, Shell_EntityTypeName(DBT_ELEM_TEMP),
                      static_cast<long>(id));
            continue;
        }
        NasCard_Write(c);
    }
}

namespace {

// The COSMIC solver applies the SPCD cards of a case's load set only when the set holds a load as
// well, and refuses a LOAD request of a set without one: a set of enforced motions alone gets a
// FORCE of 0 at the grid point of its first motion (the first grid point when none is one).
bool WriteNullForce(int32_t sid, int32_t setId)
{
    int32_t grid = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, setId)) {
        LoadRecord r;
        int32_t key = id;
        if (Db_Read(key, &r, setId) && EnforcedKind(r) && Db_RecordExists(DBT_NODE, SET_MAIN, r.entity) &&
            Nas_PointComponent(r.entity, 1) != 0) {
            grid = r.entity;
            break;
        }
    }
    if (grid == 0)
        for (int32_t node : Db_Ids(DBT_NODE))
            if (Nas_PointComponent(node, 1) != 0) {
                grid = node;
                break;
            }
    if (grid == 0) return false;
    NasCard* c = &g_load.card;
    NasCard_Begin(c, "FORCE", DBT_LOAD_SET, setId);
    NasCard_Line(c, 0, "L1", nullptr);
    NasCard_Int(c, sid);
    NasCard_Int(c, grid);
    NasCard_Int(c, 0);
    NasCard_Real(c, 0.0);
    NasCard_Real(c, 1.0);
    NasCard_Real(c, 0.0);
    NasCard_Real(c, 0.0);
    NasCard_Write(c);
    return true;
}

}  // namespace

void Nas_WriteStaticLoadSets()
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    int32_t first = Db_NextId(0, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (Id_IsNone(first)) return;
    Nas_SetFieldMode(NAS_CLASS_LOAD);
    NasCard* c = &g_load.card;
    int32_t searchStart = s->lastTempSetId;
    long count = 0, nullForces = 0;
    const bool cosmic = s->programCode == PROG_COSMIC_NASTRAN && !s->meDialect;
    for (int32_t setId = first; !Id_IsNone(setId);
         setId = Db_NextId(0, DBT_LOAD_SET, DB_SEEK_NEXT, SET_MAIN, setId, 1)) {
        LoadSetRecord ls;
        int32_t key = setId;
        if (!Db_Read(key, &ls)) continue;
        Nas_ExpandLoadSet(setId);
        ++count;
        Nas_WriteEntityComment(DBT_LOAD_SET, setId, ls.title);
        const auto t = g_load.tempSid.find(setId);
        const int32_t tempSid = t == g_load.tempSid.end() ? setId : t->second;
        const bool gravity = ls.accelBodyLoad && (ls.accel[0] != 0.0 || ls.accel[1] != 0.0 || ls.accel[2] != 0.0);
        int32_t g = setId, o = setId;
        if (gravity && (RforceWanted(ls) || HasLoads(setId, DBT_LOAD))) {
            // Two load-set numbers that no load set and no earlier combination or temperature set uses.
            const int32_t from = searchStart > setId ? searchStart : setId;
            g = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, from + 1, 1);
            o = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, g + 1, 1);
            searchStart = o;
            NasCard_Begin(c, "LOAD", DBT_LOAD_SET, setId);
            NasCard_Line(c, 0, "LD", nullptr);
            NasCard_Int(c, setId);
            NasCard_Real(c, 1.0);
            NasCard_Real(c, 1.0);
            NasCard_Int(c, g);
            NasCard_Real(c, 1.0);
            NasCard_Int(c, o);
            NasCard_Write(c);
        }
        const NasCardTally before = NasCard_Tally();
        Nas_WriteBodyLoads(g, tempSid, o, &ls, setId);
        Nas_WriteNodalLoads(o, setId);
        Nas_WriteNonlinearLoads(setId, setId);
        Nas_WriteElementLoads(o, setId);
        const NasCardTally after = NasCard_Tally();
        if (cosmic && HasLoads(setId, DBT_LOAD) && after.cards - before.cards == after.spcd - before.spcd &&
            WriteNullForce(o, setId))
            ++nullForces;
        Nas_WriteTemperatures(DBT_NODAL_TEMP, setId, tempSid);
        Nas_WriteTemperatures(DBT_ELEM_TEMP, setId, tempSid);
        Expand_RemoveExpanded(setId, true);
    }
    s->lastTempSetId = searchStart;
    if (nullForces > 0) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "%ld %s(s) with enforced motions and no load get a FORCE of 0 in the deck, so that the solver "
                      "applies the motions.",
                      nullForces, Shell_EntityTypeName(DBT_LOAD_SET));
        Msg_Print(MSGF_ERROR | MSGF_NOTE, MSG_PLAIN_TEXT, text);
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_LOAD_SET));
}

namespace {

// A new extra point above the last generated point: EPOINT | ID.
int32_t NewExtraPoint()
{
    const int32_t id = NewPointId();
    NasCard* c = &g_load.header;
    NasCard_Begin(c, "EPOINT", DBT_NODE, id);
    NasCard_Int(c, id);
    NasCard_Write(c);
    return id;
}

// TF | 1 | GD | CD | B0 [-] | 0.0 | 0.0 | blank | blank, then G | C | -1.0 | 0.0 [-] | 0.0.
void WriteTransferFunction(int32_t gd, int32_t cd, int32_t g, int32_t cmp, bool unitDependent)
{
    NasCard* c = &g_load.header;
    NasCard_Begin(c, "TF", DBT_NODE, -1);
    NasCard_Int(c, 1);
    NasCard_Int(c, gd);
    NasCard_Int(c, cd);
    NasCard_Real(c, unitDependent ? 1.0 : 0.0);
    NasCard_Real(c, 0.0);
    NasCard_Real(c, 0.0);
    NasCard_Blank(c, 2);
    NasCard_Int(c, g);
    NasCard_Int(c, cmp);
    NasCard_Real(c, -1.0);
    NasCard_Real(c, 0.0);
    NasCard_Real(c, 0.0);
    NasCard_Write(c);
}

bool IsScalarPoint(int32_t node)
{
    NodeRecord n;
    int32_t key = node;
    return node > 0 && Db_Read(key, &n) && (n.nodeKind == NODE_KIND_SCALAR || n.nodeKind == NODE_KIND_EXTRA);
}

}  // namespace

void Nas_WriteNonlinearLoads(int32_t sid, int32_t setId)
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    LoadSetRecord ls{};
    int32_t key = setId;
    const bool modal = Db_Read(key, &ls) && ls.dynFormulation == 2;
    const bool vyr = s->programCode == PROG_VYR_NASTRAN;
    NasCard* c = &g_load.card;
    for (int32_t id : Db_Ids(DBT_LOAD, setId)) {
        LoadRecord r;
        int32_t lk = id;
        if (!Db_Read(lk, &r, setId) || r.kind != LOAD_NONLINEAR_FORCE) continue;
        if (!std::isfinite(r.value[0]) || !std::isfinite(r.value[1])) {
            NotFiniteLoad(id, setId);
            continue;
        }
        const int32_t type = r.relationship >= 0 && r.relationship <= 3 ? r.relationship : 0;
        int32_t gi = r.entity, gj = r.entity2, gk = type == 1 ? r.entity3 : 0;
        int32_t ci = IsScalarPoint(gi) ? 0 : LoadRec_NodeDof(r, 0);
        int32_t cj = IsScalarPoint(gj) ? 0 : LoadRec_NodeDof(r, 1);
        int32_t ck = gk == 0 || IsScalarPoint(gk) ? 0 : LoadRec_NodeDof(r, 2);
        const bool velJ = r.option[0] != 0, velK = r.option[1] != 0;
        if (!vyr) {
            // Velocity dependence is written as component + 10.
            if (velJ) cj += 10;
            if (velK && gk != 0) ck += 10;
        }
        if (modal) {
            // The modal formulation acts on extra points tied to the physical freedoms.
            const int32_t ngi = NewExtraPoint();
            const int32_t ngj = NewExtraPoint();
            const int32_t ngk = gk != 0 ? NewExtraPoint() : 0;
            NasCard* t = &g_load.header;
            NasCard_Begin(t, "TF", DBT_NODE, -1);
            NasCard_Int(t, 1);
            NasCard_Int(t, ngi);
            NasCard_Int(t, 0);
            NasCard_Real(t, 1.0);
            NasCard_Write(t);
            WriteTransferFunction(gi, ci % 10, ngi, 0, false);
            WriteTransferFunction(ngj, 0, gj, cj % 10, true);
            if (gk != 0) WriteTransferFunction(ngk, 0, gk, ck % 10, true);
            gi = ngi;
            ci = 0;
            gj = ngj;
            cj = cj >= 10 ? 10 : 0;
            if (gk != 0) {
                gk = ngk;
                ck = ck >= 10 ? 10 : 0;
            }
        }
        if (type == 0 && r.function[0] != 0 && !Nas_TableWritten(r.function[0]))
            Nas_WriteFunctionTable(r.function[0], 6, nullptr, 0);
        ++s->loadLabelId;
        static const char* const NAMES[4] = {"NOLIN1", "NOLIN2", "NOLIN3", "NOLIN4"};
        NasCard_Begin(c, NAMES[type], DBT_LOAD, s->loadLabelId);
        NasCard_Line(c, 0, "L1", vyr && type == 1 ? "L2" : nullptr);
        NasCard_Int(c, sid);
        NasCard_Int(c, gi);
        NasCard_Int(c, ci);
        NasCard_Real(c, r.value[0]);
        NasCard_Int(c, gj);
        NasCard_Int(c, cj);
        const char* wordJ = velJ ? "VELO" : "DISP";
        switch (type) {
        case 0:
            NasCard_Int(c, r.function[0]);
            if (vyr) NasCard_Text(c, wordJ);
            break;
        case 1:
            if (vyr) {
                NasCard_Text(c, wordJ);
                NasCard_Text(c, "*");
                NasCard_Int(c, gk);
                NasCard_Int(c, ck);
                NasCard_Text(c, velK ? "VELO" : "DISP");
            } else {
                NasCard_Int(c, gk);
                NasCard_Int(c, ck);
            }
            break;
        default:
            if (vyr) NasCard_Text(c, wordJ);
            NasCard_Real(c, r.value[1]);
            break;
        }
        NasCard_Write(c);
    }
}

void Nas_WriteDynamicLoadSets(int32_t setId)
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    s->dynLoadCounter = 100;
    int32_t start = 100;
    s->unitTableId = Nas_FreeTableId();
    s->unitTableNeeded = 0;
    s->dloadId = 1;
    Nas_SetFieldMode(NAS_CLASS_LOAD);
    // A random analysis writes every load set of its selection, each with its own DLOAD.
    const bool random = s->analysisType == ATYPE_RANDOM;
    constexpr int32_t SELECTION_LIST = 1;
    if (random) {
        const int32_t chosen = IdList_Next(DBT_ID_BITS, SELECTION_LIST, -1);
        if (Id_IsValid(chosen)) setId = chosen;
    }
    long count = 0;
    for (bool first = true;; first = false) {
        LoadSetRecord ls;
        int32_t key = setId;
        if (setId > 0 && Db_Read(key, &ls)) {
            Nas_ExpandLoadSet(setId);
            ++count;
            if (ls.dynFormulation == 2 && first) Nas_WriteEigenMethod();
            Nas_WriteEntityComment(DBT_LOAD_SET, setId, ls.title);
            if (first) Nas_WriteDynamicParams(&ls);
            Nas_WriteBodyLoads(-1, -1, -1, &ls, setId);
            Nas_WriteNodalLoads(-1, setId);
            Nas_WriteNonlinearLoads(setId, setId);
            Nas_WriteElementLoads(-1, setId);
            Nas_WriteTemperatures(DBT_NODAL_TEMP, setId, -1);
            Nas_WriteTemperatures(DBT_ELEM_TEMP, setId, -1);
            if (s->unitTableNeeded || s->dynLoadCounter > 100)
                Nas_WriteDload(s->dloadId, 0, 0, start, s->dynLoadCounter);
            const int32_t at = s->analysisType;
            if (first && (at == ATYPE_FREQUENCY || at == ATYPE_RESPONSE_SPECTRUM || at == ATYPE_RANDOM))
                Nas_WriteFrequencies(setId);
        }
        if (setId > 0) Expand_RemoveExpanded(setId, true);
        if (!random) break;
        const int32_t next = IdList_Next(DBT_ID_BITS, SELECTION_LIST, setId);
        if (!Id_IsValid(next)) break;
        setId = next;
        ++s->dloadId;
        start = s->dynLoadCounter;
    }
    if (s->unitTableNeeded) Nas_WriteTwoPointTable(s->unitTableId, 0.0, 0.0, 1.0, 1.0, 1.0);
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_LOAD_SET));
}
