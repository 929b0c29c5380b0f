/*
 * Drives the incremental history manager over a serialisable object and checks several things: the
 * snapshot count, the can-undo and can-redo flags, the events raised when either flag flips, and
 * the state that Undo and Redo restore. The fixture attaches two counting commands as listeners,
 * and RunSteps replays a table of operations, checking every expectation after each one. Further
 * tests cover nested and removed values, UpdateCurrentState, limits of zero and below,
 * destruction, a missing object, a failing Serialize, and a memory object holding each kind of
 * value.
 */
#include "Core/HistoryManager.h"
#include "Core/IncrementalMemDataObject.h"
#include "Core/MemDataObject.h"
#include "Core/Serializable.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::ICommand;
using Zephal::Serialization::CIncrementalHistoryManager;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::IReadDataStream;
using Zephal::Serialization::ISerializable;
using Zephal::Serialization::IWriteDataStream;

// The plug-in state stand-in: a few values and one nested part.
class CPart : public ISerializable
{
public:
    // Both writes are made before their results are combined, so a failed first write does not
    // skip the second.
    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool wroteSteps = stream.WriteInt("steps", steps);
        const bool wroteLabel = stream.WriteString("label", label.c_str());
        return wroteSteps && wroteLabel;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        // The test releases the text that ReadString fills in with delete[]; when nothing was
        // read, the old label stays.
        char* text = nullptr;
        const bool readSteps = stream.ReadInt("steps", steps);
        const bool ok = stream.ReadString("label", text) && readSteps;
        if (text)
            label = text;
        delete[] text;
        return ok;
    }

    int steps = 4;
    std::string label = "part";
};

class CState : public ISerializable
{
public:
    bool Serialize(IWriteDataStream& stream) const override
    {
        ++serializeCount;
        bool ok = stream.WriteFloat("gain", gain);
        ok &= stream.WriteBool("bypass", bypass);
        // The extra value is written but never read back, which lets a test drop it and see
        // whether a missing value counts as a change.
        if (writeExtra)
            ok &= stream.WriteDouble("extra", 1.5);
        // &= keeps every later write running after an earlier failure.
        ok &= stream.WriteObject("part", part);
        return ok;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        ++deserializeCount;
        const bool readGain = stream.ReadFloat("gain", gain);
        const bool readBypass = stream.ReadBool("bypass", bypass);
        // Gain and bypass are read before the nested part, so all three reads are attempted before
        // the results are combined.
        return stream.ReadObject("part", part) && readGain && readBypass;
    }

    float gain = 0.5f;
    bool bypass = false;
    bool writeExtra = true;
    CPart part;
    // Mutable so that the const Serialize can count its calls.
    mutable int serializeCount = 0;
    // Lets tests show that Undo on an empty or zero-limit history restores nothing.
    int deserializeCount = 0;
};

class CCounter : public ICommand
{
public:
    // Used as a listener: each raised event adds one.
    void Execute() override { ++count; }
    int count = 0;
};

class HistoryFixture : public ::testing::Test
{
protected:
    // Listeners are attached in the body, after every member, m_History included, has been built.
    HistoryFixture()
    {
        m_History->GetCanUndoChangedEvent().AddListener(&m_UndoEvents);
        m_History->GetCanRedoChangedEvent().AddListener(&m_RedoEvents);
    }

    CState m_State;
    CCounter m_UndoEvents;
    CCounter m_RedoEvents;
    // Declared last, so it is built after the state and counters it refers to and destroyed before
    // them; the events its destruction raises still reach live counters.
    std::unique_ptr<CIncrementalHistoryManager> m_History = std::make_unique<CIncrementalHistoryManager>(&m_State);
};

// One table row: the operation and its argument, then what the history, the listeners and the gain
// must show after it.
struct CStep
{
    char operation;  // S store after setting gain to value, U undo, R redo, C clear, M maximum := value
    float value;
    int count;
    bool canUndo;
    bool canRedo;
    int undoEvents;  // totals so far
    int redoEvents;
    float gainAfter;
};

// Runs the steps on the fixture's history and checks the state after each.
void RunSteps(CIncrementalHistoryManager& history, CState& state, const CCounter& undoEvents,
              const CCounter& redoEvents, const std::vector<CStep>& steps)
{
    int index = 0;
    for (const CStep& step : steps) {
        switch (step.operation) {
        case 'S':
            state.gain = step.value;
            history.StoreState();
            break;
        case 'U':
            history.Undo();
            break;
        case 'R':
            history.Redo();
            break;
        case 'C':
            history.Clear();
            break;
        case 'M':
            // The float argument is truncated to the new limit, so -1.0f gives -1.
            history.SetMaxStates(static_cast<int>(step.value));
            break;
        }
        // The trace is added after the operation and before the checks, so each failure names the
        // step index and operation letter.
        SCOPED_TRACE("step " + std::to_string(index++) + " " + step.operation);
        EXPECT_EQ(history.GetCount(), step.count);
        EXPECT_EQ(history.CanUndo(), step.canUndo);
        EXPECT_EQ(history.CanRedo(), step.canRedo);
        EXPECT_EQ(undoEvents.count, step.undoEvents);
        EXPECT_EQ(redoEvents.count, step.redoEvents);
        EXPECT_EQ(state.gain, step.gainAfter);
    }
}

TEST_F(HistoryFixture, StoreUndoRedoAndClearWithExactEvents)
{
    // Each event counter grows by one whenever its flag flips: at the first Undo both flags
    // change, so undo events go from 1 to 2 and redo events from 0 to 1. At the store of 3, the
    // snapshot waiting for redo is dropped and the new one added, so the count stays 2 while both
    // flags flip again.
    RunSteps(*m_History, m_State, m_UndoEvents, m_RedoEvents,
             {
                 // op  value count undo  redo  ue re gain
                 {'S', 1.0f, 1, false, false, 0, 0, 1.0f},  // the single snapshot is the first: no event
                 {'S', 2.0f, 2, true, false, 1, 0, 2.0f},   // undo became possible
                 {'S', 2.0f, 2, true, false, 1, 0, 2.0f},   // unchanged: not stored, no event
                 {'U', 0.0f, 2, false, true, 2, 1, 1.0f},   // back to the first state
                 {'U', 0.0f, 2, false, true, 2, 1, 1.0f},   // nothing more to undo
                 {'S', 1.0f, 2, false, true, 2, 1, 1.0f},   // unchanged: redo stays possible
                 {'R', 0.0f, 2, true, false, 3, 2, 2.0f},
                 {'R', 0.0f, 2, true, false, 3, 2, 2.0f},  // nothing more to redo
                 {'U', 0.0f, 2, false, true, 4, 3, 1.0f},
                 {'S', 3.0f, 2, true, false, 5, 4, 3.0f},  // the redo snapshot is discarded
                 {'U', 0.0f, 2, false, true, 6, 5, 1.0f},
                 {'C', 0.0f, 0, false, false, 6, 6, 1.0f},  // only redo was possible
                 {'U', 0.0f, 0, false, false, 6, 6, 1.0f},
                 {'S', 1.0f, 1, false, false, 6, 6, 1.0f},  // an empty history stores again
             });
}

TEST_F(HistoryFixture, KeepsAtMostTheMaximum)
{
    // With a limit of 2, storing 3 drops the state holding 1, so Undo stops at gain 2. Lowering
    // the limit to 1 still leaves two snapshots until the store of 4 trims them; that turns undo
    // off and brings undo events to 4. A limit of -1 then lets the next store reach two snapshots
    // again.
    RunSteps(*m_History, m_State, m_UndoEvents, m_RedoEvents,
             {
                 {'M', 2.0f, 0, false, false, 0, 0, 0.5f},
                 {'S', 1.0f, 1, false, false, 0, 0, 1.0f},
                 {'S', 2.0f, 2, true, false, 1, 0, 2.0f},
                 {'S', 3.0f, 2, true, false, 1, 0, 3.0f},  // the first state is dropped
                 {'U', 0.0f, 2, false, true, 2, 1, 2.0f},  // the second state is now the oldest
                 {'U', 0.0f, 2, false, true, 2, 1, 2.0f},
                 {'R', 0.0f, 2, true, false, 3, 2, 3.0f},
                 {'M', 1.0f, 2, true, false, 3, 2, 3.0f},   // applied at the next store only
                 {'S', 4.0f, 1, false, false, 4, 2, 4.0f},  // trimmed to one: undo no longer possible
                 {'M', -1.0f, 1, false, false, 4, 2, 4.0f},
                 {'S', 5.0f, 2, true, false, 5, 2, 5.0f},
             });
}

TEST_F(HistoryFixture, UndoRestoresNestedAndRemovedValues)
{
    // The first snapshot holds the defaults: steps 4, label part, bypass false.
    m_History->StoreState();
    m_State.part.steps = 9;
    m_State.part.label = "changed";
    m_State.bypass = true;
    m_History->StoreState();
    EXPECT_EQ(m_History->GetCount(), 2);

    m_History->Undo();
    EXPECT_EQ(m_State.part.steps, 4);
    EXPECT_EQ(m_State.part.label, "part");
    EXPECT_FALSE(m_State.bypass);
    m_History->Redo();
    EXPECT_EQ(m_State.part.steps, 9);
    EXPECT_EQ(m_State.part.label, "changed");
    EXPECT_TRUE(m_State.bypass);
}

TEST_F(HistoryFixture, ANestedChangeAloneIsAChange)
{
    // Only the nested label differs, and that alone makes the second store add a snapshot.
    m_History->StoreState();
    m_State.part.label = "other";
    m_History->StoreState();
    EXPECT_EQ(m_History->GetCount(), 2);
}

TEST_F(HistoryFixture, FewerEqualValuesCountAsUnchanged)
{
    m_History->StoreState();
    // The second serialisation leaves out extra and repeats every other value; this is expected to
    // count as no change, so no snapshot and no undo event.
    m_State.writeExtra = false;
    m_History->StoreState();
    EXPECT_EQ(m_History->GetCount(), 1);
    EXPECT_EQ(m_UndoEvents.count, 0);
}

TEST_F(HistoryFixture, UpdateCurrentStateRewritesWithoutEvents)
{
    m_History->UpdateCurrentState();  // no snapshot yet: stores the first one
    EXPECT_EQ(m_History->GetCount(), 1);

    m_State.gain = 2.0f;
    m_History->StoreState();
    m_State.gain = 3.0f;
    // Taken before the update, so the check below shows that the update raised no undo event.
    const int undoEvents = m_UndoEvents.count;
    m_History->UpdateCurrentState();
    EXPECT_EQ(m_History->GetCount(), 2);
    EXPECT_EQ(m_UndoEvents.count, undoEvents);
    EXPECT_EQ(m_RedoEvents.count, 0);

    // The current snapshot now holds 3, not 2.
    m_History->Undo();
    // Undo reaches the first snapshot, which the first UpdateCurrentState wrote with the default
    // gain of 0.5.
    EXPECT_EQ(m_State.gain, 0.5f);
    m_History->Redo();
    EXPECT_EQ(m_State.gain, 3.0f);

    // Rewriting an older snapshot keeps the newer one for redo.
    m_History->Undo();
    // After Undo the first snapshot is current; the update rewrites it with 7 and keeps the newer
    // snapshot.
    m_State.gain = 7.0f;
    m_History->UpdateCurrentState();
    EXPECT_TRUE(m_History->CanRedo());
    m_History->Redo();
    EXPECT_EQ(m_State.gain, 3.0f);
    m_History->Undo();
    EXPECT_EQ(m_State.gain, 7.0f);
}

TEST_F(HistoryFixture, AnEmptyHistoryIgnoresEveryMove)
{
    // With no snapshots, these calls neither restore state nor raise events.
    m_History->Undo();
    m_History->Redo();
    m_History->Clear();
    EXPECT_EQ(m_State.deserializeCount, 0);
    EXPECT_EQ(m_UndoEvents.count + m_RedoEvents.count, 0);

    // A limit of zero keeps nothing, and the history stays usable.
    m_History->SetMaxStates(0);
    m_History->StoreState();
    m_History->UpdateCurrentState();
    EXPECT_EQ(m_History->GetCount(), 0);
    EXPECT_FALSE(m_History->CanUndo());
    EXPECT_FALSE(m_History->CanRedo());
    m_History->Undo();
    // Undo with nothing kept leaves the state untouched.
    EXPECT_EQ(m_State.deserializeCount, 0);

    // A limit of -1 lets the next store keep a snapshot again.
    m_History->SetMaxStates(-1);
    m_History->StoreState();
    EXPECT_EQ(m_History->GetCount(), 1);
}

TEST_F(HistoryFixture, DestructionClearsWithItsNotifications)
{
    m_History->StoreState();
    m_State.gain = 1.0f;
    m_History->StoreState();
    // After Undo only redo is possible, so the clear on destruction flips just the redo flag and
    // adds one redo event.
    m_History->Undo();
    const int undoEvents = m_UndoEvents.count;
    const int redoEvents = m_RedoEvents.count;
    m_History.reset();
    EXPECT_EQ(m_UndoEvents.count, undoEvents);  // undo was not possible
    EXPECT_EQ(m_RedoEvents.count, redoEvents + 1);
}

TEST(HistoryManagerTest, WithoutAnObjectNothingHappens)
{
    CIncrementalHistoryManager history(nullptr);
    CCounter events;
    // One counter listens to both events, so a total of zero covers undo and redo together.
    history.GetCanUndoChangedEvent().AddListener(&events);
    history.GetCanRedoChangedEvent().AddListener(&events);
    history.StoreState();
    history.UpdateCurrentState();
    history.Undo();
    history.Redo();
    history.Clear();
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(events.count, 0);
}

TEST(HistoryManagerTest, AFailingSerializeIsStoredAsFarAsItWent)
{
    class CPartial : public ISerializable
    {
    public:
        bool Serialize(IWriteDataStream& stream) const override
        {
            // The value is written before Serialize reports failure, and the store is expected to
            // keep what was written.
            stream.WriteInt("value", value);
            return false;
        }
        bool DeSerialize(const IReadDataStream& stream) override
        {
            stream.ReadInt("value", value);
            return false;
        }
        int value = 1;
    } object;
    CIncrementalHistoryManager history(&object);
    // Both stores are kept despite the failure, and Undo restores 1 even though DeSerialize also
    // returns false.
    history.StoreState();
    object.value = 2;
    history.StoreState();
    EXPECT_EQ(history.GetCount(), 2);
    history.Undo();
    EXPECT_EQ(object.value, 1);
}

TEST(HistoryManagerTest, KeepsAMemoryObjectWithEveryKindOfValue)
{
    // A state kept in memory is itself serialisable: its history restores every kind exactly.
    CMemDataObject state;
    const unsigned char block[] = {0, 255, 7};
    state.WriteBool("bool", true);
    state.WriteInt("int", -3);
    state.WriteDouble("double", 0.125);
    state.WriteString("text", "first");
    state.WriteData("data", block, sizeof(block));
    CPart part;
    state.WriteObject("part", part);
    // The memory object is both the data being changed and the object the history serialises.
    CIncrementalHistoryManager history(&state);
    history.StoreState();

    // The second state changes text, drops int and adds new, so Undo must bring back a removed
    // value and take away an added one.
    state.WriteString("text", "second");
    state.Remove("int");
    state.WriteFloat("new", 2.0f);
    history.StoreState();
    ASSERT_EQ(history.GetCount(), 2);

    history.Undo();
    int number = 0;
    EXPECT_TRUE(state.ReadInt("int", number));
    EXPECT_EQ(number, -3);
    EXPECT_FALSE(state.HasValue("new"));
    // ReadString and ReadData hand back buffers that the test frees with delete[].
    char* text = nullptr;
    ASSERT_TRUE(state.ReadString("text", text));
    EXPECT_STREQ(text, "first");
    delete[] text;
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(state.ReadData("data", data, size));
    ASSERT_EQ(size, 3);
    EXPECT_EQ(static_cast<unsigned char*>(data)[1], 255);
    delete[] static_cast<unsigned char*>(data);
    CPart read;
    // Zeroed first, so reading back 4 shows that ReadObject filled it in.
    read.steps = 0;
    EXPECT_TRUE(state.ReadObject("part", read));
    EXPECT_EQ(read.steps, 4);

    // Redo repeats the removal of int and brings back the added float.
    history.Redo();
    EXPECT_FALSE(state.HasValue("int"));
    float added = 0;
    EXPECT_TRUE(state.ReadFloat("new", added));
    EXPECT_EQ(added, 2.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
