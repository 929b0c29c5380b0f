#pragma once

#include <string>

namespace Zephal::Core {

// The file of a loaded module (shared object or executable) and its load address.
class CModulePath
{
public:
    // Finds the module that contains address; without an answer from the dynamic loader the
    // base is the address itself and the path that of the running executable.
    explicit CModulePath(const void* address);

    // The module containing address; a null address means the module holding this code.
    static CModulePath GetModuleOf(const void* address);

    // The module's file path, "" when there is none.
    const char* GetPath() const { return m_Path.c_str(); }
    const void* GetBaseAddress() const { return m_Base; }
    // The path after its last '/' ("" without a path or when it ends with '/').
    const char* GetFileName() const;

private:
    const void* m_Base;
    std::string m_Path;
};

}  // namespace Zephal::Core
