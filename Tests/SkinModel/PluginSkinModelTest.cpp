#include "SkinModel/PluginSkinModel.h"
#include "Core/MemMessageLog.h"
#include "Core/XmlDataObject.h"
#include "Plugin/GUIConnections.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/support/ModelDocument.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Zephal::SkinEngine {
namespace {

class PluginModelLoaderTest : public ::testing::Test
{
protected:
    std::string Write(const char* name, const std::string& text) { return m_Scratch.Write(name, text); }
    CSkinModel& Model(Audio::Plugin::IPluginSkinModel& model)
    {
        return dynamic_cast<CPluginSkinModel&>(model).GetModel();
    }

    TestSupport::CScratchFolder m_Scratch;
    Testing::CIdleTimers m_Timers;
    Testing::CInlineInvoker m_Invoker;
    CPluginModelLoader m_Loader;
};

TEST_F(PluginModelLoaderTest, TheModelDocumentSeesTheSharedModelsExposedObjects)
{
    const std::string shared = Write("shared.model", "<MODEL id='shared'>"
                                                     "<PARAM id='gain' min='0' max='10' default='4' exposed='true'/>"
                                                     "<PARAM id='hidden' exposed='true'/>"
                                                     "</MODEL>");
    const std::string own = Write("model.model", "<MODEL>"
                                                 "<PARAM id='copy' min='0' max='10' persistent='true'/>"
                                                 "<PARAM_LINK from='shared.gain' to='copy'/>"
                                                 "</MODEL>");
    CoreUtilities::CMemMessageLog log;
    const Audio::Plugin::CGUIConnections connections;
    std::unique_ptr<Audio::Plugin::IPluginSkinModel> sharedModel =
        m_Loader.LoadModel(shared.c_str(), m_Timers, m_Invoker, nullptr, nullptr, log);
    std::unique_ptr<Audio::Plugin::IPluginSkinModel> model =
        m_Loader.LoadModel(own.c_str(), m_Timers, m_Invoker, &connections, sharedModel.get(), log);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(log.GetMessagesCount(Core::IMessageLog::kError), 0);
    EXPECT_STREQ(sharedModel->GetName(), "shared");
    EXPECT_STREQ(model->GetName(), "");
    EXPECT_EQ(FindParameter(&Model(*model).GetObjects(), "copy", false)->Get(), 4.0f);
    EXPECT_EQ(Model(*model).GetObjects().Find("shared.hidden"), nullptr);  // nobody asked for it

    Serialization::CXmlDataObject saved("Model");
    ASSERT_TRUE(model->Serialize(saved));
    FindParameter(&Model(*model).GetObjects(), "copy", false)->Set(9.0f);
    ASSERT_TRUE(model->DeSerialize(saved));
    EXPECT_EQ(FindParameter(&Model(*model).GetObjects(), "copy", false)->Get(), 4.0f);
    model.reset();  // the document's model goes first, as the framework unloads them

    // Without connections nothing is exposed: the link finds no source.
    CoreUtilities::CMemMessageLog alone;
    model = m_Loader.LoadModel(own.c_str(), m_Timers, m_Invoker, nullptr, sharedModel.get(), alone);
    EXPECT_EQ(alone.GetMessagesCount(Core::IMessageLog::kError), 2);  // the lookup and the failed parse
    model.reset();
}

TEST_F(PluginModelLoaderTest, ABrokenDocumentIsReportedInTheCallersLog)
{
    const std::string broken = Write("model.model", "<MODEL><PARAM id='a'</MODEL>");
    CoreUtilities::CMemMessageLog log;
    auto model = m_Loader.LoadModel(broken.c_str(), m_Timers, m_Invoker, nullptr, nullptr, log);
    EXPECT_GT(log.GetMessagesCount(Core::IMessageLog::kError), 0);
}

}  // namespace
}  // namespace Zephal::SkinEngine
