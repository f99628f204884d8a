# SPDX-License-Identifier: GPL-2.0-or-later
"""sin, cos, tan, exp, log and pow on numpy arrays of float64, made of +, -, *,
/ and exact steps (rint, frexp, ldexp) alone.

numpy and the C library pick their transcendental routines by processor (wide
vector units, fused multiply-add), and those round the last bit differently, so
a sample synthesised with them can come out one step apart on two machines.
Each elementary operation on float64 rounds the same everywhere, so these make
the same bits on every processor. Their constants are worked out here once with
exact fractions; the results are within a unit in the last place of the true
value, close enough to the C library's that a sound built either way rarely
moves by a step.

Arguments of sin, cos and tan are reduced exactly enough up to about 1.6e6
(some 250000 turns); larger ones are refused with ValueError."""

from fractions import Fraction

import numpy as np


def _pi_fraction(bits):
    # Machin's formula with integers: pi = 16 atan(1/5) - 4 atan(1/239).
    one = 1 << (bits + 16)

    def atan_inv(n):
        total, term, k, sign = 0, one // n, 1, 1
        while term:
            total += sign * (term // k)
            term //= n * n
            k += 2
            sign = -sign
        return total
    return Fraction(16 * atan_inv(5) - 4 * atan_inv(239), one)


def _ln2_fraction(bits):
    # ln 2 = 2 atanh(1/3) = sum of 2 / ((2i + 1) 3^(2i + 1)).
    total, i = Fraction(0), 0
    while True:
        term = Fraction(2, (2 * i + 1) * 3 ** (2 * i + 1))
        if term < Fraction(1, 1 << bits):
            return total + term
        total += term
        i += 1


def _leading_bits(value, bits):
    """value cut to its leading bits (a Fraction), so multiples of it stay exact."""
    exponent = 0
    v = abs(value)
    while v >= 2:
        v /= 2
        exponent += 1
    while v < 1:
        v *= 2
        exponent -= 1
    scaled = int(v * (1 << (bits - 1)))
    return Fraction(scaled, 1 << (bits - 1)) * Fraction(2) ** exponent * (1 if value > 0 else -1)


def _factorial(n):
    out = 1
    for i in range(2, n + 1):
        out *= i
    return out


_PI = _pi_fraction(200)
_HALF_PI = _PI / 2
# pi/2 in three parts: the first two have 33 bits, so k times them is exact for |k| < 2^20.
_P1 = _leading_bits(_HALF_PI, 33)
_P2 = _leading_bits(_HALF_PI - _P1, 33)
PIO2_1, PIO2_2, PIO2_3 = float(_P1), float(_P2), float(_HALF_PI - _P1 - _P2)
TWO_OVER_PI = float(1 / _HALF_PI)
LARGEST_TURN = float(2 ** 20) * PIO2_1

_LN2 = _ln2_fraction(200)
_L1 = _leading_bits(_LN2, 32)
LN2_HI, LN2_LO = float(_L1), float(_LN2 - _L1)
INV_LN2 = float(1 / _LN2)

# Taylor coefficients, each the nearest double to its exact fraction.
SIN_C = [float(Fraction((-1) ** i, _factorial(2 * i + 1))) for i in range(1, 11)]   # x^3 .. x^21
COS_C = [float(Fraction((-1) ** i, _factorial(2 * i))) for i in range(2, 12)]       # x^4 .. x^22
EXP_C = [float(Fraction(1, _factorial(i))) for i in range(2, 17)]                   # r^2 .. r^16
LOG_C = [float(Fraction(2, 2 * i + 1)) for i in range(1, 13)]                       # s^2 .. s^24 of 2 atanh(s)/s
SQRT_HALF = 0.7071067811865476  # below sqrt(1/2) a mantissa is doubled; any close value works


def _horner(coefficients, z):
    out = np.full(np.shape(z), coefficients[-1])
    for c in reversed(coefficients[:-1]):
        out = c + z * out
    return out


def _two_sum(a, b):
    s = a + b
    bb = s - a
    return s, (a - (s - bb)) + (b - bb)


def _reduce(x):
    """Quadrant k and the remainder x - k pi/2 as a head and a tail."""
    if not np.all(np.isfinite(x)) or np.any(np.abs(x) > LARGEST_TURN):
        raise ValueError("puremath: angle out of the reduced range (|x| <= %g)" % LARGEST_TURN)
    k = np.rint(x * TWO_OVER_PI)
    w = x - k * PIO2_1            # exact: k * PIO2_1 has at most 53 bits and lies near x
    head, tail = _two_sum(w, -(k * PIO2_2))
    tail = tail - k * PIO2_3
    r = head + tail
    return k.astype(np.int64) & 3, r, tail - (r - head)


def _sin_kernel(x, y):
    # sin(x + y) for |x| <= pi/4 and a tiny tail y.
    z = x * x
    v = z * x
    r = _horner(SIN_C[1:], z)
    return x - ((z * (0.5 * y - v * r) - y) - v * SIN_C[0])


def _cos_kernel(x, y):
    z = x * x
    r = z * _horner(COS_C, z)
    hz = 0.5 * z
    w = 1.0 - hz
    return w + (((1.0 - w) - hz) + (z * r - x * y))


def _sin_cos(x):
    x = np.asarray(x, dtype=np.float64)
    quadrant, r, tail = _reduce(x)
    s = _sin_kernel(r, tail)
    c = _cos_kernel(r, tail)
    sin_x = np.where(quadrant == 0, s, np.where(quadrant == 1, c, np.where(quadrant == 2, -s, -c)))
    cos_x = np.where(quadrant == 0, c, np.where(quadrant == 1, -s, np.where(quadrant == 2, -c, s)))
    return sin_x, cos_x


def sin(x):
    return _sin_cos(x)[0]


def cos(x):
    return _sin_cos(x)[1]


def tan(x):
    s, c = _sin_cos(x)
    return s / c


def exp(x):
    x = np.asarray(x, dtype=np.float64)
    # Beyond these the result is 0 or too large; clipping keeps ldexp's exponent in range.
    low = x < -746.0
    high = x > 709.8
    xc = np.clip(x, -746.0, 709.8)
    k = np.rint(xc * INV_LN2)
    hi = xc - k * LN2_HI          # exact: k * LN2_HI has at most 53 bits and lies near x
    klo = k * LN2_LO
    r = hi - klo
    r_tail = (hi - r) - klo
    # exp(r) = 1 + r + r^2 (1/2 + r/6 + ...), the small part summed before it meets the 1.
    small = r_tail * (1.0 + r) + r * r * _horner(EXP_C, r)
    head, err = _two_sum(1.0, r)
    out = np.ldexp(head + (err + small), k.astype(np.int32))
    out = np.where(low, 0.0, out)
    out = np.where(high, np.inf, out)
    return np.where(np.isnan(x), np.nan, out)


def log(x):
    """Natural logarithm of positive values; refuses zero, negatives and non-finite values."""
    x = np.asarray(x, dtype=np.float64)
    if not np.all(np.isfinite(x)) or np.any(x <= 0.0):
        raise ValueError("puremath: log of a value that is not positive and finite")
    m, e = np.frexp(x)
    small = m < SQRT_HALF
    m = np.where(small, m * 2.0, m)
    e = (e - small.astype(e.dtype)).astype(np.float64)
    f = m - 1.0                  # exact for m in [1/2, 2]
    hfsq = 0.5 * f * f
    s = f / (2.0 + f)
    z = s * s
    r = z * _horner(LOG_C, z)
    return e * LN2_HI + (f - (hfsq - (s * (hfsq + r) + e * LN2_LO)))


def pow(x, y):
    """x ** y for x >= 0; 0 ** y is 0 for y > 0 and 1 for y == 0."""
    x = np.asarray(x, dtype=np.float64)
    y = np.asarray(y, dtype=np.float64)
    if np.any(x < 0.0) or np.any(np.isnan(x)):
        raise ValueError("puremath: pow of a negative value")
    zero = x == 0.0
    if np.any(zero & (y < 0.0)):
        raise ValueError("puremath: pow of zero to a negative power")
    safe = np.where(zero, 1.0, x)
    out = exp(y * log(safe))
    return np.where(zero, np.where(y == 0.0, 1.0, 0.0), out)
