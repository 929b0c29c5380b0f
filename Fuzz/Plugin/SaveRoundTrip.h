#pragma once
// The check both plug-in readers share: what was read must survive saving. Everything here aborts on
// a fault, which is how a fuzz target reports one.
#include "Core/XmlDataObject.h"

#include <cstdlib>
#include <string>

namespace Zephal::Testing {

// The text of a new data object with the given root after write(data) filled it.
template <class Write>
std::string SavedText(const char* root, Write write)
{
    Serialization::CXmlDataObject data(root);
    write(data);
    char* text = nullptr;
    if (!data.SaveToMemory(text))
        std::abort();
    std::string saved(text);
    delete[] text;
    return saved;
}

// Reads the saved text back (into a data object with the given root) and saves it again, twice, with
// reread(data), which reads data into a fresh object and answers that object's saved text: the two
// rounds must give the same text (the first save may still change text that is not valid UTF-8).
template <class Reread>
void RequireStableSave(std::string saved, const char* root, Reread reread)
{
    std::string previous;
    for (int round = 0; round < 2; ++round) {
        Serialization::CXmlDataObject again(root);
        if (!again.LoadFromMemory(saved.data(), static_cast<int>(saved.size())))
            std::abort();
        previous.swap(saved);
        saved = reread(again);
    }
    if (saved != previous)
        std::abort();
}

}  // namespace Zephal::Testing
