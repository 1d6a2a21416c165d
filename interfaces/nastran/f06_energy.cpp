// The element strain energy table of the printed-output reader: energy, percentage of the total
// and density of each element into vectors 80000 to 80002 of the case's output set.
#include <cstring>

#include "core/analysis_codes.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

void F06_ReadStrainEnergy()
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;  // complex energies are not read
    // Headings up to the column titles; a "MODE" line names the case.
    while (true) {
        F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
        if (!Txt_LineWasRead()) return;
        if (std::strstr(s->line, "MODE") != nullptr) {
            char copy[F06_LINE_MAX];
            std::memcpy(copy, s->line, sizeof copy);
            F06_LettersToBlanks(copy);
            F06_Split(copy);
            int32_t mode = 0;
            if (F06_FieldInt(1, &mode) && mode > 0) s->caseNumber = mode;
        }
        if (std::strstr(s->line, "ELEMENT-ID") != nullptr) break;
    }
    F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
    if (!Txt_LineWasRead() || std::strstr(s->line, "SUBTOTAL") != nullptr) return;
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    F06_PrintReading(MSG_READING_ENERGIES, 80000);
    const bool cosmic = s->programCode == PROG_COSMIC_NASTRAN;
    const int32_t columns = cosmic ? 2 : 3;
    int32_t slots[3] = {};
    for (int32_t k = 0; k < columns; ++k)
        F06_CreateVector(&slots[k], nullptr, 80000 + k, F06_NO_POSITION, F06_NO_POSITION);
    do {
        F06_Split(s->line);
        int32_t element = 0;
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        double values[3] = {};
        for (int32_t k = 0; k < columns; ++k) values[k] = F06_FieldReal(2 + k);
        if (!s->numbersOk) return;
        s->writeOk = Out_PutEntityValues(columns, element, slots, values) ? 1 : 0;
        if (!s->writeOk) return;
    } while (F06_ReadDataLine(false, false, nullptr, nullptr, nullptr));
}
