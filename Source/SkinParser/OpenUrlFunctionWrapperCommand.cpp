/*
 * Runs the OpenUrl command. On each Execute it reads the connected string's current text and hands
 * it to the desktop opener when the text is not null.
 */
#include "SkinParser/OpenUrlFunctionWrapperCommand.h"

#include "Desktop/Controls/OpenDocument.h"

namespace Zephal::SkinEngine {

void COpenUrlFunctionWrapperCommand::Execute()
{
    if (m_UrlSource == nullptr)
        return;
    const char* url = m_UrlSource->Get();
    if (url != nullptr)
        Desktop::OpenDocument(url);
}

void COpenUrlFunctionWrapperCommand::Connect(CConstString& url)
{
    m_UrlSource = &url;
}

}  // namespace Zephal::SkinEngine
