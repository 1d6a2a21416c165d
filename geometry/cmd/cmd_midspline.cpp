// The Midspline command: two curves picked, then the curve midway between them
// (geometry/curve_midspline.cpp).
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/point_record.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/spline_math.h"
#include "input/param_dialogs.h"
#include "platform/win/win_dialog.h"

namespace {}  // namespace

// No kind flag is set, so the dialog accepts curves of any kind, unlike Curve_LineMidwayCmd, which
// uses the same title but asks for lines. ReadParams has already refused the same curve twice, so
// the apply function gets two different IDs.
bool Curve_MidsplineCmd(HWND owner)
{
    LineParamsBlock block{};
    block.flags = LPF_CURVE1 | LPF_CURVE2;
    block.titleId = TITLE_MIDWAY;
    if (Curve_RunLineParams(owner, &block) != IDOK) return false;
    return Curve_ApplyMidspline(block.curve1, block.curve2);
}
