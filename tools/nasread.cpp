// nasread: a NASTRAN results file read into a model from the command line, for tests, fuzzing and
// benchmarks. Every question of the reader is answered Yes unless given otherwise.
//   nasread FILE [--model M] [--code C] [--answer ID=yes|no]... [--values]
// M defaults to a scratch model that is removed afterwards; C is the dialect (0 KZW, 13 VYR,
// 14 COSMIC, 22 ME, 26 JEL). The output store is printed as dbtool output prints it.
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/nastran/nas_f06.h"
#include "interfaces/nastran/op2_reader.h"
#include "tools/fixture/output_dump.h"

namespace {

bool IsOutput2Name(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || std::strchr(dot, '/') != nullptr) return false;
    return strcasecmp(dot, ".op2") == 0 || strcasecmp(dot, ".out2") == 0 || strcasecmp(dot, ".f11") == 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: nasread FILE [--model M] [--code C] [--answer ID=yes|no]... [--values]\n");
    return 2;
}

bool ParseAnswer(const char* text)
{
    const char* eq = std::strchr(text, '=');
    if (eq == nullptr) return false;
    char* end = nullptr;
    const long id = std::strtol(text, &end, 10);
    if (end != eq || id <= 0) return false;
    const std::string answer = eq + 1;
    if (answer != "yes" && answer != "no") return false;
    Nas_F06PresetAnswer(static_cast<int32_t>(id), answer == "yes" ? 1 : 0);
    if (id == OP2_NONLINEAR_QUESTION) Op2_PresetNonlinearAnswer(answer == "yes" ? 1 : 0);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    const char* file = argv[1];
    std::string model;
    int32_t code = 0;
    bool values = false;
    Nas_F06PresetDefaultAnswer(1);
    Op2_PresetNonlinearAnswer(1);
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--model" && i + 1 < argc) model = argv[++i];
        else if (a == "--code" && i + 1 < argc) code = std::atoi(argv[++i]);
        else if (a == "--answer" && i + 1 < argc) {
            if (!ParseAnswer(argv[++i])) return Usage();
        } else if (a == "--values") values = true;
        else return Usage();
    }
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(false);
    const bool scratch = model.empty();
    if (scratch) model = "/tmp/nasread_" + std::to_string(getpid()) + ".mod";
    DbCacheSettings settings;
    if (access(model.c_str(), F_OK) == 0 ? !ModelDirect_Open(model.c_str(), &settings)
                                         : !ModelDirect_Create(model.c_str(), &settings)) {
        std::fprintf(stderr, "nasread: cannot open model %s\n", model.c_str());
        return 1;
    }
    Db_SetTracking(true, false);
    // The reader by the file's kind: OUTPUT2 binaries by their extension, listings otherwise.
    if (IsOutput2Name(file)) Op2_ReadFile(file, code);
    else {
        uint8_t unattended = 1;
        Nas_ReadF06(&unattended, code, file);
    }
    OutputDump_Print(values);
    const bool saved = scratch || ModelDirect_Close(true);
    if (scratch) {
        ModelDirect_Close(false);
        unlink(model.c_str());
    }
    if (!saved) {
        std::fprintf(stderr, "nasread: saving %s failed\n", model.c_str());
        return 1;
    }
    return 0;
}
