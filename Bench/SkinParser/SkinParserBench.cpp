// The skin reader against a bare SAX2 parse of the same generated skin whose handler touches every
// attribute (each character of each name and value): the cost of the skin language's layer, of the
// recording of the reading and of the dispatch to handlers. The bare reader is configured as the
// skin reader's and kept from parse to parse, as the skin reader keeps its own.
//
// Two pairs: the first read of a file (a few bytes of a comment change before every parse on both
// sides, so the skin reader's kept reading never matches), and the replay of a kept reading (the
// file unchanged), which serves the build after the pre-pass, against the same bare parse. Both
// sides count the elements given to handlers (outside definitions and variables) and the bytes of
// their ids; the benchmark stops with an error when the counts differ.
#include "Core/MemMessageLog.h"
#include "SkinParser/SkinParser.h"
#include "SkinParser/XercesText.h"
#include "Support/PairedRun.h"

#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal;
using Containers::IConstNamedAttributes;
namespace Xerces = XERCES_CPP_NAMESPACE;

// The comment whose digits change before each first read, right after the declaration.
constexpr const char* kDeclaration = "<?xml version='1.0' encoding='utf-8'?>\n";
constexpr int kStampDigits = 8;

// A skin of 40 panels, each with a variable, a defined element and 50 widgets of four kinds: 2000
// widgets under 40 defines and 41 variables, about 4200 elements.
std::string GenerateSkin()
{
    std::string skin = std::string(kDeclaration) + "<!-- " + std::string(kStampDigits, '0') +
                       " -->\n<SKIN>\n<VARIABLE id='unit' value='12'/>\n";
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

// The generated skin in a temporary file of this process, whose comment can be restamped in place.
class CSkinFile
{
public:
    CSkinFile()
        : m_Path((std::filesystem::temp_directory_path() / ("zephal-bench-skin-" + std::to_string(getpid()) + ".xml"))
                     .string())
    {
        std::ofstream(m_Path) << GenerateSkin();
        m_File = open(m_Path.c_str(), O_WRONLY);
    }
    CSkinFile(const CSkinFile&) = delete;
    CSkinFile& operator=(const CSkinFile&) = delete;
    ~CSkinFile()
    {
        if (m_File >= 0)
            close(m_File);
        std::filesystem::remove(m_Path);
    }

    const char* GetPath() const { return m_Path.c_str(); }
    bool IsOpen() const { return m_File >= 0; }
    // Changes the comment's digits: the next parse reads bytes no reading was made of.
    void Restamp()
    {
        char digits[kStampDigits + 1];
        std::snprintf(digits, sizeof digits, "%0*u", kStampDigits, ++m_Stamp % 100000000u);
        const off_t at = off_t(std::strlen(kDeclaration) + std::strlen("<!-- "));
        if (pwrite(m_File, digits, kStampDigits, at) != kStampDigits)
            m_Failed = true;
    }
    bool Failed() const { return m_Failed; }

private:
    std::string m_Path;
    int m_File = -1;
    unsigned m_Stamp = 0;
    bool m_Failed = false;
};

// What a side gave its handlers in one parse.
struct CTally
{
    long elements = 0;
    long idBytes = 0;
    bool operator==(const CTally&) const = default;
};

class CCounter
{
public:
    bool Open(const IConstNamedAttributes& attributes)
    {
        ++m_Tally.elements;
        if (const char* id = attributes.GetValue("id"))
            m_Tally.idBytes += long(std::strlen(id));
        return true;
    }
    bool Close() { return true; }
    CTally m_Tally;
};

// The skin reader with handlers for the elements the generated skin gives them.
class CSkinReaderSide
{
public:
    CSkinReaderSide() : m_Parser(&m_Log)
    {
        using COpen = Core::TArgReturnCommand<CCounter, bool, const IConstNamedAttributes&>;
        for (const char* name : {"SKIN", "PANEL", "IMAGE_KNOB", "TEXT", "PARAM", "CELL", "IMAGE"}) {
            m_Parser.RegisterStartElementHandler(name, new COpen(&m_Counter, &CCounter::Open));
            m_Parser.RegisterEndElementHandler(name,
                                               new Core::TReturnCommand<CCounter, bool>(&m_Counter, &CCounter::Close));
        }
        m_Parser.SetRootElementName("SKIN");
    }
    // The tally of one parse, or elements -1 when it failed.
    CTally Parse(const char* path)
    {
        m_Counter.m_Tally = {};
        if (!m_Parser.Parse(path))
            return {-1, 0};
        return m_Counter.m_Tally;
    }
    size_t GetKeptReadingCount() const { return m_Parser.GetKeptReadingCount(); }

private:
    CoreUtilities::CMemMessageLog m_Log;
    SkinEngine::CSkinParser m_Parser;
    CCounter m_Counter;
};

// Touches every character of every attribute's name and value, and tallies the elements the skin
// reader would give its handlers: those outside variables and definitions.
class CTouchingHandler : public Xerces::DefaultHandler
{
public:
    void startElement(const XMLCh*, const XMLCh*, const XMLCh* qName, const Xerces::Attributes& attributes) override
    {
        if (m_DefineDepth > 0 || Is(qName, u"DEFINE"))
            ++m_DefineDepth;
        const bool handled = m_DefineDepth == 0 && !Is(qName, u"VARIABLE");
        m_Tally.elements += handled ? 1 : 0;
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
            const XMLCh* name = attributes.getQName(i);
            const XMLCh* value = attributes.getValue(i);
            m_Touched += Sum(name) + Sum(value);
            if (handled && name[0] == u'i' && name[1] == u'd' && name[2] == 0)
                m_Tally.idBytes += long(Xerces::XMLString::stringLen(value));
        }
    }
    void endElement(const XMLCh*, const XMLCh*, const XMLCh*) override
    {
        if (m_DefineDepth > 0)
            --m_DefineDepth;
    }
    CTally TakeTally()
    {
        benchmark::DoNotOptimize(m_Touched);
        return std::exchange(m_Tally, CTally{});
    }

private:
    static unsigned Sum(const XMLCh* text)
    {
        unsigned sum = 0;
        for (; *text != 0; ++text)
            sum += *text;
        return sum;
    }
    static bool Is(const XMLCh* name, const char16_t* expected)
    {
        for (; *expected != 0; ++name, ++expected)
            if (*name != XMLCh(*expected))
                return false;
        return *name == 0;
    }

    CTally m_Tally;
    unsigned m_Touched = 0;
    int m_DefineDepth = 0;
};

// A bare SAX2 reader configured as the skin reader's, kept from parse to parse.
class CBareSaxSide
{
public:
    CBareSaxSide() : m_Reader(Xerces::XMLReaderFactory::createXMLReader())
    {
        m_Security.setEntityExpansionLimit(10000);
        m_Reader->setFeature(Xerces::XMLUni::fgXercesLoadExternalDTD, false);
        m_Reader->setFeature(Xerces::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        m_Reader->setProperty(Xerces::XMLUni::fgXercesSecurityManager, &m_Security);
        m_Reader->setContentHandler(&m_Handler);
        m_Reader->setErrorHandler(&m_Handler);
    }
    CTally Parse(const char* path)
    {
        m_Reader->parse(path);
        return m_Handler.TakeTally();
    }

private:
    CTouchingHandler m_Handler;
    Xerces::SecurityManager m_Security;
    std::unique_ptr<Xerces::SAX2XMLReader> m_Reader;
};

// Runs the skin reader and the bare parse paired, restamping the file before every parse of either
// side when firstRead is set; stops with an error when a parse fails or the tallies differ.
void RunReaderVersusSax(benchmark::State& state, bool firstRead)
{
    const SkinEngine::CXercesUse xerces;
    CSkinFile file;
    if (!file.IsOpen()) {
        state.SkipWithError("the skin file cannot be written");
        return;
    }
    CSkinReaderSide reader;
    CBareSaxSide bare;
    CTally readerTally = reader.Parse(file.GetPath()), bareTally = bare.Parse(file.GetPath());
    if (readerTally.elements <= 0 || !(readerTally == bareTally)) {
        state.SkipWithError("the skin reader and the bare parse gave their handlers different elements");
        return;
    }
    const CTally expected = readerTally;
    bool same = true;
    constexpr int kTurnSteps = 4;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(
        state, kTurnSteps,
        [&] {
            if (firstRead)
                file.Restamp();
            same = reader.Parse(file.GetPath()) == expected && same;
        },
        [&] {
            if (firstRead)
                file.Restamp();
            same = bare.Parse(file.GetPath()) == expected && same;
        });
    if (!same || file.Failed())
        state.SkipWithError("a parse gave its handlers other elements than the first");
    if (!firstRead && reader.GetKeptReadingCount() == 0)
        state.SkipWithError("the skin reader kept no reading to replay");
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "reader_ms", "sax_ms");
    state.counters["elements"] = double(expected.elements);
}

void BM_SkinReaderFirstReadVersusSax(benchmark::State& state)
{
    RunReaderVersusSax(state, true);
}
BENCHMARK(BM_SkinReaderFirstReadVersusSax)->Unit(benchmark::kMillisecond);

void BM_SkinReaderReplayVersusSax(benchmark::State& state)
{
    RunReaderVersusSax(state, false);
}
BENCHMARK(BM_SkinReaderReplayVersusSax)->Unit(benchmark::kMillisecond);

}  // namespace
