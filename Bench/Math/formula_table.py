#!/usr/bin/env python3
"""Runs the formula benchmarks and prints, from the medians, our formulas beside muparser's.

Usage: formula_table.py <path to math_bench> [repetitions] [extra benchmark flags...]

Every benchmark of one run is repeated in a random order (Google Benchmark's random interleaving),
so the two sides of a ratio see the same load. Evaluation is timed per evaluation of a formula
of a and b; compilation per formula, from text to a formula that evaluates; rejection per
malformed text, from text to the refusal. The last lines ("figure ...") sum the tables up for
Bench/run_table.py.
"""
import json
import subprocess
import sys


def run(bench, repetitions, extra):
    output = subprocess.run(
        [bench, "--benchmark_filter=BM_Formula(Evaluate|Compile|Reject)_", f"--benchmark_repetitions={repetitions}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true",
         "--benchmark_format=json"] + extra,
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry
    return medians


def nanoseconds(entry):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[entry["time_unit"]]
    return entry["cpu_time"] * scale


def rows(medians, group):
    """The formula indexes and kinds measured for a group, in order."""
    prefix = f"BM_Formula{group}_Ours/"
    found = []
    for name, entry in medians.items():
        if name.startswith(prefix):
            found.append((int(name[len(prefix):]), entry.get("label", "")))
    return sorted(found)


def evaluation_table(medians):
    print("| formula | ours ns | muparser ns | ours / muparser | tree walk ns | tree walk / muparser |")
    print("|---|---|---|---|---|---|")
    ratios = []
    for index, kind in rows(medians, "Evaluate"):
        per = lambda side: nanoseconds(medians[f"BM_FormulaEvaluate_{side}/{index}"]) / 1024
        ours, mu, walk = per("Ours"), per("Muparser"), per("OursTreeWalk")
        ratios.append(ours / mu)
        print(f"| {kind} | {ours:.2f} | {mu:.2f} | {ours / mu:.2f} | {walk:.2f} | {walk / mu:.2f} |")
    print(f"\nhighest evaluation ratio ours / muparser: {max(ratios):.2f}")
    return ratios


def compile_table(medians):
    print("| formula | ours us | ours parse only us | muparser new us | muparser reused us | ours / muparser new |"
          " ours / muparser reused |")
    print("|---|---|---|---|---|---|---|")
    new, reused_ratios, times = [], [], []
    for index, kind in rows(medians, "Compile"):
        per = lambda side: nanoseconds(medians[f"BM_FormulaCompile_{side}/{index}"]) / 1e3
        ours, parse, mu, reused = per("Ours"), per("OursParseOnly"), per("Muparser"), per("MuparserReused")
        new.append(ours / mu)
        reused_ratios.append(ours / reused)
        times.append(ours)
        print(f"| {kind} | {ours:.1f} | {parse:.1f} | {mu:.1f} | {reused:.1f} | {ours / mu:.2f} |"
              f" {ours / reused:.2f} |")
    print(f"\nhighest compile ratio ours / muparser new: {max(new):.2f}")
    return new, reused_ratios, times


def reject_table(medians):
    print("| malformed text | ours us | muparser new us | ours / muparser new |")
    print("|---|---|---|---|")
    ratios, times = [], []
    for index, kind in rows(medians, "Reject"):
        per = lambda side: nanoseconds(medians[f"BM_FormulaReject_{side}/{index}"]) / 1e3
        ours, mu = per("Ours"), per("Muparser")
        ratios.append(ours / mu)
        times.append(ours)
        print(f"| {kind} | {ours:.1f} | {mu:.1f} | {ours / mu:.2f} |")
    print(f"\nhighest reject ratio ours / muparser new: {max(ratios):.2f}")
    return ratios, times


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    medians = run(sys.argv[1], repetitions, sys.argv[3:])
    print(f"medians of {repetitions} repetitions, CPU time, interleaved\n")
    evaluation = evaluation_table(medians)
    print()
    new, reused, times = compile_table(medians)
    print()
    rejected, rejected_times = reject_table(medians)
    print()
    print(f"figure evaluation: {min(evaluation):.2f}–{max(evaluation):.2f}x per formula")
    print(f"figure compilation: {min(new):.2f}–{max(new):.2f}x / {min(reused):.2f}–{max(reused):.2f}x "
          f"({min(times):.0f}–{max(times):.0f} µs)")
    print(f"figure rejection: {min(rejected):.2f}–{max(rejected):.2f}x "
          f"({min(rejected_times):.1f}–{max(rejected_times):.1f} µs)")


if __name__ == "__main__":
    main()
