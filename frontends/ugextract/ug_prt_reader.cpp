// The UG part reader. The part file is taken into memory once per scan and every count, offset
// and length read from it (directory size, section offsets, header and data lengths) is checked
// against the file's size before it is used; internal failures throw a status that the public
// operations return.
#include "frontends/ugextract/ug_prt_reader.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Offset of the section directory: a 4-byte count, 4 bytes not used here, then 16-byte entries, so
// entry 0 starts at 552 and entry 1 at 568.
constexpr int64_t UGPRT_DIRECTORY = 544;
constexpr int32_t UGPRT_ENTRY = 16;
// The nine layer mask words start this many bytes before the "PHANTOM" that ReadLayerMask settles
// on.
constexpr int64_t UGPRT_MASK_BEFORE = 190;
constexpr int32_t UGPRT_END_LINE = 81;
constexpr int64_t UGPRT_MAX_FILE = int64_t(1) << 31;
const unsigned char UGPRT_MARK_LE[6] = {0x0D, 0x01, 'U', 'G', 'I', 'I'};
const unsigned char UGPRT_MARK_BE[6] = {0x01, 0x0D, 'U', 'G', 'I', 'I'};
const char UGPRT_END_OF_HEADER[] = "**END_OF_HEADER**";

// Carries a UGPRT_ status out of the helpers. Whatever calls them has to catch it, as the scan,
// extract and receive operations do.
struct Fail {
    int32_t code;
};

struct Reader {
    std::string path;
    std::string data;  // the part file, read by the scan
    bool little = true;
    bool compressed = false;
    // Kept in directory order. Layers refer to sections by index into this list, so it must not be
    // reordered or shortened while layers are in use.
    std::vector<UgPrtSection> sections;
    std::vector<UgPrtLayer> layers;
    // Header text written in front of each extracted section. It stays empty when the end marker
    // was not found, and Extract then refuses.
    std::string prefix;
    bool prefixRead = false;
};
// The one open reader. The helpers below use it without a null test, so a public operation has to
// check it before calling them.
std::unique_ptr<Reader> s_reader;
const std::vector<UgPrtSection> EMPTY_SECTIONS;

int64_t Size() { return static_cast<int64_t>(s_reader->data.size()); }

// Throws unless n bytes at at lie inside the file. Comparing n with Size() - at avoids a sum that
// could overflow. With 100 bytes, at 96 and n 4 pass, at 97 and n 4 fail, and at 100 with n 0
// passes.
void Need(int64_t at, int64_t n)
{
    if (at < 0 || n < 0 || at > Size() || n > Size() - at) throw Fail{UGPRT_SHORT_READ};
}

// An integer of width bytes at at, in the file's byte order.
uint32_t Int(int64_t at, int width)
{
    if (width < 1 || width > 4) throw Fail{UGPRT_INT_TOO_WIDE};
    Need(at, width);
    unsigned char b[4] = {0, 0, 0, 0};
    std::memcpy(b, s_reader->data.data() + at, static_cast<size_t>(width));
    // Just the bytes read are reversed, so the value ends up in the low bytes: big-endian 12 34
    // (hex) becomes 34 12 00 00 and gives 0x1234.
    if (!s_reader->little) std::reverse(b, b + width);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}
int32_t Int32(int64_t at) { return static_cast<int32_t>(Int(at, 4)); }
int16_t Int16(int64_t at) { return static_cast<int16_t>(Int(at, 2)); }

// Position of the first match lying wholly in [from, end), or -1. A 5-byte text found at 98 with
// end 100 is refused because it would run to 103.
int64_t Find(const char* text, size_t n, int64_t from, int64_t end)
{
    const std::string& d = s_reader->data;
    if (from < 0 || from >= end) return -1;
    const size_t at = d.find(std::string(text, n), static_cast<size_t>(from));
    return at == std::string::npos || static_cast<int64_t>(at + n) > end ? -1 : static_cast<int64_t>(at);
}

void LoadFile()
{
    std::FILE* f = std::fopen(s_reader->path.c_str(), "rb");
    if (f == nullptr) throw Fail{UGPRT_CANNOT_OPEN};
    std::string data;
    char buf[65536];
    size_t n;
    // The size is tested before each read, so an oversized file stops at most one buffer past the
    // limit instead of being loaded whole.
    while (static_cast<int64_t>(data.size()) <= UGPRT_MAX_FILE && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    const bool bad = std::ferror(f) != 0 || static_cast<int64_t>(data.size()) > UGPRT_MAX_FILE;
    std::fclose(f);
    if (bad) throw Fail{UGPRT_SHORT_READ};
    s_reader->data = std::move(data);
}

// Must run before the first Int call, because the directory count and everything after it depend
// on the byte order set here.
void DetectByteOrder()
{
    Need(0, 6);
    const char* d = s_reader->data.data();
    if (std::memcmp(d, UGPRT_MARK_LE, 6) == 0) s_reader->little = true;
    else if (std::memcmp(d, UGPRT_MARK_BE, 6) == 0) s_reader->little = false;
    else throw Fail{UGPRT_NOT_A_PART_FILE};
}

void ReadDirectory()
{
    const int32_t n = Int32(UGPRT_DIRECTORY);
    Int32(UGPRT_DIRECTORY + 4);
    // The product is taken in 64 bits, as a large count times 16 would overflow 32. Once this
    // passes, the loop's reads stay inside the file. The section offsets are checked later, where
    // they are used.
    if (n < 0 || static_cast<int64_t>(n) * UGPRT_ENTRY > Size() - (UGPRT_DIRECTORY + 8)) throw Fail{UGPRT_SHORT_READ};
    for (int32_t i = 0; i < n; ++i) {
        const int64_t at = UGPRT_DIRECTORY + 8 + static_cast<int64_t>(i) * UGPRT_ENTRY;
        UgPrtSection s;
        s.id = Int32(at);
        s.size = Int32(at + 4);
        s.offset = Int32(at + 8);
        s_reader->sections.push_back(s);
    }
}

// The first solid data section decides for the whole scan: a top byte of 0x80 in its first word
// means compressed. Extract still tests each section's own word.
void CheckCompressed()
{
    for (const UgPrtSection& s : s_reader->sections)
        if (s.IsSolidData()) {
            s_reader->compressed = (Int(s.offset, 4) >> 24) == 0x80;
            return;
        }
}

// Finds or adds the layer, so a number occurs once and layers keep the order of first use. The
// reference is good only until the next call that adds a layer, which may move the list.
UgPrtLayer& LayerOf(int16_t number)
{
    for (UgPrtLayer& l : s_reader->layers)
        if (l.number == number) return l;
    UgPrtLayer l;
    l.number = number;
    s_reader->layers.push_back(l);
    return s_reader->layers.back();
}

// Searches the bytes between "Empty" and the next "LAYOU" for records that tie a section id to a
// layer and a status, then groups the sections holding bodies by layer.
void ReadLayerTable()
{
    const int64_t empty = Find("Empty", 5, 0, Size());
    const int64_t layout = empty < 0 ? -1 : Find("LAYOU", 5, empty + 5, Size());
    if (empty < 0 || layout < 0) throw Fail{UGPRT_NO_LAYER_TABLE};
    struct Record {
        int16_t layer, status;
        int32_t section;
    };
    std::vector<Record> records;
    // The 16-bit value 0x46 in the file's byte order, which starts a candidate record.
    const char mark[2] = {s_reader->little ? '\x46' : '\x00', s_reader->little ? '\x00' : '\x46'};
    // The search moves on by one byte, not by a record, since a match may be chance and a true
    // record may overlap it.
    for (int64_t at = Find(mark, 2, empty, layout); at >= 0; at = Find(mark, 2, at + 1, layout)) {
        // The section id is the last field read, at bytes 14 to 17, so a candidate needs 18 bytes
        // before the end of the table.
        if (at + 18 > layout) continue;
        const int32_t section = Int32(at + 14);
        if (section < 1) continue;
        records.push_back({Int16(at + 10), Int16(at + 12), section});
    }
    for (UgPrtSection& s : s_reader->sections) {
        if (!s.IsSolidData()) continue;
        for (const Record& r : records)
            if (r.section == s.id) {
                s.layer = r.layer;
                s.status = r.status;
                // The first record naming the section wins; later ones with the same id are
                // ignored.
                break;
            }
    }
    for (size_t i = 0; i < s_reader->sections.size(); ++i) {
        const UgPrtSection& s = s_reader->sections[i];
        if (s.HoldsBody() && s.layer > 0) LayerOf(s.layer).sections.push_back(static_cast<int32_t>(i));
    }
}

void ReadLayerMask()
{
    int64_t hit = -1;
    // The right "PHANTOM" is the one with "DASHED" exactly 12 bytes before it; other occurrences
    // are passed over.
    for (int64_t at = Find("PHANTOM", 7, 0, Size()); at >= 0; at = Find("PHANTOM", 7, at + 1, Size()))
        if (at >= 12 && std::memcmp(s_reader->data.data() + at - 12, "DASHED", 6) == 0) {
            hit = at;
            break;
        }
    // Without a mask, or with too few bytes before the hit to hold one, all layers count as
    // visible.
    if (hit < 0 || hit < UGPRT_MASK_BEFORE) {
        for (UgPrtLayer& l : s_reader->layers) l.visible = true;
        return;
    }
    uint32_t words[9];
    for (int w = 0; w < 9; ++w) words[w] = Int(hit - UGPRT_MASK_BEFORE + 4 * w, 4);
    // Bit n of the mask stands for layer n: layer 37 is word 1, bit 5, and layer 256 is word 8,
    // bit 0, which is why nine words are read. Numbers outside 1 to 256 are invisible.
    for (UgPrtLayer& l : s_reader->layers)
        l.visible = l.number >= 1 && l.number <= 256 && ((words[l.number / 32] >> (l.number % 32)) & 1u) != 0;
}

// Takes the prefix from the first solid data section whose header length is not zero, and does so
// once per reader. It has to run before Extract.
void ReadHeaderPrefix()
{
    if (s_reader->prefixRead) return;
    for (const UgPrtSection& s : s_reader->sections) {
        if (!s.IsSolidData()) continue;
        const int64_t h = Int(s.offset, 4) & 0xFFFF;
        if (h == 0) continue;
        Int32(static_cast<int64_t>(s.offset) + 4);  // L, skipped
        const int64_t p = static_cast<int64_t>(s.offset) + 8;
        // The marker is sought inside this section's header only. The prefix ends 81 bytes after
        // the marker's start, so a marker 200 bytes into the header gives 281 bytes.
        const int64_t e = Find(UGPRT_END_OF_HEADER, sizeof UGPRT_END_OF_HEADER - 1, p, std::min(Size(), p + h));
        if (e >= 0 && e + UGPRT_END_LINE <= Size())
            s_reader->prefix =
                s_reader->data.substr(static_cast<size_t>(p), static_cast<size_t>(e - p + UGPRT_END_LINE));
        s_reader->prefixRead = true;
        return;
    }
    throw Fail{UGPRT_NO_SOLID_DATA};
}

// Writes prefix and section data to out. A section is a word, a 4-byte data length, h header
// bytes, then the data. The word 0x80000120 means compressed with h = 288, so data starts at
// offset + 296. False or a Fail may leave part of the output written.
bool Extract(const UgPrtSection& s, std::FILE* out)
{
    const uint32_t word = Int(s.offset, 4);
    const int64_t h = word & 0xFFFF;
    const bool compressed = (word >> 24) == 0x80;
    const int64_t l = Int32(static_cast<int64_t>(s.offset) + 4);
    if (l < 1 || s_reader->prefix.empty()) return false;
    if (std::fwrite(s_reader->prefix.data(), 1, s_reader->prefix.size(), out) != s_reader->prefix.size()) return false;
    const int64_t at = static_cast<int64_t>(s.offset) + 8 + h;
    Need(at, 0);
    // Inflating works on streams, so the file is opened again and positioned at the data. The zlib
    // stream's own end stops it, not the length l.
    if (compressed) {
        std::FILE* in = std::fopen(s_reader->path.c_str(), "rb");
        if (in == nullptr) throw Fail{UGPRT_CANNOT_OPEN};
        int64_t written = 0;
        const bool ok =
            std::fseek(in, static_cast<long>(at), SEEK_SET) == 0 && ZFileStream_Inflate(in, out, &written) == 0;
        std::fclose(in);
        return ok;
    }
    // Plain data must show this text within its first 32 bytes, or the section is refused.
    if (Find("TRANSMIT FILE", 13, at, std::min(Size(), at + 32)) < 0) return false;
    Need(at, l);
    return std::fwrite(s_reader->data.data() + at, 1, static_cast<size_t>(l), out) == static_cast<size_t>(l);
}

// A new temporary file "UGPRT..." in the temporary folder; its stream is returned open.
std::FILE* TempFile(std::string* path)
{
    // The caller gets both the open stream and the file, and must close the one and unlink the
    // other.
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0') folder = "/tmp";
    if (::access(folder, W_OK) != 0) throw Fail{UGPRT_NO_TEMP_FOLDER};
    std::string name = std::string(folder) + "/UGPRTXXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw Fail{UGPRT_NO_TEMP_NAME};
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        ::close(fd);
        ::unlink(name.c_str());
        throw Fail{UGPRT_TEMP_NOT_WRITABLE};
    }
    *path = name;
    return f;
}

}  // namespace

int32_t UgPrt_Open(const char* path)
{
    // The former reader goes even when the new path is refused. The file itself is first opened by
    // UgPrt_Scan, so a missing file is reported there.
    s_reader.reset();
    if (path == nullptr || path[0] == '\0') return UGPRT_EMPTY_PATH;
    s_reader = std::make_unique<Reader>();
    s_reader->path = path;
    return UGPRT_OK;
}

void UgPrt_Close() { s_reader.reset(); }

// The reference holds until the reader is closed or replaced, and a new scan refills the list
// behind it.
const std::vector<UgPrtSection>& UgPrt_Sections() { return s_reader ? s_reader->sections : EMPTY_SECTIONS; }

// Each step relies on the ones before it: byte order, directory, compression, layers, mask. The
// two results are set only on success.
int32_t UgPrt_Scan(std::vector<UgPrtLayer>* layers, bool* compressed)
{
    if (!s_reader) return UGPRT_NOT_OPEN;
    try {
        s_reader->sections.clear();
        s_reader->layers.clear();
        LoadFile();
        DetectByteOrder();
        ReadDirectory();
        CheckCompressed();
        if (s_reader->compressed) {
            // For a compressed file the layer table is not searched; all solid data goes on layer
            // 1.
            for (size_t i = 0; i < s_reader->sections.size(); ++i) {
                UgPrtSection& s = s_reader->sections[i];
                if (!s.IsSolidData()) continue;
                s.layer = 1;
                if (s.HoldsBody()) LayerOf(1).sections.push_back(static_cast<int32_t>(i));
            }
        } else {
            ReadLayerTable();
        }
        if (!s_reader->layers.empty()) ReadLayerMask();
        *layers = s_reader->layers;
        *compressed = s_reader->compressed;
        return UGPRT_OK;
    } catch (const Fail& f) {
        return f.code;
    } catch (const std::bad_alloc&) {
        return UGPRT_NO_MEMORY;
    }
}

// Marks sections for UgPrt_Receive and tells whether it marked one. Visibility comes from the
// caller's list, so changes made there count. Marks are only added here; a new scan drops them.
bool UgPrt_SelectSections(const std::vector<UgPrtLayer>& layers, bool importBlanked, bool importInvisible)
{
    if (!s_reader) return false;
    bool any = false;
    for (const UgPrtLayer& l : layers)
        for (int32_t i : l.sections) {
            if (i < 0 || i >= static_cast<int32_t>(s_reader->sections.size())) continue;
            UgPrtSection& s = s_reader->sections[i];
            // Bit 4 of the status means blanked: status 6 needs importBlanked, status 3 does not.
            if (s.HoldsBody() && (!(s.status & 4) || importBlanked) && (importInvisible || l.visible)) {
                s.selected = true;
                any = true;
            }
        }
    return any;
}

// Gives -1 for an index out of range or a section Extract refuses, and the thrown status
// otherwise. The output is opened first, so a failed call can leave a file at path.
int32_t UgPrt_ExtractSection(int32_t section, const char* path)
{
    if (!s_reader) return UGPRT_NOT_OPEN;
    if (section < 0 || section >= static_cast<int32_t>(s_reader->sections.size())) return -1;
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return UGPRT_TEMP_NOT_WRITABLE;
    bool ok = false;
    int32_t code = -1;
    try {
        ReadHeaderPrefix();
        ok = Extract(s_reader->sections[section], out);
    } catch (const Fail& f) {
        code = f.code;
    }
    ok = std::fclose(out) == 0 && ok;
    return ok ? UGPRT_OK : code;
}

// Works in two passes: hand over each selected section not yet received, then collect the parts of
// all received ones. A received value of 0 marks success, so a repeated call skips those sections
// but still reports their parts.
int32_t UgPrt_Receive(const std::vector<UgPrtLayer>& layers, UgReceiveFn receive, std::vector<int32_t>* parts)
{
    parts->clear();
    if (!s_reader) return UGPRT_NOT_OPEN;
    try {
        ReadHeaderPrefix();
        for (const UgPrtLayer& l : layers)
            for (int32_t i : l.sections) {
                if (i < 0 || i >= static_cast<int32_t>(s_reader->sections.size())) continue;
                UgPrtSection& s = s_reader->sections[i];
                if (!s.IsSolidData() || !s.selected || s.received == 0) continue;
                std::string temp;
                std::FILE* out = TempFile(&temp);
                bool ok = false;
                try {
                    ok = Extract(s, out);
                } catch (const Fail&) {
                    ok = false;  // a section that cannot be extracted is skipped
                }
                // Closing comes before receive, so that buffered bytes are in the file when it is
                // read by name; a failed close counts as a failed extraction.
                ok = std::fclose(out) == 0 && ok;
                if (ok && receive != nullptr) {
                    s.parts.clear();
                    s.received = receive(temp.c_str(), &s.parts);
                }
                ::unlink(temp.c_str());
            }
        for (const UgPrtLayer& l : layers)
            for (int32_t i : l.sections) {
                if (i < 0 || i >= static_cast<int32_t>(s_reader->sections.size())) continue;
                const UgPrtSection& s = s_reader->sections[i];
                if (s.IsSolidData() && s.received == 0) parts->insert(parts->end(), s.parts.begin(), s.parts.end());
            }
        return UGPRT_OK;
    } catch (const Fail& f) {
        return f.code;
    } catch (const std::bad_alloc&) {
        return UGPRT_NO_MEMORY;
    }
}

int32_t UgPrt_Read(const char* path, UgReceiveFn receive, std::vector<int32_t>* parts, bool* compressed,
                   bool importBlanked, bool importInvisible)
{
    parts->clear();
    *compressed = false;
    int32_t r = UgPrt_Open(path);
    if (r != UGPRT_OK) return r;
    std::vector<UgPrtLayer> layers;
    r = UgPrt_Scan(&layers, compressed);
    if (r != UGPRT_OK) return r;
    if (layers.empty()) {
        UgPrt_Close();
        return UGPRT_NO_SOLID_DATA;
    }
    // Layers and status were not read from a compressed file, so neither may filter its sections.
    if (*compressed) importBlanked = importInvisible = true;
    // The result is not needed: with nothing selected, UgPrt_Receive hands over nothing and parts
    // stays empty.
    UgPrt_SelectSections(layers, importBlanked, importInvisible);
    r = UgPrt_Receive(layers, receive, parts);
    UgPrt_Close();
    return r;
}

// Inflates one zlib stream from in's current position and returns 0 only if its end was reached. A
// failed write or passing UGPRT_MAX_INFLATED gives -1, a cut stream Z_BUF_ERROR. Bytes after the
// stream's end are ignored.
int32_t ZFileStream_Inflate(std::FILE* in, std::FILE* out, int64_t* written)
{
    *written = 0;
    z_stream z;
    // inflateInit needs the allocator fields set; null selects zlib's own, and avail_in of 0 makes
    // the loop read first.
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) return Z_STREAM_ERROR;
    unsigned char inBuf[UGPRT_ZBUFFER], outBuf[UGPRT_ZBUFFER];
    int result = Z_OK;
    bool shortWrite = false;
    // Writes what inflate produced, empties the buffer and returns the byte count. A block that
    // would pass the limit is not written at all.
    auto flushOut = [&]() -> size_t {
        const size_t n = sizeof outBuf - z.avail_out;
        if (n > 0) {
            if (*written + static_cast<int64_t>(n) > UGPRT_MAX_INFLATED || std::fwrite(outBuf, 1, n, out) != n)
                shortWrite = true;
            else *written += static_cast<int64_t>(n);
        }
        z.next_out = outBuf;
        z.avail_out = sizeof outBuf;
        return n;
    };
    z.next_out = outBuf;
    z.avail_out = sizeof outBuf;
    for (;;) {
        if (z.avail_in == 0) {
            const size_t got = std::fread(inBuf, 1, sizeof inBuf, in);
            if (got == 0) break;
            z.next_in = inBuf;
            z.avail_in = static_cast<uInt>(got);
        }
        result = inflate(&z, Z_NO_FLUSH);
        flushOut();
        if (shortWrite || result != Z_OK) break;
    }
    if (!shortWrite && result == Z_OK) {
        // Input ran out before the stream's end: finishing tells a cut stream from a whole one.
        for (;;) {
            result = inflate(&z, Z_FINISH);
            // Goes on only while output still comes; no output means nothing is left to drain.
            if (flushOut() == 0 || shortWrite || result != Z_OK) break;
        }
    }
    inflateEnd(&z);
    if (shortWrite) return -1;
    return result == Z_STREAM_END ? 0 : (result == Z_OK ? Z_BUF_ERROR : result);
}
