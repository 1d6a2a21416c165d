// Counts the nodes a neutral file's text holds, for the tests of neutral-file starts: the lines of
// its node block (403), one a node.
#pragma once
#include <sstream>
#include <string>

// The lines of the node block (403) of the neutral file text; -1 when it has none.
inline int NeutralStartNodeCount(const std::string& text)
{
    std::istringstream in(text);
    std::string line, previous;
    int nodes = -1;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inBlock && line == "   -1") return nodes;
        if (inBlock) ++nodes;
        if (!inBlock && previous == "   -1" && line == "   403") {
            inBlock = true;
            nodes = 0;
        }
        previous = line;
    }
    return nodes;
}
