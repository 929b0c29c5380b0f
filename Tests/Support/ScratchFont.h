#pragma once
// A font file of a family no installed font has: the test font's monospaced face (fonts-dejavu-core)
// copied into a scratch folder with its family renamed, so that a match of the new name can only
// find the copy, and only once the copy is loaded.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Zephal::TestSupport {

constexpr const char* kScratchFontSource = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kScratchFontOriginalFamily = "DejaVu Sans Mono";

namespace ScratchFontDetail {

inline std::uint32_t ReadBig(const std::vector<char>& data, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | static_cast<unsigned char>(data.at(at + i));
    return value;
}

// The name's bytes as the record stores them: UTF-16BE for Unicode and Windows records, else bytes.
inline std::string Encoded(const std::string& name, std::uint32_t platform)
{
    if (platform != 0 && platform != 3)
        return name;
    std::string wide;
    for (char c : name) {
        wide += '\0';
        wide += c;
    }
    return wide;
}

// Replaces every record of the name table that holds the old family with the new one.
inline void RenameFamily(std::vector<char>& font, const std::string& from, const std::string& to)
{
    const std::uint32_t tables = ReadBig(font, 4, 2);
    for (std::uint32_t t = 0; t < tables; ++t) {
        const std::size_t record = 12 + 16 * t;
        if (std::string(&font.at(record), 4) != "name")
            continue;
        const std::size_t table = ReadBig(font, record + 8, 4);
        const std::uint32_t count = ReadBig(font, table + 2, 2);
        const std::size_t strings = table + ReadBig(font, table + 4, 2);
        for (std::uint32_t n = 0; n < count; ++n) {
            const std::size_t entry = table + 6 + 12 * n;
            const std::uint32_t platform = ReadBig(font, entry, 2);
            const std::size_t length = ReadBig(font, entry + 8, 2);
            const std::size_t offset = strings + ReadBig(font, entry + 10, 2);
            const std::string old = Encoded(from, platform);
            if (length == old.size() && std::string(&font.at(offset), length) == old) {
                const std::string renamed = Encoded(to, platform);
                std::copy(renamed.begin(), renamed.end(), font.begin() + static_cast<std::ptrdiff_t>(offset));
            }
        }
    }
}

}  // namespace ScratchFontDetail

// Writes the copy, its family renamed, as folder/name; the path, or "" when the test font is missing
// or the family is not as long as the original's (16 characters). Fontconfig's application fonts
// stay loaded for the process: each test that needs a family nobody loaded yet takes its own.
inline std::string WriteScratchFont(const std::filesystem::path& folder, const std::string& name,
                                    const std::string& family)
{
    if (family.size() != std::string(kScratchFontOriginalFamily).size())
        return {};
    std::ifstream in(kScratchFontSource, std::ios::binary);
    std::vector<char> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (font.size() < 12)
        return {};
    ScratchFontDetail::RenameFamily(font, kScratchFontOriginalFamily, family);
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary).write(font.data(), static_cast<std::streamsize>(font.size()));
    return path.string();
}

}  // namespace Zephal::TestSupport
