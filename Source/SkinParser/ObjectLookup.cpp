/*
 * Builds the two error messages that FindObject reports and logs them at level 0, writing a null
 * identifier as empty text.
 */
#include "SkinParser/ObjectLookup.h"

#include <string>

namespace Zephal::SkinEngine {

void LogUnknownIdentifier(Core::IMessageLog& log, const char* id)
{
    const std::string message = std::string(id != nullptr ? id : "") + ": Unknown identifier (object does not exist).";
    log.Log(Core::IMessageLog::kError, message.c_str(), 0);
}

void LogWrongObjectType(Core::IMessageLog& log, const char* id, const char* kindWord)
{
    const std::string message =
        std::string(id != nullptr ? id : "") + ": Unknown " + kindWord + " identifier (wrong object type).";
    log.Log(Core::IMessageLog::kError, message.c_str(), 0);
}

}  // namespace Zephal::SkinEngine
