#include "Core/EventProvider.h"
#include "Core/CallbackHelper.h"
#include "Core/Command.h"
#include "Core/MTEventProvider.h"
#include "Support/AllocationCounter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::CEventProvider;
using Zephal::Core::ICommand;
using Zephal::Core::IEventProvider;
using Zephal::Core::INotify;
using Zephal::Core::TArgCommand;
using Zephal::Core::TArgEventProvider;
using Zephal::Core::TCommand;
using Zephal::Core::TConstArgCommand;
using Zephal::Core::TConstCommand;
using Zephal::CoreUtilities::CCallbackHelper;
using Zephal::System::CMTEventProvider;

// A listener that records its name in a shared journal and may run an extra action.
class CRecorder : public ICommand
{
public:
    CRecorder(std::vector<std::string>& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    void Execute() override
    {
        m_Journal.push_back(m_Name);
        if (m_Action)
            m_Action();
    }
    std::function<void()> m_Action;

private:
    std::vector<std::string>& m_Journal;
    std::string m_Name;
};

// Both providers must behave alike on one thread: the locked one adds only its lock.
template <class P>
class EventProviderTest : public ::testing::Test
{
protected:
    P provider;
    std::vector<std::string> journal;
    CRecorder a{journal, "a"};
    CRecorder b{journal, "b"};
    CRecorder c{journal, "c"};
};

using ProviderTypes = ::testing::Types<CEventProvider, CMTEventProvider>;
TYPED_TEST_SUITE(EventProviderTest, ProviderTypes);

TYPED_TEST(EventProviderTest, NotifiesInInsertionOrder)
{
    this->provider.AddListener(&this->b);
    this->provider.AddListener(&this->a);
    this->provider.AddListenerRef(this->c);
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"b", "a", "c"}));
}

TYPED_TEST(EventProviderTest, DuplicateListenerRunsPerEntryAndOneRemovalDropsAll)
{
    this->provider.AddListener(&this->a);
    this->provider.AddListener(&this->b);
    this->provider.AddListener(&this->a);
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a", "b", "a"}));

    this->journal.clear();
    this->provider.RemoveListener(&this->a);
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"b"}));
}

TYPED_TEST(EventProviderTest, ReentrantNotifySkipsOnlyTheBusyListener)
{
    this->a.m_Action = [this] {
        if (this->journal.size() < 10)
            this->provider.Notify();
    };
    this->provider.AddListener(&this->a);
    this->provider.AddListener(&this->b);
    this->provider.Notify();
    // The inner walk skips a (running) and runs b; then the outer walk runs b.
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a", "b", "b"}));
}

TYPED_TEST(EventProviderTest, ListenerAddedDuringWalkIsReachedBySameWalk)
{
    this->a.m_Action = [this] { this->provider.AddListener(&this->c); };
    this->provider.AddListener(&this->a);
    this->provider.AddListener(&this->b);
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a", "b", "c"}));
}

TYPED_TEST(EventProviderTest, RemovingLaterListenerDuringWalkSkipsIt)
{
    this->a.m_Action = [this] { this->provider.RemoveListener(&this->b); };
    this->provider.AddListener(&this->a);
    this->provider.AddListener(&this->b);
    this->provider.AddListener(&this->c);
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a", "c"}));
}

TYPED_TEST(EventProviderTest, ListenerMayRemoveItselfWhileRunning)
{
    this->a.m_Action = [this] { this->provider.RemoveListener(&this->a); };
    this->provider.AddListener(&this->a);
    this->provider.AddListener(&this->b);
    this->provider.Notify();
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a", "b", "b"}));
}

// The list goes empty (by a listener's own removal, unlinked at the end of the walk, and by a
// plain removal) and is filled again: every listener present at a notification runs.
TYPED_TEST(EventProviderTest, EmptiedListIsNotifiedAgainOnceRefilled)
{
    this->provider.Notify();
    this->a.m_Action = [this] { this->provider.RemoveListener(&this->a); };
    this->provider.AddListener(&this->a);
    this->provider.Notify();
    this->provider.Notify();
    this->provider.AddListenerRef(this->b);
    this->provider.Notify();
    this->provider.RemoveListener(&this->b);
    this->provider.Notify();
    this->c.m_Action = [this] { this->provider.AddListener(&this->b); };
    this->provider.AddListener(&this->c);
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a", "b", "c", "b"}));
}

TYPED_TEST(EventProviderTest, RunningListenerRemovedFromInnerWalkIsUnlinkedAfterReturning)
{
    // a notifies again; inside, b removes a (still running in the outer walk).
    this->a.m_Action = [this] {
        if (this->journal.size() == 1)
            this->provider.Notify();
    };
    this->b.m_Action = [this] { this->provider.RemoveListener(&this->a); };
    this->provider.AddListener(&this->a);
    this->provider.AddListener(&this->b);
    this->provider.AddListener(&this->c);
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a", "b", "c", "b", "c"}));
    this->journal.clear();
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"b", "c"}));
}

TYPED_TEST(EventProviderTest, RemoveListenerRefDeletesOnlyWhenAsked)
{
    ICommand* kept = new CRecorder(this->journal, "kept");
    ICommand* keptAlias = kept;
    this->provider.AddListener(kept);
    this->provider.RemoveListenerRef(kept, false);
    EXPECT_EQ(kept, keptAlias);
    this->provider.Notify();
    EXPECT_TRUE(this->journal.empty());

    this->provider.AddListener(kept);
    this->provider.AddListener(kept);
    this->provider.RemoveListenerRef(kept, true);  // ASan reports a leak or a double delete
    EXPECT_EQ(kept, nullptr);
    this->provider.Notify();
    EXPECT_TRUE(this->journal.empty());

    ICommand* none = nullptr;
    this->provider.RemoveListenerRef(none, true);
    this->provider.RemoveListener(&this->a);  // not connected: nothing changes
    EXPECT_EQ(none, nullptr);
}

// Short lists are walked and long ones indexed: both keep order, duplicates and removals alike,
// also when a list grows long while a listener that removed itself is still running.
TYPED_TEST(EventProviderTest, ShortAndLongListsKeepOrderDuplicatesAndRemovals)
{
    for (const int count : {3, 8, 9, 40}) {
        SCOPED_TRACE(count);
        TypeParam provider;
        std::vector<std::string> journal;
        std::vector<std::unique_ptr<CRecorder>> others;
        CRecorder first{journal, "first"};
        std::vector<std::string> expected;
        first.m_Action = [&] {
            provider.RemoveListener(&first);
            for (int i = 0; i < count; ++i) {
                others.push_back(std::make_unique<CRecorder>(journal, std::to_string(i)));
                provider.AddListener(others.back().get());
                expected.push_back(std::to_string(i));
            }
        };
        provider.AddListener(&first);
        provider.Notify();
        expected.insert(expected.begin(), "first");
        EXPECT_EQ(journal, expected);
        // The removed listener is gone; one listener twice, then removed with both entries.
        journal.clear();
        provider.AddListener(others[1].get());
        provider.Notify();
        expected.erase(expected.begin());
        expected.push_back("1");
        EXPECT_EQ(journal, expected);
        journal.clear();
        provider.RemoveListener(others[1].get());
        provider.RemoveListener(&first);
        provider.Notify();
        expected.pop_back();
        expected.erase(expected.begin() + 1);
        EXPECT_EQ(journal, expected);
    }
}

TYPED_TEST(EventProviderTest, AddListenerRefGoesThroughTheOverridableAdd)
{
    struct CCountingProvider : TypeParam
    {
        int adds = 0;
        void AddListener(ICommand* listener) override
        {
            ++adds;
            TypeParam::AddListener(listener);
        }
    } counting;
    counting.AddListenerRef(this->a);
    EXPECT_EQ(counting.adds, 1);
    counting.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a"}));
}

// Most providers have one or two listeners, and a window makes thousands of providers: those
// listeners are held without allocating; a longer list grows and keeps its order.
TYPED_TEST(EventProviderTest, OneOrTwoListenersAreHeldWithoutAllocating)
{
    this->journal.reserve(16);  // the journal's own growth is not the list's
    const std::int64_t before = Zephal::TestSupport::GetAllocationCount();
    this->provider.AddListener(&this->a);
    this->provider.AddListenerRef(this->b);
    this->provider.Notify();
    this->provider.RemoveListener(&this->a);
    this->provider.AddListener(&this->c);
    this->provider.Notify();
    EXPECT_EQ(Zephal::TestSupport::GetAllocationCount(), before);
    this->provider.AddListener(&this->a);
    this->provider.AddListener(&this->b);
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a", "b", "b", "c", "b", "c", "a", "b"}));
}

// A long list left by its listeners one by one, in any order and also from inside a walk, keeps the
// others in their order, each run once per notification.
TYPED_TEST(EventProviderTest, LongListLeftOneByOneKeepsTheOthersInOrder)
{
    constexpr int kCount = 60;
    std::vector<std::unique_ptr<CRecorder>> listeners;
    for (int i = 0; i < kCount; ++i) {
        listeners.push_back(std::make_unique<CRecorder>(this->journal, std::to_string(i)));
        this->provider.AddListener(listeners.back().get());
    }
    std::vector<bool> present(kCount, true);
    auto expected = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < kCount; ++i)
            if (present[std::size_t(i)])
                names.push_back(std::to_string(i));
        return names;
    };
    // Every third leaves, then the first one removes every other survivor while the walk runs.
    for (int i = 0; i < kCount; i += 3) {
        this->provider.RemoveListener(listeners[std::size_t(i)].get());
        present[std::size_t(i)] = false;
    }
    this->provider.Notify();
    EXPECT_EQ(this->journal, expected());
    this->journal.clear();
    listeners[1]->m_Action = [&] {
        for (int i = 2; i < kCount; i += 2) {
            this->provider.RemoveListener(listeners[std::size_t(i)].get());
            present[std::size_t(i)] = false;
        }
    };
    this->provider.Notify();
    EXPECT_EQ(this->journal, expected());
    listeners[1]->m_Action = nullptr;
    // The rest leave from the last; the list ends empty and is notified again once refilled.
    for (int i = kCount - 1; i >= 0; --i) {
        this->journal.clear();
        this->provider.RemoveListener(listeners[std::size_t(i)].get());
        present[std::size_t(i)] = false;
        this->provider.Notify();
        ASSERT_EQ(this->journal, expected()) << i;
        EXPECT_EQ(this->provider.GetListenerCount(listeners[std::size_t(i)].get()), 0);
    }
    EXPECT_FALSE(this->provider.HasListeners());
    this->provider.AddListener(&this->a);
    this->journal.clear();
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a"}));
}

TEST(EventProviderTest, DestroyingProviderLeavesListenersAlive)
{
    std::vector<std::string> journal;
    CRecorder a{journal, "a"};
    {
        CEventProvider provider;
        provider.AddListener(&a);
    }
    a.Execute();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

// A listener that deletes the provider it was notified by (a widget deleted by a listener of its
// own input events): the walk stops there, the later listeners are not run, nothing freed is read.
// The locked provider must also not release or publish through its freed lock afterwards.
TYPED_TEST(EventProviderTest, ListenerMayDestroyTheProviderItRunsFrom)
{
    CRecorder& first = this->a;
    CRecorder& second = this->b;
    auto* owned = new TypeParam;
    first.m_Action = [&owned] {
        delete owned;
        owned = nullptr;
    };
    owned->AddListener(&first);
    owned->AddListener(&second);
    owned->Notify();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a"}));
    // The thread goes on notifying other providers as usual.
    this->provider.AddListener(&second);
    this->provider.Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a", "b"}));
}

// The same from inside a nested walk: the inner and the outer walk both stop (the locked provider
// held its lock twice, once for each walk).
TYPED_TEST(EventProviderTest, NestedWalksStopWhenTheProviderGoes)
{
    CRecorder& outer = this->a;
    CRecorder& inner = this->b;
    CRecorder& last = this->c;
    auto* owned = new TypeParam;
    // The running outer listener is skipped by the nested walk, which goes on to the inner one.
    outer.m_Action = [&owned] { owned->Notify(); };
    inner.m_Action = [&owned] {
        delete owned;
        owned = nullptr;
    };
    owned->AddListener(&outer);
    owned->AddListener(&inner);
    owned->AddListener(&last);
    owned->Notify();
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a", "b"}));
}

// A listener that destroys the object owning the provider (the listener's own owner among them),
// as a window closed by one of its own buttons does.
TYPED_TEST(EventProviderTest, ListenerMayDestroyTheProvidersOwner)
{
    struct COwner
    {
        TypeParam changed;
        std::vector<int> state = std::vector<int>(64, 1);
    };
    auto* owner = new COwner;
    this->a.m_Action = [&owner] {
        delete owner;
        owner = nullptr;
    };
    owner->changed.AddListener(&this->a);
    owner->changed.AddListener(&this->b);
    owner->changed.Notify();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a"}));
}

TEST(EventProviderTest, ProvidersChainThroughConstCommands)
{
    std::vector<std::string> journal;
    CRecorder a{journal, "a"};
    CEventProvider outer;
    CEventProvider inner;
    inner.AddListener(&a);
    TConstCommand<INotify> relay(&inner, &INotify::Notify);
    outer.AddListener(&relay);
    outer.Notify();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST(EventProviderTest, CallbackHelperConnectsForItsLifetime)
{
    std::vector<std::string> journal;
    CRecorder a{journal, "a"};
    CEventProvider provider;
    {
        CCallbackHelper connection(provider, &a);
        provider.Notify();
    }
    provider.Notify();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

struct CSum
{
    int total = 0;
    void Add(int value) { total += value; }
};

TEST(ArgEventProviderTest, PassesTheArgumentInOrderAndGuardsReentry)
{
    TArgEventProvider<int> provider;
    CSum first;
    CSum second;
    TArgCommand<CSum, int> addFirst(&first, &CSum::Add);
    TArgCommand<CSum, int> addSecond(&second, &CSum::Add);
    provider.AddListener(&addFirst);
    provider.AddListener(&addSecond);
    provider.AddListener(&addFirst);
    provider.Notify(5);
    EXPECT_EQ(first.total, 10);
    EXPECT_EQ(second.total, 5);

    provider.RemoveListener(&addFirst);
    provider.Notify(1);
    EXPECT_EQ(first.total, 10);
    EXPECT_EQ(second.total, 6);
}

TEST(ArgEventProviderTest, ListenerMayDestroyTheProviderItRunsFrom)
{
    auto* provider = new TArgEventProvider<int>;
    struct CDeleter
    {
        TArgEventProvider<int>*& provider;
        int seen = 0;
        void Take(int value)
        {
            seen += value;
            delete provider;
            provider = nullptr;
        }
    } deleter{provider};
    CSum after;
    TArgCommand<CDeleter, int> remove(&deleter, &CDeleter::Take);
    TArgCommand<CSum, int> add(&after, &CSum::Add);
    provider->AddListener(&remove);
    provider->AddListener(&add);
    provider->Notify(3);
    EXPECT_EQ(deleter.seen, 3);
    EXPECT_EQ(after.total, 0);
    EXPECT_EQ(provider, nullptr);
}

TEST(ArgEventProviderTest, ForwardsToAnotherProviderByConstArgCommand)
{
    using Zephal::Core::TIArgNotify;
    TArgEventProvider<const std::string&> outer;
    TArgEventProvider<const std::string&> inner;
    struct CCollect
    {
        std::string seen;
        void Take(const std::string& text) { seen += text; }
    } collect;
    TArgCommand<CCollect, const std::string&> take(&collect, &CCollect::Take);
    inner.AddListener(&take);
    TConstArgCommand<TIArgNotify<const std::string&>, const std::string&> relay(
        &inner, &TIArgNotify<const std::string&>::Notify);
    outer.AddListener(&relay);
    outer.Notify("x");
    EXPECT_EQ(collect.seen, "x");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
