// The coincident-load check over chosen load sets.
#include "loads/loads/load_coincident.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "editing/lists/lst_loads.h"
#include "entities/entity_hooks.h"
#include "core/msg/message_ask.h"
#include "loads/kind_range.h"
#include "loads/loads/load_store.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"
#include "platform/win/win_defs.h"

namespace {

// Finds loads of one kind that act on the same entity, or the same face of it, and offers to add
// them together. Each chosen set is walked once to count loads by kind, entity and face, and
// coincident ones are listed on the way. Combining starts after that walk, so no load is deleted
// during it. The user answers once per kind for the whole command. Kind codes index fixed arrays,
// so those let into the count must lie below KIND_CODES.
constexpr int32_t MSG_COINCIDENT = 22123, MSG_NOT_COMBINABLE = 11046, MSG_CANNOT_JOIN = 11047;
constexpr int32_t MSG_SOME_FAILED = 11048, MSG_ASK_COMBINE = 15146;
// NOT_ASKED must differ from the answers tested later, which are 1 for yes and negative values for
// cancel.
constexpr int32_t KIND_CODES = 201, NOT_ASKED = 55;

bool PointLike(int32_t k)
{
    return KindIn(k, LOAD_FORCE, LOAD_ROT_ACCELERATION) || k == LOAD_NODAL_HEAT_FLUX || k == LOAD_NODAL_HEAT_GEN ||
           KindIn(k, LOAD_FLUID_FIRST, LOAD_FLUID_LAST) || k == LOAD_DISTRIBUTED || k == LOAD_ELEM_HEAT_GEN;
}
// For these kinds the face is part of the place: two loads on different faces of one element do
// not coincide.
bool FaceKind(int32_t k) { return k == LOAD_PRESSURE || KindIn(k, LOAD_ELEM_HEAT_FLUX, LOAD_RADIATION); }
// Narrower than the kinds that are counted. Elemental heat generation and the face kinds other
// than pressure are reported but not added together.
bool Combinable(int32_t k)
{
    return KindIn(k, LOAD_FORCE, LOAD_ROT_ACCELERATION) || k == LOAD_NODAL_HEAT_FLUX || k == LOAD_NODAL_HEAT_GEN ||
           KindIn(k, LOAD_FLUID_FIRST, LOAD_FLUID_LAST) || k == LOAD_DISTRIBUTED || k == LOAD_PRESSURE;
}

std::string Text(int32_t msg)
{
    char buf[160] = "";
    Msg_LoadString(msg, buf, sizeof buf);
    return buf;
}
// The kind's title and entity type as the load listing describes them; false for a kind it does not describe.
bool Described(int32_t kind, std::string* title, int32_t* entityType)
{
    int32_t titleMsg = 0, header = 0, type = 0;
    if (!Lst_LoadKindInfo(kind, &titleMsg, &header, &type)) return false;
    if (title) *title = Text(titleMsg);
    if (entityType) *entityType = type;
    return true;
}
std::string KindTitle(int32_t kind)
{
    std::string title;
    Described(kind, &title, nullptr);
    return title;
}
int32_t KindEntityType(int32_t kind)
{
    int32_t type = 0;
    Described(kind, nullptr, &type);
    return type;
}
std::string TypeName(int32_t type)
{
    char name[21];
    // The returned std::string is built before the local name buffer goes out of scope.
    return Entities_TypeName(type, name);
}

// The loads of kind on entity (face when not 0) that a combination gathers, ascending.
std::vector<int32_t> Group(int32_t set, int32_t kind, int32_t entity, int32_t face)
{
    std::vector<int32_t> out;
    for (int32_t id = LoadSet_First(DBT_LOAD, set); id != 0; id = LoadSet_Next(DBT_LOAD, set, id)) {
        LoadRecord r;
        if (!LoadSet_Read(DBT_LOAD, set, id, &r)) continue;
        if (r.expanded == 0 && r.kind == kind && r.entity == entity && (face == 0 || LoadRec_Face(r) == face))
            out.push_back(id);
    }
    return out;
}

// Adds b to a when it can join; false when it cannot.
bool Join(LoadRecord* a, const LoadRecord& b)
{
    const int32_t k = a->kind;
    if (KindIn(k, LOAD_FORCE, LOAD_ROT_ACCELERATION)) {
        // One record has room for one function and one phase, so loads that differ in these cannot
        // be expressed as a single sum.
        if (a->function[0] != b.function[0] || a->value[4] != b.value[4] || a->function[4] != b.function[4])
            return false;
        for (int32_t i = 0; i < 3; ++i) {
            // Only components switched on in b count, and each is switched on in a as well. X =
            // 100 joined with Y = 50 gives a load with X = 100 and Y = 50, both on.
            if (!LoadRec_ComponentOn(b, i)) continue;
            a->value[i] += b.value[i];
            LoadRec_SetComponent(*a, i, true);
        }
        return true;
    }
    if (k == LOAD_DISTRIBUTED || k == LOAD_PRESSURE) {
        // A pressure per corner and a uniform one mean different things in value 2 to 4.
        if (a->function[0] != b.function[0] || a->value[4] != b.value[4]) return false;
        if (k == LOAD_PRESSURE && (a->option[0] != 0) != (b.option[0] != 0)) return false;
        for (int32_t i = 0; i < 4; ++i) a->value[i] += b.value[i];  // value 5 is the phase: it stays
        a->value2[0] += b.value2[0];
        return true;
    }
    if (a->function[0] != b.function[0]) return false;
    a->value[0] += b.value[0];
    return true;
}

}  // namespace

// The lowest id takes the sum and the loads that joined are deleted; those that could not join
// remain. With loads 4, 9 and 12 where 9 has another function, 4 receives 4 + 12, 12 is deleted
// and 9 stays. The failed flag is set on trouble and never cleared here, so one flag can serve
// many calls.
void Load_CombineCoincident(int32_t set, int32_t kind, int32_t entity, int32_t face, bool* failed)
{
    const std::vector<int32_t> group = Group(set, kind, entity, face);
    if (group.empty()) return;
    LoadRecord a;
    if (!LoadSet_Read(DBT_LOAD, set, group[0], &a)) return;
    std::vector<std::pair<int32_t, LoadRecord>> joined;
    for (size_t i = 1; i < group.size(); ++i) {
        LoadRecord b;
        if (!LoadSet_Read(DBT_LOAD, set, group[i], &b)) continue;
        if (!Join(&a, b)) {
            Msg_Print(MSGF_ERROR, MSG_CANNOT_JOIN, KindTitle(kind).c_str(), TypeName(KindEntityType(kind)).c_str(),
                      static_cast<long>(entity));
            *failed = true;
            continue;
        }
        // The record is kept with its id because the reference adjustment needs it after the load
        // has been deleted.
        joined.push_back({group[i], b});
    }
    // With nothing joined the sum equals the first load, and there is nothing to write.
    if (joined.empty()) return;
    // The sum is written first: when that fails the loads stay as they were.
    if (!Load_StoreRecord(set, group[0], &a, false)) {
        *failed = true;
        return;
    }
    for (auto& [id, b] : joined) {
        int32_t at = id;
        if (!Db_Delete(DBT_LOAD, at, set)) {
            *failed = true;
            continue;
        }
        // Reached only when the delete succeeded, so a load that is still in the set keeps its
        // references.
        Load_AdjustRefs(&b, DBT_LOAD, -1);
    }
}

void Load_CheckCoincident(std::vector<int32_t> sets)
{
    // Each set is handled once, in ascending order, even if it was chosen twice.
    std::sort(sets.begin(), sets.end());
    sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    std::array<int32_t, KIND_CODES> answer;
    answer.fill(NOT_ASKED);
    bool failed = false;
    const std::string loadName = TypeName(DBT_LOAD);
    for (int32_t set : sets) {
        // Per kind: entity -> count of loads per slot (slot 0 for point-like kinds, face-1 otherwise).
        std::map<int32_t, std::map<int32_t, std::array<int32_t, 6>>> table;
        std::array<bool, KIND_CODES> seen{};
        bool header = false, any = false;
        for (int32_t id = LoadSet_First(DBT_LOAD, set); id != 0; id = LoadSet_Next(DBT_LOAD, set, id)) {
            LoadRecord r;
            if (!LoadSet_Read(DBT_LOAD, set, id, &r) || r.expanded != 0) continue;
            const int32_t k = r.kind;
            int32_t slot = 0;
            if (FaceKind(k)) {
                // Faces run from 1 to 6 and slots from 0 to 5. The check keeps the index inside
                // the array of six.
                if (LoadRec_Face(r) < 1 || LoadRec_Face(r) > 6) continue;
                slot = LoadRec_Face(r) - 1;
            } else if (!PointLike(k)) {
                continue;
            }
            // A new entry in the map starts with all six counts at zero.
            auto& counts = table[k][r.entity];
            // Tested before the count goes up, so the first load in a place is silent and each
            // later one prints a line. Three forces on one node give two lines.
            if (counts[slot] > 0) {
                any = true;
                if (Described(k, nullptr, nullptr)) {
                    // The heading is printed with the first coincident load of a set, so sets
                    // without any show no heading.
                    if (!header) {
                        LoadSetRecord ls{};
                        LoadSet_Read(DBT_LOAD_SET, SET_MAIN, set, &ls);
                        const std::string title = ls.title[0] != '\0' ? std::string(ls.title) : Text(MSG_UNTITLED);
                        Msg_Print(MSGF_HILITE, STR_COINCIDENT_LIST, loadName.c_str());
                        Msg_Print(MSGF_HILITE, MSG_ENTITY_HEADER, TypeName(DBT_LOAD_SET).c_str(),
                                  static_cast<long>(set), title.c_str());
                        header = true;
                    }
                    Msg_Print(0, MSG_COINCIDENT, KindTitle(k).c_str(), TypeName(KindEntityType(k)).c_str(),
                              static_cast<long>(r.entity));
                    seen[k] = true;
                }
            }
            ++counts[slot];
        }
        if (!any) {
            Msg_Print(MSGF_HILITE, MSG_NO_COINCIDENT_FOUND, loadName.c_str());
            continue;
        }
        for (int32_t k = 0; k < KIND_CODES; ++k) {
            if (!seen[k] || !Described(k, nullptr, nullptr)) continue;
            if (!Combinable(k)) {
                Msg_Print(MSGF_HILITE, MSG_NOT_COMBINABLE, KindTitle(k).c_str());
                continue;
            }
            // The answer outlives the set loop: a kind accepted or declined in one set is treated
            // the same way in the next without a new question.
            if (answer[k] == NOT_ASKED) answer[k] = Msg_Ask(MB_YESNOCANCEL, MSG_ASK_COMBINE, KindTitle(k).c_str());
            // Combinations made before the cancel stay in place, so their failures are still
            // reported here.
            if (answer[k] < 0) {  // Cancel ends the whole command
                if (failed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SOME_FAILED);
                return;
            }
            if (answer[k] != 1) continue;
            for (const auto& [entity, counts] : table[k])
                for (int32_t i = 0; i < 6; ++i)
                    if (counts[i] > 1) Load_CombineCoincident(set, k, entity, k == LOAD_PRESSURE ? i + 1 : 0, &failed);
        }
    }
    if (failed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SOME_FAILED);
}
