// The frequency table: a function with a band of points around the frequency of each output set
// in a range, so that a frequency response is solved at and near the modes.
#include "loads/functions/func_freq_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/output_record.h"
#include "loads/functions/func_points.h"
#include "loads/loads_hooks.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Creates a vs. Frequency function and then walks the output sets in ascending ID, giving each new
// positive frequency a triangular band of points. The record is written first because the points
// are stored under its ID. Func_InsertPoint keeps them in x order, so bands that overlap are
// interleaved.
constexpr int32_t STR_TABLE_TITLE = 21626;
constexpr double FREQ_ZERO = 1e-15, FREQ_SAME = 1e-8;

}  // namespace

int32_t Func_BuildFreqTable(int32_t first, int32_t last, int32_t n, double spread)
{
    const int32_t f = Db_NextId(1, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (Id_IsNone(f)) return 0;
    FunctionRecord rec{};
    Res_LoadString(STR_TABLE_TITLE, rec.title, sizeof rec.title);
    rec.funcType = FUNC_VS_FREQUENCY;
    if (!Loads_WriteRecord(DBT_FUNCTION, SET_MAIN, f, &rec)) return 0;
    // Lies far below any real frequency, so the first mode is never taken for a repeat.
    double prev = -9.99e30;
    for (int32_t set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, first, 1);
         !Id_IsNone(set) && set <= last; set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1)) {
        OutputSetRecord out;
        int32_t at = set;
        if (!Db_Read(at, &out)) continue;
        const double freq = out.value;
        // Skips zero and negative frequencies, and a frequency equal to that of the set read just
        // before, which would only duplicate its band.
        if (freq > FREQ_ZERO && std::fabs(freq - prev) > FREQ_SAME) {
            const int32_t h = (n - 1) / 2;
            // With freq 100, n 5 and spread 10, h is 2 and step is 5: x runs 90, 95, 100, 105, 110
            // and y runs 0, 1, 2, 1, 0. A single point has h 0 and must not divide by it.
            const double step = h > 0 ? freq * spread / 100.0 / h : 0.0;
            for (int32_t i = -h; i <= h; i++) {
                int32_t point = 0;
                if (!Func_InsertPoint(f, freq + i * step, static_cast<double>(h - std::abs(i)), &point)) return 0;
            }
        }
        prev = freq;
    }
    return f;
}
