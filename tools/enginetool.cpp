// enginetool: drives a solid engine library from the command line. It loads the library by its
// absolute path, binds all its entries (and checks each export name against the entry table),
// starts it with a callback that prints the records the engine reports, and runs one subcommand:
//   enginetool ENGINE block DX DY DZ [--report] [--save PART] [--brep OUT]
//       a block DX x DY x DZ at the origin, read into the engine from a part file and reported;
//       --save writes it back through the engine as a part file, --brep writes the boundary
//       representation section of that part (for outside meshers)
//   enginetool ENGINE cylinder R H [...] / sphere R [...]    the same for a cylinder or a sphere
//   enginetool ENGINE --load PART [--list]   reads a part file through the engine, lists its records
//   enginetool ENGINE --entries              lists the entry names and whether each is bound
//   enginetool ENGINE block DX DY DZ --model MODEL [--solids N]
//       a new model file holding N such blocks as solids of the engine (index 1 for a library
//       named acisengine, else 0), their points, curves and surfaces stored by the program's own
//       record callback and each body in its stream "ID.x_t" (or "ID.sat") of the model storage
//   enginetool ENGINE facet SHAPE DIMS... --stl OUT [--quality Q]
//       facets the shape through the engine (quality Q percent, 5 unless given) and writes its
//       triangles as an ASCII STL (for outside judges)
//   enginetool ENGINE --wrap F.brep [--report] [--save PART] [--brep OUT]
//       a kernel shape file (a solid, shell or face) as a body, then as for a block
//   enginetool ENGINE boolean union|subtract|intersect A B [--save PART]
//       the Boolean of two bodies, each a part file or a kernel shape file (.brep)
//   enginetool ENGINE fillet A R EDGE... [--save PART]
//       fillets of radius R on the edges of A numbered 1 up in the engine's edge list of A
//   enginetool ENGINE mid A T [--save PART]
//       the mid-sheets of A between the faces that lie opposite at a thickness up to T
// Bodies made by these and by the shapes print "volume V area A faces F edges E vertices N"; a
// Boolean's result in several lumps prints that line for each, then "lumps N"; --save then writes
// them all into the one part file.
// Records print as "point ID X Y Z", "curve ID P1 P2", "surface ID", "solid ID TITLE" and a closing
// line "points N curves N surfaces N solids N". Exit status 0 on success, 1 on failure, 2 on usage.
#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_strings.h"
#include "core/util/file_input.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "engines/common/solid_engine.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "tools/fixture/fixture.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

namespace {

struct ToolState {
    bool print = false;
    bool facets = false;                                                  // keep facet records (facet subcommand)
    std::map<int32_t, std::map<int32_t, SolidFacetVertexPayload>> nodes;  // by face set, then ID
    std::map<int32_t, std::map<int32_t, SolidFacetPayload>> facetRecords;
    int32_t nextId[64] = {};
    std::map<int32_t, int32_t> counts;  // kind -> records stored
    std::map<int32_t, int32_t> faceOf;  // surface ID -> face handle, for the engine's queries
    std::map<int32_t, int32_t> edgeOf;  // curve ID -> edge handle
    std::vector<int32_t> solids;        // body handles in the order their records were stored
};
ToolState g_tool;

// A kernel shape file is text, and a part file as large: a larger one than this is none.
constexpr int64_t ENGINETOOL_BREP_MAX = int64_t(1) << 30;

// An input the engine or the tool opens is a regular file: a FIFO or a device is refused before
// anything opens it (an open of a FIFO waits for a writer), a folder or a missing file with its reason.
bool CheckInput(const char* path)
{
    char why[64];
    int64_t size = 0;
    if (!File_CheckInput(path, why, sizeof why)) {
        std::fprintf(stderr, "enginetool: cannot read %s: %s\n", path, File_ReasonWords(why));
        return false;
    }
    if (File_Size(path, &size) > ENGINETOOL_BREP_MAX) {  // the engine reads a part whole
        std::fprintf(stderr, "enginetool: cannot read %s: it is larger than %lld MiB\n", path,
                     static_cast<long long>(ENGINETOOL_BREP_MAX >> 20));
        return false;
    }
    return true;
}

// A part file the engine writes goes to a temporary name beside path (the output rule of
// file_output.h) and replaces path only once written whole: write(name) writes it. A folder, FIFO
// or device in its place is refused.
template <class Write> bool SaveThroughTemp(const char* path, Write write)
{
    FileOutput out;
    char why[128] = "";
    const bool begun = FileOut_Begin(&out, path, FILEOUT_SEEKABLE, nullptr, why, sizeof why);
    if (begun && out.inPlace) {  // the engine stages its own writes beside the name: never a device's
        FileOut_Abandon(&out);
        File_CheckInput(path, why, sizeof why);
    }
    if (!begun || out.inPlace) {
        std::fprintf(stderr, "enginetool: cannot write %s: %s\n", path, File_ReasonWords(why));
        return false;
    }
    if (!write(static_cast<const char*>(out.written))) {
        FileOut_Abandon(&out);
        std::fprintf(stderr, "enginetool: cannot write %s\n", path);
        return false;
    }
    int32_t err = 0;
    if (!FileOut_Finish(&out, &err)) {
        std::fprintf(stderr, "enginetool: cannot write %s: %s\n", path, std::strerror(err));
        return false;
    }
    return true;
}

void PrintText(int32_t, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vfprintf(stderr, format, ap);
    va_end(ap);
    std::fputc('\n', stderr);
}
// An engine's message by its number: its text from the program's strings, formatted with the
// engine's values as the program prints it (line breaks joined), an error named as one.
void PrintMessage(int32_t flags, int32_t number, ...)
{
    char format[512] = "";
    Msg_LoadString(number, format, sizeof format);
    char text[1024] = "";
    if (format[0] == '\0') {
        std::snprintf(text, sizeof text, "message %d, which has no text", static_cast<int>(number));
    } else {
        va_list ap;
        va_start(ap, number);
        std::vsnprintf(text, sizeof text, format, ap);
        va_end(ap);
    }
    // "\n\r\n" parts a message into lines on screen; one line here.
    std::string line;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\r') continue;
        if (*c == '\n') {
            if (!line.empty() && line.back() != ' ') line += ' ';
            continue;
        }
        line += *c;
    }
    std::fprintf(stderr, "enginetool: %s%s\n", (flags & 0x40) != 0 ? "error: " : "", line.c_str());
}

bool Record(int32_t op, int32_t kind, int32_t handle, int32_t set, int32_t* id, void* data)
{
    if (g_tool.facets && op == SOLID_OP_DELETE && kind == SOLID_KIND_FACET) {
        g_tool.nodes.erase(*id);
        g_tool.facetRecords.erase(*id);
        return true;
    }
    if (g_tool.facets && op == SOLID_OP_STORE && kind == SOLID_KIND_FACET_VERTEX && data != nullptr) {
        g_tool.nodes[set][*id] = *static_cast<const SolidFacetVertexPayload*>(data);
        return true;
    }
    if (g_tool.facets && op == SOLID_OP_STORE && kind == SOLID_KIND_FACET && data != nullptr) {
        g_tool.facetRecords[set][*id] = *static_cast<const SolidFacetPayload*>(data);
        return true;
    }
    if (op == SOLID_OP_QUERY && kind == SOLID_KIND_SURFACE) {
        // The face handle of a surface ID (the mid-surface makers ask).
        const auto f = g_tool.faceOf.find(handle);
        if (f == g_tool.faceOf.end()) return false;
        *id = f->second;
        return true;
    }
    if (op != SOLID_OP_STORE || kind < 0 || kind >= 64) return op == SOLID_OP_QUERY && kind == SOLID_KIND_BATCH_OPEN;
    if (*id == SOLID_NEW_ID) *id = ++g_tool.nextId[kind];
    else if (*id > g_tool.nextId[kind]) g_tool.nextId[kind] = *id;
    if (kind == SOLID_KIND_SURFACE) g_tool.faceOf[*id] = handle;
    if (kind == SOLID_KIND_CURVE) g_tool.edgeOf[*id] = handle;
    if (kind == SOLID_KIND_SOLID) g_tool.solids.push_back(handle);
    ++g_tool.counts[kind];
    if (!g_tool.print) return true;
    switch (kind) {
    case SOLID_KIND_POINT: {
        const auto* p = static_cast<const SolidPointPayload*>(data);
        std::printf("point %d %.9g %.9g %.9g\n", *id, p->xyz[0], p->xyz[1], p->xyz[2]);
        break;
    }
    case SOLID_KIND_CURVE: {
        const auto* c = static_cast<const SolidCurvePayload*>(data);
        std::printf("curve %d %d %d\n", *id, c != nullptr ? c->points[0] : 0, c != nullptr ? c->points[1] : 0);
        break;
    }
    case SOLID_KIND_SURFACE: std::printf("surface %d\n", *id); break;
    case SOLID_KIND_SOLID:
        std::printf("solid %d %s\n", *id, data != nullptr ? static_cast<const char*>(data) : "");
        break;
    default: break;
    }
    return true;
}

struct Engine {
    LibHandle lib = nullptr;
    LibEntry entries[SOLID_ENTRY_COUNT] = {};
    template <class F> F Get(int32_t ordinal) const { return reinterpret_cast<F>(entries[ordinal - 1]); }
};

bool LoadEngine(const char* path, Engine* e, SolidRecordCallback record = Record, const void* header = nullptr)
{
    e->lib = Lib_Load(path);
    if (e->lib == nullptr) {
        std::fprintf(stderr, "enginetool: cannot load %s: %s\n", path, Lib_LastError());
        return false;
    }
    if (const int32_t missing = Lib_BindEntries(e->lib, e->entries, SOLID_ENTRY_COUNT)) {
        std::fprintf(stderr, "enginetool: entry %d missing\n", missing);
        return false;
    }
    for (int32_t k = 1; k <= SOLID_ENTRY_COUNT; ++k) {
        if (reinterpret_cast<LibEntry>(Lib_Symbol(e->lib, Solid_EntryName(k))) != e->entries[k - 1]) {
            std::fprintf(stderr, "enginetool: export %s is not entry %d\n", Solid_EntryName(k), k);
            return false;
        }
    }
    double version = 0;
    int32_t major = 0, minor = 0, point = 0;
    if (!e->Get<SolidVersionFn>(SOLID_ORD_VERSION)(&version, &major, &minor, &point) || version < 7.1 - 1e-9) {
        std::fprintf(stderr, "enginetool: engine version %.2f refused\n", version);
        return false;
    }
    static char stem[4096];
    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(stem, sizeof stem, "%s/enginetool%ld", tmp != nullptr && *tmp ? tmp : "/tmp",
                  static_cast<long>(getpid()));
    e->Get<SolidIOFn>(SOLID_ORD_IO)(PrintText, PrintMessage, record, header, stem);
    uint8_t rollback = 1;
    if (!e->Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 0)) {
        std::fprintf(stderr, "enginetool: the engine did not start\n");
        return false;
    }
    return true;
}

void Summary()
{
    std::printf("points %d curves %d surfaces %d solids %d\n", g_tool.counts[SOLID_KIND_POINT],
                g_tool.counts[SOLID_KIND_CURVE], g_tool.counts[SOLID_KIND_SURFACE], g_tool.counts[SOLID_KIND_SOLID]);
}

// Writes a primitive made in this program's own kernel session as a part file.
bool WritePrimitive(const std::string& shape, const std::vector<double>& d, const std::string& part)
{
    Occ_Start();
    OccFile_Start();
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int32_t body = 0, rc = OCC_FAILED;
    if (shape == "block" && d.size() == 3) rc = Occ_MakeBlock(origin, d.data(), &body);
    else if (shape == "cylinder" && d.size() == 2) rc = Occ_MakeCylinder(origin, axis, d[0], d[1], &body);
    else if (shape == "sphere" && d.size() == 1) rc = Occ_MakeSphere(origin, d[0], &body);
    std::string data;
    if (rc == OCC_OK) rc = Occ_WriteContainer(&body, 1, false, false, &data);
    if (rc == OCC_OK)
        rc = OccFile_WritePart(part.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TARKO_BODY_1;") == OCC_FILE_OK
                 ? OCC_OK
                 : OCC_FAILED;
    OccFile_Stop();
    Occ_End();
    return rc == OCC_OK;
}

bool WriteBrep(const char* part, const char* out)
{
    OccFile_Start();
    std::string data, brep;
    const bool ok =
        OccFile_ReadPart(part, &data) == OCC_FILE_OK && Occ_ContainerToBrep(data.data(), data.size(), &brep);
    OccFile_Stop();
    if (!ok) return false;
    char why[128] = "";
    if (FileOut_WriteAll(out, brep.data(), brep.size(), 0, why, sizeof why)) return true;
    std::fprintf(stderr, "enginetool: cannot write %s: %s\n", out, why);
    return false;
}

// A new model with `solids` blocks stored through the program's record callback, each body written
// into its stream of the model storage. Built beside the target and renamed over it when complete.
int WriteModel(const char* enginePath, const std::string& part, int32_t solids, const char* model)
{
    FileOutput out;
    char why[128] = "";
    const bool begun = FileOut_Begin(&out, model, FILEOUT_SEEKABLE, nullptr, why, sizeof why);
    if (begun && out.inPlace) {  // a model is a compound file, never a device
        FileOut_Abandon(&out);
        File_CheckInput(model, why, sizeof why);
    }
    if (!begun || out.inPlace) {
        std::fprintf(stderr, "enginetool: cannot write %s: %s\n", model, File_ReasonWords(why));
        return 1;
    }
    const std::string work = out.written;
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(work.c_str(), &settings)) {
        FileOut_Abandon(&out);
        return 1;
    }
    Db_SetTracking(true, false);
    Fixture_SetNewModelDefaults();
    // The solids belong to the engine the library is: the second engine's name says so.
    const char* slash = std::strrchr(enginePath, '/');
    const int32_t engineIndex = std::strstr(slash != nullptr ? slash : enginePath, "acisengine") != nullptr ? 1 : 0;
    Kernel_Select(engineIndex);
    Engine e;
    bool ok = LoadEngine(enginePath, &e, Kernel_RecordCallback, Db_Header());
    for (int32_t i = 0; ok && i < solids; ++i) {
        std::vector<int32_t> bodies(SOLID_MAX_LOADED_BODIES);
        int32_t count = 0;
        ok = ok && e.Get<SolidLoadModelFn>(SOLID_ORD_LOAD_MODEL)(part.c_str(), 0, 1.0, bodies.data(), &count) &&
             count == 1;
        if (!ok) std::fprintf(stderr, "enginetool: the block was not read\n");
        ok = ok && e.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(bodies[0], "block", 0);
        if (!ok) std::fprintf(stderr, "enginetool: the block's records were not stored\n");
        const int32_t solidId = Db_Header()->highestId[SOLID_KIND_SOLID];
        char stream[64];
        Kernel_BodyStreamName(solidId, engineIndex, stream, sizeof stream);
        ok = ok && e.Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY)(stream, bodies[0], 0.0, 0, 1, Db_ModelStorage());
        if (!ok) std::fprintf(stderr, "enginetool: the body stream %s was not written\n", stream);
    }
    if (e.lib != nullptr) e.Get<SolidEndFn>(SOLID_ORD_END)();
    if (!ModelDirect_Close(ok) || !ok) {
        FileOut_Abandon(&out);
        return 1;
    }
    int32_t err = 0;
    if (!FileOut_Finish(&out, &err)) return 1;
    std::printf("solids %d\n", solids);
    return 0;
}

int Usage();

// A kernel shape file written as a part file at part; false (with a line on stderr) when the file
// cannot be read or holds no body.
bool WrapBrep(const char* brep, const std::string& part)
{
    std::string text;
    char why[128] = "";
    if (!File_ReadInput(brep, ENGINETOOL_BREP_MAX, true, &text, why, sizeof why)) {
        std::fprintf(stderr, "enginetool: cannot read %s: %s\n", brep, File_ReasonWords(why));
        return false;
    }
    Occ_Start();
    OccFile_Start();
    std::string data;
    bool ok = Occ_BrepToContainer(text.data(), text.size(), &data) == OCC_OK;
    ok = ok && OccFile_WritePart(part.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TARKO_BODY_1;") == OCC_FILE_OK;
    OccFile_Stop();
    Occ_End();
    if (!ok) std::fprintf(stderr, "enginetool: %s is not a kernel shape file of one body\n", brep);
    return ok;
}

// The program IDs of one of the body's lists (faces, edges or vertices), in the engine's order.
std::vector<int32_t> List(const Engine& e, int32_t ordinal, int32_t body)
{
    typedef bool (*ListFn)(int32_t entity, int32_t * count, int32_t * *ids);
    int32_t count = 0, *ids = nullptr;
    std::vector<int32_t> out;
    if (e.Get<ListFn>(ordinal)(body, &count, &ids) && ids != nullptr) out.assign(ids, ids + std::max(count, 0));
    if (ids != nullptr) e.Get<SolidFreeFn>(SOLID_ORD_FREE)(ids);
    return out;
}

// The line outside judges read: volume, area and the counts of faces, edges and vertices.
bool PrintMeasures(const Engine& e, int32_t body)
{
    typedef bool (*MassFn)(int32_t, double*, double[3], double[9], double*);
    double volume = 0, cog[3], inertia[9], area = 0;
    if (!e.Get<MassFn>(SOLID_ORD_MASS_PROP)(body, &volume, cog, inertia, &area)) {
        std::fprintf(stderr, "enginetool: no mass properties\n");
        return false;
    }
    std::printf("volume %.12g area %.12g faces %zu edges %zu vertices %zu\n", volume, area,
                List(e, SOLID_ORD_GET_FACE_LIST, body).size(), List(e, SOLID_ORD_GET_CURVE_LIST, body).size(),
                List(e, SOLID_ORD_GET_POINT_LIST, body).size());
    return true;
}

// A body of the engine from a part file, saved through the engine.
int32_t LoadInput(const Engine& e, const std::string& part)
{
    std::vector<int32_t> bodies(SOLID_MAX_LOADED_BODIES);
    int32_t count = 0;
    const bool ok =
        e.Get<SolidLoadModelFn>(SOLID_ORD_LOAD_MODEL)(part.c_str(), 0, 1.0, bodies.data(), &count) && count == 1;
    if (!ok || !e.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(bodies[0], "input", 0)) {
        std::fprintf(stderr, "enginetool: %s was not read as one body\n", part.c_str());
        return 0;
    }
    return bodies[0];
}

// boolean, fillet and mid: argv[3...] after the subcommand; the result printed and saved on ask.
int Operate(const char* enginePath, const std::string& cmd, int argc, char** argv)
{
    std::vector<std::string> args;
    const char* save = nullptr;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) save = argv[++i];
        else args.push_back(argv[i]);
    }
    static const std::map<std::string, int32_t> OPS = {{"union", 1}, {"subtract", 2}, {"intersect", 3}};
    if ((cmd == "boolean" && (args.size() != 3 || OPS.count(args[0]) == 0)) || (cmd == "fillet" && args.size() < 3) ||
        (cmd == "mid" && args.size() != 2))
        return Usage();
    // Kernel shape files become part files first: wrapping starts and ends the tool's own kernel
    // session, which must be over before the engine starts.
    std::vector<std::string> inputs = {cmd == "boolean" ? args[1] : args[0]};
    if (cmd == "boolean") inputs.push_back(args[2]);
    for (const std::string& in : inputs)
        if (!CheckInput(in.c_str())) return 1;
    std::vector<std::string> made;
    bool ok = true;
    for (std::string& in : inputs) {
        if (in.size() <= 5 || in.compare(in.size() - 5, 5, ".brep") != 0) continue;
        const char* tmp = std::getenv("TMPDIR");
        const std::string part = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/enginetool" +
                                 std::to_string(getpid()) + "_" + std::to_string(made.size()) + ".x_t";
        ok = ok && WrapBrep(in.c_str(), part);
        made.push_back(part);
        in = part;
    }
    Engine e;
    ok = ok && LoadEngine(enginePath, &e);
    int32_t body = ok ? LoadInput(e, inputs[0]) : 0;
    ok = false;
    // A Boolean whose result falls apart keeps the first lump in the body and stores the others
    // as bodies of their own: every one of them is printed.
    std::vector<int32_t> lumps;
    if (body != 0 && cmd == "boolean") {
        const int32_t tool = LoadInput(e, inputs[1]);
        typedef bool (*BooleanFn)(int32_t, int32_t, int32_t);
        const size_t before = g_tool.solids.size();
        ok = tool != 0 && e.Get<BooleanFn>(SOLID_ORD_BOOLEAN)(body, tool, OPS.at(args[0]));
        for (size_t k = before; ok && k < g_tool.solids.size(); ++k)
            if (g_tool.solids[k] != body && g_tool.solids[k] != tool &&
                std::find(lumps.begin(), lumps.end(), g_tool.solids[k]) == lumps.end())
                lumps.push_back(g_tool.solids[k]);
        if (!ok && tool != 0) std::fprintf(stderr, "enginetool: the %s failed\n", args[0].c_str());
    } else if (body != 0 && cmd == "fillet") {
        const double radius = std::atof(args[1].c_str());
        const std::vector<int32_t> all = List(e, SOLID_ORD_GET_CURVE_LIST, body);
        std::vector<int32_t> edges;
        for (size_t k = 2; k < args.size(); ++k) {
            const int n = std::atoi(args[k].c_str());
            if (n < 1 || static_cast<size_t>(n) > all.size()) {
                std::fprintf(stderr, "enginetool: no edge %s (the body has %zu)\n", args[k].c_str(), all.size());
                for (const std::string& part : made) std::remove(part.c_str());
                e.Get<SolidEndFn>(SOLID_ORD_END)();
                return 2;
            }
            edges.push_back(g_tool.edgeOf[all[static_cast<size_t>(n - 1)]]);
        }
        // The edge list goes to the engine in a block of its own heap.
        typedef bool (*BlendFn)(const int32_t*, int32_t, double, uint8_t);
        void* block = nullptr;
        ok = radius > 0 &&
             e.Get<SolidAllocFn>(SOLID_ORD_ALLOC)(static_cast<int32_t>(edges.size() * sizeof(int32_t)), &block) &&
             block != nullptr;
        if (ok) {
            std::copy(edges.begin(), edges.end(), static_cast<int32_t*>(block));
            ok = e.Get<BlendFn>(SOLID_ORD_BLEND_EDGES)(static_cast<int32_t*>(block), static_cast<int32_t>(edges.size()),
                                                       radius, 0);
        }
        if (block != nullptr) e.Get<SolidFreeFn>(SOLID_ORD_FREE)(block);
        if (!ok) std::fprintf(stderr, "enginetool: the fillet failed\n");
    } else if (body != 0 && cmd == "mid") {
        const double thickness = std::atof(args[1].c_str());
        const int32_t before = g_tool.counts[SOLID_KIND_SOLID];
        int32_t made = 0;
        for (int32_t faceId : List(e, SOLID_ORD_GET_FACE_LIST, body)) {
            const int32_t face = g_tool.faceOf[faceId];
            // The face across the thickness, by its surface ID; each pair once, from the lower handle.
            const int32_t across = e.Get<SolidFindOppositeFaceFn>(SOLID_ORD_FIND_OPPOSITE_FACE)(face, thickness);
            const auto other = g_tool.faceOf.find(across);
            if (across > 0 && other != g_tool.faceOf.end() && face < other->second &&
                e.Get<SolidCreateMidFaceFn>(SOLID_ORD_CREATE_MID_FACE)(face, other->second, 1))
                ++made;
        }
        std::printf("mid-sheets %d (bodies stored %d)\n", made, g_tool.counts[SOLID_KIND_SOLID] - before);
        ok = made > 0;
        if (!ok) std::fprintf(stderr, "enginetool: no opposite faces within %g\n", thickness);
    }
    if (ok) ok = e.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, cmd.c_str(), 0) && PrintMeasures(e, body);
    for (const int32_t lump : lumps) ok = ok && PrintMeasures(e, lump);
    if (ok && !lumps.empty()) std::printf("lumps %zu\n", lumps.size() + 1);
    if (ok && save != nullptr) {
        // Every lump of the result: one body as it stands, several as one part file of them all.
        std::vector<int32_t> all = {body};
        all.insert(all.end(), lumps.begin(), lumps.end());
        ok = SaveThroughTemp(save, [&](const char* to) {
            return all.size() == 1 ? e.Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY)(to, body, 0.0, 0, 0, nullptr)
                                   : e.Get<SolidCloseAssemblyFn>(SOLID_ORD_CLOSE_ASSEMBLY)(
                                         to, all.data(), static_cast<int32_t>(all.size()), 0.0);
        });
    }
    if (ok) Summary();
    for (const std::string& part : made) std::remove(part.c_str());
    if (e.lib != nullptr) e.Get<SolidEndFn>(SOLID_ORD_END)();
    return ok ? 0 : 1;
}

// The triangles kept from the facet records as an ASCII STL.
bool WriteStl(const char* path)
{
    FileOutput out;
    char why[128] = "";
    if (!FileOut_Begin(&out, path, FILEOUT_STREAM, nullptr, why, sizeof why)) {
        std::fprintf(stderr, "enginetool: cannot write %s: %s\n", path, File_ReasonWords(why));
        return false;
    }
    FILE* f = out.stream;
    std::fprintf(f, "solid facets\n");
    for (const auto& [set, facets] : g_tool.facetRecords) {
        const auto& nodes = g_tool.nodes[set];
        for (const auto& [id, t] : facets) {
            if (id == 1 || t.vertex[2] == 0) continue;  // the set's head and polylines
            double p[3][3];
            for (int32_t k = 0; k < 3; ++k) {
                const auto n = nodes.find(t.vertex[k]);
                if (n == nodes.end()) {
                    FileOut_Abandon(&out);
                    return false;
                }
                for (int32_t c = 0; c < 3; ++c) p[k][c] = n->second.xyz[c];
            }
            // The facet's normal by its vertex order (counter-clockwise seen from outside); a
            // facet without area has none and gives 0 0 0.
            const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
            const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
            double nrm[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const double len = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
            for (double& c : nrm) c = len > 0 ? c / len : 0.0;
            std::fprintf(f, " facet normal %.9g %.9g %.9g\n  outer loop\n", nrm[0], nrm[1], nrm[2]);
            for (int32_t k = 0; k < 3; ++k) std::fprintf(f, "   vertex %.12g %.12g %.12g\n", p[k][0], p[k][1], p[k][2]);
            std::fprintf(f, "  endloop\n endfacet\n");
        }
    }
    std::fprintf(f, "endsolid facets\n");
    int32_t err = 0;
    if (FileOut_Finish(&out, &err)) return true;
    std::fprintf(stderr, "enginetool: cannot write %s: %s\n", path, std::strerror(err));
    return false;
}

int Usage()
{
    std::fprintf(stderr, "usage: enginetool ENGINE block DX DY DZ | cylinder R H | sphere R [--report] [--save PART] "
                         "[--brep OUT]\n       enginetool ENGINE facet SHAPE DIMS... --stl OUT [--quality Q]\n"
                         "       enginetool ENGINE --load PART [--list]\n       enginetool ENGINE --entries\n"
                         "       enginetool ENGINE --wrap F.brep [--report] [--save PART] [--brep OUT]\n"
                         "       enginetool ENGINE boolean union|subtract|intersect A B [--save PART]\n"
                         "       enginetool ENGINE fillet A R EDGE... [--save PART]\n"
                         "       enginetool ENGINE mid A T [--save PART]\n");
    return 2;
}

}  // namespace

static int ProgramMain(int argc, char** argv)
{
    if (argc < 3) return Usage();
    Engine e;
    const std::string cmd = argv[2];
    if (cmd == "--entries") {
        if (!LoadEngine(argv[1], &e)) return 1;
        for (int32_t k = 1; k <= SOLID_ENTRY_COUNT; ++k) std::printf("%d %s\n", k, Solid_EntryName(k));
        e.Get<SolidEndFn>(SOLID_ORD_END)();
        return 0;
    }
    if (cmd == "--load") {
        if (argc < 4) return Usage();
        g_tool.print = argc > 4 && std::strcmp(argv[4], "--list") == 0;
        if (!CheckInput(argv[3]) || !LoadEngine(argv[1], &e)) return 1;
        int32_t body = 0;
        const bool ok = e.Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(argv[3], &body, 0, nullptr);
        if (ok) Summary();
        e.Get<SolidEndFn>(SOLID_ORD_END)();
        return ok ? 0 : 1;
    }
    if (cmd == "boolean" || cmd == "fillet" || cmd == "mid") return Operate(argv[1], cmd, argc, argv);
    const bool facet = cmd == "facet";
    const bool wrap = cmd == "--wrap";
    const int first = facet || wrap ? 4 : 3;  // the shape's first dimension (a wrapped file has none)
    const std::string shape = facet ? (argc > 3 ? argv[3] : "") : wrap ? "body" : cmd;
    if (shape != "block" && shape != "cylinder" && shape != "sphere" && !(wrap && argc > 3)) return Usage();
    const size_t dims = wrap ? 0 : shape == "block" ? 3 : shape == "cylinder" ? 2 : 1;
    if (static_cast<size_t>(argc) < first + dims) return Usage();
    std::vector<double> d;
    for (size_t i = 0; i < dims; ++i) d.push_back(std::atof(argv[first + i]));
    const char* save = nullptr;
    const char* brep = nullptr;
    const char* model = nullptr;
    const char* stl = nullptr;
    double quality = 5.0;
    int32_t solids = 1;
    for (int i = first + static_cast<int>(dims); i < argc; ++i) {
        if (std::strcmp(argv[i], "--report") == 0) g_tool.print = true;
        else if (facet && std::strcmp(argv[i], "--stl") == 0 && i + 1 < argc) stl = argv[++i];
        else if (facet && std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc) quality = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) save = argv[++i];
        else if (std::strcmp(argv[i], "--brep") == 0 && i + 1 < argc) brep = argv[++i];
        else if (std::strcmp(argv[i], "--model") == 0 && i + 1 < argc) model = argv[++i];
        else if (std::strcmp(argv[i], "--solids") == 0 && i + 1 < argc) solids = std::atoi(argv[++i]);
        else return Usage();
    }
    if (facet != (stl != nullptr)) return Usage();
    g_tool.facets = facet;
    const char* tmp = std::getenv("TMPDIR");
    const std::string part =
        std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/enginetool" + std::to_string(getpid()) + ".x_t";
    if (wrap ? !WrapBrep(argv[3], part) : !WritePrimitive(shape, d, part)) {
        std::fprintf(stderr, "enginetool: cannot make the %s\n", shape.c_str());
        return 1;
    }
    if (model != nullptr) {
        const int rc = solids >= 1 ? WriteModel(argv[1], part, solids, model) : 2;
        std::remove(part.c_str());
        if (rc == 1) std::fprintf(stderr, "enginetool: cannot write the model %s\n", model);
        return rc;
    }
    if (!LoadEngine(argv[1], &e)) return 1;
    std::vector<int32_t> bodies(SOLID_MAX_LOADED_BODIES);
    int32_t count = 0;
    bool ok = e.Get<SolidLoadModelFn>(SOLID_ORD_LOAD_MODEL)(part.c_str(), 0, 1.0, bodies.data(), &count) && count == 1;
    std::remove(part.c_str());
    if (ok) ok = e.Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(bodies[0], shape.c_str(), 0);
    if (ok && !e.Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(bodies[0])) {
        std::fprintf(stderr, "enginetool: the body fails its check\n");
        ok = false;
    }
    if (ok && save != nullptr)
        ok = SaveThroughTemp(save, [&](const char* to) {
            return e.Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY)(to, bodies[0], 0.0, 0, 0, nullptr);
        });
    if (ok && brep != nullptr) {
        if (save == nullptr) {
            std::fprintf(stderr, "enginetool: --brep needs --save\n");
            ok = false;
        } else {
            ok = WriteBrep(save, brep);
        }
    }
    if (ok && stl != nullptr) {
        // Hatch counts of none: the first engine reads two bytes, the second two 32-bit counts.
        const int32_t noHatch[2] = {0, 0};
        ok = e.Get<bool (*)(int32_t, double, const void*)>(SOLID_ORD_FACET_BODY)(bodies[0], quality, noHatch) &&
             WriteStl(stl);
        if (!ok) std::fprintf(stderr, "enginetool: cannot facet the %s into %s\n", shape.c_str(), stl);
    }
    if (ok && wrap) ok = PrintMeasures(e, bodies[0]);
    if (ok) Summary();
    e.Get<SolidEndFn>(SOLID_ORD_END)();
    return ok ? 0 : 1;
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
