// The UG extractor: read the record, read the part file's selected data sections, receive each
// into the kernel and write all parts received into one part file (through a temporary name,
// renamed into place only when written whole). Lines go to the console and the log.
#include "frontends/ugextract/ugextract.h"

#include <Standard_Failure.hxx>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/records/translator_params_record.h"
#include "frontends/common/fe_frame.h"
#include "frontends/ugextract/ug_prt_reader.h"
#include "frontends/xchg/fe_parts.h"
#include "platform/occ/occ.h"

namespace {

std::FILE* s_log = nullptr;

void Say(const char* form, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* form, ...)
{
    va_list a;
    va_start(a, form);
    std::vprintf(form, a);
    va_end(a);
    std::fflush(stdout);
    if (s_log != nullptr) {
        va_start(a, form);
        std::vfprintf(s_log, form, a);
        va_end(a);
        std::fflush(s_log);
    }
}

// An extracted section: the header text, then the data; the data must be a container of ours
// (data of an outside kernel cannot be read here and fails).
int32_t ReceiveSection(const char* path, std::vector<int32_t>* parts)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return OCC_RECEIVE_IO;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && data.size() < (size_t(1) << 31)) data.append(buf, n);
    std::fclose(f);
    const size_t end = data.find("**END_OF_HEADER**");
    const size_t line = end == std::string::npos ? std::string::npos : data.find('\n', end);
    if (line == std::string::npos) return OCC_RECEIVE_CORRUPT;
    return Occ_ReadContainer(data.data() + line + 1, data.size() - line - 1, parts, true);
}

}  // namespace

const char* Ug_ErrorText(int32_t code, char* buffer, int size)
{
    switch (code) {
    case UGPRT_NO_MEMORY: return "Error reading UG Prt file. Insufficient memory.";
    case UGPRT_EMPTY_PATH: return "Error: Invalid UG Part file name.";
    case UGPRT_CANNOT_OPEN: return "Error: Unable to open file for reading.";
    case UGPRT_NO_TEMP_FOLDER: return "Error: Unable to access TEMP directory.";
    case UGPRT_NO_TEMP_NAME: return "Error: Unable to generate temp file name.";
    case UGPRT_TEMP_NOT_WRITABLE: return "Error: Unable to open temp file for writing.";
    case UGPRT_SHORT_READ: return "Error while reading file.";
    case UGPRT_NO_SOLID_DATA: return "Input file does not contain Parasolid data.\nNo geometry to import.";
    case UGPRT_NOT_A_PART_FILE: return "Error: Input file is not a valid UG Part file.";
    default:
        std::snprintf(buffer, static_cast<size_t>(size),
                      "Error while extracting Parasolid data sections from UG Part file.\nError code: %d",
                      static_cast<int>(code));
        return buffer;
    }
}

int Ug_ExtractorMain(int argc, char** argv)
{
    UgParams p;
    if (!Fe_ReadRecord(argc, argv, &p, static_cast<int32_t>(sizeof p))) {
        std::printf("ugextract: expected one argument, a parameter file of %d bytes\n", static_cast<int>(sizeof p));
        return FE_EXIT_REFUSED;
    }
    s_log = Fe_OpenLog(p.head.logPath, nullptr);
    int exitCode = 0;
    try {
        if (Occ_Start() != OCC_OK) {
            Say("Error initializing Parasolid. Exiting...\n");
        } else {
            std::printf("Reading file \"%s\"\n", p.head.inputPath);
            std::fflush(stdout);
            std::vector<int32_t> parts;
            bool compressed = false;
            const int32_t status = UgPrt_Read(p.head.inputPath, ReceiveSection, &parts, &compressed, p.readBlanked != 0,
                                              p.readInvisibleLayers != 0);
            if (status != UGPRT_OK) {
                char text[160];
                Say("%s Exiting...\n", Ug_ErrorText(status, text, sizeof text));
                exitCode = 1;
            } else {
                if (compressed)
                    Say("Warning: The file contained data in 'compressed' form, so all data was imported.\n");
                Say("%d Parasolid entities read.\n", static_cast<int>(parts.size()));
                int32_t code = OCC_OK;
                if (!parts.empty()) {
                    if ((code = Fe_WritePartBodies(parts, p.head.outputPath)) == OCC_OK) {
                        Say("%d entities written\n", static_cast<int>(parts.size()));
                    } else {
                        std::printf("Error writing Parasolid file \"%s\". Error code: %d", p.head.outputPath,
                                    static_cast<int>(code));
                        if (s_log != nullptr)
                            std::fprintf(s_log, "Error writing Parasolid file \"%s\". Error code: %d\n",
                                         p.head.outputPath, static_cast<int>(code));
                        exitCode = 1;
                    }
                }
            }
        }
    } catch (const Standard_Failure& e) {
        Say("Error: %s\n", e.GetMessageString());
        exitCode = 1;
    }
    if (s_log != nullptr) {
        std::fputc('\n', s_log);
        std::fclose(s_log);
        s_log = nullptr;
    }
    return exitCode;
}
