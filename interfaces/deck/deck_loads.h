// Nodal-load helpers the deck writers share: whether values are numbers, the axes of a node's
// output system along which a nodal load given in another system acts, and the expansion of loads
// and constraints on geometry for the length of one deck write.
#pragma once
#include <cstdint>
#include <set>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"

// True when the n values are all finite numbers.
bool Deck_AllFinite(const double* v, int32_t n);
// The axes of outputCsys a nodal load acts along at its node: the load's own flags when both
// systems agree; otherwise every axis its flagged unit vectors reach there.
void Deck_LoadAxesInSystem(const LoadRecord& r, int32_t outputCsys, bool active[3]);
// Whether an enforced motion (or any nodal load) reaches more axes of system at its node than the
// components it gives: a deck that holds each axis it prescribes then holds the node on more
// freedoms than the model does.
bool Deck_LoadReachesMoreAxes(const LoadRecord& r, int32_t system);
// Names the nodes of loadSet whose enforced motions a deck holds on more axes than they give (an
// error line with the count, then the node lines).
void Deck_NameWidenedMotions(const std::set<int32_t>& nodes, int32_t loadSet);
// A nodal load's vector in system at its node. The record holds global components; its flags name
// the components of its own system (byte 12) it sets, and those it leaves free count as 0.
void Deck_LoadVectorInSystem(const LoadRecord& r, int32_t system, double v[3]);

// The sets one deck write expanded: loads and constraints on geometry reach the deck as the mesh
// loads and nodal constraints of their expansion, which is removed again after the write so that
// the model is left as it was.
struct DeckGeometryExpansion {
    std::vector<int32_t> loadSets;
    int32_t constraintSet = 0;
};
// Expands each load set of the list once (0 and repeats are passed over) and the constraint set
// (0 none), first removing what an earlier expansion may have left in them. A constraint set whose
// constraints on geometry could not all be expanded is named as written incomplete.
void Deck_ExpandGeometry(DeckGeometryExpansion* x, const std::vector<int32_t>& loadSets, int32_t constraintSet);
// Removes the expansion of every set Deck_ExpandGeometry expanded and empties x.
void Deck_RemoveGeometryExpansion(DeckGeometryExpansion* x);

// What a format has no record for, named once each with its count (nothing is named where there
// is none): the constraint equations of a constraint set (0: of every set), the temperature tables
// of materials (their constant values are written), the body loads of a load set (0: of every set).
void Deck_NameUnwrittenEquations(int32_t constraintSet);
void Deck_NameUnwrittenMaterialTables();
// The material values a format has no field for, by value slot (G, alpha, conductivity, specific
// heat, damping, reference temperature, the limits, the heat generation factor): each slot that
// any material holds a value in is named once with the count of those materials.
void Deck_NameUnwrittenMaterialValues(std::initializer_list<int32_t> slots);
// The same counted over the materials given (those a format writes on a card without the fields).
void Deck_NameUnwrittenValuesOfMaterials(std::initializer_list<int32_t> slots, const std::vector<int32_t>& materials);
// The isotropic materials whose shear modulus is not the E/2(1+nu) of their E and nu, for a format
// that holds E and nu alone (G comes back as E/2(1+nu)): named once with their count.
void Deck_NameDerivedShearModuli();
// The E an isotropic material means: its own, or 2G(1+nu) when it is given by G and nu alone (for
// a format whose cards hold E and nu).
double Deck_IsotropicYoungsModulus(const MaterialRecord& m);
// The constraint sets other than those written (0: none) that hold constraints, for a file that
// holds one set of its analysis: named once with their count.
void Deck_NameUnwrittenConstraintSets(const std::set<int32_t>& written);
// The same for the load sets other than those written that hold loads, temperatures or body loads.
void Deck_NameUnwrittenLoadSets(const std::set<int32_t>& written);
// A load set's default temperature written as the temperature of each node it gives none, for a
// file that holds no default: said as a note (the deck means the same).
void Deck_NoteDefaultTemperatureAtNodes(int32_t set);
// The same over the materials of the elements whose cards hold E and nu alone, as lacks says (a
// format whose other cards carry G).
void Deck_NameDerivedShearModuliOf(const std::function<bool(const ElementRecord&, const PropertyRecord&)>& lacks);
// The same for the values only some kinds of element group have no field for: counted over the
// materials (and plies) of the elements whose group lacks them, as lacks says.
void Deck_NameUnwrittenMaterialValuesOf(std::initializer_list<int32_t> slots,
                                        const std::function<bool(const ElementRecord&, const PropertyRecord&)>& lacks);
// The products of inertia of point masses, for a format whose mass card holds the three moments
// alone: named once with the count of the mass properties that hold any.
void Deck_NameUnwrittenMassProducts();
// The masses along Y and Z of point masses whose masses differ by direction (a mass of 0 along Y
// or Z is the one along X), for a format whose mass card holds one mass (that along X is written):
// named once with the count and the first and last IDs of those properties.
void Deck_NameUnwrittenDirectionalMasses();
void Deck_NameUnwrittenBodyLoads(int32_t loadSet);
// The distributed loads on line elements of a load set.
void Deck_NameUnwrittenLineLoads(int32_t loadSet);
// The count of a load set's element loads left out with the elements they act on (none: nothing).
void Deck_NameLoadsOnUnwrittenElements(long count, int32_t loadSet);
// The mass elements of a static deck whose load sets carry them only as the forces of their
// accelerations, when none of the sets written (given) has an acceleration.
void Deck_NameUnwrittenStaticMasses(const std::vector<int32_t>& loadSets);
// The absorptivities of the radiation loads of a load set (a format whose radiation record holds
// only the emissivity and the ambient temperature).
void Deck_NameUnwrittenAbsorptivity(int32_t loadSet);
// The temperatures of every load set but the one the deck takes its temperatures from (0: none),
// for a format that carries the temperatures of one chosen set: each set's nodal and element
// temperatures and its default temperature, each named once with its count.
void Deck_NameUnwrittenTemperatures(int32_t writtenSet);
// Whether a load set gives enforced displacements or rotations (on nodes or on geometry), and
// whether it gives temperatures (at nodes, on elements, on geometry or by its default): the
// defaults of a format that writes each from one chosen set.
bool Deck_SetHoldsEnforcedMotions(int32_t loadSet);
bool Deck_SetHoldsTemperatures(int32_t loadSet);
// The enforced displacements and rotations of the load sets a deck takes loads from (each set once)
// but the one it writes them from (0: none), for a format that writes them from one chosen set.
void Deck_NameUnwrittenEnforcedMotions(const std::vector<int32_t>& loadSets, int32_t writtenSet);
// Kinds a format writes as others, named once each with their count: bars written as beams (a
// format with no bar of its own), and the orientation vectors of bars and beams written as how
// ("points", "orientation nodes").
void Deck_NameBarsAsBeams();
void Deck_NameOrientationVectorsAs(const char* how);
// The element temperatures of a load set, for a format whose temperatures are nodal: named once
// with their count, why saying what the deck holds instead.
void Deck_NameUnwrittenElementTemperatures(int32_t loadSet, const char* why);
