import sys, numpy as np
c = np.array([float.fromhex(v) for v in sys.argv[1:]], dtype=np.float32).reshape(6, 3)
t = np.zeros((1003, 3), dtype=np.uint8)
for i in range(1001):
    s = 4 if i <= 200 else max(0, 4 - (i - 1) // 200)
    top = 200 * (5 - s)
    f = np.float32(top - i) / np.float32(200)
    t[i] = (c[s] + (c[s + 1] - c[s]) * f) * np.float32(255)
t[1002] = 255
x = np.zeros((32, 3), dtype=np.float32)
for first, last, k, span in [(25,31,0,7),(19,24,1,6),(13,18,2,6),(7,12,3,6),(0,6,4,7)]:
    for i in range(first, last + 1):
        x[i] = c[k] + (c[k + 1] - c[k]) * (np.float32(last - i) / np.float32(span))
print(' '.join(str(v) for v in t.flatten()))
print(' '.join(v.hex() for v in x.flatten().astype(float)))
