// The group listing: each group evaluated, then its header, clipping, rules and member runs.
#include "editing/lists/lst_groups.h"

#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "editing/groups/group_eval.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_messages.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t LINE_WIDTH = 79;
constexpr int32_t LINES_PER_POLL = 22;
enum : int32_t {
    MSG_IDS = 20487,
    MSG_DEF_CSYS = 20488,
    MSG_TYPES = 20489,
    MSG_REFERENCED_BY = 20490,
    MSG_REFERENCING = 20491,
    MSG_OUT_CSYS = 20492,
    MSG_LOADS_ON = 20493,
    MSG_COLOR_OF = 22022,
    MSG_LAYER_OF = 22023,
    MSG_SHAPES = 22676,
    MSG_COORD_CLIP = 20498,
    MSG_PLANES = 20499,
    MSG_CLIP_HEADER = 20500,
    MSG_CLIP_LINE = 20501,
    MSG_PLANE_HEADER = 20502,
    MSG_PLANE_LINE = 20503,
    MSG_RULE_HEADER = 20504,
    MSG_RULE_LINE = 20505,
    MSG_RUNS = 20506,
    MSG_INSIDE = 20507,
    MSG_OUTSIDE = 20508,
    MSG_SCREEN = 20509,
    MSG_PLANE_KIND = 20510,
    MSG_VOLUME_KIND = 20511,
    MSG_PLANE_TITLE = 20512,
    MSG_NO_RENUMBER = 22087,
    MSG_LAYER_ABOVE = 21097,
    MSG_LAYER_BELOW = 21098,
    MSG_LAYER_BETWEEN = 20678,
    MSG_LAYER_OUTSIDE = 21099,
    MSG_LAYER_SINGLE = 21100,
    MSG_METHOD_FIRST = 20324,
};

enum : int16_t {
    C = DBT_CSYS,
    P = DBT_POINT,
    CU = DBT_CURVE,
    S = DBT_SURFACE,
    V = DBT_VOLUME,
    T = DBT_TEXT,
    B = 32,
    N = DBT_NODE,
    E = DBT_ELEMENT,
    M = DBT_MATERIAL,
    PR = DBT_PROPERTY,
    CON = DBT_CONSTRAINT,
    CE = DBT_CONSTRAINT_EQ,
    SO = DBT_SOLID,
    CS = DBT_CONTACT_SEGMENT
};

struct Heading {
    int32_t msg;  // 0: an empty line
    int16_t a, b;
};

const Heading kRuleHeadings[GROUP_RULES] = {
    {MSG_IDS, C, 0},
    {MSG_DEF_CSYS, C, 0},
    {MSG_TYPES, C, 0},
    {MSG_IDS, P, 0},
    {MSG_DEF_CSYS, P, 0},
    {MSG_REFERENCED_BY, P, CU},
    {MSG_IDS, CU, 0},
    {MSG_REFERENCING, CU, P},
    {MSG_REFERENCED_BY, CU, S},
    {MSG_IDS, S, 0},
    {MSG_REFERENCING, S, CU},
    {MSG_REFERENCED_BY, S, V},
    {MSG_IDS, V, 0},
    {MSG_REFERENCING, V, S},
    {MSG_IDS, T, 0},
    {MSG_IDS, B, 0},
    {MSG_REFERENCING, B, CU},
    {MSG_IDS, N, 0},
    {MSG_DEF_CSYS, N, 0},
    {MSG_OUT_CSYS, N, 0},
    {MSG_REFERENCED_BY, N, E},
    {MSG_IDS, E, 0},
    {MSG_REFERENCING, E, M},
    {MSG_REFERENCING, E, PR},
    {MSG_TYPES, E, 0},
    {MSG_REFERENCING, E, N},
    {MSG_IDS, M, 0},
    {MSG_REFERENCED_BY, M, PR},
    {MSG_REFERENCED_BY, M, E},
    {MSG_TYPES, M, 0},
    {MSG_IDS, PR, 0},
    {MSG_REFERENCED_BY, PR, E},
    {MSG_REFERENCING, PR, M},
    {MSG_TYPES, PR, 0},
    {MSG_LOADS_ON, N, 0},
    {MSG_LOADS_ON, E, 0},
    {MSG_REFERENCING, CON, N},
    {MSG_REFERENCING, CE, N},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {MSG_LOADS_ON, P, 0},
    {MSG_LOADS_ON, CU, 0},
    {MSG_LOADS_ON, S, 0},
    {MSG_REFERENCING, CON, P},
    {MSG_REFERENCING, CON, CU},
    {MSG_REFERENCING, CON, S},
    {MSG_COLOR_OF, T, T},
    {MSG_COLOR_OF, P, P},
    {MSG_COLOR_OF, CU, CU},
    {MSG_COLOR_OF, S, S},
    {MSG_COLOR_OF, V, V},
    {MSG_COLOR_OF, SO, SO},
    {MSG_COLOR_OF, C, C},
    {MSG_COLOR_OF, N, N},
    {MSG_COLOR_OF, E, E},
    {MSG_COLOR_OF, PR, PR},
    {MSG_COLOR_OF, M, M},
    {MSG_LAYER_OF, T, T},
    {MSG_LAYER_OF, P, P},
    {MSG_LAYER_OF, CU, CU},
    {MSG_LAYER_OF, S, S},
    {MSG_LAYER_OF, V, V},
    {MSG_LAYER_OF, SO, SO},
    {MSG_LAYER_OF, C, C},
    {MSG_LAYER_OF, N, N},
    {MSG_LAYER_OF, E, E},
    {MSG_LAYER_OF, PR, PR},
    {MSG_LAYER_OF, M, M},
    {MSG_IDS, SO, 0},
    {MSG_REFERENCING, SO, CU},
    {MSG_REFERENCING, SO, S},
    {MSG_REFERENCED_BY, CU, SO},
    {MSG_REFERENCED_BY, S, SO},
    {MSG_REFERENCING, P, PR},
    {MSG_REFERENCING, CU, PR},
    {MSG_REFERENCING, S, PR},
    {MSG_REFERENCING, V, PR},
    {MSG_REFERENCING, SO, PR},
    {MSG_IDS, CS, 0},
    {MSG_COLOR_OF, CS, CS},
    {MSG_LAYER_OF, CS, CS},
    {MSG_REFERENCED_BY, C, N},
    {MSG_REFERENCED_BY, C, P},
    {MSG_SHAPES, E, 0},
};

const Heading kCategoryHeadings[GROUP_CATEGORIES] = {
    {MSG_PLURAL, C, 0},        {MSG_PLURAL, P, 0},        {MSG_PLURAL, CU, 0},       {MSG_PLURAL, S, 0},
    {MSG_PLURAL, V, 0},        {MSG_PLURAL, T, 0},        {MSG_PLURAL, B, 0},        {MSG_PLURAL, N, 0},
    {MSG_PLURAL, E, 0},        {MSG_PLURAL, M, 0},        {MSG_PLURAL, PR, 0},       {MSG_LOADS_ON, N, 0},
    {MSG_LOADS_ON, E, 0},      {MSG_REFERENCING, CON, N}, {MSG_REFERENCING, CE, N},  {MSG_LOADS_ON, P, 0},
    {MSG_LOADS_ON, CU, 0},     {MSG_LOADS_ON, S, 0},      {MSG_REFERENCING, CON, P}, {MSG_REFERENCING, CON, CU},
    {MSG_REFERENCING, CON, S}, {MSG_PLURAL, SO, 0},       {MSG_PLURAL, CS, 0},
};

struct GroupListState {
    GroupListOptions options{true, true, false};
};
GroupListState s_groups;

// "text" followed by underscores up to the listing width, highlighted.
void RuledTitle(const char* text)
{
    char line[LINE_WIDTH + 1];
    std::memset(line, '_', LINE_WIDTH);
    line[LINE_WIDTH] = '\0';
    std::memcpy(line, text, std::strlen(text));
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", line);
}

bool ReadGroup(int32_t id, GroupRecord* g) { return Grp_Read(id, g); }

// The IDs of a member list, in ascending order.
template <typename F> bool WalkMembers(int32_t set, F each)
{
    for (int32_t id = IdList_Next(DBT_GROUP_LIST, set, -1); id >= 0 && id <= ID_MAX;
         id = IdList_Next(DBT_GROUP_LIST, set, id))
        if (!each(id)) return false;
    return true;
}

struct Run {
    int32_t first, last;
};

void PrintRuns(const Run* runs, int32_t count)
{
    char text[3][3][12] = {};
    for (int32_t i = 0; i < count; ++i) {
        std::snprintf(text[i][0], sizeof text[i][0], "%8ld", static_cast<long>(runs[i].first));
        if (runs[i].last != runs[i].first) {
            std::snprintf(text[i][1], sizeof text[i][1], "thru");
            std::snprintf(text[i][2], sizeof text[i][2], "%8ld", static_cast<long>(runs[i].last));
        }
    }
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_RUNS, text[0][0], text[0][1], text[0][2], text[1][0], text[1][1], text[1][2],
                text[2][0], text[2][1], text[2][2]);
}

}  // namespace

GroupListOptions& Lst_GroupOptions() { return s_groups.options; }

void Lst_GroupSectionHeading(int32_t kind, int32_t code)
{
    if (kind != 25 && kind != 26) {
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, code == 0 ? MSG_COORD_CLIP : MSG_PLANES);
        return;
    }
    const bool rule = kind == 25;
    if (code < 0 || code >= (rule ? GROUP_RULES : GROUP_CATEGORIES)) return;
    const Heading& h = rule ? kRuleHeadings[code] : kCategoryHeadings[code];
    if (h.msg == 0) {
        Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "");
        return;
    }
    char a[40], b[40];
    std::snprintf(a, sizeof a, "%s", EntityType_Name(h.a));
    std::snprintf(b, sizeof b, "%s", h.b != 0 ? EntityType_Name(h.b) : "");
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, h.msg, a, b);
}

void Lst_GroupHeader(int32_t groupId)
{
    GroupRecord g;
    if (!ReadGroup(groupId, &g)) return;
    Lst_PrintEntityHeader(DBT_GROUP, groupId, g.title, sizeof g.title);
    if (g.noRenumber != 0) Msg_PrintId(MSGF_NEWLINE, 0, MSG_NO_RENUMBER);
}

void Lst_GroupClipping(int32_t groupId)
{
    GroupRecord g;
    if (!ReadGroup(groupId, &g)) return;
    const long lo = g.layerMin, hi = g.layerMax;
    switch (g.layerMode) {
    case 1: Msg_PrintId(MSGF_NEWLINE, 0, MSG_LAYER_ABOVE, hi); break;
    case 2: Msg_PrintId(MSGF_NEWLINE, 0, MSG_LAYER_BELOW, lo); break;
    case 3: Msg_PrintId(MSGF_NEWLINE, 0, MSG_LAYER_BETWEEN, lo, hi); break;
    case 4: Msg_PrintId(MSGF_NEWLINE, 0, MSG_LAYER_OUTSIDE, lo, hi); break;
    case 5: Msg_PrintId(MSGF_NEWLINE, 0, MSG_LAYER_SINGLE, lo); break;
    default: break;
    }
    RuledTitle("Clipping ");
    if (g.coordClipOn != 0) {
        Lst_GroupSectionHeading(24, 0);
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_CLIP_HEADER);
        char method[40] = "";
        const int32_t mode = g.clipMode >= 0 && g.clipMode <= 2 ? g.clipMode : 3;
        Msg_LoadString(MSG_METHOD_FIRST + mode, method, sizeof method);
        const char axis = g.clipAxis == 0 ? 'X' : g.clipAxis == 1 ? 'Y' : 'Z';
        Txt_ResetRing();
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_CLIP_LINE, method, axis, Txt_FormatReal(g.clipMin, 12, 6),
                    Txt_FormatReal(g.clipMax, 12, 6), static_cast<long>(g.clipCsys));
    }
    if (g.planeClipKind != 0) {
        char kind[40] = "", side[40] = "";
        Msg_LoadString(g.planeClipKind == 1   ? MSG_SCREEN
                       : g.planeClipKind == 2 ? MSG_PLANE_KIND
                                              : MSG_VOLUME_KIND,
                       kind, sizeof kind);
        Msg_LoadString(g.planeClipOutside != 0 ? MSG_INSIDE : MSG_OUTSIDE, side, sizeof side);
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_PLANE_TITLE, kind, side);
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_PLANE_HEADER);
        for (int32_t i = 0; i < 6; ++i) {
            if (g.planeOn[i] == 0) continue;
            const double* p = g.planePoint[i];
            const double* n = g.planeNormal[i];
            Txt_ResetRing();
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_PLANE_LINE, g.planeSide[i] != 0 ? '-' : '+', i + 1,
                        Txt_FormatReal(p[0], 10, 7), Txt_FormatReal(p[1], 10, 7), Txt_FormatReal(p[2], 10, 7),
                        Txt_FormatReal(n[0], 10, 7), Txt_FormatReal(n[1], 10, 7), Txt_FormatReal(n[2], 10, 7));
        }
    }
}

bool Lst_GroupRules(int32_t groupId)
{
    GroupRecord g;
    if (!ReadGroup(groupId, &g)) return true;
    RuledTitle("Rules ");
    for (int32_t code = 0; code < GROUP_RULES; ++code) {
        if (List_PollAbort()) return false;
        const int32_t set = g.ruleSet[code];
        if (set == 0) continue;
        Lst_GroupSectionHeading(25, code);
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_RULE_HEADER);
        for (int32_t id : Db_Ids(DBT_GROUP_RULE, set)) {
            IdRangeRecord r;
            int32_t key = id;
            if (!Db_Read(key, &r, set)) continue;
            const char* mode = r.mode == IDRANGE_ADD       ? "Add"
                               : r.mode == IDRANGE_REMOVE  ? "Remove"
                               : r.mode == IDRANGE_EXCLUDE ? "Exclude"
                                                           : "";
            Msg_PrintId(MSGF_NEWLINE, 0, MSG_RULE_LINE, mode, static_cast<long>(r.from), static_cast<long>(r.to),
                        static_cast<long>(r.step));
        }
    }
    return true;
}

bool Lst_GroupEntities(int32_t groupId)
{
    GroupRecord g;
    if (!ReadGroup(groupId, &g)) return true;
    RuledTitle("Selected Entities ");
    for (int32_t category = 0; category < GROUP_CATEGORIES; ++category) {
        if (List_PollAbort()) return false;
        const int32_t set = g.listSet[category];
        if (set == 0) continue;
        Lst_GroupSectionHeading(26, category);
        Run runs[3];
        int32_t count = 0, lines = 0;
        bool open = false;
        Run current{0, 0};
        bool aborted = false;
        auto flush = [&]() -> bool {
            runs[count++] = current;
            if (count < 3) return true;
            PrintRuns(runs, count);
            count = 0;
            if (++lines % LINES_PER_POLL == 0 && List_PollAbort()) return false;
            return true;
        };
        // Coordinate system 0 is a member that the bit walk does not start from.
        if (IdList_Contains(DBT_GROUP_LIST, set, 0)) {
            current = {0, 0};
            open = true;
        }
        WalkMembers(set, [&](int32_t id) {
            if (open && id == current.last + 1) {
                current.last = id;
                return true;
            }
            if (open && !flush()) {
                aborted = true;
                return false;
            }
            current = {id, id};
            open = true;
            return true;
        });
        if (aborted) return false;
        if (open && !flush()) return false;
        if (count > 0) PrintRuns(runs, count);
    }
    return true;
}

void Lst_ListGroups()
{
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    const GroupListOptions& o = s_groups.options;
    for (int32_t id = IdList_Next(DBT_ID_BITS, LST_SCRATCH, -1); !Lst_WalkEnded(id);
         id = IdList_Next(DBT_ID_BITS, LST_SCRATCH, id)) {
        if (List_CheckAbort()) break;
        uint8_t evaluated = 0;
        if (!Grp_Evaluate(id, 0, &evaluated)) break;
        Lst_GroupHeader(id);
        if (o.clipping) Lst_GroupClipping(id);
        if (List_PollAbort()) break;
        if (o.rules && !Lst_GroupRules(id)) break;
        if (o.entities && !Lst_GroupEntities(id)) break;
    }
    List_End();
}

void Lst_GroupsReset() { s_groups = GroupListState{}; }
