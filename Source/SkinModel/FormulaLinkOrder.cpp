/*
 * Runs the connect commands of formula objects in dependency order. Add gives each id its own
 * command queue and records the names that object reads. RunAll walks those reads depth first,
 * runs each queue after the queues of the objects it reads, and then empties the list.
 */
#include "SkinModel/FormulaLinkOrder.h"

#include <utility>

namespace Zephal::SkinEngine {

CConnectCommandQueue& CFormulaLinkOrder::Add(const char* id, std::vector<std::string> reads)
{
    CEntry entry;
    entry.reads = std::move(reads);
    entry.commands = std::make_unique<CConnectCommandQueue>();
    // A null id is indexed as the empty name. emplace keeps an existing key, so when an id is
    // added twice its reads resolve to the first entry. Both entries are still run.
    m_Index.emplace(id != nullptr ? id : "", m_Entries.size());
    m_Entries.push_back(std::move(entry));
    // The queue lives on the heap behind a unique_ptr, so this reference stays valid when
    // m_Entries grows.
    return *m_Entries.back().commands;
}

// A depth-first walk without recursion (chains of formulas may be thousands long): an object runs
// once every object it reads has run, or is being walked (a cycle).
bool CFormulaLinkOrder::RunAll()
{
    enum EState : unsigned char
    {
        kUnseen,
        kWalking,
        kDone
    };
    struct CStep
    {
        std::size_t entry;
        std::size_t nextRead;
    };
    std::vector<EState> states(m_Entries.size(), kUnseen);
    std::vector<CStep> walk;
    bool result = true;
    for (std::size_t start = 0; start < m_Entries.size(); ++start) {
        if (states[start] != kUnseen)
            continue;
        states[start] = kWalking;
        walk.push_back({start, 0});
        while (!walk.empty()) {
            // step is a reference into walk, and push_back may move walk. The loop never uses step
            // after a push: it continues and takes walk.back() again.
            CStep& step = walk.back();
            const std::vector<std::string>& reads = m_Entries[step.entry].reads;
            if (step.nextRead < reads.size()) {
                const auto found = m_Index.find(reads[step.nextRead++]);
                // Names that are not formula ids are skipped, and so are entries already walking
                // (a cycle) or done.
                if (found != m_Index.end() && states[found->second] == kUnseen) {
                    states[found->second] = kWalking;
                    walk.push_back({found->second, 0});
                }
                continue;
            }
            // The queue runs even when an earlier one failed. result stays on the right of &&, so
            // every queue still runs.
            result = m_Entries[step.entry].commands->RunAll() && result;
            states[step.entry] = kDone;
            walk.pop_back();
        }
    }
    Clear();
    return result;
}

void CFormulaLinkOrder::Clear()
{
    m_Entries.clear();
    m_Index.clear();
}

}  // namespace Zephal::SkinEngine
