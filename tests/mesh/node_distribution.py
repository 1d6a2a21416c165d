# Node fractions of one mesh interval, written straight from the rules for count, bias and the
# symmetric and geometric flags; prints one line of fractions per "n b symmetric geometric" row.
import sys
import numpy as np


def one_sided(n, b, geometric):
    i = np.arange(n + 1, dtype=float)
    if b == 1.0:
        return i / n
    if geometric and n >= 3:
        r = b ** (1.0 / (n - 1))
        return (1 - r ** i) / (1 - r ** n)
    return i * ((b - 1) * (i - 1) / (n - 1) + 2) / ((b + 1) * n) if n > 1 else i / n


def fractions(n, b, symmetric, geometric):
    if b == 1.0 or not symmetric:
        t = one_sided(n, b, geometric)
    elif n < 3:
        t = np.array([0.0, 0.5, 1.0][: n + 1]) if n == 2 else np.array([0.0, 1.0])
    else:
        m = (n + 1) // 2
        c = m + 1
        t = np.zeros(n + 1)
        d = 0.0
        if n % 2 == 1:
            q = 1.0 / (b + 1) / m
            d = q / (1 - q)
        first = one_sided(m, 1.0 / b, geometric and m >= 3)
        second = one_sided(m, b, geometric and m >= 3)
        for i in range(n + 1):
            if i < c:
                lo, hi, g = 0.0, 0.5 + d / 2, first[i]
            else:
                lo, hi = 0.5 - d / 2, 1.0
                k = i - c + 1 if n % 2 == 0 else i - c + 2
                g = second[min(k, m)]
            t[i] = lo + (hi - lo) * g
    t[0], t[-1] = 0.0, 1.0
    return t


for line in sys.stdin:
    if not line.strip():
        continue
    n, b, s, g = line.split()
    print(" ".join("%.17g" % v for v in fractions(int(n), float(b), s == "1", g == "1")))
