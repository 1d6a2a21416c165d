// Load cases of the SAP4 deck: the cases defined with dialog 291 (a load set and the element load
// case letters A to D each), the concentrated load cards summed per node and case, and the element
// load multiplier cards. The cases and the nodal sums live in memory for one deck write.
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/sap4/sap_cards.h"
#include "interfaces/sap4/sap_messages.h"
#include "interfaces/sap4/sap_writer.h"

namespace {

std::vector<SapLoadCase> s_sapCases;

char* LoadValue(double v) { return Txt_FormatReal(v, 10, 7); }
// A concentrated load's or enforced displacement's value: the most digits its ten columns hold.
char* NodalValue(double v) { return Txt_FormatRealDense(v, 10, 7, false); }

using NodalSums = std::map<int32_t, std::array<double, 6>>;

// Forces and moments of loadSet summed per node in global components.
void GatherNodalForces(int32_t loadSet, NodalSums* sums)
{
    if (loadSet <= 0) return;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, loadSet)) continue;
        if (l.kind != LOAD_FORCE && l.kind != LOAD_MOMENT) continue;
        double v[3];
        if (!Sap_GlobalNodalLoad(l, id, v)) continue;
        auto& s = (*sums)[l.entity];
        const int32_t at = l.kind == LOAD_FORCE ? 0 : 3;
        for (int32_t k = 0; k < 3; ++k) s[at + k] += v[k];
    }
}

// Concentrated masses of the MASS elements on their first nodes; in a static case the masses times
// the load set's accelerations of the letters the case switches on (factors), else the masses.
void GatherMasses(const LoadSetRecord* set, const double factors[3], NodalSums* sums)
{
    const bool isStatic = set != nullptr;
    if (isStatic && !set->accelBodyLoad) return;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e) || (e.elemType != ELEM_MASS && e.elemType != ELEM_MASS_MATRIX)) continue;
        PropertyRecord p;
        if (!Db_Read(e.property, &p)) continue;
        if (p.csys != 0) {
            Msg_Print(MSGF_ERROR, SAP_MSG_MASS_NOT_GLOBAL, static_cast<long>(id));
            continue;
        }
        const double* v = p.value;
        double m[6];
        if (e.elemType == ELEM_MASS) {
            if (v[8] != 0.0 || v[9] != 0.0 || v[10] != 0.0)
                Msg_Print(MSGF_ERROR, SAP_MSG_MASS_OFFSETS, static_cast<long>(id));
            if (v[2] != 0.0 || v[4] != 0.0 || v[5] != 0.0)
                Msg_Print(MSGF_ERROR, SAP_MSG_MASS_PRODUCTS, static_cast<long>(id));
            const double mass[6] = {v[7], v[11], v[12], v[1], v[3], v[6]};
            for (int32_t k = 0; k < 6; ++k) m[k] = mass[k];
        } else {
            // The diagonal of the 6 by 6 matrix, which is stored by rows.
            Msg_Print(MSGF_ERROR, SAP_MSG_MASS_MATRIX, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
            for (int32_t k = 0; k < 6; ++k) m[k] = v[7 * k];
        }
        if (isStatic)
            for (int32_t k = 0; k < 3; ++k) {
                m[k] *= set->accel[k] * factors[k];
                m[3 + k] *= set->rotAccel[k] * factors[k];
            }
        auto& s = (*sums)[e.node[0]];
        for (int32_t k = 0; k < 6; ++k) s[k] += m[k];
    }
}

// The enforced displacements and rotations of the displacement set that become boundary elements:
// loads with a direction, on a node that exists (others are reported once and left out).
struct BoundaryLoad {
    int32_t node;
    bool rotation;
    double unit[3];
    double length;
};

std::vector<BoundaryLoad> BoundaryLoads(const SapWriteOptions* o, bool report)
{
    std::vector<BoundaryLoad> out;
    if (!o->displacementsOn || o->displacementSet <= 0) return out;
    for (int32_t id : Db_Ids(DBT_LOAD, o->displacementSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, o->displacementSet)) continue;
        if (l.kind != LOAD_DISPLACEMENT && l.kind != LOAD_ROTATION) continue;
        if (!LoadRec_AnyComponent(l)) continue;
        NodeRecord n;
        if (!Db_Read(l.entity, &n)) {
            if (report)
                Msg_Print(MSGF_ERROR, SAP_MSG_LOAD_ON_MISSING_NODE, Shell_EntityTypeName(DBT_LOAD),
                          static_cast<long>(id), Shell_EntityTypeName(DBT_NODE), static_cast<long>(l.entity));
            continue;
        }
        BoundaryLoad b{l.entity, l.kind == LOAD_ROTATION, {0, 0, 0}, 0};
        // The direction node lies along the displacement in global components.
        if (!Sap_GlobalNodalLoad(l, id, b.unit)) continue;
        b.length = std::sqrt(b.unit[0] * b.unit[0] + b.unit[1] * b.unit[1] + b.unit[2] * b.unit[2]);
        if (b.length > 0) {
            for (double& u : b.unit) u /= b.length;
            out.push_back(b);
            continue;
        }
        // A motion of zero has no direction of its own: each freedom it holds gets a boundary element
        // along that freedom's axis, of zero (which the format's readers take as 1E-13, and say so).
        for (int32_t k = 0; k < 3; ++k) {
            if (!LoadRec_ComponentOn(l, k)) continue;
            LoadRecord axis = l;
            for (int32_t j = 0; j < 3; ++j) axis.value[j] = j == k ? 1.0 : 0.0;
            BoundaryLoad z{l.entity, b.rotation, {0, 0, 0}, 0};
            if (!Sap_GlobalNodalLoad(axis, id, z.unit)) continue;
            const double n = std::sqrt(z.unit[0] * z.unit[0] + z.unit[1] * z.unit[1] + z.unit[2] * z.unit[2]);
            if (n <= 0) continue;
            for (double& u : z.unit) u /= n;
            out.push_back(z);
        }
    }
    return out;
}

// A static deck without load cases has no concentrated load cards: what that leaves out is named
// with its count (the text of a model without load sets says it has none).
void NameLoadsWithoutCases(const SapWriteOptions* o)
{
    if (Db_CountRecords(DBT_LOAD_SET) == 0) {
        if (o->anyMass) Msg_Print(MSGF_ERROR, SAP_MSG_MASSES_SKIPPED);
        return;
    }
    long masses = 0, forces = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (Db_Read(id, &e) && (e.elemType == ELEM_MASS || e.elemType == ELEM_MASS_MATRIX)) ++masses;
    }
    for (int32_t set : Db_Ids(DBT_LOAD_SET))
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord l;
            if (Db_Read(id, &l, set) && (l.kind == LOAD_FORCE || l.kind == LOAD_MOMENT)) ++forces;
        }
    if (masses != 0 || forces != 0) Msg_Print(MSGF_WARNING, SAP_MSG_NO_LOAD_CASE, masses, forces);
}

}  // namespace

bool Sap_GlobalNodalLoad(const LoadRecord& l, int32_t loadId, double v[3])
{
    // The deck's nodes are in the global system, the record's components are global; the load's
    // flags name the components of its own system that it sets.
    if (l.csys == 0 || Db_RecordExists(DBT_NODE, SET_MAIN, l.entity)) {
        LoadRecord finite = l;
        for (double& c : finite.value)
            if (!std::isfinite(c)) c = 0.0;
        Deck_LoadVectorInSystem(finite, 0, v);
        // What the rotation leaves of a zero component is rounding, not load.
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int32_t k = 0; k < 3; ++k)
            if (std::fabs(v[k]) < 1e-12 * length) v[k] = 0.0;
        return true;
    }
    for (int32_t k = 0; k < 3; ++k) v[k] = 0.0;
    Msg_Print(MSGF_ERROR, SAP_MSG_LOAD_ON_MISSING_NODE, Shell_EntityTypeName(DBT_LOAD), static_cast<long>(loadId),
              Shell_EntityTypeName(DBT_NODE), static_cast<long>(l.entity));
    return false;
}

void Sap_BoundaryDirectionNodes(bool write)
{
    SapWriteOptions* o = SapActiveOptions;
    const auto loads = BoundaryLoads(o, false);
    o->boundaryElementCount = static_cast<int32_t>(loads.size());
    if (!write) return;
    int32_t count = 0;
    for (const BoundaryLoad& b : loads) {
        NodeRecord n;
        if (!Db_Read(b.node, &n)) continue;
        const double at[3] = {n.x + b.unit[0], n.y + b.unit[1], n.z + b.unit[2]};
        Sap_WriteDirectionNodeCard(o->highestNode + o->orientationNodeCount + ++count, at);
    }
    if (count != 0)
        Msg_Print(MSGF_WARNING, SAP_MSG_DUMMY_BOUNDARY, static_cast<long>(count), Shell_EntityTypeName(DBT_NODE));
}

void Sap_WriteBoundaryGroup()
{
    SapWriteOptions* o = SapActiveOptions;
    const auto loads = BoundaryLoads(o, true);
    Msg_Print(MSGF_WARNING, SAP_MSG_GROUP_COUNT, static_cast<long>(loads.size()), 7, Shell_EntityTypeName(DBT_ELEMENT));
    OutFile_Printf(Sap_CardFormat(SAP_CARD_BOUNDARY_CONTROL), 7, static_cast<long>(loads.size()));
    double f[4] = {0, 0, 0, 0};
    const int32_t letter = o->letters[SAP_KIND_DISPLACEMENT];
    if (letter >= 1 && letter <= 4) f[letter - 1] = 1.0;
    OutFile_Printf(Sap_CardFormat(SAP_CARD_FACTORS_4), LoadValue(f[0]), LoadValue(f[1]), LoadValue(f[2]),
                   LoadValue(f[3]));
    long count = 0;
    for (const BoundaryLoad& b : loads) {
        const long direction = static_cast<long>(o->highestNode) + o->orientationNodeCount + ++count;
        OutFile_Printf(Sap_CardFormat(SAP_CARD_BOUNDARY_ELEMENT), static_cast<long>(b.node), direction, 0L, 0L, 0L,
                       b.rotation ? 0 : 1, b.rotation ? 1 : 0, 0, NodalValue(b.rotation ? 0.0 : b.length),
                       NodalValue(b.rotation ? b.length : 0.0), LoadValue(0.0));
    }
}

void Sap_ClearLoadCases() { s_sapCases.clear(); }

int32_t Sap_AddLoadCase(const SapLoadCase& c)
{
    s_sapCases.push_back(c);
    if (SapActiveOptions != nullptr) SapActiveOptions->loadCaseCount = static_cast<int32_t>(s_sapCases.size());
    return static_cast<int32_t>(s_sapCases.size());
}

const SapLoadCase* Sap_LoadCase(int32_t number)
{
    if (number < 1 || number > static_cast<int32_t>(s_sapCases.size())) return nullptr;
    return &s_sapCases[number - 1];
}

void Sap_WriteNodalLoads()
{
    const SapWriteOptions* o = SapActiveOptions;
    if (o->analysisType == ATYPE_STATIC) {
        if (s_sapCases.empty()) NameLoadsWithoutCases(o);
        if (o->anyMass && !s_sapCases.empty()) {
            std::vector<int32_t> sets;
            for (const SapLoadCase& lc : s_sapCases) sets.push_back(lc.loadSet);
            Deck_NameUnwrittenStaticMasses(sets);
        }
        std::vector<NodalSums> perCase(s_sapCases.size());
        for (size_t c = 0; c < s_sapCases.size(); ++c) {
            const SapLoadCase& lc = s_sapCases[c];
            LoadSetRecord set{};
            if (o->anyMass && lc.loadSet > 0 && Db_Read(lc.loadSet, &set)) {
                double factors[3];
                for (int32_t k = 0; k < 3; ++k) {
                    const int32_t letter = o->letters[SAP_KIND_ACCEL_X + k];
                    factors[k] = letter >= 1 && letter <= 4 && lc.letters[letter - 1] ? 1.0 : 0.0;
                }
                GatherMasses(&set, factors, &perCase[c]);
            }
            if (lc.forces) GatherNodalForces(lc.loadSet, &perCase[c]);
        }
        // Node by node in ascending ID, each case in ascending number.
        std::map<int32_t, std::vector<size_t>> nodes;
        for (size_t c = 0; c < perCase.size(); ++c)
            for (auto& [node, v] : perCase[c]) nodes[node].push_back(c);
        for (auto& [node, cases] : nodes) {
            if (!Sap_FitsField(node, 5, DBT_NODE, node, "node")) return;
            for (size_t c : cases) {
                const auto& v = perCase[c].at(node);
                OutFile_Printf(Sap_CardFormat(SAP_CARD_NODAL_LOAD), static_cast<long>(node), static_cast<long>(c + 1),
                               NodalValue(v[0]), NodalValue(v[1]), NodalValue(v[2]), NodalValue(v[3]),
                               NodalValue(v[4]), NodalValue(v[5]));
            }
        }
    } else if (o->anyMass) {
        // Masses of a dynamic analysis, on load case 0.
        NodalSums masses;
        const double none[3] = {0, 0, 0};
        GatherMasses(nullptr, none, &masses);
        for (auto& [node, v] : masses) {
            if (!Sap_FitsField(node, 5, DBT_NODE, node, "node")) return;
            OutFile_Printf(Sap_CardFormat(SAP_CARD_NODAL_LOAD), static_cast<long>(node), 0L, LoadValue(v[0]),
                           LoadValue(v[1]), LoadValue(v[2]), LoadValue(v[3]), LoadValue(v[4]), LoadValue(v[5]));
        }
    }
    OutFile_Printf(Sap_CardFormat(SAP_CARD_END), 0);
}

void Sap_WriteCaseMultipliers()
{
    const SapWriteOptions* o = SapActiveOptions;
    auto letterOf = [o](int32_t kind, bool on) { return on ? o->letters[kind] : 0; };
    if (o->analysisType == ATYPE_STATIC && !s_sapCases.empty()) {
        for (const SapLoadCase& c : s_sapCases) {
            double m[4];
            for (int32_t k = 0; k < 4; ++k) m[k] = c.letters[k] ? 1.0 : 0.0;
            // The accelerations of the case's load set; none where the set does not exist.
            LoadSetRecord set{};
            const bool found = c.loadSet > 0 && Db_Read(c.loadSet, &set);
            for (int32_t axis = 0; axis < 3; ++axis) {
                const int32_t letter = o->letters[SAP_KIND_ACCEL_X + axis];
                if (letter < 1 || letter > 4) continue;
                m[letter - 1] = found && set.accelBodyLoad ? m[letter - 1] * set.accel[axis] / o->weightFactor : 0.0;
            }
            OutFile_Printf(Sap_CardFormat(SAP_CARD_MULTIPLIERS), LoadValue(m[0]), LoadValue(m[1]), LoadValue(m[2]),
                           LoadValue(m[3]));
        }
        return;
    }
    double m[4] = {0, 0, 0, 0};
    const bool isStatic = o->analysisType == ATYPE_STATIC;
    const int32_t used[] = {letterOf(SAP_KIND_TEMPERATURE, isStatic && o->elementTemperaturesOn),
                            letterOf(SAP_KIND_PRESSURE, isStatic && o->pressureOn),
                            letterOf(SAP_KIND_DISPLACEMENT, o->displacementsOn)};
    for (int32_t letter : used)
        if (letter >= 1 && letter <= 4) m[letter - 1] = 1.0;
    OutFile_Printf(Sap_CardFormat(SAP_CARD_MULTIPLIERS), LoadValue(m[0]), LoadValue(m[1]), LoadValue(m[2]),
                   LoadValue(m[3]));
}
