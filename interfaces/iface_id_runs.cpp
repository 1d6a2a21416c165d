// The runs of IDs a reading has met.
#include "interfaces/iface_id_runs.h"

#include <iterator>

bool Iface_IdMetBefore(IfaceIdRuns* r, int32_t id)
{
    std::map<int32_t, int32_t>& runs = r->runs;
    // Mostly the next ID of the run the last one extended.
    if (r->last != runs.end() && r->last->second < INT32_MAX && id == r->last->second + 1) {
        const auto next = std::next(r->last);
        if (next == runs.end() || next->first > id + 1) {
            r->last->second = id;
            return false;
        }
    }
    auto after = runs.upper_bound(id);
    if (after != runs.begin()) {
        auto run = std::prev(after);
        r->last = run;
        if (id <= run->second) return true;
        if (id == run->second + 1) {
            run->second = id;
            if (after != runs.end() && after->first == id + 1) {
                run->second = after->second;
                runs.erase(after);
            }
            return false;
        }
    }
    if (after != runs.end() && id < INT32_MAX && after->first == id + 1) {
        const int32_t lastId = after->second;
        runs.erase(after);
        r->last = runs.emplace(id, lastId).first;
        return false;
    }
    r->last = runs.emplace(id, id).first;
    return false;
}
