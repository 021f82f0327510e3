#!/usr/bin/env python3
"""Writes ButterworthReference.h: reference designs of digital Butterworth
filters for the filter tests, as coefficients and as zeros, poles, gain and
the poles' residues.

The design here is the textbook zero-pole-gain route: the analogue
prototype's poles on the unit circle, the frequency transformation of the
poles (low-pass, high-pass, band-pass, band-stop), the bilinear transform of
poles and zeros with prewarped corners, then, for the coefficients, the
polynomials expanded from their roots.  The band-stop is designed over the
edges the library derives from the given ones: the same bandwidth, centred
geometrically on the arithmetic mean of the given edges.

Everything is computed in 50-digit decimal arithmetic (the decimal module;
the standard library only), so the roots of designs whose poles crowd z = 1
or z = -1 keep their distance from it: each root is written as the nearer of
1 and -1 plus an offset of full precision.

Usage: python3 butterworth_reference.py > ButterworthReference.h
"""
import decimal
from decimal import Decimal as D

decimal.getcontext().prec = 50


def pi():
    """Pi by the series of the decimal module's documentation."""
    decimal.getcontext().prec += 2
    three = D(3)
    lasts, t, s, n, na, d, da = 0, three, 3, 1, 0, 0, 24
    while s != lasts:
        lasts = s
        n, na = n + na, na + 8
        d, da = d + da, da + 32
        t = (t * n) / d
        s += t
    decimal.getcontext().prec -= 2
    return +s


PI = pi()


def cos_sin(x):
    """Cosine and sine by their Taylor series (|x| <= pi here)."""
    decimal.getcontext().prec += 2
    c, s = D(1), x
    term_c, term_s, i = D(1), x, 1
    while True:
        term_c *= -x * x / ((2 * i - 1) * (2 * i))
        term_s *= -x * x / ((2 * i) * (2 * i + 1))
        if abs(term_c) + abs(term_s) < D(10) ** -60:
            break
        c += term_c
        s += term_s
        i += 1
    decimal.getcontext().prec -= 2
    return +c, +s


def tan(x):
    c, s = cos_sin(x)
    return s / c


class C:
    """A complex number of two decimals."""

    def __init__(self, re, im=D(0)):
        self.re, self.im = D(re), D(im)

    def __add__(self, o):
        o = lift(o)
        return C(self.re + o.re, self.im + o.im)

    __radd__ = __add__

    def __sub__(self, o):
        o = lift(o)
        return C(self.re - o.re, self.im - o.im)

    def __rsub__(self, o):
        return lift(o) - self

    def __neg__(self):
        return C(-self.re, -self.im)

    def __mul__(self, o):
        o = lift(o)
        return C(self.re * o.re - self.im * o.im, self.re * o.im + self.im * o.re)

    __rmul__ = __mul__

    def __truediv__(self, o):
        o = lift(o)
        n = o.re * o.re + o.im * o.im
        return C((self.re * o.re + self.im * o.im) / n, (self.im * o.re - self.re * o.im) / n)

    def __rtruediv__(self, o):
        return lift(o) / self

    def conj(self):
        return C(self.re, -self.im)

    def abs(self):
        return (self.re * self.re + self.im * self.im).sqrt()

    def sqrt(self):
        """The principal square root."""
        r = self.abs()
        if self.re >= 0:
            re = ((r + self.re) / 2).sqrt()
            return C(re, self.im / (2 * re)) if re != 0 else C(0)
        im = ((r - self.re) / 2).sqrt()
        if self.im < 0:
            im = -im
        return C(self.im / (2 * im), im)


def lift(x):
    return x if isinstance(x, C) else C(x)


def prototype_poles(n):
    """The left half-plane's poles on the unit circle; an odd order's real one is -1."""
    poles = []
    for k in range(n):
        if 2 * k + 1 == n:
            poles.append(C(-1))
        else:
            c, s = cos_sin(PI * (2 * k + n + 1) / (2 * n))
            poles.append(C(c, s))
    return poles


def analogue(kind, n, edges):
    """Zeros, poles and gain of the analogue filter at prewarped corners."""
    p = prototype_poles(n)
    if kind in ("LowPass", "HighPass"):
        wc = edges[0]
        if kind == "LowPass":
            return [], [wc * q for q in p], wc ** n
        return [C(0)] * n, [wc / q for q in p], D(1)
    w1, w2 = edges
    w02, bw = w1 * w2, w2 - w1
    poles = []
    for q in p:
        h = q * (bw / 2) if kind == "BandPass" else (bw / 2) / q
        r = (h * h - w02).sqrt()
        poles += [h + r, h - r]
    if kind == "BandPass":
        return [C(0)] * n, poles, bw ** n
    w0 = w02.sqrt()
    zeros = [C(0, w0)] * n + [C(0, -w0)] * n
    gain = C(1)
    for z in zeros:
        gain *= -z
    for q in poles:
        gain /= -q
    return zeros, poles, gain.re


def bilinear(zeros, poles, gain):
    """s = 2 (1 - 1/z) / (1 + 1/z); the missing zeros go to z = -1."""
    zd = [(2 + z) / (2 - z) for z in zeros] + [C(-1)] * (len(poles) - len(zeros))
    pd = [(2 + q) / (2 - q) for q in poles]
    g = C(gain)
    for z in zeros:
        g *= 2 - z
    for q in poles:
        g /= 2 - q
    return zd, pd, g.re


def expand(roots):
    """Coefficients of prod(1 - r z^-1), in powers of z^-1."""
    c = [C(1)]
    for r in roots:
        c = [a - r * b for a, b in zip(c + [C(0)], [C(0)] + c)]
    return [x.re for x in c]


def digital(kind, n, rate, f1, f2):
    """Zeros, poles and gain of the digital filter; the frequencies are the
    exact values of the doubles given."""
    f1, f2 = D(f1) / D(rate), D(f2) / D(rate)
    if kind == "BandStop":
        centre, width = (f1 + f2) / 2, f2 - f1
        half = (width * width / 4 + centre * centre).sqrt()
        f1, f2 = half - width / 2, half + width / 2
    edges = [2 * tan(PI * f1)] if kind in ("LowPass", "HighPass") else [2 * tan(PI * f1), 2 * tan(PI * f2)]
    return bilinear(*analogue(kind, n, edges))


def design(kind, n, rate, f1, f2):
    zd, pd, g = digital(kind, n, rate, f1, f2)
    return [g * x for x in expand(zd)], expand(pd)


def residues(zeros, poles, gain):
    """r in H(z) = d + sum of r / (z - p), one per pole (a pole may be 0)."""
    out = []
    for i, p in enumerate(poles):
        r = C(gain)
        for z in zeros:
            r *= p - z
        for j, q in enumerate(poles):
            if j != i:
                r /= p - q
        out.append(r)
    return out


def one_of_each_pair(roots):
    """The indexes of the roots above the real axis and of the real ones: the
    rest are their conjugates."""
    upper = [i for i, r in enumerate(roots) if r.im > 0]
    real = [i for i, r in enumerate(roots) if r.im == 0]
    lower = [roots[i] for i, r in enumerate(roots) if r.im < 0]
    assert len(lower) == len(upper)
    for i in upper:
        assert min((roots[i].conj() - x).abs() for x in lower) < D(10) ** -40
    return upper + real


CASES = [
    ("LowPass", 100.0, 10.0, 0.0),
    ("LowPass", 1000.0, 37.0, 0.0),
    ("HighPass", 100.0, 10.0, 0.0),
    ("HighPass", 1000.0, 37.0, 0.0),
    ("BandPass", 100.0, 10.0, 20.0),
    ("BandPass", 1000.0, 50.0, 120.0),
    ("BandStop", 100.0, 10.0, 20.0),
    ("BandStop", 1000.0, 50.0, 120.0),
]

CORNER_KINDS = ("LowPass", "HighPass")
BAND_KINDS = ("BandPass", "BandStop")

# Designs at the sampling rate 1 whose long runs the tests compare with their
# transfer function in full: every order at corner ratios from 1e-4 to 0.45
# (bands of an octave, a wide one from 1e-4 and one up to 0.45), and a few
# designs of order 2 close to where the library of direct-form sections
# refused designs.
RATIOS = [1e-4, 1e-3, 0.01, 0.1, 0.3, 0.45]
BANDS = [(1e-4, 0.3), (1e-3, 2e-3), (0.01, 0.02), (0.1, 0.2), (0.2, 0.45)]
OLD_LIMITS = [
    ("LowPass", 2, 8e-6, 0.0),
    ("HighPass", 2, 0.49999, 0.0),
    ("BandPass", 2, 1e-5, 0.4999),
]

# Designs at the limits the library accepts now, whose slowest poles take
# millions of samples: corners from 1e-7 of the rate to 0.49999, bands from
# 1e-6, of an octave, of 1 % and a wide one (for the band-pass up to 0.49999;
# the band-stop's centred band of (1e-6, 0.3) reaches up to 0.36).
LIMIT_RATIOS = [1e-7, 3e-7, 1e-6, 3e-6, 1e-5, 0.49999]
LIMIT_BANDS = [(1e-6, 2e-6), (3e-6, 6e-6), (1e-6, 1.01e-6)]
WIDE_LIMIT_BANDS = {"BandPass": [(1e-6, 0.49999)], "BandStop": [(1e-6, 0.3)]}


def grid(ratios, bands, wide={}):
    for kind in CORNER_KINDS + BAND_KINDS:
        corners = [(r, 0.0) for r in ratios] if kind in CORNER_KINDS else bands + wide.get(kind, [])
        for n in range(1, 9):
            for f1, f2 in corners:
                yield kind, n, f1, f2


def roots_text(roots, indexes):
    def anchored(r):
        anchor = 1 if r.re >= 0 else -1
        o = r - anchor
        return "{%d, {%.17g, %.17g}}" % (anchor, o.re, o.im)
    return "{" + ", ".join(anchored(roots[i]) for i in indexes) + "}"


def complex_text(values):
    return "{" + ", ".join("{%.17g, %.17g}" % (v.re, v.im) for v in values) + "}"


def print_roots(name, designs):
    print("inline const ReferenceRoots %s[] = {" % name)
    for kind, n, f1, f2 in designs:
        zd, pd, g = digital(kind, n, 1.0, f1, f2)
        poles = one_of_each_pair(pd)
        r = residues(zd, pd, g)
        print("    {ButterworthKind::%s, %d, %r, %r, %.17g,\n     %s,\n     %s,\n     %s}," %
              (kind, n, f1, f2, g, roots_text(zd, one_of_each_pair(zd)), roots_text(pd, poles),
               complex_text([r[i] for i in poles])))
    print("};\n")


def main():
    print("// Generated by butterworth_reference.py; do not edit.")
    print("#pragma once\n")
    print("#include <complex>")
    print("#include <vector>\n")
    print('#include "ops/filters/ButterworthKinds.h"\n')
    print("namespace Tarvano::Testing {\n")
    print("using Operation::ButterworthKind;\n")
    print("// A design and its coefficients; the second edge is 0 for one corner.")
    print("struct ReferenceDesign {")
    print("  ButterworthKind kind;")
    print("  unsigned order;")
    print("  double rate, frequency1, frequency2;")
    print("  std::vector<double> b, a;")
    print("};\n")
    print("inline const ReferenceDesign kReferenceDesigns[] = {")
    for kind, rate, f1, f2 in CASES:
        for n in range(1, 9):
            b, a = design(kind, n, rate, f1, f2)
            row = lambda v: "{" + ", ".join("%.17g" % x for x in v) + "}"
            print("    {ButterworthKind::%s, %d, %r, %r, %r,\n     %s,\n     %s}," %
                  (kind, n, rate, f1, f2, row(b), row(a)))
    print("};\n")
    print("// A root of a transfer function: anchor + offset, the anchor 1 or -1.")
    print("struct ReferenceRoot {")
    print("  double anchor;")
    print("  std::complex<double> offset;")
    print("};\n")
    print("// A design as zeros, poles and gain at the sampling rate 1:")
    print("// H(z) = gain * prod(1 - zero / z) / prod(1 - pole / z), and the residue of")
    print("// each pole: H(z) = d + sum of residue / (z - pole).  A root above the")
    print("// real axis stands for its conjugate as well, whose residue is the")
    print("// conjugate one.")
    print("struct ReferenceRoots {")
    print("  ButterworthKind kind;")
    print("  unsigned order;")
    print("  double frequency1, frequency2;")
    print("  double gain;")
    print("  std::vector<ReferenceRoot> zeros, poles;")
    print("  std::vector<std::complex<double>> residues;")
    print("};\n")
    print_roots("kReferenceRoots", list(grid(RATIOS, BANDS)) + OLD_LIMITS)
    print_roots("kLimitRoots", grid(LIMIT_RATIOS, LIMIT_BANDS, WIDE_LIMIT_BANDS))
    print("}  // namespace Tarvano::Testing")


if __name__ == "__main__":
    main()
