#pragma once

#include "Core/CharString.h"
#include "Core/DynamicVector.h"
#include "Core/MessageLog.h"

namespace Zephal::CoreUtilities {

// A message log that keeps its messages in memory in arrival order; the owner walks them to build
// a report. It records every message whose level is at most its threshold, which is the largest
// unsigned value: every message.
class CMemMessageLog : public Core::IMessageLog
{
public:
    struct CEntry
    {
        int type = 0;
        Core::CCharString text;
        unsigned level = 0;
    };

    void Log(int type, const char* text, unsigned level) override;
    void Clear() override;
    // Forgets every message of one type; the others keep their order.
    void RemoveMessages(int type) override;
    int GetAllMessagesCount() const override;
    int GetMessagesCount(int type) const override;

    // The messages in arrival order: index 0 .. GetAllMessagesCount() - 1.
    const CEntry& GetEntry(int index) const { return m_Entries[index]; }

private:
    unsigned m_Threshold = ~0u;
    Core::TDynamicVector<CEntry, Core::CExpGrowthStrategy, Core::TEqualOperatorCopier<CEntry>> m_Entries;
};

}  // namespace Zephal::CoreUtilities
