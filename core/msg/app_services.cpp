// Temporary file names and edition titles.
#include "core/msg/app_services.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/file_util.h"

namespace {

struct TempNameState {
    uint32_t nextUnique = 0;  // where the search for an unused number goes on
};

TempNameState g_TempName;

std::string App_FormTempName(const std::string& folder, const char* prefix, uint32_t unique)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "%.3s%04X.TMP", prefix != nullptr ? prefix : "", unique & 0xFFFFu);
    std::string name = folder;
    if (!name.empty() && name.back() != '/') name += '/';
    return name + tail;
}

// The name made absolute and written to out; false when it does not fit.
bool App_StoreName(const std::string& name, char* out)
{
    static_assert(APP_MAX_PATH == FILE_MAX_PATH);
    if (name.size() >= static_cast<size_t>(APP_MAX_PATH)) return false;
    std::memcpy(out, name.c_str(), name.size() + 1);
    return File_FullPath(out);
}

uint32_t App_TryTempName(const std::string& folder, const char* prefix, uint32_t unique, char* out)
{
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return 0;
    if (unique != 0) {
        unique &= 0xFFFFu;
        if (unique == 0) unique = 1;
        return App_StoreName(App_FormTempName(folder, prefix, unique), out) ? unique : 0;
    }
    if (g_TempName.nextUnique == 0) {
        auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        g_TempName.nextUnique = static_cast<uint32_t>(ticks) & 0xFFFFu;
    }
    for (uint32_t tries = 0; tries < 0xFFFFu; ++tries) {
        uint32_t n = g_TempName.nextUnique & 0xFFFFu;
        g_TempName.nextUnique = (n + 1) & 0xFFFFu;
        if (n == 0) continue;
        std::string name = App_FormTempName(folder, prefix, n);
        std::FILE* f = std::fopen(name.c_str(), "wx");
        if (f != nullptr) {
            std::fclose(f);
            if (App_StoreName(name, out)) return n;
            std::remove(name.c_str());
            return 0;
        }
        if (errno != EEXIST) return 0;
    }
    return 0;
}

}  // namespace

uint32_t App_TempFileName(const char* folder, const char* prefix, uint32_t unique, char* out)
{
    out[0] = '\0';
    std::string named = folder != nullptr ? folder : "";
    uint32_t result = App_TryTempName(named, prefix, unique, out);
    if (result != 0) return result;
    if (!named.empty()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_FOLDER_ACCESS, named.c_str());

    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    // A folder whose names would not fit (the folder itself may) gives way to the system's own.
    if (ec || App_FormTempName(temp, prefix, 1).size() >= static_cast<size_t>(APP_MAX_PATH)) temp = "/tmp";
    result = App_TryTempName(temp, prefix, unique, out);
    if (result == 0) {
        // The name that was tried is still reported to callers that print it.
        std::string name = App_FormTempName(temp, prefix, unique);
        if (name.size() < static_cast<size_t>(APP_MAX_PATH)) std::memcpy(out, name.c_str(), name.size() + 1);
    }
    return result;
}

int32_t App_EditionTitleId(int32_t kind) { return kind == 1 ? 20423 : 20001; }
