// Named variables: the reading of a name and its value or equation into a variable record, its
// store, and the proposal of the next free name.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/variable_record.h"
#include "core/util/expr_eval.h"
#include "core/util/txt_format.h"
#include "geometry/geom_messages.h"
#include "geometry/text_variable_commands.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t MSG_NO_VALUE = 10195;
constexpr int32_t VARIABLE_SET = 1;
constexpr int32_t BASE = 36;

bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a != 0 && *b != 0; a++, b++)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// id in base 36, lower case.
void ToBase36(int32_t id, char* out)
{
    char digits[16];
    int n = 0;
    do {
        const int d = id % BASE;
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        id /= BASE;
    } while (id > 0);
    for (int i = 0; i < n; i++) out[i] = digits[n - 1 - i];
    out[n] = 0;
}

}  // namespace

GeomVariableRead Geom_ReadVariable(const char* name, const char* definition, bool askReplace, bool full,
                                   VariableRecord* out, int32_t* id)
{
    std::memset(out, 0, sizeof *out);
    char clean[VARIABLE_DEFINITION_CHARS];
    std::snprintf(clean, sizeof clean, "%s", name);
    bool blank = true;
    for (const char* c = clean; *c != 0; c++)
        if (*c != ' ') blank = false;
    if (blank) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BLANK_FIELD);
        return GEOM_VAR_BAD_NAME;
    }
    if (!Expr_VariableId(clean, id)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_VARIABLE, clean);
        return GEOM_VAR_BAD_NAME;
    }
    clean[EXPR_VARIABLE_CHARS] = 0;  // longer names are cut to 19 characters
    VariableRecord old;
    if (askReplace && Db_Read(*id, &old, VARIABLE_SET) && !SameIgnoringCase(old.name, clean) &&
        Msg_Ask(MB_YESNO, MSG_ASK_REPLACE_VARIABLE, old.name, clean) != 1)
        return GEOM_VAR_DECLINED;
    char def[VARIABLE_DEFINITION_CHARS];
    std::snprintf(def, sizeof def, "%s", definition);
    bool emptyDef = true;
    for (const char* c = def; *c != 0; c++)
        if (*c != ' ') emptyDef = false;
    if (emptyDef) {
        if (full) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_VALUE, clean);
            return GEOM_VAR_BAD_VALUE;
        }
        std::memcpy(out->name, clean, EXPR_VARIABLE_CHARS + 1);
        return GEOM_VAR_OK;
    }
    double value = 0;
    if (!Expr_Evaluate(def, &value)) return GEOM_VAR_BAD_VALUE;
    out->value = value;
    std::memcpy(out->name, clean, EXPR_VARIABLE_CHARS + 1);
    std::snprintf(out->definition, sizeof out->definition, "%s", def);
    return GEOM_VAR_OK;
}

bool Geom_StoreVariable(int32_t id, const VariableRecord* record)
{
    int32_t key = id;
    if (Db_Write(key, record, VARIABLE_SET)) return true;
    Msg_Print(MSGF_ERROR | MSGF_SYSTEM_BOX, MSG_CASE_WRITE_FAILED, "Variable", static_cast<long>(VARIABLE_SET),
              static_cast<long>(id));
    return false;
}

void Geom_ProposeVariableName(char out[VARIABLE_NAME_CHARS])
{
    int32_t from = 1;
    for (int guard = 0; guard < 1000; guard++) {
        const int32_t id = Db_NextId(1, DBT_VARIABLE, DB_SEEK_AT_OR_AFTER, VARIABLE_SET, from, 1);
        if (Id_IsNone(id)) break;
        char text[16];
        ToBase36(id, text);
        if (std::isalpha(static_cast<unsigned char>(text[0]))) {
            for (char* c = text; *c != 0; c++) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            std::snprintf(out, VARIABLE_NAME_CHARS, "%s", text);
            return;
        }
        // A name must start with a letter: the first digit becomes "A" and the search goes on there.
        text[0] = 'A';
        int32_t next = 0;
        if (!Expr_VariableId(text, &next) || next <= from) break;
        from = next;
    }
    std::snprintf(out, VARIABLE_NAME_CHARS, "A");
}
