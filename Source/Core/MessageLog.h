#pragma once

namespace Zephal::Core {

// Where long operations that must not stop at the first problem report errors, warnings and
// information lines; the caller decides afterwards what to show.
class IMessageLog
{
public:
    // Message types.
    static constexpr int kError = 0;
    static constexpr int kWarning = 1;
    static constexpr int kInformation = 2;

    // Records one message; the text is copied (null reads as "").
    virtual void Log(int type, const char* text, unsigned level) = 0;
    virtual ~IMessageLog() = default;
    virtual void Clear() = 0;
    virtual void RemoveMessages(int type) = 0;
    virtual int GetAllMessagesCount() const = 0;
    virtual int GetMessagesCount(int type) const = 0;
};

}  // namespace Zephal::Core
