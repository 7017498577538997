#!/usr/bin/env python3
"""The flight estimates against scipy, computed independently from the same
flight: Welch's cross and auto spectra (scipy.signal.csd, welch, coherence)
and the loop's true step response (scipy.signal.step of its transfer
function, shifted by its dead time). Prints "N passed, M failed"."""

import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal

FS = 1000.0
NATURAL_HZ, DAMPING, DELAY_S = 9.0, 0.45, 0.005  # as flight_analysis_dump flies


def main(dump):
    failed = []
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([dump, folder], check=True)
        flight = np.loadtxt(f"{folder}/flight.csv", delimiter=",")
        response = np.loadtxt(f"{folder}/response.csv", delimiter=",")
        step = np.loadtxt(f"{folder}/step.csv", delimiter=",")
    x, y = flight[:, 0], flight[:, 1]

    common = dict(fs=FS, window="hann", nperseg=2048, noverlap=1024, detrend="constant")
    f, pxy = signal.csd(x, y, **common)
    _, pxx = signal.welch(x, **common)
    _, coherence = signal.coherence(x, y, **common)
    h = pxy / pxx
    gain = 20 * np.log10(np.abs(h))
    phase = np.degrees(np.unwrap(np.angle(h)))

    ours = response
    band = (f > 0) & (f <= 40)

    def check(name, ok, detail):
        print(f"{'ok  ' if ok else 'FAIL'} {name}: {detail}")
        if not ok:
            failed.append(name)

    check("bins", len(f) == len(ours) and np.allclose(f, ours[:, 0]), f"{len(f)} bins")
    # The same estimator in single-precision transforms: equal to a few
    # parts in a million of the input power, a thousandth of a dB.
    rel = np.max(np.abs(ours[band, 1] - pxx[band]) / pxx[band])
    check("input power", rel < 1e-4, f"largest relative difference {rel:.2e}")
    dg = np.max(np.abs(ours[band, 2] - gain[band]))
    check("gain", dg < 0.01, f"largest difference {dg:.4f} dB up to 40 Hz")
    dp = np.max(np.abs(ours[band, 3] - phase[band]))
    check("phase", dp < 0.1, f"largest difference {dp:.4f} degrees up to 40 Hz")
    dc = np.max(np.abs(ours[band, 4] - coherence[band]))
    check("coherence", dc < 1e-3, f"largest difference {dc:.2e} up to 40 Hz")

    w = 2 * np.pi * NATURAL_HZ
    t = step[:, 0]
    _, undelayed = signal.step(signal.lti([w * w], [1, 2 * DAMPING * w, w * w]), T=t)
    truth = np.interp(t - DELAY_S, t, undelayed, left=0.0)
    rms = float(np.sqrt(np.mean((step[:, 1] - truth) ** 2)))
    check("step response", rms < 0.03, f"RMS {rms:.4f} of the final value from scipy's step")

    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
