// Messages in a run without a display: a gmsh-written deck of about 10,000 triangles whose
// property card is missing (one message per element) read by the built program headless, against
// the same deck with its property and material cards, in the same run. The last line compares the
// two: messages_ratio is the time with the messages over the time without (the goal: 2 or less).
// An optional argument names the program (default: tarko beside the benchmark).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs the program on deck in folder, headless, its output thrown away; seconds, or -1.
double TimedRun(const std::string& program, const std::string& folder, const std::string& deck)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(99);
        setenv("TARKO_HEADLESS", "1", 1);
        setenv("TEMP", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
        if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
            _exit(98);
        execl(program.c_str(), program.c_str(), "-NOSPL", deck.c_str(), static_cast<char*>(nullptr));
        _exit(97);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    const std::string program = argc > 1 ? argv[1] : (self.parent_path() / "tarko").string();
    char tmpl[] = "/tmp/bench_headless_messages_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 1;
    const std::string dir = tmpl;
    std::ofstream(dir + "/sq.geo") << "lc = 0.0152;\nPoint(1) = {0, 0, 0, lc}; Point(2) = {1, 0, 0, lc};\n"
                                      "Point(3) = {1, 1, 0, lc}; Point(4) = {0, 1, 0, lc};\n"
                                      "Line(1) = {1, 2}; Line(2) = {2, 3}; Line(3) = {3, 4}; Line(4) = {4, 1};\n"
                                      "Curve Loop(1) = {1, 2, 3, 4}; Plane Surface(1) = {1};\n"
                                      "Physical Surface(1) = {1};\n";
    const std::string mesh = "cd '" + dir + "' && gmsh -2 sq.geo -format bdf -o sq.bdf >/dev/null 2>&1";
    if (std::system(mesh.c_str()) != 0) {
        std::fprintf(stderr, "gmsh could not mesh the square\n");
        return 1;
    }
    std::ifstream in(dir + "/sq.bdf");
    std::string body, line;
    long elements = 0;
    while (std::getline(in, line)) {
        if (line.rfind("ENDDATA", 0) == 0) continue;
        if (line.rfind("CTRIA", 0) == 0) elements++;
        body += line + "\n";
    }
    std::ofstream(dir + "/nocard.nas") << "BEGIN BULK\n" << body << "ENDDATA\n";
    std::ofstream(dir + "/card.nas") << "BEGIN BULK\nPSHELL  1       1       0.1\nMAT1    1       210000.         0.3\n"
                                     << body << "ENDDATA\n";
    const double with = TimedRun(program, dir, "nocard.nas");
    const double without = TimedRun(program, dir, "card.nas");
    std::filesystem::remove_all(dir, ec);
    if (with < 0 || without <= 0) {
        std::fprintf(stderr, "%s did not run\n", program.c_str());
        return 1;
    }
    std::printf("elements=%ld with_messages=%.3fs without=%.3fs messages_ratio=%.2f\n", elements, with, without,
                with / without);
    return 0;
}
