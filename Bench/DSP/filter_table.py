#!/usr/bin/env python3
"""Runs the DSP benchmarks once and prints the analyser filter's cost table from the medians.

Usage: filter_table.py <path to dsp_bench> [repetitions]

One run measures, side by side, the filter per second of stereo 48 kHz audio at Precision 5 and 10,
the bare transforms of the same frames, and the real transform beside FFTW at the two frame sizes.
"""
import json
import subprocess
import sys

PRECISIONS = {5: 512, 10: 16384}


def run(bench, repetitions):
    pattern = "OrvaneMultiSecond|BareFFTSecond|(RealFFT|Fftw[A-Za-z]*)/(512|16384)$"
    output = subprocess.run(
        [bench, f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry
    return medians


def milliseconds(entry):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
    return entry["cpu_time"] * scale


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    medians = run(sys.argv[1], repetitions)
    print(f"medians of {repetitions} repetitions, CPU time")
    print("| Precision | N | filter ms per s of audio | x real time | bare FFT ms per s | filter / bare FFT |")
    print("|---|---|---|---|---|---|")
    for precision, size in PRECISIONS.items():
        filt = medians[f"BM_OrvaneMultiSecond/{precision}"]
        bare = medians[f"BM_BareFFTSecond/{precision}"]
        ratio = milliseconds(filt) / milliseconds(bare)
        print(f"| {precision} | {size} | {milliseconds(filt):.3f} | {filt['x_realtime']:.0f} | "
              f"{milliseconds(bare):.3f} | {ratio:.2f} |")
    print()
    print("| N | RealFFT us | FFTW r2c us | FFTW r2hc in place us | RealFFT / best FFTW |")
    print("|---|---|---|---|---|")
    for size in PRECISIONS.values():
        ours = milliseconds(medians[f"BM_RealFFT/{size}"]) * 1e3
        r2c = milliseconds(medians[f"BM_FftwRealToComplex/{size}"]) * 1e3
        r2hc = milliseconds(medians[f"BM_FftwHalfComplexInPlace/{size}"]) * 1e3
        print(f"| {size} | {ours:.2f} | {r2c:.2f} | {r2hc:.2f} | {ours / min(r2c, r2hc):.2f} |")


if __name__ == "__main__":
    main()
