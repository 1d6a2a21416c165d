// Mesh file reading and writing for the tetrahedral mesher's tool.
#include "tools/tetmeshtool/msh_surface.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "core/util/file_output.h"
#include "core/util/file_util.h"

namespace {

struct Cursor {
    const char* p;
    const char* end;
};

void SkipBlanks(Cursor& c)
{
    while (c.p < c.end && (*c.p == ' ' || *c.p == '\t' || *c.p == '\r' || *c.p == '\n')) ++c.p;
}

// The next blank-separated word, copied into buf; false at the end or when it does not fit.
bool Word(Cursor& c, char* buf, size_t size)
{
    SkipBlanks(c);
    size_t n = 0;
    while (c.p < c.end && *c.p != ' ' && *c.p != '\t' && *c.p != '\r' && *c.p != '\n') {
        if (n + 1 >= size) return false;
        buf[n++] = *c.p++;
    }
    buf[n] = '\0';
    return n > 0;
}

bool Int(Cursor& c, long long* v)
{
    char buf[32];
    if (!Word(c, buf, sizeof buf)) return false;
    char* e;
    errno = 0;
    *v = std::strtoll(buf, &e, 10);
    return *e == '\0' && errno == 0;
}

bool Real(Cursor& c, double* v)
{
    char buf[64];
    if (!Word(c, buf, sizeof buf)) return false;
    char* e;
    *v = std::strtod(buf, &e);
    return *e == '\0' && std::isfinite(*v);
}

void SkipLine(Cursor& c)
{
    while (c.p < c.end && *c.p != '\n') ++c.p;
}

bool Fail(std::string* error, const char* text, MshSurface* out)
{
    if (error) *error = text;
    *out = MshSurface{};
    return false;
}

}  // namespace

bool Msh_ReadSurface(const char* data, size_t size, MshSurface* out, std::string* error)
{
    *out = MshSurface{};
    Cursor c{data, data + size};
    char word[64];
    std::unordered_map<long long, int32_t> position;
    bool haveFormat = false, haveNodes = false, haveElements = false;
    while (Word(c, word, sizeof word)) {
        if (std::strcmp(word, "$MeshFormat") == 0) {
            double version;
            long long fileType, dataSize;
            if (!Real(c, &version) || !Int(c, &fileType) || !Int(c, &dataSize))
                return Fail(error, "bad mesh format line", out);
            if (version < 2.0 || version >= 3.0 || fileType != 0)
                return Fail(error, "only ASCII mesh files of format 2 are read", out);
            haveFormat = true;
        } else if (std::strcmp(word, "$Nodes") == 0) {
            long long n;
            // Each node takes at least 8 characters, so a count beyond that is a lie.
            if (!haveFormat || haveNodes || !Int(c, &n) || n < 0 || n > static_cast<long long>(size / 8) ||
                n > 100000000)
                return Fail(error, "bad node count", out);
            out->xyz.reserve(3 * n);
            out->exact.reserve(3 * n);
            out->ids.reserve(n);
            for (long long i = 0; i < n; ++i) {
                long long id;
                double x, y, z;
                if (!Int(c, &id) || !Real(c, &x) || !Real(c, &y) || !Real(c, &z))
                    return Fail(error, "bad node line", out);
                if (!position.emplace(id, static_cast<int32_t>(i + 1)).second)
                    return Fail(error, "node number given twice", out);
                out->ids.push_back(static_cast<int32_t>(id));
                out->xyz.push_back(static_cast<float>(x));
                out->xyz.push_back(static_cast<float>(y));
                out->xyz.push_back(static_cast<float>(z));
                out->exact.insert(out->exact.end(), {x, y, z});
                if (!std::isfinite(out->xyz.back()) || !std::isfinite(out->xyz[out->xyz.size() - 2]) ||
                    !std::isfinite(out->xyz[out->xyz.size() - 3]) || id < INT32_MIN || id > INT32_MAX)
                    return Fail(error, "node out of range", out);
            }
            haveNodes = true;
        } else if (std::strcmp(word, "$Elements") == 0) {
            long long m;
            if (!haveNodes || haveElements || !Int(c, &m) || m < 0 || m > static_cast<long long>(size / 8))
                return Fail(error, "bad element count", out);
            for (long long i = 0; i < m; ++i) {
                long long id, type, tags;
                if (!Int(c, &id) || !Int(c, &type) || !Int(c, &tags) || tags < 0 || tags > 64)
                    return Fail(error, "bad element line", out);
                if (type != 2) {
                    SkipLine(c);
                    continue;
                }
                for (long long t = 0; t < tags; ++t) {
                    long long tag;
                    if (!Int(c, &tag)) return Fail(error, "bad element tag", out);
                }
                for (int v = 0; v < 3; ++v) {
                    long long node;
                    if (!Int(c, &node)) return Fail(error, "bad triangle node", out);
                    auto it = position.find(node);
                    if (it == position.end()) return Fail(error, "triangle names an unknown node", out);
                    out->tri.push_back(it->second);
                }
            }
            haveElements = true;
        } else if (word[0] == '$') {
            // Section ends and sections we do not use.
            continue;
        } else {
            SkipLine(c);
        }
    }
    if (!haveNodes || !haveElements) return Fail(error, "no nodes or no elements", out);
    if (out->tri.size() > static_cast<size_t>(INT32_MAX) || out->ids.size() > static_cast<size_t>(INT32_MAX))
        return Fail(error, "too many entities", out);
    return true;
}

namespace {

// Mesh files follow the output rule of file_output.h: written under a temporary name beside path
// and renamed over it once whole. Each failure is told on standard error with its reason.
std::FILE* BeginMesh(const char* path, FileOutput* out)
{
    char why[128] = "";
    if (FileOut_Begin(out, path, FILEOUT_STREAM, nullptr, why, sizeof why)) return out->stream;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", program_invocation_short_name, path, File_ReasonWords(why));
    return nullptr;
}

bool FinishMesh(const char* path, FileOutput* out)
{
    int32_t err = 0;
    if (FileOut_Finish(out, &err)) return true;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", program_invocation_short_name, path, std::strerror(err));
    return false;
}

}  // namespace

bool Msh_WriteVolume(const char* path, int32_t nodes, const float* xyz, int32_t tets, const int32_t* tetNodes,
                     const std::vector<int32_t>& triangles, const std::vector<double>* input)
{
    FileOutput out;
    FILE* f = BeginMesh(path, &out);
    if (!f) return false;
    std::fprintf(f, "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n%d\n", nodes);
    const int32_t given = input ? static_cast<int32_t>(std::min<size_t>(input->size() / 3, nodes)) : 0;
    for (int32_t i = 0; i < given; ++i)
        std::fprintf(f, "%d %.17g %.17g %.17g\n", i + 1, (*input)[3 * i], (*input)[3 * i + 1], (*input)[3 * i + 2]);
    for (int32_t i = given; i < nodes; ++i)
        std::fprintf(f, "%d %.9g %.9g %.9g\n", i + 1, xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
    const size_t tris = triangles.size() / 3;
    std::fprintf(f, "$EndNodes\n$Elements\n%lld\n", static_cast<long long>(tris) + tets);
    long long id = 1;
    for (size_t i = 0; i < tris; ++i, ++id)
        std::fprintf(f, "%lld 2 2 1 1 %d %d %d\n", id, triangles[3 * i], triangles[3 * i + 1], triangles[3 * i + 2]);
    for (int32_t i = 0; i < tets; ++i, ++id)
        std::fprintf(f, "%lld 4 2 2 1 %d %d %d %d\n", id, tetNodes[4 * i], tetNodes[4 * i + 1], tetNodes[4 * i + 2],
                     tetNodes[4 * i + 3]);
    std::fprintf(f, "$EndElements\n");
    return FinishMesh(path, &out);
}

bool Msh_WriteMixed(const char* path, int32_t nodes, const double* xyz, const std::vector<int32_t>& types,
                    const std::vector<int32_t>& elementNodes)
{
    FileOutput out;
    FILE* f = BeginMesh(path, &out);
    if (!f) return false;
    std::fprintf(f, "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n%d\n", nodes);
    for (int32_t i = 0; i < nodes; ++i)
        std::fprintf(f, "%d %.17g %.17g %.17g\n", i + 1, xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
    std::fprintf(f, "$EndNodes\n$Elements\n%zu\n", types.size());
    size_t at = 0;
    for (size_t i = 0; i < types.size(); ++i) {
        const int32_t per = types[i] == 11 ? 10 : types[i] == 3 || types[i] == 4 ? 4 : 3;
        std::fprintf(f, "%zu %d 2 1 1", i + 1, types[i]);
        for (int32_t k = 0; k < per && at < elementNodes.size(); ++k) std::fprintf(f, " %d", elementNodes[at++]);
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "$EndElements\n");
    return FinishMesh(path, &out);
}

bool Msh_WriteElements(const char* path, int32_t nodes, const double* xyz, int32_t elementType, int32_t nodesPer,
                       int32_t count, const int32_t* elementNodes)
{
    FileOutput out;
    FILE* f = BeginMesh(path, &out);
    if (!f) return false;
    std::fprintf(f, "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n%d\n", nodes);
    for (int32_t i = 0; i < nodes; ++i)
        std::fprintf(f, "%d %.17g %.17g %.17g\n", i + 1, xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
    std::fprintf(f, "$EndNodes\n$Elements\n%d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        std::fprintf(f, "%d %d 2 1 1", i + 1, elementType);
        for (int32_t k = 0; k < nodesPer; ++k)
            std::fprintf(f, " %d", elementNodes[static_cast<size_t>(i) * nodesPer + k]);
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "$EndElements\n");
    return FinishMesh(path, &out);
}
