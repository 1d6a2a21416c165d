// The read ahead of an ABAQUS ASCII results file: a ring of stretches that the workers decode in
// the file's order as far as the ring reaches past the one the reader holds.
#include "interfaces/abaqus/abq_fil_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "core/util/file_util.h"

namespace {

constexpr int64_t RING_STRETCH_BYTES = 256 * 1024;
constexpr int32_t RING_WORKERS_MAX = 4;
constexpr int32_t RING_SPARE = 3;  // stretches of the ring beyond one a worker

struct AheadRing {
    bool on = false;
    bool modelMode = false;
    int64_t size = 0;
    int64_t stretchBytes = 0;
    int64_t count = 0;                // stretches of the file
    std::vector<FileHandle> handles;  // the caller's first, then one a worker
    std::vector<std::thread> threads;
    std::vector<AbqFilStretch> ring;
    std::vector<int64_t> ringIndex;  // the stretch a slot holds once decoded, -1 while none
    std::mutex lock;
    std::condition_variable room;   // the workers wait for a free slot of the ring
    std::condition_variable ready;  // the reader waits for the stretch it is to take
    int64_t unannounced = 0;        // slots given back since the workers were last woken
    int64_t nextToDecode = 0;
    int64_t released = 0;  // stretches before this one are given back
    int64_t taken = 0;     // stretches handed on
    bool stopping = false;
    AbqFilStretch again;  // a stretch decoded again on the caller's thread
};

AheadRing s_ring;
int64_t s_ringStretchBytes = RING_STRETCH_BYTES;
int32_t s_ringWorkers = 0;

int64_t RingBeginOf(int64_t index) { return index * s_ring.stretchBytes; }
int64_t RingEndOf(int64_t index) { return std::min(s_ring.size, (index + 1) * s_ring.stretchBytes); }

// Decodes stretch index into out through handle; the first stretch from the file's start.
void RingDecode(FileHandle handle, int64_t index, AbqFilStretch* out)
{
    const int64_t from = index == 0 ? 0 : -1;
    try {
        AbqFil_DecodeStretch(handle, s_ring.size, from, 0, RingBeginOf(index), RingEndOf(index), s_ring.modelMode, out);
    } catch (const std::bad_alloc&) {
        // No room for its words: the reader decodes it again, or reads it as text.
        out->records.clear();
        out->words.clear();
        out->first = out->next = -1;
        out->how = ABQ_STRETCH_STOPPED;
    }
}

void RingWork(size_t worker)
{
    AheadRing& a = s_ring;
    const int64_t ring = (int64_t)a.ring.size();
    for (;;) {
        int64_t index = 0;
        {
            std::unique_lock<std::mutex> hold(a.lock);
            a.room.wait(hold, [&] { return a.stopping || (a.nextToDecode < a.count && a.nextToDecode < a.released + ring); });
            if (a.stopping) return;
            index = a.nextToDecode++;
        }
        AbqFilStretch* slot = &a.ring[(size_t)(index % ring)];
        RingDecode(a.handles[worker], index, slot);
        {
            std::lock_guard<std::mutex> hold(a.lock);
            a.ringIndex[(size_t)(index % ring)] = index;
        }
        a.ready.notify_one();
    }
}

void RingCloseHandles()
{
    for (FileHandle h : s_ring.handles) File_Close(h);
    s_ring.handles.clear();
}

}  // namespace

void AbqFilAhead_SetShape(int64_t stretchBytes, int32_t workers)
{
    s_ringStretchBytes = stretchBytes < 0 ? RING_STRETCH_BYTES : stretchBytes;
    s_ringWorkers = workers < 0 ? 0 : workers;
}

bool AbqFilAhead_Start(const char* path, bool modelMode)
{
    AbqFilAhead_Stop();
    AheadRing& a = s_ring;
    if (s_ringStretchBytes <= 0 || path == nullptr) return false;
    int64_t size = 0;
    if (File_Size(path, &size) < 0 || size <= 0) return false;
    a.size = size;
    a.modelMode = modelMode;
    a.stretchBytes = s_ringStretchBytes;
    a.count = (size + a.stretchBytes - 1) / a.stretchBytes;
    int32_t workers = s_ringWorkers;
    if (workers == 0) {
        const int32_t processors = (int32_t)std::thread::hardware_concurrency();
        workers = std::clamp(processors - 1, 1, RING_WORKERS_MAX);
    }
    // A file of one stretch is decoded on the caller's thread.
    if (a.count == 1) workers = 0;
    for (int32_t i = 0; i <= workers; i++) {
        const FileHandle h = File_Open(path, false, true);
        if (h == FILE_INVALID_HANDLE) {
            RingCloseHandles();
            return false;
        }
        a.handles.push_back(h);
    }
    a.ring.assign((size_t)(workers + RING_SPARE), AbqFilStretch{});
    a.ringIndex.assign(a.ring.size(), -1);
    a.nextToDecode = a.released = a.taken = a.unannounced = 0;
    a.stopping = false;
    a.on = true;
    for (int32_t i = 1; i <= workers; i++) {
        try {
            a.threads.emplace_back(RingWork, (size_t)i);
        } catch (const std::system_error&) {
            break;  // the workers started do the work
        }
    }
    return true;
}

const AbqFilStretch* AbqFilAhead_Next(int64_t expected, int64_t expectedLine)
{
    AheadRing& a = s_ring;
    if (!a.on) return nullptr;
    const int64_t ring = (int64_t)a.ring.size();
    const int64_t index = a.taken;
    // The stretch handed on before is given back. The workers are woken for a few slots at a time
    // (each wake is a call of the system), and always before the reader waits.
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(a.lock);
        if (a.taken > a.released) {
            a.ringIndex[(size_t)(a.released % ring)] = -1;
            a.released = a.taken;
            wake = ++a.unannounced >= RING_SPARE;
        }
    }
    if (index >= a.count) {
        if (wake) a.room.notify_all();
        return nullptr;
    }
    AbqFilStretch* slot = &a.ring[(size_t)(index % ring)];
    if (a.threads.empty()) {
        RingDecode(a.handles[0], index, slot);
    } else {
        std::unique_lock<std::mutex> hold(a.lock);
        if (a.ringIndex[(size_t)(index % ring)] != index) wake = a.unannounced > 0;
        if (wake) {
            a.unannounced = 0;
            hold.unlock();
            a.room.notify_all();
            hold.lock();
        }
        a.ready.wait(hold, [&] { return a.ringIndex[(size_t)(index % ring)] == index; });
    }
    a.taken = index + 1;
    if (slot->first == expected) return slot;
    // Not where the stretch before ended (a "*" inside a word taken for a record's start, or a
    // record that reached past it): decoded again from the record expected.
    try {
        AbqFil_DecodeStretch(a.handles[0], a.size, expected, expectedLine, RingBeginOf(index), RingEndOf(index), a.modelMode,
                             &a.again);
    } catch (const std::bad_alloc&) {
        a.again.records.clear();
        a.again.words.clear();
        a.again.first = a.again.next = expected;
        a.again.nextLineStart = expectedLine;
        a.again.how = ABQ_STRETCH_STOPPED;
    }
    return &a.again;
}

int64_t AbqFilAhead_FileBytes() { return s_ring.on ? s_ring.size : 0; }

void AbqFilAhead_Stop()
{
    AheadRing& a = s_ring;
    {
        std::lock_guard<std::mutex> hold(a.lock);
        a.stopping = true;
    }
    a.room.notify_all();
    for (std::thread& t : a.threads) t.join();
    a.threads.clear();
    RingCloseHandles();
    a.ring.clear();
    a.ring.shrink_to_fit();
    a.ringIndex.clear();
    a.again = AbqFilStretch{};
    a.on = false;
    a.stopping = false;
}
