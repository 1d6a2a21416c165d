// OUTPUT2 design history: each record of a history block is one design cycle (objective, largest
// constraint, design variable values) and becomes one point of the objective, constraint and
// design variable functions; the functions are made from the first cycle's record.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "entities/properties/opt_setup.h"
#include "interfaces/nastran/op2_internal.h"

namespace {

constexpr int32_t HISTORY_OBJECTIVE_WORD = 4;
constexpr int32_t HISTORY_CONSTRAINT_WORD = 5;
constexpr int32_t HISTORY_FIRST_VARIABLE_WORD = 7;
constexpr int32_t HISTORY_HIGHEST_ID = 99999999;

bool WriteFunction(int32_t id, const char* title)
{
    FunctionRecord f;
    Ent_InitRecord(DBT_FUNCTION, &f);
    snprintf(f.title, sizeof f.title, "%s", title);
    f.funcType = FUNC_DIMENSIONLESS;
    if (!Db_Write(id, &f)) return false;
    Db_DeleteSet(DBT_FUNCTION_POINT, id);  // points left behind by a function once under this ID
    return true;
}

bool WriteHistoryPoint(int32_t function, int32_t cycle, float y)
{
    FunctionPointRecord p{(double)(cycle - 1), (double)y};
    int32_t key = cycle;
    return Db_Write(key, &p, function);
}

float HistoryWordFloat(const int32_t* w)
{
    float v;
    memcpy(&v, w, 4);
    return v;
}

// Makes the functions of a history whose first cycle holds variables design variable values.
// The variables are named by their order number, the only identity the history gives them.
int32_t MakeFunctions(int32_t variables, int32_t* failed)
{
    const int32_t highest = Db_NextId(0, DBT_FUNCTION, DB_SEEK_AT_OR_BEFORE, SET_MAIN, HISTORY_HIGHEST_ID, 1);
    const int32_t base = (highest <= 0 || Id_IsNone(highest)) ? 1 : highest + 1;
    if (base + 2 + variables > HISTORY_HIGHEST_ID) return 0;
    if (!WriteFunction(base, "Design Objective")) ++*failed;
    if (!WriteFunction(base + 1, "Max Value of Constraint")) ++*failed;
    for (int32_t k = 0; k < variables; k++) {
        char label[24], title[64];
        snprintf(label, sizeof label, "V%d", k + 1);
        Prop_DesignVariableName(label, title, sizeof title);
        if (!WriteFunction(base + 2 + k, title)) ++*failed;
    }
    return base;
}

}  // namespace

bool Op2_ReadDesignHistory()
{
    Op2ReaderState* s = g_Op2;
    int32_t failed = 0;
    // Every record of the block is read, so that the next block name is found where it is.
    for (;;) {
        int32_t words = 0;
        const bool ok = Op2_ReadTableRecord(&words, s->tableBuffer.data(), OP2_PIECE_WORDS);
        if (words < 1) break;
        int32_t* w = s->tableBuffer.data();
        Op2_SwapWords(w, words);
        // A cycle longer than a piece keeps its first piece; the rest is passed over.
        if (ok && s->inPieces) {
            std::vector<int32_t> rest(OP2_PIECE_WORDS);
            while (s->inPieces) {
                int32_t more = 0;
                if (!Op2_ReadTableRecord(&more, rest.data(), OP2_PIECE_WORDS) || more < 1) break;
            }
        }
        const int32_t cycle = w[0];
        if (cycle == 1 && words > HISTORY_CONSTRAINT_WORD) {
            s->historyVariables = words > HISTORY_FIRST_VARIABLE_WORD ? words - HISTORY_FIRST_VARIABLE_WORD : 0;
            s->historyFunctionBase = MakeFunctions(s->historyVariables, &failed);
        }
        if (s->historyFunctionBase > 0 && cycle >= 1 && words > HISTORY_CONSTRAINT_WORD) {
            const int32_t base = s->historyFunctionBase;
            if (!WriteHistoryPoint(base, cycle, HistoryWordFloat(w + HISTORY_OBJECTIVE_WORD))) failed++;
            if (!WriteHistoryPoint(base + 1, cycle, HistoryWordFloat(w + HISTORY_CONSTRAINT_WORD))) failed++;
            for (int32_t i = HISTORY_FIRST_VARIABLE_WORD; i < words; i++) {
                if (i - HISTORY_FIRST_VARIABLE_WORD >= s->historyVariables) break;
                if (!WriteHistoryPoint(base + i - 5, cycle, HistoryWordFloat(w + i))) failed++;
            }
        }
        if (!ok) break;
    }
    if (failed > 0) Msg_Print(MSGF_ERROR, OP2_MSG_STORE_FAILED, (long)failed);
    return true;
}
