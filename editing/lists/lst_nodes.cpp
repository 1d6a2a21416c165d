// The node listing: one line a node in the chosen order and coordinate system.
#include "editing/lists/lst_nodes.h"

#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"

namespace {

// Lists the selected nodes as a table, one line each, sorted by NodeKey and printed by
// Lst_NodeLine. One coordinate system choice, listCsys, runs through sort keys, page heading and
// lines, so the order agrees with the coordinates shown; a negative value means each node's own
// definition system.
constexpr int32_t IDD_NODE_OPTIONS = 41;
constexpr int32_t NODE_HEADER_LINES = 3;

// Attribute keys fill the integer field, coordinate keys the real one, and the second flag tells
// which counts. A node that cannot be read leaves out unchanged.
void NodeKey(int32_t id, int32_t key, LstKey* out)
{
    NodeRecord n;
    if (!Db_Read(id, &n, 1)) return;
    const int32_t listCsys = Lst_SortOptions().listCsys;
    switch (key) {
    case SORT_COLOR: *out = {true, false, n.color, 0.0}; break;
    case SORT_LAYER: *out = {true, false, n.layer, 0.0}; break;
    case SORT_DEFINITION: *out = {true, false, n.defCsys, 0.0}; break;
    case SORT_X:
    case SORT_Y:
    case SORT_Z:
        *out = {true, true, 0, Lst_CoordinateKey(n.x, n.y, n.z, listCsys >= 0 ? listCsys : n.defCsys, key)};
        break;
    default: break;
    }
}

void PageHeader(int32_t set, int32_t listCsys) { Lst_NodePageHeader(set, listCsys); }

}  // namespace

void Lst_NodePageHeader(int32_t, int32_t listCsys)
{
    Lst_PrintCoordinateTableHeading(
        "     ID    Def CS  Out CS        X1           X2           X3    Color PermBC>   Layer #Elem #Load  #BC", 108,
        listCsys, 48);
}

void Lst_NodeLine(int32_t set, int32_t nodeId, int32_t listCsys)
{
    NodeRecord n;
    if (!Db_Read(nodeId, &n, set)) return;
    double x = n.x, y = n.y, z = n.z;
    // Stored coordinates are global and converted in local copies. With listCsys -1 and defCsys 3,
    // the point is shown in system 3.
    Csys_PointFromGlobal(listCsys >= 0 ? listCsys : n.defCsys, &x, &y, &z);
    // Six characters for the %6s column and the NUL.
    char dofs[7];
    Lst_FormatDofs(n.permConstraint, dofs);
    const char* kind = n.nodeKind == NODE_KIND_SCALAR  ? "Scalar Point"
                       : n.nodeKind == NODE_KIND_EXTRA ? "Extra Point"
                                                       : "";
    Txt_ResetRing();
    // The counts are printed in the order 1, 0, 2 to match the heading's #Elem, #Load and #BC.
    Msg_PrintText(MSGF_NEWLINE, 0, "%8ld %8ld%8ld %12s %12s %12s %5u %6s %8ld %5ld %5ld %5ld %s",
                  static_cast<long>(nodeId), static_cast<long>(n.defCsys), static_cast<long>(n.outCsys),
                  Txt_FormatReal(x, 12, 6), Txt_FormatReal(y, 12, 6), Txt_FormatReal(z, 12, 6),
                  static_cast<unsigned>(n.color), dofs, static_cast<long>(n.layer), static_cast<long>(n.refCount[1]),
                  static_cast<long>(n.refCount[0]), static_cast<long>(n.refCount[2]), kind);
}

void Lst_ListNodes()
{
    if (!Lst_BuildSortList(DBT_NODE, NodeKey)) return;
    const int32_t listCsys = Lst_SortOptions().listCsys;
    if (!List_Begin(PageHeader, NODE_HEADER_LINES, 1, listCsys)) return;
    Lst_WalkSorted([](int32_t id, int32_t csys) { Lst_NodeLine(1, id, csys); }, listCsys);
    List_End();
}
