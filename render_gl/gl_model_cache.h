// The OpenGL model cache: the one in-memory copy of the finite-element model every OpenGL window
// draws from -- float node tables, the node ID to index map, 14-integer element rows referring to
// nodes by index, the extra mid-side node rows, the per-corner tables and the face list.
#pragma once
#include <cstdint>

struct ViewDrawState;

constexpr int32_t GL_ROW_CELLS = 14;        // cells of one element row
constexpr int32_t GL_EXTRA_CELLS = 10;      // cells of one extra-node row
constexpr int32_t GL_CORNER_CELLS = 8;      // cells of one row of the three corner tables
constexpr int32_t GL_OVERFLOW_STEP = 1000;  // the overflow pair table grows by this many cells
constexpr int32_t GL_TRIANGLE_MARK = 99999999;
constexpr int64_t GL_FACE_MEMORY_BOUND = 399999996;  // bytes the in-memory face matching may take

// Row cells.
enum : int32_t {
    GL_ROW_PROPERTY = 9,  // property ID (line, shell, point, rigid, master-slave), or a node index
    GL_ROW_COLOR = 10,
    GL_ROW_CODE = 11,  // cached topology code
    GL_ROW_LINK = 12,  // extra-node row (Wedge15, Brick20) or shell thickness row
    GL_ROW_ID = 13,
};
// Cached topology codes of parabolic elements drawn by their corners only.
enum : int32_t {
    GL_CODE_TRIA6_CORNERS = 103,
    GL_CODE_QUAD8_CORNERS = 105,
    GL_CODE_TETRA10_CORNERS = 110,
    GL_CODE_WEDGE15_CORNERS = 111,
    GL_CODE_BRICK20_CORNERS = 112,
};

// Table blocks are reached through a (locked pointer, handle) pair, as every OpenGL table is.
struct GlModelCache {
    // GlNodeTable: indices 1..nodeCount, index 0 = no node.
    float* x;
    void* xHandle;
    float* y;
    void* yHandle;
    float* z;
    void* zHandle;
    float* colorIndex;
    void* colorIndexHandle;
    int32_t* work;
    void* workHandle;
    int32_t* nodeId;
    void* nodeIdHandle;
    int32_t nodeCount;
    // GlNodeIndexMap
    int32_t* direct;
    void* directHandle;
    int32_t directSize, lowestNodeId;
    int32_t* overflow;
    void* overflowHandle;  // cell 0: one past the last used cell; pairs from cell 2
    int32_t overflowCells;
    // GlElementRow table, rowCount rows of GL_ROW_CELLS
    int32_t* rows;
    void* rowsHandle;
    int32_t rowCount, nonSolidCount, largestCorner;
    // GlExtraNodeTable, rows 1..extraRows-1
    int32_t* extra;
    void* extraHandle;
    int32_t extraRows;
    // GlCornerValues, GlCornerLevels, GlCornerTexCoords: GL_CORNER_CELLS a row
    float* cornerValues;
    void* cornerValuesHandle;
    int32_t* cornerLevels;
    void* cornerLevelsHandle;
    float* cornerTexCoords;
    void* cornerTexCoordsHandle;
    // GlFaceList: (row, face) entries
    int32_t* faceRows;
    void* faceRowsHandle;
    int16_t* faceNumbers;
    void* faceNumbersHandle;
    int32_t faceCount;
    uint8_t faceListBuilt;
    // Shell thickness table: GL_CORNER_CELLS offsets a shell row
    float* shellTop;
    void* shellTopHandle;
    float* shellBottom;
    void* shellBottomHandle;
    uint8_t shellThicknessPresent;
    // Results tables, one float per node index (cell 0 = no node): contour values, and the
    // unscaled deformation along X, Y and Z.
    float* nodeValues;
    void* nodeValuesHandle;
    float* deformX;
    void* deformXHandle;
    float* deformY;
    void* deformYHandle;
    float* deformZ;
    void* deformZHandle;
    uint8_t midsideShown;       // the last element build kept mid-side nodes
    uint8_t windowCornersOnly;  // the window about to be drawn draws parabolic elements by corners
};

// The cache (one for the program).
GlModelCache* Gl_Cache();
// Frees every table (the last OpenGL window closed; the first node build installs it as the
// slots' free hook).
void Gl_FreeModelCache();

// Table allocation: count x width zero-filled cells of 4 bytes (8 for the double form). On failure
// message 10633 is printed and false returned; a failed resize keeps the previous block.
bool Gl_AllocArray(void** pointer, void** handle, int64_t count, int64_t width);
bool Gl_ResizeArray(void** pointer, void** handle, int64_t count, int64_t width);
bool Gl_AllocDoubleArray(void** pointer, void** handle, int64_t count, int64_t width);
bool Gl_AllocNodeArrays(int32_t count, bool resize);

// The same for typed table pointers: count x width cells; the free clears both variables.
template <typename T> bool Gl_AllocTable(T** pointer, void** handle, int64_t count, int64_t width = 1)
{
    void* p = *pointer;
    const bool ok = Gl_AllocArray(&p, handle, count, width);
    *pointer = static_cast<T*>(p);
    return ok;
}
template <typename T> bool Gl_ResizeTable(T** pointer, void** handle, int64_t count, int64_t width = 1)
{
    void* p = *pointer;
    const bool ok = Gl_ResizeArray(&p, handle, count, width);
    *pointer = static_cast<T*>(p);
    return ok;
}
void Gl_FreeArray(void** pointer, void** handle);
template <typename T> void Gl_FreeTable(T** pointer, void** handle)
{
    void* p = *pointer;
    Gl_FreeArray(&p, handle);
    *pointer = nullptr;
}

// Builders, in the order a render calls them.
bool Gl_BuildNodeTable(ViewDrawState* ds);
bool Gl_BuildElementTable(ViewDrawState* ds);
void Gl_RefreshElementColors(ViewDrawState* ds);
void Gl_BuildFaceList(ViewDrawState* ds);
// Every face of every visible element (hidden ones too), for outline pictures; leaves the face
// list marked as not built so the exterior list is made again when next needed.
void Gl_BuildAllFacesList(ViewDrawState* ds);
// Brings the codes of parabolic rows in line with windowCornersOnly.
void Gl_ApplyMidsideOption();

// Face matching of the in-memory face list. buckets hold per node index `room[node]` pending
// entries of three integers (second corner, code, largest corner); room grows on demand.
struct GlFaceBuckets {
    int32_t** entries;  // per node index, null until the first entry
    int32_t* counts;
    int32_t* room;
    int32_t nodes;
    bool failed;  // a bucket could not grow
};
void Gl_SortFaceCorners(int32_t corners[4]);
// Tests: the byte bound above which the face list comes from the database (0: the default).
void Gl_SetFaceMemoryBound(int64_t bytes);
void Gl_MatchFace(bool triangle, int32_t code, const int32_t corners[4], GlFaceBuckets* buckets);

// A new bit set (DBT_ID_BITS) of the visible elements of the cache (solid ones only when asked),
// polled for abort; 0 when it could not be made or the user aborted. The caller deletes it.
int32_t Gl_VisibleElementList(ViewDrawState* ds, bool solidsOnly);
// Node index of a node ID (0 when not in the cache).
int32_t Gl_NodeIndex(int32_t id);
// The row of an element ID (-1 when none); rows are in ascending element ID order.
int32_t Gl_ElementRowOf(int32_t elementId);
// Whether an entity (category as in groups: 7 nodes, 8 elements) is visible in the window; for
// elements and nodes the record's layer is read.
bool Gl_EntityVisible(const ViewDrawState* ds, int32_t category, int32_t id);
// Corner cells of a solid code (tetra 4, wedge 6, brick 8; 0 for other codes).
int32_t Gl_SolidCorners(int32_t code);
// Whether a cached code is drawn as one face (line, shell, point, rigid, lists, contact).
bool Gl_CodeIsNonSolid(int32_t code);
