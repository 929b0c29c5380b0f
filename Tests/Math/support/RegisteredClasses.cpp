#include "Math/FunctionClassesRegistration.h"

#include <gtest/gtest.h>

namespace {

// Every math test runs with the classes registered, as the program does after start-up.
class CRegisteredClasses : public ::testing::Environment
{
public:
    void SetUp() override { Zephal::Math::RegisterFunctionClasses(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CRegisteredClasses);

}  // namespace
