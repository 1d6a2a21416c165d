// Tools > Check > Constraints: asks whether permanent constraints count and lists the factors of the active set.
#include "loads/constraints/cmd/bc_check_cmd.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"

namespace {

// Lists the constraint factors of the active constraint set, after asking whether permanent
// constraints are to be included. Bc_ConstraintFactors computes them into one result record, and
// the command turns that record into text. Cancel, a failed computation and an empty result each
// end the command before the listing is opened, so the closing call is needed on the full path
// alone.
constexpr int32_t MSG_INCLUDE_PERMANENT = 15021;
constexpr int32_t MSG_NONE_AVAILABLE = 10147;
constexpr int32_t STR_FACTORS = 20547;
constexpr int32_t STR_TRANSLATION = 20548;
constexpr int32_t STR_ROTATION = 20549;
constexpr int32_t STR_SEPARATION = 20550;
constexpr int32_t ASK_YES_NO_CANCEL = 3;

}  // namespace

void Bc_CheckConstraintsCmd()
{
    const int32_t answer = Entities_Ask(ASK_YES_NO_CANCEL, MSG_INCLUDE_PERMANENT);
    if (answer == ENT_ASK_CANCEL) return;
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    BcCheckFactors f;
    if (!Bc_ConstraintFactors(set, answer == ENT_ASK_YES, &f)) return;
    // The computation can succeed and still find no constraints. The warning then names the set,
    // and no factors are printed.
    if (!f.found) {
        char what[21], setName[21];
        Msg_Print(MSGF_WARNING, MSG_NONE_AVAILABLE, Entities_TypeName(DBT_CONSTRAINT, what),
                  Entities_TypeName(DBT_CONSTRAINT_SET, setName), static_cast<long>(set));
        return;
    }
    if (!CmdInput_ListBegin()) return;
    auto real = [](double v, int32_t width, int32_t digits) { return Txt_FormatReal(v, width, digits); };
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", "");
    Msg_Print(MSGF_HILITE, STR_FACTORS, static_cast<long>(set));
    // sum holds six values in DOF order: 0 to 2 go on the translation line, 3 to 5 on the rotation
    // line.
    Msg_Print(0, STR_TRANSLATION, real(f.sum[0], 12, 6), real(f.sum[1], 12, 6), real(f.sum[2], 12, 6));
    Msg_Print(0, STR_ROTATION, real(f.sum[3], 12, 6), real(f.sum[4], 12, 6), real(f.sum[5], 12, 6));
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", "");
    // The row index also picks the letter: d = 1 prints Y followed by separation[1][0] to
    // separation[1][2].
    for (int d = 0; d < 3; ++d)
        Msg_Print(0, STR_SEPARATION, "XYZ"[d], real(f.separation[d][0], 10, 7), real(f.separation[d][1], 10, 7),
                  real(f.separation[d][2], 10, 7));
    CmdInput_ListEnd();
}
