// Cairo and Fontconfig keep the fonts that text fields draw with in process-wide caches until they
// are told to let go; the leak checker would report them. This environment releases them once every
// test has run.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

namespace {

class CFontCacheCleanup : public testing::Environment
{
public:
    void TearDown() override
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

[[maybe_unused]] testing::Environment* const kCleanup = testing::AddGlobalTestEnvironment(new CFontCacheCleanup);

}  // namespace
