/*
 * Plays a signal source through the instance block by block and samples its published curves.
 * Every 1/kSnapshotRate seconds of input it can write one CSV row per selected curve, and at the
 * end it finds each curve's strongest local peaks for the summary. Columns are either the
 * analyser's own bins, re-headed when the first selected curve's grid changes, or log-spaced
 * frequencies. For log columns, each reports the strongest bin in its band, and the bands are
 * rebuilt only when the grid changes. Values come from ReadCurveSamples at the grid's bins when
 * the instance accepts it, else from ReadCurve at explicit positions. CSV text is buffered and
 * handed to the sink in pieces of about 64 KiB.
 */
#include "orvane-host/RenderJob.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace OrvaneHost {

using ZephalExt::AAXHost::CHostCurveGrid;

namespace {

// Log columns start here; the top is min(kHighestFrequency, rate / 2), so 22000 Hz at 48000 Hz and
// 16000 Hz at 32000 Hz.
constexpr double kLowestFrequency = 10.0;
constexpr double kHighestFrequency = 22000.0;  // where the analysis stops
constexpr int kDensePoints = 1 << 16;          // for a curve without sampling of its own
// Rows are handed to the sink in pieces of about this size: a file writes them as they are.
constexpr size_t kWriteBytes = size_t(1) << 16;

// Four floats, as one vector register holds them; comparisons and selections work lane by lane.
using CFourFloats = float __attribute__((vector_size(4 * sizeof(float))));

// The greatest of the values, NaN reads losing to any number; NaN when all are NaN.
float Strongest(const float* first, const float* end)
{
    // A plain maximum from -inf (NaNs compare false); only a band that reads -inf can be all NaN.
    // A wide band is read four maxima side by side first: the one they give is the same in any
    // order (a zero's sign aside, which its text does not show). Most bands are a few bins wide.
    constexpr size_t kLanes = 4;
    const auto count = size_t(end - first);
    float strongest = -INFINITY;
    size_t i = 0;
    // Vector lanes are used only from 8 values up: 10 values take two four-wide steps, and the
    // last 2 go through the scalar loop below.
    if (count >= 2 * kLanes) {
        CFourFloats lanes = CFourFloats{} - INFINITY;
        for (; i + kLanes <= count; i += kLanes) {
            CFourFloats values;
            std::memcpy(&values, first + i, sizeof values);
            // Lane by lane, the larger value is kept; a NaN compares false and leaves its lane as
            // it was.
            lanes = values > lanes ? values : lanes;
        }
        for (size_t k = 0; k < kLanes; ++k)
            strongest = lanes[k] > strongest ? lanes[k] : strongest;
    }
    for (; i < count; ++i)
        strongest = first[i] > strongest ? first[i] : strongest;
    // Only a result of -inf can come from an all-NaN band, so the full scan runs just then.
    if (strongest == -INFINITY && std::all_of(first, end, [](float value) { return std::isnan(value); }))
        return NAN;
    return strongest;
}

// Exact float comparison: any change in first, last or count counts as a new grid.
bool SameGrid(const CHostCurveGrid& a, const CHostCurveGrid& b)
{
    return a.m_First == b.m_First && a.m_Last == b.m_Last && a.m_Count == b.m_Count;
}

}  // namespace

int TransformSize(const CHostCurveGrid& grid, double sampleRate)
{
    // The analyser spreads its bins so that the last sample lies at count * rate / (size - 1).
    if (grid.m_Count < 2 || !(grid.m_Last > 0.0f))
        return 0;
    // Example: 1024 bins at 48000 Hz with last ≈ 24011.7 give 1024 × 48000 / 24011.7 = 2047, so
    // the size is 2048.
    const double sizeLessOne = double(grid.m_Count) * sampleRate / double(grid.m_Last);
    const double rounded = std::round(sizeLessOne);
    // A result not within 0.01 of a whole number, below 1 or above 2^24 means the grid does not
    // match this rule, and 0 is returned.
    if (std::abs(sizeLessOne - rounded) > 0.01 || rounded < 1 || rounded > double(1 << 24))
        return 0;
    const auto size = static_cast<unsigned>(rounded) + 1;
    // Only power-of-two sizes are taken as a transform size; 0 otherwise.
    return std::has_single_bit(size) ? int(size) : 0;
}

CReadPoints AnalysisBins(const CHostCurveGrid& grid, double sampleRate)
{
    CReadPoints points;
    if (grid.m_Count < 1)
        return points;
    const int size = TransformSize(grid, sampleRate);
    // Grid positions are evenly spaced from first to last; a one-point grid has step 0.
    const double step = grid.m_Count > 1 ? (double(grid.m_Last) - grid.m_First) / double(grid.m_Count - 1) : 0.0;
    points.m_At.resize(size_t(grid.m_Count));
    points.m_Frequencies.resize(size_t(grid.m_Count));
    for (int k = 0; k < grid.m_Count; ++k) {
        const double at = grid.m_First + step * k;
        points.m_At[size_t(k)] = float(at);
        // With a known size, bin k lies at k × rate / size (23.4375 Hz apart for 2048 at 48000
        // Hz); without one, the grid position is taken as the frequency.
        points.m_Frequencies[size_t(k)] = size > 0 ? k * sampleRate / size : at;
    }
    return points;
}

CReadPoints LogPoints(int count, double top)
{
    CReadPoints points;
    // The top is raised to at least 20 Hz, so the range never collapses onto 10 Hz.
    top = std::max(top, kLowestFrequency * 2);
    for (int i = 0; i < count; ++i) {
        // Geometric spacing: 64 points to 22000 Hz give 10 × 2200^(i/63), from 10 Hz through 11.3
        // Hz up to 22000 Hz; one point gives the top alone, and zero gives none.
        const double frequency =
            count > 1 ? kLowestFrequency * std::pow(top / kLowestFrequency, double(i) / (count - 1)) : top;
        points.m_At.push_back(float(frequency));
        points.m_Frequencies.push_back(frequency);
    }
    return points;
}

CColumnBands MakeColumnBands(const std::vector<double>& columns, const std::vector<double>& bins, double top)
{
    CColumnBands bands;
    const size_t count = columns.size();
    for (size_t i = 0; i < count; ++i) {
        // Band edges lie at the geometric mean of neighbouring columns, halfway on a log scale:
        // columns at 100 and 400 Hz meet at 200 Hz. The first band starts at 10 Hz.
        const double low = i == 0 ? kLowestFrequency : std::sqrt(columns[i - 1] * columns[i]);
        const double high = i + 1 == count ? top : std::sqrt(columns[i] * columns[i + 1]);
        // Binary searches that rely on bins rising in frequency; each band is [low, high) as bin
        // indices into bins.
        const auto first = std::lower_bound(bins.begin(), bins.end(), low);
        // The last band ends at the top itself; the others just below the next band's start.
        const auto end =
            i + 1 == count ? std::upper_bound(first, bins.end(), high) : std::lower_bound(first, bins.end(), high);
        bands.m_First.push_back(int(first - bins.begin()));
        bands.m_End.push_back(int(end - bins.begin()));
    }
    return bands;
}

std::vector<CPeak> StrongestPeaks(const std::vector<double>& frequencies, const std::vector<float>& values, int count)
{
    auto aboveFloor = [](float value) { return value > kFloorDecibels + 0.01f; };  // false for NaN
    const size_t size = std::min(frequencies.size(), values.size());
    size_t first = 0;
    // The DC bin is skipped whenever some other point is above the floor, so DC is reported only
    // when nothing else is.
    if (size > 0 && frequencies[0] == 0.0 && std::any_of(values.begin() + 1, values.begin() + long(size), aboveFloor))
        first = 1;
    // Local maxima (a plateau counts once, at its first point), strongest first; NaN reads as lowest.
    std::vector<CPeak> peaks;
    for (size_t i = first; i < size; ++i) {
        // A peak rises strictly from its left and does not fall to its right, so a plateau is
        // counted at its first point; a NaN neighbour counts as lower.
        const bool aboveLeft = i == first || std::isnan(values[i - 1]) || values[i] > values[i - 1];
        const bool notBelowRight = i + 1 == size || std::isnan(values[i + 1]) || values[i] >= values[i + 1];
        if (aboveFloor(values[i]) && aboveLeft && notBelowRight)
            peaks.push_back({frequencies[i], values[i], frequencies[i] == 0.0});
    }
    // The stable sort keeps points of equal level in their input order.
    std::stable_sort(peaks.begin(), peaks.end(), [](const CPeak& a, const CPeak& b) { return a.m_Level > b.m_Level; });
    // A negative count keeps no peaks.
    if (peaks.size() > size_t(std::max(count, 0)))
        peaks.resize(size_t(std::max(count, 0)));
    return peaks;
}

// The curve list is taken once here; the job refuses an instance that publishes none.
CRenderJob::CRenderJob(CInstance& instance, CSignalSource& source, const CRenderSettings& settings, ITextSink* csv)
    : m_Instance(instance), m_Source(source), m_Settings(settings), m_Csv(csv), m_Curves(instance.GetCurves())
{
    if (m_Curves.empty())
        throw CToolError{"the module publishes no curves this host can read"};
}

void CRenderJob::WriteHeader()
{
    // The analyser sizes its curves once it renders: the columns are fixed at the first row.
    const double top = std::min(kHighestFrequency, m_Source.GetSampleRate() / 2);
    m_Columns = {};
    // Bin columns follow the first selected curve's grid, which is remembered so WriteSnapshot can
    // tell when it changes.
    if (m_Settings.m_BinColumns && !m_Settings.m_Curves.empty()) {
        m_ColumnsGrid = CurrentGrid();
        m_Columns = AnalysisBins(m_ColumnsGrid, m_Source.GetSampleRate());
    }
    // With log columns, or when no bins are known yet, 65536 dense log points (bin mode) or the
    // --points count are used instead.
    if (m_Columns.m_At.empty())
        m_Columns = LogPoints(m_Settings.m_BinColumns ? kDensePoints : m_Settings.m_Points, top);
    m_HaveBands = false;
    // Bands apply only to log columns, and the header says so when they are in use.
    const bool bands = !m_Settings.m_BinColumns && UpdateBands();
    m_Text.Append(bands ? "time_s,curve (strongest bin of the band around each Hz)" : "time_s,curve");
    for (double frequency : m_Columns.m_Frequencies)
        m_Text.Append(',').AppendFixed(frequency, 2);
    m_Text.Append('\n');
    // One value per column, reused for every row.
    m_Values.resize(m_Columns.m_At.size());
    m_HeaderWritten = true;
}

CHostCurveGrid CRenderJob::CurrentGrid() const
{
    return m_Settings.m_Curves.empty() ? CHostCurveGrid{0.0f, 0.0f, 0}
                                       : m_Instance.GetCurveGrid(m_Settings.m_Curves.front());
}

bool CRenderJob::UpdateBands()
{
    const CHostCurveGrid grid = CurrentGrid();
    if (grid.m_Count < 1)
        return false;
    // Bands are rebuilt only when the grid changed since they were last made.
    if (m_HaveBands && SameGrid(grid, m_BandsGrid))
        return true;
    const double rate = m_Source.GetSampleRate();
    const CReadPoints bins = AnalysisBins(grid, rate);
    m_Bands = MakeColumnBands(m_Columns.m_Frequencies, bins.m_Frequencies, std::min(kHighestFrequency, rate / 2));
    // Only the bins the bands cover are read (not DC, nor those above the top).
    const int low = m_Bands.m_First.empty() ? 0 : m_Bands.m_First.front();
    const int high = m_Bands.m_End.empty() ? 0 : m_Bands.m_End.back();
    for (size_t i = 0; i < m_Bands.m_First.size(); ++i) {
        m_Bands.m_First[i] -= low;
        m_Bands.m_End[i] -= low;
    }
    m_BandReadAt.assign(bins.m_At.begin() + low, bins.m_At.begin() + high);
    // Columns whose band holds no bin are read at the column's own frequency, after the bins. At
    // 48000 Hz with 2048 bins 23.4 Hz apart, the columns at 10 and 11.3 Hz get no bin.
    for (size_t i = 0; i < m_Columns.m_At.size(); ++i) {
        if (m_Bands.m_First[i] == m_Bands.m_End[i])
            m_BandReadAt.push_back(m_Columns.m_At[i]);
    }
    m_BandValues.resize(m_BandReadAt.size());
    m_FirstBin = low;
    m_BinCount = size_t(high - low);
    m_BandsGrid = grid;
    // With no bins, there are no bands, and the caller falls back to evaluating at the columns.
    m_HaveBands = !bins.m_At.empty();
    return m_HaveBands;
}

void CRenderJob::ReadBandColumns(int curve)
{
    // The bins as the analyser holds them; the curve is evaluated only where a band holds no bin.
    const int binCount = int(m_BinCount);
    const int withoutBin = int(m_BandValues.size() - m_BinCount);
    // One call reads the covered bins and evaluates the bin-less columns; if the instance refuses
    // it, every point is evaluated through ReadCurve instead.
    if (!m_Instance.ReadCurveSamples(curve, m_BandsGrid, m_FirstBin, m_BandValues.data(), binCount,
                                     m_BandReadAt.data() + binCount, m_BandValues.data() + binCount, withoutBin))
        m_Instance.ReadCurve(curve, m_BandReadAt.data(), m_BandValues.data(), int(m_BandValues.size()));
    // Bin-less columns take the extra values in the order UpdateBands appended them.
    size_t nextWithoutBin = m_BinCount;
    for (size_t i = 0; i < m_Values.size(); ++i) {
        const int first = m_Bands.m_First[i];
        const int end = m_Bands.m_End[i];
        if (first == end) {
            m_Values[i] = m_BandValues[nextWithoutBin++];
            continue;
        }
        m_Values[i] = Strongest(m_BandValues.data() + first, m_BandValues.data() + end);
    }
}

void CRenderJob::WriteSnapshot(double seconds)
{
    // In bin mode, a changed grid starts a new header line, so each block of rows matches its
    // header.
    if (!m_HeaderWritten || (m_Settings.m_BinColumns && !SameGrid(m_ColumnsGrid, CurrentGrid())))
        WriteHeader();
    const bool bands = !m_Settings.m_BinColumns && UpdateBands();
    for (int curve : m_Settings.m_Curves) {
        if (bands)
            ReadBandColumns(curve);
        else if (!ReadBinColumns(curve))
            m_Instance.ReadCurve(curve, m_Columns.m_At.data(), m_Values.data(), int(m_Values.size()));
        // Each row is the time in seconds to three decimals, the curve's name in double quotes,
        // then the column values to two decimals.
        m_Text.AppendFixed(seconds, 3).Append(",\"").Append(m_Curves[size_t(curve)].m_Name).Append('"');
        m_Text.AppendCommaFixed(m_Values.data(), m_Values.size(), 2).Append('\n');
    }
    // The text is handed to the sink once it reaches kWriteBytes, which keeps the buffer bounded.
    if (m_Text.GetSize() >= kWriteBytes)
        WriteText();
}

void CRenderJob::WriteText()
{
    // Called only when a CSV sink was given.
    m_Csv->Write(m_Text.GetText());
    m_Text.Clear();
}

bool CRenderJob::ReadBinColumns(int curve)
{
    // The grid is read directly only in bin mode and only when its count still equals the number
    // of columns.
    return m_Settings.m_BinColumns && m_ColumnsGrid.m_Count > 0 && size_t(m_ColumnsGrid.m_Count) == m_Values.size() &&
           m_Instance.ReadCurveSamples(curve, m_ColumnsGrid, 0, m_Values.data(), m_ColumnsGrid.m_Count);
}

std::vector<CPeak> CRenderJob::FindPeaks(int curve)
{
    const double rate = m_Source.GetSampleRate();
    // Each curve's own grid is used here, not the first selected curve's.
    const CHostCurveGrid grid = m_Instance.GetCurveGrid(curve);
    CReadPoints points = AnalysisBins(grid, rate);
    if (points.m_At.empty())
        points = LogPoints(kDensePoints, std::min(kHighestFrequency, rate / 2));
    std::vector<float> values(points.m_At.size());
    // The grid is read directly only when the points came from that grid, i.e. their count equals
    // its count.
    if (points.m_At.size() != size_t(grid.m_Count) ||
        !m_Instance.ReadCurveSamples(curve, grid, 0, values.data(), grid.m_Count))
        m_Instance.ReadCurve(curve, points.m_At.data(), values.data(), int(values.size()));
    return StrongestPeaks(points.m_Frequencies, values, kPeaksPerCurve);
}

CRenderResult CRenderJob::Run(const std::function<void(double)>& progress)
{
    auto& host = m_Instance.Get();
    const int block = m_Settings.m_Block;
    // Buffers are sized by the host's channel counts, one block each; a negative count gives none.
    std::vector<std::vector<float>> inputs(size_t(std::max(host.GetInputChannels(), 0)),
                                           std::vector<float>(size_t(block)));
    std::vector<std::vector<float>> outputs(size_t(std::max(host.GetOutputChannels(), 0)),
                                            std::vector<float>(size_t(block)));
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    for (auto& buffer : inputs)
        inputPointers.push_back(buffer.data());
    for (auto& buffer : outputs)
        outputPointers.push_back(buffer.data());

    const double rate = m_Source.GetSampleRate();
    const double snapshotEvery = rate / kSnapshotRate;
    const size_t announced = m_Source.GetAnnouncedFrames();
    const bool everySnapshot = m_Csv && !m_Settings.m_FinalOnly;
    double nextSnapshot = snapshotEvery;
    size_t frames = 0;
    size_t nextProgress = 0;
    for (;;) {
        // The source fills up to one block per channel and returns the frames read; 0 ends the
        // render.
        const size_t count = m_Source.Read(inputPointers.data(), int(inputPointers.size()), size_t(block));
        if (count == 0)
            break;
        host.Render(inputPointers.data(), outputPointers.data(), int32_t(count));
        frames += count;
        // Snapshots fall on fractional frame positions: at 44100 Hz the interval is 882 frames, so
        // with blocks of 512 the first row (0.020 s) follows the second block. A block of 4096
        // passes four snapshot times, and all four rows show the state after that block.
        while (double(frames) >= nextSnapshot) {
            if (everySnapshot)
                WriteSnapshot(nextSnapshot / rate);
            nextSnapshot += snapshotEvery;
        }
        // Progress roughly every 1% of the announced length: 1000000 announced frames report about
        // every 10001 frames, capped at 1.0.
        if (progress && announced > 0 && frames >= nextProgress) {
            progress(std::min(1.0, double(frames) / double(announced)));
            nextProgress = frames + announced / 100 + 1;
        }
    }
    // With --final, the CSV holds a single snapshot at the end time.
    if (m_Csv && m_Settings.m_FinalOnly && frames > 0)
        WriteSnapshot(double(frames) / rate);
    if (m_Csv)
        WriteText();

    CRenderResult result;
    result.m_Frames = frames;
    for (int curve : m_Settings.m_Curves) {
        result.m_Names.push_back(m_Curves[size_t(curve)].m_Name);
        result.m_Peaks.push_back(FindPeaks(curve));
    }
    if (!m_Curves.empty())
        result.m_TransformSize = TransformSize(m_Instance.GetCurves().front().m_Grid, rate);
    return result;
}

}  // namespace OrvaneHost
