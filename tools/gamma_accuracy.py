#!/usr/bin/env python3
"""The factorial key's accuracy against mpmath at 60 digits, in units in the last place (ulp).

Usage: tools/gamma_accuracy.py <gamma_accuracy executable> [count] [seed]

Draws `count` random arguments (default 20000) in each range: non-whole numbers in 0..170 and in
-170..0, a tenth as many near the ends of the double range (170..170.6243 and -172.62..-170, where
the results are denormals) and near 0, and every whole number 0..170; the executable (bench/gamma_accuracy)
computes x!; the reference is mpmath's gamma(x + 1). Prints, per range, the worst and the median
error in ulp of the double result, and the argument of the worst. Not part of the test run: it needs
python3-mpmath.
"""
import random
import subprocess
import sys

import mpmath

mpmath.mp.dps = 60


def ulp_of(value):
    """The spacing of doubles at the magnitude of value (an mpf), denormals included."""
    m = abs(value)
    if m == 0:
        return mpmath.mpf(2) ** -1074
    exponent = int(mpmath.floor(mpmath.log(m, 2)))
    return mpmath.mpf(2) ** max(exponent - 52, -1074)


def measure(binary, arguments):
    text = "".join(f"{float.hex(a)}\n" for a in arguments)
    out = subprocess.run([binary], input=text, capture_output=True, text=True, check=True).stdout
    errors = []
    for line in out.splitlines():
        arg_hex, result = line.split()
        x = float.fromhex(arg_hex)
        reference = mpmath.gamma(mpmath.mpf(x) + 1)
        if result == "Overflow":
            if abs(reference) > mpmath.mpf(sys.float_info.max):
                continue
            errors.append((mpmath.inf, x))
            continue
        got = mpmath.mpf(float.fromhex(result))
        errors.append((abs(got - reference) / ulp_of(reference), x))
    return errors


def main():
    binary = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 2027)
    ranges = {
        "0..170 non-whole": [rng.uniform(0, 170) for _ in range(count)],
        "-170..0 non-whole": [rng.uniform(-170, 0) for _ in range(count)],
        "near 170.62": [rng.uniform(170, 170.6243) for _ in range(count // 10)],
        "-172.6..-170": [rng.uniform(-172.62, -170) for _ in range(count // 10)],
        "within 1E-5 of 0": [rng.uniform(-1e-5, 1e-5) for _ in range(count // 10)],
        "0..170 whole": [float(n) for n in range(171)],
    }
    print(f"{'range':<20} {'arguments':>9} {'worst ulp':>10} {'median ulp':>10}  worst at")
    for name, arguments in ranges.items():
        errors = sorted(measure(binary, arguments))
        worst, at = errors[-1]
        median = errors[len(errors) // 2][0]
        print(f"{name:<20} {len(errors):>9} {float(worst):>10.3f} {float(median):>10.3f}  {at!r}")


if __name__ == "__main__":
    main()
