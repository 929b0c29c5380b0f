#!/usr/bin/env python3
"""Runs the analyser filter's paired benchmark and prints its cost table.

Usage: filter_table.py <path to dsp_bench> [repetitions] [--processes=K] [extra benchmark flags...]

BM_FilterOverTransformsPaired runs, for every Precision and three block sizes, one second of stereo
48 kHz audio through the filter, FFTW's transforms of the same frames and ours, in turn in one loop:
each repetition's ratio pairs the filter with the transforms run in the same stretch of the same
process. The table gives, per row, the median of the paired ratios over every repetition of every
process (K processes, each laying out its memory anew and planning FFTW anew: FFTW_MEASURE picks
different plans for one size in different processes), and their range; the times are medians of the
repetitions. CPU time throughout. Taking each side's fastest figure from different processes
instead would divide the luck of one process by that of another.

The last line ("figure ...") sums the table up for Bench/run_table.py.
"""
import json
import statistics
import subprocess
import sys

PRECISIONS = range(1, 11)
BLOCKS = (64, 480, 4096)


def run(bench, repetitions, extra):
    """The counters of every repetition of one process, by run name."""
    output = subprocess.run(
        [bench, "--benchmark_filter=BM_FilterOverTransformsPaired", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"] + extra,
        check=True, capture_output=True, text=True).stdout
    repetitions = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("error_occurred"):
            sys.exit(f"{entry['run_name']}: {entry.get('error_message', 'failed')}")
        if entry.get("run_type") == "iteration":
            repetitions.setdefault(entry["run_name"], []).append(entry)
    return repetitions


def counter(processes, name, key):
    """The counter's values in every repetition of every process."""
    return [entry[key] for process in processes for entry in process[name]]


def spread(values, digits):
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}–{max(values):.{digits}f})"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    extra = [arg for arg in sys.argv[3:] if not arg.startswith("--processes=")]
    counts = [int(arg.split("=", 1)[1]) for arg in sys.argv[3:] if arg.startswith("--processes=")]
    processes = [run(sys.argv[1], repetitions, extra) for _ in range(counts[-1] if counts else 1)]
    print(f"{len(processes)} process(es) of {repetitions} repetitions; median (range) of the paired repetitions; "
          f"CPU time per second of audio")
    print()
    print("| Precision | N | block | filter ms | x real time | FFTW ms | filter / FFTW | our FFT ms | filter / our FFT |")
    print("|---|---|---|---|---|---|---|---|---|")
    rows = {}
    for precision in PRECISIONS:
        for block in BLOCKS:
            name = f"BM_FilterOverTransformsPaired/{precision}/{block}"
            ratios = counter(processes, name, "ratio")
            real_time = statistics.median(counter(processes, name, "x_realtime"))
            rows[(precision, block)] = (statistics.median(ratios), min(ratios), max(ratios), real_time)
            print(f"| {precision} | {1 << (precision + 4)} | {block} "
                  f"| {statistics.median(counter(processes, name, 'filter_ms')):.3f} | {real_time:.0f} "
                  f"| {statistics.median(counter(processes, name, 'fftw_ms')):.3f} | {spread(ratios, 2)} "
                  f"| {statistics.median(counter(processes, name, 'ours_ms')):.3f} "
                  f"| {spread(counter(processes, name, 'ours_ratio'), 2)} |")
    (precision, block), worst = max(rows.items(), key=lambda row: row[1][0])
    print()
    first = rows[(1, 64)]
    shortest = "" if (precision, block) == (1, 64) else (
        f"; Precision 1, 64-sample blocks {first[0]:.2f}x, {first[1]:.2f}–{first[2]:.2f}x")
    print(f"figure: at most {worst[0]:.2f}x (Precision {precision}, {block}-sample blocks; its repetitions "
          f"{worst[1]:.2f}–{worst[2]:.2f}x{shortest}); {rows[(5, 480)][3]:.0f}x real time at Precision 5, "
          f"{rows[(10, 480)][3]:.0f}x at 10 (480-sample blocks)")


if __name__ == "__main__":
    main()
