#pragma once

#include "Core/Command.h"
#include "Desktop/Loop/RunLoop.h"

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace Zephal::Desktop::Testing {

// Plays a script while a modal show (a menu's tracking, an alert's or a dialog's modal run) waits:
// the step runs once every pass of whatever loop runs until it says it is done or the time is up,
// when giveUp ends the show.
class CStepper
{
public:
    CStepper(CRunLoop& loop, std::function<bool()> step, std::function<void()> giveUp, int waitMs = 10000)
        : m_Loop(loop), m_Step(std::move(step)), m_GiveUp(std::move(giveUp)),
          m_Deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs))
    {
        Post();
    }
    CStepper(const CStepper&) = delete;
    CStepper& operator=(const CStepper&) = delete;
    ~CStepper() { *m_Alive = false; }
    bool IsDone() const { return m_Done; }

private:
    class CCall : public Core::ICommand
    {
    public:
        explicit CCall(std::function<void()> body) : m_Body(std::move(body)) {}
        void Execute() override { m_Body(); }

    private:
        std::function<void()> m_Body;
    };

    void Post()
    {
        m_Loop.PerformCall(new CCall([this, alive = m_Alive] {
            if (!*alive)
                return;
            m_Done = m_Step();
            if (m_Done)
                return;
            if (std::chrono::steady_clock::now() < m_Deadline)
                Post();
            else
                m_GiveUp();
        }));
    }

    CRunLoop& m_Loop;
    std::function<bool()> m_Step;
    std::function<void()> m_GiveUp;
    std::chrono::steady_clock::time_point m_Deadline;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    bool m_Done = false;
};

}  // namespace Zephal::Desktop::Testing
