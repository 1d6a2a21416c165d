// The midside-volume lines of the Tet10 and Brick20 roads (mesh/mesh_chord_note.h).
#include "mesh/mesh_chord_note.h"

#include <cmath>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/records/solid_record.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

// Measures solids and reports how far a mesh with midside nodes departs from them in volume and
// area. The measuring function selects the engine recorded with the solid before asking for the
// current one, because the body handle is passed to that engine. Its outputs count only when it
// returns true, which requires both values to be positive. The two reporting functions take plain
// totals from their caller and turn them into percentages of the solid's value.
bool Mesh_SolidVolumeAndArea(int32_t solid, double* volume, double* area)
{
    SolidRecord r;
    int32_t key = solid;
    if (solid <= 0 || !Db_Read(key, &r)) return false;
    Kernel_Select(r.engineIndex);
    const SolidEngine* e = Kernel_Current();
    double centroid[3] = {}, moments[9] = {};
    return e != nullptr && e->massProp != nullptr && e->massProp(r.bodyHandle, volume, centroid, moments, area) &&
           *volume > 0 && *area > 0;
}

void Mesh_SayChordMidsides(bool measured, double meshArea, double solidArea, double meshVolume, double solidVolume)
{
    const char* said = "Midside nodes stay at the midpoints of their edges' chords: \"Midside Nodes on Surfaces\" is off.";
    // Percentages need positive volumes on both sides. Area is optional on top of that: without it
    // the message speaks of volume alone, and without either it gives just the reason.
    measured = measured && solidVolume > 0 && meshVolume > 0;
    const bool withArea = measured && meshArea > 0 && solidArea > 0;
    // Positive when the mesh holds less: 199 against a solid's 200 is 0.50 less, 201 gives -0.50
    // and reads as 0.50 more.
    const double areaLoss = withArea ? 100.0 * (solidArea - meshArea) / solidArea : 0;
    const double volumeLoss = measured ? 100.0 * (solidVolume - meshVolume) / solidVolume : 0;
    // Flat faces lose nothing on their chords: the line stays a note.
    if (measured && std::fabs(areaLoss) < 0.005 && std::fabs(volumeLoss) < 0.005) {
        // Below 0.005 both figures would print as 0.00, so a plain line without the warning flag
        // takes their place.
        Msg_PrintText(MSGF_NEWLINE, 0, "%s", said);
        return;
    }
    // A hole's faces cut by chords leave the mesh more than the solid: "less" or "more" as it is.
    const auto word = [](double loss) { return loss >= 0 ? "less" : "more"; };
    if (withArea)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%s The mesh's faces hold %.2f %% %s area than the solid's, its elements %.2f %% %s volume.", said,
                      std::fabs(areaLoss), word(areaLoss), std::fabs(volumeLoss), word(volumeLoss));
    else if (measured)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0, "%s The mesh's elements hold %.2f %% %s volume than the solids'.",
                      said, std::fabs(volumeLoss), word(volumeLoss));
    else
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0, "%s", said);
}

void Mesh_SayVolumeOffTheSolids(double meshVolume, double solidVolume)
{
    // Written as negated comparisons so that a NaN volume also ends here.
    if (!(solidVolume > 0) || !(meshVolume > 0)) return;
    // The sign runs opposite to the losses above: positive means the mesh holds more than the
    // solid.
    const double off = 100.0 * (meshVolume - solidVolume) / solidVolume;
    // Up to half a percent is accepted silently: 201 against 200 is exactly 0.5 and prints
    // nothing, 202 is reported as 1.00 more.
    if (std::fabs(off) <= 0.5) return;
    Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                  "Midside nodes left short of their faces: the mesh's elements hold %.2f %% %s volume than the solid's.",
                  std::fabs(off), off > 0 ? "more" : "less");
}
