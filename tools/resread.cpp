// resread: a results file read into a model from the command line, for tests, fuzzing and
// benchmarks. Every question of the reader is answered Yes unless given otherwise. Exit status 2
// when the reader refused the file (missing, empty, of another kind, or ended early).
//   resread nastran|abaqus|ansys5|ansys44|unv|sap4|pondrel|olmid|algor|lumbra|tovel|brantor FILE [--model M] [--code C]
//           [--answer ID=yes|no]... [--values] [--model-mode] [--stress S] [--centroids]
//   nasread FILE ...   (the same as resread nastran FILE ...)
// M defaults to a scratch model that is removed afterwards. NASTRAN: C is the dialect (0 KZW,
// 13 VYR, 14 COSMIC, 22 ME, 26 JEL). ABAQUS: --model-mode builds the model the file describes
// and reads no results. ANSYS: ansys5 reads a revision 5 binary results file, ansys44 a revision
// 4.4 postprocessing file (internal or text form). unv reads a universal file (its mesh and
// its analysis results) into the model. sap4 reads a SAP4 results file (.011) into the model,
// whose elements its groups are matched against. pondrel reads the plot files beside a Pondrel
// command file FILE into the model given. olmid reads an Olmid neutral results file (.res) into the
// model's elements. algor reads an ALGOR displacement file (.do) FILE and the stress file (.nso)
// beside it when one exists (--stress S names another, "-" none; --centroids declines the corner
// values). lumbra reads the Lumbra results files (.dis, .els, .nod) beside FILE into one output
// set. tovel reads a Tovel 2 (or, with C 19, SPRINT) print listing (.prt) into the model's
// elements. The output store is printed as dbtool output prints it.
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "interfaces/algor/algor_results.h"
#include "interfaces/ansys/ans_res_reader.h"
#include "interfaces/nastran/nas_f06.h"
#include "interfaces/nastran/op2_reader.h"
#include "interfaces/sap4/sap_results.h"
#include "interfaces/lumbra/lumbra_results.h"
#include "interfaces/tovel/tovel_results.h"
#include "interfaces/pondrel/pondrel_results.h"
#include "interfaces/olmid/olmid_results.h"
#include "interfaces/brantor/brantor_results.h"
#include "interfaces/unv/unv_file.h"
#include "tools/fixture/output_dump.h"

namespace {

enum class Format { NASTRAN, ABAQUS, ANSYS5, ANSYS44, UNV, SAP4, PONDREL, OLMID, ALGOR, LUMBRA, TOVEL, BRANTOR };

const char* g_name = "resread";

bool IsOutput2Name(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || std::strchr(dot, '/') != nullptr) return false;
    return strcasecmp(dot, ".op2") == 0 || strcasecmp(dot, ".out2") == 0 || strcasecmp(dot, ".f11") == 0;
}

int Usage()
{
    if (std::strcmp(g_name, "nasread") == 0)
        std::fprintf(stderr, "usage: nasread FILE [--model M] [--code C] [--answer ID=yes|no]... [--values]\n");
    else
        std::fprintf(
            stderr,
            "usage: resread nastran|abaqus|ansys5|ansys44|unv|sap4|pondrel|olmid|algor|lumbra|tovel|brantor FILE [--model M] "
            "[--code C] [--answer ID=yes|no]... [--values] [--model-mode] [--stress S] [--centroids]\n");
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
    const int32_t yes = answer == "yes" ? 1 : 0;
    Nas_F06PresetAnswer(static_cast<int32_t>(id), yes);
    if (id == OP2_NONLINEAR_QUESTION) Op2_PresetNonlinearAnswer(yes);
    Abq_FilPresetAnswer(static_cast<int32_t>(id), yes);
    Ans_ResPresetAnswer(static_cast<int32_t>(id), yes);
    Olm_PresetAnswer(static_cast<int32_t>(id), yes);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* base = std::strrchr(argv[0], '/');
    g_name = base != nullptr ? base + 1 : argv[0];
    int first = 1;
    Format format = Format::NASTRAN;
    if (std::strcmp(g_name, "nasread") != 0) {
        if (argc < 2) return Usage();
        const std::string word = argv[1];
        if (word == "nastran") format = Format::NASTRAN;
        else if (word == "abaqus") format = Format::ABAQUS;
        else if (word == "ansys5") format = Format::ANSYS5;
        else if (word == "ansys44") format = Format::ANSYS44;
        else if (word == "unv") format = Format::UNV;
        else if (word == "sap4") format = Format::SAP4;
        else if (word == "pondrel") format = Format::PONDREL;
        else if (word == "olmid") format = Format::OLMID;
        else if (word == "algor") format = Format::ALGOR;
        else if (word == "lumbra") format = Format::LUMBRA;
        else if (word == "tovel") format = Format::TOVEL;
        else if (word == "brantor") format = Format::BRANTOR;
        else return Usage();
        first = 2;
    }
    if (argc < first + 1) return Usage();
    const char* file = argv[first];
    std::string model;
    int32_t code = 0;
    bool values = false, modelMode = false, centroids = false;
    std::string stress;
    bool stressGiven = false;
    Nas_F06PresetDefaultAnswer(1);
    Op2_PresetNonlinearAnswer(1);
    Abq_FilPresetDefaultAnswer(1);
    Ans_ResPresetDefaultAnswer(1);
    Olm_PresetDefaultAnswer(1);
    for (int i = first + 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--model" && i + 1 < argc) model = argv[++i];
        else if (a == "--code" && i + 1 < argc) code = std::atoi(argv[++i]);
        else if (a == "--answer" && i + 1 < argc) {
            if (!ParseAnswer(argv[++i])) return Usage();
        } else if (a == "--values") values = true;
        else if (a == "--model-mode" && format == Format::ABAQUS) modelMode = true;
        else if (a == "--stress" && format == Format::ALGOR && i + 1 < argc) {
            stress = argv[++i];
            stressGiven = true;
        } else if (a == "--centroids" && format == Format::ALGOR) centroids = true;
        else return Usage();
    }
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(false);
    const bool scratch = model.empty();
    if (scratch) model = "/tmp/" + std::string(g_name) + "_" + std::to_string(getpid()) + ".mod";
    DbCacheSettings settings;
    if (access(model.c_str(), F_OK) == 0 ? !ModelDirect_Open(model.c_str(), &settings)
                                         : !ModelDirect_Create(model.c_str(), &settings)) {
        std::fprintf(stderr, "%s: cannot open model %s\n", g_name, model.c_str());
        return 1;
    }
    Db_SetTracking(true, false);
    bool read = true;
    if (format == Format::UNV) {
        read = Unv_ReadFile(file);
    } else if (format == Format::SAP4) {
        read = Sap_ReadResultsFile(file, nullptr) == SAP_RESULTS_READ;
    } else if (format == Format::PONDREL) {
        uint8_t noQuestions = 1;
        read = Pnd_ReadResults(&noQuestions, file);
    } else if (format == Format::ALGOR) {
        if (!stressGiven) {
            // The stress file beside the displacement file: the same name ending in .nso.
            std::string beside = file;
            const size_t dot = beside.rfind('.');
            if (dot != std::string::npos && beside.find('/', dot) == std::string::npos) beside.resize(dot);
            beside += ".nso";
            if (access(beside.c_str(), R_OK) == 0) stress = beside;
        } else if (stress == "-") {
            stress.clear();
        }
        read = Algor_ReadResultFiles(file, stress.c_str(), centroids);
    } else if (format == Format::OLMID) {
        read = Olm_ReadResults(file);
    } else if (format == Format::LUMBRA) {
        uint8_t confirmed = 1;
        read = Lmb_ReadResults(&confirmed, file) == 1;
    } else if (format == Format::TOVEL) {
        read = Tvl_ReadListingFile(file, code == PROG_SPRINT ? PROG_SPRINT : PROG_TOVEL2, nullptr);
    } else if (format == Format::BRANTOR) {
        uint8_t quiet = 1;
        read = Brt_ReadResults(&quiet, file);
    } else if (format == Format::ANSYS5) {
        read = Ans_ReadResults(true, file);
    } else if (format == Format::ANSYS44) {
        uint8_t confirmed = 1;
        read = Ans_ReadResults44(&confirmed, file) == 1;
    } else if (format == Format::ABAQUS) {
        read = Abq_ReadResults(true, file, modelMode);
    } else if (IsOutput2Name(file)) {
        // The NASTRAN reader by the file's kind: OUTPUT2 binaries by their extension, listings otherwise.
        read = Op2_ReadFile(file, code) != 0;
    } else {
        uint8_t unattended = 1;
        read = Nas_ReadF06(&unattended, code, file);
    }
    OutputDump_Print(values);
    const bool saved = scratch || ModelDirect_Close(true);
    if (scratch) {
        ModelDirect_Close(false);
        unlink(model.c_str());
    }
    if (!saved) {
        std::fprintf(stderr, "%s: saving %s failed\n", g_name, model.c_str());
        return 1;
    }
    if (!read) {
        std::fprintf(stderr, "%s: cannot read %s\n", g_name, file);
        return 2;
    }
    return 0;
}
