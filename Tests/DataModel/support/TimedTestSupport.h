#pragma once

#include "Core/MTEventProvider.h"
#include "DataModel/Capture.h"
#include "DataModel/CaptureObjectFactory.h"
#include "DataModel/CurveInfo.h"
#include "DataModel/StringInfo.h"
#include "DataModel/SurfaceInfo.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/RunLoopTimerProvider.h"
#include "Math/Constant.h"

#include "Support/EventRecorders.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zephal::DataModel::Testing {

// A run loop of the test's thread on a manual clock, with its timer provider: timers fire only
// while the test runs the loop, exactly at their due times.
class CManualLoop
{
public:
    CManualLoop() : m_Loop(std::make_shared<Desktop::CRunLoop>()), m_Timers(m_Loop) { m_Loop->SetClock(&m_Clock); }

    System::ITimerProvider* Timers() { return &m_Timers; }
    void RunMs(std::uint64_t ms) { m_Loop->RunForMs(ms); }
    std::uint64_t NowMs() const { return m_Clock.NowNs() / 1000000u; }
    std::size_t TimerCount() const { return m_Loop->GetTimerCount(); }
    Desktop::CManualClock& Clock() { return m_Clock; }

private:
    Desktop::CManualClock m_Clock;
    std::shared_ptr<Desktop::CRunLoop> m_Loop;
    Desktop::CRunLoopTimerProvider m_Timers;
};

// A source that hands out copies of a value another thread may replace, like the plug-in's output
// holders: the value is guarded by a lock, the events are thread-safe providers. It counts copies.
template <class T, class Info, class InfoImpl>
class TFakeCopySource : public virtual TIConstCaptureObjectFactory<T, Info>
{
public:
    using Copy = typename TIConstCaptureObjectFactory<T, Info>::Copy;

    Copy CreateValue() const override
    {
        Copy copy;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_CopyCount;
            copy = MakeCopy();
        }
        // Stands for a producer that changes the value right after the copy was taken.
        if (m_AfterNextCopy) {
            std::function<void()> afterCopy;
            afterCopy.swap(m_AfterNextCopy);
            afterCopy();
        }
        return copy;
    }
    void AfterNextCopy(std::function<void()> action) { m_AfterNextCopy = std::move(action); }
    const Info& GetInfo() override { return m_Info; }
    const Info& GetInfo() const override { return m_Info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChanged; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCapture; }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCapture; }
    bool IsCaptured() const override { return m_Captured.load(); }

    void BeginCapture()
    {
        m_Captured = true;
        m_BeginCapture.Notify();
    }
    void EndCapture()
    {
        m_Captured = false;
        m_EndCapture.Notify();
    }
    void Announce() { m_ValueChanged.Notify(); }
    int GetCopyCount() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_CopyCount;
    }
    InfoImpl& GetInfoImpl() { return m_Info; }

protected:
    // Called under the lock.
    virtual Copy MakeCopy() const = 0;

    mutable std::mutex m_Mutex;

private:
    InfoImpl m_Info;
    System::CMTEventProvider m_ValueChanged;
    System::CMTEventProvider m_BeginCapture;
    System::CMTEventProvider m_EndCapture;
    std::atomic<bool> m_Captured{false};
    mutable int m_CopyCount = 0;
    mutable std::function<void()> m_AfterNextCopy;
};

// A curve source whose curve is a constant level; "missing" hands out no function at all.
class CFakeCurveSource : public TFakeCopySource<const Math::IFunction&, Objects::IConstCurveInfo, Objects::CCurveInfo>
{
public:
    void SetLevel(float level)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Level = level;
            m_Missing = false;
        }
        Announce();
    }
    void SetMissing()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Missing = true;
        }
        Announce();
    }
    void Change() { SetLevel(Level() + 1.0f); }
    float Level() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Level;
    }

protected:
    Copy MakeCopy() const override { return m_Missing ? nullptr : Copy(new Math::CConstantFunction(m_Level)); }

private:
    float m_Level = 0.0f;
    bool m_Missing = false;
};

// A binary function of one level everywhere, for surfaces in tests.
class CLevelSurface : public Math::IBinaryFunction
{
public:
    explicit CLevelSurface(float level) : m_Level(level) {}
    float Evaluate(float, float) const override { return m_Level; }
    Math::IBinaryFunction* Clone() const override { return new CLevelSurface(m_Level); }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return "test level surface"; }

private:
    float m_Level;
};

class CFakeSurfaceSource
    : public TFakeCopySource<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo, Objects::CSurfaceInfo>
{
public:
    void SetLevel(float level)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Level = level;
        }
        Announce();
    }
    void Change() { SetLevel(Level() + 1.0f); }
    float Level() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Level;
    }

protected:
    Copy MakeCopy() const override { return Copy(new CLevelSurface(m_Level)); }

private:
    float m_Level = 0.0f;
};

// A text source; a null text is handed out as no copy at all.
class CFakeStringSource : public TFakeCopySource<const char*, Objects::IConstStringInfo, Objects::CStringInfo>
{
public:
    void SetText(const char* text)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_HasText = text != nullptr;
            m_Text = text != nullptr ? text : "";
        }
        Announce();
    }
    void Change() { SetText((Text() + "+").c_str()); }
    std::string Text() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Text;
    }

protected:
    Copy MakeCopy() const override
    {
        if (!m_HasText)
            return nullptr;
        Copy copy(new char[m_Text.size() + 1]);
        std::memcpy(copy.get(), m_Text.c_str(), m_Text.size() + 1);
        return copy;
    }

private:
    std::string m_Text;
    bool m_HasText = true;
};

}  // namespace Zephal::DataModel::Testing
