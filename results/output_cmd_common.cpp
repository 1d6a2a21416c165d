// Helpers shared by the output commands.
#include "results/output_cmd_common.h"

#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_strings.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "results/output_store.h"

// Supplies the small steps output commands share when they make new output: finding a free set,
// writing its record, giving a copied vector an empty data set and storing values in it. A copied
// record must pass through OutCmd_NewDataSet before values are put, or they would land in the
// source vector's data.
int32_t OutCmd_FreeSetId(int32_t fromId)
{
    const int32_t id =
        Db_NextId(1, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, fromId < ID_MIN ? ID_MIN : fromId, 1);
    return Id_IsNone(id) ? 0 : id;
}

bool OutCmd_CreateSetLike(int32_t setId, int32_t likeSet, const char* title)
{
    OutputSetRecord like{};
    OutputSetRecord rec{};
    if (likeSet > 0 && Out_ReadSet(likeSet, &like)) {
        rec.sourceCode = like.sourceCode;
        rec.analysisType = like.analysisType;
    }
    OutCmd_SetTitle(rec.title, title);
    int32_t at = setId;
    if (!Db_Write(at, &rec)) return false;
    return true;
}

void OutCmd_SetTitle(char title[26], const char* text)
{
    // Clears all 26 bytes, so a text cut at the limit still ends in a zero.
    std::memset(title, 0, 26);
    std::strncpy(title, text != nullptr ? text : "", OUTPUT_TITLE_CHARS);
}

bool OutCmd_PutValue(int32_t dataSet, int32_t entityId, double value)
{
    return Out_PutValueRange(1, entityId, dataSet, &value);
}

bool OutCmd_NewDataSet(OutputVectorRecord* record)
{
    record->dataSet = Out_NextDataSet();
    uint32_t bits = OUTPUT_UNSET_MAX_BITS;
    // Copied as raw bits; a plain assignment would convert the integer to a different float.
    std::memcpy(&record->maxValue, &bits, sizeof bits);
    bits = OUTPUT_UNSET_MIN_BITS;
    std::memcpy(&record->minValue, &bits, sizeof bits);
    record->maxId = record->minId = 0;
    return record->dataSet != 0;
}

const char* OutCmd_String(int32_t id)
{
    static char text[256];
    // Emptied first, so a load that writes nothing does not leave the previous call's text.
    text[0] = '\0';
    Msg_LoadString(id, text, sizeof text);
    return text;
}

std::vector<int32_t> OutCmd_ListIds(int32_t list)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id))
        ids.push_back(id);
    return ids;
}
