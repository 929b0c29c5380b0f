/*
 * Tests the plug-in's model loader end to end. Documents are written into a scratch folder and
 * loaded through CPluginModelLoader with idle timers and an inline invoker; the tests then inspect
 * the resulting model and the caller's message log. A document can be loaded against an already
 * loaded shared model, whose exposed objects it reaches only when a connections record is passed.
 * The document's model is released before the shared one. Errors about names the document cannot
 * resolve carry the document path, the line and the name.
 */
#include "SkinModel/PluginSkinModel.h"
#include "Core/MemMessageLog.h"
#include "Core/XmlDataObject.h"
#include "Plugin/GUIConnections.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/support/ModelDocument.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

class PluginModelLoaderTest : public ::testing::Test
{
protected:
    std::string Write(const char* name, const std::string& text) { return m_Scratch.Write(name, text); }
    // Reaches the inner CSkinModel behind the interface. The reference dynamic_cast throws
    // std::bad_cast if the loader returned some other implementation.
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
    // Passing this record is what lets the document see the shared model's exposed objects; the
    // second load below, made without it, fails.
    const Audio::Plugin::CGUIConnections connections;
    std::unique_ptr<Audio::Plugin::IPluginSkinModel> sharedModel =
        m_Loader.LoadModel(shared.c_str(), m_Timers, m_Invoker, nullptr, nullptr, log);
    std::unique_ptr<Audio::Plugin::IPluginSkinModel> model =
        m_Loader.LoadModel(own.c_str(), m_Timers, m_Invoker, &connections, sharedModel.get(), log);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(log.GetMessagesCount(Core::IMessageLog::kError), 0);
    EXPECT_STREQ(sharedModel->GetName(), "shared");
    EXPECT_STREQ(model->GetName(), "");
    // copy gets no default from the document. The 4 is shared.gain's default, carried over by the
    // link.
    EXPECT_EQ(FindParameter(&Model(*model).GetObjects(), "copy", false)->Get(), 4.0f);
    EXPECT_EQ(Model(*model).GetObjects().Find("shared.hidden"), nullptr);  // nobody asked for it

    // copy is persistent, so the saved state holds 4. Setting 9 and then restoring shows that
    // DeSerialize writes the saved value back.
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

// The plug-in's own objects are not exposed to model documents yet: a document that names one
// fails, and the error says which document, which line and which name.
TEST_F(PluginModelLoaderTest, APluginObjectNamedByTheDocumentIsReportedWithItsLine)
{
    const std::string own = Write("model.model", "<MODEL>\n"
                                                 "<CURVE id='copy'/>\n"
                                                 "<CURVE_LINK from='dsp.output_curve0' to='copy'/>\n"
                                                 "<FORMULA_PARAM id='level' formula='midi.last_message.cc + 1'/>\n"
                                                 "</MODEL>\n");
    const Audio::Plugin::CGUIConnections connections;
    // The null is cast to the record's pointer type so the braced list has a single element type.
    // Both loads must report the same two errors.
    for (const Audio::Plugin::CGUIConnections* record : {&connections, static_cast<decltype(&connections)>(nullptr)}) {
        CoreUtilities::CMemMessageLog log;
        auto model = m_Loader.LoadModel(own.c_str(), m_Timers, m_Invoker, record, nullptr, log);
        std::vector<std::string> errors;
        for (int i = 0; i < log.GetAllMessagesCount(); ++i)
            if (log.GetEntry(i).type == Core::IMessageLog::kError)
                errors.emplace_back(log.GetEntry(i).text.GetString());
        const std::pair<const char*, const char*> expected[] = {{"line 3: ", "dsp.output_curve0"},
                                                                {"line 4: ", "midi.last_message.cc"}};
        for (const auto& [line, name] : expected) {
            const std::string start = own + ", " + line + name + ": ";
            // Exactly one match per name, so a missing report and a duplicate both fail.
            EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                    [&](const std::string& e) { return e.rfind(start, 0) == 0; }),
                      1)
                << name << " with" << (record ? "" : "out") << " connections";
        }
    }
}

TEST_F(PluginModelLoaderTest, ABrokenDocumentIsReportedInTheCallersLog)
{
    // The PARAM tag runs into '</MODEL>' without being closed, so the XML is malformed.
    const std::string broken = Write("model.model", "<MODEL><PARAM id='a'</MODEL>");
    CoreUtilities::CMemMessageLog log;
    auto model = m_Loader.LoadModel(broken.c_str(), m_Timers, m_Invoker, nullptr, nullptr, log);
    // The test checks only that errors reach this log; whether a model object comes back is not
    // examined.
    EXPECT_GT(log.GetMessagesCount(Core::IMessageLog::kError), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
