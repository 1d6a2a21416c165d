// Groups (DBT_GROUP, 24, main set): stored selections defined by rules, a layer limit and clipping.
// The rules are range lists (DBT_GROUP_RULE, 25) and the evaluated members bit sets
// (DBT_GROUP_LIST, 26), each in a set that the group record names.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

#include "core/lists/id_list_records.h"

constexpr int32_t GROUP_RULES = 90;
constexpr int32_t GROUP_CATEGORIES = 23;

enum : uint8_t { GRP_EVAL_PENDING = 1, GRP_EVAL_ALWAYS = 2 };

struct GroupRecord {
    static constexpr int32_t DB_TYPE = DBT_GROUP;
    int32_t ruleSet[GROUP_RULES];       // 0: set of the rule's range records, 0 = unused
    int32_t reserved360[2];             // 360
    int32_t listSet[GROUP_CATEGORIES];  // 368: set of the category's member bit set, 0 = none
    int32_t reserved460[3];             // 460
    int32_t layerMin;                   // 472
    int32_t layerMax;                   // 476
    uint8_t layerMode;                  // 480
    uint8_t pad481[7];                  // 481
    double clipMin;                     // 488
    double clipMax;                     // 496
    int32_t clipCsys;                   // 504
    int16_t clipMode;                   // 508
    int16_t clipAxis;                   // 510
    int16_t coordClipOn;                // 512
    int16_t planeClipKind;              // 514
    uint8_t planeClipOutside;           // 516
    uint8_t planeSide[6];               // 517
    uint8_t planeOn[6];                 // 523
    uint8_t pad529[7];                  // 529
    double planePoint[6][3];            // 536
    double planeNormal[6][3];           // 680
    uint8_t evalFlags;                  // 824: GRP_EVAL_*
    char title[26];                     // 825
    uint8_t noRenumber;                 // 851
    uint8_t pad852[4];                  // 852
};

static_assert(sizeof(GroupRecord) == 856);
static_assert(offsetof(GroupRecord, ruleSet) == 0);
static_assert(offsetof(GroupRecord, reserved360) == 360);
static_assert(offsetof(GroupRecord, listSet) == 368);
static_assert(offsetof(GroupRecord, reserved460) == 460);
static_assert(offsetof(GroupRecord, layerMin) == 472);
static_assert(offsetof(GroupRecord, layerMax) == 476);
static_assert(offsetof(GroupRecord, layerMode) == 480);
static_assert(offsetof(GroupRecord, pad481) == 481);
static_assert(offsetof(GroupRecord, clipMin) == 488);
static_assert(offsetof(GroupRecord, clipMax) == 496);
static_assert(offsetof(GroupRecord, clipCsys) == 504);
static_assert(offsetof(GroupRecord, clipMode) == 508);
static_assert(offsetof(GroupRecord, clipAxis) == 510);
static_assert(offsetof(GroupRecord, coordClipOn) == 512);
static_assert(offsetof(GroupRecord, planeClipKind) == 514);
static_assert(offsetof(GroupRecord, planeClipOutside) == 516);
static_assert(offsetof(GroupRecord, planeSide) == 517);
static_assert(offsetof(GroupRecord, planeOn) == 523);
static_assert(offsetof(GroupRecord, pad529) == 529);
static_assert(offsetof(GroupRecord, planePoint) == 536);
static_assert(offsetof(GroupRecord, planeNormal) == 680);
static_assert(offsetof(GroupRecord, evalFlags) == 824);
static_assert(offsetof(GroupRecord, title) == 825);
static_assert(offsetof(GroupRecord, noRenumber) == 851);
static_assert(offsetof(GroupRecord, pad852) == 852);

// A rule is a range list of the ID lists: from, to, step and a 16-bit mode (1 add, 0 remove,
// -1 exclude) followed by two reserved bytes written as zero. Readers take the mode from the
// 16-bit field only, so a mode written as a 32-bit -1 reads the same.
using GroupRuleRecord = IdRangeRecord;
// The evaluated members of a category: a bit set of the ID lists.
using GroupListRecord = IdBitsRecord;
