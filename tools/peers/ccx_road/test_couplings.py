"""Couplings: a kinematic coupling's equations hold its nodes to the reference node's rigid motion."""
import unittest

from ccx_road.couplings import couplings
from ccx_road.deck import Model, Untranslatable, split_cards

DECK = ["*NODE, NSET=ALL", "1, 0, 0, 0", "2, 0, 10, 0", "7, 5, 5, 0", "*ELEMENT, TYPE=T3D2, ELSET=B", "1, 1, 2",
        "*KINEMATIC COUPLING, REF NODE=7", "1, 1, 2", "2, 1, 3", "*BOUNDARY", "7, 6, 6", "*STEP", "*STATIC",
        "*CLOAD", "7, 6, 100.", "*END STEP"]


def equations(cards):
    out, data = [], [l for c in cards if c.keyword == "*EQUATION" for l in c.data]
    k = 0
    while k < len(data):
        count, terms = int(data[k]), []
        k += 1
        while len(terms) < count:
            f = [v.strip() for v in data[k].split(",") if v.strip()]
            terms += [(int(f[i]), int(f[i + 1]), float(f[i + 2])) for i in range(0, len(f), 3)]
            k += 1
        out.append(terms)
    return out


class CouplingTest(unittest.TestCase):
    def test_the_equations_hold_a_rigid_motion_and_the_turn_goes_to_a_node_of_its_own(self):
        _, cards = split_cards(DECK)
        model, log = Model(cards), []
        out = couplings(cards, model, log)
        eqs = equations(out)
        self.assertEqual(len(eqs), 5)  # node 1 along X and Y, node 2 along X, Y and Z
        turn_node = max(model.nodes)
        # A rigid motion: translation t, turn w (about the reference node).
        t, w = (0.1, -0.2, 0.3), (0.01, 0.02, -0.03)
        ref = model.nodes[7]

        def motion(n, d):
            if n == turn_node:
                return w[d - 1]
            r = [a - b for a, b in zip(model.nodes[n], ref)]
            turn = (w[1] * r[2] - w[2] * r[1], w[2] * r[0] - w[0] * r[2], w[0] * r[1] - w[1] * r[0])
            return t[d - 1] + turn[d - 1]

        for terms in eqs:
            self.assertAlmostEqual(sum(c * motion(n, d) for n, d, c in terms), 0.0, places=12)
        # The reference node's turn about Z held and loaded on the turn's node.
        lines = [l for c in out if c.keyword in ("*BOUNDARY", "*CLOAD") for l in c.data]
        self.assertIn("%d, 3, 3" % turn_node, lines)
        self.assertIn("%d, 3, 100." % turn_node, lines)

    def test_a_coupled_turn_of_a_node_of_beams_stops_the_road(self):
        lines = [l.replace("T3D2", "B31") for l in DECK]
        lines[lines.index("*KINEMATIC COUPLING, REF NODE=7") + 1] = "1, 1, 6"
        _, cards = split_cards(lines)
        with self.assertRaises(Untranslatable):
            couplings(cards, Model(cards), [])

    def test_a_coupling_of_every_freedom_of_shell_nodes_goes_as_stiff_beams(self):
        lines = [l.replace("T3D2", "S3") for l in DECK]
        lines[lines.index("1, 0, 0, 0") + 1:lines.index("1, 0, 0, 0") + 1] = ["3, 10, 0, 0"]
        lines[lines.index("1, 1, 2")] = "1, 1, 2, 3"
        at = lines.index("*KINEMATIC COUPLING, REF NODE=7")
        lines[at + 1:at + 3] = ["1, 1, 6", "2,"]
        _, cards = split_cards(lines)
        model, log = Model(cards), []
        out = couplings(cards, model, log)
        self.assertFalse(equations(out))
        beams = [(c.params["ELSET"], l) for c in out if c.keyword == "*ELEMENT" and c.params.get("TYPE") == "B31"
                 for l in c.data]
        self.assertEqual([l.split(", ")[1:] for _, l in beams], [["7", "1"], ["7", "2"]])
        for name, _ in beams:
            section = next(c for c in out if c.keyword == "*BEAM SECTION" and c.params["ELSET"] == name)
            n = [float(v) for v in section.data[1].split(",")]
            b = next(model.elements[e][1] for e in model.elsets[name])
            arm = [q - p for p, q in zip(model.nodes[b[0]], model.nodes[b[1]])]
            self.assertAlmostEqual(sum(a * v for a, v in zip(arm, n)), 0.0, places=12)  # across the beam
        # The moment on the reference node's turn stays there: the beams carry it.
        self.assertIn("7, 6, 100.", [l for c in out if c.keyword == "*CLOAD" for l in c.data])
        self.assertIn("stiff beams", log[0])
        # A coupling of some of the freedoms of a shell node is still refused.
        lines[at + 2] = "2, 1, 3"
        _, cards = split_cards(lines)
        with self.assertRaises(Untranslatable):
            couplings(cards, Model(cards), [])


if __name__ == "__main__":
    unittest.main()
