// A stand-in solid engine of analytic faces for the surface mesh driver: a planar square, a
// quarter cylinder, a whole cylinder closed across a seam, a sphere octant with a pole at its
// apex, and a cone. Face parameters are normalised to [0, 1]; edges are evaluated at their length
// fraction. Faces and edges are program records made by AnalyticEngine::Build*.
#pragma once
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

// Computes points, parameters, normals, tangents and edge lengths of simple faces from formulas
// and small differences, and offers them to the program through a SolidEngine table. The geometric
// callbacks look up their face or edge by handle in the single object that Get returns, and answer
// an unknown handle with false or a neutral value. Install comes first because it discards earlier
// faces and edges; AddFace and AddEdge follow, and the caller then fills the face's loop with the
// curve IDs. Callers pass v in [0, vScale], while Point, Params and the stored edges work with
// unscaled v.
struct AnalyticEngine {
    enum Shape { PLANE, QUARTER_CYLINDER, CYLINDER, SPHERE_OCTANT, CONE };
    static constexpr double PI = 3.14159265358979323846;
    struct Face {
        Shape shape;
        // r is the radius, or the side of the square for PLANE; h is the height of the cylinders
        // and the cone and plays no part in the other shapes.
        double r = 10, h = 20;
        std::vector<int32_t> loop;  // signed curve IDs and 0 after each loop
        double vScale = 1;          // a parameter scale: the face's v runs over [0, vScale]
    };
    // An edge: the face point at parameters from (u0, v0) to (u1, v1) (straight in parameters).
    struct Edge {
        // A face handle, not the ID of a surface record.
        int32_t face;
        double u0, v0, u1, v1;
    };
    std::map<int32_t, Face> faces;
    std::map<int32_t, Edge> edges;
    // Faces and edges draw their handles from this one counter, so a face handle never equals an
    // edge handle.
    int32_t next = 100;
    std::map<int32_t, int32_t> bodyOf;  // face handle -> owning solid ID (unset: none)
    int32_t scalesSet = 0, scalesRemoved = 0;
    bool offerScale = true;  // whether the engine takes parameter scales

    static AnalyticEngine& Get()
    {
        static AnalyticEngine a;
        return a;
    }

    // Nothing is clamped: parameters slightly outside [0, 1] continue the surface, which the
    // difference steps of Tangents need at a face border.
    static void Point(const Face& f, double u, double v, double p[3])
    {
        switch (f.shape) {
        case PLANE:
            p[0] = f.r * u;
            p[1] = f.r * v;
            p[2] = 0;
            return;
        case QUARTER_CYLINDER:
        case CYLINDER: {
            const double a = (f.shape == CYLINDER ? 2 * PI : PI / 2) * u;
            p[0] = f.r * std::cos(a);
            p[1] = f.r * std::sin(a);
            p[2] = f.h * v;
            return;
        }
        case SPHERE_OCTANT: {
            // At v = 1 the cosine of lat is zero up to rounding, so every u lands on the apex (0,
            // 0, r).
            const double lon = PI / 2 * u, lat = PI / 2 * v;
            p[0] = f.r * std::cos(lat) * std::cos(lon);
            p[1] = f.r * std::cos(lat) * std::sin(lon);
            p[2] = f.r * std::sin(lat);
            return;
        }
        case CONE: {
            // The radius shrinks from r at v = 0 to half of it at v = 1 (10 to 5 by default), so
            // the cone ends in an arc and has no pole.
            const double a = PI / 2 * u, rr = f.r * (1 - 0.5 * v);
            p[0] = rr * std::cos(a);
            p[1] = rr * std::sin(a);
            p[2] = f.h * v;
            return;
        }
        }
    }
    // Inverts Point for a point on the face. A point off the surface is not rejected: on the
    // cylinders its distance from the axis is simply ignored.
    static void Params(const Face& f, const double p[3], double* u, double* v)
    {
        switch (f.shape) {
        case PLANE:
            *u = p[0] / f.r;
            *v = p[1] / f.r;
            return;
        case QUARTER_CYLINDER:
        case CONE: {
            *u = std::atan2(p[1], p[0]) / (PI / 2);
            *v = p[2] / f.h;
            return;
        }
        case CYLINDER: {
            double a = std::atan2(p[1], p[0]);
            // atan2 returns -pi to pi; moving the negative half up lets u run once from 0 to 1.
            // The point (0, -10) has the angle -pi/2, which becomes 3 pi/2 and u = 0.75.
            if (a < 0) a += 2 * PI;
            *u = a / (2 * PI);
            // A seam point whose y is a rounding error below zero would come out just under 1; the
            // seam is reported as u = 0 instead, and Adjust moves it to 1 where a neighbour needs
            // that.
            if (*u > 1 - 1e-12) *u = 0;
            *v = p[2] / f.h;
            return;
        }
        case SPHERE_OCTANT: {
            // At the apex the longitude has no meaning, so within 1e-9 of the radius from the axis
            // u is fixed at 0 instead of following rounding noise.
            const double rho = std::hypot(p[0], p[1]);
            *v = std::atan2(p[2], rho) / (PI / 2);
            *u = rho < 1e-9 * f.r ? 0 : std::atan2(p[1], p[0]) / (PI / 2);
            return;
        }
        }
    }

    static bool UvToXyz(int32_t face, double u, double v, double out[3])
    {
        auto it = Get().faces.find(face);
        if (it == Get().faces.end()) return false;
        // With a scale of 4, v = 2 is the middle of the face; XyzToUv multiplies by the same
        // scale, so the two stay inverse.
        Point(it->second, u, v / it->second.vScale, out);
        return true;
    }
    static bool XyzToUv(int32_t face, const double p[3], double* u, double* v)
    {
        auto it = Get().faces.find(face);
        if (it == Get().faces.end()) return false;
        Params(it->second, p, u, v);
        *v *= it->second.vScale;
        return true;
    }
    static bool SetScale(int32_t face, double scale)
    {
        auto it = Get().faces.find(face);
        // Written as !(scale > 0) the test also refuses NaN. A refused call changes neither the
        // scale nor the counter.
        if (it == Get().faces.end() || !Get().offerScale || !(scale > 0)) return false;
        it->second.vScale = scale;
        Get().scalesSet++;
        return true;
    }
    static bool RemoveScale(int32_t face)
    {
        auto it = Get().faces.find(face);
        if (it == Get().faces.end()) return false;
        it->second.vScale = 1;
        // Counts each call for a known face, even one whose scale was already 1.
        Get().scalesRemoved++;
        return true;
    }
    static bool Normal(int32_t face, double u, double v, double n[3])
    {
        double du[3], dv[3];
        if (!Tangents(face, u, v, du, dv)) return false;
        // du x dv points to +Z on the plane, in agreement with IsPlanar, and away from the axis or
        // centre on the curved faces. A v scale changes only the length of dv, which the division
        // below removes.
        n[0] = du[1] * dv[2] - du[2] * dv[1];
        n[1] = du[2] * dv[0] - du[0] * dv[2];
        n[2] = du[0] * dv[1] - du[1] * dv[0];
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (l <= 0) return false;
        for (int i = 0; i < 3; i++) n[i] /= l;
        return true;
    }
    static bool Tangents(int32_t face, double u, double v, double du[3], double dv[3])
    {
        double a[3], b[3], c[3];
        const double e = 1e-6;
        // u steps forward and v backward, so at the apex of the octant (v = 1) the sample stays on
        // the octant's side of the pole. The results are per unit of the caller's parameters: on
        // the plane of side 10 with a v scale of 2, dv has length 5.
        if (!UvToXyz(face, u, v, a) || !UvToXyz(face, u + e, v, b) || !UvToXyz(face, u, v - e, c)) return false;
        for (int i = 0; i < 3; i++) {
            du[i] = (b[i] - a[i]) / e;
            dv[i] = (a[i] - c[i]) / e;
        }
        return true;
    }
    static bool IsPlanar(int32_t face, double n[3])
    {
        auto it = Get().faces.find(face);
        if (it == Get().faces.end() || it->second.shape != PLANE) return false;
        n[0] = n[1] = 0;
        n[2] = 1;
        return true;
    }
    static bool IsClosed(int32_t face, uint8_t* uc, uint8_t* vc, double* up, double* vp)
    {
        auto it = Get().faces.find(face);
        if (it == Get().faces.end()) return false;
        *uc = it->second.shape == CYLINDER ? 1 : 0;
        *vc = 0;
        *up = 1;
        *vp = 0;
        return true;
    }
    static bool HasPole(int32_t face, double* pole, uint8_t* inU)
    {
        auto it = Get().faces.find(face);
        if (it == Get().faces.end() || it->second.shape != SPHERE_OCTANT) return false;
        *pole = it->second.vScale;  // v at the apex
        *inU = 0;
        return true;
    }
    // Shifts u by one period when it lies more than half a period from the reference up, so that
    // neighbours across the seam stay close: with up = 0.9, u = 0.05 becomes 1.05. The result may
    // leave [0, 1], which Point accepts because the angle is periodic.
    static void Adjust(int32_t face, double up, double, double* u, double*, int32_t* changed)
    {
        *changed = 0;
        auto it = Get().faces.find(face);
        if (it == Get().faces.end() || it->second.shape != CYLINDER) return;
        if (*u - up > 0.5) {
            *u -= 1;
            *changed = 1;
        } else if (up - *u > 0.5) {
            *u += 1;
            *changed = 1;
        }
    }
    static bool EvalEdge(int32_t edge, double t, double out[3])
    {
        auto it = Get().edges.find(edge);
        if (it == Get().edges.end()) return false;
        const Edge& e = it->second;
        auto f = Get().faces.find(e.face);
        if (f == Get().faces.end()) return false;
        // Point is called directly, not through UvToXyz, so a scale set on the face does not move
        // its edges.
        Point(f->second, e.u0 + t * (e.u1 - e.u0), e.v0 + t * (e.v1 - e.v0), out);
        return true;
    }
    // Adds up 256 chords, so a curved edge comes out slightly short: a quarter circle of radius 10
    // gives just under 15.708. An unknown edge has length 0.
    static double EdgeLength(int32_t edge)
    {
        double len = 0, a[3], b[3];
        if (!EvalEdge(edge, 0, a)) return 0;
        for (int k = 1; k <= 256; k++) {
            EvalEdge(edge, k / 256.0, b);
            len += std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                             (b[2] - a[2]) * (b[2] - a[2]));
            for (int i = 0; i < 3; i++) a[i] = b[i];
        }
        return len;
    }
    static bool EdgeTangent(int32_t edge, double t, double d[3])
    {
        double a[3], b[3];
        // Near the end the step is taken backward, so t = 1 samples 0.9999 and 1 and never leaves
        // the edge. The result is a plain difference, not a unit vector: a straight edge of length
        // 20 gives a length of 0.002.
        const double t0 = t > 0.999 ? t - 1e-4 : t, t1 = t0 + 1e-4;
        if (!EvalEdge(edge, t0, a) || !EvalEdge(edge, t1, b)) return false;
        for (int i = 0; i < 3; i++) d[i] = b[i] - a[i];
        return true;
    }
    // Both ends give the direction of increasing t, so the tangent at the end points out of the
    // edge.
    static bool EndTangent(int32_t edge, uint8_t atStart, double d[3]) { return EdgeTangent(edge, atStart ? 0 : 1, d); }
    // Copies the loop as stored, signs and closing zeros included; count covers the zeros, and
    // loops is the number of them. The list belongs to the caller, who releases it with Free.
    static bool Ordered(int32_t face, int32_t* loops, int32_t* count, int32_t** list)
    {
        auto it = Get().faces.find(face);
        if (it == Get().faces.end()) return false;
        const std::vector<int32_t>& l = it->second.loop;
        *list = static_cast<int32_t*>(std::malloc(l.size() * sizeof(int32_t)));
        *loops = 0;
        for (size_t k = 0; k < l.size(); k++) {
            (*list)[k] = l[k];
            if (l[k] == 0) ++*loops;
        }
        *count = static_cast<int32_t>(l.size());
        return true;
    }
    static void Free(void* p) { std::free(p); }
    // The curves of a face's loops (the edge list of the face).
    static bool CurveList(int32_t face, int32_t* count, int32_t** list)
    {
        const auto it = Get().faces.find(face);
        if (it == Get().faces.end()) return false;
        std::vector<int32_t> ids;
        // Signs and loop ends are dropped but duplicates stay: the loop {5, 6, -5, 0} gives 5, 6,
        // 5.
        for (int32_t id : it->second.loop)
            if (id != 0) ids.push_back(std::abs(id));
        *list = static_cast<int32_t*>(std::malloc((ids.size() + 1) * sizeof(int32_t)));
        if (*list == nullptr) return false;
        std::copy(ids.begin(), ids.end(), *list);
        *count = static_cast<int32_t>(ids.size());
        return true;
    }
    static int32_t BodyUsing(int32_t face)
    {
        const auto it = Get().bodyOf.find(face);
        return it == Get().bodyOf.end() ? -1 : it->second;
    }

    // Built once on the first call and shared afterwards. Plain and rational evaluation use the
    // same function, as these faces have a single parametrisation.
    static const SolidEngine* Table()
    {
        static SolidEngine e = [] {
            SolidEngine t{};
            t.free = Free;
            t.getBodyUsing = BodyUsing;
            t.getCurveList = CurveList;
            t.uvToXYZ = UvToXyz;
            t.rationalUVtoXYZ = UvToXyz;
            t.xyzToUV = XyzToUv;
            t.evalFaceNormal = Normal;
            t.evalFaceTangents = Tangents;
            t.faceIsPlanar = IsPlanar;
            t.faceIsClosed = IsClosed;
            t.faceHasPole = HasPole;
            t.adjustClosedParam = Adjust;
            t.evalCurve = EvalEdge;
            t.evalCurveTangent = EdgeTangent;
            t.evalCurveEndTangent = EndTangent;
            t.lengthCurve = EdgeLength;
            t.getOrderedFaceCurveList = Ordered;
            t.faceSetReparam = SetScale;
            t.faceDeleteReparam = RemoveScale;
            return t;
        }();
        return &e;
    }
    static void Install()
    {
        // Replacing the whole object also restarts the handles at 100 and clears the scale
        // counters, so tests do not see each other's state.
        Get() = AnalyticEngine();
        Kernel_ResetEngines();
        Kernel_RegisterEngine(0, Table());
        Kernel_Select(1);  // a path that forgets to select the face's engine finds none
    }

    // A solid-edge curve record of the face from (u0, v0) to (u1, v1) with a mesh count.
    static int32_t AddEdge(int32_t face, double u0, double v0, double u1, double v1, int32_t divisions)
    {
        // The handle identifies the edge to the callbacks, while the returned record ID is what
        // belongs in the face's loop, negative for a reversed curve.
        const int32_t handle = Get().next++;
        Get().edges[handle] = {face, u0, v0, u1, v1};
        CurveRecord c{};
        c.kind = CURVE_SOLID_EDGE;
        c.edgeHandle = handle;
        c.meshDivisions = divisions;
        c.meshBias = 1.0f;
        int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
        Db_Write(id, &c);
        return id;
    }
    // A face record; the loop is filled by the caller through Get().faces[handle].loop.
    static int32_t AddFace(Shape shape, int32_t* handle, uint8_t approach = 0)
    {
        *handle = Get().next++;
        Get().faces[*handle] = Face{shape, 10, 20, {}};
        SurfaceRecord s{};
        s.kind = SURF_SOLID_FACE;
        s.faceHandle = *handle;
        // Must match the slot under which Install registers the table.
        s.engineIndex = 0;
        s.meshApproach = approach;
        int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
        Db_Write(id, &s);
        return id;
    }
};
