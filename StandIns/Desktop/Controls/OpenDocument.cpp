#include "Desktop/Controls/OpenDocument.h"

#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Services/ProgramRunner.h"
#include "Desktop/Views/Desktop.h"

#include <cstring>
#include <string>
#include <system_error>

namespace Zephal::Desktop {

namespace {

// Callers that quoted a path with blanks for a shell keep working: one pair of enclosing quotes goes.
std::string Unquoted(const char* target)
{
    const size_t length = std::strlen(target);
    if (length >= 2 && target[0] == '"' && target[length - 1] == '"')
        return std::string(target + 1, length - 2);
    return target;
}

std::string OpenerFailedText(const std::string& document, int error)
{
    return std::string("The program that opens documents and web pages, ") + kDocumentOpenerPath +
           ", could not be started (" + std::generic_category().message(error) + ").\n\nPlease open this yourself:\n" +
           document;
}

}  // namespace

bool OpenDocument(const char* target, const void* owner)
{
    if (target == nullptr)
        return false;
    const std::string document = Unquoted(target);
    // A leading '-' would be read as one of the opener's options.
    if (document.empty() || document[0] == '-')
        return false;
    const int error =
        GetProgramRunnerForThisThread().Start({kDocumentOpenerPath, document}, *CDesktop::GetCurrent().GetRunLoop());
    if (error == 0)
        return true;
    ShowWarningMessageBox(owner, OpenerFailedText(document, error).c_str(), kOpenerFailedTitle);
    return false;
}

}  // namespace Zephal::Desktop
