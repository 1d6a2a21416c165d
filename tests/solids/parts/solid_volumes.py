"""Volumes of the solids of a model from their facet records, as `dbtool dump MODEL --solids` lists
them: each solid's faces are those on its layer; the signed tetrahedra of every triangle with the
origin are summed. Prints one line per solid: title, layer and volume."""
import sys
from collections import defaultdict


def main():
    solids, face_layer, vertices, facets = [], {}, {}, []
    for line in open(sys.argv[1]):
        words = line.split()
        if not words:
            continue
        if words[0] == "solid":
            title = line.split('title "', 1)[1].rsplit('"', 1)[0]
            solids.append((int(words[1]), int(words[5]), title))
        elif words[0] == "face":
            face_layer[int(words[1])] = int(words[3])
        elif words[0] == "vertex":
            vertices[(int(words[1]), int(words[2]))] = tuple(float(w) for w in words[3:6])
        elif words[0] == "facet":
            face, ids = int(words[1]), [int(w) for w in words[3:6]]
            if ids[2] != 0 and ids[0] != 0:   # a triangle (record 1 and polylines carry none)
                facets.append((face, ids))
    volume = defaultdict(float)
    for face, ids in facets:
        a, b, c = (vertices[(face, i)] for i in ids)
        volume[face_layer[face]] += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                                     + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0
    for sid, layer, title in solids:
        print("%s|%d|%.9f" % (title, layer, abs(volume[layer])))


if __name__ == "__main__":
    main()
