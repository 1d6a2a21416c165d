// Maps between group categories, rule codes and entity types.
#include "core/group_codes.h"

#include "core/entity_types.h"

namespace {

// Short form that keeps the table below in columns. Its value must fit int8_t, since a constant
// that does not fit is refused inside the braces.
constexpr int32_t NO = GCAT_NONE;

// Category each rule fills, by rule code.
constexpr int8_t kRuleCategory[GRULE_NONE] = {
    0, 0,  0, 1,  1,  1,  2,  2,  2,  3,  3,  3,  4,  4,  5,  NO, NO, 7,  7, 7,  // 0-19
    7, 8,  8, 8,  8,  8,  9,  9,  9,  9,  10, 10, 10, 10, 11, 12, 13, 14, 7, 7,  // 20-39
    7, 7,  8, 8,  8,  8,  15, 16, 17, 18, 19, 20, 5,  1,  2,  3,  4,  21, 0, 7,  // 40-59
    8, 10, 9, 5,  1,  2,  3,  4,  21, 0,  7,  8,  10, 9,  21, 21, 21, 2,  3, 1,  // 60-79
    2, 3,  4, 21, 22, 22, 22, 0,  0,  8,                                         // 80-89
};

// Entity type that each rule's range records name, by rule code.
constexpr int8_t kRuleInputType[GRULE_NONE] = {
    9,  9,  9,  3,  9,  4,  4,  3,  5,  5,  4,  6, 6,  5,  21, 7, 7, 7,  9,  9,   // 0-19
    8,  8,  10, 11, 8,  7,  10, 11, 8,  10, 11, 8, 10, 11, 7,  8, 7, 7,  3,  4,   // 20-39
    5,  53, 3,  4,  5,  53, 3,  4,  5,  3,  4,  5, 21, 3,  4,  5, 6, 39, 9,  7,   // 40-59
    8,  11, 10, 21, 3,  4,  5,  6,  39, 9,  7,  8, 11, 10, 39, 4, 5, 39, 39, 11,  // 60-79
    11, 11, 11, 11, 58, 58, 58, 7,  3,  8,                                        // 80-89
};

// Rule code at which each category starts, by category. It is not simply the inverse of
// kRuleCategory: category 6 shares rule 17 with category 7 though no rule fills 6, and category 21
// starts at 74 although rule 57 already fills it. Do not regenerate it by searching for the lowest
// match.
constexpr int8_t kCategoryFirstRule[GROUP_CATEGORY_COUNT] = {
    0, 3, 6, 9, 12, 14, 17, 17, 21, 26, 30, 34, 35, 36, 37, 46, 47, 48, 49, 50, 51, 74, 84,
};

// Guards both rule tables, so GRULE_NONE itself is refused. The tables take their size from
// GRULE_NONE, and a rule code added without table entries would silently read 0 at the end of
// them, which is a real category.
bool ValidRule(int32_t rule) { return rule >= 0 && rule < GRULE_NONE; }

}  // namespace

// Several types can share a category, so the way back may change the type: DBT_SOLID_VOLUME gives
// GCAT_SOLID, which Grp_CategoryToType turns into DBT_SOLID. The load and constraint categories
// are never returned.
int32_t Grp_TypeToCategory(int32_t entityType)
{
    switch (entityType) {
    case DBT_POINT: return GCAT_POINT;
    case DBT_CURVE: return GCAT_CURVE;
    case DBT_SURFACE: return GCAT_SURFACE;
    case DBT_VOLUME: return GCAT_VOLUME;
    case DBT_NODE: return GCAT_NODE;
    case DBT_ELEMENT: return GCAT_ELEMENT;
    case DBT_CSYS: return GCAT_CSYS;
    case DBT_MATERIAL: return GCAT_MATERIAL;
    case DBT_PROPERTY: return GCAT_PROPERTY;
    case DBT_TEXT: return GCAT_TEXT;
    case DBT_SOLID:
    case DBT_SOLID_VOLUME: return GCAT_SOLID;
    case DBT_CONTACT_SEGMENT: return GCAT_CONTACT;
    default: return GCAT_NONE;
    }
}

// Load and constraint categories give the entity they sit on. The default serves unknown
// categories as well as nodes, so DBT_NODE as a result does not prove that the category was valid.
int32_t Grp_CategoryToType(int32_t category)
{
    switch (category) {
    case GCAT_CSYS: return DBT_CSYS;
    case GCAT_POINT:
    case GCAT_POINT_LOAD:
    case GCAT_POINT_CONSTRAINT: return DBT_POINT;
    case GCAT_CURVE:
    case GCAT_CURVE_LOAD:
    case GCAT_CURVE_CONSTRAINT: return DBT_CURVE;
    case GCAT_SURFACE:
    case GCAT_SURFACE_LOAD:
    case GCAT_SURFACE_CONSTRAINT: return DBT_SURFACE;
    case GCAT_VOLUME: return DBT_VOLUME;
    case GCAT_TEXT: return DBT_TEXT;
    case GCAT_ELEMENT:
    case GCAT_ELEM_LOAD: return DBT_ELEMENT;
    case GCAT_MATERIAL: return DBT_MATERIAL;
    case GCAT_PROPERTY: return DBT_PROPERTY;
    case GCAT_SOLID: return DBT_SOLID;
    case GCAT_CONTACT: return DBT_CONTACT_SEGMENT;
    default: return DBT_NODE;
    }
}

int32_t Grp_RuleCategory(int32_t rule)
{
    return ValidRule(rule) ? static_cast<int32_t>(kRuleCategory[rule]) : static_cast<int32_t>(GCAT_NONE);
}

int32_t Grp_RuleOutputType(int32_t rule)
{
    // Rule 15, for example, has no category in the table and so reports DBT_NODE, as does a rule
    // code out of range.
    const int32_t category = Grp_RuleCategory(rule);
    return category == GCAT_NONE ? DBT_NODE : Grp_CategoryToType(category);
}

int32_t Grp_RuleInputType(int32_t rule)
{
    // The input type can differ from what the rule collects: rule 4 reads 9 (DBT_CSYS) here, while
    // its category is 1.
    return ValidRule(rule) ? static_cast<int32_t>(kRuleInputType[rule]) : static_cast<int32_t>(DBT_NODE);
}

int32_t Grp_RuleInputTypeForRenumber(int32_t rule)
{
    // Zero tells the caller that the range holds no IDs to renumber. An invalid rule also gives 0
    // here, unlike Grp_RuleInputType, which answers DBT_NODE.
    switch (rule) {
    case GRULE_CSYS_TYPE:
    case GRULE_ELEM_TYPE:
    case GRULE_MATL_TYPE:
    case GRULE_PROP_TYPE:
    case GRULE_ELEM_SHAPE:
    case GRULE_UNUSED_15:
    case GRULE_UNUSED_16: return 0;  // codes, not IDs
    default: return ValidRule(rule) ? kRuleInputType[rule] : 0;
    }
}

int32_t Grp_CategoryFirstRule(int32_t category)
{
    if (category < 0 || category >= GROUP_CATEGORY_COUNT) return GRULE_NODE_ID;
    return kCategoryFirstRule[category];
}
