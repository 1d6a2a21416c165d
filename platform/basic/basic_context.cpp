// Contexts: collecting source, compiling, saving and loading compact code, executing.
// Saved code is outside input: every count, length and value is checked before it is used.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/basic/basic_internal.h"

namespace {

// Takes a context from source or saved code to a run. Source units are lexed into one token list
// and a string pool, then parsed; saving writes the tokens and pool, and loading reads them back
// and parses them again, so both roads meet in Bas_Parse. The compiled flag guards saving and
// running: adding source or starting a load clears it, and only a finished compile or load sets
// it. Host callbacks and limits are plain settings kept in the context.
constexpr char CODE_MAGIC[4] = {'Z', 'B', 'A', 'X'};
constexpr uint32_t CODE_VERSION = 1;
// 64 MiB, the bound for a source file and for a single string in saved code; a saved code file may
// be four times as large.
constexpr size_t MAX_SOURCE = 64u << 20;

// Callers with an int32_t result use it in a comma expression: the reason is recorded, then
// BAS_FAIL is returned.
bool Fail(BasContext* c, const std::string& why)
{
    c->error = why;
    return false;
}

// Low byte first on any host, the order in which Reader::Get puts the bytes together again.
void PutU32(std::string& b, uint32_t v)
{
    for (int k = 0; k < 4; ++k) b += (char)(v >> (8 * k));
}
void PutU64(std::string& b, uint64_t v)
{
    for (int k = 0; k < 8; ++k) b += (char)(v >> (8 * k));
}
void PutStr(std::string& b, const std::string& s)
{
    PutU32(b, (uint32_t)s.size());
    b += s;
}

// A cursor over the bytes whose ok flag, once false, stays false. A short read gives 0 and does
// not advance, so callers must test ok and not the value. Since at never passes n, the subtraction
// n - at cannot wrap.
struct Reader {
    const uint8_t* p;
    size_t n, at = 0;
    bool ok = true;
    uint64_t Get(int bytes)
    {
        if (n - at < (size_t)bytes) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int k = 0; k < bytes; ++k) v |= (uint64_t)p[at + k] << (8 * k);
        at += bytes;
        return v;
    }
    std::string Str(size_t maxLen)
    {
        const uint64_t len = Get(4);
        // The length is checked against the bytes left before the string is built, so a false
        // length cannot ask for huge memory.
        if (!ok || len > maxLen || len > n - at) {
            ok = false;
            return {};
        }
        std::string s((const char*)p + at, (size_t)len);
        at += (size_t)len;
        return s;
    }
};

// The range test must come before strchr: 0 would match the string's terminator, and 299 would
// shrink to 43, a plus sign, in the cast to char.
bool ValidOp(int32_t v)
{
    if (v == OP_LE || v == OP_GE || v == OP_NE) return true;
    return v > 0 && v < 128 && std::strchr("+-*/\\^&=<>(),;.#", (char)v);
}

// The host procedures' names in the order of procs, one to a line. They are saved with the code
// and compared after a load.
std::string HostNames(const BasContext* c)
{
    std::string all;
    for (const Proc& p : c->procs)
        if (p.isHost) all += p.name + "\n";
    return all;
}

}  // namespace

int32_t Bas_CreateContext(const char* appName, BasContext** out)
{
    if (!out) return BAS_FAIL;
    *out = new BasContext;
    (*out)->app = appName ? appName : "";
    return BAS_OK;
}

int32_t Bas_SetOutput(BasContext* c, BasOutputFn fn, void* user)
{
    if (!c) return BAS_FAIL;
    c->out = fn;
    c->outUser = user;
    return BAS_OK;
}

int32_t Bas_SetResolver(BasContext* c, BasResolveFn fn, void* user)
{
    if (!c) return BAS_FAIL;
    c->resolve = fn;
    c->resolveUser = user;
    return BAS_OK;
}

int32_t Bas_SetDialogs(BasContext* c, BasMsgBoxFn msgBox, BasInputBoxFn inputBox, void* user)
{
    if (!c) return BAS_FAIL;
    c->msgBox = msgBox;
    c->inputBox = inputBox;
    c->dlgUser = user;
    return BAS_OK;
}

int32_t Bas_SetStop(BasContext* c, BasStopFn fn, void* user)
{
    if (!c) return BAS_FAIL;
    c->stop = fn;
    c->stopUser = user;
    return BAS_OK;
}

// Unlike the setters above, these three need a non-null context.
void Bas_SetStepLimit(BasContext* c, uint64_t steps) { c->stepLimit = steps; }
void Bas_SetFileAccess(BasContext* c, bool allowed) { c->fileAccess = allowed; }
void Bas_SetCodeTag(BasContext* c, uint64_t tag) { c->codeTag = tag; }

int32_t Bas_AppendText(BasContext* c, const char* text, const char* name)
{
    if (!c || !text) return BAS_FAIL;
    c->units.push_back({name && *name ? name : "text", text});
    // New source outdates the earlier result; the next compile lexes all units again from the
    // first.
    c->compiled = false;
    return BAS_OK;
}

int32_t Bas_AddFile(BasContext* c, const char* path, const char* name)
{
    if (!c || !path) return BAS_FAIL;
    FILE* f = std::fopen(path, "rb");
    if (!f) return Fail(c, std::string(path) + ": cannot open"), BAS_FAIL;
    std::string text;
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, got);
        if (text.size() > MAX_SOURCE) {
            std::fclose(f);
            return Fail(c, std::string(path) + ": too large"), BAS_FAIL;
        }
    }
    std::fclose(f);
    c->units.push_back({name && *name ? name : path, text});
    c->compiled = false;
    return BAS_OK;
}

int32_t Bas_Compile(BasContext* c)
{
    if (!c) return BAS_FAIL;
    c->error.clear();
    c->toks.clear();
    c->pool.clear();
    for (size_t u = 0; u < c->units.size(); ++u)
        if (!Bas_Lex(c, (int32_t)u)) return BAS_FAIL;
    if (!Bas_Parse(c)) return BAS_FAIL;
    c->compiled = true;
    return BAS_OK;
}

// Layout: magic, version, code tag, unit names, pool strings, tokens of 22 bytes each, host names.
// The source text is not saved, only the names that messages need.
int32_t Bas_SaveCode(BasContext* c, const char* path)
{
    if (!c || !c->compiled || !path) return BAS_FAIL;
    std::string b(CODE_MAGIC, 4);
    PutU32(b, CODE_VERSION);
    PutU64(b, c->codeTag);
    PutU32(b, (uint32_t)c->units.size());
    for (const SourceUnit& u : c->units) PutStr(b, u.name);
    PutU32(b, (uint32_t)c->pool.size());
    for (const std::string& s : c->pool) PutStr(b, s);
    PutU32(b, (uint32_t)c->toks.size());
    for (const Token& t : c->toks) {
        b += (char)t.kind;
        b += t.suffix;
        PutU32(b, (uint32_t)t.unit);
        PutU32(b, (uint32_t)t.line);
        PutU32(b, (uint32_t)t.ival);
        uint64_t bits;
        std::memcpy(&bits, &t.num, 8);
        PutU64(b, bits);
    }
    PutStr(b, HostNames(c));
    FILE* f = std::fopen(path, "wb");
    if (!f) return Fail(c, std::string(path) + ": cannot write"), BAS_FAIL;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // The fclose stands first in the test so that the file is closed even after a short write.
    if (std::fclose(f) != 0 || !ok) return Fail(c, std::string(path) + ": cannot write"), BAS_FAIL;
    return BAS_OK;
}

bool Bas_IsCode(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, CODE_MAGIC, 4) == 0; }

// The old units, tokens and pool are dropped before anything is checked, so a failed load leaves
// the context with nothing to run.
int32_t Bas_LoadCodeBytes(BasContext* c, const uint8_t* data, size_t size)
{
    if (!c) return BAS_FAIL;
    c->compiled = false;
    c->units.clear();
    c->toks.clear();
    c->pool.clear();
    if (!data || !Bas_IsCode(data, size)) return Fail(c, "not compiled code"), BAS_FAIL;
    Reader r{data, size, 4};
    if (r.Get(4) != CODE_VERSION) return Fail(c, "compiled code of another version"), BAS_FAIL;
    if (r.Get(8) != c->codeTag) return Fail(c, "compiled code for another interface table"), BAS_FAIL;
    const uint64_t nunits = r.Get(4);
    if (!r.ok || nunits > 1024 || nunits > size) return Fail(c, "damaged compiled code"), BAS_FAIL;
    for (uint64_t k = 0; k < nunits && r.ok; ++k) {
        c->units.push_back({r.Str(4096), std::string()});
        for (const char ch : c->units.back().name)  // names appear in messages: printable only
            if ((unsigned char)ch < 32) r.ok = false;
        if (c->units.back().name.empty()) r.ok = false;
    }
    const uint64_t npool = r.Get(4);
    // Each string takes at least its 4-byte length, so 100 bytes can hold no more than 25.
    if (!r.ok || npool > size / 4) return Fail(c, "damaged compiled code"), BAS_FAIL;
    for (uint64_t k = 0; k < npool && r.ok; ++k) c->pool.push_back(r.Str(MAX_SOURCE));
    const uint64_t ntoks = r.Get(4);
    // A token takes 1+1+4+4+4+8 = 22 bytes, so the data's size bounds the count and the reserve
    // below.
    if (!r.ok || ntoks > size / 22) return Fail(c, "damaged compiled code"), BAS_FAIL;
    c->toks.reserve((size_t)ntoks);
    for (uint64_t k = 0; k < ntoks && r.ok; ++k) {
        Token t{};
        t.kind = (TokKind)r.Get(1);
        t.suffix = (char)r.Get(1);
        t.unit = (int32_t)(uint32_t)r.Get(4);
        t.line = (int32_t)(uint32_t)r.Get(4);
        t.ival = (int32_t)(uint32_t)r.Get(4);
        const uint64_t bits = r.Get(8);
        std::memcpy(&t.num, &bits, 8);
        bool good = r.ok && t.kind < TK_COUNT && t.unit >= 0 && (uint64_t)t.unit < nunits && t.line >= 0 &&
                    std::isfinite(t.num) && (t.suffix == 0 || std::strchr("%&!#$", t.suffix));
        if (good) switch (t.kind) {
            case TK_KW: good = t.ival >= 0 && t.ival < KW_COUNT; break;
            case TK_IDENT:
                // An identifier carries two pool indexes, one in ival and one in num, which must
                // be whole: 2.0 passes, 2.5 does not. The range is tested before the cast, which
                // is undefined for values that do not fit.
                good = t.ival >= 0 && (uint64_t)t.ival < npool && t.num >= 0 && t.num < (double)npool &&
                       t.num == (double)(uint64_t)t.num;
                break;
            case TK_STR: good = t.ival >= 0 && (uint64_t)t.ival < npool; break;
            case TK_OP: good = ValidOp(t.ival); break;
            case TK_INT: good = t.num == (double)t.ival; break;
            case TK_EOF: good = k + 1 == ntoks; break;
            default: break;
            }
        if (!good) return c->toks.clear(), Fail(c, "damaged compiled code"), BAS_FAIL;
        c->toks.push_back(t);
    }
    const std::string hosts = r.Str(MAX_SOURCE);
    // Every byte must be used up; anything after the host names makes the load fail.
    if (!r.ok || r.at != size) return c->toks.clear(), Fail(c, "damaged compiled code"), BAS_FAIL;
    if (!Bas_Parse(c)) return c->toks.clear(), BAS_FAIL;
    // Only possible after the parse, which rebuilds procs from the tokens.
    if (HostNames(c) != hosts) return c->toks.clear(), Fail(c, "damaged compiled code"), BAS_FAIL;
    c->compiled = true;
    return BAS_OK;
}

int32_t Bas_LoadCode(BasContext* c, const char* path)
{
    if (!c || !path) return BAS_FAIL;
    FILE* f = std::fopen(path, "rb");
    if (!f) return Fail(c, std::string(path) + ": cannot open"), BAS_FAIL;
    std::string data;
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        data.append(buf, got);
        if (data.size() > MAX_SOURCE * 4) {
            std::fclose(f);
            return Fail(c, std::string(path) + ": too large"), BAS_FAIL;
        }
    }
    std::fclose(f);
    return Bas_LoadCodeBytes(c, (const uint8_t*)data.data(), data.size());
}

int32_t Bas_Execute(BasContext* c)
{
    if (!c || !c->compiled) return BAS_FAIL;
    // Cleared so that a message found afterwards belongs to this run.
    c->error.clear();
    return Bas_Run(c) ? BAS_OK : BAS_FAIL;
}

bool Bas_HasWork(const BasContext* c) { return c != nullptr && c->compiled && c->hasWork; }

void Bas_FreeContext(BasContext* c)
{
    if (!c) return;
    // Closes the files still open in the context before it goes.
    for (FILE*& f : c->files)
        if (f) std::fclose(f);
    delete c;
}

// The pointer leads into the context's own string: copy the text before another call changes the
// error or frees the context.
const char* Bas_LastError(const BasContext* c) { return c ? c->error.c_str() : ""; }
