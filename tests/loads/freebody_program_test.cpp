// Model, Load, From Freebody headless from a program file on a solved model: the view shows the
// output set, the freebody display sums applied loads and reactions about the origin, and the
// command stores either the resultant at the node there or the node sums of the chosen nodes. Both
// give loads whose resultant is the display's: the sum of the forces, and of the moments plus
// position x force.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

constexpr int NODES = 5;
const double kXyz[NODES][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 1}, {1.5, -2, 3}};
// Per node: applied force and moment (vectors 42-44, 46-48), reaction force and moment (52-54, 56-58).
const double kApplied[NODES][6] = {
    {0, 0, 0, 0, 0, 0}, {10, 0, 1, 0, 0, 0}, {0, -4, 0, 0, 0, 7}, {0, 0, 2.5, 1, 0, 0}, {-1, 2, 0, 0, 3, 0}};
const double kReaction[NODES][6] = {
    {-3, 0, 1.5, 0, 0, 0}, {0, 0, 0, 0, 0.5, 0}, {0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, -2, 0, 0, -1}};

std::string SolvedModel()
{
    std::ostringstream t;
    t.precision(17);
    t << "title \"Freebody\"\n";
    for (int n = 0; n < NODES; ++n)
        t << "node " << n + 1 << " " << kXyz[n][0] << " " << kXyz[n][1] << " " << kXyz[n][2] << "\n";
    t << "loadset 1 title=\"From freebody\"\noutputset 1 title=\"Solved\"\n";
    const char* names[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    for (int kind = 0; kind < 2; ++kind)
        for (int c = 0; c < 6; ++c)
            t << "outputvector 1 " << (kind == 0 ? 42 : 52) + c + (c >= 3 ? 1 : 0) << " 0 nodal title=\""
              << (kind == 0 ? "Applied " : "Reaction ") << names[c] << "\"\n";
    for (int kind = 0; kind < 2; ++kind)
        for (int c = 0; c < 6; ++c)
            for (int n = 0; n < NODES; ++n) {
                const double v = kind == 0 ? kApplied[n][c] : kReaction[n][c];
                if (v != 0)
                    t << "outputvalue 1 " << (kind == 0 ? 42 : 52) + c + (c >= 3 ? 1 : 0) << " " << n + 1 << " " << v
                      << "\n";
            }
    return t.str();
}

// The display's resultant about the origin.
std::array<double, 6> Resultant()
{
    std::array<double, 6> r{};
    for (int n = 0; n < NODES; ++n) {
        double f[3], m[3];
        for (int k = 0; k < 3; ++k)
            f[k] = kApplied[n][k] + kReaction[n][k], m[k] = kApplied[n][3 + k] + kReaction[n][3 + k];
        const double* p = kXyz[n];
        const double pxf[3] = {p[1] * f[2] - p[2] * f[1], p[2] * f[0] - p[0] * f[2], p[0] * f[1] - p[1] * f[0]};
        for (int k = 0; k < 3; ++k) r[k] += f[k], r[3 + k] += m[k] + pxf[k];
    }
    return r;
}

// The same sums over the loads of the saved model ("load SET force|moment NODE X Y Z" lines).
std::array<double, 6> LoadResultant(const std::string& entities, int* count)
{
    std::array<double, 6> r{};
    std::istringstream in(entities);
    std::string line;
    *count = 0;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string word, kind;
        int set = 0, node = 0;
        double v[3] = {0, 0, 0};
        if (!(w >> word >> set >> kind >> node >> v[0] >> v[1] >> v[2]) || word != "load") continue;
        ++*count;
        const double* p = kXyz[node - 1];
        if (kind == "force") {
            const double pxf[3] = {p[1] * v[2] - p[2] * v[1], p[2] * v[0] - p[0] * v[2], p[0] * v[1] - p[1] * v[0]};
            for (int k = 0; k < 3; ++k) r[k] += v[k], r[3 + k] += pxf[k];
        } else if (kind == "moment") {
            for (int k = 0; k < 3; ++k) r[3 + k] += v[k];
        }
    }
    return r;
}

}  // namespace

TEST(FreebodyProgram, LoadsFromTheFreebodyDisplayHaveItsResultant)
{
    // View Select: the output set; Freebody: applied and reactions, forces and moments, summed
    // at the interface (the origin, node 1).
    const std::string display = "{~2004}<@12003><PUSH><@19002>1<OK><OK>\r\n"
                                "{~2251}<@13001><ON><@13002><ON><@13003><ON><@13012><ON><@13013><ON><@13011><ON>"
                                "<@13018><ON><OK>\r\n";
    const struct {
        const char* name;
        const char* answers;
        int loads;
    } cases[] = {
        {"resultant", "{~1294}#OPT(Y)#OPT(N)\r\n", 2},
        {"node sums", "{~1294}#OPT(N)#OPT(Y)<@11701>1<@11702>5<OK>\r\n", 9},  // node 1 carries no moment
    };
    const std::array<double, 6> expected = Resultant();
    for (const auto& c : cases) {
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(SolvedModel(), dir.File("solved.mod")), "");
        std::ofstream(dir.File("freebody.prg"), std::ios::binary)
            << display << c.answers << "{FS}\r\n#ECHO(program done)\r\n";
        const TarkoRun run = RunTarko(dir.path, {"solved.mod", "-P", "freebody.prg"});
        ASSERT_EQ(run.status, 0) << c.name << run.out << run.err;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << c.name << run.out;
        const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                              {"dump", "solved.mod", "--entities"});
        ASSERT_EQ(dump.status, 0) << dump.err;
        int count = 0;
        const std::array<double, 6> got = LoadResultant(dump.out, &count);
        EXPECT_EQ(count, c.loads) << c.name << dump.out;
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[k], expected[k], 1e-9) << c.name << " component " << k;
    }
}
