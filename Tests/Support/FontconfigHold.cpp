// An instance's window loads Fontconfig the first time its skin asks for a font.
// The module's unload would take the library, and its process-wide configuration, with it: the leak
// checker would then see the configuration as lost. The tests hold the library themselves and
// release its configuration once every test has run.
#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

namespace {

class CFontconfigHold : public testing::Environment
{
public:
    void SetUp() override { FcInit(); }
    void TearDown() override { FcFini(); }
};

testing::Environment* const kFontconfigHold = testing::AddGlobalTestEnvironment(new CFontconfigHold);

}  // namespace
