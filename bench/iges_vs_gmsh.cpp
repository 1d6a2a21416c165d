// IGES import speed: a wireframe file of 20,000 entities (lines, circular arcs and cubic
// B-spline curves on a grid) written here, read by Iges_Import into a new model with the read
// options as the dialog opens them, and by python3-gmsh opening the same file in the same run.
// The last line: ratio is gmsh's time over ours (1 or more is the goal). An optional argument
// gives the number of entities.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "platform/proc/process.h"
#include "solids/iges/iges_reader.h"

namespace {

constexpr int32_t BSPLINE_POINTS = 8;

bool Run(const char* const* argv)
{
    ProcId id;
    int32_t code = -1;
    return Proc_Start(argv, &id) == 0 && Proc_Wait(id, &code) && code == 0;
}

double Since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Column-exact sections: data in columns 1 to 72, the section letter in 73, the sequence number
// in 74 to 80; parameter lines carry their directory entry's number in 66 to 72.
struct Writer {
    std::FILE* f = nullptr;
    int d = 0, p = 0;
    std::string dir, par;
    void Line(std::string* to, const std::string& data, char section, int seq)
    {
        char tail[16];
        std::snprintf(tail, sizeof tail, "%c%7d\n", section, seq);
        *to += data + std::string(72 - data.size(), ' ') + tail;
    }
    void Entity(int type, const std::string& params)
    {
        const int de = d + 1, first = p + 1;
        std::string text = std::to_string(type) + params + ";";
        while (!text.empty()) {
            size_t n = text.size() <= 64 ? text.size() : text.rfind(',', 63) + 1;
            std::string data = text.substr(0, n);
            char back[16];
            std::snprintf(back, sizeof back, "%8d", de);
            Line(&par, data + std::string(64 - data.size(), ' ') + back, 'P', ++p);
            text.erase(0, n);
        }
        char a[80], b[80];
        std::snprintf(a, sizeof a, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", type, first, 0, 0, 0, 0, 0, 0, "00000000");
        std::snprintf(b, sizeof b, "%8d%8d%8d%8d%8d%8s%8s%8s%8d", type, 0, 0, p - first + 1, 0, "", "", "", 0);
        Line(&dir, a, 'D', ++d);
        Line(&dir, b, 'D', ++d);
    }
};

std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.6f", v);
    return b;
}

// Entities in cells of a square grid: a line, an arc or an open cubic B-spline in turn.
bool WriteWireframe(const std::string& path, int entities)
{
    Writer w;
    w.f = std::fopen(path.c_str(), "wb");
    if (w.f == nullptr) return false;
    const int side = int(std::ceil(std::sqrt(double(entities))));
    for (int k = 0; k < entities; k++) {
        const double x = 10.0 * (k % side), y = 10.0 * (k / side), z = 0.1 * (k % 7);
        std::string q;
        switch (k % 3) {
        case 0:  // a line across the cell
            q = "," + Num(x) + "," + Num(y) + "," + Num(z) + "," + Num(x + 6) + "," + Num(y + 3) + "," + Num(z + 1);
            w.Entity(110, q);
            break;
        case 1:  // a quarter arc about the cell's middle, counterclockwise from +x to +y
            q = "," + Num(z) + "," + Num(x + 5) + "," + Num(y + 5) + "," + Num(x + 9) + "," + Num(y + 5) + "," +
                Num(x + 5) + "," + Num(y + 9);
            w.Entity(100, q);
            break;
        default: {  // a wavy cubic B-spline, clamped, uniform interior knots
            const int n = BSPLINE_POINTS - 1, m = 3;
            q = "," + std::to_string(n) + "," + std::to_string(m) + ",0,0,1,0";
            const int knots = n + m + 2;
            for (int j = 0; j < knots; j++) {
                const int t = j <= m ? 0 : j >= n + 1 ? n - m + 1 : j - m;
                q += "," + std::to_string(t) + ".";
            }
            for (int j = 0; j <= n; j++) q += ",1.";
            for (int j = 0; j <= n; j++)
                q += "," + Num(x + 1.2 * j) + "," + Num(y + 2 + ((j + k) % 2 ? 1.5 : -1.0)) + "," + Num(z + 0.2 * j);
            q += ",0.," + std::to_string(n - m + 1) + ".,0.,0.,1.";
            w.Entity(126, q);
        }
        }
    }
    std::string start, global;
    w.Line(&start, "Wireframe for the import benchmark", 'S', 1);
    w.Line(&global, "1H,,1H;,5Hbench,8Hwire.igs,5Hbench,3H1.0,32,38,6,308,15,5Hbench,1.,", 'G', 1);
    w.Line(&global, "2,2HMM,1,0.02,15H20261218.000000,1.E-06,1000000.;", 'G', 2);
    char t[80];
    std::snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d", 1, 2, w.d, w.p);
    std::string term;
    w.Line(&term, t, 'T', 1);
    const std::string all = start + global + w.dir + w.par + term;
    const bool ok = std::fwrite(all.data(), 1, all.size(), w.f) == all.size();
    return std::fclose(w.f) == 0 && ok;
}

// The read options dialog answered with what it shows when it opens.
int32_t AskDefaults(IgesReadOptions*, double) { return 1; }

int32_t Count(int32_t type) { return Db_CountRecords(type); }

}  // namespace

int main(int argc, char** argv)
{
    const int entities = argc > 1 ? std::max(3, std::atoi(argv[1])) : 20000;
    char dir[] = "/tmp/tarko_iges_bench_XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    const std::string folder = dir, igs = folder + "/wire.igs", model = folder + "/wire.mod";
    if (!WriteWireframe(igs, entities)) return 1;

    Msg_SetConsoleEcho(false);
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    settings.maxCachePages = -25;
    settings.maxCacheLabel = 10000000;
    if (!ModelDirect_Create(model.c_str(), &settings)) return 1;
    Iges_SetOptionsAsker(AskDefaults);
    auto t = std::chrono::steady_clock::now();
    const bool read = Iges_Import(igs.c_str());
    const double ours = Since(t);
    const int32_t curves = Count(DBT_CURVE);
    ModelDirect_Close(false);

    const std::string script = folder + "/gmsh_time.py", out = folder + "/gmsh_time.txt";
    std::ofstream(script) << "import sys, time\nimport gmsh\ngmsh.initialize()\n"
                             "gmsh.option.setNumber('General.Terminal', 0)\n"
                             "t = time.perf_counter()\ngmsh.open(sys.argv[1])\ns = time.perf_counter() - t\n"
                             "open(sys.argv[2], 'w').write('%f %d' % (s, len(gmsh.model.getEntities(1))))\n"
                             "gmsh.finalize()\n";
    const char* py[] = {"/usr/bin/python3", script.c_str(), igs.c_str(), out.c_str(), nullptr};
    const bool gmshOk = Run(py);
    double theirs = 0;
    long long gmshCurves = 0;
    if (std::FILE* f = std::fopen(out.c_str(), "r")) {
        if (std::fscanf(f, "%lf %lld", &theirs, &gmshCurves) != 2) theirs = 0;
        std::fclose(f);
    }
    std::printf("iges_vs_gmsh entities=%d curves=%d gmsh_curves=%lld ours_s=%.3f gmsh_s=%.3f%s%s\n", entities,
                int(curves), gmshCurves, ours, theirs, read ? "" : " (import failed)", gmshOk ? "" : " (gmsh failed)");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::printf("iges_vs_gmsh ratio=%.2f\n", ours > 0 && theirs > 0 ? theirs / ours : 0.0);
    return 0;
}
