#pragma once

#include "Core/CharString.h"

namespace Zephal::GUI {
class IWidget;
}

namespace Zephal::Audio::Plugin {

// How the general pane lets the user pick a skin file: a file-open panel showing files of one type
// ("Skin Files (*.xml)", "xml"), starting at initialPath (null: wherever the panel likes), over the
// parent widget. True and the chosen path when the user confirmed; false when cancelled. The
// window's host gives the dialog one over the platform's file panel. Main thread.
class ISkinFileChooser
{
public:
    virtual bool ChooseFile(const char* typeName, const char* extension, const char* initialPath, GUI::IWidget* parent,
                            Core::CCharString& chosen) = 0;

protected:
    virtual ~ISkinFileChooser() = default;
};

}  // namespace Zephal::Audio::Plugin
