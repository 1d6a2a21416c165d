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
otherwise; S4R becomes S4 (CalculiX's S4R, a brick of one integration point, bends several
times too stiffly and has no bending stress). Constructs CalculiX lacks are translated into its
own forms:
  - two-node beams (B31) of a deck of static and eigenvalue (*FREQUENCY) steps, whose nodes no
    shell or other element of rotations shares, without body loads, ties or temperature gradients:
    each beam as its own stiffness (stretch, twist and bending by the section's A, I11, I22 and J),
    six equations of spare nodes on unit springs, the rotations of a beam node as the translations
    of a node of its own, where its conditions and moments go (CalculiX's expanded beams miss the
    section's torsion by several per cent and turn nodal moments and changing orientations wrong);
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
    of thermal strain there;
  - the data line of *FREQUENCY and *BUCKLE: the count of eigenvalues only; a count under six as
    six (CalculiX fails on two to four), of which the count asked for comes back;
  - a later step's *BOUNDARY, OP=NEW that holds every freedom held before: without OP=NEW (CalculiX
    fails on it at beam nodes), and a second OP=NEW of a kind in one step: without it;
  - conditions on rotations of nodes that no beam or shell holds: removed;
  - a held turn about the normal of a shell node whose shells' normals differ by less than 20
    degrees (CalculiX's expanded shells have no stiffness against it: a shell held at a single
    node turned freely about its normal), where no side of the node is held across at both ends:
    an *EQUATION holding the mean turn of the node's sides about the normal; such a turn held in
    some steps only is named in the log and not carried (a loss: status 4);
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
  - plates: every shell as CalculiX's eight-node shell (S8R), which bends right on a coarse mesh:
    four-node ones (S4, S4R, S4R5) with a node amid every edge, and in a model with triangles
    every shell as parts, a triangle as three S8R from its corners to its centroid, a quadrilateral
    as four to its centre (nodes on the parent's surface, held on a side where both its ends are and
    the side borders the shells or parts shells each with a corner free of it, but for the
    translation across shells lying in a global plane where the ends hold it at zero: a disc
    simply supported on its rim of chords came 15 % stiff), whose results come
    back as the parent's; in a model of four-node or eight-node shells of which one is no
    parallelogram (its corners off one by 5 % of its diagonals: CalculiX's eight-node shell bends
    too stiffly there), every shell as parts the same way; the names CalculiX lacks (STRI3, STRI35,
    STRI65, S4R5, S8R5, the last two also as triangles of a repeated corner) as the shells of their
    nodes; where they would not fit (a side shared with another element, other than a beam given as
    parts) four-node shells stay CalculiX's own, said, and triangles stop the road;
  - nodal forces at the corners of the border sides of four-node and three-node shells given as
    eight-node ones (or as parts): to the linear shell such forces are the loads of a line load
    along the sides varying linearly from node to node, which an eight-node side would take as
    forces at its corners alone (a strip pulled at its end corners came 80 % too soft): along each
    stretch of border sides (between kinks of 30 degrees) whose nodes all carry a force in a
    global direction, the linear line load they are the loads of goes to the nodes along the
    sides as the eight-node sides take it (1/6, 2/3, 1/6 of a uniform one); a stretch both of
    whose ends lie in other such stretches is none (a panel of one cell across in shear); a force
    at a corner of no such stretch, or at a node in a local system, stays at its node;
  - *KINEMATIC COUPLING (CalculiX has none) of nodes without rotations: each coupled translation
    as an *EQUATION of the reference node's rigid motion, u = u_ref + turn x (x - x_ref), the turn
    being the translations of a node of the road's own (set CCX_TURNS) where the conditions and
    moments of the reference node's rotations go (a component no equation takes held); a coupled
    rotation of a node without rotations holds nothing and goes; an *MPC of type TIE (CalculiX has
    none) as equations of its nodes' translations; each equation's dependent term one held
    nowhere and in no other equation;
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
    into (asked as the 3D output of the .frd file, six digits), less the moment on it; one of an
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
singular matrix, and such a displacement is a rigid motion the model is not held against), 2 when
the arguments are wrong, the deck is missing, cannot be read, is no regular file (a folder, a FIFO,
a device) or is no ABAQUS deck, or the results file is the deck, lies in no folder, is no regular
file or cannot be written, or a file of the run beside the deck (DECK_ccx.log, .inp, .dat, .frd,
.sta, .cvg, .12d, .eig, spooles.out) is there and no regular file (each said in one line), 3 when
a construct has no CalculiX form, 4 when the results file was written but something the deck
gives was not carried (each named once in the log and on the output as "lost: ...": a nodal moment about the normal of a node of shells alone, a
held turn about a shell's normal the road cannot give, and any moment or held turn CalculiX warns
it made no equation for). Where CalculiX stops, its whole error sentence is on the road's line, or
where it has none the line of its output that names the stop (a singular matrix, a fatal error of
its equation solver, no degrees of freedom in the model), else its exit status."""
import contextlib
import copy
import errno
import math
import os
import re
import shutil
import stat
import subprocess
import sys

ELEMENT_KEYS = {"S", "E", "ENER", "HFL", "PEEQ"}
# The sets of the results the road asks for itself: every node of the deck, and its shells.
NODE_SET, SHELL_SET = "CCX_NODES", "CCX_SHELLS"
LINE_LOADS = {"PX": (1.0, 0.0, 0.0), "PY": (0.0, 1.0, 0.0), "PZ": (0.0, 0.0, 1.0), "P1": None, "P2": None}


class Untranslatable(Exception):
    """A construct of the deck with no CalculiX form."""


# FIFOs and devices the results go to, opened before CalculiX runs and held until written.
HELD_OUTPUTS = {}


def hold_output(path):
    """Opens PATH now when it is a FIFO or device, without waiting: a FIFO no program reads raises
    OSError at once (so that no solution is spent on it), one that is read is held open until the
    results are written (a trial open closed again would end its reader). A file is left alone."""
    try:
        kind = os.stat(path).st_mode
    except OSError:
        return
    if not (stat.S_ISFIFO(kind) or stat.S_ISCHR(kind) or stat.S_ISBLK(kind)):
        return
    try:
        fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
    except OSError as e:
        if e.errno == errno.ENXIO and stat.S_ISFIFO(kind):
            raise OSError(errno.ENXIO, "no program reads FIFO %s" % path) from None
        raise
    os.set_blocking(fd, True)
    HELD_OUTPUTS[path] = fd


def remove_dead_temps(target):
    """Removes what a killed earlier run left beside TARGET: its own "TARGET.<process>.tmp" files of
    this user whose process is gone."""
    folder, name = os.path.split(target)
    try:
        names = os.listdir(folder or ".")
    except OSError:
        return
    for other in names:
        pid = other[len(name) + 1:-4] if other.startswith(name + ".") and other.endswith(".tmp") else ""
        if not pid.isdigit():
            continue
        full = os.path.join(folder, other)
        try:
            os.kill(int(pid), 0)
            continue  # still running (or another user's)
        except ProcessLookupError:
            pass
        except (PermissionError, OverflowError, ValueError):
            continue
        with contextlib.suppress(OSError):
            st = os.lstat(full)
            if stat.S_ISREG(st.st_mode) and st.st_uid == os.getuid():
                os.remove(full)


@contextlib.contextmanager
def output_file(path):
    """A text file opened for writing PATH whole: a held FIFO or device is written in place; a file
    is written under a temporary name beside it and renamed over it only once closed whole (through a
    link, over the file the link names), so that a failed write keeps the old file."""
    if path in HELD_OUTPUTS:
        with os.fdopen(HELD_OUTPUTS.pop(path), "w") as f:
            yield f
        return
    target = os.path.realpath(path) if os.path.islink(path) else path
    remove_dead_temps(target)
    temp = "%s.%d.tmp" % (target, os.getpid())
    try:
        with open(temp, "w") as f:
            yield f
        os.replace(temp, target)
    except BaseException:
        with contextlib.suppress(OSError):
            os.remove(temp)
        raise


def filter_deck(lines, log):
    """The deck with what CalculiX does not take removed or rewritten."""
    out, state = [], None
    for n, line in enumerate(lines, 1):
        line = line.rstrip("\r\n")
        upper = line.upper()
        keyword = line.startswith("*") and not line.startswith("**")
        if state == "after step" and not keyword:
            log.append("line %d: step title removed" % n)
            state = None
            continue
        if keyword:
            state = None
        elif state == "drop":
            log.append("line %d: removed with its request" % n)
            continue
        if state == "element vars" and upper.strip(" \t,") not in ELEMENT_KEYS:
            log.append("line %d: element variable %s removed" % (n, upper.strip(" \t,")))
            continue
        if keyword:
            if upper.startswith("*ELEMENT") and "TYPE=S3R" in upper.replace(" ", ""):
                # The reduced-integration triangle is the plain one in CalculiX.
                at = upper.index("S3R")
                line = line[:at] + "S3" + line[at + 3:]
                log.append("line %d: element type S3R written as S3" % n)
            if upper.startswith("*ELEMENT") and re.search(r"TYPE\s*=\s*S4R\b", upper):
                # CalculiX expands S4R into a brick of one integration point: it bends several times
                # too stiffly and has no bending stress to give back.
                at = re.search(r"TYPE\s*=\s*S4R\b", upper).end()
                line = line[:at - 1] + line[at:]
                log.append("line %d: element type S4R written as S4 (CalculiX's S4R, a brick of one integration "
                           "point, bends several times too stiffly and gives no bending stress)" % n)
            if re.match(r"\*MEMBRANE\s*(,|$)", upper):
                # A membrane's section: CalculiX knows it by its full name only (and takes the
                # membrane without it as of no thickness).
                at = re.match(r"\*MEMBRANE", line, re.I).end()
                line = "*MEMBRANE SECTION" + line[at:]
                log.append("line %d: *MEMBRANE written as *MEMBRANE SECTION" % n)
            if upper.startswith("*STEP"):
                state = "after step"
            if upper.startswith("*FILE FORMAT") or upper.startswith("*FILE OUTPUT"):
                log.append("line %d: %s removed" % (n, line))
                continue
            if upper.startswith("*NODE PRINT") and "FREQUENCY = 0" not in upper:
                # Every node of the deck (set NODE_SET, made before the first step), those of output
                # systems (their own sets) included, in global components.
                if "NSET" not in upper:
                    line += ", NSET=" + NODE_SET
                    log.append("line %d: NSET=%s (every node of the deck) added" % (n, NODE_SET))
                if "GLOBAL" not in upper.replace("NSET=GLOBAL", ""):
                    line += ", GLOBAL=YES"
                    log.append("line %d: GLOBAL=YES (translations in global components) added" % n)
            if upper.startswith("*EL PRINT") or upper.startswith("*EL FILE"):
                if "POSITION=NODES" in upper or "POSITION=INTEGRATION" in upper:
                    log.append("line %d: repeated request by position removed" % n)
                    state = "drop"
                    continue
                if ", POSITION=CENTROIDAL" in upper:
                    at = upper.index(", POSITION=CENTROIDAL")
                    line = line[:at] + line[at + len(", POSITION=CENTROIDAL"):]
                    log.append("line %d: POSITION removed" % n)
                state = "element vars"
        out.append(line)
    return out


# ---------------------------------------------------------------- the deck as cards


class Card:
    """A keyword with its parameters (upper case; a value of None for a bare word) and data lines."""

    def __init__(self, lines, number):
        self.text = lines  # the keyword line(s) as written
        self.number = number  # line of the filtered deck, from 1
        joined = " ".join(l.strip() for l in lines)
        parts = [p.strip() for p in joined.split(",")]
        self.keyword = parts[0].upper()
        self.params = {}
        for p in parts[1:]:
            if not p:
                continue
            if "=" in p:
                k, v = p.split("=", 1)
                self.params[k.strip().upper()] = v.strip()
            else:
                self.params[p.upper()] = None
        self.data = []


def split_cards(lines):
    """The deck as a head of lines before the first keyword and a list of cards."""
    head, cards, n = [], [], 0
    while n < len(lines):
        line = lines[n]
        if line.startswith("*") and not line.startswith("**"):
            text = [line]
            while text[-1].rstrip().endswith(",") and n + 1 < len(lines) and not lines[n + 1].startswith("*"):
                n += 1
                text.append(lines[n])  # a keyword line continued
            cards.append(Card(text, n + 2 - len(text)))
        elif cards:
            cards[-1].data.append(line)
        else:
            head.append(line)
        n += 1
    return head, cards


def fields(line):
    return [f.strip() for f in line.split(",")]


def number(text, default=0.0):
    text = text.strip()
    if not text:
        return default
    return float(text.replace("D", "E").replace("d", "e"))


def is_data(line):
    return line.strip() != "" and not line.startswith("**")


class Model:
    """What the translations need of the model data: nodes, elements and element sets."""

    def __init__(self, cards):
        self.nodes, self.elements, self.elsets = {}, {}, {}
        for c in cards:
            if c.keyword == "*NODE":
                for line in filter(is_data, c.data):
                    f = fields(line)
                    self.nodes[int(f[0])] = tuple(number(v) for v in (f[1:4] + ["0", "0", "0"])[:3])
            elif c.keyword == "*ELEMENT":
                kind = (c.params.get("TYPE") or "").upper()
                elset = (c.params.get("ELSET") or "").upper()
                last, more = None, False
                for line in filter(is_data, c.data):
                    f = [v for v in fields(line) if v]
                    if more and last is not None:  # the nodes of a long element go on
                        self.elements[last][1].extend(int(v) for v in f)
                    else:
                        last = int(f[0])
                        self.elements[last] = (kind, [int(v) for v in f[1:]])
                        if elset:
                            self.elsets.setdefault(elset, []).append(last)
                    more = line.rstrip().endswith(",")
            elif c.keyword == "*ELSET":
                name = (c.params.get("ELSET") or "").upper()
                ids = self.elsets.setdefault(name, [])
                for line in filter(is_data, c.data):
                    f = [v for v in fields(line) if v]
                    if "GENERATE" in c.params:
                        lo, hi = int(f[0]), int(f[1])
                        step = int(f[2]) if len(f) > 2 else 1
                        ids.extend(range(lo, hi + 1, step))
                    else:
                        for v in f:
                            ids.extend([int(v)] if re.fullmatch(r"-?\d+", v) else self.elsets.get(v.upper(), []))

    def members(self, name):
        name = name.strip()
        if re.fullmatch(r"\d+", name):
            return [int(name)]
        return self.elsets.get(name.upper(), [])


# ---------------------------------------------------------------- translations


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def scale(a, s):
    return tuple(x * s for x in a)


def unit(a):
    n = math.sqrt(dot(a, a))
    return scale(a, 1.0 / n) if n > 0 else a


def general_sections(cards, log):
    """*BEAM GENERAL SECTION, SECTION=GENERAL cards rewritten as CalculiX's rectangle or circle,
    with a material of their own; the 1-direction of every beam set, for the line loads."""
    axes, out = {}, []
    for c in cards:
        if c.keyword == "*BEAM SECTION":
            data = [l for l in c.data if is_data(l)]
            if len(data) > 1:
                axes[(c.params.get("ELSET") or "").upper()] = tuple(number(v) for v in fields(data[1])[:3])
        if c.keyword != "*BEAM GENERAL SECTION":
            out.append(c)
            continue
        elset = c.params.get("ELSET") or ""
        kind = (c.params.get("SECTION") or "").upper()
        data = [l for l in c.data if is_data(l)]
        if kind != "GENERAL" or len(data) < 3:
            raise Untranslatable("line %d: *BEAM GENERAL SECTION, SECTION=%s of ELSET %s: CalculiX has no general "
                                 "beam section" % (c.number, kind, elset))
        first = fields(data[0])
        area, i11, i22 = number(first[0]), number(first[1]), number(first[3]) if len(first) > 3 else 0.0
        i12 = number(first[2]) if len(first) > 2 else 0.0
        if abs(i12) > 1e-9 * max(abs(i11), abs(i22)):
            raise Untranslatable("line %d: *BEAM GENERAL SECTION of ELSET %s has a product of inertia I12=%g: CalculiX's "
                                 "rectangle and circle have none" % (c.number, elset, i12))
        n1 = tuple(number(v) for v in (fields(data[1]) + ["0", "0", "0"])[:3])
        moduli = fields(data[2])
        e, g = number(moduli[0]), number(moduli[1]) if len(moduli) > 1 else 0.0
        alpha = number(moduli[2]) if len(moduli) > 2 else 0.0
        if area <= 0 or i11 <= 0 or i22 <= 0 or e <= 0:
            raise Untranslatable("line %d: *BEAM GENERAL SECTION of ELSET %s has no positive area, moments of "
                                 "inertia and modulus" % (c.number, elset))
        # CalculiX's rectangle: a along the 1-direction and b along the 2-direction, so that
        # I11 = a b^3 / 12 and I22 = b a^3 / 12.
        a, b = math.sqrt(12 * i22 / area), math.sqrt(12 * i11 / area)
        radius = math.sqrt(area / math.pi)
        if abs(a * b - area) <= 1e-3 * area:
            shape, sizes = "RECT", "%.9g, %.9g" % (a, b)
        elif abs(i11 - i22) <= 1e-3 * i11 and abs(math.pi * radius ** 4 / 4 - i11) <= 1e-3 * i11:
            shape, sizes = "CIRC", "%.9g" % radius
        else:
            raise Untranslatable("line %d: *BEAM GENERAL SECTION of ELSET %s (A=%g, I11=%g, I22=%g) is neither a "
                                 "rectangle nor a circle: CalculiX takes a general section only on its U1 beam, "
                                 "which twists by I11 + I22 instead of J and has no mass"
                                 % (c.number, elset, area, i11, i22))
        poisson = c.params.get("POISSON")
        nu = number(poisson) if poisson else (e / (2 * g) - 1 if g > 0 else 0.0)
        material = "MB_" + re.sub(r"[^A-Za-z0-9_]", "_", elset)
        section = Card(["*BEAM SECTION, ELSET=%s, MATERIAL=%s, SECTION=%s" % (elset, material, shape)], c.number)
        section.data = [sizes, "%.9g, %.9g, %.9g" % n1]
        section.torsion = number(first[4]) if len(first) > 4 else 0.0
        mat = Card(["*MATERIAL, NAME=%s" % material], c.number)
        elastic = Card(["*ELASTIC"], c.number)
        elastic.data = ["%.9g, %.9g" % (e, nu)]
        extra = [mat, elastic]
        if alpha:
            # The section's reference temperature goes with its expansion.
            zero = c.params.get("ZERO")
            expansion = Card(["*EXPANSION, ZERO=%s" % zero if zero else "*EXPANSION"], c.number)
            expansion.data = ["%.9g" % alpha]
            extra.append(expansion)
        if c.params.get("DENSITY"):
            density = Card(["*DENSITY"], c.number)
            density.data = [c.params["DENSITY"]]
            extra.append(density)
        out += [section] + extra
        axes[elset.upper()] = n1
        log.append("line %d: *BEAM GENERAL SECTION of ELSET %s as *BEAM SECTION, SECTION=%s (%s) with material %s "
                   "(E=%g, nu=%g)" % (c.number, elset, shape, sizes, material, e, nu))
    return out, axes


def beam_axes(model, axes):
    """Element ID -> the 1-direction of its beam section."""
    per_element = {}
    for name, n1 in axes.items():
        for e in model.elsets.get(name, []):
            per_element[e] = n1
    return per_element


def line_load_forces(model, per_element, element, label, q, where):
    """The consistent nodal forces and moments of a uniform line load q on a two-node beam:
    (node, dof) -> value."""
    kind, nodes = model.elements.get(element, ("", []))
    if not kind.startswith("B") or len(nodes) < 2:
        return None
    x1, x2 = model.nodes[nodes[0]], model.nodes[nodes[-1]]
    length = math.sqrt(dot(sub(x2, x1), sub(x2, x1)))
    t = unit(sub(x2, x1))
    if label in ("P1", "P2"):
        n1 = per_element.get(element)
        if n1 is None:
            raise Untranslatable("%s: %s load on element %d, whose beam section gives no 1-direction" % (where, label, element))
        n1 = unit(sub(n1, scale(t, dot(n1, t))))
        d = n1 if label == "P1" else cross(t, n1)
    else:
        d = LINE_LOADS[label]
    w = scale(d, q)
    m = scale(cross(t, w), length * length / 12)
    out = {}
    ends = [(nodes[0], 1.0), (nodes[-1], -1.0)]
    if len(nodes) == 3:  # a three-node beam: the consistent shares 1/6, 2/3, 1/6 with no moments
        for node, share in ((nodes[0], 1 / 6), (nodes[1], 2 / 3), (nodes[2], 1 / 6)):
            for k in range(3):
                out[(node, k + 1)] = out.get((node, k + 1), 0.0) + w[k] * length * share
        return out
    for node, sign in ends:
        for k in range(3):
            out[(node, k + 1)] = out.get((node, k + 1), 0.0) + w[k] * length / 2
            out[(node, k + 4)] = out.get((node, k + 4), 0.0) + sign * m[k]
    return out


# Faces of the solid elements by the name's stem, and the loads on faces by keyword: the label's
# letter and the labels of the whole element (body loads) that are not faces.
SOLID_FACES = {"C3D4": 4, "C3D10": 4, "C3D6": 5, "C3D15": 5, "C3D8": 6, "C3D20": 6}
FACE_LOADS = {"*DLOAD": ("P", {"GRAV", "CENTRIF", "BX", "BY", "BZ", "NEWTON", "CORIO"}), "*DFLUX": ("S", {"BF"}),
              "*FILM": ("F", set()), "*RADIATE": ("R", set())}


def solid_faces(kind):
    """The faces of a solid element type (C3D10, C3D8R, C3D20RH ...), 0 for any other type."""
    m = re.fullmatch(r"(C3D\d+)[A-Z]*", kind)
    return SOLID_FACES.get(m.group(1), 0) if m else 0


def solid_face_loads(card, model, log):
    """The data lines of a face load card that load faces of solid elements: CalculiX takes them
    as they are, when the face is one of the element's and uniform. A face the element lacks or a
    non-uniform face load stops the road, naming it."""
    letter, body = FACE_LOADS[card.keyword]
    on_solids, counts = set(), {}
    for at, line in enumerate(card.data):
        f = fields(line) if is_data(line) else []
        if len(f) < 2 or f[1].upper() in body:
            continue
        members = model.members(f[0])
        faces = [solid_faces(model.elements.get(e, ("", []))[0]) for e in members]
        if not members or not all(faces):
            continue
        label = f[1].upper()
        m = re.fullmatch(letter + r"(\d+)(.*)", label)
        if m is None or m.group(2):
            raise Untranslatable("line %d: %s %s on solid element %d: no CalculiX form"
                                 % (card.number, card.keyword, label, members[0]))
        for e, n in zip(members, faces):
            if not 1 <= int(m.group(1)) <= n:
                raise Untranslatable("line %d: %s %s on element %d of type %s, which has %d faces"
                                     % (card.number, card.keyword, label, e, model.elements[e][0], n))
        on_solids.add(at)
        counts[label] = counts.get(label, 0) + len(members)
    for label, n in sorted(counts.items()):
        log.append("line %d: %s %s on %d solid element faces as they are" % (card.number, card.keyword, label, n))
    return on_solids


def boundary_keys(card):
    """(node or node set, freedom) of every freedom a *BOUNDARY card names."""
    keys = set()
    for line in filter(is_data, card.data):
        f = fields(line)
        if len(f) < 2 or not f[1]:
            continue
        if not re.fullmatch(r"\d+", f[1]):
            keys.add((f[0].upper(), f[1].upper()))  # a named condition such as ENCASTRE
            continue
        first = int(f[1])
        last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
        for dof in range(first, last + 1):
            keys.add((f[0].upper(), dof))
    return keys


def keep_boundaries(step, active, log):
    """CalculiX fails on a later step's *BOUNDARY, OP=NEW on beam nodes (their rotations are tied
    to the expanded section); when the step names again every freedom held before, OP=NEW removes
    nothing and is dropped."""
    cards = [c for c in step if c.keyword == "*BOUNDARY"]
    new = [c for c in cards if (c.params.get("OP") or "").upper() == "NEW"]
    named = set()
    for c in cards:
        named |= boundary_keys(c)
    if new and active and active <= named:
        for c in new:
            c.text = [re.sub(r",\s*OP\s*=\s*NEW", "", " ".join(t.strip() for t in c.text), flags=re.I)]
        log.append("line %d: *BOUNDARY, OP=NEW written without OP=NEW: the step holds every freedom held before"
                   % new[0].number)
    return named if new else active | named


def translate_steps(cards, model, per_element, log, couples=True):
    """Line loads of every step as nodal loads merged into the step's *CLOAD; the data lines of
    *FREQUENCY and *BUCKLE cut to their count."""
    out, step = [], []
    inside, active = False, set()
    normals, sets = shell_normals(model), node_sets(cards)
    axes = transform_axes(cards, model, sets)
    for c in cards:
        if c.keyword == "*STEP":
            inside, step = True, [c]
            continue
        if not inside:
            if c.keyword == "*BOUNDARY":
                active |= boundary_keys(c)
            out.append(c)
            continue
        step.append(c)
        if c.keyword == "*END STEP":
            ROAD_BACK["step"] = ROAD_BACK.get("step", -1) + 1
            active = keep_boundaries(step, active, log)
            translated = translate_step(step, model, per_element, active, log)
            for card in translated:
                if card.keyword == "*CLOAD" and ROAD_BACK["edges"]:
                    edge_forces(card, model, sets, axes, active)
                if card.keyword == "*CLOAD" and normals:
                    drilling_moments(card, normals, sets, axes, active)
                if card.keyword == "*CLOAD" and couples:
                    moment_couples(card, model, active, log)
            out += translated
            inside = False
    if ROAD_BACK["spread"]:
        log.append("nodal forces at %d corners of border sides of four-node and three-node shells as the line loads "
                   "they are the loads of in those shells, spread along the sides as their eight-node form takes them"
                   % ROAD_BACK["spread"])
    if ROAD_BACK["lost"]:
        lost = ROAD_BACK["lost"]
        steps = len({step for step, _, _ in lost}) > 1
        shown = ", ".join("%d: %.6g%s" % (n, v, " in step %d" % step if steps else "") for step, n, v in lost[:8])
        nodes = sorted({n for _, n, _ in lost})
        ROAD_BACK["losses"].append(
            "the nodal moments about the shells' normal at %d node%s (%s%s) are not carried: CalculiX's expanded "
            "shells have no stiffness against the turn about their normal" %
            (len(nodes), "" if len(nodes) == 1 else "s", shown, " and %d more" % (len(lost) - 8) if len(lost) > 8 else ""))
    return out + (step if inside else [])


def translate_step(step, model, per_element, held, log):
    forces, order, first_cload, converted = {}, [], None, {}
    kept, renewed = [], set()
    for c in step:
        if "OP" in c.params and (c.params["OP"] or "").upper() == "NEW":
            # CalculiX takes a second OP=NEW of a kind in one step as removing what the first
            # defined; the deck means both to stand (the old ones of earlier steps go).
            if c.keyword in renewed and c.keyword != "*BOUNDARY":
                c.text = [re.sub(r",\s*OP\s*=\s*NEW", "", " ".join(t.strip() for t in c.text), flags=re.I)]
                log.append("line %d: second %s, OP=NEW of the step written without OP=NEW" % (c.number, c.keyword))
            renewed.add(c.keyword)
        if c.keyword in ("*FREQUENCY", "*BUCKLE"):
            data = [l for l in c.data if is_data(l)]
            if data:
                count = fields(data[0])[0]
                if fields(data[0])[1:] and any(fields(data[0])[1:]):
                    log.append("line %d: %s data cut to the count of eigenvalues (%s)" % (c.number, c.keyword, count))
                c.data = [count]
        if c.keyword == "*HEAT TRANSFER":
            data = [l for l in c.data if is_data(l)]
            f = fields(data[0]) if data else []
            if not f or len(f) < 2 or not f[0] or not f[1] or number(f[0]) <= 0 or number(f[1]) <= 0:
                # CalculiX takes no zero increment or period: one increment over a unit of time
                # (all a steady state needs; a transient run keeps its own figures when it gives them).
                c.data = ["1., 1."]
                log.append("line %d: *HEAT TRANSFER without an increment and a period: one increment of 1 over a "
                           "period of 1" % c.number)
        on_solids = solid_face_loads(c, model, log) if c.keyword in FACE_LOADS else set()
        if c.keyword == "*DLOAD":
            rest = []
            for at, line in enumerate(c.data):
                f = fields(line) if is_data(line) and at not in on_solids else []
                label = f[1].upper() if len(f) > 2 else ""
                if label not in LINE_LOADS:
                    rest.append(line)
                    continue
                if c.params.get("AMPLITUDE"):
                    raise Untranslatable("line %d: %s line load with an amplitude: no CalculiX form" % (c.number, label))
                q = number(f[2])
                for e in model.members(f[0]):
                    got = line_load_forces(model, per_element, e, label, q, "line %d" % c.number)
                    if got is None:
                        raise Untranslatable("line %d: %s line load on element %d, which is no beam" % (c.number, label, e))
                    for key, v in got.items():
                        if key not in forces:
                            order.append(key)
                        forces[key] = forces.get(key, 0.0) + v
                    converted[label] = converted.get(label, 0) + 1
            for label, count in sorted(converted.items()):
                log.append("line %d: %s line loads on %d beam elements as consistent nodal forces and moments"
                           % (c.number, label, count))
            converted.clear()
            c.data = rest
        if c.keyword == "*CLOAD" and first_cload is None and not c.params.get("AMPLITUDE"):
            first_cload = c
        kept.append(c)
    if not forces:
        return kept
    if first_cload is None:
        first_cload = Card(["*CLOAD"], step[0].number)
        kept.insert(len(kept) - 1, first_cload)
    # The step's own nodal loads and the line loads' shares as one list: a second *CLOAD of the
    # same node and freedom would replace the first.
    merged, rest = {}, []
    for line in first_cload.data:
        f = fields(line) if is_data(line) else []
        if len(f) >= 3 and re.fullmatch(r"\d+", f[0]) and re.fullmatch(r"\d+", f[1]):
            key = (int(f[0]), int(f[1]))
            if key not in merged:
                order.insert(len(merged), key)
            merged[key] = merged.get(key, 0.0) + number(f[2])
        else:
            rest.append(line)
    # The shares of neighbouring elements cancel at the nodes between them (the moments of a
    # uniform load) and a share on a held freedom goes to the support: neither is written, as
    # CalculiX ties the rotations of a beam node that carries a moment to its section.
    size = max((abs(v) for v in forces.values()), default=0.0)
    held_here = {(str(n).upper(), d) for n, d in held}
    for key, v in forces.items():
        if key not in merged and ((str(key[0]), key[1]) in held_here or abs(v) <= 1e-9 * size):
            if (str(key[0]), key[1]) in held_here:
                shares = ROAD_BACK["shares"].setdefault(ROAD_BACK.get("step", 0), {})
                shares[key] = shares.get(key, 0.0) + v
            continue
        merged[key] = merged.get(key, 0.0) + v
    seen, lines = set(), []
    for key in order:
        if key in seen or key not in merged:
            continue
        seen.add(key)
        lines.append("%d, %d, %.12g" % (key[0], key[1], merged[key]))
    first_cload.data = rest + lines
    return kept


def moment_couples(card, model, held, log):
    """Nodal moments at beam nodes as statically equivalent couples of forces on the node and the far
    end of a beam element of it: CalculiX carries a moment into its expanded beam through a knot
    that turns a beam along no global axis wrong (a tip moment of a skew cantilever bends it in
    the wrong plane, by the wrong amount). Over that element the bending moment then grows from
    the far end to the node instead of standing, which shifts the node by a share of (element
    length / beam length)^2 / 3 of its motion. A twisting moment (about the element's axis) has no
    such couple: on a beam along a global axis it stays (CalculiX turns those right), on any
    other it stops the road."""
    beams = {}
    for e, (kind, nodes) in sorted(model.elements.items()):
        if kind.startswith("B") and len(nodes) >= 2:
            for n in nodes:
                beams.setdefault(n, []).append(e)
    order, values, moments = [], {}, {}
    rest = []
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) >= 3 and re.fullmatch(r"\d+", f[0]) and re.fullmatch(r"\d+", f[1]):
            node, dof = int(f[0]), int(f[1])
            if 4 <= dof <= 6 and node in beams:
                moments.setdefault(node, [0.0, 0.0, 0.0])[dof - 4] += number(f[2])
                continue
            if (node, dof) not in values:
                order.append((node, dof))
            values[(node, dof)] = values.get((node, dof), 0.0) + number(f[2])
        else:
            rest.append(line)
    if not moments:
        return
    held_here = {(str(n).upper(), d) for n, d in held}

    def add(node, dof, v):
        if (node, dof) not in values:
            order.append((node, dof))
        values[(node, dof)] = values.get((node, dof), 0.0) + v

    # A moment on a held rotation goes to the support.
    moments = {node: [0.0 if (str(node), k + 4) in held_here else v for k, v in enumerate(m)]
               for node, m in moments.items()}
    # The scale of the card's moments: below the deck's seven digits of it, a twist (or a whole
    # moment: what is left of the shares of neighbouring elements) is rounding.
    size = max(math.sqrt(dot(m, m)) for m in moments.values())
    couples = knots = 0
    for node, m in sorted(moments.items()):
        if math.sqrt(dot(m, m)) <= 1e-9 * size:
            continue
        ends = []  # (element, far end, its axis from the far end to the node, length)
        for e in beams[node]:
            kind, nodes = model.elements[e]
            far = max((n for n in (nodes[0], nodes[-1]) if n != node),
                      key=lambda n: dot(sub(model.nodes[n], model.nodes[node]), sub(model.nodes[n], model.nodes[node])))
            r = sub(model.nodes[node], model.nodes[far])
            if dot(r, r) > 0:
                ends.append((e, far, unit(r), math.sqrt(dot(r, r))))
        if not ends:
            continue
        # Where beams of different directions meet, CalculiX ties their sections in a rigid knot,
        # which takes a moment right whatever the beams' directions (a couple over one of them came
        # several per cent wrong at the corner of a frame): the moment stays.
        if any(abs(dot(a[2], b[2])) < 1 - 1e-6 for a in ends for b in ends):
            for k in range(3):
                if m[k] != 0:
                    add(node, k + 4, m[k])
            knots += 1
            continue
        first = min(ends, key=lambda end: (abs(dot(m, end[2])), end[0]))
        twist = dot(m, first[2])
        if abs(twist) > 1e-5 * size and max(abs(x) for x in first[2]) < 1 - 1e-9:
            raise Untranslatable("line %d: a twisting moment of %g at node %d of beam element %d, which runs along "
                                 "no global axis: CalculiX turns such a beam wrong under a nodal moment and a "
                                 "twist has no couple of nodal forces"
                                 % (card.number, twist, node, ROAD_BACK["parents"].get(first[0], first[0])))
        _, far, t, length = first
        bending = sub(m, scale(t, twist))
        if abs(twist) > 1e-5 * size:
            axis = max(range(3), key=lambda k: abs(t[k]))
            add(node, axis + 4, twist * t[axis])
        if math.sqrt(dot(bending, bending)) > 1e-9 * size:
            force = scale(cross(bending, t), 1.0 / length)
            for k in range(3):
                add(node, k + 1, force[k])
                add(far, k + 1, -force[k])
            couples += 1
    card.data = rest + ["%d, %d, %.12g" % (n, d, values[(n, d)]) for n, d in order]
    if couples:
        log.append("line %d: nodal moments at %d beam nodes as couples of nodal forces over a beam element of each"
                   % (card.number, couples))
    if knots:
        log.append("line %d: nodal moments at %d nodes where beams of different directions meet as they are (CalculiX "
                   "ties the beams' sections there in a rigid knot)" % (card.number, knots))


def shell_normals(model):
    """Node -> the mean normal of its shells, for the nodes of shells alone (point masses and rotary
    inertias aside) whose shells' normals differ by less than KNOT_ANGLE: there CalculiX's expanded
    shells have no stiffness against the turn about the normal (at a fold its knot holds every turn)."""
    shells, other = {}, set()
    for kind, nodes in model.elements.values():
        sides = shell_sides(kind)
        for n in nodes:
            if sides is not None:
                shells.setdefault(n, []).append(nodes[:4 if len(sides) in (4, 8) else 3])
            elif kind not in ("MASS", "ROTARYI"):
                other.add(n)
    cos_knot, out = math.cos(math.radians(KNOT_ANGLE)), {}
    for p, corner_lists in shells.items():
        if p in other:
            continue
        normals = []
        for corners in corner_lists:
            c = [model.nodes.get(n) for n in corners]
            if None in c:
                break
            normal = (cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else
                      cross(sub(c[1], c[0]), sub(c[2], c[0])))
            if dot(normal, normal) == 0:
                break
            normal = unit(normal)
            if normals and dot(normal, normals[0]) < 0:
                normal = scale(normal, -1.0)
            normals.append(normal)
        if len(normals) < len(corner_lists) or any(abs(dot(a, b)) <= cos_knot for a in normals for b in normals):
            continue
        out[p] = unit(tuple(sum(v) for v in zip(*normals)))
    return out


def drilling_moments(card, normals, sets, axes, held):
    """Nodal moments about the normal of a node of shells alone (see shell_normals): CalculiX's
    expanded shells have no stiffness against that turn, and CalculiX drops such a moment with a
    warning. The part about the normal leaves the card (the rest stays, in the node's own axes) and
    is listed in ROAD_BACK["lost"]: the run's status then says the loss. A moment on a held turn
    goes to the support and is no loss."""
    held_nodes = set()
    for name, dof in held:
        for n in ([int(name)] if re.fullmatch(r"\d+", str(name)) else sets.get(str(name).upper(), ())):
            held_nodes.add((n, dof))
    rest, moments, order = [], {}, []
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) >= 3 and re.fullmatch(r"[456]", f[1]):
            nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
            if any(n in normals for n in nodes):
                for n in nodes:
                    if n not in moments:
                        moments[n] = [0.0, 0.0, 0.0]
                        order.append(n)
                    moments[n][int(f[1]) - 4] += number(f[2])
                continue
        rest.append(line)
    if not moments:
        return
    lines = []
    for n in order:
        m, own = moments[n], axes.get(n, GLOBAL_AXES)
        if n in normals and own is not None:
            normal = normals[n]
            drill = sum(m[k] * dot(normal, own[k]) for k in range(3))
            size = math.sqrt(dot(m, m))
            turn_held = sum(dot(normal, own[k]) ** 2 for k in range(3) if (n, 4 + k) in held_nodes) >= FULL
            # Below the deck's seven digits of the moment, a part about the normal is rounding.
            if abs(drill) > 1e-5 * size and not turn_held:
                # In the node's axes: m less the part along the normal.
                m = [m[k] - drill * dot(normal, own[k]) for k in range(3)]
                ROAD_BACK["lost"].append((ROAD_BACK.get("step", 0) + 1, n, drill))
        for k in range(3):
            if abs(m[k]) > 1e-12 * max(1.0, max(abs(v) for v in moments[n])):
                lines.append("%d, %d, %.12g" % (n, k + 4, m[k]))
    card.data = rest + lines


def mass_solve(rows, rhs):
    """The solution of the symmetric positive definite system ROWS (i -> {j: a_ij}) x = RHS (i -> b_i)
    by conjugate gradients (the mass matrices of lines of edges, whose condition is small)."""
    x = {i: 0.0 for i in rows}
    r = dict(rhs)
    p = dict(r)
    rr = sum(v * v for v in r.values())
    scale_ = max(rr, 1e-300)
    for _ in range(4 * len(rows) + 20):
        if rr <= 1e-28 * scale_:
            break
        q = {i: sum(a * p[j] for j, a in row.items()) for i, row in rows.items()}
        alpha = rr / sum(p[i] * q[i] for i in rows)
        for i in rows:
            x[i] += alpha * p[i]
            r[i] -= alpha * q[i]
        new = sum(v * v for v in r.values())
        p = {i: r[i] + new / rr * p[i] for i in rows}
        rr = new
    return x


# Border sides meeting at a node at more than this angle belong to lines of their own.
BORDER_KINK = 30.0


def border_runs(model, border):
    """The border sides BORDER as runs: chains of sides (lists of node pairs, in order) between the
    nodes where the border turns by more than BORDER_KINK or branches."""
    at = {}
    for a, b in border:
        at.setdefault(a, []).append((a, b))
        at.setdefault(b, []).append((a, b))

    def direction(edge, n):
        far = edge[1] if edge[0] == n else edge[0]
        return unit(sub(model.nodes[far], model.nodes[n]))

    cos_kink = math.cos(math.radians(BORDER_KINK))
    breaks = {n for n, edges in at.items() if len(edges) != 2 or
              -dot(direction(edges[0], n), direction(edges[1], n)) < cos_kink}
    runs, seen = [], set()
    for start in sorted(border):
        if start in seen:
            continue
        # Walk back to a break (or round a loop), then forth.
        run, edge, n = [start], start, start[0]
        while n not in breaks:
            others = [e for e in at[n] if e != edge]
            if not others or others[0] == start:
                break
            edge = others[0]
            n = edge[1] if edge[0] == n else edge[0]
        first = edge
        run, edge, n = [first], first, (first[1] if first[0] == n else first[0])
        while n not in breaks:
            others = [e for e in at[n] if e != edge]
            if not others or others[0] == first:
                break
            edge = others[0]
            run.append(edge)
            n = edge[1] if edge[0] == n else edge[0]
        seen.update(run)
        runs.append(run)
    return runs


def loaded_sides(runs, loaded):
    """The border sides carrying a line load of the nodal forces at the nodes LOADED: in every run
    the stretches of sides both of whose ends are loaded; a stretch whose two ends both lie in
    other such stretches goes (the forces at its ends are those of the lines it joins: a panel of
    one cell across in shear), the shortest first."""
    stretches = []
    for run in runs:
        current = []
        for edge in run:
            if edge[0] in loaded and edge[1] in loaded:
                current.append(edge)
            elif current:
                stretches.append(current)
                current = []
        if current:
            stretches.append(current)

    def ends(stretch):
        count = {}
        for edge in stretch:
            for n in edge:
                count[n] = count.get(n, 0) + 1
        return [n for n, k in count.items() if k == 1]

    kept = list(range(len(stretches)))
    for k in sorted(kept, key=lambda k: (len(stretches[k]), k)):
        tips = ends(stretches[k])
        if len(tips) == 2 and all(any(t in {n for e in stretches[j] for n in e} for j in kept if j != k) for t in tips):
            kept.remove(k)
    return [edge for k in kept for edge in stretches[k]]


def edge_forces(card, model, sets, axes, held):
    """Nodal forces at the corners of the border sides of four-node and three-node shells the road
    gives CalculiX with nodes along their sides (ROAD_BACK["edges"]). To the linear shell, forces
    at the ends of its border sides are the loads of a line load along them varying linearly from
    node to node; an eight-node side takes such forces as loads at its corners alone, a point load
    that stretches and bends the shells there (a strip pulled at its end corners came out 80 %% too
    soft on two cells). Along every line of border sides whose two ends are loaded in a direction
    (not held there, in global axes), the linear line load those forces are the loads of (its
    values at the nodes by the line's mass matrix) goes to every node along the sides as the
    eight-node sides take it: 1/6, 2/3, 1/6 of a uniform one. A force at a corner of no such side
    stays at its node."""
    border = {edge: along for edge, (count, along) in ROAD_BACK["edges"].items() if count == 1}
    if not border:
        return
    corners = {n for edge in border for n in edge}
    rest, forces, order = [], {}, []
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) >= 3 and re.fullmatch(r"[123]", f[1]):
            nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
            if nodes and any(n in corners for n in nodes):
                for n in nodes:
                    key = (n, int(f[1]))
                    if key not in forces:
                        order.append(key)
                    forces[key] = forces.get(key, 0.0) + number(f[2])
                continue
        rest.append(line)
    if not forces:
        return
    out, spread = dict(forces), 0
    runs = border_runs(model, border)
    for dof in (1, 2, 3):
        loaded = {n for (n, d), v in forces.items() if d == dof and v != 0 and n not in axes}
        sides = [(edge, border[edge]) for edge in loaded_sides(runs, loaded)]
        if not sides:
            continue
        rows = {}
        for (a, b), _ in sides:
            length = math.sqrt(dot(sub(model.nodes[a], model.nodes[b]), sub(model.nodes[a], model.nodes[b])))
            for i, j, w in ((a, a, 1 / 3), (b, b, 1 / 3), (a, b, 1 / 6), (b, a, 1 / 6)):
                row = rows.setdefault(i, {})
                row[j] = row.get(j, 0.0) + w * length
        values = mass_solve(rows, {n: forces[(n, dof)] for n in rows})
        for n in rows:
            out[(n, dof)] = 0.0
        for (a, b), along in sides:
            length = math.sqrt(dot(sub(model.nodes[a], model.nodes[b]), sub(model.nodes[a], model.nodes[b])))
            at = lambda s: values[a] + (values[b] - values[a]) * s
            for k in range(0, len(along) - 2, 2):
                (s0, p), (_, m), (s1, q) = along[k], along[k + 1], along[k + 2]
                part, t0, t1 = length * (s1 - s0), at(s0), at(s1)
                for n, v in ((p, part * t0 / 6), (m, part * (t0 + t1) / 3), (q, part * t1 / 6)):
                    if (n, dof) not in out:
                        order.append((n, dof))
                        out[(n, dof)] = 0.0
                    out[(n, dof)] += v
        spread += len(rows)
    if not spread:
        return
    size = max(abs(v) for v in out.values())
    card.data = rest + ["%d, %d, %.12g" % (n, d, out[(n, d)]) for n, d in order
                        if abs(out[(n, d)]) > 1e-12 * size or (n, d) in forces]
    ROAD_BACK["spread"] += spread


def initial_temperatures(cards, model, log):
    """*INITIAL CONDITIONS, TYPE=TEMPERATURE before the first step when a *TEMPERATURE load or a
    heat transfer step needs them and the deck gives none: every node starts from the reference
    temperature of its materials (0 where it has none), at which they are free of thermal strain."""
    if any(c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() == "TEMPERATURE" for c in cards):
        return cards
    needs = [c for c in cards if c.keyword in ("*TEMPERATURE", "*HEAT TRANSFER")]
    if not needs:
        return cards
    at_node = node_reference_temperatures(cards, model)
    values = sorted(set(at_node.values()))
    zero = values[0] if len(values) == 1 else 0.0
    at = next((i for i, c in enumerate(cards) if c.keyword == "*STEP"), len(cards))
    init = Card(["*INITIAL CONDITIONS, TYPE=TEMPERATURE"], needs[0].number)
    init.data = ["GLOBAL, %.9g" % zero]
    if any(c.keyword == "*NODE" and (c.params.get("NSET") or "").upper() == MIDSIDE_SET for c in cards):
        init.data.append("%s, %.9g" % (MIDSIDE_SET, zero))
    if len(values) > 1:
        init.data += ["%d, %.9g" % (n, t) for n, t in sorted(at_node.items()) if t != zero]
        log.append("line %d: %s without *INITIAL CONDITIONS: every node starts from the reference temperature of its "
                   "materials (%s)" % (needs[0].number, needs[0].keyword, ", ".join("%g" % v for v in values)))
    else:
        log.append("line %d: %s without *INITIAL CONDITIONS: initial temperature %g (the materials' reference) on every "
                   "node added before the first step" % (needs[0].number, needs[0].keyword, zero))
    return cards[:at] + [init] + cards[at:]
EXPANSION_TERMS = {"ISO": 1, "ORTHO": 3, "ANISO": 6}


def reference_temperatures(cards):
    """Material name (upper case) -> the temperature at which it is free of thermal strain: ZERO= of
    its *EXPANSION, else the temperature of a one-line *EXPANSION (where the program's deck gives the
    material's reference temperature); the same of each *BEAM GENERAL SECTION's element set."""
    out, name = {}, None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
        elif c.keyword == "*EXPANSION" and name:
            data = [l for l in c.data if is_data(l)]
            at = EXPANSION_TERMS.get((c.params.get("TYPE") or "ISO").upper(), 1)
            if c.params.get("ZERO"):
                out[name] = number(c.params["ZERO"])
            elif len(data) == 1 and len(fields(data[0])) > at:
                out[name] = number(fields(data[0])[at])
        elif c.keyword == "*BEAM GENERAL SECTION" and c.params.get("ZERO"):
            out["ELSET " + (c.params.get("ELSET") or "").upper()] = number(c.params["ZERO"])
    return out


def node_reference_temperatures(cards, model):
    """Node -> the reference temperature of the materials of its elements; two materials of
    different reference temperatures at a node stop the road."""
    refs = reference_temperatures(cards)
    per_set = {}
    for c in cards:
        elset = (c.params.get("ELSET") or "").upper()
        if c.keyword == "*BEAM GENERAL SECTION" and "ELSET " + elset in refs:
            per_set[elset] = [("section of ELSET " + elset, refs["ELSET " + elset])]
        elif c.keyword.endswith(" SECTION") and c.keyword != "*BEAM GENERAL SECTION":
            names = [c.params.get("MATERIAL") or ""]
            if "COMPOSITE" in c.params:
                names = [fields(l)[2] for l in c.data if is_data(l) and len(fields(l)) >= 3]
            per_set[elset] = [(m, refs[m.upper()]) for m in names if m.upper() in refs]
    at = {}
    for elset, materials in per_set.items():
        for e in model.elsets.get(elset, []):
            for n in model.elements.get(e, ("", []))[1]:
                for material, ref in materials:
                    if n in at and abs(at[n][1] - ref) > 1e-9 * max(1.0, abs(ref)):
                        raise Untranslatable("node %d joins material %s of reference temperature %g and %s of %g: "
                                             "CalculiX starts each node from one temperature"
                                             % (n, at[n][0], at[n][1], material, ref))
                    at.setdefault(n, (material, ref))
    return {n: ref for n, (material, ref) in at.items()}


# Laminates: CalculiX takes *SHELL SECTION, COMPOSITE on eight-node and six-node shells only.
COMPOSITE_FORM = {"S4": "S8R", "S4R": "S8R", "S3": "S6", "S8R": "S8R", "S6": "S6"}
MIDSIDE_SET = "CCX_MIDSIDE"


def isotropic_materials(cards):
    """Names (upper case) of the materials whose *ELASTIC is isotropic, and of those CalculiX cannot
    read (TYPE=LAMINA)."""
    iso, lamina, name = set(), set(), None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
        elif c.keyword == "*ELASTIC" and name:
            kind = (c.params.get("TYPE") or "ISOTROPIC").upper()
            if kind in ("ISOTROPIC", "ISO"):
                iso.add(name)
            elif kind == "LAMINA":
                lamina.add(name)
    return iso, lamina


def laminate_shells(cards, model, log):
    """Laminates on four-node and three-node shells as CalculiX's eight-node (S8R) and six-node (S6)
    composite shells of the same corners, with a node amid every edge; the conditions and
    temperatures of the edges' two ends carry over to it as the linear shell has them along the
    edge (held where both ends are held, at their mean). A ply's angle goes when its material is
    isotropic (CalculiX reads the field as an orientation's name; the angle changes nothing); a
    ply of another material takes an orientation of its own (see ply_orientations), and a material
    of lamina constants used by plies only is written as engineering constants."""
    sections = [c for c in cards if c.keyword == "*SHELL SECTION" and "COMPOSITE" in c.params]
    if not sections:
        return cards
    iso, lamina = isotropic_materials(cards)
    used_elsewhere = {(c.params.get("MATERIAL") or "").upper() for c in cards
                      if c.keyword.endswith(" SECTION") and "COMPOSITE" not in c.params}
    laminate, orientations, laminae = set(), [], set()
    for index, c in enumerate(sections, 1):
        elset = c.params.get("ELSET") or ""
        angles = 0
        plies, turned = [], {}
        for line in c.data:
            f = fields(line) if is_data(line) else []
            if len(f) >= 3:
                material = f[2].upper()
                if material in lamina and material in used_elsewhere:
                    raise Untranslatable("line %d: material %s (*ELASTIC, TYPE=LAMINA) of the laminate of ELSET %s is "
                                         "also a shell's own: CalculiX reads no lamina constants" % (c.number, f[2], elset))
                angle = f[3] if len(f) >= 4 else ""
                numeric = re.fullmatch(r"[-+]?[0-9.]+([EeDd][-+]?\d+)?", angle) is not None
                if material in iso:
                    if numeric:
                        f, angles = f[:3], angles + 1
                elif angle and not numeric:
                    raise Untranslatable("line %d: a ply of material %s in the laminate of ELSET %s names orientation %s: "
                                         "the road takes plies at angles only" % (c.number, f[2], elset, angle))
                else:
                    if material in lamina:
                        laminae.add(material)
                    value = number(angle) if numeric else 0.0
                    if value not in turned:
                        turned[value] = "CCX_PLY%d_%d" % (index, len(turned) + 1)
                    f = f[:3] + [turned[value]]
                line = ", ".join(f)
            plies.append(line)
        c.data = plies
        if angles:
            log.append("line %d: the angles of %d isotropic plies of ELSET %s removed" % (c.number, angles, elset))
        members = model.elsets.get(elset.upper(), [])
        for e in members:
            kind = model.elements.get(e, ("", []))[0]
            if kind not in COMPOSITE_FORM:
                raise Untranslatable("line %d: *SHELL SECTION, COMPOSITE (a laminate) on %s shells of ELSET %s: CalculiX "
                                     "takes laminates on S8R and S6 shells, made here of S4, S4R and S3 only"
                                     % (c.number, kind or "no", elset))
        if turned:
            base = None
            if c.params.get("ORIENTATION"):
                base = section_axis(cards, c, elset)
                # The plies' orientations take the section's place.
                c.text = [re.sub(r",\s*ORIENTATION\s*=\s*[^,]*", "", " ".join(t.strip() for t in c.text), flags=re.I)]
                c.params.pop("ORIENTATION")
            orientations += ply_orientations(c, model, members, turned, log, base)
        laminate.update(members)
    if laminae:
        lamina_constants(cards, laminae, log)
    if orientations:
        at = next((i for i, c in enumerate(cards) if c.keyword == "*STEP"), len(cards))
        cards = cards[:at] + orientations + cards[at:]
    short = {e for e in laminate if COMPOSITE_FORM[model.elements[e][0]] != model.elements[e][0]}
    return quadratic_shells(cards, model, short, "laminate", "CalculiX takes laminates on S8R and S6 shells only", log)


def section_axis(cards, section, elset):
    """The 1-direction and the turn about it of the rectangular *ORIENTATION a laminate's section
    names: (direction, local axis of the turn, angle in degrees). Another kind of system, or a
    name the deck does not define, stops the road."""
    name = (section.params.get("ORIENTATION") or "").upper()
    card = next((c for c in cards if c.keyword == "*ORIENTATION" and (c.params.get("NAME") or "").upper() == name), None)
    what = "line %d: the laminate of ELSET %s of orthotropic plies in orientation %s" % (section.number, elset, name)
    if card is None:
        raise Untranslatable("%s, which the deck does not define" % what)
    data = [l for l in card.data if is_data(l)]
    if ((card.params.get("SYSTEM") or "RECTANGULAR").upper() not in ("RECTANGULAR", "R")
            or (card.params.get("DEFINITION") or "COORDINATES").upper() != "COORDINATES" or not data):
        raise Untranslatable("%s, which is no rectangular system of coordinates: the road turns plies in such a "
                             "system only" % what)
    v = [number(x) for x in fields(data[0]) if x] + [0.0] * 9
    a, b, origin = tuple(v[0:3]), tuple(v[3:6]), tuple(v[6:9])
    direction = sub(a, origin)
    turn = [x for x in fields(data[1])] if len(data) > 1 else []
    axis = int(number(turn[0])) if turn and turn[0] else 3
    angle = number(turn[1]) if len(turn) > 1 else 0.0
    third = cross(direction, sub(b, origin))
    if dot(direction, direction) == 0 or dot(third, third) == 0:
        raise Untranslatable("%s, whose points give no axes" % what)
    return unit(direction), unit(third), axis, angle


def ply_orientations(section, model, members, turned, log, base=None):
    """An *ORIENTATION per ply angle of a flat laminate: its 1-direction the shells' own (global X
    projected onto their plane, or global Z where the normal lies along X), or that of the section's
    orientation BASE (see section_axis) projected onto their plane and turned about the normal as
    it turns, turned by the angle about their normal. CalculiX takes one system for all the
    laminate's elements, so shells of more than one normal stop the road."""
    normal = None
    for e in members:
        corners = [model.nodes[n] for n in model.elements[e][1][:3]]
        n = unit(cross(sub(corners[1], corners[0]), sub(corners[2], corners[0])))
        if normal is None:
            normal = n
        elif dot(n, normal) < 1 - 1e-9:
            raise Untranslatable("line %d: the laminate of ELSET %s of orthotropic plies is not flat (element %d faces "
                                 "another way): CalculiX takes one orientation per ply for all its elements"
                                 % (section.number, section.params.get("ELSET") or "", e))
    if normal is None:
        return []
    axis = (1.0, 0.0, 0.0) if abs(normal[0]) < math.cos(math.radians(0.1)) else (0.0, 0.0, 1.0)
    extra = 0.0
    if base is not None:
        direction, third, about, turn = base
        axis = direction
        in_plane = sub(axis, scale(normal, dot(axis, normal)))
        if dot(in_plane, in_plane) < 1e-12:
            raise Untranslatable("line %d: the orientation of the laminate of ELSET %s has its 1-direction along the "
                                 "shells' normal" % (section.number, section.params.get("ELSET") or ""))
        if turn:
            if about != 3 or abs(dot(third, normal)) < 1 - 1e-9:
                raise Untranslatable("line %d: the orientation of the laminate of ELSET %s turns its axes about other "
                                     "than the shells' normal" % (section.number, section.params.get("ELSET") or ""))
            extra = turn if dot(third, normal) > 0 else -turn
    e1 = unit(sub(axis, scale(normal, dot(axis, normal))))
    e2 = cross(normal, e1)
    cards = []
    for angle, name in sorted(turned.items(), key=lambda i: i[1]):
        t = math.radians(angle + extra)
        a = tuple(math.cos(t) * x + math.sin(t) * y for x, y in zip(e1, e2))
        b = tuple(-math.sin(t) * x + math.cos(t) * y for x, y in zip(e1, e2))
        card = Card(["*ORIENTATION, NAME=%s, SYSTEM=RECTANGULAR" % name], section.number)
        card.data = [", ".join("%.12g" % v for v in a + b)]
        cards.append(card)
    log.append("line %d: %d ply angles of the laminate of ELSET %s as orientations %s" % (
        section.number, len(turned), section.params.get("ELSET") or "", ", ".join(sorted(turned.values()))))
    return cards


def lamina_constants(cards, names, log):
    """*ELASTIC, TYPE=LAMINA (E1, E2, nu12, G12, G13, G23) of the materials NAMES as CalculiX's
    engineering constants, the thickness direction as the 2-direction (E3 = E2, nu13 = nu12,
    nu23 = nu12), which a thin ply hardly strains."""
    name = None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
        elif c.keyword == "*ELASTIC" and name in names and (c.params.get("TYPE") or "").upper() == "LAMINA":
            data = [l for l in c.data if is_data(l)]
            rows = []
            for line in data:
                v = [number(x) for x in fields(line)] + [0.0] * 7
                e1, e2, nu12, g12, g13, g23 = v[:6]
                temperature = fields(line)[6] if len(fields(line)) > 6 and fields(line)[6] else ""
                if min(e1, e2, g12, g13, g23) <= 0 or 1 - nu12 * nu12 * e2 / e1 - nu12 * nu12 - nu12 * nu12 * e2 / e1 \
                        - 2 * nu12 * nu12 * nu12 * e2 / e1 <= 0:
                    raise Untranslatable("line %d: the lamina constants of material %s give no stable solid" % (c.number,
                                                                                                           name))
                rows += ["%.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g" % (e1, e2, e2, nu12, nu12, nu12, g12, g13),
                         "%.9g%s" % (g23, (", " + temperature) if temperature else "")]
            c.text = ["*ELASTIC, TYPE=ENGINEERING CONSTANTS"]
            c.data = rows
            log.append("line %d: the lamina constants of material %s as engineering constants (E3 = E2, nu13 = nu23 = "
                       "nu12)" % (c.number, name))


def quadratic_shells(cards, model, short, what, why, log, along=()):
    """The four-node and three-node shells SHORT as eight-node (S8R) and six-node (S6) shells of
    the same corners, with a node amid every edge that carries the conditions and temperatures of
    the edge's ends (WHAT names the shells and WHY the reason in messages)."""
    if not short:
        return cards
    # The edges of the short shells and the node amid each.
    midside, next_node, edge_shells = {}, max(model.nodes) + 1, {}
    for e in sorted(short):
        corners = model.elements[e][1]
        for k in range(len(corners)):
            edge = tuple(sorted((corners[k], corners[(k + 1) % len(corners)])))
            edge_shells.setdefault(edge, []).append(corners)
            if edge not in midside:
                midside[edge] = next_node
                next_node += 1
    for e, (kind, nodes) in model.elements.items():
        if e in short or len(nodes) < 2 or e in along:
            continue
        held = set(nodes)
        for edge in midside:
            if edge[0] in held and edge[1] in held:
                raise Untranslatable("%s shells of fewer than eight nodes sharing the edge of nodes %d and %d with "
                                     "element %d (%s): %s, which would not fit it" % (what, edge[0], edge[1], e, kind, why))
    out, sets = [], node_sets(cards)
    for c in cards:
        if c.keyword == "*ELEMENT" and any(int(fields(l)[0]) in short for l in c.data if is_data(l)):
            kind = (c.params.get("TYPE") or "").upper()
            ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
            if not all(e in short for e in ids):
                raise Untranslatable("line %d: *ELEMENT, TYPE=%s holds %s shells and others: %s" % (c.number, kind, what, why))
            nodes = Card(["*NODE, NSET=%s" % MIDSIDE_SET], c.number)
            nodes.data = ["%d, %.12g, %.12g, %.12g" % ((m,) + tuple((x + y) / 2 for x, y in
                                                                    zip(model.nodes[a], model.nodes[b])))
                          for (a, b), m in sorted(midside.items(), key=lambda i: i[1])]
            new = COMPOSITE_FORM[kind]
            c.text = [re.sub(r"TYPE\s*=\s*%s\b" % kind, "TYPE=" + new, " ".join(t.strip() for t in c.text), flags=re.I)]
            c.params["TYPE"] = new
            data = []
            for e in ids:
                corners = model.elements[e][1]
                mids = [midside[tuple(sorted((corners[k], corners[(k + 1) % len(corners)])))] for k in range(len(corners))]
                data.append(", ".join(str(v) for v in [e] + corners + mids))
                model.elements[e] = (new, corners + mids)
            c.data = data
            log.append("line %d: %d %s shells of type %s as %s with a node amid every edge (nodes %d to %d)"
                       % (c.number, len(ids), what, kind, new, min(midside.values()), max(midside.values())))
            out += [nodes, c]
            continue
        if c.keyword in ("*BOUNDARY", "*TEMPERATURE") or (
                c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() == "TEMPERATURE"):
            midside_lines(c, midside, sets, {m: normal_axis(model, edge_shells.get(edge, ())) for edge, m in midside.items()})
        out.append(c)
    for (a, b), m in midside.items():
        model.nodes[m] = tuple((x + y) / 2 for x, y in zip(model.nodes[a], model.nodes[b]))
        ROAD_BACK["nodes"][m] = [(a, 0.5, 0), (b, 0.5, 0)]
        ROAD_BACK["edges"][(a, b)] = (len(edge_shells[(a, b)]), [(0.0, a), (0.5, m), (1.0, b)])
    return out


def buckling_shells(cards, model, log):
    """The four-node and three-node shells of a deck with a buckling step as eight-node and six-node
    shells: CalculiX's expanded four-node shell buckles too late on a coarse mesh (a simply supported
    plate of 8 by 8 by a third), its eight-node one within a per cent. Where they would not fit (an
    edge shared with another element, an element card holding other elements), the shells stay and
    the road says so."""
    if not any(c.keyword == "*BUCKLE" for c in cards):
        return cards
    short = {e for e, (kind, nodes) in model.elements.items() if kind in ("S4", "S4R", "S3")}
    if not short:
        return cards
    saved = dict(model.elements)
    try:
        return quadratic_shells(copy.deepcopy(cards), model, short, "buckling",
                                "CalculiX's four-node shells buckle too late on a coarse mesh", log)
    except Untranslatable as e:
        model.elements.clear()
        model.elements.update(saved)
        log.append("the %d four-node and three-node shells of the buckling analysis stay as they are (%s): their "
                   "buckling factors come out high on a coarse mesh (a simply supported plate of 8 by 8 elements by "
                   "a third, of 20 by 20 by a per cent)" % (len(short), e))
        return cards


def card_values(card, sets, what):
    """The values a *BOUNDARY (held freedoms: {(node, freedom): value}) or a card of nodal values
    (temperatures, thicknesses: {(node, 0): value}) gives its nodes, one by one or in node sets
    (SETS: name -> nodes); the road's own sets of new nodes are passed over. A set the deck does not
    define, or a named condition other than ENCASTRE and PINNED, stops the road (WHAT names the
    new nodes in the message)."""
    named = {"ENCASTRE": (1, 6), "PINNED": (1, 3)}
    values = {}
    boundary = card.keyword == "*BOUNDARY"
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) < 2:
            continue
        if re.fullmatch(r"\d+", f[0]):
            nodes, where = [int(f[0])], "node %s" % f[0]
        elif f[0].upper() in (MIDSIDE_SET, SPLIT_SET, BEAM_PART_SET):
            continue
        elif f[0].upper() in sets:
            nodes, where = sorted(sets[f[0].upper()]), "node set %s" % f[0]
        else:
            raise Untranslatable("line %d: %s of node set %s, which the deck does not define, in a model whose shells "
                                 "get %s: no form of it there" % (card.number, card.keyword, f[0], what))
        if not boundary:
            for node in nodes:
                values[(node, 0)] = number(f[1])
            continue
        if not re.fullmatch(r"\d+", f[1]):
            span = named.get(f[1].upper())
            if span is None:
                raise Untranslatable("line %d: *BOUNDARY %s at %s in a model whose shells get %s: no form of it there"
                                     % (card.number, f[1], where, what))
            first, last, value = span[0], span[1], 0.0
        else:
            first = int(f[1])
            last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
            value = number(f[3]) if len(f) > 3 and f[3] else 0.0
        for node in nodes:
            for dof in range(first, last + 1):
                values[(node, dof)] = value
    return values


def normal_axis(model, shells):
    """The freedom (1, 2, 3) of the global axis along the common normal of SHELLS (their corner
    nodes), None where they have none along a global axis. A new node amid the side of such shells
    leaves that translation free where the side's ends hold it at zero: held there too, the side
    stays straight in the shells' plane, and on a border that turns from side to side (a curved
    edge meshed in chords) the eight-node shells came several times too stiff at its corners (a
    simply supported disc of a hundred quadrilaterals deflected 15 % short, 0.3 % free)."""
    axis = None
    for corners in shells:
        c = [model.nodes.get(n) for n in corners[:4]]
        if None in c or len(c) < 3:
            return None
        n = cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else cross(sub(c[1], c[0]), sub(c[2], c[0]))
        size = math.sqrt(dot(n, n))
        if size == 0:
            return None
        k = max(range(3), key=lambda i: abs(n[i]))
        if abs(n[k]) < (1 - 1e-9) * size or axis not in (None, k + 1):
            return None
        axis = k + 1
    return axis


def midside_lines(card, midside, sets, free=None):
    """The conditions (or temperatures) of a card at the nodes amid edges whose two ends it names,
    one by one or in node sets (SETS: name -> nodes); the translation FREE (node -> freedom, see
    normal_axis) held at zero stays free."""
    free = free or {}
    values = card_values(card, sets, "nodes amid their edges")
    boundary = card.keyword == "*BOUNDARY"
    extra = []
    for (a, b), m in sorted(midside.items(), key=lambda i: i[1]):
        for dof in (range(0, 1) if not boundary else range(1, 7)):
            if (a, dof) in values and (b, dof) in values:
                mean = (values[(a, dof)] + values[(b, dof)]) / 2
                if free.get(m) == dof and mean == 0 and values[(a, dof)] == 0:
                    continue
                extra.append("%d, %.12g" % (m, mean) if not boundary else
                             "%d, %d, %d, %.12g" % (m, dof, dof, mean) if mean else "%d, %d, %d" % (m, dof, dof))
    card.data += extra


# ---------------------------------------------------------------- plates CalculiX bends right

# CalculiX expands a shell into bricks (wedges for triangles) through its thickness. Its four-node
# shell is too stiff on a coarse mesh (a simply supported square of 8 by 8 deflects 26 % short),
# its three-node one far too stiff, and its six-node one 5 % short at 8 by 8; its eight-node shell
# (S8R) bends within a per cent there. Every plate goes to it as S8R: a four-node one with a node
# amid every edge, and where the model has triangles (whose S8R halves cannot fit a quadrilateral
# of the same edge), each triangle as three S8R from its corners to its centroid and each
# quadrilateral as four from its corners to its centre, with their nodes amid the parent's edges.
# Names of shells the deck's solver knows and CalculiX does not go first to the form of their
# nodes: the element's kind as three-node (S3), four-node (S4), six-node (S6) or eight-node (S8R).
PLATE_KINDS = {"S3": "S3", "STRI3": "S3", "STRI35": "S3", "S4": "S4", "S4R5": "S4", "STRI65": "S6", "S6": "S6",
               "S8R": "S8R", "S8R5": "S8R", "S8": "S8R"}
SPLIT_SET = "CCX_PARTS"


def plate_names(cards, model, log):
    """The shells of names CalculiX lacks (STRI3, STRI35, STRI65, S4R5, S8R5, the last two also as
    triangles of a repeated corner) as the three-node, four-node, six-node or eight-node shells of
    their nodes, each element card as one of these; S8 as S8R (CalculiX's S8 expands into bricks
    of 27 points, no better)."""
    for c in cards:
        if c.keyword != "*ELEMENT":
            continue
        kind = (c.params.get("TYPE") or "").upper()
        if kind not in PLATE_KINDS or kind in ("S3", "S4", "S6", "S8R"):
            continue
        ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
        forms = {}
        for e in ids:
            nodes = model.elements[e][1]
            form = PLATE_KINDS[kind]
            if form == "S4" and len(nodes) >= 4 and nodes[3] == nodes[2]:
                form, nodes = "S3", nodes[:3]
            elif form == "S8R" and len(nodes) >= 8 and nodes[3] == nodes[2] and nodes[6] == nodes[2]:
                form, nodes = "S6", [nodes[0], nodes[1], nodes[2], nodes[4], nodes[5], nodes[7]]
            model.elements[e] = (form, nodes)
            forms[form] = forms.get(form, 0) + 1
        if len(forms) > 1:
            raise Untranslatable("line %d: *ELEMENT, TYPE=%s holds shells of %s: the road takes one kind a card"
                                 % (c.number, kind, " and ".join("%d %s" % (n, k) for k, n in sorted(forms.items()))))
        if not forms:
            continue
        form = next(iter(forms))
        c.text = [re.sub(r"TYPE\s*=\s*%s\b" % kind, "TYPE=" + form, " ".join(t.strip() for t in c.text), flags=re.I)]
        c.params["TYPE"] = form
        c.data = ["%d, %s" % (e, ", ".join(str(n) for n in model.elements[e][1])) for e in ids]
        log.append("line %d: %d shells of type %s as %s (CalculiX has no %s)" % (c.number, len(ids), kind, form, kind))


# The places of a parent shell's parts in its own coordinates: a triangle's (r, s) from corner 1
# (0, 0) to corner 2 (1, 0) and corner 3 (0, 1), a quadrilateral's (xi, eta) from (-1, -1).
TRIANGLE_CORNERS = ((0.0, 0.0), (1.0, 0.0), (0.0, 1.0))
QUADRILATERAL_CORNERS = ((-1.0, -1.0), (1.0, -1.0), (1.0, 1.0), (-1.0, 1.0))


def shape_weights(kind, p):
    """The weights of the parent's nodes (in its order) at its own coordinates P."""
    r, s = p
    if kind == "S3":
        return [1 - r - s, r, s]
    if kind == "S6":
        t = 1 - r - s
        return [t * (2 * t - 1), r * (2 * r - 1), s * (2 * s - 1), 4 * t * r, 4 * r * s, 4 * s * t]
    if kind == "S4":
        return [(1 + a * r) * (1 + b * s) / 4 for a, b in QUADRILATERAL_CORNERS]
    w = [(1 + a * r) * (1 + b * s) * (a * r + b * s - 1) / 4 for a, b in QUADRILATERAL_CORNERS]
    w += [(1 - r * r) * (1 - s) / 2, (1 + r) * (1 - s * s) / 2, (1 - r * r) * (1 + s) / 2, (1 - r) * (1 - s * s) / 2]
    return w


def split_plates(cards, model, shells, parts, log):
    """The shells SHELLS (S3, S4, S6, S8R) as S8R parts: a triangle as three from its corners over
    the middle of its sides to its centroid, a quadrilateral as four to its centre; the first part
    keeps the element's ID (and its cards), the others take new IDs and join every element set and
    element load of the parent. New nodes lie on the parent's surface; on its sides they are shared
    with the neighbour of that side. PARTS gets parent -> (kind, corner places, part IDs)."""
    # A node at a place of the parent: on a side, named by the side's corners and the fraction
    # from the lower-numbered one (shared with the side's neighbour); inside, by the parent.
    places, new_nodes, next_node = {}, {}, max(model.nodes) + 1
    next_element = max(model.elements) + 1
    weights_of, inside, side_of = {}, set(), {}

    def node_at(e, kind, p):
        nonlocal next_node
        corners = TRIANGLE_CORNERS if kind in ("S3", "S6") else QUADRILATERAL_CORNERS
        nodes = model.elements[e][1]
        n = len(corners)
        for k in range(n):
            a, b = corners[k], corners[(k + 1) % n]
            da, db = math.hypot(p[0] - a[0], p[1] - a[1]), math.hypot(p[0] - b[0], p[1] - b[1])
            whole = math.hypot(b[0] - a[0], b[1] - a[1])
            if abs(da + db - whole) < 1e-9:
                if da < 1e-9:
                    return nodes[k]
                if db < 1e-9:
                    return nodes[(k + 1) % n]
                fraction = da / whole
                lo, hi = nodes[k], nodes[(k + 1) % n]
                if lo > hi:
                    lo, hi, fraction = hi, lo, 1 - fraction
                if abs(fraction - 0.5) < 1e-9 and len(nodes) > n:
                    return nodes[n + k]  # the parent's own node amid the side
                key = (lo, hi, round(fraction, 9))
                break
        else:
            key = (e, round(p[0], 9), round(p[1], 9))
        if key not in places:
            w = shape_weights(kind, p)
            places[key] = next_node
            new_nodes[next_node] = tuple(sum(wi * model.nodes[m][i] for wi, m in zip(w, nodes)) for i in range(3))
            weights_of[next_node] = [(m, wi) for m, wi in zip(nodes, w) if abs(wi) > 1e-12]
            if isinstance(key[1], float):
                inside.add(next_node)
            else:
                side_of[next_node] = key[:2]
            next_node += 1
        return places[key]

    # The corners of the shells of every side.
    sharers = {}
    for e, (kind, nodes) in model.elements.items():
        if kind in PLATE_KINDS.values():
            n = 3 if kind in ("S3", "S6") else 4
            for k in range(n):
                sharers.setdefault(tuple(sorted((nodes[k], nodes[(k + 1) % n]))), []).append(nodes[:n])
    pieces = {}
    for e in sorted(shells):
        kind, nodes = model.elements[e]
        corners = TRIANGLE_CORNERS if kind in ("S3", "S6") else QUADRILATERAL_CORNERS
        n = len(corners)
        centre = (sum(c[0] for c in corners) / n, sum(c[1] for c in corners) / n)
        mid = lambda a, b: ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        quads = []
        for k in range(n):
            q = [corners[k], mid(corners[k], corners[(k + 1) % n]), centre, mid(corners[k - 1], corners[k])]
            quads.append(q + [mid(q[i], q[(i + 1) % 4]) for i in range(4)])
        ids = [e] + list(range(next_element, next_element + n - 1))
        next_element += n - 1
        parts[e] = (kind, [model.nodes[m] for m in nodes[:n]], ids)
        pieces[e] = [(i, [node_at(e, kind, p) for p in q]) for i, q in zip(ids, quads)]
    for m, at in new_nodes.items():
        model.nodes[m] = at
        ROAD_BACK["nodes"][m] = [(n, w, 0) for n, w in weights_of[m]]
    # The sides of linear parents alone with the nodes along them, for the nodal forces on their corners.
    quadratic = set()
    for e in shells:
        kind, nodes = model.elements[e]
        if kind not in ("S3", "S4"):
            n = 3 if kind == "S6" else 4
            quadratic.update(tuple(sorted((nodes[k], nodes[(k + 1) % n]))) for k in range(n))
    for key, m in places.items():
        lo, hi, fraction = key
        if isinstance(hi, int) and (lo, hi) in sharers and (lo, hi) not in quadratic:
            _, along = ROAD_BACK["edges"].setdefault((lo, hi), (len(sharers[(lo, hi)]), [(0.0, lo), (1.0, hi)]))
            along.append((fraction, m))
            along.sort()
    # The cards: the element cards of the shells, the element sets and loads naming them, the
    # conditions, temperatures and thicknesses of the new nodes.
    sets, out = node_sets(cards), []
    for c in cards:
        if c.keyword == "*ELEMENT":
            ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
            if any(e in shells for e in ids):
                if not all(e in shells for e in ids):
                    raise Untranslatable("line %d: *ELEMENT holds shells and other elements" % c.number)
                kind = (c.params.get("TYPE") or "").upper()
                nodes = Card(["*NODE, NSET=%s" % SPLIT_SET], c.number)
                nodes.data = ["%d, %.12g, %.12g, %.12g" % ((m,) + new_nodes[m]) for m in sorted(new_nodes)]
                c.text = [re.sub(r"TYPE\s*=\s*%s\b" % kind, "TYPE=S8R", " ".join(t.strip() for t in c.text), flags=re.I)]
                c.params["TYPE"] = "S8R"
                c.data = []
                for e in ids:
                    for i, nodes_of in pieces[e]:
                        c.data.append(", ".join(str(v) for v in [i] + nodes_of))
                        model.elements[i] = ("S8R", nodes_of)
                if new_nodes:
                    out.append(nodes)
                    new_nodes = {}
                out.append(c)
                continue
        if c.keyword in ("*BOUNDARY", "*TEMPERATURE", "*NODAL THICKNESS") or (
                c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() == "TEMPERATURE"):
            weighted_lines(c, weights_of, {m: sharers[side] for m, side in side_of.items()}, sets,
                           {m: normal_axis(model, sharers[side]) for m, side in side_of.items()})
        out.append(c)
    for members in model.elsets.values():
        members.extend(i for e in list(members) if e in shells for i in parts[e][2][1:])
    part_cards(out, {e: parts[e][2] for e in shells})
    count = {}
    for e in shells:
        count[model_kind_of(parts[e][0])] = count.get(model_kind_of(parts[e][0]), 0) + 1
    log.append("%s as %d eight-node shells (S8R) with %d new nodes: a triangle as three, a quadrilateral as four "
               "(CalculiX's own three-node and six-node shells bend too stiffly on a coarse mesh, and their S8R "
               "halves would not fit); their results come back as the parents'"
               % (", ".join("%d %s" % (n, k) for k, n in sorted(count.items())),
                  sum(len(parts[e][2]) for e in shells), len(weights_of)))
    return out


def model_kind_of(kind):
    return {"S3": "three-node shells", "S4": "four-node shells", "S6": "six-node shells",
            "S8R": "eight-node shells"}[kind]


def weighted_lines(card, weights, sides, sets, free=None):
    """The conditions, temperatures or thicknesses of a card at the new nodes WEIGHTS (node -> the
    parent's nodes and their weights): a temperature or thickness where every node of weight has
    one; a condition at a node on a side of its parent (SIDES: node -> the corners of each shell of
    the side) where every node of the side holds the freedom, at the weighted value, and the side
    is on the border of the shells or parts shells each with a corner free of it (a line of
    supports across them; a side whose ends lie on two held borders, across a shell all of whose
    corners are held, is none); a node inside its parent held nowhere; the translation FREE (node ->
    freedom, see normal_axis) held at zero stays free."""
    free = free or {}
    values = card_values(card, sets, "new nodes")
    boundary = card.keyword == "*BOUNDARY"
    extra = []
    for m in sorted(weights):
        if boundary and m not in sides:
            continue
        for dof in (range(0, 1) if not boundary else range(1, 7)):
            if boundary and len(sides[m]) > 1 and any(all((a, dof) in values for a in corners) for corners in sides[m]):
                continue
            if all((a, dof) in values for a, _ in weights[m]):
                v = sum(w * values[(a, dof)] for a, w in weights[m])
                v = 0.0 if abs(v) < 1e-15 else v
                if boundary and free.get(m) == dof and all(values[(a, dof)] == 0 for a, _ in weights[m]):
                    continue
                extra.append("%d, %.12g" % (m, v) if not boundary else
                             "%d, %d, %d, %.12g" % (m, dof, dof, v) if v else "%d, %d, %d" % (m, dof, dof))
    card.data += extra


# A quadrilateral whose corners depart from a parallelogram by this share of its diagonals (the
# length of c1 - c2 + c3 - c4 over their mean) is distorted: there CalculiX's eight-node shell, made
# of a brick of twenty nodes, bends too stiffly, and its parts (four to its centre) bend right.
DISTORTED = 0.05


def distorted_shells(model, kinds):
    """(count, first element, its share) of the four-node and eight-node shells among KINDS whose
    corners depart from a parallelogram by DISTORTED of their diagonals or more; None for none."""
    found = []
    for e, k in sorted(kinds.items()):
        if k not in ("S4", "S8R"):
            continue
        c = [model.nodes.get(n) for n in model.elements[e][1][:4]]
        if None in c or len(c) < 4:
            continue
        off = sub(sub(c[0], c[1]), sub(c[3], c[2]))
        d1, d2 = sub(c[2], c[0]), sub(c[3], c[1])
        mean = (math.sqrt(dot(d1, d1)) + math.sqrt(dot(d2, d2))) / 2
        if mean > 0 and math.sqrt(dot(off, off)) >= DISTORTED * mean:
            found.append((e, math.sqrt(dot(off, off)) / mean))
    return (len(found), found[0][0], found[0][1]) if found else None


def plate_shells(cards, model, parts, log):
    """Every shell the deck leaves of three, four or six nodes, and every shell of a model with
    triangles, in the form CalculiX bends right (see above). Where they would not fit (a side shared
    with an element of another kind, a beam or a membrane along it, or an element card holding
    other elements), four-node shells stay as CalculiX's own, said in the log, and triangles stop
    the road naming them (CalculiX's own are far too stiff)."""
    kinds = {e: k for e, (k, nodes) in model.elements.items() if k in ("S3", "S4", "S6", "S8R")}
    triangles = {e for e, k in kinds.items() if k in ("S3", "S6")}
    distorted = None if triangles else distorted_shells(model, kinds)
    short = set(kinds) if triangles or distorted else {e for e, k in kinds.items() if k == "S4"}
    if not short:
        return cards
    why = None
    sides = {}
    for e in short:
        kind, nodes = model.elements[e]
        n = 3 if kind in ("S3", "S6") else 4
        for k in range(n):
            sides[tuple(sorted((nodes[k], nodes[(k + 1) % n])))] = e
    parted = parted_beams(cards, model)
    for e, (kind, nodes) in model.elements.items():
        if e in short or len(nodes) < 2 or why or e in parted:
            continue
        held = set(nodes)
        for side, shell in sides.items():
            if side[0] in held and side[1] in held:
                why = "element %d of type %s lies along the side of nodes %d and %d of shell %d" % (
                    e, kind, side[0], side[1], shell)
                break
    for c in cards:
        if c.keyword == "*ELEMENT" and not why:
            ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
            if any(e in short for e in ids) and not all(e in short for e in ids):
                why = "the element card of line %d holds shells and other elements" % c.number
    if why and triangles:
        raise Untranslatable("%d three-node and six-node shells that cannot be given as eight-node ones (%s); "
                             "CalculiX's own are far too stiff in bending" % (len(triangles), why))
    if why:
        log.append("the %d four-node shells stay as CalculiX's S4 (%s): on a coarse mesh they come out too stiff (a "
                   "simply supported square of 8 by 8 deflects 26 %% short)" % (len(short), why))
        return cards
    if triangles:
        return split_plates(cards, model, short, parts, log)
    if distorted:
        count, first, size = distorted
        log.append("%d four-node and eight-node shells are no parallelograms (element %d first, its corners %.3g of "
                   "its diagonals off one), where CalculiX's eight-node shell bends too stiffly (a simply supported "
                   "square of 8 by 8 whose inner nodes moved by a fifth of a cell deflected 5.5 %% short): every "
                   "shell as parts" % (count, first, size))
        return split_plates(cards, model, short, parts, log)
    return quadratic_shells(cards, model, short, "plate", "CalculiX's four-node shell is too stiff on a coarse mesh", log,
                            parted)


def parted_beams(cards, model):
    """The two-node beams the road gives CalculiX as parts (see beam_parts), which may lie along the
    side of a shell given as eight-node shells: their parts take the shells' nodes on that side."""
    if any(c.keyword == "*BUCKLE" for c in cards):
        return set()
    return {e for e, (kind, nodes) in model.elements.items() if kind == "B31" and len(nodes) == 2}


COUPLING_SET = "CCX_TURNS"


def turning_nodes(model):
    """The nodes of elements with rotations (beams, shells, rotary inertias)."""
    turning = set()
    for kind, nodes in model.elements.values():
        if (kind.startswith("B") or (kind.startswith("S") and not kind.startswith("SPRINGA"))
                or kind.startswith("ROTARYI")):
            turning.update(nodes)
    return turning


def couplings(cards, model, log):
    """*KINEMATIC COUPLING and *MPC of type TIE, which CalculiX lacks, as *EQUATION. A kinematic
    coupling moves each coupled translation of its nodes with the rigid motion of its reference
    node: u = u_ref + turn x (x - x_ref), the turn being the translations of a node of the road's
    own (set CCX_TURNS, tied to nothing else; a component no equation takes is held), where the
    conditions and moments of the reference node's rotations go; a coupled rotation of a node
    without rotations (no beam or shell there) holds nothing and goes. A TIE moves its first node
    with its second. A coupling or tie at a node with rotations of beams or shells (other than a
    coupled translation) stops the road, as does an equation all of whose freedoms are held or tied
    already; a tie of a freedom held at both nodes holds nothing more and goes."""
    found = [c for c in cards if c.keyword == "*KINEMATIC COUPLING" or
             (c.keyword == "*MPC" and any(is_data(l) and fields(l)[0].upper() == "TIE" for l in c.data))]
    if not found:
        return cards
    sets = node_sets(cards)
    held = {key for step in step_conditions(cards, sets) for key in step}
    used = set(equation_terms(cards))
    turning = turning_nodes(model)
    next_node = highest_ids(cards, model)[0] + 1
    equations, turn_nodes, loose, dropped, ties, coupled = [], {}, [], 0, 0, 0

    def equation(terms, what):
        """TERMS ((node, freedom, coefficient)) as an equation whose first term, which CalculiX takes
        as the dependent one, is held nowhere and no other equation's: the first such of TERMS."""
        free = [term for term in terms if term[:2] not in held and term[:2] not in used]
        if not free:
            raise Untranslatable("%s: every freedom of its equation of node %d's freedom %d is held or tied already"
                                 % (what, terms[0][0], terms[0][1]))
        used.add(free[0][:2])
        ordered = [free[0]] + [term for term in terms if term is not free[0]]
        equations.append(str(len(ordered)))
        for at in range(0, len(ordered), 4):
            equations.append(", ".join("%d, %d, %.12g" % term for term in ordered[at:at + 4]))

    out = []
    for c in cards:
        if c in found and c.keyword == "*MPC":
            rest = []
            for line in c.data:
                f = [v for v in fields(line) if v] if is_data(line) else []
                if not f or f[0].upper() != "TIE":
                    rest.append(line)
                    continue
                if len(f) != 3 or not all(re.fullmatch(r"\d+", v) for v in f[1:]):
                    raise Untranslatable("line %d: a TIE of other than two nodes" % c.number)
                a, b = int(f[1]), int(f[2])
                if a in turning or b in turning:
                    raise Untranslatable("line %d: a TIE of nodes %d and %d, a node of beams or shells: CalculiX has no "
                                         "TIE and the road ties translations only" % (c.number, a, b))
                for d in (1, 2, 3):
                    if (a, d) in held and (b, d) in held:
                        continue  # both held: the tie holds nothing more
                    equation([(a, d, 1.0), (b, d, -1.0)], "line %d: TIE of nodes %d and %d" % (c.number, a, b))
                ties += 1
            if [l for l in rest if is_data(l)]:
                c.data = rest
                out.append(c)
            continue
        if c in found:
            ref = c.params.get("REF NODE") or c.params.get("REFNODE") or ""
            if not re.fullmatch(r"\d+", ref.strip()) or int(ref) not in model.nodes:
                raise Untranslatable("line %d: *KINEMATIC COUPLING of no reference node the deck holds" % c.number)
            r = int(ref)
            what = "line %d: *KINEMATIC COUPLING of reference node %d" % (c.number, r)
            if r in turning:
                raise Untranslatable("%s, a node of beams or shells: the road couples to a node without rotations "
                                     "only" % what)
            if r not in turn_nodes:
                turn_nodes[r] = next_node
                next_node += 1
            t = turn_nodes[r]
            for line in filter(is_data, c.data):
                f = [v for v in fields(line) if v]
                nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
                first = int(f[1]) if len(f) > 1 and f[1] else 1
                last = int(f[2]) if len(f) > 2 and f[2] else (first if len(f) > 1 and f[1] else 6)
                for n in nodes:
                    if n not in model.nodes:
                        raise Untranslatable("%s: node %d is none of the deck's" % (what, n))
                    arm = sub(model.nodes[n], model.nodes[r])
                    for d in range(first, last + 1):
                        if d > 3:
                            if n in turning:
                                raise Untranslatable("%s: the rotations of node %d, a node of beams or shells: the "
                                                     "road couples translations only" % (what, n))
                            dropped += 1
                            continue
                        # u_n,d - u_r,d - (turn x arm)_d = 0
                        terms = [(n, d, 1.0), (r, d, -1.0)]
                        unit_d = GLOBAL_AXES[d - 1]
                        for k in range(3):
                            v = -dot(unit_d, cross(GLOBAL_AXES[k], arm))
                            if abs(v) > 1e-12 * max(1.0, math.sqrt(dot(arm, arm))):
                                terms.append((t, k + 1, v))
                        equation(terms, what)
                        coupled += 1
            continue
        out.append(c)
    cards = out
    # The turns' nodes: placed at their reference nodes, a component no equation takes held.
    taken = {(n, d) for line in equations for n, d in _equation_pairs(line)}
    extra = []
    if turn_nodes:
        nodes = Card(["*NODE, NSET=%s" % COUPLING_SET], 0)
        nodes.data = ["%d, %.12g, %.12g, %.12g" % ((t,) + model.nodes[r]) for r, t in sorted(turn_nodes.items())]
        for r, t in turn_nodes.items():
            model.nodes[t] = model.nodes[r]
        extra.append(nodes)
        loose = [(t, k) for t in sorted(turn_nodes.values()) for k in (1, 2, 3) if (t, k) not in taken]
    card = Card(["*EQUATION"], 0)
    card.data = equations
    extra.append(card)
    if loose:
        hold = Card(["*BOUNDARY"], 0)
        hold.data = ["%d, %d, %d" % (t, k, k) for t, k in loose]
        extra.append(hold)
    at = next((i for i, c in enumerate(cards) if c.keyword in ("*BOUNDARY", "*STEP")), len(cards))
    cards = cards[:at] + extra + cards[at:]
    # The reference nodes' rotations: their conditions and moments on the turns' nodes.
    moved = 0
    for c in cards:
        if c.keyword not in ("*BOUNDARY", "*CLOAD") or c in extra:
            continue
        lines = []
        for line in c.data:
            f = fields(line) if is_data(line) else []
            if len(f) >= 2 and re.fullmatch(r"\d+", f[0]) and int(f[0]) in turn_nodes and re.fullmatch(r"\d+", f[1]):
                r, first = int(f[0]), int(f[1])
                last = int(f[2]) if c.keyword == "*BOUNDARY" and len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
                rest = f[3:] if c.keyword == "*BOUNDARY" else f[2:]
                for lo, hi, node, shift in ((first, min(last, 3), r, 0), (max(first, 4), last, turn_nodes[r], 3)):
                    if lo > hi:
                        continue
                    if node != r and any((node, k - shift) in loose for k in range(lo, hi + 1)) \
                            and c.keyword == "*CLOAD":
                        continue  # a moment on a held turn goes to the support
                    if node != r:
                        moved += 1
                    if c.keyword == "*BOUNDARY":
                        lines.append(", ".join([str(node), str(lo - shift), str(hi - shift)] + rest))
                    else:
                        lines.append(", ".join([str(node), str(lo - shift)] + rest))
                continue
            lines.append(line)
        c.data = lines
    if coupled:
        log.append("%d coupled translations of %d *KINEMATIC COUPLING reference node(s) (node %d first) as equations of "
                   "the reference node's rigid motion, its turn the translations of a node of its own (set %s; %d "
                   "components no equation takes held)%s%s"
                   % (coupled, len(turn_nodes), min(turn_nodes), COUPLING_SET, len(loose),
                      "; %d coupled rotations of nodes without rotations, which hold nothing, left out" % dropped
                      if dropped else "",
                      "; the reference nodes' rotations held or loaded %d times on those nodes" % moved if moved else ""))
    if ties:
        log.append("%d TIE MPCs as equations of the translations of their nodes (CalculiX has no TIE)" % ties)
    return cards


def _equation_pairs(line):
    """The (node, freedom) of the terms of an *EQUATION data line (none for a count line)."""
    f = [v for v in fields(line) if v]
    if len(f) < 3:
        return []
    return [(int(f[k]), int(f[k + 1])) for k in range(0, len(f) - 2, 3)]


def rotation_free_boundaries(cards, model, log):
    """CalculiX refuses a condition on a rotation of a node no element of which has rotations
    (trusses, solids, masses, axial springs); the deck's solver passes over them: they go."""
    turning = set()
    for kind, nodes in model.elements.values():
        if (kind.startswith("B") or (kind.startswith("S") and not kind.startswith("SPRINGA"))
                or kind.startswith("ROTARYI")):
            turning.update(nodes)
    dropped = 0
    for c in cards:
        if c.keyword != "*BOUNDARY":
            continue
        kept = []
        for line in c.data:
            f = fields(line) if is_data(line) else []
            if len(f) < 2 or not re.fullmatch(r"\d+", f[0]) or not re.fullmatch(r"\d+", f[1]) or int(f[0]) in turning:
                kept.append(line)
                continue
            first = int(f[1])
            last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
            if first > 6 or last < 4:
                kept.append(line)
                continue
            dropped += 1
            if first <= 3:
                rest = f[3:] if len(f) > 3 else []
                kept.append(", ".join([f[0], str(first), str(min(last, 3))] + rest))
        c.data = kept
    if dropped:
        log.append("%d conditions on rotations of nodes without rotations (no beam or shell holds them) removed"
                   % dropped)


# The sides of the shells CalculiX expands into solids through their thickness, as pairs of
# places in the element's nodes (corners first, then the nodes amid the sides).
SHELL_SIDES = {
    "S3": ((0, 1), (1, 2), (2, 0)),
    "S4": ((0, 1), (1, 2), (2, 3), (3, 0)),
    "S6": ((0, 3), (3, 1), (1, 4), (4, 2), (2, 5), (5, 0)),
    "S8": ((0, 4), (4, 1), (1, 5), (5, 2), (2, 6), (6, 3), (3, 7), (7, 0)),
}
# CalculiX expands a shell node into nodes along the node's normal and, where a rotation of it is
# held, ties them into a rigid knot. Where the normals of the node's shells differ by this angle
# (degrees) or more, the expanded nodes do not lie on one line and the knot holds every turn;
# below it they do, and nothing holds the turn about that line.
KNOT_ANGLE = 20.0
FULL = 1.0 - 1e-6  # a direction lies in the span of held axes when its square projection is this


def shell_sides(kind):
    """The sides of a shell element type, None for other types (S4R as S4, S8R as S8)."""
    m = re.fullmatch(r"S([3468])R?", kind)
    return SHELL_SIDES["S" + m.group(1)] if m else None


def boundary_steps(cards, visit):
    """Walks the displacement *BOUNDARY cards through the deck's steps: VISIT(card, held) puts a
    card's held freedoms into the {(node, freedom): value} of its step, or of the model data before
    the first step. Conditions go on from step to step; OP=NEW drops those before. Returns the
    steps' conditions in order, and the model data's (the last step's when there are steps)."""
    held, current, steps = {}, None, []
    for c in cards:
        if c.keyword == "*STEP":
            current = dict(held)
        elif c.keyword == "*END STEP" and current is not None:
            steps.append(current)
            held, current = current, None
        elif c.keyword == "*BOUNDARY" and (c.params.get("TYPE") or "DISPLACEMENT").upper() == "DISPLACEMENT":
            target = held if current is None else current
            if (c.params.get("OP") or "MOD").upper() == "NEW":
                target.clear()
            visit(c, target)
    return steps, held


def step_conditions(cards, sets):
    """The held freedoms of every step, as {(node, freedom): value} (of the model data alone when the
    deck has no step); conditions go on from step to step, OP=NEW drops those before."""
    def visit(c, target):
        for line in filter(is_data, c.data):
            f = fields(line)
            if len(f) < 2 or not f[1]:
                continue
            if re.fullmatch(r"\d+", f[1]):
                first = int(f[1])
                last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
                dofs, value = range(first, last + 1), number(f[3]) if len(f) > 3 else 0.0
            else:
                dofs, value = NAMED_FREEDOMS.get(f[1].upper(), ()), 0.0
            nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
            for node in nodes:
                for dof in dofs:
                    target[(node, dof)] = value
    steps, held = boundary_steps(cards, visit)
    return steps or [held]


GLOBAL_AXES = ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))


def transform_axes(cards, model, sets):
    """Node -> the axes its freedoms follow, for the nodes of a rectangular or cylindrical
    *TRANSFORM; None for a node of a transform of another kind."""
    out = {}
    for c in cards:
        if c.keyword != "*TRANSFORM":
            continue
        kind = (c.params.get("TYPE") or "R").upper()
        data = [l for l in c.data if is_data(l)]
        v = [number(x) for x in fields(data[0])[:6]] if data else []
        for node in sets.get((c.params.get("NSET") or "").upper(), ()):
            out[node] = None
            if len(v) < 6 or node not in model.nodes:
                continue
            a, b = tuple(v[:3]), tuple(v[3:])
            if kind == "R":
                x, z = unit(a), unit(cross(a, b))
                out[node] = (x, cross(z, x), z)
            elif kind == "C":
                z = unit(sub(b, a))
                p = sub(model.nodes[node], a)
                r = sub(p, scale(z, dot(p, z)))
                if dot(r, r) > 0:
                    r = unit(r)
                    out[node] = (r, cross(z, r), z)
    return out


def held_along(direction, node, first, step, axes):
    """Whether the freedoms FIRST to FIRST + 2 held at NODE in STEP hold the direction wholly."""
    own = axes.get(node, GLOBAL_AXES)
    return own is not None and sum(dot(direction, own[k]) ** 2 for k in range(3)
                                   if (node, first + k) in step) >= FULL


def equation_terms(cards):
    """The (node, freedom) of every term of the deck's *EQUATION cards."""
    out = set()
    for c in cards:
        if c.keyword != "*EQUATION":
            continue
        for line in filter(is_data, c.data):
            f = [v for v in fields(line) if v]
            for k in range(0, len(f) - 2, 3):
                if re.fullmatch(r"\d+", f[k]) and re.fullmatch(r"\d+", f[k + 1]):
                    out.add((int(f[k]), int(f[k + 1])))
    return out


def turn_terms(model, p, normal, neighbours):
    """The turn of node P's surroundings about NORMAL as terms of the global translations of P and
    its NEIGHBOURS: {(node, axis 0..2): coefficient}. The gradient of the displacement in the
    plane across NORMAL is fitted to the neighbours' motions relative to P by least squares, and the
    turn is its skew part, which a uniform stretch of any kind leaves zero (the mean turn of the
    sides turned the diagonal sides of a stretched triangle mesh and stiffened it)."""
    e1 = next(unit(cross(normal, a)) for a in sorted(GLOBAL_AXES, key=lambda a: abs(dot(a, normal))))
    e2 = cross(normal, e1)
    places = {q: (dot(sub(model.nodes[q], model.nodes[p]), e1), dot(sub(model.nodes[q], model.nodes[p]), e2))
              for q in neighbours}
    a11 = sum(x * x for x, _ in places.values())
    a12 = sum(x * y for x, y in places.values())
    a22 = sum(y * y for _, y in places.values())
    det = a11 * a22 - a12 * a12
    terms = {}
    if det <= 1e-12 * max(a11 * a22, 1e-300):
        # The neighbours on one line: the mean turn of the sides.
        for q, (x, y) in places.items():
            length2 = x * x + y * y
            if length2 == 0:
                continue
            t = tuple((-y * e1[k] + x * e2[k]) / length2 for k in range(3))
            for node, sense in ((q, 1.0), (p, -1.0)):
                for k in range(3):
                    terms[(node, k)] = terms.get((node, k), 0.0) + sense * t[k]
        return terms
    for q, (x, y) in places.items():
        c0, c1 = (a22 * x - a12 * y) / det, (a11 * y - a12 * x) / det
        t = tuple((c0 * e2[k] - c1 * e1[k]) / 2 for k in range(3))
        for node, sense in ((q, 1.0), (p, -1.0)):
            for k in range(3):
                terms[(node, k)] = terms.get((node, k), 0.0) + sense * t[k]
    return terms


def drilling_equations(cards, model, log):
    """CalculiX's expanded shells have no stiffness against the turn about a node's normal, and its
    knot of a smooth shell node (nodes on one line) does not hold it: a condition on that turn is
    lost, and a shell held at a single node turns freely about its normal (by an arbitrary rigid
    rotation). Where every step holds the turn about the normal of a smooth shell node, and no side
    of the node has both ends held across it (which holds the turn already), the turn goes as an
    equation: the turn of the node's surroundings about the normal is zero (see turn_terms: free of
    any uniform stretch, such as a free thermal expansion). A turn given a value or held in a system of an
    unknown kind stops the road; a turn held in some steps only, or one with no free freedom
    for the equation, is named in the log."""
    shells, other = {}, set()
    for kind, nodes in model.elements.values():
        sides = shell_sides(kind)
        for n in nodes:
            if sides is not None:
                shells.setdefault(n, []).append((sides, nodes))
            elif kind != "MASS":
                other.add(n)
    if not shells:
        return cards
    sets = node_sets(cards)
    steps = step_conditions(cards, sets)
    axes = transform_axes(cards, model, sets)
    used = equation_terms(cards)
    cos_knot = math.cos(math.radians(KNOT_ANGLE))
    turned = {node for step in steps for node, dof in step if dof >= 4}
    equations, tied, held_already, some_steps, no_free = [], [], 0, [], []
    for p in sorted(turned & set(shells)):
        if p in other or p not in model.nodes:
            continue
        normals = []
        for sides, nodes in shells[p]:
            c = [model.nodes.get(n) for n in nodes[:4 if len(sides) in (4, 8) else 3]]
            if None in c:
                break
            normal = unit(cross(sub(c[2], c[0]), sub(c[3], c[1])) if len(c) == 4 else
                          cross(sub(c[1], c[0]), sub(c[2], c[0])))
            if normals and dot(normal, normals[0]) < 0:
                normal = scale(normal, -1.0)  # the sense of a normal does not matter to the knot
            normals.append(normal)
        if len(normals) < len(shells[p]) or any(abs(dot(a, b)) <= cos_knot for a in normals for b in normals):
            continue
        n = unit(tuple(sum(v) for v in zip(*normals)))
        own = axes.get(p, GLOBAL_AXES)
        if own is None:
            if any((p, dof) in step for dof in (4, 5, 6) for step in steps):
                raise Untranslatable("a rotation held at shell node %d, in a coordinate system CalculiX's transforms do "
                                     "not give" % p)
            continue
        drilled = [held_along(n, p, 4, step, axes) for step in steps]
        if not any(drilled):
            continue
        for step in steps:
            turn = sum(step.get((p, 4 + k), 0.0) * dot(n, own[k]) for k in range(3))
            if abs(turn) > 0:
                raise Untranslatable("the turn about the shells' normal at node %d given the value %.6g: CalculiX's "
                                     "shells have no stiffness against it" % (p, turn))
        if not all(drilled):
            some_steps.append(p)
            continue
        neighbours = sorted({nodes[j if nodes[i] == p else i] for sides, nodes in shells[p] for i, j in sides
                             if p in (nodes[i], nodes[j]) and nodes[i] != nodes[j]})
        terms, held = {}, False
        for q in neighbours:
            t = cross(n, sub(model.nodes[q], model.nodes[p]))
            length = math.sqrt(dot(t, t))
            if length == 0:
                continue
            t = scale(t, 1.0 / length)
            if all(held_along(t, p, 1, step, axes) and held_along(t, q, 1, step, axes) for step in steps):
                held = True
                break
            if axes.get(q, GLOBAL_AXES) is None:
                raise Untranslatable("the turn about the shells' normal held at node %d, whose neighbour %d lies in a "
                                     "coordinate system CalculiX's transforms do not give" % (p, q))
        if not held:
            for (node, k), v in turn_terms(model, p, n, neighbours).items():
                for j, axis in enumerate(axes.get(node, GLOBAL_AXES)):
                    terms[(node, j + 1)] = terms.get((node, j + 1), 0.0) + v * axis[k]
        if held:
            held_already += 1
            continue
        largest = max((abs(v) for v in terms.values()), default=0.0)
        terms = {key: v for key, v in terms.items() if abs(v) > 1e-12 * largest}
        free = [key for key in terms if key not in used and not any(key in step for step in steps)]
        if not free:
            no_free.append(p)
            continue
        first = max(free, key=lambda key: (abs(terms[key]), -key[0], -key[1]))
        used.add(first)
        tied.append(p)
        order = [first] + sorted(key for key in terms if key != first)
        equations.append(str(len(order)))
        for at in range(0, len(order), 4):
            equations.append(", ".join("%d, %d, %.12g" % (key + (terms[key],)) for key in order[at:at + 4]))
    # A node the road made (amid a side, or of a shell's parts) holds the turn as the ends of its
    # side do: where it cannot be given there the deck loses nothing, and a message names the
    # deck's own nodes only.
    made = ROAD_BACK["nodes"]
    some_steps = [p for p in some_steps if p not in made]
    no_free = [p for p in no_free if p not in made]
    made_tied = len([p for p in tied if p in made])
    tied = [p for p in tied if p not in made]
    if some_steps:
        ROAD_BACK["losses"].append("the turn about the shells' normal held in some steps only at %s is not carried: "
                                   "CalculiX's shells have no stiffness against it" % node_list(some_steps))
    if no_free:
        ROAD_BACK["losses"].append("the turn about the shells' normal held at %s is not carried: every freedom of the "
                                   "node's sides is held or tied" % node_list(no_free))
    if not equations:
        return cards
    at = next((i for i, c in enumerate(cards) if c.keyword == "*STEP"), len(cards))
    card = Card(["*EQUATION"], cards[at].number if at < len(cards) else 0)
    card.data = equations
    log.append("the turn about the shells' normal held at %s as an equation each, the turn of the node's "
               "surroundings about it held: CalculiX's expanded shells have no stiffness against it%s%s"
               % (node_list(tied) if tied else "no node of the deck",
                  " (and at %d node%s the road put amid the shells' sides)" % (made_tied, "" if made_tied == 1 else "s")
                  if made_tied else "",
                  " (%d more held by a side held across at both ends)" % held_already if held_already else ""))
    return cards[:at] + [card] + cards[at:]


def node_list(nodes):
    """The count of nodes and a few of their numbers, for a message: "2 nodes (4, 9)"."""
    shown = ", ".join(str(n) for n in nodes[:5]) + (" and %d more" % (len(nodes) - 5) if len(nodes) > 5 else "")
    return "%d node%s (%s)" % (len(nodes), "" if len(nodes) == 1 else "s", shown)


# Elements CalculiX expands into solids: a node of theirs is tied to the expanded nodes by
# equations of its own.
EXPANDED = ("B3", "T3D", "T2D", "S3", "S4", "S6", "S8", "M3D", "CPS", "CPE", "CAX")


def tie_eigen_masses(cards, model, log):
    """Point masses (MASS elements) at nodes of elements CalculiX expands, in an eigenvalue analysis:
    CalculiX fails on them ("coefficient should be 0") when the node is held by a condition. Each
    such mass goes to a spare node at the same place whose translations equal the node's (an
    equation per translation, the spare node dependent), which CalculiX solves alike."""
    eigen = next((c for c in cards if c.keyword in ("*FREQUENCY", "*BUCKLE")), None)
    if eigen is None:
        return cards
    expanded = set()
    for kind, nodes in model.elements.values():
        if kind.startswith(EXPANDED) and not kind.startswith("SPRING"):
            expanded.update(nodes)
    moved = {}  # node -> spare node
    spare = highest_ids(cards, model)[0]
    for c in cards:
        if c.keyword != "*ELEMENT" or (c.params.get("TYPE") or "").upper() != "MASS":
            continue
        data = []
        for line in c.data:
            f = fields(line) if is_data(line) else []
            if len(f) >= 2 and re.fullmatch(r"\d+", f[0]) and re.fullmatch(r"\d+", f[1]) and int(f[1]) in expanded:
                node = int(f[1])
                if node not in moved:
                    spare += 1
                    moved[node] = spare
                line = "%s, %d" % (f[0], moved[node])
            data.append(line)
        c.data = data
    if not moved:
        return cards
    nodes = Card(["*NODE"], eigen.number)
    nodes.data = ["%d, %.12g, %.12g, %.12g" % ((moved[n],) + model.nodes[n]) for n in sorted(moved)]
    ties = Card(["*EQUATION"], eigen.number)
    for n in sorted(moved):
        for dof in (1, 2, 3):
            ties.data += ["2", "%d, %d, 1., %d, %d, -1." % (moved[n], dof, n, dof)]
    log.append("%d point masses (MASS elements) at nodes of expanded elements in an eigenvalue analysis moved to spare "
               "nodes %d to %d, each tied to its node by equations of the translations" % (len(moved), min(moved.values()),
                                                                                       max(moved.values())))
    at = next(i for i, c in enumerate(cards) if c.keyword == "*STEP") if any(c.keyword == "*STEP" for c in cards) \
        else len(cards)
    return cards[:at] + [nodes, ties] + cards[at:]


# Spare equations for CalculiX's eigenvalue solver, which takes five Lanczos vectors per eigenvalue
# asked and fails when the model has fewer equations: unconnected nodes on ground springs, whose
# eigenvalue (SPARE_STIFFNESS / SPARE_MASS) lies far above any model's.
SPARE_STIFFNESS, SPARE_MASS = 1.0e30, 1.0
SPARE_FREQUENCY = math.sqrt(SPARE_STIFFNESS / SPARE_MASS) / (2 * math.pi)


def eigenvalue_counts(cards):
    """The count of eigenvalues each *FREQUENCY step asks for."""
    counts = []
    for c in cards:
        if c.keyword == "*FREQUENCY":
            data = [l for l in c.data if is_data(l)]
            if data and re.fullmatch(r"\d+", fields(data[0])[0]):
                counts.append(int(fields(data[0])[0]))
    return counts


def spare_equations(cards, model, count, log, massless=False):
    """COUNT (or a few more) spare equations: nodes with ground springs along X, Y and Z and a unit
    mass (none where MASSLESS), before the first step."""
    nodes = -(-count // 3)
    # After the spare nodes of earlier translations (point masses moved off their nodes).
    highest_node, highest_element = highest_ids(cards, model)
    first_node, first_element = highest_node + 1, highest_element + 1
    node = Card(["*NODE"], 0)
    node.data = ["%d, 0., 0., 0." % (first_node + k) for k in range(nodes)]
    extra = [node]
    for dof in (1, 2, 3):
        element = Card(["*ELEMENT, TYPE=SPRING1, ELSET=CCX_SPARE%d" % dof], 0)
        element.data = ["%d, %d" % (first_element + (dof - 1) * nodes + k, first_node + k) for k in range(nodes)]
        spring = Card(["*SPRING, ELSET=CCX_SPARE%d" % dof], 0)
        spring.data = [str(dof), "%.1E" % SPARE_STIFFNESS]
        extra += [element, spring]
    if massless:
        log.append("%d spare equations (nodes %d to %d on ground springs, unconnected, without mass) added: CalculiX's "
                   "eigenvalue solver takes five equations per eigenvalue asked; their nodes are left out of the "
                   "results" % (3 * nodes, first_node, first_node + nodes - 1))
    else:
        mass = Card(["*ELEMENT, TYPE=MASS, ELSET=CCX_SPAREM"], 0)
        mass.data = ["%d, %d" % (first_element + 3 * nodes + k, first_node + k) for k in range(nodes)]
        inertia = Card(["*MASS, ELSET=CCX_SPAREM"], 0)
        inertia.data = ["%.1E" % SPARE_MASS]
        extra += [mass, inertia]
        log.append("%d spare equations (nodes %d to %d on ground springs, unconnected, eigenvalues at %.3g cycles per "
                   "time) added: CalculiX's eigenvalue solver takes five equations per eigenvalue asked; their modes "
                   "and nodes are left out of the results"
                   % (3 * nodes, first_node, first_node + nodes - 1, SPARE_FREQUENCY))
    at = next((i for i, c in enumerate(cards) if c.keyword == "*STEP"), len(cards))
    return cards[:at] + extra + cards[at:]


def buckling_temperatures(cards):
    """Stops the road on temperatures given in a buckling step: CalculiX stops on them ("temperature
    loading is not allowed in a linear buckling step"), and moved to a step before they would be the
    state the buckling starts from, not the load its factor scales."""
    step, buckle = 0, False
    for c in cards:
        if c.keyword == "*STEP":
            step, buckle = step + 1, False
        elif c.keyword == "*BUCKLE":
            buckle = True
        elif buckle and c.keyword == "*TEMPERATURE":
            raise Untranslatable("line %d: *TEMPERATURE in step %d, a buckling step: CalculiX takes no temperatures as "
                                 "the load of a buckling step (they can warm the model in a static step before it, as "
                                 "the state it buckles from)" % (c.number, step))


def translate(lines, log, spare=0, clamp=0, massless=False, floor=None, parts=None):
    """The filtered deck with every construct CalculiX lacks in its CalculiX form; SPARE spare
    equations for the eigenvalue solver (without mass where MASSLESS); clamped nodes of expanded
    beams held in CLAMP_ORDERS[CLAMP]; FLOOR (none: EIGEN_FLOOR) eigenvalues asked at least. PARTS
    gets the shells given as parts (parent -> its kind, corner places and parts)."""
    head, cards = split_cards(lines)
    buckling_temperatures(cards)
    model = Model(cards)
    parts = {} if parts is None else parts
    ROAD_BACK.update(nodes={}, shares={}, step=-1, beam_terms=[], parents={}, spare_loads={}, lost=[], losses=[],
                     unknotted=set(), unknown_forces=0, edges={}, spread=0)
    cards = couplings(cards, model, log)
    plate_names(cards, model, log)
    cards = laminate_shells(cards, model, log)
    cards = buckling_shells(cards, model, log)
    cards = plate_shells(cards, model, parts, log)
    rotation_free_boundaries(cards, model, log)
    cards = spherical_transforms(cards, model, log)
    blocker = beam_form_blocker(cards, model)
    own_stiffness = blocker is None
    if blocker and blocker != "no beams":
        log.append("beams as CalculiX's expanded ones (%s)" % blocker)
    if own_stiffness:
        axes = {name: values[6] for name, values in beam_section_values(cards).items()}
    else:
        cards = beam_parts(cards, model, parts, log)
        cards, axes = general_sections(cards, log)
        cards = circular_beams(cards, model, log)
        cards = expanded_beam_torsion(cards, model, log)
        cards = expanded_rotary_inertias(cards, model, log)
        cards = clamp_knots(cards, model, log)
        cards = clamped_beam_holds(cards, model, CLAMP_ORDERS[clamp], log)
        ROAD_BACK["unknotted"] = unknotted_beam_nodes(model)
    cards = tie_eigen_masses(cards, model, log)
    if spare > 0:
        cards = spare_equations(cards, model, spare, log, massless)
    cards = translate_steps(cards, model, beam_axes(model, axes), log, couples=not own_stiffness)
    if own_stiffness:
        cards = beam_stiffness_form(cards, model, log)
    eigen_floor(cards, log, floor or EIGEN_FLOOR)
    cards = initial_temperatures(cards, model, log)
    cards = drilling_equations(cards, model, log)
    out = list(head)
    for c in cards:
        out += c.text + c.data
    return out


# CalculiX's eigenvalue solvers break down (a crash in freeing memory, or no table) when asked for
# two to four eigenvalues of some models; asked for six or more they solve them. A step asking for
# fewer is given EIGEN_FLOOR and only its own count of modes comes back.
EIGEN_FLOOR = 6


def eigen_requests(cards):
    """The count of eigenvalues every *FREQUENCY and *BUCKLE step asks for, in order."""
    counts = []
    for c in cards:
        if c.keyword in ("*FREQUENCY", "*BUCKLE"):
            data = [l for l in c.data if is_data(l)]
            counts.append(int(fields(data[0])[0]) if data and re.fullmatch(r"\d+", fields(data[0])[0]) else 1)
    return counts


def eigen_floor(cards, log, floor=EIGEN_FLOOR):
    """Every eigenvalue step asking for fewer than FLOOR eigenvalues asks CalculiX for that many."""
    why = ("it fails on two to four" if floor == EIGEN_FLOOR else
           "the model's masses stop its Lanczos basis at %d vectors, and asked for fewer it writes past its arrays" % floor)
    for c in cards:
        if c.keyword not in ("*FREQUENCY", "*BUCKLE"):
            continue
        data = [l for l in c.data if is_data(l)]
        if data and re.fullmatch(r"\d+", fields(data[0])[0]) and int(fields(data[0])[0]) < floor:
            log.append("line %d: %s of %s eigenvalues asks CalculiX for %d (%s); the first %s come back"
                       % (c.number, c.keyword, fields(data[0])[0], floor, why, fields(data[0])[0]))
            c.data = [str(floor)]


def asked_modes(sets, counts):
    """The output sets without the modes and buckling factors beyond the count their step asked for."""
    kept, step, last = [], -1, None
    for s in sets:
        if s.kind not in ("mode", "buckle"):
            kept.append(s)
            last = None
            continue
        if last is None or s.number <= last:
            step += 1  # the first mode of the next eigenvalue step
        last = s.number
        if step >= len(counts) or s.number <= counts[step]:
            kept.append(s)
    return kept


# ---------------------------------------------------------------- beams as their own stiffness

# CalculiX expands a beam into bricks: their torsion misses the section's J by several per cent,
# and nodal moments and changing orientations reach the bricks through knots that turn a beam
# along no global axis wrong. In static and eigenvalue analyses the road gives CalculiX each
# two-node beam as its own stiffness instead: the six deformations of a straight beam that store
# energy (stretch, twist, and two bending shapes in each principal plane) as equations of spare
# freedoms, each on a unit ground spring, with the rotations of a beam node as the translations of
# a node of its own. An eigenvalue analysis adds the beam's consistent mass the same way: twelve
# equations of spare freedoms of unit point masses whose squares sum to the kinetic energy. A
# buckling analysis keeps CalculiX's expanded beams: their stresses give the geometric stiffness,
# their bending and stretch are the section's, and a material of their own gives them its torsion.
BEAM_STEPS = ("*STATIC", "*FREQUENCY")
NOT_STATIC = ("*BUCKLE", "*DYNAMIC", "*MODAL DYNAMIC", "*STEADY STATE DYNAMICS", "*HEAT TRANSFER",
              "*COUPLED TEMPERATURE-DISPLACEMENT", "*UNCOUPLED TEMPERATURE-DISPLACEMENT", "*VISCO", "*COMPLEX FREQUENCY",
              "*GREEN")
TIED = ("*RIGID BODY", "*MPC", "*EQUATION", "*KINEMATIC COUPLING", "*DISTRIBUTING COUPLING",
        "*COUPLING", "*CENTROID", "*SHEAR CENTER", "*RELEASE", "*NORMAL")
# Conditions of a name: the freedoms they hold.
NAMED_FREEDOMS = {"ENCASTRE": (1, 2, 3, 4, 5, 6), "PINNED": (1, 2, 3), "XSYMM": (1, 5, 6), "YSYMM": (2, 4, 6),
                  "ZSYMM": (3, 4, 5), "XASYMM": (2, 3, 4), "YASYMM": (1, 3, 5), "ZASYMM": (1, 2, 6)}


def elastic_materials(cards):
    """Material name (upper case) -> (E, nu) of its isotropic *ELASTIC."""
    out, name = {}, None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
        elif c.keyword == "*ELASTIC" and name and (c.params.get("TYPE") or "ISOTROPIC").upper() in ("ISOTROPIC", "ISO"):
            data = [l for l in c.data if is_data(l)]
            if len(data) == 1:
                f = fields(data[0])
                out[name] = (number(f[0]), number(f[1]) if len(f) > 1 else 0.0)
    return out


def rectangle_torsion(a, b):
    """The torsion constant of an a by b rectangle (the series of its Saint-Venant solution)."""
    h, s = max(a, b), min(a, b)
    total = sum(math.tanh((2 * k + 1) * math.pi * h / (2 * s)) / (2 * k + 1) ** 5 for k in range(50))
    return h * s ** 3 / 3 * (1 - 192 / math.pi ** 5 * s / h * total)


def beam_section_values(cards):
    """Element set (upper case) -> (A, I11, I22, J, E, G, 1-direction) of every beam section, or
    the reason one has no such values."""
    materials = elastic_materials(cards)
    out = {}
    for c in cards:
        if c.keyword not in ("*BEAM SECTION", "*BEAM GENERAL SECTION"):
            continue
        elset = (c.params.get("ELSET") or "").upper()
        kind = (c.params.get("SECTION") or "").upper()
        data = [l for l in c.data if is_data(l)]
        if len(data) < 2:
            return "line %d: the section of ELSET %s gives no 1-direction" % (c.number, elset)
        n1 = tuple(number(v) for v in (fields(data[1]) + ["0", "0", "0"])[:3])
        dims = [number(v) for v in fields(data[0]) if v]
        if c.keyword == "*BEAM GENERAL SECTION":
            if kind != "GENERAL" or len(data) < 3 or len(dims) < 5:
                return "line %d: *BEAM GENERAL SECTION, SECTION=%s of ELSET %s" % (c.number, kind, elset)
            area, i11, i12, i22, j = dims[:5]
            moduli = [number(v) for v in fields(data[2])]
            e, g = moduli[0], moduli[1] if len(moduli) > 1 else 0.0
            if abs(i12) > 1e-9 * max(abs(i11), abs(i22)):
                return "line %d: the section of ELSET %s has a product of inertia" % (c.number, elset)
        else:
            material = (c.params.get("MATERIAL") or "").upper()
            if material not in materials:
                return "line %d: the material %s of ELSET %s has no isotropic constants" % (c.number, material, elset)
            e, nu = materials[material]
            g = e / (2 * (1 + nu))
            if kind == "RECT" and len(dims) >= 2:
                a, b = dims[:2]
                area, i11, i22, j = a * b, a * b ** 3 / 12, b * a ** 3 / 12, rectangle_torsion(a, b)
            elif kind == "CIRC" and dims:
                r = dims[0]
                area, i11 = math.pi * r * r, math.pi * r ** 4 / 4
                i22, j = i11, 2 * i11
            elif kind == "PIPE" and len(dims) >= 2:
                r, inner = dims[0], dims[0] - dims[1]
                area, i11 = math.pi * (r * r - inner * inner), math.pi * (r ** 4 - inner ** 4) / 4
                i22, j = i11, 2 * i11
            else:
                return "line %d: *BEAM SECTION, SECTION=%s of ELSET %s" % (c.number, kind, elset)
        if min(area, i11, i22, j, e, g) <= 0:
            return "line %d: the section of ELSET %s has no positive area, inertias, torsion and moduli" % (c.number, elset)
        out[elset] = (area, i11, i22, j, e, g, n1)
    return out


def highest_ids(cards, model):
    """The highest node and element IDs of the model and of every node and element card (spare
    nodes and elements added by translations included)."""
    node, element = max(model.nodes, default=0), max(model.elements, default=0)
    for c in cards:
        if c.keyword in ("*NODE", "*ELEMENT"):
            for line in filter(is_data, c.data):
                f = fields(line)
                if re.fullmatch(r"\d+", f[0]):
                    if c.keyword == "*NODE":
                        node = max(node, int(f[0]))
                    else:
                        element = max(element, int(f[0]))
    return node, element


BEAM_MIDDLE_SET = "CCX_BEAMMID"


def circular_beams(cards, model, log):
    """Circular sections of beams that stay CalculiX's expanded ones: CalculiX's circle is given by
    its diameter (the deck's by its radius), and it takes one on three-node beams only, so the
    two-node beams of an element card that holds one become three-node beams (B32) with a node
    amid each, warmed as the mean of its ends. A pipe, which CalculiX takes on B32R only, stops the
    road."""
    circles = set()
    for c in cards:
        kind = (c.params.get("SECTION") or "").upper()
        if c.keyword != "*BEAM SECTION" or kind not in ("CIRC", "PIPE"):
            continue
        elset = (c.params.get("ELSET") or "").upper()
        members = model.elsets.get(elset, [])
        if kind == "PIPE":
            other = [e for e in members if model.elements.get(e, ("", []))[0] != "B32R"]
            if other:
                raise Untranslatable("line %d: *BEAM SECTION, SECTION=PIPE of ELSET %s on %s beams that stay CalculiX's "
                                     "expanded ones: CalculiX takes a pipe on B32R beams only"
                                     % (c.number, elset, model.elements[other[0]][0]))
            continue
        data = [l for l in c.data if is_data(l)]
        radius = number(fields(data[0])[0]) if data else 0.0
        if radius <= 0:
            raise Untranslatable("line %d: the circular section of ELSET %s has no radius" % (c.number, elset))
        c.data = ["%.9g" % (2 * radius)] + data[1:]
        circles.update(members)
        log.append("line %d: the circular section of ELSET %s with its diameter %.9g (CalculiX's figure of a circle)"
                   % (c.number, elset, 2 * radius))
    short = {e for e in circles if model.elements.get(e, ("", []))[0] == "B31"}
    if not short:
        return cards
    node, _ = highest_ids(cards, model)
    middle, out, count = {}, [], 0
    for c in cards:
        if c.keyword == "*ELEMENT" and (c.params.get("TYPE") or "").upper() == "B31":
            ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
            if short & set(ids):
                mids = Card(["*NODE, NSET=%s" % BEAM_MIDDLE_SET], c.number)
                data = []
                for e in ids:
                    a, b = model.elements[e][1][:2]
                    node += 1
                    middle[e] = node
                    model.nodes[node] = tuple((x + y) / 2 for x, y in zip(model.nodes[a], model.nodes[b]))
                    model.elements[e] = ("B32", [a, node, b])
                    mids.data.append("%d, %.12g, %.12g, %.12g" % ((node,) + model.nodes[node]))
                    data.append("%d, %d, %d, %d" % (e, a, node, b))
                c.text = [re.sub(r"TYPE\s*=\s*B31\b", "TYPE=B32", " ".join(t.strip() for t in c.text), flags=re.I)]
                c.data = data
                count += len(ids)
                out += [mids, c]
                continue
        out.append(c)
    sets = node_sets(out)
    for c in out:
        if c.keyword == "*TEMPERATURE" or (c.keyword == "*INITIAL CONDITIONS"
                                           and (c.params.get("TYPE") or "").upper() == "TEMPERATURE"):
            values = {}
            for line in filter(is_data, c.data):
                f = fields(line)
                for n in ([int(f[0])] if re.fullmatch(r"\d+", f[0]) else sets.get(f[0].upper(), ())):
                    values[n] = number(f[1]) if len(f) > 1 else 0.0
            for e, m in sorted(middle.items()):
                a, b = model.elements[e][1][0], model.elements[e][1][2]
                if a in values and b in values:
                    c.data.append("%d, %.12g" % (m, (values[a] + values[b]) / 2))
    log.append("%d two-node beams (B31) as three-node beams (B32) with a node amid each (nodes %d to %d): CalculiX takes "
               "a circular section on three-node beams only" % (count, min(middle.values()), max(middle.values())))
    return out


# The cards of a material's definition, which follow its *MATERIAL card.
MATERIAL_CARDS = ("*ELASTIC", "*EXPANSION", "*DENSITY", "*CONDUCTIVITY", "*SPECIFIC HEAT", "*DAMPING")
TWIST_PREFIX = "CCX_TWIST"


def material_blocks(cards):
    """Material name (upper case) -> the cards of its definition (its *MATERIAL card first), or
    None where it holds a card the section's own torsion cannot be carried with."""
    out, name = {}, None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
            out[name] = [c]
        elif name is not None:
            if c.keyword in MATERIAL_CARDS:
                if out.get(name) is not None:
                    out[name].append(c)
            elif c.keyword in ("*PLASTIC", "*CREEP", "*HYPERELASTIC", "*HYPERFOAM", "*USER MATERIAL", "*DEPVAR",
                               "*DEFORMATION PLASTICITY", "*CYCLIC HARDENING"):
                out[name] = None
            else:
                name = None
    return out


def expanded_torsion(kind, dims):
    """(the section's own torsion constant, the torsion CalculiX's expanded section twists by) of a
    rectangle a by b or a circle of diameter d. The expanded rectangle warps only as x y, which
    gives a^3 b^3 / (3 (a^2 + b^2)) (the polar moment for a square, 19 % above its J); the
    expanded circle twists by its polar moment, which is its J."""
    if kind == "RECT" and len(dims) >= 2 and min(dims[:2]) > 0:
        a, b = dims[:2]
        return rectangle_torsion(a, b), a ** 3 * b ** 3 / (3 * (a * a + b * b))
    if kind == "CIRC" and dims and dims[0] > 0:
        polar = math.pi * (dims[0] / 2) ** 4 / 2
        return polar, polar
    return None


def expanded_beam_torsion(cards, model, log):
    """Rectangular and circular sections of beams that stay CalculiX's expanded ones, twisting by
    the section's own torsion constant J: the expanded elements get a material of their own whose
    shear moduli in the planes through the beam's axis are G J / J' (J' the torsion of CalculiX's
    expanded section) and whose other constants are the isotropic ones, in axes along each beam
    (*ORIENTATION); such a material is transversely isotropic about the axis, so the beam's
    stretch and bending stay E A and E I, and a buckling analysis still takes its geometric
    stiffness from the stresses. A general section's J is the deck's; a beam section's is that of
    its rectangle or circle. A material of temperature-dependent or other than isotropic
    constants keeps its expanded torsion, said in the log."""
    blocks = material_blocks(cards)
    out, made = [], 0
    for c in cards:
        kind = (c.params.get("SECTION") or "").upper()
        if c.keyword != "*BEAM SECTION" or kind not in ("RECT", "CIRC") or "ORIENTATION" in c.params:
            out.append(c)
            continue
        elset = (c.params.get("ELSET") or "").upper()
        data = [l for l in c.data if is_data(l)]
        torsions = expanded_torsion(kind, [number(v) for v in fields(data[0]) if v] if data else [])
        members = [e for e in model.elsets.get(elset, []) if model.elements.get(e, ("", []))[0].startswith("B")]
        if torsions is None or not members:
            out.append(c)
            continue
        own, expanded = torsions
        own = getattr(c, "torsion", 0.0) or own
        ratio = own / expanded
        if abs(ratio - 1) <= 1e-3:
            out.append(c)
            continue
        material = (c.params.get("MATERIAL") or "").upper()
        block = blocks.get(material)
        elastic = [m for m in block or [] if m.keyword == "*ELASTIC"]
        lines = [l for l in elastic[0].data if is_data(l)] if len(elastic) == 1 else []
        constants = [number(v) for v in fields(lines[0]) if v] if len(lines) == 1 else []
        if (len(constants) < 2 or (elastic[0].params.get("TYPE") or "ISO").upper() not in ("ISO", "ISOTROPIC")
                or constants[0] <= 0 or not -1 < constants[1] < 0.5):
            out.append(c)
            log.append("line %d: the %d beams of ELSET %s twist as CalculiX's expanded section, by %.6g against the "
                       "section's J of %.6g (%+.1f %%): the constants of their material %s depend on temperature, are not "
                       "isotropic or not only elastic"
                       % (c.number, len(members), elset, expanded, own, 100 * (expanded / own - 1), material))
            continue
        e, nu = constants[:2]
        g = e / (2 * (1 + nu))
        made += 1
        name = "%s%d" % (TWIST_PREFIX, made)
        cards_made = [copy.deepcopy(m) for m in block]
        cards_made[0] = Card(["*MATERIAL, NAME=%s" % name], c.number)
        twisted = Card(["*ELASTIC, TYPE=ENGINEERING CONSTANTS"], c.number)
        twisted.data = ["%.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g" % (e, e, e, nu, nu, nu, g * ratio, g * ratio),
                        ", ".join(["%.9g" % g] + ["%.9g" % t for t in constants[2:3]])]
        cards_made = [twisted if m.keyword == "*ELASTIC" else m for m in cards_made]
        out += cards_made
        # The beams of the section by the direction of their axis (end to end), each direction in
        # an element set and axes of its own.
        groups = {}
        for element in members:
            nodes = model.elements[element][1]
            axis = unit(sub(model.nodes[nodes[-1]], model.nodes[nodes[0]]))
            first = next((v for v in axis if abs(v) > 1e-9), 1.0)
            axis = scale(axis, 1.0 if first > 0 else -1.0)
            groups.setdefault(tuple(round(v, 9) for v in axis), []).append(element)
        for k, (axis, ids) in enumerate(sorted(groups.items())):
            across = min(((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)), key=lambda v: abs(dot(v, axis)))
            across = unit(sub(across, scale(axis, dot(across, axis))))
            group = "%s_%d" % (name, k + 1)
            members_card = Card(["*ELSET, ELSET=%s" % group], c.number)
            members_card.data = [", ".join(str(i) for i in ids[j:j + 16]) for j in range(0, len(ids), 16)]
            axes_card = Card(["*ORIENTATION, NAME=%s, SYSTEM=RECTANGULAR" % group], c.number)
            axes_card.data = ["%.12g, %.12g, %.12g, %.12g, %.12g, %.12g" % (tuple(axis) + tuple(across))]
            params = ["%s=%s" % (p, v) if v is not None else p for p, v in c.params.items()
                      if p not in ("ELSET", "MATERIAL", "SECTION")]
            section = Card([", ".join(["*BEAM SECTION", "ELSET=%s" % group, "MATERIAL=%s" % name, "SECTION=%s" % kind]
                                      + params + ["ORIENTATION=%s" % group])], c.number)
            section.data = list(c.data)
            out += [members_card, axes_card, section]
        log.append("line %d: the %d beams of ELSET %s twist by the section's J of %.6g (CalculiX's expanded section "
                   "twists by %.6g, %+.1f %%): material %s, of shear moduli %.6g (G J / J') in the planes through "
                   "the beam's axis, in the axes of %d direction(s) of beams"
                   % (c.number, len(members), elset, own, expanded, 100 * (expanded / own - 1), name, g * ratio,
                      len(groups)))
    return out


# CalculiX holds a rotation of an expanded beam node by an equation of the mean rotation of the
# node's section about the rotation's axis, whose dependent term it picks from the section's
# corners one equation at a time, in the order the held rotations come. With all six freedoms
# held, the three equations of a narrow section can pick terms that the translations' equation
# and each other cancel: CalculiX stops with "zero coefficient on the dependent side of an
# equation" before it solves. Which picks cancel depends on the order of the held rotations, not
# what they hold: holding all six freedoms at zero is the same in any order. A deck CalculiX so
# refuses is given again with its clamped beam nodes held first, their rotations in the next
# order of CLAMP_ORDERS, until one is taken. (Held in axes of their own, turned off the
# section's, such nodes are taken too, but the beam then buckles up to 14 % early.)
CLAMP_ORDERS = (None, (6, 5, 4), (4, 6, 5), (5, 4, 6), (5, 6, 4), (6, 4, 5))


def clamped_beam_nodes(cards, model):
    """Expanded beam node -> one of its beams, for the nodes held along all six freedoms at zero in
    every step, in no *TRANSFORM, no *EQUATION and no element but beams."""
    beams, others = {}, set()
    for element, (kind, nodes) in model.elements.items():
        if re.fullmatch(r"B3[12]R?H?", kind):
            for n in nodes:
                beams.setdefault(n, element)
        else:
            others.update(nodes)
    sets = node_sets(cards)
    steps = step_conditions(cards, sets)
    turned = set(transform_axes(cards, model, sets)) | {n for n, _ in equation_terms(cards)}
    return {n: e for n, e in beams.items() if n not in others and n not in turned and n in model.nodes
            and all(all(step.get((n, dof)) == 0.0 for dof in range(1, 7)) for step in steps)}


def unknotted_beam_nodes(model):
    """The nodes of expanded beams of one direction and no other element (point masses aside): there
    CalculiX holds a rotation by equations of the section's expanded nodes, whose dependent terms'
    forces its reaction forces lack (a portal frame's foot came some seventy units of force off
    under a load of ten); where beams of different directions or a shell meet, it ties them in a
    rigid knot, whose reactions are whole."""
    axes, other = {}, set()
    for kind, nodes in model.elements.values():
        if kind.startswith("B") and len(nodes) >= 2:
            a, b = model.nodes.get(nodes[0]), model.nodes.get(nodes[-1])
            if a is None or b is None or a == b:
                continue
            t = unit(sub(b, a))
            for n in nodes:
                axes.setdefault(n, []).append(t)
        elif kind not in ("MASS", "ROTARYI"):
            other.update(nodes)
    return {n for n, ts in axes.items() if n not in other and all(abs(dot(t, ts[0])) > 1 - 1e-6 for t in ts)}


def clamped_beam_holds(cards, model, order, log):
    """The clamped nodes of expanded beams held first of all conditions, their rotations in ORDER
    (None: as the deck holds them)."""
    clamped = clamped_beam_nodes(cards, model)
    at = next((i for i, c in enumerate(cards) if c.keyword in ("*BOUNDARY", "*STEP")), len(cards))
    if order is None or not clamped or any(c.keyword == "*NODE" for c in cards[at:]):
        return cards
    held = Card(["*BOUNDARY"], 0)
    for n in sorted(clamped):
        held.data += ["%d, 1, 3" % n] + ["%d, %d, %d" % (n, k, k) for k in order]
    log.append("%d clamped node(s) of expanded beams (node %d first) held first, their rotations in the order %s "
               "(CalculiX found no dependent term for the equations of their held rotations as written)"
               % (len(clamped), min(clamped), ", ".join(str(k) for k in order)))
    return cards[:at] + [held] + cards[at:]


CLAMP_KNOT_SET, CLAMP_KNOT_MATERIAL = "CCX_KNOTS", "CCX_KNOT"


def clamp_knots(cards, model, log):
    """In a deck of static steps alone, every clamped node of expanded beams of one direction (see
    clamped_beam_nodes and unknotted_beam_nodes) as a knot: a short beam across the beam from the
    node to a node of its own, held there too. Where beams of different directions meet CalculiX
    ties their sections in a rigid knot, which turns right in any orientation and whose reaction
    forces are whole; a node of beams of one direction it holds by equations of the section's
    expanded nodes, which turn a beam along no global plane wrong (a portal with such a foot came
    6 % to 30 % off, more on a finer mesh) and whose forces its reactions lack. The short beam,
    held at both ends, carries nothing."""
    steps = step_procedures(cards)
    if not steps or any(kind != "*STATIC" for kind in steps):
        return cards
    clamped = clamped_beam_nodes(cards, model)
    single = unknotted_beam_nodes(model)
    knots = {}
    for n, e in sorted(clamped.items()):
        nodes = model.elements[e][1]
        a, b = model.nodes.get(nodes[0]), model.nodes.get(nodes[-1])
        if n not in single or a is None or b is None or a == b:
            continue
        t = unit(sub(b, a))
        axis = min(GLOBAL_AXES, key=lambda g: abs(dot(g, t)))
        knots[n] = (scale(unit(sub(axis, scale(t, dot(axis, t)))), math.dist(a, b)), t)
    if not knots:
        return cards
    moduli = [v[0] for v in elastic_materials(cards).values() if v[0] > 0]
    next_node, next_element = (i + 1 for i in highest_ids(cards, model))
    node_card = Card(["*NODE, NSET=%s" % CLAMP_KNOT_SET], 0)
    element_card = Card(["*ELEMENT, TYPE=B31, ELSET=%s" % CLAMP_KNOT_SET], 0)
    held = Card(["*BOUNDARY"], 0)
    for n, (across, t) in sorted(knots.items()):
        far = tuple(x + d for x, d in zip(model.nodes[n], across))
        node_card.data.append("%d, %.12g, %.12g, %.12g" % ((next_node,) + far))
        element_card.data.append("%d, %d, %d" % (next_element, n, next_node))
        held.data.append("%d, 1, 6" % next_node)
        model.nodes[next_node] = far
        model.elements[next_element] = ("B31", [n, next_node])
        next_node += 1
        next_element += 1
    side = min(math.sqrt(dot(a, a)) for a, _ in knots.values()) / 10
    material = Card(["*MATERIAL, NAME=%s" % CLAMP_KNOT_MATERIAL], 0)
    elastic = Card(["*ELASTIC"], 0)
    elastic.data = ["%.12g, 0.3" % (max(moduli) if moduli else 1.0)]
    # Each short beam's orientation: its section's first axis along its beam, across it.
    sections = []
    for (n, (across, t)), line in zip(sorted(knots.items()), element_card.data):
        one = Card(["*ELSET, ELSET=%s%d" % (CLAMP_KNOT_SET, n)], 0)
        one.data = [fields(line)[0]]
        s = Card(["*BEAM SECTION, ELSET=%s%d, MATERIAL=%s, SECTION=RECT" % (CLAMP_KNOT_SET, n, CLAMP_KNOT_MATERIAL)], 0)
        s.data = ["%.12g, %.12g" % (side, side), "%.12g, %.12g, %.12g" % tuple(t)]
        sections += [one, s]
    at = next((i for i, c in enumerate(cards) if c.keyword in ("*BOUNDARY", "*STEP")), len(cards))
    log.append("%d clamped node(s) of expanded beams of one direction (node %d first) as knots: a short beam across "
               "each, held at its far end (CalculiX holds such a node by equations that turn a beam along no global "
               "plane wrong and whose forces its reactions lack; a knot turns right and its reactions are whole)"
               % (len(knots), min(knots)))
    return cards[:at] + [node_card, element_card] + sections + [material, elastic, held] + cards[at:]


CLAMP_AXES_SET = "CCX_CLAMP"


def clamp_axes(lines, log):
    """The clamped nodes of expanded beams of one direction along no global axis (see
    clamped_beam_nodes) in a *TRANSFORM of their own along the beam: CalculiX holds the rotations
    of such a node about the global axes by equations of the section's expanded nodes that turn a
    beam along no global plane wrong (a cantilever clamped so came 4 % off on even parts and 13 % on
    the road's parts, short at the ends), and about the beam's own axes right. Every freedom held
    at zero holds the same in any axes; loads there go to the support in either."""
    head, cards = split_cards(lines)
    if not any(c.keyword.startswith("*ELEMENT") and re.match(r"B3", (c.params.get("TYPE") or "").upper())
               for c in cards):
        return lines
    model = Model(cards)
    clamped = clamped_beam_nodes(cards, model)
    single = unknotted_beam_nodes(model)
    turned = {}
    for n, e in sorted(clamped.items()):
        if n not in single:
            continue
        nodes = model.elements[e][1]
        a, b = model.nodes.get(nodes[0]), model.nodes.get(nodes[-1])
        if a is None or b is None or a == b:
            continue
        t = unit(sub(b, a))
        if max(abs(v) for v in t) >= 1 - 1e-9:
            continue
        axis = min(GLOBAL_AXES, key=lambda g: abs(dot(g, t)))
        turned[n] = (t, unit(sub(axis, scale(t, dot(axis, t)))))
    if not turned:
        return lines
    at = next((i for i, c in enumerate(cards) if c.keyword in ("*BOUNDARY", "*STEP")), len(cards))
    added = []
    for n, (t, across) in sorted(turned.items()):
        name = "%s%d" % (CLAMP_AXES_SET, n)
        nset = Card(["*NSET, NSET=%s" % name], 0)
        nset.data = [str(n)]
        transform = Card(["*TRANSFORM, NSET=%s, TYPE=R" % name], 0)
        transform.data = [", ".join("%.12g" % v for v in t + across)]
        added += [nset, transform]
    cards = cards[:at] + added + cards[at:]
    log.append("the clamps of %d expanded beam node(s) along no global axis (node %d first) held in axes along their "
               "beams (CalculiX turns such a beam wrong from rotations held about the global axes)"
               % (len(turned), min(turned)))
    out = list(head)
    for c in cards:
        out += c.text + c.data
    return out


# Procedures whose answer depends on the model's masses.
MASS_STEPS = ("*FREQUENCY", "*DYNAMIC", "*MODAL DYNAMIC", "*STEADY STATE DYNAMICS", "*COMPLEX FREQUENCY")


def principal_inertias(tensor):
    """The principal moments of a rotary inertia (I11, I22, I33, I12, I13, I23, the tensor's entries)
    and their axes, by Jacobi's rotations: [(moment, axis)]."""
    i11, i22, i33, i12, i13, i23 = tensor
    a = [[i11, i12, i13], [i12, i22, i23], [i13, i23, i33]]
    v = [[1.0 if r == c else 0.0 for c in range(3)] for r in range(3)]
    for _ in range(50):
        p, q = max(((0, 1), (0, 2), (1, 2)), key=lambda pq: abs(a[pq[0]][pq[1]]))
        if abs(a[p][q]) <= 1e-15 * max(abs(a[k][k]) for k in range(3)):
            break
        theta = 0.5 * math.atan2(2 * a[p][q], a[q][q] - a[p][p])
        c, s = math.cos(theta), math.sin(theta)
        for k in range(3):  # a = J^T a J, J the rotation in the plane of p and q
            akp, akq = a[k][p], a[k][q]
            a[k][p], a[k][q] = c * akp - s * akq, s * akp + c * akq
        for k in range(3):
            apk, aqk = a[p][k], a[q][k]
            a[p][k], a[q][k] = c * apk - s * aqk, s * apk + c * aqk
        for k in range(3):
            vkp, vkq = v[k][p], v[k][q]
            v[k][p], v[k][q] = c * vkp - s * vkq, s * vkp + c * vkq
    return [(a[k][k], (v[0][k], v[1][k], v[2][k])) for k in range(3)]


def rotary_inertias(cards, model):
    """Rotary inertia elements (ROTARYI, which CalculiX has not) -> (node, [(moment, axis)]) about
    the global axes, of every *ROTARY INERTIA: the three moments about the axes or, with products of
    inertia, the principal moments about their axes; one turned by an orientation, or whose tensor
    is not positive semi-definite, stops the road."""
    out = {}
    for c in cards:
        if c.keyword != "*ROTARY INERTIA":
            continue
        elset = (c.params.get("ELSET") or "").upper()
        if "ORIENTATION" in c.params:
            raise Untranslatable("line %d: *ROTARY INERTIA of ELSET %s about the axes of an orientation: CalculiX has no "
                                 "rotary inertia, and the road carries it about the global axes only" % (c.number, elset))
        data = [l for l in c.data if is_data(l)]
        values = [number(v) for v in fields(data[0])] if data else []
        values += [0.0] * (6 - len(values))
        if any(values[3:6]):
            moments = principal_inertias(values[:6])
            size = max(abs(m) for m, _ in moments)
            if min(m for m, _ in moments) < -1e-9 * size:
                raise Untranslatable("line %d: *ROTARY INERTIA of ELSET %s has a negative principal moment (%.6g): no "
                                     "body has that inertia" % (c.number, elset, min(m for m, _ in moments)))
        else:
            moments = [(values[k], tuple(1.0 if j == k else 0.0 for j in range(3))) for k in range(3)]
        for e in model.elsets.get(elset, []):
            kind, nodes = model.elements.get(e, ("", []))
            if kind.startswith("ROTARYI") and nodes:
                out[e] = (nodes[0], moments)
    return out


def expanded_rotary_inertias(cards, model, log):
    """Rotary inertia elements of a deck whose beams stay CalculiX's expanded ones (or at nodes of
    no beam): CalculiX has none. A deck of no step that takes masses loses nothing without them
    (said in the log); in one that does the road stops naming them."""
    elements = {e for e, (kind, nodes) in model.elements.items() if kind.startswith("ROTARYI")}
    if not elements:
        return cards
    if any(c.keyword in MASS_STEPS for c in cards):
        raise Untranslatable("%d rotary inertia elements (ROTARYI, element %d first) at nodes of beams that stay "
                             "CalculiX's expanded ones or of other elements, in a deck of a %s step: CalculiX has no "
                             "rotary inertia" % (len(elements), min(elements),
                                                 next(c.keyword for c in cards if c.keyword in MASS_STEPS)))
    log.append("%d rotary inertia elements (ROTARYI) left out: CalculiX has none, and no step of the deck takes masses"
               % len(elements))
    return drop_elements(cards, model, elements, ("*ROTARY INERTIA",))


def drop_elements(cards, model, gone, sections):
    """The cards without the elements GONE, their sections (keywords SECTIONS of element sets of
    them only) and element sets and requests of them only."""
    only = {name for name, members in model.elsets.items() if members and set(members) <= gone}
    out = []
    for c in cards:
        name = (c.params.get("ELSET") or "").upper()
        if c.keyword == "*ELEMENT":
            c.data = [l for l in c.data if not (is_data(l) and re.fullmatch(r"\d+", fields(l)[0])
                                                and int(fields(l)[0]) in gone)]
            if not any(is_data(l) for l in c.data):
                continue
        elif c.keyword in sections or (c.keyword in ("*ELSET", "*EL PRINT", "*EL FILE", "*ELEMENT OUTPUT")
                                       and name in only):
            continue
        elif c.keyword == "*ELSET" and "GENERATE" not in c.params:
            kept = [v for line in c.data if is_data(line) for v in fields(line)
                    if v and not (re.fullmatch(r"\d+", v) and int(v) in gone)]
            c.data = [", ".join(kept[k:k + 10]) for k in range(0, len(kept), 10)]
        out.append(c)
    return out


# CalculiX expands a beam element into one brick along its length, whose bending is uniform: a
# cantilever of one element under a tip force deflects a quarter short, of two elements 7 %. The
# road gives CalculiX every expanded two-node beam as beams in a line, from its ends at the
# fractions BEAM_PARTS of its length, nodes amid them on the beam and warmed as its ends (linear
# between them). The parts at the ends are shorter: a clamp or a knot at a beam node stiffens its
# part, and a nodal moment goes as a couple over the end part (see moment_couples), short by a
# share of a third of (part / beam length)^2. A cantilever of one element meeting a shell at its
# clamped root: 0.5 % short under a tip force or a tip moment with 14 parts; a portal frame of one
# element a member, clamped at its feet, 1.4 % stiff in sway with them: 24 parts (0.5 %).
BEAM_PARTS = (0.0, 0.0125, 0.025, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75,
              0.8, 0.85, 0.9, 0.95, 0.975, 0.9875, 1.0)
BEAM_PART_SET = "CCX_BEAMPARTS"


def part_cards(cards, pieces):
    """Every element set and element load of a parent element of PIECES (parent -> its parts, the
    first of the parent's own ID) extended to its other parts; element sets generated by ranges
    as lists where they hold a parent."""
    for c in cards:
        if c.keyword == "*ELSET" and "GENERATE" in c.params:
            listed = []
            for line in filter(is_data, c.data):
                f = [v for v in fields(line) if v]
                lo, hi = int(f[0]), int(f[1])
                listed.extend(range(lo, hi + 1, int(f[2]) if len(f) > 2 else 1))
            if any(e in pieces for e in listed):
                c.text = [re.sub(r",\s*GENERATE\b", "", " ".join(t.strip() for t in c.text), flags=re.I)]
                c.data = [", ".join(str(e) for e in listed[k:k + 16]) for k in range(0, len(listed), 16)]
                del c.params["GENERATE"]
        if c.keyword == "*ELSET":
            data = []
            for line in c.data:
                f = [v for v in fields(line) if v] if is_data(line) else []
                more = [str(i) for v in f if re.fullmatch(r"\d+", v) and int(v) in pieces for i in pieces[int(v)][1:]]
                if not more:
                    data.append(line)
                    continue
                every = f + more  # CalculiX reads 16 entries a line
                data += [", ".join(every[k:k + 16]) + ("," if k + 16 < len(every) else "") for k in range(0, len(every), 16)]
            c.data = data
        elif c.keyword in ("*DLOAD", "*DSLOAD", "*SURFACE", "*FILM", "*RADIATE", "*DFLUX"):
            data = []
            for line in c.data:
                f = fields(line) if is_data(line) else []
                data.append(line)
                if f and re.fullmatch(r"\d+", f[0]) and int(f[0]) in pieces:
                    data += [", ".join([str(i)] + f[1:]) for i in pieces[int(f[0])][1:]]
            c.data = data


def beam_parts(cards, model, parts, log):
    """The two-node beams (B31) CalculiX expands as beams in a line at BEAM_PARTS each (see above),
    in a deck of no buckling step (whose factors the parts' shorter bricks lower: a column of ten
    elements buckled 2 % early); PARTS gets parent -> ("B31", its end places, part IDs)."""
    beams = sorted(e for e, (kind, nodes) in model.elements.items() if kind == "B31" and len(nodes) == 2)
    if not beams or any(c.keyword == "*BUCKLE" for c in cards):
        return cards  # a buckling analysis takes the expanded beams' own geometric stiffness as it is
    next_node, next_element = max(model.nodes) + 1, max(model.elements) + 1
    pieces, new_nodes, weights = {}, {}, {}
    along = shell_side_nodes(model)
    shared = 0
    for e in beams:
        a, b = model.elements[e][1]
        line = [a]
        on_side = side_chain(model, along, a, b)
        for t in BEAM_PARTS[1:-1]:
            at = next((n for f, n in on_side if abs(f - t) < 1e-6), None)
            if at is not None:
                line.append(at)
                shared += 1
                continue
            new_nodes[next_node] = tuple(x + t * (y - x) for x, y in zip(model.nodes[a], model.nodes[b]))
            weights[next_node] = [(a, 1 - t), (b, t)]
            line.append(next_node)
            next_node += 1
        line.append(b)
        ids = [e] + list(range(next_element, next_element + len(BEAM_PARTS) - 2))
        next_element += len(BEAM_PARTS) - 2
        pieces[e] = ids
        parts[e] = ("B31", [model.nodes[a], model.nodes[b]], ids)
        for i, k in zip(ids, range(len(ids))):
            model.elements[i] = ("B31", [line[k], line[k + 1]])
            ROAD_BACK["parents"][i] = e
    for m, at in new_nodes.items():
        model.nodes[m] = at
    sets, out = node_sets(cards), []
    for c in cards:
        if c.keyword == "*ELEMENT" and (c.params.get("TYPE") or "").upper() == "B31":
            ids = [int(fields(l)[0]) for l in c.data if is_data(l) and re.fullmatch(r"\d+", fields(l)[0])]
            if new_nodes:
                nodes = Card(["*NODE, NSET=%s" % BEAM_PART_SET], c.number)
                nodes.data = ["%d, %.12g, %.12g, %.12g" % ((m,) + new_nodes[m]) for m in sorted(new_nodes)]
                out.append(nodes)
                new_nodes = {}
            c.data = ["%d, %d, %d" % ((i,) + tuple(model.elements[i][1])) for e in ids if e in pieces for i in pieces[e]]
        elif c.keyword in ("*TEMPERATURE",) or (
                c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() == "TEMPERATURE"):
            weighted_lines(c, weights, {}, sets)
        out.append(c)
    for members in model.elsets.values():
        members.extend(i for e in list(members) if e in pieces for i in pieces[e][1:])
    part_cards(out, pieces)
    log.append("%d expanded beams (B31) as %d beams each in a line, shorter at the ends, with %d nodes amid them "
               "(CalculiX's expanded beam bends uniformly along an element: a cantilever of one element deflects a "
               "quarter short under a tip force)" % (len(beams), len(BEAM_PARTS) - 1, len(weights)))
    if shared:
        log.append("%d nodes of eight-node shells along beams taken by the beams' parts (the beams along the shells' "
                   "sides meet them at every node of the side)" % shared)
    return out


def shell_side_nodes(model):
    """Corner -> [(the side's other corner, the node amid the side)] of the eight-node shells."""
    out = {}
    for kind, nodes in model.elements.values():
        if re.fullmatch(r"S8R?", kind) and len(nodes) >= 8:
            for k in range(4):
                a, b, m = nodes[k], nodes[(k + 1) % 4], nodes[4 + k]
                out.setdefault(a, []).append((b, m))
                out.setdefault(b, []).append((a, m))
    return out


def side_chain(model, along, a, b):
    """[(fraction from A, node)] of the nodes of eight-node shells' sides that run along the beam from
    A to B, in order (none where no side starts at A along it)."""
    pa, pb = model.nodes[a], model.nodes[b]
    d = sub(pb, pa)
    length2 = dot(d, d)
    if length2 == 0:
        return []

    def fraction(n):
        p = sub(model.nodes[n], pa)
        t = dot(p, d) / length2
        off = sub(p, scale(d, t))
        return t if dot(off, off) <= 1e-12 * length2 else None

    out, at, t_at = [], a, 0.0
    while at != b:
        steps = [(fraction(q), q, m) for q, m in along.get(at, [])]
        steps = [(t, q, m) for t, q, m in steps if t is not None and t_at < t <= 1 + 1e-9]
        if not steps:
            break
        t, q, m = min(steps)
        tm = fraction(m)
        if tm is not None:
            out.append((tm, m))
        if q != b:
            out.append((t, q))
        at, t_at = q, t
    return out


def beam_form_blocker(cards, model):
    """Why the beams of the deck cannot be given as their own stiffness (None when they can)."""
    beams = {e for e, (kind, nodes) in model.elements.items() if kind.startswith("B")}
    if not beams:
        return "no beams"
    if any(model.elements[e][0] != "B31" or len(model.elements[e][1]) != 2 for e in beams):
        return "beams other than two-node B31"
    for c in cards:
        if c.keyword in NOT_STATIC:
            return "%s step" % c.keyword
        if c.keyword == "*STEP" and "NLGEOM" in c.params and (c.params["NLGEOM"] or "YES").upper() != "NO":
            return "a step of large displacements"
        if c.keyword in TIED:
            return "%s" % c.keyword
        if c.keyword == "*DLOAD" and any(is_data(l) and len(fields(l)) > 1 and fields(l)[1].upper() not in LINE_LOADS
                                         for l in c.data):
            return "a body load"
        if c.keyword == "*TRANSFORM" and (c.params.get("TYPE") or "R").upper() not in ("R", "C"):
            return "*TRANSFORM, TYPE=%s" % c.params["TYPE"]
        if c.keyword == "*TEMPERATURE":
            if any(k in c.params for k in ("AMPLITUDE", "FILE", "INPUT", "USER")):
                return "*TEMPERATURE with %s" % next(k for k in ("AMPLITUDE", "FILE", "INPUT", "USER") if k in c.params)
            if any(is_data(l) and any(number(v) for v in fields(l)[2:] if v) for l in c.data):
                return "a temperature gradient across a section"
    joined = set()
    for e, (kind, nodes) in model.elements.items():
        if e not in beams and not kind.startswith(("SPRINGA", "MASS", "ROTARYI", "T3D", "C3D")):
            joined.update(nodes)
    if any(n in joined for e in beams for n in model.elements[e][1]):
        return "a beam node shared with an element of rotations or springs of its own"
    sections = beam_section_values(cards)
    if isinstance(sections, str):
        return sections
    covered = set()
    for name in sections:
        covered.update(model.elsets.get(name, []))
    if beams - covered:
        return "beam element %d without a section" % min(beams - covered)
    return None


def beam_terms(model, element, values):
    """The six deformations of a two-node beam that store energy, each as ({(node, freedom):
    coefficient}, stiffness), a freedom 4..6 being a rotation."""
    area, i11, i22, j, e, g, n1 = values
    a, b = model.elements[element][1][:2]
    d = sub(model.nodes[b], model.nodes[a])
    length = math.sqrt(dot(d, d))
    t = scale(d, 1.0 / length)
    n1 = unit(sub(n1, scale(t, dot(n1, t))))
    if dot(n1, n1) < 0.5:
        raise Untranslatable("beam element %d lies along the 1-direction of its section" % element)
    n2 = cross(t, n1)

    def vec(node, base, v, s):
        return {(node, base + k): s * v[k] for k in range(3)}

    def join(*parts):
        out = {}
        for p in parts:
            for key, v in p.items():
                out[key] = out.get(key, 0.0) + v
        return out

    terms = [(join(vec(b, 1, t, 1.0), vec(a, 1, t, -1.0)), e * area / length),
             (join(vec(b, 4, t, 1.0), vec(a, 4, t, -1.0)), g * j / length)]
    root = math.sqrt(0.5)
    for m, inertia in ((n1, i11), (n2, i22)):
        # The rotation about m at each end less the chord's: psi = m.theta - (m x t).(u_b - u_a) / L.
        chord = scale(cross(m, t), 1.0 / length)
        even = join(vec(a, 4, m, root), vec(b, 4, m, root), vec(b, 1, chord, -2 * root), vec(a, 1, chord, 2 * root))
        odd = join(vec(a, 4, m, root), vec(b, 4, m, -root))
        terms += [(even, 6 * e * inertia / length), (odd, 2 * e * inertia / length)]
    return terms


def cholesky_rows(m):
    """Rows r_k with q.m.q = sum_k (r_k.q)^2 for a positive definite m (the columns of its
    Cholesky factor)."""
    size = len(m)
    low = [[0.0] * size for _ in range(size)]
    for i in range(size):
        for j in range(i + 1):
            v = m[i][j] - sum(low[i][k] * low[j][k] for k in range(j))
            low[i][j] = math.sqrt(v) if i == j else v / low[j][j]
    return [[low[i][j] for i in range(size)] for j in range(size)]


def beam_mass_terms(model, element, values, density):
    """The consistent mass of a two-node beam (stretch and twist linear, bending cubic, without the
    rotary inertia of the section) as twelve ({(node, freedom): coefficient}, 1.0) whose squares
    sum to it."""
    area, i11, i22, j, e, g, n1 = values
    a, b = model.elements[element][1][:2]
    d = sub(model.nodes[b], model.nodes[a])
    length = math.sqrt(dot(d, d))
    t = scale(d, 1.0 / length)
    n1 = unit(sub(n1, scale(t, dot(n1, t))))
    n2 = cross(t, n1)
    mass = density * area * length

    def term(parts):
        out = {}
        for (node, base, v), s in parts:
            for k in range(3):
                out[(node, base + k)] = out.get((node, base + k), 0.0) + s * v[k]
        return out

    terms = []
    root = math.sqrt(0.5)
    # Stretch and twist: m / 6 [[2, 1], [1, 2]] of the ends, the twist's m that of the polar moment.
    for base, m in ((1, mass), (4, density * (i11 + i22) * length)):
        for share, sign in ((m / 2, 1.0), (m / 6, -1.0)):
            terms.append((term([((a, base, t), root * math.sqrt(share)), ((b, base, t), sign * root * math.sqrt(share))]),
                          1.0))
    h = length
    cubic = [[156, 22 * h, 54, -13 * h], [22 * h, 4 * h * h, 13 * h, -3 * h * h], [54, 13 * h, 156, -22 * h],
             [-13 * h, -3 * h * h, -22 * h, 4 * h * h]]
    rows = cholesky_rows([[mass / 420 * v for v in row] for row in cubic])
    for n in (n1, n2):
        # The deflection along n and its slope, the turn about t x n, at each end.
        turn = cross(t, n)
        shape = [(a, 1, n), (a, 4, turn), (b, 1, n), (b, 4, turn)]
        for row in rows:
            terms.append((term(list(zip(shape, row))), 1.0))
    return terms


def beam_section_extras(cards):
    """Element set (upper case) -> (density, expansion, reference temperature or None) of every
    beam section: a *BEAM SECTION's of its material, a general section's of its own line."""
    materials, name = {}, None
    for c in cards:
        if c.keyword == "*MATERIAL":
            name = (c.params.get("NAME") or "").upper()
            materials[name] = [0.0, 0.0]
        elif name and c.keyword in ("*DENSITY", "*EXPANSION"):
            data = [l for l in c.data if is_data(l)]
            if data:
                materials[name][0 if c.keyword == "*DENSITY" else 1] = number(fields(data[0])[0])
    refs = reference_temperatures(cards)
    out = {}
    for c in cards:
        elset = (c.params.get("ELSET") or "").upper()
        if c.keyword == "*BEAM SECTION":
            material = (c.params.get("MATERIAL") or "").upper()
            rho, alpha = materials.get(material, [0.0, 0.0])
            out[elset] = (rho, alpha, refs.get(material))
        elif c.keyword == "*BEAM GENERAL SECTION":
            data = [l for l in c.data if is_data(l)]
            moduli = fields(data[2]) if len(data) > 2 else []
            alpha = number(moduli[2]) if len(moduli) > 2 else 0.0
            out[elset] = (number(c.params.get("DENSITY") or "0"), alpha, refs.get("ELSET " + elset))
    return out


def beam_thermal_stretches(cards, model, per_element, extras):
    """Per step, in order: element -> the free stretch alpha L (T - T0) of each warmed beam, T the
    mean of its ends' temperatures in the step and T0 that of their initial temperatures (of
    *INITIAL CONDITIONS, else the section's reference, at which it is free of strain). Temperatures
    go on from step to step; OP=NEW takes them back to the initial ones."""
    sets = node_sets(cards)

    def targets(name):
        return [int(name)] if re.fullmatch(r"\d+", name) else sorted(sets.get(name.upper(), ()))

    initial, given = {}, False
    for c in cards:
        if c.keyword == "*INITIAL CONDITIONS" and (c.params.get("TYPE") or "").upper() == "TEMPERATURE":
            given = True
            for line in filter(is_data, c.data):
                f = fields(line)
                for n in targets(f[0]):
                    initial[n] = number(f[1]) if len(f) > 1 else 0.0
    steps, current, inside = [], {}, False
    for c in cards:
        if c.keyword == "*STEP":
            inside = True
        elif c.keyword == "*END STEP" and inside:
            steps.append(dict(current))
            inside = False
        elif c.keyword == "*TEMPERATURE" and inside:
            if (c.params.get("OP") or "MOD").upper() == "NEW":
                current = {}
            for line in filter(is_data, c.data):
                f = fields(line)
                for n in targets(f[0]):
                    current[n] = number(f[1]) if len(f) > 1 else 0.0
    out = []
    for temperatures in steps:
        stretches = {}
        for e, (values, elset) in per_element.items():
            rho, alpha, reference = extras.get(elset, (0.0, 0.0, None))
            if not alpha or not temperatures:
                continue
            ends = model.elements[e][1][:2]
            start = [initial.get(n, 0.0) if given else (reference or 0.0) for n in ends]
            rise = sum(temperatures.get(n, s) - s for n, s in zip(ends, start)) / 2
            d = sub(model.nodes[ends[1]], model.nodes[ends[0]])
            if rise:
                stretches[e] = alpha * rise * math.sqrt(dot(d, d))
        out.append(stretches)
    return out


def transformed_axes(cards, model, nodes):
    """Node (of NODES) -> the global unit vectors of the local axes of its *TRANSFORM: rectangular
    (the x-axis toward the first point, the y-axis in the plane of the second) or cylindrical
    (radial, tangential and along the axis from the first point to the second)."""
    sets = node_sets(cards)
    out = {}
    for c in cards:
        if c.keyword != "*TRANSFORM":
            continue
        name = (c.params.get("NSET") or "").upper()
        data = [l for l in c.data if is_data(l)]
        v = [number(x) for x in (fields(data[0]) if data else [])] + [0.0] * 6
        a, b = tuple(v[:3]), tuple(v[3:6])
        members = [int(name)] if re.fullmatch(r"\d+", name) else sets.get(name, set())
        for n in sorted(set(members) & set(nodes)):
            if (c.params.get("TYPE") or "R").upper() == "R":
                e1 = unit(a)
                e2 = unit(sub(b, scale(e1, dot(b, e1))))
                if dot(e1, e1) < 0.5 or dot(e2, e2) < 0.5:
                    raise Untranslatable("line %d: *TRANSFORM of node set %s gives no system" % (c.number, name))
            else:
                e3 = unit(sub(b, a))
                p = sub(model.nodes[n], a)
                radial = sub(p, scale(e3, dot(p, e3)))
                if dot(e3, e3) < 0.5 or dot(radial, radial) <= 1e-18 * max(1.0, dot(p, p)):
                    raise Untranslatable("line %d: beam node %d lies on the axis of the cylindrical *TRANSFORM of node set "
                                         "%s: no radial direction" % (c.number, n, name))
                e1 = unit(radial)
                e2 = cross(e3, e1)
            out[n] = (e1, e2, cross(e1, e2))
    return out


def local_coefficients(coefficients, axes):
    """Coefficients of global freedoms as those of the local freedoms of nodes in local systems:
    c.u = sum_k (c.e_k) u_k."""
    out = {}
    for (node, dof), v in coefficients.items():
        if node not in axes:
            out[(node, dof)] = out.get((node, dof), 0.0) + v
            continue
        base = 1 if dof <= 3 else 4
        for k, e in enumerate(axes[node]):
            out[(node, base + k)] = out.get((node, base + k), 0.0) + v * e[dof - base]
    return out


def spherical_transforms(cards, model, log):
    """*TRANSFORM, TYPE=S (the first point the centre, the second on the polar axis; local axes
    radial, meridional and about the axis), which CalculiX lacks, as a rectangular *TRANSFORM of
    each node's own axes, in a node set of its own."""
    sets, out = node_sets(cards), []
    for c in cards:
        if c.keyword != "*TRANSFORM" or (c.params.get("TYPE") or "R").upper() != "S":
            out.append(c)
            continue
        name = (c.params.get("NSET") or "").upper()
        data = [l for l in c.data if is_data(l)]
        v = [number(x) for x in (fields(data[0]) if data else [])] + [0.0] * 6
        centre, pole = tuple(v[:3]), tuple(v[3:6])
        polar = unit(sub(pole, centre))
        if dot(polar, polar) < 0.5:
            raise Untranslatable("line %d: the spherical *TRANSFORM of node set %s has no polar axis" % (c.number, name))
        for n in sorted(sets.get(name, ())):
            radial = unit(sub(model.nodes[n], centre))
            around = unit(cross(polar, radial))
            if dot(radial, radial) < 0.5 or dot(around, around) < 0.5:
                raise Untranslatable("line %d: node %d lies on the polar axis of the spherical *TRANSFORM of node set %s:"
                                     " its directions are not defined" % (c.number, n, name))
            meridional = cross(around, radial)
            group = Card(["*NSET, NSET=CCX_SPH%d" % n], c.number)
            group.data = [str(n)]
            system = Card(["*TRANSFORM, NSET=CCX_SPH%d, TYPE=R" % n], c.number)
            system.data = [", ".join("%.15g" % x for x in radial + meridional)]
            out += [group, system]
        log.append("line %d: the spherical *TRANSFORM of node set %s as a rectangular one of each of its %d nodes"
                   % (c.number, name, len(sets.get(name, ()))))
    return out


def beam_stiffness_form(cards, model, log):
    """The deck's beams as their own stiffness (see above): the beam elements and their sections
    go, their nodes' rotations become the translations of nodes of their own in conditions and
    nodal loads, and every beam deformation an equation of a spare freedom on a unit spring; in a
    deck of an eigenvalue step their mass too, as equations of spare freedoms of unit masses. A
    beam node in a local system (*TRANSFORM) has its equations in the local freedoms, and its node
    of rotations the same system; a warmed beam's free stretch comes back in each step as a load on
    the spare freedom of its stretch."""
    sections = beam_section_values(cards)
    extras = beam_section_extras(cards)
    beams = sorted(e for e, (kind, nodes) in model.elements.items() if kind == "B31")
    per_element = {}
    for name, values in sections.items():
        for e in model.elsets.get(name, []):
            per_element[e] = (values, name)
    beam_nodes = sorted({n for e in beams for n in model.elements[e][1]})
    highest_node, highest_element = highest_ids(cards, model)
    next_node = highest_node + 1
    turn = {}
    for n in beam_nodes:
        turn[n], next_node = next_node, next_node + 1
    # A beam node in a local system: its local translations are those of a node of its own, and
    # its rotations' node takes the local rotations; the node itself follows them by equations
    # and leaves the system (CalculiX mistakes an equation of two local freedoms of one node).
    axes = transformed_axes(cards, model, beam_nodes)
    for n in beam_nodes:
        if n not in axes:  # its rotations' node holds its rotations in global axes
            ROAD_BACK["nodes"][turn[n]] = [(n, 1.0, 3)]
    proxy = {}
    for n in sorted(axes):
        proxy[n], next_node = next_node, next_node + 1
    terms, stretch_term = [], {}
    for e in beams:
        stretch_term[e] = len(terms)  # the first of an element's terms is its stretch
        terms += beam_terms(model, e, per_element[e][0])
    masses = []
    inertias = rotary_inertias(cards, model)
    unheld = sorted(e for e, (n, _) in inertias.items() if n not in turn)
    if unheld:
        raise Untranslatable("rotary inertia element %d (ROTARYI) at node %d, which no beam holds: CalculiX has no rotary "
                             "inertia" % (unheld[0], inertias[unheld[0]][0]))
    dense = False
    if any(c.keyword == "*FREQUENCY" for c in cards):
        for e in beams:
            density = extras.get(per_element[e][1], (0.0, 0.0, None))[0]
            if density > 0:
                masses += beam_mass_terms(model, e, per_element[e][0], density)
                dense = True
        # A rotary inertia (CalculiX has none) is the mass of its node's rotations.
        # With products of inertia, each principal moment turns the node about its own axis.
        for e, (n, moments) in sorted(inertias.items()):
            size = max(abs(m) for m, _ in moments)
            masses += [({(n, 4 + k): a for k, a in enumerate(axis) if abs(a) > 1e-15}, m) for m, axis in moments
                       if m > 1e-12 * size]
        # The spares of masses are nodes of three freedoms each, every one in an equation (one
        # left out would move freely): a last term split in halves, of the same kinetic energy,
        # fills a node.
        while len(masses) % 3:
            coefficients, mass = masses.pop()
            masses += [(coefficients, mass / 2), (coefficients, mass / 2)]
    thermal = beam_thermal_stretches(cards, model, {e: per_element[e] for e in beams}, extras)
    warmed = any(thermal)
    steps, prescribed = beam_node_conditions(cards, turn, proxy)
    first_spare, spares = next_node, -(-len(terms) // 3)
    first_mass, mass_nodes = first_spare + spares, len(masses) // 3
    equations = Card(["*EQUATION"], 0)
    # CalculiX loses the work of a prescribed value on an independent term of an equation whose
    # dependent carries the stiffness, so such a freedom leaves the equations and its term comes
    # back, per step, as the load coefficient * value on the spare freedom.
    moved = {}

    def equation(spare, coefficients, factor, drop, stiffness=False):
        size = max(abs(v) for v in coefficients.values())
        items = [spare + (1.0,)]
        for (node, dof), v in sorted(local_coefficients(coefficients, axes).items()):
            if abs(v) > 1e-13 * size:
                items.append((turn[node], dof - 3, -factor * v) if dof > 3 else (proxy.get(node, node), dof, -factor * v))
        gone_terms = [(n, d, v) for n, d, v in items[1:] if (n, d) in drop]
        items = [i for i in items if (i[0], i[1]) not in drop]
        if len(items) == 1:
            return
        if gone_terms and drop is prescribed:
            moved[spare] = gone_terms
        if stiffness:  # the spare's spring force s gives the beam's forces -coefficient * s at its freedoms
            ROAD_BACK["beam_terms"].append((spare, items[1:] + gone_terms))
        equations.data.append(str(len(items)))
        for at in range(0, len(items), 4):
            # CalculiX reads no more than 20 characters of a field.
            equations.data.append(", ".join("%d, %d, %.12g" % i for i in items[at:at + 4]))

    for k, (coefficients, stiffness) in enumerate(terms):
        equation((first_spare + k // 3, k % 3 + 1), coefficients, math.sqrt(stiffness), prescribed, True)
    # A mass spare carries no stiffness: a prescribed freedom may stay in its equation, but one held
    # in every eigenvalue step leaves it (CalculiX's eigenvalue solver fails on a held freedom in an
    # equation of masses: "coefficient should be 0").
    kinds = step_procedures(cards)
    frequency_steps = [held for held, kind in zip(steps, kinds) if kind == "*FREQUENCY"]
    still = set.intersection(*[set(held) for held in frequency_steps]) if frequency_steps else set()
    for k, (coefficients, mass) in enumerate(masses):
        equation((first_mass + k // 3, k % 3 + 1), coefficients, math.sqrt(mass), still)
    nodes = Card(["*NODE"], 0)
    nodes.data = ["%d, %.12g, %.12g, %.12g" % ((turn[n],) + model.nodes[n]) for n in beam_nodes]
    nodes.data += ["%d, %.12g, %.12g, %.12g" % ((proxy[n],) + model.nodes[n]) for n in sorted(proxy)]
    for n in sorted(proxy):
        for j in range(3):
            terms_j = [(n, j + 1, 1.0)] + [(proxy[n], k + 1, -e[j]) for k, e in enumerate(axes[n]) if abs(e[j]) > 1e-13]
            equations.data += [str(len(terms_j)), ", ".join("%d, %d, %.15g" % t for t in terms_j)]
    nodes.data += ["%d, 0., 0., 0." % (first_spare + k) for k in range(spares + mass_nodes)]
    extra = []
    first_element = highest_element + 1
    for dof in (1, 2, 3):
        springs = [first_spare + k // 3 for k in range(len(terms)) if k % 3 + 1 == dof]
        element = Card(["*ELEMENT, TYPE=SPRING1, ELSET=CCX_BEAMK%d" % dof], 0)
        element.data = ["%d, %d" % (first_element + (dof - 1) * spares + k, n) for k, n in enumerate(springs)]
        spring = Card(["*SPRING, ELSET=CCX_BEAMK%d" % dof], 0)
        spring.data = [str(dof), "1."]
        extra += [element, spring]
    if mass_nodes:
        element = Card(["*ELEMENT, TYPE=MASS, ELSET=CCX_BEAMM"], 0)
        element.data = ["%d, %d" % (first_element + 3 * spares + k, first_mass + k) for k in range(mass_nodes)]
        unit_mass = Card(["*MASS, ELSET=CCX_BEAMM"], 0)
        unit_mass.data = ["1."]
        extra += [element, unit_mass]
        # CalculiX builds the pattern of its matrices from elements of stiffness: without a spring
        # of their own the mass spares' terms find no place ("coefficient should be 0").
        for dof in (1, 2, 3):
            element = Card(["*ELEMENT, TYPE=SPRING1, ELSET=CCX_BEAMMK%d" % dof], 0)
            element.data = ["%d, %d" % (first_element + 3 * spares + dof * mass_nodes + k, first_mass + k)
                            for k in range(mass_nodes)]
            spring = Card(["*SPRING, ELSET=CCX_BEAMMK%d" % dof], 0)
            spring.data = [str(dof), "1.E-20"]
            extra += [element, spring]
    # Point masses of the deck at nodes the beams leave without elements of stiffness (or at
    # spare nodes tied to them) need the same springs.
    massed = sorted({int(fields(l)[1]) for c in cards if c.keyword == "*ELEMENT"
                     and (c.params.get("TYPE") or "").upper() == "MASS" for l in c.data
                     if is_data(l) and len(fields(l)) > 1 and re.fullmatch(r"\d+", fields(l)[1])})
    if massed and any(c.keyword == "*FREQUENCY" for c in cards):
        first = first_element + 3 * spares + 4 * mass_nodes
        for dof in (1, 2, 3):
            element = Card(["*ELEMENT, TYPE=SPRING1, ELSET=CCX_MASSK%d" % dof], 0)
            element.data = ["%d, %d" % (first + (dof - 1) * len(massed) + k, n) for k, n in enumerate(massed)]
            spring = Card(["*SPRING, ELSET=CCX_MASSK%d" % dof], 0)
            spring.data = [str(dof), "1.E-20"]
            extra += [element, spring]
    extra.append(equations)
    # The beam nodes leave their local systems; a system of other nodes too keeps those.
    sets, kept_systems = node_sets(cards), 0
    for c in [c for c in cards if c.keyword == "*TRANSFORM"]:
        name = (c.params.get("NSET") or "").upper()
        members = sets.get(name, set())
        if not members & set(proxy):
            continue
        rest = sorted(members - set(proxy))
        if not rest:
            c.keyword = "** dropped"
            continue
        kept_systems += 1
        group = Card(["*NSET, NSET=CCX_LOCAL%d" % kept_systems], c.number)
        group.data = [", ".join(str(n) for n in rest[k:k + 10]) for k in range(0, len(rest), 10)]
        c.text = [re.sub(r"NSET\s*=\s*[^,]+", "NSET=CCX_LOCAL%d" % kept_systems, " ".join(t.strip() for t in c.text),
                         flags=re.I)]
        c.pending = group
    gone = set(beams) | set(inertias)
    beam_sets = {name for name, members in model.elsets.items() if members and set(members) <= gone}
    out, loaded, procedure = [], set(), None
    for c in cards:
        if c.keyword == "** dropped":
            continue
        if getattr(c, "pending", None) is not None:
            out.append(c.pending)
        if nodes is not None and c.keyword == "*NODE":
            # The new nodes follow the model's own, before any card that names them.
            out += [c, nodes]
            nodes = None
            continue
        if c.keyword == "*ELEMENT":
            c.data = [l for l in c.data if not (is_data(l) and re.fullmatch(r"\d+", fields(l)[0])
                                                and int(fields(l)[0]) in gone)]
            if not any(is_data(l) for l in c.data):
                continue
        elif c.keyword in ("*BEAM SECTION", "*BEAM GENERAL SECTION", "*ROTARY INERTIA"):
            continue
        elif c.keyword == "*ELSET":
            if (c.params.get("ELSET") or "").upper() in beam_sets:
                continue
            if "GENERATE" in c.params and gone & set(model.elsets.get((c.params.get("ELSET") or "").upper(), [])):
                raise Untranslatable("line %d: *ELSET, GENERATE of beams and other elements in a model whose beams "
                                     "are given as their own stiffness" % c.number)
            if "GENERATE" not in c.params:
                kept = [v for line in c.data if is_data(line) for v in fields(line)
                        if v and not (re.fullmatch(r"\d+", v) and int(v) in gone)]
                c.data = [", ".join(kept[k:k + 10]) for k in range(0, len(kept), 10)]
        elif c.keyword in ("*EL PRINT", "*EL FILE", "*ELEMENT OUTPUT"):
            if (c.params.get("ELSET") or "").upper() in beam_sets:
                continue
        elif c.keyword in ("*BOUNDARY", "*CLOAD"):
            c.data = turned_lines(c, turn, proxy, sets)
        if c.keyword == "*STEP" and extra:
            out += extra
            extra = []
        if c.keyword == "*STEP":
            procedure = None
        elif procedure is None and c.keyword in ("*STATIC", "*FREQUENCY") + NOT_STATIC:
            procedure = c.keyword
        if c.keyword == "*END STEP" and steps:
            held, stretches = steps.pop(0), thermal.pop(0) if thermal else {}
            values = {}
            for spare, gone_terms in moved.items():
                values[spare] = sum(v * held[(n, d)] for n, d, v in gone_terms)
            for e, stretch in stretches.items():
                # The stretch term's equation is sqrt(EA / L) t.(u_b - u_a): its free stretch
                # sqrt(EA / L) * alpha L (T - T0) as a load on its spare.
                k = stretch_term[e]
                spare = (first_spare + k // 3, k % 3 + 1)
                values[spare] = values.get(spare, 0.0) + math.sqrt(terms[k][1]) * stretch
            ROAD_BACK["spare_loads"][len(ROAD_BACK["spare_loads"])] = dict(values)
            loads = Card(["*CLOAD"], 0)
            if procedure == "*STATIC":
                # Every spare load of an earlier step is written again: CalculiX keeps a load from
                # step to step, and one that falls to zero must be set to it.
                loaded |= {key for key, v in values.items() if v}
                for spare in sorted(loaded):
                    loads.data.append("%d, %d, %.12g" % (spare + (values.get(spare, 0.0),)))
            if loads.data:
                out.append(loads)
        out.append(c)
    log.append("%d beam elements as their own stiffness: %d equations of spare nodes %d to %d on unit springs, the "
               "rotations of their %d nodes as the translations of nodes %d to %d (no beam stresses come back)"
               % (len(beams), len(terms), first_spare, first_spare + spares - 1, len(beam_nodes), min(turn.values()),
                  max(turn.values())))
    if mass_nodes:
        what = "the consistent mass of the beams" + (" and %d rotary inertias (ROTARYI) of their nodes" % len(inertias)
                                                     if inertias else "")
        if not dense:
            what = "the %d rotary inertias (ROTARYI) of beam nodes (the beams have no density)" % len(inertias)
        log.append("%s as %d equations of spare nodes %d to %d of unit point masses"
                   % (what, len(masses), first_mass, first_mass + mass_nodes - 1))
    if prescribed:
        log.append("%d prescribed freedoms of beam nodes out of the equations, as loads on their spare nodes"
                   % len(prescribed))
    if warmed:
        log.append("the free thermal stretch of warmed beams as loads on the spare freedoms of their stretch")
    if proxy:
        log.append("%d beam nodes in local systems (*TRANSFORM): their local translations as those of nodes %d to %d and "
                   "their local rotations as those of their nodes of rotations, the nodes tied to them by equations"
                   % (len(proxy), min(proxy.values()), max(proxy.values())))
    return out + extra


def step_procedures(cards):
    """The procedure (*STATIC, *FREQUENCY ...) of every step, in order."""
    out, procedure, inside = [], None, False
    for c in cards:
        if c.keyword == "*STEP":
            procedure, inside = None, True
        elif c.keyword == "*END STEP" and inside:
            out.append(procedure)
            inside = False
        elif inside and procedure is None and c.keyword in ("*STATIC", "*FREQUENCY") + NOT_STATIC:
            procedure = c.keyword
    return out


def node_sets(cards):
    """Node set (upper case) -> its nodes, of *NSET (listed or generated) and *NODE, NSET=."""
    out = {}
    for c in cards:
        name = (c.params.get("NSET") or "").upper()
        if c.keyword not in ("*NSET", "*NODE") or not name:
            continue
        nodes = out.setdefault(name, set())
        for line in filter(is_data, c.data):
            f = [v for v in fields(line) if v]
            if c.keyword == "*NODE":
                nodes.add(int(f[0]))
            elif "GENERATE" in c.params:
                nodes.update(range(int(f[0]), int(f[1]) + 1, int(f[2]) if len(f) > 2 else 1))
            else:
                for v in f:
                    nodes.update([int(v)] if re.fullmatch(r"\d+", v) else out.get(v.upper(), set()))
    return out


def beam_node_conditions(cards, turn, proxy=None):
    """The held freedoms of beam nodes and their nodes of rotations in each step, in order, as
    {(node, freedom): value} (conditions go on from step to step; OP=NEW drops those before), and
    the freedoms given a value other than zero in any of them. A prescribed value with an amplitude,
    on rotations or an unknown node set, or held in one step and free in another stops the road."""
    proxy = proxy or {}
    beam = set(turn) | set(turn.values()) | set(proxy.values())
    back = {t: n for n, t in turn.items()}
    moved_to = {t: n for n, t in proxy.items()}
    sets = node_sets(cards)
    prescribed = set()

    def visit(c, target):
        for line in turned_lines(c, turn, proxy, sets):
            f = fields(line) if is_data(line) else []
            if len(f) < 2 or not re.fullmatch(r"[1-6]", f[1]):
                continue
            value = number(f[3]) if len(f) > 3 and f[3] else 0.0
            last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else int(f[1])
            if re.fullmatch(r"\d+", f[0]):
                nodes = [int(f[0])]
            elif f[0].upper() in sets and (last <= 3 or not beam & sets[f[0].upper()]):
                nodes = sorted(beam & sets[f[0].upper()])
            else:
                if value:
                    raise Untranslatable("line %d: a prescribed displacement of node set %s in a model whose "
                                         "beams are given as their own stiffness" % (c.number, f[0]))
                continue
            for node, dof in ((n, k) for n in nodes for k in range(int(f[1]), last + 1)):
                if node in beam:
                    target[(node, dof)] = value
                    if value and "AMPLITUDE" in c.params:
                        raise Untranslatable("line %d: a prescribed displacement with an amplitude at beam node %d"
                                             % (c.number, back.get(node, moved_to.get(node, node))))
                    if value:
                        prescribed.add((node, dof))
    steps, _ = boundary_steps(cards, visit)
    for number_, step in enumerate(steps, 1):
        for node, dof in sorted(prescribed - set(step)):
            raise Untranslatable("freedom %d of beam node %d is prescribed in one step and free in step %d"
                                 % (dof + 3 if node in back else dof, back.get(node, moved_to.get(node, node)), number_))
    return steps, prescribed


def turned_lines(card, turn, proxy=None, sets=None):
    """The data lines of a *BOUNDARY or *CLOAD with the rotations of beam nodes on their nodes of
    rotations, and the translations of beam nodes in local systems on their nodes of local
    translations (PROXY; SETS the deck's node sets)."""
    proxy = proxy or {}
    out = []
    for line in card.data:
        f = fields(line) if is_data(line) else []
        if len(f) < 2:
            out.append(line)
            continue
        if not re.fullmatch(r"\d+", f[0]):
            if f[0].upper() != "GLOBAL" and not re.fullmatch(r"[1-3]", f[1]):
                raise Untranslatable("line %d: %s of node set %s in a model whose beams are given as their own "
                                     "stiffness: the set's rotations have no form" % (card.number, card.keyword, f[0]))
            local = sorted(set(proxy) & (sets or {}).get(f[0].upper(), set()))
            if local:
                raise Untranslatable("line %d: %s of node set %s, which holds beam node %d in a local system: the road "
                                     "takes conditions and loads of such nodes one by one" % (card.number, card.keyword,
                                                                                              f[0], local[0]))
            out.append(line)
            continue
        node = int(f[0])
        if node not in turn:
            out.append(line)
            continue
        if card.keyword == "*CLOAD":
            dof = int(f[1])
            target = turn[node] if dof > 3 else proxy.get(node, node)
            out.append(", ".join([str(target), str(dof - 3 if dof > 3 else dof)] + f[2:]))
            continue
        if re.fullmatch(r"\d+", f[1]):
            first = int(f[1])
            last = int(f[2]) if len(f) > 2 and re.fullmatch(r"\d+", f[2]) else first
            held, value = range(first, last + 1), f[3:]
        else:
            held, value = NAMED_FREEDOMS.get(f[1].upper(), ()), []
            if not held:
                raise Untranslatable("line %d: *BOUNDARY %s at beam node %d" % (card.number, f[1], node))
        for dof in held:
            target, own = (turn[node], dof - 3) if dof > 3 else (proxy.get(node, node), dof)
            out.append(", ".join([str(target), str(own), str(own)] + value))
    return out


# ---------------------------------------------------------------- what the results need of the deck

# Shells CalculiX expands into bricks, with the count of integration points in the plane of each of
# its layers of points (CalculiX numbers a brick's points layer by layer from the bottom face, the
# points of a layer in the same order).
SHELL_POINTS = {"S3": 1, "S4": 4, "S6": 3, "S8": 9, "S8R": 4}
QUADRILATERALS = ("S4", "S8", "S8R")


class Shell:
    """A shell element as its plate results need it: its axes (x, y and the normal z, global
    components), its plies from the bottom face as (bottom, top) heights over the mid-surface, and
    the count of in-plane integration points of a layer."""

    def __init__(self, axes, plies, points):
        self.axes, self.plies, self.points = axes, plies, points


def plate_axes(kind, corners):
    """The element axes of plate results: x along the bisector of the diagonals of a quadrilateral
    or the first edge of a triangle, z the normal of the first three corners, y = z x x."""
    p = corners
    z = unit(cross(sub(p[1], p[0]), sub(p[2], p[0])))
    if kind in QUADRILATERALS and len(p) >= 4:
        x = tuple(a + b for a, b in zip(unit(sub(p[2], p[0])), unit(sub(p[1], p[3]))))
    else:
        x = sub(p[1], p[0])
    x = unit(sub(x, scale(z, dot(x, z))))
    return x, cross(z, x), z


def shell_plies(cards, model):
    """Element -> the heights (bottom, top) of its plies over its mid-surface, bottom ply first, of
    each *SHELL SECTION (a laminate's plies, or the one ply of a plain shell; a nodal thickness as
    the mean over the element's nodes)."""
    nodal = {}
    for c in cards:
        if c.keyword == "*NODAL THICKNESS":
            for line in filter(is_data, c.data):
                f = fields(line)
                if len(f) >= 2 and re.fullmatch(r"\d+", f[0]):
                    nodal[int(f[0])] = number(f[1])
    out = {}
    for c in cards:
        if c.keyword != "*SHELL SECTION":
            continue
        data = [fields(l) for l in c.data if is_data(l)]
        rows = data if "COMPOSITE" in c.params else data[:1]
        thicknesses = [number(f[0]) for f in rows if f and f[0]]
        total = sum(thicknesses)
        if not thicknesses or total <= 0:
            continue
        for e in model.members(c.params.get("ELSET") or ""):
            nodes = model.elements.get(e, ("", []))[1]
            t = total
            if "NODAL THICKNESS" in c.params and nodes and all(n in nodal for n in nodes):
                t = sum(nodal[n] for n in nodes) / len(nodes)
            plies, below = [], -t / 2
            for ply in thicknesses:
                plies.append((below, below + ply * t / total))
                below += ply * t / total
            out[e] = plies
    return out


def asks_stress(card):
    """Whether an *EL PRINT asks for the stresses."""
    return any(v.upper() == "S" for l in card.data if is_data(l) for v in fields(l))


def result_requests(filtered, translated, log, parts=None):
    """The translated deck with the requests the results need, and its shells (element -> Shell;
    the parts of a shell PARTS holds in the parent's axes):
    the set of every node of the filtered deck (NODE_SET, which its *NODE PRINT names), and in
    every step that asks for the stresses of shells their stresses in global components at every
    integration point with the points' places (SHELL_SET)."""
    head, cards = split_cards(translated)
    model = Model(cards)
    own_nodes = sorted(Model(split_cards(filtered)[1]).nodes)
    # The shells whose stresses some step asks for.
    shells, kinds = {}, {}
    for c in cards:
        if c.keyword == "*EL PRINT" and asks_stress(c):
            for e in model.members(c.params.get("ELSET") or ""):
                kind, nodes = model.elements.get(e, ("", []))
                if kind in SHELL_POINTS:
                    kinds[e] = kind
    plies = shell_plies(cards, model)
    parent = {i: e for e, (_, _, ids) in (parts or {}).items() for i in ids}
    for e, kind in kinds.items():
        nodes = model.elements[e][1]
        corners = [model.nodes[n] for n in nodes[:4 if kind in QUADRILATERALS else 3] if n in model.nodes]
        if e in parent:  # a part of a shell: in the parent's axes
            kind, corners, _ = parts[parent[e]]
            kind = "S4" if len(corners) == 4 else "S3"
        if e in plies and len(corners) >= 3:
            shells[e] = Shell(plate_axes(kind, corners), plies[e], SHELL_POINTS[model.elements[e][0]])
    if len(shells) < len(kinds):
        log.append("%d shells without a thickness the road reads: no plate stresses come back for them"
                   % (len({parent.get(e, e) for e in kinds}) - len({parent.get(e, e) for e in shells})))
    # The forces at held freedoms of every static step, for its constraint forces.
    reactions, unknown = reaction_requests(cards, model)
    ROAD_BACK["places"], ROAD_BACK["other_loads"] = dict(model.nodes), unknown
    held_nodes = sorted({n for held, _, _ in reactions for n, _ in held})
    turned = set()
    for c in cards:
        if c.keyword == "*TRANSFORM":
            turned.update(node_sets(cards).get((c.params.get("NSET") or "").upper(), set()))
    expanded = shell_rotation_nodes(model, cards, reactions, turned)
    ROAD_BACK["expanded"] = expanded
    spares = sorted({spare[0] for spare, _ in ROAD_BACK["beam_terms"]})
    result, step, asked, static = [], False, None, False
    for c in cards:
        if c.keyword == "*STEP" and not step:
            step = True
            if held_nodes and spares:
                nset = Card(["*NSET, NSET=%s" % SPARE_SET], 0)
                nset.data = [", ".join(str(n) for n in spares[k:k + 16]) for k in range(0, len(spares), 16)]
                result.append(nset)
            if held_nodes:
                nset = Card(["*NSET, NSET=%s" % HELD_SET], 0)
                nset.data = [", ".join(str(n) for n in held_nodes[k:k + 16]) for k in range(0, len(held_nodes), 16)]
                result.append(nset)
            if any(NODE_SET in " ".join(k.text).upper() for k in cards if k.keyword == "*NODE PRINT"):
                nset = Card(["*NSET, NSET=%s" % NODE_SET], 0)
                nset.data = [", ".join(str(n) for n in own_nodes[k:k + 16]) for k in range(0, len(own_nodes), 16)]
                result.append(nset)
            if shells:
                elset = Card(["*ELSET, ELSET=%s" % SHELL_SET], 0)
                ids = sorted(shells)
                elset.data = [", ".join(str(e) for e in ids[k:k + 16]) for k in range(0, len(ids), 16)]
                result.append(elset)
        if c.keyword == "*STEP":
            asked, static = None, False
        if c.keyword == "*STATIC" and not static and held_nodes:
            # The road's own requests first, so that the deck's own tables stay the last of a step.
            static = True
            result.append(c)
            request = Card(["*NODE PRINT, NSET=%s, GLOBAL=YES" % HELD_SET], 0)
            request.data = ["RF"]
            result.append(request)
            if expanded["radius"]:
                # CalculiX gives a held shell rotation no reaction moment: the forces at the
                # nodes it expands the shell's node into hold it.
                request = Card(["*NODE FILE, OUTPUT=3D"], 0)
                request.data = ["RF"]
                result.append(request)
            if spares:
                request = Card(["*NODE PRINT, NSET=%s" % SPARE_SET], 0)
                request.data = ["U"]
                result.append(request)
            continue
        if c.keyword == "*EL PRINT" and asks_stress(c) and \
                any(e in shells for e in model.members(c.params.get("ELSET") or "")):
            asked = c.params.get("FREQUENCY") or ""
        if c.keyword == "*END STEP" and asked is not None and shells:
            request = Card(["*EL PRINT, ELSET=%s, GLOBAL=YES%s" % (SHELL_SET, ", FREQUENCY=%s" % asked if asked else "")], 0)
            request.data = ["S", "COORD"]
            result.append(request)
            asked = None
        result.append(c)
    if shells:
        log.append("the stresses of %d shells asked at every integration point in global components with the points' "
                   "places (set %s): they come back as plate stresses at the top, bottom and mid-surface" %
                   (len({parent.get(e, e) for e in shells}), SHELL_SET))
    if held_nodes:
        log.append("the forces at the %d held nodes asked in every static step (set %s): they come back as constraint "
                   "forces, less the loads on the held freedoms" % (len(held_nodes), HELD_SET))
        made = [n for n in held_nodes if n in ROAD_BACK["nodes"]]
        if made:
            log.append("the constraint forces at %d held node(s) the road added amid shells' sides or in their parts onto "
                       "the deck's nodes they stand for, by their weights (half to each end of a side): node by node they "
                       "differ from those of a mesh holding these nodes, their sum and moment are the same" % len(made))
    if expanded["radius"]:
        log.append("the forces at the nodes CalculiX expands shells into asked in every static step (3D output of the "
                   ".frd file): the held rotations of %d shell nodes come back as constraint moments from them"
                   % len(expanded["radius"]))
    if held_nodes and unknown:
        log.append("%d distributed loads that are no pressure on shells: the constraint forces hold their shares at "
                   "the held nodes" % unknown)
    lines = list(head)
    for c in result:
        lines += c.text + c.data
    return lines, shells, reactions


# ---------------------------------------------------------------- reactions

# What the translations leave for the constraint forces: nodes the road adds whose held freedoms
# stand for those of the deck's nodes (node -> [(deck node, weight, 0 for its translations or 3 for
# its rotations)]), the shares of loads the road gives to the supports itself ((node, freedom)
# -> value, per step), and the equations of beams given as their own stiffness ((spare node,
# freedom), [(node, freedom, coefficient)]) with the loads the road puts on their spares per step
# (a prescribed freedom's term, a warmed beam's free stretch): CalculiX's nodal forces hold no force
# of an equation, so a beam's forces at its nodes come from its spares' spring forces, less those
# loads. Filled by translate.
ROAD_BACK = {"nodes": {}, "shares": {}, "beam_terms": [], "parents": {}, "spare_loads": {}, "lost": [], "losses": [],
             "edges": {}, "spread": 0}
HELD_SET, SPARE_SET = "CCX_HELD", "CCX_SPARES"
# Gauss points and weights: three by three on a quadrilateral, six of degree 4 on a triangle.
GAUSS3 = ((-math.sqrt(0.6), 5 / 9), (0.0, 8 / 9), (math.sqrt(0.6), 5 / 9))
TRIANGLE_POINTS = tuple(((a, a), w) for a, w in ((0.091576213509771, 0.109951743655322),
                                                 (0.445948490915965, 0.223381589678011))) + \
    tuple(((1 - 2 * a, a), w) for a, w in ((0.091576213509771, 0.109951743655322),
                                           (0.445948490915965, 0.223381589678011))) + \
    tuple(((a, 1 - 2 * a), w) for a, w in ((0.091576213509771, 0.109951743655322),
                                           (0.445948490915965, 0.223381589678011)))


def pressure_forces(model, e, p):
    """The consistent nodal forces of a pressure P on shell E (S3, S4, S6, S8R), as CalculiX applies
    it (along the normal of its first corners): node -> force."""
    kind, nodes = model.elements[e]
    kind = "S8R" if kind == "S8" else kind
    if kind not in ("S3", "S4", "S6", "S8R"):
        return None
    triangle = kind in ("S3", "S6")
    points = TRIANGLE_POINTS if triangle else tuple(((a, b), wa * wb) for a, wa in GAUSS3 for b, wb in GAUSS3)
    out, h = {}, 1e-6
    for (r, s), w in points:
        weights = shape_weights(kind, (r, s))
        at = lambda rr, ss: [sum(wi * model.nodes[n][k] for wi, n in zip(shape_weights(kind, (rr, ss)), nodes))
                             for k in range(3)]
        dr = [(a - b) / (2 * h) for a, b in zip(at(r + h, s), at(r - h, s))]
        ds = [(a - b) / (2 * h) for a, b in zip(at(r, s + h), at(r, s - h))]
        normal = cross(dr, ds)  # its length the area per unit of (r, s)
        for wi, n in zip(weights, nodes):
            f = out.setdefault(n, [0.0, 0.0, 0.0])
            for k in range(3):
                f[k] += p * w * wi * normal[k] * (0.5 if triangle else 1.0)
    return out


def step_loads(cards, model, sets):
    """The nodal loads of every *STATIC step, as {(node, freedom): value} in the deck's terms: its
    *CLOAD and the consistent nodal forces of pressures (P) on shells, going on from step to step
    unless a card of the kind says OP=NEW; and the count of other distributed loads, whose shares at
    supports the constraint forces then hold."""
    loads, steps, other, current = {}, [], 0, None
    for c in cards:
        if c.keyword == "*STEP":
            current = {k: dict(v) for k, v in loads.items()}
            static = False
        elif c.keyword == "*STATIC" and current is not None:
            static = True
        elif c.keyword == "*END STEP" and current is not None:
            if static:
                total = {}
                for part in current.values():
                    for key, v in part.items():
                        total[key] = total.get(key, 0.0) + v
                steps.append(total)
            loads, current = current, None
        elif c.keyword in ("*CLOAD", "*DLOAD") and current is not None:
            if (c.params.get("OP") or "MOD").upper() == "NEW":
                current[c.keyword] = {}
            part = current.setdefault(c.keyword, {})
            for line in filter(is_data, c.data):
                f = fields(line)
                if c.keyword == "*CLOAD" and len(f) >= 3 and re.fullmatch(r"\d+", f[1] or ""):
                    nodes = [int(f[0])] if re.fullmatch(r"\d+", f[0]) else sorted(sets.get(f[0].upper(), ()))
                    for n in nodes:
                        part[(n, int(f[1]))] = part.get((n, int(f[1])), 0.0) + number(f[2])
                elif c.keyword == "*DLOAD" and len(f) >= 3:
                    got = [pressure_forces(model, e, number(f[2])) for e in model.members(f[0])] \
                        if f[1].upper() == "P" else [None]
                    if any(g is None for g in got) or not got:
                        other += 1
                        continue
                    for g in got:
                        for n, v in g.items():
                            for k in range(3):
                                part[(n, k + 1)] = part.get((n, k + 1), 0.0) + v[k]
    return steps, other


def reaction_requests(cards, model):
    """For every *STATIC step of the translated deck its held freedoms, the loads on them and the
    shares of loads the road gave to the supports: [(held, loads, shares)]; and the count of
    distributed loads whose shares at the supports are not known."""
    sets = node_sets(cards)
    conditions = step_conditions(cards, sets)
    kinds = step_procedures(cards)
    loads, other = step_loads(cards, model, sets)
    static = [(held, dict(ROAD_BACK["shares"].get(k, {}), spares=ROAD_BACK["spare_loads"].get(k, {})))
              for k, (held, kind) in enumerate(zip(conditions, kinds)) if kind == "*STATIC"]
    return [(held, step, shares) for (held, shares), step in zip(static, loads)], other


def constraint_forces(forces, held, loads, nodes, shares, spring_forces=None, moments=None):
    """The constraint forces and moments of a static step at the deck's nodes (NODES), global:
    node -> six values, from CalculiX's nodal forces FORCES (K u at every held node, the loads on
    its held freedoms among them, and the forces of beams given as their own stiffness, from the
    spring forces of their spares SPRING_FORCES) less LOADS and SHARES at the held freedoms; a node the road added
    gives its share to the deck's nodes it stands for; a held rotation of a shell node takes the
    moment of the forces at its expanded nodes (MOMENTS) less the load on it. Returns them and the
    held rotations of the deck's nodes that none gives."""
    out, spring_forces, moments = {}, spring_forces or {}, moments or {}
    back = ROAD_BACK["nodes"]
    # The forces of beams given as their own stiffness at their freedoms: K u = -coefficient * s.
    beam, loaded = {}, shares.get("spares", {})
    for (spare, slot), items in ROAD_BACK["beam_terms"]:
        s = spring_forces.get(spare, [0.0, 0.0, 0.0])
        force = (s[slot - 1] if len(s) >= slot else 0.0) - loaded.get((spare, slot), 0.0)
        for n, d, coefficient in items:
            beam[(n, d)] = beam.get((n, d), 0.0) - coefficient * force
    def targets_of(node):
        targets, seen = [(node, 1.0, 0)], 0
        while any(o not in nodes for o, _, _ in targets) and seen < 4:  # a node of nodes the road added
            targets = [(p, w * v, off + o2) for o, w, off in targets
                       for p, v, o2 in ([(o, 1.0, 0)] if o in nodes else back.get(o, []))]
            seen += 1
        return [t for t in targets if t[0] in nodes]

    unknown = set()  # (deck node, slot) of no moment, or short of the moment of a node the road added
    unknotted = {node for node, dof in held if dof > 3 and node in ROAD_BACK.get("unknotted", ())}
    short = set()
    for (node, dof), _ in sorted(held.items()):
        if dof <= 3 and node in unknotted:
            short.add((node, dof))
            continue
        if dof > 3 and node not in moments:
            unknown.update([(node, dof - 1)] if node in nodes else
                           [(o, off + dof - 1) for o, _, off in targets_of(node)])
            continue
        if dof > 3:
            value = moments[node][dof - 4] - loads.get((node, dof), 0.0)
        elif (node not in forces or len(forces[node]) < dof) and (node, dof) not in beam:
            continue
        else:
            got = forces[node][dof - 1] if node in forces and len(forces[node]) >= dof else 0.0
            value = got + beam.get((node, dof), 0.0) - loads.get((node, dof), 0.0) - shares.get((node, dof), 0.0)
        for o, w, off in targets_of(node):
            out.setdefault(o, [0.0] * 6)[off + dof - 1] += w * value
    # A deck node's moment short of a share is unknown (counted), not a part of it: its node gives
    # no moments.
    no_moment = {o for o, _ in unknown if o in out}
    completed = balance_moment(out, no_moment, held, loads, shares, nodes) if not short else None
    if completed is not None:
        no_moment.discard(completed)
        unknown = {(o, slot) for o, slot in unknown if o != completed}
    for o in no_moment:
        out[o][3:] = [None] * 3
    ROAD_BACK["unknown_forces"] = max(ROAD_BACK.get("unknown_forces", 0), len(short))
    return out, len(unknown)


def balance_moment(out, no_moment, held, loads, shares, nodes):
    """The constraint moment of the one held node of a static step that has none (NO_MOMENT), from
    the equilibrium of the whole model: the constraint forces and moments of every other node
    (OUT) with the step's loads (LOADS, SHARES) sum to none about the origin. Only where every load
    is known (no distributed load of another kind, no beams given as their own stiffness, whose
    spare springs take forces) and the moment lies about the node's held turns; the node, or None."""
    places = ROAD_BACK.get("places") or {}
    if len(no_moment) != 1 or ROAD_BACK.get("other_loads") or ROAD_BACK["beam_terms"] or shares.get("spares"):
        return None
    node = next(iter(no_moment))
    total = [0.0] * 3
    scale_ = 0.0

    def add(at, force, moment):
        nonlocal total, scale_
        arm = cross(at, force)
        total = [t + a + m for t, a, m in zip(total, arm, moment)]
        scale_ = max([scale_] + [abs(v) for v in arm + tuple(moment)])

    for o, v in out.items():
        if o not in places:
            return None
        add(places[o], tuple(v[:3]), [0.0] * 3 if o == node else v[3:])
    by_node = {}
    for part in (loads, shares):
        for key, value in part.items():
            if key == "spares":
                continue
            n, dof = key
            by_node.setdefault(n, [0.0] * 6)[dof - 1] += value
    for n, v in by_node.items():
        if n not in places:
            return None
        add(places[n], tuple(v[:3]), v[3:])
    moment = [-t for t in total]
    turns = {dof - 4 for (n, dof) in held if n == node and dof > 3}
    if any(k not in turns and abs(moment[k]) > 1e-6 * max(scale_, 1e-30) for k in range(3)):
        return None
    out[node][3:] = [m if k in turns else 0.0 for k, m in enumerate(moment)]
    return node


def shell_rotation_nodes(model, cards, reactions, turned):
    """The nodes of shells alone with a held rotation in some static step, outside local systems
    (TURNED), that the forces at their expanded nodes give a constraint moment: node -> the radius within
    which CalculiX puts those nodes (half the thickest shell at it, and its offset); the places of
    every shell node; the highest node number (expanded nodes come after it); the step numbers of
    the static steps."""
    plies = shell_plies(cards, model)
    nodal, offset = {}, {}
    for c in cards:
        if c.keyword == "*NODAL THICKNESS":
            for line in filter(is_data, c.data):
                f = fields(line)
                if len(f) >= 2 and re.fullmatch(r"\d+", f[0]):
                    nodal[int(f[0])] = abs(number(f[1]))
        elif c.keyword == "*SHELL SECTION" and "OFFSET" in c.params:
            value = (c.params.get("OFFSET") or "").upper()
            shift = 0.5 if value in ("SPOS", "SNEG") else abs(number(value)) if re.fullmatch(r"[-+.\dEe]+", value) \
                else 0.5
            for e in model.members(c.params.get("ELSET") or ""):
                offset[e] = shift
    thickness = {}
    for e, layers in plies.items():
        kind, nodes = model.elements.get(e, ("", []))
        if kind in SHELL_POINTS and layers:
            t = layers[-1][1] - layers[0][0]
            for n in nodes:
                reach = max(t, nodal.get(n, 0.0)) * (0.5 + offset.get(e, 0.0))
                thickness[n] = max(thickness.get(n, 0.0), reach)
    held = {n for step, _, _ in reactions for (n, dof) in step if dof > 3}
    # A node shells share with other elements (beams CalculiX expands, springs): the forces of
    # those reach it through nodes of their own, and their couples are not the shell's.
    shared = {n for kind, nodes in model.elements.values() if kind not in SHELL_POINTS for n in nodes}
    radius = {n: 1.0001 * thickness[n] for n in sorted(held)
              if n in thickness and n not in turned and n not in shared and n in model.nodes}
    statics = [k + 1 for k, kind in enumerate(step_procedures(cards)) if kind == "*STATIC"]
    return {"radius": radius, "places": {n: model.nodes[n] for n in thickness if n in model.nodes},
            "last": max(model.nodes) if model.nodes else 0, "statics": statics}


def read_frd_forces(path):
    """The nodes' places and, by step, the nodal forces of the last increment of a CalculiX .frd
    file (its 3D output): (places, {step: {node: force}})."""
    places, forces, block, step = {}, {}, None, 0
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("    2C"):
                block = "c"
            elif line.startswith("    1PSTEP"):
                p = line.split()
                step = int(p[3]) if len(p) > 3 and p[3].isdigit() else step
            elif line.startswith(" -4"):
                block = "f" if line[5:9] == "FORC" else None
                if block == "f":
                    forces[step] = {}
            elif line.startswith(" -3"):
                block = None
            elif line.startswith(" -1") and block:
                try:
                    n = int(line[3:13])
                    v = [float(line[13 + 12 * k:25 + 12 * k]) for k in range(3)]
                except ValueError:
                    continue
                if block == "c":
                    places[n] = v
                else:
                    forces[step][n] = v
    return places, forces


def expanded_moments(path, expanded, reactions, held_forces):
    """The moments about their nodes of the forces at the nodes CalculiX expands held shell nodes
    into, per static step: [{node: moment}], global. A node's expanded nodes lie within its radius;
    one whose radius holds another shell node, or whose expanded nodes' forces do not sum to the
    force CalculiX gives the node (HELD_FORCES, per static step), gets none (it stays counted)."""
    radius, places, last = expanded["radius"], expanded["places"], expanded["last"]
    if not radius or not os.path.exists(path) or len(held_forces) != len(expanded["statics"]):
        return []
    at, forces = read_frd_forces(path)
    size = max(radius.values())
    cell = lambda x: tuple(int(math.floor(c / size)) for c in x)
    grid, shell_grid = {}, {}
    for n, x in at.items():
        if n > last:
            grid.setdefault(cell(x), []).append(n)
    for n, x in places.items():
        shell_grid.setdefault(cell(x), []).append(n)
    near = lambda g, x: [m for i in (-1, 0, 1) for j in (-1, 0, 1) for k in (-1, 0, 1)
                         for m in g.get(tuple(a + b for a, b in zip(cell(x), (i, j, k))), ())]
    clusters = {}
    for n, r in radius.items():
        x = places[n]
        if any(m != n and math.dist(places[m], x) < 2 * r for m in near(shell_grid, x)):
            continue  # another shell node as near as the expanded nodes: not told apart
        ids = [k for k in near(grid, x) if math.dist(at[k], x) <= r]
        if 2 <= len(ids) <= 3:
            clusters[n] = ids
    out = []
    for number, step_forces in zip(expanded["statics"], held_forces):
        got = forces.get(number, {})
        moments = {}
        for n, ids in clusters.items():
            if n not in step_forces or any(k not in got for k in ids):
                continue
            x = places[n]
            total, moment = [0.0] * 3, [0.0] * 3
            for k in ids:
                f, d = got[k], [a - b for a, b in zip(at[k], x)]
                total = [t + v for t, v in zip(total, f)]
                moment = [m + v for m, v in zip(moment, cross(d, f))]
            scale = max([1.0] + [abs(v) for v in step_forces[n]] + [abs(v) for k in ids for v in got[k]])
            if all(abs(a - b) <= 1e-4 * scale for a, b in zip(total, step_forces[n])):
                moments[n] = moment
        out.append(moments)
    return out


# ---------------------------------------------------------------- results


class ResultSet:
    def __init__(self, kind, number, value, title):
        self.kind, self.number, self.value, self.title = kind, number, value, title
        # "u" translations, "t" temperatures, "s" stresses and "c" places of integration points (by
        # element, a list of points), "ps" and "pc" those of the shells' own request -> {id: values}
        self.tables = {}
        self.time = None  # of its first table


def read_dat(dat):
    """Every result table of a CalculiX .dat file as output sets in order: static and heat steps,
    modes with their frequencies, buckling factors."""
    sets, mode_values, mode_kind, current, mode = [], {}, None, None, None
    with open(dat) as f:
        lines = f.read().splitlines()
    n = 0
    while n < len(lines):
        line = lines[n]
        if "E I G E N V A L U E   O U T P U T" in line or "B U C K L I N G   F A C T O R   O U T P U T" in line:
            mode_kind = "mode" if "E I G E N" in line else "buckle"
            mode_values, mode = {}, None
            n += 1
            while n < len(lines) and not (lines[n].split() and re.fullmatch(r"\d+", lines[n].split()[0])):
                n += 1
            while n < len(lines) and lines[n].split() and re.fullmatch(r"\d+", lines[n].split()[0]):
                p = lines[n].split()
                # A mode: its frequency in cycles per time; a buckling factor: the factor.
                mode_values[int(p[0])] = float(p[3]) if mode_kind == "mode" and len(p) > 3 else float(p[1])
                n += 1
            continue
        m = re.search(r"E I G E N V A L U E\s+N U M B E R\s+(\d+)", line)
        if m and mode_kind:
            mode = int(m.group(1))
            value = mode_values.get(mode, 0.0)
            title = ("Mode %d, %.6g Hz" % (mode, value)) if mode_kind == "mode" else ("Buckling %d, factor %.6g" % (mode, value))
            current = ResultSet(mode_kind, mode, value, title)
            sets.append(current)
            n += 1
            continue
        m = re.match(r"\s*(displacements|temperatures|stresses|global coordinates|forces)(?: \(.*\))? for set (\S+) "
                     r"and time\s+(\S+)", line)
        if not m or (m.group(1) == "forces" and m.group(2).upper() != HELD_SET):
            n += 1  # forces at nodes: only those of the road's own request, at the held nodes
            continue
        kind = {"displacements": "u", "temperatures": "t", "stresses": "s", "global coordinates": "c",
                "forces": "f"}[m.group(1)]
        if m.group(2).upper() == SHELL_SET:
            kind = "p" + kind  # the shells' own request: stresses in global components and the points' places
        elif m.group(2).upper() == SPARE_SET:
            kind = "b" + kind  # the spares of beams given as their own stiffness
        time = float(m.group(3))
        table = {}
        n += 1
        while n < len(lines) and not lines[n].strip():
            n += 1
        while n < len(lines) and lines[n].strip():
            p = lines[n].split()
            try:
                if kind in ("s", "ps"):
                    table.setdefault(int(p[0]), []).append([float(v) for v in p[2:8]])
                elif kind in ("c", "pc"):
                    table.setdefault(int(p[0]), []).append([float(v) for v in p[2:5]])
                else:
                    table[int(p[0])] = [float(v) for v in p[1:]]
            except (ValueError, IndexError):
                break
            n += 1
        # A table of a kind the current set holds already, of another time or of the same nodes or
        # elements, starts the next set: the next step or increment (after a mode's tables, the
        # static part of a later step). Tables of the same time over other sets (the stresses of
        # two element sets) join.
        if current is None or (kind in current.tables and (time != current.time or set(table) & set(current.tables[kind]))):
            mode_kind = None
            heat = kind == "t"
            steps = sum(1 for s in sets if s.kind in ("static", "heat")) + 1
            current = ResultSet("heat" if heat else "static", steps, time,
                                "CalculiX %s %d, time %.6g" % ("heat" if heat else "static", steps, time))
            sets.append(current)
        if current.time is None:
            current.time = time
        current.tables.setdefault(kind, {}).update(table)
    return sets


ANALYSIS = {"static": 1, "mode": 2, "buckle": 7, "heat": 20}
STRESSES = [(60010, "Solid X Normal Stress", 0), (60011, "Solid Y Normal Stress", 1), (60012, "Solid Z Normal Stress", 2),
            (60013, "Solid XY Shear Stress", 3), (60015, "Solid ZX Shear Stress", 4), (60014, "Solid YZ Shear Stress", 5)]


def vector(f, vector_id, title, values, output_type, entity_kind):
    ids = sorted(values)
    if not ids:
        return
    vals = [values[i] for i in ids]
    lo = min(range(len(ids)), key=lambda k: vals[k])
    hi = max(range(len(ids)), key=lambda k: vals[k])
    f.write("-%d,%d,0\n%s\n" % (vector.set_index, vector_id, title))
    f.write("%.9g,%.9g,%.9g\n" % (vals[lo], vals[hi], max(abs(vals[lo]), abs(vals[hi]))))
    f.write("0,0,0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0\n")
    f.write("%d,%d,%d,%d\n0,0,%d\n" % (ids[lo], ids[hi], output_type, entity_kind, 1 if entity_kind == 8 else 0))
    for i, v in zip(ids, vals):
        f.write("%d,%.9g\n" % (i, v))
    f.write("-1,0.\n")


# Plate stresses: (vector, title, face, component) with the faces 0 bottom, 1 mid-surface, 2 top
# and the components 0 X, 1 Y, 2 XY in the element's axes (the program derives the principal and
# von Mises stresses of each face as it reads them).
PLATE_STRESSES = [(7420, "Plate Bot X Normal Stress", 0, 0), (7421, "Plate Bot Y Normal Stress", 0, 1),
                  (7423, "Plate Bot XY Shear Stress", 0, 2), (7220, "Plate Mid X Normal Stress", 1, 0),
                  (7221, "Plate Mid Y Normal Stress", 1, 1), (7223, "Plate Mid XY Shear Stress", 1, 2),
                  (7020, "Plate Top X Normal Stress", 2, 0), (7021, "Plate Top Y Normal Stress", 2, 1),
                  (7023, "Plate Top XY Shear Stress", 2, 2)]


def ply_line(points):
    """The stress tensor (six global components) along the thickness through points of one ply,
    [(height, tensor)], fitted by least squares as a + b (h - mean h): (mean h, a, b)."""
    mean = sum(h for h, _ in points) / len(points)
    a = [sum(v[k] for _, v in points) / len(points) for k in range(6)]
    spread = sum((h - mean) ** 2 for h, _ in points)
    b = [sum((h - mean) * (v[k] - a[k]) for h, v in points) / spread if spread > 0 else 0.0 for k in range(6)]
    return mean, a, b


def plate_stresses(shell, stresses, places):
    """The element's plate stresses at its bottom face, mid-surface and top face, each (X, Y, XY)
    in its axes, from CalculiX's stresses (global sxx, syy, szz, sxy, sxz, syz) at its
    integration points and their places: the points of a ply lie along the lines through its
    thickness (a line for each in-plane point), their heights over the mid-surface measured along
    the normal from the middle of each line, where the heights of the plies' points (each ply's
    symmetric about its own middle) have their mean; within the ply of a face the stresses are
    linear in the height (extrapolated from the ply's points to the face, equal to them where the
    face has points of its own). None without points or with places that do not match them."""
    if not stresses or len(stresses) != len(places) or len(stresses) % shell.points:
        return None
    x, y, z = shell.axes
    centre = sum((lo + hi) / 2 for lo, hi in shell.plies) / len(shell.plies)
    lines = {}
    for k, (v, at) in enumerate(zip(stresses, places)):
        lines.setdefault(k % shell.points, []).append((at, v))
    points = []
    for line in lines.values():
        middle = tuple(sum(at[i] for at, _ in line) / len(line) for i in range(3))
        points += [(dot(sub(at, middle), z) + centre, v) for at, v in line]
    fits = []
    for lo, hi in shell.plies:
        inside = [(h, v) for h, v in points if lo - 1e-9 * (hi - lo) <= h <= hi + 1e-9 * (hi - lo)]
        fits.append(ply_line(inside) if inside else None)
    if any(f is None for f in (fits[0], fits[-1])):
        return None

    def at(fit, h):
        mean, a, b = fit
        s = [a[k] + b[k] * (h - mean) for k in range(6)]
        # sxx, syy, szz, sxy, sxz, syz as a symmetric tensor
        t = ((s[0], s[3], s[4]), (s[3], s[1], s[5]), (s[4], s[5], s[2]))
        turn = lambda u, w: sum(u[i] * t[i][j] * w[j] for i in range(3) for j in range(3))
        return turn(x, x), turn(y, y), turn(x, y)

    bottom, top = shell.plies[0][0], shell.plies[-1][1]
    middle = (bottom + top) / 2
    # The mid-surface: its ply, or the mean of the two plies it parts.
    mids = [at(f, middle) for (lo, hi), f in zip(shell.plies, fits)
            if f is not None and lo - 1e-9 * (top - bottom) <= middle <= hi + 1e-9 * (top - bottom)]
    mid = tuple(sum(m[k] for m in mids) / len(mids) for k in range(3)) if mids else None
    return at(fits[0], bottom), mid, at(fits[-1], top)


def write_results(path, title, sets, shells=None, parts=None, reactions=None, nodes=None, frd=None):
    """A neutral file of the output sets: set k of the file is the model's k-th set after those it
    holds already. The stresses of SHELLS (element -> Shell) come as plate stresses at their faces
    and mid-surface, those of other elements as solid stresses averaged over their integration
    points. Returns the shells whose points did not give plate stresses."""
    shells, lost, parts, reactions, nodes = shells or {}, set(), parts or {}, reactions or [], nodes or set()
    parent = {i: e for e, (_, _, ids) in parts.items() for i in ids}
    statics, missing = 0, 0
    held_forces = [s.tables.get("f", {}) for s in sets if s.kind == "static" and s.tables.get("f")]
    shell_moments = expanded_moments(frd, ROAD_BACK.get("expanded") or {"radius": {}}, reactions, held_forces) \
        if frd else []
    with output_file(path) as f:
        f.write("   -1\n   100\n%s\n7.1\n   -1\n" % title)
        f.write("   -1\n   450\n")
        for k, s in enumerate(sets, 1):
            f.write("-%d\n%s\n%d,0\n%.9g\n1\n<NULL>\n" % (k, s.title[:25], ANALYSIS[s.kind], s.value))
        f.write("   -1\n   -1\n   451\n")
        for k, s in enumerate(sets, 1):
            vector.set_index = k
            u = s.tables.get("u", {})
            for c, name in enumerate(("T1 Translation", "T2 Translation", "T3 Translation")):
                vector(f, c + 2, name, {i: v[c] for i, v in u.items() if len(v) > c}, 1, 7)
            t = s.tables.get("t", {})
            vector(f, 31, "Temperature", {i: v[0] for i, v in t.items() if v}, 6, 7)
            if s.kind == "static" and s.tables.get("f") and reactions:
                held, loads, shares = reactions[min(statics, len(reactions) - 1)]
                statics += 1
                forces, missed = constraint_forces(s.tables["f"], held, loads, nodes, shares, s.tables.get("bu", {}),
                                                   shell_moments[statics - 1] if statics <= len(shell_moments) else None)
                missing = max(missing, missed)
                # Moments only where the road has them: a node whose held turns give none has none.
                moments = any(v[3] is not None and v[3:] != [0.0] * 3 for v in forces.values())
                for c, name in enumerate(("T1 Constraint Force", "T2 Constraint Force", "T3 Constraint Force",
                                          "R1 Constraint Moment", "R2 Constraint Moment", "R3 Constraint Moment")):
                    if c < 3 or moments:
                        vector(f, (52, 53, 54, 56, 57, 58)[c], name,
                               {i: v[c] for i, v in forces.items() if v[c] is not None}, 3, 7)
            points = {}  # the points of an element's parts as its own
            for e, pts in s.tables.get("s", {}).items():
                if e not in shells and pts:
                    points.setdefault(parent.get(e, e), []).extend(pts)
            stress = {e: [sum(p[c] for p in pts) / len(pts) for c in range(6)] for e, pts in points.items()}
            for vid, name, c in STRESSES:
                vector(f, vid, name, {e: v[c] for e, v in stress.items()}, 4, 8)
            mises = {e: math.sqrt(0.5 * ((v[0] - v[1]) ** 2 + (v[1] - v[2]) ** 2 + (v[2] - v[0]) ** 2)
                                  + 3 * (v[3] ** 2 + v[4] ** 2 + v[5] ** 2)) for e, v in stress.items()}
            vector(f, 60031, "Solid VonMises Stress", mises, 4, 8)
            places = s.tables.get("pc") or next((o.tables["pc"] for o in sets if o.tables.get("pc")), {})
            plate = {}
            for e, pts in s.tables.get("ps", {}).items():
                if e in shells:
                    faces = plate_stresses(shells[e], pts, places.get(e, []))
                    if faces:
                        plate[e] = faces
            for e, (_, _, ids) in parts.items():  # a shell given as parts: the mean of its parts
                got = [plate.pop(i) for i in ids if i in plate]
                if len(got) == len(ids):
                    plate[e] = tuple(None if any(g[k] is None for g in got) else
                                     tuple(sum(g[k][c] for g in got) / len(got) for c in range(3)) for k in range(3))
            for vid, name, face, c in PLATE_STRESSES:
                vector(f, vid, name, {e: v[face][c] for e, v in plate.items() if v[face] is not None}, 4, 8)
            lost.update(parent.get(e, e) for e in s.tables.get("ps", {}) if e in shells and parent.get(e, e) not in plate)
        f.write("   -1\n")
    return lost, missing


def solver_errors(output):
    """The error lines of CalculiX's output. The eigenvalue solver's "info=-9999" (no Lanczos basis
    of the size it asks for: the model's masses span fewer equations) is none when an eigenvalue
    converged: the model has no more modes than the count that converged, and CalculiX goes on
    with them (see unconverged)."""
    errors, lines = [], output.splitlines()
    for n, line in enumerate(lines):
        if "*ERROR" not in line:
            continue
        if "aupd: info=-9999" in line:
            converged = re.search(r"converged eigenvalues=\s*(\d+)", lines[n + 1] if n + 1 < len(lines) else "")
            if converged and int(converged.group(1)) > 0:
                continue
        # The whole sentence: CalculiX goes on over the lines after it up to a blank one.
        sentence = [line.strip()]
        for more in lines[n + 1:n + 8]:
            if not more.strip() or "*ERROR" in more or "*WARNING" in more:
                break
            sentence.append(more.strip())
        errors.append(" ".join(" ".join(sentence).split()))
    return errors


# Lines of CalculiX's output that say why it stopped where no *ERROR line does: its equation
# solver's singular matrix or fatal error, a model of no freedom, an abort.
STOP_REASONS = re.compile(r"singular|fatal error|no degrees of freedom|job abort|segmentation fault|killed", re.I)


def solver_stop(output, returncode):
    """Why CalculiX stopped, in one sentence: its first error, else the first line of its output
    that names a stop, else its exit status; "" when it names nothing."""
    errors = solver_errors(output)
    if errors:
        return errors[0]
    for line in output.splitlines():
        if STOP_REASONS.search(line):
            return " ".join(line.split())
    if returncode < 0:
        return "CalculiX ended on signal %d" % -returncode
    if returncode > 0:
        return "CalculiX ended with exit status %d" % returncode
    return ""


# A static displacement this many times the model's size is no answer: the model is not held
# against a rigid motion and its equation solver (which says nothing) found the matrix singular.
RIGID_MOTION = 1e6


def rigid_motions(sets, nodes):
    """(set title, node, displacement, model size) of the first static set of SETS whose
    translation at a node of NODES (node -> place) exceeds RIGID_MOTION times the model's size;
    None for none."""
    if not nodes:
        return None
    low = [min(p[k] for p in nodes.values()) for k in range(3)]
    high = [max(p[k] for p in nodes.values()) for k in range(3)]
    size = max(math.sqrt(sum((h - l) ** 2 for l, h in zip(low, high))), 1e-30)
    for s in sets:
        if s.kind != "static":
            continue
        for n, u in s.tables.get("u", {}).items():
            if n in nodes:
                length = math.sqrt(sum(v * v for v in u[:3]))
                if length > RIGID_MOTION * size:
                    return s.title, n, length, size
    return None


def mean_rotation_losses(output):
    """The nodes and directions of CalculiX's warnings that it made no equation for the mean rotation
    of a node ("no MPC is generated for the mean rotation in node N and direction D": a moment or a
    held turn there is dropped), as "node N about D, ...", or "" when there is none."""
    found = re.findall(r"no MPC is\s+generated for the mean\s+rotation in node\s+(\d+)\s+and direction\s+(\d+)", output)
    seen = sorted({(int(n), int(d)) for n, d in found})
    shown = ", ".join("node %d about %s" % (n, "XYZ"[(d - 1) % 3] if 1 <= d <= 6 else d) for n, d in seen[:8])
    return shown + (" and %d more" % (len(seen) - 8) if len(seen) > 8 else "")


def lanczos_overruns(output, steps, floor=EIGEN_FLOOR):
    """(step, size, asked) of every eigenvalue step of STEPS ((step number, count asked) as
    eigen_steps gives them) whose eigenvalue solver stopped ("info=-9999") at a Lanczos basis of
    more vectors than the eigenvalues CalculiX was asked for: CalculiX takes the basis's size as the
    count that converged and writes that many past its arrays (it aborts, or ends with results of
    corrupted memory)."""
    asked = {step: max(count, floor) for step, count in steps}
    out, step, lines = [], 0, output.splitlines()
    for n, line in enumerate(lines):
        at = re.match(r"\s*STEP\s+(\d+)\s*$", line)
        if at:
            step = int(at.group(1))
        elif "aupd: info=-9999" in line and asked:
            # A step whose line did not come first is judged by the fewest eigenvalues asked.
            count = asked.get(step, min(asked.values()))
            size = re.search(r"converged eigenvalues=\s*(\d+)", lines[n + 1] if n + 1 < len(lines) else "")
            if size and int(size.group(1)) > count:
                out.append((step, int(size.group(1)), count))
    return out


def eigen_steps(cards):
    """(step number, count of eigenvalues asked) of every *FREQUENCY and *BUCKLE step, in order."""
    out, step = [], 0
    for c in cards:
        if c.keyword == "*STEP":
            step += 1
        elif c.keyword in ("*FREQUENCY", "*BUCKLE"):
            data = [l for l in c.data if is_data(l)]
            out.append((step, int(fields(data[0])[0]) if data and re.fullmatch(r"\d+", fields(data[0])[0]) else 1))
    return out


def eigen_groups(sets):
    """The modes and buckling factors of SETS by eigenvalue step, in order (a step's eigenvalues
    count up from 1)."""
    groups, last = [], None
    for s in sets:
        if s.kind not in ("mode", "buckle"):
            last = None
            continue
        if last is None or s.number <= last:
            groups.append([])
        groups[-1].append(s)
        last = s.number
    return groups


def unconverged(sets):
    """SETS without the eigenvalues CalculiX did not find: where its eigenvalue solver runs out of
    Lanczos vectors ("info=-9999": the model has no more modes than its masses span) it goes on
    with those that converged and prints the rest as zero, after the last one found."""
    drop = set()
    for group in eigen_groups(sets):
        k = len(group)
        while k > 1 and group[k - 1].value == 0.0:
            k -= 1
        if group[k - 1].value != 0.0:
            drop.update(id(s) for s in group[k:])
    return [s for s in sets if id(s) not in drop]


def not_numbers(sets):
    """The nodes and elements of SETS with a value that is not a number: (nodes, elements)."""
    nodes, elements = set(), set()
    for s in sets:
        for kind, table in s.tables.items():
            for i, values in table.items():
                flat = [v for p in values for v in (p if isinstance(p, list) else [p])]
                if any(math.isnan(v) or math.isinf(v) for v in flat):
                    (nodes if kind in ("u", "t") else elements).add(i)
    return nodes, elements


# The most runs the road gives CalculiX with more eigenvalues asked, where the Lanczos basis
# of the model's masses stopped longer than the count asked.
LANCZOS_TRIES = 3
# The longest CalculiX run the road waits for, in seconds.
CCX_TIME_LIMIT = 600
# CalculiX's output goes to the log line by line, that of its C and of its Fortran parts in the
# order written: a run that aborts keeps the lines before its end (its buffers, else lost, hold
# what went wrong).
CCX_LINES = ["stdbuf", "-oL", "-eL"] if shutil.which("stdbuf") else []
CCX_ENVIRONMENT = dict(os.environ, GFORTRAN_UNBUFFERED_PRECONNECTED="y")


# The files of a run beside the deck: the road's log and CalculiX's deck, and what CalculiX writes
# of job DECK_ccx (its listing, results, status, convergence, increments and eigenvalues), and the
# file its equation solver writes in the folder.
JOB_FILES = (".log", ".inp", ".dat", ".frd", ".sta", ".cvg", ".12d", ".eig")
SOLVER_FILE = "spooles.out"


class BadInput(Exception):
    """An input that is no deck the road can read."""


def not_a_file(path):
    """What PATH is when it exists and is no regular file (a folder, a FIFO, a device, a socket),
    else None: the road reads and writes regular files only (a FIFO would hold it for good)."""
    try:
        mode = os.stat(path).st_mode
    except OSError:
        return None
    for test, what in ((stat.S_ISDIR, "a folder"), (stat.S_ISFIFO, "a FIFO"), (stat.S_ISCHR, "a device"),
                       (stat.S_ISBLK, "a device"), (stat.S_ISSOCK, "a socket")):
        if test(mode):
            return what
    return None if stat.S_ISREG(mode) else "no regular file"


def read_deck(path):
    """The lines of the ABAQUS deck at PATH (bytes that are no UTF-8 kept as they are); BadInput
    says in a line why it cannot be read or is no deck."""
    what = not_a_file(path)
    if what:
        raise BadInput("%s is %s, not a deck" % (path, what))
    try:
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
    except FileNotFoundError:
        raise BadInput("%s does not exist" % path)
    except IsADirectoryError:
        raise BadInput("%s is a folder, not a deck" % path)
    except OSError as e:
        raise BadInput("cannot read %s: %s" % (path, e.strerror or e))
    if "\0" in text or not re.search(r"^\*[A-Za-z]", text, re.M):
        raise BadInput("%s is no ABAQUS deck (%s)" % (path, "binary" if "\0" in text else "no keyword line"))
    return text.splitlines(True)


def clamp_probe(filtered, spare, clamp, massless, floor):
    """The log of the deck's translation with the clamped beam nodes in CLAMP_ORDERS[CLAMP]."""
    log = []
    try:
        translate(filtered, log, spare, clamp, massless, floor)
    except Untranslatable:
        return []
    return log


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    deck = os.path.abspath(sys.argv[1])
    results = sys.argv[2] if len(sys.argv) == 3 else os.path.splitext(deck)[0] + ".neu"
    folder, name = os.path.split(os.path.splitext(deck)[0])
    job = name + "_ccx"
    changes = []
    try:
        filtered = filter_deck(read_deck(deck), changes)
        # Said before CalculiX runs: a results file that cannot be written would lose its answer,
        # and one in the deck's place would overwrite the deck.
        where = os.path.dirname(os.path.abspath(results))
        if os.path.abspath(results) == deck:
            raise BadInput("the results file %s is the deck itself" % results)
        if not os.path.isdir(where):
            raise BadInput("the folder %s of the results file does not exist" % where)
        what = not_a_file(results)
        if what:
            raise BadInput("the results file %s is %s" % (results, what))
        # The files beside the deck the road and CalculiX write and read: one that is no regular
        # file would hold the run for good (a FIFO) or take what is no file's.
        for other in [os.path.join(folder, job + ext) for ext in JOB_FILES] + [os.path.join(folder, SOLVER_FILE)]:
            what = not_a_file(other)
            if what:
                raise BadInput("%s, which the road writes beside the deck, is %s" % (other, what))
    except BadInput as e:
        print("ccx_solve: %s" % e)
        return 2
    try:
        hold_output(results)
    except OSError as e:
        print("ccx_solve: cannot write the results file %s: %s" % (results, e.strerror or e))
        return 2
    log_path, dat = os.path.join(folder, job + ".log"), os.path.join(folder, job + ".dat")
    spare, clamp, massless, overran, floor, base, lanczos_tries = 0, 0, False, None, EIGEN_FLOOR, None, 0
    steps = eigen_steps(split_cards(filtered)[1])
    for tries in range(LANCZOS_TRIES + len(CLAMP_ORDERS) + 4):
        translations = []
        if overran and massless and floor == EIGEN_FLOOR:
            translations.append("spare equations without mass: with a unit mass CalculiX's eigenvalue solver stopped at "
                                "%d Lanczos vectors in step %d, more than the %d eigenvalues asked"
                                % (overran[1], overran[0], overran[2]))
        try:
            parts = {}
            translated = translate(filtered, translations, spare, clamp, massless, floor, parts)
            translated, shells, reactions = result_requests(filtered, translated, translations, parts)
            translated = clamp_axes(translated, translations)
            losses = list(ROAD_BACK["losses"])
        except Untranslatable as e:
            with open(log_path, "w") as log:
                for c in changes:
                    log.write("filter: %s\n" % c)
                log.write("cannot translate: %s\n" % e)
            print("ccx_solve: %s has a construct CalculiX cannot take: %s" % (deck, e))
            return 3
        with open(os.path.join(folder, job + ".inp"), "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write("\n".join(translated) + "\n")
        if os.path.exists(dat):
            os.remove(dat)  # a table of an earlier run is no result of this one
        with open(log_path, "w") as log:
            log.write("road: ABAQUS deck %s -> %s.inp -> CalculiX (ccx) -> %s.dat -> neutral file %s\n"
                      % (deck, job, job, results))
            for c in changes:
                log.write("filter: %s\n" % c)
            for c in translations:
                log.write("translate: %s\n" % c)
            for c in losses:
                log.write("lost: %s\n" % c)
            log.flush()
            try:
                run = subprocess.run(CCX_LINES + ["ccx", "-i", job], cwd=folder, env=CCX_ENVIRONMENT, stdout=log,
                                     stderr=subprocess.STDOUT, timeout=CCX_TIME_LIMIT)
            except OSError as e:
                print("ccx_solve: CalculiX (ccx) cannot be started for %s: %s" % (deck, e.strerror or e))
                return 1
            except subprocess.TimeoutExpired:
                print("ccx_solve: CalculiX did not end on %s within %d s: stopped (see %s.log)"
                      % (deck, CCX_TIME_LIMIT, job))
                return 1
        with open(log_path) as log:
            output = log.read()
        errors = solver_errors(output)
        # CalculiX's eigenvalue solver asks for five Lanczos vectors per eigenvalue and fails
        # ("info=-3", yet ends as if it had solved) on a model of fewer equations: once more with
        # spare equations.
        equations = re.search(r"number of equations\s+(\d+)", output)
        if spare == 0 and equations:
            base = int(equations.group(1))  # the model's own
        counts = [max(n, floor) for n in eigenvalue_counts(split_cards(filtered)[1])]
        if (counts and base is not None and any("aupd: info=-3" in e for e in errors)
                and 5 * max(counts) > base + spare):
            spare = 5 * max(counts) - base
            continue
        # A model whose masses span fewer freedoms than CalculiX's Lanczos basis takes stops the
        # basis short ("info=-9999"); where it stops at more vectors than the count asked,
        # CalculiX writes past its arrays. The unit masses of spare equations lengthen it: once
        # more with spare equations without mass, which leave the basis the model's own; a model
        # whose own basis is longer is asked for as many eigenvalues as it holds (the count asked
        # comes back), its spare equations, where it needs them, without mass.
        overruns = lanczos_overruns(output, steps, floor)
        if overruns and spare and not massless:
            massless, overran = True, overruns[0]
            continue
        if overruns and lanczos_tries < LANCZOS_TRIES:
            lanczos_tries += 1
            massless, overran, floor = True, overruns[0], max(r for _, r, _ in overruns)
            if base is not None and 5 * floor > base + spare:
                spare = 5 * floor - base
            continue
        # CalculiX found no dependent term for the held rotations of an expanded beam node (it
        # stops before solving): once more with the clamped beam nodes held in the next order.
        if "zero coefficient on the" in output:
            if clamp + 1 < len(CLAMP_ORDERS) and any(
                    "clamped node(s)" in t for t in clamp_probe(filtered, spare, clamp + 1, massless, floor)):
                clamp += 1
                continue
            if clamp > 0:
                print("ccx_solve: %s has a construct CalculiX cannot take: the held rotations of the clamped nodes of "
                      "expanded beams, in none of %d orders (see %s.log)" % (deck, len(CLAMP_ORDERS), job))
                return 3
        break
    else:
        print("ccx_solve: CalculiX failed on %s (see %s.log): none of %d runs solved it" % (deck, job, tries + 1))
        return 1
    if overruns:
        step, size, asked = overruns[0]
        print("ccx_solve: CalculiX failed on %s (see %s.log): its eigenvalue solver stopped at %d Lanczos vectors in "
              "step %d, more than the %d eigenvalues asked, and wrote past its arrays: no results taken"
              % (deck, job, size, step, asked))
        return 1
    if run.returncode != 0 or errors or not os.path.exists(dat):
        reason = solver_stop(output, run.returncode)
        print("ccx_solve: CalculiX failed on %s (see %s.log)%s" % (deck, job, (": " + reason) if reason else ""))
        return 1
    sets = read_dat(dat)
    rigid = rigid_motions(sets, Model(split_cards(filtered)[1]).nodes)
    if rigid:
        title, node, length, size = rigid
        print("ccx_solve: CalculiX failed on %s (see %s.log): a displacement of %.6g at node %d in %s, %.3g times "
              "the model's size of %.6g: the model is not held against a rigid motion (its matrix is singular); no "
              "results written" % (deck, job, length, node, title, length / size, size))
        return 1
    notes = []  # what the results are short of, in the log and on the output
    if "aupd: info=-9999" in output:
        sets = unconverged(sets)
    if any(asked < floor for _, asked in steps):
        sets = asked_modes(sets, [asked for _, asked in steps])
    if spare:
        # The spare equations' modes (when the model has fewer modes than were asked for).
        kept = [s for s in sets if not (s.kind == "mode" and s.value >= 1e-3 * SPARE_FREQUENCY)]
        if len(kept) < len(sets):
            translations.append("%d modes of the spare equations left out" % (len(sets) - len(kept)))
            with open(log_path, "a") as log:
                log.write("translate: %s\n" % translations[-1])
        sets = kept
    for (step, asked), group in zip(steps, eigen_groups(sets)):
        if len(group) < asked:
            notes.append("the model has %d %s, step %d asked for %d: all %d come back" % (
                len(group), "modes" if group[0].kind == "mode" else "buckling factors", step, asked, len(group)))
    nodes, elements = not_numbers(sets)
    if nodes or elements:
        print("ccx_solve: CalculiX gave values that are not numbers on %s (see %s.log) at %d nodes%s and %d elements%s: "
              "no results written" % (deck, job, len(nodes), " (%d first)" % min(nodes) if nodes else "", len(elements),
                                      " (%d first)" % min(elements) if elements else ""))
        return 1
    if not sets:
        print("ccx_solve: no result table in %s" % dat)
        return 1
    try:
        lost, missing = write_results(results, name, sets, shells, parts, reactions,
                                      set(Model(split_cards(filtered)[1]).nodes), os.path.join(folder, job + ".frd"))
    except OSError as e:
        print("ccx_solve: cannot write the results file %s: %s" % (results, e.strerror or e))
        return 2
    dropped = mean_rotation_losses(output)
    if dropped:
        losses.append("CalculiX generated no equation for the mean rotation at %s (its warning): a moment or held "
                      "turn there is not carried" % dropped)
        with open(log_path, "a") as log:
            log.write("lost: %s\n" % losses[-1])
    if ROAD_BACK.get("unknown_forces"):
        notes.append("%d held translations of nodes of expanded beams whose rotations are held with no knot (beams of "
                     "one direction alone there) give no constraint force (CalculiX's equations of the held rotations "
                     "take a part of it)" % ROAD_BACK["unknown_forces"])
    if missing:
        notes.append("%d held rotations of shells or beams CalculiX expands give no constraint moment (CalculiX has no "
                     "reaction moment there)" % missing)
    if lost:
        notes.append("%d shells (element %d first) whose integration points gave no plate stresses" %
                     (len(lost), min(lost)))
    with open(log_path, "a") as log:
        for note in notes:
            log.write("results: %s\n" % note)
    for t in translations:
        print("ccx_solve: translated %s" % t)
    for note in notes:
        print("ccx_solve: %s" % note)
    for loss in losses:
        print("ccx_solve: lost: %s" % loss)
    print("ccx_solve: CalculiX solved %s: %d output sets (%s), results in %s%s"
          % (deck, len(sets), ", ".join(s.title for s in sets), results,
             "; %d loss%s of the deck named above (status 4)" % (len(losses), "" if len(losses) == 1 else "es")
             if losses else ""))
    return 4 if losses else 0


if __name__ == "__main__":
    sys.exit(main())
