// String numbers of the picture export's messages and file chooser texts (resources/pictures.rc).
#pragma once
#include <cstdint>

enum : int32_t {
    PIC_STR_SAVE_TITLE = 23900,
    PIC_STR_TYPES_DESKTOP = 23901,
    PIC_STR_TYPES_ANIMATION = 23902,
    PIC_STR_TYPES_ALL = 23903,
    PIC_MSG_NO_MEMORY = 23904,
    PIC_MSG_SAVE_FAILED = 23905,
    PIC_MSG_NOT_ANIMATING = 23906,
    PIC_MSG_ASK_COMPRESS = 23907,
    PIC_MSG_OVERWRITE = 23908,
    PIC_MSG_AVI_FORMAT = 23909,
    PIC_STR_REPLAY_TITLE = 23910,
    PIC_MSG_REPLAY_MEMORY = 23911,
    PIC_MSG_REPLAY_MISSING = 23912,
    PIC_STR_TYPES_REPLAY = 23913,
    PIC_DLG_COMPRESSION = 23950,
    PIC_IDC_FULL_FRAMES = 23951,
    PIC_IDC_MJPEG = 23952,
};

constexpr int32_t STR_CUTTING_PLANE_TITLE = 21202;  // " - Define Primary Cutting Plane"
