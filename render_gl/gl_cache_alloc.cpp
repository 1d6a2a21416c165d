// Allocation of the OpenGL tables and release of the model cache.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/msg/message_output.h"
#include "render_gl/gl_messages.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_slots.h"

namespace {

// Owns the single model cache and gives out zero-filled arrays as pointer and handle pairs. The
// allocators go through one routine that checks the size, releases the old array and stores the
// new byte size in front of the cells. Resizing reads that size back to keep the contents and
// clear what was added. Releasing the cache also drops the cut and geometry tables.
GlModelCache s_cache;

// Sizes above what the address space can hold, or negative, are refused rather than wrapped.
bool ByteSize(int64_t count, int64_t width, int64_t cell, size_t* bytes)
{
    if (count <= 0 || width <= 0) return false;
    // Dividing the limit instead of multiplying the sizes keeps the test itself from overflowing.
    if (count > INT64_MAX / width / cell) return false;
    *bytes = static_cast<size_t>(count * width * cell);
    return true;
}

// A block is its byte size in a 16-byte head, then the cells: the handle is the block, the
// pointer its cells, so Gl_FreeArray releases it and a resize knows what to zero-fill.
constexpr size_t HEAD = 16;

bool Allocate(void** pointer, void** handle, int64_t count, int64_t width, int64_t cell)
{
    // The old array goes before the new size is checked, so its contents are lost even when the
    // allocation fails.
    Gl_FreeArray(pointer, handle);
    size_t bytes = 0;
    // Ten rows of 3 four-byte cells need 120 bytes; the block is 136 and the cells start at offset
    // 16.
    void* block =
        ByteSize(count, width, cell, &bytes) && bytes < SIZE_MAX - HEAD ? std::calloc(1, bytes + HEAD) : nullptr;
    if (block == nullptr) {
        Msg_Print(MSGF_ERROR, MSG_GL_NO_MEMORY);
        return false;
    }
    std::memcpy(block, &bytes, sizeof bytes);
    *handle = block;
    *pointer = static_cast<char*>(block) + HEAD;
    return true;
}

}  // namespace

GlModelCache* Gl_Cache() { return &s_cache; }

bool Gl_AllocArray(void** pointer, void** handle, int64_t count, int64_t width)
{
    return Allocate(pointer, handle, count, width, 4);
}

bool Gl_AllocDoubleArray(void** pointer, void** handle, int64_t count, int64_t width)
{
    return Allocate(pointer, handle, count, width, 8);
}

bool Gl_ResizeArray(void** pointer, void** handle, int64_t count, int64_t width)
{
    size_t bytes = 0;
    if (*handle == nullptr) return Gl_AllocArray(pointer, handle, count, width);
    if (!ByteSize(count, width, 4, &bytes) || bytes >= SIZE_MAX - HEAD) {
        Msg_Print(MSGF_ERROR, MSG_GL_NO_MEMORY);
        return false;
    }
    // The old size has to be read before realloc, which may move the block and end the life of the
    // old one.
    size_t old = 0;
    std::memcpy(&old, *handle, sizeof old);
    void* block = std::realloc(*handle, bytes + HEAD);
    if (block == nullptr) {
        Msg_Print(MSGF_ERROR, MSG_GL_NO_MEMORY);
        return false;  // the old block stays as it was
    }
    // realloc leaves added bytes undefined. Growing from 120 to 200 bytes clears 80 bytes from
    // offset 136, past the head and the old cells.
    if (bytes > old) std::memset(static_cast<char*>(block) + HEAD + old, 0, bytes - old);
    std::memcpy(block, &bytes, sizeof bytes);
    *handle = block;
    *pointer = static_cast<char*>(block) + HEAD;
    return true;
}

bool Gl_AllocNodeArrays(int32_t count, bool resize)
{
    GlModelCache& c = s_cache;
    // The chain below stops at the first failure, and arrays already made stay in the cache.
    auto one = [&](auto** p, void** h) { return resize ? Gl_ResizeTable(p, h, count) : Gl_AllocTable(p, h, count); };
    return one(&c.x, &c.xHandle) && one(&c.y, &c.yHandle) && one(&c.z, &c.zHandle) &&
           one(&c.colorIndex, &c.colorIndexHandle) && one(&c.work, &c.workHandle) && one(&c.nodeId, &c.nodeIdHandle);
}

void Gl_FreeModelCache()
{
    GlModelCache& c = s_cache;
    Gl_FreeTable(&c.x, &c.xHandle), Gl_FreeTable(&c.y, &c.yHandle), Gl_FreeTable(&c.z, &c.zHandle);
    Gl_FreeTable(&c.colorIndex, &c.colorIndexHandle), Gl_FreeTable(&c.work, &c.workHandle);
    Gl_FreeTable(&c.nodeId, &c.nodeIdHandle);
    Gl_FreeTable(&c.direct, &c.directHandle), Gl_FreeTable(&c.overflow, &c.overflowHandle);
    Gl_FreeTable(&c.rows, &c.rowsHandle), Gl_FreeTable(&c.extra, &c.extraHandle);
    Gl_FreeTable(&c.cornerValues, &c.cornerValuesHandle), Gl_FreeTable(&c.cornerLevels, &c.cornerLevelsHandle);
    Gl_FreeTable(&c.cornerTexCoords, &c.cornerTexCoordsHandle);
    Gl_FreeTable(&c.faceRows, &c.faceRowsHandle), Gl_FreeTable(&c.faceNumbers, &c.faceNumbersHandle);
    Gl_FreeTable(&c.shellTop, &c.shellTopHandle), Gl_FreeTable(&c.shellBottom, &c.shellBottomHandle);
    Gl_FreeTable(&c.nodeValues, &c.nodeValuesHandle), Gl_FreeTable(&c.deformX, &c.deformXHandle);
    Gl_FreeTable(&c.deformY, &c.deformYHandle), Gl_FreeTable(&c.deformZ, &c.deformZHandle);
    // The reset comes after the releases, since it also wipes the handles; counts and flags go
    // back to their initial state with it.
    s_cache = GlModelCache{};
    Gl_FreeCutTables();
    Gl_FreeGeomCache();
}
