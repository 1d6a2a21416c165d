// The head of the ALGOR model file: the title line, the master control record and the node records
// (dummy nodes for gaps in the node IDs, the extra orientation nodes of beams and the direction
// nodes of boundary elements after the highest node).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/algor/algor_messages.h"
#include "interfaces/algor/algor_write_internal.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_nodes.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/interfaces_messages.h"

// The time in the title line is taken from this function, not straight from the system clock.
time_t Algor_Now();

namespace {

constexpr double ALGOR_VERSION = 7.1;

}  // namespace

// Records print several of these results in one call, so each returned text has to stay valid
// until the whole record is printed.
char* Algor_Real(double v) { return Txt_FormatReal(v, 10, 7); }

char* Algor_RealWD(double v, int32_t width, int32_t digits) { return Txt_FormatReal(v, width, digits); }

void Algor_WriteTitle()
{
    const char* model = Model_FileName();
    char name[300] = "";
    if (model != nullptr && model[0] != '\0') Txt_CopyBounded(name, model, sizeof name);
    else Msg_LoadString(MSG_UNTITLED, name, sizeof name);
    Deck_CleanText(name);
    char caption[200];
    Txt_CopyBounded(caption, Shell_Caption(), sizeof caption);
    Deck_CleanText(caption);
    const time_t now = Algor_Now();
    struct tm local;
    // The title format has no line end of its own, because asctime_r's text brings one. The preset
    // newline keeps the line closed when the local time cannot be had.
    char date[64] = "\n";
    if (localtime_r(&now, &local) != nullptr) asctime_r(&local, date);
    // The title line keeps to 80 columns: a longer path gives its end, with the file name.
    const int32_t fixed = 57 + static_cast<int32_t>(std::strlen(caption));
    // The 57 is the fixed text (33 with the version) and 24 for the date. A caption of 6 makes 63
    // and leaves 17 for the name; from 64 on the name keeps 16, even if the line then grows
    // longer. Source and target are the same buffer.
    Txt_CopyTail(name, name, fixed < 64 ? 80 - fixed : 16);
    OutFile_Printf("Written by %s V%4.2lf From Model %s on %s", caption, ALGOR_VERSION, name, date);
}

void Algor_WriteMasterControl()
{
    const AlgorWriteOptions* o = AlgorActiveOptions;
    const bool isStatic = o->analysisType == ATYPE_STATIC;
    // Counts the extra nodes too: 500 with 3 for beams and 2 for boundary loads gives 505. This
    // record stands before the nodes, so both node functions must already have run with write
    // false.
    const long nodes = static_cast<long>(o->highestNode) + o->beamNodeCount + o->boundaryNodeCount;
    // A static write without load sets still has one case, matching the single record of
    // Algor_WriteCaseMultipliers; other analyses have none.
    const long cases = isStatic ? (o->caseSetCount != 0 ? o->caseSetCount : 1) : 0;
    const long frequencies = isStatic ? 0 : o->frequencyCount;
    if (!Algor_FitsField(nodes, 5, DBT_NODE, nodes, "node count") ||
        !Algor_FitsField(o->groupCount, 5, DBT_ELEMENT, o->groupCount, "group count") ||
        !Algor_FitsField(frequencies, 5, DBT_LOAD_SET, frequencies, "frequency count"))
        return;
    OutFile_Printf("%5ld%5ld%5ld%5ld%3i%2i%5i%5i%5i%5i  %i%i%i%5i%5i%5i%5i%10s\n", nodes,
                   static_cast<long>(o->groupCount), cases, frequencies, 0, isStatic ? 0 : 1, 0, 0, 0, 0, 1, 0, 0, 0, 0,
                   0, 0, Algor_Real(o->weightConstant));
}

void Algor_WriteNodeRecord(int32_t node, const uint8_t codes[6], double x, double y, double z, double temperature)
{
    // Any non-zero code is written as 1, since the field only tells fixed from free. A NaN
    // temperature leaves its field blank, which is not the same as a temperature of 0.
    OutFile_Printf("%5ld,%2i,%2i,%2i,%2i,%2i,%2i,%14s,%14s,%14s,%5i,%10s", static_cast<long>(node), codes[0] ? 1 : 0,
                   codes[1] ? 1 : 0, codes[2] ? 1 : 0, codes[3] ? 1 : 0, codes[4] ? 1 : 0, codes[5] ? 1 : 0,
                   Txt_FormatReal(x, 14, 10), Txt_FormatReal(y, 14, 10), Txt_FormatReal(z, 14, 10), 1,
                   std::isnan(temperature) ? "" : Algor_Real(temperature));
    if (node == 1) OutFile_Printf(",%i,%i\n", 0, 0);
    else OutFile_Printf("\n");
}

double Algor_NodeTemperature(int32_t nodeId)
{
    // The node's temperature, else the set's default where the set applies one; else none (NaN, a
    // blank field): read back, such a node has no temperature.
    const AlgorWriteOptions* o = AlgorActiveOptions;
    if (!o->temperatureOn) return std::nan("");
    TemperatureRecord t;
    if (Db_Read(nodeId, &t, o->temperatureSet) && std::isfinite(t.temperature)) return t.temperature;
    return o->defaultTemperatureOn ? o->defaultTemperature : std::nan("");
}

void Algor_WriteNodes()
{
    AlgorWriteOptions* o = AlgorActiveOptions;
    // The shared deck code walks the nodes and fills gaps in the IDs. It gets the record layout
    // and the temperature rule from here as callbacks, so real nodes are written by the same
    // function as the extra ones below.
    DeckNumberedNodes d{};
    d.highestNode = o->highestNode;
    d.constraintsOn = o->constraintOn != 0;
    d.constraintSet = o->constraintSet;
    d.writeCard = Algor_WriteNodeRecord;
    d.temperature = Algor_NodeTemperature;
    d.notANumberMessage = ALGOR_MSG_NODE_NAN;
    d.outputCsysMessage = ALGOR_MSG_OUTPUT_CSYS;
    d.fillerMessage = ALGOR_MSG_DUMMY_GAPS;
    // On failure the whole write is marked as failed, and no extra nodes follow an incomplete
    // list.
    if (!Deck_WriteNumberedNodes(d)) {
        o->ok = 0;
        return;
    }
    // Beams must come first: this call sets beamNodeCount, and the boundary nodes are numbered
    // after it.
    Algor_BeamOrientationNodes(true);
    Algor_BoundaryNodes(true);
}

// Runs once with write false to count for the master control record and again to write. Both
// passes use the same tests, so the announced count matches the records.
void Algor_BeamOrientationNodes(bool write)
{
    AlgorWriteOptions* o = AlgorActiveOptions;
    int32_t count = 0;
    // Fixed in all six components, because these nodes only mark a direction and must not add
    // unknowns to the model.
    const uint8_t fixed[6] = {1, 1, 1, 1, 1, 1};
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        // Only the bars and beams the groups write, whose first node is there, so that the
        // numbers match theirs and the count matches the records.
        if ((e.elemType != ELEM_BAR && e.elemType != ELEM_BEAM) || e.orientNode != 0 || !Algor_WritesElement(id, e))
            continue;
        // Counted before the write test, so the number of a node does not depend on the mode. The
        // first becomes highestNode + 1, the number Algor_WriteBeamGroup gives to its first beam
        // without an orientation node.
        ++count;
        if (!write) continue;
        NodeRecord a;
        if (!Db_Read(e.node[0], &a)) a = NodeRecord{};
        // The orientation vector is added to the first node's position, so the new node lies in
        // the wanted direction from the beam's start.
        Algor_WriteNodeRecord(o->highestNode + count, fixed, a.x + e.orient[0], a.y + e.orient[1], a.z + e.orient[2],
                              std::nan(""));  // no temperature
    }
    o->beamNodeCount = count;
    if (write && count != 0)
        Msg_Print(MSGF_WARNING, ALGOR_MSG_DUMMY_ORIENT, static_cast<long>(count), Shell_EntityTypeName(DBT_NODE));
}

// Builds the list anew on each call and in load ID order. The position in the list decides the
// number of a load's direction node, so users of the list must keep that order.
std::vector<AlgorBoundaryLoad> Algor_BoundaryLoads()
{
    std::vector<AlgorBoundaryLoad> out;
    const AlgorWriteOptions* o = AlgorActiveOptions;
    if (!o->boundaryOn || o->boundarySet <= 0) return out;
    for (int32_t id : Db_Ids(DBT_LOAD, o->boundarySet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, o->boundarySet)) continue;
        if (l.kind != LOAD_DISPLACEMENT && l.kind != LOAD_ROTATION) continue;
        // A load with no component switched on enforces nothing and gets no entry.
        if (!LoadRec_AnyComponent(l)) continue;
        NodeRecord n;
        if (!Db_Read(l.entity, &n)) continue;  // no node: no direction node and no element
        AlgorBoundaryLoad b{l.entity, l.kind == LOAD_ROTATION, {0, 0, 0}, 0};
        Deck_LoadVectorInSystem(l, 0, b.unit);  // the global vector: flags name its own system's axes
        // A non-finite component counts as zero; otherwise the length and all three directions
        // would become non-finite.
        for (double& u : b.unit) u = std::isfinite(u) ? u : 0.0;
        b.length = std::sqrt(b.unit[0] * b.unit[0] + b.unit[1] * b.unit[1] + b.unit[2] * b.unit[2]);
        // Splits the vector into direction and size: (3, 0, 4) becomes (0.6, 0, 0.8) with length
        // 5. A zero vector is kept with length 0 and is not divided.
        if (b.length > 0)
            for (double& u : b.unit) u /= b.length;
        out.push_back(b);
    }
    return out;
}

void Algor_BoundaryNodes(bool write)
{
    AlgorWriteOptions* o = AlgorActiveOptions;
    const auto loads = Algor_BoundaryLoads();
    // Set in both modes, since the master control record needs the count before any node is
    // written.
    o->boundaryNodeCount = static_cast<int32_t>(loads.size());
    if (!write) return;
    const uint8_t fixed[6] = {1, 1, 1, 1, 1, 1};
    int32_t count = 0;
    for (const AlgorBoundaryLoad& b : loads) {
        NodeRecord n;
        if (!Db_Read(b.node, &n)) n = NodeRecord{};
        // Numbered after the beam nodes: with highest node 500 and 3 beam nodes, the first is 504.
        // It lies one unit from the loaded node along the enforced direction, however large the
        // displacement is.
        Algor_WriteNodeRecord(o->highestNode + o->beamNodeCount + ++count, fixed, n.x + b.unit[0], n.y + b.unit[1],
                              n.z + b.unit[2], std::nan(""));
    }
    if (count != 0)
        Msg_Print(MSGF_WARNING, ALGOR_MSG_DUMMY_BOUNDARY, static_cast<long>(count), Shell_EntityTypeName(DBT_NODE));
}
