#!/usr/bin/env python3
"""Runs every row of docs/benchmarks.md several times and prints the table with the current figures.

Usage: Bench/run_table.py [--build=build/release] [--cores=6,7] [--runs=3] [--only=WORD]

The rows' commands are run --runs times over (three by default), one round after the other, so that the
figures show how far runs move from one to the next. In a round each row's command runs on a core of
its own (taskset -c), as many commands at once as there are cores given; the children a command starts
(the X server of the presented tick, the tool and its peers) share its core. A command's benchmark JSON
(or, for the table scripts, its "figure" lines) gives the row's figure in a round: for a ratio, the
median of the repetitions. The table then gives each figure as the lowest, median and highest of the
rounds ("a–b–c"; a single number where the rounds agree), and a range over sizes or cases ("a–b") as
the lowest and highest of every round; the load average at the start and end of each round is printed
above the table. Every output goes to <build>/bench-table/, one file per command and round. --only runs
the rows whose text holds WORD. A row whose command fails (a benchmark whose sides disagree stops with an
error) shows the failure, and the run exits with status 1.
Run from the repository's root, on a Release build with the benchmarks (-DZEPHAL_BUILD_BENCHMARKS=ON).
"""
import concurrent.futures
import json
import os
import queue
import re
import statistics
import subprocess
import sys
import time


class Job:
    """A command: a benchmark executable (its JSON read back) or a table script (its figure lines)."""

    def __init__(self, command, script=False):
        self.command = command
        self.script = script


REPEAT = ["--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"]
# The longest first, so that the cores finish at about the same time.
JOBS = {
    "curves": Job(["{build}/Bench/Tools/tools_bench", "--benchmark_filter=CurvesFile"]),
    "publication": Job(["python3", "Bench/Plugin/publication_table.py", "{build}/Bench/Plugin/plugin_bench", "5", "5"],
                       script=True),
    "filter": Job(["python3", "Bench/DSP/filter_table.py", "{build}/Bench/DSP/dsp_bench", "3", "--processes=3",
                   "--benchmark_min_time=0.2"], script=True),
    "formula": Job(["python3", "Bench/Math/formula_table.py", "{build}/Bench/Math/math_bench", "5",
                    "--benchmark_min_time=0.1"], script=True),
    "fft": Job(["{build}/Bench/DSP/dsp_bench", "--benchmark_filter=RealFFTOverFftwPaired"] + REPEAT),
    "tick": Job(["{build}/Bench/StandIns/Desktop/desktop_bench", "--benchmark_filter=PresentedTick",
                 "--benchmark_repetitions=3"]),
    "callback": Job(["{build}/Bench/AAX/aax_bench", "--benchmark_filter=RenderCallbackOverBarePaired"] + REPEAT),
    "parser": Job(["{build}/Bench/SkinParser/skinparser_bench"] + REPEAT),
    "pad": Job(["{build}/Bench/Widgets/widgets_bench", "--benchmark_filter=XYPad"] + REPEAT),
    "model": Job(["{build}/Bench/SkinModel/skinmodel_bench", "--benchmark_filter=LoadAnalyserModel"] + REPEAT),
    "spectrumskin": Job(["{build}/Bench/SkinUI/skinui_bench", "--benchmark_filter=SpectrumSkin"] + REPEAT),
    "light": Job(["{build}/Bench/GUI/gui_bench", "--benchmark_filter=LightWidget"] + REPEAT),
    "colormap": Job(["{build}/Bench/Widgets/widgets_bench", "--benchmark_filter=SurfaceColorMap"] + REPEAT),
    "formulamap": Job(["{build}/Bench/Widgets/widgets_bench", "--benchmark_filter=FormulaColorMap"] + REPEAT),
    "display": Job(["{build}/Bench/StandIns/Desktop/desktop_bench", "--benchmark_filter=DisplayPass"] + REPEAT),
    "panel": Job(["{build}/Bench/StandIns/Desktop/desktop_bench", "--benchmark_filter=PanelListing|OpenPanel"]
                 + REPEAT),
    "texts": Job(["{build}/Bench/Graphics/graphics_bench", "--benchmark_filter=AnalyserTexts"] + REPEAT),
    "view": Job(["{build}/Bench/Widgets/widgets_bench", "--benchmark_filter=SpectrumView"] + REPEAT),
    "memory": Job(["{build}/Bench/Tools/tools_bench", "--benchmark_filter=Describe|^Render|WindowPng"]),
    "undo": Job(["{build}/Bench/GUIHost/guihost_bench", "--benchmark_filter=Undo"] + REPEAT),
    "render": Job(["{build}/Bench/Tools/tools_bench", "--benchmark_filter=SummaryOnly|FullCsv"]),
    "knob": Job(["{build}/Bench/Widgets/widgets_bench", "--benchmark_filter=Knob"] + REPEAT),
    "textwidgets": Job(["{build}/Bench/Widgets/widgets_bench", "--benchmark_filter=TextWidgets"] + REPEAT),
    "raise": Job(["{build}/Bench/SkinUI/skinui_bench", "--benchmark_filter=RaiseCount"] + REPEAT),
    "close": Job(["{build}/Bench/SkinUI/skinui_bench", "--benchmark_filter=CloseCollection",
                  "--benchmark_repetitions=3"]),
    "factory": Job(["{build}/Bench/SkinUI/skinui_bench", "--benchmark_filter=FactorySkin"] + REPEAT),
    "layout": Job(["{build}/Bench/GUI/gui_bench", "--benchmark_filter=LayoutOption"] + REPEAT),
    "adapter": Job(["{build}/Bench/GUI/gui_bench", "--benchmark_filter=Adapter"] + REPEAT),
    "skinlayout": Job(["{build}/Bench/SkinUI/skinui_bench", "--benchmark_filter=LayoutSkin"] + REPEAT),
    "published": Job(["{build}/Bench/SkinUI/skinui_bench", "--benchmark_filter=PublishedPosition"] + REPEAT),
}


def values(entries, name, counter):
    """The counter in every repetition of the benchmarks whose name matches the pattern name."""
    return [entry[counter] for entry in entries if re.search(name, entry["run_name"]) and counter in entry]


def ratio(entries, name, counter="ratio", digits=2, unit="x"):
    found = values(entries, name, counter)
    if not found:
        return f"(no {counter} of {name})"
    median = f"{statistics.median(found):.{digits}f}{unit}"
    return median if len(found) == 1 else f"{median} ({min(found):.{digits}f}–{max(found):.{digits}f})"


def percent(entries, name):
    found = [100.0 * value for value in values(entries, name, "ratio")]
    return f"{statistics.median(found):.2f} % ({min(found):.2f}–{max(found):.2f})" if found else f"(no {name})"


def medians_range(entries, name, counter, digits=2):
    """The range over the benchmarks matching name of each one's median counter."""
    names = sorted({entry["run_name"] for entry in entries if re.search(name, entry["run_name"])})
    medians = [statistics.median(values(entries, re.escape(run) + "$", counter)) for run in names]
    return f"{min(medians):.{digits}f}–{max(medians):.{digits}f}x" if medians else f"(no {name})"


def milliseconds(entries, name):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    found = [entry["cpu_time"] * scale[entry["time_unit"]] for entry in entries if re.search(name, entry["run_name"])]
    return f"{statistics.median(found):.2f} ms" if found else f"(no {name})"


# Each row: what is measured, its peer, whether it is like for like, the job, its figure, the target.
ROWS = [
    ("formula evaluation, ten formulas", "muparser evaluating the same formulas on the same values",
     "yes: the same values within 10⁻³ (checked; ours in single precision, muparser in double)", "formula",
     lambda r: r["evaluation"], "≤ 1x"),
    ("formula compilation from text", "a new muparser / a reused one", "yes: the same formulas", "formula",
     lambda r: r["compilation"], "≤ 1x"),
    ("refusing a malformed formula, four texts", "a new muparser refusing the same texts",
     "yes: the same texts, both refuse them", "formula", lambda r: r["rejection"], "≤ 1x"),
    ("real FFT, best kernel (AVX-512 with FMA), N = 512 … 16384",
     "FFTW's `FFTW_PATIENT` r2c, spectra compared (`BM_RealFFTOverFftwPaired/2/N`)",
     "same transform; not the same instructions: Debian's FFTW has SSE2 and AVX codelets only (four doubles per "
     "register, no FMA)", "fft",
     lambda r: f"{medians_range(r, 'Paired/2/', 'ratio')} (AVX2 kernel {medians_range(r, 'Paired/1/', 'ratio')})",
     "≤ 1.1x"),
    ("real FFT, portable kernel, N = 512 … 16384", "the same FFTW plans (`BM_RealFFTOverFftwPaired/0/N`)",
     "same transform; not the same instructions: SSE2, two doubles per register and two operands, against FFTW's "
     "AVX codelets", "fft", lambda r: medians_range(r, "Paired/0/", "ratio"), "1.6x"),
    ("analyser filter, stereo 48 kHz, every Precision and block size", "FFTW's transforms of the same frames, in turn "
     "with the filter in one loop", "no: the filter also windows, smooths and turns powers into levels; a cost "
     "multiple", "filter", lambda r: r[""], "—"),
    ("publication of the filter's twelve curves", "the filter alone", "no: what publication adds", "publication",
     lambda r: r[""], "—"),
    ("render callback, 44.1 kHz stereo, 512-sample blocks", "the bare analyser; all twelve published curves equal",
     "no: what the callback adds", "callback",
     lambda r: f"{ratio(r, '/5$')} at Precision 5 ({ratio(r, '/5$', 'render_x_real_time', 0, '')} x real time), "
               f"{ratio(r, '/10$')} at 10", "≤ 1.25x"),
    ("`orvane-host render` with the summary, 10 min of stereo noise, in process", "the bare analyser",
     "no: what the tool's path adds; outputs not compared", "render", lambda r: ratio(r, "SummaryOnly"), "—"),
    ("the tool's render path writing the full curves file (64 columns, every snapshot), in process", "real time",
     "—", "render", lambda r: ratio(r, "FullCsv", "x_real_time", 0, "x real time"), "≥ 800x"),
    ("`orvane-host render --curves` as a command, 10 min of stereo, Precision 6, Release 0, 960-sample blocks",
     "a compiled peer (`Bench/Tools/peer/CurvesPeer.cpp`: FFTW r2c, `std::to_chars`) / the numpy peer "
     "(`curves_peer.py`)", "yes: the same twelve curves; every value of every row within 0.01 dB, header, times "
     "and names equal", "curves",
     lambda r: f"{ratio(r, 'CurvesFile')} / {ratio(r, 'CurvesFile', 'numpy_ratio', 3)} the peers' CPU; "
               f"{ratio(r, 'CurvesFile', 'x_real_time', 0, 'x real time')} (at the default settings "
               f"{ratio(r, 'CurvesFile', 'default_x_real_time', 0, 'x')}); largest difference "
               f"{ratio(r, 'CurvesFile', 'largest_dB', 2, ' dB')}", "≥ 800x at the defaults"),
    ("peak memory of `describe` / `render` / `window --png` (factory skin)",
     "none (with `ORVANE_BASELINE_BUILD=<release folder>`, the same commands of that build, outputs compared)",
     "—", "memory",
     lambda r: " / ".join(ratio(r, name, "peak_MB", 1, " MB") for name in ("Describe", "^Render", "WindowPng")),
     "≤ 30 / 30 / 45 MB"),
    ("skin reader, first read of a file", "bare Xerces SAX2 with a handler touching every attribute",
     "no: the reader also records the reading and dispatches to handlers; the same elements counted", "parser",
     lambda r: ratio(r, "FirstRead"), "1.3x"),
    ("skin reader, replay of a kept reading (not a parse)", "a bare Xerces SAX2 parse of the same file",
     "no: a replay of a kept reading against a parse", "parser", lambda r: ratio(r, "Replay"), "—"),
    ("analyser model document load (whole / referenced only)", "none (absolute)", "—", "model",
     lambda r: f"{milliseconds(r, 'LoadAnalyserModel/0')} / {milliseconds(r, 'LoadAnalyserModel/1')}", "—"),
    ("window texts: 40 labels and values redrawn", "HarfBuzz shaping once, Cairo drawing the kept glyphs",
     "yes: same pixels", "texts", lambda r: ratio(r, "AnalyserTexts"), "1.3x"),
    ("one 40 x 40 change of an opaque 800 x 500 desktop view", "plain Cairo clipped to it", "yes: same pixels",
     "display", lambda r: ratio(r, "DisplayPass"), "—"),
    ("a file panel's listing of a folder of 10,000 presets and a sub-folder",
     "`readdir` with the entries' types, the same split and sort",
     "yes: the same entries in the same order (checked)", "panel", lambda r: ratio(r, "PanelListing"), "—"),
    ("an open panel over that folder, shown with its list filled and drawn (headless)", "none (absolute, wall time)",
     "—", "panel", lambda r: ratio(r, "OpenPanel", "open_ms", 1, " ms"), "≤ 500 ms"),
    ("one presented refresh tick of 12 curves on Xvfb (the server on the same core)", "the same tick headless",
     "no: what presenting adds; same pixels", "tick",
     lambda r: f"client CPU {ratio(r, 'PresentedTick')}; client and X server CPU "
               f"{ratio(r, 'PresentedTick', 'with_server_ratio')}", "1.5x"),
    ("partial redraw: one 40 x 40 widget in an 800 x 500 adapter tree", "plain Cairo drawing the seven items that "
     "meet it", "yes: same pixels", "adapter", lambda r: ratio(r, "Adapter"), "1.6x"),
    ("one layout option changed deep in a 2,011-cell tree", "activating the whole tree",
     "no: a part of a full activation", "layout", lambda r: percent(r, "LayoutOption"), "—"),
    ("300 light widgets redrawn", "Cairo fills and copies / Cairo saving and clipping each widget",
     "yes: same pixels", "light",
     lambda r: f"{ratio(r, 'VersusCairo')} / {ratio(r, 'VersusClippedCairo')}", "—"),
    ("200 text widgets' texts changed and redrawn", "their text drawers straight onto Cairo", "yes: same pixels",
     "textwidgets", lambda r: ratio(r, "TextWidgets"), "—"),
    ("800 x 500 spectrum view redrawn (12 curves, grid, scales)", "Cairo stroking the same curves",
     "no: line drawing differs; pixels not compared", "view", lambda r: ratio(r, "SpectrumView.*/1$"), "—"),
    ("200 x 100-cell colour map stretched to 400 x 200", "the same cells into a Cairo image scaled by Cairo",
     "yes: same pixels", "colormap", lambda r: ratio(r, "SurfaceColorMap"), "—"),
    ("400 x 300 colour map of a 49 kB formula surface, drawn within its formula work (the drawing's time)",
     "the same cells into a Cairo image scaled by Cairo", "yes: same pixels", "formulamap",
     lambda r: f"{ratio(r, 'FormulaColorMap')}; {ratio(r, 'FormulaColorMap', 'map_ms', unit=' ms')}", "≤ 250 ms"),
    ("32 knobs moved and redrawn", "Cairo compositing the same frames", "yes: same pixels", "knob",
     lambda r: ratio(r, "Knob"), "—"),
    ("one hover move routed to an XY pad (pad in the last panel / the first)",
     "the pad's two `SetPosition` calls made directly", "no: what routing adds", "pad",
     lambda r: f"{ratio(r, 'XYPad.*/0$')} / {ratio(r, 'XYPad.*/1$')}", "2x"),
    ("factory skin opened with its first display pass", "a bare SAX parse plus the same picture drawn with Cairo",
     "yes: same texts, areas and pixels", "factory", lambda r: ratio(r, "FactorySkin"), "2.5x, then 2x"),
    ("a COLUMN of 30 ROWs of 10 IMAGEs loaded and unloaded", "a bare parse plus the same cells and widgets built "
     "in code", "yes: the same cells and widgets (not compared)", "skinlayout", lambda r: ratio(r, "LayoutSkin"), "—"),
    ("one refresh tick of the skin-built spectrum window", "copying the curves and drawing them with Cairo",
     "no: line drawing differs", "spectrumskin", lambda r: ratio(r, "SpectrumSkin", digits=3), "—"),
    ("a knob's position through its published parameter", "`SetPosition` and `GetValue` on the control",
     "no: what publication adds", "published", lambda r: ratio(r, "PublishedPosition"), "—"),
    ("a COLLECTION's count raised from 0 to 32 rows and back", "the same rows written out, loaded and unloaded",
     "yes: both build the last row's parameter (checked)", "raise", lambda r: ratio(r, "RaiseCount"), "1.3x"),
    ("a window of 10,000 COLLECTION items closed", "the same 10,000 TEXTs written out",
     "yes: the same column laid out (checked)", "close",
     lambda r: ratio(r, "CloseCollection"), "—"),
    ("undo snapshot at a drag's end", "the internals' `Serialize`", "no: what the snapshot adds", "undo",
     lambda r: ratio(r, "Undo"), "1.2x"),
]


def run_job(key, job, build, cores, logs):
    """Runs the job on a free core; answers its results (benchmark entries or figure lines) and seconds.
    key names the job and its round ("curves.2")."""
    core = cores.get()
    try:
        command = [part.replace("{build}", build) for part in job.command]
        out = os.path.join(logs, key + ".json")
        if not job.script:
            command += [f"--benchmark_out={out}", "--benchmark_out_format=json"]
        start = time.monotonic()
        done = subprocess.run(["taskset", "-c", str(core)] + command, capture_output=True, text=True)
        seconds = time.monotonic() - start
    finally:
        cores.put(core)
    with open(os.path.join(logs, key + ".txt"), "w") as log:
        log.write(f"core {core}: {' '.join(command)}\n{done.stdout}\n{done.stderr}")
    if done.returncode != 0:
        raise RuntimeError(f"{key} failed (see {logs}/{key}.txt)")
    if job.script:
        lines = re.findall(r"^figure(?: (\w+))?: (.*)$", done.stdout, re.MULTILINE)
        return dict(lines), seconds
    with open(out) as file:
        entries = json.load(file)["benchmarks"]
    # A kernel the processor lacks is no disagreement: its rows read as missing.
    failed = [entry["run_name"] for entry in entries
              if entry.get("error_occurred") and not entry.get("error_message", "").startswith("the processor lacks")]
    if failed:
        raise RuntimeError(f"{key}: {', '.join(failed)} failed (see {logs}/{key}.txt)")
    return [entry for entry in entries if entry.get("run_type") == "iteration"], seconds


def option(name, default):
    found = [arg.split("=", 1)[1] for arg in sys.argv[1:] if arg.startswith(f"--{name}=")]
    return found[-1] if found else default


# A number of a figure, with its sign.
NUMBER = re.compile(r"[+-]?\d+(?:\.\d+)?")
# The spread of one round's repetitions, "(1.17–1.21)" or "(+14.5 to +17.2)": the rounds' spread
# replaces it when there are several rounds.
REPETITIONS = re.compile(r" \([+-]?\d+(?:\.\d+)?(?:–| to )[+-]?\d+(?:\.\d+)?\)")


def formatted(value, decimals, signed):
    text = f"{value:.{decimals}f}"
    return "+" + text if signed and value >= 0 else text


def merge_figures(texts):
    """One figure from the rounds' figures of a row: each number as the rounds' lowest, median and highest
    (one number where they agree), a range "a–b" as the lowest low and the highest high. Figures of other
    shapes (a failed round) are listed side by side."""
    if len(texts) == 1:
        return texts[0]
    texts = [REPETITIONS.sub("", text) for text in texts]
    skeletons = {NUMBER.sub("#", text) for text in texts}
    if len(skeletons) != 1:
        return " / ".join(texts)
    numbers = [NUMBER.findall(text) for text in texts]
    skeleton = skeletons.pop()
    parts = skeleton.split("#")
    merged = parts[0]
    for i in range(len(numbers[0])):
        tokens = [found[i] for found in numbers]
        values = [float(token) for token in tokens]
        decimals = max(len(token.split(".")[1]) if "." in token else 0 for token in tokens)
        signed = all(token.startswith("+") for token in tokens)
        # A range's ends: the low end before an en dash, the high end after one.
        if parts[i + 1].startswith("–"):
            text = formatted(min(values), decimals, signed)
        elif parts[i].endswith("–"):
            text = formatted(max(values), decimals, signed)
        elif len(set(values)) == 1:
            text = tokens[0]
        else:
            text = "–".join(formatted(v, decimals, signed) if j == 0 or not signed else formatted(v, decimals, False)
                            for j, v in enumerate((min(values), statistics.median(values), max(values))))
        merged += text + parts[i + 1]
    return merged


def main():
    if any(arg in ("-h", "--help") for arg in sys.argv[1:]):
        sys.exit(__doc__)
    build = option("build", "build/release")
    core_list = [int(core) for core in option("cores", "6,7").split(",")]
    runs = max(1, int(option("runs", "3")))
    only = option("only", "")
    rows = [row for row in ROWS if only.lower() in " ".join(row[:3]).lower()]
    keys = [key for key in JOBS if any(row[3] == key for row in rows)]  # the longest first
    logs = os.path.join(build, "bench-table")
    os.makedirs(logs, exist_ok=True)
    cores = queue.Queue()
    for core in core_list:
        cores.put(core)
    rounds = []  # each round: its results by key, its loads and minutes
    for number in range(1, runs + 1):
        load = os.getloadavg()[0]
        start = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(len(core_list)) as pool:
            futures = {key: pool.submit(run_job, f"{key}.{number}", JOBS[key], build, cores, logs) for key in keys}
            results = {}
            for key in keys:
                try:
                    results[key] = futures[key].result()
                except RuntimeError as error:
                    results[key] = error
        rounds.append((results, load, os.getloadavg()[0], (time.monotonic() - start) / 60))
    print(f"{runs} run{'s' if runs > 1 else ''} one after the other, on cores {','.join(map(str, core_list))} of "
          f"{os.cpu_count()}:")
    for number, (_, start_load, end_load, minutes) in enumerate(rounds, 1):
        print(f"- run {number}: {minutes:.0f} minutes, load average {start_load:.1f} at the start and "
              f"{end_load:.1f} at the end")
    print()
    print("| what | peer | like for like | command | figure | target |")
    print("|---|---|---|---|---|---|")
    for what, peer, like, key, figure, target in rows:
        texts = [str(results[key]) if isinstance(results[key], Exception) else figure(results[key][0])
                 for results, _, _, _ in rounds]
        command = " ".join(part.replace("{build}", build) for part in JOBS[key].command).replace("|", "\\|")
        print(f"| {what} | {peer} | {like} | `{command}` | {merge_figures(texts)} | {target} |")
    print()
    for key in keys:
        seconds = [results[key][1] for results, _, _, _ in rounds if not isinstance(results[key], Exception)]
        if seconds:
            print(f"{key}: {' / '.join(f'{s:.0f}' for s in seconds)} s")
    failures = sorted({key for results, _, _, _ in rounds for key in keys if isinstance(results[key], Exception)})
    if failures:
        sys.exit(f"failed: {', '.join(failures)}")


if __name__ == "__main__":
    main()
