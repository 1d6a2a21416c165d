// The group datasets (2467, 2477) as read: a mesh program's named groups of nodes and elements.
// The model takes none of them; each group is counted with its members by kind and named as a
// loss after the read, so that a file of groups never reads as whole.
#include <cstdio>

#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "interfaces/unv/unv_internal.h"

namespace {

constexpr int32_t UNV_GROUP_NODE = 7;     // entity type code of a node member
constexpr int32_t UNV_GROUP_ELEMENT = 8;  // of a finite element member

void UnvReadGroups(int32_t number)
{
    UnvReadContext* c = Unv_Context();
    UnvGroupCounts& counts = c->groups[number];
    long groups = 0;
    bool broken = false;
    for (;;) {
        if (!Unv_ReadRecord(10) || Unv_IsTail(c->line)) break;
        if (Unv_FilledFields(c->line, 10) == 0) continue;  // a blank line holds nothing
        // A group: a line of eight integers (its number, six active sets, its count of members),
        // its name, and its members, four integers each (kind, tag and two zeros).
        const int32_t members = Unv_FieldInt(7, -1);
        if (!Unv_LineHasLayout(c->line, 10, 8) || Unv_FilledFields(c->line, 10) != 8 || Unv_FieldInt(0, 0) < 1 ||
            members < 0 || !Unv_ReadLine() || Unv_IsTail(c->line)) {
            Unv_BreakOffDataset(number);
            broken = true;
            break;
        }
        ++groups;
        ++counts.groups;
        // Two members to a line, or one (gmsh ends its run of nodes on a line of its own before
        // the elements): never more than the count leaves.
        bool whole = true;
        for (int32_t left = members; left > 0 && whole;) {
            const int32_t filled = Unv_ReadRecord(10) ? Unv_FilledFields(c->line, 10) : 0;
            const int32_t onLine = filled / 4;
            whole = !Unv_IsTail(c->line) && Unv_LineHasLayout(c->line, 10, 8) && filled % 4 == 0 && onLine >= 1 &&
                    onLine <= left;
            for (int32_t m = 0; m < onLine && whole; ++m) {
                const int32_t kind = Unv_FieldInt(4 * m, 0);
                ++(kind == UNV_GROUP_NODE ? counts.nodes : kind == UNV_GROUP_ELEMENT ? counts.elements : counts.others);
            }
            left -= onLine;
        }
        if (!whole) {
            Unv_BreakOffDataset(number);  // a member line lost, added or moved
            broken = true;
            break;
        }
    }
    if (groups == 0 && !broken) ++counts.emptyDatasets;
}

}  // namespace

void Unv_ReadGroups2467() { UnvReadGroups(2467); }
void Unv_ReadGroups2477() { UnvReadGroups(2477); }

void Unv_NameUnreadGroups()
{
    for (const auto& [number, n] : Unv_Context()->groups) {
        if (n.groups > 0) {
            char others[48] = "";
            if (n.others > 0) std::snprintf(others, sizeof others, ", %ld other(s)", n.others);
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "Skipping %ld Group(s) of Dataset(s) %ld (members: %ld %s(s), %ld %s(s)%s): not read",
                          n.groups, static_cast<long>(number), n.nodes, Shell_EntityTypeName(DBT_NODE), n.elements,
                          Shell_EntityTypeName(DBT_ELEMENT), others);
        }
        if (n.emptyDatasets > 0)
            Msg_PrintText(MSGF_NOTE | MSGF_NEWLINE, 0, "Passing over %ld empty Dataset(s) %ld: they hold no values",
                          n.emptyDatasets, static_cast<long>(number));
    }
}
