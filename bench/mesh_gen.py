#!/usr/bin/env python3
"""Writes the mesh benchmark inputs: a binary STL of a finely subdivided sphere and a binary
little-endian PLY torus, both with a small random radial jitter from a fixed seed.

usage: mesh_gen.py OUT_DIR [STL_FACETS] [PLY_VERTICES]
"""
import math
import random
import struct
import sys


def sphere_stl(path, facets, seed):
    # Latitude-longitude sphere: stacks x slices cells, two triangles each (the pole rows hold
    # degenerate triangles, as such exports do).
    slices = int(round(math.sqrt(facets)))
    while facets % (2 * slices):
        slices += 1
    stacks = facets // (2 * slices)
    rng = random.Random(seed)
    ring = []
    for i in range(stacks + 1):
        theta = math.pi * i / stacks
        row = []
        for j in range(slices):
            phi = 2 * math.pi * j / slices
            # the poles are one point each, as in a welded model
            r = 1.0 if i in (0, stacks) else 1.0 + rng.uniform(-1e-3, 1e-3)
            row.append((r * math.sin(theta) * math.cos(phi), r * math.sin(theta) * math.sin(phi), r * math.cos(theta)))
        ring.append(row)
    facet = struct.Struct('<12fH')
    out = bytearray(b'sphere for the mesh benchmark'.ljust(80, b' '))
    out += struct.pack('<I', facets)
    chunks = [bytes(out)]
    for i in range(stacks):
        a_row, b_row = ring[i], ring[i + 1]
        buf = bytearray()
        for j in range(slices):
            k = (j + 1) % slices
            a, b, c, d = a_row[j], a_row[k], b_row[j], b_row[k]
            buf += facet.pack(0, 0, 0, *a, *c, *b, 0)
            buf += facet.pack(0, 0, 0, *b, *c, *d, 0)
        chunks.append(bytes(buf))
    with open(path, 'wb') as f:
        for ch in chunks:
            f.write(ch)


def torus_ply(path, vertices, seed):
    # n x n grid wrapped both ways: n*n vertices and 2*n*n triangles.
    n = int(round(math.sqrt(vertices)))
    rng = random.Random(seed)
    vert = struct.Struct('<3f')
    vbuf = bytearray()
    for i in range(n):
        u = 2 * math.pi * i / n
        for j in range(n):
            v = 2 * math.pi * j / n
            r = 0.3 + rng.uniform(-1e-3, 1e-3)
            vbuf += vert.pack((1 + r * math.cos(v)) * math.cos(u), (1 + r * math.cos(v)) * math.sin(u), r * math.sin(v))
    face = struct.Struct('<B3i')
    fbuf = bytearray()
    for i in range(n):
        i2 = (i + 1) % n
        for j in range(n):
            j2 = (j + 1) % n
            a, b, c, d = i * n + j, i * n + j2, i2 * n + j, i2 * n + j2
            fbuf += face.pack(3, a, c, b)
            fbuf += face.pack(3, b, c, d)
    header = ('ply\nformat binary_little_endian 1.0\ncomment torus for the mesh benchmark\n'
              'element vertex %d\nproperty float x\nproperty float y\nproperty float z\n'
              'element face %d\nproperty list uchar int vertex_indices\nend_header\n' % (n * n, 2 * n * n))
    with open(path, 'wb') as f:
        f.write(header.encode())
        f.write(vbuf)
        f.write(fbuf)


if __name__ == '__main__':
    out = sys.argv[1]
    facets = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    vertices = int(sys.argv[3]) if len(sys.argv) > 3 else 1000000
    sphere_stl(out + '/sphere.stl', facets, 20261213)
    torus_ply(out + '/torus.ply', vertices, 20261213)
