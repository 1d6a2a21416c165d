// The 6.0 dialect's model entities: blocks 405 (coordinate systems), 601 (materials), 402
// (properties with their cross-section outlines), 403 (nodes), 404 (elements with their node
// lists), 615 (contact segments) and 514 (mesh entities linked to geometry).
#include <cmath>
#include <vector>

#include "converters/legacy/legacy_db.h"
#include "converters/legacy/legacy_lists.h"
#include "converters/legacy/neutral/neu_legacy.h"
#include "converters/legacy/neutral/neu_legacy_messages.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/util/vec_math.h"
#include "interfaces/neutral/neu_fields.h"

namespace Legacy {
namespace {

constexpr int32_t LMOD_SET = 1;
// Points in one chunk record: an 8-byte head and 80 points of 24 bytes make 1928 bytes, the size
// of type 57 in the 6.0 table.
constexpr int32_t LMOD_OUTLINE_CHUNK = 80;
constexpr int32_t LMOD_OUTLINE_MAX = 80 * 65536;

// The outline of a cross-section: chunks 1, 2 ... of the set until the stored count is met or a
// chunk is missing; what the chunks really held.
bool LmodLoadOutline(int32_t set, int32_t propertyId, std::vector<uint8_t>* points, int32_t* count)
{
    static uint8_t chunk[LNEU_RECORD_MAX];
    *count = 0;
    points->clear();
    // Chunk 1 carries the total count, so without it there is no outline. A stored count of 0
    // still returns true, with no points.
    if (!Lneu_Read(57, set, 1, chunk)) return false;
    const int32_t stored = Lneu_Clamp(Lneu_I32(chunk, 0), LMOD_OUTLINE_MAX, 57, propertyId);
    // Chunk 1 is already in the buffer, so only later ones are read. A stored count of 200 takes
    // 80, 80 and 40 points; if chunk 3 is missing, the result is still true and the count stays
    // 160.
    for (int32_t c = 1; *count < stored; ++c) {
        if (c > 1 && !Lneu_Read(57, set, c, chunk)) break;
        const int32_t n = stored - *count < LMOD_OUTLINE_CHUNK ? stored - *count : LMOD_OUTLINE_CHUNK;
        points->insert(points->end(), chunk + 8, chunk + 8 + 24 * n);
        *count += n;
    }
    return true;
}

// Writes the table part of a property and, where the dialect's shape asks for it, the outline
// section, which then has a count line even when there is no outline.
void LmodProperty(int32_t id, const uint8_t* r)
{
    Lneu_WriteLayout(402, r, id);
    if (!Lneu_Shape()->propertyOutline) return;
    const int32_t type = Lneu_I32(r, 376);
    const double setValue = Lneu_F64(r, 816);
    // The outline's set number is stored as a double and used for types 2, 5 and 8 only. NaN,
    // infinity and huge values are turned away before rounding, since they have no int32_t value;
    // they become set 0, which the range test below rejects.
    const int32_t set = (type == 2 || type == 5 || type == 8) && std::isfinite(setValue) &&
                                std::fabs(setValue) < static_cast<double>(LNEU_ID_LIMIT)
                            ? Vec_Round(setValue)
                            : 0;
    std::vector<uint8_t> points;
    int32_t n = 0;
    if (set >= 1 && set <= LNEU_ID_LIMIT && LmodLoadOutline(set, id, &points, &n)) {
        // The count is of the points really loaded, not the stored one, so it always matches the
        // number of lines that follow.
        Neu_WriteInt(n);
        Neu_EndLine();
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t* p = points.data() + 24 * i;
            Neu_WriteReal(Lneu_F64(p, 0));
            Neu_WriteReal(Lneu_F64(p, 8));
            Neu_WriteSmallInt(p[16]);
            Neu_EndLine();
        }
        return;
    }
    Neu_WriteCount(0);
    Neu_EndLine();
}

// Each slot from offset 104 holds the number of a set with the node list's entries. Slot 0 is at
// 104, slot 1 at 108, and so on for as many slots as the shape gives.
void LmodElement(int32_t id, const uint8_t* r)
{
    Lneu_WriteLayout(404, r, id);
    for (int32_t k = 0; k < Lneu_Shape()->elementNodeLists; ++k) {
        const int32_t list = Lneu_I32(r, 104 + 4 * k);
        if (list == 0) continue;
        // An empty slot writes nothing at all, but a nonzero number outside the ID range, such as
        // -5, still gets its closing -1 with no entries before it.
        if (list >= 1 && list <= LNEU_ID_LIMIT) {
            Lneu_Walk(Lneu_Shape()->nodeListEntryType, list, 1,
                      [](int32_t eid, const uint8_t* e) { Lneu_WriteLayout(404002, e, eid); });
        }
        Neu_WriteInt(-1);
        Neu_EndLine();
    }
}

// The segment's entries are the type 59 records in the set numbered by the segment's own ID. The
// closing line is written even when that set is empty.
void LmodContact(int32_t id, const uint8_t* r)
{
    Lneu_WriteLayout(615, r, id);
    Lneu_Walk(59, id, 1, [](int32_t eid, const uint8_t* e) { Lneu_WriteLayout(615002, e, eid); });
    Neu_WriteInt(-1);
    Neu_WriteInt(-1);
    Neu_WriteShort(0);
    Neu_WriteBool(0);
    Neu_EndLine();
}

}  // namespace

// Coordinate systems 0 to 2 have no records: the walk starts at 3.
void Neu_WriteCoordSystems60() { Lneu_WriteTableBlock(405, 9, 3, 9); }

void Neu_WriteMaterials60()
{
    Lneu_StartBlock(601);
    const int32_t n = Lneu_Walk(10, LMOD_SET, 1, [](int32_t id, const uint8_t* r) {
        // The buffer is shared by all materials. Lneu_Read zeroes it before reading, so a failed
        // read leaves zeros here and not the functions of the material before.
        static uint8_t functions[LNEU_RECORD_MAX];
        Lneu_WriteLayout(601, r, id);
        // Without its function record a material names no further functions.
        Lneu_Read(34, LMOD_SET, id, functions);
        Lneu_WriteLayout(601002, functions, id);
    });
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 10);
}

void Neu_WriteProperties60()
{
    Lneu_StartBlock(402);
    const int32_t n = Lneu_Walk(11, LMOD_SET, 1, LmodProperty);
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 11);
}

void Neu_WriteNodes60() { Lneu_WriteTableBlock(403, 7, 1, 7); }

void Neu_WriteElements60()
{
    Lneu_StartBlock(404);
    const int32_t n = Lneu_Walk(8, LMOD_SET, 1, LmodElement);
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 8);
}

void Neu_WriteContactSegments60()
{
    Lneu_StartBlock(615);
    const int32_t n = Lneu_Walk(58, LMOD_SET, 1, LmodContact);
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 58);
}

// For each point, curve, surface and volume entry, gathers the linked mesh entities into a scratch
// ID list, turns that into ranges and writes them. Both scratch sets are deleted before the block
// ends.
void Neu_WriteGeometryAssociativity60()
{
    Lneu_StartBlock(514);
    const int32_t bitsType = Lneu_Shape()->linkBitsType;
    const int32_t rangeType = Lneu_Shape()->linkRangeType;
    const int32_t bits = Db_NextSet(1, bitsType, 3, 1);
    const int32_t ranges = Db_NextSet(1, rangeType, 3, 1);
    // Without two usable scratch sets the entities are passed over, yet the block's start and end
    // are still written.
    if (bits >= 1 && bits <= LNEU_ID_LIMIT && ranges >= 1 && ranges <= LNEU_ID_LIMIT) {
        // The file gets the index into this array and not the record type: a curve (type 4) is
        // written as 1, a volume or solid entry (type 53) as 3. Reordering the array changes the
        // output.
        static const int32_t kTypes[4] = {3, 4, 5, 53};
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t type = kTypes[k];
            for (int32_t id = Lneu_FirstId(type, LMOD_SET, 1); id != 0; id = Lneu_NextId(type, LMOD_SET, id)) {
                const bool whole = IdList_CollectGeomLinks(type, id, bitsType, bits, true, false, false);
                // Asking for the ID after -1 finds the lowest one; a result above LNEU_ID_LIMIT
                // means the list is empty. A list that was cut short is reported, but the links it
                // did yield are still written.
                const bool any = IdList_Next(bitsType, bits, -1) <= LNEU_ID_LIMIT;
                if (!whole && any) {
                    Msg_Print(MSGF_ERROR, LNEU_MSG_LINKS_CUT, static_cast<long>(type), static_cast<long>(id));
                }
                if (!any) continue;
                // The range set is reused for every entity, so it is emptied first; otherwise
                // ranges left from the previous entity could be written again under this one.
                Db_DeleteSet(rangeType, ranges);
                IdList_ToRanges(bitsType, bits, rangeType, ranges, 1);
                Neu_WriteInt(k);
                Neu_WriteInt(id);
                Neu_EndLine();
                Lneu_Walk(rangeType, ranges, 1, [](int32_t, const uint8_t* g) {
                    Neu_WriteInt(Lneu_I32(g, 0));
                    Neu_WriteInt(Lneu_I32(g, 4));
                    Neu_EndLine();
                });
                Neu_WriteInt(-1);
                Neu_WriteInt(-1);
                Neu_EndLine();
            }
        }
        Db_DeleteSet(bitsType, bits);
        Db_DeleteSet(rangeType, ranges);
    }
    Lneu_EndBlock();
}

}  // namespace Legacy
