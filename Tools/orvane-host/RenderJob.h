#pragma once

#include "orvane-host/OutputFile.h"
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"
#include "orvane-host/TextBuffer.h"

#include <functional>
#include <string>
#include <vector>

namespace OrvaneHost {

// Where curves are read, and the frequency each point stands for.
struct CReadPoints
{
    std::vector<float> m_At;
    std::vector<double> m_Frequencies;
};

// The analyser's own bins: the curve's samples, each labelled with the frequency its transform bin
// measures (k times the rate over the transform size, when the curve's sampling shows that size;
// the curve's own abscissa otherwise). Empty for a curve without sampling.
CReadPoints AnalysisBins(const ZephalExt::AAXHost::CHostCurveGrid& grid, double sampleRate);
// count frequencies spaced evenly on a log scale from 10 Hz to top.
CReadPoints LogPoints(int count, double top);

// The bins each column stands for: column i covers the band from the geometric middle between its
// frequency and the one below (10 Hz for the first) to the middle with the one above (top for the
// last), and reports the strongest bin in it, so that no tone between two columns is lost. A band
// that holds no bin (columns closer than the bins) reads the curve at the column's frequency.
struct CColumnBands
{
    std::vector<int> m_First;  // per column, the first bin of its band
    std::vector<int> m_End;    // and one past its last (m_First == m_End: no bin)
};
CColumnBands MakeColumnBands(const std::vector<double>& columns, const std::vector<double>& bins, double top);
// The transform size the curve's sampling shows; 0 when it shows none.
int TransformSize(const ZephalExt::AAXHost::CHostCurveGrid& grid, double sampleRate);

struct CRenderSettings
{
    int m_Block = 512;
    // Columns at the analyser's bins rather than m_Points log-spaced ones; when the bins change (the
    // plug-in applies a new Precision), a new header line starts.
    bool m_BinColumns = false;
    int m_Points = 64;
    bool m_FinalOnly = false;   // one row per curve, after the last block
    std::vector<int> m_Curves;  // the curves written and summarised, by index
};

struct CPeak
{
    double m_Frequency = 0.0;
    float m_Level = 0.0f;
    bool m_DC = false;  // the transform's bin 0, reported only when no other bin is above the floor
};

// The analyser's level of an empty bin.
constexpr float kFloorDecibels = -200.0f;

// The local maxima of values read at frequencies, strongest first, at most count of them. A bin at
// 0 Hz (DC) takes part only when no other value is above the floor, as noise and tones below the
// first bin would otherwise read as a peak at 0 Hz.
std::vector<CPeak> StrongestPeaks(const std::vector<double>& frequencies, const std::vector<float>& values, int count);

struct CRenderResult
{
    size_t m_Frames = 0;
    int m_TransformSize = 0;  // 0: unknown
    std::vector<std::string> m_Names;
    std::vector<std::vector<CPeak>> m_Peaks;  // per summarised curve, strongest first
};

// Renders a source through an instance in host-sized blocks, streaming a row per curve and snapshot
// (50 per second of audio) to the CSV sink when there is one; keeps nothing per snapshot.
class CRenderJob
{
public:
    static constexpr double kSnapshotRate = 50.0;
    static constexpr int kPeaksPerCurve = 3;

    CRenderJob(CInstance& instance, CSignalSource& source, const CRenderSettings& settings, ITextSink* csv);
    // progress, when given, gets the part of the announced length done, now and then.
    CRenderResult Run(const std::function<void(double)>& progress = {});

private:
    // Adds the snapshot's rows (and a header first when one is due) to the text for the sink.
    void WriteSnapshot(double seconds);
    void WriteHeader();
    // Hands the text gathered so far to the sink.
    void WriteText();
    // Follows the analyser's bins for the band columns; false when the curves show no bins.
    bool UpdateBands();
    // The curve's value for each column: the strongest bin of its band, or the curve at its frequency.
    void ReadBandColumns(int curve);
    // The curve's bins as the analyser holds them, for the --bins columns; false when they cannot be
    // read so (the curve is then read at the columns).
    bool ReadBinColumns(int curve);
    ZephalExt::AAXHost::CHostCurveGrid CurrentGrid() const;
    std::vector<CPeak> FindPeaks(int curve);

    CInstance& m_Instance;
    CSignalSource& m_Source;
    CRenderSettings m_Settings;
    ITextSink* m_Csv;
    std::vector<CCurveInfo> m_Curves;
    CReadPoints m_Columns;
    ZephalExt::AAXHost::CHostCurveGrid m_ColumnsGrid{0.0f, 0.0f, 0};
    // The band columns: the grid they were made for, the bins, where each band lies among them, and
    // what one curve read gives (the bins' values, then the values at the columns without a bin).
    ZephalExt::AAXHost::CHostCurveGrid m_BandsGrid{0.0f, 0.0f, 0};
    CColumnBands m_Bands;
    std::vector<float> m_BandReadAt;
    std::vector<float> m_BandValues;
    int m_FirstBin = 0;     // the grid's point of the first bin read
    size_t m_BinCount = 0;  // the bins read, first in m_BandReadAt
    bool m_HaveBands = false;
    bool m_HeaderWritten = false;
    std::vector<float> m_Values;
    CTextBuffer m_Text;  // the rows not yet handed to the sink
};

}  // namespace OrvaneHost
