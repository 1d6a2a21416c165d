// Table cards of the bulk-data reader: TABLED1-3, TABLEM1-3, TABLES1, TABLEST, TABDMP1, TABRND1 and
// FREQ, each into a function of the table's ID with its points.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/util/txt_format.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {

void Title(const char* card, char* title, size_t size)
{
    if (std::strcmp(card, "FREQ") == 0) std::snprintf(title, size, "NASTRAN SOLUTION FREQ");
    else std::snprintf(title, size, "NASTRAN %s", card);
}

bool WritePoint(int32_t function, int32_t* next, double x, double y)
{
    FunctionPointRecord p{x, y};
    int32_t key = (*next)++;
    const bool ok = Db_Write(key, &p, function);
    Bulk_State()->continueRead = ok ? 1 : 0;
    return ok;
}

}  // namespace

void Bulk_ReadTableCard(int32_t funcType, int32_t form)
{
    BulkReaderState* s = Bulk_State();
    int32_t id = -1;
    Bulk_FieldInt(2, -1, &id);
    FunctionRecord f{};
    char card[16];
    Txt_CopyBounded(card, Bulk_Field(1), sizeof card);
    Title(card, f.title, sizeof f.title);
    f.funcType = funcType;
    if (funcType == FUNC_STRUCT_DAMP_VS_FREQ) {
        const int32_t field = s->programCode == PROG_VYR_NASTRAN ? 5 : 3;
        if (Bulk_FieldHolds(field, "CRIT") || Bulk_FieldHolds(field, "FRACTION")) f.funcType = FUNC_CRIT_DAMP_VS_FREQ;
        else if (Bulk_FieldHolds(field, "Q")) f.funcType = FUNC_Q_DAMP_VS_FREQ;
    }
    int32_t key = id;
    const bool ok = id >= ID_MIN && id <= ID_MAX && Db_Write(key, &f);
    s->continueRead = ok ? 1 : 0;
    if (!ok) return;
    double x1 = 0.0, x2 = 1.0;
    // A notice: the table is kept and written back as it was read.
    if (form == 4) Msg_Print(MSGF_ERROR | MSGF_NOTE, BULK_MSG_TABLEM1, 1L * id);
    if (form == 2 || form == 3) x1 = Bulk_FieldReal(3, 0.0);
    if (form == 3) x2 = Bulk_FieldReal(4, 0.0);
    // A scale of zero places every point at X1: no point is kept, nor are the earlier ones removed.
    if (form != 0 && std::fabs(x2) < 1e-15) return;
    Db_DeleteSet(DBT_FUNCTION_POINT, id);
    int32_t next = 1;
    if (form == 0) {
        int32_t first = 3;
        do {
            for (int32_t n = first; n <= 9; ++n) {
                if (Bulk_FieldEmpty(n)) continue;
                if (!WritePoint(id, &next, Bulk_FieldReal(n, 0.0), 1.0)) return;
            }
            first = 2;
        } while (Bulk_ReadContinuation(s->line));
        return;
    }
    while (Bulk_ReadContinuation(s->line)) {
        for (int32_t n = 2; n <= 8; n += 2) {
            if (Bulk_FieldHolds(n, "ENDT") || Bulk_FieldHolds(n + 1, "ENDT")) return;
            if (Bulk_FieldHolds(n, "SKIP") || Bulk_FieldHolds(n + 1, "SKIP")) continue;
            // A pair left blank holds no point: the table's points go on in the later lines.
            if (Bulk_FieldEmpty(n) && Bulk_FieldEmpty(n + 1)) continue;
            double x = Bulk_FieldReal(n, 0.0);
            const double y = Bulk_FieldReal(n + 1, 0.0);
            if (form == 2) x += x1;
            if (form == 3) x = x1 + x2 * x;
            if (!WritePoint(id, &next, x, y)) return;
        }
    }
}
