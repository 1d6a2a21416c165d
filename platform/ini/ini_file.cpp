// Private ini files: reading and rewriting "[section]" / "key=value" text files.
#include "platform/ini/ini_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loads a whole ini file into a list of lines, answers questions by searching that list, and
// writes by changing it and saving everything back. A lookup first finds the section's header,
// then searches the lines up to the next header; an index of -1 means absent. Nothing is cached
// between calls, so each lookup sees the file as it is on disk at that moment. Readers treat a
// file that fails to load as empty, while Ini_WriteString gives up on it, so that its contents are
// not replaced. Comments and unrecognised lines keep their text through a rewrite.
struct IniText {
    std::vector<std::string> lines;  // without their line ends
    const char* eol = "\n";          // the file's own line end, kept on rewriting
};

// Ignores case for ASCII letters only, whatever the locale: "Path" equals "PATH", but bytes above
// 127 must match exactly.
bool Ini_SameName(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The carriage return counts as blank, so a stray one at the end of a line does not become part of
// a name or value.
bool Ini_IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Works on the half-open range from..to; a range of nothing but blanks gives an empty string.
std::string Ini_Trim(const std::string& s, size_t from, size_t to)
{
    while (from < to && Ini_IsBlank(s[from])) ++from;
    while (to > from && Ini_IsBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

// A section header "[name]": true and the name without surrounding blanks.
bool Ini_SectionOf(const std::string& line, std::string* name)
{
    size_t p = 0;
    while (p < line.size() && Ini_IsBlank(line[p])) ++p;
    if (p >= line.size() || line[p] != '[') return false;
    size_t close = line.find(']', p + 1);
    // A header without its closing bracket is still accepted, and its name runs to the end of the
    // line. Text after a closing bracket is ignored: "[ Main ] x" names "Main".
    if (close == std::string::npos) close = line.size();
    *name = Ini_Trim(line, p + 1, close);
    return true;
}

// A "key=value" line (not a header, not a comment): true, the key and the raw value.
bool Ini_KeyOf(const std::string& line, std::string* key, std::string* value)
{
    size_t p = 0;
    while (p < line.size() && Ini_IsBlank(line[p])) ++p;
    if (p >= line.size() || line[p] == '[' || line[p] == ';') return false;
    // The first equals sign splits the line, so "a = b = c" gives key "a" and value "b = c". A
    // semicolon starts a comment only at the front of a line; later ones belong to the value.
    size_t eq = line.find('=', p);
    if (eq == std::string::npos) return false;
    *key = Ini_Trim(line, p, eq);
    if (key->empty()) return false;
    if (value != nullptr) *value = Ini_Trim(line, eq + 1, line.size());
    return true;
}

// Loads the file; false when it exists but cannot be read, or is no ini file: larger than
// INI_FILE_MAX, or holding a NUL byte (refused at the block that holds it, so that a file of
// zeros costs one block however long it is). A missing file reads as empty.
bool Ini_Load(const char* path, IniText* ini, bool* exists)
{
    *exists = false;
    ini->lines.clear();
    if (path == nullptr || *path == '\0') return true;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        std::error_code ec;
        // Tells a missing file, which counts as an empty one, from a file that is there but cannot
        // be opened.
        return !std::filesystem::exists(path, ec);
    }
    *exists = true;
    struct stat st;
    // The size is meaningful for regular files alone; a pipe or device passes here and is bounded
    // by the check inside the read loop.
    if (fstat(fileno(f), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size > INI_FILE_MAX)) {
        std::fclose(f);
        return false;
    }
    std::string data;
    char buf[8192];
    size_t got;
    bool failed = false;
    while (!failed && (got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before appending, so data never grows beyond INI_FILE_MAX even if the file gets
        // longer while it is read.
        failed = std::memchr(buf, 0, got) != nullptr || data.size() + got > static_cast<size_t>(INI_FILE_MAX);
        if (!failed) data.append(buf, got);
    }
    failed = failed || std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;

    // A byte-order mark an editor put before the first section is no part of its line.
    size_t start = data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The first line end found decides for the whole file: "a\r\nb\n" is saved again with \r\n
    // after both lines.
    bool eolChosen = false;
    while (start < data.size()) {
        size_t nl = data.find('\n', start);
        size_t end = nl == std::string::npos ? data.size() : nl;
        size_t textEnd = end;
        bool crlf = textEnd > start && data[textEnd - 1] == '\r';
        if (crlf) --textEnd;
        if (nl != std::string::npos && !eolChosen) {
            ini->eol = crlf ? "\r\n" : "\n";
            eolChosen = true;
        }
        ini->lines.push_back(data.substr(start, textEnd - start));
        // The last line may lack a line end. When the file does end in one, the loop condition
        // stops instead, so "a\nb\n" gives two lines and no empty third.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return true;
}

// Index of the first header of the section, or -1.
int64_t Ini_FindSection(const IniText& ini, const char* section)
{
    // The caller's name is trimmed just as names in the file are, so " Main " finds "[Main]". With
    // duplicate sections the first one is used and the later ones are not searched.
    std::string want = Ini_Trim(section, 0, std::strlen(section));
    std::string name;
    for (size_t i = 0; i < ini.lines.size(); ++i)
        if (Ini_SectionOf(ini.lines[i], &name) && Ini_SameName(name, want.c_str())) return static_cast<int64_t>(i);
    return -1;
}

// Index one past the last line of the section whose header is at head.
size_t Ini_SectionEnd(const IniText& ini, size_t head)
{
    // The name is a throwaway that Ini_SectionOf needs as a target. For the last section the
    // result is the number of lines.
    std::string name;
    size_t i = head + 1;
    while (i < ini.lines.size() && !Ini_SectionOf(ini.lines[i], &name)) ++i;
    return i;
}

// Returns the line of the first matching key, or -1. The value may be null when only the position
// matters; otherwise it is overwritten by each key line passed on the way, so it is meaningful
// only when a key was found.
int64_t Ini_FindKey(const IniText& ini, size_t head, const char* key, std::string* value)
{
    size_t end = Ini_SectionEnd(ini, head);
    std::string want = Ini_Trim(key, 0, std::strlen(key));
    std::string name;
    for (size_t i = head + 1; i < end; ++i)
        if (Ini_KeyOf(ini.lines[i], &name, value) && Ini_SameName(name, want.c_str())) return static_cast<int64_t>(i);
    return -1;
}

// Removes one matching pair, single or double. A lone quote character stays, since at least two
// characters are needed, and "" in quotes becomes an empty value.
void Ini_StripQuotes(std::string* value)
{
    if (value->size() >= 2) {
        char q = value->front();
        if ((q == '"' || q == '\'') && value->back() == q) *value = value->substr(1, value->size() - 2);
    }
}

// Copies text into out bounded to size - 1 characters; returns the characters copied.
int32_t Ini_CopyOut(const std::string& text, char* out, int32_t size)
{
    if (out == nullptr || size <= 0) return 0;
    size_t n = text.size();
    // One byte is reserved for the terminator: "hello" into a size of 4 stores "hel" and returns
    // 3.
    if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<int32_t>(n);
}

// Names, each NUL-terminated, then one more NUL; a list that does not fit is cut at a whole
// name where possible and the result is size - 2, as the profile calls do.
int32_t Ini_CopyList(const std::vector<std::string>& names, char* out, int32_t size)
{
    if (out == nullptr || size <= 0) return 0;
    // With one byte the list has room for its final NUL alone, and the size - 2 used below would
    // wrap around.
    if (size == 1) {
        out[0] = '\0';
        return 0;
    }
    size_t pos = 0;
    const size_t room = static_cast<size_t>(size);
    for (const std::string& name : names) {
        // The 2 stands for the name's own NUL and the closing one. With size 8, "ab" leaves pos at
        // 3; "cdef" would need 3 + 4 + 2 = 9, so "cde" is stored, two NULs follow and 6 is
        // returned.
        if (pos + name.size() + 2 > room) {
            // After an exact fit pos can be room - 1, and the subtraction would wrap: with size 4,
            // "ab" leaves pos at 3 while room - 2 is 2.
            if (pos < room - 2) std::memcpy(out + pos, name.data(), room - 2 - pos);
            out[room - 2] = '\0';
            out[room - 1] = '\0';
            return size - 2;
        }
        std::memcpy(out + pos, name.data(), name.size());
        pos += name.size();
        out[pos++] = '\0';
    }
    out[pos] = '\0';
    return static_cast<int32_t>(pos);
}

// A null text counts as having no break, which lets Ini_WriteString check its optional arguments
// without testing them first.
bool Ini_HasLineBreak(const char* text)
{
    return text != nullptr && (std::strchr(text, '\n') != nullptr || std::strchr(text, '\r') != nullptr);
}

bool Ini_WriteAll(const std::string& data, const char* target)
{
    std::FILE* f = std::fopen(target, "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Buffered data may fail to reach the disk only at the flush or the close, so both results
    // count. The calls stand before && so that the file is closed even after an earlier failure.
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

// Rewrites the file: a new file beside it renamed over it, so that a failed write leaves the
// old file whole. A link is written through in place.
bool Ini_Save(const IniText& ini, const char* path)
{
    std::string data;
    for (const std::string& line : ini.lines) {
        data += line;
        data += ini.eol;
    }
    std::error_code ec;
    // Renaming over a link would replace the link itself with a plain file and leave its target
    // unchanged.
    if (std::filesystem::is_symlink(path, ec)) return Ini_WriteAll(data, path);

    // The temporary file lies in the same directory, hence on the same file system, where a rename
    // replaces the old file in one step. mkstemp fills in the X characters with a unique name.
    std::string temp = std::string(path) + ".XXXXXX";
    int fd = mkstemp(temp.data());
    // When no file can be created beside the old one, for instance in a read-only directory, the
    // old one is overwritten directly.
    if (fd < 0) return Ini_WriteAll(data, path);
    struct stat st;
    // mkstemp creates files for the owner only; copying the mode keeps the rewritten file
    // accessible to those who could use it before.
    if (stat(path, &st) == 0) fchmod(fd, st.st_mode & 07777);
    close(fd);
    if (!Ini_WriteAll(data, temp.c_str()) || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Reads one value, or a list of names: a null section lists all sections, and a null key lists the
// keys of the section. Returns the number of characters stored, without the final NUL.
int32_t Ini_GetString(const char* section, const char* key, const char* def, char* out, int32_t size, const char* path)
{
    IniText ini;
    bool exists = false;
    Ini_Load(path, &ini, &exists);
    std::string name;

    if (section == nullptr) {
        std::vector<std::string> names;
        for (const std::string& line : ini.lines)
            if (Ini_SectionOf(line, &name)) names.push_back(name);
        return Ini_CopyList(names, out, size);
    }
    int64_t head = Ini_FindSection(ini, section);
    if (key == nullptr) {
        std::vector<std::string> names;
        if (head >= 0) {
            size_t end = Ini_SectionEnd(ini, static_cast<size_t>(head));
            for (size_t i = static_cast<size_t>(head) + 1; i < end; ++i)
                if (Ini_KeyOf(ini.lines[i], &name, nullptr)) names.push_back(name);
        }
        return Ini_CopyList(names, out, size);
    }
    std::string value;
    // The default applies only when the key is absent; a key with nothing after the equals sign
    // gives an empty string. The default is trimmed, but its quotes stay.
    if (head < 0 || Ini_FindKey(ini, static_cast<size_t>(head), key, &value) < 0) {
        std::string fallback = def != nullptr ? def : "";
        return Ini_CopyOut(Ini_Trim(fallback, 0, fallback.size()), out, size);
    }
    Ini_StripQuotes(&value);
    return Ini_CopyOut(value, out, size);
}

int32_t Ini_GetInt(const char* section, const char* key, int32_t def, const char* path)
{
    if (section == nullptr || key == nullptr) return def;
    char text[64];
    // With an empty default, a result of 0 covers both a missing key and an empty value, and
    // either gives def.
    if (Ini_GetString(section, key, "", text, sizeof text, path) == 0) return def;
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    // Stops at the first character that is not a digit: "12abc" gives 12, and "abc" gives 0 rather
    // than def.
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Clamping at each step keeps the next multiplication well inside 64 bits. The limit is
        // 2^31, one above the largest positive result, so that -2147483648 can still be formed;
        // positive values are cut to 2147483647 below.
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return static_cast<int32_t>(value);
}

// Copies the section's lines as a name list. Lines without an equals sign are included, while
// blank lines and comments are left out; quotes and the blanks around the equals sign stay as
// written.
int32_t Ini_GetSection(const char* section, char* out, int32_t size, const char* path)
{
    std::vector<std::string> lines;
    if (section != nullptr) {
        IniText ini;
        bool exists = false;
        Ini_Load(path, &ini, &exists);
        const int64_t head = Ini_FindSection(ini, section);
        if (head >= 0) {
            const size_t end = Ini_SectionEnd(ini, static_cast<size_t>(head));
            for (size_t i = static_cast<size_t>(head) + 1; i < end; ++i) {
                std::string line = Ini_Trim(ini.lines[i], 0, ini.lines[i].size());
                if (!line.empty() && line[0] != ';') lines.push_back(line);
            }
        }
    }
    return Ini_CopyList(lines, out, size);
}

// Counts key lines, so a key that appears twice counts twice. A missing section and a file that
// cannot be loaded both give 0.
int32_t Ini_CountKeys(const char* section, const char* path)
{
    if (section == nullptr) return 0;
    IniText ini;
    bool exists = false;
    Ini_Load(path, &ini, &exists);
    int64_t head = Ini_FindSection(ini, section);
    if (head < 0) return 0;
    int32_t count = 0;
    std::string name;
    size_t end = Ini_SectionEnd(ini, static_cast<size_t>(head));
    for (size_t i = static_cast<size_t>(head) + 1; i < end; ++i)
        if (Ini_KeyOf(ini.lines[i], &name, nullptr)) ++count;
    return count;
}

// Sets a key, deletes it when value is null, or deletes the whole section when key is null.
// Deleting something that is not there succeeds without touching the file.
bool Ini_WriteString(const char* section, const char* key, const char* value, const char* path)
{
    if (section == nullptr || path == nullptr || *path == '\0') return false;
    // A line break inside any argument would split the entry and could introduce headers or keys
    // of its own.
    if (Ini_HasLineBreak(section) || Ini_HasLineBreak(key) || Ini_HasLineBreak(value)) return false;
    // The readers end a section name at the first closing bracket, so a name containing one could
    // not be found again. The key is checked below for the same reason.
    if (std::strchr(section, ']') != nullptr) return false;
    if (key != nullptr) {
        std::string k = Ini_Trim(key, 0, std::strlen(key));
        if (k.empty() || k[0] == '[' || k[0] == ';' || k.find('=') != std::string::npos) return false;
    }

    IniText ini;
    bool exists = false;
    // Stopping here matters: a failed load leaves no lines, and saving them would replace the
    // existing contents with the new entry alone.
    if (!Ini_Load(path, &ini, &exists)) return false;
    int64_t head = Ini_FindSection(ini, section);

    if (key == nullptr) {
        if (head < 0) return true;
        size_t end = Ini_SectionEnd(ini, static_cast<size_t>(head));
        // Removes the header and everything up to the next one, comments included. A later section
        // of the same name is kept.
        ini.lines.erase(ini.lines.begin() + head, ini.lines.begin() + static_cast<int64_t>(end));
        return Ini_Save(ini, path);
    }
    if (value == nullptr) {
        if (head < 0) return true;
        int64_t at = Ini_FindKey(ini, static_cast<size_t>(head), key, nullptr);
        if (at < 0) return true;
        ini.lines.erase(ini.lines.begin() + at);
        return Ini_Save(ini, path);
    }

    // Names are stored without the blanks around them, as they are compared.
    std::string line = Ini_Trim(key, 0, std::strlen(key)) + "=" + value;
    if (head < 0) {
        ini.lines.push_back("[" + Ini_Trim(section, 0, std::strlen(section)) + "]");
        ini.lines.push_back(line);
        return Ini_Save(ini, path);
    }
    int64_t at = Ini_FindKey(ini, static_cast<size_t>(head), key, nullptr);
    if (at >= 0) {
        // The whole line is replaced, so the key takes the caller's spelling and case.
        ini.lines[static_cast<size_t>(at)] = line;
    } else {
        // After the section's last key, so that blank lines and comments before the next
        // section stay where they are.
        size_t end = Ini_SectionEnd(ini, static_cast<size_t>(head));
        // Starts right below the header, where the line goes when the section has no keys. With
        // the header at 0, keys at 1 and 2 and a blank line at 3, insert ends at 3 and the new key
        // lands before the blank.
        size_t insert = static_cast<size_t>(head) + 1;
        std::string name;
        for (size_t i = insert; i < end; ++i)
            if (Ini_KeyOf(ini.lines[i], &name, nullptr)) insert = i + 1;
        ini.lines.insert(ini.lines.begin() + static_cast<int64_t>(insert), line);
    }
    return Ini_Save(ini, path);
}

// True when the file exists but cannot be opened for writing, whatever the cause, such as missing
// permission. A missing file counts as not locked.
bool Ini_IsLocked(const char* path)
{
    if (path == nullptr || *path == '\0') return false;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    // This mode asks for read and write access but neither creates nor empties the file, so the
    // test leaves the contents alone.
    std::FILE* f = std::fopen(path, "r+b");
    if (f == nullptr) return true;
    std::fclose(f);
    return false;
}
