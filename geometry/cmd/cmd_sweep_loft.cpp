// The sweep commands: the cross-section and path picked for the sweep on the program's own records
// (geometry/surf_sweep.cpp) or for the solid engine's form.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/msg/message_output.h"
#include "core/util/vec_math.h"
#include "core/lists/id_list.h"
#include "core/msg/message_ask.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/records/point_record.h"
#include "core/model_header.h"
#include "geometry/curve_eval.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "input/entity_dialogs.h"

namespace {}  // namespace

namespace {

constexpr int32_t P_SECTION = 21076, P_PATH = 21077;

// A path piece in path direction: its start, end, and unit tangents (travel direction) at both.
struct Piece {
    bool arc = false;
    double start[3], end[3], t0[3], t1[3];
    double centre[3], axis[3], angle = 0, length = 0;
};

}  // namespace

// The engine form of the sweep: always asks for the sections and the path.
constexpr int32_t P_ENGINE_PATHS_SECTION = 21076, T_ENGINE_SWEEP_PATH = 26800;

bool Surf_EngineSweep(HWND owner, int32_t sectionList, int32_t pathList)
{
    (void)sectionList, (void)pathList;  // the engine form always asks
    std::vector<int32_t> sections;
    if (!Surf_SelectIds(owner, DBT_CURVE, P_ENGINE_PATHS_SECTION, &sections)) return false;
    const int32_t path = Dlg_SelectEntity(owner, DBT_CURVE, T_ENGINE_SWEEP_PATH, 0, 0, 0);
    if (path <= 0) return false;
    return Surf_ApplyEngineSweep(sections, path);
}

bool Surf_SweepCmd(HWND owner, int32_t sectionList, int32_t pathList)
{
    auto collect = [&](int32_t given, int32_t prompt, std::vector<int32_t>* out) {
        if (given == 0) return Surf_SelectIds(owner, DBT_CURVE, prompt, out);
        for (int32_t id = IdList_Next(DBT_ID_BITS, given, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, given, id))
            out->push_back(id);
        return !out->empty();
    };
    if (Surf_UseEngine(SURF_SHEET_SWEPT)) return Surf_EngineSweep(owner, sectionList, pathList);
    std::vector<int32_t> section, path;
    if (!collect(sectionList, P_SECTION, &section)) return false;
    if (!collect(pathList, P_PATH, &path)) return false;
    return Surf_ApplySweep(section, path, sectionList == 0);
}
