// The factory skin opened in a window: its load over one plug-in instance (the pre-pass, the
// instance's curves and parameters published as the plug-in window's host publishes them, the build)
// plus the first display pass. Paired in one run with a bare SAX parse of the same file (the reader
// kept from run to run) plus the same picture drawn with Cairo directly: the background, the grid
// lines, the twelve curves' polylines from the same functions through the same axis mappings with
// the skin's colours and pens, and, through the text drawer in the skin's font, the rulers' labels
// and the controls' titles and values (formatted by the parameters' own formatters). The XML library
// is held on both sides. The counter "ratio" is the window's CPU time over the plain side's.
#include "BenchDesktop.h"
#include "Core/SingletonInstance.h"
#include "Core/Value.h"
#include "DataModel/CurveViewer.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/SharedFont.h"
#include "Graphics/TextDrawer.h"
#include "SkinParser/XercesText.h"
#include "SkinUI/FactorySkinTesting.h"
#include "SkinUI/SkinWindow.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace Zephal;
using namespace Zephal::SkinEngine;
using DataModel::Controls::IParamViewerConfig;
using Graphics::CColor;
namespace Xerces = XERCES_CPP_NAMESPACE;

constexpr int kWidth = 800, kHeight = 560;
// The skin's plot and rulers, where its layout puts them.
constexpr int kPlotX = 76, kPlotY = 40, kPlotWidth = 690, kPlotHeight = 372;
constexpr int kRulerWidth = 48, kRulerHeight = 18;
constexpr int kCurves = 12, kXLines = 12, kYLines = 7;
// The controls: two rows of six, each a title over a value, in the skin's cells.
constexpr int kControls = 12, kControlsPerRow = 6, kControlWidth = 124, kControlStep = 130;
constexpr int kControlsY = 446, kControlRowStep = 45, kTitleHeight = 15, kValueHeight = 22;
constexpr int kFontHeight = 12;
const char* const kTitles[kControls] = {"Precision",     "Speed", "Attack", "Release", "Peak Reset", "Abs Threshold",
                                        "Rel Threshold", "Slope", "Offset", "Peak",    "Average",    "Stereo Mode"};
const CColor kBackground(0x15, 0x18, 0x1D), kGrid(0x2E, 0x34, 0x3D), kSubdivision(0x20, 0x25, 0x2C),
    kLabel(0x8A, 0x92, 0x9C), kText(0xD0, 0xD5, 0xDC);
const CColor kGroups[] = {CColor(0x4F, 0xC3, 0xF7), CColor(0xFF, 0xB7, 0x4D), CColor(0x81, 0xC7, 0x84),
                          CColor(0xE5, 0x73, 0x73)};

// The window side: a fresh skin window in the benchmarks' desktop each time.
class CWindowSide
{
public:
    explicit CWindowSide(const Audio::Plugin::IPluginGUIConnections& connections) : m_Connections(connections) {}

    bool Open()
    {
        CGUISkinWindow window;
        window.SetShowReport(false);
        ISkinModelExposure* requests = window.PreParse(ZEPHAL_FACTORY_SKIN);
        if (requests == nullptr)
            return false;
        SkinEngine::Testing::PublishInstanceObjects(m_Connections, window.GetSkinData().GetSkinModel(), requests);
        const bool loaded = window.Create(&m_Desktop.GetParent(), ZEPHAL_FACTORY_SKIN, true) && window.IsLoaded();
        m_Desktop.GetDesktop().Display();
        benchmark::DoNotOptimize(cairo_image_surface_get_data(m_Desktop.GetWindow().GetSurface()));
        window.Unload();
        return loaded;
    }

private:
    const Audio::Plugin::IPluginGUIConnections& m_Connections;
    Bench::CBenchDesktop m_Desktop{{kWidth, kHeight}};
};

class CNothing : public Xerces::DefaultHandler
{
};

// The font manager, held for the labels' font.
struct CAcquiredFonts
{
    CAcquiredFonts() { fonts.Acquire(); }
    Core::TSingletonInstance<Graphics::CFontManager> fonts;
};

// The plain side: a SAX reader kept from run to run, and a bitmap of the window's size drawn with
// Cairo and, for the labels, through a text drawer on the bitmap's draw surface.
class CPlainSide
{
public:
    explicit CPlainSide(const Audio::Plugin::IPluginGUIConnections& connections)
        : m_Curves(*connections.GetOutputCurves()), m_Inputs(*connections.GetInputParams()),
          m_Reader(Xerces::XMLReaderFactory::createXMLReader()), m_Surface(m_Bitmap.CreateDrawSurface()),
          m_Target(cairo_image_surface_create_for_data(m_Bitmap.GetBits(), CAIRO_FORMAT_ARGB32, kWidth, kHeight,
                                                       cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, kWidth))),
          m_Cairo(cairo_create(m_Target))
    {
        m_Security.setEntityExpansionLimit(10000);
        m_Reader->setFeature(Xerces::XMLUni::fgXercesLoadExternalDTD, false);
        m_Reader->setFeature(Xerces::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        m_Reader->setProperty(Xerces::XMLUni::fgXercesSecurityManager, &m_Security);
        m_Reader->setContentHandler(&m_Nothing);
        m_Reader->setErrorHandler(&m_Nothing);
        const DataModel::Objects::IConstCurveInfo& info = m_Curves.GetAt(0).GetInfo();
        m_Shape.GetCurveInfo().SetXInfo(info.GetXInfo());
        m_Shape.GetCurveInfo().SetYInfo(info.GetYInfo());
        m_Mapping.GetXViewerConfig().SetLogScale(true);
        m_Font.SetHeight(kFontHeight);  // the skin's text style
        m_Labels.SetFont(m_Font);
        m_Labels.SetTransparent(true);
    }
    CPlainSide(const CPlainSide&) = delete;
    CPlainSide& operator=(const CPlainSide&) = delete;
    ~CPlainSide()
    {
        cairo_destroy(m_Cairo);
        cairo_surface_destroy(m_Target);
    }

    void Open()
    {
        m_Reader->parse(ZEPHAL_FACTORY_SKIN);
        UseColour(kBackground);
        cairo_paint(m_Cairo);
        cairo_set_line_width(m_Cairo, 1.0);
        StrokeGrid();
        StrokeCurves();
        cairo_surface_flush(m_Target);
        DrawLabels();
        DrawControls();
        benchmark::DoNotOptimize(m_Bitmap.GetBits());
    }

    // Whether anything but the background was drawn under the plot, where only text goes: a font
    // that draws nothing would make the plain side cheaper than the picture it stands for.
    bool DrewControlTexts() const
    {
        const std::uint32_t background =
            0xFF000000u | (std::uint32_t(kBackground.r) << 16) | (std::uint32_t(kBackground.g) << 8) | kBackground.b;
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(m_Bitmap.GetBits());
        for (int row = kControlsY; row < kHeight; ++row)
            for (int column = 0; column < kWidth; ++column)
                if ((pixels[row * kWidth + column] | 0xFF000000u) != background)
                    return true;
        return false;
    }

private:
    void UseColour(const CColor& colour)
    {
        cairo_set_source_rgb(m_Cairo, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    }
    void StrokeGrid()
    {
        for (int k = 0; k < kXLines; ++k) {
            const double column = kPlotX + std::floor(double(k) * (kPlotWidth - 1) / (kXLines - 1)) + 0.5;
            cairo_move_to(m_Cairo, column, kPlotY);
            cairo_line_to(m_Cairo, column, kPlotY + kPlotHeight);
        }
        for (int k = 0; k < kYLines; ++k) {
            const double row = kPlotY + std::floor(double(k) * (kPlotHeight - 1) / (kYLines - 1)) + 0.5;
            cairo_move_to(m_Cairo, kPlotX, row);
            cairo_line_to(m_Cairo, kPlotX + kPlotWidth, row);
        }
        UseColour(kGrid);
        cairo_stroke(m_Cairo);
        // One dotted subdivision between each two level lines.
        for (int k = 0; k + 1 < kYLines; ++k) {
            const double row = kPlotY + std::floor((double(k) + 0.5) * (kPlotHeight - 1) / (kYLines - 1)) + 0.5;
            cairo_move_to(m_Cairo, kPlotX, row);
            cairo_line_to(m_Cairo, kPlotX + kPlotWidth, row);
        }
        const double dot[] = {1.0, 1.0};
        cairo_set_dash(m_Cairo, dot, 2, 0.0);
        UseColour(kSubdivision);
        cairo_stroke(m_Cairo);
        cairo_set_dash(m_Cairo, nullptr, 0, 0.0);
    }
    // One point per pixel column; instant curves solid, maximum ones dotted, averages dashed.
    void StrokeCurves()
    {
        const IParamViewerConfig& x = m_Mapping.GetXViewerConfigConst();
        const IParamViewerConfig& y = m_Mapping.GetYViewerConfigConst();
        const double dot[] = {1.0, 2.0}, dash[] = {6.0, 3.0};
        for (int i = 0; i < kCurves; ++i) {
            const std::unique_ptr<Math::IFunction> curve = m_Curves.GetAt(i).CreateValue();
            for (int column = 0; column < kPlotWidth; ++column) {
                const float value = curve->Evaluate(x.PositionToValue(float(column) / float(kPlotWidth - 1)));
                const double row = double(kPlotHeight - 1) * (1.0 - double(y.ValueToPosition(value, false))) + 0.5;
                cairo_line_to(m_Cairo, kPlotX + column + 0.5, kPlotY + row);
            }
            const int kind = i % 3;
            cairo_set_dash(m_Cairo, kind == 1 ? dot : dash, kind == 0 ? 0 : 2, 0.0);
            UseColour(kGroups[i / 3]);
            cairo_stroke(m_Cairo);
        }
        cairo_set_dash(m_Cairo, nullptr, 0, 0.0);
    }
    // The frequency labels under the plot (two significant digits, "k" from 1 kHz) and the level
    // labels beside it, each in its slot.
    void DrawLabels()
    {
        const IParamViewerConfig& x = m_Mapping.GetXViewerConfigConst();
        const IParamViewerConfig& y = m_Mapping.GetYViewerConfigConst();
        m_Labels.SetTextColor(kLabel);
        char text[32];
        for (int k = 0; k < kXLines; ++k) {
            const float position = float(k) / float(kXLines - 1);
            const double value = double(x.PositionToValue(position));
            const double step = std::pow(10.0, std::floor(std::log10(value)) - 1.0);
            const double rounded = std::round(value / step) * step;
            const bool kilo = rounded >= 1000.0;
            std::snprintf(text, sizeof text, "%.1f%sHz", kilo ? rounded / 1000.0 : rounded, kilo ? "k" : "");
            DrawLabel(text, {kPlotX + int(position * kPlotWidth) - 30, kPlotY + kPlotHeight + 2, 60, kRulerHeight});
        }
        for (int k = 0; k < kYLines; ++k) {
            const float position = float(k) / float(kYLines - 1);
            std::snprintf(text, sizeof text, "%.0f dB", double(y.PositionToValue(position)));
            DrawLabel(text,
                      {kPlotX - 18 - kRulerWidth, kPlotY + int((1.0f - position) * kPlotHeight) - 8, kRulerWidth, 16});
        }
    }
    // Each control's title, then its value as the window shows it: the parameter's text and unit
    // for the first nine, the two buttons' captions and the stereo mode's text.
    void DrawControls()
    {
        for (int i = 0; i < kControls; ++i) {
            const int x = 10 + (i % kControlsPerRow) * kControlStep;
            const int y = kControlsY + (i / kControlsPerRow) * kControlRowStep;
            m_Labels.SetTextColor(kLabel);
            DrawLabel(kTitles[i], {x, y, kControlWidth, kTitleHeight});
            m_Labels.SetTextColor(kText);
            DrawLabel(ValueText(i + 1).c_str(), {x, y + kTitleHeight + 2, kControlWidth, kValueHeight});
        }
    }
    std::string ValueText(int input)
    {
        if (input == 10 || input == 11)
            return input == 10 ? "Reset Peak" : "Reset Average";
        const DataModel::Objects::ICaptureParam& param = m_Inputs.GetAt(input);
        const DataModel::Objects::IConstParamInfo& info = param.GetInfo();
        DataModel::Objects::IParamValueToText* formatter = info.GetValueToText();
        if (formatter == nullptr)
            return std::to_string(param.Get());
        char* formatted = nullptr;
        formatter->ValueToText(param.Get(), &formatted);
        std::string text(formatted);
        delete[] formatted;
        if (input < 10 && !std::string_view(info.GetUnit()).empty())
            text.append(" ").append(info.GetUnit());
        return text;
    }
    void DrawLabel(const char* text, const Core::C2DRectangle& slot)
    {
        m_Text.Set(text);
        m_Labels.SetSize({slot.width, slot.height});
        m_Surface->Translate({slot.x, slot.y});
        m_Labels.Draw(*m_Surface, nullptr);
        m_Surface->Translate({-slot.x, -slot.y});
    }

    CAcquiredFonts m_Fonts;  // first in, last out: the surface and the drawer hold fonts
    const Audio::Plugin::IConstCurveHolders& m_Curves;
    Audio::Plugin::IInputParams& m_Inputs;
    CNothing m_Nothing;
    Xerces::SecurityManager m_Security;
    std::unique_ptr<Xerces::SAX2XMLReader> m_Reader;
    Graphics::CDIBBitmap m_Bitmap{Core::C2DSize(kWidth, kHeight), 32};
    std::unique_ptr<Graphics::IDrawSurface> m_Surface;
    cairo_surface_t* m_Target;
    cairo_t* m_Cairo;
    DataModel::Objects::CCaptureCurve m_Shape;
    DataModel::Controls::CCurveViewer m_Mapping{m_Shape};
    Graphics::CSharedFont m_Font{*Graphics::CFontManager::GetInstance(),
                                 Graphics::CFontManager::GetInstance()->GetDefaultFont()};
    Core::TValue<const char*> m_Text;
    Graphics::CTextDrawer m_Labels{m_Text};
};

void BM_FactorySkinOpenVersusSaxAndCairo(benchmark::State& state)
{
    const CXercesUse xerces;  // the XML library and the font manager, held on both sides
    const CAcquiredFonts fonts;
    SkinEngine::Testing::CPluginInstance plugin;
    CWindowSide window(plugin.Connections());
    if (!window.Open()) {
        state.SkipWithError("the factory skin did not load");
        return;
    }
    CPlainSide plain(plugin.Connections());
    plain.Open();
    if (!plain.DrewControlTexts()) {
        state.SkipWithError("the plain side drew no text");
        return;
    }
    constexpr int kTurnSteps = 2;
    bool loaded = true;
    const Bench::CPairedSeconds seconds = Bench::RunPaired(
        state, kTurnSteps, [&] { loaded = window.Open() && loaded; }, [&] { plain.Open(); });
    if (!loaded)
        state.SkipWithError("a load failed");
    Bench::SetPairedCounters(state, seconds, kTurnSteps, "window_ms", "plain_ms");
}
BENCHMARK(BM_FactorySkinOpenVersusSaxAndCairo)->Unit(benchmark::kMillisecond);

}  // namespace
