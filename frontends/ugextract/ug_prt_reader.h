// Our reader of UG part files as far as their embedded solid data go: the byte-order mark, the
// section directory, the layer table and layer mask found by their marker texts, and the data
// sections, extracted (inflated when compressed) to temporary transmit files that a receive
// function turns into parts. One reader is open at a time (module state).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Status codes of the reader's operations.
enum UgPrtError : int32_t {
    UGPRT_OK = 0,
    UGPRT_NO_MEMORY = 1,
    UGPRT_NOT_OPEN = 2,
    UGPRT_EMPTY_PATH = 3,
    UGPRT_CANNOT_OPEN = 4,
    UGPRT_NO_TEMP_FOLDER = 5,
    UGPRT_NO_TEMP_NAME = 6,
    UGPRT_TEMP_NOT_WRITABLE = 7,
    UGPRT_SHORT_READ = 8,
    UGPRT_NO_SOLID_DATA = 9,
    UGPRT_NOT_A_PART_FILE = 10,
    UGPRT_SEEK_FAILED = 11,
    UGPRT_INT_TOO_WIDE = 12,
    UGPRT_NO_LAYER_TABLE = 13,
    UGPRT_NOT_RUN = 16,
};

// Output of one inflation is capped (a small stream may claim to inflate without end).
constexpr int64_t UGPRT_MAX_INFLATED = int64_t(512) << 20;
constexpr int32_t UGPRT_ZBUFFER = 4096;

struct UgPrtSection {
    int32_t id = 0, size = 0, offset = 0;
    int16_t layer = -1;
    int16_t status = 4;  // blanked until the layer table says otherwise
    bool selected = false;
    int32_t received = -1;  // the receive function's result
    std::vector<int32_t> parts;
    bool IsSolidData() const { return id > 6; }
    bool HoldsBody() const { return IsSolidData() && size > 9; }
};
struct UgPrtLayer {
    int16_t number = 0;
    bool visible = false;
    std::vector<int32_t> sections;  // indices into the reader's sections
};

// Turns one extracted transmit file into parts; returns 0 and the parts on success.
typedef int32_t (*UgReceiveFn)(const char* path, std::vector<int32_t>* parts);

int32_t UgPrt_Read(const char* path, UgReceiveFn receive, std::vector<int32_t>* parts, bool* compressed,
                   bool importBlanked, bool importInvisible);
int32_t UgPrt_Open(const char* path);
int32_t UgPrt_Scan(std::vector<UgPrtLayer>* layers, bool* compressed);
bool UgPrt_SelectSections(const std::vector<UgPrtLayer>& layers, bool importBlanked, bool importInvisible);
int32_t UgPrt_Receive(const std::vector<UgPrtLayer>& layers, UgReceiveFn receive, std::vector<int32_t>* parts);
void UgPrt_Close();
// The open reader's sections (for tests and the fuzz target); empty when none is open.
const std::vector<UgPrtSection>& UgPrt_Sections();
// Writes the section's data with the header prefix to path (0), or a status / -1 when it fails.
int32_t UgPrt_ExtractSection(int32_t section, const char* path);

// Inflates from in's position to the stream end into out, at most UGPRT_MAX_INFLATED bytes;
// 0, a zlib error code, or -1 on a short write or when the cap is reached.
int32_t ZFileStream_Inflate(std::FILE* in, std::FILE* out, int64_t* written);
