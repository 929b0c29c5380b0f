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
};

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
    void WriteSnapshot(double seconds);
    void WriteHeader();
    ZephalExt::AAXHost::CHostCurveGrid CurrentGrid() const;
    std::vector<CPeak> FindPeaks(int curve);

    CInstance& m_Instance;
    CSignalSource& m_Source;
    CRenderSettings m_Settings;
    ITextSink* m_Csv;
    std::vector<CCurveInfo> m_Curves;
    CReadPoints m_Columns;
    ZephalExt::AAXHost::CHostCurveGrid m_ColumnsGrid{0.0f, 0.0f, 0};
    bool m_HeaderWritten = false;
    std::vector<float> m_Values;
    CTextBuffer m_Row;
};

}  // namespace OrvaneHost
