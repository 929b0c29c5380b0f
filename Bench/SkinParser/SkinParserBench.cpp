// The skin reader against a bare SAX2 parse of the same generated skin that does nothing with
// the elements: the cost of the skin language's layer and of the dispatch to handlers. The bare
// parse is the best the XML library does alone: its reader, configured as the skin reader's, is
// kept from parse to parse, as the skin reader keeps its own.
#include "Core/MemMessageLog.h"
#include "SkinParser/SkinParser.h"
#include "SkinParser/XercesText.h"

#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal;
using Containers::IConstNamedAttributes;

// A skin of 40 panels, each with a variable, a defined element and 50 widgets of four kinds: 2000
// widgets under 40 defines and 41 variables, about 4200 elements.
std::string GenerateSkin()
{
    std::string skin = "<?xml version='1.0' encoding='utf-8'?>\n<SKIN>\n<VARIABLE id='unit' value='12'/>\n";
    for (int panel = 0; panel < 40; ++panel) {
        const std::string p = std::to_string(panel);
        skin += "<VARIABLE id='offset" + p + "' value='" + std::to_string(panel * 30) + "'/>\n";
        skin += "<DEFINE><KNOB" + p + " base_type='IMAGE_KNOB' image='knob" + p +
                ".png' size='$unit$' positions='128'/></DEFINE>\n";
        skin += "<PANEL id='panel" + p + "' x='$offset" + p + "$' y='0' width='300' height='400'>\n";
        for (int w = 0; w < 50; ++w) {
            const std::string id = p + "_" + std::to_string(w);
            switch (w % 4) {
            case 0:
                skin += "  <KNOB" + p + " id='knob" + id + "' param_id='gain" + id + "' x='$unit$'/>\n";
                break;
            case 1:
                skin += "  <TEXT id='text" + id + "' text='Gain " + id + "' font='Arial' size='$unit$'/>\n";
                break;
            case 2:
                skin += "  <PARAM id='gain" + id + "' min='-60' max='12' default='0' unit='dB'/>\n";
                break;
            default:
                skin += "  <CELL h_align='center' v_align='top' margin='4'><IMAGE image='led.png'/></CELL>\n";
                break;
            }
        }
        skin += "</PANEL>\n";
    }
    return skin + "</SKIN>\n";
}

const std::string& SkinPath()
{
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / ("zephal-bench-skin-" + std::to_string(getpid()) + ".xml"))
                .string();
        std::ofstream(file) << GenerateSkin();
        return file;
    }();
    return path;
}

class CCounter
{
public:
    bool Open(const IConstNamedAttributes&)
    {
        ++m_Count;
        return true;
    }
    bool Close() { return true; }
    long m_Count = 0;
};

void BM_SkinParser(benchmark::State& state)
{
    const std::string& path = SkinPath();
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinParser parser(&log);
    CCounter counter;
    using COpen = Core::TArgReturnCommand<CCounter, bool, const IConstNamedAttributes&>;
    for (const char* name : {"SKIN", "PANEL", "IMAGE_KNOB", "TEXT", "PARAM", "CELL", "IMAGE"}) {
        parser.RegisterStartElementHandler(name, new COpen(&counter, &CCounter::Open));
        parser.RegisterEndElementHandler(name, new Core::TReturnCommand<CCounter, bool>(&counter, &CCounter::Close));
    }
    parser.SetRootElementName("SKIN");
    for (auto _ : state) {
        if (!parser.Parse(path.c_str()))
            state.SkipWithError("parse failed");
    }
    state.counters["elements"] = static_cast<double>(counter.m_Count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SkinParser)->Unit(benchmark::kMillisecond);

class CNothing : public XERCES_CPP_NAMESPACE::DefaultHandler
{
};

void BM_BareSax(benchmark::State& state)
{
    namespace Xerces = XERCES_CPP_NAMESPACE;
    const std::string& path = SkinPath();
    const SkinEngine::CXercesUse xerces;
    CNothing nothing;
    Xerces::SecurityManager security;
    security.setEntityExpansionLimit(10000);
    const std::unique_ptr<Xerces::SAX2XMLReader> reader(Xerces::XMLReaderFactory::createXMLReader());
    reader->setFeature(Xerces::XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(Xerces::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(Xerces::XMLUni::fgXercesSecurityManager, &security);
    reader->setContentHandler(&nothing);
    reader->setErrorHandler(&nothing);
    for (auto _ : state)
        reader->parse(path.c_str());
}
BENCHMARK(BM_BareSax)->Unit(benchmark::kMillisecond);

}  // namespace
