#pragma once

#include "Core/Command.h"

#include <functional>
#include <utility>

namespace Zephal::Desktop {

// A command that runs a function: what the desktop, its menus and its presenter post to a run loop or
// hand to a timer.
class CFunctionCall : public Core::ICommand
{
public:
    explicit CFunctionCall(std::function<void()> body) : m_Body(std::move(body)) {}
    void Execute() override { m_Body(); }

private:
    std::function<void()> m_Body;
};

}  // namespace Zephal::Desktop
