// The engines' file layer: the stream table, file names, header lines and the storage mode.
#include "platform/occ/occ_files.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <list>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cfb/cfb.h"

// Serves stream input and output from one file-static table, where each stream is backed by a C
// file or by a stream of a compound storage. An open call picks the backing, writes or skips the
// part header and returns a number; read, write and close look the stream up by that number and
// check the guise against it. Opens, allocations and frees are refused until OccFile_Start has
// run; starts are counted, and the last stop closes what is still open. OccFile_WritePart and
// OccFile_ReadPart run the whole open, transfer and close sequence. The state has no lock, so
// calls must not overlap across threads.
const char* const OCC_FILE_ORGANISATION = "TARKO Engineering";
const char* const OCC_FILE_SITE = "TARKO Build";

namespace {

// An open stream has one of file and cfb set, and the code tests cfb to choose the path. There is
// no destructor: copying a record copies the raw handles, and closing is an explicit step.
struct OccFileStream {
    // Slot index plus one, so 0 is never the number of an open stream.
    int32_t id = 0;
    int32_t guise = 0;
    int32_t format = 0;
    int32_t mode = 0;  // 1 read, 2 write
    FILE* file = nullptr;
    CfbStream* cfb = nullptr;
    // Starts after the header and advances with each successful read or write; a C file keeps its
    // own position instead.
    uint64_t offset = 0;  // position in a storage stream
    std::string name;     // file name actually opened
    // The key as passed, before any change of case or added extension; a written file's KEY line
    // shows it.
    std::string key;
    // Empty when the file is written in place, and for read streams.
    std::string staged;  // written under this name, renamed to replaced when closed complete
    std::string replaced;  // the file a staged write replaces: name, or the file a link at name names
};

struct OccFileState {
    int32_t starts = 0;
    // used[i] is true while the list holds the stream with id i + 1.
    bool used[OCC_FILE_MAX_STREAMS] = {};
    std::list<OccFileStream> streams;
    std::string lineBuffer;
    std::string header[3];
    // Borrowed: nothing here closes it, and null means file mode.
    CfbStorage* storage = nullptr;
    // Survives a stop and a new start; only OccFile_Reset returns it to the defaults.
    OccFilePolicy policy;
};
OccFileState s_files;

const char* GuiseName(int32_t guise)
{
    switch (guise) {
    case OCC_FILE_GUISE_ROLLBACK: return "rollback";
    case OCC_FILE_GUISE_SNAPSHOT: return "snapshot";
    case OCC_FILE_GUISE_JOURNAL: return "journal";
    case OCC_FILE_GUISE_TRANSMIT: return "transmit";
    case OCC_FILE_GUISE_SCHEMA: return "schema";
    case OCC_FILE_GUISE_PARTITION: return "transmit_partition";
    case OCC_FILE_GUISE_DELTAS: return "transmit_deltas";
    default: return "unknown";
    }
}
// Roll-back and transmit fall to the empty default. The unknown guise has the same extension in
// both naming forms.
const char* LongGuiseExtension(int32_t guise)
{
    switch (guise) {
    case OCC_FILE_GUISE_SNAPSHOT: return ".snp";
    case OCC_FILE_GUISE_JOURNAL: return ".jnl";
    case OCC_FILE_GUISE_UNKNOWN: return ".xmt";
    case OCC_FILE_GUISE_SCHEMA: return ".sch";
    case OCC_FILE_GUISE_PARTITION: return ".xmp";
    case OCC_FILE_GUISE_DELTAS: return ".xmd";
    default: return "";
    }
}
const char* GuiseExtension(int32_t guise)
{
    if (s_files.policy.longNames) return LongGuiseExtension(guise);
    switch (guise) {
    case OCC_FILE_GUISE_SNAPSHOT: return ".N";
    case OCC_FILE_GUISE_JOURNAL: return ".J";
    case OCC_FILE_GUISE_UNKNOWN: return ".xmt";
    case OCC_FILE_GUISE_SCHEMA: return ".S";
    case OCC_FILE_GUISE_PARTITION: return ".P";
    case OCC_FILE_GUISE_DELTAS: return ".D";
    default: return "";
    }
}
const char* FormatName(int32_t format)
{
    return format == OCC_FILE_FORMAT_BINARY ? "binary" : format == OCC_FILE_FORMAT_TEXT ? "text" : "unknown";
}
const char* FormatSuffix(int32_t format)
{
    if (s_files.policy.longNames)
        return format == OCC_FILE_FORMAT_BINARY ? "_bin" : format == OCC_FILE_FORMAT_TEXT ? "_txt" : "";
    return format == OCC_FILE_FORMAT_BINARY ? "_B" : format == OCC_FILE_FORMAT_TEXT ? "_T" : "";
}

// Each line comes to 80 characters: 2 + 52 + 26 for the first, 12 + 32 punctuation marks + 10
// digits + 26 for the second, 15 + 65 for the third. SkipHeader compares files with the first, so
// a change here alters which files count as having a header.
void BuildHeaderLines()
{
    std::string punct;
    for (int c = '!'; c <= '~'; ++c)
        if (std::ispunct(c)) punct += static_cast<char>(c);
    s_files.header[0] = "**ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz" + std::string(26, '*');
    s_files.header[1] = "**PARASOLID " + punct + "0123456789" + std::string(26, '*');
    s_files.header[2] = "**END_OF_HEADER" + std::string(65, '*');
}

OccFileStream* Find(int32_t id)
{
    for (OccFileStream& s : s_files.streams)
        if (s.id == id) return &s;
    return nullptr;
}

// Takes the lowest free slot, so a number comes back into use after a close and callers must drop
// the old one.
int32_t FreeSlot()
{
    for (int32_t i = 0; i < OCC_FILE_MAX_STREAMS; ++i)
        if (!s_files.used[i]) return i;
    return -1;
}

// The header of a written part, lines ended by line feeds.
std::string PartHeader(int32_t guise, int32_t format, const std::string& key, const std::string& file, const char* data,
                       int32_t dataLength)
{
    std::string h = s_files.header[0] + "\n" + s_files.header[1] + "\n**PART1;\n";
    h += "MC=unknown;\nMC_MODEL=unknown;\nMC_ID=unknown;\nOS=unknown;\nOS_RELEASE=unknown;\n";
    h += std::string("FRU=") + OCC_FILE_ORGANISATION + ";\n";
    char appl[64];
    // Two decimals are printed, so the default 7.1 appears as 7.10.
    std::snprintf(appl, sizeof appl, "APPL=TARKO Version %4.2lf;\n", s_files.policy.applVersion);
    h += appl;
    h += std::string("SITE=") + OCC_FILE_SITE + ";\nUSER=unknown;\n";
    h += std::string("FORMAT=") + FormatName(format) + ";\nGUISE=" + GuiseName(guise) + ";\nKEY=" + key +
         ";\nFILE=" + file + ";\n";
    const time_t now = std::time(nullptr);
    struct tm local;
    char date[64] = "";
    // asctime_r ends its text with a line feed, which would split the DATE line, so it is cut off.
    // If either call fails the date stays empty.
    if (localtime_r(&now, &local) != nullptr && asctime_r(&local, date) != nullptr) {
        const size_t n = std::strlen(date);
        if (n > 0 && date[n - 1] == '\n') date[n - 1] = '\0';
    }
    h += std::string("DATE=") + date + ";\n**PART2;\n";
    // The kernel's header data, one line per ';'-ended item; a tail without ';' is dropped.
    std::string item;
    // With "A=1;B=2;C" the header gains the lines "A=1;" and "B=2;". Null data adds nothing.
    for (int32_t i = 0; data != nullptr && i < dataLength; ++i) {
        item += data[i];
        if (data[i] == ';') {
            h += item + "\n";
            item.clear();
        }
    }
    h += "**PART3;\n" + s_files.header[2] + "\n";
    return h;
}

// Allows at most 255 bytes. The slash counts as punctuation, so whole paths pass. The loop
// variable is unsigned because the character tests are undefined for negative values.
bool ValidName(const std::string& name)
{
    if (name.size() >= 256) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || std::ispunct(c) || c == ' ')) return false;
    return true;
}

// Positions a read stream after its header; a file without the first fixed line is read whole.
void SkipHeader(OccFileStream* s)
{
    // Only the first 10000 bytes are searched. Without the marker there, or after a failed read,
    // offset stays 0 and the stream is read from its start.
    if (s->cfb != nullptr) {
        char buf[10000];
        size_t got = 0;
        if (Cfb_ReadStream(s->cfb, 0, buf, sizeof buf, &got) != 0) got = 0;
        const std::string text(buf, got);
        const size_t at = text.find("**END_OF_HEADER");
        if (at == std::string::npos) return;
        const size_t nl = text.find('\n', at);
        // A marker line with no line feed in the block makes everything read so far header.
        s->offset = nl == std::string::npos ? got : nl + 1;
        return;
    }
    char line[288];
    bool first = true;
    while (std::fgets(line, sizeof line, s->file) != nullptr) {
        // Only the first line is tested, and by prefix, so extra characters after the 80 do no
        // harm. OccFile_Start must have built the header lines: an empty one would match any file.
        if (first && std::strncmp(line, s_files.header[0].c_str(), s_files.header[0].size()) != 0) break;
        first = false;
        if (std::strncmp(line, "**END_OF_HEADER", 15) == 0) {
            // The rest of an over-long header line belongs to it.
            while (std::strchr(line, '\n') == nullptr && std::fgets(line, sizeof line, s->file) != nullptr) {}
            return;
        }
    }
    // Reached when the first line differs or the file ends without the marker. Rewinding also
    // clears the end-of-file flag that the search may have set.
    std::rewind(s->file);
}

}  // namespace

// Works before any start by building the lines on demand. The pointer leads into the shared state,
// so a later first start or a reset can invalidate it. An index outside 0 to 2 gives an empty
// string.
const char* OccFile_HeaderLine(int32_t index)
{
    if (s_files.header[0].empty()) BuildHeaderLines();
    return index >= 0 && index < 3 ? s_files.header[index].c_str() : "";
}

// Only the first of nested starts prepares the table; later ones just count, leaving open streams
// alone.
int32_t OccFile_Start()
{
    if (s_files.starts == 0) {
        for (bool& u : s_files.used) u = false;
        BuildHeaderLines();
    }
    ++s_files.starts;
    return OCC_FILE_OK;
}

int32_t OccFile_Stop()
{
    if (s_files.starts == 0) return OCC_FILE_REFUSED;
    --s_files.starts;
    s_files.lineBuffer.clear();
    s_files.lineBuffer.shrink_to_fit();
    if (s_files.starts == 0) {
        // Handles are closed directly, not through OccFile_Close, so a staged write still open
        // here does not replace its target.
        for (OccFileStream& s : s_files.streams) {
            if (s.file != nullptr) std::fclose(s.file);
            if (s.cfb != nullptr) Cfb_CloseStream(s.cfb);
        }
        s_files.streams.clear();
        for (bool& u : s_files.used) u = false;
    }
    return OCC_FILE_OK;
}

int32_t OccFile_Abort() { return OCC_FILE_OK; }

// Size 0 asks for one byte, so a null result can only mean that memory ran out. When refused, *out
// is left untouched.
int32_t OccFile_Alloc(size_t size, void** out)
{
    if (s_files.starts == 0) return OCC_FILE_REFUSED;
    *out = std::malloc(size == 0 ? 1 : size);
    return *out != nullptr ? OCC_FILE_OK : OCC_FILE_NO_MEMORY;
}

// Blocks must come from OccFile_Alloc and be freed before the last stop, after which the call is
// refused.
int32_t OccFile_Free(void* block)
{
    if (s_files.starts == 0) return OCC_FILE_REFUSED;
    std::free(block);
    return OCC_FILE_OK;
}

// The key needs no terminator: reading stops at keyLength or the first zero byte. By default
// "/tmp/run1" as a binary snapshot becomes "/tmp/RUN1.N_B", and with longNames
// "/tmp/RUN1.snp_bin". *name is set only on success.
int32_t OccFile_FileName(int32_t guise, int32_t format, const char* key, int32_t keyLength, std::string* name)
{
    if (key == nullptr || keyLength <= 0) return OCC_FILE_BAD_NAME;
    std::string n(key, strnlen(key, static_cast<size_t>(keyLength)));
    // A name the layer makes from a key (journal, snapshot ...) has its last component in upper
    // case; a transmit key is the user's own path and is used as given.
    if (guise != OCC_FILE_GUISE_TRANSMIT) {
        const size_t slash = n.find_last_of('/');
        for (size_t i = slash == std::string::npos ? 0 : slash + 1; !s_files.policy.keepKeyCase && i < n.size(); ++i)
            n[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[i])));
        n += GuiseExtension(guise);
        if (guise != OCC_FILE_GUISE_UNKNOWN) n += FormatSuffix(format);
    }
    // Checked last, so the length limit covers the extension and suffix too.
    if (!ValidName(n)) return OCC_FILE_BAD_NAME;
    *name = n;
    return OCC_FILE_OK;
}

int32_t OccFile_OpenRead(int32_t guise, int32_t format, const char* key, int32_t keyLength, int32_t skipHeader,
                         int32_t* stream)
{
    if (s_files.starts == 0) return OCC_FILE_REFUSED;
    // Schema files and roll-back files have no user in this layer.
    if (guise == OCC_FILE_GUISE_SCHEMA || guise == OCC_FILE_GUISE_ROLLBACK) return OCC_FILE_REFUSED;
    // The slot is marked used only once the open has succeeded, so the early returns below have
    // nothing to give back.
    const int32_t slot = FreeSlot();
    if (slot < 0) return OCC_FILE_NO_STREAM_SLOT;
    OccFileStream s;
    s.guise = guise;
    s.format = format;
    s.mode = 1;
    s.key.assign(key != nullptr ? key : "",
                 key != nullptr ? strnlen(key, static_cast<size_t>(keyLength > 0 ? keyLength : 0)) : 0);
    // Only transmit streams go to the storage; journals, snapshots and the rest stay files even in
    // storage mode.
    if (guise == OCC_FILE_GUISE_TRANSMIT && s_files.storage != nullptr) {
        if (s.key.empty() || s.key.size() > 260) return OCC_FILE_BAD_NAME;
        if (Cfb_OpenStream(s_files.storage, s.key.c_str(), &s.cfb) != 0) return OCC_FILE_CANNOT_READ;
        s.name = s.key;
    } else {
        const int32_t rc = OccFile_FileName(guise, format, key, keyLength, &s.name);
        if (rc != OCC_FILE_OK) return rc;
        s.file = std::fopen(s.name.c_str(), format == OCC_FILE_FORMAT_BINARY ? "rb" : "r");
        if (s.file == nullptr) return OCC_FILE_CANNOT_READ;
    }
    // Any value other than 1 leaves the header in the data the caller reads.
    if (skipHeader == 1) SkipHeader(&s);
    s.id = slot + 1;
    s_files.used[slot] = true;
    // The list's copy takes over the open handle; the local record goes away without closing it.
    s_files.streams.push_back(s);
    *stream = s.id;
    return OCC_FILE_OK;
}

int32_t OccFile_OpenWrite(int32_t guise, int32_t format, const char* key, int32_t keyLength, const char* headerData,
                          int32_t headerLength, int32_t* stream)
{
    if (s_files.starts == 0) return OCC_FILE_REFUSED;
    if (guise == OCC_FILE_GUISE_SCHEMA || guise == OCC_FILE_GUISE_ROLLBACK) return OCC_FILE_REFUSED;
    const int32_t slot = FreeSlot();
    if (slot < 0) return OCC_FILE_NO_STREAM_SLOT;
    OccFileStream s;
    s.guise = guise;
    s.format = format;
    s.mode = 2;
    s.key.assign(key != nullptr ? key : "",
                 key != nullptr ? strnlen(key, static_cast<size_t>(keyLength > 0 ? keyLength : 0)) : 0);
    std::string header;
    if (guise == OCC_FILE_GUISE_TRANSMIT && s_files.storage != nullptr) {
        if (s.key.empty() || s.key.size() > 260) return OCC_FILE_BAD_NAME;
        if (Cfb_CreateStream(s_files.storage, s.key.c_str(), &s.cfb) != 0) return OCC_FILE_CANNOT_CREATE;
        s.name = s.key;
        // In a storage the header names text format and "Solid" for key and file, whatever the
        // caller passed.
        header = PartHeader(guise, OCC_FILE_FORMAT_TEXT, "Solid", "Solid", headerData, headerLength);
        if (Cfb_WriteStream(s.cfb, 0, header.data(), header.size()) != 0) {
            Cfb_CloseStream(s.cfb);
            return OCC_FILE_WRITE_FAILED;
        }
        // The first OccFile_Write must land right after the header.
        s.offset = header.size();
    } else {
        const int32_t rc = OccFile_FileName(guise, format, key, keyLength, &s.name);
        if (rc != OCC_FILE_OK) return rc;
        // Transmit files are written beside the file they replace (a link's: the file it names)
        // and renamed over it when complete, so a failed or cut write never leaves a partial file
        // under the name nor costs the old one; a device or FIFO is written in place.
        struct stat st;
        // stat follows links, so a link to a regular file is staged like the file itself, and a
        // link to a device is not.
        const bool exists = ::stat(s.name.c_str(), &st) == 0;
        if (guise == OCC_FILE_GUISE_TRANSMIT && (!exists || S_ISREG(st.st_mode))) {
            s.replaced = s.name;
            // Resolving the link first makes the later rename replace the file it points to;
            // renaming over the link would replace the link itself. realpath allocates its result
            // here, hence the free, which accepts null.
            char* real = exists ? ::realpath(s.name.c_str(), nullptr) : nullptr;
            if (real != nullptr) s.replaced = real;
            std::free(real);
            // The temporary file sits in the target's own directory, so the rename stays within
            // one file system. For process 412, "/a/box" is written as "/a/box.part412".
            s.staged = s.replaced + ".part" + std::to_string(getpid());
        }
        const std::string& open = s.staged.empty() ? s.name : s.staged;
        s.file = std::fopen(open.c_str(), "wb");
        if (s.file == nullptr) return OCC_FILE_CANNOT_CREATE;
        // The FILE line carries the requested name, not the temporary one.
        header = PartHeader(guise, format, s.key, s.name, headerData, headerLength);
        if (std::fwrite(header.data(), 1, header.size(), s.file) != header.size()) {
            std::fclose(s.file);
            std::remove(open.c_str());
            return OCC_FILE_WRITE_FAILED;
        }
    }
    s.id = slot + 1;
    s_files.used[slot] = true;
    s_files.streams.push_back(s);
    *stream = s.id;
    return OCC_FILE_OK;
}

int32_t OccFile_Read(int32_t guise, int32_t stream, int32_t maximum, char* buffer, int32_t* count)
{
    *count = 0;
    OccFileStream* s = Find(stream);
    // The guise must be the one the stream was opened with. *count is already 0, so a refused or
    // failed read reports no data.
    if (s == nullptr || s->guise != guise || s->mode != 1 || maximum <= 0) return OCC_FILE_REFUSED;
    if (s->cfb != nullptr) {
        size_t got = 0;
        if (Cfb_ReadStream(s->cfb, s->offset, buffer, static_cast<size_t>(maximum), &got) != 0) return OCC_FILE_REFUSED;
        if (got == 0) return OCC_FILE_END_OF_FILE;
        s->offset += got;
        *count = static_cast<int32_t>(got);
        return OCC_FILE_OK;
    }
    size_t got = 0;
    // Binary reads fill the buffer as far as the file allows. Text reads stop after a line feed,
    // and a line longer than maximum arrives over several calls; no terminating zero is added.
    if (s->format == OCC_FILE_FORMAT_BINARY || maximum == 1) {
        got = std::fread(buffer, 1, static_cast<size_t>(maximum), s->file);
    } else {
        // One line of at most maximum characters, its line feed included.
        while (got < static_cast<size_t>(maximum)) {
            const int c = std::fgetc(s->file);
            if (c == EOF) break;
            buffer[got++] = static_cast<char>(c);
            if (c == '\n') break;
        }
    }
    // Data cut short by the end of the file still counts as a success; the next call, which gets
    // nothing, reports the end.
    if (got == 0) return std::feof(s->file) ? OCC_FILE_END_OF_FILE : OCC_FILE_READ_FAILED;
    *count = static_cast<int32_t>(got);
    return OCC_FILE_OK;
}

int32_t OccFile_Write(int32_t guise, int32_t stream, int32_t count, const char* buffer)
{
    OccFileStream* s = Find(stream);
    if (s == nullptr || s->guise != guise || s->mode != 2 || count < 0) return OCC_FILE_REFUSED;
    if (s->cfb != nullptr) {
        if (Cfb_WriteStream(s->cfb, s->offset, buffer, static_cast<size_t>(count)) != 0) return OCC_FILE_WRITE_FAILED;
        // Moves on only after success, so a failed write leaves the position where it was.
        s->offset += static_cast<uint64_t>(count);
        return OCC_FILE_OK;
    }
    // The C library buffers, so success here does not prove the bytes reached the disk;
    // OccFile_Close checks that through fclose.
    return std::fwrite(buffer, 1, static_cast<size_t>(count), s->file) == static_cast<size_t>(count)
               ? OCC_FILE_OK
               : OCC_FILE_WRITE_FAILED;
}

int32_t OccFile_Close(int32_t guise, int32_t stream, int32_t action)
{
    for (auto it = s_files.streams.begin(); it != s_files.streams.end(); ++it) {
        if (it->id != stream) continue;
        // A wrong guise leaves the stream open and its slot taken.
        if (it->guise != guise) return OCC_FILE_REFUSED;
        bool failed = false;
        if (it->cfb != nullptr) {
            failed = Cfb_CloseStream(it->cfb) != 0;
        } else {
            // Closing flushes the last buffered bytes, so it must come before the rename: a
            // failure here stops a cut file from replacing the old one.
            failed = std::fclose(it->file) != 0;
            const std::string& written = it->staged.empty() ? it->name : it->staged;
            // Removes the staged file if there is one, so the file it was to replace survives.
            // Read streams are never deleted, whatever the action.
            if (it->mode == 2 && (action == OCC_FILE_CLOSE_DELETE || (failed && !it->staged.empty()))) {
                if (std::remove(written.c_str()) != 0) failed = true;
            } else if (!it->staged.empty() && std::rename(written.c_str(), it->replaced.c_str()) != 0) {
                std::remove(written.c_str());
                failed = true;
            }
        }
        // The slot is released even when closing failed, so the caller must not close the same
        // number again.
        s_files.used[it->id - 1] = false;
        s_files.streams.erase(it);
        // One code covers a failed close, delete or rename.
        return failed ? OCC_FILE_NOT_FOUND : OCC_FILE_OK;
    }
    return OCC_FILE_NOT_FOUND;
}

// Affects later opens only; a stream already open keeps the backing it was opened with.
void OccFile_SetStorage(CfbStorage* storage) { s_files.storage = storage; }
void OccFile_SetPolicy(const OccFilePolicy& policy) { s_files.policy = policy; }

// Both key and headerData must be non-null, since their lengths are measured, and the size of data
// must fit an int32_t.
int32_t OccFile_WritePart(const char* key, int32_t format, const std::string& data, const char* headerData)
{
    int32_t id = 0;
    const int32_t keyLength = static_cast<int32_t>(std::strlen(key));
    int32_t rc = OccFile_OpenWrite(OCC_FILE_GUISE_TRANSMIT, format, key, keyLength, headerData,
                                   static_cast<int32_t>(std::strlen(headerData)), &id);
    if (rc != OCC_FILE_OK) return rc;
    rc = OccFile_Write(OCC_FILE_GUISE_TRANSMIT, id, static_cast<int32_t>(data.size()), data.data());
    // A failed part file is not left behind half written.
    const int32_t closed =
        OccFile_Close(OCC_FILE_GUISE_TRANSMIT, id, rc == OCC_FILE_OK ? OCC_FILE_CLOSE_KEEP : OCC_FILE_CLOSE_DELETE);
    // The first error wins. After a good write the close result decides, because only the close
    // puts the staged file in place.
    return rc != OCC_FILE_OK ? rc : closed;
}

int32_t OccFile_ReadPart(const char* key, std::string* data, bool (*accept)(const char* first, size_t size))
{
    data->clear();
    int32_t id = 0;
    // Binary format gives block reads for text parts too, without splitting them into lines.
    int32_t rc = OccFile_OpenRead(OCC_FILE_GUISE_TRANSMIT, OCC_FILE_FORMAT_BINARY, key,
                                  static_cast<int32_t>(std::strlen(key)), 1, &id);
    if (rc != OCC_FILE_OK) return rc;
    char buf[65536];
    for (;;) {
        int32_t got = 0;
        rc = OccFile_Read(OCC_FILE_GUISE_TRANSMIT, id, sizeof buf, buf, &got);
        if (rc != OCC_FILE_OK) break;
        // data is empty only before the first block is appended, so accept runs at most once. A
        // refusal leaves data empty.
        if (accept != nullptr && data->empty() && got > 0 && !accept(buf, static_cast<size_t>(got))) {
            rc = OCC_FILE_NOT_ACCEPTED;
            break;
        }
        data->append(buf, static_cast<size_t>(got));
    }
    OccFile_Close(OCC_FILE_GUISE_TRANSMIT, id, OCC_FILE_CLOSE_KEEP);
    // End of file is the normal way out, so a part with nothing after its header succeeds with
    // empty data. After a read error data keeps the blocks that arrived before it.
    return rc == OCC_FILE_END_OF_FILE ? OCC_FILE_OK : rc;
}

// Stops until the count reaches 0, so that handles are closed before the state is overwritten; the
// assignment alone would lose them. It also clears the storage and the policy.
void OccFile_Reset()
{
    while (s_files.starts > 0) OccFile_Stop();
    s_files = OccFileState{};
}
