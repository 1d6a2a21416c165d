// neutool: the neutral file from the command line, for tests, fuzzing and benchmarks.
//   neutool write MODEL FILE [OPTIONS]      writes the model as a neutral file
//   neutool read MODEL FILE [-o OFFSET]      reads the file into the model (a new one when missing), saves
//   neutool roundtrip MODEL PREFIX [OPTIONS] writes PREFIX.1, reads it into a new model and writes
//                                           PREFIX.2, again into PREFIX.3; exit 0 when 2 and 3 agree
// OPTIONS: -b binary, -v VERSION (7.1), -d DIGITS (8), -m minimize size, -a append, -g no geometry.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/util/file_util.h"
#include "interfaces/neutral/neutral_file.h"
#include "core/db/model_file.h"
#include "editing/update/update_check.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: neutool write MODEL FILE [-b] [-v VERSION] [-d DIGITS] [-m] [-a] [-g] [--group ID]\n"
                         "       neutool read MODEL FILE [-o OFFSET]\n"
                         "       neutool roundtrip MODEL PREFIX [-b] [-v VERSION] [-d DIGITS] [-m] [-g]\n");
    return 2;
}

bool ParseWriteOptions(int argc, char** argv, int first, NeutralWriteOptions* o, int32_t* offset)
{
    *o = NeutralWriteOptions{};
    o->geometry = 1;
    o->analysis = 1;
    o->output = 1;
    o->digits = 8;
    o->version = 7.1;
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        char* end = nullptr;
        if (a == "-b") {
            o->binary = 1;
        } else if (a == "-m") {
            o->minimizeSize = 1;
        } else if (a == "-a") {
            o->append = 1;
        } else if (a == "-g") {
            o->geometry = 0;
        } else if (a == "--group" && i + 1 < argc) {
            o->group = static_cast<int32_t>(std::strtol(argv[++i], &end, 10));
            if (end == nullptr || *end != '\0' || o->group < 1) return false;
        } else if (a == "-v" && i + 1 < argc) {
            o->version = std::strtod(argv[++i], &end);
            if (end == nullptr || *end != '\0' || !(o->version >= 4.1 && o->version <= 7.1)) return false;
        } else if (a == "-d" && i + 1 < argc) {
            o->digits = static_cast<int32_t>(std::strtol(argv[++i], &end, 10));
            if (end == nullptr || *end != '\0' || o->digits < 2 || o->digits > 20) return false;
        } else if (a == "-o" && i + 1 < argc && offset != nullptr) {
            *offset = static_cast<int32_t>(std::strtol(argv[++i], &end, 10));
            if (end == nullptr || *end != '\0') return false;
        } else {
            return false;
        }
    }
    return true;
}

bool OpenModel(const char* path, bool createWhenMissing)
{
    DbCacheSettings settings;
    if (access(path, F_OK) != 0 && createWhenMissing) {
        if (!ModelDirect_Create(path, &settings)) {
            Msg_ToolLine(MSGC_REFUSAL, "neutool", "cannot create model %s", path);
            return false;
        }
    } else if (!ModelDirect_Open(path, &settings)) {
        Msg_ToolLine(MSGC_REFUSAL, "neutool", "cannot open model %s", path);
        return false;
    }
    Db_SetTracking(true, false);
    return true;
}

bool WriteModel(const char* model, const std::string& file, const NeutralWriteOptions& o)
{
    if (!OpenModel(model, false)) return false;
    // A damaged model gives no neutral file, as at every other open: one written from it would
    // carry counters or references the model does not hold.
    if (!Model_NameMissingReferences(model)) {
        ModelDirect_Close(false);
        return false;
    }
    const bool ok = Neu_WriteFile(file.c_str(), 9, &o);
    ModelDirect_Close(false);
    return ok;
}

bool ReadIntoModel(const char* model, const std::string& file, int32_t offset, bool fresh)
{
    // The file is judged by its kind before a model is opened: a FIFO would block the open.
    char why[64];
    if (!File_CheckInput(file.c_str(), why, sizeof why)) {
        Msg_ToolLine(MSGC_REFUSAL, "neutool", "cannot read %s: %s", file.c_str(), File_ReasonWords(why));
        return false;
    }
    if (fresh) unlink(model);
    const bool existed = access(model, F_OK) == 0;
    if (!OpenModel(model, true)) return false;
    NeutralReadOptions r{};
    r.geometry = 1;
    r.analysis = 1;
    r.output = 1;
    r.idOffset = offset;
    const bool ok = Neu_ReadFile(file.c_str(), &r);
    if (!ok) {
        // A refused file leaves the model as it was, and no model where there was none.
        ModelDirect_Close(false);
        if (!existed) unlink(model);
        Msg_ToolLine(MSGC_REFUSAL, "neutool", "cannot read %s", file.c_str());
        return false;
    }
    if (!ModelDirect_Close(true)) {
        Msg_ToolLine(MSGC_ERROR, "neutool", "saving %s failed", model);
        return false;
    }
    return ok;
}

bool ReadBytes(const std::string& path, std::vector<char>* out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

int Roundtrip(const char* model, const std::string& prefix, const NeutralWriteOptions& o)
{
    const std::string scratch = prefix + ".mod";
    for (int pass = 1; pass <= 3; ++pass) {
        const std::string file = prefix + "." + std::to_string(pass);
        if (pass > 1 && !ReadIntoModel(scratch.c_str(), prefix + "." + std::to_string(pass - 1), 0, true)) {
            std::fprintf(stderr, "neutool: reading %s.%d failed\n", prefix.c_str(), pass - 1);
            return 1;
        }
        if (!WriteModel(pass == 1 ? model : scratch.c_str(), file, o)) {
            std::fprintf(stderr, "neutool: writing %s failed\n", file.c_str());
            return 1;
        }
    }
    std::vector<char> second, third;
    if (!ReadBytes(prefix + ".2", &second) || !ReadBytes(prefix + ".3", &third)) return 1;
    if (second != third) {
        std::fprintf(stderr, "neutool: %s.2 and %s.3 differ\n", prefix.c_str(), prefix.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

static int ProgramMain(int argc, char** argv)
{
    if (argc < 4) return Usage();
    Db_RegisterAllRecordSizes();
    const std::string cmd = argv[1];
    NeutralWriteOptions o;
    int32_t offset = 0;
    // The model as the program finds it: "rod" names rod.mod (or rod.MOD) when that is there.
    char found[FILE_MAX_PATH];
    const char* model = Model_FindNamed(argv[2], found);
    if (cmd == "write") {
        if (!ParseWriteOptions(argc, argv, 4, &o, nullptr)) return Usage();
        return WriteModel(model, argv[3], o) ? 0 : 1;
    }
    if (cmd == "read") {
        if (!ParseWriteOptions(argc, argv, 4, &o, &offset)) return Usage();
        return ReadIntoModel(model, argv[3], offset, false) ? 0 : 1;
    }
    if (cmd == "roundtrip") {
        if (!ParseWriteOptions(argc, argv, 4, &o, nullptr)) return Usage();
        return Roundtrip(model, argv[3], o);
    }
    return Usage();
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
