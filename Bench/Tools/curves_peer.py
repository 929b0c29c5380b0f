#!/usr/bin/env python3
"""The curves file's numpy peer: the twelve curves of `orvane-host render INPUT --curves OUTPUT --block 960
--set Precision=6 --set Release=0`, computed with numpy and written in the same columns.

Reads a 32-bit float WAV (the first two channels; a missing second one is silence); cuts each channel
into frames of 1024 samples, one after the other, windows them with the analyser's Hann window
(symmetric: 0.5 - 0.5 cos(2 pi i / (N - 1))) and takes the level of every bin of the analyser's curve
(up to 22 kHz) in decibels of power (a full-scale sine on a bin reads -6.03 dB; -200 dB floor). The
curves of a channel are the latest frame's levels, their maximum since the start and the mean of the
decibels since the start; the (Avg) curves are the two channels' mean, the (Max) curves their maximum.
50 times per second of audio, one row per curve: 64 columns spaced on a log scale from 10 Hz to 22 kHz,
each the strongest bin of its band (halfway on the log scale to the columns beside it), or, where the
band holds no bin, the curve at the column's frequency through the analyser's constrained spline, in
single precision as the analyser reads it.

Those settings make the analyser's curves these: at Release 0 (and the default Attack 0) a bin's power
is its latest frame's; frames of 1024 samples complete at most once between two snapshots (960
samples at 48 kHz), so that every frame is published and none is lost to a later one; blocks of a
snapshot's length make the plug-in publish at the snapshot's sample.
Bench/Tools/peer/curves_peer.cpp computes the same bytes with FFTW. Used by
Bench/Tools/ToolProcessBench.cpp.

Usage: curves_peer.py INPUT.wav OUTPUT.csv
"""
import struct
import sys

import numpy as np

SIZE = 1024
SNAPSHOT_RATE = 50
POINTS = 64
LOWEST = 10.0
HIGHEST = 22000.0
FLOOR = -200.0
CHUNK = 1000  # snapshots computed at once
NAMES = ["Instant Spectrum(1)", "Max Spectrum(1)", "Average Spectrum(1)", "Instant Spectrum(2)",
         "Max Spectrum(2)", "Average Spectrum(2)", "Instant Spectrum(Avg)", "Max Spectrum(Avg))",
         "Average Spectrum(Avg)", "Instant Spectrum(Max)", "Max Spectrum(Max)", "Average Spectrum(Max)"]
TWO_THIRDS = np.float32(0.6666667)


def read_float_wav(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit("not a WAV file: " + path)
    position, rate, channels, samples = 12, 0, 0, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if chunk == b"fmt ":
            if len(body) < 16:
                raise SystemExit("a short format chunk in " + path)
            kind, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if kind != 3 or bits != 32:
                raise SystemExit("not a 32-bit float WAV: " + path)
        elif chunk == b"data":
            samples = np.frombuffer(body[: len(body) // 4 * 4], dtype="<f4")
        position += 8 + size + (size & 1)
    if samples is None or channels < 1 or rate < 1:
        raise SystemExit("no audio in " + path)
    return rate, samples[: len(samples) // channels * channels].reshape(-1, channels).T


def channel_levels(channel, bins):
    """Each full frame's level in dB at the curve's bins (the floor above the transform's last)."""
    frames = len(channel) // SIZE
    windowed = channel[: frames * SIZE].reshape(frames, SIZE) * np.hanning(SIZE)
    transformed = min(bins, SIZE // 2 + 1)
    spectrum = np.fft.rfft(windowed, axis=1)[:, :transformed]
    power = (spectrum.real ** 2 + spectrum.imag ** 2) * (2.0 / SIZE) ** 2
    levels = np.full((frames, bins), FLOOR, dtype=np.float32)
    levels[:, :transformed] = np.maximum(10.0 * np.log10(np.maximum(power, 1e-30)), FLOOR)
    return levels


def kinds(levels):
    """Instant, maximum and mean since the start, per frame, in single precision."""
    count = np.arange(1, len(levels) + 1, dtype=np.float64)[:, None]
    mean = np.cumsum(levels, axis=0, dtype=np.float64) / count
    return levels, np.maximum.accumulate(levels, axis=0), mean.astype(np.float32)


def spline(samples, indices):
    """The constrained spline through the rows of samples at the fractional sample indices."""
    padded = np.concatenate((samples[:, :1], samples, samples[:, -1:], samples[:, -1:]), axis=1)
    d = indices + np.float32(1)
    p = d.astype(np.int64)
    t = d - p.astype(np.float32)
    y_before, y0, y1, y2 = padded[:, p - 1], padded[:, p], padded[:, p + 1], padded[:, p + 2]
    dd = y1 - y0
    a1 = (y2 - y1) * dd
    a0 = (y0 - y_before) * dd
    with np.errstate(divide="ignore", invalid="ignore"):
        s1 = np.where(a1 > 0, a1 * TWO_THIRDS / (y2 - y0), np.float32(0))
        s0 = np.where(a0 > 0, a0 * TWO_THIRDS / (y1 - y_before), np.float32(0))
    b = dd - s1 - np.float32(2) * s0
    c = np.float32(2) * s1 - dd + s0 - b
    return (dd - np.float32(3) * b - c) * t + y0 + (c * t + np.float32(3) * b) * t * t


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    rate, channels = read_float_wav(sys.argv[1])
    left = channels[0]
    right = channels[1] if len(channels) > 1 else np.zeros_like(left)
    top = min(HIGHEST, rate / 2)
    bins = int(SIZE * min(HIGHEST, rate) / rate + 0.5) + 1  # the analyser's curve
    frequencies = np.arange(bins) * rate / SIZE
    columns = LOWEST * (top / LOWEST) ** (np.arange(POINTS) / (POINTS - 1))
    edges = np.sqrt(columns[:-1] * columns[1:])
    firsts = np.searchsorted(frequencies, np.concatenate(([LOWEST], edges)), side="left")
    ends = np.concatenate((np.searchsorted(frequencies, edges, side="left"),
                           [np.searchsorted(frequencies, top, side="right")]))
    held = ends > firsts
    # Where the columns without a bin read the curve: the table spans [0, bins x rate / (N - 1)].
    span = np.float32(bins) * (np.float32(rate) / np.float32(SIZE - 1))
    scale = np.float32(bins - 1) / span
    at = np.minimum(columns[~held].astype(np.float32), span) * scale
    at = np.minimum(at, np.float32(bins - 1))

    per_channel = [kinds(channel_levels(channel, bins)) for channel in (left, right)]
    frame_count = len(per_channel[0][0])
    step = rate / SNAPSHOT_RATE
    snapshots = int(len(left) // step)

    with open(sys.argv[2], "w") as out:
        out.write("time_s,curve (strongest bin of the band around each Hz)")
        out.write("".join(",%.2f" % f for f in columns) + "\n")
        row_format = "%.3f,\"%s\"" + ",%.2f" * POINTS + "\n"
        for start in range(0, snapshots, CHUNK):
            numbers = np.arange(start, min(start + CHUNK, snapshots)) + 1
            latest = np.floor(numbers * step / SIZE).astype(np.int64) - 1
            valid = latest >= 0
            latest = np.clip(latest, 0, max(frame_count - 1, 0))
            curves = []
            for kind in range(3):
                a = np.where(valid[:, None], per_channel[0][kind][latest], np.float32(FLOOR))
                b = np.where(valid[:, None], per_channel[1][kind][latest], np.float32(FLOOR))
                curves.append((a, b))
            table = np.empty((len(numbers), len(NAMES), POINTS), dtype=np.float32)
            for index in range(len(NAMES)):
                table[:, index, :] = read_columns(curves, index, firsts, ends, at)
            text = []
            for row, number in enumerate(numbers):
                seconds = number / SNAPSHOT_RATE
                for index, name in enumerate(NAMES):
                    text.append(row_format % ((seconds, name) + tuple(table[row, index].tolist())))
            out.write("".join(text))


def combine(index, a, b):
    """Curve index of the twelve from its kind's two channel curves (or their values)."""
    group = index // 3
    if group == 0:
        return a
    if group == 1:
        return b
    if group == 2:
        return (a + b) * np.float32(0.5)
    return np.maximum(a, b)


def read_columns(curves, index, firsts, ends, at):
    """Curve index's columns: the strongest bin of each band; the spline where a band holds none (a
    combined curve combines its channels' splines there, as it combines their bins)."""
    a, b = curves[index % 3]
    held = ends > firsts
    samples = combine(index, a, b)[:, : max(ends[-1], 1)]
    columns = np.maximum.reduceat(samples, np.minimum(firsts, samples.shape[1] - 1), axis=1)
    if not held.all():
        columns[:, ~held] = combine(index, spline(a, at), spline(b, at))
    return columns


if __name__ == "__main__":
    main()
