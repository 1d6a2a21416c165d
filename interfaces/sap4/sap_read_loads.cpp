// The SAP4 deck reader's loads: the checks of the groups' thermal and gravity factors, the
// concentrated load and mass cards, and the load case multipliers that assemble each load case
// from the element load cases A to D, after which the scratch load sets are removed.
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/property_record.h"
#include "interfaces/sap4/sap_read_internal.h"
#include "interfaces/sap4/sap_reader.h"

void Sap_CheckThermalFactors(int32_t group)
{
    (void)group;
    SapModelState* s = SapModel;
    if (s->thermalSkipped) return;
    const double* row = s->factors[SAP_ROW_THERMAL];
    // The first group with a thermal factor card gives the factors the others must repeat.
    if (!s->thermalSaved) {
        s->thermalSaved = true;
        for (int32_t c = 0; c < 4; ++c) {
            if (row[c] == 0.0 || row[c] == 1.0) {
                s->savedThermal[c] = row[c];
            } else if (!s->thermalSkipped) {
                Msg_Print(MSGF_ERROR, SAP_MSG_THERMAL_FACTORS);
                s->thermalSkipped = true;
            }
        }
        return;
    }
    for (int32_t c = 0; c < 4; ++c)
        if (row[c] != s->savedThermal[c]) {
            Msg_Print(MSGF_ERROR, SAP_MSG_THERMAL_MIXED);
            s->thermalSkipped = true;
            return;
        }
}

void Sap_CheckGravityFactors()
{
    SapModelState* s = SapModel;
    if (!s->gravitySaved) {
        s->gravitySaved = true;
        std::memcpy(s->savedGravity, s->factors, sizeof s->savedGravity);
        for (int32_t c = 0; c < 4; ++c) {
            LoadSetRecord r;
            if (!Db_Read(s->caseSets[c], &r)) continue;
            bool any = false;
            for (int32_t k = 0; k < 3; ++k) {
                r.accel[k] = s->factors[k][c];
                any = any || r.accel[k] != 0.0;
            }
            r.accelBodyLoad = any ? 1 : 0;
            Sap_Stored(Db_Write(s->caseSets[c], &r));
        }
        return;
    }
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t c = 0; c < 4; ++c)
            if (std::fabs(s->factors[k][c] - s->savedGravity[k][c]) > 1e-5) {
                Msg_Print(MSGF_ERROR, SAP_MSG_GRAVITY_MIXED);
                for (int32_t set : s->caseSets) {
                    LoadSetRecord r;
                    if (!Db_Read(set, &r)) continue;
                    r.accelBodyLoad = 0;
                    Sap_Stored(Db_Write(set, &r));
                }
                return;
            }
}

namespace {

constexpr int32_t SAP_PROP_V_MASS = 0, SAP_PROP_V_INERTIA = 3;

bool SapLoads_Mass(int32_t node)
{
    const int32_t pid = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    const int32_t eid = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (Id_IsNone(pid) || Id_IsNone(eid)) return Sap_Stored(false);
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_MASS;
    for (int32_t k = 0; k < 3; ++k) {
        p.value[SAP_PROP_V_MASS + k] = Sap_FieldReal(3 + k);
        p.value[SAP_PROP_V_INERTIA + k] = Sap_FieldReal(6 + k);
    }
    if (!Sap_Stored(Db_Write(pid, &p))) return false;
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_MASS;
    e.topology = TOPO_POINT1;
    e.property = pid;
    e.node[0] = node;
    return Sap_Stored(Db_Write(eid, &e));
}

}  // namespace

bool Sap_ReadConcentratedLoads()
{
    SapModelState* s = SapModel;
    for (;;) {
        if (!Sap_NextCard({5, 5, 10, 10, 10, 10, 10, 10})) return false;
        const int32_t node = Sap_FieldInt(1);
        if (Sap_RefuseDamaged()) return false;  // a node of 0 ends the list
        // A blank node column before values is a load card moved a column right (a blank put
        // before it), never the list's end: skipped and counted as damage.
        if (node < 1 && Sap_Field(1)[0] == '\0' && std::strlen(s->card) > 5 &&
            std::strspn(s->card + 5, " \t\r") != std::strlen(s->card + 5)) {
            ++s->refusedCards;
            continue;
        }
        if (node < 1) return true;
        const int32_t loadCase = Sap_FieldInt(2);
        for (int32_t k = 3; k <= 8; ++k) (void)Sap_FieldReal(k);
        if (Sap_SkipDamaged()) continue;  // nothing of the card is made
        if (loadCase == 0) {
            if (!SapLoads_Mass(node)) return false;
            continue;
        }
        if (loadCase < 0 || loadCase > s->loadCaseCount) {
            Msg_Print(MSGF_ERROR, SAP_MSG_READ_ERROR, "Load Case", static_cast<long>(loadCase));
            continue;
        }
        for (int32_t kind = 0; kind < 2; ++kind) {
            LoadRecord l;
            Ent_InitRecord(DBT_LOAD, &l);
            l.kind = kind == 0 ? LOAD_FORCE : LOAD_MOMENT;
            l.entity = node;
            l.csys = 0;
            bool any = false;
            for (int32_t k = 0; k < 3; ++k) {
                l.value[k] = Sap_FieldReal(3 + 3 * kind + k);
                LoadRec_SetComponent(l, k, true);
                any = any || l.value[k] != 0.0;
            }
            if (any && !Sap_AddLoad(s->loadSetBase + loadCase, l)) return false;
        }
    }
}

namespace {

// The temperatures of the temperature set into the target set, under the same IDs.
bool SapLoads_CopyTemperatures(int32_t target)
{
    SapModelState* s = SapModel;
    for (int32_t type : {DBT_NODAL_TEMP, DBT_ELEM_TEMP})
        for (int32_t id : Db_Ids(type, s->temperatureSet)) {
            TemperatureRecord t;
            if (!Db_ReadAs(type, id, &t, s->temperatureSet) || !Sap_Stored(Db_WriteAs(type, id, &t, target)))
                return false;
        }
    return true;
}

bool SapLoads_CopyCornerTemperatures(int32_t target)
{
    SapModelState* s = SapModel;
    std::set<int32_t> corners;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (Db_Read(id, &e))
            for (int32_t n : e.node)
                if (n != 0) corners.insert(n);
    }
    for (int32_t id : Db_Ids(DBT_NODAL_TEMP, s->temperatureSet)) {
        TemperatureRecord t;
        if (corners.count(id) == 0) continue;
        if (!Db_ReadAs(DBT_NODAL_TEMP, id, &t, s->temperatureSet) ||
            !Sap_Stored(Db_WriteAs(DBT_NODAL_TEMP, id, &t, target)))
            return false;
    }
    return true;
}

bool SapLoads_Temperatures(int32_t i, const double m[4], int32_t target)
{
    SapModelState* s = SapModel;
    if (s->thermalSkipped) return true;
    // No group takes thermal factors (beam groups have no card for them): the node cards'
    // temperatures are those of the set the deck was written from, the first case's, at the nodes
    // of the elements (the writer's orientation and direction nodes carry a 0 of no meaning).
    if (!s->thermalSaved) return i != 1 || SapLoads_CopyCornerTemperatures(target);
    int32_t ones = 0;
    for (int32_t c = 0; c < 4; ++c) {
        const double p = s->savedThermal[c] * m[c];
        if (p != 0.0 && p != 1.0) {
            Msg_Print(MSGF_ERROR, SAP_MSG_THERMAL_CASE, static_cast<long>(i));
            return true;
        }
        if (p == 1.0) ++ones;
    }
    if (ones > 1) {
        Msg_Print(MSGF_ERROR, SAP_MSG_THERMAL_TWICE, static_cast<long>(i));
        return true;
    }
    return ones == 0 || SapLoads_CopyTemperatures(target);
}

bool SapLoads_Pressures(const double m[4], int32_t target)
{
    SapModelState* s = SapModel;
    std::map<int32_t, std::array<double, 6>> sums;
    for (int32_t c = 0; c < 4; ++c) {
        if (m[c] == 0.0) continue;
        for (int32_t id : Db_Ids(DBT_LOAD, s->caseSets[c])) {
            LoadRecord l;
            if (!Db_Read(id, &l, s->caseSets[c]) || l.kind != LOAD_PRESSURE || LoadRec_Face(l) < 1 ||
                LoadRec_Face(l) > 6)
                continue;
            sums[l.entity][LoadRec_Face(l) - 1] += m[c] * l.value[0];
        }
    }
    for (const auto& [element, faces] : sums)
        for (int32_t f = 0; f < 6; ++f) {
            if (faces[f] == 0.0) continue;
            LoadRecord l;
            Ent_InitRecord(DBT_LOAD, &l);
            l.kind = LOAD_PRESSURE;
            l.entity = element;
            LoadRec_SetFace(l, f + 1);
            l.value[0] = faces[f];
            if (!Sap_AddLoad(target, l)) return false;
        }
    return true;
}

bool SapLoads_Gravity(const double m[4], int32_t target)
{
    SapModelState* s = SapModel;
    LoadSetRecord t;
    if (!Db_Read(target, &t)) return true;
    bool changed = false;
    for (int32_t c = 0; c < 4; ++c) {
        LoadSetRecord r;
        if (m[c] == 0.0 || !Db_Read(s->caseSets[c], &r) || r.accelBodyLoad == 0) continue;
        for (int32_t k = 0; k < 3; ++k) t.accel[k] += m[c] * r.accel[k] * SAP_GRAVITY;
        t.accelBodyLoad = 1;
        changed = true;
    }
    return !changed || Sap_Stored(Db_Write(target, &t));
}

constexpr double SAP_UNDEFINED = -9.99e30;

// Enforced displacements and rotations of the element load cases, per node: scaled by the
// multipliers, or kept as a tiny displacement along the support where a case does not use it.
bool SapLoads_Displacements(const double m[4], int32_t target)
{
    SapModelState* s = SapModel;
    std::map<int32_t, std::array<double, 6>> nodes;
    // The cases the load case takes come first: a case it leaves out only holds a freedom that none
    // of those gives (at 1E-13), never adding to a motion they give.
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t c = 0; c < 4; ++c) {
            if ((m[c] >= 1e-15) != (pass == 0)) continue;
            for (int32_t id : Db_Ids(DBT_LOAD, s->caseSets[c])) {
                LoadRecord l;
                if (!Db_Read(id, &l, s->caseSets[c]) || (l.kind != LOAD_DISPLACEMENT && l.kind != LOAD_ROTATION))
                    continue;
                auto found = nodes.find(l.entity);
                if (found == nodes.end()) {
                    std::array<double, 6> undefined;
                    undefined.fill(SAP_UNDEFINED);
                    found = nodes.emplace(l.entity, undefined).first;
                }
                std::array<double, 6>& entry = found->second;
                const int32_t base = l.kind == LOAD_DISPLACEMENT ? 0 : 3;
                if (m[c] >= 1e-15) {
                    for (int32_t k = 0; k < 3; ++k) {
                        if (!LoadRec_ComponentOn(l, k)) continue;
                        double v = l.value[k] * m[c];
                        if (std::fabs(v) < 1e-15) v = 1e-13;
                        double& slot = entry[base + k];
                        slot = (slot == SAP_UNDEFINED ? 0.0 : slot) + v;
                    }
                    continue;
                }
                bool open = false;
                double length = 0.0;
                for (int32_t k = 0; k < 3; ++k)
                    if (LoadRec_ComponentOn(l, k)) {
                        open = open || entry[base + k] == SAP_UNDEFINED;
                        length += l.value[k] * l.value[k];
                    }
                if (!open) continue;
                length = std::sqrt(length);
                for (int32_t k = 0; k < 3; ++k) {
                    if (!LoadRec_ComponentOn(l, k)) continue;
                    double& slot = entry[base + k];
                    slot = (slot == SAP_UNDEFINED ? 0.0 : slot) + 1e-13 * (length > 0 ? l.value[k] / length : 0.0);
                }
            }
        }
    for (const auto& [node, entry] : nodes)
        for (int32_t base : {0, 3}) {
            LoadRecord l;
            Ent_InitRecord(DBT_LOAD, &l);
            l.kind = base == 0 ? LOAD_DISPLACEMENT : LOAD_ROTATION;
            l.entity = node;
            l.csys = 0;
            bool any = false;
            for (int32_t k = 0; k < 3; ++k) {
                if (entry[base + k] == SAP_UNDEFINED) continue;
                LoadRec_SetComponent(l, k, true);
                l.value[k] = entry[base + k];
                any = true;
            }
            if (any && !Sap_AddLoad(target, l)) return false;
        }
    return true;
}

// The temperature set's temperatures, the element load cases' loads and the five scratch sets.
void SapLoads_RemoveScratch()
{
    SapModelState* s = SapModel;
    std::vector<int32_t> sets = {s->temperatureSet, s->caseSets[0], s->caseSets[1], s->caseSets[2], s->caseSets[3]};
    for (int32_t set : sets) {
        for (int32_t type : {DBT_NODAL_TEMP, DBT_ELEM_TEMP, DBT_LOAD}) {
            std::vector<int32_t> ids;
            for (int32_t id : Db_Ids(type, set)) ids.push_back(id);
            for (int32_t id : ids) Db_Delete(type, id, set);
        }
        Db_Delete(DBT_LOAD_SET, set);
    }
}

}  // namespace

bool Sap_ReadLoadMultipliers()
{
    SapModelState* s = SapModel;
    for (int32_t i = 1; i <= s->loadCaseCount; ++i) {
        if (!Sap_NextCard({10, 10, 10, 10})) return false;
        double m[4];
        for (int32_t c = 0; c < 4; ++c) m[c] = Sap_FieldReal(1 + c);
        const int32_t target = s->loadSetBase + i;
        if (!SapLoads_Gravity(m, target) || !SapLoads_Temperatures(i, m, target) || !SapLoads_Pressures(m, target) ||
            !SapLoads_Displacements(m, target))
            return false;
    }
    SapLoads_RemoveScratch();
    return true;
}
