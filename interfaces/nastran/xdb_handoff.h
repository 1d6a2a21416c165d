// Hands a KZW results database (.xdb) to the outside reader service named in the solver shell's
// ini file: an assignment file naming the deck and the database, and the service started with
// it from an argument vector. The results come back through the service.
#pragma once
#include <cstdint>

// Services of the shell: keys of the "USER" ini section (out 260 bytes, false when blank) and the
// deck text given on the command line, taken once (false when there is none).
struct XdbHooks {
    bool (*userString)(int32_t keyId, char* out);
    bool (*takeDeckText)(char* out);
};
void Xdb_InstallHooks(const XdbHooks& hooks);
void Xdb_ResetHooks();

// path: the deck or results path; its extension is replaced by ".xdb".
void Xdb_StartReader(const char* path);
