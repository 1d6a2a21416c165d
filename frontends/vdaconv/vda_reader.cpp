// VDA-FS text into plain entities. Lines are cut at column 72 (73 to 80 hold a sequence field),
// "$$" lines are comments, a line "NAME = COMMAND / values" opens a statement that further lines
// continue, and HEADER's count of lines is taken as free text. Every count is checked against the
// values that are there before anything is sized by it.
#include "frontends/vdaconv/vda_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr size_t VDA_LINE_COLUMNS = 72;

struct Value {
    bool isName = false;
    double number = 0;
    std::string name;
};

struct Statement {
    std::string name, command;
    std::vector<Value> values;
};

std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

// "NAME =" at the start of a line opens a statement.
bool OpensStatement(const std::string& line, std::string* name, std::string* rest)
{
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t a = i;
    if (i >= line.size() || !std::isalpha(static_cast<unsigned char>(line[i]))) return false;
    while (i < line.size() && IsNameChar(line[i])) ++i;
    const size_t b = i;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size() || line[i] != '=') return false;
    *name = Upper(line.substr(a, b - a));
    *rest = line.substr(i + 1);
    return true;
}

bool ParseValues(const std::string& text, std::vector<Value>* out)
{
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && text[j] != ',' && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        std::string tok = text.substr(i, j - i);
        i = j;
        Value v;
        if (std::isalpha(static_cast<unsigned char>(tok[0]))) {
            for (char ch : tok)
                if (!IsNameChar(ch)) return false;
            v.isName = true;
            v.name = Upper(tok);
        } else {
            for (char& ch : tok)
                if (ch == 'D' || ch == 'd') ch = 'E';
            char* end = nullptr;
            v.number = std::strtod(tok.c_str(), &end);
            if (end == tok.c_str() || *end != '\0' || !std::isfinite(v.number)) return false;
        }
        out->push_back(std::move(v));
    }
    return true;
}

// Reads values of a statement in order; every read checks what is left.
class Cursor {
public:
    explicit Cursor(const std::vector<Value>& v) : values_(v) {}
    size_t Left() const { return values_.size() - at_; }
    bool Number(double* x)
    {
        if (at_ >= values_.size() || values_[at_].isName) return false;
        *x = values_[at_++].number;
        return true;
    }
    bool Count(int32_t lo, int32_t hi, int32_t* n)
    {
        double x;
        if (!Number(&x) || x != std::floor(x) || x < lo || x > hi) return false;
        *n = static_cast<int32_t>(x);
        return true;
    }
    bool Name(std::string* s)
    {
        if (at_ >= values_.size() || !values_[at_].isName) return false;
        *s = values_[at_++].name;
        return true;
    }
    bool NextIsName() const { return at_ < values_.size() && values_[at_].isName; }
    bool Numbers(size_t n, std::vector<double>* out)
    {
        if (n > Left()) return false;
        out->resize(n);
        for (size_t i = 0; i < n; ++i)
            if (!Number(&(*out)[i])) return false;
        return true;
    }

private:
    const std::vector<Value>& values_;
    size_t at_ = 0;
};

bool Increasing(const std::vector<double>& p)
{
    for (size_t i = 1; i < p.size(); ++i)
        if (!(p[i] > p[i - 1])) return false;
    return true;
}

// n segments: n+1 parameters, then per segment its order and dim blocks of coefficients.
bool ReadSegments(Cursor* c, int32_t dim, VdaCurve* out)
{
    int32_t n;
    out->dim = dim;
    if (!c->Count(1, VDA_MAX_SEGMENTS, &n) || !c->Numbers(static_cast<size_t>(n) + 1, &out->pars) ||
        !Increasing(out->pars))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        int32_t k;
        std::vector<double> coef;
        if (!c->Count(1, VDA_MAX_ORDER, &k) || !c->Numbers(static_cast<size_t>(k) * dim, &coef)) return false;
        out->orders.push_back(k);
        out->coef.push_back(std::move(coef));
    }
    return true;
}

bool ReadSurf(Cursor* c, VdaSurf* out)
{
    int32_t ns, nt;
    if (!c->Count(1, VDA_MAX_SEGMENTS, &ns) || !c->Count(1, VDA_MAX_SEGMENTS, &nt)) return false;
    // each patch needs at least its two orders and three coefficients
    if (static_cast<size_t>(ns) * static_cast<size_t>(nt) * 5 > c->Left()) return false;
    if (!c->Numbers(static_cast<size_t>(ns) + 1, &out->s) || !c->Numbers(static_cast<size_t>(nt) + 1, &out->t) ||
        !Increasing(out->s) || !Increasing(out->t))
        return false;
    for (int32_t p = 0; p < ns * nt; ++p) {
        int32_t ou, ov;
        std::vector<double> coef;
        if (!c->Count(1, VDA_MAX_ORDER, &ou) || !c->Count(1, VDA_MAX_ORDER, &ov) ||
            !c->Numbers(static_cast<size_t>(ou) * ov * 3, &coef))
            return false;
        out->ou.push_back(ou);
        out->ov.push_back(ov);
        out->coef.push_back(std::move(coef));
    }
    return true;
}

template <typename Map> int32_t Find(const Map& names, const std::string& n)
{
    const auto it = names.find(n);
    return it == names.end() ? -1 : it->second;
}

struct Names {
    std::map<std::string, int32_t> curves, surfs, cons, faces;
};

int Decode(const Statement& st, VdaModel* m, Names* names)
{
    Cursor c(st.values);
    const std::string& cmd = st.command;
    if (cmd == "POINT") {
        std::vector<double> xyz;
        if (!c.Numbers(3, &xyz)) return VDA_ERR_ENTITY;
        ++m->points;
    } else if (cmd == "PSET" || cmd == "MDI") {
        int32_t n;
        std::vector<double> v;
        const size_t per = cmd == "PSET" ? 3 : 6;
        if (!c.Count(1, 1 << 24, &n) || !c.Numbers(per * static_cast<size_t>(n), &v)) return VDA_ERR_ENTITY;
        ++m->points;
    } else if (cmd == "CURVE") {
        VdaCurve curve;
        if (!ReadSegments(&c, 3, &curve)) return VDA_ERR_ENTITY;
        (*names).curves[st.name] = static_cast<int32_t>(m->curves.size());
        m->curves.push_back(std::move(curve));
        m->curveNames.push_back(st.name);
    } else if (cmd == "SURF") {
        VdaSurf surf;
        if (!ReadSurf(&c, &surf)) return VDA_ERR_ENTITY;
        names->surfs[st.name] = static_cast<int32_t>(m->surfs.size());
        m->surfs.push_back(std::move(surf));
        m->surfNames.push_back(st.name);
    } else if (cmd == "CONS") {
        VdaCons cons;
        std::string surf, curve;
        if (!c.Name(&surf)) return VDA_ERR_ENTITY;
        if (c.NextIsName()) c.Name(&curve);
        cons.surf = Find(names->surfs, surf);
        cons.curve = curve.empty() ? -1 : Find(names->curves, curve);
        if (cons.surf < 0 || (!curve.empty() && cons.curve < 0)) return VDA_ERR_REFERENCE;
        if (!c.Number(&cons.s1) || !c.Number(&cons.s2) || !ReadSegments(&c, 2, &cons.uv)) return VDA_ERR_ENTITY;
        names->cons[st.name] = static_cast<int32_t>(m->cons.size());
        m->cons.push_back(std::move(cons));
        m->consNames.push_back(st.name);
    } else if (cmd == "FACE") {
        VdaFace face;
        std::string surf;
        int32_t loops;
        if (!c.Name(&surf)) return VDA_ERR_ENTITY;
        face.surf = Find(names->surfs, surf);
        if (face.surf < 0) return VDA_ERR_REFERENCE;
        if (!c.Count(1, VDA_MAX_LOOPS, &loops)) return VDA_ERR_ENTITY;
        for (int32_t l = 0; l < loops; ++l) {
            int32_t n;
            if (!c.Count(1, VDA_MAX_SEGMENTS, &n) || static_cast<size_t>(n) * 3 > c.Left()) return VDA_ERR_ENTITY;
            std::vector<VdaTrim> loop;
            for (int32_t k = 0; k < n; ++k) {
                std::string cn;
                VdaTrim t;
                if (!c.Name(&cn)) return VDA_ERR_ENTITY;
                t.cons = Find(names->cons, cn);
                if (t.cons < 0 || m->cons[t.cons].surf != face.surf) return VDA_ERR_REFERENCE;
                if (!c.Number(&t.s1) || !c.Number(&t.s2)) return VDA_ERR_ENTITY;
                loop.push_back(t);
            }
            face.loops.push_back(std::move(loop));
        }
        names->faces[st.name] = static_cast<int32_t>(m->faces.size());
        m->faces.push_back(std::move(face));
        m->faceNames.push_back(st.name);
    } else if (cmd == "TOP") {
        int32_t n;
        if (!c.Count(1, 1 << 24, &n) || static_cast<size_t>(n) * 5 > c.Left()) return VDA_ERR_ENTITY;
        for (int32_t k = 0; k < n; ++k) {
            std::string f1, c1, f2, c2;
            double cont;
            if (!c.Name(&f1) || !c.Name(&c1) || !c.Name(&f2) || !c.Name(&c2) || !c.Number(&cont)) return VDA_ERR_ENTITY;
            VdaTopPair pair{Find(names->faces, f1), Find(names->faces, f2)};
            if (pair.face1 < 0 || pair.face2 < 0 || Find(names->cons, c1) < 0 || Find(names->cons, c2) < 0)
                return VDA_ERR_REFERENCE;
            m->tops.push_back(pair);
        }
    } else {
        ++m->skipped;  // GROUP, SET, BEGINSET, ENDSET and kinds we do not convert
        return VDA_OK;
    }
    return c.Left() == 0 ? VDA_OK : VDA_ERR_ENTITY;
}

}  // namespace

int Vda_Parse(const char* data, size_t size, VdaModel* out, std::string* where)
{
    *out = VdaModel();
    where->clear();
    if (size > VDA_MAX_FILE) return VDA_ERR_LIMIT;
    Names names;
    std::vector<std::string> lines;
    for (size_t at = 0; at < size;) {
        const char* nl = static_cast<const char*>(std::memchr(data + at, '\n', size - at));
        const size_t end = nl != nullptr ? static_cast<size_t>(nl - data) : size;
        std::string line(data + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) return VDA_ERR_SYNTAX;
        lines.push_back(std::move(line));
    }
    bool sawStatement = false;
    Statement st;
    std::string text;
    bool open = false;
    auto finish = [&]() -> int {
        if (!open) return VDA_OK;
        open = false;
        const size_t slash = text.find('/');
        st.command = Upper(Trim(text.substr(0, slash)));
        st.values.clear();
        if (st.command.empty()) return VDA_ERR_SYNTAX;
        for (char ch : st.command)
            if (!IsNameChar(ch)) return VDA_ERR_SYNTAX;
        if (slash != std::string::npos && !ParseValues(text.substr(slash + 1), &st.values)) return VDA_ERR_SYNTAX;
        return Decode(st, out, &names);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i].size() > VDA_LINE_COLUMNS ? lines[i].substr(0, VDA_LINE_COLUMNS) : lines[i];
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.compare(0, 2, "$$") == 0) continue;
        std::string name, rest;
        if (!OpensStatement(line, &name, &rest)) {
            if (!open) {
                *where = "line " + std::to_string(i + 1);
                return VDA_ERR_SYNTAX;
            }
            text += ' ';
            text += line;
            continue;
        }
        if (const int r = finish(); r != VDA_OK) {
            *where = st.name;
            return r;
        }
        st.name = name;
        const std::string command = Upper(Trim(rest.substr(0, rest.find('/'))));
        sawStatement = true;
        if (command == "HEADER") {
            std::vector<Value> v;
            const size_t slash = rest.find('/');
            if (slash == std::string::npos || !ParseValues(rest.substr(slash + 1), &v) || v.size() != 1 ||
                v[0].isName || v[0].number < 0 || v[0].number != std::floor(v[0].number) ||
                v[0].number > static_cast<double>(lines.size() - i - 1)) {
                *where = name;
                return VDA_ERR_SYNTAX;
            }
            const size_t n = static_cast<size_t>(v[0].number);
            for (size_t k = 1; k <= n; ++k) out->header.push_back(lines[i + k].substr(0, VDA_LINE_COLUMNS));
            i += n;
            continue;
        }
        if (command == "VDAEND" || command == "END") break;
        text = rest;
        open = true;
    }
    if (const int r = finish(); r != VDA_OK) {
        *where = st.name;
        return r;
    }
    if (!sawStatement) return VDA_ERR_SYNTAX;
    return VDA_OK;
}

int Vda_ReadFile(const char* path, VdaModel* out, std::string* where)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        *where = path;
        return VDA_ERR_OPEN;
    }
    std::string data;
    char buf[65536];
    size_t n;
    while (data.size() <= VDA_MAX_FILE && (n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return VDA_ERR_OPEN;
    return Vda_Parse(data.data(), data.size(), out, where);
}

void Vda_EvalCurve(const VdaCurve& c, double s, double* out)
{
    const size_t n = c.orders.size();
    size_t seg = 0;
    while (seg + 1 < n && s > c.pars[seg + 1]) ++seg;
    const double u = std::clamp((s - c.pars[seg]) / (c.pars[seg + 1] - c.pars[seg]), 0.0, 1.0);
    const int32_t k = c.orders[seg];
    for (int32_t d = 0; d < c.dim; ++d) {
        double v = 0;
        for (int32_t j = k - 1; j >= 0; --j) v = v * u + c.coef[seg][static_cast<size_t>(d) * k + j];
        out[d] = v;
    }
}
