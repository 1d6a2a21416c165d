// Delivery of pattern instances through the current engine.
#include "solids/solid_cmd_pattern.h"

#include <cstring>

#include "engines/common/solid_engine.h"
#include "core/workplane_state.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"

namespace {

// Hands out the instances of a pattern one call at a time, each placed on a workplane grid or
// around a centre. The first call records the original body, fixes the total and converts spacing
// and centre to body units; the counter in the record then carries the progress. Copies are taken
// from the original, which must stay unmoved until it is delivered last. A caller that cannot use
// an instance calls Kernel_AbandonPattern.
typedef bool (*TranslateFn)(int32_t, const double*);
typedef bool (*RotateFn)(int32_t, const double*, const double*, double);

bool PlaceInstance(const BodyPattern& p, int32_t body, int32_t k)
{
    const WorkplaneState* wp = Pick_Workplane();
    if (p.kind == PATTERN_RECTANGULAR) {
        // Fills the grid row by row: with countX 3, instance 4 goes to column 1, row 1.
        const int32_t i = k % p.countX, j = k / p.countX;
        if (i == 0 && j == 0) return true;
        double v[3];
        for (int a = 0; a < 3; ++a) v[a] = i * p.spacingX * wp->x_axis[a] + j * p.spacingY * wp->y_axis[a];
        auto move = KernelEntry<TranslateFn>(SOLID_ORD_TRANSLATE_BODY);
        return move != nullptr && move(body, v);
    }
    if (p.kind == PATTERN_RADIAL) {
        const double angle = k * Kernel_PatternStep(&p);
        if (angle == 0.0) return true;
        double centre[3];
        // Only the workplane origin still needs dividing by the scale; centreX and centreY were
        // converted at the first delivery.
        for (int a = 0; a < 3; ++a)
            centre[a] = wp->origin[a] / p.scale + p.centreX * wp->x_axis[a] + p.centreY * wp->y_axis[a];
        auto turn = KernelEntry<RotateFn>(SOLID_ORD_ROTATE_BODY);
        return turn != nullptr && turn(body, centre, wp->normal, angle);
    }
    return true;
}

}  // namespace

void Kernel_InitPattern(BodyPattern* p)
{
    std::memset(p, 0, sizeof *p);
    p->kind = PATTERN_NONE;
    p->countX = p->countY = 2;
    p->spacingX = p->spacingY = 1.0;
    p->radialCount = 4;
    p->totalAngle = 360.0;
    p->scale = 1.0;
}

double Kernel_PatternStep(const BodyPattern* p)
{
    // A full circle is divided by the count, so 4 over 360 step 90 and the last does not land on
    // the first. A partial arc has both ends occupied: 4 over 90 step 30.
    if (p->radialCount <= 1 || p->totalAngle == 360.0) return p->totalAngle / (p->radialCount > 0 ? p->radialCount : 1);
    return p->totalAngle / (p->radialCount - 1);
}

bool Kernel_NextPatternBody(BodyPattern* p, int32_t* body)
{
    if (p->original == 0) {
        p->original = *body;
        auto scaleOf = KernelEntry<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
        const double s = scaleOf != nullptr ? scaleOf(*body, SOLID_SCALE_BODY) : 1.0;
        p->scale = s > 0.0 ? s : 1.0;
        switch (p->kind) {
        case PATTERN_RECTANGULAR: p->total = p->countX * p->countY; break;
        case PATTERN_RADIAL: p->total = p->radialCount; break;
        default: p->total = 1; break;
        }
        if (p->total < 1) p->total = 1;
        // Done once per record, since the values are overwritten: spacing 10 at body scale 2
        // becomes 5.
        p->spacingX /= p->scale;
        p->spacingY /= p->scale;
        p->centreX /= p->scale;
        p->centreY /= p->scale;
    }
    if (p->counter >= p->total) return false;
    const int32_t k = p->counter++;
    // Of 4 instances, 0 to 2 are copies and 3 is the original, moved only when no more copies are
    // needed.
    if (k == p->total - 1) {
        *body = p->original;
    } else {
        auto copy = KernelEntry<SolidCopyEntityFn>(SOLID_ORD_COPY_ENTITY);
        int32_t made = 0;
        if (copy == nullptr || !copy(&p->original, &made, 1) || made == 0) return false;
        *body = made;
    }
    if (!PlaceInstance(*p, *body, k)) {
        Kernel_AbandonPattern(p, *body);
        return false;
    }
    return true;
}

void Kernel_AbandonPattern(const BodyPattern* p, int32_t failed)
{
    auto del = KernelEntry<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY);
    if (del == nullptr) return;
    // A counter below the total means that the original is still waiting. If the last instance
    // fails, it is the original itself and is deleted once, by the second test below.
    const bool originalOwed = p->original != 0 && p->counter < p->total;
    if (failed != 0 && failed != p->original) del(failed);
    if (originalOwed || (failed != 0 && failed == p->original)) del(p->original);
}
