#include "SkinParser/SkinParsingReport.h"

#include "Core/MemMessageLog.h"
#include "Desktop/MessageBox.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Zephal::SkinEngine {

using Core::IMessageLog;
using CoreUtilities::CMemMessageLog;

namespace {

// The report's lines: each entry whose type is listed, with its label, in log order.
void AppendEntries(const CMemMessageLog& log, std::string& text, bool errors, bool warnings, bool infos, bool labelled)
{
    for (int i = 0; i < log.GetAllMessagesCount(); ++i) {
        const CMemMessageLog::CEntry& entry = log.GetEntry(i);
        const char* label = nullptr;
        if (entry.type == IMessageLog::kError && errors)
            label = "error: ";
        else if (entry.type == IMessageLog::kWarning && warnings)
            label = "warning: ";
        else if (entry.type == IMessageLog::kInformation && infos)
            label = "info: ";
        if (label == nullptr)
            continue;
        text += "\n- ";
        if (labelled)
            text += label;
        text += entry.text.GetString();
    }
}

}  // namespace

void ShowSkinParsingReport(CMemMessageLog& log, const void* owner, bool showWarnings, bool showInfo)
{
    if (log.GetMessagesCount(IMessageLog::kError) > 0) {
        std::string text = "There were errors while parsing the skin:";
        AppendEntries(log, text, true, showWarnings, showInfo, true);
        Desktop::ShowErrorMessageBox(owner, text.c_str(), "Skin Parsing Error");
        return;
    }
    if (log.GetMessagesCount(IMessageLog::kWarning) > 0 && showWarnings) {
        std::string text = "There were warnings while parsing the skin:";
        AppendEntries(log, text, false, true, showInfo, true);
        Desktop::ShowWarningMessageBox(owner, text.c_str(), "Skin Parsing Warning");
        return;
    }
    log.Log(IMessageLog::kInformation, "Skin parsing successful", 0);
    if (!showInfo)
        return;
    std::string text = "Information logged during skin parsing:";
    AppendEntries(log, text, false, false, true, false);
    Desktop::ShowInformationMessageBox(owner, text.c_str(), "Skin Parsing Info");
}

namespace {

// Character classes of the "C" locale, for ASCII only: bytes above 127 are neither.
bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsRemovablePunctuation(char c)
{
    const bool visible = c > ' ' && c < 127;
    const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return visible && !alphanumeric && c != '(' && c != ')';
}

bool IsLowerVowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

// Removes the character at index when excess allows it; true while more may be removed.
bool RemoveAt(std::string& word, size_t index, int& excess)
{
    if (excess <= 0)
        return false;
    word.erase(index, 1);
    return --excess > 0;
}

// Drops the rightmost spaces only, excess of them at most.
std::string DropRightmostSpaces(const std::string& text, int excess)
{
    std::string result;
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] == ' ' && excess > 0) {
            --excess;
            continue;
        }
        result.insert(result.begin(), text[i]);
    }
    return result;
}

std::vector<std::string> NonEmptyWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text + ' ') {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

template <class Removable>
void RemoveFromEnd(std::vector<std::string>& words, int& excess, size_t firstIndex, const Removable& removable)
{
    for (std::string& word : words) {
        const std::string before = word;
        for (size_t i = word.size(); i-- > firstIndex;) {
            if (removable(before, i) && !RemoveAt(word, i, excess))
                return;
        }
    }
}

// Inner characters from the second-to-last to the second, then the last one.
void RemoveInnerLowerCase(std::vector<std::string>& words, int& excess)
{
    const auto removable = [](char c) { return IsLower(c) || IsRemovablePunctuation(c); };
    for (std::string& word : words) {
        if (word.size() < 2)
            continue;
        for (size_t i = word.size() - 1; i-- > 1;) {
            if (removable(word[i]) && !RemoveAt(word, i, excess))
                return;
        }
        if (removable(word.back()) && !RemoveAt(word, word.size() - 1, excess))
            return;
    }
}

}  // namespace

Core::CCharString ShortenText(const Core::CCharString& text, int maxLength)
{
    const std::string source = text.GetString();
    int excess = static_cast<int>(source.size()) - maxLength;
    if (excess < 0)
        return text;
    int spaces = 0;
    for (char c : source)
        spaces += c == ' ' ? 1 : 0;
    if (excess <= spaces)
        return Core::CCharString(DropRightmostSpaces(source, excess).c_str());

    excess -= spaces;
    std::vector<std::string> words = NonEmptyWords(source);
    RemoveFromEnd(words, excess, 0, [](const std::string& w, size_t i) { return IsRemovablePunctuation(w[i]); });
    RemoveFromEnd(words, excess, 1, [](const std::string& w, size_t i) { return IsLowerVowel(w[i]); });
    RemoveFromEnd(words, excess, 1, [](const std::string& w, size_t i) { return w[i] == w[i - 1]; });
    RemoveInnerLowerCase(words, excess);

    std::string result;
    for (const std::string& word : words)
        result += word;
    if (excess > 0)
        result.resize(maxLength > 0 ? std::min(result.size(), static_cast<size_t>(maxLength)) : 0);
    return Core::CCharString(result.c_str());
}

}  // namespace Zephal::SkinEngine
