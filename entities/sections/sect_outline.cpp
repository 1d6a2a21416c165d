// Section outline records in the model database.
#include "entities/sections/sect_outline.h"

#include <algorithm>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/util/vec_math.h"
#include "entities/sections/sect_shapes.h"

namespace {

// Keeps a section outline as numbered chunk records in one database set and handles them as a
// unit. Readers walk upward from chunk 1 and take the first missing number as the end, while the
// total point count is repeated in each stored chunk. A property points to its outline by a set
// number held as a double, with 0 for none. Storing and replacing delete the target's chunks
// before writing, so the new points must already be held in memory or in another set.
bool ReadChunk(int32_t set, int32_t chunk, SectionOutlineRecord* rec)
{
    int32_t id = chunk;
    memset(rec, 0, sizeof *rec);
    return Db_RecordExists(DBT_SECTION_OUTLINE, set, chunk) && Db_Read(id, rec, set);
}

int32_t FreeSet()
{
    const int32_t set = Db_NextSet(1, DBT_SECTION_OUTLINE, DB_SEEK_AT_OR_AFTER, 1);
    return Id_IsNone(set) ? 0 : set;
}

// Copies chunks 1, 2, ... of from into to until the first missing chunk; the number copied.
int32_t CopyChunks(int32_t from, int32_t to)
{
    SectionOutlineRecord rec;
    int32_t chunk = 1;
    for (; ReadChunk(from, chunk, &rec); chunk++)
        if (!Db_Write(chunk, &rec, to)) break;
    return chunk - 1;
}

bool ReadExistingProperty(int32_t id, PropertyRecord* p)
{
    memset(p, 0, sizeof *p);
    return Db_RecordExists(DBT_PROPERTY, SET_MAIN, id) && Db_Read(id, p);
}

int32_t OutlineSetOf(const PropertyRecord& p)
{
    const double v = p.value[SECT_V_OUTLINE_SET];
    // Written as a negated range test so that NaN also gives 0. The upper bound keeps the rounded
    // value within int32_t: 7.0 gives set 7, 0.4 gives 0.
    if (!(v >= 0.5 && v < 2e9)) return 0;
    return Vec_Round(v);
}

}  // namespace

void Sect_DeletePropertyOutline(const PropertyRecord* deleted)
{
    const auto sectionType = [](const PropertyRecord& p) {
        return p.propType == ELEM_BAR || p.propType == ELEM_BEAM || p.propType == ELEM_CURVED_BEAM;
    };
    if (deleted == nullptr || !sectionType(*deleted)) return;
    const int32_t set = OutlineSetOf(*deleted);
    if (set == 0) return;
    // Several properties may name the same set, so one remaining user is enough to keep it. The
    // deleted property must already be gone from the main set, or its own record would match here
    // and keep the outline.
    for (int32_t id : Db_Ids(DBT_PROPERTY, SET_MAIN)) {
        PropertyRecord other;
        int32_t at = id;
        if (Db_Read(at, &other) && sectionType(other) && OutlineSetOf(other) == set) return;
    }
    Sect_DeleteOutline(set);
}

void Sect_DeleteOutline(int32_t set)
{
    if (set != 0) Db_DeleteSet(DBT_SECTION_OUTLINE, set);
}

int32_t Sect_StoreOutline(int32_t set, int32_t count, const SectionPoint* points)
{
    // Deleting first matters when the new outline is shorter: leftover chunks with higher numbers
    // would otherwise stay in the set.
    if (set != 0) Sect_DeleteOutline(set);
    else set = FreeSet();
    if (set == 0) return 0;
    SectionOutlineRecord rec;
    // With 80 points per chunk, 200 points become chunks 1 to 3 holding 80, 80 and 40. Each
    // carries the total 200, not its own share.
    for (int32_t done = 0, chunk = 1; done < count; done += SECT_CHUNK_POINTS, chunk++) {
        // Cleared for each chunk so that the tail of a partly filled last chunk holds zeros
        // instead of the previous chunk's points.
        memset(&rec, 0, sizeof rec);
        rec.count = count;
        const int32_t n = std::min(SECT_CHUNK_POINTS, count - done);
        memcpy(rec.points, points + done, sizeof(SectionPoint) * static_cast<size_t>(n));
        if (!Db_Write(chunk, &rec, set)) return 0;
    }
    return set;
}

bool Sect_LoadOutline(int32_t set, int32_t minCapacity, bool addOrigin, int32_t* count,
                      std::vector<SectionPoint>* points)
{
    *count = 0;
    points->clear();
    const size_t least = static_cast<size_t>(std::max(minCapacity, 0));
    SectionOutlineRecord rec;
    if (!ReadChunk(set, 1, &rec) || rec.count < 0 || rec.count > SECT_MAX_OUTLINE_POINTS) {
        points->assign(least, SectionPoint{});
        return false;
    }
    // Gather what the chunks really hold; a gap ends the outline there.
    const int32_t stored = rec.count;
    std::vector<SectionPoint> got;
    // The reservation is capped at 16 chunks because the stored count is not yet backed by chunks
    // actually read; a longer outline simply grows the vector.
    got.reserve(static_cast<size_t>(std::min(stored, SECT_CHUNK_POINTS * 16)));
    for (int32_t chunk = 1; static_cast<int32_t>(got.size()) < stored; chunk++) {
        // Chunk 1 is still in rec from the check above, so only later chunks are read here.
        if (chunk > 1 && !ReadChunk(set, chunk, &rec)) break;
        const int32_t n = std::min(SECT_CHUNK_POINTS, stored - static_cast<int32_t>(got.size()));
        got.insert(got.end(), rec.points, rec.points + n);
    }
    for (SectionPoint& p : got) memset(p.reserved, 0, sizeof p.reserved);
    int32_t n = static_cast<int32_t>(got.size());
    points->assign(std::max(static_cast<size_t>(n) + 10, least), SectionPoint{});
    std::copy(got.begin(), got.end(), points->begin());
    // The origin goes into the first spare slot; the ten extra points allocated above guarantee
    // there is one.
    if (addOrigin) {
        SectionPoint& o = (*points)[static_cast<size_t>(n)];
        o = SectionPoint{};
        o.kind = SPT_EXTRA;
        n++;
    }
    *count = n;
    return true;
}

int32_t Sect_CopyOutlineSet(int32_t from)
{
    if (from < 1) return 0;
    SectionOutlineRecord rec;
    // Chunk 1 is probed before a free set is looked up, so a source without an outline ends here
    // with nothing written.
    if (!ReadChunk(from, 1, &rec)) return 0;
    const int32_t to = FreeSet();
    if (to == 0) return 0;
    if (CopyChunks(from, to) == 0) {
        Sect_DeleteOutline(to);
        return 0;
    }
    return to;
}

int32_t Sect_CopyOutline(int32_t propertyId)
{
    PropertyRecord p;
    if (!ReadExistingProperty(propertyId, &p)) return 0;
    return Sect_CopyOutlineSet(OutlineSetOf(p));
}

void Sect_ReplaceOutline(int32_t source, int32_t propertyId, bool deleteSource)
{
    PropertyRecord p;
    if (!ReadExistingProperty(propertyId, &p)) return;
    const int32_t set = OutlineSetOf(p);
    Sect_ReplaceOutlineSet(source, set);
    // When source is the property's own set, deleting it would remove the outline that was meant
    // to stay.
    if (deleteSource && source != set) Sect_DeleteOutline(source);
}

void Sect_ReplaceOutlineSet(int32_t source, int32_t set)
{
    // The same-set case must leave before the delete, which would otherwise destroy the source
    // ahead of the copy. A source of 0 just empties the set.
    if (set == 0 || set == source) return;
    Sect_DeleteOutline(set);
    if (source != 0) CopyChunks(source, set);
}

void Sect_ScaleOutline(int32_t set, double factor)
{
    int32_t count = 0;
    std::vector<SectionPoint> points;
    // Loaded without the added origin, since every loaded point is written back and an extra one
    // would become part of the stored outline.
    if (!Sect_LoadOutline(set, 0, false, &count, &points)) return;
    for (int32_t i = 0; i < count; i++) {
        points[static_cast<size_t>(i)].x *= factor;
        points[static_cast<size_t>(i)].y *= factor;
    }
    Sect_StoreOutline(set, count, points.data());
}
