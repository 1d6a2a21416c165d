// Material definition file reader.
#include "entities/materials/matl_library_type.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "entities/entity_hooks.h"
#include "entities/materials/matl_messages.h"
#include "entities/materials/matl_settings.h"
#include "platform/ini/ini_file.h"
#include "platform/res/res.h"

namespace {

// Finds the material definition file and turns its INI sections into text that a caller can take
// apart. Matl_ReadDefLibrary resolves the file name, then returns one section, one label or the
// labels of all sections in a character buffer. Matl_DefLines splits such a buffer into strings,
// and Matl_ParseLibraryEntry decodes a single entry once its kind letter has been removed. The
// file name comes from the shared editor settings, with this default when the setting is empty.
constexpr const char* DEFAULT_FILE = "matl_def.zub";

}  // namespace

// Stops at the first empty string, so the bytes "ab", NUL, "c", NUL, NUL give two lines. The
// bounded length keeps the scan inside a buffer whose last string has no terminator.
std::vector<std::string> Matl_DefLines(const std::vector<char>& buffer)
{
    std::vector<std::string> out;
    size_t p = 0;
    while (p < buffer.size() && buffer[p] != '\0') {
        const char* s = buffer.data() + p;
        const size_t n = strnlen(s, buffer.size() - p);
        out.emplace_back(s, n);
        p += n + 1;
    }
    return out;
}

std::string Matl_DefinitionFile()
{
    const char* name = Matl_EditSettings().MatlDefLib[0] != '\0' ? Matl_EditSettings().MatlDefLib : DEFAULT_FILE;
    char path[FILE_MAX_PATH] = "";
    if (!File_FindOnPath(name, path)) return "";
    char full[FILE_MAX_PATH] = "";
    // Only a relative result is expanded; when realpath fails, the path is returned as it was
    // found.
    if (path[0] != '/' && realpath(path, full) != nullptr) return full;
    return path;
}

// The outputs are written only after every check has passed, so a refused entry leaves them
// unchanged. For 5,0,1="Density" the index is 5, the bounds are 0 and 1 and the label is Density.
// With a single comma the entry is accepted without bounds.
bool Matl_ParseLibraryEntry(const char* text, bool real, int32_t bound, int32_t* index, bool* hasBounds, double* low,
                            double* high, std::string* label)
{
    if (text == nullptr) return false;
    const std::string line = text;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    const std::string head = line.substr(0, eq);
    const size_t comma = head.find(',');
    const int32_t at = std::atoi(head.substr(0, comma).c_str());
    if (at < 0 || at >= bound) return false;
    bool bounded = false;
    double lo = 0.0, hi = 0.0;
    if (comma != std::string::npos && hasBounds != nullptr && low != nullptr && high != nullptr) {
        const size_t second = head.find(',', comma + 1);
        if (second != std::string::npos) {
            std::string a = head.substr(comma + 1, second - comma - 1), b = head.substr(second + 1);
            if (real) {
                if (!Fld_ParseReal(a.c_str(), 0.0, &lo) || !Fld_ParseReal(b.c_str(), 0.0, &hi)) return false;
            } else {
                int32_t ia = 0, ib = 0;
                if (!Fld_ParseInt(a.data(), 0, &ia) || !Fld_ParseInt(b.data(), 0, &ib)) return false;
                lo = ia;
                hi = ib;
            }
            bounded = true;
        }
    }
    if (eq + 1 >= line.size() || line[eq + 1] != '"') return false;
    const size_t close = line.rfind('"');
    // The first and last quote are the same character here, so the label was never closed. An
    // empty pair of quotes passes and gives an empty label.
    if (close == eq + 1) return false;
    *index = at;
    if (hasBounds != nullptr) *hasBounds = bounded;
    if (bounded) {
        *low = lo;
        *high = hi;
    }
    if (label != nullptr) *label = line.substr(eq + 2, close - eq - 2);
    return true;
}

int32_t Matl_LibraryTypeLabel(const char* file, const char* section, std::string* label)
{
    char name[256] = "";
    Ini_GetString(section, "Name", "", name, sizeof name, file);
    if (name[0] == '\0') Res_LoadString(MSG_UNTITLED, name, sizeof name);
    *label = std::string(section) + ".." + name;
    return static_cast<int32_t>(label->size());
}

bool Matl_ReadDefLibrary(int32_t subType, bool labelOnly, std::vector<char>* out)
{
    const std::string file = Matl_DefinitionFile();
    if (file.empty()) {
        const char* name = Matl_EditSettings().MatlDefLib[0] != '\0' ? Matl_EditSettings().MatlDefLib : DEFAULT_FILE;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_LIBRARY, name);
        return false;
    }
    char section[16];
    std::snprintf(section, sizeof section, "%i", subType);
    if (labelOnly) {
        std::string label;
        Matl_LibraryTypeLabel(file.c_str(), section, &label);
        out->assign(label.begin(), label.end());
        out->push_back('\0');
        return true;
    }
    // The NUL fill also supplies the terminators of the label list below, where only the
    // characters are copied.
    out->assign(MATL_DEF_BUFFER, '\0');
    if (subType > 0) return Ini_GetSection(section, out->data(), MATL_DEF_BUFFER, file.c_str()) > 0;
    std::vector<char> names(MATL_DEF_BUFFER, '\0');
    if (Ini_GetString(nullptr, nullptr, "", names.data(), MATL_DEF_BUFFER, file.c_str()) <= 0) return false;
    size_t used = 0;
    for (const std::string& name : Matl_DefLines(names)) {
        std::string label;
        Matl_LibraryTypeLabel(file.c_str(), name.c_str(), &label);
        // Room is kept for the label, its NUL and two more bytes, so the list still ends with an
        // empty string when labels are left out.
        if (used + label.size() + 1 + 2 > static_cast<size_t>(MATL_DEF_BUFFER)) break;
        std::memcpy(out->data() + used, label.data(), label.size());
        used += label.size() + 1;
    }
    return true;
}
