#!/usr/bin/env python3
"""The curves file's peer: the twelve curves of `orvane-host render INPUT --curves OUTPUT` (default
settings), computed with numpy and written in the same columns.

Reads a 32-bit float stereo WAV; cuts each channel into Hann-windowed frames of 512 samples, one after
the other (the analyser's frames at Precision 5 and full speed), and takes the level of every bin up to
22 kHz in decibels of power (a full-scale sine on a bin reads -6.02 dB; -200 dB floor). The curves of a
channel are the latest frame (instant, without the analyser's attack and release smoothing), the
maximum since the start and the mean of the decibels since the start; the (Avg) curves are the two
channels' mean, the (Max) curves their maximum. 50 times per second of audio one row per curve: 64
columns spaced on a log scale from 10 Hz to 22 kHz, each the strongest bin of its band (halfway on the
log scale to the columns beside it), or the curve interpolated at its frequency where the band holds no
bin. Used by Bench/Tools/ToolProcessBench.cpp.

Usage: curves_peer.py INPUT.wav OUTPUT.csv
"""
import struct
import sys

import numpy as np

SIZE = 512
SNAPSHOT_RATE = 50
POINTS = 64
LOWEST = 10.0
HIGHEST = 22000.0
FLOOR = -200.0
CHUNK = 1000  # snapshots computed at once
NAMES = ["Instant Spectrum(1)", "Max Spectrum(1)", "Average Spectrum(1)", "Instant Spectrum(2)",
         "Max Spectrum(2)", "Average Spectrum(2)", "Instant Spectrum(Avg)", "Max Spectrum(Avg))",
         "Average Spectrum(Avg)", "Instant Spectrum(Max)", "Max Spectrum(Max)", "Average Spectrum(Max)"]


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
            kind, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if kind != 3 or bits != 32:
                raise SystemExit("not a 32-bit float WAV: " + path)
        elif chunk == b"data":
            samples = np.frombuffer(body, dtype="<f4")
        position += 8 + size + (size & 1)
    if samples is None or channels < 1:
        raise SystemExit("no audio in " + path)
    return rate, samples[: len(samples) // channels * channels].reshape(-1, channels).T


def channel_levels(channel, bins):
    """Each full frame's level in dB at the bins, frames one after the other."""
    frames = len(channel) // SIZE
    windowed = channel[: frames * SIZE].reshape(frames, SIZE) * np.hanning(SIZE + 1)[:SIZE].astype(np.float32)
    power = np.abs(np.fft.rfft(windowed, axis=1)[:, :bins]) ** 2 * (2.0 / SIZE) ** 2
    return np.maximum(10.0 * np.log10(np.maximum(power, 1e-30)), FLOOR).astype(np.float32)


def kinds(levels):
    """Instant, maximum and mean since the start, per frame."""
    count = np.arange(1, len(levels) + 1, dtype=np.float64)[:, None]
    return levels, np.maximum.accumulate(levels, axis=0), (np.cumsum(levels, axis=0, dtype=np.float64) / count)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    rate, channels = read_float_wav(sys.argv[1])
    left = channels[0]
    right = channels[1] if len(channels) > 1 else np.zeros_like(left)
    top = min(HIGHEST, rate / 2)
    bins = int(top * SIZE / rate) + 1
    frequencies = np.arange(bins) * rate / SIZE
    abscissas = np.arange(bins) * (bins * rate / (SIZE - 1)) / (bins - 1)
    columns = LOWEST * (top / LOWEST) ** (np.arange(POINTS) / (POINTS - 1))
    edges = np.sqrt(columns[:-1] * columns[1:])
    lows = np.concatenate(([LOWEST], edges))
    firsts = np.searchsorted(frequencies, lows, side="left")
    ends = np.concatenate((np.searchsorted(frequencies, edges, side="left"),
                           [np.searchsorted(frequencies, top, side="right")]))
    held = ends > firsts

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
                a = np.where(valid[:, None], per_channel[0][kind][latest], FLOOR)
                b = np.where(valid[:, None], per_channel[1][kind][latest], FLOOR)
                curves.append((a, b))
            ordered = [curves[k][0] for k in range(3)] + [curves[k][1] for k in range(3)]
            ordered += [(curves[k][0] + curves[k][1]) * 0.5 for k in range(3)]
            ordered += [np.maximum(curves[k][0], curves[k][1]) for k in range(3)]
            table = np.empty((len(numbers), len(NAMES), POINTS), dtype=np.float64)
            for index, curve in enumerate(ordered):
                strongest = np.maximum.reduceat(curve, np.minimum(firsts, bins - 1), axis=1)
                between = np.array([np.interp(columns, abscissas, row) for row in curve]) if not held.all() else 0
                table[:, index, :] = np.where(held, strongest, between)
            text = []
            for row, number in enumerate(numbers):
                seconds = number / SNAPSHOT_RATE
                for index, name in enumerate(NAMES):
                    text.append(row_format % ((seconds, name) + tuple(table[row, index])))
            out.write("".join(text))


if __name__ == "__main__":
    main()
