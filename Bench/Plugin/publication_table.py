#!/usr/bin/env python3
"""Runs the plug-in benchmarks in several processes and prints what publication adds to the analyser filter.

Usage: publication_table.py <path to plugin_bench> [repetitions] [processes]

Each process measures, side by side and interleaved at random, one second of stereo 48 kHz audio through
the filter alone and through the plug-in instance that also publishes the curves, at Precision 5 and 10,
and takes the medians of its repetitions. A process lays out its memory anew, which moves both sides by
a few per cent; load from the rest of the machine only ever slows a side down. So the table gives, per
side, the fastest of the processes' medians and their ratio, and the median and range of the processes'
own ratios.
It also runs both sides paired in one loop, ten seconds of audio each in turn, which cancels most of the
machine's drift, and gives the median over the processes of each process's median of that ratio. The last line ("figure: ...")
sums that up for Bench/run_table.py.
"""
import json
import statistics
import subprocess
import sys


def run(bench, repetitions):
    output = subprocess.run(
        [bench, "--benchmark_filter=FilterSecond|PublicationAddedPaired", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true",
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
    processes = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    runs = [run(sys.argv[1], repetitions) for _ in range(processes)]
    print(f"{processes} processes, medians of {repetitions} repetitions each, CPU time per second of audio")
    print("| Precision | filter alone ms | with publication ms | added | added, per process: median (range) "
          "| added, paired: median (range) |")
    print("|---|---|---|---|---|---|")
    figures = []
    for precision in (5, 10):
        alone = [milliseconds(r[f"BM_FilterSecond/{precision}"]) for r in runs]
        published = [milliseconds(r[f"BM_PublishedFilterSecond/{precision}"]) for r in runs]
        ratios = [100.0 * (p / a - 1.0) for a, p in zip(alone, published)]
        best = 100.0 * (min(published) / min(alone) - 1.0)
        paired = sorted(r[f"BM_PublicationAddedPaired/{precision}"]["added_percent"] for r in runs)
        print(f"| {precision} | {min(alone):.3f} | {min(published):.3f} | {best:+.1f}% "
              f"| {statistics.median(ratios):+.1f}% ({min(ratios):+.1f}% to {max(ratios):+.1f}%) "
              f"| {statistics.median(paired):+.1f}% ({paired[0]:+.1f}% to {paired[-1]:+.1f}%) |")
        figures.append(f"{statistics.median(paired):+.1f} % ({paired[0]:+.1f} to {paired[-1]:+.1f}) at Precision "
                       f"{precision}")
    print()
    print(f"figure: {', '.join(figures)} (paired, median of the processes)")


if __name__ == "__main__":
    main()
