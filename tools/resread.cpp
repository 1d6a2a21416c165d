// resread: a results file read into a model from the command line, for tests, fuzzing and
// benchmarks. Every question of the reader is answered Yes unless given otherwise. Exit status 2
// when the reader refused the file (missing, empty, of another kind, or ended early) or named a
// loss (an error-class line, as the program's status counts them). A listing is read alone: a
// listing without output does not hand on the binary file beside it.
//   resread nastran|abaqus|ansys5|ansys44|unv|sap4|pondrel|olmid|algor|lumbra|tovel|brantor FILE [--model M] [--code C]
//           [--answer ID=yes|no]... [--values] [--messages] [--model-mode] [--stress S] [--centroids]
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
// elements. The output store is printed as dbtool output prints it; --messages shows the reader's messages
// before it, one a line.
// A FILE that is missing (lumbra: a missing base name is its reader's to judge), a folder, a FIFO or
// a device is refused before any model is opened. A read that fails part-way takes back the output
// sets and vectors it made, so a refused file leaves the model's output as it was. The scratch
// model lives in TMPDIR (else /tmp) as NAME_<pid>.mod: it is removed on every exit, also on SIGINT, SIGTERM and SIGHUP, and one left by a
// process that no longer runs (killed outright) is removed at the next start. A model named by
// --model that did not exist before is removed again when the reader refuses the file.
#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/file_util.h"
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
#include "platform/proc/sys_file.h"
#include "results/output_read_undo.h"
#include "core/db/model_file.h"

namespace {

enum class Format { NASTRAN, ABAQUS, ANSYS5, ANSYS44, UNV, SAP4, PONDREL, OLMID, ALGOR, LUMBRA, TOVEL, BRANTOR };

const char* g_name = "resread";

// The model file to remove when the process is ended by a signal (empty: none).
char g_removeOnSignal[FILE_MAX_PATH + 64] = "";

void RemoveAndExit(int sig)
{
    if (g_removeOnSignal[0] != '\0') unlink(g_removeOnSignal);
    signal(sig, SIG_DFL);
    raise(sig);
}

void RemoveOnSignals(const std::string& path)
{
    std::snprintf(g_removeOnSignal, sizeof g_removeOnSignal, "%s", path.c_str());
    struct sigaction a{};
    a.sa_handler = RemoveAndExit;
    sigemptyset(&a.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &a, nullptr);
}

void KeepOnSignals()
{
    struct sigaction a{};
    a.sa_handler = SIG_DFL;
    sigemptyset(&a.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &a, nullptr);
    g_removeOnSignal[0] = '\0';
}

// The folder of temporary files: TMPDIR when set, else /tmp.
std::string TempFolder()
{
    const char* t = std::getenv("TMPDIR");
    std::string folder = t != nullptr && t[0] != '\0' ? t : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Scratch models NAME_<pid>.mod of processes that no longer run, left in folder by a kill that no
// handler sees, are removed: only those of this user that are empty or no whole model, so that a
// user's model of such a name stays.
void RemoveStaleScratch(const std::string& folder)
{
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return;
    const std::string prefix = std::string(g_name) + "_";
    while (const dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() <= prefix.size() + 4 || n.compare(0, prefix.size(), prefix) != 0 ||
            n.compare(n.size() - 4, 4, ".mod") != 0)
            continue;
        const std::string digits = n.substr(prefix.size(), n.size() - prefix.size() - 4);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        if (pid <= 0 || pid == static_cast<long>(getpid())) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to judge
        const std::string path = folder + "/" + n;
        if (Model_IsModelUnderWay(path.c_str())) Sys_DeleteUnheldFile(path.c_str());
    }
    closedir(d);
}

bool IsOutput2Name(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || std::strchr(dot, '/') != nullptr) return false;
    return strcasecmp(dot, ".op2") == 0 || strcasecmp(dot, ".out2") == 0 || strcasecmp(dot, ".f11") == 0;
}

int Usage()
{
    if (std::strcmp(g_name, "nasread") == 0)
        std::fprintf(stderr, "usage: nasread FILE [--model M] [--code C] [--answer ID=yes|no]... [--values] [--messages]\n");
    else
        std::fprintf(
            stderr,
            "usage: resread nastran|abaqus|ansys5|ansys44|unv|sap4|pondrel|olmid|algor|lumbra|tovel|brantor FILE [--model M] "
            "[--code C] [--answer ID=yes|no]... [--values] [--messages] [--model-mode] [--stress S] [--centroids]\n");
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

int ProgramMain(int argc, char** argv)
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
    bool values = false, modelMode = false, centroids = false, messages = false;
    std::string stress;
    bool stressGiven = false;
    Nas_F06PresetDefaultAnswer(1);
    Nas_F06ReadCompanions(false);  // the file given is the file read
    Op2_PresetNonlinearAnswer(1);
    Abq_FilPresetDefaultAnswer(1);
    Ans_ResPresetDefaultAnswer(1);
    Olm_PresetDefaultAnswer(1);
    for (int i = first + 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--model" && i + 1 < argc) {
            // The model as the program finds it: "rod" names rod.mod (or rod.MOD) when that is there.
            char found[FILE_MAX_PATH];
            model = Model_FindNamed(argv[++i], found);
        }
        else if (a == "--code" && i + 1 < argc) code = std::atoi(argv[++i]);
        else if (a == "--answer" && i + 1 < argc) {
            if (!ParseAnswer(argv[++i])) return Usage();
        } else if (a == "--values") values = true;
        else if (a == "--messages") messages = true;
        else if (a == "--model-mode" && format == Format::ABAQUS) modelMode = true;
        else if (a == "--stress" && format == Format::ALGOR && i + 1 < argc) {
            stress = argv[++i];
            stressGiven = true;
        } else if (a == "--centroids" && format == Format::ALGOR) centroids = true;
        else return Usage();
    }
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(messages);
    // The file is judged by its kind before a model is opened: a FIFO would block every reader's
    // open, and a refusal must leave no model behind.
    {
        char why[64];
        const bool absent = Sys_PathKind(file) == SYS_KIND_ABSENT;
        if (!(absent && format == Format::LUMBRA) && !File_CheckInput(file, why, sizeof why)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, file, why);
            std::fprintf(stderr, "%s: cannot read %s: %s\n", g_name, file, File_ReasonWords(why));
            return 2;
        }
    }
    const bool scratch = model.empty();
    if (scratch) {
        const std::string folder = TempFolder();
        RemoveStaleScratch(folder);
        model = folder + "/" + std::string(g_name) + "_" + std::to_string(getpid()) + ".mod";
    }
    DbCacheSettings settings;
    const bool existed = !scratch && Sys_PathKind(model.c_str()) != SYS_KIND_ABSENT;
    if (!existed) RemoveOnSignals(model);
    if (existed ? !ModelDirect_Open(model.c_str(), &settings) : !ModelDirect_Create(model.c_str(), &settings)) {
        std::fprintf(stderr, "%s: cannot open model %s\n", g_name, model.c_str());
        if (!existed) unlink(model.c_str());
        return 1;
    }
    Db_SetTracking(true, false);
    const OutReadMark mark = Out_MarkRead();
    bool read = true;
    std::string refusedName = file;  // the file named when the read is refused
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
        const char* refused = nullptr;
        read = Algor_ReadResultFiles(file, stress.c_str(), centroids, &refused);
        if (!read && refused != nullptr) refusedName = refused;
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
    // A read that fails part-way leaves the output store as it was: what it made goes again.
    int32_t undone = 0;
    if (!read) undone = Out_UndoRead(mark);
    OutputDump_Print(values);
    // A model made for this run goes again when the file was refused: a refusal leaves nothing.
    const bool discard = scratch || (!read && !existed);
    const bool saved = discard || ModelDirect_Close(true);
    if (discard) {
        ModelDirect_Close(false);
        unlink(model.c_str());
    }
    KeepOnSignals();
    if (!saved) {
        std::fprintf(stderr, "%s: saving %s failed\n", g_name, model.c_str());
        return 1;
    }
    if (!read) {
        std::fprintf(stderr, "%s: cannot read %s\n", g_name, refusedName.c_str());
        if (undone > 0)
            std::fprintf(stderr, "%s: %ld output set(s) read before the failure removed\n", g_name, (long)undone);
        return 2;
    }
    return 0;
}

}  // namespace

// A read that named a loss or refused part of the file ends as the program's does: status 2.
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
