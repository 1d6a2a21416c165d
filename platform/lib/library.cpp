// Library loading over dlopen/dlsym.
#include "platform/lib/library.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/proc/process.h"

namespace {

// Builds the path of a library in the running program's folder, opens it with dlopen and looks up
// its functions by name or by table position. Only Lib_Load records errors, in one buffer shared
// by the whole process; the path and lookup functions report failure by return value alone.
struct LibState {
    char lastError[512];
};

LibState g_lib = {{}};

void SetError(const char* text) { std::snprintf(g_lib.lastError, sizeof g_lib.lastError, "%s", text ? text : ""); }

}  // namespace

bool Lib_PathBesideProgram(const char* fileName, char* out, size_t outSize)
{
    if (!fileName || !out || outSize == 0 || std::strchr(fileName, '/')) return false;
    char self[4096];
    if (!Proc_ProgramPath(self, sizeof self)) return false;
    char* slash = std::strrchr(self, '/');
    if (!slash) return false;
    slash[1] = '\0';
    int n = std::snprintf(out, outSize, "%s%s", self, fileName);
    // snprintf returns the length it needed, so a result equal to outSize already means the last
    // character was cut for the terminator.
    return n > 0 && static_cast<size_t>(n) < outSize;
}

bool Lib_FindBesideProgram(const char* fileName, char* out, size_t outSize)
{
    char folder[4096];
    if (!Lib_PathBesideProgram(fileName, folder, sizeof folder)) return false;
    // fileName holds no slash, so the last slash still ends the folder part.
    std::strrchr(folder, '/')[1] = '\0';
    DIR* dir = opendir(folder);
    if (!dir) return false;
    bool found = false;
    while (const dirent* e = readdir(dir)) {
        if (strcasecmp(e->d_name, fileName) != 0) continue;
        int n = std::snprintf(out, outSize, "%s%s", folder, e->d_name);
        found = n > 0 && static_cast<size_t>(n) < outSize;
        break;
    }
    closedir(dir);
    return found;
}

LibHandle Lib_Load(const char* absolutePath)
{
    if (!absolutePath || absolutePath[0] != '/') {
        SetError("library path is not absolute");
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps one library's symbols from resolving references in later ones.
    void* h = dlopen(absolutePath, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        SetError(dlerror());
        return nullptr;
    }
    SetError("");
    return h;
}

void* Lib_Symbol(LibHandle lib, const char* name)
{
    return lib != nullptr && name != nullptr ? dlsym(lib, name) : nullptr;
}

LibEntry Lib_Entry(LibHandle lib, int32_t ordinal)
{
    if (!lib) return nullptr;
    auto* table = static_cast<const LibEntryTable*>(dlsym(lib, LIB_ENTRY_TABLE_SYMBOL));
    if (!table || !table->entries || ordinal < 1 || ordinal > table->count) return nullptr;
    return table->entries[ordinal - 1];
}

int32_t Lib_BindEntries(LibHandle lib, LibEntry* out, int32_t count)
{
    for (int32_t k = 1; k <= count; ++k) {
        out[k - 1] = Lib_Entry(lib, k);
        // With entry 3 null, out[0] and out[1] are bound, out[2] is null and the rest stay
        // unwritten.
        if (!out[k - 1]) return k;
    }
    return 0;
}

void Lib_Unload(LibHandle lib)
{
    if (lib) dlclose(lib);
}

const char* Lib_LastError() { return g_lib.lastError; }

void Lib_Reset() { g_lib = LibState{{}}; }
