// The face list of the OpenGL model cache: every visible line, shell and point row as one face,
// and of the visible solids only the faces no other visible solid shares -- matched in memory
// through per-node buckets, or through the free-face table of the database for models too big.
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "render_gl/gl_messages.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/free_edge_record.h"
#include "core/records/view_record.h"
#include "render_gdi/gdi_free_edges.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_slots.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"

namespace {

// Turns the rows of the model cache, which must exist already, into parallel lists of row and face
// number. Gl_BuildFaceList sizes the lists for the worst case and picks a builder by estimated
// memory; the builder shrinks the lists and marks them built. In memory, solid faces wait in a
// bucket under their lowest corner until a twin removes them, so what remains is the outside. The
// database builder takes the free faces stored under the view's ID instead. A failed build leaves
// the list empty and unbuilt.
enum : int32_t { FACES_CAT_ELEMENT = 8 };
constexpr int32_t BUCKET_START_ROOM = 8;  // pending faces a bucket gets room for at first

int64_t s_memoryBound = GL_FACE_MEMORY_BOUND;

struct FaceCorners {
    int8_t count;
    int8_t cell[4];
};
// Cells index the start of a cache row. The position of an entry is the face number kept in the
// list and packed into the face codes, so reordering entries changes what those numbers mean.
const FaceCorners kTetraFaces[] = {{3, {0, 1, 2}}, {3, {0, 3, 1}}, {3, {1, 3, 2}}, {3, {2, 3, 0}}};
const FaceCorners kWedgeFaces[] = {
    {3, {0, 1, 2}}, {3, {5, 4, 3}}, {4, {0, 3, 4, 1}}, {4, {1, 4, 5, 2}}, {4, {2, 5, 3, 0}}};
const FaceCorners kBrickFaces[] = {{4, {0, 1, 2, 3}}, {4, {7, 6, 5, 4}}, {4, {0, 4, 5, 1}},
                                   {4, {1, 5, 6, 2}}, {4, {2, 6, 7, 3}}, {4, {3, 7, 4, 0}}};

const FaceCorners* SolidFaces(int32_t code, int32_t* count)
{
    switch (Gl_SolidCorners(code)) {
    case 4: *count = 4; return kTetraFaces;
    case 6: *count = 5; return kWedgeFaces;
    case 8: *count = 6; return kBrickFaces;
    default: *count = 0; return nullptr;
    }
}

const int32_t* Row(const GlModelCache& c, int32_t r) { return c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS; }

bool RowVisible(const ViewDrawState* ds, const int32_t* row)
{
    return Id_IsValid(row[GL_ROW_ID]) && Gl_EntityVisible(ds, FACES_CAT_ELEMENT, row[GL_ROW_ID]);
}

// There is no bounds check here; callers rely on AllocFaceList having made room for six faces per
// row.
void AppendFace(GlModelCache& c, int32_t row, int32_t face)
{
    c.faceRows[c.faceCount] = row;
    c.faceNumbers[c.faceCount] = static_cast<int16_t>(face);
    c.faceCount++;
}

bool AllocFaceList(GlModelCache& c)
{
    c.faceCount = 0;
    c.faceListBuilt = 0;
    // A brick has six faces, the most of the three tables, so 1000 rows get 1001 * 6 = 6006 cells.
    // The spare row keeps the size above zero when there are no rows.
    const int64_t cells = (static_cast<int64_t>(c.rowCount) + 1) * 6;
    void* rows = c.faceRows;
    void* faces = c.faceNumbers;
    const bool ok =
        Gl_AllocArray(&rows, &c.faceRowsHandle, cells, 1) && Gl_AllocArray(&faces, &c.faceNumbersHandle, cells, 1);
    c.faceRows = static_cast<int32_t*>(rows);
    c.faceNumbers = static_cast<int16_t*>(faces);
    return ok;
}

void FreeFaceList(GlModelCache& c)
{
    void* rows = c.faceRows;
    void* faces = c.faceNumbers;
    Gl_FreeArray(&rows, &c.faceRowsHandle);
    Gl_FreeArray(&faces, &c.faceNumbersHandle);
    c.faceRows = nullptr;
    c.faceNumbers = nullptr;
    c.faceCount = 0;
    c.faceListBuilt = 0;
}

void ShrinkFaceList(GlModelCache& c)
{
    // A size of zero would be refused as out of memory, so an empty list keeps one cell.
    const int64_t cells = c.faceCount > 0 ? c.faceCount : 1;
    void* rows = c.faceRows;
    void* faces = c.faceNumbers;
    // A failed shrink keeps the larger blocks, which still hold the list.
    Gl_ResizeArray(&rows, &c.faceRowsHandle, cells, 1);
    Gl_ResizeArray(&faces, &c.faceNumbersHandle, cells, 1);
    c.faceRows = static_cast<int32_t*>(rows);
    c.faceNumbers = static_cast<int16_t*>(faces);
    c.faceListBuilt = 1;
}

void FreeBuckets(GlFaceBuckets& b)
{
    if (b.entries != nullptr)
        for (int32_t n = 0; n <= b.nodes; n++) std::free(b.entries[n]);
    std::free(b.entries);
    std::free(b.counts);
    std::free(b.room);
    b = GlFaceBuckets{};
}

void BuildInMemory(ViewDrawState* ds, GlModelCache& c)
{
    GlFaceBuckets b{};
    b.nodes = c.largestCorner;
    b.entries = static_cast<int32_t**>(std::calloc(static_cast<size_t>(b.nodes) + 1, sizeof(int32_t*)));
    b.counts = static_cast<int32_t*>(std::calloc(static_cast<size_t>(b.nodes) + 1, sizeof(int32_t)));
    b.room = static_cast<int32_t*>(std::calloc(static_cast<size_t>(b.nodes) + 1, sizeof(int32_t)));
    auto fail = [&]() {
        FreeBuckets(b);
        FreeFaceList(c);
        Msg_Print(MSGF_ERROR, MSG_GL_NO_MEMORY);
    };
    if (b.entries == nullptr || b.counts == nullptr || b.room == nullptr) return fail();
    for (int32_t r = 0; r < c.rowCount; r++) {
        const int32_t* row = Row(c, r);
        const int32_t code = row[GL_ROW_CODE];
        const bool nonSolid = Gl_CodeIsNonSolid(code);
        int32_t faces = 0;
        const FaceCorners* table = SolidFaces(code, &faces);
        if (!nonSolid && table == nullptr) continue;
        if (!RowVisible(ds, row)) continue;
        if (nonSolid) {
            AppendFace(c, r, 0);
            continue;
        }
        for (int32_t f = 0; f < faces; f++) {
            int32_t corners[4];
            for (int32_t k = 0; k < 4; k++) corners[k] = k < table[f].count ? row[table[f].cell[k]] : GL_TRIANGLE_MARK;
            // Row 10, face 3 gives code 63, which the final loop splits again into 63 / 6 = 10 and
            // 63 % 6 = 3.
            Gl_MatchFace(table[f].count == 3, r * 6 + f, corners, &b);
        }
        if (b.failed) return fail();
    }
    // Faces still pending had no visible twin. They come out by lowest corner, not by row, and
    // bucket 0 is left out.
    for (int32_t n = 1; n <= b.nodes; n++)
        for (int32_t k = 0; k < b.counts[n]; k++) {
            const int32_t code = b.entries[n][3 * k + 1];
            AppendFace(c, code / 6, code % 6);
        }
    FreeBuckets(b);
    ShrinkFaceList(c);
}

void BuildFromDatabase(ViewDrawState* ds, GlModelCache& c)
{
    // Non-solid rows go first, so that the later conversion from element IDs to rows can start at
    // firstSolid and leave them alone.
    for (int32_t r = 0; r < c.rowCount; r++) {
        const int32_t* row = Row(c, r);
        if (Gl_CodeIsNonSolid(row[GL_ROW_CODE]) && RowVisible(ds, row)) AppendFace(c, r, 0);
    }
    const int32_t table = ds->viewId;
    // An existing free-face table for this view is used as it stands; only an empty one is filled.
    if (Id_IsNone(Db_NextId(0, DBT_FREE_FACE, DB_SEEK_AT_OR_AFTER, table, ID_MIN, 1))) {
        const int32_t list = Gl_VisibleElementList(ds, true);
        const bool ok =
            list > 0 && Gdi_BuildFreeFaces(list, table) >= 0 && !View_PollAbort(&ds->abortFlag, ds->pollMode);
        if (list > 0) Db_DeleteSet(DBT_ID_BITS, list);
        if (!ok) {
            // A partly filled table must not stay, or the next call would find it and take it as
            // complete.
            Db_DeleteSet(DBT_FREE_FACE, table);
            FreeFaceList(c);
            return;
        }
    }
    const int32_t firstSolid = c.faceCount;
    // Records are read by consecutive keys from 1; the first key that cannot be read ends the
    // list.
    for (int32_t id = 1;; id++) {
        FreeFaceRecord f;
        int32_t key = id;
        if (!Db_Read(key, &f, table)) break;
        if (c.faceCount >= (static_cast<int64_t>(c.rowCount) + 1) * 6) break;
        // faceRows holds element IDs for now, and the 1-based face number of the record becomes
        // 0-based like the table positions.
        AppendFace(c, f.element, f.face - 1);
    }
    // Element IDs to rows; a face of an element the cache does not hold is dropped.
    int32_t kept = firstSolid;
    for (int32_t i = firstSolid; i < c.faceCount; i++) {
        const int32_t r = Gl_ElementRowOf(c.faceRows[i]);
        if (r < 0) continue;
        c.faceRows[kept] = r;
        c.faceNumbers[kept] = c.faceNumbers[i];
        kept++;
    }
    c.faceCount = kept;
    ShrinkFaceList(c);
}

}  // namespace

// Returns the number of a new bit set that the caller must delete, or 0 when the rows are missing,
// an add fails or the abort poll fires; a partly filled set is deleted here.
int32_t Gl_VisibleElementList(ViewDrawState* ds, bool solidsOnly)
{
    const GlModelCache& c = *Gl_Cache();
    if (c.rows == nullptr) return 0;
    int32_t list = 2;  // a bit set no one else uses
    while (!Id_IsNone(Db_NextId(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, list, ID_MIN, 1))) list++;
    bool ok = true;
    for (int32_t r = 0; ok && r < c.rowCount; r++) {
        const int32_t* row = Row(c, r);
        const bool kind = solidsOnly ? Gl_SolidCorners(row[GL_ROW_CODE]) > 0 : Id_IsValid(row[GL_ROW_ID]);
        if (kind && RowVisible(ds, row)) ok = IdList_Add(DBT_ID_BITS, list, row[GL_ROW_ID]);
        if ((r & 1023) == 1023 && View_PollAbort(&ds->abortFlag, ds->pollMode)) ok = false;
    }
    if (ok) return list;
    Db_DeleteSet(DBT_ID_BITS, list);
    return 0;
}

void Gl_SetFaceMemoryBound(int64_t bytes) { s_memoryBound = bytes > 0 ? bytes : GL_FACE_MEMORY_BOUND; }

// Sorting makes the result independent of the order in which a solid lists its corners. A triangle
// needs its mark to sort last: 9, 4, 7 and the mark become 4, 7, 9 and the mark, and the last cell
// then repeats the 9, so the highest corner is in cell 3 for triangles and quads alike.
void Gl_SortFaceCorners(int32_t corners[4])
{
    const bool triangle = corners[3] == GL_TRIANGLE_MARK;
    for (int32_t pass = 0; pass < 4; pass++) {
        bool swapped = false;
        for (int32_t k = 0; k < 3; k++)
            if (corners[k] > corners[k + 1]) {
                const int32_t t = corners[k];
                corners[k] = corners[k + 1];
                corners[k + 1] = t;
                swapped = true;
            }
        if (!swapped) break;
    }
    if (triangle) corners[3] = corners[2];
}

// The sorted face is filed under its lowest corner, and the second and highest corners are
// compared; the third takes no part. A quad 12, 5, 9, 7 sorts to 5, 7, 9, 12 and is stored in
// bucket 5 as 7, code, 12.
void Gl_MatchFace(bool triangle, int32_t code, const int32_t corners[4], GlFaceBuckets* b)
{
    int32_t s[4] = {corners[0], corners[1], corners[2], triangle ? GL_TRIANGLE_MARK : corners[3]};
    Gl_SortFaceCorners(s);
    const int32_t n = s[0];
    if (n < 0 || n > b->nodes) return;  // a corner outside the cache (never for built rows)
    int32_t* e = b->entries[n];
    const int32_t count = b->counts[n];
    for (int32_t k = 0; k < count; k++)
        if (e[3 * k] == s[1] && e[3 * k + 2] == s[3]) {
            // Interior: the face and its pending twin both go.
            std::memcpy(&e[3 * k], &e[3 * (count - 1)], 3 * sizeof(int32_t));
            // The last entry has moved into the gap, so the bucket stays dense. A third face with
            // the same corners would be stored as a new pending one.
            b->counts[n] = count - 1;
            return;
        }
    if (count >= b->room[n]) {
        // Many unmatched faces around one lowest corner: the bucket grows rather than overflows.
        const int32_t room = b->room[n] > 0 ? b->room[n] * 2 : BUCKET_START_ROOM;
        auto* grown = static_cast<int32_t*>(std::realloc(e, sizeof(int32_t) * 3 * static_cast<size_t>(room)));
        if (grown == nullptr) {
            b->failed = true;
            return;
        }
        b->entries[n] = e = grown;
        b->room[n] = room;
    }
    e[3 * count] = s[1];
    e[3 * count + 1] = code;
    e[3 * count + 2] = s[3];
    b->counts[n] = count + 1;
}

void Gl_BuildAllFacesList(ViewDrawState* ds)
{
    GlModelCache& c = *Gl_Cache();
    if (c.rows == nullptr) return;
    if (!AllocFaceList(c)) {
        FreeFaceList(c);
        return;
    }
    // No matching takes place here, so a face between two visible solids is listed twice, once
    // from each side.
    for (int32_t r = 0; r < c.rowCount; r++) {
        const int32_t* row = Row(c, r);
        const int32_t code = row[GL_ROW_CODE];
        int32_t faces = 0;
        SolidFaces(code, &faces);
        const bool nonSolid = Gl_CodeIsNonSolid(code);
        if ((!nonSolid && faces == 0) || !RowVisible(ds, row)) continue;
        if (nonSolid) AppendFace(c, r, 0);
        for (int32_t f = 0; f < faces; f++) AppendFace(c, r, f);
    }
    ShrinkFaceList(c);
    c.faceListBuilt = 0;  // not the exterior faces: the next render that needs them rebuilds
}

void Gl_BuildFaceList(ViewDrawState* ds)
{
    GlModelCache& c = *Gl_Cache();
    if (c.rows == nullptr) return;
    if (!AllocFaceList(c)) {
        FreeFaceList(c);
        return;
    }
    // The estimate is in bytes and uses the element count of the database header. A largest corner
    // of 1000 with 2000 elements gives (151000 + 28000) * 4 = 716000 bytes; above the bound the
    // database is used.
    const int64_t need = (151 * static_cast<int64_t>(c.largestCorner) +
                          14 * static_cast<int64_t>(Db_Header()->recordCount[DBT_ELEMENT])) *
                         4;
    if (need <= s_memoryBound) BuildInMemory(ds, c);
    else BuildFromDatabase(ds, c);
}
