#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Zephal::DataModel::Objects {

// Why a formula object left a function parameter unbound (it then reads as an unbound one).
enum class EBindingRefusal
{
    None,
    TooCostly,  // one evaluation of the bound object passes kMaxBindingOperations
    TooDeep,    // it nests deeper than kMaxBindingDepth
    ModelFull,  // the model's bindings would hold more than kMaxHeldOperations
};

// What the formula objects of one model (with its collection items) may hold, and how often they
// may pass one change on.
//
// Held: what is bound to their function parameters. Each binding keeps a copy of what it is bound to,
// and a formula that calls another one twice holds it twice (Math::MeasureEvaluationCost weighs it
// so, in operations): unbounded, formulas calling each other would double at every step, and many
// formulas calling one large formula would each copy it. One binding may hold at most
// kMaxBindingOperations nested at most kMaxBindingDepth deep, and a model's bindings together
// kMaxHeldOperations (copying a tree costs about a quarter of a microsecond a node, so a change
// that every binding follows copies for well under a tenth of a second); a binding past them is
// left unbound and noted for the load's report. The factory skin and the test skins hold a few
// hundred operations.
//
// Passed on: a formula object announces each change of what it reads, so one change reaches an
// object once for every path of formulas that leads to it, and layers of formulas that each read
// two of the layer below double their announcements at every layer. Within one change set off by
// a formula object (from its announcement until the last one that set off has returned) an object
// announces at most kMaxAnnouncementsPerChange times; past that it takes the new values silently,
// and what reads it keeps the value of its last announcement until its next change. No skin reads
// one change through so many paths.
//
// Used on the thread of the model's objects.
class CFormulaObjectsBudget
{
public:
    static constexpr std::uint64_t kMaxBindingOperations = std::uint64_t(1) << 17;
    static constexpr std::uint64_t kMaxBindingDepth = 2048;
    static constexpr std::uint64_t kMaxHeldOperations = std::uint64_t(1) << 18;
    // Refusals kept for a report; past them only counted.
    static constexpr std::size_t kMaxNotedRefusals = 100;
    static constexpr int kMaxAnnouncementsPerChange = 64;

    // The most operations a binding whose copy holds held may hold instead: the limit of one
    // binding, or what the model's bindings leave, held given back, when that is less.
    std::uint64_t GetRoom(std::uint64_t held) const
    {
        const std::uint64_t left = kMaxHeldOperations - m_Held + held;
        return left < kMaxBindingOperations ? left : kMaxBindingOperations;
    }
    // One binding's copy of held operations becomes one of kept (at most GetRoom(held)).
    void Exchange(std::uint64_t held, std::uint64_t kept)
    {
        Return(held);
        m_Held += kept;
    }
    void Return(std::uint64_t held) { m_Held -= held < m_Held ? held : m_Held; }
    std::uint64_t GetHeldOperations() const { return m_Held; }

    // Notes that the formula object labelled label (where it was declared) left name unbound.
    void NoteRefusal(const std::string& label, const char* name, EBindingRefusal refusal);
    // One line for each refusal noted since the last call ("<label>: '<name>' is left unbound:
    // <why>"), and one for those past kMaxNotedRefusals; the notes are cleared.
    std::vector<std::string> TakeRefusalReports();

    // Whether an object that last announced within change, count times, may announce now; both are
    // brought up to date (a new change starts when no announcement is under way).
    bool MayAnnounce(std::uint64_t& change, int& count) const
    {
        const std::uint64_t current = m_Announcing == 0 ? m_Change + 1 : m_Change;
        if (change != current) {
            change = current;
            count = 0;
        }
        return count++ < kMaxAnnouncementsPerChange;
    }
    // Around an announcement: the outermost one starts a change.
    void BeginAnnouncement()
    {
        if (m_Announcing++ == 0)
            ++m_Change;
        ++m_AnnouncementCount;
    }
    void EndAnnouncement() { --m_Announcing; }
    // The announcements the model's formula objects have made: the work their changes set off.
    std::uint64_t GetAnnouncementCount() const { return m_AnnouncementCount; }

private:
    std::uint64_t m_Held = 0;
    std::vector<std::string> m_Refusals;
    std::size_t m_UnnotedRefusals = 0;
    std::uint64_t m_Change = 0;
    std::uint64_t m_AnnouncementCount = 0;
    int m_Announcing = 0;
};

}  // namespace Zephal::DataModel::Objects
