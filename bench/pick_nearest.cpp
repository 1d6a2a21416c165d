// The nearest-node pick over one million nodes of the model against a plain loop that projects
// the same node positions held in an array and keeps the nearest, timed in the same run. Both
// must find the same node.
// Last line: pick_nearest ratio=R (our time over the plain loop's; 3 or less meets the goal).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "views/pick_nearest.h"
#include "platform/cfb/cfb.h"
#include "platform/gdi/gdi.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

namespace {

constexpr int kW = 1280, kH = 1024;
constexpr int32_t kNodes = 1000000;

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main()
{
    char tmpl[] = "/tmp/tarko_pick_nearest_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 1;
    const std::string dir = tmpl;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    settings.maxCachePages = 15000;   // with two pages a block the model stays in memory: the walk is
    settings.cacheBlocksPerPage = 2;  // measured, not the disk
    if (!ModelDirect_Create((dir + "/nodes.mod").c_str(), &settings)) {
        std::fprintf(stderr, "cannot create the model in %s\n", dir.c_str());
        return 1;
    }
    std::vector<double> xyz(3 * static_cast<size_t>(kNodes));
    NodeRecord n{};
    n.layer = 1;
    for (int32_t id = 1; id <= kNodes; id++) {
        const int32_t i = (id - 1) % 1000, j = (id - 1) / 1000;
        n.x = i + 0.37 * j / 1000.0;
        n.y = j + 0.21 * i / 1000.0;
        n.z = 0.001 * ((i * 7 + j * 13) % 17);
        double* p = &xyz[3 * static_cast<size_t>(id - 1)];
        p[0] = n.x;
        p[1] = n.y;
        p[2] = n.z;
        int32_t key = id;
        if (!Db_Write(key, &n)) return 1;
    }
    Db_ClearChangeLog();
    Db_BuildDirectIndexes();  // as before every command
    View_ComputeModelExtents();
    ViewRecord view;
    View_InitDefault(&view, 0);
    view.show_all_layers = 1;
    View_CenterOnModel(&view);
    HDC dc = Dc_CreateRaster(kW, kH);
    ViewDrawState ds;
    View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, kW, kH);
    // the cursor over node 654321
    double target[3];
    View_ProjectEntity(&ds, DBT_NODE, 0, target, &xyz[3 * 654320], &xyz[3 * 654320 + 1], &xyz[3 * 654320 + 2]);

    const int kRounds = getenv("PICK_ROUNDS") ? atoi(getenv("PICK_ROUNDS")) : 3;
    double ours = 1e30, plain = 1e30;
    int32_t ourId = -1, plainId = -1;
    for (int r = 0; r < kRounds; r++) {
        auto t0 = std::chrono::steady_clock::now();
        double best = 0;
        ourId = Pick_FindNearest(&ds, DBT_NODE, 1, 0, target[0], target[1], &best, 0, false, false, 0);
        ours = std::fmin(ours, Seconds(t0));

        t0 = std::chrono::steady_clock::now();
        double bestPlain = 9.99e30;
        for (int32_t i = 0; i < kNodes; i++) {
            double uvw[3];
            const double* p = &xyz[3 * static_cast<size_t>(i)];
            View_ProjectEntity(&ds, DBT_NODE, 0, uvw, &p[0], &p[1], &p[2]);
            const double d = std::fabs(uvw[0] - target[0]) + std::fabs(uvw[1] - target[1]);
            if (d < bestPlain) {
                bestPlain = d;
                plainId = i + 1;
            }
        }
        plain = std::fmin(plain, Seconds(t0));
    }
    View_EndDraw(0, &ds);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ModelDirect_Reset();

    std::printf("ours  %.3f s (node %d)\n", ours, ourId);
    std::printf("plain %.3f s (node %d)\n", plain, plainId);
    std::printf("pick_nearest ratio=%.2f\n", ours / plain);
    return ourId == plainId && ourId == 654321 ? 0 : 1;
}
