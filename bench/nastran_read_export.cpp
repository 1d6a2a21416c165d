// Deck export in the run that read the deck: a structured block of first-order hexahedra written as a
// small-field deck, read by Nas_ReadBulk into a new model, exported at once by the deck writer (as
// File Export does in the run of the import), then saved, reopened and exported again. Then the
// program itself (build/tarko, headless, from a program file) imports the deck, once alone and once
// followed by File Export: the export's time in the reading run is the difference. Each size prints
// its times; the last line gives the export time in the reading run at each size, in process and
// through the program, and how each grew against the element count (1 is linear). The program's
// figure is the difference of two whole runs (each the quicker of two): on a loaded machine it
// still moves by a second or more at 10^7 elements.
//   nastran_read_export [cells per edge ...]   (default 100 and 215: 10^6 and about 10^7 elements)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/proc/process.h"

namespace {

double Since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

long NodeId(int n, int i, int j, int k) { return 1 + i + (n + 1L) * (j + (n + 1L) * k); }

bool WriteDeck(const std::string& path, int n)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, "SOL 101\nCEND\nBEGIN BULK\nMAT1    1       2.1+5           .3\nPSOLID  1       1\n");
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                std::fprintf(f, "GRID    %-8ld        %-8.3f%-8.3f%-8.3f\n", NodeId(n, i, j, k), 0.01 * i, 0.01 * j,
                             0.01 * k);
    long id = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                std::fprintf(f, "CHEXA   %-8ld1       %-8ld%-8ld%-8ld%-8ld%-8ld%-8ld\n        %-8ld%-8ld\n", ++id,
                             NodeId(n, i, j, k), NodeId(n, i + 1, j, k), NodeId(n, i + 1, j + 1, k),
                             NodeId(n, i, j + 1, k), NodeId(n, i, j, k + 1), NodeId(n, i + 1, j, k + 1),
                             NodeId(n, i + 1, j + 1, k + 1), NodeId(n, i, j + 1, k + 1));
    std::fprintf(f, "ENDDATA\n");
    return std::fclose(f) == 0;
}

struct Figures {
    double elements = 0, read = 0, exportSameRun = 0, exportReopened = 0;
    double programImport = 0, programExport = 0;  // the program's import alone, and its export after it
    bool ok = false;
};

// A whole run of the program in folder with the program file, its output to log; the seconds it
// took, or -1 on a failure. The shell only sends the output to the log (the words are ours).
double TimedRun(const std::string& tarko, const std::string& folder, const std::string& program)
{
    const std::string script = "exec \"$@\" >'" + folder + "/run.log' 2>&1";
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), "sh", tarko.c_str(), "m.mod", "-P", program.c_str(), nullptr};
    std::filesystem::copy_file(folder + "/empty.mod", folder + "/m.mod", std::filesystem::copy_options::overwrite_existing);
    ProcId id;
    int32_t code = -1;
    const auto t = std::chrono::steady_clock::now();
    if (Proc_StartIn(argv, folder.c_str(), &id) != 0 || !Proc_Wait(id, &code) || code != 0) return -1;
    return Since(t);
}

// The program's import of the deck alone, and with File Export after it: the export's time is the
// difference of the two runs.
bool MeasureProgram(const std::string& folder, Figures* r)
{
    char self[4096];
    if (!Proc_ProgramPath(self, sizeof self)) return false;
    const std::string tarko = std::filesystem::path(self).parent_path().string() + "/tarko";
    if (!ModelDirect_Create((folder + "/empty.mod").c_str(), nullptr) || !ModelDirect_Close(true)) return false;
    std::FILE* a = std::fopen((folder + "/import.prg").c_str(), "w");
    std::FILE* b = std::fopen((folder + "/export.prg").c_str(), "w");
    if (a == nullptr || b == nullptr) return false;
    std::fprintf(a, "#DELAY(1)\n{FIM}<OK>block.bdf<OK>#OPT(Y)\n");
    std::fprintf(b, "#DELAY(1)\n{FIM}<OK>block.bdf<OK>#OPT(Y)\n{FTM}<OK>\nprogram.nas<OK>\n<OK>\n<OK>\n<OK>\n");
    if (std::fclose(a) != 0 || std::fclose(b) != 0) return false;
    setenv("TARKO_HEADLESS", "1", 1);
    setenv("TEMP", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
    // Each run twice, the quicker kept: the difference of two whole runs moves with the load of the
    // machine, and the quicker of two is nearer the run's own time.
    auto quicker = [&](const char* program) {
        double best = -1.0;
        for (int32_t i = 0; i < 2; ++i) {
            std::error_code gone;
            std::filesystem::remove(folder + "/program.nas", gone);  // no overwrite question
            const double t = TimedRun(tarko, folder, program);
            if (t < 0) return -1.0;
            best = best < 0 ? t : std::min(best, t);
        }
        return best;
    };
    const double importOnly = quicker("import.prg");
    const double withExport = quicker("export.prg");
    std::error_code ec;
    const bool written = std::filesystem::file_size(folder + "/program.nas", ec) > 0 && !ec;
    std::filesystem::remove(folder + "/program.nas", ec);
    std::filesystem::remove(folder + "/m.mod", ec);
    std::filesystem::remove(folder + "/empty.mod", ec);
    r->programImport = importOnly;
    r->programExport = withExport - importOnly;
    return importOnly > 0 && withExport > 0 && written;
}

Figures Measure(const std::string& folder, int n)
{
    Figures r;
    const std::string deck = folder + "/block.bdf", model = folder + "/block.mod";
    const std::string first = folder + "/first.nas", second = folder + "/second.nas";
    if (!WriteDeck(deck, n)) return r;
    DbCacheSettings settings;
    settings.maxCachePages = -25;
    settings.maxCacheLabel = 20000000;
    if (!ModelDirect_Create(model.c_str(), &settings)) return r;
    auto t = std::chrono::steady_clock::now();
    Nas_ReadBulk(0, deck.c_str());
    r.read = Since(t);
    r.elements = static_cast<double>(Db_CountRecords(DBT_ELEMENT));
    t = std::chrono::steady_clock::now();
    const bool firstOk = Nas_WriteDeckFile(first.c_str(), 1, 0, 0, 0, 0);
    r.exportSameRun = Since(t);
    std::filesystem::remove(first);
    if (!ModelDirect_Close(true) || !ModelDirect_Open(model.c_str(), &settings)) return r;
    t = std::chrono::steady_clock::now();
    const bool secondOk = Nas_WriteDeckFile(second.c_str(), 1, 0, 0, 0, 0);
    r.exportReopened = Since(t);
    ModelDirect_Close(false);
    std::filesystem::remove(second);
    std::filesystem::remove(model);
    const bool programOk = MeasureProgram(folder, &r);
    std::filesystem::remove(deck);
    r.ok = firstOk && secondOk && programOk && r.elements == static_cast<double>(n) * n * n;
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100, 215};
    for (int n : sizes)
        if (n < 1 || n > 300) {
            std::fprintf(stderr, "usage: nastran_read_export [cells per edge 1-300 ...]\n");
            return 1;
        }
    char dir[] = "/tmp/tarko_nasreadexport_XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(false);
    std::vector<Figures> all;
    bool ok = true;
    for (int n : sizes) {
        const Figures f = Measure(dir, n);
        ok = ok && f.ok;
        std::printf("elements %.0f: read %.2f s, export in the reading run %.2f s, export of the reopened model %.2f s; "
                    "the program: import %.2f s, export in the reading run %.2f s%s\n",
                    f.elements, f.read, f.exportSameRun, f.exportReopened, f.programImport, f.programExport,
                    f.ok ? "" : " (failed)");
        std::fflush(stdout);
        all.push_back(f);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("nastran_read_export");
    for (const Figures& f : all) std::printf(" export_s@%.0f=%.2f", f.elements, f.exportSameRun);
    for (const Figures& f : all) std::printf(" program_export_s@%.0f=%.2f", f.elements, f.programExport);
    if (all.size() >= 2 && all.front().elements > 0) {
        // The times' growth over the element count's: 1 when the export grows linearly.
        const double count = all.back().elements / all.front().elements;
        if (all.front().exportSameRun > 0)
            std::printf(" growth_over_linear=%.2f", all.back().exportSameRun / all.front().exportSameRun / count);
        if (all.front().programExport > 0)
            std::printf(" program_growth_over_linear=%.2f", all.back().programExport / all.front().programExport / count);
    }
    std::printf("\n");
    return ok ? 0 : 1;
}
