// Loading volume definitions and evaluating points inside them.
#include "geometry/vol_definition.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"

namespace {

constexpr double ON_FACE = 1e-8;

// Cube slot of each record face by kind (-1: none).
constexpr int8_t SLOT_OF_FACE[4][6] = {
    {0, 1, 2, 3, 4, 5},    // brick
    {0, 1, 2, 3, 5, -1},   // wedge: the back face collapses onto the edge u = 1, v = 1
    {0, 2, 3, 4, 5, -1},   // pyramid: the top collapses to the apex
    {0, 2, 3, 5, -1, -1},  // tetra: both
};

// Face slot j at spanning parameters (p, q) through its orientation.
void F(const VolumeDefinition* d, int j, double p, double q, double out[3])
{
    double s, t;
    Vol_FaceParams(d->orient[j], p, q, &s, &t);
    if (d->surface[j] == nullptr) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    Surf_EvalDefinition(d->surface[j], true, s, t, out);
}

bool Near(double a, double b) { return std::fabs(a - b) <= ON_FACE; }

}  // namespace

void Vol_FaceParams(const uint8_t orient[3], double p, double q, double* s, double* t)
{
    if (orient[2] == 0) {
        *s = orient[0] ? 1 - p : p;
        *t = orient[1] ? 1 - q : q;
    } else {
        *s = orient[1] ? 1 - q : q;
        *t = orient[0] ? 1 - p : p;
    }
}

void Vol_FreeDefinition(VolumeDefinition* definition)
{
    for (SurfaceDefinition*& s : definition->surface) Surf_FreeDefinition(&s);
}

bool Vol_LoadDefinition(const VolumeRecord* record, VolumeDefinition* definition)
{
    if (record->kind < VOL_BRICK || record->kind > VOL_TETRA) {
        Vol_FreeDefinition(definition);
        return false;
    }
    definition->kind = record->kind;
    for (int f = 0; f < 6; f++) {
        const int slot = SLOT_OF_FACE[record->kind][f];
        if (record->surface[f] == 0 || slot < 0) continue;
        std::memcpy(definition->orient[slot], record->faceOrient[f], 3);
        SurfaceRecord s;
        int32_t key = record->surface[f];
        // Volume faces are program surfaces: a solid face or a boundary cannot span the cube.
        if (!Db_Read(key, &s) || s.kind < SURF_BILINEAR || s.kind > SURF_BEZIER ||
            !Surf_LoadDefinition(nullptr, record->surface[f], &s, &definition->surface[slot], false, false, false)) {
            Vol_FreeDefinition(definition);
            return false;
        }
    }
    // Every slot the kind evaluates must be loaded.
    static const uint8_t USED[4] = {0x3F, 0x2F, 0x3D, 0x2D};
    for (int j = 0; j < 6; j++)
        if ((USED[record->kind] & (1 << j)) && definition->surface[j] == nullptr) {
            Vol_FreeDefinition(definition);
            return false;
        }
    return true;
}

void Vol_EvalPoint(const VolumeDefinition* d, double u, double v, double w, double out[3])
{
    const bool collapsedBack = d->kind == VOL_WEDGE || d->kind == VOL_TETRA;
    const bool apexTop = d->kind == VOL_PYRAMID || d->kind == VOL_TETRA;
    if (Near(u, 0)) return F(d, 5, v, w, out);
    if (Near(u, 1)) return F(d, 3, v, w, out);
    if (Near(v, 0)) return F(d, 2, u, w, out);
    if (Near(v, 1)) return collapsedBack ? F(d, 3, 1, w, out) : F(d, 4, u, w, out);
    if (Near(w, 0)) return F(d, 0, u, v, out);
    if (Near(w, 1)) return apexTop ? F(d, 2, 0, 1, out) : F(d, 1, u, v, out);

    double apex[3] = {0, 0, 0};
    if (apexTop) F(d, 2, 0, 1, apex);
    const auto top = [&](double p, double q, double o[3]) {
        if (apexTop) std::memcpy(o, apex, sizeof apex);
        else F(d, 1, p, q, o);
    };
    double C000[3], C100[3], C110[3], C010[3], C001[3], C101[3], C111[3], C011[3];
    F(d, 0, 0, 0, C000);
    F(d, 0, 1, 0, C100);
    F(d, 0, 1, 1, C110);
    F(d, 0, 0, 1, C010);
    top(0, 0, C001);
    top(1, 0, C101);
    top(1, 1, C111);
    top(0, 1, C011);
    double Eu00[3], E1v0[3], Eu10[3], E0v0[3], Eu01[3], E1v1[3], Eu11[3], E0v1[3], E00w[3], E10w[3], E11w[3], E01w[3];
    F(d, 0, u, 0, Eu00);
    F(d, 0, 1, v, E1v0);
    F(d, 0, u, 1, Eu10);
    F(d, 0, 0, v, E0v0);
    top(u, 0, Eu01);
    top(1, v, E1v1);
    top(u, 1, Eu11);
    top(0, v, E0v1);
    F(d, 5, 0, w, E00w);
    F(d, 3, 0, w, E10w);
    F(d, 3, 1, w, E11w);
    F(d, 5, 1, w, E01w);
    double Fb[3], Ft[3], Ff[3], Fk[3], Fl[3], Fr[3];
    F(d, 0, u, v, Fb);
    top(u, v, Ft);
    F(d, 2, u, w, Ff);
    if (collapsedBack) std::memcpy(Fk, E11w, sizeof Fk);
    else F(d, 4, u, w, Fk);
    F(d, 5, v, w, Fl);
    F(d, 3, v, w, Fr);
    const double U = 1 - u, V = 1 - v, W = 1 - w;
    for (int i = 0; i < 3; i++) {
        const double faces = W * Fb[i] + w * Ft[i] + V * Ff[i] + v * Fk[i] + U * Fl[i] + u * Fr[i];
        const double edges = W * V * Eu00[i] + W * v * Eu10[i] + W * u * E1v0[i] + W * U * E0v0[i] + w * V * Eu01[i] +
                             w * v * Eu11[i] + w * u * E1v1[i] + w * U * E0v1[i] + V * U * E00w[i] + V * u * E10w[i] +
                             v * u * E11w[i] + v * U * E01w[i];
        const double corners = U * V * W * C000[i] + u * V * W * C100[i] + u * v * W * C110[i] + U * v * W * C010[i] +
                               U * V * w * C001[i] + u * V * w * C101[i] + u * v * w * C111[i] + U * v * w * C011[i];
        out[i] = faces - edges + corners;
    }
}
