// Neutral-file block of the solid/volume entries (573): volumes of the program's own geometry and
// solids whose bodies travel inside the block between two marker lines. A body is copied between
// the file and its stream in the model storage byte for byte; the engines load it after the read.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/util/line_reader.h"
#include "core/group_codes.h"
#include "core/msg/app_services.h"
#include "core/settings.h"
#include "core/util/file_util.h"
#include "engines/common/solid_engine.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neu_messages.h"
#include "platform/cfb/cfb.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"

namespace {

constexpr int32_t MSG_LOADING = 11270;
constexpr int32_t KIND_VOLUME = 6;
constexpr int32_t KIND_SOLID = 39;
constexpr int32_t SOLIDS_READ_LIST = 7;  // list of DBT_ID_BITS holding the solids read
constexpr size_t COPY_CHUNK = 1 << 16;
const char BEGIN_MARKER[] = ">>> Begin Solid Transmit >>>";
const char END_MARKER[] = "<<< End Solid Transmit <<<";

// The body's stream, opened (created when asked) in the model storage; null when it cannot be.
CfbStream* OpenBodyStream(int32_t solidId, int32_t engine, bool create)
{
    char name[40];
    Kernel_BodyStreamName(solidId, engine, name, sizeof name);
    CfbStream* stream = nullptr;
    if (Db_OpenStream(!create, Db_ModelStorage(), name, &stream) != CFB_OK) return nullptr;
    return stream;
}

bool IsEndMarker(const char* line)
{
    const size_t n = std::strlen(END_MARKER);
    return std::strncmp(line, END_MARKER, n) == 0;
}

// Text form: true when the bytes at the file's current position are at most one line end (exactly
// one with exactly) and then the end marker.
bool EndMarkerFollows(std::FILE* f, bool exactlyOneLineEnd)
{
    char tail[2 + sizeof END_MARKER];
    const size_t got = std::fread(tail, 1, sizeof tail, f);
    size_t at = 0;
    if (got >= 2 && tail[0] == '\r' && tail[1] == '\n') at = 2;
    else if (got >= 1 && tail[0] == '\n') at = 1;
    if (exactlyOneLineEnd && at == 0) return false;
    const size_t n = std::strlen(END_MARKER);
    return got >= at + n && std::memcmp(tail + at, END_MARKER, n) == 0;
}

// Text form: whether the size line counts the body's bytes as they lie in the file (each line feed
// stored as CR LF, as the old-version converters count) rather than as the body holds them (line
// feeds folded back, as this program's writer counts). The bytes after the counted ones tell:
// counted in file bytes, the body ends on a whole line end and exactly one more line end comes
// before the end marker. A small body can fit both readings; then the file's version decides (the
// converters write versions before 7.0).
bool CountsFileBytes(std::FILE* f, int64_t start, int32_t length)
{
    if (length <= 0 || std::fseek(f, static_cast<long>(start + length - 1), SEEK_SET) != 0) return false;
    const int last = std::getc(f);
    const int next = std::getc(f);
    if (last == EOF || (last == '\r' && next == '\n')) return false;  // a line end cut in two
    if (next == EOF || std::fseek(f, static_cast<long>(start + length), SEEK_SET) != 0) return false;
    if (!EndMarkerFollows(f, true)) return false;
    if (!Neu_ReadFrom(7.0)) return true;
    // Does the folded reading fit too?
    if (std::fseek(f, static_cast<long>(start), SEEK_SET) != 0) return true;
    bool endsInLineFeed = false;
    for (int32_t folded = 0; folded < length; ++folded) {
        int ch = std::getc(f);
        if (ch == EOF) return true;
        if (ch == '\r') {
            const int after = std::getc(f);
            if (after == '\n') ch = '\n';
            else if (after != EOF) std::ungetc(after, f);
        }
        endsInLineFeed = ch == '\n';
    }
    return !EndMarkerFollows(f, !endsInLineFeed);
}

// Text form: passes over lines up to and including the end marker.
void SkipToEndMarker()
{
    while (!Neu_Exhausted()) {
        Neu_NextLine();
        if (IsEndMarker(Neu_ReadState()->line)) return;
    }
}

// ---------------------------------------------------------------- writing

// The loaded body written by its engine into a temporary transmit file, in the version the
// target asks for; false (nothing written to the neutral file) when the body is not loaded or its
// engine cannot write it.
bool WriteBodyFromEngine(const SolidRecord* solid)
{
    const int32_t engine = solid->engineIndex == ENGINE_PARASOLID ? 0 : 1;
    if (solid->bodyHandle == 0 || !Kernel_LibraryLoaded(engine)) return false;
    Kernel_Select(engine);
    auto close = reinterpret_cast<SolidCloseBodyFn>(Kernel_EngineEntry(engine, SOLID_ORD_CLOSE_BODY));
    char temp[APP_MAX_PATH] = "";
    if (close == nullptr || App_TempFileName(Core_Settings().DiskModelScr, "SOL", 0, temp) == 0) return false;
    const double version = !Neu_WriteFrom(6.0)   ? (engine == 0 ? 9.0 : 3.0)
                           : !Neu_WriteFrom(7.0) ? (engine == 0 ? 10.0 : 3.0)
                                                 : 0.0;
    std::string bytes;
    bool ok = close(temp, solid->bodyHandle, version, 0, 0, nullptr);
    if (ok) {
        std::FILE* f = std::fopen(temp, "rb");
        ok = f != nullptr;
        char chunk[COPY_CHUNK];
        for (size_t got; ok && (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, got);
        if (f != nullptr) ok = !std::ferror(f) && std::fclose(f) == 0 && ok;
    }
    File_Delete(temp);
    if (!ok || bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    Neu_WriteInt(static_cast<int32_t>(bytes.size()));
    Neu_EndLine();
    Neu_WriteBytes(bytes.data(), bytes.size());
    if (!Neu_WriteState()->binary && bytes.back() != '\n') Neu_WriteBytes("\n", 1);
    return true;
}

}  // namespace

void Neu_WriteSolidBody(int32_t solidId, const SolidRecord* solid)
{
    // A body loaded in its engine is written by the engine, so that the file holds the body as it
    // is now. Otherwise (no engine on this system, or the body could not be loaded) the stream
    // that holds it goes into the file as it is. A body that cannot be had is written with the
    // length 0, so that a reader never takes the following records for body lines.
    if (WriteBodyFromEngine(solid)) return;
    CfbStream* stream = OpenBodyStream(solidId, solid->engineIndex, false);
    uint64_t size = 0;
    if (stream != nullptr && Cfb_GetStreamSize(stream, &size) != CFB_OK) size = 0;
    if (size > static_cast<uint64_t>(INT32_MAX)) size = 0;
    Neu_WriteInt(static_cast<int32_t>(size));
    Neu_EndLine();
    std::vector<char> buffer(COPY_CHUNK);
    uint64_t done = 0;
    char last = '\n';
    while (stream != nullptr && done < size) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(COPY_CHUNK, size - done));
        size_t got = 0;
        if (Cfb_ReadStream(stream, done, buffer.data(), want, &got) != CFB_OK || got == 0) break;
        Neu_WriteBytes(buffer.data(), got);
        last = buffer[got - 1];
        done += got;
    }
    // A short read leaves the stated length unmet: the reader finds the end marker by the lines.
    if (!Neu_WriteState()->binary && last != '\n') Neu_WriteBytes("\n", 1);
    if (stream != nullptr) Cfb_CloseStream(stream);
}

void Neu_WriteSolids()
{
    if (!Neu_WriteFrom(5.0)) return;
    const bool second = Neu_WriteFrom(6.0);
    int32_t count = 0;
    Neu_BeginBlock(573);
    for (int32_t id = Db_NextId(0, DBT_SOLID_VOLUME, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Neu_ValidId(id);
         id = Db_NextId(0, DBT_SOLID_VOLUME, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        SolidVolumeEntry e;
        int32_t rid = id;
        if (!Db_Read(rid, &e)) continue;
        if (e.ownerType == KIND_VOLUME) {
            if (!Neu_GroupAllows(GCAT_VOLUME, id)) continue;
            VolumeRecord v;
            rid = id;
            if (!Db_Read(rid, &v)) continue;
            Neu_WriteId(id);
            Neu_WriteShort(v.color);
            Neu_WriteShort(v.kind);
            Neu_WriteByte(0);
            Neu_WriteId(v.layer);
            Neu_WriteShort(KIND_VOLUME);
            if (second) Neu_WriteId(e.meshProperty);
            Neu_EndLine();
            for (const auto& face : v.faceOrient)
                for (uint8_t f : face) Neu_WriteBool(f);
            Neu_EndLine();
            for (int32_t s : v.surface) Neu_WriteId(s);
            Neu_EndLine();
        } else if (e.ownerType == KIND_SOLID) {
            if (!Neu_GroupAllows(GCAT_SOLID, id)) continue;
            SolidRecord s;
            rid = id;
            if (!Db_Read(rid, &s)) continue;
            Neu_WriteId(id);
            Neu_WriteShort(s.color);
            Neu_WriteShort(0);
            Neu_WriteByte(s.engineIndex);
            Neu_WriteId(s.layer);
            Neu_WriteShort(KIND_SOLID);
            if (second) Neu_WriteId(e.meshProperty);
            Neu_EndLine();
            Neu_WriteString(BEGIN_MARKER);
            Neu_EndLine();
            char title[sizeof s.title + 1] = {};
            std::memcpy(title, s.title, sizeof s.title);
            Neu_WriteString(title);
            Neu_EndLine();
            Neu_FlushText();
            Neu_WriteSolidBody(id, &s);
            Neu_WriteString(END_MARKER);
            Neu_EndLine();
        } else {
            continue;
        }
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_SOLID_VOLUME);
}

// ---------------------------------------------------------------- reading

// Reads one body from its length line (the current line) into its stream. The body's bytes or lines
// are always passed over, whether or not the stream could take them.
bool Neu_ReadSolidBody(int32_t solidId, int32_t engine)
{
    NeutralReadContext* c = Neu_ReadState();
    int32_t length = 0;
    Neu_ReadInt(&length);
    const int64_t left = Neu_BytesLeft();
    // A length beyond what the file still holds is a damaged file: nothing of it is stored.
    const bool believable = length >= 0 && (left < 0 || length <= left);
    CfbStream* stream = believable && length > 0 && solidId > 0 ? OpenBodyStream(solidId, engine, true) : nullptr;
    if (stream != nullptr) Cfb_SetStreamSize(stream, 0);
    bool ok = true;
    std::vector<char> buffer(COPY_CHUNK);
    if (c->binary) {
        if (!believable) {
            c->truncated = 1;  // the rest of the file is this body at best
            if (stream != nullptr) Cfb_CloseStream(stream);
            return false;
        }
        int64_t done = 0;
        while (done < length) {
            const size_t want = static_cast<size_t>(std::min<int64_t>(COPY_CHUNK, length - done));
            if (!Neu_ReadBytes(buffer.data(), want)) {
                ok = false;
                break;
            }
            if (stream != nullptr &&
                Cfb_WriteStream(stream, static_cast<uint64_t>(done), buffer.data(), want) != CFB_OK) {
                Cfb_CloseStream(stream);
                stream = nullptr;
            }
            done += static_cast<int64_t>(want);
        }
        char marker[64];
        if (ok) Neu_ReadString(marker, sizeof marker);
    } else {
        // The body's bytes start at the next line: copied from the file itself, so that no line is
        // cut and none is dropped. The text form stores each line feed as CR LF: that pair gives the
        // body its line feed back. The lines up to the end marker are then passed over.
        const int64_t start = Txt_Tell();
        std::FILE* f = stream != nullptr && c->path != nullptr ? std::fopen(c->path, "rb") : nullptr;
        const bool fileBytes = f != nullptr && CountsFileBytes(f, start, length);
        if (f != nullptr && std::fseek(f, static_cast<long>(start), SEEK_SET) == 0) {
            int64_t done = 0;
            size_t used = 0;
            int64_t taken = 0;  // bytes of the file read
            bool failed = false;
            while ((fileBytes ? taken : done + static_cast<int64_t>(used)) < length) {
                int ch = std::getc(f);
                if (ch == EOF) break;
                ++taken;
                if (ch == '\r') {
                    const int next = std::getc(f);
                    if (next == '\n') {
                        ch = '\n';
                        ++taken;
                    } else if (next != EOF) {
                        std::ungetc(next, f);
                    }
                }
                buffer[used++] = static_cast<char>(ch);
                if (used == buffer.size()) {
                    failed |= Cfb_WriteStream(stream, static_cast<uint64_t>(done), buffer.data(), used) != CFB_OK;
                    done += static_cast<int64_t>(used);
                    used = 0;
                }
            }
            if (used > 0) {
                failed |= Cfb_WriteStream(stream, static_cast<uint64_t>(done), buffer.data(), used) != CFB_OK;
                done += static_cast<int64_t>(used);
            }
            if (!failed && (fileBytes ? taken == length : done == length)) {
                const long at = std::ftell(f);
                if (at >= 0) Txt_Seek(at);
            }
        }
        if (f != nullptr) std::fclose(f);
        SkipToEndMarker();
    }
    if (stream != nullptr) Cfb_CloseStream(stream);
    return ok;
}

bool Neu_ReadSolids()
{
    NeutralReadContext* c = Neu_ReadState();
    const bool second = Neu_ReadFrom(6.0);
    int32_t count = 0;
    do {
        int32_t id = 0;
        uint16_t color = 0;
        int16_t volumeKind = 0;
        uint8_t engine = 0;
        int32_t layer = 0;
        int16_t kind = 0;
        SolidVolumeEntry e{0, 0};
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadUShort(&color);
        Neu_ReadShort(&volumeKind);
        Neu_ReadByte(&engine);
        Neu_ReadId(false, &layer);
        Neu_ReadShort(&kind);
        if (second) Neu_ReadId(false, &e.meshProperty);
        e.ownerType = kind;
        if (c->statusMessages)
            Msg_Print(MSGF_WARNING, MSG_READING_ENTITY, Neu_TypeName(DBT_SOLID_VOLUME), static_cast<long>(id));
        const bool store = Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_SOLID_VOLUME, SET_MAIN, id);
        if (kind == KIND_VOLUME) {
            VolumeRecord v;
            Ent_InitRecord(DBT_VOLUME, &v);
            v.color = color;
            v.kind = volumeKind;
            v.layer = layer;
            Neu_NextLine();
            for (auto& face : v.faceOrient)
                for (uint8_t& f : face) Neu_ReadBool(&f);
            Neu_NextLine();
            for (int32_t& s : v.surface) Neu_ReadId(false, &s);
            if (store && !Neu_StoreRecord(DBT_VOLUME, SET_MAIN, id, &v)) return false;
        } else if (kind == KIND_SOLID) {
            SolidRecord s;
            Ent_InitRecord(DBT_SOLID, &s);
            s.color = color;
            s.layer = layer;
            s.engineIndex = engine;
            char marker[64];
            Neu_NextLine();
            Neu_ReadString(marker, sizeof marker);
            Neu_NextLine();
            Neu_ReadString(s.title, sizeof s.title);
            Neu_NextLine();
            const bool bodyOk = Neu_ReadSolidBody(store ? id : 0, engine);
            if (store) {
                if (!Neu_StoreRecord(DBT_SOLID, SET_MAIN, id, &s)) return false;
                IdList_Add(DBT_ID_BITS, SOLIDS_READ_LIST, id);
            }
            if (!bodyOk) break;
        } else {
            Neu_NextLine();
            continue;
        }
        if (store) {
            if (!Neu_StoreRecord(DBT_SOLID_VOLUME, SET_MAIN, id, &e)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_SOLID_VOLUME);
    return true;
}

void Neu_LoadSolidBodies()
{
    const NeutralReadContext* c = Neu_ReadState();
    for (int32_t id = IdList_Next(DBT_ID_BITS, SOLIDS_READ_LIST, -1); Neu_ValidId(id);
         id = IdList_Next(DBT_ID_BITS, SOLIDS_READ_LIST, id)) {
        if (c->statusMessages) Msg_Print(MSGF_WARNING, MSG_LOADING, Neu_TypeName(DBT_SOLID), static_cast<long>(id));
        SolidRecord s;
        int32_t rid = id;
        if (!Db_Read(rid, &s)) continue;
        if (s.bodyHandle != 0) {
            s.bodyHandle = 0;
            Neu_StoreRecord(DBT_SOLID, SET_MAIN, id, &s);
        }
        if (c->noEngines) continue;  // a run without engines: the handles cleared, nothing loaded
        Kernel_Select(s.engineIndex);
        if (!Kernel_EnsureInterface()) {
            // The body stays in its stream; the engines load it when they come. The load told
            // why it failed (10897).
            continue;
        }
        // The engine numbers the body's faces, edges and vertices with the read's offset, as
        // the records read with it were numbered; a failed load says so itself.
        int32_t body = 0;
        if (Kernel_LoadBody(id, &body, c->idOffset) && body != 0) Kernel_FacetBody(Kernel_Selected(), body);
    }
}
