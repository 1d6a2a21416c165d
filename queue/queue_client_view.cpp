// Fetching and reading the active server's queue file for the client.
#include "queue/queue_client_view.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "queue/queue_files.h"
#include "queue/queue_state.h"
#include "queue/queue_transfer.h"

bool Queue_ClientReadQueue(bool afresh)
{
    QueueClientState* c = Queue_Client();
    const QueueServerEntry& e = c->servers[c->actServ];
    if (e.name[0] == '\0' || e.queDir[0] == '\0') return false;
    char remote[4096];
    Queue_QueueFilePath(e.queDir, remote, sizeof remote);
    const char* tmp = std::getenv("TMPDIR");
    std::string local = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/welkque.XXXXXX";
    const int fd = mkstemp(local.data());
    if (fd < 0) return false;
    close(fd);
    bool read = false;
    if (Queue_CopyFile(remote, local.data(), false, false)) {
        QueueFileContent* content = new QueueFileContent{};
        if (Queue_ReadQueueFileAt(local.c_str(), content) &&
            (afresh || !c->queueRead || content->time > c->queue.time)) {
            c->queue = *content;
            c->queueRead = true;
            read = true;
        }
        delete content;
    }
    std::remove(local.c_str());
    return read;
}
