// The prep7 reader's components: a CMBLOCK of nodes or elements becomes a group of the model whose
// one rule lists the component's IDs as ranges; components of other entities are read over.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "interfaces/ansys/ans_read_internal.h"

namespace {

constexpr int32_t ANS_COMPONENT_LIST = 2;  // the bit-set ID list of a component
constexpr int32_t ANS_RULE_NODE_IDS = 17;  // group rule codes
constexpr int32_t ANS_RULE_ELEMENT_IDS = 21;

}  // namespace

void Ans_ReadComponent()
{
    AnsReaderState* s = Ans_State();
    Db_DeleteSet(DBT_ID_BITS, ANS_COMPONENT_LIST);
    char name[FLD_FIELD_CHARS];
    std::memcpy(name, Ans_Field(1), sizeof name);
    const char* entity = Ans_Field(2);
    const int32_t kind = std::strstr(entity, "ELEM") ? DBT_ELEMENT : (std::strstr(entity, "NODE") ? DBT_NODE : 0);
    const int32_t items = Ans_FieldInt(3, 0);
    int32_t widths[ANS_WIDTHS] = {10, 10, 10, 10, 10, 10, 10, 10};
    bool useWidths = false;
    int32_t read = 0;
    int32_t remembered = 0;
    char raw[ANS_LINE_CHARS];
    bool refused = false;
    while (read < items) {
        if (!Ans_ReadRawLine(raw)) {
            Msg_Print(MSGF_ERROR, ANS_MSG_BLOCK_SHORT, "CMBLOCK");
            break;
        }
        if (Ans_IsFormatLine(raw)) {
            if (Ans_WidthsFromFormat(raw, 8, widths)) {
                useWidths = true;
            } else {
                Msg_Print(MSGF_ERROR, ANS_MSG_BLOCK_FORMAT, "CMBLOCK", raw);
                refused = true;
            }
            continue;
        }
        read += 8;
        if (kind == 0 || refused || Ans_BlankLine(raw)) continue;
        if (useWidths) {
            Ans_SetColumnWidths(widths);
            Ans_SplitFixedFields(raw, 8);
        } else {
            Fld_SplitFields(raw);
        }
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t v = Ans_FieldInt(i, 0);
            if (v > 0 && !Id_IsNone(v)) {
                IdList_Add(DBT_ID_BITS, ANS_COMPONENT_LIST, v);
                remembered = v;
            } else if (v < 0) {
                const int32_t to = -v;
                // Only IDs the model holds can be members: the range is walked over those.
                if (remembered > 0 && remembered < to && !Id_IsNone(to))
                    for (int32_t id = Db_NextId(0, kind, DB_SEEK_NEXT, SET_MAIN, remembered, 1);
                         !Id_IsNone(id) && id <= to; id = Db_NextId(0, kind, DB_SEEK_NEXT, SET_MAIN, id, 1))
                        IdList_Add(DBT_ID_BITS, ANS_COMPONENT_LIST, id);
                remembered = 0;
            }
        }
    }
    Ans_ClearFields();
    if (kind != 0 && !refused && IdList_Next(DBT_ID_BITS, ANS_COMPONENT_LIST, -1) <= ID_MAX) {
        // Members that the model does not hold are reported and left out.
        int32_t missing = 0;
        for (int32_t id = IdList_Next(DBT_ID_BITS, ANS_COMPONENT_LIST, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_ID_BITS, ANS_COMPONENT_LIST, id))
            if (!Db_RecordExists(kind, SET_MAIN, id)) {
                if (missing++ == 0)
                    Msg_Print(MSGF_ERROR, ANS_MSG_COMPONENT_MISSING, name, Shell_EntityTypeName(kind), 1L * id);
                IdList_Remove(DBT_ID_BITS, ANS_COMPONENT_LIST, id);
            }
        const int32_t ruleSet = Db_NextSet(1, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, 1);
        const int32_t groupId = Db_NextId(1, DBT_GROUP, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
        if (IdList_Next(DBT_ID_BITS, ANS_COMPONENT_LIST, -1) <= ID_MAX && !Id_IsNone(ruleSet) && !Id_IsNone(groupId) &&
            IdList_ToRanges(DBT_ID_BITS, ANS_COMPONENT_LIST, DBT_GROUP_RULE, ruleSet, 1)) {
            GroupRecord g;
            Ent_InitRecord(DBT_GROUP, &g);
            std::snprintf(g.title, sizeof g.title, "%.25s", name);
            g.evalFlags = GRP_EVAL_PENDING;
            g.ruleSet[kind == DBT_NODE ? ANS_RULE_NODE_IDS : ANS_RULE_ELEMENT_IDS] = ruleSet;
            int32_t key = groupId;
            Db_Write(key, &g);
        }
    }
    Db_DeleteSet(DBT_ID_BITS, ANS_COMPONENT_LIST);
    (void)s;
}
