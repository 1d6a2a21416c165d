#!/usr/bin/python3
"""Solves an ABAQUS deck written by the program with CalculiX and hands every step's results back
as a neutral results file the program reads (File Neutral Read carries output sets and vectors):

    /usr/bin/python3 tools/peers/ccx_solve.py DECK.inp [RESULTS.neu]

CalculiX refuses a few lines the deck's own solver knows; they are removed or rewritten first
(the step title line, *FILE FORMAT and *FILE OUTPUT, element output by position, element
variables CalculiX does not know, the element name S3R, which is S3 to CalculiX, and a membrane's
section *MEMBRANE, which CalculiX knows as *MEMBRANE SECTION); a *NODE
PRINT without a node set asks for every node of the deck (those of output systems, which the
deck holds in sets of their own, included), in global components (GLOBAL=YES) unless it says
otherwise; S4R becomes S4 (CalculiX's S4R, a brick of one integration point, bends more
stiffly than its S4 and has no bending stress). Constructs CalculiX lacks are translated into its
own forms:
  - two-node beams (B31) of a deck of static and eigenvalue (*FREQUENCY) steps, whose nodes no
    shell or other element of rotations shares, without body loads, ties or temperature gradients:
    each beam as its own stiffness (stretch, twist and bending by the section's A, I11, I22 and J),
    six equations of spare nodes on unit springs, the rotations of a beam node as the translations
    of a node of its own, where its conditions and moments go (CalculiX's expanded beams miss the
    section's torsion by several per cent, turn nodal moments and changing orientations wrong and
    bend too stiffly on a coarse mesh: a cantilever of four came 1.6 % short, said in the log);
    no beam stresses come back; a freedom of theirs given a value other than zero leaves the
    equations, its terms coming back in each step as loads on the spare nodes (CalculiX drops such
    a value in an equation); in an eigenvalue analysis their consistent mass (of the section's
    density) as twelve equations a beam of spare nodes of unit point masses, a rotary inertia
    (ROTARYI, which CalculiX has not) at a beam node as three more of its node's rotations (about
    its principal axes where it has products of inertia), and the
    nodes of point masses on springs of 1E-20 (CalculiX finds no place for the terms of a mass at a
    node without an element of stiffness); a beam node in a local system (*TRANSFORM): its local translations
    and rotations as those of nodes of its own, where its conditions and loads go, the node tied
    to them by equations and out of the system (CalculiX mistakes an equation of two local
    freedoms of one node); a warmed beam (*TEMPERATURE, going on from step to step): its free
    stretch alpha L (T - T0) from its initial temperatures (else its section's reference) as a
    load in each step on the spare freedom of its stretch;
  - other beams (of a buckling analysis, whose geometric stiffness CalculiX takes from the
    expanded beams' stresses, or of other analyses): *BEAM GENERAL SECTION, SECTION=GENERAL of a
    rectangle or a circle: *BEAM SECTION, SECTION=RECT or CIRC with a material of the section's own
    moduli, expansion and density; a circle by its diameter (CalculiX's figure of it), and the
    two-node beams of an element card holding a circle as three-node beams (B32) with a node amid
    each, warmed as the mean of its ends (CalculiX takes circles on three-node beams only); a
    rectangle (or a circle whose J is not its polar moment) with a material of its own whose shear
    moduli in the planes through the beam's axis are scaled by the section's J over the expanded
    section's torsion (CalculiX's expanded rectangle twists by a^3 b^3 / (3 (a^2 + b^2)), for a
    square its polar moment, 19 % above J), in axes along each beam (*ORIENTATION): the beams'
    stretch and bending stay the section's, and a buckling analysis takes its geometric stiffness
    from their stresses as before; a material of temperature-dependent or not isotropic constants
    keeps the expanded torsion, said in the log; their rotary inertias left out of a deck of no
    step that takes masses;
  - line loads on beams, global (PX, PY, PZ) and along the section axes (P1, P2): their consistent
    nodal forces and moments, added to the step's *CLOAD; pressures, heat fluxes, films and
    radiation on the faces of solid elements (P1 .. P6, S1 .., F1 .., R1 .. on C3D4, C3D10, C3D6,
    C3D15, C3D8 and C3D20) go as they are, and a face the element lacks or a non-uniform face
    load stops the road;
  - *TEMPERATURE (or a heat transfer step) without *INITIAL CONDITIONS: every node starts from
    the reference temperature of its materials (ZERO= of the *EXPANSION, else the temperature of
    a one-line *EXPANSION, where the program writes it; 0 without either), so that they are free
    of thermal strain there, the nodes the road adds (amid sides, in parts) included;
  - the data line of *FREQUENCY and *BUCKLE: the count of eigenvalues and a *FREQUENCY's range
    (lower and upper frequency) only; a count under six as six (CalculiX fails on two to four), of
    which the first of the count asked for (in the range) come back;
  - a later step's *BOUNDARY, OP=NEW that holds every freedom held before: without OP=NEW (CalculiX
    fails on it at beam nodes), and a second OP=NEW of a kind in one step: without it;
  - conditions on rotations of nodes that no beam or shell holds: removed;
  - turns held about global axes at a node of flat plates along no global plane: the plate has no
    stiffness against the turn about its normal, which takes any held turn about an axis neither
    along nor across the normal (oblique); one such held turn goes (the others held stay), said in
    the log (CalculiX held it as a turn of the node, which tied the plate in its plane: a tilted
    plate sheared with Z held at every node came 59 % off); two oblique ones alone hold one turn
    across the normal that no global turn CalculiX holds gives: held as written, named (a loss:
    status 4); three held hold every turn across the normal, as in CalculiX;
  - a held turn about the normal of a shell node whose shells' normals differ by less than 20
    degrees: passed over where the held translations of every step hold the shells' turn (the
    plate has no stiffness against it), said in the log; elsewhere (CalculiX's expanded shells have no stiffness
    against it: a shell held at a single node turned freely about its normal), where no side of
    the node is held across at both ends: an *EQUATION holding the turn of the node's surroundings
    about the normal (the skew part of the displacement's gradient fitted to its neighbours, which
    no uniform stretch turns); such a turn held in some steps only is named in the log and not
    carried (a loss: status 4), but at a node the road added, where nothing of the deck is lost;
  - an isotropic material of shells (not of a laminate or of a section in axes of its own): a copy
    of the same moduli with no Poisson's ratio between the shells' plane and their thickness
    (engineering constants, which CalculiX takes in the shells' own axes), said in the log: a free
    shell's plane stress is the same, but where CalculiX holds an expanded shell's thickness (a
    clamped node, a knot of a beam and a shell) the isotropic brick holds its thickness strain and
    stiffens the plate (a clamped strip of nu 0.3 with a stiffener along it came 1.9 % stiff);
  - a nodal moment about the normal of a node of shells alone (no beam there; shells whose normals
    differ by less than 20 degrees; its turn not held): its part about the normal is left out,
    named with its nodes and values (a loss: status 4), as CalculiX's expanded shells have no
    stiffness against it (CalculiX drops it with a warning); at a node a beam shares it goes to
    the beam as any moment at an expanded beam's node (below);
  - expanded two-node beams of a deck of no buckling step (CalculiX's expanded beam bends uniformly
    along an element: a cantilever of one element came a quarter short under a tip force): each as
    24 beams in a line, shorter at its ends, nodes amid them warmed as its ends (where the beam runs
    along a side of eight-node shells, the side's nodes); their stresses come back as the parent's
    (the mean of its parts' points);
  - nodal moments at nodes of expanded beams (CalculiX's knot turns a beam along no global axis
    wrong): across the axis as a couple of nodal forces over a beam element (the end part) of the
    node, about the axis of a beam along a global axis as they are; where beams of different
    directions meet (CalculiX ties them in a rigid knot, which turns right) as they are;
  - plates: every shell of three or four nodes as CalculiX's eight-node shell (S8R), which bends
    right on a coarse mesh: four-node ones (S4, S4R, S4R5) with a node amid every edge, and in a
    model with triangles every shell as parts, a triangle as three S8R from its corners to its
    centroid, a quadrilateral as four to its centre (nodes on the parent's surface, held on a side
    where both its ends are and the side borders the shells or parts shells each with a corner free
    of it, but for the translation across shells lying in a global plane where the ends hold it at
    zero: a disc simply supported on its rim of chords came 15 % stiff), whose results come back as
    the parent's; in a model of four-node or eight-node shells of which one is no parallelogram
    (its corners off one by 5 % of its diagonals: CalculiX's eight-node shell bends too stiffly
    there), or of which a quadrilateral lies one element across (two opposite sides on the border,
    where CalculiX's S8R has a mode of no stiffness), every shell as parts the same way; where
    parts cannot be made, S8R one element across as S8, said; a model of six-node and eight-node
    shells of CalculiX's own names (S6, S8, S8R) as written; laminates on S8 as S8R (CalculiX takes
    laminates on S8R and S6 alone); the names CalculiX lacks (STRI3, STRI35, STRI65, S4R5, S8R5,
    the last two also as triangles of a repeated corner) as the shells of their nodes; where they
    would not fit (a side shared with another element, other than a beam given as parts) four-node
    shells stay CalculiX's own, said, and triangles stop the road; C3D8R as C3D8I where the brick
    is a parallelepiped and as C3D8 where it is not (CalculiX's brick of one point has modes of no
    stiffness: a cantilever block of three came 22 times too soft; its C3D8I reproduces a uniform
    strain on parallelepipeds alone: distorted bricks came 1.15 % off), said;
  - nodal forces at the nodes of the border sides of shells given as eight-node ones with nodes
    the road adds along their sides (or as parts): to the parent shell such forces are work-
    equivalent to every line load whose consistent loads they are, and an eight-node side takes
    forces at its corners as point loads (a strip pulled at its end corners came 80 % too soft):
    where, in a global direction, the forces at the nodes of the border's runs (straight lines of
    sides between kinks of 30 degrees) are those of a uniform line load along each run (the border
    of a plate under any uniform stress, however it lies), those line loads go to the nodes along
    the sides as the eight-node sides take them (1/6, 2/3, 1/6 of a uniform one); other forces
    (the end corners alone of a side of several rows) mean no line load the road can tell: in the
    plates' plane the refined form would stretch the shells otherwise near them (the end corners
    of a strip of two rows pulled came 27 % short), so the deck goes again with its shells as it
    gives them (CalculiX's own S3, S4, S6, S8R), said once with their nodes (a curved side of
    quadratic shells carries no uniform line load either); across the plates' plane they stay at
    their nodes as point loads, said once; a force at a node in a local system stays at its node;
  - *KINEMATIC COUPLING (CalculiX has none) of nodes without rotations: each coupled translation
    as an *EQUATION of the reference node's rigid motion, u = u_ref + turn x (x - x_ref), the turn
    being the translations of a node of the road's own (set CCX_TURNS) where the conditions and
    moments of the reference node's rotations go (a component no equation takes held); a coupled
    rotation of a node without rotations holds nothing and goes; an *MPC of type TIE (CalculiX has
    none) as equations of its nodes' translations; each equation's dependent term one held
    nowhere and in no other equation;
  - *KINEMATIC COUPLING of all six freedoms at nodes of beams or shells (or to a reference node of
    them): stiff beams (B31, sets CCX_RIGID1 ..., material CCX_RIGID of a million times the deck's
    largest modulus) from the reference node to each coupled node; of fewer freedoms there: refused;
  - laminates (*SHELL SECTION, COMPOSITE) on four-node and three-node shells: eight-node (S8R)
    and six-node (S6) shells of the same corners with a node amid every edge, held and warmed as
    the edge's ends are; the angle of an isotropic ply (CalculiX reads it as an orientation's
    name): removed; each angle of the other plies of a flat laminate: an *ORIENTATION, the shells'
    own 1-direction (global X projected onto them, or the 1-direction of the rectangular
    *ORIENTATION the section names, projected onto them and turned about their normal as it
    turns) turned by it about their normal; lamina
    constants of a ply's material (*ELASTIC, TYPE=LAMINA): engineering constants;
  - four-node and three-node shells of a buckling analysis: eight-node and six-node shells made
    the same way (CalculiX's four-node shell buckles a third too late on a mesh of 8 by 8), or,
    where they would not fit, a word in the log (the plates' form above then takes the six-node ones);
  - point masses at nodes of elements CalculiX expands (beams, trusses, shells), in an eigenvalue
    analysis: on spare nodes tied to theirs by equations of the translations;
  - an eigenvalue step of a model with fewer than five equations per eigenvalue asked (CalculiX's
    solver fails on it): solved again with spare equations of unconnected nodes on ground
    springs, whose modes (far above the model's) and nodes do not come back; where their unit
    masses stretch CalculiX's Lanczos basis past the count asked (the model's masses spanning
    fewer freedoms than it takes, as beams of no density with a tip mass), solved again with the
    spare equations without mass;
  - an eigenvalue step whose Lanczos basis the model's masses stop at more vectors than the count
    asked (CalculiX writes past its arrays there and aborts or ends on corrupted memory): solved
    again asking for as many eigenvalues as the basis holds (spare equations, where it needs them,
    without mass), of which the count asked comes back; where that fails the road fails (1)
    naming it and takes no results;
  - a node of expanded beams of one direction held along all six freedoms at zero in every step
    (a clamped foot), where CalculiX holds the rotations about the global axes by equations of the
    section's expanded nodes (which turn a beam along no global plane wrong: a twisted portal came
    6 % to 30 % off, more on finer meshes, and whose forces its reactions lack): in a deck of
    static steps alone as a knot, a short beam across the beam from the node to a node of its own
    held there too, carrying nothing (CalculiX's knot turns right and its reactions are whole);
    in other decks, where the beam runs along no global axis, in a *TRANSFORM along the beam;
  - a node of expanded beams held along all six freedoms at zero in every step (a clamped root)
    whose held rotations CalculiX refuses ("zero coefficient on the dependent side of an
    equation", where the equations of the rotations of a narrow section lined up with the global
    axes cancel each other's dependent terms): solved again with the node held first, its
    rotations in another order (which holds the same), up to six orders; none taken stops the road
    (3), naming the clamp;
  - a step asking for more eigenvalues than the model has (its masses span fewer freedoms):
    every one it has comes back, with a line naming their count (CalculiX stops its solver with
    "info=-9999" and prints the rest as zero);
  - a spherical *TRANSFORM (CalculiX has none, and its results come out as not a number): each
    of its nodes in a rectangular *TRANSFORM of its own along the spherical axes at the node (a
    node on the polar axis, where they have no direction, stops the road).
Each change is listed in DECK_ccx.log beside the solver's messages; a construct with no CalculiX
form (orthotropic plies of a laminate that is not flat or in an orientation that is no rectangular
system or turns about other than the normal, a coupling or tie at a node of beams or shells, lamina
constants of a shell's own material, a laminate sharing edges with other elements, a general beam section that is no rectangle or circle or has a
product of inertia, a pipe section of an expanded beam, a rotary inertia turned by an orientation,
of a negative principal moment, or of expanded beams in a deck of a step that takes masses, a line load with an amplitude, a twisting moment on an expanded beam along no
global axis, materials of different reference temperatures at a warmed node, temperatures in a
buckling step, a turn about a
shell's normal given a value, a prescribed
displacement of a beam given as its own stiffness with an amplitude, on the rotations of a node
set, or free in another step, conditions or loads of a node set holding a beam node in a local
system, a beam node on the axis of its cylindrical system, a node on the polar axis of its
spherical one) stops the road with
a message naming it. The filtered deck is DECK_ccx.inp; CalculiX writes DECK_ccx.dat, and every table of it comes back: one output
set per static or heat step, per mode (its frequency in cycles per time as the set's value) and
per buckling factor (the factor as the value), holding the translations along X, Y and Z in
global components at every node of the deck (vectors 2, 3 and 4; the program adds the total,
vector 1), the temperatures (vector 31) and the stresses:
  - of shells (S3, S4, S6, S8, S8R, which CalculiX expands into bricks) as plate stresses: for
    every shell whose stresses a step asks for, the road asks (element set CCX_SHELLS) for its
    stresses in global components at every integration point of the brick (S: two layers of
    points through the thickness of each ply of S3, S4 and S8R, three of S6 and S8) and for the
    points' places (COORD); within the bottom and the top ply the stresses are linear in the
    height over the mid-surface (fitted to the ply's points, averaged over the element's plane)
    and taken at the face, and at the mid-surface within its ply: "Plate Bot X Normal Stress",
    "Plate Bot Y Normal Stress", "Plate Bot XY Shear Stress" (7420, 7421, 7423), "Plate Mid ..."
    (7220, 7221, 7223) and "Plate Top ..." (7020, 7021, 7023), top being the side the normal of
    the first three corners points to, in the element's axes: x along the bisector of the
    diagonals of a quadrilateral or the first edge of a triangle, z the normal, y = z x x (the
    program derives their principal and von Mises stresses);
  - of other elements averaged over each element's integration points (vectors 60010 to 60015
    and the von Mises stress 60031);
  - in every static step the constraint forces at the deck's held translations (52, 53, 54, global
    components), from CalculiX's nodal forces at the held nodes (set CCX_HELD) less the loads on the
    held freedoms (nodal loads, pressures on shells, the shares of line loads the road gives the
    supports; those of nodes the road added go to the deck's nodes they stand for, by their
    weights, said in the log), with the forces of beams given as their own stiffness from their spares' springs,
    and there their constraint moments too (56, 57, 58); a held rotation of a node of shells
    alone, outside a local system, takes the moment about the node of the forces at the nodes CalculiX expands it
    into (asked as the 3D output of the .frd file, six digits), less the moment on it (where every
    held node has them and every load is known, brought to the model's equilibrium: the millionths
    the six digits miss it by go to each component's held turns by their size); one of an
    expanded beam, of a shell node other elements share, or of a shell node those nodes cannot be
    told for (another shell node within
    their reach, their forces not summing to the node's), gives none (CalculiX has no reaction
    moment there), counted in a line, and the node then no constraint moment at all, unless it is
    the only held node of the step without one and every load is known (pressures on shells the
    only distributed loads, no beams given as their own stiffness): its moment is then the one that
    balances the model; the held translations of a node of expanded beams of one
    direction alone whose rotations are held, other than a clamp given as a knot (above), give no
    constraint force (CalculiX holds those rotations by equations whose forces its reactions lack:
    a portal frame's foot came seventy units off under a load of ten), counted in a line.
RESULTS.neu defaults to the deck's name with .neu. Exits 0 when the results file was written,
1 when CalculiX cannot be started, failed (an error in its output, even when it ends as if it had
solved), ran past CCX_TIME_LIMIT, returned nothing, returned values that are not numbers or a
static displacement of a million times the model's size (its equation solver says nothing of a
singular matrix, and such a displacement is a rigid motion the model is not held against) or, in a
deck of one linear static step loaded by point forces on translations alone (every held freedom
held at zero, no other load, local system, amplitude or contact), an answer on which the forces'
work and twice the strain energy CalculiX gives lie apart by more than half the larger (a mechanism
or a spurious mode the loads move: its equation solver says nothing of a matrix singular in a
direction the loads nearly miss; said as "fails its check", with both figures in the log), or, in
a deck of linear elastic materials (no contact, gap, spring, element change or prestress), where a
force of no pattern on every translation of every node of the deck's elements (and on every rotation
of a node of the beams given as their own stiffness), held by the supports
of one of its linear static steps whatever their loads (pressures, temperatures, several steps:
each distinct set of supports once), does work of more than ten times twice the strain energy it
stores (a mechanism or a spurious mode that loads of no resultant, pressures or temperatures do not
move, or a turn of a beam node held by nothing; said the same way, naming the steps; a motion so
found that leaves every node the deck's point loads and moments reach where it was, as a plate
hanging from a beam's clamped foot turning about its normal there, changes nothing of their answer
and is only said in the log; where a hold the road could not carry is named lost, it
is a line beside the loss and the results stand, status 4). That probe is a job of the road's own beside the deck,
DECK_ccx_check.inp of the model as it goes to CalculiX, removed after its run (a few tenths of a
second on a small deck) and named in the log with its figures: the deck's DECK_ccx.inp, .dat and
.frd hold the deck's steps alone. 2 when
the arguments are wrong, the deck is missing, cannot be read, is no regular file (a folder, a FIFO,
a device) or is no ABAQUS deck, or the results file is the deck, lies in no folder, is no regular
file or cannot be written, or a file of the run beside the deck (DECK_ccx.log, .inp, .dat, .frd,
.sta, .cvg, .12d, .eig, those of DECK_ccx_check but its .log, spooles.out) is there and no regular
file (each said in one line), 3 when
a construct has no CalculiX form, 4 when the results file was written but something the deck
gives was not carried (each named once in the log and on the output as "lost: ...": a nodal moment about the normal of a node of shells alone, a
held turn about a shell's normal the road cannot give, and any moment or held turn CalculiX warns
it made no equation for). Where CalculiX stops, its whole error sentence is on the road's line, or
where it has none the line of its output that names the stop (a singular matrix, a fatal error of
its equation solver, no degrees of freedom in the model), else its exit status."""
import os
import sys

# The road's package lies beside this command; nothing is written beside it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ccx_road.road import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main(__doc__))
