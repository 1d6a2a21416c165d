// Part-file import: the read options, the conversion through the converter front end, the load
// of the bodies into the model with their names, layers and colours; and the log echo.
#include "solids/part_import.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/app_services.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/layer_record.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"
#include "solids/solid_messages.h"
#include "solids/translator_params.h"
#include "solids/xlate_dialog_hooks.h"

namespace {

enum : int32_t {
    MSG_NO_CONVERTER = 11229,
    LOG_LINE_CHARS = 157,  // what one line of the messages window holds (its colour and length bytes aside)
};
constexpr int32_t COLOR_TYPES[4] = {DBT_POINT, DBT_CURVE, DBT_SURFACE, DBT_SOLID};
constexpr int32_t COLOR_CYCLE = 124;

struct PartImportState {
    double scale = 39.37;
};
PartImportState s_import;

bool NonEmptyFile(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool TempFileName(const char* prefix, char* out)
{
    return App_TempFileName(Core_Settings().DiskModelScr, prefix, 0, out) != 0;
}

// Runs the file through the converter to the other engine; the converted file's name in out.
// False (the import stops) when the converter is missing or wrote nothing.
bool RunConverter(const char* file, SolidReadOptions* o, char* out)
{
    char converter[APP_MAX_PATH];
    const int n = std::snprintf(converter, sizeof converter, "%s/acisconv", File_ProgramFolder());
    if (n < 0 || n >= static_cast<int>(sizeof converter) || !File_Exists(converter, nullptr, nullptr)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_CONVERTER);
        return false;
    }
    char log[APP_MAX_PATH] = "", params[APP_MAX_PATH] = "";
    if (!TempFileName("APO", out) || !TempFileName("APL", log)) return false;
    // The names were reserved as empty files: the converter's output is judged by a non-empty
    // file it put in place, so the reserved one must not be there to be mistaken for it.
    File_Delete(out);
    File_Delete(log);
    AcisParams& p = o->conversion;
    p.head.direction = Kernel_IsCurrent(1) ? 1 : 0;
    bool ok = Xlate_SetParamPaths(&p.head, file, out, log) && TempFileName("A2P", params) &&
              Xlate_WriteParams(params, &p, sizeof p);
    if (ok) {
        const char* argv[] = {converter, params, nullptr};
        int32_t code = 0;
        ok = File_RunProgram(argv, FILE_RUN_WAIT_QUIET, "ACIS to Parasolid", &code);
    }
    if (params[0] != '\0') File_Delete(params);
    Xlate_ShowLog(log, '\0', true);
    if (!ok || !NonEmptyFile(out)) {
        File_Delete(out);
        return false;
    }
    Kernel_Select(Kernel_IsCurrent(1) ? 0 : 1);
    return true;
}

typedef bool (*FacetBodyFn)(int32_t entity, double quality, const void* hatch);

void NameLayer(int32_t layer, const char* name)
{
    if (Db_RecordExists(DBT_LAYER, SET_MAIN, layer)) return;
    if (!Db_EnsureLayer(layer)) return;
    LayerRecord r;
    int32_t at = layer;
    if (!Db_Read(at, &r)) return;  // keeps its default title
    std::memset(r.title, 0, sizeof r.title);
    std::strncpy(r.title, name, sizeof r.title - 1);
    at = layer;
    Db_Write(at, &r);
}

// Gives the engine back the bodies of a load that is not kept.
void DropBodies(const int32_t* bodies, int32_t count)
{
    auto del = KernelEntry<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY);
    for (int32_t i = 0; del != nullptr && i < count; ++i)
        if (bodies[i] != 0) del(bodies[i]);
}

}  // namespace

void Xlate_SetImportScale(double scale) { s_import.scale = scale; }
double Xlate_ImportScale() { return s_import.scale; }

void Xlate_DefaultReadOptions(SolidReadOptions* o)
{
    std::memset(o, 0, sizeof *o);
    o->color = 92;
    o->layer = Db_Header()->activeId[DBT_LAYER] > 0 ? Db_Header()->activeId[DBT_LAYER] : 1;
    o->incrementColor = 1;
    Xlate_DefaultStepOptions(o->stepOptions);
    Xlate_DefaultAcisParams(&o->conversion);
}

void Xlate_TitleFromPath(const char* path, char title[26])
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    const char* dot = std::strrchr(name, '.');
    size_t n = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
    if (n > 25) n = 25;
    std::memset(title, 0, 26);
    std::memcpy(title, name, n);
}

bool Xlate_ImportBody(int32_t kind, const char* path, bool quiet, const SolidReadOptions* options)
{
    SolidReadOptions o;
    if (options != nullptr) o = *options;
    else Xlate_DefaultReadOptions(&o);
    const bool acis = kind == XLATE_KIND_ACIS;
    Kernel_Select(acis ? 1 : 0);
    char chosen[APP_MAX_PATH] = "";
    if (path == nullptr || path[0] == '\0') {
        if (!Xlate_ChooseFile(Shell_MainWindow(), chosen, acis ? "*.sat" : "*.x_t", STR_READ_TITLE, 0,
                              acis ? STR_ACIS_FILTER : STR_PARASOLID_FILTER, false))
            return false;
        path = chosen;
    }
    Xlate_TitleFromPath(options != nullptr && o.sourcePath[0] != '\0' ? o.sourcePath : path, o.title);
    AcisParams& c = o.conversion;
    c.scale = 1.0;
    c.cleanup = c.heal = c.check = 1;
    c.fullCheck = c.deleteInvalid = 0;
    c.facesIfNoSolid = 1;
    if (!quiet && !Xlate_EditOptions(XLATE_DLG_READ_OPTIONS, &o)) return false;

    char converted[APP_MAX_PATH] = "";
    if (o.convert && !o.conversionNotOffered) {
        if (!RunConverter(path, &o, converted)) return false;
        path = converted;
    }
    struct Cleanup {
        const char* file;
        ~Cleanup()
        {
            if (file[0] != '\0') File_Delete(file);
        }
    } cleanup{converted};

    if (!Kernel_EnsureInterface()) return false;
    auto load = KernelEntry<SolidLoadModelFn>(SOLID_ORD_LOAD_MODEL);
    auto save = KernelEntry<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY);
    auto facet = KernelEntry<FacetBodyFn>(SOLID_ORD_FACET_BODY);
    if (load == nullptr || save == nullptr || facet == nullptr) return false;
    std::vector<int32_t> bodies(SOLID_MAX_LOADED_BODIES, 0);
    int32_t count = 0;
    const bool loaded = load(path, o.toBsplines, s_import.scale, bodies.data(), &count);
    if (count < 0) count = 0;
    if (count > SOLID_MAX_LOADED_BODIES) count = SOLID_MAX_LOADED_BODIES;
    if (!loaded || count == 0) {
        DropBodies(bodies.data(), count);  // nothing of a failed load stays in the session
        return false;
    }

    // A file may carry the program IDs of the model it was written from; kept, they would overwrite
    // this model's records. Each body is taken as a copy without them where the engine can copy.
    auto copy = KernelEntry<SolidCopyEntityFn>(SOLID_ORD_COPY_ENTITY);
    auto del = KernelEntry<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY);
    for (int32_t i = 0; copy != nullptr && del != nullptr && i < count; ++i) {
        int32_t fresh = 0;
        if (copy(&bodies[i], &fresh, 1) && fresh != 0) {
            del(bodies[i]);
            bodies[i] = fresh;
        }
    }

    ModelHeader* h = Db_Header();
    const bool colors = o.singleColor || o.incrementColor;
    uint16_t kept[4];
    for (int32_t k = 0; k < 4; ++k) kept[k] = h->defaultColor[COLOR_TYPES[k]];
    if (o.singleColor)
        for (int32_t t : COLOR_TYPES) h->defaultColor[t] = o.color;
    for (int32_t i = 0; i < count; ++i) {
        char name[64];
        if (count < 2) std::snprintf(name, sizeof name, "%s", o.title);
        else std::snprintf(name, sizeof name, "%s: %ld", o.title, static_cast<long>(i + 1));
        h->activeId[DBT_LAYER] = o.layer;
        NameLayer(o.layer, name);
        save(bodies[i], name, 0);
        facet(bodies[i], ModelHeader_FacetQuality(h), reinterpret_cast<const uint8_t*>(h) + MODEL_HEADER_HATCH_COUNTS);
        if (o.incrementLayer && o.layer < XLATE_LAYER_MAX) ++o.layer;
        if (o.incrementColor)
            for (int32_t t : COLOR_TYPES)
                h->defaultColor[t] = static_cast<uint16_t>((h->defaultColor[t] + 7) % COLOR_CYCLE);
    }
    if (colors)
        for (int32_t k = 0; k < 4; ++k) h->defaultColor[COLOR_TYPES[k]] = kept[k];
    return true;
}

void Xlate_ShowLog(const char* path, char marker, bool remove)
{
    if (path == nullptr || path[0] == '\0') return;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return;
    char line[LOG_LINE_CHARS + 1];
    int32_t used = 0;
    bool pending = false;
    auto flush = [&]() {
        line[used] = '\0';
        const bool plain = marker == '\0' || std::strchr(line, marker) != nullptr;
        // A front end says its failures as "Error: ..." lines: each is an error of the run.
        const bool error = std::strncmp(line, "Error:", 6) == 0;
        Msg_Print(error ? MSGF_ERROR : plain ? 0 : MSGF_HILITE, MSG_PLAIN_TEXT, line);
        used = 0;
        pending = false;
    };
    for (int ch = std::fgetc(f); ch != EOF; ch = std::fgetc(f)) {
        if (ch == '\n') {
            flush();
            continue;
        }
        if (ch == '\r' || ch == '\0') continue;
        pending = true;
        if (ch == '\t') {
            do line[used++] = ' ';
            while (used % 8 != 0 && used < LOG_LINE_CHARS);
        } else {
            line[used++] = static_cast<char>(ch);
        }
        if (used >= LOG_LINE_CHARS) flush();  // a long line continues on the next
    }
    if (pending) flush();
    std::fclose(f);
    if (remove) File_Delete(path);
}
