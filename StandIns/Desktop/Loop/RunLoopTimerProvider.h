#pragma once

#include "Core/TimerProvider.h"
#include "Desktop/Loop/RunLoop.h"

#include <memory>
#include <unordered_map>

namespace Zephal::Desktop {

// The timer provider of a run loop's thread: one repeating loop timer per command, in the default
// mode only unless made for other modes, so timers do not fire while the loop runs a modal dialog
// or tracks the mouse (a modal dialog's own polling asks for kAllModesMask). The first
// tick comes one full period after the start. Used on the loop's thread only; it never owns a
// command unless StopTimer is asked to delete it.
class CRunLoopTimerProvider : public System::ITimerProvider
{
public:
    // A null loop makes the provider inert.
    explicit CRunLoopTimerProvider(std::shared_ptr<CRunLoop> loop, unsigned modes = kDefaultModeMask);
    CRunLoopTimerProvider(const CRunLoopTimerProvider&) = delete;
    CRunLoopTimerProvider& operator=(const CRunLoopTimerProvider&) = delete;
    // Removes every remaining timer; no command is deleted.
    ~CRunLoopTimerProvider() override;

    // A running command is restarted with the new period. A period of 0 or less fires once; its
    // entry stays until StopTimer.
    void StartTimer(int periodMs, Core::ICommand* command) override;
    // Deletes the command when asked, also when it had no timer.
    void StopTimer(Core::ICommand*& command, bool deleteCommand) override;

    bool HasTimer(const Core::ICommand* command) const;

private:
    std::shared_ptr<CRunLoop> m_Loop;
    unsigned m_Modes;
    std::unordered_map<const Core::ICommand*, CRunLoop::TimerId> m_Timers;
};

}  // namespace Zephal::Desktop
