// Datasets 2412 (elements) and 2431 (trace lines) both ways, and 436 (a colour definition) as read.
// The reader turns descriptors into element type and topology and the file's node order into
// slots; trace lines wait in the read context and become display-only elements after the read.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/color_words.h"
#include "core/util/deck_output.h"
#include "core/util/fields.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "core/shell.h"
#include "entities/elements/elem_types.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/interfaces_messages.h"
#include "core/msg/msg_common.h"
#include "interfaces/unv/unv_element_tables.h"
#include "interfaces/unv/unv_internal.h"

namespace {

// The orientation vector of a line element from its end nodes, as the file has none.
void OrientLine(ElementRecord* e)
{
    NodeRecord a, b;
    if (e->node[0] == 0 || e->node[1] == 0 || !Db_Read(e->node[0], &a) || !Db_Read(e->node[1], &b)) return;
    double ax = b.x - a.x, ay = b.y - a.y, az = b.z - a.z;
    Vec_Normalize(&ax, &ay, &az, true);
    const double axis[3] = {ax, ay, az};
    const double d = az;
    if (std::fabs(d) < 0.999) {
        double vx = -d * ax, vy = -d * ay, vz = 1.0 - d * az;
        Vec_Normalize(&vx, &vy, &vz, true);
        const double v[3] = {vx, vy, vz};
        Vec_Cross(v, axis, &e->orient[0], &e->orient[1], &e->orient[2]);
    } else {
        e->orient[0] = 0.0;
        e->orient[1] = 1.0;
        e->orient[2] = 0.0;
    }
}

// Reads the count nodes of one element, eight to a line; past 32 (and for node lists) into the
// context's list. False at the end of the file.
bool ReadElementNodes(int32_t count, bool toList, int32_t fileNodes[UNV_MAX_FILE_NODES])
{
    UnvReadContext* c = Unv_Context();
    c->nodeList.clear();
    for (int32_t k = 0; k < count; ++k) {
        if (k % 8 == 0 && !Unv_ReadRecord(10)) return false;
        const int32_t onLine = count - k < 8 ? count - k : 8;  // the node numbers this line holds
        if (k % 8 == 0 && (!Unv_LineHasLayout(c->line, 10, 8) || Unv_IsTail(c->line) ||
                           Unv_FilledFields(c->line, 10) != onLine)) {
            Unv_BreakOffDataset(2412);  // not a line of node numbers: a line lost, added or moved
            return false;
        }
        const int32_t node = Unv_FieldInt(k % 8, 0);
        // A record of more nodes than a form of the model holds (a mesh program's 64-node brick)
        // keeps the first ones: its descriptor takes those.
        if (toList) c->nodeList.push_back(node);
        else if (k < UNV_MAX_FILE_NODES) fileNodes[k] = node;
    }
    return true;
}

bool MakeNodeList(ElementRecord* e)
{
    UnvReadContext* c = Unv_Context();
    if (c->nodeList.empty()) return true;
    e->node[0] = c->nodeList[0];
    const int32_t set = Db_NextSet(0, DBT_ID_TABLE, DB_SEEK_PREV, 0x7FFFFFFF);
    e->nodeListA = (set > 0 ? set : 0) + 1;
    const bool interpolation = e->releaseB[0] != 0;
    int32_t key = 1;
    for (size_t k = 1; k < c->nodeList.size(); ++k) {
        for (int32_t dof = 0; dof < (interpolation ? 6 : 1); ++dof) {
            IdTableRecord entry{};
            entry.node = c->nodeList[k];
            if (interpolation) entry.dof[dof] = 1;
            if (!Db_Write(key++, &entry, e->nodeListA)) return false;
        }
    }
    return true;
}

}  // namespace

void Unv_PlaceNodes(int32_t* slots, const int32_t* fileNodes, const int8_t* dest, int32_t n)
{
    for (int32_t k = 0; k < n && k < 30; ++k)
        if (dest[k] >= 0 && dest[k] < ELEM_NODE_SLOTS) slots[dest[k]] = fileNodes[k];
}

void Unv_ReadElements()
{
    UnvReadContext* c = Unv_Context();
    long count = 0;
    ElementRecord templ;
    Ent_InitRecord(DBT_ELEMENT, &templ);
    bool filled = false;  // the last record's node numbers filled their last line
    for (;;) {
        if (!Unv_ReadRecord(10) || Unv_IsTail(c->line)) break;
        // A mesh program puts an empty line after a record whose node numbers fill their lines
        // (16 or 64 of them): one such line there is no line of the dataset's.
        if (filled && c->line[std::strspn(c->line, " \t")] == '\0' && (!Unv_ReadRecord(10) || Unv_IsTail(c->line)))
            break;
        filled = false;
        const int64_t mark = Unv_NoNumberMark();
        const int32_t label = Unv_FieldInt(0, 0);
        // The record's first line holds six integers in 10 columns: a line of another layout there
        // is a line lost, added or moved inside the dataset.
        if (!Unv_LineHasLayout(c->line, 10, 6) || Unv_FilledFields(c->line, 10) != 6 || label < 1) {
            Unv_RecordHoldsNoNumber(mark);
            Unv_BreakOffDataset(2412);
            break;
        }
        ElementRecord e = templ;
        int32_t fileNodes[UNV_MAX_FILE_NODES] = {};
        const int32_t descriptor = Unv_FieldInt(1, 0);
        UnvElementRefs refs{};
        refs.property = Unv_FieldInt(2, 0);
        refs.material = Unv_FieldInt(3, 0);
        e.color = Unv_MapColour(Unv_FieldInt(4, 0));
        int32_t nodeCount = Unv_FieldInt(5, 0);
        if (nodeCount < 0) nodeCount = 0;
        if (Unv_HasBeamRecord(descriptor)) {
            if (!Unv_ReadRecord(10)) break;
            e.orientNode = Unv_FieldInt(0, 0);
            refs.foreSection = Unv_FieldInt(1, 0);
            refs.aftSection = Unv_FieldInt(2, 0);
        }
        refs.label = label;
        const UnvDescriptor* d = Unv_FindDescriptor(descriptor);
        const bool toList = d != nullptr && (d->flags & UNV_DESC_NODE_LIST) != 0;
        if (!ReadElementNodes(nodeCount, toList, fileNodes)) break;
        filled = nodeCount > 0 && nodeCount % 8 == 0;
        if (Unv_RecordHoldsNoNumber(mark)) continue;
        if (d != nullptr) {
            e.elemType = d->elemType;
            e.topology = d->topology;
            if (d->flags & UNV_DESC_PLANE_STRESS) e.formulation |= UNV_PLANE_STRESS_BIT;
            if (d->flags & UNV_DESC_INTERPOLATION) e.releaseB[0] = 1;
            if (toList) {
                if (!MakeNodeList(&e)) {
                    c->goOn = 0;
                    break;
                }
            } else {
                const int8_t* dest = d->dest;
                int32_t n = d->destCount;
                if (dest == nullptr) n = Unv_TopologyOrder(d->topology, &dest);
                Unv_PlaceNodes(e.node, fileNodes, dest, n < nodeCount ? n : nodeCount);
                // A record of more nodes than its descriptor has (a mesh program's nine-node quad
                // under the four-node descriptor, corners first): the rest are not the element's.
                // A descriptor whose midside nodes are dropped is named for those below.
                if (nodeCount > n && (d->flags & UNV_DESC_MIDSIDE) == 0) {
                    if (c->longElements++ == 0) {
                        c->firstLong = label;
                        c->firstLongDescriptor = descriptor;
                        c->firstLongCount = nodeCount;
                        c->firstLongTaken = n;
                    }
                    c->nodesPastDescriptor += nodeCount - n;
                }
            }
            if ((d->flags & UNV_DESC_MIDSIDE) && c->midsideElements++ == 0) c->firstMidside = label;
        }
        if (e.elemType == ELEM_BAR || e.elemType == ELEM_BEAM || e.elemType == ELEM_CURVED_BEAM ||
            e.elemType == ELEM_GAP || e.elemType == ELEM_CURVED_TUBE)
            OrientLine(&e);
        // The element keeps the file's property number: the properties the file defines arrive under
        // those numbers, and one it never defines is reported by the update after the read.
        if (e.elemType != ELEM_PLOT_ONLY && e.elemType != ELEM_PLOT_PLANAR && e.elemType != ELEM_RIGID)
            e.property = refs.property;
        if (label > UNV_MAX_ID) continue;
        if (!Elem_CheckDefinition(0, label, &e, true, false, true, true, false, false)) {
            Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(label));
            c->correctionsFailed = 1;
        }
        if (Iface_IdMetBefore(&c->elementLabels, label)) ++c->elementsAgain;
        c->goOn = Db_Write(label, &e) ? 1 : 0;
        if (!c->goOn) break;
        // Its orientation is the file's angle 0 until element data say otherwise.
        if (e.elemType == ELEM_BAR || e.elemType == ELEM_BEAM || e.elemType == ELEM_CURVED_BEAM)
            c->angleOriented.insert(label);
        refs.elemType = e.elemType;
        c->refs.push_back(refs);
        ++count;
    }
    c->nodeList.clear();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_ELEMENT));
}

void Unv_NameDroppedNodes()
{
    const UnvReadContext* c = Unv_Context();
    const char* element = Shell_EntityTypeName(DBT_ELEMENT);
    if (c->midsideElements > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "Skipping MidNode for %ld %s(s) (%s %ld first): corners kept",
                      c->midsideElements, element, element, static_cast<long>(c->firstMidside));
    if (c->longElements > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "Skipping %ld Node(s) of %ld %s(s) past the nodes of their descriptors (%s %ld first: %ld "
                      "nodes, descriptor %ld takes %ld): the first ones kept",
                      c->nodesPastDescriptor, c->longElements, element, element, static_cast<long>(c->firstLong),
                      static_cast<long>(c->firstLongCount), static_cast<long>(c->firstLongDescriptor),
                      static_cast<long>(c->firstLongTaken));
}

void Unv_ReadTraceLines()
{
    UnvReadContext* c = Unv_Context();
    for (;;) {
        if (!Unv_ReadRecord(10)) return;
        const int32_t number = Unv_FieldInt(0, 0);
        if (number < 1) return;
        const int32_t n = Unv_FieldInt(1, 0);
        const int32_t colour = Unv_FieldInt(2, 0);
        if (!Unv_ReadLine()) return;
        if (!Unv_ReadRecord(10)) return;
        const FieldTable* t = Fld_Table();
        UnvTraceLine piece{};
        piece.trace = c->traceLines.empty() ? 1 : c->traceLines.back().trace + 1;
        piece.colour = colour;
        if (n == 4 && std::strcmp(t->field[0], t->field[3]) == 0) {
            piece.count = 4;
            for (int32_t k = 0; k < 3; ++k) piece.node[k] = Unv_FieldInt(k, 0);
            c->traceLines.push_back(piece);
        } else if (n == 5 && std::strcmp(t->field[0], t->field[4]) == 0) {
            piece.count = 5;
            for (int32_t k = 0; k < 4; ++k) piece.node[k] = Unv_FieldInt(k, 0);
            c->traceLines.push_back(piece);
        } else {
            int32_t previous = Unv_FieldInt(0, 0);
            for (int32_t k = 1; k < n; ++k) {
                if (k % 8 == 0 && !Unv_ReadRecord(10)) return;
                const int32_t node = Unv_FieldInt(k % 8, 0);
                if (previous != 0 && node != 0) {
                    piece.count = 2;
                    piece.node[0] = previous;
                    piece.node[1] = node;
                    c->traceLines.push_back(piece);
                }
                previous = node;
            }
        }
    }
}

void Unv_ReadColourDefinition()
{
    if (!Unv_ReadRecord(10)) return;
    const int32_t number = Unv_FieldInt(0, -1);
    if (!Unv_ReadLine()) return;
    if (number >= 0 && number <= 255) {
        Unv_SetAllWidths(13);
        Unv_SplitFixed(Unv_Context()->line);
        int32_t rgb[3];
        for (int32_t i = 0; i < 3; ++i) {
            double f = Unv_FieldReal(i, 0.0);
            f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
            rgb[i] = Vec_Round(f * 255.0);
        }
        // The nearest of the palette's default colours.
        int32_t best = 1 << 30, chosen = 0;
        for (int32_t i = 0; i < COLOR_PALETTE_SIZE; ++i) {
            uint8_t r = 0, g = 0, b = 0;
            Color_DefaultRgb(i, &r, &g, &b);
            const int32_t d = (r - rgb[0]) * (r - rgb[0]) + (g - rgb[1]) * (g - rgb[1]) + (b - rgb[2]) * (b - rgb[2]);
            if (d < best) {
                best = d;
                chosen = i;
            }
        }
        Unv_Context()->colourMap[number] = static_cast<uint16_t>(chosen);
    }
    Unv_SkipDataset();
}

void Unv_TraceLinesToElements()
{
    UnvReadContext* c = Unv_Context();
    int32_t id = 1;
    ElementRecord templ;
    Ent_InitRecord(DBT_ELEMENT, &templ);
    long made = 0, traces = 0, split = 0;
    int32_t first = 0, last = 0, lastTrace = 0, pieces = 0;
    for (const UnvTraceLine& t : c->traceLines) {
        if (!c->goOn) break;
        id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, id, 1);
        if (id < 1 || id > UNV_MAX_ID) break;
        ElementRecord e = templ;
        e.color = Unv_MapColour(t.colour);
        e.elemType = t.count == 2 ? ELEM_PLOT_ONLY : ELEM_PLOT_PLANAR;
        e.topology = t.count == 2 ? TOPO_LINE2 : (t.count == 4 ? TOPO_TRIA3 : TOPO_QUAD4);
        e.property = 0;
        const int32_t nodes = t.count == 2 ? 2 : t.count - 1;
        for (int32_t k = 0; k < nodes; ++k) e.node[k] = t.node[k];
        c->goOn = Db_Write(id, &e) ? 1 : 0;
        if (!c->goOn) break;
        if (made++ == 0) first = id;
        last = id;
        pieces = t.trace == lastTrace ? pieces + 1 : 1;
        if (pieces == 1) ++traces;
        if (pieces == 2) ++split;
        lastTrace = t.trace;
    }
    // A trace line's number is not an element number, and a polyline is one element a segment.
    if (made > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Plot Element(s) numbered %ld to %ld, the lowest free numbers, from %ld Trace Line(s): "
                      "a trace line's number is not an element's",
                      made, static_cast<long>(first), static_cast<long>(last), traces);
    if (split > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Trace Line(s) of several segments read as a Plot Only Element a segment", split);
    c->traceLines.clear();
}

int32_t Unv_ElementDescriptor(int32_t propertyId, int32_t elemType, int32_t topology, int32_t formulation)
{
    PropertyRecord p{};
    // The spring kind is the property's axial flag (1 translational, 0 torsional).
    const uint8_t springKind = propertyId > 0 && Db_Read(propertyId, &p) ? p.optionB : 0;
    int8_t slots[ELEM_NODE_SLOTS + 1];
    return Unv_WrittenForm(elemType, topology, springKind, formulation, slots);
}

namespace {

// The nodes of a record, eight to a line.
void WriteNodeLines(UnvOutBuffer* out, const std::vector<int32_t>& nodes)
{
    char* p = out->Reserve(0);
    int32_t onLine = 0;
    for (int32_t node : nodes) {
        if (onLine == 0) p = out->Reserve(8 * 24 + 2);
        p = Unv_PutInt(p, node, 10);
        if (++onLine == 8) {
            *p++ = '\n';
            out->Commit(p);
            onLine = 0;
        }
    }
    if (onLine != 0) {
        *p++ = '\n';
        out->Commit(p);
    }
}

}  // namespace

int32_t Unv_SolidDescriptor(int32_t descriptor, const ElementRecord& e, const int8_t* slots)
{
    // A parabolic solid with an empty midside slot goes out as its linear shape.
    if (descriptor != 118 && descriptor != 113 && descriptor != 116) return descriptor;
    for (int32_t k = 0; slots[k] >= 0; ++k)
        if (e.node[slots[k]] == 0) return descriptor == 118 ? 111 : (descriptor == 113 ? 112 : 115);
    return descriptor;
}

void Unv_WriteElements()
{
    Unv_BeginDataset(2412);
    static UnvOutBuffer out;
    long count = 0;
    std::vector<int32_t> nodes;
    int32_t cachedProperty = -1;
    PropertyRecord p{};
    bool havePropery = false;
    std::set<int32_t> membranes;
    for (DbBatchWalk<ElementRecord> walk; walk.Next();) {
        const int32_t id = walk.Id();
        const ElementRecord& e = walk.Record();
        if (e.property != cachedProperty) {
            cachedProperty = e.property;
            havePropery = e.property > 0 && Db_Read(e.property, &p);
        }
        int8_t slots[ELEM_NODE_SLOTS + 1];
        int32_t descriptor = Unv_WrittenForm(e.elemType, e.topology, havePropery ? p.optionA : 0, e.formulation, slots);
        if (descriptor == 0) {
            // Plot elements go out as trace lines (named there); a kind the file has no descriptor
            // for (laminated plates among them) is named, as the other writers name theirs,
            // instead of left out without a word.
            const bool traced = e.elemType == ELEM_PLOT_ONLY || e.elemType == ELEM_PLOT_PLANAR;
            if (!traced) Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(id));
            continue;
        }
        if (e.elemType == ELEM_MEMBRANE || e.elemType == ELEM_MEMBRANE_PARABOLIC) membranes.insert(id);
        nodes.clear();
        for (int32_t k = 0; slots[k] >= 0; ++k) nodes.push_back(e.node[slots[k]]);
        const int32_t linear = Unv_SolidDescriptor(descriptor, e, slots);
        if (linear != descriptor) {
            static const int8_t T4[] = {0, 1, 2, 4}, W6[] = {0, 1, 2, 4, 5, 6}, B8[] = {0, 1, 2, 3, 4, 5, 6, 7};
            const int8_t* corner = descriptor == 118 ? T4 : (descriptor == 113 ? W6 : B8);
            const int32_t n = descriptor == 118 ? 4 : (descriptor == 113 ? 6 : 8);
            descriptor = linear;
            nodes.clear();
            for (int32_t k = 0; k < n; ++k) nodes.push_back(e.node[corner[k]]);
        }
        if (e.elemType == ELEM_RIGID) {
            if (e.releaseB[0] != 0) Msg_Print(MSGF_ERROR, MSG_INTERPOLATION_AS_RIGID, static_cast<long>(id));
            if (e.nodeListA > 0) {
                IdTableRecord entry{};
                int32_t key = 0;
                while (Db_ReadNext(&key, &entry, e.nodeListA)) nodes.push_back(entry.node);
            }
        }
        const int32_t material = !Elem_TypeHasNoMaterial(e.elemType) && havePropery ? p.material : 0;
        char* p = Unv_PutInt(out.Reserve(6 * 24 + 3 * 24 + 4), id, 10);
        p = Unv_PutInt(p, descriptor, 10);
        p = Unv_PutInt(p, e.property, 10);
        p = Unv_PutInt(p, material, 10);
        p = Unv_PutInt(p, Unv_FileColour(e.color), 10);
        p = Unv_PutInt(p, static_cast<int64_t>(nodes.size()), 10);
        *p++ = '\n';
        if (Unv_HasBeamRecord(descriptor)) {
            p = Unv_PutInt(p, e.orientNode, 10);
            // End B names the tapered beam's second section when it has one.
            const int32_t endB = Unv_EndBSection(e.property);
            p = Unv_PutInt(p, e.property, 10);
            p = Unv_PutInt(p, endB != 0 ? endB : e.property, 10);
            *p++ = '\n';
        }
        out.Commit(p);
        WriteNodeLines(&out, nodes);
        ++count;
    }
    out.Flush();
    Unv_EndDataset();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_ELEMENT));
    Deck_NameBarsAsBeams();  // the element dataset's linear beam holds both
    // A membrane goes out under the plane stress descriptors, which read back as plane strain
    // elements of plane stress.
    Deck_NameElementsWrittenAs(membranes, "Plane Stress Element(s) (descriptors 41, 42, 44, 45)");
}

void Unv_WriteTraceLines()
{
    Unv_BeginDataset(2431);
    static UnvOutBuffer out;
    long count = 0;
    std::set<int32_t> traced;
    for (DbBatchWalk<ElementRecord> walk; walk.Next();) {
        const int32_t id = walk.Id();
        const ElementRecord& e = walk.Record();
        if (e.elemType != ELEM_PLOT_ONLY && e.elemType != ELEM_PLOT_PLANAR) continue;
        std::vector<int32_t> nodes;
        switch (e.topology) {
        case TOPO_LINE2: nodes = {e.node[0], e.node[1]}; break;
        case TOPO_TRIA3: nodes = {e.node[0], e.node[1], e.node[2], e.node[0]}; break;
        case TOPO_QUAD4: nodes = {e.node[0], e.node[1], e.node[2], e.node[3], e.node[0]}; break;
        default: Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(id)); continue;
        }
        traced.insert(id);
        char* p = Unv_PutInt(out.Reserve(3 * 24 + 3), id, 10);
        p = Unv_PutInt(p, static_cast<int64_t>(nodes.size()), 10);
        p = Unv_PutInt(p, Unv_FileColour(e.color), 10);
        *p++ = '\n';
        *p++ = '\n';  // the description: empty
        out.Commit(p);
        WriteNodeLines(&out, nodes);
        ++count;
    }
    out.Flush();
    Unv_EndDataset();
    if (count > 0) Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_ELEMENT));
    // A trace line carries no element number of the model.
    Deck_NameElementsWrittenAs(traced, "trace lines (dataset 2431): read back they take the next free numbers");
}
