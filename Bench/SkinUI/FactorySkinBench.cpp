// The factory skin opened in a window: its load over one plug-in instance (the pre-pass, the
// instance's curves and parameters published as the plug-in window's host publishes them, the build)
// plus the first display pass. Paired in one run with a bare SAX parse of the same file (the reader
// kept from run to run) plus the same picture drawn with Cairo directly: the background, the grid
// with its origin lines and subdivisions, the twelve curves' polylines from the same functions through
// the same axis mappings in the skin's colours and drawing order, the two frame pictures (decoded on
// every run, as the window decodes them on every load: its image cache lets go of them when the
// window goes), the legend's picture of lines (likewise), and, through the text drawer in the skin's
// font, the legend, the level ruler's labels, the frequency labels and the controls' titles and
// values (formatted by the parameters' own formatters). The
// XML library is held on both sides. The counter "ratio" is the window's CPU time over the plain
// side's.
//
// Before timing, both sides draw once and must agree: the same texts, the same areas for every text,
// ruler, grid, curve and control element the window built from the document, the curves' colours
// and order as the document gives them, and the same pixels everywhere but near the curves (our
// anti-aliased line drawing and Cairo's path stroker do not give the same pixels); otherwise the
// benchmark stops with an error and leaves both pictures as PNGs.
#include "BenchDesktop.h"
#include "Core/SingletonInstance.h"
#include "Core/Value.h"
#include "DataModel/CurveViewer.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/ImageFile.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/SharedFont.h"
#include "Graphics/TextDrawer.h"
#include "SkinParser/XercesText.h"
#include "SkinUI/FactorySkinPicture.h"
#include "SkinUI/FactorySkinTesting.h"
#include "SkinUI/SkinWindow.h"
#include "Support/PairedRun.h"
#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

using namespace Zephal;
using namespace Zephal::SkinEngine;
using Core::C2DRectangle;
using DataModel::Controls::IParamViewerConfig;
using Graphics::CColor;
namespace Xerces = XERCES_CPP_NAMESPACE;

constexpr int kWidth = 800, kHeight = 560;
// Where the skin's layout puts its elements (the check below holds them against the areas the
// window gives the elements it builds from the document).
const C2DRectangle kLevelRuler{10, 30, 52, 430}, kPlot{83, 54, 681, 384};
constexpr int kLevelMargin = 23;
constexpr int kYLines = 7, kYSubdivisions = 1;
// The skin draws its frequency lines with three grids, one decade apart each.
constexpr int kGrids = 3;
constexpr int kLegendY = 8, kLegendHeight = 16;
// The frequency lines (the first one the plot's left edge, where the origin line lies) and their
// labels, each centred on its line: the first label 42 pixels wide, the others 50.
const float kFrequencies[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
const char* const kFrequencyTexts[] = {"10 Hz", "20 Hz", "50 Hz", "100 Hz", "200 Hz", "500 Hz",
                                       "1 kHz", "2 kHz", "5 kHz", "10 kHz", "20 kHz"};
constexpr int kFrequencyLabelY = 444, kFrequencyLabelHeight = 16, kFirstLabelWidth = 42, kLabelWidth = 50;
// The controls: two rows of six columns, each a title over a value (or a framed button or menu).
constexpr int kControls = 12, kControlsPerRow = 6, kControlX = 13, kControlStep = 130, kControlWidth = 124;
constexpr int kControlsY = 466, kControlRowStep = 46, kTitleHeight = 16, kValueY = 18, kValueHeight = 22;
const char* const kTitles[kControls] = {"Precision",     "Speed", "Attack", "Release", "Peak Reset", "Abs Threshold",
                                        "Rel Threshold", "Slope", "Offset", "Peak",    "Average",    "Stereo Mode"};
constexpr int kPeakButton = 9, kAverageButton = 10, kStereoMenu = 11;
constexpr int kFontHeight = 12;

const CColor kBackground(0x15, 0x18, 0x1D), kGrid(0x2E, 0x34, 0x3D), kOrigin(0x4A, 0x52, 0x5E),
    kSubdivision(0x20, 0x25, 0x2C), kLabel(0xA0, 0xA8, 0xB2), kText(0xD0, 0xD5, 0xDC);

// The legend: the groups in their Instant colours, then the kinds' names in the label colour.
struct CLegendEntry
{
    const char* text;
    int x, width;
    CColor colour;
};
const CLegendEntry kLegend[] = {
    {"Channel 1", 83, 80, CColor(0x4F, 0xC3, 0xF7)},      {"Channel 2", 163, 80, CColor(0xFF, 0xB7, 0x4D)},
    {"Channels avg", 243, 100, CColor(0x81, 0xC7, 0x84)}, {"Channels max", 343, 100, CColor(0xE5, 0x73, 0x73)},
    {"Instant", 564, 56, CColor(0xA0, 0xA8, 0xB2)},       {"Average", 640, 60, CColor(0xA0, 0xA8, 0xB2)},
    {"Max", 720, 44, CColor(0xA0, 0xA8, 0xB2)},
};
// The kinds' lines in the legend, one picture behind their names.
const char* const kLegendLines = "Images/legend_kinds.png";
const C2DRectangle kLegendLinesArea{544, 8, 220, 16};

// The curves in drawing order: Max first and dimmest, Instant last and brightest.
struct CCurveStyle
{
    int curve;
    std::uint32_t colour;
};
constexpr int kCurves = 12;
constexpr CCurveStyle kCurveOrder[kCurves] = {
    {10, 0x734144}, {7, 0x46674B}, {4, 0x7E6033}, {1, 0x2F657F}, {11, 0xA75859}, {8, 0x619265},
    {5, 0xB9873F},  {2, 0x3E90B6}, {9, 0xE57373}, {6, 0x81C784}, {3, 0xFFB74D},  {0, 0x4FC3F7},
};

CColor Rgb(std::uint32_t colour)
{
    return CColor(std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour));
}

C2DRectangle ControlColumn(int control)
{
    return {kControlX + (control % kControlsPerRow) * kControlStep,
            kControlsY + (control / kControlsPerRow) * kControlRowStep, kControlWidth, kValueY + kValueHeight};
}
C2DRectangle ValueArea(int control)
{
    const C2DRectangle column = ControlColumn(control);
    return {column.x, column.y + kValueY, kControlWidth, kValueHeight};
}

// Half up, as pixel positions are rounded.
int RoundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

// An element's kind and area, and the texts drawn: what both sides must agree on.
using CElementArea = std::tuple<std::string, int, int, int, int>;
CElementArea ElementArea(const std::string& kind, const C2DRectangle& area)
{
    return {kind, area.x, area.y, area.width, area.height};
}
struct CPictureFacts
{
    std::vector<CElementArea> areas;
    std::vector<std::string> texts;
    void Sort()
    {
        std::sort(areas.begin(), areas.end());
        std::sort(texts.begin(), texts.end());
    }
};

// The window side: a fresh skin window in the benchmarks' desktop each time.
class CWindowSide
{
public:
    explicit CWindowSide(const Audio::Plugin::IPluginGUIConnections& connections) : m_Connections(connections) {}

    bool Open() { return Open(nullptr); }

    // Opens the window once with its elements recorded: the texts they draw, their areas and the
    // picture of the first display pass.
    bool OpenRecorded(CPictureFacts& facts, Graphics::CDIBBitmap& picture)
    {
        std::vector<SkinEngine::Testing::CBuiltElement> built;
        const bool loaded = Open([&](CGUISkinWindow& window, bool after) {
            if (!after) {
                SkinEngine::Testing::RecordBuiltElements(window, built);
                return;
            }
            for (const SkinEngine::Testing::CBuiltElement& element : built) {
                facts.areas.push_back(ElementArea(element.name, SkinEngine::Testing::AreaOf(*element.widget)));
                TestSupport::CRecordingSurface surface;
                element.widget->GetGraphics()->Draw(surface, nullptr);
                for (const TestSupport::CDrawCall& call : surface.GetCalls())
                    if (!call.text.empty())
                        facts.texts.push_back(call.text);
            }
            cairo_surface_t* shown = m_Desktop.GetWindow().GetSurface();
            cairo_surface_flush(shown);
            const int stride = cairo_image_surface_get_stride(shown);
            const unsigned char* pixels = cairo_image_surface_get_data(shown);
            for (int row = 0; row < kHeight; ++row)
                std::copy_n(pixels + row * stride, kWidth * 4, picture.GetBits() + row * kWidth * 4);
        });
        facts.Sort();
        return loaded;
    }

private:
    template <class Probe>
    bool Open(Probe probe)
    {
        CGUISkinWindow window;
        window.SetShowReport(false);
        if constexpr (!std::is_same_v<Probe, std::nullptr_t>)
            probe(window, false);
        ISkinModelExposure* requests = window.PreParse(ZEPHAL_FACTORY_SKIN);
        if (requests == nullptr)
            return false;
        SkinEngine::Testing::PublishInstanceObjects(m_Connections, window.GetSkinData().GetSkinModel(), requests);
        const bool loaded = window.Create(&m_Desktop.GetParent(), ZEPHAL_FACTORY_SKIN, true) && window.IsLoaded();
        m_Desktop.GetDesktop().Display();
        benchmark::DoNotOptimize(cairo_image_surface_get_data(m_Desktop.GetWindow().GetSurface()));
        if constexpr (!std::is_same_v<Probe, std::nullptr_t>)
            probe(window, true);
        window.Unload();
        return loaded;
    }

    const Audio::Plugin::IPluginGUIConnections& m_Connections;
    Bench::CBenchDesktop m_Desktop{{kWidth, kHeight}};
};

class CNothing : public Xerces::DefaultHandler
{
};

// The curve graphs of the document in their order, as (curve identifier, colour) pairs: read once,
// to hold the plain side's curve order and colours against the file.
class CCurveGraphReader : public Xerces::DefaultHandler
{
public:
    void startElement(const XMLCh* const, const XMLCh* const localname, const XMLCh* const,
                      const Xerces::Attributes& attributes) override
    {
        if (Text(localname) == "CURVE_GRAPH")
            curves.emplace_back(Attribute(attributes, "curve_id"), Attribute(attributes, "color"));
    }
    std::vector<std::pair<std::string, std::string>> curves;

private:
    static std::string Text(const XMLCh* text)
    {
        if (text == nullptr)
            return {};
        char* transcoded = Xerces::XMLString::transcode(text);
        std::string result(transcoded);
        Xerces::XMLString::release(&transcoded);
        return result;
    }
    static std::string Attribute(const Xerces::Attributes& attributes, const char* name)
    {
        XMLCh* key = Xerces::XMLString::transcode(name);
        const XMLCh* value = attributes.getValue(key);
        Xerces::XMLString::release(&key);
        return Text(value);
    }
};

// The font manager, held for the labels' font.
struct CAcquiredFonts
{
    CAcquiredFonts() { fonts.Acquire(); }
    Core::TSingletonInstance<Graphics::CFontManager> fonts;
};

// The plain side: a SAX reader kept from run to run, and a bitmap of the window's size drawn with
// Cairo and, for the texts and the frame pictures, through a text drawer and the draw surface of the
// bitmap.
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
        m_RulerLabels.SetFont(m_Font);
        m_RulerLabels.SetTransparent(true);
        m_RulerLabels.SetTextColor(kLabel);
        const std::string skin(ZEPHAL_FACTORY_SKIN);
        const std::string folder = skin.substr(0, skin.find_last_of('/') + 1);
        m_ButtonPath = folder + "Images/button.png";
        m_MenuPath = folder + "Images/menu_button.png";
        m_LegendPath = folder + kLegendLines;
        const IParamViewerConfig& x = m_Mapping.GetXViewerConfigConst();
        for (const float frequency : kFrequencies)
            m_FrequencyColumns.push_back(
                RoundHalfUp(double(x.ValueToPosition(frequency, false) * float(kPlot.width - 1))));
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
        DrawGrid();
        StrokeCurves();
        cairo_surface_flush(m_Target);
        DrawLegend();
        DrawLevelLabels();
        DrawFrequencyLabels();
        DrawControls();
        benchmark::DoNotOptimize(m_Bitmap.GetBits());
    }

    // Draws once with every text and every element's area noted.
    void OpenRecorded(CPictureFacts& facts)
    {
        m_Facts = &facts;
        Open();
        m_Facts = nullptr;
        facts.Sort();
    }

    const Graphics::CDIBBitmap& GetPicture() const { return m_Bitmap; }

    // The pixels near the curves, where the two sides' anti-aliased lines may differ: two pixels
    // around every point and every step between two columns' points.
    std::vector<bool> CurvePixels() const
    {
        std::vector<bool> near(std::size_t(kWidth) * kHeight, false);
        const auto mark = [&](int x, int top, int bottom) {
            for (int row = std::max(0, top - 2); row <= std::min(kHeight - 1, bottom + 2); ++row)
                for (int column = std::max(0, x - 2); column <= std::min(kWidth - 1, x + 2); ++column)
                    near[std::size_t(row) * kWidth + std::size_t(column)] = true;
        };
        for (const CCurveStyle& style : kCurveOrder) {
            const std::unique_ptr<Math::IFunction> curve = m_Curves.GetAt(style.curve).CreateValue();
            int previous = -1;
            for (int column = 0; column < kPlot.width; ++column) {
                const double at = CurveRow(*curve, column);
                if (!std::isfinite(at))
                    continue;
                const int row = kPlot.y + int(std::floor(std::clamp(at, -4.0, double(kPlot.height) + 4.0)));
                mark(kPlot.x + column, std::min(row, previous < 0 ? row : previous), std::max(row, previous));
                previous = row;
            }
        }
        return near;
    }

private:
    void UseColour(const CColor& colour)
    {
        cairo_set_source_rgb(m_Cairo, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    }
    void FillColumn(int u)
    {
        if (u >= 0 && u < kPlot.width)
            cairo_rectangle(m_Cairo, kPlot.x + u, kPlot.y, 1, kPlot.height);
    }
    // u counts rows up from the plot's bottom row.
    void FillRow(int u)
    {
        if (u >= 0 && u < kPlot.height)
            cairo_rectangle(m_Cairo, kPlot.x, kPlot.y + kPlot.height - 1 - u, kPlot.width, 1);
    }
    // The lines of one axis, walking out from its origin both ways (no main line at the origin), each
    // main line's subdivisions on its origin side, and one more set past each end.
    template <class Fill>
    void FillAxis(int length, int positions, int subdivisions, float origin, Fill fill, bool mainLines)
    {
        const float step = 1.0f / float(positions - 1);
        const auto span = float(length - 1);
        std::vector<int> offsets;
        for (int i = 1; i <= subdivisions; ++i)
            offsets.push_back(RoundHalfUp(double(float(i) * step / float(subdivisions + 1) * span)));
        const auto at = [&](int k, double direction) {
            return RoundHalfUp(double(float(double(origin) + direction * double(k) * double(step)) * span));
        };
        for (const double direction : {1.0, -1.0}) {
            int k = std::max(1, int(std::ceil((direction > 0 ? -1.0 - double(origin) : double(origin) - 2.0) / step)));
            int u = at(k, direction);
            for (; direction > 0 ? u < length : u >= 0; u = at(++k, direction)) {
                if (mainLines)
                    fill(u);
                else
                    for (const int offset : offsets)
                        fill(u - int(direction) * offset);
            }
            if (!mainLines)
                for (const int offset : offsets)
                    fill(u - int(direction) * offset);
        }
    }
    // The grid as the window layers it: the frequency lines, the level origin, the level
    // subdivisions and lines, the frequency origin last; one pixel wide, not smoothed.
    void DrawGrid()
    {
        const float xOrigin = m_Mapping.GetXViewerConfigConst().GetDefaultPosition(false);
        const float yOrigin = m_Mapping.GetYViewerConfigConst().GetDefaultPosition(false);
        const auto row = [this](int u) { FillRow(u); };
        const int originColumn = RoundHalfUp(double(float(kPlot.width - 1) * xOrigin));
        for (const int u : m_FrequencyColumns)
            if (u != originColumn)
                FillColumn(u);
        UseColour(kGrid);
        cairo_fill(m_Cairo);
        FillRow(RoundHalfUp(double(yOrigin * float(kPlot.height - 1))));
        UseColour(kOrigin);
        cairo_fill(m_Cairo);
        FillAxis(kPlot.height, kYLines, kYSubdivisions, yOrigin, row, false);
        UseColour(kSubdivision);
        cairo_fill(m_Cairo);
        FillAxis(kPlot.height, kYLines, kYSubdivisions, yOrigin, row, true);
        UseColour(kGrid);
        cairo_fill(m_Cairo);
        FillColumn(originColumn);
        UseColour(kOrigin);
        cairo_fill(m_Cairo);
    }
    double CurveRow(const Math::IFunction& curve, int column) const
    {
        const IParamViewerConfig& x = m_Mapping.GetXViewerConfigConst();
        const IParamViewerConfig& y = m_Mapping.GetYViewerConfigConst();
        const float value = curve.Evaluate(x.PositionToValue(float(column) / float(kPlot.width - 1)));
        return double(kPlot.height - 1) * (1.0 - double(y.ValueToPosition(value, false))) + 0.5;
    }
    // One point per pixel column, solid one-pixel pens, in the skin's order and colours.
    void StrokeCurves()
    {
        cairo_save(m_Cairo);
        cairo_rectangle(m_Cairo, kPlot.x, kPlot.y, kPlot.width, kPlot.height);
        cairo_clip(m_Cairo);
        cairo_set_line_width(m_Cairo, 1.0);
        for (const CCurveStyle& style : kCurveOrder) {
            const std::unique_ptr<Math::IFunction> curve = m_Curves.GetAt(style.curve).CreateValue();
            for (int column = 0; column < kPlot.width; ++column) {
                // Values that are not numbers are left out, as the window's curve graph leaves them.
                const double row = CurveRow(*curve, column);
                if (std::isfinite(row))
                    cairo_line_to(m_Cairo, kPlot.x + column + 0.5, kPlot.y + row);
            }
            UseColour(Rgb(style.colour));
            cairo_stroke(m_Cairo);
        }
        cairo_restore(m_Cairo);
        for (int i = 0; i < kGrids; ++i)
            Note("CURVE_GRID", kPlot);
        for (int i = 0; i < kCurves; ++i)
            Note("CURVE_GRAPH", kPlot);
    }
    void DrawLegend()
    {
        bool alpha = false;
        Graphics::CSharedImage lines(Graphics::LoadImageFile(m_LegendPath.c_str(), &alpha));
        m_Surface->DrawImage(lines, {0, 0}, {kLegendLinesArea.x, kLegendLinesArea.y},
                             {kLegendLinesArea.width, kLegendLinesArea.height});
        for (const CLegendEntry& entry : kLegend)
            DrawText("TEXT", entry.text, {entry.x, kLegendY, entry.width, kLegendHeight}, entry.colour, 0, 1);
    }
    // The level ruler: "<value> dB" right-aligned, each label centred on its line.
    void DrawLevelLabels()
    {
        const IParamViewerConfig& y = m_Mapping.GetYViewerConfigConst();
        const float length = float(kLevelRuler.height - 1 - 2 * kLevelMargin);
        char text[32];
        for (int k = 0; k < kYLines; ++k) {
            const float position = float(k) / float(kYLines - 1);
            std::snprintf(text, sizeof text, "%.0f dB", double(y.PositionToValue(position)));
            const Core::C2DSize size = MeasureRulerLabel(text);
            const int top = kLevelRuler.y + kLevelRuler.height - kLevelMargin - RoundHalfUp(double(position * length)) -
                            size.height / 2;
            DrawRulerLabel({kLevelRuler.x + kLevelRuler.width - 1 - size.width, top, size.width, size.height});
        }
        Note("CURVE_YSCALE", kLevelRuler);
    }
    // The frequency labels, each centred on its line.
    void DrawFrequencyLabels()
    {
        for (std::size_t k = 0; k < m_FrequencyColumns.size(); ++k) {
            const int width = k == 0 ? kFirstLabelWidth : kLabelWidth;
            DrawText("TEXT", kFrequencyTexts[k],
                     {kPlot.x + m_FrequencyColumns[k] - width / 2, kFrequencyLabelY, width, kFrequencyLabelHeight},
                     kLabel, 1, 0);
        }
    }
    // Each control's title, then its value as the window shows it: the parameter's text and unit
    // for the text controls, the two buttons' captions and the stereo mode's text on their frames.
    void DrawControls()
    {
        bool alpha = false;
        Graphics::CSharedImage button(Graphics::LoadImageFile(m_ButtonPath.c_str(), &alpha));
        Graphics::CSharedImage menu(Graphics::LoadImageFile(m_MenuPath.c_str(), &alpha));
        for (int i = 0; i < kControls; ++i) {
            const C2DRectangle column = ControlColumn(i);
            const C2DRectangle value = ValueArea(i);
            DrawText("TEXT", kTitles[i], {column.x, column.y, kControlWidth, kTitleHeight}, kLabel, 1, 1);
            if (i == kPeakButton || i == kAverageButton) {
                m_Surface->DrawImage(button, {0, 0}, {value.x, value.y}, {value.width, value.height});
                DrawText("TEXT", i == kPeakButton ? "Reset Peak" : "Reset Average", value, kText, 1, 1);
                Note("INVISIBLE_PARAM_TOGGLE_SWITCH", value);
            } else if (i == kStereoMenu) {
                m_Surface->DrawImage(menu, {0, 0}, {value.x, value.y}, {value.width, value.height});
                DrawText("PARAM_TEXT", ValueText(i + 1, false).c_str(), value, kText, 1, 1);
                Note("INVISIBLE_PARAM_MENU_BUTTON", value);
            } else {
                DrawText("PARAM_TEXT_CONTROL", ValueText(i + 1, true).c_str(), value, kText, 1, 1);
            }
        }
    }
    std::string ValueText(int input, bool withUnit)
    {
        const DataModel::Objects::ICaptureParam& param = m_Inputs.GetAt(input);
        const DataModel::Objects::IConstParamInfo& info = param.GetInfo();
        DataModel::Objects::IParamValueToText* formatter = info.GetValueToText();
        std::string text;
        if (formatter == nullptr) {
            text = std::to_string(param.Get());
        } else {
            char* formatted = nullptr;
            formatter->ValueToText(param.Get(), &formatted);
            text = formatted;
            delete[] formatted;
        }
        if (withUnit)
            text.append(" ").append(info.GetUnit());
        return text;
    }
    Core::C2DSize MeasureRulerLabel(const char* text)
    {
        m_RulerText.Set(text);
        m_RulerLabels.UpdateAutoSize();
        return m_RulerLabels.GetSize();
    }
    // The label last measured, in its place.
    void DrawRulerLabel(const C2DRectangle& slot)
    {
        m_Surface->Translate({slot.x, slot.y});
        m_RulerLabels.Draw(*m_Surface, nullptr);
        m_Surface->Translate({-slot.x, -slot.y});
        if (m_Facts != nullptr)
            m_Facts->texts.emplace_back(m_RulerText.Get());
    }
    void DrawText(const char* kind, const char* text, const C2DRectangle& slot, const CColor& colour, int hAlign,
                  int vAlign)
    {
        m_Text.Set(text);
        m_Labels.SetTextColor(colour);
        m_Labels.SetTextOptions({Graphics::CTextOptions::kSingleLine, vAlign, hAlign});
        m_Labels.SetSize({slot.width, slot.height});
        m_Surface->Translate({slot.x, slot.y});
        m_Labels.Draw(*m_Surface, nullptr);
        m_Surface->Translate({-slot.x, -slot.y});
        if (m_Facts != nullptr)
            m_Facts->texts.emplace_back(text);
        Note(kind, slot);
    }
    void Note(const char* kind, const C2DRectangle& area)
    {
        if (m_Facts != nullptr)
            m_Facts->areas.push_back(ElementArea(kind, area));
    }

    CAcquiredFonts m_Fonts;  // first in, last out: the surface and the drawers hold fonts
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
    Core::TValue<const char*> m_RulerText;
    Graphics::CTextDrawer m_RulerLabels{m_RulerText};
    std::string m_ButtonPath, m_MenuPath;
    std::string m_LegendPath;
    std::vector<int> m_FrequencyColumns;
    CPictureFacts* m_Facts = nullptr;
};

// The curve graphs' order and colours as the document gives them.
bool SameCurvesAsTheDocument()
{
    CCurveGraphReader reader;
    const std::unique_ptr<Xerces::SAX2XMLReader> parser(Xerces::XMLReaderFactory::createXMLReader());
    parser->setFeature(Xerces::XMLUni::fgXercesLoadExternalDTD, false);
    parser->setContentHandler(&reader);
    parser->setErrorHandler(&reader);
    parser->parse(ZEPHAL_FACTORY_SKIN);
    if (reader.curves.size() != std::size(kCurveOrder))
        return false;
    for (std::size_t i = 0; i < reader.curves.size(); ++i) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06X", unsigned(kCurveOrder[i].colour));
        if (reader.curves[i].first != "dsp.output_curve" + std::to_string(kCurveOrder[i].curve) ||
            reader.curves[i].second != colour)
            return false;
    }
    return true;
}

// The pixels that differ outside the curves' neighbourhood; the first one's place in where.
int DifferentPixels(const Graphics::CDIBBitmap& window, const Graphics::CDIBBitmap& plain,
                    const std::vector<bool>& nearCurves, std::string& where)
{
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (nearCurves[std::size_t(y) * kWidth + std::size_t(x)])
                continue;
            const std::uint32_t a = TestSupport::PixelAt(window, x, y) & 0xFFFFFFu;
            const std::uint32_t b = TestSupport::PixelAt(plain, x, y) & 0xFFFFFFu;
            if (a != b && count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "first at %d,%d: window %06X, plain %06X", x, y, unsigned(a),
                              unsigned(b));
                where = text;
            }
        }
    return count;
}

// Whether anything but the background was drawn in the first row of the controls' titles, where
// only texts go: a font that draws nothing would make a side cheaper than the picture it stands for.
bool InkedTitles(const Graphics::CDIBBitmap& picture)
{
    const std::uint32_t background =
        (std::uint32_t(kBackground.r) << 16) | (std::uint32_t(kBackground.g) << 8) | kBackground.b;
    for (int y = kControlsY; y < kControlsY + kTitleHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((TestSupport::PixelAt(picture, x, y) & 0xFFFFFFu) != background)
                return true;
    return false;
}

std::string Listed(const std::vector<std::string>& texts)
{
    std::string listed;
    for (const std::string& text : texts)
        listed += (listed.empty() ? "\"" : ", \"") + text + "\"";
    return listed;
}

// Both sides drawn once and compared; an empty string when they agree.
std::string Disagreement(CWindowSide& window, CPlainSide& plain)
{
    CPictureFacts shown, drawn;
    Graphics::CDIBBitmap picture{Core::C2DSize(kWidth, kHeight), 32};
    if (!window.OpenRecorded(shown, picture))
        return "the factory skin did not load";
    plain.OpenRecorded(drawn);
    if (drawn.texts.empty() || !InkedTitles(plain.GetPicture()))
        return "the plain side drew no text";
    if (drawn.texts != shown.texts)
        return "the plain side drew " + Listed(drawn.texts) + "; the window drew " + Listed(shown.texts);
    if (drawn.areas != shown.areas)
        return "the plain side's elements lie elsewhere than the window's";
    if (!SameCurvesAsTheDocument())
        return "the plain side's curve order or colours are not the document's";
    std::string where;
    if (const int different = DifferentPixels(picture, plain.GetPicture(), plain.CurvePixels(), where)) {
        const std::string left = TestSupport::WritePng(picture, "factory-skin-bench-window.png");
        const std::string right = TestSupport::WritePng(plain.GetPicture(), "factory-skin-bench-plain.png");
        return std::to_string(different) + " pixels differ away from the curves (" + where + "; " + left + ", " +
               right + ")";
    }
    return {};
}

void BM_FactorySkinOpenVersusSaxAndCairo(benchmark::State& state)
{
    const CXercesUse xerces;  // the XML library and the font manager, held on both sides
    const CAcquiredFonts fonts;
    SkinEngine::Testing::CPluginInstance plugin;
    CWindowSide window(plugin.Connections());
    CPlainSide plain(plugin.Connections());
    if (const std::string disagreement = Disagreement(window, plain); !disagreement.empty()) {
        state.SkipWithError(disagreement.c_str());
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
