// The built program serves a partner end to end: a program file starts a shell script with #EXEC
// whose ipctool calls create an output set of 1000 nodal values, read the DB count block back and
// save the model by a played text; the run waits for them, and the saved model holds the set.
#include <fstream>
#include <string>
#include <vector>

#include "core/db/model_direct.h"
#include "tests/automation/script_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

class IpcEndToEnd : public ScriptTest {
protected:
    void SetUp() override { OpenScriptModel("ipce2e"); }
    std::vector<uint8_t> Bytes(const std::string& name)
    {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

std::vector<uint8_t> U32s(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        for (int k = 0; k < 4; ++k) out.push_back((uint8_t)(w >> (8 * k)));
    return out;
}

TEST_F(IpcEndToEnd, APartnerStartedByAProgramFilePostsASetThatIsSaved)
{
    ModelDirect_Reset();  // the program makes its own model here
    {
        std::ofstream values(dir + "/values.bin", std::ios::binary);
        for (int32_t i = 1; i <= 1000; ++i) {
            const double v = i * 0.25 - 100;
            values.write(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
    const std::string tool = std::string(TARKO_BINARY_DIR) + "/tools/ipctool";
    std::ofstream(dir + "/post.sh")
        << "T=" << tool
        << "\n"
           "P=$PPID\n"
           "$T --pid $P poke POST '0,1,1,0,Partner set' || exit 1\n"
           "$T --pid $P request INFO 0 -o set.bin || exit 1\n"
           "$T --pid $P poke POST '1,1,1,1,Disp' || exit 1\n"
           "$T --pid $P request INFO 0 -o ds.bin || exit 1\n"
           "ds=$(od -An -tu4 ds.bin | tr -d ' ')\n"
           "$T --pid $P poke POST \"2,1000,1,$ds\" --data values.bin || exit 1\n"
           "$T --pid $P request DB \"30,$ds,1,-1\" -o count.bin || exit 1\n"
           // Menu commands wait for the end of the conversation: the played text first waits a
           // little, in which time the disconnect arrives, then saves.
           "$T --pid $P poke PRG 0 --text '#EXECW(0, sleep 0.3){FS}' || exit 1\n"
           "echo finished > finished.txt\n";
    std::ofstream(dir + "/post.prg") << "#EXEC(sh post.sh)\n";
    TarkoRunOptions options;
    options.env.push_back({"XDG_RUNTIME_DIR", dir});
    options.limitSeconds = 120;
    const TarkoRun run = RunTarko(dir, {"e2e.mod", "-P", "post.prg"}, "", options);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Bytes("finished.txt").size(), 9u) << run.out << run.err;
    EXPECT_EQ(Bytes("set.bin"), U32s({1}));
    EXPECT_EQ(Bytes("count.bin"), U32s({1000, 1, 1000}));
    EXPECT_NE(run.out.find("Creating Output Set 1..."), std::string::npos) << run.out;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open((dir + "/e2e.mod").c_str(), &settings));
    const std::vector<std::string> lines =
        Run("Dim a As Double, b As Double, c As Double, i As Long, j As Long, t As String\n"
            "Dim at As Long, pg As Long, v As Double\n"
            "r = zub_OutpGetSet(1, at, pg, v, t): Print r; \" \"; t\n"
            "r = zub_OutpVectorFinish(1, 1)\n"
            "r = zub_OutpGetVectorMaxMinData(1, 1, a, b, c, i, j): Print r; \" \"; b; \" \"; i; \" \"; c; \" \"; j\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"-1 Partner set", "-1 150 1000 -99.75 1"}));
}

}  // namespace
