#pragma once
// Helpers of the control element tests: a command that counts its runs.

#include "Core/Command.h"

namespace Zephal::SkinEngine::Testing {

class CCountingCommand : public Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

}  // namespace Zephal::SkinEngine::Testing
