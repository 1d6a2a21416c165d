// Design optimization output of the printed-output reader: the design cycle history (objective,
// error and constraint per cycle, and every design variable per cycle) and the optimization
// summary tables, joined over the listing, as functions with one point per design cycle.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "core/records/function_record.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "entities/properties/opt_setup.h"
#include "interfaces/nastran/f06_internal.h"

namespace {

constexpr int32_t INITIAL_SEARCH = 50;    // lines searched for the initial objective
constexpr int32_t OBJECTIVE_SEARCH = 20;  // lines searched for the first objective row
constexpr int32_t BLOCK_COLUMNS = 6;      // value columns per block of the design variable table
constexpr int32_t SUMMARY_STRIDE = 7;     // x positions taken by one optimization summary table
constexpr int32_t LAST_BAR_FIELD = 20;

bool HasDesignText(const char* line, const char* word) { return std::strstr(line, word) != nullptr; }

const char* FieldText(int32_t k) { return F06_FieldText(k); }

int32_t DesignVariableFunction(const char* label)
{
    char title[64];
    Prop_DesignVariableName(label, title, sizeof title);
    return F06_CreateFunction(FUNC_DIMENSIONLESS, title);
}

// A design variable of the history: its function and the field of its first value.
struct HistoryEntry {
    int32_t function;
    int32_t firstValueField;  // from 1
};

// The design variable table of the history, in blocks of at most six value columns. The current
// line is its first row. False when a write failed.
bool ReadDesignVariables(int32_t cycles)
{
    F06ReaderState* s = F06_State();
    const int32_t columns = cycles + 1;
    const int32_t blocks = (columns + BLOCK_COLUMNS - 1) / BLOCK_COLUMNS;
    std::map<int32_t, HistoryEntry> variables;
    int32_t block = 0, rowInBlock = 0, rowsPerBlock = 0, firstValueField = 0;
    while (true) {
        F06_Split(s->line);
        int32_t rowNumber = 0;
        if (!F06_FieldInt(1, &rowNumber) || rowNumber <= 0 || !HasDesignText(s->line, "|"))
            return true;  // the table ended
        // Block 0 ends where the row numbers start again at 1; later blocks have its row count.
        if (block == 0 && rowInBlock > 0 && rowNumber == 1) rowsPerBlock = rowInBlock;
        if (rowsPerBlock > 0 && rowInBlock == rowsPerBlock) ++block, rowInBlock = 0;
        if (block >= blocks) return true;
        int32_t variable = 0;
        F06_FieldInt(3, &variable);
        HistoryEntry entry{0, 0};
        if (block == 0) {
            for (int32_t k = 5; k <= LAST_BAR_FIELD + 1; ++k)
                if (HasDesignText(FieldText(k), "|")) {
                    firstValueField = k + 1;
                    break;
                }
            entry = {DesignVariableFunction(FieldText(5)), firstValueField};
            if (entry.function == 0) return false;
            variables[variable] = entry;
        } else {
            const auto found = variables.find(variable);
            if (found != variables.end()) entry = found->second;
        }
        if (entry.function != 0 && entry.firstValueField > 0) {
            const int32_t count = std::min(BLOCK_COLUMNS, columns - BLOCK_COLUMNS * block);
            for (int32_t u = 0; u < count; ++u) {
                const int32_t column = BLOCK_COLUMNS * block + u;
                double y = 0.0;
                if (!F06_FieldRealOk(entry.firstValueField + 2 * u, &y)) break;
                if (!F06_PutFunctionPoint(entry.function, column + 1, column, y)) return false;
            }
        }
        ++rowInBlock;
        if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return true;
    }
}

}  // namespace

void F06_ReadDesignHistory()
{
    F06ReaderState* s = F06_State();
    double initialObjective = 0.0, initialConstraint = 0.0;
    for (int32_t k = 0; k < INITIAL_SEARCH; ++k) {
        Txt_ReadLine(s->line);
        if (!Txt_LineWasRead()) return;
        if (HasDesignText(s->line, "INITIAL")) {
            F06_Split(s->line);
            initialObjective = F06_FieldReal(2);
            initialConstraint = F06_FieldReal(3);
            break;
        }
    }
    static const char* const TITLES[4] = {"APPR DESIGN OBJECTIVE", "EXACT DESIGN OBJECTIVE", "FRAC ERROR OF APPROX",
                                          "MAX VALUE OF CONSTRAINT"};
    int32_t functions[4] = {};
    for (int32_t k = 0; k < 4; ++k)
        if ((functions[k] = F06_CreateFunction(FUNC_DIMENSIONLESS, TITLES[k])) == 0) return;
    if (!F06_PutFunctionPoint(functions[1], 1, 0.0, initialObjective) ||
        !F06_PutFunctionPoint(functions[3], 1, 0.0, initialConstraint))
        return;
    int32_t cycles = 0;
    while (F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) {
        if (HasDesignText(s->line, "|")) {
            ReadDesignVariables(cycles);
            return;
        }
        F06_Split(s->line);
        double v[5];
        for (int32_t k = 0; k < 5; ++k) v[k] = F06_FieldReal(k + 1);
        if (!s->numbersOk || F06_FieldCount() < 5) return;  // no cycle row: the history ended
        ++cycles;
        if (!F06_PutFunctionPoint(functions[0], cycles, v[0], v[1]) ||
            !F06_PutFunctionPoint(functions[1], cycles + 1, v[0], v[2]) ||
            !F06_PutFunctionPoint(functions[2], cycles, v[0], v[3]) ||
            !F06_PutFunctionPoint(functions[3], cycles + 1, v[0], v[4]))
            return;
    }
}

void F06_ReadOptimizationSummary()
{
    F06ReaderState* s = F06_State();
    F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
    if (!Txt_LineWasRead() || !HasDesignText(s->line, "USER SPECIFIED DESIGN VARIABLE")) return;
    const bool first = s->optimizationColumn == 0;
    const int32_t x0 = s->optimizationColumn;
    s->optimizationColumn += SUMMARY_STRIDE;  // taken also when the table ends early
    bool found = false;
    for (int32_t k = 0; k < OBJECTIVE_SEARCH && !found; ++k) {
        found = HasDesignText(s->line, "OBJ");
        if (!found) {
            F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
            if (!Txt_LineWasRead()) return;
        }
    }
    if (!found) return;
    // The row's function: made by the first table, found by later ones; 0 ends the table.
    auto rowFunction = [&](int32_t key, const char* title) -> int32_t {
        if (first) {
            const int32_t f =
                title != nullptr ? F06_CreateFunction(FUNC_DIMENSIONLESS, title) : DesignVariableFunction(FieldText(1));
            if (f != 0) s->optimizationRows[key] = f;
            return f;
        }
        const auto at = s->optimizationRows.find(key);
        return at != s->optimizationRows.end() ? at->second : 0;
    };
    static const char* const OBJECTIVE_ROWS[4] = {"ANALYSIS DESIGN OBJECTIVE", "APPR DESIGN OBJECTIVE",
                                                  "NUMBER OF VIOLATIONS", "MAX VALUE OF CONSTRAINT"};
    int32_t columns = 0;
    for (int32_t key = 1; key <= 4; ++key) {
        if (key > 1) {
            F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
            if (!Txt_LineWasRead()) return;
        }
        char text[F06_LINE_MAX];
        std::memcpy(text, s->line, sizeof text);
        if (char* p = std::strchr(text, '(')) *p = ' ';
        if (char* p = std::strchr(text, ')')) *p = ' ';
        const int32_t n = F06_Split(text);
        const int32_t function = rowFunction(key, OBJECTIVE_ROWS[key - 1]);
        if (function == 0) return;
        const int32_t from = key <= 2 ? 3 : 4;  // fields from 1
        for (int32_t k = from; k <= n; ++k) {
            double y = 0.0;
            if (!F06_FieldRealOk(k, &y)) continue;
            const int32_t j = k - from;
            if (!F06_PutFunctionPoint(function, x0 + j + 1, x0 + j, y)) return;
        }
        columns = n - 3;
    }
    if (columns <= 0) return;
    for (int32_t key = 5;; ++key) {
        F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
        if (!Txt_LineWasRead()) return;
        const int32_t n = F06_Split(s->line);
        if (n <= columns) return;
        double values[SUMMARY_STRIDE * 4];
        if (columns > static_cast<int32_t>(sizeof values / sizeof values[0])) return;
        for (int32_t j = 0; j < columns; ++j)
            if (!F06_FieldRealOk(n - columns + 1 + j, &values[j])) return;  // no number: the table ended
        const int32_t function = rowFunction(key, nullptr);
        if (function == 0) return;
        for (int32_t j = 0; j < columns; ++j)
            if (!F06_PutFunctionPoint(function, x0 + j + 1, x0 + j, values[j])) return;
    }
}
