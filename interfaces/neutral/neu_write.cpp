// Writing the model as a neutral file: the options by caller, the file, the block order and the
// model-wide blocks (header, active IDs, ID ranges, open views, free edges and faces).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/settings.h"
#include "core/util/deck_output.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "core/lists/id_list.h"
#include "core/records/group_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neutral_file.h"
#include "loads/expansion/expand_constraints.h"
#include "loads/expansion/expand_loads.h"

namespace {

constexpr int32_t FREE_EDGE_TABLE = 65;
constexpr int32_t FREE_FACE_TABLE = 66;

struct NeuWriteState {
    double linkVersion = NEU_CURRENT_VERSION;  // "NeuVer"
    GroupRecord group{};                       // the group of a group-only write
};
NeuWriteState g_write;

int32_t LinkDigits()
{
    const int32_t d = Core_Settings().NeuDig;
    return d >= 2 && d <= 20 ? d : 8;
}

// The extension of the file name itself is replaced; dots in folder names stay.
void ReplaceExtension(char* path, const char* ext)
{
    char* name = std::strrchr(path, '/');
    name = name != nullptr ? name + 1 : path;
    char* dot = std::strchr(name, '.');
    if (dot != nullptr) *dot = '\0';
    const size_t used = std::strlen(path);
    if (used + std::strlen(ext) < NEU_PATH_CHARS) std::strcat(path, ext);
}

void AutomaticOptions(int32_t programCode, const uint8_t* options, NeutralWriteOptions* o)
{
    *o = NeutralWriteOptions{};
    o->minimizeSize = 1;
    o->digits = LinkDigits();
    o->version = g_write.linkVersion;
    switch (programCode) {
    case PROG_SPRINT:
    case PROG_CAEFEM:
        o->analysis = 1;
        o->additionalInfo = 1;
        o->expandGeometricLoads = 1;
        break;
    case PROG_FLOWRIN:
        o->analysis = 1;
        o->expandGeometricLoads = 1;
        break;
    case PROG_HARNIK:
        if (options != nullptr && (*options & 0x20) != 0) {
            o->geometry = (*options & 0x01) != 0;
            o->analysis = (*options & 0x02) != 0;
            o->output = (*options & 0x04) != 0;
            o->additionalInfo = (*options & 0x08) != 0;
            o->expandGeometricLoads = (*options & 0x10) != 0;
        } else {
            o->analysis = 1;
            o->expandGeometricLoads = 1;
        }
        break;
    default:
        o->geometry = 1;
        o->analysis = 1;
        o->output = 1;
        o->version = Db_Header()->version;
        break;
    }
}

// Every set of the model, in ascending ID order, whatever part of it is written.
int32_t NextSet(int32_t type, int32_t id)
{
    const int32_t next =
        Db_NextId(0, type, id <= 0 ? DB_SEEK_AT_OR_AFTER : DB_SEEK_NEXT, SET_MAIN, id <= 0 ? 1 : id, 1);
    return next >= 1 && next <= ID_MAX ? next : 0;
}

bool IsLinkCode(int32_t code)
{
    return code == PROG_SPRINT || code == PROG_CAEFEM || code == PROG_FLOWRIN || code == PROG_HARNIK;
}

void WriteBlocks(const NeutralWriteContext& c)
{
    const bool model = !c.groupOnly;  // blocks of the whole model only
    if (c.writeAdditional) Neu_WriteIdRanges();
    if (c.writeGeometry || c.writeAnalysis) {
        if (c.layout70 != nullptr) {
            // A 7.0 model's thermal data: block 734 in its own layout, always, and no other.
            if (c.layout70->writeThermal != nullptr) c.layout70->writeThermal();
        } else {
            for (int32_t block = 734; block <= 738; ++block) Neu_WriteTmgData(block);
        }
        Neu_WriteCoordSystems();
        Neu_WriteText();
        if (model) Neu_WriteVariables();
        if (model) Neu_WriteLayers();
    }
    if (c.writeGeometry) {
        Neu_WritePoints();
        Neu_WriteCurves();
        Neu_WriteSurfaces();
        Neu_WriteVolumes();
        Neu_WriteSolids();
        Neu_WriteBoundaries();
    }
    if (c.writeAnalysis) {
        Neu_WriteMaterials(nullptr, nullptr);
        Neu_WriteProperties(nullptr);
        Neu_WriteNodes();
        Neu_WriteElements();
        Neu_WriteContactSegments();
        if (c.programCode == PROG_HARNIK) Neu_WriteContactSegmentLists();
        Neu_WriteGeometryAssociativity();
        Neu_WriteConstraints();
        Neu_WriteLoadSets();
        if (model) Neu_WriteGroups();
        if (model) Neu_WriteViews(nullptr, 0);
        if (model) Neu_WriteOutputFormats(nullptr);
        Neu_WriteFunctions(0);
        Neu_WriteDesignOptimization();
    }
    if (model) Neu_WriteActiveIds();
    Neu_WriteModelNotes();
    if (model && c.writeOutput) {
        Neu_WriteOutputSets();
        Neu_WriteOutputVectors();
    }
    if (model && c.writeAdditional) {
        Neu_WriteOpenViews();
        Neu_WriteFreeEdges();
        Neu_WriteFreeFaces();
    }
}

}  // namespace

// Constraints and loads on geometry are expanded onto the mesh so that the file carries them as
// nodal records; an expansion left from an earlier write is undone first.
void Neu_ExpandGeometricLoads()
{
    for (int32_t set = NextSet(DBT_CONSTRAINT_SET, 0); set != 0; set = NextSet(DBT_CONSTRAINT_SET, set)) {
        Expand_RestoreConstraints(set);
        Expand_GeometricConstraints(set, 0, false, true);
    }
    for (int32_t set = NextSet(DBT_LOAD_SET, 0); set != 0; set = NextSet(DBT_LOAD_SET, set)) {
        Expand_RemoveExpanded(set, true);
        Expand_GeometricLoads(set, 0, false, true);
    }
}

// Gives the model back as it was before the expansion.
void Neu_RemoveExpandedLoads()
{
    for (int32_t set = NextSet(DBT_CONSTRAINT_SET, 0); set != 0; set = NextSet(DBT_CONSTRAINT_SET, set))
        Expand_RestoreConstraints(set);
    for (int32_t set = NextSet(DBT_LOAD_SET, 0); set != 0; set = NextSet(DBT_LOAD_SET, set))
        Expand_RemoveExpanded(set, true);
}

void Neu_SetLinkVersion(double version) { g_write.linkVersion = version; }
void Neu_Reset() { g_write = NeuWriteState{}; }

bool Neu_WriteFile(const char* path, int32_t programCode, const NeutralWriteOptions* o)
{
    NeutralWriteContext c{};
    c.programCode = programCode;
    c.writeGeometry = o->geometry;
    c.writeAnalysis = o->analysis;
    c.writeOutput = o->output;
    c.writeAdditional = o->additionalInfo;
    c.expandGeometricLoads = o->expandGeometricLoads;
    c.binary = o->binary;
    c.minimizeSize = o->minimizeSize;
    c.targetVersion = o->version;
    c.layout70 = o->layout70;
    c.digits = o->digits >= 2 && o->digits <= 20 ? o->digits : 8;
    c.fieldWidth = c.digits + 7;
    if (o->group != 0) {
        // Only the group's members: its lists must be current, and output is never written.
        if (!Grp_Evaluate(o->group, 0, nullptr) || !Grp_Read(o->group, &g_write.group)) return false;
        c.groupOnly = 1;
        c.group = o->group;
        c.writeOutput = 0;
    }

    // The binary form is written a value at a time into the writer's own buffer, handed to the
    // file a stretch at a time: a buffer of the stream's own would only copy every byte once more.
    FileOutput binaryOut{};
    if (c.binary) {
        // The length patches position in the file: a FIFO or device is refused.
        int32_t err = 0;
        if (!FileOut_Begin(&binaryOut, path, FILEOUT_STREAM | FILEOUT_SEEKABLE | (o->append ? FILEOUT_APPEND : 0),
                           &err, nullptr, 0)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, std::strerror(err));
            return false;
        }
        c.file = binaryOut.stream;
        std::setvbuf(c.file, nullptr, _IONBF, 0);
    } else if (!OutFile_Open(path, o->append != 0)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    NeutralWriteContext* previous = Neu_WriteState();
    Neu_SetWriteState(&c);
    if (c.binary && (!o->append || std::ftell(c.file) == 0)) Neu_WriteMagic();
    if (c.expandGeometricLoads) Neu_ExpandGeometricLoads();
    // An appended part carries its own header, so that its blocks are read under its version.
    Neu_WriteHeader();
    WriteBlocks(c);
    Neu_PutBackBlockCount();
    if (c.nonFinite > 0) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "%lld value(s) of the model are no number (not a number or infinite): written as 0, the model "
                      "holds damaged values.",
                      static_cast<long long>(c.nonFinite));
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    bool ok = true;
    if (c.binary) {
        Neu_FlushBinary();
        int32_t err = errno;
        if (c.writeFailed) FileOut_Abandon(&binaryOut);
        else if (!FileOut_Finish(&binaryOut, &err)) c.writeFailed = 1;
        c.file = nullptr;
        if (c.writeFailed) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, std::strerror(err != 0 ? err : EIO));
            ok = false;
        }
    } else {
        // The system's reason: the failed write or close leaves it in errno.
        errno = 0;
        Neu_FlushText();
        const bool failed = OutFile_Error() != 0;
        const int writeErr = errno;
        errno = 0;
        const bool closeFailed = OutFile_Close() != 0;
        const int closeErr = errno;
        if (failed || closeFailed) {
            const int err = failed && writeErr != 0 ? writeErr : closeErr != 0 ? closeErr : EIO;
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, std::strerror(err));
            ok = false;
        }
    }
    if (c.expandGeometricLoads) Neu_RemoveExpandedLoads();
    Neu_SetWriteState(previous);
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    return ok;
}

bool Neu_Write(int32_t, int32_t programCode, const uint8_t* options, bool automatic, const char* path)
{
    NeutralWriteOptions o{};
    char file[NEU_PATH_CHARS] = "";
    if (automatic) {
        if (path == nullptr || path[0] == '\0') return false;
        AutomaticOptions(programCode, options, &o);
        std::snprintf(file, sizeof file, "%s", path);
        // A model's own neutral file takes the place of its last extension only, so that "p.q.mod"
        // and "p.r.mod" never share one; the links' files are named from the first dot.
        if (programCode == PROG_NEUTRAL) File_SetLastExtension(file, ".neu");
        else if (programCode != PROG_SPRINT && programCode != PROG_CAEFEM) ReplaceExtension(file, ".neu");
    } else {
        bool append = false;
        const NeuDialogHooks& ask = Neu_DialogHooks();
        if (!(ask.chooseWriteFile && ask.chooseWriteFile(programCode, file, &append))) return false;
        o.geometry = 1;
        o.analysis = 1;
        o.output = 1;
        o.minimizeSize = 1;
        o.digits = LinkDigits();
        o.version = IsLinkCode(programCode) ? g_write.linkVersion : Db_Header()->version;
        if (!(ask.writeOptions && ask.writeOptions(programCode, &o))) return false;
        o.append = append;
    }
    return Neu_WriteFile(file, programCode, &o);
}

// ---------------------------------------------------------------- model-wide blocks

bool Neu_GroupOnly()
{
    const NeutralWriteContext* c = Neu_WriteState();
    return c != nullptr && c->groupOnly != 0;
}

namespace {
int32_t GroupList(int32_t category)
{
    return category >= 0 && category < GROUP_CATEGORIES ? g_write.group.listSet[category] : 0;
}
}  // namespace

bool Neu_GroupAllows(int32_t category, int32_t id)
{
    if (!Neu_GroupOnly() || category < 0 || category >= GROUP_CATEGORIES) return true;
    const int32_t list = GroupList(category);
    return list != 0 && IdList_Contains(DBT_GROUP_LIST, list, id);
}

bool Neu_GroupListEmpty(int32_t category)
{
    if (!Neu_GroupOnly()) return false;
    const int32_t list = GroupList(category);
    if (list == 0) return true;
    const int32_t first = IdList_Next(DBT_GROUP_LIST, list, -1);
    return !(first >= 1 && first <= ID_MAX);
}

int32_t Neu_NextWriteId(int32_t type, int32_t id)
{
    const int32_t category = Grp_TypeToCategory(type);
    if (Neu_GroupOnly() && category != GCAT_NONE) {
        const int32_t list = GroupList(category);
        if (list == 0) return 0;
        for (int32_t next = IdList_Next(DBT_GROUP_LIST, list, id <= 0 ? -1 : id); next >= 1 && next <= ID_MAX;
             next = IdList_Next(DBT_GROUP_LIST, list, next))
            if (Db_RecordExists(type, SET_MAIN, next)) return next;
        return 0;
    }
    const int32_t next =
        Db_NextId(0, type, id <= 0 ? DB_SEEK_AT_OR_AFTER : DB_SEEK_NEXT, SET_MAIN, id <= 0 ? 1 : id, 1);
    return next >= 1 && next <= ID_MAX ? next : 0;
}

namespace {
constexpr size_t NEU_WALK_RECORDS = 4096;  // records copied out of the pages at a time

struct NeuWalkGather {
    NeuWriteWalk* walk;
    int32_t from;
};

bool Neu_GatherWalkPage(void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                        int32_t recordSize)
{
    NeuWalkGather* g = static_cast<NeuWalkGather*>(context);
    NeuWriteWalk* w = g->walk;
    const size_t size = static_cast<size_t>(w->size);
    const size_t copied = std::min(size, static_cast<size_t>(recordSize));
    for (int32_t s = 0; s < slots; ++s) {
        const int32_t id = firstId + s;
        if (id < g->from || !Db_SlotInUse(useBits, s) || id > ID_MAX) continue;
        const uint8_t* from = records + static_cast<size_t>(s) * recordSize;
        if (copied == size && static_cast<size_t>(recordSize) == size) {
            // The used slots that follow lie one after the other: copied together, no zero fill first.
            int32_t e = s + 1;
            while (e < slots && Db_SlotInUse(useBits, e) && firstId + e <= ID_MAX) ++e;
            for (int32_t k = s; k < e; ++k) w->ids.push_back(firstId + k);
            w->records.insert(w->records.end(), from, from + static_cast<size_t>(e - s) * size);
            s = e - 1;
            continue;
        }
        w->ids.push_back(id);
        if (copied == size) {
            w->records.insert(w->records.end(), from, from + size);  // one copy, no zero fill first
            continue;
        }
        const size_t at = w->records.size();
        w->records.resize(at + size, 0);
        std::memcpy(w->records.data() + at, from, copied);
    }
    w->resume = firstId + slots;
    if (w->ids.size() >= NEU_WALK_RECORDS) return false;
    w->resume = 0;
    return true;
}
}  // namespace

const void* Neu_NextWriteRecord(NeuWriteWalk* w, int32_t* id)
{
    if (!w->started) {
        w->started = 1;
        w->oneByOne = Neu_GroupOnly() ? 1 : 0;
        w->resume = ID_MIN;
    }
    while (!w->oneByOne) {
        if (w->at < w->ids.size()) {
            *id = w->lastId = w->ids[w->at];
            return w->records.data() + w->at++ * static_cast<size_t>(w->size);
        }
        if (w->resume == 0) return nullptr;
        w->ids.clear();
        w->records.clear();
        w->at = 0;
        NeuWalkGather g{w, w->resume};
        w->resume = 0;
        if (!Db_VisitPagesFrom(w->type, SET_MAIN, g.from, Neu_GatherWalkPage, &g)) {
            // A page that cannot be read: from the last ID given on, record by record, passing
            // over what cannot be read.
            w->ids.clear();
            w->records.clear();
            w->oneByOne = 1;
        }
    }
    w->one.resize(static_cast<size_t>(w->size));
    for (int32_t next = Neu_NextWriteId(w->type, w->lastId); next != 0; next = Neu_NextWriteId(w->type, next)) {
        int32_t rid = next;
        if (!Db_ReadBytes(w->type, rid, w->one.data(), w->size)) continue;
        *id = w->lastId = next;
        return w->one.data();
    }
    return nullptr;
}

void Neu_WriteHeader()
{
    Neu_BeginBlock(100);
    char title[44];
    std::memcpy(title, Db_Header()->title, sizeof title);
    title[sizeof title - 1] = '\0';
    Neu_WriteString(title);
    Neu_EndLine();
    Neu_WriteReal(Neu_WriteState()->targetVersion);
    // The count goes only into this program's own files of the current layout: files for the links'
    // programs and for older versions go as those programs read them.
    Neu_WriteBlockCountField(Neu_WriteState()->programCode == PROG_NEUTRAL &&
                             Neu_WriteState()->targetVersion >= NEU_CURRENT_VERSION - 1e-9);
    Neu_EndLine();
    Neu_EndBlock();
}

void Neu_WriteActiveIds()
{
    const ModelHeader* h = Db_Header();
    Neu_BeginBlock(412);
    Neu_WriteId(h->activeId[DBT_CONSTRAINT_SET]);
    Neu_WriteId(h->activeId[DBT_LOAD_SET]);
    Neu_WriteId(h->activeId[DBT_GROUP]);
    Neu_WriteId(h->activeId[DBT_OUTPUT_FORMAT]);
    Neu_EndLine();
    Neu_EndBlock();
}

void Neu_WriteIdRanges()
{
    static const int32_t TYPES[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 21, 22, 24, 27, 28, 32, 35, 39};
    const bool current = Neu_WriteFrom(5.0);
    const ModelHeader* h = Db_Header();
    Neu_BeginBlock(current ? 533 : 433);
    for (int32_t t : TYPES) {
        if (t == 39 && !current) continue;
        Neu_WriteInt(t);
        Neu_WriteInt(h->lowestId[t]);
        Neu_WriteInt(h->highestId[t]);
        Neu_WriteInt(h->idIncrement[t]);
        Neu_WriteInt(h->recordCount[t]);
        Neu_EndLine();
    }
    Neu_EndBlock();
}

void Neu_WriteOpenViews()
{
    const ModelHeader* h = Db_Header();
    Neu_BeginBlock(430);
    for (int32_t view : h->windowViews)
        if (view != 0) Neu_WriteInt(view);
    Neu_EndLine();
    Neu_WriteInt(-1);
    Neu_EndLine();
    Neu_EndBlock();
}

namespace {
// Free edges (three values, stored third, first, second) or faces (a value and a 16-bit value).
void WriteViewRecords(int32_t blockId, int32_t recordType)
{
    Neu_BeginBlock(blockId);
    for (int32_t view = Neu_NextWriteId(DBT_VIEW, 0); view != 0; view = Neu_NextWriteId(DBT_VIEW, view)) {
        int32_t id = Db_NextId(0, recordType, DB_SEEK_AT_OR_AFTER, view, 1, 1);
        if (id < 1 || id > ID_MAX) continue;
        Neu_WriteInt(view);
        Neu_EndLine();
        for (; id >= 1 && id <= ID_MAX; id = Db_NextId(0, recordType, DB_SEEK_NEXT, view, id, 1)) {
            int32_t r[64] = {};  // larger than either record
            int32_t rid = id;
            if (!Db_ReadBytes(recordType, rid, r, 0, view)) continue;
            if (recordType == FREE_EDGE_TABLE) {
                Neu_WriteInt(r[2]);
                Neu_WriteInt(r[0]);
                Neu_WriteInt(r[1]);
            } else {
                int16_t s = 0;
                std::memcpy(&s, &r[1], sizeof s);
                Neu_WriteInt(r[0]);
                Neu_WriteInt(s);
            }
            Neu_EndLine();
        }
        Neu_WriteInt(-1);
        Neu_WriteInt(0);
        if (recordType == FREE_EDGE_TABLE) Neu_WriteInt(0);
        Neu_EndLine();
    }
    Neu_EndBlock();
}
}  // namespace

void Neu_WriteFreeEdges() { WriteViewRecords(431, FREE_EDGE_TABLE); }
void Neu_WriteFreeFaces() { WriteViewRecords(432, FREE_FACE_TABLE); }
