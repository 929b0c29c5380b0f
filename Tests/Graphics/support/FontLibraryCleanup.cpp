// Fontconfig and Cairo keep process-wide caches until they are told to let go; the leak checker
// would report them. This environment releases them once every test has run, after the drawing
// stand-in's own font caches, which hold Cairo's faces.
#include "Drawing/NativeFont.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

namespace {

class CFontLibraryCleanup : public testing::Environment
{
public:
    void TearDown() override
    {
        Zephal::Drawing::ReleaseFontCaches();
        cairo_debug_reset_static_data();
        FcFini();
    }
};

[[maybe_unused]] testing::Environment* const kCleanup = testing::AddGlobalTestEnvironment(new CFontLibraryCleanup);

}  // namespace
