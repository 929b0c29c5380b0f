// End to end on an X server: orvane-host window --show --display :N tone.wav maps a top-level window
// titled with the product's name that shows the factory skin; after a second of silence the 1 kHz
// peak moves into place while the tone plays; closing the window ends the tool with 0; the pixels
// read back from the server equal the headless picture of the same window, which the tool writes as
// it closes. A display that goes away leaves the tool running headless.
#include "XServer.h"
#include "support/ToolProcess.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace OrvaneHostTests;
using namespace Zephal::Desktop::Testing;
namespace fs = std::filesystem;

constexpr const char* kProductName = "Vellmar's Orvane Multi";
constexpr int kWidth = 800;
constexpr int kHeight = 560;
// The factory skin's graph: 10 Hz at column 83 and 22 kHz at column 763 on a log scale, 0 dB at row
// 55 and -120 dB at row 437.
constexpr int kPlotLeft = 83;
constexpr int kPlotRight = 763;
constexpr int kPlotTop = 55;
constexpr int kPlotBottom = 437;

int ColumnOf(double frequency)
{
    return kPlotLeft + int(std::lround((kPlotRight - kPlotLeft) * std::log(frequency / 10.0) / std::log(2200.0)));
}

bool IsCurve(std::uint32_t pixel)
{
    const int red = int(pixel >> 16) & 0xFF;
    const int green = int(pixel >> 8) & 0xFF;
    const int blue = int(pixel) & 0xFF;
    return blue > red + 50 && green > red + 30;
}

// The column where a curve rises highest in the graph of a picture of kWidth x kHeight; -1 for none.
int PeakColumn(const std::vector<std::uint32_t>& pixels)
{
    int column = -1;
    int best = kPlotBottom;
    for (int x = kPlotLeft + 1; x < kPlotRight; ++x) {
        for (int y = kPlotTop - 15; y < best; ++y) {
            if (IsCurve(pixels[std::size_t(y) * kWidth + std::size_t(x)])) {
                best = y;
                column = x;
                break;
            }
        }
    }
    return column;
}

std::vector<std::uint32_t> ReadPng(const std::string& path, int& width, int& height)
{
    std::vector<std::uint32_t> pixels;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    width = height = 0;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        width = cairo_image_surface_get_width(surface);
        height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                     std::size_t(y) * std::size_t(stride));
            for (int x = 0; x < width; ++x)
                pixels.push_back(row[x] & 0xFFFFFFu);
        }
    }
    cairo_surface_destroy(surface);
    return pixels;
}

// Pixels of kWidth x kHeight as a PNG file, for a person to look at.
void WritePng(std::vector<std::uint32_t> pixels, const std::string& path)
{
    for (std::uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : 0;
}

// The viewable top-level window of that title, 0 for none.
xcb_window_t FindWindow(CXClient& client, const std::string& title)
{
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(client.Get(), xcb_query_tree(client.Get(), client.Root()), nullptr), &std::free);
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (client.GetProperty(children[i], "_NET_WM_NAME") == title && client.IsViewable(children[i]))
            return children[i];
    }
    return 0;
}

// What the window manager sends when the user clicks the close box.
void SendClose(CXClient& client, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(client.Get(), "WM_PROTOCOLS");
    message.data.data32[0] = Atom(client.Get(), "WM_DELETE_WINDOW");
    xcb_send_event(client.Get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    client.Sync();
}

// Runs the tool with the arguments on a thread of its own, in the folder, with its per-user folder
// inside it; run holds the outcome once the thread is joined.
std::thread StartTool(std::vector<std::string> arguments, const fs::path& folder, CToolRun& run)
{
    CToolRunOptions options;
    options.m_Folder = folder.string();
    options.m_TimeoutSeconds = 60;
    options.m_Environment = {{"ZEPHAL_PREFERENCES_FOLDER", (folder / "preferences").string()}};
    return std::thread([arguments = std::move(arguments), options, &run] { run = RunToolProcess(arguments, options); });
}

template <class TDone>
bool WaitFor(TDone done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(ToolWindowX11Test, ShowsTheLiveWindowUntilItIsClosed)
{
    std::string error;
    const std::string display = SharedDisplay(error);
    ASSERT_FALSE(display.empty()) << error;
    CXClient client(display);
    ASSERT_TRUE(client.IsConnected());

    const fs::path folder = fs::temp_directory_path() / ("orvane_tool_x11_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string tone = (folder / "tone.wav").string();
    const std::string png = (folder / "headless.png").string();
    constexpr int kRate = 44100;
    constexpr double kSeconds = 3.0;
    // A second of silence, then the tone: the peak comes while the window is watched.
    WriteSoundFile(tone, kRate, 2, long(kSeconds * kRate), [](long frame, int) {
        return frame < kRate ? 0.0f : float(0.5 * std::sin(2.0 * M_PI * 1000.0 * double(frame) / kRate));
    });

    CToolRun run;
    std::thread tool =
        StartTool({"window", ZEPHAL_MODULE_PATH, tone, "--show", "--display", display, "--png", png}, folder, run);

    xcb_window_t window = 0;
    const bool mapped = WaitFor([&] { return (window = FindWindow(client, kProductName)) != 0; }, 20000);
    std::vector<int> peaks;  // the peak's column in pictures taken while the tone plays
    std::vector<std::uint32_t> shown;
    int flashes = 0;  // pictures that showed the plot white after it had shown dark
    bool drawn = false;
    if (mapped) {
        int x = 0, y = 0, width = 0, height = 0;
        EXPECT_TRUE(client.GetGeometry(window, x, y, width, height));
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        // A window manager knows the tool's window for what it is: the tool's, an ordinary window
        // of the plug-in's size that keeps it (no maximising it into a white, dead area).
        EXPECT_EQ(client.GetProperty(window, "WM_CLASS"), std::string("orvane-host\0Orvane-host\0", 24));
        EXPECT_EQ(client.GetValues(window, "_NET_WM_PID").size(), 1u);
        EXPECT_EQ(client.GetAtomNames(window, "_NET_WM_WINDOW_TYPE"),
                  std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});
        const std::vector<std::uint32_t> hints = client.GetValues(window, "WM_NORMAL_HINTS");
        EXPECT_EQ(hints.size(), 18u);
        if (hints.size() == 18u) {
            EXPECT_EQ(hints[0] & 48u, 48u) << "a minimum and a maximum";
            EXPECT_EQ((std::vector<std::uint32_t>{hints[5], hints[6], hints[7], hints[8]}),
                      (std::vector<std::uint32_t>{kWidth, kHeight, kWidth, kHeight}));
        }
        // Pictures while the tone plays and a while after, until the window shows no change.
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kSeconds + 1.0)) {
            shown = client.GetImage(window, kWidth, kHeight);
            if (shown.size() == std::size_t(kWidth) * kHeight) {
                peaks.push_back(PeakColumn(shown));
                // The plot's ground is dark: white there, once it showed, is a refresh caught half way.
                const bool white =
                    (shown[std::size_t(kPlotTop + 100) * kWidth + kPlotLeft + 100] & 0xFFFFFFu) == 0xFFFFFFu;
                flashes += drawn && white ? 1 : 0;
                drawn = drawn || !white;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::vector<std::uint32_t> settled = client.GetImage(window, kWidth, kHeight);
        for (int i = 0; i < 20 && settled != shown; ++i) {
            shown = settled;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            settled = client.GetImage(window, kWidth, kHeight);
        }
        SendClose(client, window);
    }
    tool.join();
    ASSERT_TRUE(mapped) << "no window titled " << kProductName << " on " << display << "; " << run.m_Err;
    EXPECT_EQ(run.m_Status, 0) << run.m_Err;
    EXPECT_NE(run.m_Out.find("; closed"), std::string::npos) << run.m_Out;
    EXPECT_TRUE(WaitFor([&] { return !client.IsViewable(window); }, 5000));

    // The peak moved into place: at first no curve, or not yet at the tone; once settled at 1 kHz.
    ASSERT_FALSE(peaks.empty());
    ASSERT_EQ(shown.size(), std::size_t(kWidth) * kHeight);
    const int settledPeak = PeakColumn(shown);
    EXPECT_NEAR(settledPeak, ColumnOf(1000.0), 6);
    EXPECT_EQ(peaks.front(), -1) << "the window showed a curve in the silence";
    EXPECT_NE(std::find(peaks.begin(), peaks.end(), settledPeak), peaks.end()) << "no peak while the tone played";
    EXPECT_EQ(flashes, 0) << "of " << peaks.size() << " pictures";
    std::string columns;
    for (int column : peaks)
        columns += std::to_string(column) + " ";
    RecordProperty("peak_columns", columns);

    // What the server shows is what the headless window drew.
    int width = 0, height = 0;
    const std::vector<std::uint32_t> headless = ReadPng(png, width, height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    ASSERT_EQ(shown.size(), headless.size());
    std::size_t different = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        different += (shown[i] & 0xFFFFFFu) != headless[i] ? 1 : 0;
    EXPECT_EQ(different, 0u);
    const fs::path pictures = fs::path(ZEPHAL_MODULE_PATH).parent_path().parent_path() / "Tests" / "png";
    fs::create_directories(pictures);
    fs::copy_file(png, pictures / "tool-window-x11-headless.png", fs::copy_options::overwrite_existing);
    WritePng(shown, (pictures / "tool-window-x11-shown.png").string());
    fs::remove_all(folder);
}

// The display goes away while the window is shown (its server killed): the tool goes on headless,
// plays the rest of the input, says the display was lost, and still writes the picture, which shows
// the tone's peak. Under the sanitizers the tool's own exit status carries any fault they find.
TEST(ToolWindowX11Test, LostDisplayLeavesTheToolRunningHeadless)
{
    CXvfbProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    CXClient client(server.GetDisplay());
    ASSERT_TRUE(client.IsConnected());

    const fs::path folder = fs::temp_directory_path() / ("orvane_tool_x11_lost_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string png = (folder / "after-loss.png").string();
    CToolRun run;
    std::thread tool = StartTool({"window", ZEPHAL_MODULE_PATH, "--tone", "1000", "--seconds", "2", "--show",
                                  "--display", server.GetDisplay(), "--png", png},
                                 folder, run);
    const bool mapped = WaitFor([&] { return FindWindow(client, kProductName) != 0; }, 20000);
    server.Kill();
    tool.join();
    ASSERT_TRUE(mapped) << run.m_Err;
    EXPECT_EQ(run.m_Status, 0) << run.m_Err;
    EXPECT_NE(run.m_Out.find("; display lost"), std::string::npos) << run.m_Out;
    EXPECT_NE(run.m_Err.find("the display was lost"), std::string::npos) << run.m_Err;
    EXPECT_EQ(run.m_Err.find("Sanitizer"), std::string::npos) << run.m_Err;
    int width = 0, height = 0;
    const std::vector<std::uint32_t> picture = ReadPng(png, width, height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    EXPECT_NEAR(PeakColumn(picture), ColumnOf(1000.0), 6);
    const fs::path pictures = fs::path(ZEPHAL_MODULE_PATH).parent_path().parent_path() / "Tests" / "png";
    fs::create_directories(pictures);
    fs::copy_file(png, pictures / "tool-window-x11-after-loss.png", fs::copy_options::overwrite_existing);
    fs::remove_all(folder);
}

}  // namespace
