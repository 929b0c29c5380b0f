#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Zephal::Desktop {

// The two selections through which text moves between fields and programs: the clipboard (copy,
// cut and paste) and the primary selection (the text selected last; a middle click pastes it).
enum class ESelection
{
    Clipboard,
    Primary,
};

constexpr std::size_t kSelectionCount = 2;

constexpr std::size_t SelectionIndex(ESelection selection)
{
    return static_cast<std::size_t>(selection);
}

// The largest text a selection moves between programs, either way: a larger one is refused whole.
constexpr std::size_t kMaxSelectionBytes = std::size_t{1} << 20;

// What a paste receives, on the desktop's thread and never inside the call that asked: the text
// (UTF-8 as its source gave it, so untrusted), or none when there was none or it was refused.
using CSelectionReceiver = std::function<void(std::optional<std::string>)>;

}  // namespace Zephal::Desktop
