// Test filter for decks that CalculiX solves: removes or rewrites only what CalculiX does not
// take from a deck written for the other solver (the step title line, *FILE FORMAT and *FILE
// OUTPUT, a *NODE PRINT without a node set, output positions and element variables it does not
// know) and logs every change. A test tool: never applied to golden text.
#pragma once
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Reads the deck line by line and carries one state from each keyword line to the data lines below
// it, which decides whether those are copied, checked or dropped. Matching is done on an
// upper-case copy, while the text written keeps its own case. Each change is appended to log,
// which must not be null, and entries already there stay.
inline std::string Ccx_FilterDeck(const std::string& deck, std::vector<std::string>* log)
{
    static const std::set<std::string> ELEMENT_KEYS = {"S", "E", "ENER", "HFL", "PEEQ"};
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        return s;
    };
    auto trim = [](std::string s) {
        const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t,");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    std::istringstream in(deck);
    std::ostringstream out;
    std::string line;
    // What the last keyword line means for the data lines that follow; NONE copies them unchanged.
    enum { NONE, AFTER_STEP, ELEMENT_VARS, DROP_BLOCK } state = NONE;
    int n = 0;
    bool crlf = false;
    while (std::getline(in, line)) {
        // Counts input lines, removed ones included, so the numbers in the log refer to the deck
        // as given.
        ++n;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            if (!crlf) log->push_back("line ends CR LF written as LF");
            crlf = true;
        }
        const std::string u = upper(line);
        // A line starting with two asterisks is a comment, not a keyword, so it does not end a
        // block.
        const bool keyword = !line.empty() && line[0] == '*' && (line.size() < 2 || line[1] != '*');
        // Must come before the reset below: only the line directly after *STEP can be a title, and
        // a keyword there means there is none.
        if (state == AFTER_STEP && !keyword) {
            log->push_back("line " + std::to_string(n) + ": step title removed");
            state = NONE;
            continue;
        }
        if (keyword) state = NONE;
        if (state == DROP_BLOCK) {
            log->push_back("line " + std::to_string(n) + ": removed with its request");
            continue;
        }
        if (state == ELEMENT_VARS) {
            const std::string key = trim(u);
            // The whole trimmed line is the key, so "s," passes as S.
            if (ELEMENT_KEYS.count(key) == 0) {
                log->push_back("line " + std::to_string(n) + ": element variable " + key + " removed");
                continue;
            }
        }
        if (keyword) {
            if (u.rfind("*STEP", 0) == 0) state = AFTER_STEP;
            if (u.rfind("*FILE FORMAT", 0) == 0 || u.rfind("*FILE OUTPUT", 0) == 0) {
                log->push_back("line " + std::to_string(n) + ": " + line + " removed");
                continue;
            }
            if (u.rfind("*NODE PRINT", 0) == 0 && u.find("NSET") == std::string::npos &&
                u.find("FREQUENCY = 0") == std::string::npos) {
                line += ", NSET=GLOBAL";
                log->push_back("line " + std::to_string(n) + ": NSET=GLOBAL added");
            }
            if (u.rfind("*EL PRINT", 0) == 0 || u.rfind("*EL FILE", 0) == 0) {
                if (u.find("POSITION=NODES") != std::string::npos ||
                    u.find("POSITION=INTEGRATION") != std::string::npos) {
                    log->push_back("line " + std::to_string(n) + ": repeated request by position removed");
                    state = DROP_BLOCK;
                    continue;
                }
                // Upper-casing keeps the length, so a position found in u is valid in line.
                const size_t p = u.find(", POSITION=CENTROIDAL");
                if (p != std::string::npos) {
                    line.erase(p, std::string(", POSITION=CENTROIDAL").size());
                    log->push_back("line " + std::to_string(n) + ": POSITION removed");
                }
                state = ELEMENT_VARS;
            }
        }
        out << line << "\n";
    }
    return out.str();
}
