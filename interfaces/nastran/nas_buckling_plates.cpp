// COSMIC buckling decks (its rigid format 5) take no CTRIA3 or CQUAD4: the homogeneous plates of
// such a deck go out as CTRIA2 and CQUAD2 on PTRIA2 and PQUAD2 (one material, thickness T, bending
// of T^3/12 and transverse shear over T). A plate whose property has another bending or membrane
// material, a bending ratio other than 1, corner thicknesses, or whose element has an offset stays
// a CTRIA3 or CQUAD4, which the solver then names.
#include <cstdio>
#include <map>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

// Per plate property of the deck: whether its plates take the homogeneous form, and whether
// triangles and quadrilaterals use it.
struct PlateUse {
    bool homogeneous = true;
    bool tria = false, quad = false;
};
struct BucklingPlates {
    bool gathered = false;
    std::map<int32_t, PlateUse> byProperty;
    long written = 0;
};
BucklingPlates g_plates;

void ClearPlates() { g_plates = BucklingPlates{}; }

bool HomogeneousProperty(const PropertyRecord& p)
{
    if ((p.propType & 0xFF) != ELEM_PLATE || p.material <= 0 || !(p.value[0] > 0.0)) return false;
    const int32_t bending = p.materialSlot[0], membraneBending = p.materialSlot[2];
    if (!(bending == 0 || bending == p.material)) return false;
    if (!(membraneBending == -1 || membraneBending == 0)) return false;
    if (!(p.value[10] == 0.0 || p.value[10] == 1.0)) return false;
    for (int k = 1; k <= 3; ++k)
        if (p.value[k] != 0.0 && p.value[k] != p.value[0]) return false;
    return true;
}

void Gather()
{
    if (g_plates.gathered) return;
    g_plates.gathered = true;
    Nas_RegisterScratch(ClearPlates);
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || e.elemType != ELEM_PLATE) continue;
        if (e.topology != TOPO_TRIA3 && e.topology != TOPO_QUAD4) continue;
        auto [at, fresh] = g_plates.byProperty.try_emplace(e.property);
        PlateUse& u = at->second;
        if (fresh) {
            PropertyRecord p;
            int32_t pk = e.property;
            u.homogeneous = Db_Read(pk, &p) && HomogeneousProperty(p);
        }
        if (e.offsetA[0] != 0.0) u.homogeneous = false;
        (e.topology == TOPO_TRIA3 ? u.tria : u.quad) = true;
    }
}

bool CosmicBuckling()
{
    const NastranWriterState* s = Nas_State();
    return s != nullptr && s->programCode == PROG_COSMIC_NASTRAN && s->analysisType == ATYPE_BUCKLING;
}

}  // namespace

bool Nas_BucklingPlateForm(int32_t propertyId)
{
    if (!CosmicBuckling()) return false;
    Gather();
    const auto at = g_plates.byProperty.find(propertyId);
    return at != g_plates.byProperty.end() && at->second.homogeneous;
}

bool Nas_WriteBucklingPlateProperty(NasCard* c, const PropertyRecord& p, int32_t pid)
{
    if (!Nas_BucklingPlateForm(pid)) return false;
    const PlateUse& u = g_plates.byProperty[pid];
    for (int32_t k = 0; k < 2; ++k) {
        if (!(k == 0 ? u.tria : u.quad)) continue;
        NasCard_Begin(c, k == 0 ? "PTRIA2" : "PQUAD2", DBT_PROPERTY, pid);
        NasCard_Int(c, pid);
        NasCard_Int(c, p.material);
        NasCard_Real(c, p.value[0]);
        NasCard_Real(c, p.value[7]);
        NasCard_Write(c);
    }
    return true;
}

void Nas_NoteBucklingPlate() { ++g_plates.written; }

void Nas_ReportBucklingPlates()
{
    if (g_plates.written == 0) return;
    char text[200];
    std::snprintf(text, sizeof text,
                  "%ld plate(s) written as CTRIA2 or CQUAD2 of one material and thickness: the buckling analysis "
                  "takes no CTRIA3 or CQUAD4",
                  g_plates.written);
    Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT, text);
    g_plates.written = 0;
}
