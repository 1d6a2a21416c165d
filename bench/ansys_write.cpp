// ANSYS deck writing speed: a structured block of hexahedra (100 x 100 x 100 by default, 1M
// elements) written as an ANSYS prep7 deck by the deck writer, side by side in the same run with
// gmsh writing the same mesh as an ABAQUS .inp through its C++ API (its load untimed; neither gmsh
// nor meshio writes prep7 decks, and .inp carries comparable text per element). Reports elements
// per second of each; the last line is "ansys_write ratio=R" (our rate over gmsh's).
//   ansys_write [cells per edge]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gmsh.h>
#include <sys/resource.h>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "interfaces/ansys/ansys_writer.h"

namespace {

// Processor time of this process (user and system), which the machine's load does not stretch.
double Cpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int32_t NodeId(int n, int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); }

void Corners(int n, int i, int j, int k, int32_t c[8])
{
    const int32_t v[8] = {NodeId(n, i, j, k),         NodeId(n, i + 1, j, k),         NodeId(n, i + 1, j + 1, k),
                          NodeId(n, i, j + 1, k),     NodeId(n, i, j, k + 1),         NodeId(n, i + 1, j, k + 1),
                          NodeId(n, i + 1, j + 1, k + 1), NodeId(n, i, j + 1, k + 1)};
    std::memcpy(c, v, sizeof v);
}

bool BuildModel(const std::string& path, int n)
{
    DbCacheSettings s;
    s.maxCachePages = -50;
    if (!ModelDirect_Create(path.c_str(), &s)) return false;
    PropertyRecord p{};
    p.propType = ELEM_SOLID;
    p.refCount[1] = n * n * n;
    int32_t key = 1;
    if (!Db_AccessRecord(DB_OP_WRITE, DBT_PROPERTY, 0, SET_MAIN, &key, &p, 0)) return false;
    NodeRecord node{};
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                node.x = 0.01 * i;
                node.y = 0.01 * j;
                node.z = 0.01 * k;
                key = NodeId(n, i, j, k);
                if (!Db_AccessRecord(DB_OP_WRITE, DBT_NODE, 0, SET_MAIN, &key, &node, 0)) return false;
            }
    ElementRecord e{};
    e.property = 1;
    e.elemType = ELEM_SOLID;
    e.topology = TOPO_BRICK8;
    int32_t id = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                Corners(n, i, j, k, e.node);
                key = ++id;
                if (!Db_AccessRecord(DB_OP_WRITE, DBT_ELEMENT, 0, SET_MAIN, &key, &e, 0)) return false;
            }
    return true;
}

// gmsh: the mesh handed over through the API (untimed), then the .inp write timed.
double GmshWrite(const std::string& path, int n)
{
    gmsh::initialize();
    gmsh::option::setNumber("General.Verbosity", 0);
    gmsh::model::add("block");
    const int volume = gmsh::model::addDiscreteEntity(3);
    std::vector<std::size_t> nodeTags;
    std::vector<double> coords;
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                nodeTags.push_back(static_cast<std::size_t>(NodeId(n, i, j, k)));
                coords.insert(coords.end(), {0.01 * i, 0.01 * j, 0.01 * k});
            }
    gmsh::model::mesh::addNodes(3, volume, nodeTags, coords);
    std::vector<std::size_t> elementTags, elementNodes;
    std::size_t id = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                int32_t c[8];
                Corners(n, i, j, k, c);
                elementTags.push_back(++id);
                for (int32_t v : c) elementNodes.push_back(static_cast<std::size_t>(v));
            }
    gmsh::model::mesh::addElementsByType(volume, 5, elementTags, elementNodes);
    const double t = Now();
    gmsh::write(path);
    const double seconds = Now() - t;
    gmsh::finalize();
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 100;
    if (n < 1 || n > 400) {
        std::fprintf(stderr, "usage: ansys_write [cells per edge 1-400]\n");
        return 1;
    }
    char dir[] = "/tmp/tarko_ansbench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string model = std::string(dir) + "/block.mod", deck = std::string(dir) + "/block.ans";
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(false);
    const double elements = static_cast<double>(n) * n * n;
    if (!BuildModel(model, n)) {
        std::fprintf(stderr, "ansys_write: cannot build the model\n");
        return 1;
    }
    AnsysWriterState state;
    Ans_InitWriterState(&state, 0, 1, 0);
    state.revision = 5;
    const double t = Now(), c = Cpu();
    const bool ok = Ans_WriteDeckTo(deck.c_str(), &state);
    const double ours = Now() - t, oursCpu = Cpu() - c;
    ModelDirect_Close(false);
    if (!ok) {
        std::fprintf(stderr, "ansys_write: deck incomplete\n");
        return 1;
    }
    const double gmsh = GmshWrite(std::string(dir) + "/gmsh.inp", n);
    const double ourRate = elements / ours;
    const double gmshRate = elements / (gmsh > 1e-6 ? gmsh : 1e-6);
    std::printf("elements %.0f: deck writer %.3f s (%.3f s processor, %.0f elements/s), gmsh .inp %.3f s "
                "(%.0f elements/s)\n",
                elements, ours, oursCpu, ourRate, gmsh, gmshRate);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("ansys_write ratio=%.2f\n", ourRate / gmshRate);
    return 0;
}
