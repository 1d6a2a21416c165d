// Loop edits on the oriented edge lists of linked faces.
#include "mesh/mesh_link_loops.h"

#include <cstdlib>

// Splits zero-terminated edge lists into loops and edits them in place. The reversing and aligning
// functions take their ranges from here, while Link_RotateLoop scans to its own terminator. The
// ranges are plain indices, so they hold only while the zeros stay where they are. For {4, -7, 0,
// 9} the zero at index 2 closes [0, 2) and the unterminated tail gives [3, 4).
std::vector<std::pair<size_t, size_t>> Link_LoopRanges(const std::vector<int32_t>& list)
{
    std::vector<std::pair<size_t, size_t>> out;
    size_t begin = 0;
    for (size_t i = 0; i < list.size(); i++)
        if (list[i] == 0) {
            out.push_back({begin, i});
            begin = i + 1;
        }
    if (begin < list.size()) out.push_back({begin, list.size()});
    return out;
}

bool Link_RotateLoop(std::vector<int32_t>* list, size_t position)
{
    if (position >= list->size() || (*list)[position] == 0) return false;
    size_t end = position;
    while (end < list->size() && (*list)[end] != 0) end++;
    const int32_t first = (*list)[position];
    // Entries before position stay put: position 1 in {5, 6, 7, 0} gives {5, 7, 6, 0}.
    for (size_t i = position; i + 1 < end; i++) (*list)[i] = (*list)[i + 1];
    (*list)[end - 1] = first;
    return true;
}

void Link_ReverseLoops(std::vector<int32_t>* list)
{
    for (const auto& [begin, end] : Link_LoopRanges(*list)) {
        for (size_t i = begin, j = end; i < j; i++, j--) std::swap((*list)[i], (*list)[j - 1]);
        // Walking a loop backwards flips the direction of its curves, so {3, -5, 8} ends as {-8,
        // 5, -3}.
        for (size_t i = begin; i < end; i++) (*list)[i] = -(*list)[i];
    }
}

bool Link_AlignLoops(const std::vector<int32_t>& master, std::vector<int32_t>* slave,
                     const std::map<int32_t, int32_t>& pointMap,
                     bool (*endPoints)(int32_t curve, int32_t* first, int32_t* second))
{
    const auto masterLoops = Link_LoopRanges(master), slaveLoops = Link_LoopRanges(*slave);
    if (masterLoops.size() < 2) return true;
    std::vector<int32_t> out;
    for (const auto& [begin, end] : masterLoops) {
        // The first end point of the loop with a non-zero entry in the map decides which slave
        // loop is looked for.
        int32_t partner = 0;
        for (size_t i = begin; i < end && partner == 0; i++) {
            int32_t p[2] = {0, 0};
            if (!endPoints(std::abs(master[i]), &p[0], &p[1])) return false;
            for (int32_t k = 0; k < 2 && partner == 0; k++) {
                const auto it = pointMap.find(p[k]);
                if (p[k] != 0 && it != pointMap.end()) partner = it->second;
            }
        }
        if (partner == 0) return true;  // no partner known: the order stays
        bool found = false;
        for (const auto& [sb, se] : slaveLoops) {
            for (size_t i = sb; i < se && !found; i++) {
                int32_t p[2] = {0, 0};
                if (!endPoints(std::abs((*slave)[i]), &p[0], &p[1])) return false;
                if (p[0] == partner || p[1] == partner) {
                    found = true;
                    out.insert(out.end(), slave->begin() + static_cast<std::ptrdiff_t>(sb),
                               slave->begin() + static_cast<std::ptrdiff_t>(se));
                    out.push_back(0);
                }
            }
            if (found) break;
        }
        // Leaving here keeps slave untouched, because the new order is built in out and copied
        // over at the end.
        if (!found) return true;
    }
    *slave = out;
    return true;
}
