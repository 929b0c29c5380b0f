// The curves file's compiled peer: what Bench/Tools/curves_peer.py computes (read its description),
// written as a user would write it in C++ with FFTW's real transform and std::to_chars, and the same
// bytes. It streams: each frame is transformed once, when the first snapshot that shows it is due.
//
// Usage: curves_peer INPUT.wav OUTPUT.csv
#include <fftw3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads a 32-bit float WAV and, for its first two channels, turns each 1024-sample frame into
// Hann-windowed FFTW power spectra in decibels, keeping per channel the latest, the running
// maximum and the running mean curves. At each 50 Hz snapshot it writes twelve CSV rows (three
// curve kinds times four channel combinations), each sampled at 64 log-spaced frequencies. main
// opens a CWaveReader and hands it to WriteCurves, which builds the column bands once, then pulls
// frames from the reader strictly in order, only as far as the current snapshot needs. Text
// collects in a CWriter that writes in chunks of about 1 MiB, and only Close writes out the last
// of it.
constexpr int kSize = 1024;
constexpr double kSnapshotRate = 50.0;
constexpr int kPoints = 64;
constexpr double kLowest = 10.0;
constexpr double kHighest = 22000.0;
constexpr float kFloor = -200.0f;
constexpr size_t kWriteBytes = size_t(1) << 20;
// The order matters: index / 3 picks the channel combination in Combine (first, second, mean, max)
// and index % 3 picks the curve kind in Curve (instant, max, average).
const char* const kNames[12] = {"Instant Spectrum(1)",   "Max Spectrum(1)",    "Average Spectrum(1)",
                                "Instant Spectrum(2)",   "Max Spectrum(2)",    "Average Spectrum(2)",
                                "Instant Spectrum(Avg)", "Max Spectrum(Avg))", "Average Spectrum(Avg)",
                                "Instant Spectrum(Max)", "Max Spectrum(Max)",  "Average Spectrum(Max)"};

// A 32-bit float WAV read frame by frame: its first two channels (the second silent when there is
// one only).
class CWaveReader
{
public:
    explicit CWaveReader(const std::string& path) : m_File(std::fopen(path.c_str(), "rb"))
    {
        if (m_File == nullptr)
            throw std::runtime_error("cannot read " + path);
        char riff[12];
        if (std::fread(riff, 1, 12, m_File) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
            std::memcmp(riff + 8, "WAVE", 4) != 0)
            throw std::runtime_error("not a WAV file: " + path);
        // Stays -1 until a "data" chunk is found; a later "data" chunk replaces an earlier one.
        long data = -1;
        uint32_t dataBytes = 0;
        for (char chunk[8]; std::fread(chunk, 1, 8, m_File) == 8;) {
            const uint32_t size = Little(chunk + 4, 4);
            const long body = std::ftell(m_File);
            if (std::memcmp(chunk, "fmt ", 4) == 0)
                ReadFormat(path, size);
            else if (std::memcmp(chunk, "data", 4) == 0)
                data = body, dataBytes = size;
            // Seeking from the recorded body start skips the chunk however much ReadFormat
            // consumed; RIFF pads odd-sized chunks with one byte, hence size & 1.
            if (std::fseek(m_File, body + long(size) + long(size & 1), SEEK_SET) != 0)
                break;
        }
        if (data < 0 || m_Channels < 1 || m_Rate < 1)
            throw std::runtime_error("no audio in " + path);
        std::fseek(m_File, 0, SEEK_END);
        // Caps the declared data size by the bytes really present, so a truncated file gives fewer
        // frames instead of a failed read later; for example 4096 bytes of stereo give 4096 / 4 /
        // 2 = 512 frames.
        const long held = std::min(long(dataBytes), std::ftell(m_File) - data);
        m_Frames = size_t(held) / 4 / m_Channels;
        std::fseek(m_File, data, SEEK_SET);
    }
    CWaveReader(const CWaveReader&) = delete;
    CWaveReader& operator=(const CWaveReader&) = delete;
    ~CWaveReader() { std::fclose(m_File); }

    double GetRate() const { return m_Rate; }
    size_t GetFrames() const { return m_Frames; }

    // The next count frames of the two channels.
    void Read(size_t count, float* left, float* right)
    {
        m_Buffer.resize(count * m_Channels);
        // Samples are interleaved, so count frames take count * channels floats; any short read
        // throws.
        if (std::fread(m_Buffer.data(), 4, m_Buffer.size(), m_File) != m_Buffer.size())
            throw std::runtime_error("the audio ends early");
        for (size_t i = 0; i < count; ++i) {
            left[i] = m_Buffer[i * m_Channels];
            right[i] = m_Channels > 1 ? m_Buffer[i * m_Channels + 1] : 0.0f;
        }
    }

private:
    // Little-endian decode: the last byte is shifted in first and so ends up most significant.
    static uint32_t Little(const char* bytes, int size)
    {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | uint8_t(bytes[i]);
        return value;
    }

    void ReadFormat(const std::string& path, uint32_t size)
    {
        char format[16];
        if (size < 16 || std::fread(format, 1, 16, m_File) != 16)
            throw std::runtime_error("a short format chunk in " + path);
        // Format tag 3 is IEEE float in WAV; bytes 14 and 15 hold the bits per sample, bytes 2 and
        // 4 the channel count and the rate.
        if (Little(format, 2) != 3 || Little(format + 14, 2) != 32)
            throw std::runtime_error("not a 32-bit float WAV: " + path);
        m_Channels = Little(format + 2, 2);
        m_Rate = Little(format + 4, 4);
    }

    std::FILE* m_File;
    size_t m_Channels = 0;
    double m_Rate = 0.0;
    size_t m_Frames = 0;
    std::vector<float> m_Buffer;
};

// One channel's curves: the latest frame's levels, their maximum and the mean of the decibels.
class CChannelCurves
{
public:
    // All curves start at kFloor and the sums at zero, so a channel that has seen no frame reads
    // as the floor.
    explicit CChannelCurves(int bins)
        : m_Instant(size_t(bins), kFloor), m_Max(size_t(bins), kFloor), m_Sum(size_t(bins), 0.0),
          m_Average(size_t(bins), kFloor)
    {
        m_Frame = fftw_alloc_real(kSize);
        m_Spectrum = fftw_alloc_complex(kSize / 2 + 1);
        // FFTW_MEASURE plans by running trial transforms that overwrite both arrays, so planning
        // must precede filling m_Frame; the window is filled afterwards into its own array.
        m_Plan = fftw_plan_dft_r2c_1d(kSize, m_Frame, m_Spectrum, FFTW_MEASURE);
        for (int i = 0; i < kSize; ++i)
            m_Window[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (kSize - 1));
    }
    CChannelCurves(const CChannelCurves&) = delete;
    CChannelCurves& operator=(const CChannelCurves&) = delete;
    ~CChannelCurves()
    {
        fftw_destroy_plan(m_Plan);
        fftw_free(m_Spectrum);
        fftw_free(m_Frame);
    }

    const std::vector<float>& Curve(int kind) const { return kind == 0 ? m_Instant : kind == 1 ? m_Max : m_Average; }

    // Analyses the next frame, kSize samples.
    void AddFrame(const float* x)
    {
        for (int i = 0; i < kSize; ++i)
            m_Frame[i] = x[i] * m_Window[size_t(i)];
        fftw_execute(m_Plan);
        // When bins exceeds kSize / 2 + 1 (any rate at or below 22 kHz gives 1025 bins), the bins
        // beyond the transform stay at kFloor.
        const size_t transformed = std::min<size_t>(m_Instant.size(), kSize / 2 + 1);
        const double scale = (2.0 / kSize) * (2.0 / kSize);
        for (size_t k = 0; k < transformed; ++k) {
            const double re = m_Spectrum[k][0];
            const double im = m_Spectrum[k][1];
            const double power = (re * re + im * im) * scale;
            // Power is floored at 1e-30 before the logarithm, so silence gives -300 dB, which is
            // then raised to kFloor.
            m_Instant[k] = float(std::max(10.0 * std::log10(std::max(power, 1e-30)), double(kFloor)));
        }
        // The average is the mean of the decibel values, not of the powers, over every frame so
        // far.
        const double count = double(++m_Frames);
        for (size_t k = 0; k < m_Instant.size(); ++k) {
            m_Max[k] = std::max(m_Max[k], m_Instant[k]);
            m_Sum[k] += m_Instant[k];
            m_Average[k] = float(m_Sum[k] / count);
        }
    }

private:
    std::vector<float> m_Instant;
    std::vector<float> m_Max;
    std::vector<double> m_Sum;
    std::vector<float> m_Average;
    long m_Frames = 0;
    std::array<double, kSize> m_Window{};
    double* m_Frame = nullptr;
    fftw_complex* m_Spectrum = nullptr;
    fftw_plan m_Plan = nullptr;
};

// The analyser's constrained spline through samples at a fractional sample index, in single
// precision: a cubic between two samples whose slopes are 0 where the neighbouring differences
// change sign, the end samples repeated beyond the ends.
float Spline(const std::vector<float>& samples, float index)
{
    // Indices outside the samples are clamped, which repeats the end samples.
    const auto sample = [&](int i) { return samples[size_t(std::clamp(i, 0, int(samples.size()) - 1))]; };
    // The shift by one places index between y0 and y1: index 2.25 gives d 3.25, p 3, t 0.25, y0 =
    // samples[2] and y1 = samples[3].
    const float d = index + 1.0f;
    const int p = int(d);
    const float t = d - float(p);
    const float yBefore = sample(p - 2), y0 = sample(p - 1), y1 = sample(p), y2 = sample(p + 1);
    const float dd = y1 - y0;
    const float a1 = (y2 - y1) * dd;
    const float a0 = (y0 - yBefore) * dd;
    // Each slope is a third of the harmonic mean of its two neighbouring differences, and zero
    // when their product is not positive (a sign change or a flat side).
    const float s1 = a1 > 0 ? a1 * 0.6666667f / (y2 - y0) : 0.0f;
    const float s0 = a0 > 0 ? a0 * 0.6666667f / (y1 - yBefore) : 0.0f;
    const float b = dd - s1 - 2.0f * s0;
    const float c = 2.0f * s1 - dd + s0 - b;
    // At t = 0 this gives y0, and at t = 1 the b and c terms cancel to give y0 + dd = y1, so the
    // curve passes through both samples.
    return (dd - 3.0f * b - c) * t + y0 + (c * t + 3.0f * b) * t * t;
}

// Curve index of the twelve from its kind's two channel curves (or their values).
float Combine(int index, float a, float b)
{
    switch (index / 3) {
    case 0:
        return a;
    case 1:
        return b;
    case 2:
        return (a + b) * 0.5f;
    default:
        return std::max(a, b);
    }
}

// The columns: log-spaced frequencies, each with its band of bins [m_First, m_End) or, for a band
// without a bin, the curve's sample index at its frequency.
struct CColumns
{
    std::vector<double> m_Frequencies;
    std::vector<long> m_First;
    std::vector<long> m_End;
    std::vector<float> m_Index;
};

CColumns MakeColumns(double rate, int bins)
{
    // The top column is 22 kHz or the Nyquist frequency, whichever is lower.
    const double top = std::min(kHighest, rate / 2);
    std::vector<double> binFrequencies;
    for (int k = 0; k < bins; ++k)
        binFrequencies.push_back(k * rate / kSize);
    // The fractional index maps frequency linearly onto [0, bins - 1]; at 48 kHz with 470 bins,
    // span is about 22052.8 Hz and 1000 Hz maps to index about 21.27.
    const float span = float(bins) * (float(rate) / float(kSize - 1));
    const float scale = float(bins - 1) / span;
    CColumns columns;
    for (int i = 0; i < kPoints; ++i)
        columns.m_Frequencies.push_back(kLowest * std::pow(top / kLowest, double(i) / (kPoints - 1)));
    for (int i = 0; i < kPoints; ++i) {
        // Band edges are geometric means of neighbouring column frequencies; the first band starts
        // at 10 Hz and the last ends at top.
        const double low = i == 0 ? kLowest : std::sqrt(columns.m_Frequencies[i - 1] * columns.m_Frequencies[i]);
        const double high = i + 1 == kPoints ? top : std::sqrt(columns.m_Frequencies[i] * columns.m_Frequencies[i + 1]);
        const auto first = std::lower_bound(binFrequencies.begin(), binFrequencies.end(), low);
        // Inner bands are half-open so no bin falls in two bands; the last band is closed, taking
        // a bin lying exactly at top.
        const auto end = i + 1 == kPoints ? std::upper_bound(first, binFrequencies.end(), high)
                                          : std::lower_bound(first, binFrequencies.end(), high);
        columns.m_First.push_back(first - binFrequencies.begin());
        columns.m_End.push_back(end - binFrequencies.begin());
        const float index = std::min(float(columns.m_Frequencies[i]), span) * scale;
        columns.m_Index.push_back(std::min(index, float(bins - 1)));
    }
    return columns;
}

class CWriter
{
public:
    explicit CWriter(const std::string& path) : m_File(std::fopen(path.c_str(), "wb"))
    {
        if (m_File == nullptr)
            throw std::runtime_error("cannot write " + path);
    }
    CWriter(const CWriter&) = delete;
    CWriter& operator=(const CWriter&) = delete;
    ~CWriter()
    {
        if (m_File != nullptr)
            std::fclose(m_File);
    }

    void Text(const char* text) { m_Text.append(text); }
    void Fixed(double value, int decimals)
    {
        char digits[64];
        const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
        m_Text.append(digits, result.ptr);
    }
    // Flush(false) writes only once the buffer holds kWriteBytes or more; Flush(true) writes
    // whatever is held.
    void Flush(bool always)
    {
        if (!always && m_Text.size() < kWriteBytes)
            return;
        if (std::fwrite(m_Text.data(), 1, m_Text.size(), m_File) != m_Text.size())
            throw std::runtime_error("a write failed");
        m_Text.clear();
    }
    // Only Close writes out the remaining text; the destructor just closes the file, so text still
    // buffered when an exception unwinds is lost.
    void Close()
    {
        Flush(true);
        const bool closed = std::fclose(m_File) == 0;
        m_File = nullptr;
        if (!closed)
            throw std::runtime_error("a write failed");
    }

private:
    std::FILE* m_File;
    std::string m_Text;
};

void WriteCurves(CWaveReader& wave, const std::string& path)
{
    const double rate = wave.GetRate();
    // At 48 kHz this is int(469.33 + 0.5) + 1 = 470 bins; at rates of 22 kHz or less it is kSize +
    // 1.
    const int bins = int(kSize * std::min(kHighest, rate) / rate + 0.5) + 1;
    const CColumns columns = MakeColumns(rate, bins);
    CChannelCurves channels[2] = {CChannelCurves(bins), CChannelCurves(bins)};
    // Only whole frames count; a trailing partial frame is never analysed.
    const long frameCount = long(wave.GetFrames() / kSize);
    const double step = rate / kSnapshotRate;
    // At 48 kHz the step is 960 frames, so ten seconds of audio give 500 snapshots.
    const long snapshots = long(double(wave.GetFrames()) / step);
    const std::vector<float> floor(size_t(bins), kFloor);
    std::vector<float> frames[2] = {std::vector<float>(kSize), std::vector<float>(kSize)};
    long analysed = 0;

    CWriter out(path);
    out.Text("time_s,curve (strongest bin of the band around each Hz)");
    for (double frequency : columns.m_Frequencies) {
        out.Text(",");
        out.Fixed(frequency, 2);
    }
    out.Text("\n");
    for (long number = 1; number <= snapshots; ++number) {
        // The newest whole frame ended by this snapshot's time: snapshot 1 at 48 kHz gives
        // floor(960 / 1024) - 1 = -1, no frame yet; snapshot 2 gives frame 0. The cap at
        // frameCount - 1 stops reads past the last whole frame.
        const long latest = std::min(long(std::floor(double(number) * step / kSize)) - 1, frameCount - 1);
        // Frames are read and analysed in order, each exactly once, because the reader only moves
        // forward.
        for (; analysed <= latest; ++analysed) {
            wave.Read(kSize, frames[0].data(), frames[1].data());
            channels[0].AddFrame(frames[0].data());
            channels[1].AddFrame(frames[1].data());
        }
        for (int index = 0; index < 12; ++index) {
            // Before any frame is complete, both sides read the all-floor curve.
            const std::vector<float>& a = latest >= 0 ? channels[0].Curve(index % 3) : floor;
            const std::vector<float>& b = latest >= 0 ? channels[1].Curve(index % 3) : floor;
            // The time column is the snapshot number over 50 Hz, so snapshot 1 reads 0.020.
            out.Fixed(double(number) / kSnapshotRate, 3);
            out.Text(",\"");
            out.Text(kNames[index]);
            out.Text("\"");
            for (int i = 0; i < kPoints; ++i) {
                // A band holding bins gives the strongest combined bin; an empty band skips the
                // loop and takes the spline value at the column's index instead.
                float value = -INFINITY;
                if (columns.m_First[i] == columns.m_End[i])
                    value = Combine(index, Spline(a, columns.m_Index[i]), Spline(b, columns.m_Index[i]));
                for (long k = columns.m_First[i]; k < columns.m_End[i]; ++k)
                    value = std::max(value, Combine(index, a[size_t(k)], b[size_t(k)]));
                out.Text(",");
                out.Fixed(value, 2);
            }
            out.Text("\n");
        }
        out.Flush(false);
    }
    out.Close();
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit status 2 is wrong usage, 1 a failure while reading or writing, and 0 success.
    if (argc != 3) {
        std::fputs("usage: curves_peer INPUT.wav OUTPUT.csv\n", stderr);
        return 2;
    }
    try {
        CWaveReader wave(argv[1]);
        WriteCurves(wave, argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "curves_peer: %s\n", error.what());
        return 1;
    }
    return 0;
}
