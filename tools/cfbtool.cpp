// cfbtool: looks into and builds compound files.
//   cfbtool list FILE          every stream's path, storages joined by "/", one per line
//   cfbtool cat FILE PATH      a stream's bytes to standard output
//   cfbtool create FILE DIR    a new compound file holding DIR's tree (folders become storages)
#include "platform/cfb/cfb.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

// Hands back 1, so a caller can report and fail in a single return; that 1 then travels up through
// the recursive calls to become ProgramMain's result.
static int CfbTool_Fail(const char* what, const std::string& name, int32_t rc)
{
    Msg_ToolLine(MSGC_ERROR, "cfbtool", "%s %s: %s", what, name.c_str(), Cfb_ResultText(rc));
    return 1;
}

// Walks depth first. The prefix is empty at the root and ends in "/" below it, so stream c in
// storage b in storage a prints as "a/b/c". The first failure ends the whole listing, and lines
// already printed stay printed.
static int CfbTool_List(CfbStorage* st, const std::string& prefix)
{
    int32_t count = 0;
    // With no array and a capacity of 0 this call only asks for the count; the second call fills
    // an array of that size.
    int32_t rc = Cfb_EnumElements(st, nullptr, 0, &count);
    if (rc != CFB_OK) return CfbTool_Fail("cannot list", prefix, rc);
    std::vector<CfbElementInfo> items(static_cast<size_t>(count));
    rc = Cfb_EnumElements(st, items.data(), count, &count);
    if (rc != CFB_OK) return CfbTool_Fail("cannot list", prefix, rc);
    for (const CfbElementInfo& e : items) {
        std::string path = prefix + e.name;
        if (e.kind == CFB_KIND_STREAM) {
            printf("%s\n", path.c_str());
            continue;
        }
        CfbStorage* sub = nullptr;
        rc = Cfb_OpenStorage(st, e.name, &sub);
        if (rc != CFB_OK) return CfbTool_Fail("cannot open storage", path, rc);
        // The storage is closed before the result is looked at, so a failure deep in the tree
        // still closes each level on the way out.
        int bad = CfbTool_List(sub, path + "/");
        Cfb_CloseStorage(sub);
        if (bad) return bad;
    }
    return 0;
}

// Splits the path at its slashes: the last part names the stream, the parts before it nested
// storages. "a/b/c" opens a, then b inside it, then stream c; a path without a slash names a
// stream of the root. Empty parts are kept, so a leading slash asks for a storage with an empty
// name.
static int CfbTool_Cat(CfbStorage* root, const std::string& path)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t slash = path.find('/', from);
        // Without a further slash the length is npos - from, which substr cuts down to what is
        // left of the path.
        parts.push_back(path.substr(from, slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    // Entry 0 is the caller's root, the entries after it are opened here, and back() is the
    // innermost so far.
    std::vector<CfbStorage*> open{root};
    int result = 0;
    int32_t rc = CFB_OK;
    for (size_t i = 0; i + 1 < parts.size() && rc == CFB_OK; i++) {
        CfbStorage* sub = nullptr;
        rc = Cfb_OpenStorage(open.back(), parts[i].c_str(), &sub);
        if (rc == CFB_OK) open.push_back(sub);
    }
    CfbStream* s = nullptr;
    // Skipped when a storage failed to open, so rc still holds that first cause for the message.
    if (rc == CFB_OK) rc = Cfb_OpenStream(open.back(), parts.back().c_str(), &s);
    if (rc != CFB_OK) {
        result = CfbTool_Fail("cannot open", path, rc);
    } else {
        std::vector<char> buf(1 << 20);
        uint64_t off = 0;
        for (;;) {
            size_t got = 0;
            rc = Cfb_ReadStream(s, off, buf.data(), buf.size(), &got);
            if (rc != CFB_OK) {
                result = CfbTool_Fail("cannot read", path, rc);
                break;
            }
            // A successful read of 0 bytes marks the end of the stream; a short block merely moves
            // off forward by what came.
            if (got == 0) break;
            if (fwrite(buf.data(), 1, got, stdout) != got) {
                Msg_ToolLine(MSGC_ERROR, "cfbtool", "cannot write output: %s", strerror(errno));
                result = 1;
                break;
            }
            off += got;
        }
        Cfb_CloseStream(s);
    }
    // Closes innermost first and leaves entry 0 to ProgramMain, which owns it. With three entries
    // the body runs for 2 and 1; with the root alone it doesn't run.
    for (size_t i = open.size(); i-- > 1;) Cfb_CloseStorage(open[i]);
    return result;
}

// Copies in blocks of up to 1 MiB, so memory use doesn't grow with the file. The source is opened
// first, so an unreadable one adds no stream, while an empty one still becomes an empty stream.
static int CfbTool_AddFile(CfbStorage* st, const std::string& name, const std::string& file)
{
    FILE* in = fopen(file.c_str(), "rb");
    if (!in) {
        Msg_ToolLine(MSGC_ERROR, "cfbtool", "cannot read %s: %s", file.c_str(), strerror(errno));
        return 1;
    }
    CfbStream* s = nullptr;
    int32_t rc = Cfb_CreateStream(st, name.c_str(), &s);
    int result = 0;
    if (rc != CFB_OK) {
        result = CfbTool_Fail("cannot create stream", file, rc);
    } else {
        std::vector<char> buf(1 << 20);
        uint64_t off = 0;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), in)) > 0) {
            rc = Cfb_WriteStream(s, off, buf.data(), n);
            if (rc != CFB_OK) {
                result = CfbTool_Fail("cannot write stream", file, rc);
                break;
            }
            off += n;
        }
        // fread returns 0 at the end of the file and on an error alike; without this test a
        // half-read file would pass as a complete, shorter stream.
        if (ferror(in)) {
            Msg_ToolLine(MSGC_ERROR, "cfbtool", "cannot read %s", file.c_str());
            result = 1;
        }
        Cfb_CloseStream(s);
    }
    fclose(in);
    return result;
}

// Adds to *skipped through the whole recursion and never resets it, so the caller sets it to 0
// first.
static int CfbTool_AddDir(CfbStorage* st, const std::string& dir, int32_t* skipped)
{
    DIR* d = opendir(dir.c_str());
    if (!d) {
        Msg_ToolLine(MSGC_ERROR, "cfbtool", "cannot read folder %s: %s", dir.c_str(), strerror(errno));
        return 1;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        // Following "." or ".." would recurse into the folder itself or climb to its parent.
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    }
    // All names are gathered before any descent, so one folder handle is open at a time however
    // deep the tree goes.
    closedir(d);
    // readdir promises no order; sorting by bytes ("B" before "a") fixes the order in which
    // elements are created.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string full = dir + "/" + name;
        struct stat sb;
        // stat follows symbolic links: a linked file is stored with its target's bytes, and a
        // dangling link ends the run.
        if (stat(full.c_str(), &sb) != 0) {
            Msg_ToolLine(MSGC_ERROR, "cfbtool", "cannot read %s: %s", full.c_str(), strerror(errno));
            return 1;
        }
        if (S_ISDIR(sb.st_mode)) {
            CfbStorage* sub = nullptr;
            int32_t rc = Cfb_CreateStorage(st, name.c_str(), &sub);
            if (rc != CFB_OK) return CfbTool_Fail("cannot create storage", full, rc);
            int bad = CfbTool_AddDir(sub, full, skipped);
            Cfb_CloseStorage(sub);
            if (bad) return bad;
        } else if (S_ISREG(sb.st_mode)) {
            if (CfbTool_AddFile(st, name, full)) return 1;
        } else {
            ++*skipped;  // a FIFO, device or socket holds no stream's bytes
        }
    }
    return 0;
}

static int ProgramMain(int argc, char** argv)
{
    // An unknown command with enough arguments passes this test and is reported at the end. Misuse
    // returns 2, failed work 1.
    if (argc < 3 || (strcmp(argv[1], "list") == 0 && argc != 3) || (strcmp(argv[1], "cat") == 0 && argc != 4) ||
        (strcmp(argv[1], "create") == 0 && argc != 4)) {
        fprintf(stderr, "usage: cfbtool list FILE | cfbtool cat FILE PATH | cfbtool create FILE DIR\n");
        return 2;
    }
    std::string cmd = argv[1];
    CfbStorage* root = nullptr;
    int32_t rc;
    if (cmd == "list" || cmd == "cat") {
        // A FIFO, a device or a folder is refused before it is opened, with the reason.
        char why[64];
        if (!File_CheckInput(argv[2], why, sizeof why)) {
            Msg_ToolLine(MSGC_REFUSAL, "cfbtool", "cannot open %s: %s", argv[2], File_ReasonWords(why));
            return 1;
        }
        // One cut short is refused as the model readers refuse it: what it lacks would read as zeros.
        rc = Cfb_CheckLength(argv[2]);
        // Other results of the length check are dropped here, leaving Cfb_OpenFile to find and
        // report the trouble.
        if (rc == CFB_E_CORRUPT) return CfbTool_Fail("cannot open", argv[2], rc);
        rc = Cfb_OpenFile(argv[2], CFB_OPEN_READ, &root);
        if (rc != CFB_OK) return CfbTool_Fail("cannot open", argv[2], rc);
        int result = cmd == "list" ? CfbTool_List(root, "") : CfbTool_Cat(root, argv[3]);
        Cfb_CloseStorage(root);
        return result;
    }
    if (cmd == "create") {
        struct stat sb;
        // Tested before the output is begun, so a mistyped folder leaves FILE untouched.
        if (stat(argv[3], &sb) != 0 || !S_ISDIR(sb.st_mode)) {
            Msg_ToolLine(MSGC_REFUSAL, "cfbtool", "%s is not a folder", argv[3]);
            return 1;
        }
        // Built under a temporary name beside FILE and renamed over it once written whole; a
        // compound file is positioned in, so a FIFO or a device is refused.
        FileOutput out;
        char why[128] = "";
        const bool begun = FileOut_Begin(&out, argv[2], FILEOUT_SEEKABLE, nullptr, why, sizeof why);
        if (begun && out.inPlace) {
            FileOut_Abandon(&out);
            // Called for the reason it puts into why; its result isn't used.
            File_CheckInput(argv[2], why, sizeof why);
        }
        if (!begun || out.inPlace) {
            Msg_ToolLine(MSGC_ERROR, "cfbtool", "cannot create %s: %s", argv[2], File_ReasonWords(why));
            return 1;
        }
        rc = Cfb_CreateFile(out.written, &root);
        if (rc != CFB_OK) {
            FileOut_Abandon(&out);
            return CfbTool_Fail("cannot create", argv[2], rc);
        }
        int32_t skipped = 0;
        int result = CfbTool_AddDir(root, argv[3], &skipped);
        // The root is closed before the output is finished or abandoned, and a failure in closing
        // counts as a failed write. An error already reported isn't followed by a second message.
        rc = Cfb_CloseStorage(root);
        if (rc != CFB_OK && !result) result = CfbTool_Fail("cannot write", argv[2], rc);
        int32_t err = 0;
        if (result) {
            FileOut_Abandon(&out);
        } else if (!FileOut_Finish(&out, &err)) {
            Msg_ToolLine(MSGC_ERROR, "cfbtool", "cannot write %s: %s", argv[2], strerror(err));
            result = 1;
        }
        // The count covers all depths and leaves result as it was.
        if (skipped > 0) Msg_ToolLine(MSGC_LOSS, "cfbtool", "%d entries that are neither files nor folders left out", skipped);
        return result;
    }
    fprintf(stderr, "cfbtool: unknown command %s\n", argv[1]);
    return 2;
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
