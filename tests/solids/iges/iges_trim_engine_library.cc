// A stand-in first engine for the IGES edge-loop tests (loaded from a folder of its own): it takes
// B-spline surfaces and curves, keeping each curve's end vertices; bounding a face by curves on
// the surface and imprinting fail; the best-fit face succeeds and records the loop it was given.
// IgesTrimEngine_Fits hands the test what was recorded.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engines/common/solid_curves.h"
#include "engines/common/solid_engine.h"
#include "engines/common/solid_sheets.h"
#include "platform/lib/lib_entry_table.h"
#include "tests/solids/iges/iges_trim_engine.h"

namespace {
// Keeps each curve it is asked to make in a list that only grows, under a handle from a counter
// that surfaces, bodies and faces share. The best-fit call looks the loop's handles up in that
// list, so a curve has to be made before the face that names it. The engine's callers reach these
// functions by position in the exported entry table.
std::vector<IgesTrimEngineCurve>& Curves()
{
    static std::vector<IgesTrimEngineCurve> c;
    return c;
}
// Static storage starts zeroed, so calls reads 0 until the first best-fit face; the test gets this
// very object, not a copy.
IgesTrimEngineFits& Fits()
{
    static IgesTrimEngineFits f;
    return f;
}
// Incremented before use: the first handle is 1001, clear of the 0 that stands for no surface in
// the record.
int32_t g_next = 1000;

// Fills each table slot that gets no function of its own, so those operations report failure.
bool Stub() { return false; }
bool Yes() { return true; }
// Every sheet this engine makes has some area: the reader measures it through this entry's own type.
double AreaFace(int32_t, uint8_t) { return 1.0; }
bool Version(double* v, int32_t* major, int32_t* minor, int32_t* point)
{
    *v = 7.1;
    *major = 7;
    *minor = 0;
    *point = 0;
    return true;
}
const char* Io(SolidTextPrinter, SolidMessagePrinter, SolidRecordCallback, const void*, const char*) { return "trim"; }
bool Start(uint8_t*, uint8_t) { return true; }
bool Alloc(int32_t size, void** block)
{
    *block = size > 0 ? std::malloc(size_t(size)) : nullptr;
    return *block != nullptr;
}
bool Free(void* block)
{
    std::free(block);
    return true;
}
int32_t SetScale(int32_t, double) { return 0; }
bool SaveBody(int32_t, const char*, int32_t) { return true; }
bool MakeBSurf(BSurfData*, int32_t* surface)
{
    *surface = ++g_next;
    return true;
}
bool MakeBCurve(const BCurveData* d, int32_t* curve)
{
    if (d == nullptr || d->vertices == nullptr || d->vertexCount < 2 || d->vertexDim < 3) return false;
    IgesTrimEngineCurve c{};
    c.handle = ++g_next;
    // Vertices lie vertexDim numbers apart: with 4 vertices of 4 numbers the last starts at index
    // 12, and its first three numbers are kept.
    const double* last = d->vertices + size_t(d->vertexCount - 1) * size_t(d->vertexDim);
    for (int k = 0; k < 3; k++) {
        c.first[k] = d->vertices[k];
        c.last[k] = last[k];
    }
    Curves().push_back(c);
    *curve = c.handle;
    return true;
}
bool BestFit(const TrimmedFaceData* data, int32_t* body, int32_t* face, double, uint8_t useSurface, int32_t surface)
{
    IgesTrimEngineFits& f = Fits();
    f.calls++;
    f.surface = useSurface ? surface : 0;
    f.outerLoops = data->outerLoops;
    // The count restarts while calls keeps adding up, so the entries describe just the latest
    // face. A loop of 20 curves is cut to 16.
    f.count = 0;
    for (int32_t i = 0; i < data->curveCount && f.count < IGES_TRIM_ENGINE_MAX; i++) {
        IgesTrimEngineEntry& e = f.entries[f.count++];
        e.entry = data->curves[i];
        for (const IgesTrimEngineCurve& c : Curves())
            if (c.handle == e.entry.curve) e.curve = c;
    }
    *body = ++g_next;
    *face = ++g_next;
    return true;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) IgesTrimEngineFits* IgesTrimEngine_Fits() { return &Fits(); }

namespace {
const LibEntry* Entries()
{
    static LibEntry table[SOLID_ENTRY_COUNT];
    // Ordinals count from 1 and the array from 0. This fill has to come first, or it would
    // overwrite the entries set below.
    for (int32_t k = 1; k <= SOLID_ENTRY_COUNT; ++k) table[k - 1] = reinterpret_cast<LibEntry>(&Stub);
    table[SOLID_ORD_VERSION - 1] = reinterpret_cast<LibEntry>(&Version);
    table[SOLID_ORD_IO - 1] = reinterpret_cast<LibEntry>(&Io);
    table[SOLID_ORD_START - 1] = reinterpret_cast<LibEntry>(&Start);
    table[SOLID_ORD_END - 1] = reinterpret_cast<LibEntry>(&Yes);
    table[SOLID_ORD_ALLOC - 1] = reinterpret_cast<LibEntry>(&Alloc);
    table[SOLID_ORD_FREE - 1] = reinterpret_cast<LibEntry>(&Free);
    table[SOLID_ORD_AREA_FACE - 1] = reinterpret_cast<LibEntry>(&AreaFace);
    table[SOLID_ORD_DELETE_ENTITY - 1] = reinterpret_cast<LibEntry>(&Yes);
    table[SOLID_ORD_SET_SCALE - 1] = reinterpret_cast<LibEntry>(&SetScale);
    table[SOLID_ORD_SAVE_BODY - 1] = reinterpret_cast<LibEntry>(&SaveBody);
    table[SOLID_ORD_FACET_BODY - 1] = reinterpret_cast<LibEntry>(&Yes);
    table[SOLID_ORD_MAKE_B_SURF - 1] = reinterpret_cast<LibEntry>(&MakeBSurf);
    table[SOLID_ORD_MAKE_B_CURVE - 1] = reinterpret_cast<LibEntry>(&MakeBCurve);
    table[SOLID_ORD_MAKE_BEST_FIT_FACE - 1] = reinterpret_cast<LibEntry>(&BestFit);
    return table;
}
}  // namespace

extern "C" {
// The initializer runs Entries as the library loads, so the table is filled before the symbol can
// be looked up.
__attribute__((visibility("default"))) LibEntryTable Lib_EntryTable = {SOLID_ENTRY_COUNT, Entries()};
}
