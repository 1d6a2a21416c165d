// Partners of the program on a virtual desktop (Xvfb 1280 x 1024), where a box waits for its user:
// a PRG poke whose script is missing is refused at once with one line and no box; one whose script
// does not compile is answered at once, before the box that says so, and another partner's
// request meanwhile is answered too; a POST poke naming an output set the model lacks is refused. The partner is ipctool, started by the program file;
// the test answers the boxes with Enter. Skipped without Xvfb.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/virtual_desktop.h"
#include "tests/support/x_input.h"

namespace {

// The most a partner may wait for its answer, its own start included: a second; under the address
// sanitizer, which slows the partner's start and the program several times, three (a poke never
// answered still shows as ipctool's 124 after five).
#if defined(__SANITIZE_ADDRESS__)
constexpr int IPC_ANSWER_MS = 3000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int IPC_ANSWER_MS = 3000;
#else
constexpr int IPC_ANSWER_MS = 1000;
#endif
#else
constexpr int IPC_ANSWER_MS = 1000;
#endif

TEST(DesktopIpc, ScriptPokesAnswerBeforeTheirBoxAndPostsToAMissingSetAreRefused)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo") || !HaveTool("timeout"))
        GTEST_SKIP() << "Xvfb, xwininfo or timeout is not installed";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    std::ofstream(dir.File("broken.bas")) << "Sub Main\n  x = (1 +\nEnd Sub\n";
    // Each row: what the partner did, ipctool's status (0 answered, 1 refused, 124 no answer
    // within the time), and for pokes the milliseconds it took.
    const std::string tool = std::string(TARKO_BINARY_DIR) + "/tools/ipctool";
    std::ofstream(dir.File("talk.sh"))
        << "T='" << tool << "'\nP=$PPID\n"
        << "row() { name=$1; shift; s=$(date +%s%N); timeout 5 \"$T\" --pid $P \"$@\" >/dev/null 2>&1; r=$?\n"
           "  echo \"$name $r $(( ($(date +%s%N) - s) / 1000000 ))\" >> rows.txt; }\n"
           "row missing poke PRG 1 --text \"$PWD/missing.bas\"\n"
           "row info-meanwhile request INFO 0 -o info.bin\n"
           "row broken poke PRG 1 --text \"$PWD/broken.bas\"\n"
           "row vector-of-set-9 poke POST '1,9,1,1,Disp'\n"
           "row finish-set-9 poke POST '3,9,1,1,1,0'\n"
           // once the boxes are answered (a request while a script runs gets no data)
           "for i in $(seq 50); do timeout 5 \"$T\" --pid $P request INFO 0 -o created.bin >/dev/null 2>&1 && break;"
           " sleep 0.2; done\n"
           "row created request INFO 0 -o created.bin\n"
           "echo finished >> rows.txt\n";
    std::ofstream(dir.File("talk.prg")) << "#EXEC(sh talk.sh)\n";
    VirtualDesktop desk(dir.path);
    ASSERT_FALSE(desk.display.empty());
    const pid_t program = StartTarkoOnDesktop(desk, "-NOSPL plate.mod -P talk.prg");
    Display* d = nullptr;
    for (int i = 0; i < 100 && d == nullptr; i++) {
        d = XOpenDisplay(desk.display.c_str());
        if (d == nullptr) XInput_Pause(100);
    }
    ASSERT_NE(d, nullptr);
    // A box a script's failure shows is answered only once the poke that ran it has its row: an
    // answer that waited for the box would time out first. Once the partner is done, every box
    // left is answered and the run ends by itself.
    auto boxShown = [&] {
        for (const XWindow& w : TopWindows(desk))
            if (w.name == "TARKO") return true;
        return false;
    };
    std::string rows;
    int answered = 0, status = 0;
    bool ended = false;
    for (int i = 0; i < 400 && !ended; i++) {
        XInput_Pause(150);
        rows = DesktopReadAll(dir.File("rows.txt"));
        const bool finished = rows.find("finished") != std::string::npos;
        int due = finished ? 100 : 0;
        for (const char* poke : {"broken "}) due += rows.find(poke) != std::string::npos ? 1 : 0;
        if (answered < due && boxShown()) {
            XInput_Tap(d, XK_Return);
            answered++;
            XInput_Pause(300);
        }
        ended = finished && waitpid(program, &status, WNOHANG) == program;
    }
    XCloseDisplay(d);
    if (!ended) kill(program, SIGKILL), waitpid(program, nullptr, 0);
    EXPECT_TRUE(ended) << "the run did not end once its partner was done";

    struct Row {
        std::string name;
        int status, ms;
    };
    std::vector<Row> got;
    std::istringstream in(rows);
    Row r;
    while (in >> r.name >> r.status >> r.ms) got.push_back(r);
    const std::vector<std::pair<std::string, int>> want = {
        {"missing", 1}, {"info-meanwhile", -1}, {"broken", 0}, {"vector-of-set-9", 1}, {"finish-set-9", 1}, {"created", 0}};
    ASSERT_EQ(got.size(), want.size()) << rows << DesktopReadAll(dir.File("out.txt"));
    for (size_t k = 0; k < want.size(); k++) {
        EXPECT_EQ(got[k].name, want[k].first);
        // a request while the box is up is refused (a command runs), after it answered: either
        // way an answer
        if (want[k].second >= 0) EXPECT_EQ(got[k].status, want[k].second) << got[k].name << "\n" << rows;
        else EXPECT_TRUE(got[k].status == 0 || got[k].status == 1) << got[k].name << "\n" << rows;
        EXPECT_LT(got[k].ms, IPC_ANSWER_MS) << got[k].name << " waited for its answer\n" << rows;
    }
    // The refused vector creates nothing: the last-created value is 0.
    EXPECT_EQ(DesktopReadAll(dir.File("created.bin")), std::string(4, '\0'));
}

}  // namespace
