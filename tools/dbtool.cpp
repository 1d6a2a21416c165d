// dbtool: looks inside a model file and makes test models.
//   dbtool create M              a new empty model file
//   dbtool fill M nodes N        append N nodes after the highest node ID, then save
//   dbtool fill M elements N     append N four-node plates (plot-only without a plate property), then save
//   dbtool dump M                header fields, records per entity type, directory statistics
//   dbtool save M                open M through its scratch copy, change one record, save it back
//   dbtool load M FILE           a new model M filled from the fixture text FILE (tools/fixture_format.md)
//   dbtool dump M --entities     the entities of M in the fixture text form, on standard output
//   dbtool dump M --solids       the solids (ID, engine, layer, title) and every solid face with its
//                                layer, facet vertices and facets, one record a line
//   dbtool check M               recounts every reference counter without writing; one line per
//                                wrong counter, missing record and scratch list left, and per solid
//                                whose mesh falls into parts sharing no node; exit 1 if any
//   dbtool dump M --functions    every function (ID, type, title) and its points (key, x, y)
//   dbtool output M [--values] [--view V]
//                                the output store: sets, vectors (ID, kind, type, min, max, title),
//                                with --values every value, with --view the display tables of view V
//                                and the summaries of the vectors it last drew
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/db/db.h"
#include "core/db/db_internal.h"
#include "core/db/model_direct.h"
#include "core/db/model_file.h"
#include "core/settings.h"
#include "core/util/file_input.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/update/mesh_split_check.h"
#include "editing/update/update_check.h"
#include "entities/elements/elem_store.h"
#include "core/records/output_record.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "tools/fixture/fixture.h"
#include "tools/fixture/output_dump.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/sys_file.h"
#include "tools/fixture/view_tables_dump.h"
#include "core/msg/message_output.h"

namespace {

int Usage()
{
    fprintf(stderr, "usage: dbtool create MODEL\n"
                    "       dbtool fill MODEL nodes|elements COUNT\n"
                    "       dbtool dump MODEL [--entities|--solids]\n"
                    "       dbtool save MODEL\n"
                    "       dbtool load MODEL FIXTURE\n"
                    "       dbtool check MODEL\n"
                    "       dbtool output MODEL [--values] [--view ID]\n");
    return 2;
}

bool ParseCount(const char* text, int32_t* out)
{
    char* end = nullptr;
    errno = 0;
    long long v = strtoll(text, &end, 10);
    if (errno || !end || *end || v < 0 || v > ID_MAX) return false;
    *out = (int32_t)v;
    return true;
}

bool OpenModel(const char* given)
{
    // A model named without its extension, or with it in another case, is found as the program
    // finds it: "rod" opens rod.mod (or rod.MOD).
    char found[FILE_MAX_PATH];
    const char* path = Model_FindNamed(given, found);
    DbCacheSettings settings;
    if (!ModelDirect_Open(path, &settings)) {
        fprintf(stderr, "dbtool: cannot open model %s\n", path);
        return false;
    }
    Db_SetTracking(true, false);  // statistics kept, no change log: no views read it here
    return true;
}

// Where a new model may be made: a free name, an empty file or a model; a file that is something
// else (a folder, a device, a FIFO, a file of other content) is refused, never replaced.
bool CanReplaceWithModel(const char* path)
{
    const int32_t kind = Sys_PathKind(path);
    if (kind == SYS_KIND_ABSENT) return true;
    const char* why = kind == SYS_KIND_FOLDER ? "is a folder"
                      : kind == SYS_KIND_FIFO ? "is a FIFO, not a file"
                      : kind == SYS_KIND_DEVICE ? "is a device, not a file"
                      : kind == SYS_KIND_REGULAR ? nullptr
                                                 : "is not a file";
    if (why == nullptr) {
        int64_t size = 0;
        if (File_Size(path, &size) >= 0 && size == 0) return true;
        // A model is a compound file: its signature is read without taking the file (another
        // session may hold it open).
        static const unsigned char SIGNATURE[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        unsigned char head[8] = {};
        FILE* f = fopen(path, "rbe");
        const bool compound = f && fread(head, 1, sizeof head, f) == sizeof head && memcmp(head, SIGNATURE, 8) == 0;
        if (f) fclose(f);
        if (compound) return true;
        why = "is not a model";
    }
    fprintf(stderr, "dbtool: %s %s: it is not replaced\n", path, why);
    return false;
}

// A new model under a temporary name beside path (the output rule of file_output.h); made(written)
// fills and saves it, and only a whole model replaces path.
template <class Make> int MakeModelAt(const char* path, Make made)
{
    if (!CanReplaceWithModel(path)) return 1;
    FileOutput out;
    char why[128] = "";
    if (!FileOut_Begin(&out, path, FILEOUT_SEEKABLE, nullptr, why, sizeof why)) {
        fprintf(stderr, "dbtool: cannot create model %s: %s\n", path, File_ReasonWords(why));
        return 1;
    }
    const int rc = made(out.written);
    if (rc != 0) {
        FileOut_Abandon(&out);
        return rc;
    }
    int32_t err = 0;
    if (!FileOut_Finish(&out, &err)) {
        fprintf(stderr, "dbtool: saving %s failed: %s\n", path, strerror(err));
        return 1;
    }
    return 0;
}

int Create(const char* path)
{
    return MakeModelAt(path, [&](const char* work) {
        DbCacheSettings settings;
        if (!ModelDirect_Create(work, &settings) || !ModelDirect_Close(true)) {
            fprintf(stderr, "dbtool: cannot create model %s\n", path);
            return 1;
        }
        return 0;
    });
}

int Fill(const char* path, const char* kind, int32_t count)
{
    const bool nodes = strcmp(kind, "nodes") == 0;
    if (!nodes && strcmp(kind, "elements") != 0) return Usage();
    if (!OpenModel(path)) return 1;
    const int32_t type = nodes ? DBT_NODE : DBT_ELEMENT;
    int32_t highest = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    if (highest < ID_MIN) highest = 0;
    if ((int64_t)highest + count > ID_MAX) {
        fprintf(stderr, "dbtool: %d more records would pass the highest ID\n", count);
        ModelDirect_Close(false);
        return 1;
    }
    // Elements use the nodes that exist (the first ones, in a strip of quadrilaterals): plates of
    // the model's first plate property, or plot-only elements when it has none.
    std::vector<int32_t> nodeIds;
    if (!nodes)
        for (int32_t id : Db_Ids(DBT_NODE)) nodeIds.push_back(id);
    const int32_t nodeCount = static_cast<int32_t>(nodeIds.size());
    if (!nodes && nodeCount < 4) {
        fprintf(stderr, "dbtool: %s has %d nodes: a four-node element needs four\n", path, nodeCount);
        ModelDirect_Close(false);
        return 1;
    }
    int32_t property = 0;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        int32_t at = id;
        if (Db_Read(at, &p) && p.propType == ELEM_PLATE) {
            property = id;
            break;
        }
    }
    const ModelHeader* h = Db_Header();
    for (int32_t i = 1; i <= count; i++) {
        int32_t id = highest + i;
        bool ok;
        if (nodes) {
            NodeRecord n;
            memset(&n, 0, sizeof n);
            n.outCsys = h->nodeOutputCsys;
            n.defCsys = h->activeId[DBT_CSYS];
            n.x = (double)(id % 1000);
            n.y = (double)((id / 1000) % 1000);
            n.z = (double)(id / 1000000);
            n.layer = 1;
            n.color = h->defaultColor[DBT_NODE];
            ok = Db_WriteBytes(type, id, &n, 0);
        } else {
            ElementRecord e;
            memset(&e, 0, sizeof e);
            e.property = property;
            e.elemType = property != 0 ? ELEM_PLATE : ELEM_PLOT_PLANAR;  // a plot-only one names no property
            e.topology = TOPO_QUAD4;
            const int32_t base = (id - 1) % (nodeCount - 3);
            for (int32_t k = 0; k < 4; k++) e.node[k] = nodeIds[static_cast<size_t>(base + k)];
            e.layer = 1;
            e.color = h->defaultColor[DBT_ELEMENT];
            // Through the element store, which raises the counters of its nodes and property.
            ok = Elem_Store(id, &e, false, false);
        }
        if (!ok) {
            fprintf(stderr, "dbtool: writing record %d failed\n", id);
            ModelDirect_Close(false);
            return 1;
        }
    }
    if (!ModelDirect_Close(true)) {
        fprintf(stderr, "dbtool: saving %s failed\n", path);
        return 1;
    }
    return 0;
}

int Dump(const char* path)
{
    if (!OpenModel(path)) return 1;
    const ModelHeader* h = Db_Header();
    time_t saved = (time_t)h->saveTime;
    char when[64];
    struct tm tmv;
    strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", gmtime_r(&saved, &tmv));
    char title[sizeof h->title + 1];
    memcpy(title, h->title, sizeof h->title);
    title[sizeof h->title] = 0;
    printf("model %s\n", path);
    printf("version %g\n", h->version);
    printf("title \"%s\"\n", title);
    printf("saved %s\n", when);
    printf("journal stamp %d\n", h->journalStamp);
    printf("crash saved %d\n", h->crashSaved);
    for (int32_t t = 0; t < DBT_TABLE_SIZE; t++) {
        if (g_db.types[t].setCursor == 0) continue;
        int64_t records = 0;
        int32_t sets = 0;
        for (int32_t s = Db_NextSet(0, t, DB_SEEK_AT_OR_AFTER, 1); s <= ID_MAX; s = Db_NextSet(0, t, DB_SEEK_NEXT, s)) {
            sets++;
            for (int32_t id = Db_NextId(0, t, DB_SEEK_AT_OR_AFTER, s, 1, 1); id <= ID_MAX;
                 id = Db_NextId(0, t, DB_SEEK_NEXT, s, id, 1))
                records++;
        }
        printf("type %d: %" PRId64 " records", t, records);
        if (sets > 1) printf(" in %d sets", sets);
        if (t < MODEL_HEADER_TYPES && records > 0 && Db_NextSet(0, t, DB_SEEK_AT_OR_AFTER, 1) == SET_MAIN)
            printf(" (main set: IDs %d to %d, next free %d)", h->lowestId[t], h->highestId[t], h->nextFreeId[t]);
        printf("\n");
    }
    int32_t freePages = 0, freeSets = 0;
    for (int32_t p = h->freePageHead; p != -1 && freePages <= g_db.pageCount; p = g_db.pageNodes[p].next) freePages++;
    for (int32_t s = h->freeSetHead; s != -1 && freeSets <= g_db.setCount; s = g_db.setNodes[s].next) freeSets++;
    printf("set nodes %d (%d free)\n", g_db.setCount - 1, freeSets);
    printf("page nodes %d (%d free)\n", g_db.pageCount, freePages);
    printf("data stream %" PRId64 " bytes\n", Db_DataSize());
    ModelDirect_Close(false);
    return 0;
}

// The largest fixture text read: fixtures are small text files; a larger file is none.
constexpr int64_t DBTOOL_FIXTURE_MAX = int64_t(256) << 20;

// The model is built under a temporary name beside MODEL and renamed over it only once it is
// complete and saved, so a refused fixture leaves no model file behind (and an existing MODEL untouched).
int Load(const char* path, const char* fixture)
{
    // Only a regular file is read (a FIFO or a device is refused unopened), and text holds no NUL
    // byte: a binary or zero-filled file is refused at its first block.
    std::string text;
    char why[128] = "";
    if (!File_ReadInput(fixture, DBTOOL_FIXTURE_MAX, true, &text, why, sizeof why)) {
        const bool file = File_CheckInput(fixture, nullptr, 0);
        fprintf(stderr, "dbtool: cannot read %s: %s%s\n", fixture, file ? "it is not fixture text: " : "",
                File_ReasonWords(why));
        return 2;
    }
    return MakeModelAt(path, [&](const char* work) {
        DbCacheSettings settings;
        if (!ModelDirect_Create(work, &settings)) {
            fprintf(stderr, "dbtool: cannot create model %s\n", work);
            return 1;
        }
        Db_SetTracking(true, false);
        Fixture_SetNewModelDefaults();
        FixtureError error;
        if (!Fixture_Load(text.data(), text.size(), &error)) {
            ModelDirect_Close(false);
            fprintf(stderr, "%s:%d: %s\n", fixture, error.line, error.reason);
            return 2;
        }
        if (!ModelDirect_Close(true)) {
            fprintf(stderr, "dbtool: saving %s failed\n", path);
            return 1;
        }
        return 0;
    });
}

int DumpFunctions(const char* path)
{
    if (!OpenModel(path)) return 1;
    for (int32_t id : Db_Ids(DBT_FUNCTION)) {
        FunctionRecord f{};
        int32_t at = id;
        if (!Db_Read(at, &f)) continue;
        printf("function %d %d \"%.*s\"\n", id, f.funcType, static_cast<int>(strnlen(f.title, sizeof f.title)),
               f.title);
        for (int32_t key : Db_Ids(DBT_FUNCTION_POINT, id)) {
            FunctionPointRecord p{};
            int32_t pid = key;
            if (Db_Read(pid, &p, id)) printf("point %d %d %.9g %.9g\n", id, key, p.x, p.y);
        }
    }
    ModelDirect_Close(false);
    return 0;
}

int DumpEntities(const char* path)
{
    if (!OpenModel(path)) return 1;
    std::string text;
    const bool complete = Fixture_Dump(&text);
    ModelDirect_Close(false);
    fwrite(text.data(), 1, text.size(), stdout);
    if (!complete) {
        fprintf(stderr, "dbtool: some entities of %s cannot be written as fixture text\n", path);
        return 1;
    }
    return 0;
}

// The solids and the facets of their faces, for outside judges of their shape.
int DumpSolids(const char* path)
{
    if (!OpenModel(path)) return 1;
    auto each = [](int32_t type, int32_t set, auto visit) {
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1); id >= 1 && id <= 99999999;
             id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1))
            visit(id);
    };
    each(DBT_SOLID, 1, [](int32_t id) {
        SolidRecord r{};
        int32_t at = id;
        if (Db_Read(at, &r, 1))
            printf("solid %d engine %d layer %d title \"%.25s\"\n", id, r.engineIndex, r.layer, r.title);
    });
    each(DBT_SURFACE, 1, [&](int32_t id) {
        SurfaceRecord r{};
        int32_t at = id;
        if (!Db_Read(at, &r, 1) || r.kind != SURF_SOLID_FACE) return;
        printf("face %d layer %d\n", id, r.layer);
        each(42, id, [&](int32_t v) {
            double p[6] = {};
            int32_t a = v;
            if (Db_ReadBytes(42, a, p, 0, id)) printf("vertex %d %d %.17g %.17g %.17g\n", id, v, p[0], p[1], p[2]);
        });
        each(43, id, [&](int32_t f) {
            int32_t t[4] = {};
            int32_t a = f;
            if (Db_ReadBytes(43, a, t, 0, id)) printf("facet %d %d %d %d %d\n", id, f, t[0], t[1], t[2]);
        });
    });
    ModelDirect_Close(false);
    return 0;
}

// Works as the program does: a scratch copy is opened, one record changed (the X coordinate of the
// lowest node, or a new node 1 in a model without nodes) and the model saved over its file.
int Save(const char* path)
{
    Core_ResetSettings();
    CoreSettings& pref = Core_Settings();
    pref.UseScratchFile = true;
    pref.KillScratchFile = true;
    Model_SetTitle(path, false);
    if (!Model_Open()) {
        fprintf(stderr, "dbtool: cannot open model %s\n", path);
        return 1;
    }
    Db_SetTracking(true, false);
    int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    NodeRecord n;
    memset(&n, 0, sizeof n);
    if (id > ID_MAX) id = 1;
    else if (!Db_Read(id, &n)) id = 1;
    n.x += 1.0;
    bool ok = Db_Write(id, &n) && Model_Save(false);
    Model_CloseFile(false);
    if (!ok) {
        fprintf(stderr, "dbtool: saving %s failed\n", path);
        return 1;
    }
    return 0;
}

int Check(const char* path)
{
    // A file cut short is named as such, before an open reads zeros for what it lacks.
    char file[4096];
    if (std::snprintf(file, sizeof file, "%s", path) < static_cast<int>(sizeof file)) {
        if (access(file, F_OK) != 0) {
            File_DefaultExtension(file, "*.mod");
            File_ResolveExtensionCase(file);
        }
        if (Sys_PathKind(file) == SYS_KIND_REGULAR && Cfb_CheckLength(file) == CFB_E_CORRUPT) {
            fprintf(stderr, "dbtool: cannot open model %s: %s\n", file, Cfb_ResultText(CFB_E_CORRUPT));
            return 2;
        }
    }
    if (!OpenModel(path)) return 2;
    // Only looked at: nothing of what the open mended in memory goes back to the file.
    Cfb_LeaveUnwritten(Db_RootStorage());
    std::vector<std::string> problems, notes;
    // Elements naming a property the model lacks are no damage (the open says so in a note).
    bool clean = Model_CheckConsistency(&problems, &notes);
    // A solid meshed twice over, or meshed in parts that do not connect, breaks no counter.
    if (Model_FindSplitSolidMeshes(&problems) > 0) clean = false;
    ModelDirect_Close(false);
    for (const std::string& line : notes) printf("note: %s\n", line.c_str());
    for (const std::string& line : problems) printf("%s\n", line.c_str());
    // Damage found is an error of the run, as everywhere: status 2.
    return clean ? 0 : 2;
}

}  // namespace

// One line per set, vector and (on request) value; the display tables of one view on request.
int Output(const char* path, bool values, int32_t viewId)
{
    if (!OpenModel(path)) return 1;
    OutputDump_Print(values);
    if (viewId > 0) {
        const struct {
            int32_t type;
            const char* name;
            int32_t floats;
        } tables[] = {{DBT_POST_DEFORM, "deform", 4},
                      {DBT_POST_CONTOUR, "contour", 1},
                      {DBT_POST_CORNER, "corner", 10},
                      {DBT_POST_BEAM, "beam", 2},
                      {DBT_POST_CONTOUR_VECTOR, "vector", 12}};
        for (const auto& t : tables) {
            for (int32_t id : Db_Ids(t.type, viewId)) {
                float f[12] = {};
                int32_t at = id;
                if (!Db_ReadBytes(t.type, at, f, t.floats * 4, viewId)) continue;
                printf("%s %" PRId32, t.name, id);
                for (int32_t k = 0; k < t.floats; k++) printf(" %.9g", f[k]);
                printf("\n");
            }
        }
        // The summaries of the vectors the view last drew (set 1 deformation, 2 contour).
        for (int32_t copySet = POST_COPY_DEFORM; copySet <= POST_COPY_CONTOUR; copySet++) {
            OutputVectorRecord r;
            int32_t at = viewId;
            if (!Db_ReadAs(DBT_POST_VECTOR_COPY, at, &r, copySet)) continue;
            printf("summary %s absmax %.9g max %.9g min %.9g maxid %" PRId32 " minid %" PRId32 "\n",
                   copySet == POST_COPY_DEFORM ? "deform" : "contour", r.absMax, r.maxValue, r.minValue, r.maxId,
                   r.minId);
        }
        ViewTablesDump_Print(viewId);
        for (int32_t id : Db_Ids(DBT_POST_ISO, viewId)) {
            IsoFacetRecord r;
            int32_t at = id;
            if (!Db_Read(at, &r, viewId)) continue;
            printf("iso %" PRId32 " level %d element %" PRId32 " points %d", id, r.level, r.elementId,
                   r.vertexCode == 4 ? 4 : 3);
            for (int32_t p = 0; p < (r.vertexCode == 4 ? 4 : 3); p++)
                printf(" %.9g %.9g %.9g", r.point[p][0], r.point[p][1], r.point[p][2]);
            printf("\n");
        }
    }
    ModelDirect_Reset();
    return 0;
}

static int ProgramMain(int argc, char** argv)
{
    if (argc < 3) return Usage();
    Db_RegisterAllRecordSizes();
    const char* cmd = argv[1];
    if (strcmp(cmd, "create") == 0 && argc == 3) return Create(argv[2]);
    if (strcmp(cmd, "dump") == 0 && argc == 3) return Dump(argv[2]);
    if (strcmp(cmd, "save") == 0 && argc == 3) return Save(argv[2]);
    if (strcmp(cmd, "check") == 0 && argc == 3) return Check(argv[2]);
    if (strcmp(cmd, "load") == 0 && argc == 4) return Load(argv[2], argv[3]);
    if (strcmp(cmd, "dump") == 0 && argc == 4 && strcmp(argv[3], "--entities") == 0) return DumpEntities(argv[2]);
    if (strcmp(cmd, "dump") == 0 && argc == 4 && strcmp(argv[3], "--solids") == 0) return DumpSolids(argv[2]);
    if (strcmp(cmd, "dump") == 0 && argc == 4 && strcmp(argv[3], "--functions") == 0) return DumpFunctions(argv[2]);
    if (strcmp(cmd, "output") == 0) {
        bool values = false;
        int32_t view = 0;
        for (int i = 3; i < argc; i++) {
            if (strcmp(argv[i], "--values") == 0) values = true;
            else if (strcmp(argv[i], "--view") == 0 && i + 1 < argc && ParseCount(argv[i + 1], &view)) i++;
            else return Usage();
        }
        return Output(argv[2], values, view);
    }
    if (strcmp(cmd, "fill") == 0 && argc == 5) {
        int32_t count;
        if (!ParseCount(argv[4], &count)) return Usage();
        return Fill(argv[2], argv[3], count);
    }
    return Usage();
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
