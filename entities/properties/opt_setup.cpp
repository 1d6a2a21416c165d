// Design optimization setup: the record checks, list lines and attribute and response names.
#include "entities/properties/opt_setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/util/txt_format.h"
#include "entities/entity_hooks.h"
#include "entities/properties/prop_store.h"
#include "platform/res/res.h"

namespace {

constexpr int32_t MSG_WRONG_TYPE = 11090;

// Variable attributes: list string, property type check, name text.
struct Attribute {
    int32_t text;
    const char* name;
};
constexpr Attribute kAttributes[] = {{22237, "Prop %ld: Rod Area"}, {22238, "Prop %ld: Rod Tors"},
                                     {22239, "Prop %ld: Bar Area"}, {22251, "Prop %ld: Bar I1"},
                                     {22252, "Prop %ld: Bar I2"},   {22240, "Prop %ld: Bar Tors"},
                                     {22189, "Prop %ld: Thickness"}};

int32_t ResponseText(int32_t code)
{
    static const int32_t kNode[] = {22190, 22224, 22225, 22226, 22227, 22228};
    if (code <= 6) return kNode[code - 1];
    if (code <= 10) return 22241 + code - 7;
    if (code <= 16) return 22245 + code - 11;
    return 22191 + code - 17;
}

int32_t ResponseShortName(int32_t code)
{
    static const int32_t kRod[] = {22229, 22231, 22230, 22232};
    static const int32_t kBar[] = {22229, 22233, 22234, 22230, 22235, 22236};
    if (code <= 6) return 22218 + code - 1;
    if (code <= 10) return kRod[code - 7];
    if (code <= 16) return kBar[code - 11];
    return 22206 + code - 17;
}

bool PlateLike(int32_t t) { return t >= ELEM_MEMBRANE && t <= ELEM_PLATE_PARABOLIC; }

bool AttributeFits(int32_t attribute, int32_t type)
{
    if (attribute <= 2) return type == ELEM_ROD;
    if (attribute <= 6) return type == ELEM_BAR;
    return PlateLike(type);
}

bool ResponseFits(int32_t response, int32_t type)
{
    if (response <= 10) return type == ELEM_ROD;
    if (response <= 16) return type == ELEM_BAR;
    return PlateLike(type);
}

}  // namespace

int32_t Opt_AttributeText(int32_t attribute) { return kAttributes[attribute - 1].text; }
int32_t Opt_ResponseText(int32_t response) { return ResponseText(response); }

bool Opt_CheckItem(const DesignOptRecord* r)
{
    int32_t property = 0;
    bool fits = true;
    PropertyRecord p{};
    int32_t at = 0;
    if (r->kind == OPT_KIND_VARIABLE) {
        property = r->varProperty;
        at = property;
        fits = Db_Read(at, &p) && AttributeFits(r->attribute, p.propType & 0xFF);
    } else if (r->kind == OPT_KIND_CONSTRAINT && r->conEntityType == DBT_PROPERTY) {
        property = r->conEntity;
        at = property;
        fits = Db_Read(at, &p) && ResponseFits(r->response, p.propType & 0xFF);
    }
    if (!fits) {
        char name[21];
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_WRONG_TYPE, Entities_TypeName(DBT_PROPERTY, name),
                  static_cast<long>(property));
    }
    return fits;
}

void Prop_DesignVariableName(const char* label, char* out, int32_t outSize)
{
    char text[26] = "";
    std::snprintf(text, sizeof text, "%s", label != nullptr ? label : "");
    Txt_Trim(text);
    if ((text[0] == 'V' || text[0] == 'v') && text[1] >= '0' && text[1] <= '9') {
        char* end = nullptr;
        const long id = std::strtol(text + 1, &end, 10);
        DesignOptRecord r{};
        if (*end == '\0' && id >= ID_MIN && id <= ID_MAX && Db_Read(static_cast<int32_t>(id), &r) &&
            r.kind == OPT_KIND_VARIABLE && r.attribute >= 1 && r.attribute <= OPT_ATTRIBUTE_COUNT) {
            std::snprintf(out, static_cast<size_t>(outSize), kAttributes[r.attribute - 1].name,
                          static_cast<long>(r.varProperty));
            return;
        }
    }
    std::snprintf(out, static_cast<size_t>(outSize), "Design Variable %s", label != nullptr ? label : "");
}

void Opt_ListLine(const DesignOptRecord* r, char* out, int32_t outSize)
{
    char name[21];
    char lo[32], hi[32];
    if (r->kind == OPT_KIND_VARIABLE) {
        char change[32];
        std::snprintf(lo, sizeof lo, "%s", Txt_FormatRealFirst(r->varMin, 10, 7, true));
        std::snprintf(hi, sizeof hi, "%s", Txt_FormatRealFirst(r->varMax, 10, 7, true));
        std::snprintf(change, sizeof change, "%s", Txt_FormatRealFirst(r->varChange, 10, 7, true));
        const char* pct = r->percent ? "%" : "";
        std::snprintf(out, static_cast<size_t>(outSize), "%s %-8ld %s%s<%s<%s%s (%s)",
                      Entities_TypeName(DBT_PROPERTY, name), static_cast<long>(r->varProperty), lo, pct, "Thk", hi, pct,
                      change);
        return;
    }
    char shortName[40] = "";
    const int32_t code = r->response >= 1 && r->response <= OPT_RESPONSE_COUNT ? r->response : 1;
    Res_LoadString(ResponseShortName(code), shortName, sizeof shortName);
    std::snprintf(lo, sizeof lo, "%s", Txt_FormatRealFirst(r->conMin, 10, 7, true));
    std::snprintf(hi, sizeof hi, "%s", Txt_FormatRealFirst(r->conMax, 10, 7, true));
    std::snprintf(out, static_cast<size_t>(outSize), "%s %-8ld %s<%s<%s", Entities_TypeName(r->conEntityType, name),
                  static_cast<long>(r->conEntity), lo, shortName, hi);
}
