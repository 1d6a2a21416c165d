// VDA-FS polynomials become Bezier pieces (power basis to Bernstein, raised to a common degree)
// and the pieces one B-spline whose knots are the entity's own segment parameters, so that a
// curve on a surface keeps addressing the surface by the parameters the file gives.
#include "frontends/vdaconv/vda_build.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Solid.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <set>

#include "frontends/vdaconv/vda_binomial.h"
#include "frontends/xchg/fe_parts.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_internal.h"

namespace {

constexpr double VDA_SEW_TOLERANCE = 1e-4;

// Raises Bezier control values (n, each dim values) by one degree.
std::vector<double> Elevate(const std::vector<double>& p, int n, int dim)
{
    std::vector<double> q(static_cast<size_t>(n + 1) * dim);
    for (int i = 0; i <= n; ++i)
        for (int d = 0; d < dim; ++d) {
            const double a = static_cast<double>(i) / n;
            const double prev = i > 0 ? p[static_cast<size_t>(i - 1) * dim + d] : 0;
            const double cur = i < n ? p[static_cast<size_t>(i) * dim + d] : 0;
            q[static_cast<size_t>(i) * dim + d] = a * prev + (1 - a) * cur;
        }
    return q;
}

// Power-basis coefficients of a segment restricted to local [ua, ub] and mapped back to [0, 1].
std::vector<double> Restrict(const double* a, int n, double ua, double ub)
{
    std::vector<double> c(static_cast<size_t>(n), 0.0);
    const double h = ub - ua;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) c[j] += a[i] * Vda_Binomial(i, j) * std::pow(ua, i - j) * std::pow(h, j);
    return c;
}

// A piecewise polynomial as B-spline data: degree, poles (dim each), distinct knots and their
// multiplicities.
struct Spline {
    int degree = 1;
    int dim = 3;
    std::vector<double> poles, knots;
    std::vector<int32_t> mults;
    int Count() const { return static_cast<int>(poles.size()) / dim; }
    OccNurbsForm Form() const
    {
        OccNurbsForm f;
        f.degree[0] = degree;
        f.count[0] = Count();
        f.dim = dim;
        f.vertices = poles.data();
        f.knots[0] = static_cast<int32_t>(knots.size());
        f.knot[0] = knots.data();
        f.mult[0] = mults.data();
        return f;
    }
};

// The curve (or its part between s1 and s2, reversed when s2 < s1) as one spline.
bool CurveSpline(const VdaCurve& c, double s1, double s2, Spline* out)
{
    const bool reversed = s2 < s1;
    double lo = std::min(s1, s2), hi = std::max(s1, s2);
    lo = std::max(lo, c.pars.front());
    hi = std::min(hi, c.pars.back());
    if (!(hi > lo)) return false;
    int degree = 1;
    for (int32_t k : c.orders) degree = std::max(degree, k - 1);
    const int dim = c.dim;
    std::vector<std::vector<double>> pieces;
    std::vector<double> knots{lo};
    for (size_t i = 0; i < c.orders.size(); ++i) {
        const double a = c.pars[i], b = c.pars[i + 1];
        if (b <= lo || a >= hi) continue;
        const double ua = (std::max(a, lo) - a) / (b - a), ub = (std::min(b, hi) - a) / (b - a);
        const int n = c.orders[i];
        std::vector<double> bez(static_cast<size_t>(n) * dim);
        for (int d = 0; d < dim; ++d) {
            const std::vector<double> r = Restrict(&c.coef[i][static_cast<size_t>(d) * n], n, ua, ub);
            Vda_PowerToBezier(r.data(), n, 1, &bez[static_cast<size_t>(d) * n]);
        }
        // to interleaved points, then up to the common degree (a constant counts as degree 1)
        std::vector<double> pts(static_cast<size_t>(n) * dim);
        for (int k = 0; k < n; ++k)
            for (int d = 0; d < dim; ++d) pts[static_cast<size_t>(k) * dim + d] = bez[static_cast<size_t>(d) * n + k];
        int deg = n - 1;
        if (deg == 0) {
            pts.insert(pts.end(), pts.begin(), pts.end());
            deg = 1;
        }
        while (deg < degree) pts = Elevate(pts, ++deg, dim);
        pieces.push_back(std::move(pts));
        knots.push_back(std::min(b, hi));
    }
    if (pieces.empty()) return false;
    out->degree = degree;
    out->dim = dim;
    out->poles.clear();
    for (size_t p = 0; p < pieces.size(); ++p)
        out->poles.insert(out->poles.end(), pieces[p].begin() + (p == 0 ? 0 : dim), pieces[p].end());
    out->knots = knots;
    out->mults.assign(knots.size(), degree);
    out->mults.front() = out->mults.back() = degree + 1;
    if (reversed) {
        const int n = out->Count();
        for (int i = 0; i < n / 2; ++i)
            for (int d = 0; d < dim; ++d)
                std::swap(out->poles[static_cast<size_t>(i) * dim + d],
                          out->poles[static_cast<size_t>(n - 1 - i) * dim + d]);
        const double sum = knots.front() + knots.back();
        for (size_t i = 0; i < knots.size(); ++i) out->knots[i] = sum - knots[knots.size() - 1 - i];
    }
    return true;
}

// The surface as one B-spline surface form (v fastest) whose knots are its patch boundaries.
struct SurfaceSpline {
    int du = 1, dv = 1, nu = 0, nv = 0;
    std::vector<double> poles;
    std::vector<int32_t> mu, mv;
    std::vector<double> ku, kv;
    OccNurbsForm Form() const
    {
        OccNurbsForm f;
        f.degree[0] = du;
        f.degree[1] = dv;
        f.count[0] = nu;
        f.count[1] = nv;
        f.dim = 3;
        f.vertices = poles.data();
        f.knots[0] = static_cast<int32_t>(ku.size());
        f.knots[1] = static_cast<int32_t>(kv.size());
        f.knot[0] = ku.data();
        f.knot[1] = kv.data();
        f.mult[0] = mu.data();
        f.mult[1] = mv.data();
        return f;
    }
};

bool SurfSpline(const VdaSurf& s, SurfaceSpline* out)
{
    const int ps = s.PatchesS(), pt = s.PatchesT();
    int du = 1, dv = 1;
    for (size_t p = 0; p < s.ou.size(); ++p) {
        du = std::max(du, s.ou[p] - 1);
        dv = std::max(dv, s.ov[p] - 1);
    }
    out->du = du;
    out->dv = dv;
    out->nu = ps * du + 1;
    out->nv = pt * dv + 1;
    out->poles.assign(static_cast<size_t>(out->nu) * out->nv * 3, 0.0);
    for (int j = 0; j < pt; ++j)
        for (int i = 0; i < ps; ++i) {
            const size_t p = static_cast<size_t>(j) * ps + i;
            const int ou = s.ou[p], ov = s.ov[p];
            // Bernstein coefficients per coordinate: along s for each power of t, then along t.
            std::vector<double> grid(static_cast<size_t>(ou) * ov * 3);  // (k, l, d), k fastest
            for (int d = 0; d < 3; ++d) {
                const double* a = &s.coef[p][static_cast<size_t>(d) * ou * ov];
                std::vector<double> rows(static_cast<size_t>(ou) * ov);
                for (int l = 0; l < ov; ++l)
                    Vda_PowerToBezier(a + static_cast<size_t>(l) * ou, ou, 1, &rows[static_cast<size_t>(l) * ou]);
                for (int k = 0; k < ou; ++k)
                    Vda_PowerToBezier(&rows[k], ov, ou, &grid[static_cast<size_t>(d) * ou * ov + k]);
            }
            // Raise along s (for each l), then along t (for each k): points (k, l) as 3 values.
            std::vector<double> pts(static_cast<size_t>(ou) * ov * 3);
            for (int l = 0; l < ov; ++l)
                for (int k = 0; k < ou; ++k)
                    for (int d = 0; d < 3; ++d)
                        pts[(static_cast<size_t>(l) * ou + k) * 3 + d] =
                            grid[static_cast<size_t>(d) * ou * ov + static_cast<size_t>(l) * ou + k];
            int cu = ou, cv = ov;
            auto raiseU = [&](int target) {
                while (cu - 1 < target) {
                    std::vector<double> next(static_cast<size_t>(cu + 1) * cv * 3);
                    for (int l = 0; l < cv; ++l) {
                        std::vector<double> row(pts.begin() + static_cast<long>(l) * cu * 3,
                                                pts.begin() + static_cast<long>(l + 1) * cu * 3);
                        if (cu == 1) row.insert(row.end(), row.begin(), row.end());
                        const std::vector<double> up = cu == 1 ? row : Elevate(row, cu, 3);
                        std::copy(up.begin(), up.end(), next.begin() + static_cast<long>(l) * (cu + 1) * 3);
                    }
                    pts = std::move(next);
                    ++cu;
                }
            };
            auto raiseV = [&](int target) {
                while (cv - 1 < target) {
                    std::vector<double> next(static_cast<size_t>(cu) * (cv + 1) * 3);
                    for (int k = 0; k < cu; ++k) {
                        std::vector<double> col(static_cast<size_t>(cv) * 3);
                        for (int l = 0; l < cv; ++l)
                            for (int d = 0; d < 3; ++d)
                                col[static_cast<size_t>(l) * 3 + d] = pts[(static_cast<size_t>(l) * cu + k) * 3 + d];
                        if (cv == 1) col.insert(col.end(), col.begin(), col.end());
                        const std::vector<double> up = cv == 1 ? col : Elevate(col, cv, 3);
                        for (int l = 0; l <= cv; ++l)
                            for (int d = 0; d < 3; ++d)
                                next[(static_cast<size_t>(l) * cu + k) * 3 + d] = up[static_cast<size_t>(l) * 3 + d];
                    }
                    pts = std::move(next);
                    ++cv;
                }
            };
            raiseU(du);
            raiseV(dv);
            for (int l = 0; l <= dv; ++l)
                for (int k = 0; k <= du; ++k) {
                    const size_t gu = static_cast<size_t>(i) * du + k, gv = static_cast<size_t>(j) * dv + l;
                    for (int d = 0; d < 3; ++d)
                        out->poles[(gu * out->nv + gv) * 3 + d] = pts[(static_cast<size_t>(l) * cu + k) * 3 + d];
                }
        }
    out->ku = s.s;
    out->kv = s.t;
    out->mu.assign(s.s.size(), du);
    out->mu.front() = out->mu.back() = du + 1;
    out->mv.assign(s.t.size(), dv);
    out->mv.front() = out->mv.back() = dv + 1;
    return true;
}

TopoDS_Shape SheetOf(const VdaModel& m, int32_t surf, const VdaFace* face, bool* fellBack)
{
    SurfaceSpline ss;
    *fellBack = false;
    if (!SurfSpline(m.surfs[surf], &ss)) return TopoDS_Shape();
    std::vector<Spline> splines;
    std::vector<int32_t> loopOf;
    if (face != nullptr) {
        for (size_t l = 0; l < face->loops.size(); ++l)
            for (const VdaTrim& t : face->loops[l]) {
                Spline sp;
                if (!CurveSpline(m.cons[t.cons].uv, t.s1, t.s2, &sp)) return TopoDS_Shape();
                splines.push_back(std::move(sp));
                loopOf.push_back(static_cast<int32_t>(l));
            }
    }
    std::vector<OccNurbsForm> forms;
    for (const Spline& sp : splines) forms.push_back(sp.Form());
    int32_t body = 0;
    if (Occ_MakeTrimmedSheet(ss.Form(), forms.data(), loopOf.data(), static_cast<int32_t>(forms.size()), 1e-6, &body,
                             fellBack) != OCC_OK)
        return TopoDS_Shape();
    return Occ_Shape(body);
}

TopoDS_Shape WireOf(const VdaCurve& c)
{
    Spline sp;
    if (!CurveSpline(c, c.pars.front(), c.pars.back(), &sp)) return TopoDS_Shape();
    const int n = sp.Count();
    TColgp_Array1OfPnt poles(1, n);
    for (int i = 0; i < n; ++i)
        poles.SetValue(i + 1, gp_Pnt(sp.poles[3 * i], sp.poles[3 * i + 1], sp.poles[3 * i + 2]));
    TColStd_Array1OfReal k(1, static_cast<int>(sp.knots.size()));
    TColStd_Array1OfInteger mu(1, static_cast<int>(sp.knots.size()));
    for (size_t i = 0; i < sp.knots.size(); ++i) {
        k.SetValue(static_cast<int>(i) + 1, sp.knots[i]);
        mu.SetValue(static_cast<int>(i) + 1, sp.mults[i]);
    }
    Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, k, mu, sp.degree);
    BRepBuilderAPI_MakeEdge edge(curve);
    if (!edge.IsDone()) return TopoDS_Shape();
    return BRepBuilderAPI_MakeWire(edge.Edge()).Wire();
}

TopoDS_Shape Healed(const TopoDS_Shape& s)
{
    Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(s);
    fix->Perform();
    return fix->Shape();
}

}  // namespace

void Vda_PowerToBezier(const double* a, int n, int stride, double* b)
{
    const int p = n - 1;
    for (int j = 0; j <= p; ++j) {
        double v = 0;
        for (int i = 0; i <= j; ++i) v += Vda_Binomial(j, i) / Vda_Binomial(p, i) * a[static_cast<size_t>(i) * stride];
        b[static_cast<size_t>(j) * stride] = v;
    }
}

bool Vda_BuildBodies(const VdaModel& m, const VdaBuildOptions& o, std::vector<TopoDS_Shape>* bodies, int* failed,
                     const std::function<bool(int, int)>& progress)
{
    bodies->clear();
    *failed = 0;
    std::set<int32_t> curvesOnSurfaces, surfacesWithFaces, joined;
    for (const VdaCons& c : m.cons)
        if (c.curve >= 0) curvesOnSurfaces.insert(c.curve);
    for (const VdaFace& f : m.faces) surfacesWithFaces.insert(f.surf);
    if (o.solids)
        for (const VdaTopPair& t : m.tops) {
            joined.insert(t.face1);
            joined.insert(t.face2);
        }
    const int total = static_cast<int>(m.curves.size() + m.surfs.size() + m.faces.size());
    int done = 0;
    auto step = [&]() { return !progress || progress(++done, total); };

    for (size_t i = 0; i < m.curves.size(); ++i) {
        if (o.freeCurves && curvesOnSurfaces.count(static_cast<int32_t>(i)) == 0) {
            const TopoDS_Shape w = WireOf(m.curves[i]);
            if (w.IsNull()) ++*failed;
            else bodies->push_back(w);
        }
        if (!step()) return false;
    }
    for (size_t i = 0; i < m.surfs.size(); ++i) {
        if (o.freeSurfaces && surfacesWithFaces.count(static_cast<int32_t>(i)) == 0) {
            bool fellBack;
            const TopoDS_Shape s = SheetOf(m, static_cast<int32_t>(i), nullptr, &fellBack);
            if (s.IsNull()) ++*failed;
            else bodies->push_back(s);
        }
        if (!step()) return false;
    }
    BRepBuilderAPI_Sewing sew(VDA_SEW_TOLERANCE);
    int toSew = 0;
    for (size_t i = 0; i < m.faces.size(); ++i) {
        const bool inSolid = joined.count(static_cast<int32_t>(i)) != 0;
        if (inSolid || o.trimmedFaces) {
            bool fellBack;
            const TopoDS_Shape s = SheetOf(m, m.faces[i].surf, &m.faces[i], &fellBack);
            if (s.IsNull() || fellBack) {
                ++*failed;  // a face whose trim does not close is not passed off as its whole surface
            } else if (inSolid) {
                sew.Add(s);
                ++toSew;
            } else {
                bodies->push_back(s);
            }
        }
        if (!step()) return false;
    }
    if (toSew > 0) {
        sew.Perform();
        FeShapeClasses sewn;
        Fe_ClassifyShape(sew.SewedShape(), &sewn);
        for (const TopoDS_Shape& s : sewn.sheets) {
            if (s.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(s)) {
                BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(s));
                if (solid.IsDone()) {
                    ShapeFix_Solid fix(solid.Solid());
                    fix.Perform();
                    bodies->push_back(fix.Solid());
                    continue;
                }
            }
            if (o.trimmedFaces) bodies->push_back(s);
        }
    }
    if (o.heal)
        for (TopoDS_Shape& b : *bodies) b = Healed(b);
    return true;
}
