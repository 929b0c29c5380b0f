#pragma once

#include "Graphics/SharedFont.h"

#include <gtest/gtest.h>

namespace Zephal::GraphicsTest {

// The test font: DejaVu Sans from the Debian package, so that metrics are fixed.
constexpr const char* kTestFace = "DejaVu Sans";

// Holds the font manager for the test's life.
class CFontFixture : public testing::Test
{
protected:
    void SetUp() override { m_User.Acquire(); }

    Graphics::CFontManager& Manager() { return *Graphics::CFontManager::GetInstance(); }

    static Graphics::CFontDescription Description(int height, int weight = 400, bool italic = false)
    {
        Graphics::CFontDescription description;
        description.SetFaceName(kTestFace);
        description.SetHeight(height);
        description.SetWeight(weight);
        description.SetItalic(italic);
        return description;
    }

private:
    Core::TSingletonInstance<Graphics::CFontManager> m_User;
};

}  // namespace Zephal::GraphicsTest
