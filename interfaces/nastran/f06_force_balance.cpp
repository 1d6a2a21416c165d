// The grid point force balance table of the printed-output reader: each grid's applied load
// ("APP-LOAD"), single- and multipoint constraint forces ("F-OF-SPC", "F-OF-MPC") and their total
// ("*TOTALS*") into nodal vectors, and each element's share into the elemental vectors of the
// element's corner at that grid, under the IDs and titles the OUTPUT2 reader gives the same table.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

constexpr int32_t F06_GPF_CORNER_BASE = 85000;  // + component + 10 * (corner - 1)
constexpr int32_t F06_GPF_CORNERS = 20;

const char* const kComponentWords[6] = {"T1", "T2", "T3", "R1", "R2", "R3"};

// The nodal vectors of a source: its first ID (T1; R1 is 4 on) and the word of its titles.
struct GpfSource {
    const char* source;
    int32_t first;
    const char* word;
};
const GpfSource kSources[] = {
    {"APP-LOAD", 172, "Applied"}, {"F-OF-SPC", 182, "Constraint"}, {"F-OF-MPC", 192, "MultiPoint"}, {"*TOTALS*", 162, "Summed"}};

// The forces and moments of a grid whose output system is not global, turned into global axes
// (the table prints them in the grid's output system), as the OUTPUT2 reader turns them.
void ToGlobal(int32_t grid, double* values)
{
    NodeRecord node;
    int32_t id = grid;
    if (!Db_Read(id, &node) || node.outCsys <= 0) return;
    for (int32_t k = 0; k < 6; k += 3) {
        double w[3] = {values[k], values[k + 1], values[k + 2]};
        if (Csys_NodeVectorToGlobal(node.outCsys, grid, w)) std::memcpy(values + k, w, sizeof w);
    }
}

bool Slots(int32_t set, int32_t first, int32_t step, const char* format, int32_t corner, int32_t* slots)
{
    for (int32_t k = 0; k < 6; k++) {
        char title[64];
        const char* kind = k < 3 ? "GPForce" : "GPMoment";
        if (corner > 0) std::snprintf(title, sizeof title, format, corner, kComponentWords[k], kind);
        else std::snprintf(title, sizeof title, format, kComponentWords[k], kind);
        const int32_t id = first + (step == 1 ? k : k + (k >= 3 ? 1 : 0));
        slots[k] = Out_FindOrCreateVector(set, id, 3, title);
        if (slots[k] <= 0) return false;
    }
    return true;
}

}  // namespace

void F06_ReadForceBalance()
{
    F06ReaderState* s = F06_State();
    if (s->complex) return;
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    long unplaced = 0;
    do {
        const int32_t n = F06_Split(s->line);
        int32_t grid = 0, element = 0;
        if (!F06_FieldInt(1, &grid) || grid <= 0) break;
        int32_t sourceField = 2;
        if (n == 9) {
            if (!F06_FieldInt(2, &element) || element <= 0) break;
            sourceField = 3;
        } else if (n != 8) {
            break;
        }
        double values[6];
        for (int32_t k = 0; k < 6; k++) values[k] = F06_FieldReal(sourceField + 1 + k);
        if (!s->numbersOk) break;
        ToGlobal(grid, values);
        int32_t slots[6] = {};
        const int32_t set = s->currentSetId;
        if (element == 0) {
            const char* source = F06_FieldText(sourceField);
            const GpfSource* found = nullptr;
            for (const GpfSource& g : kSources)
                if (std::strcmp(source, g.source) == 0) found = &g;
            if (found == nullptr) continue;  // a source of no vector of its own
            char format[48];
            std::snprintf(format, sizeof format, "%%s %s %%s", found->word);
            if (!Slots(set, found->first, 0, format, 0, slots)) break;
            s->writeOk = Out_PutEntityValues(6, grid, slots, values) ? 1 : 0;
        } else {
            const int32_t corner = F06_ElementNodePosition(element, grid);
            if (corner < 1 || corner > F06_GPF_CORNERS) {
                ++unplaced;
                continue;
            }
            if (!Slots(set, F06_GPF_CORNER_BASE + 10 * (corner - 1), 1, "Elem C%d %s %s", corner, slots)) break;
            s->writeOk = Out_PutEntityValues(6, element, slots, values) ? 1 : 0;
        }
        if (!s->writeOk) break;
    } while (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr));
    if (unplaced > 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Skipping %ld element share(s) of the grid point force balance: the model holds no element of "
                      "that grid to place them at.",
                      unplaced);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
}
