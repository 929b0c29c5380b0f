// Whole skin documents through the parser with a recording handler registered for a few element
// names, one of which records its body as collection content and replays it twice.
// Input: the main document, optionally followed by a line "----" and a second document that the
// first may include as "inc.xml". The parser reads the documents twice: the second parse, which may
// replay the first one's kept readings, must give the same result, handler calls and messages.
#include "Core/MemMessageLog.h"
#include "SkinParser/SkinParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using namespace Zephal;
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using SkinEngine::CSkinParser;

class CHandlers
{
public:
    explicit CHandlers(CSkinParser& parser) : m_Parser(parser) {}

    bool Open(const IConstNamedAttributes& attributes)
    {
        ++m_Calls;
        m_Seen += attributes.GetValue("id") != nullptr ? 1 : 0;
        return attributes.GetValue("fail") == nullptr;
    }
    bool Close()
    {
        ++m_Calls;
        return true;
    }
    // The handler calls and identifiers seen since the last call.
    std::pair<long, long> TakeCounts() { return {std::exchange(m_Calls, 0), std::exchange(m_Seen, 0)}; }
    bool OpenCollection(const IConstNamedAttributes&)
    {
        // The parser owns the recording's variables until StopRecording hands them back.
        m_Parser.StartRecording(new CNamedAttributes());
        return true;
    }
    bool CloseCollection()
    {
        CNamedAttributes* variables = nullptr;
        const std::unique_ptr<SkinEngine::IParsedTemplate> body(m_Parser.StopRecording(&variables));
        const std::unique_ptr<CNamedAttributes> ownedVariables(variables);
        if (body == nullptr)
            return true;
        for (int i = 0; i < 2; ++i) {
            CNamedAttributes item;
            item.SetValue("item_id", std::to_string(i).c_str());
            const std::unique_ptr<SkinEngine::IParsedTemplateInstance> paused(body->CreateInstance(item, m_Parser));
        }
        return true;
    }

private:
    CSkinParser& m_Parser;
    long m_Calls = 0;
    long m_Seen = 0;
};

std::vector<std::string> TakeMessages(CoreUtilities::CMemMessageLog& log)
{
    std::vector<std::string> texts;
    for (int i = 0; i < log.GetAllMessagesCount(); ++i)
        texts.emplace_back(log.GetEntry(i).text.GetString());
    log.Clear();
    return texts;
}

std::string Folder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zephal-skin-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return folder;
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t separator = input.find("\n----\n");
    WriteFile(Folder() + "/main.xml", input.substr(0, separator));
    WriteFile(Folder() + "/inc.xml", separator == std::string::npos ? "" : input.substr(separator + 6));

    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CHandlers handlers(parser);
    using COpen = Core::TArgReturnCommand<CHandlers, bool, const IConstNamedAttributes&>;
    using CClose = Core::TReturnCommand<CHandlers, bool>;
    for (const char* name : {"SKIN", "A", "B", "WIDGET"}) {
        parser.RegisterStartElementHandler(name, new COpen(&handlers, &CHandlers::Open));
        parser.RegisterEndElementHandler(name, new CClose(&handlers, &CHandlers::Close));
    }
    parser.RegisterStartElementHandler("COLLECTION", new COpen(&handlers, &CHandlers::OpenCollection));
    parser.RegisterEndElementHandler("COLLECTION", new CClose(&handlers, &CHandlers::CloseCollection));
    parser.SetRootElementName(size % 2 == 0 ? "SKIN" : "");
    const auto parse = [&] {
        parser.SetVariable("PLUGIN_NAME", "Fuzz");
        const bool result = parser.Parse((Folder() + "/main.xml").c_str());
        return std::make_tuple(result, handlers.TakeCounts(), TakeMessages(log));
    };
    const auto first = parse();
    if (parse() != first)
        std::abort();
    return 0;
}
