/*
 * Resolves an address to its module's base address and file through dladdr. For the main program,
 * whose loader name may be relative or bare, it uses the /proc/self/exe link instead.
 */
#include "Core/ModulePath.h"

#include <vector>

#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>

namespace Zephal::Core {

namespace {

// An address inside this module, for "the module holding this code".
void AnchorOfThisModule()
{
}

std::string ExecutablePath()
{
    // readlink truncates without reporting it and adds no terminator, so a length that fills the
    // buffer is retried with twice the size, up to 1 MiB.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        if (static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        if (buffer.size() >= (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

// For the main program the loader names the module after argv[0], which may be relative or a
// bare name found through PATH.
bool IsMainProgram(const void* base)
{
    Dl_info main{};
    // AT_PHDR points at the main program's program headers, so dladdr on that address gives the
    // main program's base.
    const void* headers = reinterpret_cast<const void*>(getauxval(AT_PHDR));
    return headers && dladdr(headers, &main) != 0 && main.dli_fbase == base;
}

}  // namespace

CModulePath::CModulePath(const void* address) : m_Base(address)
{
    Dl_info info{};
    if (address && dladdr(address, &info) != 0) {
        m_Base = info.dli_fbase;
        const bool named = info.dli_fname && info.dli_fname[0] != '\0';
        // Absolute names are kept, and so are relative names of other modules; a main program with
        // a relative or empty name gets the executable path, and an unnamed other module keeps an
        // empty path.
        if (named && (info.dli_fname[0] == '/' || !IsMainProgram(info.dli_fbase)))
            m_Path = info.dli_fname;
        else if (IsMainProgram(info.dli_fbase))
            m_Path = ExecutablePath();
        return;
    }
    m_Path = ExecutablePath();
}

CModulePath CModulePath::GetModuleOf(const void* address)
{
    if (!address)
        address = reinterpret_cast<const void*>(&AnchorOfThisModule);
    Dl_info info{};
    // When the loader knows nothing of the address, the result has a null base and the
    // executable's path.
    if (dladdr(address, &info) == 0)
        return CModulePath(nullptr);
    return CModulePath(info.dli_fbase);
}

const char* CModulePath::GetFileName() const
{
    const size_t slash = m_Path.rfind('/');
    return slash == std::string::npos ? m_Path.c_str() : m_Path.c_str() + slash + 1;
}

}  // namespace Zephal::Core
