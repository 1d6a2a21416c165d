// The passes and closing steps of the two-pass command-file readers; see iface_read_steps.h.
#include "interfaces/iface_read_steps.h"

#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "editing/update/update_database.h"
#include "interfaces/interfaces_messages.h"

bool IfaceRead_RunPasses(const char* path, int32_t passes, IfaceReadPassFn readPass, const uint8_t* ok)
{
    bool opened = false;
    for (int32_t pass = 0; pass < passes; ++pass) {
        if (!readPass(path, pass)) break;  // a later pass unopenable: what the earlier read is still completed
        opened = true;
        if (!*ok) break;
    }
    return opened;
}

void IfaceRead_Finish(const IfaceReadCounts& counts, bool correctionsFailed)
{
    const struct {
        int32_t count;
        int32_t type;
    } rows[] = {{counts.csys, DBT_CSYS},
                {counts.nodes, DBT_NODE},
                {counts.properties, DBT_PROPERTY},
                {counts.materials, DBT_MATERIAL},
                {counts.elements, DBT_ELEMENT},
                {counts.loadSets, DBT_LOAD_SET},
                {counts.constraintSets, DBT_CONSTRAINT_SET}};
    for (const auto& r : rows) Msg_Print(MSGF_WARNING, MSG_TRANSLATED, 1L * r.count, Shell_EntityTypeName(r.type));
    Model_UpdateDatabase(false);
    if (correctionsFailed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
}
