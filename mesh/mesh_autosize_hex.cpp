// Base and top choice for swept hexahedral sizing: preferences, candidate comparison, loop turning.
#include "mesh/mesh_autosize_hex.h"

#include <cmath>
#include <cstdlib>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/surface_record.h"

namespace {

constexpr uint16_t REFUSED_COLOUR = 4;

}  // namespace

int32_t Mesh_PreferredSweepFaces(const std::vector<SweepFaceShape>& faces, int32_t* u, int32_t* v)
{
    *u = *v = 0;
    std::vector<int32_t> holed, many, three;
    for (const SweepFaceShape& f : faces) {
        if (f.loops > 1) holed.push_back(f.surface);
        else if (f.loops == 1 && f.sides > 4) many.push_back(f.surface);
        else if (f.loops == 1 && f.sides <= 3) three.push_back(f.surface);
    }
    auto take = [&](const std::vector<int32_t>& list) {
        *u = list.empty() ? 0 : list[0];
        *v = list.size() > 1 ? list[1] : 0;
        return 0;
    };
    if (!holed.empty()) {
        if (holed.size() == 1) return MSG_HEX_BLIND_HOLE;
        if (holed.size() > 2) return MSG_HEX_HOLES;
        return take(holed);
    }
    if (!many.empty()) return many.size() > 2 ? MSG_HEX_MANY_SIDED : take(many);
    if (three.empty()) return 0;
    return three.size() == 2 ? take(three) : MSG_HEX_TRIANGLES;
}

bool Mesh_BetterSweepCandidate(double value, int32_t count, double* bestValue, int32_t* bestCount)
{
    bool wins;
    if (value > 0.5 || *bestValue > 0.5) wins = !(value < *bestValue);
    else if (count > 4 || *bestCount > 4) wins = !(count < *bestCount);
    else wins = !(value < *bestValue);
    if (wins) {
        *bestValue = value;
        *bestCount = count;
    }
    return wins;
}

bool Mesh_RotateLoopToSide(int32_t curve, int32_t count, int32_t* curves, int32_t* sides)
{
    const int32_t n = count - 1;   // the last entry is the loop's 0
    if (n < 1) return false;
    int32_t at = -1;
    for (int32_t i = 0; i < n && at < 0; i++)
        if (std::abs(curves[i]) == std::abs(curve)) at = i;
    if (at < 0) return false;
    // The run of that side starts after the last entry of another side before it (cyclically).
    int32_t start = at;
    for (int32_t step = 0; step < n; step++) {
        const int32_t before = (start + n - 1) % n;
        if (sides[before] != sides[at]) break;
        start = before;
    }
    std::vector<int32_t> c(curves, curves + n), s(sides, sides + n);
    for (int32_t i = 0; i < n; i++) {
        curves[i] = c[(start + i) % n];
        sides[i] = s[(start + i) % n];
    }
    return true;
}

void Mesh_ReportHexFailure(int32_t solid, int32_t message, const std::vector<int32_t>& faces, bool adjustColours,
                           bool report)
{
    if (report) Msg_Print(MSGF_ERROR, message, static_cast<long>(solid));
    if (!adjustColours) return;
    for (int32_t id : faces) {
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_AccessRecord(DB_OP_READ, DBT_SURFACE, DB_SEEK_NONE, SET_MAIN, &key, &s, DB_ALL_RECORD)) continue;
        s.color = REFUSED_COLOUR;
        key = id;
        Db_AccessRecord(DB_OP_WRITE, DBT_SURFACE, DB_SEEK_NONE, SET_MAIN, &key, &s, DB_ALL_RECORD);
    }
}
