// Entity type names from the string table.
#include "core/entity_type_names.h"

#include <cstdio>
#include <cstring>

#include "core/msg/message_strings.h"

namespace {

struct EntityNameState {
    bool loaded;
    char names[ENTITY_NAME_TYPES][ENTITY_NAME_SIZE];
    char namesForFiles[ENTITY_NAME_TYPES][ENTITY_NAME_SIZE];
};
EntityNameState g_names;

// Entity types and the string of their name.
struct TypeName {
    int32_t first, last, stringId;  // types first..last; a range of strings when stringId < 0
};
const TypeName kTypeNames[] = {
    {3, 13, -20005}, {14, 14, 20015}, {15, 15, 20375},  {16, 16, 20376}, {17, 17, 20016},
    {18, 19, 20017}, {20, 20, 20271}, {21, 21, 20018},  {22, 22, 20019}, {24, 24, 20020},
    {25, 25, 20440}, {26, 26, 20441}, {27, 31, -20021}, {32, 32, 20839}, {33, 33, 21163},
    {35, 35, 21356}, {39, 39, 22021}, {53, 53, 22038},  {58, 58, 22436},
};

bool Named(int32_t type) { return type >= 0 && type < ENTITY_NAME_TYPES; }

}  // namespace

void EntityType_LoadNames()
{
    std::memset(&g_names, 0, sizeof g_names);
    for (const TypeName& t : kTypeNames) {
        for (int32_t type = t.first; type <= t.last; type++) {
            const int32_t id = t.stringId < 0 ? -t.stringId + (type - t.first) : t.stringId;
            Msg_LoadString(id, g_names.names[type], ENTITY_NAME_SIZE);
            // The program's own names for files: the same strings, never those of a resource library.
            const char* s = MsgStr_Find(id);
            std::snprintf(g_names.namesForFiles[type], ENTITY_NAME_SIZE, "%s", s != nullptr ? s : g_names.names[type]);
        }
    }
    g_names.loaded = true;
}

const char* EntityType_Name(int32_t type)
{
    if (!g_names.loaded) EntityType_LoadNames();
    return Named(type) ? g_names.names[type] : "";
}

const char* EntityType_NameForFiles(int32_t type)
{
    if (!g_names.loaded) EntityType_LoadNames();
    return Named(type) ? g_names.namesForFiles[type] : "";
}
