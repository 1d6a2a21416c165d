// Conversions between nodal and elemental output on a mixed Quad4 / Quad8 / Tet10 fixture, all six
// methods, with corner data and midside means, against a numpy recomputation from the same data.
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "results/output_convert.h"
#include "tests/results/out_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// One element of the mixed mesh, kept in a single place because it is written both to the database
// and to the text file that the script reads, so the two sides cannot drift apart.
struct Fixture {
    int32_t id, topology;
    // A slot of 0 is empty, and the script skips it.
    std::vector<int32_t> slots;  // 20 node slots
    double value;
    // corner[c] ends up in vector 3100 + c and belongs to node slot c.
    double corner[4];
};

class ConvertNumpyTest : public OutTest {
protected:
    void TearDown() override
    {
        Out_ConvertReset();
        OutTest::TearDown();
    }
};

TEST_F(ConvertNumpyTest, AllMethodsMatchNumpy)
{
    // The elements are chained so that nodes collect several contributions: both quads hold nodes
    // 2 and 3, and the Quad8 and the Tet10 hold nodes 5 and 6. Node 2 gets -4.0 from slot 1 of the
    // Quad4 and -2.0 from slot 0 of the Quad8, so with corners the average is -3, the maximum -4
    // and the minimum -2. Without corners it gets 3.0 and -7.0, which gives -2, -7 and 3.
    std::vector<int32_t> quad8(20, 0), quad4(20, 0), tet10(20, 0);
    const int32_t q4[] = {1, 2, 3, 4}, q8[] = {2, 5, 6, 3, 7, 8, 9, 10};
    for (int32_t k = 0; k < 4; k++) quad4[k] = q4[k];
    for (int32_t k = 0; k < 8; k++) quad8[k] = q8[k];
    // Tet10: corners in slots 0, 1, 2 and 4, midsides in 8, 9, 10, 12, 13, 14.
    const std::pair<int32_t, int32_t> t10[] = {{0, 5},  {1, 6},   {2, 11},  {4, 12},  {8, 13},
                                               {9, 14}, {10, 15}, {12, 16}, {13, 17}, {14, 18}};
    // Slot 3 stays empty, so the Tet10's fourth corner value, 7.0, reaches no node. Node 12 in
    // slot 4 lies past the four corner values and takes the element value 5.0.
    for (auto [slot, node] : t10) tet10[slot] = node;
    const Fixture elements[] = {{1, TOPO_QUAD4, quad4, 3.0, {1.5, -4.0, 2.25, 6.0}},
                                {2, TOPO_QUAD8, quad8, -7.0, {-2.0, 8.5, -1.0, 0.5}},
                                {3, TOPO_TETRA10, tet10, 5.0, {4.0, -9.5, 3.0, 7.0}}};
    MakeRange(DBT_NODE, 1, 18);
    for (const Fixture& f : elements) {
        ElementRecord e;
        std::memset(&e, 0, sizeof e);
        e.topology = f.topology;
        for (int32_t k = 0; k < 20; k++) e.node[k] = f.slots[static_cast<size_t>(k)];
        int32_t at = f.id;
        ASSERT_TRUE(Db_Write(at, &e));
    }
    const int32_t set = Out_CreateSet(0, 0, 0.0, "s");
    std::vector<std::pair<int32_t, double>> values;
    for (const Fixture& f : elements) values.push_back({f.id, f.value});
    Put(set, 3001, OTYPE_STRESS, values);
    for (int32_t c = 0; c < 4; c++) {
        std::vector<std::pair<int32_t, double>> corner;
        for (const Fixture& f : elements) corner.push_back({f.id, f.corner[c]});
        Put(set, 3100 + c, OTYPE_STRESS, corner);
    }
    // Vector returns a copy of the record, so the links to the four corner vectors count only once
    // the record is written back.
    OutputVectorRecord source = Vector(set, 3001);
    for (int32_t c = 0; c < 4; c++) source.component[c] = 3100 + c;
    ASSERT_TRUE(Out_WriteVector(set, 3001, &source));
    std::vector<std::pair<int32_t, double>> nodal;
    // The sine mixes signs and sizes, so choosing by magnitude differs from choosing by signed
    // value: nodes 1 and 2 get about 9.92 and -2.56.
    for (int32_t n = 1; n <= 18; n++) nodal.push_back({n, std::sin(n * 1.7) * 10});
    Put(set, 1, OTYPE_DISPLACEMENT, nodal);

    TempFolder dir;
    {
        // The enclosing block closes both streams, so the files are complete before the script
        // opens them.
        std::ofstream out(dir.File("fixture.txt"));
        // Nine significant digits bring a float back exactly, so the script starts from the same
        // single-precision numbers as the converter.
        out.precision(9);
        for (const Fixture& f : elements) {
            out << f.id << " " << f.topology << " " << f.value;
            for (double c : f.corner) out << " " << static_cast<float>(c);
            for (int32_t s : f.slots) out << " " << s;
            out << "\n";
        }
        std::ofstream nodes(dir.File("nodal.txt"));
        nodes.precision(9);
        for (auto [n, v] : nodal) nodes << n << " " << static_cast<float>(v) << "\n";
    }
    // Comparisons in pick are strict, so the first of two equal magnitudes stays. Midsides are
    // overwritten after the contributions are combined, from the finished results of their end
    // nodes. With method 0, node 2 is -3 and node 5 is (8.5 + 4.0) / 2 = 6.25, so midside node 7
    // becomes 1.625.
    std::ofstream(dir.File("check.py"))
        << "import numpy as np\n"
           "mid = {3: [], 5: [(4,0,1),(5,1,2),(6,2,3),(7,3,0)], 4: [],\n"
           "       10: [(8,0,1),(9,1,2),(10,2,0),(12,0,4),(13,1,4),(14,2,4)]}\n"
           "els = [list(map(float, l.split())) for l in open('fixture.txt')]\n"
           "nod = dict((int(a), float(b)) for a, b in (l.split() for l in open('nodal.txt')))\n"
           "def pick(xs, how):\n"
           "    if how == 'avg': return float(np.mean(xs))\n"
           "    best = xs[0]\n"
           "    for x in xs[1:]:\n"
           "        if (abs(x) > abs(best)) if how == 'max' else (abs(x) < abs(best)): best = x\n"
           "    return best\n"
           "for method, how, corners in [(0,'avg',1),(1,'max',1),(2,'avg',0),(3,'max',0),(4,'min',1),(5,'min',0)]:\n"
           "    contrib, pairs = {}, {}\n"
           "    for e in els:\n"
           "        topo, value, corner, slots = int(e[1]), e[2], e[3:7], [int(s) for s in e[7:27]]\n"
           "        for k, n in enumerate(slots):\n"
           "            if n <= 0: continue\n"
           "            contrib.setdefault(n, []).append(corner[k] if corners and k < 4 else value)\n"
           "        for s, a, b in mid.get(topo, []):\n"
           "            if slots[s] > 0: pairs[slots[s]] = (slots[a], slots[b])\n"
           "    res = dict((n, pick(np.float32(xs).astype(float).tolist(), how)) for n, xs in contrib.items())\n"
           "    for m, (a, b) in pairs.items(): res[m] = (res[a] + res[b]) / 2\n"
           "    print('n', method, ' '.join('%d:%.9g' % (n, res[n]) for n in sorted(res)))\n"
           "    el = {}\n"
           "    for e in els:\n"
           "        xs = [nod[int(s)] for s in e[7:27] if int(s) > 0]\n"
           "        el[int(e[0])] = pick(xs, how)\n"
           "    print('e', method, ' '.join('%d:%.9g' % (i, el[i]) for i in sorted(el)))\n";
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    int32_t checked = 0;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        int32_t method = 0;
        in >> kind >> method;
        // Read afresh for each printed line, because a conversion changes the record in place to
        // describe its result.
        OutputVectorRecord r = Vector(set, kind == "n" ? 3001 : 1);
        const bool ok = kind == "n" ? Out_ConvertElementalToNodal(false, set, 3001, 0, &r, method)
                                    : Out_ConvertNodalToElemental(false, set, 1, 0, &r, method);
        ASSERT_TRUE(ok) << line;
        for (std::string pair; in >> pair;) {
            const int32_t id = std::stoi(pair.substr(0, pair.find(':')));
            const double want = std::stod(pair.substr(pair.find(':') + 1));
            float got = 0;
            ASSERT_TRUE(Out_GetValue(r.dataSet, id, &got)) << kind << method << " " << id;
            // The tolerance is relative above 1 and absolute below it: 7e-5 for a result of -7,
            // 1e-5 for 0.2.
            EXPECT_NEAR(got, want, 1e-5 * std::fmax(1.0, std::fabs(want)))
                << kind << " method " << method << " id " << id;
            checked++;
        }
        // The result was not stored as a vector, so the test itself has to remove its data set.
        Db_DeleteSet(DBT_OUTPUT_DATA, r.dataSet);
    }
    // Guards against a script that prints too little, which the loop alone would accept: 108 nodal
    // and 18 elemental values make 126.
    EXPECT_EQ(checked, 6 * 18 + 6 * 3);
}

}  // namespace
