#pragma once

#include "SkinParser/CommandQueue.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zephal::SkinEngine {

// The connect commands of the formula objects of one link pass, run so that each object is bound
// after the formula objects it reads (a cycle is cut where the walk meets it again). Bound in
// document order, a formula read by others that are bound already would pass every change of its
// own binding on to them, and a chain of formulas declared from its end would bind its later links
// over and over: in this order each binding is made once, on sources that are complete.
class CFormulaLinkOrder
{
public:
    // The queue for the commands of the formula object of that id, which reads the named objects.
    CConnectCommandQueue& Add(const char* id, std::vector<std::string> reads);
    // Runs every object's commands in that order and empties the list; the AND of their results.
    bool RunAll();
    void Clear();

private:
    struct CEntry
    {
        std::vector<std::string> reads;
        std::unique_ptr<CConnectCommandQueue> commands;
    };
    std::vector<CEntry> m_Entries;
    std::unordered_map<std::string, std::size_t> m_Index;
};

}  // namespace Zephal::SkinEngine
