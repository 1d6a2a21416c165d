// Part files of the exchange front ends over the kernel layer's container.
#include "frontends/xchg/fe_parts.h"

#include <BRepCheck_Analyzer.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <cstdarg>

#include "frontends/common/fe_frame.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_internal.h"

namespace {
constexpr size_t FE_MAX_PART_FILE = size_t(1) << 31;   // larger part files are refused
std::FILE* s_log = nullptr;
}  // namespace

void Fe_SetLog(std::FILE* log) { s_log = log; }

void Fe_Log(const char* form, ...) {
    if (s_log == nullptr) return;
    va_list args;
    va_start(args, form);
    std::vfprintf(s_log, form, args);
    va_end(args);
    std::fputc('\n', s_log);
    std::fflush(s_log);
}

void Fe_ClassifyShape(const TopoDS_Shape& s, FeShapeClasses* c) {
    if (s.IsNull()) return;
    switch (s.ShapeType()) {
        case TopAbs_COMPOUND:
        case TopAbs_COMPSOLID:
            for (TopoDS_Iterator it(s); it.More(); it.Next()) Fe_ClassifyShape(it.Value(), c);
            break;
        case TopAbs_SOLID: c->solids.push_back(s); break;
        case TopAbs_SHELL:
        case TopAbs_FACE: c->sheets.push_back(s); break;
        case TopAbs_WIRE:
        case TopAbs_EDGE: c->wires.push_back(s); break;
        default: break;
    }
}

bool Fe_ShapeValid(const TopoDS_Shape& s) {
    try {
        return BRepCheck_Analyzer(s).IsValid();
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool Fe_WritePartFile(const std::vector<TopoDS_Shape>& shapes, const char* finalPath) {
    std::vector<int32_t> bodies;
    for (const TopoDS_Shape& s : shapes) {
        const TopoDS_Shape body = s.ShapeType() == TopAbs_FACE ? Kn_SheetOfFace(TopoDS::Face(s)) : s;
        const int32_t h = Kn_NewBody(body);
        if (h != 0) bodies.push_back(h);
    }
    if (bodies.empty()) return false;
    std::string data;
    if (Kn_WriteContainer(bodies.data(), static_cast<int32_t>(bodies.size()), bodies.size() > 1, false, &data) !=
        KN_OK)
        return false;
    char temp[FE_PATH_SIZE];
    if (!Fe_BeginOutput(finalPath, temp)) return false;
    std::FILE* f = std::fopen(temp, "wb");
    bool ok = f != nullptr && std::fwrite(data.data(), 1, data.size(), f) == data.size();
    if (f != nullptr) ok = std::fclose(f) == 0 && ok;
    return Fe_FinishOutput(temp, finalPath, ok);
}

bool Fe_ReadPartFile(const char* path, std::vector<TopoDS_Shape>* shapes) {
    shapes->clear();
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::string data;
    char buf[65536];
    size_t n;
    while (data.size() < FE_MAX_PART_FILE && (n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    const bool read = !std::ferror(f) && data.size() < FE_MAX_PART_FILE;
    std::fclose(f);
    std::vector<int32_t> bodies;
    if (!read || Kn_ReadContainer(data.data(), data.size(), &bodies, true) != KN_OK) return false;
    for (int32_t b : bodies) {
        const TopoDS_Shape s = Kn_Shape(b);
        if (!s.IsNull()) shapes->push_back(s);
    }
    return !shapes->empty();
}
