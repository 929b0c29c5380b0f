/*
 * Gathers the choices for one file-panel run: a title, the accepted extensions, an initial path
 * and a default extension. Each derived constructor creates m_Panel as an Open or a Save panel.
 * Its RunPanel passes the types, the initial folder and the initial file name to the panel's modal
 * run. Run sets the owner, calls RunPanel, then adds the default extension and copies the chosen
 * path into a new[] array for the caller. Only the title reaches the panel at once; the other
 * settings are read when Run is called.
 */
#include "Platform/FileDialog.h"

#include "Core/FilePath.h"
#include "Desktop/Controls/FilePanel.h"
#include "Platform/PlatformUtilities.h"
#include "Platform/Widget.h"

#include <cstring>

namespace Zephal::GUI::Dialogs {

namespace {

// Takes over a new[] array, copies it, and frees it here; a null array gives "".
std::string TakeText(char* text)
{
    std::string copy = text != nullptr ? text : "";
    delete[] text;
    return copy;
}

}  // namespace

CFileDialog::~CFileDialog() = default;

void CFileDialog::SetTitle(const char* title)
{
    // m_Panel is created by the derived constructors, and the base constructor is protected, so
    // the panel exists before any public call.
    m_Panel->SetTitle(title != nullptr ? title : "");
}

void CFileDialog::AddFileType(const char*, const char* extension)
{
    if (extension == nullptr)
        return;
    // The vector is made only for the first type, so GetFileTypes returns null while no type has
    // been added.
    if (!m_FileTypes) {
        m_FileTypes = std::make_unique<std::vector<std::string>>();
        m_FileTypes->reserve(3);
    }
    m_FileTypes->emplace_back(extension);
}

void CFileDialog::SetDefaultExtension(const char* extension)
{
    m_DefaultExtension = extension != nullptr ? extension : "";
}

void CFileDialog::SetInitialPath(const char* path)
{
    if (path == nullptr) {
        m_InitialPath = "";
        return;
    }
    Core::CFilePath normalised(path);
    normalised.Normalize();
    m_InitialPath = normalised.GetString();
}

std::string CFileDialog::GetInitialFolder() const
{
    if (m_InitialPath.GetLength() == 0)
        return std::string();
    // For an initial path "a/b/c.txt" the folder comes out as "a/b/", and GetInitialFileName below
    // gives "c.txt".
    return TakeText(Core::CFilePath(m_InitialPath.GetString()).GetFolder());
}

std::string CFileDialog::GetInitialFileName() const
{
    if (m_InitialPath.GetLength() == 0)
        return std::string();
    return TakeText(Core::CFilePath(m_InitialPath.GetString()).GetFileName());
}

bool CFileDialog::Run(IWidget* parent, char** result)
{
    CAutoreleasePoolScope pool;
    // Nulled first, so every false return leaves the caller's pointer null.
    if (result != nullptr)
        *result = nullptr;
    m_Panel->SetOwner(parent != nullptr ? parent->GetNativeHandle() : nullptr);
    m_Panel->SetTreatsFilePackagesAsDirectories(true);
    if (!RunPanel())
        return false;
    std::string path = m_Panel->GetFileName();
    // The whole path is searched, folder names included.
    if (m_DefaultExtension.GetLength() > 0 && path.find('.') == std::string::npos)
        path += std::string(".") + m_DefaultExtension.GetString();
    if (result != nullptr) {
        *result = new char[path.size() + 1];
        std::memcpy(*result, path.c_str(), path.size() + 1);
    }
    return true;
}

CFileOpenDialog::CFileOpenDialog()
{
    m_Panel = std::make_unique<Desktop::CDesktopFilePanel>(Desktop::EFilePanelKind::Open);
}

bool CFileOpenDialog::RunPanel()
{
    // Null types let the panel accept any file; the folder and file name are both empty when no
    // initial path was set.
    m_Panel->SetAllowedFileTypes(GetFileTypes());
    return m_Panel->RunModal(GetInitialFolder(), GetInitialFileName());
}

CFileSaveDialog::CFileSaveDialog()
{
    m_Panel = std::make_unique<Desktop::CDesktopFilePanel>(Desktop::EFilePanelKind::Save);
}

bool CFileSaveDialog::RunPanel()
{
    m_Panel->SetAllowedFileTypes(GetFileTypes());
    return m_Panel->RunModal(GetInitialFolder(), GetInitialFileName());
}

}  // namespace Zephal::GUI::Dialogs
