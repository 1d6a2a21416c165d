// The outside deck judge run once over many decks: each deck judged on its own, with the Python
// and meshio start paid once. Shared by the deck tests.
#pragma once
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// One deck for the judge and its expectation file; gmsh reads it too when asked.
struct JudgedDeck {
    std::string deck, expectation;
    bool gmsh;
};

// Judges every deck in one run; gives per deck what the judge found wrong ("" for nothing), and
// under "" the whole output and exit status of the run. A deck the run never reached has no entry.
std::map<std::string, std::string> JudgeDecks(const std::string& judge, const std::vector<JudgedDeck>& decks,
                                              const std::string& list)
{
    std::string lines;
    for (const JudgedDeck& d : decks) lines += d.deck + "\t" + d.expectation + (d.gmsh ? "\tgmsh" : "") + "\n";
    std::ofstream(list) << lines;
    const std::string cmd = "/usr/bin/python3 " + judge + " --batch " + list + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {{"", "cannot run the judge"}};
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    // A deck's result is the failure lines ("!! ...") after its own "== DECK" line.
    std::map<std::string, std::string> found;
    std::string* current = nullptr;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        if (line.rfind("== ", 0) == 0) current = &found[line.substr(3)];
        else if (current && line.rfind("!! ", 0) == 0) *current += line.substr(3) + "\n";
    }
    found[""] = out + " (status " + std::to_string(status) + ")";
    return found;
}

}  // namespace
