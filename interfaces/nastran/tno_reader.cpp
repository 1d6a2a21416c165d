// The binary results file with a vendor word (.tno): a header naming the maker and the byte
// order, then blocks of node and element ID lists, output sets, output vectors with their values
// and functions, read straight into the output store and the function table. Every count is
// checked against the bytes left in the file before a buffer is sized; what was stored before a
// damaged block stays.
#include <cstring>
#include <vector>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/output_record.h"
#include "core/util/file_util.h"
#include "interfaces/nastran/f06_internal.h"
#include "interfaces/nastran/nas_f06.h"
#include "interfaces/nastran/tno_reader.h"
#include "results/output_store.h"

namespace {

constexpr int32_t MSG_BAD_HEADER = 11074;  // "Import Aborted. Invalid File Header."
// A real of 8 bytes, an integer of 4 and a text field of 26 make the 38 bytes that
// Nas_BinReadOutputSet takes apart at offsets 0, 8 and 12.
constexpr int32_t SET_BYTES = 38;
// The fixed part of a vector block: the title starts at offset 72 and takes 26 bytes, which gives
// 98. The values come after it and are not counted here.
constexpr int32_t VECTOR_BYTES = 98;
constexpr int32_t FUNCTION_HEAD_BYTES = 30;
constexpr int32_t TEXT_BYTES = 26;

// The buffers only grow, so count and not ids.size() tells how many entries belong to the latest
// list. After a list of 100 IDs and then one of 40, entries 40 to 99 are leftovers.
struct BinList {
    std::vector<int32_t> ids;
    std::vector<double> values;
    int32_t count = 0;
};

// Lives on the stack of Nas_ReadBinaryResultsFile and is reached through g_bin by the block
// readers. They depend on what earlier blocks left here: a vector block needs the set ID and the
// ID list read before it.
struct BinResultsState {
    FileHandle file = FILE_INVALID_HANDLE;
    int64_t left = 0;  // bytes of the file not yet read
    bool swap = false;
    int32_t programCode = 0;
    // The second word of the block header. Its meaning depends on the block kind: the number of
    // IDs in a list, the vector ID, or the number of points of a function.
    int32_t blockWord = 0;
    int32_t setId = 0;
    BinList nodes, elements;
    std::vector<double> points;  // x, y pairs
    bool storeReported = false;
};

BinResultsState* g_bin = nullptr;

// Exactly n bytes, or false (the file ends short).
bool ReadExact(void* out, int64_t n)
{
    // Tested before the read, and left is lowered only after a full read, so it stays the upper
    // bound against which the counts from the file are checked.
    if (n < 0 || n > g_bin->left) return false;
    if (n == 0) return true;
    const int64_t got = File_Read(g_bin->file, out, static_cast<size_t>(n));
    if (got != n) return false;
    g_bin->left -= n;
    return true;
}

int32_t Int(const uint8_t* p)
{
    // Copied out byte by byte because fields lie at arbitrary offsets in a byte buffer, where a
    // cast pointer could be misaligned.
    int32_t v;
    std::memcpy(&v, p, 4);
    if (g_bin->swap) File_SwapBytes(&v, 4);
    return v;
}

double TnoReal(const uint8_t* p)
{
    double v;
    std::memcpy(&v, p, 8);
    if (g_bin->swap) File_SwapBytes(&v, 8);
    return v;
}

// A 26-byte text field; one without a NUL is cut at 25 characters.
void Text(const uint8_t* p, char* out)
{
    std::memcpy(out, p, TEXT_BYTES);
    out[TEXT_BYTES - 1] = '\0';
}

// A failed store ends the read; it is said once, naming what could not be written.
bool StoreFailed(const char* what, int32_t setId, int32_t id)
{
    // Returns false in every case, so that a block reader can return the call directly and thereby
    // stop the loop over the blocks.
    if (!g_bin->storeReported)
        Msg_Print(MSGF_ERROR, MSG_CASE_WRITE_FAILED, what, static_cast<long>(setId), static_cast<long>(id));
    g_bin->storeReported = true;
    return false;
}

// An ID list of the block word's length.
bool ReadIdList(BinList* list)
{
    const int32_t n = g_bin->blockWord;
    // checked against the bytes left before anything is sized
    if (n <= 0 || static_cast<int64_t>(n) * 4 > g_bin->left) return false;
    try {
        // Both buffers are sized together, as a later vector block reads count doubles into values
        // without sizing it again.
        if (static_cast<size_t>(n) > list->ids.size()) {
            list->ids.assign(static_cast<size_t>(n), 0);
            list->values.assign(static_cast<size_t>(n), 0.0);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!ReadExact(list->ids.data(), static_cast<int64_t>(n) * 4)) return false;
    if (g_bin->swap)
        for (int32_t i = 0; i < n; ++i) File_SwapBytes(&list->ids[static_cast<size_t>(i)], 4);
    list->count = n;
    return true;
}

}  // namespace

bool Nas_BinReadHeader()
{
    uint8_t head[8];
    static const char* const VENDORS[3] = {"ZUB", "JEL", "KZW"};
    static const int32_t CODES[3] = {1, 26, 4};
    bool ok = ReadExact(head, sizeof head);
    int32_t vendor = -1;
    // Four bytes are compared for three letters, so the terminating NUL must be in the file too.
    // The index found also picks the program code: "JEL" gives 26.
    for (int32_t k = 0; ok && k < 3; ++k)
        if (std::memcmp(head + 4, VENDORS[k], 4) == 0) vendor = k;
    if (ok && vendor >= 0) {
        int32_t mark;
        std::memcpy(&mark, head, 4);
        // Int() cannot be used yet, since this word is what decides the swap. A 1 in the other
        // byte order reads as 16777216 and becomes 1 once swapped; a word that is 1 in neither
        // order is refused.
        if (mark == 1) {
            g_bin->swap = false;
        } else {
            File_SwapBytes(&mark, 4);
            g_bin->swap = true;
            ok = mark == 1;
        }
    }
    if (!ok || vendor < 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_HEADER);
        return false;
    }
    g_bin->programCode = CODES[vendor];
    return true;
}

int32_t Nas_BinReadBlockHeader()
{
    uint8_t head[8];
    // The regular end of the file also arrives here: no bytes are left, the result is -1, and the
    // caller's loop ends without a message, just as for an unknown kind.
    if (!ReadExact(head, sizeof head)) return -1;
    const int32_t kind = Int(head);
    if (kind < BINREC_NODE_IDS || kind > BINREC_FUNCTION) return -1;
    g_bin->blockWord = Int(head + 4);
    return kind;
}

bool Nas_BinReadNodeIds() { return ReadIdList(&g_bin->nodes); }

bool Nas_BinReadElementIds() { return ReadIdList(&g_bin->elements); }

bool Nas_BinReadOutputSet()
{
    uint8_t body[SET_BYTES];
    if (!ReadExact(body, sizeof body)) return false;
    char title[TEXT_BYTES];
    Text(body + 12, title);
    g_bin->setId = Out_CreateSet(Int(body + 8), g_bin->programCode, TnoReal(body), title);
    return g_bin->setId > 0 || StoreFailed("Output Set", 0, 0);
}

bool Nas_BinReadOutputVector()
{
    BinResultsState* s = g_bin;
    // A vector belongs to the set created last; with no set yet, the read ends here.
    if (s->setId <= 0) return false;
    uint8_t body[VECTOR_BYTES];
    if (!ReadExact(body, sizeof body)) return false;
    const int32_t vectorId = s->blockWord;
    const int32_t location = Int(body);
    char title[TEXT_BYTES];
    Text(body + 72, title);
    const int32_t dataSet = Out_FindOrCreateVector(s->setId, vectorId, Int(body + 4), title);
    if (dataSet == 0) return StoreFailed("Output Vector", s->setId, vectorId);
    // The record is read back first, so that fields not assigned below keep what the store holds
    // when it is written again.
    OutputVectorRecord v{};
    if (!Out_ReadVector(s->setId, vectorId, &v)) return StoreFailed("Output Vector", s->setId, vectorId);
    for (int32_t k = 0; k < 8; ++k) v.component[k] = Int(body + 8 + 4 * k);
    v.entityKind = location == 0 ? 7 : 8;
    v.compLayout = static_cast<uint8_t>(Int(body + 40) & 0xFF);
    v.calc = static_cast<uint8_t>(Int(body + 44) & 0xFF);
    v.centroid = location == 2 ? 0 : 1;
    const double lo = TnoReal(body + 56), hi = TnoReal(body + 64);
    v.minValue = static_cast<float>(lo);
    v.maxValue = static_cast<float>(hi);
    // The larger magnitude of the two limits given in the file, not computed from the values: -5
    // and 3 give 5.
    const float absLo = v.minValue < 0 ? -v.minValue : v.minValue;
    const float absHi = v.maxValue < 0 ? -v.maxValue : v.maxValue;
    v.absMax = absLo > absHi ? absLo : absHi;
    v.minId = Int(body + 48);
    v.maxId = Int(body + 52);
    Out_WriteVector(s->setId, vectorId, &v);

    BinList* list = location == 0 ? &s->nodes : &s->elements;
    if (list->count == 0) return true;  // a vector before any list of its kind has no values
    // The block does not state how many values it has; the latest list of its kind decides. With
    // 100 IDs, 800 bytes are read, and value i belongs to ids[i].
    const int64_t bytes = static_cast<int64_t>(list->count) * 8;
    if (!ReadExact(list->values.data(), bytes)) return false;
    for (int32_t i = 0; i < list->count; ++i) {
        double& value = list->values[static_cast<size_t>(i)];
        if (s->swap) File_SwapBytes(&value, 8);
        const int32_t entity = list->ids[static_cast<size_t>(i)];
        const int32_t slot = dataSet;
        if (!Out_PutEntityValues(1, entity, &slot, &value)) return StoreFailed("Output Vector", s->setId, vectorId);
    }
    return true;
}

bool Nas_BinReadFunction()
{
    BinResultsState* s = g_bin;
    const int32_t n = s->blockWord;
    // Each point is two 8-byte reals, so 3 points need 30 + 48 = 78 bytes. The product is formed
    // in 64 bits because a large count would overflow 32.
    if (n <= 0 || FUNCTION_HEAD_BYTES + static_cast<int64_t>(n) * 16 > s->left) return false;
    try {
        if (static_cast<size_t>(n) * 2 > s->points.size()) s->points.assign(static_cast<size_t>(n) * 2, 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t head[FUNCTION_HEAD_BYTES];
    if (!ReadExact(head, sizeof head)) return false;
    char title[TEXT_BYTES];
    Text(head + 4, title);
    const int32_t funcId = F06_CreateFunction(Int(head), title);
    if (funcId <= 0) return StoreFailed("Function", 0, 0);
    if (!ReadExact(s->points.data(), static_cast<int64_t>(n) * 16)) return false;
    for (int32_t i = 0; i < n; ++i) {
        double x = s->points[static_cast<size_t>(2 * i)], y = s->points[static_cast<size_t>(2 * i + 1)];
        if (s->swap) {
            File_SwapBytes(&x, 8);
            File_SwapBytes(&y, 8);
        }
        // Points are numbered from 1 under the ID that F06_CreateFunction returned, not the number
        // read from the file.
        if (!F06_PutFunctionPoint(funcId, i + 1, x, y)) return StoreFailed("Function", funcId, i + 1);
    }
    return true;
}

void Nas_BinFreeBuffers(bool nodeLists, bool elementLists, bool points)
{
    if (g_bin == nullptr) return;
    if (nodeLists) g_bin->nodes = BinList{};
    if (elementLists) g_bin->elements = BinList{};
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    if (points) std::vector<double>().swap(g_bin->points);
}

void Nas_ReadBinaryResultsFile(const char* path)
{
    BinResultsState state;
    int64_t size = 0;
    if (path == nullptr || File_Size(path, &size) < 0) return;
    state.file = File_Open(path, false, false);
    if (state.file == FILE_INVALID_HANDLE) return;  // silently, as an unreadable file gives nothing
    state.left = size;
    g_bin = &state;
    if (Nas_BinReadHeader()) {
        // Blocks are taken in file order until a reader returns false. There is no
        // resynchronising: after a failed block, the start of the next one is not known.
        while (true) {
            const int32_t kind = Nas_BinReadBlockHeader();
            bool more = false;
            switch (kind) {
            case BINREC_NODE_IDS: more = Nas_BinReadNodeIds(); break;
            case BINREC_ELEMENT_IDS: more = Nas_BinReadElementIds(); break;
            case BINREC_OUTPUT_SET: more = Nas_BinReadOutputSet(); break;
            case BINREC_OUTPUT_VECTOR: more = Nas_BinReadOutputVector(); break;
            case BINREC_FUNCTION: more = Nas_BinReadFunction(); break;
            default: break;
            }
            if (!more) break;
        }
    }
    // Must run while g_bin is still set, since it returns at once on a null pointer. The pointer
    // is then cleared before state goes out of scope.
    Nas_BinFreeBuffers(true, true, true);
    File_Close(state.file);
    g_bin = nullptr;
}
