// The service layer and the three entries of the tetrahedral mesher library.
#include "wrappers/tetmesh/ghs_services.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/lib/lib_entry_table.h"

namespace {

const char GHS_ARRAY_NAMES[GHS_ARRAY_SLOTS][5] = {
    "AREP", "CODE", "CODS", "COLO", "EDGE", "LINK", "MESA", "TARM", "TCA2", "TCAR", "TCEN",
    "TCF2", "TCFA", "TCO1", "TCOP", "TCOU", "TDEP", "TDET", "TETE", "TFAC", "TFAM", "TFAT",
    "THCO", "THLO", "TNEW", "TPLO", "TPOI", "TRAY", "TSIM", "TTRA", "TVOI",
};

// Thrown by the error exit; caught by the run around the engine, never seen by a caller.
struct GhsExit {};

struct GhsState {
    void* arrays[GHS_ARRAY_SLOTS];
    size_t arrayBytes[GHS_ARRAY_SLOTS];
    float growthRatio;
    int32_t nodeCount;
    TetmeshNumberPrinter numberPrinter;
    void* context;
    uint8_t lowEstimate;
    uint8_t detailed;
    uint8_t running;
    TetmeshMemory memory;
    int32_t result;
    int32_t retry;
    int32_t elemsToAllocate;
    int32_t triangleCount;
    const int32_t* nodeIds;
    TetmeshResults results;
    TetmeshProgress progress;
    TetmeshLinePrinter line;
    const float* xyz;
    const int32_t* triangles;
    GhsEngine engine;
    char lineBuffer[GHS_LINE_MAX + 1];
};

GhsState g_ghs = {};

// Fault guard: a hardware fault inside the engine jumps back to the run.
sigjmp_buf g_faultJump;
volatile sig_atomic_t g_faultArmed = 0;

void FaultHandler(int)
{
    if (g_faultArmed) siglongjmp(g_faultJump, 1);
    std::abort();
}

void FreeAllArrays()
{
    for (int32_t i = 0; i < GHS_ARRAY_SLOTS; ++i) {
        std::free(g_ghs.arrays[i]);
        g_ghs.arrays[i] = nullptr;
        g_ghs.arrayBytes[i] = 0;
    }
}

void Print(int32_t flags, const char* text)
{
    if (g_ghs.line) g_ghs.line(flags, 0, "%s", text);
}

// Refuses input the engine must never see; prints why. True when the input is sound.
bool CheckInput()
{
    char text[GHS_LINE_MAX + 1];
    if (g_ghs.nodeCount < 0 || g_ghs.triangleCount < 0) {
        Print(TETMESH_LINE, "Surface mesh has a negative node or triangle count.");
        return false;
    }
    if ((g_ghs.nodeCount > 0 && !g_ghs.xyz) || (g_ghs.triangleCount > 0 && !g_ghs.triangles)) {
        Print(TETMESH_LINE, "Surface mesh arrays are missing.");
        return false;
    }
    for (int64_t i = 0; i < 3 * static_cast<int64_t>(g_ghs.nodeCount); ++i) {
        if (!std::isfinite(g_ghs.xyz[i])) {
            std::snprintf(text, sizeof text, "Surface node %d has a coordinate that is not a number.",
                          Ghs_NodeId(static_cast<int32_t>(i / 3) + 1));
            Print(TETMESH_LINE, text);
            return false;
        }
    }
    for (int64_t i = 0; i < 3 * static_cast<int64_t>(g_ghs.triangleCount); ++i) {
        int32_t k = g_ghs.triangles[i];
        if (k < 1 || k > g_ghs.nodeCount) {
            std::snprintf(text, sizeof text, "Surface triangle %lld refers to node number %d, outside 1 to %d.",
                          static_cast<long long>(i / 3 + 1), k, g_ghs.nodeCount);
            Print(TETMESH_LINE, text);
            return false;
        }
    }
    return true;
}

void RunEngineGuarded()
{
    GhsEngine engine = g_ghs.engine ? g_ghs.engine : Ghs_RunTetgen;
    // SIGABRT too: the C library aborts on a heap fault it detects inside the engine.
    struct sigaction fault = {}, old[5];
    const int signals[5] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    fault.sa_handler = FaultHandler;
    sigemptyset(&fault.sa_mask);
    fault.sa_flags = SA_NODEFER;
    for (int i = 0; i < 5; ++i) sigaction(signals[i], &fault, &old[i]);
    if (sigsetjmp(g_faultJump, 1) == 0) {
        g_faultArmed = 1;
        try {
            engine();
        } catch (const GhsExit&) {
            // The error exit has freed the arrays and recorded its code.
        } catch (const std::bad_alloc&) {
            FreeAllArrays();
            g_ghs.running = 0;
            g_ghs.result = TETMESH_NO_MEMORY;
        } catch (...) {
            FreeAllArrays();
            g_ghs.result = TETMESH_ABORTED;
        }
    } else {
        // Back from a fault: whatever the engine held is lost, the arrays are ours to free.
        FreeAllArrays();
        g_ghs.result = TETMESH_ABORTED;
    }
    g_faultArmed = 0;
    for (int i = 0; i < 5; ++i) sigaction(signals[i], &old[i], nullptr);
}

// Index of a slot from the first four characters of a name; -1 when unknown.
int32_t FindSlot(const char* name, int32_t length)
{
    if (!name || length < 4) return -1;
    for (int32_t i = 0; i < GHS_ARRAY_SLOTS; ++i)
        if (std::memcmp(name, GHS_ARRAY_NAMES[i], 4) == 0) return i;
    return -1;
}

LibEntry const g_entries[3] = {
    reinterpret_cast<LibEntry>(&MeshGHS_Version),
    reinterpret_cast<LibEntry>(&MeshGHS_IO),
    reinterpret_cast<LibEntry>(&MeshGHS_Mesh),
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LibEntryTable Lib_EntryTable = {3, g_entries};

void Ghs_SetEngine(GhsEngine engine) { g_ghs.engine = engine; }

void Ghs_Reset()
{
    FreeAllArrays();
    g_ghs = GhsState{};
}

uint8_t MeshGHS_Version(double* version)
{
    if (version) *version = 7.1;
    return 1;
}

void MeshGHS_IO(TetmeshLinePrinter line, TetmeshNumberPrinter byNumber, TetmeshResults results,
                TetmeshProgress progress, TetmeshMemory memory)
{
    g_ghs.line = line;
    g_ghs.numberPrinter = byNumber;
    g_ghs.results = results;
    g_ghs.progress = progress;
    g_ghs.memory = memory;
}

TetMesherResult MeshGHS_Mesh(int32_t nodeCount, const float* xyz, int32_t triangleCount, const int32_t* triangles,
                             const int32_t* nodeIds, void* context, int32_t elemsToAllocate, uint8_t lowEstimate,
                             double growthRatio, uint8_t detailed, int32_t retry)
{
    g_ghs.running = 1;
    g_ghs.result = 0;
    g_ghs.nodeCount = nodeCount;
    g_ghs.xyz = xyz;
    g_ghs.triangleCount = triangleCount;
    g_ghs.triangles = triangles;
    g_ghs.nodeIds = nodeIds;
    g_ghs.context = context;
    g_ghs.elemsToAllocate = elemsToAllocate;
    g_ghs.lowEstimate = lowEstimate;
    g_ghs.growthRatio = static_cast<float>(growthRatio);
    g_ghs.detailed = detailed;
    g_ghs.retry = retry;

    Ghs_Progress(0);
    if (!std::isfinite(g_ghs.growthRatio) || g_ghs.growthRatio < 0) {
        Print(TETMESH_LINE, "Tetrahedron growth ratio is not a usable number.");
        g_ghs.running = 0;
    } else if (!CheckInput()) {
        g_ghs.running = 0;
    } else {
        RunEngineGuarded();
    }
    Ghs_Progress(-1);
    return g_ghs.result ? g_ghs.result : g_ghs.running;
}

void Ghs_ClearArrays()
{
    for (int32_t i = 0; i < GHS_ARRAY_SLOTS; ++i) {
        g_ghs.arrays[i] = nullptr;
        g_ghs.arrayBytes[i] = 0;
    }
}

int32_t Ghs_ArraySlot(const char* name, int32_t length) { return FindSlot(name, length); }

void Ghs_AllocArray(const char* name, int32_t length, int32_t words, const void* base, int64_t* index, int32_t* ok)
{
    *ok = 0;
    int32_t slot = FindSlot(name, length);
    if (slot < 0 || words < 0) return;
    size_t bytes = static_cast<size_t>(words) * 4 + 40;
    void* block;
    if (!g_ghs.arrays[slot]) {
        block = std::calloc(1, bytes);
    } else {
        block = std::realloc(g_ghs.arrays[slot], bytes);
    }
    if (!block) return;  // the old block, if any, stays in its slot
    g_ghs.arrays[slot] = block;
    g_ghs.arrayBytes[slot] = bytes;
    int64_t diff = static_cast<int64_t>(reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(base));
    *index = diff / 4 + 1;
    *ok = 1;
}

void Ghs_FreeArray(const char* name, int32_t length)
{
    int32_t slot = FindSlot(name, length);
    if (slot < 0) return;
    std::free(g_ghs.arrays[slot]);
    g_ghs.arrays[slot] = nullptr;
    g_ghs.arrayBytes[slot] = 0;
}

void Ghs_MemoryWords(int32_t* words)
{
    int64_t m;
    if (g_ghs.elemsToAllocate != 0 && g_ghs.elemsToAllocate >= g_ghs.triangleCount) {
        m = g_ghs.elemsToAllocate;
    } else {
        int64_t n = static_cast<int64_t>(g_ghs.triangleCount) * (g_ghs.lowEstimate ? 10 : 25);
        int64_t g = (n / 10000 + 1) * 10000;
        if (g_ghs.growthRatio != 0.0f)
            g = static_cast<int64_t>(static_cast<double>(g) / (g_ghs.growthRatio * g_ghs.growthRatio));
        if (g < 50000) g = 50000;
        m = g * (static_cast<int64_t>(g_ghs.retry) + 1);
    }
    // Large element counts leave the 32-bit range: the plan is capped at the largest word count.
    int64_t total = GHS_FIXED_WORDS + GHS_WORDS_PER_TET * m;
    *words = total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
    if (g_ghs.memory) g_ghs.memory(words);
}

bool Ghs_GrowMemoryWords(int32_t* words)
{
    // A count the user gave is the plan; only the library's own estimate grows.
    if (g_ghs.elemsToAllocate != 0 || *words >= INT32_MAX) return false;
    const int32_t before = *words;
    const int64_t doubled = 2 * static_cast<int64_t>(*words);
    *words = doubled > INT32_MAX ? INT32_MAX : static_cast<int32_t>(doubled);
    if (g_ghs.memory) g_ghs.memory(words);
    return *words > before;
}

void Ghs_NodeCount(int32_t* count) { *count = g_ghs.nodeCount; }

int64_t Ghs_GetNodes(float* destination)
{
    int64_t bytes = static_cast<int64_t>(g_ghs.nodeCount) * 12;
    if (bytes > 0) std::memcpy(destination, g_ghs.xyz, static_cast<size_t>(bytes));
    return bytes;
}

void Ghs_TriangleCount(int32_t* count) { *count = g_ghs.triangleCount; }

void Ghs_GetTriangles(int32_t* destination, int32_t offset)
{
    for (int64_t i = 0; i < 3 * static_cast<int64_t>(g_ghs.triangleCount); ++i)
        destination[i] = g_ghs.triangles[i] + offset;
}

void Ghs_GrowthRatio(float* ratio) { *ratio = g_ghs.growthRatio; }

int32_t Ghs_NodeId(int32_t node)
{
    if (node < 1 || node > g_ghs.nodeCount || !g_ghs.nodeIds) return 0;
    return g_ghs.nodeIds[node - 1];
}

void Ghs_Progress(int32_t value)
{
    if (g_ghs.progress) g_ghs.progress(value);
}

void Ghs_StoreResults(int32_t nodes, int32_t tets, const float* xyz, const int32_t* tetNodes)
{
    if (g_ghs.results) g_ghs.results(g_ghs.nodeCount, nodes, tets, xyz, tetNodes, g_ghs.triangleCount, g_ghs.context);
}

void Ghs_PrintLine(int32_t always, const char* text, int32_t length)
{
    int32_t n = Ghs_TrimLength(text, length);
    if (!always && !g_ghs.detailed) return;
    // Copied into our own buffer: the engine's text is left as it was.
    if (n > GHS_LINE_MAX) n = GHS_LINE_MAX;
    if (n > 0) std::memcpy(g_ghs.lineBuffer, text, static_cast<size_t>(n));
    g_ghs.lineBuffer[n] = '\0';
    Print(std::strstr(g_ghs.lineBuffer, "...") ? TETMESH_LINE_HIGHLIGHT : TETMESH_LINE, g_ghs.lineBuffer);
}

int32_t Ghs_TrimLength(const char* text, int32_t length)
{
    if (!text) return 0;
    while (length > 0 && text[length - 1] == ' ') --length;
    return length > 0 ? length : 0;
}

void Ghs_SetResult(int32_t code) { g_ghs.result = code; }

void Ghs_ErrorExit(int32_t code)
{
    FreeAllArrays();
    g_ghs.running = 0;
    g_ghs.result = code;
    throw GhsExit{};
}

void Ghs_ErrorExitKeep(int32_t code) { Ghs_ErrorExit(code > g_ghs.result ? code : g_ghs.result); }

double Ghs_CpuSeconds()
{
    struct rusage use;
    if (getrusage(RUSAGE_SELF, &use) != 0) return 0.0;
    long long ticks = (static_cast<long long>(use.ru_utime.tv_sec) + use.ru_stime.tv_sec) * 1000 +
                      (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000;
    return static_cast<double>(ticks) * 0.001;
}

int32_t Ghs_LargestInt(const char*, int32_t) { return INT32_MAX; }
