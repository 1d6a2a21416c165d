// The node section of decks numbered 1 to N (see the header).
#include "interfaces/deck/deck_nodes.h"

#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "interfaces/deck/deck_node_systems.h"
#include "interfaces/interfaces_messages.h"

namespace {

bool DeckCoordinateWritable(double v) { return std::isfinite(v) && std::fabs(v) < 1e30; }

}  // namespace

bool Deck_WriteNumberedNodes(const DeckNumberedNodes& d)
{
    long written = 0, fillers = 0;
    const uint8_t fixed[6] = {1, 1, 1, 1, 1, 1};
    for (int32_t id = 1; id <= d.highestNode; ++id) {
        NodeRecord n;
        if (!Db_Read(id, &n)) {
            d.writeCard(id, fixed, 0, 0, 0, std::nan(""));  // no temperature
            ++fillers;
            continue;
        }
        if (!DeckCoordinateWritable(n.x) || !DeckCoordinateWritable(n.y) || !DeckCoordinateWritable(n.z)) {
            // Such a coordinate has no text in its columns: the deck would be wrong.
            Msg_Print(MSGF_ERROR, d.notANumberMessage, static_cast<long>(id));
            return false;
        }
        // Written in global axes with its values turned (a note); a constraint that global freedoms
        // cannot say is named as an error by Deck_NameTurnedNodes.
        if (n.outCsys != 0) Msg_Print(MSGF_ERROR | MSGF_NOTE, d.outputCsysMessage, static_cast<long>(id));
        uint8_t codes[6];
        for (int32_t k = 0; k < 6; ++k) codes[k] = n.permConstraint[k] != 0;
        NodalConstraintRecord c;
        if (d.constraintsOn && Db_Read(id, &c, d.constraintSet))
            for (int32_t k = 0; k < 6; ++k) codes[k] = codes[k] || c.dof[k] != 0;
        if (n.outCsys != 0) {
            // The deck holds no output system: the freedoms fixed in it are fixed in global axes.
            bool widened = false;
            const uint8_t local[6] = {codes[0], codes[1], codes[2], codes[3], codes[4], codes[5]};
            Deck_ConstraintCodesToGlobal(id, n.outCsys, local, codes, &widened);
            Deck_NoteTurnedNode(id, widened);
        }
        d.writeCard(id, codes, n.x, n.y, n.z, d.temperature(id));
        ++written;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, written, Shell_EntityTypeName(DBT_NODE));
    Deck_NameTurnedNodes();
    if (fillers != 0) Msg_Print(MSGF_WARNING, d.fillerMessage, fillers, Shell_EntityTypeName(DBT_NODE));
    return true;
}
