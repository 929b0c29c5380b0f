// Reads arbitrary bytes as the plug-in's model document through the module's model loader, with a
// file to include beside it: nothing may crash, hang or grow without bound.
#include "Core/MemMessageLog.h"
#include "SkinModel/PluginSkinModel.h"
#include "Support/FakeThreading.h"
#include "Support/TestFiles.h"

#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Zephal::TestSupport::CScratchFolder folder;
    static const std::string path = [] {
        folder.Write("Model/part.model", "<PART><PARAM id='included'/></PART>");
        return folder.Write("Model/model.model", "");
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Zephal::TestSupport::CManualTimerProvider timers;
    Zephal::TestSupport::CQueueInvoker invoker;
    Zephal::CoreUtilities::CMemMessageLog log;
    Zephal::SkinEngine::CPluginModelLoader loader;
    auto model = loader.LoadModel(path.c_str(), timers, invoker, nullptr, nullptr, log);
    model.reset();
    invoker.DropPosted();
    return 0;
}
