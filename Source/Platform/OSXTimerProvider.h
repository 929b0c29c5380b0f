#pragma once

#include "Core/TimerProvider.h"
#include "Desktop/Loop/RunLoop.h"

#include <memory>
#include <unordered_map>

namespace Zephal::GUI {

// The timer provider of every native window and widget: one timer of a run loop per started
// command, added in the loop's default mode only, so that no tick comes while the loop runs a
// modal dialog, tracks a menu or resizes live. The first tick comes one full period after the
// start. It never owns a command; StopTimer deletes one only when asked. Used on the thread whose
// loop it serves; no lock.
class COSXTimerProvider : public System::ITimerProvider
{
public:
    // The loop is kept, not made; null makes the provider inert.
    explicit COSXTimerProvider(std::shared_ptr<Desktop::CRunLoop> runLoop);
    COSXTimerProvider(const COSXTimerProvider&) = delete;
    COSXTimerProvider& operator=(const COSXTimerProvider&) = delete;
    // Removes every remaining timer; their commands are left alone.
    ~COSXTimerProvider() override;

    // A running command is re-timed with the new period. A period of 0 ms or less fires once; its
    // entry stays until StopTimer. Nothing without a loop or for a null command.
    void StartTimer(int periodMs, Core::ICommand* command) override;
    // Removes the command's timer; with deleteCommand the command is deleted and the caller's
    // pointer nulled, also when it had no timer.
    void StopTimer(Core::ICommand*& command, bool deleteCommand) override;

    bool HasTimer(const Core::ICommand* command) const { return m_Timers.count(command) != 0; }

private:
    std::shared_ptr<Desktop::CRunLoop> m_RunLoop;
    std::unordered_map<const Core::ICommand*, Desktop::CRunLoop::TimerId> m_Timers;
};

}  // namespace Zephal::GUI
