// The VDA-FS writer. Surfaces and curves become B-splines (rational ones approximated by
// polynomial ones), are cut into Bezier pieces at their knots and written in the power basis on
// each piece's [0, 1], with the knots as the global parameters, so that the curves on a surface
// keep the surface's own parameters.
#include "frontends/vdaconv/vda_writer.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2dConvert_ApproxCurve.hxx>
#include <Geom2dConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <GeomConvert_BSplineSurfaceToBezierSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColGeom2d_Array1OfBezierCurve.hxx>
#include <TColGeom_Array2OfBezierSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <cstdio>
#include <map>

#include "frontends/vdaconv/vda_binomial.h"
#include "frontends/vdaconv/vda_reader.h"

namespace {

// Turns each face of the given bodies into VDA-FS statements. Vda_WriteBodies converts a body to
// NURBS, then takes a polynomial surface from Polynomial and the boundary curves from
// Polynomial2d; SurfValues and ConsValues flatten these into value strings with the help of
// BezierToPower, and Writer breaks the strings into numbered cards. A face's statements are held
// back until its whole boundary has converted, so a face that fails leaves nothing in the text.
// The face and curve counters run on over all bodies, which keeps the names unique.
constexpr double VDA_APPROX_TOLERANCE = 1e-8;

// Power-basis coefficients of Bernstein values b (n of them, stride apart).
void BezierToPower(const double* b, int n, int stride, double* a)
{
    const int p = n - 1;
    for (int i = 0; i <= p; ++i) {
        // Coefficient i is C(p, i) times the i-th forward difference of b. For b = 0, 1, 0 the
        // sums are 0, 1, -2 and the factors 1, 2, 1, which gives 0, 2, -2, that is 2t - 2t^2.
        double v = 0;
        for (int j = 0; j <= i; ++j)
            v += ((i - j) % 2 ? -1.0 : 1.0) * Vda_Binomial(i, j) * b[static_cast<size_t>(j) * stride];
        // Later rounds read b from index 0 again, so a and b must not overlap.
        a[static_cast<size_t>(i) * stride] = v * Vda_Binomial(p, i);
    }
}

class Writer {
public:
    // A value that would pass column 72 moves to a new card whole, with its comma, so no number is
    // split. A command without values, such as VDAEND, gets no slash.
    void Statement(const std::string& name, const char* command, const std::vector<std::string>& values)
    {
        char head[32];
        std::snprintf(head, sizeof head, "%-8s= %s%s", name.c_str(), command, values.empty() ? "" : " / ");
        std::string line = head;
        for (size_t i = 0; i < values.size(); ++i) {
            const std::string piece = values[i] + (i + 1 < values.size() ? "," : "");
            if (line.size() + piece.size() > 72) {
                Card(line);
                line = "          ";
            }
            line += piece;
        }
        Card(line);
    }
    std::string text;

    // Brings the line to 72 columns and adds an eight-digit sequence number, 80 columns in all.
    // The numbers start at 00000001 and run through the whole text.
    void Card(std::string line)
    {
        line.resize(72, ' ');
        char seq[16];
        std::snprintf(seq, sizeof seq, "%08d\n", ++seq_);
        text += line + seq;
    }

private:
    int seq_ = 0;
};

// 17 significant digits bring a double back exactly. Whole numbers come out plain (3 gives "3"),
// so counts and orders go through here too.
std::string Num(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// Null means that the face cannot be written. An approximation keeps the u and v of the original,
// so the curves on the surface still fit it.
Handle(Geom_BSplineSurface) Polynomial(const Handle(Geom_Surface) & s)
{
    Handle(Geom_BSplineSurface) b = GeomConvert::SurfaceToBSplineSurface(s);
    if (b.IsNull()) return b;
    if (b->IsURational() || b->IsVRational()) {
        GeomConvert_ApproxSurface approx(b, VDA_APPROX_TOLERANCE, GeomAbs_C1, GeomAbs_C1, 9, 9, 200, 0);
        if (!approx.HasResult()) return nullptr;
        b = approx.Surface();
    }
    // The limit counts coefficients, one more than the degree: degree 21 gives 22 and passes,
    // degree 22 is refused.
    if (b->UDegree() >= VDA_MAX_ORDER || b->VDegree() >= VDA_MAX_ORDER) return nullptr;
    return b;
}

// Trimming to [f, l] first makes the result's knots start and end with the edge's own range, which
// the CONS and FACE values are then read from.
Handle(Geom2d_BSplineCurve) Polynomial2d(const Handle(Geom2d_Curve) & c, double f, double l)
{
    Handle(Geom2d_BSplineCurve) b = Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(c, f, l));
    if (b.IsNull()) return b;
    if (b->IsRational()) {
        Geom2dConvert_ApproxCurve approx(b, VDA_APPROX_TOLERANCE, GeomAbs_C1, 200, 9);
        if (!approx.HasResult()) return nullptr;
        b = approx.Curve();
    }
    if (b->Degree() >= VDA_MAX_ORDER) return nullptr;
    return b;
}

// Gives the patch counts, the u knots, the v knots, then for each patch its two orders and its x,
// y and z blocks; a bicubic patch takes 2 + 3 * 16 = 50 values. The surface must not be rational,
// as weights are not looked at.
std::vector<std::string> SurfValues(const Handle(Geom_BSplineSurface) & b)
{
    GeomConvert_BSplineSurfaceToBezierSurface conv(b);
    const int nu = conv.NbUPatches(), nv = conv.NbVPatches();
    TColGeom_Array2OfBezierSurface patches(1, nu, 1, nv);
    conv.Patches(patches);
    TColStd_Array1OfReal uk(1, nu + 1), vk(1, nv + 1);
    conv.UKnots(uk);
    conv.VKnots(vk);
    std::vector<std::string> v{Num(nu), Num(nv)};
    for (int i = 1; i <= nu + 1; ++i) v.push_back(Num(uk(i)));
    for (int j = 1; j <= nv + 1; ++j) v.push_back(Num(vk(j)));
    for (int j = 1; j <= nv; ++j)
        for (int i = 1; i <= nu; ++i) {
            const Handle(Geom_BezierSurface)& p = patches(i, j);
            const int ou = p->NbUPoles(), ov = p->NbVPoles();
            v.push_back(Num(ou));
            v.push_back(Num(ov));
            for (int d = 0; d < 3; ++d) {
                std::vector<double> grid(static_cast<size_t>(ou) * ov), a(grid.size());
                for (int l = 0; l < ov; ++l)
                    for (int k = 0; k < ou; ++k)
                        grid[static_cast<size_t>(l) * ou + k] = p->Pole(k + 1, l + 1).Coord(d + 1);
                // Two one-dimensional passes: rows along u go from grid to a, then columns along
                // v, ou values apart, go from a back to grid. The finished coefficients are
                // therefore in grid.
                for (int l = 0; l < ov; ++l)
                    BezierToPower(&grid[static_cast<size_t>(l) * ou], ou, 1, &a[static_cast<size_t>(l) * ou]);
                for (int k = 0; k < ou; ++k) BezierToPower(&a[k], ov, ou, &grid[k]);
                for (double x : grid) v.push_back(Num(x));
            }
        }
    return v;
}

// Gives the surface name, the first and last knot, the arc count, the knots, then for each arc its
// order, u block and v block. Two cubic arcs make 4 + 3 + 2 * 9 = 25 values.
std::vector<std::string> ConsValues(const std::string& surf, const Handle(Geom2d_BSplineCurve) & c)
{
    Geom2dConvert_BSplineCurveToBezierCurve conv(c);
    const int n = conv.NbArcs();
    TColGeom2d_Array1OfBezierCurve arcs(1, n);
    conv.Arcs(arcs);
    TColStd_Array1OfReal k(1, n + 1);
    conv.Knots(k);
    std::vector<std::string> v{surf, Num(k(1)), Num(k(n + 1)), Num(n)};
    for (int i = 1; i <= n + 1; ++i) v.push_back(Num(k(i)));
    for (int i = 1; i <= n; ++i) {
        const int order = arcs(i)->NbPoles();
        v.push_back(Num(order));
        for (int d = 0; d < 2; ++d) {
            std::vector<double> b(static_cast<size_t>(order)), a(b.size());
            for (int j = 0; j < order; ++j) b[j] = arcs(i)->Pole(j + 1).Coord(d + 1);
            BezierToPower(b.data(), order, 1, a.data());
            for (double x : a) v.push_back(Num(x));
        }
    }
    return v;
}

}  // namespace

bool Vda_WriteBodies(const std::vector<TopoDS_Shape>& bodies, std::string* out, int* skipped)
{
    Writer w;
    w.Card("HEADER  = HEADER / 1");
    w.Card("TARKO VDA-FS 2.0");  // the header's one line of free text
    *skipped = 0;
    int faces = 0, consCount = 0;
    std::vector<std::string> top;
    for (const TopoDS_Shape& body : bodies) {
        TopoDS_Shape shape = body;
        try {
            // If this fails the body is used as it came, and faces that then cannot be converted
            // are skipped one by one below.
            BRepBuilderAPI_NurbsConvert nurbs(body);
            if (nurbs.IsDone()) shape = nurbs.Shape();
        } catch (const Standard_Failure&) {}
        // The map ignores orientation, so two faces that run along an edge in opposite directions
        // meet under one index in edgeUses. Indices restart with each body, so both maps are made
        // anew.
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        std::map<int, std::vector<std::pair<std::string, std::string>>> edgeUses;  // edge -> (face, cons)
        for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
            const TopoDS_Face face = TopoDS::Face(e.Current());
            try {
                Handle(Geom_BSplineSurface) surf = Polynomial(BRep_Tool::Surface(face));
                if (surf.IsNull()) {
                    ++*skipped;
                    continue;
                }
                const std::string fname = "F" + std::to_string(faces + 1), sname = "S" + std::to_string(faces + 1);
                std::vector<std::string> faceValues{sname};
                std::vector<std::pair<std::vector<std::string>, std::string>> consStatements;
                std::vector<std::string> loops;
                int nloops = 0;
                bool ok = true;
                const TopoDS_Wire outer = BRepTools::OuterWire(face);
                std::vector<TopoDS_Wire> wires{outer};
                for (TopExp_Explorer we(face, TopAbs_WIRE); we.More(); we.Next())
                    if (!we.Current().IsSame(outer)) wires.push_back(TopoDS::Wire(we.Current()));
                std::vector<std::pair<int, std::string>> uses;
                for (const TopoDS_Wire& wire : wires) {
                    std::vector<std::string> loop;
                    for (BRepTools_WireExplorer x(wire, face); x.More(); x.Next()) {
                        const TopoDS_Edge& edge = x.Current();
                        // An edge shrunk to a point, as at a sphere's pole, has no curve in space
                        // and gets no CONS.
                        if (BRep_Tool::Degenerated(edge)) continue;
                        double f, l;
                        Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(edge, face, f, l);
                        Handle(Geom2d_BSplineCurve) c = pc.IsNull() ? nullptr : Polynomial2d(pc, f, l);
                        // A loop without one of its curves would not close, so the whole face is
                        // given up.
                        if (c.IsNull()) {
                            ok = false;
                            break;
                        }
                        // consCount moves on only when a face is written, so the waiting curves
                        // are added: with 4 written and 2 waiting, the next is C7.
                        const std::string cname = "C" + std::to_string(consCount + consStatements.size() + 1);
                        consStatements.push_back({ConsValues(sname, c), cname});
                        const double a = c->FirstParameter(), b = c->LastParameter();
                        const bool reversed = edge.Orientation() == TopAbs_REVERSED;
                        // A reversed edge swaps its ends, so the range 0 to 5 is written as 5, 0
                        // and follows the direction of the loop.
                        loop.insert(loop.end(), {cname, Num(reversed ? b : a), Num(reversed ? a : b)});
                        uses.push_back({edges.FindIndex(edge), cname});
                    }
                    if (!ok) break;
                    if (loop.empty()) continue;
                    loops.push_back(Num(static_cast<double>(loop.size() / 3)));
                    loops.insert(loops.end(), loop.begin(), loop.end());
                    ++nloops;
                }
                if (!ok || nloops == 0) {
                    ++*skipped;
                    continue;
                }
                // Surface, curves, face: the order matters, because the reader accepts only names
                // of earlier entities.
                w.Statement(sname, "SURF", SurfValues(surf));
                for (const auto& [values, cname] : consStatements) w.Statement(cname, "CONS", values);
                consCount += static_cast<int>(consStatements.size());
                faceValues.push_back(Num(nloops));
                faceValues.insert(faceValues.end(), loops.begin(), loops.end());
                w.Statement(fname, "FACE", faceValues);
                // Recorded only once the face is written, so that TOP cannot name a skipped one.
                for (const auto& [edge, cname] : uses) edgeUses[edge].push_back({fname, cname});
                ++faces;
            } catch (const Standard_Failure&) {
                ++*skipped;
            }
        }
        // A seam, as on a cylinder, is used twice by the same face and joins nothing, hence the
        // test on the names. Edges with one use or more than two are left out as well.
        for (const auto& [edge, list] : edgeUses)
            if (list.size() == 2 && list[0].first != list[1].first)
                top.insert(top.end(), {list[0].first, list[0].second, list[1].first, list[1].second, "0"});
    }
    if (!top.empty()) {
        // Five values make one join: a closed box with 12 shared edges gives the count 12 and 60
        // values.
        std::vector<std::string> v{Num(static_cast<double>(top.size() / 5))};
        v.insert(v.end(), top.begin(), top.end());
        w.Statement("T1", "TOP", v);
    }
    w.Statement("END", "VDAEND", {});
    *out = w.text;
    return faces > 0;
}
