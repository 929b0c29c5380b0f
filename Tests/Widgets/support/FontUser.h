#pragma once

// Tests that measure or draw text hold the font manager for their life.
#include "Core/SingletonInstance.h"
#include "Graphics/SharedFont.h"

#include <gtest/gtest.h>

namespace Zephal::WidgetsTest {

class CFontTest : public testing::Test
{
protected:
    void SetUp() override { m_User.Acquire(); }

private:
    Core::TSingletonInstance<Graphics::CFontManager> m_User;
};

}  // namespace Zephal::WidgetsTest
