// Defaults and the writer of the translator front ends' parameter records.
#include "solids/translator_params.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the records are little-endian");

namespace {
bool SetPath(char* field, const char* path)
{
    std::memset(field, 0, XLATE_PATH_SIZE);
    if (path == nullptr) return true;
    const size_t n = std::strlen(path);
    if (n >= static_cast<size_t>(XLATE_PATH_SIZE)) return false;
    std::memcpy(field, path, n);
    return true;
}
}  // namespace

void Xlate_DefaultUgParams(UgParams* p)
{
    std::memset(p, 0, sizeof *p);
    p->head.direction = 1;
}

void Xlate_DefaultAcisParams(AcisParams* p)
{
    std::memset(p, 0, sizeof *p);
    p->head.direction = 1;
    p->scale = 1.0;
    p->cleanup = 1;
    p->heal = 1;
    p->check = 1;
    p->facesIfNoSolid = 1;
}

void Xlate_DefaultIgesParams(IgesParams* p, bool exporting)
{
    std::memset(p, 0, sizeof *p);
    p->direction = exporting ? 0 : 1;
    const uint8_t read = exporting ? 0 : 1;  // the read options mean nothing to an export
    p->readFreeCurves = read;
    p->readUntrimmed = read;
    p->readTrimmed = read;
    p->readSolids = read;
}

void Xlate_DefaultVdaParams(VdaParams* p)
{
    std::memset(p, 0, sizeof *p);
    p->head.direction = 1;
    p->readTrimmed = 1;
    p->heal = 1;
}

void Xlate_DefaultStepOptions(uint8_t options[STEP_ADVANCED_OPTIONS])
{
    static const uint8_t DEFAULTS[STEP_ADVANCED_OPTIONS] = {1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    std::memcpy(options, DEFAULTS, sizeof DEFAULTS);
}

void Xlate_DefaultStepParams(StepParams* p, bool exporting)
{
    std::memset(p, 0, sizeof *p);
    p->head.direction = exporting ? 0 : 1;
    p->tolerance1 = 1e-8;
    p->tolerance2 = 1e-8;
    if (!exporting) Xlate_DefaultStepOptions(p->advanced);
}

bool Xlate_SetParamPaths(TranslatorParams* head, const char* input, const char* output, const char* log)
{
    const bool a = SetPath(head->inputPath, input);
    const bool b = SetPath(head->outputPath, output);
    const bool c = SetPath(head->logPath, log);
    return a && b && c;
}

bool Xlate_WriteParams(const char* path, const void* record, int32_t size)
{
    if (path == nullptr || record == nullptr || size <= 0) return false;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const ssize_t n = ::write(fd, record, static_cast<size_t>(size));
    const bool closed = ::close(fd) == 0;
    return n == size && closed;
}
