// The group "Midsurfaces" that Automatic leaves behind: the surfaces it made, the curves that
// bound them and the points of those curves, each list backed by a rule so that evaluating the
// group again gives the same members.
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "solids/cmd/cmd_midsurface.h"

namespace {

constexpr char GROUP_TITLE[] = "Midsurfaces";

// A fresh, reserved set of the type; 0 when none is left.
int32_t FreshSet(int32_t type)
{
    const int32_t set = Db_NextSet(1, type, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(set) || set <= 0 || !IdList_Reserve(type, set)) return 0;
    return set;
}

// The rule ranges of a member list, in a set of their own; 0 on failure.
int32_t RangesOf(int32_t listSet)
{
    const int32_t set = Db_NextSet(1, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(set) || set <= 0) return 0;
    return IdList_ToRanges(DBT_GROUP_LIST, listSet, DBT_GROUP_RULE, set, IDRANGE_ADD) ? set : 0;
}

}  // namespace

int32_t Kernel_MidsurfaceGroup(const int32_t* surfaces, int32_t count)
{
    if (surfaces == nullptr || count <= 0) return 0;
    const int32_t id = Db_NextId(1, DBT_GROUP, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (Id_IsNone(id)) return 0;
    GroupRecord g;
    Ent_InitRecord(DBT_GROUP, &g);
    std::memset(g.title, 0, sizeof g.title);
    std::memcpy(g.title, GROUP_TITLE, sizeof GROUP_TITLE);
    std::vector<int32_t> made;  // sets to drop again when the group cannot be written
    auto fail = [&made]() {
        for (size_t i = 0; i + 1 < made.size(); i += 2) Db_DeleteSet(made[i], made[i + 1]);
        return 0;
    };
    const int32_t surfaceList = FreshSet(DBT_GROUP_LIST);
    if (surfaceList == 0) return 0;
    made.insert(made.end(), {DBT_GROUP_LIST, surfaceList});
    for (int32_t i = 0; i < count; ++i)
        if (surfaces[i] > 0 && !IdList_Add(DBT_GROUP_LIST, surfaceList, surfaces[i])) return fail();
    g.listSet[GCAT_SURFACE] = surfaceList;
    // The surfaces by ID, and the curves on them: two rules over the same ranges.
    for (int32_t rule : {GRULE_SURFACE_ID, GRULE_CURVE_ON_SURFACE}) {
        const int32_t ranges = RangesOf(surfaceList);
        if (ranges == 0) return fail();
        made.insert(made.end(), {DBT_GROUP_RULE, ranges});
        g.ruleSet[rule] = ranges;
    }
    const int32_t curveList = FreshSet(DBT_GROUP_LIST);
    if (curveList == 0) return fail();
    made.insert(made.end(), {DBT_GROUP_LIST, curveList});
    if (!Grp_CollectRelated(&g, DBT_SURFACE, DBT_GROUP_RULE, g.ruleSet[GRULE_SURFACE_ID], DBT_GROUP_LIST, curveList,
                            GRULE_CURVE_ON_SURFACE))
        return fail();
    g.listSet[GCAT_CURVE] = curveList;
    if (IdList_Count(DBT_GROUP_LIST, curveList, 0, false) < 1) return Grp_Write(id, &g) ? id : fail();
    // The points of those curves.
    const int32_t curveRanges = RangesOf(curveList);
    if (curveRanges == 0) return fail();
    made.insert(made.end(), {DBT_GROUP_RULE, curveRanges});
    g.ruleSet[GRULE_POINT_ON_CURVE] = curveRanges;
    const int32_t pointList = FreshSet(DBT_GROUP_LIST);
    if (pointList == 0) return fail();
    made.insert(made.end(), {DBT_GROUP_LIST, pointList});
    if (!Grp_CollectRelated(&g, DBT_CURVE, DBT_GROUP_RULE, curveRanges, DBT_GROUP_LIST, pointList,
                            GRULE_POINT_ON_CURVE))
        return fail();
    g.listSet[GCAT_POINT] = pointList;
    return Grp_Write(id, &g) ? id : fail();
}
