// Define, Fill and Calculate of output vectors.
#include "results/output_calculate.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/variable_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "geometry/text_variable_commands.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "results/output_cmd_common.h"
#include "results/output_store.h"
#include "core/util/expr_eval.h"

namespace {

// Exclusive upper bound: 99999999 is the last vector ID handed out, and 0 stands for none.
constexpr int32_t ID_LIMIT = 100000000;

bool StoreVariable(const char* name, double value, const char* text)
{
    char buf[EXPR_VARIABLE_CHARS + 8];
    std::snprintf(buf, sizeof buf, "%s", name);
    int32_t id = 0;
    // The length test looks at name itself, since snprintf has already cut the copy in buf to fit
    // and a name that is too long would otherwise pass as its shortened form.
    if (std::strlen(name) > EXPR_VARIABLE_CHARS || !Expr_VariableId(buf, &id)) return false;
    VariableRecord r{};
    r.value = value;
    // At most sizeof r.name - 1 bytes are copied into the zeroed record, so the stored name stays
    // terminated.
    std::memcpy(r.name, buf, std::strlen(buf) < sizeof r.name ? std::strlen(buf) : sizeof r.name - 1);
    std::snprintf(r.definition, sizeof r.definition, "%s", text);
    return Geom_StoreVariable(id, &r);
}

// Evaluates the equation; a failed evaluation has been reported by the evaluator, a value that
// is not finite is reported here.
bool Evaluate(const char* equation, int32_t id, double* value)
{
    *value = 0;
    if (!Expr_Evaluate(equation, value)) return false;
    // Output values are stored as float, whose largest finite value is about 3.4028e38, so a
    // finite double such as 1e39 is refused here as well.
    if (!std::isfinite(*value) || std::fabs(*value) > 3.4e38) {
        Msg_Print(MSGF_ERROR, OUTCMD_MSG_EVAL_NONFINITE, (long)id);
        return false;
    }
    return true;
}

}  // namespace

bool Output_StoreIdVariable(const char* name, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return StoreVariable(name, value, text);
}

bool Output_FillVector(int32_t setId, int32_t vectorId, const std::vector<int32_t>& ids, const char* idVariable,
                       const char* equation, int32_t overwrite)
{
    OutputVectorRecord r{};
    if (!Out_ReadVector(setId, vectorId, &r)) return false;
    bool ok = true;
    for (int32_t id : ids) {
        if (!Output_StoreIdVariable(idVariable, id)) continue;
        double v = 0;
        // Evaluation comes before the look for an existing value, so a failing equation ends the
        // loop even at an ID whose value would be kept. ok stays true: what was stored so far
        // counts as a success.
        if (!Evaluate(equation, id, &v)) break;
        float old = 0;
        if (Out_GetValue(r.dataSet, id, &old)) {
            // The answer replaces the -1 in overwrite, so the question comes up once at most and
            // holds for the remaining IDs.
            if (overwrite < 0)
                overwrite = Msg_Ask(MB_YESNO | MB_ICONQUESTION, OUTCMD_MSG_OVERWRITE_EXISTING,
                                    OutCmd_String(OUTCMD_MSG_OUTPUT_DATA)) == 1
                                ? 1
                                : 0;
            if (overwrite == 0) continue;
        }
        if (!OutCmd_PutValue(r.dataSet, id, v)) {
            ok = false;
            break;
        }
    }
    // Finishing stands before ok in the condition so that it also runs after a failed store.
    return Out_FinishVector(setId, vectorId, true, &r) && ok;
}

int32_t Output_CalculateVectorId(const std::vector<int32_t>& sets)
{
    if (sets.empty()) return 0;
    int32_t id = Out_FirstFreeVectorId(sets[0], OUT_ID_FIRST_FREE);
    for (size_t k = 0; k < sets.size();) {
        if (id >= ID_LIMIT) return 0;
        if (Out_VectorExists(sets[k], id)) {
            id = Out_FirstFreeVectorId(sets[k], id + 1);
            // A new candidate has to be checked against the earlier sets again. With 300000 free
            // in the first set but taken in the second, the search may move to 300001, which the
            // first set could already hold.
            k = 0;
        } else {
            k++;
        }
    }
    return id < ID_LIMIT ? id : 0;
}

int32_t Output_CalculateSets(const std::vector<int32_t>& sets, const std::vector<int32_t>& ids, int32_t kind,
                             const char* title, const char* idVariable, const char* setVariable, const char* equation)
{
    const int32_t vectorId = Output_CalculateVectorId(sets);
    if (vectorId == 0) return 0;
    for (int32_t set : sets) {
        if (!Output_StoreIdVariable(setVariable, set)) continue;
        OutputVectorRecord r{};
        OutCmd_SetTitle(r.title, title);
        r.outputType = OTYPE_ANY;
        r.entityKind = kind;
        r.calc = 1;
        r.centroid = 1;
        // The data set comes first because the vector record written next carries its number.
        if (!OutCmd_NewDataSet(&r) || !Out_WriteVector(set, vectorId, &r)) return 0;
        bool ok = true;
        for (int32_t id : ids) {
            if (!Output_StoreIdVariable(idVariable, id)) continue;
            double v = 0;
            // Ends this set only: its vector is finished with the values it has, and the next set
            // is still calculated.
            if (!Evaluate(equation, id, &v)) break;
            if (!OutCmd_PutValue(r.dataSet, id, v)) {
                ok = false;
                break;
            }
        }
        if (!Out_FinishVector(set, vectorId, true, &r) || !ok) return 0;
    }
    return vectorId;
}

// ---- dialog 133

// ---- dialog 135
