// The head of the SAP4 deck: heading card, master control card and the node cards (filler nodes
// for gaps in the node IDs, the extra orientation nodes of bars and beams), and the offer to
// renumber the nodes 1 to N before the deck is written.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "editing/modify/mod_renumber.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_nodes.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/sap4/sap_cards.h"
#include "interfaces/sap4/sap_messages.h"
#include "interfaces/sap4/sap_writer.h"
#include "platform/win/win_defs.h"

time_t Sap_Now();

namespace {

constexpr double SAP_VERSION = 7.1;

int32_t HighestNode()
{
    int32_t highest = 0;
    for (int32_t id : Db_Ids(DBT_NODE)) highest = id;
    return highest;
}

int32_t AnalysisCode(const SapWriteOptions* o)
{
    switch (o->analysisType) {
    case ATYPE_STATIC: return 0;
    case ATYPE_MODES: return 1;
    case ATYPE_TRANSIENT: return o->dynamicMethod == 1 ? 4 : 2;
    case ATYPE_RESPONSE_SPECTRUM: return 3;
    default: return 0;
    }
}

}  // namespace

bool Sap_FitsField(long value, int32_t width, int32_t entityType, long entityId, const char* field)
{
    long limit = 1;
    for (int32_t k = 0; k < width; ++k) limit *= 10;
    if (value < limit && value > -limit / 10) return true;
    Msg_Print(MSGF_ERROR, SAP_MSG_FIELD_TOO_WIDE, Shell_EntityTypeName(entityType), entityId, field, value, width);
    if (SapActiveOptions != nullptr) SapActiveOptions->ok = 0;
    return false;
}

void Sap_WriteHeading()
{
    const char* model = Model_FileName();
    char name[300] = "";
    if (model != nullptr && model[0] != '\0') Txt_CopyBounded(name, model, sizeof name);
    else Msg_LoadString(MSG_UNTITLED, name, sizeof name);
    Deck_CleanText(name);
    char caption[200];
    Txt_CopyBounded(caption, Shell_Caption(), sizeof caption);
    Deck_CleanText(caption);
    const time_t now = Sap_Now();
    struct tm local;
    char date[64] = "\n";
    if (localtime_r(&now, &local) != nullptr) asctime_r(&local, date);
    // The title line keeps to 80 columns: a longer path gives its end, with the file name.
    const int32_t fixed = 57 + static_cast<int32_t>(std::strlen(caption));
    Txt_CopyTail(name, name, fixed < 64 ? 80 - fixed : 16);
    OutFile_Printf("Written by %s V%4.2lf From Model %s on %s", caption, SAP_VERSION, name, date);
}

void Sap_WriteControlCard()
{
    SapWriteOptions* o = SapActiveOptions;
    o->highestNode = HighestNode();
    LoadSetRecord set;
    if (o->temperatureOn && Db_Read(o->temperatureSet, &set)) {
        o->defaultTemperatureOn = set.thermalBodyLoad != 0;
        o->defaultTemperature = set.defaultTemperature;
        Deck_NoteDefaultTemperatureAtNodes(o->temperatureSet);
    }
    const bool isStatic = o->analysisType == ATYPE_STATIC;
    const long nodes = static_cast<long>(o->highestNode) + o->orientationNodeCount + o->boundaryElementCount;
    const long cases = isStatic ? (o->loadCaseCount != 0 ? o->loadCaseCount : 1) : o->loadCaseCount;
    const int32_t code = AnalysisCode(o);
    long frequencies = o->frequencyCount;
    if (isStatic || (o->analysisType == ATYPE_TRANSIENT && code != 2)) frequencies = 0;
    if (!Sap_FitsField(nodes, 5, DBT_NODE, nodes, "node count")) return;
    OutFile_Printf(Sap_CardFormat(SAP_CARD_CONTROL), nodes, static_cast<long>(o->groupCount), cases, frequencies, code,
                   o->dataCheck ? 1 : 0, 0, 0, 1);
    if (o->scratchPath[0] != '\0') OutFile_Printf("%75s%s", " ", o->scratchPath);
    OutFile_Printf("\n");
}

void Sap_WriteNodeCard(int32_t node, const uint8_t codes[6], double x, double y, double z, double temperature)
{
    char* c[6];
    for (int32_t k = 0; k < 6; ++k) c[k] = Txt_FormatInt(codes[k] ? 1 : 0);
    OutFile_Printf(Sap_CardFormat(SAP_CARD_NODE), static_cast<long>(node), c[0], c[1], c[2], c[3], c[4], c[5],
                   Txt_FormatReal(x, 10, 7), Txt_FormatReal(y, 10, 7), Txt_FormatReal(z, 10, 7),
                   std::isnan(temperature) ? "" : Txt_FormatReal(temperature, 10, 7));
}

void Sap_WriteDirectionNodeCard(int32_t node, const double at[3])
{
    char* c[6];
    for (int32_t k = 0; k < 6; ++k) c[k] = Txt_FormatInt(1);
    OutFile_Printf(Sap_CardFormat(SAP_CARD_NODE), static_cast<long>(node), c[0], c[1], c[2], c[3], c[4], c[5],
                   Txt_FormatRealDense(at[0], 10, 7, false), Txt_FormatRealDense(at[1], 10, 7, false),
                   Txt_FormatRealDense(at[2], 10, 7, false), Txt_FormatReal(0.0, 10, 7));
}

double Sap_NodeTemperature(int32_t nodeId)
{
    // The node's temperature in the temperature load set, else the set's default temperature where
    // the set applies one; else none (NaN, a blank field): read back, such a node has no temperature.
    const SapWriteOptions* o = SapActiveOptions;
    if (!o->temperatureOn) return std::nan("");
    TemperatureRecord t;
    if (Db_Read(nodeId, &t, o->temperatureSet)) return t.temperature;
    return o->defaultTemperatureOn ? o->defaultTemperature : std::nan("");
}

void Sap_WriteNodes()
{
    SapWriteOptions* o = SapActiveOptions;
    DeckNumberedNodes d{};
    d.highestNode = o->highestNode;
    d.constraintsOn = o->constraintsOn != 0;
    d.constraintSet = o->constraintSet;
    d.writeCard = Sap_WriteNodeCard;
    d.temperature = Sap_NodeTemperature;
    d.notANumberMessage = SAP_MSG_NODE_NAN;
    d.outputCsysMessage = SAP_MSG_OUTPUT_CSYS;
    d.fillerMessage = SAP_MSG_DUMMY_GAPS;
    if (!Deck_WriteNumberedNodes(d)) {
        o->ok = 0;
        return;
    }
    Sap_BeamOrientationNodes(true);
    Sap_BoundaryDirectionNodes(true);
}

void Sap_BeamOrientationNodes(bool write)
{
    SapWriteOptions* o = SapActiveOptions;
    int32_t count = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        // Only the bars and beams the groups write, so that the numbers match theirs.
        if ((e.elemType != ELEM_BAR && e.elemType != ELEM_BEAM) || e.orientNode != 0 || !Sap_WritesElement(e)) continue;
        ++count;
        if (!write) continue;
        NodeRecord a;
        if (!Db_Read(e.node[0], &a)) a = NodeRecord{};
        const uint8_t fixed[6] = {1, 1, 1, 1, 1, 1};
        Sap_WriteNodeCard(o->highestNode + count, fixed, a.x + e.orient[0], a.y + e.orient[1], a.z + e.orient[2], 0);
    }
    o->orientationNodeCount = count;
    if (write && count != 0)
        Msg_Print(MSGF_WARNING, SAP_MSG_DUMMY_ORIENT, static_cast<long>(count), Shell_EntityTypeName(DBT_NODE));
}

void Sap_OfferNodeRenumbering(HWND window, uint8_t* modelChanged)
{
    int32_t firstFree = 1;
    NodeRecord n;
    while (Db_Read(firstFree, &n)) ++firstFree;
    const int32_t highest = HighestNode();
    if (highest == 0 || firstFree - 1 == highest) return;
    if (Msg_Ask(MB_YESNO, SAP_MSG_ASK_RENUMBER) != 1) return;
    Msg_Print(MSGF_WARNING, SAP_MSG_RENUMBERING, Shell_EntityTypeName(DBT_NODE));
    if (modelChanged != nullptr) *modelChanged = 1;
    Db_DeleteSet(DBT_ID_BITS, SET_MAIN);
    if (IdList_AddAllOfType(DBT_ID_BITS, SET_MAIN, DBT_NODE))
        Mod_RenumberCmd(window, DBT_NODE, Renum_FixupOf(DBT_NODE), SET_MAIN, 1);
    Db_DeleteSet(DBT_ID_BITS, SET_MAIN);
}
