// The output store's pool of worker threads: started at the first run that has more than one block,
// then kept waiting for the next. A run is handed out as numbered blocks that every taker (the
// workers, and the caller once it waits) claims one at a time.
#include "results/output_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct WorkerJob {
    void (*fn)(void*, int64_t, int64_t) = nullptr;
    void* context = nullptr;
    int64_t count = 0, grain = 1, blocks = 0;
    std::atomic<int64_t> next{0};
    int32_t helpers = 0;  // workers that may take part
    int32_t active = 0;   // workers in the job now (under the pool's lock)
};

// Never destroyed: its threads wait on it until the process ends, and a child made by fork,
// which has none of them, runs every block on its own thread.
struct WorkerPool {
    std::mutex lock;
    std::condition_variable wake, finished;
    std::vector<std::thread> threads;
    uint64_t generation = 0;
    bool posted = false;  // the job is open to the workers (under the lock)
    WorkerJob job;
    std::atomic<bool> taken{false};  // a run holds the job, from its start to its finish
};

struct WorkersState {
    std::atomic<int32_t> limit{0};
    WorkerPool* pool = nullptr;
    std::once_flag started;
} s_workers;

thread_local bool t_inWorker = false;

void Workers_Take(WorkerJob* j)
{
    for (;;) {
        const int64_t b = j->next.fetch_add(1, std::memory_order_relaxed);
        if (b >= j->blocks) return;
        const int64_t begin = b * j->grain;
        j->fn(j->context, begin, std::min(j->count, begin + j->grain));
    }
}

void Workers_Loop(WorkerPool* p, int32_t index)
{
    t_inWorker = true;
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lk(p->lock);
    for (;;) {
        p->wake.wait(lk, [&] { return p->generation != seen; });
        seen = p->generation;
        WorkerJob* j = &p->job;
        if (!p->posted || index >= j->helpers) continue;
        j->active++;
        lk.unlock();
        Workers_Take(j);
        lk.lock();
        if (--j->active == 0) p->finished.notify_all();
    }
}

int32_t Workers_Machine()
{
    const unsigned hw = std::thread::hardware_concurrency();
    return (int32_t)std::clamp<unsigned>(hw == 0 ? 1 : hw, 1, OUT_WORKERS_MAX);
}

WorkerPool* Workers_Pool()
{
    std::call_once(s_workers.started, [] {
        auto* p = new WorkerPool;
        const int32_t n = Workers_Machine() - 1;
        for (int32_t i = 0; i < n; i++) {
            try {
                p->threads.emplace_back(Workers_Loop, p, i);
            } catch (...) {
                break;  // fewer threads than processors: the blocks are shared among those there are
            }
        }
        s_workers.pool = p;
    });
    return s_workers.pool;
}

void Workers_Inline(int64_t count, int64_t grain, void (*fn)(void*, int64_t, int64_t), void* context)
{
    for (int64_t begin = 0; begin < count; begin += grain) fn(context, begin, std::min(count, begin + grain));
}

}  // namespace

int32_t OutWorkers_Count()
{
    const int32_t machine = Workers_Machine();
    const int32_t limit = s_workers.limit.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(limit, machine) : machine;
}

void OutWorkers_SetLimit(int32_t threads) { s_workers.limit.store(threads > 0 ? threads : 0); }

bool OutWorkers_Start(int64_t count, int64_t grain, void (*fn)(void*, int64_t, int64_t), void* context)
{
    if (count <= 0 || t_inWorker || OutWorkers_Count() == 1) return false;
    WorkerPool* p = Workers_Pool();
    if (p->threads.empty()) return false;
    bool expected = false;
    if (!p->taken.compare_exchange_strong(expected, true)) return false;  // a run is under way
    if (grain < 1) grain = 1;
    WorkerJob& j = p->job;
    j.fn = fn;
    j.context = context;
    j.count = count;
    j.grain = grain;
    j.blocks = (count + grain - 1) / grain;
    j.next.store(0, std::memory_order_relaxed);
    j.helpers = (int32_t)std::min<int64_t>(
        {(int64_t)OutWorkers_Count() - 1, (int64_t)p->threads.size(), j.blocks});
    {
        std::lock_guard<std::mutex> lk(p->lock);
        j.active = 0;
        p->posted = true;
        p->generation++;
    }
    p->wake.notify_all();
    return true;
}

void OutWorkers_Finish()
{
    WorkerPool* p = s_workers.pool;
    if (p == nullptr || !p->taken.load()) return;
    Workers_Take(&p->job);
    {
        // No worker joins once the job is taken down; those in it finish their blocks first.
        std::unique_lock<std::mutex> lk(p->lock);
        p->posted = false;
        p->finished.wait(lk, [&] { return p->job.active == 0; });
    }
    p->taken.store(false);
}

bool OutWorkers_TakeBlock()
{
    WorkerPool* p = s_workers.pool;
    if (p == nullptr || !p->taken.load()) return false;
    WorkerJob* j = &p->job;
    const int64_t b = j->next.fetch_add(1, std::memory_order_relaxed);
    if (b >= j->blocks) return false;
    const int64_t begin = b * j->grain;
    j->fn(j->context, begin, std::min(j->count, begin + j->grain));
    return true;
}

void OutWorkers_Run(int64_t count, int64_t grain, void (*fn)(void*, int64_t, int64_t), void* context)
{
    if (count <= 0) return;
    if (grain < 1) grain = 1;
    if (count <= grain || !OutWorkers_Start(count, grain, fn, context)) {
        Workers_Inline(count, grain, fn, context);
        return;
    }
    OutWorkers_Finish();
}
