// Face pressures the deck writers share (see the header).
#include "interfaces/deck/deck_pressures.h"

#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/shell.h"
#include "interfaces/interfaces_messages.h"
#include "loads/loads/load_rules.h"

void Deck_GatherFacePressures(int32_t loadSet, DeckFacePressures* out)
{
    out->clear();
    if (loadSet <= 0) return;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, loadSet) || l.kind != LOAD_PRESSURE) continue;
        ElementRecord e;
        if (!Db_Read(l.entity, &e)) continue;
        double value = l.value[0];
        if (l.option[0] != 0) {
            // One pressure per face: the corner values become their mean.
            Msg_Print(MSGF_ERROR, MSG_CORNER_PRESSURE, static_cast<long>(l.entity));
            value = Load_CornerPressureAverage(&l, &e);
        }
        const int32_t face = LoadRec_Face(l);
        if (face < 1 || face > 6 || !std::isfinite(value)) continue;
        (*out)[l.entity][face - 1] += value;
    }
}

double Deck_PlanarFacePressure(const std::array<double, 6>& v, int32_t elementId, int32_t face, int32_t lastFace)
{
    for (int32_t f = 1; f <= lastFace; ++f) {
        if (f == face || (face == 1 && f == 2) || std::fabs(v[f - 1]) <= 1e-15) continue;
        Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(f), Shell_EntityTypeName(DBT_ELEMENT),
                  static_cast<long>(elementId));
    }
    return face == 1 || face == 2 ? v[0] - v[1] : v[face - 1];
}
