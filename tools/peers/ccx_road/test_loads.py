"""Loads: nodal forces at plate corners spread along the sides as the linear plate takes them."""
import math
import unittest

from ccx_road.deck import ROAD_BACK, Model, dot, fields, node_sets, split_cards, transform_axes
from ccx_road.loads import global_holds, shared_directions, uniform_line_loads
from ccx_road.reactions import loads_by_node
from ccx_road.road import enforced_points, in_plane, in_plane_point_loads, plates_bend, translate


def strip(loads, kind="S4"):
    """A strip 100 x 10 of two cells (nodes 1 to 3 along y = 0, 4 to 6 along y = 10) with LOADS."""
    elements = ["1, 1, 2, 5, 4", "2, 2, 3, 6, 5"] if kind == "S4" else ["1, 1, 2, 5", "2, 1, 5, 4", "3, 2, 3, 6",
                                                                        "4, 2, 6, 5"]
    return ["*NODE, NSET=ALL", "1, 0, 0, 0", "2, 50, 0, 0", "3, 100, 0, 0", "4, 0, 10, 0", "5, 50, 10, 0",
            "6, 100, 10, 0", "*ELEMENT, TYPE=%s, ELSET=P" % kind] + elements + [
        "*SHELL SECTION, ELSET=P, MATERIAL=M", "1.", "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3", "*BOUNDARY",
        "1, 1, 3", "4, 1, 1", "ALL, 3, 3", "*STEP", "*STATIC", "*CLOAD"] + loads + ["*END STEP"]


def cload(lines):
    _, cards = split_cards(lines)
    card = next(c for c in cards if c.keyword == "*CLOAD")
    out = {}
    for line in card.data:
        n, d, v = (x.strip() for x in line.split(","))
        out[(int(n), int(d))] = float(v)
    return out


class SpreadTest(unittest.TestCase):
    def test_the_end_forces_of_a_pulled_strip_go_as_a_uniform_line_load(self):
        # One cell across: the strip goes as parts, two across, its end side in two halves.
        log = []
        got = cload(translate(strip(["3, 1, 500.", "6, 1, 500."]), log))
        self.assertAlmostEqual(sum(got.values()), 1000)
        self.assertEqual(len(got), 5)  # the side's corners, its middle and its quarters
        self.assertAlmostEqual(got[(3, 1)], 1000 / 12)
        self.assertAlmostEqual(got[(6, 1)], 1000 / 12)
        self.assertTrue(any("spread along the sides" in line for line in log), log)
        self.assertTrue(any("one element across" in line for line in log), log)

    def test_triangles_take_the_same_line_load_on_their_parts(self):
        got = cload(translate(strip(["3, 1, 500.", "6, 1, 500."], "S3"), []))
        self.assertAlmostEqual(sum(got.values()), 1000)
        self.assertEqual(len(got), 5)  # the side's corners, its middle and its quarters
        self.assertAlmostEqual(got[(3, 1)], 1000 / 12)

    def test_a_lone_corner_force_stays_at_its_node_and_is_named(self):
        log = []
        got = cload(translate(strip(["3, 1, 500."]), log))
        self.assertEqual(got, {(3, 1): 500.0})
        self.assertTrue(any("point loads" in line and "(3)" in line for line in log), log)

    def test_one_force_besides_a_uniform_stress_alone_stays_a_point_load(self):
        # The strip's sides under shear and tension at once, and a force across it at node 2 amid its
        # lower side: every node takes the stress's line loads as without it, node 2 the force
        # besides them too, and only node 2 is a point load (once every border force was one).
        sx, sy, txy = 60.0, -30.0, 25.0
        f = {}
        for a, b, length, (nx, ny) in ((1, 2, 50, (0, -1)), (2, 3, 50, (0, -1)), (4, 5, 50, (0, 1)),
                                       (5, 6, 50, (0, 1)), (3, 6, 10, (1, 0)), (1, 4, 10, (-1, 0))):
            t = (sx * nx + txy * ny, txy * nx + sy * ny)
            for n in (a, b):
                for d in (0, 1):
                    f[(n, d + 1)] = f.get((n, d + 1), 0.0) + t[d] * length / 2
        uniform = cload(translate(strip(["%d, %d, %.12g" % (n, d, v) for (n, d), v in sorted(f.items())]), []))
        f[(2, 2)] += 40.0
        got = cload(translate(strip(["%d, %d, %.12g" % (n, d, v) for (n, d), v in sorted(f.items())]), []))
        self.assertEqual(ROAD_BACK["point_loads"], {2})
        self.assertAlmostEqual(ROAD_BACK["point_forces"][(2, 2)], 40.0)
        for key, v in uniform.items():
            self.assertAlmostEqual(got.get(key, 0.0), v + 40.0 * (key == (2, 2)), msg=key)

    def test_forces_of_a_uniform_stress_spread_as_each_side_carries_them(self):
        # Shear and tension at once (sx 60, sy -30, txy 25, thickness 1) on the strip's four sides:
        # the corners carry the forces of two sides, which differ.
        sx, sy, txy = 60.0, -30.0, 25.0
        f = {}
        for a, b, length, (nx, ny) in ((1, 2, 50, (0, -1)), (2, 3, 50, (0, -1)), (4, 5, 50, (0, 1)),
                                       (5, 6, 50, (0, 1)), (3, 6, 10, (1, 0)), (1, 4, 10, (-1, 0))):
            t = (sx * nx + txy * ny, txy * nx + sy * ny)
            for n in (a, b):
                for d in (0, 1):
                    f[(n, d + 1)] = f.get((n, d + 1), 0.0) + t[d] * length / 2
        log = []
        got = cload(translate(strip(["%d, %d, %.12g" % (n, d, v) for (n, d), v in sorted(f.items())]), log))
        self.assertFalse(any("point loads" in line for line in log), log)
        # The end x = 100 (in two parts of 5) carries sx 60 as 1/6, 2/3, 1/6 of each part, its corner
        # 3 the shear of the side 2-3 below (-25, its last part of 25) as well.
        self.assertAlmostEqual(got[(3, 1)], 60 * 5 / 6 - 25 * 25 / 6, places=6)
        self.assertAlmostEqual(sum(v for (n, d), v in got.items() if d == 1), sum(v for (n, d), v in f.items() if d == 1))
        self.assertAlmostEqual(sum(v for (n, d), v in got.items() if d == 2), sum(v for (n, d), v in f.items() if d == 2))

    def test_a_lone_skewed_cell_splits_its_corner_forces_as_a_uniform_stress(self):
        # Round a lone cell of no parallelogram the corner forces leave one combination of its four
        # sides' loads free: the split is that of the uniform stress whose forces they are. Forces
        # along one pair of opposite sides alone are of no uniform stress there: no split is told.
        model = Model(split_cards(["*NODE", "1, 0, 0, 0", "2, 20, 0, 0", "3, 26, 9, 0", "4, 3, 11, 0"])[1])
        runs = [[1, 2], [2, 3], [3, 4], [4, 1]]
        for sx, sy, txy in ((0.0, 0.0, 1.0), (1.0, 0.0, 0.0), (1.0, 0.5, 0.3)):
            with self.subTest(stress=(sx, sy, txy)):
                forces, exact = {}, []
                for a, b in runs:
                    (xa, ya, _), (xb, yb, _) = model.nodes[a], model.nodes[b]
                    length = math.hypot(xb - xa, yb - ya)
                    along = (sx * (yb - ya) - txy * (xb - xa)) / length
                    exact.append(along)
                    for n in (a, b):
                        forces[n] = forces.get(n, 0.0) + along * length / 2
                for got, want in zip(uniform_line_loads(model, runs, forces), exact):
                    self.assertAlmostEqual(got, want, places=9)
        self.assertIsNone(uniform_line_loads(model, runs, {1: 30.0, 2: 20.0, 3: 20.0, 4: 30.0}))

    def test_a_run_along_a_curve_takes_the_line_loads_of_a_uniform_stress_side_by_side(self):
        # The lone cell's border as one run (a hole in chords turns as little between its sides):
        # no one line load along it gives a uniform stress's forces, its sides' own loads do.
        model = Model(split_cards(["*NODE", "1, 0, 0, 0", "2, 20, 0, 0", "3, 26, 9, 0", "4, 3, 11, 0",
                                   "*ELEMENT, TYPE=S4", "1, 1, 2, 3, 4"])[1])
        ring = [1, 2, 3, 4, 1]
        sx, txy = 60.0, 25.0
        forces, exact = {}, []
        for a, b in zip(ring, ring[1:]):
            (xa, ya, _), (xb, yb, _) = model.nodes[a], model.nodes[b]
            length = math.hypot(xb - xa, yb - ya)
            along = (sx * (yb - ya) - txy * (xb - xa)) / length
            exact.append(along)
            for n in (a, b):
                forces[n] = forces.get(n, 0.0) + along * length / 2
        got = uniform_line_loads(model, [ring], forces)
        for side, want in zip(got[0], exact):
            self.assertAlmostEqual(side, want, places=9)
        self.assertIsNone(uniform_line_loads(model, [ring], {1: 30.0, 2: 20.0, 3: 20.0, 4: 30.0}))

    def test_forces_written_to_the_decks_digits_are_still_a_uniform_line_load(self):
        # A deck holds forces to ten digits and coordinates to eight: forces of a line load rounded
        # so (a few parts in ten million off) are still that line load, not point loads.
        log = []
        got = cload(translate(strip(["3, 1, 500.00006", "6, 1, 499.99994"]), log))
        self.assertFalse(any("point loads" in line for line in log), log)
        self.assertAlmostEqual(sum(got.values()), 1000, places=3)

    def test_end_forces_given_in_a_tilted_system_are_the_same_line_load(self):
        # The end corners' forces of a pulled strip in the axes of a system turned 30 degrees about
        # z and tilted 20 about x, to the deck's ten digits: the part across the plate they give is
        # rounding. They spread as the global ones do; the end nodes, held along the system's z
        # alone, leave it with that hold as an equation of their global freedoms (and so do the
        # nodes amid the end side), and their loads go in global components.
        c, s, ct, st = math.cos(math.radians(30)), math.sin(math.radians(30)), math.cos(math.radians(20)), \
            math.sin(math.radians(20))
        x, y = (c, s, 0.0), (-s * ct, c * ct, st)
        z = (x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0])
        local = ["%d, %d, %.10g" % (n, k + 1, 500.0 * axis[0]) for n in (3, 6) for k, axis in enumerate((x, y, z))]
        deck = strip(local)
        at = deck.index("*ELEMENT, TYPE=S4, ELSET=P")
        deck[at:at] = ["*NSET, NSET=END", "3, 6", "*TRANSFORM, NSET=END, TYPE=R", "%.10g, %.10g, %.10g, %.10g, %.10g, %.10g"
                       % (x + y)]
        log = []
        got = cload(translate(deck, log))
        self.assertFalse(any("point loads" in line for line in log), log)
        self.assertEqual(len({n for n, _ in got}), 5)
        cards = split_cards(translate(deck, []))[1]
        self.assertEqual(set(transform_axes(cards, Model(cards), node_sets(cards))), set())
        equation = next(c for c in cards if c.keyword == "*EQUATION")
        rows = [[float(v) for v in fields(line)] for line in equation.data if "," in line]
        # The end nodes, and the nodes the road adds along the end side, held as its ends.
        self.assertEqual(sorted(int(r[0]) for r in rows)[:2], [3, 6])
        self.assertTrue(all(int(r[0]) > 6 for r in sorted(rows)[2:]), rows)
        for r in rows:  # along the system's z
            terms = {int(r[k + 1]): r[k + 2] for k in range(0, len(r), 3)}
            size = math.sqrt(sum(v * v for v in terms.values()))
            for d, v in terms.items():
                self.assertAlmostEqual(abs(v) / size, abs(z[d - 1]), places=9)
        for j in range(3):
            self.assertAlmostEqual(got.get((3, j + 1), 0.0), (1000 / 12, 0.0, 0.0)[j], places=5)

    def test_forces_at_the_corners_alone_of_a_side_of_several_cells_are_named_point_loads(self):
        # The strip turned: its end x = 100 of one cell, its long side y = 0 of two: forces at the
        # ends of the long side alone (nodes 1 and 3), none amid it, are no uniform line load.
        log = []
        got = cload(translate(strip(["1, 2, -500.", "3, 2, -500."]), log))
        self.assertEqual(got, {(1, 2): -500.0, (3, 2): -500.0})
        self.assertTrue(any("point loads" in line for line in log), log)


class PressureTest(unittest.TestCase):
    def test_the_nodal_forces_of_a_pressure_go_as_the_refined_shells_take_it(self):
        # A square of 2 x 2 cells of 10, its edge x = 0 clamped, under the consistent nodal forces of
        # a pressure of 0.5 (25 inside, 12.5 along the free edges, 6.25 at the free corners): the
        # eight-node form takes the pressure at its corners and its nodes amid the sides (a quarter
        # more at the middles than the corners, which pull back); a force more at one node is
        # no pressure and stays at its nodes.
        nodes = ["%d, %d, %d, 0" % (3 * j + i + 1, 10 * i, 10 * j) for j in range(3) for i in range(3)]
        cells = ["%d, %d, %d, %d, %d" % (2 * j + i + 1, 3 * j + i + 1, 3 * j + i + 2, 3 * j + i + 5, 3 * j + i + 4)
                 for j in range(2) for i in range(2)]
        share = {n: 50.0 / (1 + ((n - 1) % 3 in (0, 2))) / (1 + ((n - 1) // 3 in (0, 2))) for n in range(1, 10)}
        for extra, pressed in ((0.0, True), (5.0, False)):
            with self.subTest(extra=extra):
                loads = ["%d, 3, %r" % (n, -share[n] - (extra if n == 5 else 0.0)) for n in range(1, 10)
                         if n not in (1, 4, 7)]
                deck = (["*NODE, NSET=ALL"] + nodes + ["*ELEMENT, TYPE=S4, ELSET=P"] + cells +
                        ["*SHELL SECTION, ELSET=P, MATERIAL=M", "1.", "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3",
                         "*BOUNDARY", "1, 1, 6", "4, 1, 6", "7, 1, 6", "*STEP", "*STATIC", "*CLOAD"] + loads +
                        ["*END STEP"])
                log = []
                got = cload(translate(deck, log))
                said = [line for line in log if "uniform pressure of" in line]
                self.assertEqual(bool(said), pressed, log)
                # What is written and what goes to the supports sum to the deck's loads.
                given = sum(ROAD_BACK["shares"].get(0, {}).values())
                self.assertAlmostEqual(sum(got.values()) + given, -sum(share[n] for n in share if n not in (1, 4, 7)) - extra)
                if pressed:
                    self.assertIn("uniform pressure of -0.5 ", said[0])
                    self.assertAlmostEqual(got[(5, 3)], 4 * -0.5 * 100 * -1 / 12)  # four cells' corners
                    self.assertEqual({d for _, d in got}, {3})
                    # Every free corner and middle of the refined form (the middles of the clamped
                    # edge hold as its ends).
                    self.assertEqual(len(got), 9 + 12 - 3 - 2)


def pressed_square(loads, flipped=(), system=None):
    """The square of PressureTest, its cells FLIPPED numbered the other way round, its nodes in the
    rectangular *TRANSFORM SYSTEM (none: global), under the *CLOAD LOADS."""
    nodes = ["%d, %d, %d, 0" % (3 * j + i + 1, 10 * i, 10 * j) for j in range(3) for i in range(3)]
    cells = []
    for j in range(2):
        for i in range(2):
            c = [3 * j + i + 1, 3 * j + i + 2, 3 * j + i + 5, 3 * j + i + 4]
            e = 2 * j + i + 1
            cells.append(", ".join(map(str, [e] + (c[::-1] if e in flipped else c))))
    turn = ["*TRANSFORM, NSET=ALL, TYPE=R", system] if system else []
    return (["*NODE, NSET=ALL"] + nodes + ["*ELEMENT, TYPE=S4, ELSET=P"] + cells + turn +
            ["*SHELL SECTION, ELSET=P, MATERIAL=M", "1.", "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3",
             "*BOUNDARY", "1, 1, 6", "4, 1, 6", "7, 1, 6"] + (["3, 2, 2"] if system else []) +
            ["*STEP", "*STATIC", "*CLOAD"] + loads + ["*END STEP"])


class PressureFormTest(unittest.TestCase):
    def test_a_pressure_is_taken_whatever_the_shells_numbering_and_the_nodes_axes(self):
        # The pressure of PressureTest on shells numbered either way round, and at nodes whose
        # forces are given in a system turned about Y (its X = (0.6, 0, 0.8), Z = (-0.8, 0, 0.6)):
        # the same loads of the refined form, in each node's axes. The nodes leave the system
        # (CalculiX expands a shell node of one otherwise), node 3, held along its Y alone (a
        # global axis), held along global Y.
        share = {n: 50.0 / (1 + ((n - 1) % 3 in (0, 2))) / (1 + ((n - 1) // 3 in (0, 2))) for n in range(1, 10)}
        free = [n for n in range(1, 10) if n not in (1, 4, 7)]
        axes = ((0.6, 0.0, 0.8), (0.0, 1.0, 0.0), (-0.8, 0.0, 0.6))
        def by_place(lines, system):
            # The written loads in global components at each node's place (the deck's nodes in
            # the system's axes, the road's own global), the road numbering its nodes as it meets them.
            cards = split_cards(lines)[1]
            model = Model(cards)
            places, own = model.nodes, transform_axes(cards, model, node_sets(cards))
            if system:
                self.assertEqual(set(own), set())
            out = {}
            for (n, d), v in cload(lines).items():
                for k in range(3):
                    part = v * own[n][d - 1][k] if n in own else v * (d - 1 == k)
                    if part:
                        key = (tuple(round(x, 6) for x in places[n]), k + 1)
                        out[key] = out.get(key, 0.0) + part
            return {key: v for key, v in out.items() if abs(v) > 1e-9}

        want = by_place(translate(pressed_square(["%d, 3, %r" % (n, -share[n]) for n in free]), []), None)
        for name, flipped, system in (("two cells the other way round", (2, 3), None),
                                      ("the first cell the other way round", (1,), None),
                                      ("in a turned system", (), "0.6, 0., 0.8, 0., 1., 0.")):
            with self.subTest(name):
                loads = ["%d, %d, %r" % (n, k + 1, -share[n] * axes[k][2]) for n in free for k in range(3)
                         if axes[k][2]] if system else ["%d, 3, %r" % (n, -share[n]) for n in free]
                log = []
                got = by_place(translate(pressed_square(loads, flipped, system), log), system)
                self.assertTrue(any("uniform pressure of" in line for line in log), log)
                self.assertEqual(set(got), set(want))
                for key, v in want.items():
                    self.assertAlmostEqual(got[key], v, places=9)


    def test_nodes_a_constraint_ties_keep_their_system(self):
        # The nodes of an *MPC or an equation stay in the system their freedoms are written in;
        # the rest leave it (node 3, held along its Y alone, held along global Y), and so does
        # clamped node 4 of an equation (all its freedoms held at zero in any system: CalculiX
        # does not hold it in a local one).
        for tie, kept in ((["*MPC", "BEAM, 5, 6"], {5, 6}), (["*EQUATION", "2", "5, 3, 1., 4, 3, -1."], {5})):
            with self.subTest(tie=tie[0]):
                deck = pressed_square(["5, 3, -1."], (), "0.6, 0., 0.8, 0., 1., 0.")
                at = deck.index("*BOUNDARY")
                deck[at:at] = tie
                cards = split_cards(translate(deck, []))[1]
                self.assertEqual(set(transform_axes(cards, Model(cards), node_sets(cards))), kept)

    def test_a_pull_along_the_border_with_a_pressure_goes_as_each_alone(self):
        # The pressure with a uniform pull along X on the free end X = 20 (nodes 3, 6, 9): the
        # pressure as it goes alone, the pull spread along the end as a line load.
        share = {n: 50.0 / (1 + ((n - 1) % 3 in (0, 2))) / (1 + ((n - 1) // 3 in (0, 2))) for n in range(1, 10)}
        free = [n for n in range(1, 10) if n not in (1, 4, 7)]
        pressure = ["%d, 3, %r" % (n, -share[n]) for n in free]
        pull = ["3, 1, 50.", "6, 1, 100.", "9, 1, 50."]
        alone = [cload(translate(pressed_square(loads), [])) for loads in (pressure, pull)]
        log = []
        both = cload(translate(pressed_square(pressure + pull), log))
        self.assertTrue(any("uniform pressure of" in line for line in log), log)
        self.assertTrue(any("as the uniform line loads" in line for line in log), log)
        self.assertFalse(any("no uniform line load" in line for line in log), log)
        for key in set(both) | set(alone[0]) | set(alone[1]):
            self.assertAlmostEqual(both.get(key, 0.0), alone[0].get(key, 0.0) + alone[1].get(key, 0.0), places=9)


class GlobalHoldsTest(unittest.TestCase):
    def test_holds_of_a_local_system_in_global_components(self):
        # Holds of some freedoms of a system turned 30 degrees about X (its Y, Z in the YZ plane)
        # or about Z: those along a global axis as that axis's freedom, the rest as equations
        # each of a freedom of its own; a turn held along no global axis cannot be so written.
        c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
        about_x = ((1.0, 0.0, 0.0), (0.0, c, s), (0.0, -s, c))
        about_z = ((c, s, 0.0), (-s, c, 0.0), (0.0, 0.0, 1.0))
        for name, axes, dofs, held, rows in (
                ("along and across the plane", about_x, {1, 3}, {1}, [[(3, 1.0), (2, -s / c)]]),
                ("all three and the turns", about_x, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, []),
                ("along the turned X and the turns", about_z, {1, 3, 4, 5, 6}, {3, 4, 5, 6}, [[(1, 1.0), (2, s / c)]]),
                ("a turn about the turned Y", about_x, {5}, None, None)):
            with self.subTest(name):
                got = global_holds(axes, dofs)
                if held is None:
                    self.assertIsNone(got)
                    continue
                self.assertEqual(got[0], held)
                self.assertEqual(len(got[1]), len(rows))
                for row, want in zip(got[1], rows):
                    self.assertEqual([d for d, _ in row], [d for d, _ in want])
                    for (_, v), (_, w) in zip(row, want):
                        self.assertAlmostEqual(v, w, places=12)

    def test_two_systems_hold_the_directions_both_hold(self):
        # A node amid a side whose ends are in different systems holds what both ends hold in
        # global directions: the normal alone where the in-plane holds differ, the whole plane
        # where both hold it, nothing where one holds nothing.
        c, s = math.cos(math.radians(40)), math.sin(math.radians(40))
        x, z, turned = (1.0, 0.0, 0.0), (0.0, 0.0, 1.0), (c, s, 0.0)
        for name, a, b, want in (("one in-plane direction each", [x, z], [turned, z], [z]),
                                 ("the plane each", [x, (0.0, 1.0, 0.0)], [turned, (-s, c, 0.0)], [x, (0.0, 1.0, 0.0)]),
                                 ("a line in the other's plane", [x, z], [(c, 0.0, s)], [(c, 0.0, s)]),
                                 ("one holds nothing", [x, z], [], []),
                                 # A cylindrical system's axes come from a node's seven digits.
                                 ("the plane each, one off by 1e-7", [x, z], [(1.0, 1e-7, 0.0), z], [x, z])):
            with self.subTest(name):
                got = shared_directions(a, b)
                self.assertEqual(len(got), len(want))
                inside = sum(dot(g, w) ** 2 for g in got for w in want)
                self.assertAlmostEqual(inside, len(want), places=9)

    def test_a_side_between_systems_holding_a_turn_along_no_global_axis(self):
        # The held end x = 0 of the strip (nodes 1, 4) in two systems sharing their X, each node
        # holding its X and the turn about it (node 5, of the first, held across the plate): the
        # node the road adds amid the side holds both where that X is global X; turned 30 degrees
        # about Z it holds both in a system of its own along that X (it once held the translation
        # alone and named the turn).
        c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
        for name, x, y, own in (("along global X", (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), False),
                                ("turned 30 degrees about Z", (c, s, 0.0), (-s, c, 0.0), True)):
            with self.subTest(name):
                deck = strip(["3, 1, 500.", "6, 1, 500."])
                at = deck.index("*BOUNDARY")
                deck[at:] = ["*NSET, NSET=A", "1, 5", "*NSET, NSET=B", "4,",
                             "*TRANSFORM, NSET=A, TYPE=R", "%.12g, %.12g, %.12g, %.12g, %.12g, %.12g" % (x + y),
                             "*TRANSFORM, NSET=B, TYPE=R", "%.12g, %.12g, %.12g, 0., 0., 1." % x,
                             "*BOUNDARY", "1, 1, 1", "1, 4, 4", "4, 1, 1", "4, 4, 4", "2, 3, 3", "3, 3, 3",
                             "5, 3, 3", "6, 3, 3", "2, 2, 2",
                             "*STEP", "*STATIC", "*CLOAD", "3, 1, 500.", "6, 1, 500.", "*END STEP"]
                out = translate(deck, [])
                self.assertEqual([loss for loss in ROAD_BACK["losses"] if "amid held sides" in loss], [])
                side = next(m for m, parents in ROAD_BACK["nodes"].items() if {p for p, _, _ in parents} == {1, 4})
                self.assertIn("%d, 1, 1" % side, out)
                self.assertIn("%d, 4, 4" % side, out)
                if own:
                    at = out.index("*NSET, NSET=CCX_SIDEAXES1")
                    self.assertEqual(out[at + 1:at + 3], ["%d" % side, "*TRANSFORM, NSET=CCX_SIDEAXES1, TYPE=R"])
                    axes = [float(v) for v in out[at + 3].split(",")]
                    self.assertAlmostEqual(abs(sum(a * b for a, b in zip(axes[:3], x))), 1.0, places=9)


class PlainFormTest(unittest.TestCase):
    def test_point_loads_in_the_plane_send_the_plates_as_written(self):
        # A lone corner force in the plane is a point load of the refined form; across the plane
        # (the strip is held along Z, so held there) it is none the plain form would mend.
        # Tipped 10 degrees across the plane, its part in the plane is still a point load, and so it
        # is within 5 degrees of the normal of these flat shells.
        for loads, points in ((["3, 1, 500."], [3]), (["3, 1, 500.", "6, 1, 500."], []), (["2, 3, 500."], []),
                              (["3, 1, 500.", "3, 3, 88."], [3]), (["3, 1, 30.", "3, 3, 500."], [3])):
            with self.subTest(loads=loads):
                deck = strip(loads)
                translate(deck, [])
                self.assertEqual(in_plane_point_loads(deck), points)
        # A pulled end whose corner lies in a local system (here turned a quarter about Z, its
        # force along the system's -Y) is spread as the global one.
        deck = strip(["3, 2, -500.", "6, 1, 500."])
        at = deck.index("*BOUNDARY")
        deck = deck[:at] + ["*NSET, NSET=T", "3,", "*TRANSFORM, NSET=T", "0., 1., 0., -1., 0., 0."] + deck[at:]
        translate(deck, [])
        self.assertEqual(in_plane_point_loads(deck), [])
        _, cards = split_cards(translate(strip(["3, 1, 500."], "S3"), [], plain=True))
        self.assertEqual([c.params.get("TYPE") for c in cards if c.keyword == "*ELEMENT"], ["S3"])
        self.assertEqual(cload(translate(strip(["3, 1, 500."], "S3"), [], plain=True)), {(3, 1): 500.0})


    def test_a_force_inside_the_plates_is_a_point_load_in_their_plane_alone(self):
        # A square of 2 x 2 cells, its middle node 5 inside: no line load along a border gives a
        # force there, in the plane it is a point load; across it, none the plain form would mend.
        nodes = ["%d, %d, %d, 0" % (3 * j + i + 1, 10 * i, 10 * j) for j in range(3) for i in range(3)]
        cells = ["%d, %d, %d, %d, %d" % (2 * j + i + 1, 3 * j + i + 1, 3 * j + i + 2, 3 * j + i + 5, 3 * j + i + 4)
                 for j in range(2) for i in range(2)]
        for load, points in (("5, 2, 100.", [5]), ("5, 3, 1.", [])):
            with self.subTest(load=load):
                deck = (["*NODE, NSET=ALL"] + nodes + ["*ELEMENT, TYPE=S4, ELSET=P"] + cells +
                        ["*SHELL SECTION, ELSET=P, MATERIAL=M", "1.", "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3",
                         "*BOUNDARY", "1, 1, 6", "4, 1, 6", "7, 1, 6", "*STEP", "*STATIC", "*CLOAD", load, "*END STEP"])
                translate(deck, [])
                self.assertEqual(in_plane_point_loads(deck), points)

    def test_a_line_loads_force_tipped_a_little_out_of_the_plane_leaves_no_point_load_in_it(self):
        # The strip's end pulled as a line load, its corner's force tipped 2.3 degrees across the
        # plane: only that part across stays at the node, which the refined form takes.
        deck = strip(["3, 1, 500.", "6, 1, 500.", "3, 3, 20."])
        deck[deck.index("ALL, 3, 3")] = "1, 3, 3"
        deck.insert(deck.index("1, 3, 3"), "4, 3, 3")
        translate(deck, [])
        self.assertEqual(in_plane_point_loads(deck), [])

    def test_a_force_across_a_tilted_plate_leaves_the_line_load_in_its_plane(self):
        # The strip tilted 30 degrees about X, its end sheared along the plane as a line load, a
        # force across the plane at one end corner: that part stays at its node, the rest is the
        # line load (every end force was once left a point load in the plane).
        c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
        shear = ["%d, 2, %.12g" % (n, 500 * c) for n in (3, 6)] + ["%d, 3, %.12g" % (n, 500 * s) for n in (3, 6)]
        deck = strip(["6, 2, %.12g" % (-20 * s), "6, 3, %.12g" % (20 * c)] + shear)
        for k in range(6):
            x, y = (0, 50, 100)[k % 3], 10 * (k // 3)
            deck[1 + k] = "%d, %d, %.12g, %.12g" % (k + 1, x, y * c, y * s)
        deck[deck.index("ALL, 3, 3")] = "2, 3, 3"
        out = translate(deck, [])
        self.assertEqual(in_plane_point_loads(deck), [])
        self.assertEqual(plates_bend(deck), "nodal forces across the plates' plane at 1 node (6)")
        loads = cload(out)
        for dof, want in ((2, 1000 * c - 20 * s), (3, 1000 * s + 20 * c)):
            self.assertAlmostEqual(sum(v for (n, d), v in loads.items() if d == dof), want, places=6)

    def test_plates_that_also_bend_keep_the_refined_form(self):
        # The corner's pull alone leaves the plates unbent; a transverse force anywhere, a moment at
        # a shell node or a pressure bends them (CalculiX's own coarse shells would be too stiff).
        for loads, extra, bends in ((["3, 1, 500."], [], None),
                                    (["3, 1, 500.", "5, 3, -10."], [], "nodal forces across the plates' plane at 1 node (5)"),
                                    # Tipped out of the plane by 3 degrees the pull bends them too;
                                    # by the noise of its digits not.
                                    (["3, 1, 500.", "3, 3, 26."], [], "nodal forces across the plates' plane at 1 node (3)"),
                                    (["3, 1, 500.", "3, 3, 2E-5"], [], None),
                                    (["3, 1, 500.", "5, 4, 10."], [], "moments at 1 node (5)"),
                                    (["3, 1, 500."], ["*DLOAD", "P, P, 1."], "distributed loads"),
                                    # An enforced lift across the plates or a turn about an axis in
                                    # their plane bends them; one in the plane not.
                                    (["3, 1, 500."], ["*BOUNDARY", "6, 3, 3, 0.5"],
                                     "translations across the plates' plane enforced at 1 node (6)"),
                                    (["3, 1, 500."], ["*BOUNDARY", "6, 2, 2, 0.5"], None),
                                    # Tipped out of the plane by 3 degrees, a motion in it bends it too.
                                    (["3, 1, 500."], ["*BOUNDARY", "6, 2, 2, 0.5", "6, 3, 3, 0.026"],
                                     "translations across the plates' plane enforced at 1 node (6)"),
                                    (["3, 1, 500."], ["*BOUNDARY", "6, 4, 4, 0.01"], "turns enforced at 1 node (6)"),
                                    # A later eigenvalue step's modes bend the plates.
                                    (["3, 1, 500."], ["*END STEP", "*STEP", "*FREQUENCY", "4"],
                                     "frequency steps, whose modes bend the plates"),
                                    (["3, 1, 500."], ["*END STEP", "*STEP", "*BUCKLE", "2", "*CLOAD", "3, 1, 1."],
                                     "buckling steps, whose modes bend the plates")):
            with self.subTest(loads=loads, extra=extra):
                deck = strip(loads)
                deck = deck[:-1] + extra + deck[-1:]
                translate(deck, [])
                self.assertEqual(in_plane_point_loads(deck), [3])
                self.assertEqual(plates_bend(deck), bends)
        # Held at one node alone, moved across the plane and turned there, the plates move rigidly.
        deck = strip(["3, 1, 500."])
        at = deck.index("*BOUNDARY")
        deck[at + 1:at + 4] = ["1, 1, 6"]
        self.assertIsNone(plates_bend(deck[:-1] + ["*BOUNDARY", "1, 3, 3, 0.5", "1, 5, 5, 0.01"] + deck[-1:]))

    def test_a_lone_node_moved_in_the_plane_is_a_point_load_of_the_refined_form(self):
        # The strip's far corner moved along it alone is a point in the plane; the whole far end
        # moved, or the corner moved across the plane, or the strip held at that node alone, not.
        # Its neighbour along the end held at another value leaves it a point; amid a run moved
        # linearly a node is none, the run's moved end is one.
        for extra, moved in ((["6, 1, 1, 0.5"], [6]), (["3, 1, 1, 0.5", "6, 1, 1, 0.5"], []),
                             (["6, 1, 1, 0.5", "6, 3, 3, 0.1"], [6]), (["6, 3, 3, 0.5"], []),
                             (["3, 1, 1", "6, 1, 1, 0.5"], [6]), (["3, 1, 1, 0.2", "6, 1, 1, 0.5"], [3, 6]),
                             (["2, 2, 2, 0.25", "3, 2, 2, 0.5"], [3])):
            with self.subTest(extra=extra):
                deck = strip(["3, 1, 500."])
                deck = deck[:-1] + ["*BOUNDARY"] + extra + deck[-1:]
                translate(deck, [])
                self.assertEqual(enforced_points(deck), moved)
        deck = strip([])
        at = deck.index("*BOUNDARY")
        deck[at + 1:at + 4] = ["6, 1, 6"]
        deck = deck[:-1] + ["*BOUNDARY", "6, 1, 1, 0.5"] + deck[-1:]
        translate(deck, [])
        self.assertEqual(enforced_points(deck), [])

    def test_a_node_the_road_adds_between_two_held_ends_moves_as_the_edge(self):
        # The strip's far end held across it, its corner 6 moved there by a card of the step: the
        # node the road adds amid the end goes at the mean of its ends, whichever card holds them;
        # amid the corner's other side, whose far end is free, it stays free.
        for kind in ("S4", "S3"):
            with self.subTest(kind=kind):
                deck = strip([], kind)
                at = deck.index("*BOUNDARY")
                deck[at + 1:at + 1] = ["3, 2, 2", "6, 2, 2"]
                deck = deck[:-1] + ["*BOUNDARY", "6, 2, 2, 0.5"] + deck[-1:]
                out = translate(deck, [])
                _, cards = split_cards(out)
                model = Model(cards)
                amid = {p: n for n, p in model.nodes.items()}
                held = {}
                for c in cards:
                    if c.keyword == "*BOUNDARY":
                        for line in c.data:
                            f = [x.strip() for x in line.split(",")]
                            if f[0].isdigit() and f[1] == "2":
                                held[int(f[0])] = float(f[3]) if len(f) > 3 and f[3] else 0.0
                self.assertAlmostEqual(held[amid[(100.0, 5.0, 0.0)]], 0.25)
                self.assertNotIn(amid[(75.0, 10.0, 0.0)], held)

    def test_a_load_normal_to_a_curved_panel_is_not_in_its_plane(self):
        # The shells round a border node of a panel of radius 100 tilt from its radius by half their
        # angle: a radial force there is across them, a force along the panel in their plane.
        for half in (0.19, 0.6):
            t = math.radians(half)
            normals = [(0.0, math.sin(t), math.cos(t))]
            self.assertFalse(in_plane((0.0, 0.0, -3.0), normals))
            self.assertTrue(in_plane((0.0, 3.0, 0.0), normals))
        self.assertIsNone(in_plane((float("nan"), 0.0, 0.0), normals))


class PlaneMomentTest(unittest.TestCase):
    def test_a_moment_in_a_tilted_plates_plane_goes_about_two_axes_in_calculixs_measure(self):
        # Two S4 in a plane of normal n along no global axis, a moment of 10 along the plates' first
        # side at free corner node 3: about the axis nearest n (Z) none, about the other two
        # (1 - n_e^2)(M_e - M_Z n_e / n_Z). Its turns held, or the plate in a global plane, the
        # moment stays as given.
        def axis(v):
            size = math.sqrt(sum(x * x for x in v))
            return [x / size for x in v]
        for tilted, held in ((True, False), (True, True), (False, False)):
            with self.subTest(tilted=tilted, held=held):
                e1 = axis([1.0, 0.3, 0.2]) if tilted else [1.0, 0.0, 0.0]
                e2 = axis([-0.3, 1.0, 0.4]) if tilted else [0.0, 1.0, 0.0]
                e2 = axis([b - sum(x * y for x, y in zip(e1, e2)) * a for a, b in zip(e1, e2)])
                n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
                at = lambda i, j: ", ".join("%.15g" % (10 * i * a + 10 * j * b) for a, b in zip(e1, e2))
                m = [10 * x for x in e1]
                deck = (["*NODE, NSET=ALL"] + ["%d, %s" % (3 * j + i + 1, at(i, j)) for j in range(2) for i in range(3)] +
                        ["*ELEMENT, TYPE=S4, ELSET=P", "1, 1, 2, 5, 4", "2, 2, 3, 6, 5",
                         "*SHELL SECTION, ELSET=P, MATERIAL=M", "1.", "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3",
                         "*BOUNDARY", "1, 1, 6", "4, 1, 6"] + (["3, 4, 6"] if held else []) +
                        ["*STEP", "*STATIC", "*CLOAD"] + ["3, %d, %.15g" % (4 + k, m[k]) for k in range(3)] +
                        ["*END STEP"])
                log = []
                got = {d: v for (node, d), v in cload(translate(deck, log)).items() if node == 3 and d >= 4}
                if tilted and not held:
                    want = {4 + k: (1 - n[k] ** 2) * (m[k] - m[2] * n[k] / n[2]) for k in range(2)}
                    self.assertTrue(any("nodal moments in the plates' plane at 1 node (3)" in l for l in log), log)
                    # The balance of the constraint forces takes the deck's moment back from that
                    # measure (judged against the measure, a plate held at one node came named lost).
                    ROAD_BACK["load_axes"] = {}
                    back = loads_by_node({(3, d): v for d, v in got.items()}, {})[3][3:]
                    for k in range(3):
                        self.assertAlmostEqual(back[k], m[k], places=9)
                else:
                    want = {4 + k: m[k] for k in range(3) if abs(m[k]) > 1e-9}
                self.assertEqual(set(got), set(want))
                for d, v in want.items():
                    self.assertAlmostEqual(got[d], v, places=9)


class InitialTemperatureTest(unittest.TestCase):
    def test_every_node_the_road_adds_starts_at_the_reference(self):
        # Triangles go as parts: their new nodes start where the deck's do.
        deck = strip([], "S3")
        at = deck.index("*BOUNDARY")
        deck = deck[:at] + ["*EXPANSION", "1.2E-5, 20."] + deck[at:]
        deck = deck[:-1] + ["*TEMPERATURE", "ALL, 120."] + deck[-1:]
        _, cards = split_cards(translate(deck, []))
        init = next(c for c in cards if c.keyword == "*INITIAL CONDITIONS")
        self.assertEqual([line.replace(" ", "") for line in init.data], ["ALL,20", "CCX_PARTS,20"])


class EdgePressureTest(unittest.TestCase):
    def test_an_edge_pressure_on_plane_elements_goes_as_it_is(self):
        # P2 on a plane element is the pressure on its second edge, which CalculiX takes; only on
        # beams is it a line load to be turned into nodal forces.
        deck = ["*NODE, NSET=ALL", "1, 0, 0", "2, 1, 0", "3, 1, 1", "4, 0, 1", "5, .5, 0", "6, 1, .5", "7, .5, 1",
                "8, 0, .5", "*ELEMENT, TYPE=CPS8R, ELSET=P", "1, 1, 2, 3, 4, 5, 6, 7, 8",
                "*SOLID SECTION, ELSET=P, MATERIAL=M", "1.", "*MATERIAL, NAME=M", "*ELASTIC", "200000, 0.3",
                "*BOUNDARY", "1, 1, 2", "4, 1, 1", "*STEP", "*STATIC", "*DLOAD", "1, P2, -100.", "*END STEP"]
        _, cards = split_cards(translate(deck, []))
        dload = [c for c in cards if c.keyword == "*DLOAD"]
        self.assertEqual(len(dload), 1)
        self.assertEqual([line.replace(" ", "") for line in dload[0].data], ["1,P2,-100."])
        self.assertFalse(any(c.keyword == "*CLOAD" for c in cards))


if __name__ == "__main__":
    unittest.main()
