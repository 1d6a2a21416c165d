// The body container: a format line, the kit's boundary representation of the part (a body, or a
// compound of instances for an assembly) and the attribute trailer that names each attribute's
// owner by kind and index in the kit's fixed enumeration order. Everything read is checked
// against what was read; a bad container gives an error and no body.
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/occ/occ_internal.h"

namespace {

const char OCC_MAGIC[] = "TARKO_BODY;";
// Checksum of the boundary representation section (64-bit FNV-1a). The kit's readers do not
// survive every damaged section, so damage is caught here before the kit sees the bytes.
uint64_t SectionSum(const char* data, size_t size)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}
std::string SumText(uint64_t sum)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, sum);
    return text;
}

// Owner kinds of the trailer, in the order the trailer lists them.
const TopAbs_ShapeEnum OCC_TRAILER_KINDS[] = {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX};
constexpr int32_t OCC_MAX_PARTS = 1000000;
constexpr int64_t OCC_MAX_ATTRS = 100000000;

// The value of "NAME=" within a ';'-separated line; false when absent.
bool Field(const std::string& line, const char* name, std::string* out)
{
    const std::string key = std::string(name) + "=";
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = line.find(';', at);
        const std::string item = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (item.compare(0, key.size(), key) == 0) {
            *out = item.substr(key.size());
            return true;
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return false;
}

bool ToInt(const std::string& s, int64_t lo, int64_t hi, int64_t* out)
{
    if (s.empty() || s.size() > 18) return false;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == nullptr || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// One line from data at *pos (without its line feed); false at the end of the data.
bool NextLine(const char* data, size_t size, size_t* pos, std::string* line)
{
    if (*pos >= size) return false;
    const void* nl = std::memchr(data + *pos, '\n', size - *pos);
    const size_t end = nl != nullptr ? static_cast<size_t>(static_cast<const char*>(nl) - data) : size;
    line->assign(data + *pos, end - *pos);
    if (!line->empty() && line->back() == '\r') line->pop_back();
    *pos = nl != nullptr ? end + 1 : size;
    return true;
}

void AppendAttrs(const TopoDS_Shape& top, const std::vector<TopoDS_Shape>& parts, std::string* out)
{
    const OccTables& t = Occ_Tables();
    std::ostringstream lines;
    lines.precision(17);
    int64_t count = 0;
    auto put = [&](int32_t a, int32_t kind, int32_t index, const OccAttrValue& v) {
        lines << Occ_AttrName(static_cast<OccAttr>(a)) << ' ' << kind << ' ' << index << ' ';
        if (Occ_AttrIsReal(static_cast<OccAttr>(a))) lines << v.r;
        else lines << v.i;
        lines << '\n';
        ++count;
    };
    TopTools_IndexedMapOfShape maps[3];
    for (int32_t k = 0; k < 3; ++k) TopExp::MapShapes(top, OCC_TRAILER_KINDS[k], maps[k]);
    for (int32_t a = 0; a < OCC_ATTR_COUNT; ++a) {
        if (t.attrs[a].IsEmpty()) continue;
        for (size_t p = 0; p < parts.size(); ++p)
            if (const OccAttrValue* v = t.attrs[a].Seek(parts[p])) put(a, 0, static_cast<int32_t>(p + 1), *v);
        for (int32_t k = 0; k < 3; ++k)
            for (int32_t i = 1; i <= maps[k].Extent(); ++i)
                if (const OccAttrValue* v = t.attrs[a].Seek(maps[k](i))) put(a, k + 1, i, *v);
    }
    *out += "ATTRS=" + std::to_string(count) + ";\n" + lines.str() + "END;\n";
}

OccAttr AttrByName(const std::string& name)
{
    for (int32_t a = 0; a < OCC_ATTR_COUNT; ++a)
        if (name == Occ_AttrName(static_cast<OccAttr>(a))) return static_cast<OccAttr>(a);
    return OCC_ATTR_COUNT;
}

// Reads a shape section in a child process: the kit's readers can crash or loop on a crafted
// section, so the child reads it, checks that its topology can be walked, and hands the shape back
// in the kit's binary form, which the kit itself wrote and which is read here. A child that fails,
// crashes or takes longer than the read limit leaves no shape.
unsigned s_readSeconds = 60;

bool ReadSection(const std::string& section, bool text, TopoDS_Shape* shape)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        // The limit and a crash end the child at once, whatever handlers it inherited: the parent's
        // (a program's crash save, a checker's report) are not the child's to run.
        for (int sig : {SIGALRM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, SIG_DFL);
        alarm(s_readSeconds);
        try {
            std::istringstream in(section);
            TopoDS_Shape read;
            if (text) {
                BRep_Builder builder;
                BRepTools::Read(read, in, builder);
            } else {
                BinTools::Read(read, in);
            }
            if (read.IsNull()) _exit(1);
            TopTools_IndexedMapOfShape all;
            TopExp::MapShapes(read, all);
            std::ostringstream out;
            BinTools::Write(read, out);
            const std::string bytes = out.str();
            size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = write(fds[1], bytes.data() + done, bytes.size() - done);
                if (n <= 0) _exit(1);
                done += static_cast<size_t>(n);
            }
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) bytes.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.empty()) return false;
    std::istringstream in(bytes);
    BinTools::Read(*shape, in);
    return !shape->IsNull();
}

// Whether every table count of a text section fits the lines after it. Each entry of a table
// takes at least one line, so a larger count cannot be whole; the kit's reader would go on reading
// past the end for every missing entry, for minutes, before the section is refused. The section
// is taken word by word, as the kit reads it (any white space between a table's name and count).
bool TableCountsFit(const std::string& section)
{
    static const std::string_view TABLES[] = {
        "Locations",      "Curve2ds", "Curves",  "Polygon3D", "PolygonOnTriangulations",
        "Triangulations", "Surfaces", "TShapes", "Polygon2D", "PolygonOnSurfaces"};
    int64_t lines = 0;
    for (char c : section) lines += c == '\n' ? 1 : 0;
    auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f'; };
    const size_t size = section.size();
    int64_t seen = 0;  // line ends before the scan position
    bool table = false;
    for (size_t i = 0; i < size;) {
        if (blank(section[i])) {
            seen += section[i++] == '\n' ? 1 : 0;
            continue;
        }
        size_t j = i;
        while (j < size && !blank(section[j])) ++j;
        const std::string_view word(section.data() + i, j - i);
        if (table) {
            int64_t count = 0;
            for (char c : word) {
                if (c < '0' || c > '9') break;
                count = count * 10 + (c - '0');
                if (count > lines) return false;
            }
            if (count > lines - seen) return false;
            table = false;
        } else if (word[0] >= 'A' && word[0] <= 'Z') {
            for (std::string_view t : TABLES) table = table || word == t;
        }
        i = j;
    }
    return true;
}

struct PendingAttr {
    OccAttr attr;
    int32_t kind, index;
    OccAttrValue value;
};

// Parses the part of a container after its header; fills the shape, the part list and the
// attributes to apply.
int32_t Parse(const char* data, size_t size, bool isolate, TopoDS_Shape* top, std::vector<TopoDS_Shape>* parts,
              std::vector<PendingAttr>* attrs)
{
    size_t pos = 0;
    std::string line;
    if (!NextLine(data, size, &pos, &line)) return OCC_RECEIVE_CORRUPT;
    if (line.compare(0, sizeof OCC_MAGIC - 1, OCC_MAGIC) != 0) return OCC_RECEIVE_CORRUPT;
    std::string v;
    int64_t layout = 0, nparts = 0, brepSize = 0, nattrs = 0;
    if (!Field(line, "LAYOUT", &v) || !ToInt(v, 1, INT32_MAX, &layout)) return OCC_RECEIVE_CORRUPT;
    if (layout > OCC_CONTAINER_LAYOUT) return OCC_RECEIVE_NEWER;
    std::string encoding, kind;
    if (!Field(line, "ENCODING", &encoding) || (encoding != "text" && encoding != "binary")) return OCC_RECEIVE_CORRUPT;
    if (!Field(line, "KIND", &kind) || (kind != "body" && kind != "assembly")) return OCC_RECEIVE_CORRUPT;
    // An assembly may be empty (a part without instances); a body is exactly one.
    if (!Field(line, "PARTS", &v) || !ToInt(v, 0, OCC_MAX_PARTS, &nparts)) return OCC_RECEIVE_CORRUPT;
    if (kind == "body" && nparts != 1) return OCC_RECEIVE_CORRUPT;
    if (!NextLine(data, size, &pos, &line) || !Field(line, "BREP", &v) ||
        !ToInt(v, 1, static_cast<int64_t>(size - pos), &brepSize))
        return OCC_RECEIVE_CORRUPT;
    std::string sum;
    if (!Field(line, "SUM", &sum) || sum != SumText(SectionSum(data + pos, static_cast<size_t>(brepSize))))
        return OCC_RECEIVE_CORRUPT;
    const std::string brep(data + pos, static_cast<size_t>(brepSize));
    if (encoding == "text" && !TableCountsFit(brep)) return OCC_RECEIVE_CORRUPT;
    pos += static_cast<size_t>(brepSize);
    if (pos < size && data[pos] == '\n') ++pos;  // the line feed that ends the section
    try {
        TopoDS_Shape shape;
        if (isolate) {
            if (!ReadSection(brep, encoding == "text", &shape)) return OCC_RECEIVE_CORRUPT;
        } else {
            std::istringstream in(brep);
            if (encoding == "text") {
                BRep_Builder builder;
                BRepTools::Read(shape, in, builder);
            } else {
                BinTools::Read(shape, in);
            }
        }
        if (shape.IsNull()) return OCC_RECEIVE_CORRUPT;
        *top = shape;
    } catch (const Standard_Failure&) {
        return OCC_RECEIVE_CORRUPT;
    } catch (const std::exception&) {
        return OCC_RECEIVE_CORRUPT;
    }
    parts->clear();
    if (kind == "assembly") {
        if (top->ShapeType() != TopAbs_COMPOUND) return OCC_RECEIVE_CORRUPT;
        for (TopoDS_Iterator it(*top); it.More(); it.Next()) parts->push_back(it.Value());
    } else {
        parts->push_back(*top);
    }
    if (static_cast<int64_t>(parts->size()) != nparts) return OCC_RECEIVE_CORRUPT;

    // The trailer may only name owners that exist.
    int32_t extent[4] = {static_cast<int32_t>(nparts), 0, 0, 0};
    for (int32_t k = 0; k < 3; ++k) {
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(*top, OCC_TRAILER_KINDS[k], map);
        extent[k + 1] = map.Extent();
    }
    if (!NextLine(data, size, &pos, &line) || !Field(line, "ATTRS", &v) || !ToInt(v, 0, OCC_MAX_ATTRS, &nattrs))
        return OCC_RECEIVE_CORRUPT;
    attrs->clear();
    for (int64_t n = 0; n < nattrs; ++n) {
        if (!NextLine(data, size, &pos, &line)) return OCC_RECEIVE_CORRUPT;
        // "name kind index value", separated by single blanks.
        const size_t b1 = line.find(' '), b2 = b1 == std::string::npos ? b1 : line.find(' ', b1 + 1),
                     b3 = b2 == std::string::npos ? b2 : line.find(' ', b2 + 1);
        if (b3 == std::string::npos) return OCC_RECEIVE_CORRUPT;
        int64_t k = -1, index = 0;
        if (!ToInt(line.substr(b1 + 1, b2 - b1 - 1), 0, 3, &k) ||
            !ToInt(line.substr(b2 + 1, b3 - b2 - 1), 1, INT32_MAX, &index))
            return OCC_RECEIVE_CORRUPT;
        const std::string value = line.substr(b3 + 1);
        PendingAttr p;
        p.attr = AttrByName(line.substr(0, b1));
        if (p.attr == OCC_ATTR_COUNT || index > extent[k]) return OCC_RECEIVE_CORRUPT;
        p.kind = static_cast<int32_t>(k);
        p.index = static_cast<int32_t>(index);
        if (Occ_AttrIsReal(p.attr)) {
            char* end = nullptr;
            p.value.r = std::strtod(value.c_str(), &end);
            if (value.empty() || end == nullptr || *end != '\0') return OCC_RECEIVE_CORRUPT;
        } else {
            int64_t i = 0;
            if (!ToInt(value, INT32_MIN, INT32_MAX, &i)) return OCC_RECEIVE_CORRUPT;
            p.value.i = static_cast<int32_t>(i);
        }
        attrs->push_back(p);
    }
    if (!NextLine(data, size, &pos, &line) || line != "END;") return OCC_RECEIVE_CORRUPT;
    return OCC_OK;
}

}  // namespace

void Occ_SetReadLimit(unsigned seconds) { s_readSeconds = seconds > 0 ? seconds : 1; }

int32_t Occ_WriteContainer(const int32_t* bodies, int32_t count, bool assembly, bool binary, std::string* out)
{
    out->clear();
    if (count < 0 || (count == 0 && !assembly) || (!assembly && count != 1)) return OCC_FAILED;
    std::vector<TopoDS_Shape> parts;
    for (int32_t i = 0; i < count; ++i) {
        if (Occ_Class(bodies[i]) != OCC_CLASS_BODY) return OCC_BAD_HANDLE;
        parts.push_back(Occ_Shape(bodies[i]));
    }
    try {
        TopoDS_Shape top = assembly ? TopoDS_Shape() : parts[0];
        if (assembly) {
            TopoDS_Compound c;
            BRep_Builder b;
            b.MakeCompound(c);
            for (const TopoDS_Shape& p : parts) b.Add(c, p);
            top = c;
        }
        std::ostringstream brep;
        if (binary) BinTools::Write(top, brep);
        else BRepTools::Write(top, brep, Standard_False, Standard_False, TopTools_FormatVersion_CURRENT);
        const std::string section = brep.str();
        *out = std::string(OCC_MAGIC) + "LAYOUT=" + std::to_string(OCC_CONTAINER_LAYOUT) +
               ";ENCODING=" + (binary ? "binary" : "text") + ";KIND=" + (assembly ? "assembly" : "body") +
               ";PARTS=" + std::to_string(count) + ";\nBREP=" + std::to_string(section.size()) +
               ";SUM=" + SumText(SectionSum(section.data(), section.size())) + ";\n" + section + "\n";
        AppendAttrs(top, parts, out);
        return OCC_OK;
    } catch (const Standard_Failure&) {
        return OCC_FAILED;
    } catch (const std::exception&) {
        return OCC_FAILED;
    }
}

bool Occ_IsContainerStart(const char* data, size_t size)
{
    const size_t mark = sizeof OCC_MAGIC - 1;
    return data != nullptr && std::memcmp(data, OCC_MAGIC, size < mark ? size : mark) == 0;
}

int32_t Occ_ReadContainer(const char* data, size_t size, std::vector<int32_t>* bodies, bool isolate)
{
    bodies->clear();
    if (!Occ_Running()) return OCC_NOT_STARTED;
    TopoDS_Shape top;
    std::vector<TopoDS_Shape> parts;
    std::vector<PendingAttr> attrs;
    const int32_t rc = Parse(data, size, isolate, &top, &parts, &attrs);
    if (rc != OCC_OK) return rc;
    if (parts.empty()) return OCC_OK;  // an empty assembly gives no bodies
    try {
        // Owners by kind and index, then the bodies; an assembly's instances are copied with their
        // placement so that each body stands alone.
        TopTools_IndexedMapOfShape maps[3];
        for (int32_t k = 0; k < 3; ++k) TopExp::MapShapes(top, OCC_TRAILER_KINDS[k], maps[k]);
        OccTables& t = Occ_Tables();
        const bool assembly = parts.size() > 1 || !parts[0].IsEqual(top);
        std::vector<TopoDS_Shape> placed = parts;
        std::vector<std::unique_ptr<BRepBuilderAPI_Copy>> copies;
        if (assembly) {
            for (size_t p = 0; p < parts.size(); ++p) {
                copies.push_back(std::make_unique<BRepBuilderAPI_Copy>(parts[p], Standard_True));
                placed[p] = copies.back()->Shape();
            }
        }
        for (const PendingAttr& a : attrs) {
            TopoDS_Shape owner = a.kind == 0 ? placed[a.index - 1] : maps[a.kind - 1](a.index);
            if (assembly && a.kind != 0) {
                // The image of the owner in every instance copy that holds it.
                for (size_t p = 0; p < parts.size(); ++p) {
                    const TopTools_ListOfShape& m = copies[p]->Modified(owner);
                    for (TopTools_ListOfShape::Iterator it(m); it.More(); it.Next()) {
                        if (t.attrs[a.attr].IsBound(it.Value())) t.attrs[a.attr].ChangeFind(it.Value()) = a.value;
                        else t.attrs[a.attr].Bind(it.Value(), a.value);
                    }
                }
                continue;
            }
            if (t.attrs[a.attr].IsBound(owner)) t.attrs[a.attr].ChangeFind(owner) = a.value;
            else t.attrs[a.attr].Bind(owner, a.value);
        }
        for (const TopoDS_Shape& s : placed) bodies->push_back(Occ_NewBody(s));
        return OCC_OK;
    } catch (const Standard_Failure&) {
        return OCC_RECEIVE_CORRUPT;
    }
}

bool Occ_ContainerToBrep(const char* data, size_t size, std::string* brep)
{
    TopoDS_Shape top;
    std::vector<TopoDS_Shape> parts;
    std::vector<PendingAttr> attrs;
    if (Parse(data, size, true, &top, &parts, &attrs) != OCC_OK) return false;
    try {
        std::ostringstream out;
        BRepTools::Write(top, out, Standard_False, Standard_False, TopTools_FormatVersion_CURRENT);
        *brep = out.str();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

int32_t Occ_BrepToContainer(const char* data, size_t size, std::string* container)
{
    if (data == nullptr || size == 0 || container == nullptr) return OCC_RECEIVE_CORRUPT;
    const std::string section(data, size);
    TopoDS_Shape shape;
    try {
        if (!TableCountsFit(section) || !ReadSection(section, true, &shape)) return OCC_RECEIVE_CORRUPT;
        while (!shape.IsNull() && shape.ShapeType() == TopAbs_COMPOUND && shape.NbChildren() == 1)
            shape = TopoDS_Iterator(shape).Value();
        if (shape.IsNull()) return OCC_RECEIVE_CORRUPT;
        const TopAbs_ShapeEnum kind = shape.ShapeType();
        if (kind == TopAbs_FACE) shape = Occ_SheetOfFace(TopoDS::Face(shape));
        else if (kind != TopAbs_SOLID && kind != TopAbs_SHELL) return OCC_RECEIVE_CORRUPT;
    } catch (const Standard_Failure&) {
        return OCC_RECEIVE_CORRUPT;
    }
    const int32_t body = Occ_NewBody(shape);
    if (body == 0) return OCC_FAILED;
    const int32_t rc = Occ_WriteContainer(&body, 1, false, false, container);
    Occ_Delete(body);
    return rc;
}
