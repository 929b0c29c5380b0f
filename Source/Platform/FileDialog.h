#pragma once

#include "Core/CharString.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::Desktop {
class CDesktopFilePanel;
}

namespace Zephal::GUI {
class IWidget;
}

namespace Zephal::GUI::Dialogs {

// A modal file chooser for one choice: made on the stack, given a title, the accepted file types,
// an initial path and a default extension, run once. The chosen path is handed to the caller as a
// new array that it frees with delete[]. Nothing here checks the chosen file. Main thread.
class CFileDialog
{
public:
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual ~CFileDialog();

    // Handed to the panel at once; null shows no title.
    void SetTitle(const char* title);
    // Appends an extension without its dot ("preset"); the description is not shown by these
    // panels. A null extension is ignored. Without any type every file may be chosen.
    void AddFileType(const char* description, const char* extension);
    // Appended (after a '.') to a chosen path that holds no '.' anywhere; null or "" for none.
    void SetDefaultExtension(const char* extension);
    // Normalised ('\' to '/', runs of '/' collapsed): its folder is where the panel starts, its
    // file name the one preselected. Null empties it.
    void SetInitialPath(const char* path);

    // The panel serves the parent's window on a display (null: the key window). True when the user
    // confirmed, with the path in result; false on cancel, with result null and nothing allocated.
    bool Run(IWidget* parent, char** result);

protected:
    CFileDialog() = default;
    // The derived class's modal run; true when the user confirmed.
    virtual bool RunPanel() = 0;
    // The initial path's folder (up to and including its last '/') and file name; both empty
    // without an initial path.
    std::string GetInitialFolder() const;
    std::string GetInitialFileName() const;
    const std::vector<std::string>* GetFileTypes() const { return m_FileTypes.get(); }

    std::unique_ptr<Desktop::CDesktopFilePanel> m_Panel;

private:
    std::unique_ptr<std::vector<std::string>> m_FileTypes;
    Core::CCharString m_InitialPath;
    Core::CCharString m_DefaultExtension;
};

// Chooses an existing file.
class CFileOpenDialog : public CFileDialog
{
public:
    CFileOpenDialog();

protected:
    bool RunPanel() override;
};

// Chooses a name to save under.
class CFileSaveDialog : public CFileDialog
{
public:
    CFileSaveDialog();

protected:
    bool RunPanel() override;
};

}  // namespace Zephal::GUI::Dialogs
