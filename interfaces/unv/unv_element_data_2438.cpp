// The older element-data dataset of the universal file (2438), read only: line-element offsets,
// releases, orientation and bend radius, planar material directions and rigid-element freedoms,
// through the same pieces as the element-data dataset 748.
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/util/fields.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_messages.h"

namespace {

// Two lines of three 15-column reals into six values.
bool UnvE38_Six(double* v)
{
    for (int32_t part = 0; part < 2; ++part) {
        if (!Unv_ReadDataLine(15)) return false;
        for (int32_t k = 0; k < 3; ++k) v[3 * part + k] = Unv_FieldReal(k, 0.0);
    }
    return true;
}

// Reads count lines and nothing from them; false when the dataset ends first.
bool UnvE38_Pass(int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        if (!Unv_ReadDataLine(10)) return false;
    return true;
}

}  // namespace

void Unv_ReadElementData2438()
{
    UnvReadContext* c = Unv_Context();
    bool solidReported = false;
    while (c->goOn && Unv_ReadDataLine(10)) {
        const int32_t id = Unv_FieldInt(0, 0);
        if (id < 1) break;
        const int32_t code = Unv_FieldInt(1, 0);
        ElementRecord e{};
        if (code >= 11 && code <= 32) {
            if (!Unv_ReadDataLine(10)) return;
            UnvLineData d{};
            d.flags = Unv_FieldInt(0, 0);
            d.mode = Unv_FieldInt(1, 0);
            d.offsetCode = Unv_FieldInt(2, 0);
            double offsets[6] = {};
            if ((d.flags & 1) != 0 && !UnvE38_Six(offsets)) return;
            for (int32_t k = 0; k < 6; ++k) d.offset[k / 3][k % 3] = offsets[k];
            if ((d.flags & 2) != 0 && !UnvE38_Six(d.releaseA)) return;
            if ((d.flags & 4) != 0 && !UnvE38_Six(d.releaseB)) return;
            if (d.flags & 8) {
                if (!Unv_ReadDataLine(15)) return;
                d.angle = Unv_FieldReal(0, 0.0);
                d.radius = Unv_FieldReal(1, 0.0);
            }
            if ((d.flags & 16) != 0 && !UnvE38_Pass(1)) return;
            if (!Unv_ApplyLineData(id, d)) return;
        } else if (code >= 40 && code <= 99) {
            if (!UnvE38_Pass(1) || !Unv_ReadDataLine(13)) return;
            const double v[3] = {Unv_FieldReal(0, 0.0), Unv_FieldReal(1, 0.0), Unv_FieldReal(2, 0.0)};
            if (!UnvE38_Pass(2)) return;
            if (Db_Read(id, &e) && Unv_PlanarAngleFromVector(&e, v)) c->goOn = Db_Write(id, &e) ? 1 : 0;
        } else if (code >= 100 && code <= 120) {
            if (!UnvE38_Pass(4)) return;
            if (!solidReported) Msg_Print(MSGF_ERROR, MSG_UNV_SOLID_ORIENTATION);
            solidReported = true;
        } else if (code == 122 || code == 181) {
            const int32_t read = Unv_ReadRigidRecord(id, code, true);
            if (read < 0) return;
            if (read == 0) break;
        } else {
            Msg_Print(MSGF_ERROR, MSG_UNV_UNSUPPORTED_ELEMENT_DATA);
            break;
        }
    }
    if (!Unv_IsTail(c->line)) Unv_SkipDataset();
}
