// The built program creates nodes from a program file through Model > Node and the Locate
// methods (typed, Between in a cylindrical system, Offset), echoes their coordinates into the
// log, and saves: numpy recomputes the three positions, and dbtool finds three nodes.
#include <cstdio>

#include "tests/input/prg/prg_fixture.h"
#include "tests/support/fixture_model.h"

namespace {

// Node 1 at (1, 2, 3); the system becomes cylindrical (Preview takes it and shows the fields in
// it), node 2 halfway between (1, 0, 0) and (1, 90, 0); node 3 offset from (1, 45, 0) by
// (1, 45, 2). Each repeated node dialog is cancelled. The echoed coordinates are those of the
// active system, cylindrical by then.
const char* kNodes = R"($ nodes by three Locate methods
#LOG(run.log)
{MN}<@10011>1<@10012>2<@10013>3<OK><Esc>
{MN}<A-M>B<@19501>1<A-V><@10011>1<@10012>0<@10013>0<@10021>1<@10022>90<@10023>0<@10901>50<OK><Esc>
{MN}<A-M>F<@10011>1<@10012>45<@10013>0<@10301>1<@10302>45<@10303>2<OK><Esc>
#DEF(X1, XND(1))
#DEF(Y1, YND(1))
#DEF(Z1, ZND(1))
#DEF(X2, XND(2))
#DEF(Y2, YND(2))
#DEF(Z2, ZND(2))
#DEF(X3, XND(3))
#DEF(Y3, YND(3))
#DEF(Z3, ZND(3))
#ECHOV(X1, "N1X %.17g")
#ECHOV(Y1, "N1Y %.17g")
#ECHOV(Z1, "N1Z %.17g")
#ECHOV(X2, "N2X %.17g")
#ECHOV(Y2, "N2Y %.17g")
#ECHOV(Z2, "N2Z %.17g")
#ECHOV(X3, "N3X %.17g")
#ECHOV(Y3, "N3Y %.17g")
#ECHOV(Z3, "N3Z %.17g")
{FS}
)";

std::string Output(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

TEST(LocateEndToEnd, NodesByLocateBetweenAndOffsetAgreeWithNumpy)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Nodes\"\n", dir.File("model.mod")), "");
    WriteFile(dir.File("nodes.prg"), kNodes);
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "nodes.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string log = ReadFile(dir.File("run.log"));
    ASSERT_NE(log.find("N3Z "), std::string::npos) << log << run.out;

    WriteFile(dir.File("check.py"), R"(import re, numpy as np
text = open('run.log').read()
got = np.array([[float(re.search(r'N%d%s (\S+)' % (n, c), text).group(1)) for c in 'XYZ'] for n in (1, 2, 3)])
def cyl(r, t, z):
    t = np.radians(t)
    return np.array([r * np.cos(t), r * np.sin(t), z])
want = np.array([[1.0, 2.0, 3.0],
                 cyl(*(0.5 * (np.array([1, 0, 0]) + np.array([1, 90, 0])))),
                 cyl(*(np.array([1, 45, 0]) + np.array([1, 45, 2])))])
# XND, YND and ZND answer in the active system, which the dialog left cylindrical
want = np.column_stack([np.hypot(want[:, 0], want[:, 1]), np.degrees(np.arctan2(want[:, 1], want[:, 0])), want[:, 2]])
print('ok' if np.allclose(got, want, rtol=0, atol=1e-9) else 'differ\n%s\n%s' % (got, want))
)");
    const TarkoRun py = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    ASSERT_EQ(py.status, 0) << py.err;
    EXPECT_EQ(py.out, "ok\n");

    const std::string dump =
        Output(std::string(TARKO_BINARY_DIR) + "/tools/dbtool dump '" + dir.File("model.mod") + "'");
    EXPECT_NE(dump.find("type 7: 3 records"), std::string::npos) << dump;
}

}  // namespace
