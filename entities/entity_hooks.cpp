// Hooks to neighbouring subsystems, questions, the store's record writer and entity-type names.
#include "entities/entity_hooks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/msg/message_strings.h"
#include "core/db/db.h"
#include "core/lists/lists_internal.h"
#include "core/record_address.h"
#include "core/msg/unattended_answer.h"

namespace {

constexpr int32_t ENT_TEXT_CHARS = 512;

struct EntitiesState {
    EntityHooks hooks;
};
EntitiesState g_entities;

}  // namespace

void Entities_SetHooks(const EntityHooks* hooks) { g_entities.hooks = hooks ? *hooks : EntityHooks{}; }

const EntityHooks* Entities_Hooks() { return &g_entities.hooks; }

void Entities_Reset() { g_entities = EntitiesState{}; }

int32_t Entities_Ask(int32_t style, int32_t msgId, ...)
{
    char format[ENT_TEXT_CHARS];
    Msg_LoadString(msgId, format, sizeof format);
    char text[ENT_TEXT_CHARS];
    va_list args;
    va_start(args, msgId);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (g_entities.hooks.ask) return g_entities.hooks.ask(style, msgId, text);
    // Nobody to answer: the question is named, counted as unattended and answered No (it has no Cancel).
    Msg_AnswerUnattended(text);
    return ENT_ASK_NO;
}

bool Entities_WriteRecord(int32_t type, int32_t id, const void* record)
{
    if (g_entities.hooks.writeRecord) return g_entities.hooks.writeRecord(type, id, record);
    return Db_WriteBytes(type, id, const_cast<void*>(record), DB_ALL_RECORD);
}

const char* Entities_TypeName(int32_t type, char out[21])
{
    Lists_TypeName(type, out);
    return out;
}
