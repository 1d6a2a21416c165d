// The progress meter's state; see progress.h.
#include "core/msg/progress.h"

namespace {

constexpr int32_t PROGRESS_DEFAULT_TOTAL = 100;
constexpr double PROGRESS_STEP = 0.05;

struct ProgressState {
    bool on = false;
    int32_t total = PROGRESS_DEFAULT_TOTAL;
    int32_t count = 0;
    double fraction = 0.0;
    ProgressSink sink{};
};
ProgressState s_progress;

}  // namespace

void Progress_InstallSink(const ProgressSink& sink) { s_progress.sink = sink; }

void Status_ShowProgress(bool on, int32_t total)
{
    const bool wasOn = s_progress.on;
    if (!on && wasOn) {
        // Must run while the meter is still on, since Status_UpdateProgress returns at once when
        // it is off.
        Status_UpdateProgress(-1);
        s_progress.total = PROGRESS_DEFAULT_TOTAL;
    }
    s_progress.on = on;
    s_progress.count = 0;
    s_progress.fraction = 0.0;
    // Replacing totals below 1 keeps the division in Status_UpdateProgress from dividing by zero.
    if (on) s_progress.total = total < 1 ? PROGRESS_DEFAULT_TOTAL : total;
    else if (wasOn && s_progress.sink.ended) s_progress.sink.ended();
}

void Status_UpdateProgress(int32_t count)
{
    if (!s_progress.on) return;
    // Reaching the total is not a finish: from 0.96, a count of 100 of 100 draws nothing until a
    // negative count comes.
    const bool finish = count < 0;
    if (finish || count >= s_progress.total) count = s_progress.total;
    s_progress.count = count;
    double fraction = static_cast<double>(count) / s_progress.total;
    if (fraction > 1.0) fraction = 1.0;
    // With total 100 and nothing drawn yet, count 5 is skipped and 6 draws; a falling count is
    // skipped too.
    if (!finish && !(fraction - s_progress.fraction > PROGRESS_STEP)) return;
    s_progress.fraction = fraction;
    if (s_progress.sink.draw) s_progress.sink.draw(fraction, finish);
}

bool Progress_On() { return s_progress.on; }
int32_t Progress_Total() { return s_progress.total; }
double Progress_Fraction() { return s_progress.fraction; }

int64_t Progress_Scale(int64_t total)
{
    // For 5000000000, scale 2 still leaves 2500000000, above INT32_MAX, so 4 is returned
    // (1250000000).
    int64_t scale = 1;
    while (total / scale > INT32_MAX) scale *= 2;
    return scale;
}

void Progress_Reset()
{
    // Saved because the assignment below clears the sink too; its ended function is not called
    // here.
    const ProgressSink keep = s_progress.sink;
    s_progress = ProgressState{};
    s_progress.sink = keep;
}
