// The BASIC engine on a loop-heavy script (nested For loops, Long and Double arithmetic, string
// building, an array filled and summed, a function call per pass), against the same program in
// /usr/bin/python3 and in bwbasic, timed in the same run. All three must print the same line.
// Last line: basic_loop python_ratio=P bwbasic_ratio=B (their time over ours).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/basic/basic.h"

namespace {

constexpr int kPasses = 3000;

std::string Ours()
{
    return "Function Sq(ByVal x As Long) As Long\n"
           "  Sq = (x * x) Mod 1000\n"
           "End Function\n"
           "Dim a(1000) As Double, total As Long, sum As Double, s As String, i As Long, j As Long\n"
           "For i = 1 To " +
           std::to_string(kPasses) +
           "\n"
           "  For j = 1 To 100\n"
           "    total = (total + i * j) Mod 1000003\n"
           "    sum = sum + j / 3\n"
           "  Next j\n"
           "  a(i Mod 1000) = sum\n"
           "  total = total + Sq(i)\n"
           "  If i Mod 100 = 0 Then s = s & Chr(65 + (i \\ 100) Mod 26)\n"
           "Next i\n"
           "t = 0\n"
           "For k = 0 To 1000: t = t + a(k): Next k\n"
           "Print total; \" \"; Len(s); \" \"; Int(t)\n";
}

std::string Python()
{
    return "def sq(x):\n    return (x * x) % 1000\n"
           "a = [0.0] * 1001\ntotal = 0\nsm = 0.0\ns = ''\n"
           "for i in range(1, " +
           std::to_string(kPasses + 1) +
           "):\n"
           "    for j in range(1, 101):\n"
           "        total = (total + i * j) % 1000003\n"
           "        sm = sm + j / 3\n"
           "    a[i % 1000] = sm\n"
           "    total = total + sq(i)\n"
           "    if i % 100 == 0:\n        s = s + chr(65 + (i // 100) % 26)\n"
           "t = sum(a)\nimport math\nprint(total, len(s), math.floor(t))\n";
}

std::string Bwbasic()
{
    return "DEF FNSQ(X) = (X * X) MOD 1000\nDIM a(1000)\ntotal = 0\nsm = 0\ns$ = \"\"\n"
           "FOR i = 1 TO " +
           std::to_string(kPasses) +
           "\n"
           "  FOR j = 1 TO 100\n    total = (total + i * j) MOD 1000003\n    sm = sm + j / 3\n  NEXT j\n"
           "  a(i MOD 1000) = sm\n  total = total + FNSQ(i)\n"
           "  IF i MOD 100 = 0 THEN s$ = s$ + CHR$(65 + (i \\ 100) MOD 26)\n"
           "NEXT i\nt = 0\nFOR k = 0 TO 1000\n  t = t + a(k)\nNEXT k\nPRINT total; LEN(s$); INT(t)\nSYSTEM\n";
}

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs a program on a script file; its output's words joined by one blank.
std::string RunPeer(const char* program, const std::string& text, const char* suffix, double* seconds)
{
    char path[64];
    std::snprintf(path, sizeof path, "/tmp/basic_loop_XXXXXX%s", suffix);
    const int fd = mkstemps(path, (int)std::string(suffix).size());
    if (fd < 0) return "";
    if (write(fd, text.data(), text.size()) != (ssize_t)text.size()) {
        close(fd);
        return "";
    }
    close(fd);
    const std::string cmd = std::string(program) + " " + path + " </dev/null 2>/dev/null";
    const auto t0 = std::chrono::steady_clock::now();
    FILE* p = popen(cmd.c_str(), "r");
    std::string out, words;
    if (p) {
        char buf[4096];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
        pclose(p);
    }
    *seconds = Seconds(t0);
    unlink(path);
    for (size_t i = 0; i < out.size();) {
        while (i < out.size() && std::isspace((unsigned char)out[i])) ++i;
        size_t j = i;
        while (j < out.size() && !std::isspace((unsigned char)out[j])) ++j;
        if (j > i) words += (words.empty() ? "" : " ") + out.substr(i, j - i);
        i = j;
    }
    return words;
}

}  // namespace

int main()
{
    std::string ours;
    BasContext* c = nullptr;
    Bas_CreateContext("zub", &c);
    Bas_SetOutput(
        c, [](void* u, const char* t) { *static_cast<std::string*>(u) += t; }, &ours);
    Bas_AppendText(c, Ours().c_str(), "basic_loop.bas");
    if (Bas_Compile(c) != BAS_OK) {
        std::fprintf(stderr, "%s\n", Bas_LastError(c));
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    if (Bas_Execute(c) != BAS_OK) {
        std::fprintf(stderr, "%s\n", Bas_LastError(c));
        return 1;
    }
    const double oursSeconds = Seconds(t0);
    Bas_FreeContext(c);

    double pySeconds = 0, bwSeconds = 0;
    const std::string py = RunPeer("/usr/bin/python3", Python(), ".py", &pySeconds);
    const std::string bw = RunPeer("bwbasic", Bwbasic(), ".bas", &bwSeconds);
    std::printf("ours    %.3f s: %s\n", oursSeconds, ours.c_str());
    std::printf("python  %.3f s: %s\n", pySeconds, py.c_str());
    std::printf("bwbasic %.3f s: %s\n", bwSeconds, bw.c_str());
    if (py != ours) std::printf("python printed another result\n");
    const size_t cut = bw.size() >= ours.size() ? bw.size() - ours.size() : 0;
    if (bw.compare(cut, std::string::npos, ours) != 0) std::printf("bwbasic printed another result\n");
    std::printf("basic_loop python_ratio=%.2f bwbasic_ratio=%.2f\n", pySeconds / oursSeconds,
                bw.empty() ? 0.0 : bwSeconds / oursSeconds);
    return py == ours ? 0 : 1;
}
