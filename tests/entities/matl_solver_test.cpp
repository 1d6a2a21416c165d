// The derived stiffness matrix judged by an outside solver: one brick under load, once with the
// engineering constants and once with our 3D matrix as an orthotropic stiffness, must deform alike.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/records/material_record.h"
#include "entities/materials/matl_constants.h"

namespace {

const char* kSolver = "/usr/bin/ccx";

// The cube and its load; the material card is inserted before the section.
std::string Deck(const std::string& material)
{
    std::ostringstream d;
    d << "*NODE\n"
         "1, 0, 0, 0\n2, 1, 0, 0\n3, 1, 1, 0\n4, 0, 1, 0\n"
         "5, 0, 0, 1\n6, 1, 0, 1\n7, 1, 1, 1\n8, 0, 1, 1\n"
         "*NSET, NSET=NALL, GENERATE\n1, 8, 1\n"
         "*ELEMENT, TYPE=C3D8, ELSET=EALL\n"
         "1, 1, 2, 3, 4, 5, 6, 7, 8\n"
         "*MATERIAL, NAME=M1\n"
      << material
      << "*SOLID SECTION, ELSET=EALL, MATERIAL=M1\n"
         "*BOUNDARY\n1, 1, 3\n4, 1, 3\n5, 1, 3\n8, 1, 3\n"
         "*STEP\n*STATIC\n"
         "*CLOAD\n2, 1, 1000.\n3, 1, 1000.\n6, 1, 1000.\n7, 1, 1000.\n"
         "2, 2, 300.\n3, 2, 300.\n6, 2, 300.\n7, 2, 300.\n"
         "6, 3, -200.\n7, 3, -200.\n"
         "*NODE PRINT, NSET=NALL\nU\n"
         "*END STEP\n";
    return d.str();
}

// Runs the solver on the deck in dir and reads the nodal displacements it prints.
std::map<int, std::array<double, 3>> Solve(const std::string& dir, const std::string& job, const std::string& deck)
{
    std::ofstream(dir + "/" + job + ".inp") << deck;
    const std::string cmd = "cd '" + dir + "' && " + kSolver + " -i " + job + " > " + job + ".log 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "solver failed on " << job;
    std::map<int, std::array<double, 3>> u;
    std::ifstream dat(dir + "/" + job + ".dat");
    std::string line;
    bool inTable = false;
    while (std::getline(dat, line)) {
        if (line.find("displacements") != std::string::npos) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        std::istringstream in(line);
        int node;
        std::array<double, 3> v;
        if (in >> node >> v[0] >> v[1] >> v[2]) u[node] = v;
    }
    return u;
}

std::string Num(double v)
{
    std::ostringstream o;
    o.precision(17);
    o << v;
    return o.str();
}

TEST(MatlSolver, DerivedOrthotropicMatrixDeformsLikeTheEngineeringConstants)
{
    ASSERT_EQ(access(kSolver, X_OK), 0) << "the solver is missing: run tools/setup.sh";
    char tmpl[] = "/tmp/tarko_ccx_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;

    struct Case {
        const char* name;
        int32_t type;
        double v[9];  // E1 E2 E3 G12 G23 G13 nu12 nu23 nu13
    } cases[] = {
        {"orthotropic", MATL_ORTHO_3D, {150000, 10000, 12000, 5000, 3500, 6000, 0.3, 0.4, 0.25}},
        {"isotropic", MATL_ISOTROPIC, {200000, 0, 0, 0, 0, 0, 0.3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaterialRecord m;
        memset(&m, 0, sizeof m);
        m.matlType = c.type;
        memcpy(m.value, c.v, sizeof c.v);
        Matl_DeriveConstants(&m);
        double e[3], g[3], nu[3];
        memcpy(e, &m.value[MATL_V_E1], sizeof e);
        memcpy(g, &m.value[MATL_V_G12], sizeof g);
        memcpy(nu, &m.value[MATL_V_NU12], sizeof nu);
        ASSERT_TRUE(Matl_CompleteElastic(e, g, nu));

        // Engineering constants: E1, E2, E3, nu12, nu13, nu23, G12, G13 / G23.
        const std::string engineering = "*ELASTIC, TYPE=ENGINEERING CONSTANTS\n" + Num(e[0]) + ", " + Num(e[1]) + ", " +
                                        Num(e[2]) + ", " + Num(nu[0]) + ", " + Num(nu[2]) + ", " + Num(nu[1]) + ", " +
                                        Num(g[0]) + ", " + Num(g[2]) + "\n" + Num(g[1]) + "\n";
        // Orthotropic stiffness: D1111, D1122, D2222, D1133, D2233, D3333, D1212, D1313 / D2323.
        auto cij = [&m](int i, int j) { return Num(m.value[Matl_StiffnessIndex(i, j)]); };
        const std::string ortho = "*ELASTIC, TYPE=ORTHO\n" + cij(0, 0) + ", " + cij(0, 1) + ", " + cij(1, 1) + ", " +
                                  cij(0, 2) + ", " + cij(1, 2) + ", " + cij(2, 2) + ", " + cij(3, 3) + ", " +
                                  cij(5, 5) + "\n" + cij(4, 4) + "\n";

        const auto a = Solve(dir, std::string("eng_") + c.name, Deck(engineering));
        const auto b = Solve(dir, std::string("ortho_") + c.name, Deck(ortho));
        ASSERT_EQ(a.size(), 8u);
        ASSERT_EQ(b.size(), 8u);
        double largest = 0;
        for (const auto& [node, u] : a)
            for (double x : u) largest = std::max(largest, std::fabs(x));
        ASSERT_GT(largest, 1e-4);
        for (const auto& [node, u] : a)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(b.at(node)[k], u[k], 1e-5 * largest) << "node " << node << " direction " << k + 1;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
