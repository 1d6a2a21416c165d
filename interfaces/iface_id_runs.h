// The IDs a reading has met so far, kept as runs of consecutive IDs, so that an ID given a second
// time in one file is found without a set of every ID: files give IDs mostly in rising runs.
#pragma once
#include <cstdint>
#include <map>

struct IfaceIdRuns {
    std::map<int32_t, int32_t> runs;  // first ID -> last ID
    std::map<int32_t, int32_t>::iterator last = runs.end();  // the run the last ID met extended

    IfaceIdRuns() = default;
    // A copy or an assignment keeps the runs, never an iterator into another object's map.
    IfaceIdRuns(const IfaceIdRuns& other) : runs(other.runs), last(runs.end()) {}
    IfaceIdRuns& operator=(const IfaceIdRuns& other)
    {
        if (this != &other) runs = other.runs;
        last = runs.end();
        return *this;
    }
};

// Marks id met; true when it was met before.
bool Iface_IdMetBefore(IfaceIdRuns* r, int32_t id);
