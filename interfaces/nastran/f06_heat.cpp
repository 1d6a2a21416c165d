// Heat-transfer element tables of the printed-output reader: temperature gradients and fluxes,
// and boundary heat flows, case-sorted (one line per element) and element-sorted (one line per
// time step).
#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

const int32_t GRADIENT_VECTORS[6] = {80010, 80011, 80012, 80020, 80021, 80022};
const int32_t HEAT_FLOW_VECTORS[5] = {80030, 80031, 80032, 80033, 80034};

// The columns of a gradient line follow its element's dimension: a line element (ROD, BAR,
// CONROD, TUBE) prints its X gradient and X flux alone (4 fields), a plate element the X and Y
// columns (6 fields), a solid all six (8 fields). Each value goes to the vector of its column;
// the columns a line does not print get no value.
const int32_t LINE_COLUMNS[2] = {0, 3};
const int32_t PLANE_COLUMNS[4] = {0, 1, 3, 4};

int32_t GradientColumns(int32_t fieldCount, const int32_t** columns)
{
    static const int32_t ALL[6] = {0, 1, 2, 3, 4, 5};
    if (fieldCount == 4) return *columns = LINE_COLUMNS, 2;
    if (fieldCount == 6) return *columns = PLANE_COLUMNS, 4;
    return *columns = ALL, 6;
}

// Values of a gradient line from field 3 on, each in the slot of its column.
void GradientValues(int32_t fieldCount, double* values)
{
    const int32_t* columns = nullptr;
    const int32_t n = GradientColumns(fieldCount, &columns);
    for (int32_t k = 0; k < 6; ++k) values[k] = 0.0;
    for (int32_t k = 0; k < n; ++k) values[columns[k]] = F06_FieldReal(3 + k);
}

// Data sets of a gradient line: the columns the line does not print are left out.
void GradientSlots(int32_t fieldCount, const int32_t* created, int32_t* slots)
{
    const int32_t* columns = nullptr;
    const int32_t n = GradientColumns(fieldCount, &columns);
    for (int32_t k = 0; k < 6; ++k) slots[k] = 0;
    for (int32_t k = 0; k < n; ++k) slots[columns[k]] = created[columns[k]];
}

// The gradient and flux vectors of the columns a line of fieldCount fields prints (all six for
// the first line of a case-sorted table, whose later lines may be of any element).
void CreateGradientVectors(int32_t* created, int32_t fieldCount)
{
    const int32_t* columns = nullptr;
    const int32_t n = GradientColumns(fieldCount, &columns);
    for (int32_t k = 0; k < 6; ++k) created[k] = 0;
    for (int32_t k = 0; k < n; ++k)
        F06_CreateVector(&created[columns[k]], nullptr, GRADIENT_VECTORS[columns[k]], F06_NO_POSITION, F06_NO_POSITION);
}

void ReadCaseSorted(bool gradients)
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;  // complex tables are not read
    if (!F06_SelectCaseOutputSet(nullptr, true)) return;
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    F06_Split(s->line);
    int32_t first = 0;
    if (!F06_FieldInt(1, &first) || first <= 0) return;
    int32_t created[6] = {};
    if (gradients) {
        F06_PrintReading(F06_MSG_GRADIENTS, 80010);
        CreateGradientVectors(created, 8);
    } else {
        F06_PrintReading(F06_MSG_HEAT_FLOWS, 80030);
        for (int32_t k = 0; k < 5; ++k)
            F06_CreateVector(&created[k], nullptr, HEAT_FLOW_VECTORS[k], F06_NO_POSITION, F06_NO_POSITION);
    }
    do {
        const int32_t fields = F06_Split(s->line);
        int32_t element = 0;
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        int32_t slots[6] = {};
        double values[6] = {};
        int32_t count = 0;
        if (gradients) {
            GradientValues(fields, values);
            GradientSlots(fields, created, slots);
            count = 6;
        } else {
            for (int32_t k = 0; k < 5; ++k) values[k] = F06_FieldReal(2 + k), slots[k] = created[k];
            count = 5;
        }
        if (!s->numbersOk) return;
        s->writeOk = Out_PutEntityValues(count, element, slots, values) ? 1 : 0;
        if (!s->writeOk) return;
    } while (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr));
}

}  // namespace

void F06_ReadGradientTable() { ReadCaseSorted(true); }

void F06_ReadHeatFlowTable() { ReadCaseSorted(false); }

void F06_ReadThermalTableSort2(int32_t kind)
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    int32_t element = 0;
    if (!F06_TakeSort2Entity(&element)) return;
    if (kind != 0 && kind != 1) return;
    do {
        const int32_t fields = F06_Split(s->line);
        const double time = F06_FieldReal(1);
        if (!s->numbersOk) return;
        const int32_t set = F06_StepOutputSet(time, true);
        if (set <= 0) continue;  // a step without a set (the step table is full) is passed over
        s->currentSetId = set;
        int32_t created[6] = {}, slots[6] = {};
        double values[6] = {};
        int32_t count = 0;
        if (kind == 1) {
            CreateGradientVectors(created, fields);
            GradientValues(fields, values);
            GradientSlots(fields, created, slots);
            count = 6;
        } else {
            for (int32_t k = 0; k < 5; ++k) {
                F06_CreateVector(&slots[k], nullptr, HEAT_FLOW_VECTORS[k], F06_NO_POSITION, F06_NO_POSITION);
                values[k] = F06_FieldReal(2 + k);
            }
            count = 5;
        }
        if (!s->numbersOk) return;
        s->writeOk = Out_PutEntityValues(count, element, slots, values) ? 1 : 0;
        if (!s->writeOk) return;
    } while (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr));
}
