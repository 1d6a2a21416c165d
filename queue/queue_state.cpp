// The queue programs' module state and the output of their messages.
#include "queue/queue_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/proc/process.h"

namespace {

QueueClientState g_client;
QueueServerState g_server;
char g_iniPath[4096] = "";
bool g_iniPathSet = false;
QueueMessageOutput g_output = nullptr;

void ClientDefaults(QueueClientState* c)
{
    std::memset(c, 0, sizeof *c);
    c->queTimer = 10;
    std::strcpy(c->fileRet, "*");
}

void ServerDefaults(QueueServerState* s)
{
    std::memset(s, 0, sizeof *s);
    s->queTimer = 10;
    s->queNumJob = 1;
}

struct Init {
    Init()
    {
        ClientDefaults(&g_client);
        ServerDefaults(&g_server);
    }
} g_init;

}  // namespace

QueueClientState* Queue_Client() { return &g_client; }
QueueServerState* Queue_Server() { return &g_server; }

void Queue_ResetState()
{
    ClientDefaults(&g_client);
    ServerDefaults(&g_server);
}

const char* Queue_IniPath()
{
    if (g_iniPathSet) return g_iniPath;
    char program[4096];
    if (!Proc_ProgramPath(program, sizeof program)) return "Welk.ini";
    char* slash = std::strrchr(program, '/');
    if (slash) *slash = '\0';
    std::string path = std::string(program) + "/Welk.ini";
    if (path.size() >= sizeof g_iniPath) return "Welk.ini";
    std::memcpy(g_iniPath, path.c_str(), path.size() + 1);
    return g_iniPath;
}

void Queue_SetIniPath(const char* path)
{
    g_iniPathSet = path != nullptr;
    std::snprintf(g_iniPath, sizeof g_iniPath, "%s", path ? path : "");
}

void Queue_SetMessageOutput(QueueMessageOutput output) { g_output = output; }

void Queue_Message(const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (g_output) {
        g_output(text);
        return;
    }
    std::fprintf(stdout, "%s\n", text);
    std::fflush(stdout);
}

void Queue_Note(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
