#pragma once

namespace Zephal::Audio::DSP {

// Decides when a filter's output data is due for publication. Takes no lock and allocates nothing;
// the rate is set while the audio thread is stopped.
class IOutputDataSync
{
public:
    // Audio thread, after each block; no allocation, no lock.
    virtual bool IsDataDue() noexcept = 0;
    // Audio thread, after each publication; no allocation, no lock.
    virtual void Reset() noexcept = 0;
    // Main thread, while the audio thread is stopped; no allocation.
    virtual void SetRefreshRate(double hz) = 0;
    // Main thread; no allocation.
    virtual double GetRefreshRate() = 0;
    virtual ~IOutputDataSync() = default;
};

// Paces publication by counting samples: data is due once sample rate / refresh rate samples (the
// threshold) have been counted since the last Reset. A refresh rate of 0, or one that is negative or
// not a number, gives a threshold of 0: due after every block. Thresholds beyond the int range are held
// at its end and the counter saturates, so that no rate can make the arithmetic overflow.
class COutputDataSync : public IOutputDataSync
{
public:
    bool IsDataDue() noexcept override { return m_Counter >= m_Threshold; }
    void Reset() noexcept override { m_Counter = 0; }
    // The counter is not touched.
    void SetRefreshRate(double hz) override;
    double GetRefreshRate() override { return m_RefreshRate; }

    // Sets the threshold and makes data due on the next test (the counter starts at the threshold).
    // Main thread, while the audio thread is stopped.
    void SetSampleRate(double rate);
    // Audio thread, after each block; no allocation, no lock.
    void AddSamples(int count) noexcept;

    int GetThreshold() const { return m_Threshold; }

private:
    int Threshold() const;

    int m_Counter = 0;
    int m_Threshold = 0;
    double m_RefreshRate = 0;
    double m_SampleRate = 0;
};

}  // namespace Zephal::Audio::DSP
