// Nodal and contact output of an ABAQUS results file: displacements, velocities, accelerations,
// reaction and concentrated forces placed by the active degrees of freedom and turned from a
// node's output system into global components, and the contact quantities of each contact output.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "interfaces/abaqus/abq_fil_internal.h"
#include "interfaces/iface_columns.h"
#include "results/output_store.h"

namespace {

struct NodalFamily {
    int32_t ids[6];
    int32_t outputType;
    const char* titles[6];
    int32_t msgId;
};
constexpr NodalFamily kFamilies[5] = {
    {{2, 3, 4, 6, 7, 8},
     1,
     {"X Translation", "Y Translation", "Z Translation", "X Rotation", "Y Rotation", "Z Rotation"},
     10160},
    {{12, 13, 14, 16, 17, 18},
     2,
     {"X Velocity", "Y Velocity", "Z Velocity", "X Rot Velocity", "Y Rot Velocity", "Z Rot Velocity"},
     10295},
    {{22, 23, 24, 26, 27, 28},
     2,
     {"X Acceleration", "Y Acceleration", "Z Acceleration", "X Rot Acceleration", "Y Rot Acceleration",
      "Z Rot Acceleration"},
     10296},
    {{52, 53, 54, 56, 57, 58},
     3,
     {"X External Force", "Y External Force", "Z External Force", "X Moment External Force", "Y Moment External Force",
      "Z Moment External Force"},
     10333},
    {{42, 43, 44, 46, 47, 48},
     3,
     {"X Applied Load", "Y Applied Load", "Z Applied Load", "X Moment Applied Load", "Y Moment Applied Load",
      "Z Moment Applied Load"},
     10158},
};

struct ContactQuantity {
    int32_t key;
    int32_t count;  // values; 0: the contact header's component count
    int32_t outputType;
    const char* names[3];
    int32_t bases[3];
};
constexpr ContactQuantity kContact[] = {
    {1511, 0, 3, {"Normal Pressure", "Shear Traction 1", "Shear Traction 2"}, {1000, 1001, 1002}},
    {1521, 0, 1, {"Normal Clearance", "Tang1 Displacement", "Tang2 Displacement"}, {1003, 1004, 1005}},
    {1528, 1, 0, {"Heat Flux Dens"}, {1006}},
    {1529, 1, 0, {"Heat Flux"}, {1007}},
    {1530, 1, 0, {"Time Heat Flux Dens"}, {1008}},
    {1531, 1, 0, {"Time Heat Flux"}, {1009}},
    {1532, 1, 0, {"Heat Flux Dens Fric"}, {1010}},
    {1533, 1, 0, {"Heat Flux Fric"}, {1011}},
    {1534, 1, 0, {"Time HtFlxDens Fric"}, {1012}},
    {1535, 1, 0, {"Time Heat Flux Fric"}, {1013}},
    {1536, 1, 0, {"Weighting Factor"}, {1014}},
    {1537, 1, 0, {"Heat Flux Dens Elec"}, {1015}},
    {1538, 1, 0, {"Heat Flux Elec"}, {1016}},
    {1539, 1, 0, {"Time HtFlxDens Elec"}, {1017}},
    {1540, 1, 0, {"Time Heat Flux Elec"}, {1018}},
    {1541, 1, 0, {"Elec Current Dens"}, {1019}},
    {1542, 1, 0, {"Elec Current"}, {1020}},
    {1543, 1, 0, {"Time Elec Curr Dens"}, {1021}},
    {1544, 1, 0, {"Time Elec Curr"}, {1022}},
    {1570, 1, 0, {"Bond Fail Time"}, {1023}},
    {1571, 1, 0, {"Bond Fail SigmaFrac"}, {1024}},
    {1572, 2, 0, {"Bond Fail Debond1", "Bond Fail Debond2"}, {1025, 1026}},
};
// Contact families: 50 IDs each from 1000, inside the nodal classes (below 3000).
constexpr int32_t CONTACT_FAMILY_SPAN = 50, CONTACT_FAMILIES = 40;

struct NodeSystems {
    bool gathered = false;
    std::unordered_map<int32_t, int32_t> outCsys;  // nodes with an output system
};
NodeSystems s_systems;

// The rows of the nodal records read in a row for the same data sets, handed to the store as
// whole columns before any other record is read.
IfaceColumns s_nodalRows;

// The data sets of the last nodal family read, and what they were found for.
struct LastFamily {
    bool found;
    uint32_t stamp;
    int32_t kind, blockOffset, set;
    int32_t dataSets[6];
};
LastFamily s_lastFamily = {};

// The nodes of a page that have an output system, from the page's records as they lie.
bool GatherPageSystems(void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                       int32_t recordSize)
{
    auto* found = static_cast<std::unordered_map<int32_t, int32_t>*>(context);
    for (int32_t k = 0; k < slots; ++k) {
        const int64_t id = static_cast<int64_t>(firstId) + k;
        if (!Db_SlotInUse(useBits, k) || id < ID_MIN || id > ID_MAX) continue;
        NodeRecord n;
        std::memcpy(&n, records + static_cast<size_t>(k) * static_cast<size_t>(recordSize), sizeof n);
        if (n.outCsys != 0) (*found)[static_cast<int32_t>(id)] = n.outCsys;
    }
    return true;
}

int32_t OutputSystemOf(int32_t node)
{
    if (!s_systems.gathered) {
        s_systems.gathered = true;
        // One walk over the node pages; a page that cannot be read sends the gathering to the
        // records one by one, which pass over what they cannot read.
        std::unordered_map<int32_t, int32_t> found;
        if (Db_RecordSize(DBT_NODE) >= static_cast<int32_t>(sizeof(NodeRecord)) &&
            Db_VisitPages(DBT_NODE, SET_MAIN, GatherPageSystems, &found)) {
            s_systems.outCsys = std::move(found);
        } else {
            for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
                 id >= ID_MIN && id <= ID_MAX; id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
                NodeRecord n;
                int32_t at = id;
                if (Db_Read(at, &n) && n.outCsys != 0) s_systems.outCsys[id] = n.outCsys;
            }
        }
    }
    if (s_systems.outCsys.empty()) return 0;
    const auto it = s_systems.outCsys.find(node);
    return it == s_systems.outCsys.end() ? 0 : it->second;
}

}  // namespace

void Abq_FilResetNodeSystems()
{
    s_systems = NodeSystems{};
    s_nodalRows = IfaceColumns{};
    s_lastFamily = LastFamily{};
}

void Abq_FilFlushNodalRows()
{
    if (!IfaceCol_Flush(&s_nodalRows) && g_AbqFil != nullptr) g_AbqFil->status = 0;
}

bool Abq_IsNewOutputBlock(int32_t caseArgument)
{
    AbqResultsState* s = g_AbqFil;
    if (!s->newSet && s->recordKey == s->lastBlockKey && caseArgument == s->lastBlockCase) return false;
    s->lastBlockKey = s->recordKey;
    s->lastBlockCase = caseArgument;
    s->newSet = 0;
    return true;
}

void Abq_ReadNodalOutput(int32_t kind, int32_t blockOffset)
{
    AbqResultsState* s = g_AbqFil;
    const NodalFamily& f = kFamilies[kind];
    if (Abq_IsNewOutputBlock(-1)) Msg_Print(MSGF_WARNING, f.msgId, (long)s->caseNumber);
    // The family's data sets, found again only when the vector cache has changed since the last
    // record of the same family.
    int32_t dataSets[6];
    const uint32_t stamp = Abq_FilVectorCacheStamp();
    if (s_lastFamily.found && s_lastFamily.stamp == stamp && s_lastFamily.kind == kind &&
        s_lastFamily.blockOffset == blockOffset && s_lastFamily.set == s->outputSet) {
        std::memcpy(dataSets, s_lastFamily.dataSets, sizeof dataSets);
    } else {
        bool all = true;
        for (int32_t j = 0; j < 6; j++) {
            dataSets[j] = Abq_FilVector(blockOffset + f.ids[j], f.outputType, "%s", f.titles[j]);
            all = all && dataSets[j] != 0;
        }
        // Only data sets that were all found are kept: a vector that could not be made is tried again.
        s_lastFamily = LastFamily{all, Abq_FilVectorCacheStamp(), kind, blockOffset, s->outputSet, {}};
        std::memcpy(s_lastFamily.dataSets, dataSets, sizeof dataSets);
    }
    const int32_t node = Abq_FilReadInt(true);
    if (node < ID_MIN || node > ID_MAX) return;
    double values[6] = {};
    if (s->dofSeen) {
        // The values of the active freedoms follow one another in the record.
        int32_t at[6], count = 0;
        for (int32_t d = 1; d <= 6; d++)
            if (s->dofPosition[d] != 0) at[count++] = d - 1;
        double read[6];
        Abq_FilReadReals(count, read);
        for (int32_t k = 0; k < count; k++) values[at[k]] = read[k];
    } else {
        // Without the active degrees of freedom only a record of all translations or of all six
        // freedoms tells where its values belong.
        const int32_t count = s->wordsLeft;
        if (count != 3 && count != 6) {
            Msg_Print(MSGF_WARNING, ABQ_MSG_NO_DOFS, (long)s->recordKey, (long)count);
            return;
        }
        Abq_FilReadReals(count, values);
    }
    if (s->badWord) return;  // a record cut short stores nothing
    const int32_t system = OutputSystemOf(node);
    if (system != 0) {
        Csys_NodeVectorToGlobal(system, node, values);
        Csys_NodeVectorToGlobal(system, node, values + 3);
    }
    if (s_nodalRows.dataSets.size() != 6 || !std::equal(dataSets, dataSets + 6, s_nodalRows.dataSets.begin())) {
        if (!IfaceCol_Start(&s_nodalRows, 6, dataSets)) {
            s->status = 0;
            return;
        }
    }
    s->status = IfaceCol_AddRow(&s_nodalRows, node, values) ? 1 : 0;
}

void Abq_ReadContactHeader()
{
    AbqResultsState* s = g_AbqFil;
    s->contactNode = Abq_FilReadInt(true);
    s->contactComponents = Abq_FilReadInt(true);
}

bool Abq_ReadContactOutput(int32_t key)
{
    AbqResultsState* s = g_AbqFil;
    if (s->contactComponents > 3) return false;
    const ContactQuantity* q = nullptr;
    for (const ContactQuantity& c : kContact)
        if (c.key == key) q = &c;
    if (q == nullptr) return false;
    if (s->contactCount < 1 || s->contactCount > CONTACT_FAMILIES) {
        Msg_Print(MSGF_WARNING, ABQ_MSG_CONTACT_RANGE, (long)s->contactCount);
        return false;
    }
    const int32_t offset = CONTACT_FAMILY_SPAN * (s->contactCount - 1);
    int32_t count = q->count;
    int32_t dataSets[3] = {};
    int32_t made = q->count;
    if (count == 0) {
        count = s->contactComponents < 0 ? 0 : s->contactComponents;
        made = count == 2 ? 2 : 3;
    }
    for (int32_t i = 0; i < made; i++)
        dataSets[i] =
            Abq_FilVector(offset + q->bases[i], q->outputType, "CP%ld %s", (long)s->contactCount, q->names[i]);
    if (count == 0 || s->contactNode < ID_MIN || s->contactNode > ID_MAX) return false;
    double values[3] = {};
    Abq_FilReadReals(count, values);
    if (s->badWord) return false;
    s->status = Out_PutEntityValues(count, s->contactNode, dataSets, values) ? 1 : 0;
    return s->status != 0;
}
