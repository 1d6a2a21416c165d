// Services shared by the element table readers of the printed-output reader: the opening of a
// table (case set, first element, set split on a repeated element), the progress message with
// the element word, the second parts of complex lines and the place of a grid in an element.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "interfaces/nastran/f06_internal.h"
#include "platform/res/res.h"
#include "results/output_store.h"

int32_t F06_ElementNodePosition(int32_t elementId, int32_t nodeId)
{
    ElementRecord e{};
    int32_t id = elementId;
    if (nodeId <= 0 || !Db_Read(id, &e)) return -1;
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k)
        if (e.node[k] == nodeId) return k + 1;
    return -1;
}

bool F06_FieldHas(int32_t k, const char* text)
{
    if (k < 1 || k > F06_FieldCount()) return false;
    return std::strstr(F06_FieldText(k), text) != nullptr;
}

bool F06_OpenElementTable(int32_t firstVector, const char* pattern, int32_t* firstElement)
{
    F06ReaderState* s = F06_State();
    *firstElement = 0;
    if (!F06_SelectCaseOutputSet(nullptr, false)) return false;
    if (!F06_ReadDataLine(true, false, pattern, nullptr, nullptr)) return false;
    F06_Split(s->line);
    int32_t id = 0;
    if (!F06_FieldInt(1, &id) || id <= 0) return false;
    if (!F06_PrepareSetForValue(firstVector, id, nullptr)) return false;
    *firstElement = id;
    return true;
}

void F06_PrintElementForces(int32_t stringId, int32_t firstVector)
{
    const F06ReaderState* s = F06_State();
    int32_t id = firstVector;
    if (s->complex) id += s->magnitudePhase ? 0 : 2000000;
    if (!Out_VectorExists(s->currentSetId, id)) F06_PrintElementMessage(MSG_READING_FORCES, stringId);
}

void F06_PrintElementMessage(int32_t msgId, int32_t stringId)
{
    char word[80];
    Res_LoadString(stringId, word, sizeof word);
    Msg_Print(MSGF_WARNING, msgId, word, Shell_EntityTypeName(DBT_ELEMENT),
              static_cast<long>(F06_PrintedCase(F06_State()->currentCase)));
}

bool F06_ReadSecondParts(int32_t count, double* out)
{
    F06ReaderState* s = F06_State();
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return false;
    F06_Split(s->line);
    for (int32_t k = 0; k < count; ++k) out[k] = F06_FieldReal(k + 1);
    return s->numbersOk != 0;
}
