// The volume listing: kind, colour, faces with their orientation flags, layer and mesh property.
#include "editing/lists/lst_volumes.h"

#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/records/surface_record.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_messages.h"
#include "geometry/vol_definition.h"

namespace {

constexpr int32_t IDD_VOLUME_OPTIONS = 218;
constexpr int32_t MSG_VOLUME_HEADING = 21078, MSG_LINE_1 = 21079, MSG_LINE_2 = 21080;

void VolumeKey(int32_t id, int32_t key, LstKey* out)
{
    VolumeRecord r;
    if (!Db_Read(id, &r, 1)) return;
    switch (key) {
    case SORT_COLOR: *out = {true, false, r.color, 0.0}; break;
    case SORT_LAYER: *out = {true, false, r.layer, 0.0}; break;
    case SORT_TYPE: *out = {true, false, r.kind, 0.0}; break;
    case SORT_MIN_ID: {
        int32_t least = 0;
        for (int32_t s : r.surface)
            if (s != 0 && (least == 0 || s < least)) least = s;
        *out = {true, false, least, 0.0};
        break;
    }
    case SORT_X:
    case SORT_Y:
    case SORT_Z: {
        // The middle of the volume; one that cannot be evaluated keeps zero keys.
        VolumeDefinition d{};
        double p[3] = {0.0, 0.0, 0.0};
        if (Vol_LoadDefinition(&r, &d)) {
            Vol_EvalPoint(&d, 0.5, 0.5, 0.5, p);
            Vol_FreeDefinition(&d);
            *out = {true, true, 0, Lst_CoordinateKey(p[0], p[1], p[2], Lst_SortOptions().listCsys, key)};
        }
        break;
    }
    default: break;
    }
}

struct VolumeFace {
    char id[16];
    char flag[3];
};

VolumeFace FaceOf(const VolumeRecord& r, int32_t i)
{
    VolumeFace f{};
    if (r.surface[i] == 0) {
        f.flag[0] = f.flag[1] = f.flag[2] = ' ';
        return f;
    }
    std::snprintf(f.id, sizeof f.id, "%ld", static_cast<long>(r.surface[i]));
    for (int32_t k = 0; k < 3; ++k) f.flag[k] = r.faceOrient[i][k] != 0 ? 'R' : '-';
    return f;
}

}  // namespace

void Lst_VolumeHeading(int32_t, int32_t)
{
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", "");
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_VOLUME_HEADING);
    char line[79];
    std::memset(line, '_', 78);
    line[78] = '\0';
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s", line);
}

void Lst_VolumeBlock(int32_t set, int32_t volumeId)
{
    VolumeRecord r;
    if (!Db_Read(volumeId, &r, set)) return;
    static const char* const kKinds[] = {"Brick", "Wedge", "Pyramid", "Tetra"};
    const char* kind = r.kind >= 0 && r.kind <= 3 ? kKinds[r.kind] : "Unknown";
    VolumeFace f[6];
    for (int32_t i = 0; i < 6; ++i) f[i] = FaceOf(r, i);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_LINE_1, static_cast<long>(volumeId), kind, static_cast<unsigned>(r.color), f[0].id,
                f[0].flag[0], f[0].flag[1], f[0].flag[2], f[1].id, f[1].flag[0], f[1].flag[1], f[1].flag[2], f[2].id,
                f[2].flag[0], f[2].flag[1], f[2].flag[2], static_cast<long>(r.layer));
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_LINE_2, f[3].id, f[3].flag[0], f[3].flag[1], f[3].flag[2], f[4].id, f[4].flag[0],
                f[4].flag[1], f[4].flag[2], f[5].id, f[5].flag[0], f[5].flag[1], f[5].flag[2]);
    SolidVolumeEntry e;
    int32_t key = volumeId;
    if (Db_Read(key, &e, set) && e.meshProperty != 0)
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_PROPERTY_LINE, static_cast<long>(e.meshProperty));
}

void Lst_ListVolumes()
{
    if (!Lst_BuildSortList(DBT_VOLUME, VolumeKey)) return;
    if (!List_Begin(Lst_VolumeHeading, 3, 0, 0)) return;
    Lst_WalkSorted([](int32_t id, int32_t) { Lst_VolumeBlock(1, id); }, 0);
    List_End();
}
