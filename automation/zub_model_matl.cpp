// zub_MatlCreate* ... zub_TMGPut*Value: materials from one array of values, single material values
// by index, and the values of the five TMG data record types (107 to 111).
// Materials go through the material store, so a replaced material keeps its property counter and
// the counters of the functions it names stay in step; every index is checked against its array.
#include <cmath>
#include <cstring>

#include "automation/api_resolve.h"
#include "automation/zub_model.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/material_record.h"
#include "entities/materials/matl_constants.h"
#include "entities/materials/matl_store.h"

namespace {

// strncpy copies at most this many characters and adds no terminator when the text fills them, so
// the creators clear the whole record before copying the title.
constexpr size_t ZUB_MATL_TITLE = 25;

// One value position of a creator: where position k of the script's array goes (up to two indices).
struct ValueSlot {
    // {0, 1} sends one array value to both value[0] and value[1]. A pair of two -1 entries uses up
    // its array position and stores nothing.
    int16_t index[2];  // -1 = none
};

// E, G and Nu of the elastic creators go first and are completed before the other values.
bool ReadMaterial(int32_t id, MaterialRecord* rec) { return ZubModel_Read(DBT_MATERIAL, id, rec); }

// Stores the record; an existing material keeps its property counter (properties still name it).
bool StoreMaterial(int32_t id, MaterialRecord* rec)
{
    // For a new ID the read fails and refCount keeps the 0 of the cleared record. Without this
    // copy, recreating a material that properties still use would reset its counter.
    MaterialRecord old;
    if (ReadMaterial(id, &old)) rec->refCount = old.refCount;
    return Matl_Store(id, rec, nullptr, false, false);
}

// The positions of each creator's array: {first index, second index}.
constexpr ValueSlot ISO[] = {{{0, 1}},   {{3, 4}},   {{6, 7}},   {{36, 39}}, {{42, 45}}, {{48, -1}},
                             {{52, 53}}, {{54, 55}}, {{56, -1}}, {{49, -1}}, {{50, -1}}, {{51, -1}}};
// Position 15 is {-1, -1}: v[15] must still be finite, but it reaches no field, and v[16] goes to
// value[52] as listed. Removing the row would shift every later value by one.
constexpr ValueSlot ORTHO2D[] = {{{0, 2}},   {{1, -1}},  {{3, -1}},  {{4, -1}},  {{5, -1}},  {{6, 7}},
                                 {{36, 41}}, {{39, -1}}, {{42, -1}}, {{43, -1}}, {{44, -1}}, {{45, -1}},
                                 {{46, -1}}, {{47, -1}}, {{48, -1}}, {{-1, -1}}, {{52, -1}}, {{53, -1}},
                                 {{54, -1}}, {{55, -1}}, {{56, -1}}, {{49, -1}}, {{50, -1}}, {{51, -1}}};
constexpr ValueSlot ORTHO3D[] = {{{0, -1}},  {{1, -1}},  {{2, -1}},  {{3, -1}},  {{4, -1}},  {{5, -1}},  {{6, -1}},
                                 {{7, -1}},  {{8, -1}},  {{36, -1}}, {{39, -1}}, {{41, -1}}, {{42, -1}}, {{43, -1}},
                                 {{44, -1}}, {{45, -1}}, {{46, -1}}, {{47, -1}}, {{48, -1}}, {{52, 53}}, {{54, 55}},
                                 {{56, -1}}, {{49, -1}}, {{50, -1}}, {{51, -1}}};
constexpr ValueSlot ANISO2D[] = {{{30, -1}}, {{31, -1}}, {{32, -1}}, {{33, -1}}, {{34, -1}}, {{35, -1}},
                                 {{36, -1}}, {{37, -1}}, {{39, -1}}, {{42, -1}}, {{43, -1}}, {{44, -1}},
                                 {{45, -1}}, {{46, -1}}, {{47, -1}}, {{48, -1}}, {{52, 53}}, {{54, 55}},
                                 {{56, -1}}, {{49, -1}}, {{50, -1}}, {{51, -1}}};

// Describes one creator for Create, which is shared by all creators that take a value array.
struct Creator {
    int32_t type;
    // Number of doubles read from the script's array. It must also equal the number of rows in
    // slots, because the same loop bound walks both.
    int32_t count;
    const ValueSlot* slots;  // null: built by its own rule (3-D anisotropic, hyperelastic)
};

// Writes v to each index of the slot that is not -1, so the slot {36, 39} fills value[36] and
// value[39] with the same number.
void Put(MaterialRecord* rec, const ValueSlot& s, double v)
{
    for (int16_t k : s.index)
        if (k >= 0) rec->value[k] = v;
}

// Builds the record in a local variable and stores it only at the end, so a refusal on the way
// leaves an existing material as it was. The outcome goes to *result, 0 for refused and -1 for
// stored; the returned pointer is null either way.
const char* Create(const Creator& c, BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[0].l;
    if (!Api_ModelOpen() || !ZubModel_IdOk(id)) return nullptr;
    const double* v = static_cast<const double*>(a[4].ptr);
    // All positions are checked before the first is used. The rounding further down relies on this
    // too, since a NaN would pass its range test and then be cast to an integer.
    for (int32_t k = 0; k < c.count; ++k)
        if (!std::isfinite(v[k])) return nullptr;
    MaterialRecord rec;
    // Fields that a creator does not set stay 0, and the title gets its trailing zero bytes from
    // here.
    std::memset(&rec, 0, sizeof rec);
    std::strncpy(rec.title, a[1].text ? a[1].text : "", ZUB_MATL_TITLE);
    if (c.slots) {
        // Isotropic: E, G and Nu stand in all three directions (the second index covers two).
        for (int32_t k = 0; k < c.count; ++k) Put(&rec, c.slots[k], v[k]);
        // The slot table has filled two of the three directions, and these lines add the third.
        // For example v[0] is already in value[0] and value[1] and now goes to value[2] as well.
        if (c.type == MATL_ISOTROPIC) {
            rec.value[2] = v[0];
            rec.value[5] = v[1];
            rec.value[8] = v[2];
            rec.value[41] = v[3];
            rec.value[47] = v[4];
        }
        // Slot 5 put v[5] into value[6] and value[7]; this gives the third direction the same Nu.
        if (c.type == MATL_ORTHO_2D) rec.value[8] = v[5];
    } else if (c.type == MATL_ANISO_3D) {
        // The array is cut into consecutive blocks: 21 values to value[9..29], 6 to value[36..41],
        // 6 to value[42..47] and 4 to value[48..51], which adds up to the 37 positions of this
        // creator.
        for (int32_t k = 0; k < 21; ++k) rec.value[9 + k] = v[k];
        for (int32_t k = 0; k < 6; ++k) rec.value[36 + k] = v[21 + k];
        for (int32_t k = 0; k < 6; ++k) rec.value[42 + k] = v[27 + k];
        rec.value[48] = v[33];
        rec.value[49] = v[34];
        rec.value[50] = v[35];
        rec.value[51] = v[36];
    } else if (c.type == MATL_HYPERELASTIC) {
        // The first 25 positions fill value[59..83] in order, and position 25 follows directly in
        // value[84].
        for (int32_t k = 0; k < 25; ++k) rec.value[59 + k] = v[k];
        rec.value[84] = v[25];
        // Polynomial orders: nearest integer, halves away from zero; out of int range is refused.
        for (int32_t k = 0; k < 2; ++k) {
            const double r = std::round(v[26 + k]);
            // The test must come before the cast, because converting a double outside the int
            // range is undefined. 2.5 is stored as 3 and -2.5 as -3, while 3e9 refuses the whole
            // material.
            if (std::fabs(r) > 2147483647.0) return nullptr;
            rec.intSetting[k] = (int32_t)r;
        }
        rec.value[48] = v[29];
        rec.value[49] = v[30];
        rec.value[50] = v[31];
        rec.value[51] = v[32];
    }
    // This test and the next compare type numbers, so they depend on the numeric order of the
    // MATL_ constants. Renumbering them or inserting a type changes which creators get their
    // values completed.
    if (c.type <= MATL_ANISO_3D) Matl_CompleteOrthotropic(&rec, true, true);
    if (c.type <= MATL_ORTHO_3D) {
        // The missing one of E, G and Nu of each direction, as the material editor derives it.
        double e[3] = {rec.value[0], rec.value[1], rec.value[2]};
        double g[3] = {rec.value[3], rec.value[4], rec.value[5]};
        double nu[3] = {rec.value[6], rec.value[7], rec.value[8]};
        Matl_CompleteElastic(e, g, nu);
        for (int32_t k = 0; k < 3; ++k) {
            rec.value[k] = e[k];
            rec.value[3 + k] = g[k];
            rec.value[6 + k] = nu[k];
        }
    }
    // Only the low 16 bits of the color are kept, so 65537 is stored as 1.
    rec.color = (uint16_t)(a[2].l & 0xFFFF);
    rec.layer = a[3].l;
    rec.matlType = c.type;
    // The record's own refCount is still 0 here; StoreMaterial replaces it with the old one when
    // the ID is already in use.
    if (StoreMaterial(id, &rec)) *result = -1;
    return nullptr;
}

// The number in each of these calls is the row count of the table beside it. Where the table is
// null, it is the array length that the matching branch of Create reads.
const char* CreateIso(BasArg* a, double* r) { return Create({MATL_ISOTROPIC, 12, ISO}, a, r); }
const char* CreateOrtho2D(BasArg* a, double* r) { return Create({MATL_ORTHO_2D, 24, ORTHO2D}, a, r); }
const char* CreateOrtho3D(BasArg* a, double* r) { return Create({MATL_ORTHO_3D, 25, ORTHO3D}, a, r); }
const char* CreateAniso2D(BasArg* a, double* r) { return Create({MATL_ANISO_2D, 22, ANISO2D}, a, r); }
const char* CreateAniso3D(BasArg* a, double* r) { return Create({MATL_ANISO_3D, 37, nullptr}, a, r); }
const char* CreateHyper(BasArg* a, double* r) { return Create({MATL_HYPERELASTIC, 33, nullptr}, a, r); }

// Takes no value array: argument 4 is the subtype number itself. All values, integer settings,
// flags and functions start at 0, nothing is completed, and the Add handlers below can fill them
// one at a time.
const char* CreateGeneral(BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[0].l;
    if (!Api_ModelOpen() || !ZubModel_IdOk(id)) return nullptr;
    MaterialRecord rec;
    std::memset(&rec, 0, sizeof rec);
    std::strncpy(rec.title, a[1].text ? a[1].text : "", ZUB_MATL_TITLE);
    rec.color = (uint16_t)(a[2].l & 0xFFFF);
    rec.layer = a[3].l;
    rec.matlType = MATL_OTHER;
    rec.librarySubType = a[4].l;
    // Goes through StoreMaterial like the other creators, so replacing a material of another type
    // keeps its counter but clears its former values.
    if (StoreMaterial(id, &rec)) *result = -1;
    return nullptr;
}

// Selects which array of the material record Add and Get work on. It also decides how the script
// argument is accessed: as a double for VK_REAL, as a 32-bit integer for the rest.
enum ValueKind { VK_REAL, VK_INT, VK_BYTE, VK_FUNCTION };

bool IndexOk(ValueKind kind, int32_t index)
{
    // The sizes are exclusive limits, so the last valid real index is MATL_VALUES - 1. The final
    // branch serves VK_FUNCTION, and a new kind would fall into it unless it gets its own test.
    const int32_t size = kind == VK_REAL   ? MATL_VALUES
                         : kind == VK_INT  ? MATL_INT_SETTINGS
                         : kind == VK_BYTE ? MATL_FLAGS
                                           : MATL_FUNCTION_SLOTS;
    return index >= 0 && index < size;
}

// Changes one entry by reading the whole record, editing the copy and storing it again. The
// material must already exist; unlike the creators, this never makes a new one.
const char* Add(ValueKind kind, BasArg* a, double* result)
{
    *result = 0;
    const int32_t index = a[1].l;
    MaterialRecord rec;
    // The index is checked before the read, and a failure of either leaves *result at 0.
    if (!IndexOk(kind, index) || !ReadMaterial(a[0].l, &rec)) return nullptr;
    switch (kind) {
    case VK_REAL:
        if (!std::isfinite(a[2].d)) return nullptr;
        rec.value[index] = a[2].d;
        break;
    case VK_INT: rec.intSetting[index] = a[2].l; break;
    // Only the low byte is kept: 257 is stored as 1 and -1 as 255.
    case VK_BYTE: rec.flag[index] = (uint8_t)(a[2].l & 0xFF); break;
    case VK_FUNCTION:
        // A function ID must name a function (or be 0 for none): the store counts it.
        if (a[2].l != 0 && !Db_RecordExists(DBT_FUNCTION, SET_MAIN, a[2].l)) return nullptr;
        rec.function[index] = a[2].l;
        break;
    }
    // Calls Matl_Store directly, because the record just read already carries its refCount and
    // needs no copy from the old one.
    if (Matl_Store(a[0].l, &rec, nullptr, false, false)) *result = -1;
    return nullptr;
}

// On failure the script's output variable is left unchanged, unlike in TmgGet, so the caller has
// to test the result before using the value.
const char* Get(ValueKind kind, BasArg* a, double* result)
{
    *result = 0;
    const int32_t index = a[1].l;
    MaterialRecord rec;
    if (!IndexOk(kind, index) || !ReadMaterial(a[0].l, &rec)) return nullptr;
    switch (kind) {
    case VK_REAL: *static_cast<double*>(a[2].ptr) = rec.value[index]; break;
    case VK_INT: *static_cast<int32_t*>(a[2].ptr) = rec.intSetting[index]; break;
    case VK_BYTE: *static_cast<int32_t*>(a[2].ptr) = rec.flag[index]; break;
    case VK_FUNCTION: *static_cast<int32_t*>(a[2].ptr) = rec.function[index]; break;
    }
    *result = -1;
    return nullptr;
}

// Each wrapper fixes the kind, giving the two-argument form that the other handlers registered
// below share.
const char* AddR(BasArg* a, double* r) { return Add(VK_REAL, a, r); }
const char* AddI(BasArg* a, double* r) { return Add(VK_INT, a, r); }
const char* AddB(BasArg* a, double* r) { return Add(VK_BYTE, a, r); }
const char* AddF(BasArg* a, double* r) { return Add(VK_FUNCTION, a, r); }
const char* GetR(BasArg* a, double* r) { return Get(VK_REAL, a, r); }
const char* GetI(BasArg* a, double* r) { return Get(VK_INT, a, r); }
const char* GetB(BasArg* a, double* r) { return Get(VK_BYTE, a, r); }
const char* GetF(BasArg* a, double* r) { return Get(VK_FUNCTION, a, r); }

const char* GetType(BasArg* a, double* result)
{
    MaterialRecord rec;
    *result = 0;
    if (!ReadMaterial(a[0].l, &rec)) return nullptr;
    *static_cast<int32_t*>(a[1].ptr) = rec.matlType;
    *result = -1;
    return nullptr;
}

const char* GetSubType(BasArg* a, double* result)
{
    MaterialRecord rec;
    *result = 0;
    if (!ReadMaterial(a[0].l, &rec)) return nullptr;
    *static_cast<int32_t*>(a[1].ptr) = rec.librarySubType;
    *result = -1;
    return nullptr;
}

// ---- TMG data records: integers, doubles, bytes, characters at fixed offsets ----

constexpr int32_t TMG_FIRST = 107, TMG_LAST = 111;
// Size of the stack buffers that hold one record. It has to cover the largest size in the TMG
// table, which is the 1320 bytes of type 107.
constexpr int32_t TMG_MAX_SIZE = 1320;

struct TmgLayout {
    int32_t size;
    // Each group has a count and a byte offset, except the integers, which start at byte 0. A
    // count of 0 means that the type has no values of that kind.
    int32_t ints, reals, realsAt, bytes, bytesAt, chars, charsAt;
};
// Rows follow the types 107 to 111 in order. In the first, 120 integers of 4 bytes end at 480,
// where 74 doubles of 8 bytes begin and run to 1072, where the characters start. In the last, 17
// integers end at 68 but the doubles start at 72, a multiple of 8.
constexpr TmgLayout TMG[] = {
    {1320, 120, 74, 480, 0, 0, 243, 1072}, {984, 54, 20, 216, 122, 376, 486, 498}, {200, 50, 0, 0, 0, 0, 0, 0},
    {496, 12, 56, 48, 0, 0, 0, 0},         {176, 17, 2, 72, 0, 0, 85, 88},
};

enum TmgKind { TK_INT, TK_REAL, TK_BYTE, TK_CHAR };

// The byte offset and width of value index of the kind in a record of the type; false when the
// type has no such values or the index is outside them.
bool TmgAt(int32_t type, TmgKind kind, int32_t index, int32_t* offset, int32_t* width)
{
    // The type is not checked here, so callers must pass TmgTypeHas first or this reads outside
    // the table. For type 108, real value 3 lies at 216 + 3 * 8 = 240 with a width of 8.
    const TmgLayout& t = TMG[type - TMG_FIRST];
    int32_t count = 0, at = 0, w = 1;
    switch (kind) {
    case TK_INT:
        count = t.ints;
        at = 0;
        w = 4;
        break;
    case TK_REAL:
        count = t.reals;
        at = t.realsAt;
        w = 8;
        break;
    case TK_BYTE:
        count = t.bytes;
        at = t.bytesAt;
        break;
    case TK_CHAR:
        count = t.chars;
        at = t.charsAt;
        break;
    }
    // A kind that the type lacks has count 0, so every index is refused for it.
    if (index < 0 || index >= count) return false;
    *offset = at + index * w;
    *width = w;
    return true;
}

// Checks the type range before touching the table, which makes it the guard that TmgGet and TmgPut
// run ahead of TmgAt.
bool TmgTypeHas(int32_t type, TmgKind kind)
{
    if (type < TMG_FIRST || type > TMG_LAST) return false;
    const TmgLayout& t = TMG[type - TMG_FIRST];
    switch (kind) {
    case TK_INT: return t.ints > 0;
    case TK_REAL: return t.reals > 0;
    case TK_BYTE: return t.bytes > 0;
    case TK_CHAR: return t.chars > 0;
    }
    return false;
}

bool TmgRead(int32_t type, int32_t id, uint8_t* buf)
{
    // Clearing comes before the checks, so the buffer has defined content even when this returns
    // false. TmgPut builds on that.
    std::memset(buf, 0, TMG_MAX_SIZE);
    if (!Api_ModelOpen() || !ZubModel_IdOk(id)) return false;
    int32_t at = id;
    return Db_ReadBytes(type, at, buf, DB_ALL_RECORD);
}

// A type that has no values of the kind, an index outside them or a missing record answers 0:
// a mismatch is never reported as success. Reads set their output to 0 first.
const char* TmgGet(TmgKind kind, BasArg* a, double* result)
{
    *result = 0;
    const int32_t type = a[1].l;
    // The string is set to exactly one character here, which is what lets the TK_CHAR case below
    // assign to its element 0.
    if (kind == TK_CHAR) {
        *a[3].str = std::string(1, '\0');
    } else if (kind == TK_REAL) {
        *static_cast<double*>(a[3].ptr) = 0;
    } else {
        *static_cast<int32_t*>(a[3].ptr) = 0;
    }
    if (!TmgTypeHas(type, kind)) return nullptr;
    int32_t offset = 0, width = 0;
    uint8_t buf[TMG_MAX_SIZE];
    if (!TmgAt(type, kind, a[2].l, &offset, &width) || !TmgRead(type, a[0].l, buf)) return nullptr;
    switch (kind) {
    // The values are copied bytewise because the buffer is a plain byte array with no promised
    // alignment for an int or a double.
    case TK_INT: std::memcpy(a[3].ptr, buf + offset, 4); break;
    case TK_REAL: std::memcpy(a[3].ptr, buf + offset, 8); break;
    // The byte is unsigned, so a stored 200 reads back as 200 and not as -56.
    case TK_BYTE: *static_cast<int32_t*>(a[3].ptr) = buf[offset]; break;
    case TK_CHAR: (*a[3].str)[0] = (char)buf[offset]; break;
    }
    *result = -1;
    return nullptr;
}

// Changes one value and writes the whole record back. Unlike Add for materials, it creates the
// record when there is none under the ID.
const char* TmgPut(TmgKind kind, BasArg* a, double* result)
{
    *result = 0;
    const int32_t type = a[1].l;
    if (!TmgTypeHas(type, kind)) return nullptr;
    int32_t offset = 0, width = 0;
    uint8_t buf[TMG_MAX_SIZE];
    // The result of TmgRead is ignored below, so the model and ID checks have to be made here or a
    // bad ID would get as far as the write.
    if (!Api_ModelOpen() || !ZubModel_IdOk(a[0].l) || !TmgAt(type, kind, a[2].l, &offset, &width)) return nullptr;
    TmgRead(type, a[0].l, buf);  // a missing record starts with every byte 0
    switch (kind) {
    case TK_INT: std::memcpy(buf + offset, &a[3].l, 4); break;
    case TK_REAL:
        // Returns before the write, so the stored record stays unchanged.
        if (!std::isfinite(a[3].d)) return nullptr;
        std::memcpy(buf + offset, &a[3].d, 8);
        break;
    case TK_BYTE:
    // A character is passed as its numeric code here, whereas TmgGet hands it back as a string.
    // Only the low byte is stored, so 256 becomes 0.
    case TK_CHAR: buf[offset] = (uint8_t)(a[3].l & 0xFF); break;
    }
    int32_t at = a[0].l;
    if (Db_WriteBytes(type, at, buf, DB_ALL_RECORD)) *result = -1;
    return nullptr;
}

const char* TGetI(BasArg* a, double* r) { return TmgGet(TK_INT, a, r); }
const char* TGetR(BasArg* a, double* r) { return TmgGet(TK_REAL, a, r); }
const char* TGetB(BasArg* a, double* r) { return TmgGet(TK_BYTE, a, r); }
const char* TGetC(BasArg* a, double* r) { return TmgGet(TK_CHAR, a, r); }
const char* TPutI(BasArg* a, double* r) { return TmgPut(TK_INT, a, r); }
const char* TPutR(BasArg* a, double* r) { return TmgPut(TK_REAL, a, r); }
const char* TPutB(BasArg* a, double* r) { return TmgPut(TK_BYTE, a, r); }
const char* TPutC(BasArg* a, double* r) { return TmgPut(TK_CHAR, a, r); }

}  // namespace

// Connects the script names to the handlers, which cannot be reached from outside this file
// otherwise. Each handler reads its arguments by fixed position, so a name must be paired with the
// handler that expects its argument order.
void Api_InstallModelMatl()
{
    Api_SetHandler("MatlCreateIsotropic", CreateIso);
    Api_SetHandler("MatlCreateOrtho2D", CreateOrtho2D);
    Api_SetHandler("MatlCreateOrtho3D", CreateOrtho3D);
    Api_SetHandler("MatlCreateAnIso2D", CreateAniso2D);
    Api_SetHandler("MatlCreateAnIso3D", CreateAniso3D);
    Api_SetHandler("MatlCreateHyper", CreateHyper);
    Api_SetHandler("MatlCreateGeneral", CreateGeneral);
    Api_SetHandler("MatlAddRValue", AddR);
    Api_SetHandler("MatlAddIValue", AddI);
    Api_SetHandler("MatlAddBValue", AddB);
    Api_SetHandler("MatlAddFunction", AddF);
    Api_SetHandler("MatlGetRValue", GetR);
    Api_SetHandler("MatlGetIValue", GetI);
    Api_SetHandler("MatlGetBValue", GetB);
    Api_SetHandler("MatlGetFunction", GetF);
    Api_SetHandler("MatlGetType", GetType);
    Api_SetHandler("MatlGetSubType", GetSubType);
    Api_SetHandler("TMGGetIValue", TGetI);
    Api_SetHandler("TMGGetRValue", TGetR);
    Api_SetHandler("TMGGetBValue", TGetB);
    Api_SetHandler("TMGGetCValue", TGetC);
    Api_SetHandler("TMGPutIValue", TPutI);
    Api_SetHandler("TMGPutRValue", TPutR);
    Api_SetHandler("TMGPutBValue", TPutB);
    Api_SetHandler("TMGPutCValue", TPutC);
}
