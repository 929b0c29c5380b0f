#pragma once

#include "Core/Command.h"

#include <functional>

namespace Zephal::DataModel::Testing {

// A listener that counts its notifications and can look at the notifier's state on each one.
class CChangeCounter : public Core::ICommand
{
public:
    CChangeCounter() = default;
    explicit CChangeCounter(std::function<void()> onChange) : m_OnChange(std::move(onChange)) {}

    void Execute() override
    {
        ++m_Count;
        if (m_OnChange)
            m_OnChange();
    }
    int GetCount() const { return m_Count; }

private:
    int m_Count = 0;
    std::function<void()> m_OnChange;
};

}  // namespace Zephal::DataModel::Testing
