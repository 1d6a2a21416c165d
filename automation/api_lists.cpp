// zub_List* and zub_Info*: the script lists (bit-set ID lists of DBT_SCRIPT_LIST, numbered by
// their set) and the per-type ID statistics of the model header.
#include "automation/api_lists.h"

#include <cstring>
#include <string>

#include "automation/api_ids.h"
#include "automation/api_resolve.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"

namespace {

// Gives scripts numbered lists of entity IDs and the header's per-type figures. Handlers share one
// shape: arguments come in a BasArg array, the answer goes to *result, and they return null, so a
// refusal shows only in the answer. A handler sets its refusal answer first where it can leave
// early, and overwrites it once the work is done. The lists live in the open model's database and
// nothing is kept here between calls, so ListOk or Api_ModelOpen has to pass before a record is
// touched. The fill functions meet in FillFromList, which turns a pair of entity types into a
// group rule. Api_InstallLists binds the handlers to their script names.
bool ListOk(int32_t list) { return Api_ModelOpen() && Api_IdOk(list); }

// Writes no record for the number it answers, so the number is not reserved: a script has to add
// an item before it asks for another list. The answer is 0 when no number in the accepted range is
// left.
const char* NextAvailable(BasArg*, double* result)
{
    *result = 0;
    if (!Api_ModelOpen()) return nullptr;
    const int32_t list = Db_NextSet(1, DBT_SCRIPT_LIST, DB_SEEK_AT_OR_AFTER, ID_MIN);
    *result = Api_IdOk(list) ? list : 0;
    return nullptr;
}

// Answers -1 without a model too, so the answer does not tell whether lists were deleted.
const char* ClearAll(BasArg*, double* result)
{
    if (Api_ModelOpen()) Db_DeleteAllSets(DBT_SCRIPT_LIST);
    *result = -1;
    return nullptr;
}

// A list number out of range skips the deletion but still answers -1, as in ClearAll and
// ListDelete.
const char* Clear(BasArg* a, double* result)
{
    if (ListOk(a[0].l)) Db_DeleteSet(DBT_SCRIPT_LIST, a[0].l);
    *result = -1;
    return nullptr;
}

const char* ListAdd(BasArg* a, double* result)
{
    *result = ListOk(a[0].l) && Api_IdOk(a[1].l) && IdList_Add(DBT_SCRIPT_LIST, a[0].l, a[1].l) ? -1 : 0;
    return nullptr;
}

const char* ListDelete(BasArg* a, double* result)
{
    if (ListOk(a[0].l) && Api_IdOk(a[1].l)) IdList_Remove(DBT_SCRIPT_LIST, a[0].l, a[1].l);
    *result = -1;
    return nullptr;
}

const char* ItemExist(BasArg* a, double* result)
{
    *result = ListOk(a[0].l) && Api_IdOk(a[1].l) && IdList_Contains(DBT_SCRIPT_LIST, a[0].l, a[1].l) ? -1 : 0;
    return nullptr;
}

// Steps through a list from a given ID. With 5 and 9 listed, -1 gives 5, 5 gives 9, and 9 gives
// ID_NONE_UP. The start value goes unchecked because a walk begins below the accepted range.
const char* NextItem(BasArg* a, double* result)
{
    *result = ID_NONE_UP;
    if (!ListOk(a[0].l)) return nullptr;
    const int32_t id = IdList_Next(DBT_SCRIPT_LIST, a[0].l, a[1].l);
    if (Api_IdOk(id)) *result = id;
    return nullptr;
}

// Counts by walking the whole list, so the cost grows with its members. The caller checks the list
// number first.
int32_t CountMembers(int32_t list)
{
    int32_t count = 0;
    for (int32_t id = IdList_Next(DBT_SCRIPT_LIST, list, -1); Api_IdOk(id); id = IdList_Next(DBT_SCRIPT_LIST, list, id))
        ++count;
    return count;
}

const char* Number(BasArg* a, double* result)
{
    *result = ListOk(a[0].l) ? CountMembers(a[0].l) : 0;
    return nullptr;
}

// The rule that collects entities of the target type related to entities of the source type.
struct RelationRow {
    int32_t target, source, rule;
};
// Each target and source pair occurs once. Different targets may share a rule: 13, 15 and 16 all
// use 34 for source 7 and 35 for source 8.
const RelationRow RELATIONS[] = {
    {3, 4, 5},    {3, 9, 4},    {3, 11, 79},  {3, 33, 64},  {3, 40, 53}, {4, 3, 7},    {4, 5, 8},    {4, 11, 80},
    {4, 33, 65},  {4, 39, 77},  {4, 40, 54},  {5, 4, 10},   {5, 6, 11},  {5, 11, 81},  {5, 33, 66},  {5, 39, 78},
    {5, 40, 55},  {6, 5, 13},   {6, 11, 82},  {6, 33, 67},  {6, 40, 56}, {7, 3, 38},   {7, 4, 39},   {7, 5, 40},
    {7, 8, 20},   {7, 9, 18},   {7, 33, 70},  {7, 39, 41},  {7, 40, 59}, {8, 3, 42},   {8, 4, 43},   {8, 5, 44},
    {8, 7, 25},   {8, 10, 22},  {8, 11, 23},  {8, 33, 71},  {8, 39, 45}, {8, 40, 60},  {8, 59, 24},  {10, 8, 28},
    {10, 11, 27}, {10, 33, 73}, {10, 40, 62}, {10, 59, 29}, {11, 8, 31}, {11, 10, 32}, {11, 33, 72}, {11, 40, 61},
    {11, 59, 33}, {13, 7, 34},  {13, 8, 35},  {15, 7, 34},  {15, 8, 35}, {16, 7, 34},  {16, 8, 35},  {14, 3, 46},
    {14, 4, 47},  {14, 5, 48},  {18, 3, 49},  {18, 4, 50},  {18, 5, 51}, {39, 4, 75},  {39, 5, 76},  {39, 11, 83},
    {39, 33, 68}, {39, 40, 57},
};

// Looks up the rule, copies the source list into a temporary range set, and lets the group code
// apply the rule from those ranges into the target list. Both lists must have accepted numbers.
bool FillFromList(int32_t list, int32_t target, int32_t sources, int32_t source)
{
    if (!ListOk(list) || !ListOk(sources)) return false;
    bool targetListed = false;
    // -1 marks a pair without a rule. Target 3 with source 4 finds rule 5; target 3 with source 5
    // is listed without that source and is refused; target 9 is not in the table at all and gets
    // rule 0 whatever the source.
    int32_t rule = -1;
    for (const RelationRow& r : RELATIONS) {
        if (r.target != target) continue;
        targetListed = true;
        if (r.source == source) rule = r.rule;
    }
    if (!targetListed) rule = 0;  // other target types apply rule code 0
    if (rule < 0) return false;
    // The sources are handed to the rule as ranges, not as a script list, so a range set is needed
    // for the length of the call.
    const int32_t ranges = Db_NextSet(1, DBT_ID_RANGES, DB_SEEK_AT_OR_AFTER, ID_MIN);
    if (!Api_IdOk(ranges) || !IdList_ToRanges(DBT_SCRIPT_LIST, sources, DBT_ID_RANGES, ranges, 1)) return false;
    const bool ok = Grp_ApplyRule(nullptr, rule, DBT_ID_RANGES, ranges, DBT_SCRIPT_LIST, list);
    Db_DeleteSet(DBT_ID_RANGES, ranges);  // the range records served this call only
    return ok;
}

const char* FillEntByEntList(BasArg* a, double* result)
{
    *result = FillFromList(a[0].l, a[1].l, a[2].l, a[3].l) ? -1 : 0;
    return nullptr;
}

// Wraps the one entity in a list of its own so that FillFromList can serve single entities and
// lists alike.
const char* FillByEntity(BasArg* a, double* result)
{
    *result = 0;
    if (!ListOk(a[0].l) || !Api_IdOk(a[2].l)) return nullptr;
    // A temporary list after the target; it stays until the run ends.
    const int32_t temp = Db_NextSet(1, DBT_SCRIPT_LIST, DB_SEEK_NEXT, a[0].l);
    // The helper list must differ from the target, or the source ID would end up among the
    // results. It is an ordinary script list, so ListClearAll removes it with the others.
    if (!Api_IdOk(temp) || !IdList_Add(DBT_SCRIPT_LIST, temp, a[2].l)) return nullptr;
    *result = FillFromList(a[0].l, a[1].l, temp, a[3].l) ? -1 : 0;
    return nullptr;
}

const char* SelectAll(BasArg* a, double* result)
{
    *result = ListOk(a[0].l) && a[1].l >= 0 && a[1].l <= DBT_LAST_REGISTERED &&
                      IdList_AddAllOfType(DBT_SCRIPT_LIST, a[0].l, a[1].l)
                  ? -1
                  : 0;
    return nullptr;
}

// Adds the members a group has of one type and answers how many were added. 0 stands both for a
// refusal and for a group with no such members.
const char* SelectGroup(BasArg* a, double* result)
{
    *result = 0;
    const int32_t list = a[0].l, type = a[1].l, group = a[2].l;
    if (!ListOk(list) || !Api_IdOk(group)) return nullptr;
    // The category indexes listSet below, so a type that maps outside the array has to be turned
    // away here.
    const int32_t category = Grp_TypeToCategory(type);
    if (category < 0 || category >= GROUP_CATEGORIES) return nullptr;
    uint8_t evaluated = 0;
    // Evaluation comes before the read, so the list numbers taken from the record are those that
    // stand after it.
    if (!Grp_Evaluate(group, 0, &evaluated)) return nullptr;
    GroupRecord g{};
    int32_t at = group;
    if (!Db_Read(at, &g)) return nullptr;
    const int32_t members = g.listSet[category];
    if (!Api_IdOk(members)) return nullptr;
    int32_t added = 0;
    for (int32_t id = IdList_Next(DBT_GROUP_LIST, members, -1); Api_IdOk(id);
         id = IdList_Next(DBT_GROUP_LIST, members, id)) {
        // A failed add leaves the answer at 0, while members added before it stay in the list.
        if (!IdList_Add(DBT_SCRIPT_LIST, list, id)) return nullptr;
        ++added;
    }
    *result = added;
    return nullptr;
}

// The user selects entities of the type; the entry stays as ranges in the range list of the same
// number. The number selected, -1 when cancelled.
const char* Select(BasArg* a, double* result)
{
    *result = -1;
    const int32_t list = a[0].l, type = a[1].l;
    if (!ListOk(list) || type < 0 || type > DBT_LAST_REGISTERED) return nullptr;
    // The three characters of the prefix and 156 of the text make 159, the same limit SelectSingle
    // puts on its title.
    Sel_SetCustomTitle((std::string(" - ") + std::string(a[2].text).substr(0, 156)).c_str());
    *result = Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type,
                                 SEL_CUSTOM_TITLE, DBT_ID_RANGES, list, 1, DBT_SCRIPT_LIST, list, 1, 1);
    return nullptr;
}

// Types chosen from a list of titled entities.
bool Titled(int32_t type)
{
    return type == 9 || type == 10 || type == 11 || type == 12 || type == 17 || type == 24 || type == 28 ||
           type == 29 || type == 35;
}

// Lets the user pick one entity and answers its ID. Any negative outcome of the dialog is folded
// into -1.
const char* SelectSingle(BasArg* a, double* result)
{
    *result = -1;
    const int32_t type = a[0].l;
    if (!Api_ModelOpen() || type < 0 || type > DBT_LAST_REGISTERED) return nullptr;
    Sel_SetCustomTitle(std::string(a[1].text).substr(0, 159).c_str());
    const int32_t id = Dlg_SelectEntity(Shell_MainWindow(), type, SEL_CUSTOM_TITLE, 0, 0, Titled(type) ? 1 : 0);
    *result = id < 0 ? -1 : id;
    return nullptr;
}

// The first geometry of the type (lowest ID) whose mesh holds the node.
const char* GeometryByNode(int32_t geomType, BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen() || !Api_IdOk(a[0].l)) return nullptr;
    // Walks the main set upward from ID_MIN and stops at the first hit: a node held by surfaces 4
    // and 9 gives 4. The script's variable is written only on a hit and otherwise keeps its value.
    for (int32_t id = Db_NextId(0, geomType, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); Api_IdOk(id);
         id = Db_NextId(0, geomType, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        int32_t foundType = 0, foundId = 0;
        if (IdList_FindGeomLink(geomType, id, a[0].l, false, &foundType, &foundId) > 0) {
            *static_cast<int32_t*>(a[1].ptr) = id;
            *result = -1;
            return nullptr;
        }
    }
    return nullptr;
}

const char* SurfByNode(BasArg* a, double* result) { return GeometryByNode(DBT_SURFACE, a, result); }
const char* CurveByNode(BasArg* a, double* result) { return GeometryByNode(DBT_CURVE, a, result); }
const char* PointByNode(BasArg* a, double* result) { return GeometryByNode(DBT_POINT, a, result); }

// The statistics of the model header: lowest, highest, count, next free, active.
const int32_t* Column(const ModelHeader* h, int32_t which)
{
    // The column numbers are private to this file and must agree with the constants in InfoMin to
    // InfoActive; every number other than 0 to 3 gives the active IDs.
    switch (which) {
    case 0: return h->lowestId;
    case 1: return h->highestId;
    case 2: return h->recordCount;
    case 3: return h->nextFreeId;
    default: return h->activeId;
    }
}

// 0 for a type outside 0-111: the header holds no statistic there.
const char* InfoOf(int32_t which, BasArg* a, double* result)
{
    *result = 0;
    const int32_t type = a[0].l;
    // The type indexes a header array directly, so the bound is the size of that array and not
    // DBT_LAST_REGISTERED, which the list functions use.
    if (!Api_ModelOpen() || type < 0 || type >= MODEL_HEADER_TYPES) return nullptr;
    *result = Column(Db_Header(), which)[type];
    return nullptr;
}

const char* InfoMin(BasArg* a, double* result) { return InfoOf(0, a, result); }
const char* InfoMax(BasArg* a, double* result) { return InfoOf(1, a, result); }
const char* InfoNumber(BasArg* a, double* result) { return InfoOf(2, a, result); }
const char* InfoNext(BasArg* a, double* result) { return InfoOf(3, a, result); }
const char* InfoActive(BasArg* a, double* result) { return InfoOf(4, a, result); }

}  // namespace

// Names are given without the zub_ prefix and must match a row of the signature table, letter case
// aside. Api_SetHandler's answer is not looked at, so a name that matches no row is passed over
// silently.
void Api_InstallLists()
{
    Api_SetHandler("ListNextAvailableID", NextAvailable);
    Api_SetHandler("ListClearAll", ClearAll);
    Api_SetHandler("ListClear", Clear);
    Api_SetHandler("ListAdd", ListAdd);
    Api_SetHandler("ListDelete", ListDelete);
    Api_SetHandler("ListItemExist", ItemExist);
    Api_SetHandler("ListGetNextItem", NextItem);
    Api_SetHandler("ListNumber", Number);
    Api_SetHandler("ListFillByEntity", FillByEntity);
    Api_SetHandler("ListFillEntByEntList", FillEntByEntList);
    Api_SetHandler("ListSelect", Select);
    Api_SetHandler("ListSelectSingle", SelectSingle);
    Api_SetHandler("ListSelectAll", SelectAll);
    Api_SetHandler("ListSelectGroup", SelectGroup);
    Api_SetHandler("ListSurfbyNode", SurfByNode);
    Api_SetHandler("ListCurvebyNode", CurveByNode);
    Api_SetHandler("ListPointbyNode", PointByNode);
    Api_SetHandler("InfoMin", InfoMin);
    Api_SetHandler("InfoMax", InfoMax);
    Api_SetHandler("InfoNumber", InfoNumber);
    Api_SetHandler("InfoNext", InfoNext);
    Api_SetHandler("InfoActive", InfoActive);
}
