// The checked record layer of Pondrel's plot files; see pnd_plot_records.h.
#include "interfaces/pondrel/pnd_plot_records.h"

#include <sys/stat.h>

#include <cstring>

static_assert(sizeof(float) == 4 && sizeof(uint32_t) == 4, "plot files hold 32-bit words");
static_assert(PND_BEN_RECORD / 4 == PND_MAX_RECORD_WORDS, "the largest record fits the word buffer");

bool Pnd_OpenPlotFile(const char* path, int32_t recordBytes, PndPlotFile* f)
{
    *f = PndPlotFile{};
    f->recordBytes = recordBytes;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file);
        return false;
    }
    f->file = file;
    f->size = st.st_size;
    f->recordsLeft = st.st_size / recordBytes;
    return true;
}

void Pnd_ClosePlotFile(PndPlotFile* f)
{
    if (f->file != nullptr) std::fclose(f->file);
    f->file = nullptr;
    f->recordsLeft = 0;
}

int64_t Pnd_PlotFileTail(const PndPlotFile& f) { return f.recordBytes > 0 ? f.size % f.recordBytes : 0; }

bool Pnd_NextPlotRecord(PndPlotFile* f, uint32_t* words)
{
    if (f->file == nullptr || f->recordsLeft <= 0) return false;
    uint8_t bytes[PND_MAX_RECORD_WORDS * 4];
    const int32_t n = f->recordBytes;
    if (n <= 0 || n > static_cast<int32_t>(sizeof bytes) || n % 4 != 0) return false;
    if (std::fread(bytes, 1, static_cast<size_t>(n), f->file) != static_cast<size_t>(n)) {
        f->recordsLeft = 0;
        return false;
    }
    --f->recordsLeft;
    for (int32_t k = 0; k < n / 4; ++k)
        words[k] = static_cast<uint32_t>(bytes[4 * k]) | static_cast<uint32_t>(bytes[4 * k + 1]) << 8 |
                   static_cast<uint32_t>(bytes[4 * k + 2]) << 16 | static_cast<uint32_t>(bytes[4 * k + 3]) << 24;
    return true;
}

int32_t Pnd_WordAsInt(uint32_t word)
{
    int32_t v;
    std::memcpy(&v, &word, sizeof v);
    return v;
}

float Pnd_WordAsFloat(uint32_t word)
{
    float v;
    std::memcpy(&v, &word, sizeof v);
    return v;
}
