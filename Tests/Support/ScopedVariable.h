#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Zephal::TestSupport {

// An environment variable set (or, for null, unset) while the object lives, then restored.
class CScopedVariable
{
public:
    CScopedVariable(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        Set(value);
    }
    CScopedVariable(const CScopedVariable&) = delete;
    CScopedVariable& operator=(const CScopedVariable&) = delete;
    ~CScopedVariable() { Set(m_Old ? m_Old->c_str() : nullptr); }

private:
    void Set(const char* value)
    {
        if (value != nullptr)
            setenv(m_Name.c_str(), value, 1);
        else
            unsetenv(m_Name.c_str());
    }

    std::string m_Name;
    std::optional<std::string> m_Old;
};

}  // namespace Zephal::TestSupport
