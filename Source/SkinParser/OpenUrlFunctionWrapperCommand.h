#pragma once

#include "Core/Command.h"
#include "Core/Connect.h"
#include "Core/Disconnect.h"
#include "Core/Value.h"
#include "SkinParser/ObjectLookup.h"

namespace Zephal::SkinEngine {

// The command of an "OpenUrl" action: opens the current text of the string it is connected to with
// the desktop's document opener. Runs on the thread that runs the skin.
class COpenUrlFunctionWrapperCommand : public virtual Core::ICommand,
                                       public virtual Core::IDisconnect,
                                       public virtual Core::TIConnect<CConstString>
{
public:
    COpenUrlFunctionWrapperCommand() = default;
    COpenUrlFunctionWrapperCommand(const COpenUrlFunctionWrapperCommand&) = delete;
    COpenUrlFunctionWrapperCommand& operator=(const COpenUrlFunctionWrapperCommand&) = delete;

    // Nothing without a connected string; the opener's answer is not used.
    void Execute() override;
    // The string is not owned and must stay alive until Disconnect.
    void Connect(CConstString& url) override;
    void Disconnect() override { m_UrlSource = nullptr; }

private:
    Core::TIConstValue<const char*>* m_UrlSource = nullptr;
};

}  // namespace Zephal::SkinEngine
