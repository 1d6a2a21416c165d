// A FIFO a test makes in its own folder, and a reader of it on a thread of the test: what every
// writer that opened the FIFO while the reader waited wrote, until the reader is stopped.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

// Makes path a FIFO (read and written by anyone); false when it cannot be made.
inline bool MakeOwnFifo(const std::string& path) { return mkfifo(path.c_str(), 0666) == 0; }

inline bool IsFifo(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Opened for reading at once (without waiting for a writer), so that a writer finds it there.
struct FifoReader {
    int fd = -1;
    std::atomic<bool> stop{false};
    std::string got;
    std::thread thread;
    explicit FifoReader(const std::string& path)
    {
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        thread = std::thread([this] {
            // A writer's close leaves the FIFO hung up until the next writer comes: read on until
            // stopped, then take what is left.
            for (;;) {
                pollfd p = {fd, POLLIN, 0};
                poll(&p, 1, 50);
                char buf[65536];
                const ssize_t n = read(fd, buf, sizeof buf);
                if (n > 0) {
                    got.append(buf, static_cast<size_t>(n));
                    continue;
                }
                if (stop) break;
                if (n == 0 || (p.revents & POLLHUP)) usleep(20000);
            }
        });
    }
    // Everything written, once the writer has ended.
    const std::string& Finish()
    {
        stop = true;
        if (thread.joinable()) thread.join();
        return got;
    }
    ~FifoReader()
    {
        Finish();
        if (fd >= 0) close(fd);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
};
