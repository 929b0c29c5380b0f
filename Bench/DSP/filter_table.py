#!/usr/bin/env python3
"""Runs the DSP benchmarks once and prints the analyser filter's and the transform's cost tables.

Usage: filter_table.py <path to dsp_bench> [repetitions] [--processes=K] [extra benchmark flags...]

One run, with the benchmarks interleaved at random so that load from other processes falls on every
side alike, measures: the filter per second of stereo 48 kHz audio at every Precision and three block
sizes, FFTW's and our bare transforms of the same frames, and the real transform on each kernel beside
FFTW at every size from 512 to 16384. Figures are medians of the repetitions, in CPU time. With
--processes=K the run is made K times, in K processes, and every row takes its fastest median: on a
shared machine a single process's figures can be a third off, on either side of a ratio.
"""
import json
import subprocess
import sys

PRECISIONS = range(1, 11)
BLOCKS = (64, 480, 4096)
SIZES = (512, 1024, 2048, 4096, 8192, 16384)
KERNELS = {0: "portable (SSE2)", 1: "AVX2+FMA", 2: "AVX-512"}


def run(bench, repetitions, extra):
    pattern = "OrvaneMultiSecond|BareFFTSecond|FftwFFTSecond|RealFFT/|FftwRealToComplex|FftwHalfComplex"
    output = subprocess.run(
        [bench, f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true",
         "--benchmark_format=json"] + extra,
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry
    return medians


def milliseconds(entry):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
    return entry["cpu_time"] * scale


def filter_table(medians):
    print("| Precision | N | block | filter ms per s | x real time | FFTW ms per s | filter / FFTW | our FFT ms per s "
          "| filter / our FFT |")
    print("|---|---|---|---|---|---|---|---|---|")
    for precision in PRECISIONS:
        fftw = milliseconds(medians[f"BM_FftwFFTSecond/{precision}"])
        ours = milliseconds(medians[f"BM_BareFFTSecond/{precision}"])
        for block in BLOCKS:
            filt = medians[f"BM_OrvaneMultiSecond/{precision}/{block}"]
            cost = milliseconds(filt)
            print(f"| {precision} | {1 << (precision + 4)} | {block} | {cost:.3f} | {filt['x_realtime']:.0f} | "
                  f"{fftw:.3f} | {cost / fftw:.2f} | {ours:.3f} | {cost / ours:.2f} |")


def fft_table(medians):
    print("| N | kernel | RealFFT us | FFTW r2c us | FFTW r2hc in place us | RealFFT / best FFTW |")
    print("|---|---|---|---|---|---|")
    for size in SIZES:
        r2c = milliseconds(medians[f"BM_FftwRealToComplex/{size}"]) * 1e3
        r2hc = milliseconds(medians[f"BM_FftwHalfComplexInPlace/{size}"]) * 1e3
        for kernel, name in KERNELS.items():
            entry = medians.get(f"BM_RealFFT/{kernel}/{size}")
            if entry is None:
                continue
            ours = milliseconds(entry) * 1e3
            print(f"| {size} | {name} | {ours:.2f} | {r2c:.2f} | {r2hc:.2f} | {ours / min(r2c, r2hc):.2f} |")


def fastest(runs):
    best = {}
    for medians in runs:
        for name, entry in medians.items():
            if name not in best or milliseconds(entry) < milliseconds(best[name]):
                best[name] = entry
    return best


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    extra = [arg for arg in sys.argv[3:] if not arg.startswith("--processes=")]
    processes = [int(arg.split("=", 1)[1]) for arg in sys.argv[3:] if arg.startswith("--processes=")]
    processes = processes[-1] if processes else 1
    medians = fastest(run(sys.argv[1], repetitions, extra) for _ in range(processes))
    if processes > 1:
        print(f"fastest of {processes} processes' medians of {repetitions} repetitions, CPU time")
    else:
        print(f"medians of {repetitions} repetitions, CPU time")
    print()
    filter_table(medians)
    print()
    fft_table(medians)


if __name__ == "__main__":
    main()
