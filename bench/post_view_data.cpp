// Display tables of a results view against a plain read of the same values through the record
// interface, on a flat grid of m x m Quad4 plates ((m+1)^2 nodes; m = 1000 by default, first
// argument to change it):
//   deform_contour  the deformation table (vector with X, Y, Z components) and the nodal contour
//                   table of one view, built from the output store;
//   read_nodal      Out_NextValue over the same four nodal vectors;
//   corners         the element-corner table of an elemental vector with corner averaging;
//   read_elemental  Out_NextValue over the elemental vector plus one element record per value.
//   corner rebuild  the same table built again, as after an option change.
// Each timed phase starts with the page cache written out (outside the timing), so that no phase
// pays for writing the dirty pages an earlier one left behind.
// The last line printed is "post_view_data nodal_ratio=A corner_ratio=B corner_rebuild_ratio=C"
// (table build time over the plain read; the goal is at most 3).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

bool Fill(int32_t m, int32_t* set)
{
    const int32_t side = m + 1;
    for (int32_t j = 0; j < side; j++)
        for (int32_t i = 0; i < side; i++) {
            NodeRecord n;
            std::memset(&n, 0, sizeof n);
            n.x = i, n.y = j;
            int32_t id = 1 + i + side * j;
            if (!Db_Write(id, &n)) return false;
        }
    for (int32_t j = 0; j < m; j++)
        for (int32_t i = 0; i < m; i++) {
            ElementRecord e;
            std::memset(&e, 0, sizeof e);
            e.elemType = ELEM_PLATE;
            e.topology = TOPO_QUAD4;
            const int32_t a = 1 + i + side * j;
            e.node[0] = a, e.node[1] = a + 1, e.node[2] = a + 1 + side, e.node[3] = a + side;
            int32_t id = 1 + i + m * j;
            if (!Db_Write(id, &e)) return false;
        }
    *set = Out_CreateSet(0, 1, 0.0, "bench");
    const int32_t nodes = side * side, plates = m * m;
    std::vector<double> values(static_cast<size_t>(nodes));
    for (int32_t v = 1; v <= 4; v++) {
        const int32_t ds = Out_FindOrCreateVector(*set, v, OTYPE_DISPLACEMENT, "d");
        for (int32_t k = 0; k < nodes; k++) values[static_cast<size_t>(k)] = 0.001 * ((k * 7 + v) % 1000);
        if (ds == 0 || !Out_PutValueRange(nodes, 1, ds, values.data())) return false;
    }
    OutputVectorRecord total;
    Out_ReadVector(*set, 1, &total);
    total.compLayout = 1;
    total.component[0] = 2, total.component[1] = 3, total.component[2] = 4;
    if (!Out_FinishVector(*set, 1, true, &total)) return false;
    const int32_t ds = Out_FindOrCreateVector(*set, 3001, OTYPE_STRESS, "s");
    values.resize(static_cast<size_t>(plates));
    for (int32_t k = 0; k < plates; k++) values[static_cast<size_t>(k)] = (k * 13) % 977;
    OutputVectorRecord s;
    return ds != 0 && Out_PutValueRange(plates, 1, ds, values.data()) && Out_ReadVector(*set, 3001, &s) &&
           Out_FinishVector(*set, 3001, true, &s);
}

int32_t Count(int32_t type, int32_t set) { return Db_CountRecords(type, set); }

double Walk(int32_t dataSet, bool elements)
{
    double sum = 0;
    int32_t id = 0;
    float value = 0;
    while (Out_NextValue(dataSet, &id, &value)) {
        sum += value;
        if (elements) {
            ElementRecord e;
            int32_t at = id;
            if (Db_Read(at, &e)) sum += e.node[0];
        }
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv)
{
    const int32_t m = argc > 1 ? std::atoi(argv[1]) : 1000;
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/postbench.XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (m < 1 || !mkdtemp(buf.data())) return 1;
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    settings.maxCachePages = -50;
    if (!ModelDirect_Create((std::string(buf.data()) + "/bench.mod").c_str(), &settings)) return 1;
    Color_CreatePalette("", "");
    int32_t set = 0;
    const double f0 = Now();
    if (!Fill(m, &set)) {
        std::fprintf(stderr, "cannot fill the model\n");
        return 1;
    }
    std::printf("fill %.2f s for %d plates\n", Now() - f0, m * m);
    // As after every command of the program: node and element pages found by direct index.
    Db_BuildDirectIndexes();

    ViewRecord view;
    View_InitDefault(&view, 0);
    view.output_set = set;
    view.deform_style = DEFORM_STYLE_DEFORM;
    view.deform_vector = 1;
    view.contour_style = CONTOUR_STYLE_CONTOUR;
    view.contour_vector = 1;
    ViewDrawState ds{};
    ds.view = &view;
    ds.viewId = 1;
    ds.frameFactor = 1.0;

    Db_FlushCache();
    double t = Now();
    double sum = 0;
    for (int32_t v = 1; v <= 4; v++) sum += Walk(Out_GetVectorDataSet(set, v), false);
    const double readNodal = Now() - t;
    Db_FlushCache();
    t = Now();
    if (!Post_BuildDeformData(&ds, &view) || !Post_BuildContourData(&ds, &view)) return 1;
    const double tables = Now() - t;
    std::printf("deform_contour %.3f s  read_nodal %.3f s  (%d deformation and %d contour records)\n", tables,
                readNodal, Count(DBT_POST_DEFORM, 1), Count(DBT_POST_CONTOUR, 1));

    view.contour_vector = 3001;
    view.item_label_mode[POST_ITEM_CONTOUR_TYPE] = 1;
    Post_DrawData()->contour = OutputVectorRecord{};
    Out_ReadVector(set, 3001, &Post_DrawData()->contour);
    Db_FlushCache();
    t = Now();
    sum += Walk(Out_GetVectorDataSet(set, 3001), true);
    const double readElemental = Now() - t;
    Db_FlushCache();
    t = Now();
    if (!Post_BuildCornerData(&ds)) return 1;
    const double corners = Now() - t;
    std::printf("corners %.3f s  read_elemental %.3f s  (%d corner records, checksum %.0f)\n", corners, readElemental,
                Count(DBT_POST_CORNER, 1), sum);
    // A rebuild, as after a change of the contour options: the builder's working arrays and the
    // table's pages exist already.
    Post_DrawData()->contour = OutputVectorRecord{};
    Out_ReadVector(set, 3001, &Post_DrawData()->contour);
    Db_FlushCache();
    t = Now();
    if (!Post_BuildCornerData(&ds)) return 1;
    const double rebuild = Now() - t;
    std::printf("corner rebuild %.3f s\n", rebuild);
    std::printf("post_view_data nodal_ratio=%.2f corner_ratio=%.2f corner_rebuild_ratio=%.2f\n", tables / readNodal,
                corners / readElemental, rebuild / readElemental);
    ModelDirect_Reset();
    std::error_code ec;
    std::filesystem::remove_all(buf.data(), ec);
    return 0;
}
