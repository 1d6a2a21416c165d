// Grid, point and default cards of the bulk-data reader: GRDSET, BAROR/BEAMOR and PARAM,WTMASS set
// defaults for the rest of the deck; GRID, SPOINT and EPOINT make nodes (grids wait for the
// coordinate-system resolution after pass 1 to be placed in global coordinates).
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "core/msg/message_ask.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "interfaces/nastran/nas_deck_choices.h"
#include "interfaces/nastran/nas_read_internal.h"
#include "platform/win/win_defs.h"

namespace {

// Each digit 1 to 6 of field n sets its flag (a field that is no list of them is named).
void ReadDofDigits(int32_t n, uint8_t flags[6])
{
    uint8_t read[6];
    Bulk_FieldDofs(n, read);
    for (int32_t i = 0; i < 6; ++i) flags[i] |= read[i];
}

bool WriteGridNode(int32_t id, NodeRecord* node)
{
    BulkReaderState* s = Bulk_State();
    if (Bulk_CardSkipped()) return false;  // the read goes on with the next card
    int32_t key = id;
    const bool ok = Db_Write(key, node);
    s->continueRead = ok ? 1 : 0;
    if (ok) ++s->nNodes;
    return ok;
}

}  // namespace

void Bulk_ReadGrdsetCard()
{
    BulkReaderState* s = Bulk_State();
    s->grdsetGiven = 1;
    Bulk_FieldId(3, 0, &s->grdsetCp);
    Bulk_FieldId(7, 0, &s->grdsetCd);
    std::memset(s->grdsetPerm, 0, sizeof s->grdsetPerm);
    ReadDofDigits(8, s->grdsetPerm);
}

void Bulk_ReadOrientationDefaultCard(int32_t kind)
{
    BulkReaderState* s = Bulk_State();
    const int32_t k = kind == 5 ? 1 : 0;
    s->orientGiven[k] = 1;
    Bulk_FieldId(3, 0, &s->orientProp[k]);
    bool vector = std::strchr(Bulk_Field(6), '.') != nullptr;
    s->orientNode[k] = 0;
    if (!vector) {
        int32_t g0 = 0;
        Bulk_FieldId(6, 0, &g0);
        if (g0 < 1) vector = true;
        else s->orientNode[k] = g0;
    }
    s->orientIsVector[k] = vector ? 1 : 0;
    for (int32_t i = 0; i < 3; ++i) s->orientVector[i][k] = vector ? Bulk_FieldReal(6 + i, 0.0) : 0.0;
}

void Bulk_ReadWtmassParam()
{
    BulkReaderState* s = Bulk_State();
    const double factor = Bulk_FieldReal(3, 1.0);
    Txt_ResetRing();
    const char* text = Txt_FormatReal(factor, 12, 6);
    if (Msg_Ask(MB_YESNO, BULK_MSG_WTMASS_QUESTION, text) == 1) {
        s->massFactor = factor;
        Nas_DeckChoicesReading()->wtmass = 0.0;
        Msg_Print(MSGF_WARNING, BULK_MSG_WTMASS_APPLIED, text);
    } else if (factor > 0.0) {
        // The masses stay as the deck gives them: every export writes the deck's scale with them.
        Nas_DeckChoicesReading()->wtmass = factor;
    }
}

void Bulk_ReadGridCard()
{
    BulkReaderState* s = Bulk_State();
    NodeRecord node;
    Ent_InitRecord(DBT_NODE, &node);
    int32_t id = -1;
    Bulk_FieldInt(2, -1, &id);
    node.nodeKind = NODE_KIND_NODE;
    if (s->grdsetGiven && Bulk_Field(3)[0] == '\0') node.defCsys = s->grdsetCp;
    else Bulk_FieldId(3, 0, &node.defCsys);
    // Pass 0 read the position of every GRID card, in the same order: the card's own entry is the
    // next one when it has the same ID and line, and its fields are the same text. A card pass 0
    // kept no entry for is read here, and so is one with a coordinate that is no number, which is
    // named now and the card not read.
    BulkCsysCheck& k = s->csysCheck;
    const bool own = k.gridAtTaken < k.gridAt.size() && k.gridAt[k.gridAtTaken].id == id &&
                     k.gridAt[k.gridAtTaken].line == Txt_LineStart();
    if (own && !k.gridAt[k.gridAtTaken].bad) {
        const BulkGridAt& at = k.gridAt[k.gridAtTaken++];
        node.x = at.x[0];
        node.y = at.x[1];
        node.z = at.x[2];
    } else {
        if (own) ++k.gridAtTaken;
        node.x = Bulk_FieldReal(4, 0.0);
        node.y = Bulk_FieldReal(5, 0.0);
        node.z = Bulk_FieldReal(6, 0.0);
    }
    if (s->grdsetGiven && Bulk_Field(7)[0] == '\0') node.outCsys = s->grdsetCd;
    else Bulk_FieldId(7, 0, &node.outCsys);
    // A negative CD marks a fluid point, which the model has no kind for (and no system -1): the
    // grid is read in the basic system, counted to be named.
    if (node.outCsys < 0) {
        node.outCsys = 0;
        ++s->fluidGrids;
    }
    // An output system 1 or 2 the deck does not give: the grid's components are given in the basic
    // system, named at the end with those of any other missing system.
    const int32_t lackedCd = Bulk_LacksDeckCsys(node.outCsys) ? node.outCsys : 0;
    if (lackedCd != 0) node.outCsys = 0;
    std::memset(node.permConstraint, 0, sizeof node.permConstraint);
    if (s->grdsetGiven && Bulk_Field(8)[0] == '\0')
        std::memcpy(node.permConstraint, s->grdsetPerm, sizeof node.permConstraint);
    else ReadDofDigits(8, node.permConstraint);
    if (!WriteGridNode(id, &node)) return;
    s->pendingNodes.push_back(id);
    if (lackedCd != 0) Bulk_NoteNamesLacked(lackedCd, DBT_NODE, 0, id);
}

void Bulk_ReadScalarPointCard(int32_t kind)
{
    NodeRecord node;
    Ent_InitRecord(DBT_NODE, &node);
    node.nodeKind = kind == 2 ? NODE_KIND_EXTRA : NODE_KIND_SCALAR;
    node.defCsys = 0;
    node.outCsys = 0;
    node.x = node.y = node.z = 0.0;
    std::memset(node.permConstraint, 0, sizeof node.permConstraint);
    if (std::strstr(Bulk_Field(3), "THRU")) {
        int32_t first = -1, last = -1;
        Bulk_FieldId(2, -1, &first);
        Bulk_FieldId(4, -1, &last);
        // A 64-bit counter: a range ending at the largest integer still ends.
        int64_t id = first;
        const int64_t limit = Nas_ReadBulkRangeLimit();
        do {
            if (limit > 0 && id - first >= limit) return;
            if (!WriteGridNode(static_cast<int32_t>(id), &node)) return;
            ++id;
        } while (id <= last);
        return;
    }
    for (int32_t n = 2; n <= 9; ++n) {
        int32_t id = 0;
        if (!Bulk_FieldId(n, 0, &id) || id <= 0) continue;
        if (!WriteGridNode(id, &node)) return;
    }
}
