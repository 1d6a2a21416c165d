// Listing reading speed: a generated printed-output listing of about 200 MB (200,000 grid points,
// ten subcases of displacements, and constraint forces on a tenth of the points) read by
// Nas_ReadF06 into a scratch model with the grid points, and the same file read line by line in
// the same run. The last line is the ratio of the two: the reader's time over the plain read's.
// An optional argument scales the number of grid points (0.1 for a quick run). A closing note
// splits the reader's time: the program's line reader alone, the splitting and parsing of the
// numbers, and what storing the values adds.
// The read's peak memory is taken in a child process for this listing and one of a quarter of
// its grid points ("f06_read_memory ...").
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/results_bench.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/nas_f06.h"
#include "results/output_cleanup.h"

namespace {

double Since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The processor time of this thread: on a shared machine it moves less with the load than the
// wall time does.
double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

constexpr int32_t SUBCASES = 10;
constexpr int32_t LINES_PER_PAGE = 50;

struct Writer {
    std::FILE* f;
    int32_t page = 0;
    int32_t onPage = LINES_PER_PAGE;
    const char* title = "";
    int32_t subcase = 1;
    void Header()
    {
        std::fprintf(
            f,
            "1    BENCH RUN                                DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE %5d\n"
            "     BENCH RUN\n",
            ++page);
        std::fprintf(f,
                     "0%108s SUBCASE %d\n \n%s\n \n      POINT ID.   TYPE          T1             T2             T3"
                     "             R1             R2             R3\n",
                     "", subcase, title);
        onPage = 6;
    }
    void Row(int32_t grid, double v)
    {
        if (onPage >= LINES_PER_PAGE) Header();
        std::fprintf(f, "%14d      G   %13.6E  %13.6E  %13.6E  %13.6E  %13.6E  %13.6E\n", grid, v, 2 * v, -v, 0.001 * v,
                     0.0, -0.002 * v);
        ++onPage;
    }
};

void WriteListing(const std::string& path, int32_t grids)
{
    Writer w{std::fopen(path.c_str(), "w")};
    for (int32_t c = 1; c <= SUBCASES; ++c) {
        w.title = "                                             D I S P L A C E M E N T   V E C T O R";
        w.subcase = c;
        w.Header();
        for (int32_t g = 1; g <= grids; ++g) w.Row(g, 1e-3 * g + c);
        w.title = "                               F O R C E S   O F   S I N G L E - P O I N T   C O N S T R A I N T";
        w.Header();
        for (int32_t g = 1; g <= grids; g += 10) w.Row(g, -10.0 * c);
    }
    std::fprintf(w.f, "                        * * * *  END OF JOB  * * * *\n");
    std::fclose(w.f);
}

// The listing through the program's line reader alone, and with every line split and its numbers
// parsed as the tables do: the part of the reader's time that is not the output store's.
double LineReaderSeconds(const std::string& path, bool parse)
{
    const auto t = std::chrono::steady_clock::now();
    Txt_Open(path.c_str(), TXT_CUT_COLUMNS | TXT_TRIM | TXT_SKIP_EMPTY | TXT_DROP_MATCHING, 1, 160);
    Txt_AddLineFilter("NASTRAN", "RELEASE");
    Txt_AddLineFilter("PAGE", nullptr);
    Txt_SetFilterSkip(1);
    char line[160];
    const char* fields[FLD_MAX_FIELDS];
    double sum = 0;
    while (!Txt_AtEnd()) {
        Txt_ReadLine(line);
        if (!parse) continue;
        const int32_t n = Fld_SplitInPlace(line, fields);
        for (int32_t k = 2; k < n && k < 8; ++k) {
            double v = 0;
            Fld_ParseReal(fields[k], 0, &v);
            sum += v;
        }
    }
    Txt_Close();
    return Since(t) + (sum == 0.123 ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv)
{
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int32_t grids = static_cast<int32_t>(200000 * scale);
    char dir[] = "/tmp/tarko_f06_read_XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    const std::string folder = dir, listing = folder + "/bench.f06", model = folder + "/bench.mod";
    WriteListing(listing, grids);
    const auto bytes = std::filesystem::file_size(listing);
    // The read's peak memory in a process of its own, for this listing and one a quarter of its size.
    ResBenchPeak peaks[2];
    {
        Msg_SetConsoleEcho(false);
        const std::string quarter = folder + "/quarter.f06";
        const int32_t qGrids = std::max(1, grids / 4);
        WriteListing(quarter, qGrids);
        const struct {
            const std::string* file;
            int32_t grids;
        } sizes[2] = {{&quarter, qGrids}, {&listing, grids}};
        for (int32_t k = 0; k < 2; k++) {
            peaks[k].fileBytes = ResBench_FileBytes(*sizes[k].file);
            peaks[k].peakBytes = ResBench_PeakInModel(
                folder + "/peak.mod",
                [&] {
                    ResBench_WriteNodes(sizes[k].grids);
                    return true;
                },
                [&] {
                    uint8_t unattended = 1;
                    Nas_ReadF06(&unattended, 0, sizes[k].file->c_str());
                    return Db_CountRecords(DBT_OUTPUT_SET) == SUBCASES;
                },
                &peaks[k].baseBytes);
        }
        std::filesystem::remove(quarter);
    }

    // The plain read: every line of the file, as a reader that does nothing with it.
    auto t = std::chrono::steady_clock::now();
    long long lines = 0;
    {
        std::FILE* f = std::fopen(listing.c_str(), "r");
        char buf[512];
        while (std::fgets(buf, sizeof buf, f) != nullptr) ++lines;
        std::fclose(f);
    }
    const double plainSeconds = Since(t);

    Msg_SetConsoleEcho(false);
    const double lineSeconds = LineReaderSeconds(listing, false);
    const double parseSeconds = LineReaderSeconds(listing, true);
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    settings.maxCachePages = -25;
    settings.maxCacheLabel = 10000000;
    if (!ModelDirect_Create(model.c_str(), &settings)) return 1;
    for (int32_t g = 1; g <= grids; ++g) {
        NodeRecord n{};
        n.x = g;
        int32_t id = g;
        Db_Write(id, &n);
    }
    t = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    uint8_t unattended = 1;
    Nas_ReadF06(&unattended, 0, listing.c_str());
    const double readerSeconds = Since(t);
    const double readerCpuSeconds = CpuSeconds() - cpuStart;
    long long sets = 0;
    sets += Db_CountRecords(DBT_OUTPUT_SET);
    // The finish of one set again, timed alone: what the output store's clean-up costs per set.
    t = std::chrono::steady_clock::now();
    Out_RunCleanup(1, true, true, true);
    const double cleanupSeconds = Since(t);
    ModelDirect_Close(false);

    std::printf(
        "f06_read bytes=%llu lines=%lld sets=%lld plain_s=%.2f reader_s=%.2f reader_cpu_s=%.3f cleanup_per_set_s=%.2f\n",
        static_cast<unsigned long long>(bytes), lines, sets, plainSeconds, readerSeconds, readerCpuSeconds,
        cleanupSeconds);
    // The split: the line reader, then splitting and parsing, then what the output store adds.
    std::printf("f06_read split line_reader_s=%.2f split_parse_s=%.2f store_s=%.2f\n", lineSeconds,
                parseSeconds - lineSeconds, readerSeconds - parseSeconds);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    ResBench_PrintPeaks("f06_read", peaks[0], peaks[1]);
    std::printf("f06_read ratio=%.2f (goal <= 5)\n", plainSeconds > 0 ? readerSeconds / plainSeconds : 0.0);
    return sets == SUBCASES ? 0 : 1;
}
