/*
 * Checks CModulePath, which maps a code address to the module loaded there and reports that
 * module's file path, file name and load address. Its results are compared against /proc/self/exe,
 * the Linux link to the running executable. The cases cover code inside the test executable, a
 * function from the shared C++ runtime, an address no module holds, and copying.
 */
#include "Core/ModulePath.h"

#include <exception>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::CModulePath;

// readlink writes no terminator, so the length it returns bounds the string; it gives an empty
// string on failure.
std::string RunningExecutable()
{
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

// An empty function, used only for its address inside the executable's code.
void FunctionOfTheTest()
{
}

TEST(ModulePathTest, NamesTheModuleHoldingTheCode)
{
    // The core is a static library linked into this executable, so "this code" is the executable.
    const CModulePath module = CModulePath::GetModuleOf(nullptr);
    EXPECT_EQ(std::string(module.GetPath()), RunningExecutable());
    EXPECT_NE(module.GetBaseAddress(), nullptr);
    EXPECT_EQ(std::string(module.GetFileName()), "core_tests");
}

TEST(ModulePathTest, AnAddressInsideTheModuleGivesItsLoadAddress)
{
    const CModulePath module(reinterpret_cast<const void*>(&FunctionOfTheTest));
    EXPECT_EQ(std::string(module.GetPath()), RunningExecutable());
    EXPECT_EQ(module.GetBaseAddress(), CModulePath::GetModuleOf(nullptr).GetBaseAddress());
    // The load address is at or below any address inside the module.
    EXPECT_LE(module.GetBaseAddress(), reinterpret_cast<const void*>(&FunctionOfTheTest));
}

TEST(ModulePathTest, AFunctionOfASharedLibraryNamesThatLibrary)
{
    // std::terminate lives in the shared C++ runtime, so the module is that library, not the
    // executable.
    const CModulePath module(reinterpret_cast<const void*>(&std::terminate));
    const std::string name = module.GetFileName();
    // rfind with position 0 tests only whether the name starts with that prefix.
    EXPECT_EQ(name.rfind("libstdc++.so", 0), 0u) << module.GetPath();
    EXPECT_EQ(module.GetPath()[0], '/');
}

TEST(ModulePathTest, UnknownAddressFallsBackToTheExecutable)
{
    // Address 16 falls in no loaded module; the test expects the executable's path, with that
    // address itself as the base.
    const void* unmapped = reinterpret_cast<const void*>(uintptr_t{16});
    const CModulePath module(unmapped);
    EXPECT_EQ(module.GetBaseAddress(), unmapped);
    EXPECT_EQ(std::string(module.GetPath()), RunningExecutable());
}

TEST(ModulePathTest, CopiesAreIndependent)
{
    CModulePath copy = CModulePath::GetModuleOf(nullptr);
    {
        const CModulePath original(reinterpret_cast<const void*>(&FunctionOfTheTest));
        // The copy must keep its own path after the original it was assigned from is destroyed.
        copy = original;
    }
    EXPECT_EQ(std::string(copy.GetPath()), RunningExecutable());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
