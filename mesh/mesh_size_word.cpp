// Packing and unpacking of the mesh size word, and the element count for an element size.
#include "mesh/mesh_size_word.h"

#include <cmath>

#include "core/msg/message_output.h"
#include "core/records/curve_record.h"

namespace {
constexpr int32_t MSG_COUNT_CLAMPED = 10480;
}

// Bits outside these four masks are dropped, and the count is not clamped: a stored 0 comes out as
// 0, which Mesh_CombineOptionBits would turn into 1.
void Mesh_SplitOptionBits(int32_t word, int32_t* count, int32_t* spacing, int32_t* symmetric, int32_t* geometric)
{
    *count = word & CURVE_MESH_COUNT_MASK;
    *spacing = word & CURVE_MESH_BY_LENGTH;
    *symmetric = word & CURVE_MESH_CENTER;
    *geometric = word & CURVE_MESH_GEOMETRIC;
}

bool Mesh_ClampCount(int64_t count, int32_t* out)
{
    if (count >= 1 && count <= MESHSIZE_MAX_COUNT) {
        *out = static_cast<int32_t>(count);
        return true;
    }
    *out = count < 1 ? 1 : MESHSIZE_MAX_COUNT;
    Msg_Print(MSGF_WARNING, MSG_COUNT_CLAMPED, static_cast<long>(count), static_cast<long>(*out));
    return false;
}

bool Mesh_CombineOptionBits(int32_t count, int32_t spacing, int32_t symmetric, int32_t geometric, int32_t* word)
{
    int32_t n;
    // n is set even when the count is out of range, so the word stays usable on a false return:
    // 70000 packs as 65535 and cannot spill into the flags.
    const bool inRange = Mesh_ClampCount(count, &n);
    *word = n | (spacing & CURVE_MESH_BY_LENGTH) | (symmetric & CURVE_MESH_CENTER) | (geometric & CURVE_MESH_GEOMETRIC);
    return inRange;
}

int32_t Mesh_CountForElementSize(int32_t curveKind, double length, double arcDegrees, double h,
                                 const MeshSizeMinimums& minimums)
{
    const double raw = std::round(length / h);  // halves away from zero
    int32_t count;
    // Written as a negated test so that a NaN quotient also gives 1, as does a curve shorter than
    // half of h.
    if (!(raw >= 1.0)) count = 1;
    else if (raw > MESHSIZE_MAX_COUNT) Mesh_ClampCount(MESHSIZE_MAX_COUNT + 1, &count);
    else count = static_cast<int32_t>(raw);
    double minimum;
    switch (curveKind) {
    case CURVE_LINE: minimum = minimums.lines; break;
    // With a closed minimum of 8, a 90 degree arc needs 2 elements; a 20 degree arc rounds to 0,
    // leaving the count of at least 1 from above.
    case CURVE_ARC: minimum = std::round(minimums.closed * arcDegrees / 360.0); break;
    case CURVE_CIRCLE: minimum = minimums.closed; break;
    default: minimum = minimums.other; break;
    }
    // Capped without a message, so raising the count below cannot exceed the 16-bit range.
    if (minimum > MESHSIZE_MAX_COUNT) minimum = MESHSIZE_MAX_COUNT;
    if (count < minimum) count = static_cast<int32_t>(minimum);
    return count;
}
