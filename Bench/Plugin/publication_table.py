#!/usr/bin/env python3
"""Runs the plug-in benchmarks once and prints what publication adds to the analyser filter.

Usage: publication_table.py <path to plugin_bench> [repetitions]

One run measures, side by side and interleaved at random, one second of stereo 48 kHz audio through the
filter alone and through the plug-in instance that also publishes the curves, at Precision 5 and 10; then
both sides once more in pairs, one second each in every iteration: the median of the pairs' ratios and the
ratio of each side's fastest second are steadier on a busy machine than the ratio of two separate medians.
"""
import json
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
    medians = run(sys.argv[1], repetitions)
    print(f"medians of {repetitions} repetitions, CPU time per second of audio")
    print("| Precision | filter alone ms | with publication ms | added | added, paired | added, fastest |")
    print("|---|---|---|---|---|---|")
    for precision in (5, 10):
        alone = milliseconds(medians[f"BM_FilterSecond/{precision}"])
        published = milliseconds(medians[f"BM_PublishedFilterSecond/{precision}"])
        pairs = medians[f"BM_PublicationAddedPaired/{precision}"]
        print(f"| {precision} | {alone:.3f} | {published:.3f} | {100.0 * (published / alone - 1.0):+.1f}% "
              f"| {pairs['added_percent']:+.1f}% | {pairs['added_fastest_percent']:+.1f}% |")


if __name__ == "__main__":
    main()
