#pragma once

#include "Core/Command.h"

#include <utility>

namespace Zephal::DataModel {

// A command that runs a callable. Sent to another thread's invoker from the stack of a caller that
// waits for it (Send without handing over ownership), it costs no allocation.
template <class F>
class TCallCommand : public Core::ICommand
{
public:
    explicit TCallCommand(F call) : m_Call(std::move(call)) {}
    void Execute() override { m_Call(); }

private:
    F m_Call;
};

}  // namespace Zephal::DataModel
