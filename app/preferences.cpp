// Preferences: locating TARKO.INI, filling PreferencesRecord from it, the page-setup, "USER"
// and "Files" sections.
#include "app/preferences.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/app_messages.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "app/app_hooks.h"
#include "app/preferences_table.h"
#include "core/settings.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "platform/ini/ini_file.h"

namespace {

// Holds the single preferences record in g_Pref and moves it between memory and the settings file.
// Descriptor tables give each key its field offset, form, default and range, and small functions
// that switch on the form set, parse, format and compare a field, so one loop serves a whole
// section. A read lays the file's values over the defaults and pushes the result to the core
// settings; a save empties a section and writes back only what differs from the defaults. An empty
// iniPath means no file is known: reads then find nothing, while writes look for one first.
constexpr const char* PREF_INI_NAME = "TARKO.INI";
constexpr const char* PREF_KEYDEF_SECTION = "KeyDef";
constexpr const char* PREF_USER_SECTION = "USER";
constexpr const char* PREF_FILES_SECTION = "Files";
constexpr int32_t PREF_KEY_NAME_SIZE = 20;  // key names: at most 19 characters
// Counts the NUL, so a path may have 259 characters.
constexpr int32_t PREF_INI_PATH_SIZE = 260;
constexpr int32_t PREF_MSG_INI_LOCKED = 10610;

// All state of the preferences; the path and the command-line count are kept beside the record, so
// that refilling the record with defaults does not lose them.
struct PrefState {
    PreferencesRecord record;
    char iniPath[PREF_INI_PATH_SIZE];
    int32_t commandLineLines;  // -ML, 0 when not given
};

PrefState g_Pref{};

// ---- value forms --------------------------------------------------------------------------

// Reals go to the file as the number formatter writes them: width 10, 7 significant digits.
std::string Pref_FormatReal(double value)
{
    // Copied out of the formatter's own storage first, because the trim works in place. With 7
    // significant digits, a value with more comes back rounded after a save and a read.
    char buf[TXT_RING_CHARS];
    Txt_CopyBounded(buf, Txt_FormatRealFirst(value, 10, 7, true), sizeof buf);
    Txt_Trim(buf);
    return buf;
}

// ---- key descriptions ---------------------------------------------------------------------

const char* Pref_Caption(char* buf)
{
    // The program's section carries this string as its name, so with a different string the values
    // saved earlier are no longer found.
    Msg_LoadString(STR_PROGRAM_NAME, buf, PREF_CAPTION_SIZE);
    return buf;
}

// The names in the file come from the string table by ID. buf must hold PREF_KEY_NAME_SIZE
// characters and is also the result, so a call can stand inside another call's arguments.
const char* Pref_KeyName(int32_t keyId, char* buf)
{
    Msg_LoadString(keyId, buf, PREF_KEY_NAME_SIZE);
    return buf;
}

// A line count from the command line replaces the table's default height of the message window. A
// valid height in the file still wins over it. The default test of a save uses this too: with a
// count of 8, a height of 8 counts as default and is not written.
double Pref_DefaultNumber(const PrefKeyDesc& d)
{
    if (d.keyId == IDS_KEY_MWinHeight && g_Pref.commandLineLines != 0) return g_Pref.commandLineLines;
    return d.defValue;
}

bool Pref_InRange(const PrefKeyDesc& d, double v)
{
    switch (d.range) {
    case PREF_RANGE_NONE: return true;
    case PREF_RANGE_SPAN: return v >= d.low && v <= d.high;
    case PREF_RANGE_REAL: return v >= -9.99e30 && v <= 9.99e30;
    // The lower bound is the height held in the record at this moment, so the height has to be
    // stored before this key is checked. With a height of 6, a buffer of 5 lines is refused and 6
    // is accepted.
    case PREF_RANGE_SCROLL: return v >= g_Pref.record.MWinHeight && v <= d.high;
    // Two separate spans: -100, -10, 1 and 15000 pass, while -5, 0 and 15001 do not.
    case PREF_RANGE_CACHE: return (v >= -100 && v <= -10) || (v >= 1 && v <= 15000);
    // 0 to 10 and a few single values: 10 and 12 pass, 11 and 18 do not.
    case PREF_RANGE_ANALYSIS: return (v >= 0 && v <= 10) || v == 12 || v == 17 || v == 19 || v == 20 || v == 21;
    }
    return true;
}

// base must point to the structure the descriptor's table was made for, the preferences record for
// kPrefKeys or the page setup for kPageKeys; the offset is applied without a check.
void Pref_SetDefault(const PrefKeyDesc& d, unsigned char* base)
{
    unsigned char* field = base + d.offset;
    switch (d.form) {
    case PREF_BOOL: *reinterpret_cast<bool*>(field) = d.defValue != 0; break;
    // The one form that asks Pref_DefaultNumber, since the command line can replace only an
    // integer default.
    case PREF_INT: *reinterpret_cast<int32_t*>(field) = static_cast<int32_t>(Pref_DefaultNumber(d)); break;
    case PREF_BYTE: *field = static_cast<uint8_t>(d.defValue); break;
    case PREF_REAL: *reinterpret_cast<double*>(field) = d.defValue; break;
    case PREF_FLOAT: *reinterpret_cast<float*>(field) = static_cast<float>(d.defValue); break;
    case PREF_TEXT: std::snprintf(reinterpret_cast<char*>(field), static_cast<size_t>(d.size), "%s", d.defText); break;
    }
}

// Parses a present value into its field; a malformed or out-of-range value gives the default.
void Pref_Store(const PrefKeyDesc& d, unsigned char* base, char* value)
{
    unsigned char* field = base + d.offset;
    // Stays false until the value has parsed and passed its limits; the field is written only
    // after that.
    bool ok = false;
    switch (d.form) {
    case PREF_BOOL: {
        bool b = false;
        ok = Fld_ParseBool(value, false, &b);
        if (ok) *reinterpret_cast<bool*>(field) = b;
        break;
    }
    case PREF_INT:
    case PREF_BYTE: {
        int32_t i = 0;
        ok = Fld_ParseInt(value, 0, &i) && Pref_InRange(d, i);
        // Checked before the narrowing: 300 would otherwise be stored as 44.
        if (ok && d.form == PREF_BYTE) ok = i >= 0 && i <= 255;
        if (ok && d.form == PREF_INT) *reinterpret_cast<int32_t*>(field) = i;
        if (ok && d.form == PREF_BYTE) *field = static_cast<uint8_t>(i);
        break;
    }
    case PREF_REAL:
    case PREF_FLOAT: {
        double r = 0.0;
        // The finite test is needed because a key without a range accepts any number, infinity and
        // NaN included.
        ok = Fld_ParseReal(value, 0.0, &r) && std::isfinite(r) && Pref_InRange(d, r);
        // Just under the largest float, so the conversion below can't overflow.
        if (ok && d.form == PREF_FLOAT) ok = std::fabs(r) <= 3.4e38;
        if (ok && d.form == PREF_REAL) *reinterpret_cast<double*>(field) = r;
        if (ok && d.form == PREF_FLOAT) *reinterpret_cast<float*>(field) = static_cast<float>(r);
        break;
    }
    case PREF_TEXT:
        // Text is not refused; a value too long for the field is cut to size - 1 characters.
        std::snprintf(reinterpret_cast<char*>(field), static_cast<size_t>(d.size), "%s", value);
        ok = true;
        break;
    }
    // The one place where a refused value of any form turns into the default; it replaces what the
    // field held before, even when the read did not start from defaults.
    if (!ok) Pref_SetDefault(d, base);
}

// The value of a field as written to the file.
std::string Pref_FieldText(const PrefKeyDesc& d, const unsigned char* base)
{
    const unsigned char* field = base + d.offset;
    switch (d.form) {
    case PREF_BOOL: return *reinterpret_cast<const bool*>(field) ? "1" : "0";
    case PREF_INT: return std::to_string(*reinterpret_cast<const int32_t*>(field));
    case PREF_BYTE: return std::to_string(*field);
    case PREF_REAL: return Pref_FormatReal(*reinterpret_cast<const double*>(field));
    case PREF_FLOAT: return Pref_FormatReal(*reinterpret_cast<const float*>(field));
    case PREF_TEXT: return reinterpret_cast<const char*>(field);
    }
    return "";
}

// Decides what a save leaves out. Each comparison converts the default just as Pref_SetDefault
// does: a float field set from 0.1 equals 0.1 converted to float, but not the double 0.1, and
// would otherwise be written every time.
bool Pref_IsDefault(const PrefKeyDesc& d, const unsigned char* base)
{
    const unsigned char* field = base + d.offset;
    switch (d.form) {
    case PREF_BOOL: return *reinterpret_cast<const bool*>(field) == (d.defValue != 0);
    case PREF_INT: return *reinterpret_cast<const int32_t*>(field) == static_cast<int32_t>(Pref_DefaultNumber(d));
    case PREF_BYTE: return *field == static_cast<uint8_t>(d.defValue);
    case PREF_REAL: return *reinterpret_cast<const double*>(field) == d.defValue;
    case PREF_FLOAT: return *reinterpret_cast<const float*>(field) == static_cast<float>(d.defValue);
    case PREF_TEXT: return std::strcmp(reinterpret_cast<const char*>(field), d.defText) == 0;
    }
    return true;
}

// ---- locating the file --------------------------------------------------------------------

// The settings file in the user's configuration folder ($XDG_CONFIG_HOME/tarko, else
// ~/.config/tarko), the folder made when missing; false without a usable folder.
bool Pref_ConfigFolderFile(char* out, size_t size)
{
    std::string folder;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Only an absolute path is used; a relative or empty XDG_CONFIG_HOME falls through to HOME.
    if (xdg != nullptr && xdg[0] == '/') folder = std::string(xdg) + "/tarko";
    else if (home != nullptr && home[0] == '/') folder = std::string(home) + "/.config/tarko";
    else return false;
    std::error_code ec;
    // The error code keeps a failure from throwing. The folder test on the next line decides, so a
    // folder that was already there is as good as a new one.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return false;
    const std::string file = folder + "/" + PREF_INI_NAME;
    // A path that does not fit with its NUL is refused, since a shortened one would name another
    // file.
    if (file.size() + 1 > size) return false;
    std::snprintf(out, size, "%s", file.c_str());
    return true;
}

// Takes 1 to 259 characters and copies the NUL with them. On refusal the previous path stays, so a
// caller that wants none must clear it itself.
bool Pref_SetPath(const char* path)
{
    size_t n = std::strlen(path);
    if (n == 0 || n >= static_cast<size_t>(PREF_INI_PATH_SIZE)) return false;
    std::memcpy(g_Pref.iniPath, path, n + 1);
    return true;
}

// Makes sure the file exists before a write; false after 10610 when it is held.
bool Pref_PrepareWrite()
{
    // The path has to be known before the lock and existence tests below can mean anything.
    if (g_Pref.iniPath[0] == '\0') Pref_LocateIniFile();
    if (Ini_IsLocked(g_Pref.iniPath)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, PREF_MSG_INI_LOCKED);
        return false;
    }
    if (!File_Exists(g_Pref.iniPath, nullptr, nullptr)) {
        // Append mode creates the file but does not empty one that has appeared since the test.
        std::FILE* f = std::fopen(g_Pref.iniPath, "ab");
        if (f == nullptr) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, PREF_MSG_INI_LOCKED);
            return false;
        }
        std::fclose(f);
    }
    return true;
}

// Does not search for the file: without a path it reports nothing found. An empty result also
// counts as not found, so the caller keeps the value it has. A usable out is emptied first and
// holds a string even on failure.
bool Pref_GetIn(const char* section, int32_t keyId, char* out, int32_t size)
{
    if (out == nullptr || size <= 0) return false;
    out[0] = '\0';
    if (g_Pref.iniPath[0] == '\0') return false;
    char name[PREF_KEY_NAME_SIZE];
    return Ini_GetString(section, Pref_KeyName(keyId, name), "", out, size, g_Pref.iniPath) > 0;
}

// Finds the path when needed but neither tests for a lock nor reports one; the functions that
// write whole sections call Pref_PrepareWrite first.
bool Pref_WriteIn(const char* section, int32_t keyId, const char* value)
{
    if (g_Pref.iniPath[0] == '\0') Pref_LocateIniFile();
    char name[PREF_KEY_NAME_SIZE];
    return Ini_WriteString(section, Pref_KeyName(keyId, name), value, g_Pref.iniPath);
}

}  // namespace

PreferencesRecord& Pref_Record() { return g_Pref.record; }

// Tries three places in order and stops at the first whose path also fits into iniPath; one that
// is too long passes the search on to the next place.
void Pref_LocateIniFile()
{
    char path[FILE_MAX_PATH];
    char found[FILE_MAX_PATH];
    // The current folder first, the name matched without regard to case.
    std::snprintf(path, sizeof path, "%s", PREF_INI_NAME);
    File_ResolveCase(path);
    if (File_Exists(path, nullptr, found) && Pref_SetPath(found)) return;
    // Then along PATH.
    if (File_FindOnPath(PREF_INI_NAME, found) && File_FullPath(found) && Pref_SetPath(found)) return;
    // Else in the user's configuration folder, made here, where the first write creates the file:
    // never beside the program, which is shared by every user and may be read-only.
    if (Pref_ConfigFolderFile(path, sizeof path) && Pref_SetPath(path)) return;
    // No place was usable: the empty path marks this, and the next write searches again.
    g_Pref.iniPath[0] = '\0';
}

const char* Pref_IniPath() { return g_Pref.iniPath; }

// A null, empty or overlong path clears the current one, unlike Pref_SetPath, which keeps it; the
// next write then searches for the file.
void Pref_SetIniPath(const char* path)
{
    if (path == nullptr || !Pref_SetPath(path)) g_Pref.iniPath[0] = '\0';
}

// Takes effect when defaults are filled in or compared, so it has to be called before
// Pref_ReadAll.
void Pref_SetCommandLineLines(int32_t lines) { g_Pref.commandLineLines = lines; }

// With setDefaults the record is rebuilt from nothing; without it, values from the file are laid
// over the present ones, and the file is not searched for again.
void Pref_ReadAll(bool setDefaults, bool readFile)
{
    unsigned char* base = reinterpret_cast<unsigned char*>(&g_Pref.record);
    if (setDefaults) {
        if (readFile) Pref_LocateIniFile();
        // Also clears the fields that no descriptor covers, such as the two key-definition tables.
        std::memset(&g_Pref.record, 0, sizeof g_Pref.record);
        for (const PrefKeyDesc& d : kPrefKeys) Pref_SetDefault(d, base);
    }
    char caption[PREF_CAPTION_SIZE];
    Pref_Caption(caption);
    if (readFile && g_Pref.iniPath[0] != '\0' && Ini_CountKeys(caption, g_Pref.iniPath) > 0) {
        char value[PREF_VALUE_SIZE];
        for (const PrefKeyDesc& d : kPrefKeys)
            if (Pref_GetIn(caption, d.keyId, value, sizeof value)) Pref_Store(d, base, value);
    }
    // Does not depend on readFile: a return to defaults zeroes the tables above and gets them back
    // from the file here. Once the section has any key, all 52 entries are replaced, and those
    // without a valid number become 0.
    if (g_Pref.iniPath[0] != '\0' && Ini_CountKeys(PREF_KEYDEF_SECTION, g_Pref.iniPath) > 0) {
        char key[3] = {0, 0, 0};
        char value[PREF_VALUE_SIZE];
        for (int32_t i = 0; i < 26; ++i) {
            // A key is a prefix and a letter: for i = 2, "lc" fills KeyDefLower[2] and "uc" fills
            // KeyDefUpper[2].
            key[1] = static_cast<char>('a' + i);
            int32_t* tables[2] = {&g_Pref.record.KeyDefLower[i], &g_Pref.record.KeyDefUpper[i]};
            const char prefixes[2] = {'l', 'u'};
            for (int t = 0; t < 2; ++t) {
                key[0] = prefixes[t];
                int32_t id = 0;
                Ini_GetString(PREF_KEYDEF_SECTION, key, "", value, sizeof value, g_Pref.iniPath);
                if (!Fld_ParseInt(value, 0, &id)) id = 0;
                *tables[t] = id;
            }
        }
    }
    // Runs whether or not a file was read, so the core's copy follows the record after a return to
    // defaults as well.
    Pref_PushCoreSettings();
}

// The core works on its own copy of these values, so code that changes Pref_Record() directly has
// to call this before the core sees the change.
void Pref_PushCoreSettings()
{
    const PreferencesRecord& p = g_Pref.record;
    CoreSettings& c = Core_Settings();
    c.UseScratchFile = p.UseScratchFile;
    c.KillScratchFile = p.KillScratchFile;
    c.MakeModelBackup = p.MakeModelBackup;
    std::snprintf(c.DiskModelScr, sizeof c.DiskModelScr, "%s", p.DiskModelScr);
    c.NeuDig = p.NeuDig;
    c.MaxCachePages = p.MaxCachePages;
    c.CacheBlocksPerPage = p.CacheBlocksPerPage;
    c.MaxCacheLabel = p.MaxCacheLabel;
    c.UndoLevels = p.UndoLevels;
    std::snprintf(c.DiskUndo, sizeof c.DiskUndo, "%s", p.DiskUndo);
    c.ScrollBufferLines = p.ScrollBufferLines;
    std::snprintf(c.DiskListBuff, sizeof c.DiskListBuff, "%s", p.DiskListBuff);
    c.AutoPlotOn = p.AutoPlotOn;
    c.ComputePrinStress = p.ComputePrinStress;
    c.MeshFastTri = p.MeshFastTri;
    c.MeshMem = p.MeshMem;
    c.RenderHW = p.RenderHW;
    c.EngrShrStrn = p.EngrShrStrn;
    c.ReadDirCos = p.ReadDirCos;
    App_PushViewSettings();
}

bool Pref_GetString(int32_t keyId, char* out, int32_t size)
{
    char caption[PREF_CAPTION_SIZE];
    return Pref_GetIn(Pref_Caption(caption), keyId, out, size);
}

bool Pref_WriteString(int32_t keyId, const char* value)
{
    char caption[PREF_CAPTION_SIZE];
    return Pref_WriteIn(Pref_Caption(caption), keyId, value);
}

// out must have room for PREF_VALUE_SIZE characters, since no size is passed.
bool Pref_GetUserString(int32_t keyId, char* out) { return Pref_GetIn(PREF_USER_SECTION, keyId, out, PREF_VALUE_SIZE); }

// Appends PG to the caption, so ABC gives ABCPG; buf needs PREF_CAPTION_SIZE + 2 characters to
// hold the two extra letters.
char* Pref_PageSectionName(char* buf)
{
    char caption[PREF_CAPTION_SIZE];
    std::snprintf(buf, PREF_CAPTION_SIZE + 2, "%sPG", Pref_Caption(caption));
    return buf;
}

bool Pref_GetPageString(int32_t keyId, char* out, int32_t size)
{
    char section[PREF_CAPTION_SIZE + 2];
    return Pref_GetIn(Pref_PageSectionName(section), keyId, out, size);
}

bool Pref_WritePageString(int32_t keyId, const char* value)
{
    char section[PREF_CAPTION_SIZE + 2];
    return Pref_WriteIn(Pref_PageSectionName(section), keyId, value);
}

// Fills the caller's structure and not the shared record, and pushes nothing to the core. It does
// not search for the file: without a known path the caller gets the defaults, or its own values
// unchanged if setDefaults is false.
void Pref_ReadPageSetup(PageSetupSettings* settings, bool setDefaults, bool readFile)
{
    unsigned char* base = reinterpret_cast<unsigned char*>(settings);
    if (setDefaults) {
        std::memset(settings, 0, sizeof *settings);
        for (const PrefKeyDesc& d : kPageKeys) Pref_SetDefault(d, base);
    }
    if (!readFile || g_Pref.iniPath[0] == '\0') return;
    char section[PREF_CAPTION_SIZE + 2];
    Pref_PageSectionName(section);
    if (Ini_CountKeys(section, g_Pref.iniPath) == 0) return;
    char value[PREF_VALUE_SIZE];
    for (const PrefKeyDesc& d : kPageKeys)
        if (Pref_GetIn(section, d.keyId, value, sizeof value)) Pref_Store(d, base, value);
}

bool Pref_WritePageSetup(const PageSetupSettings* settings)
{
    if (!Pref_PrepareWrite()) return false;
    const unsigned char* base = reinterpret_cast<const unsigned char*>(settings);
    char section[PREF_CAPTION_SIZE + 2];
    Pref_PageSectionName(section);
    // The null key stands for the whole section. It is emptied first because values equal to their
    // default are skipped below, and their old lines would otherwise survive and be read back.
    bool ok = Ini_WriteString(section, nullptr, nullptr, g_Pref.iniPath);
    for (const PrefKeyDesc& d : kPageKeys) {
        if (Pref_IsDefault(d, base)) continue;
        // The write stands before && ok, so one failure is remembered but does not stop the
        // remaining keys.
        ok = Pref_WriteIn(section, d.keyId, Pref_FieldText(d, base).c_str()) && ok;
    }
    return ok;
}

// n counts from 1. out needs PREF_VALUE_SIZE characters and is emptied before the checks, so it is
// a valid string even when the result is false; Pref_AddRecentFile relies on that for unused
// entries.
bool Pref_GetRecentFile(int32_t n, char* out)
{
    out[0] = '\0';
    if (n < 1 || n > PREF_RECENT_FILES || g_Pref.iniPath[0] == '\0') return false;
    char key[12];
    std::snprintf(key, sizeof key, "%d", n);
    return Ini_GetString(PREF_FILES_SECTION, key, "", out, PREF_VALUE_SIZE, g_Pref.iniPath) > 0;
}

// Puts the path at the head of the list and rewrites every entry, since a shift can change all
// their numbers.
bool Pref_AddRecentFile(const char* path)
{
    if (path == nullptr || *path == '\0') return false;
    if (!Pref_PrepareWrite()) return false;
    char entries[PREF_RECENT_FILES][PREF_VALUE_SIZE];
    for (int32_t i = 0; i < PREF_RECENT_FILES; ++i) Pref_GetRecentFile(i + 1, entries[i]);

    char full[FILE_MAX_PATH];
    if (std::strlen(path) >= sizeof full) return false;
    std::snprintf(full, sizeof full, "%s", path);
    // Entries are compared as full paths, so a file given by a relative name matches its earlier
    // entry.
    File_FullPath(full);

    int32_t found = PREF_RECENT_FILES - 1;  // none equal: the last entry is dropped
    for (int32_t i = 0; i < PREF_RECENT_FILES; ++i)
        if (std::strcmp(full, entries[i]) == 0) {
            found = i;
            break;
        }
    // Moves the entries before found down by one, closing the gap. If the list were A B C D,
    // adding C gives found = 2 and C A B D; adding E leaves found at the last entry and gives E A
    // B C.
    for (int32_t i = found; i > 0; --i) std::memcpy(entries[i], entries[i - 1], PREF_VALUE_SIZE);
    std::memcpy(entries[0], full, std::strlen(full) + 1);

    bool ok = true;
    for (int32_t i = 0; i < PREF_RECENT_FILES; ++i) {
        char key[12];
        std::snprintf(key, sizeof key, "%d", i + 1);
        ok = Ini_WriteString(PREF_FILES_SECTION, key, entries[i], g_Pref.iniPath) && ok;
    }
    return ok;
}

// Zeroes everything, including the path and the command-line count. The fields then hold zeros and
// not their defaults until Pref_ReadAll is called with setDefaults.
void Pref_Reset() { g_Pref = PrefState{}; }

// ---- saving the whole record ----------------------------------------------------------------

namespace {

// The order in which a save writes the program's section.
const int32_t kPrefWriteOrder[] = {
    IDS_KEY_MWinOffScr,        IDS_KEY_ShowTitleBar,       IDS_KEY_SwitchListColor, IDS_KEY_MWinHeight,
    IDS_KEY_ScrollBufferLines, IDS_KEY_MWinFontFace,       IDS_KEY_MWinFontSize,    IDS_KEY_MWinBkgndColor,
    IDS_KEY_MWinTextColor,     IDS_KEY_MWinHiliteColor,    IDS_KEY_MWinWarnColor,   IDS_KEY_MWinErrorColor,
    IDS_KEY_AutoPlayNew,       IDS_KEY_AutoPlayFile,       IDS_KEY_RenderHW,        IDS_KEY_RenRotAnim,
    IDS_KEY_RenMidside,        IDS_KEY_RenRotEdge,         IDS_KEY_RenVertArr,      IDS_KEY_AltFillMode,
    IDS_KEY_AltContPal,        IDS_KEY_WPNewView,          IDS_KEY_MeshMem,         IDS_KEY_MeshFastTri,
    IDS_KEY_TrackPick,         IDS_KEY_PickAllInside,      IDS_KEY_AutoPlotOn,      IDS_KEY_DeltaAngle,
    IDS_KEY_ViewDynamic,       IDS_KEY_ViewDynSpd,         IDS_KEY_IsometricName,   IDS_KEY_DimetricName,
    IDS_KEY_TrimetricName,     IDS_KEY_IsometricX,         IDS_KEY_IsometricY,      IDS_KEY_IsometricZ,
    IDS_KEY_DimetricX,         IDS_KEY_DimetricY,          IDS_KEY_DimetricZ,       IDS_KEY_TrimetricX,
    IDS_KEY_TrimetricY,        IDS_KEY_TrimetricZ,         IDS_KEY_AspectRatio,     IDS_KEY_AMMGeomScale,
    IDS_KEY_Translator,        IDS_KEY_DefAnalysis,        IDS_KEY_NeuVer,          IDS_KEY_NeuDig,
    IDS_KEY_UndoLevels,        IDS_KEY_AutoRepeatCreate,   IDS_KEY_AutoPopupMenus,  IDS_KEY_MenuHelp,
    IDS_KEY_MakeModelBackup,   IDS_KEY_UseScratchFile,     IDS_KEY_KillScratchFile, IDS_KEY_ThermOnly,
    IDS_KEY_SkipCom,           IDS_KEY_ComputePrinStress,  IDS_KEY_ReadDirCos,      IDS_KEY_EngrShrStrn,
    IDS_KEY_LowDisk,           IDS_KEY_CacheBlocksPerPage, IDS_KEY_CachePages,      IDS_KEY_MaxCachePages,
    IDS_KEY_MaxCacheLabel,     IDS_KEY_TimedSaveOn,        IDS_KEY_TimedSaveNotify, IDS_KEY_TimedSaveTime,
    IDS_KEY_TimedSaveCmds,     IDS_KEY_RecentFiles,        IDS_KEY_PosToolbar,      IDS_KEY_PosCmdbar,
    IDS_KEY_ShowToolbar,       IDS_KEY_ShowCmdbar,         IDS_KEY_ShowStatusBar,   IDS_KEY_ClipBoardBitmap,
    IDS_KEY_ClipBoardDIB,      IDS_KEY_ClipBoardMeta,      IDS_KEY_MatlDefLib,      IDS_KEY_MaterialLib,
    IDS_KEY_PropertyLib,       IDS_KEY_FunctionLib,        IDS_KEY_ReportLib,       IDS_KEY_ToolboxLib,
    IDS_KEY_CommandLib,        IDS_KEY_ContPalLib,         IDS_KEY_ViewLib,         IDS_KEY_ViewDefault,
    IDS_KEY_DiskModelScr,      IDS_KEY_DiskUndo,           IDS_KEY_DiskListBuff,    IDS_KEY_GeomLoadEdgeFact,
    IDS_KEY_GeomLoadTriFact,   IDS_KEY_GeomLoadQuadFact,   IDS_KEY_GeomLoadAdjMid,  IDS_KEY_GeomEngine,
    IDS_KEY_GeomLogF,          IDS_KEY_ColorCSys,          IDS_KEY_ColorPoint,      IDS_KEY_ColorCurve,
    IDS_KEY_ColorSurface,      IDS_KEY_ColorVolume,        IDS_KEY_ColorBoundary,   IDS_KEY_ColorText,
    IDS_KEY_ColorNode,         IDS_KEY_ColorElem,          IDS_KEY_ColorMatl,       IDS_KEY_ColorProp,
    IDS_KEY_ColorLoad,         IDS_KEY_ColorBCo,           IDS_KEY_ColorBEq,        IDS_KEY_ColorContact,
    IDS_KEY_PaletteLib,
};
// A key added to the table needs a place in the order above, or the build stops here. Only the
// counts are compared, so each ID must be listed exactly once.
static_assert(sizeof kPrefWriteOrder / sizeof kPrefWriteOrder[0] == PREF_KEY_COUNT,
              "every key of the program's section is written back");

}  // namespace

// Returns a pointer into the static table, or null for an unknown ID, which callers have to test.
const PrefKeyDesc* Pref_FindKey(int32_t keyId)
{
    for (const PrefKeyDesc& d : kPrefKeys)
        if (d.keyId == keyId) return &d;
    return nullptr;
}

bool Pref_WriteAll()
{
    if (!Pref_PrepareWrite()) return false;
    const unsigned char* base = reinterpret_cast<const unsigned char*>(&g_Pref.record);
    char caption[PREF_CAPTION_SIZE];
    Pref_Caption(caption);
    // Emptied first for the same reason as the page section: a value set back to its default is
    // skipped below, so its old line must go.
    bool ok = Ini_WriteString(caption, nullptr, nullptr, g_Pref.iniPath);
    for (int32_t keyId : kPrefWriteOrder) {
        const PrefKeyDesc* d = Pref_FindKey(keyId);
        if (d == nullptr || Pref_IsDefault(*d, base)) continue;
        ok = Pref_WriteIn(caption, d->keyId, Pref_FieldText(*d, base).c_str()) && ok;
    }
    ok = Ini_WriteString(PREF_KEYDEF_SECTION, nullptr, nullptr, g_Pref.iniPath) && ok;
    char key[3] = {0, 0, 0};
    for (int32_t i = 0; i < 26; ++i) {
        key[1] = static_cast<char>('a' + i);
        const int32_t ids[2] = {g_Pref.record.KeyDefLower[i], g_Pref.record.KeyDefUpper[i]};
        const char prefixes[2] = {'l', 'u'};
        for (int t = 0; t < 2; ++t) {
            // An entry of 0 has no line in the file; since the section was emptied, the next read
            // finds none and gives 0 again.
            if (ids[t] == 0) continue;
            key[0] = prefixes[t];
            ok = Ini_WriteString(PREF_KEYDEF_SECTION, key, std::to_string(ids[t]).c_str(), g_Pref.iniPath) && ok;
        }
    }
    return ok;
}

// Empties only the program's section, so the page setup, recent files and key definitions in the
// file stay.
void Pref_ResetAll()
{
    if (g_Pref.iniPath[0] == '\0') Pref_LocateIniFile();
    char caption[PREF_CAPTION_SIZE];
    Pref_Caption(caption);
    // A missing or locked file is passed over without a message; the record in memory returns to
    // its defaults in any case.
    if (File_Exists(g_Pref.iniPath, nullptr, nullptr) && !Ini_IsLocked(g_Pref.iniPath))
        Ini_WriteString(caption, nullptr, nullptr, g_Pref.iniPath);
    // Called without reading the program's section, so values still in a locked file don't come
    // back in this session.
    Pref_ReadAll(true, false);
}
