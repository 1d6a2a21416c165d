// Compound files: writes that go out behind the caller. A writer thread makes the system calls of
// writes whose stream grew and whose room the file system holds already (cfb_data.cpp plans
// them), from a small ring of buffers the caller fills; the caller goes on composing the next.
// Every other call on a file first waits for the writes queued (CfbBehind_Wait), so that nothing
// reads, writes, resizes, flushes or closes the file past them. A write that failed is kept with
// its bytes, and so is every write of its file queued after it, unwritten: reads of the file lay
// them over what the file holds, and the file refuses to change from then on (f->behindError).
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cfb/cfb_internal.h"

namespace {

constexpr int32_t CFB_BEHIND_JOBS = 4;  // buffers in the ring

enum : int32_t {
    CFB_JOB_FREE = 0,
    CFB_JOB_TAKEN,   // handed to the caller to fill
    CFB_JOB_QUEUED,  // filled, waiting for the writer or being written
    CFB_JOB_FAILED,  // its write failed or was not made after another failed: kept until its file closes
};

struct CfbBehindJob {
    std::atomic<int32_t> state{CFB_JOB_FREE};
    const CfbFile* file = nullptr;
    int fd = -1;
    std::string path;  // for the test hook
    uint8_t* buf = nullptr;
    size_t cap = 0;
    std::vector<CfbBehindPiece> pieces;
    uint64_t order = 0;
    int error = 0;  // the system's error of a failed write
};

struct CfbBehind {
    std::mutex lock;
    std::condition_variable work;  // a job was queued
    std::condition_variable ended;  // a job was written or failed
    CfbBehindJob jobs[CFB_BEHIND_JOBS];
    std::atomic<int32_t> queued{0};  // jobs queued and not ended
    std::atomic<int32_t> kept{0};    // jobs queued or failed: those a read may have to lay over the file
    uint64_t nextOrder = 1;
    pid_t owner = 0;  // the process whose thread writes
};

CfbBehind* g_cfbBehind = nullptr;  // never destroyed: its thread waits on it until the process ends
std::once_flag g_cfbBehindStart;
bool g_cfbBehindForked = false;  // in a child made by fork, which has no writer thread
std::atomic<CfbBehindHook> g_cfbBehindHook{nullptr};

// One job's pieces, in order; the system's error of the first that failed, else 0.
int CfbBehind_Put(CfbBehindJob* j)
{
    for (const CfbBehindPiece& p : j->pieces) {
        const CfbBehindHook hook = g_cfbBehindHook.load(std::memory_order_acquire);
        if (hook && !hook(j->path.c_str(), p.at, p.len)) return EIO;
        const uint8_t* src = j->buf + p.from;
        uint64_t at = p.at;
        size_t len = p.len;
        while (len > 0) {
            const ssize_t n = pwrite(j->fd, src, len, off_t(at));
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno != 0 ? errno : EIO;
            }
            if (n == 0) return ENOSPC;
            src += n;
            at += uint64_t(n);
            len -= size_t(n);
        }
    }
    return 0;
}

// The queued job written first: the oldest.
CfbBehindJob* CfbBehind_Next(CfbBehind* b)
{
    CfbBehindJob* best = nullptr;
    for (CfbBehindJob& j : b->jobs)
        if (j.state.load(std::memory_order_relaxed) == CFB_JOB_QUEUED && (!best || j.order < best->order)) best = &j;
    return best;
}

void CfbBehind_Run(CfbBehind* b)
{
    std::unique_lock<std::mutex> hold(b->lock);
    for (;;) {
        CfbBehindJob* j = nullptr;
        b->work.wait(hold, [&] { return (j = CfbBehind_Next(b)) != nullptr; });
        // After a failed write of the file nothing more of it is written.
        int error = 0;
        for (const CfbBehindJob& k : b->jobs)
            if (k.file == j->file && k.state.load(std::memory_order_relaxed) == CFB_JOB_FAILED) error = k.error;
        hold.unlock();
        if (error == 0) error = CfbBehind_Put(j);
        hold.lock();
        j->error = error;
        if (error != 0) {
            j->state.store(CFB_JOB_FAILED, std::memory_order_release);
        } else {
            j->state.store(CFB_JOB_FREE, std::memory_order_release);
            b->kept.fetch_sub(1, std::memory_order_release);
        }
        b->queued.fetch_sub(1, std::memory_order_release);
        b->ended.notify_all();
    }
}

void CfbBehind_Prepare()
{
    // A child made by fork has no writer: what is queued goes out before it is made.
    CfbBehind* b = g_cfbBehind;
    std::unique_lock<std::mutex> hold(b->lock);
    b->ended.wait(hold, [b] { return b->queued.load(std::memory_order_relaxed) == 0; });
    hold.release();  // held across the fork, so that the child's copy of the ring is whole
}
void CfbBehind_Parent() { g_cfbBehind->lock.unlock(); }
void CfbBehind_Child()
{
    g_cfbBehindForked = true;
    g_cfbBehind->lock.unlock();
}

// Whether this process can wait for the writer: not in a child made without the fork handlers.
bool CfbBehind_HasWriter(const CfbBehind* b) { return !g_cfbBehindForked && b->owner == getpid(); }

// Takes the failures of f's jobs that ended over into f (the caller's thread holds the lock).
void CfbBehind_NoteFailures(CfbBehind* b, CfbFile* f)
{
    if (f->behindError != 0) return;
    for (const CfbBehindJob& j : b->jobs)
        if (j.file == f && j.state.load(std::memory_order_acquire) == CFB_JOB_FAILED) {
            f->behindError = j.error;
            return;
        }
}

}  // namespace

void Cfb_SetBehindHook(CfbBehindHook hook) { g_cfbBehindHook.store(hook, std::memory_order_release); }

uint8_t* CfbBehind_Take(CfbFile* f, size_t len)
{
    if (f->fd < 0 || !f->writable || f->closed || f->behindError != 0 || g_cfbBehindForked || len == 0) return nullptr;
    std::call_once(g_cfbBehindStart, [] {
        g_cfbBehind = new CfbBehind;
        g_cfbBehind->owner = getpid();
        pthread_atfork(CfbBehind_Prepare, CfbBehind_Parent, CfbBehind_Child);
        std::thread(CfbBehind_Run, g_cfbBehind).detach();
    });
    CfbBehind* b = g_cfbBehind;
    if (!CfbBehind_HasWriter(b)) return nullptr;
    std::unique_lock<std::mutex> hold(b->lock);
    CfbBehindJob* slot = nullptr;
    for (;;) {
        for (CfbBehindJob& j : b->jobs)
            if (j.state.load(std::memory_order_relaxed) == CFB_JOB_FREE) slot = &j;
        if (slot) break;
        // Every buffer is in flight (or kept after a failure: then none comes back).
        bool inFlight = false;
        for (const CfbBehindJob& j : b->jobs) inFlight = inFlight || j.state.load(std::memory_order_relaxed) == CFB_JOB_QUEUED;
        if (!inFlight) return nullptr;
        b->ended.wait(hold);
    }
    if (slot->cap < len) {
        // Page-aligned, so that the system copies whole pages from it.
        void* p = nullptr;
        if (posix_memalign(&p, 4096, len) != 0) return nullptr;
        std::free(slot->buf);
        slot->buf = static_cast<uint8_t*>(p);
        slot->cap = len;
    }
    slot->state.store(CFB_JOB_TAKEN, std::memory_order_relaxed);
    return slot->buf;
}

void CfbBehind_GiveBack(uint8_t* buf)
{
    CfbBehind* b = g_cfbBehind;
    if (!b || !buf) return;
    std::lock_guard<std::mutex> hold(b->lock);
    for (CfbBehindJob& j : b->jobs)
        if (j.buf == buf && j.state.load(std::memory_order_relaxed) == CFB_JOB_TAKEN)
            j.state.store(CFB_JOB_FREE, std::memory_order_relaxed);
}

bool CfbBehind_IsBuffer(const uint8_t* buf)
{
    CfbBehind* b = g_cfbBehind;
    if (!b || !buf) return false;
    std::lock_guard<std::mutex> hold(b->lock);
    for (const CfbBehindJob& j : b->jobs)
        if (j.buf == buf && j.state.load(std::memory_order_relaxed) == CFB_JOB_TAKEN) return true;
    return false;
}

void CfbBehind_Queue(CfbFile* f, uint8_t* buf, const std::vector<CfbBehindPiece>& pieces)
{
    CfbBehind* b = g_cfbBehind;
    std::lock_guard<std::mutex> hold(b->lock);
    for (CfbBehindJob& j : b->jobs) {
        if (j.buf != buf || j.state.load(std::memory_order_relaxed) != CFB_JOB_TAKEN) continue;
        j.file = f;
        j.fd = f->fd;
        j.path = f->path;
        j.pieces = pieces;
        j.order = b->nextOrder++;
        j.error = 0;
        b->queued.fetch_add(1, std::memory_order_relaxed);
        b->kept.fetch_add(1, std::memory_order_relaxed);
        j.state.store(CFB_JOB_QUEUED, std::memory_order_release);
        b->work.notify_one();
        return;
    }
}

void CfbBehind_Wait(CfbFile* f)
{
    CfbBehind* b = g_cfbBehind;
    if (!b || b->kept.load(std::memory_order_acquire) == 0) return;
    if (!CfbBehind_HasWriter(b)) return;
    std::unique_lock<std::mutex> hold(b->lock);
    b->ended.wait(hold, [b] { return b->queued.load(std::memory_order_relaxed) == 0; });
    CfbBehind_NoteFailures(b, f);
}

void CfbBehind_Check(CfbFile* f)
{
    CfbBehind* b = g_cfbBehind;
    if (!b || f->behindError != 0 || b->kept.load(std::memory_order_acquire) == 0) return;
    if (b->kept.load(std::memory_order_relaxed) == b->queued.load(std::memory_order_relaxed)) return;  // none failed
    if (!CfbBehind_HasWriter(b)) return;
    std::lock_guard<std::mutex> hold(b->lock);
    CfbBehind_NoteFailures(b, f);
}

void CfbBehind_Overlay(const CfbFile* f, uint64_t off, uint8_t* buf, size_t len)
{
    CfbBehind* b = g_cfbBehind;
    if (!b || b->kept.load(std::memory_order_acquire) == 0) return;
    // No lock: this also serves a process that has just faulted. Only queued and kept jobs are
    // laid over, oldest first, so that a later write of the same bytes wins.
    const CfbBehindJob* order[CFB_BEHIND_JOBS];
    int32_t n = 0;
    for (const CfbBehindJob& j : b->jobs) {
        const int32_t s = j.state.load(std::memory_order_acquire);
        if (j.file == f && (s == CFB_JOB_QUEUED || s == CFB_JOB_FAILED)) order[n++] = &j;
    }
    for (int32_t i = 1; i < n; i++)
        for (int32_t k = i; k > 0 && order[k]->order < order[k - 1]->order; k--) std::swap(order[k], order[k - 1]);
    const uint64_t end = off + len;
    for (int32_t i = 0; i < n; i++)
        for (const CfbBehindPiece& p : order[i]->pieces) {
            const uint64_t from = std::max(off, p.at), to = std::min(end, p.at + p.len);
            if (from < to) memcpy(buf + (from - off), order[i]->buf + p.from + (from - p.at), size_t(to - from));
        }
}

void CfbBehind_Forget(CfbFile* f)
{
    CfbBehind* b = g_cfbBehind;
    if (!b || b->kept.load(std::memory_order_acquire) == 0 || !CfbBehind_HasWriter(b)) return;
    std::unique_lock<std::mutex> hold(b->lock);
    b->ended.wait(hold, [b] { return b->queued.load(std::memory_order_relaxed) == 0; });
    for (CfbBehindJob& j : b->jobs)
        if (j.file == f && j.state.load(std::memory_order_relaxed) == CFB_JOB_FAILED) {
            j.file = nullptr;
            j.state.store(CFB_JOB_FREE, std::memory_order_relaxed);
            b->kept.fetch_sub(1, std::memory_order_relaxed);
        }
}
