// Whole input files read at once (see the header).
#include "core/util/file_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/util/file_util.h"

namespace {

// Returns false in every case, so a caller can return it or store it in its ok flag while giving
// the reason.
bool Refuse(char* why, size_t whySize, const char* text)
{
    if (why && whySize > 0) std::snprintf(why, whySize, "%s", text);
    return false;
}

bool RefuseLarger(char* why, size_t whySize, int64_t limit)
{
    char text[64];
    // The shift rounds down: a limit of 1,572,864 bytes is reported as 1 MiB.
    std::snprintf(text, sizeof text, "is larger than %lld MiB", static_cast<long long>(limit >> 20));
    return Refuse(why, whySize, text);
}

}  // namespace

bool File_ReadInput(const char* path, int64_t limit, bool text, std::string* out, char* why, size_t whySize)
{
    out->clear();
    if (!File_CheckInput(path, why, whySize)) return false;
    int64_t size = 0;
    // A negative File_Size result refuses nothing here; the loop below still enforces the limit.
    if (File_Size(path, &size) >= 0 && size > limit) return RefuseLarger(why, whySize, limit);
    std::FILE* f = std::fopen(path, "rbe");
    if (!f) return Refuse(why, whySize, std::strerror(errno));
    if (size > 0) out->reserve(static_cast<size_t>(size));
    char buf[65536];
    size_t n;
    bool ok = true;
    while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (text && std::memchr(buf, '\0', n) != nullptr) ok = Refuse(why, whySize, "holds NUL bytes: it is not text");
        else if (static_cast<int64_t>(out->size() + n) > limit) ok = RefuseLarger(why, whySize, limit);
        else out->append(buf, n);
    }
    // fread gives 0 at the end and on an error alike; ferror tells them apart.
    if (ok && std::ferror(f)) ok = Refuse(why, whySize, std::strerror(errno ? errno : EIO));
    std::fclose(f);
    // The swap drops a partial read together with its memory, which clear() may keep.
    if (!ok) std::string().swap(*out);
    return ok;
}
