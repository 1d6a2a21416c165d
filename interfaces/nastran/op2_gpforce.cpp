// The OUTPUT2 grid point force balance (block OGPFB1): per grid point the applied load, the
// single-point and multipoint constraint forces, the total and the share of every attached
// element, stored as nodal vectors and as elemental vectors per element corner. Also the table of
// node output systems that this reader and the nodal reader turn values into global axes with.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "interfaces/nastran/op2_internal.h"

namespace {

constexpr int32_t OP2_GPF_WIDTH = 10;
constexpr int32_t OP2_GPF_MIN_BATCH = 20;

const int32_t kKindKeys[5][6] = {
    {},
    {172, 173, 174, 176, 177, 178},  // applied
    {182, 183, 184, 186, 187, 188},  // single-point constraint
    {192, 193, 194, 196, 197, 198},  // multipoint constraint
    {162, 163, 164, 166, 167, 168},  // total
};

}  // namespace

void Op2_ListNodeOutputCsys()
{
    Op2ReaderState* s = g_Op2;
    s->rotateToGlobal = 0;
    s->nodeOutputCsys.clear();
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord node;
        int32_t key = id;
        if (!Db_Read(key, &node)) continue;
        if (node.outCsys == 0) continue;
        s->nodeOutputCsys[id] = node.outCsys;
        s->rotateToGlobal = 1;
    }
}

int32_t Op2_ForceKind(int32_t element, const char name[8])
{
    if (element != 0) return GPF_ELEMENT;
    switch (name[0]) {
    case '*': return GPF_TOTAL;
    case 'A': return GPF_APPLIED;
    case 'F': return name[5] == 'M' ? GPF_MPC : GPF_SPC;
    default: return GPF_NONE;
    }
}

bool Op2_CompareForceByKind(const GridPointForceItem& a, const GridPointForceItem& b)
{
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.kind == GPF_ELEMENT ? a.element < b.element : a.grid < b.grid;
}

bool Op2_CompareForceByElement(const GridPointForceItem& a, const GridPointForceItem& b)
{
    if (a.grid != b.grid) return a.grid < b.grid;
    return a.element < b.element;
}

void Op2_StoreGridPointForces(GridPointForceItem* items, int32_t count)
{
    if (count <= 0) return;
    std::sort(items, items + count, Op2_CompareForceByKind);
    static_assert(sizeof(GridPointForceItem) == 9 * sizeof(int32_t));
    const int32_t* words = reinterpret_cast<const int32_t*>(items);
    int32_t at = 0;
    for (int32_t kind = GPF_APPLIED; kind <= GPF_TOTAL; kind++) {
        int32_t end = at;
        while (end < count && items[end].kind == kind) end++;
        if (end > at) {
            int32_t columns[9];
            Op2_SetIntList(columns, 9, 0, 0, 0, kKindKeys[kind][0], kKindKeys[kind][1], kKindKeys[kind][2],
                           kKindKeys[kind][3], kKindKeys[kind][4], kKindKeys[kind][5]);
            Op2_CreateVectors(9, columns, nullptr, nullptr, nullptr);
            if (!Op2_StoreValues(0, 9, end - at, words + (size_t)at * 9, columns, nullptr)) g_Op2->storeFailures++;
        }
        at = end;
    }
    // Element items: the grid word becomes the grid's position in the element's node list.
    int32_t kept = at;
    int32_t lastElement = 0;
    bool haveElement = false;
    ElementRecord elem;
    for (int32_t i = at; i < count; i++) {
        GridPointForceItem item = items[i];
        if (item.kind != GPF_ELEMENT) continue;
        if (item.element != lastElement) {
            lastElement = item.element;
            int32_t key = item.element;
            haveElement = Db_Read(key, &elem);
        }
        if (!haveElement) {
            g_Op2->gpfUnplaced++;
            continue;
        }
        int32_t corner = -1;
        for (int32_t n = 0; n < ELEM_NODE_SLOTS; n++) {
            if (elem.node[n] == item.grid) {
                corner = n;
                break;
            }
        }
        if (corner < 0) {
            g_Op2->gpfUnplaced++;
            continue;
        }
        item.grid = corner;
        items[kept++] = item;
    }
    std::sort(items + at, items + kept, Op2_CompareForceByElement);
    for (int32_t i = at; i < kept;) {
        int32_t end = i;
        while (end < kept && items[end].grid == items[i].grid) end++;
        const int32_t corner = items[i].grid;
        int32_t columns[9], corners[9];
        Op2_SetIntList(columns, 9, 0, 0, 0, 85000, 85001, 85002, 85003, 85004, 85005);
        for (int32_t& c : corners) c = corner;
        Op2_CreateVectors(9, columns, nullptr, nullptr, corners);
        if (!Op2_StoreValues(1, 9, end - i, words + (size_t)i * 9, columns, nullptr)) g_Op2->storeFailures++;
        i = end;
    }
}

namespace {

bool ReadForceBalance()
{
    Op2ReaderState* s = g_Op2;
    std::vector<GridPointForceItem> batch;
    int32_t capacity = 0;
    int32_t ident[OP2_IDENT_WORDS];
    int32_t count = 0;
    while (Op2_ReadIdent(ident, &count) && count > 0) {
        // The header's numbers are corrected in the machine's order; the set selection then puts
        // them in that order for good.
        Op2_SwapWords(ident, 50);
        Op2_FixJelIdent(ident, 1);
        Op2_SwapWords(ident, 50);
        const bool haveSet = Op2_SelectOutputSet(ident, 0) && s->currentSetId > 0;
        // The entry width stands in word 10 as in every table of a solver's file; a header with
        // the width in word 9 (its format code) is read as well.
        const int32_t width = ident[9] == OP2_GPF_WIDTH ? ident[9] : ident[8];
        if (width != OP2_GPF_WIDTH) {
            Msg_Print(MSGF_ERROR, OP2_MSG_SKIP_GPFORCE, (long)ident[0], (long)ident[2], (long)width);
            if (!Op2_SkipBlockData(false)) return true;
            continue;
        }
        if (!haveSet) {
            if (!Op2_SkipBlockData(false)) return true;
            continue;
        }
        Op2_SetEntryStride(OP2_GPF_WIDTH);
        for (;;) {
            int32_t words = 0;
            const bool ok = Op2_ReadTableRecord(&words, s->tableBuffer.data(), OP2_PIECE_WORDS);
            if (words < 1) {
                if (ok) break;
                s->pieceCapacity = OP2_PIECE_WORDS;
                return true;
            }
            const int32_t entries = words / OP2_GPF_WIDTH;
            if (entries > capacity) {
                int32_t want = entries + 10;
                for (;;) {
                    try {
                        batch.assign((size_t)want, GridPointForceItem{});
                        break;
                    } catch (const std::bad_alloc&) {
                        want = want / 2 + 10;
                        if (want < OP2_GPF_MIN_BATCH) {
                            Op2_SkipBlockData(true);
                            return true;
                        }
                    }
                }
                capacity = want;
            }
            int32_t* buf = s->tableBuffer.data();
            int32_t used = 0;
            for (int32_t e = 0; e < entries; e++) {
                int32_t* w = buf + (size_t)e * OP2_GPF_WIDTH;
                // The name words are text and keep their bytes; the numbers are put in order.
                char name[8];
                memcpy(name, w + 2, 8);
                Op2_SwapWords(w, 2);
                Op2_SwapWords(w + 4, 6);
                const int32_t grid = w[0] / 10;
                float v[6];
                memcpy(v, w + 4, sizeof v);
                if (s->rotateToGlobal) {
                    Op2_RotateAtNode(grid, v);
                    Op2_RotateAtNode(grid, v + 3);
                }
                const int32_t kind = Op2_ForceKind(w[1], name);
                if (kind == GPF_NONE) continue;
                GridPointForceItem& item = batch[(size_t)used++];
                item.grid = grid;
                item.element = w[1];
                item.kind = kind;
                memcpy(item.value, v, sizeof v);
                if (used == capacity) {
                    Op2_StoreGridPointForces(batch.data(), used);
                    used = 0;
                }
            }
            if (used > 0) Op2_StoreGridPointForces(batch.data(), used);
            if (!ok) {
                s->pieceCapacity = OP2_PIECE_WORDS;
                return true;
            }
            if (!Op2_UpdateVectorRanges(OP2_GPF_WIDTH, nullptr)) break;
        }
        s->pieceCapacity = OP2_PIECE_WORDS;
    }
    return true;
}

}  // namespace

bool Op2_ReadGridPointForceBalance()
{
    // Stores that fail are told once for the block, not per batch.
    g_Op2->storeFailures = 0;
    g_Op2->gpfUnplaced = 0;
    const bool goOn = ReadForceBalance();
    if (g_Op2->storeFailures > 0) Msg_Print(MSGF_ERROR, OP2_MSG_STORE_FAILED, (long)g_Op2->storeFailures);
    if (g_Op2->gpfUnplaced > 0) {
        // The shares are the file's values the model has no place for: a loss, as the listing's.
        char text[200];
        std::snprintf(text, sizeof text,
                      "Skipping %lld element share(s) of the grid point force balance: the model holds no element of "
                      "that grid to place them at.",
                      (long long)g_Op2->gpfUnplaced);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    return goOn;
}
