/*
 * Tests wrappers that publish a property of another object as a capture parameter or capture
 * string. The wrapper is given the object, a getter (and for the writable form a setter) and
 * optional event providers; it reads through the getter, relays the object's events as its own
 * and, after Disconnect, reads its description's default. The tests cover reading and relaying,
 * the conversion of floats written through the writable form, the order in which relayed events
 * reach listeners, the shared base of the read-only and writable faces, and a table of property
 * kinds taken from several object types. CInstance and MakeInstance keep each wrapped object alive
 * for as long as its wrapper.
 */
#include "DataModel/CaptureValueWrapper.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureParamConnection.h"
#include "DataModel/CaptureParamLink.h"
#include "DataModel/CaptureString.h"
#include "DataModel/CaptureSurfaceFromCurveOverTime.h"
#include "DataModel/CurveFromParamOverTime.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/Reverse.h"

#include "Support/EventRecorders.h"

#include "Core/ContainerInterfaces.h"
#include "Core/Enable.h"
#include "Core/RefreshTime.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using Zephal::Core::CEventProvider;
using Zephal::TestSupport::CChangeCounter;

using CEnableWrapper = TConstCaptureValueWrapper<Zephal::Core::IConstEnable, IConstParamInfo, CParamInfo, bool>;
using CWritableEnableWrapper = TCaptureValueWrapper<Zephal::Core::IEnable, IConstParamInfo, CParamInfo, bool, bool>;

// An object with an int property and its own capture events, as some published objects have.
class CCounter
{
public:
    int GetCount() const { return m_Count; }
    void SetCount(int count)
    {
        m_Count = count;
        changed.Notify();
    }
    CEventProvider changed;
    CEventProvider begin;
    CEventProvider end;

private:
    int m_Count = 0;
};

using CCountWrapper = TConstCaptureValueWrapper<CCounter, IConstParamInfo, CParamInfo, int>;
using CWritableCountWrapper = TCaptureValueWrapper<CCounter, IConstParamInfo, CParamInfo, int, int>;

TEST(CaptureValueWrapperTest, ReadsAndRelaysTheObject)
{
    Zephal::Core::CEnable enable(true);
    // Only the enable's changed event is given; with no capture events the wrapper can never be
    // captured.
    CEnableWrapper wrapper(&enable, &Zephal::Core::IConstEnable::IsEnabled, &enable.GetEnableChangedEventProvider(),
                           nullptr, nullptr);
    IConstCaptureParam& param = wrapper;
    // The bool property reads as a float: true is 1.0.
    EXPECT_EQ(param.Get(), 1.0f);
    EXPECT_EQ(param.GetInfo().GetType(), 2);
    CChangeCounter changed;
    param.GetValueChangedEvent().AddListener(&changed);
    enable.SetEnabled(false);
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_EQ(param.Get(), 0.0f);
    EXPECT_FALSE(param.IsCaptured());  // no capture events on the object

    wrapper.Disconnect();
    // After Disconnect, Get reads the description's default rather than the object.
    wrapper.GetParamInfo().SetMax(5.0f);
    wrapper.GetParamInfo().SetDefault(5.0f);
    EXPECT_EQ(param.Get(), 5.0f);  // the description's default once disconnected
    enable.SetEnabled(true);
    // The enable no longer reaches the disconnected wrapper, so the count stays at 1.
    EXPECT_EQ(changed.GetCount(), 1);
}

TEST(CaptureValueWrapperTest, RelaysTheObjectsCapture)
{
    CCounter counter;
    std::vector<std::string> journal;
    {
        // The counter's three providers serve as the value, begin and end events.
        CCountWrapper wrapper(&counter, &CCounter::GetCount, &counter.changed, &counter.begin, &counter.end);
        CChangeCounter begin([&] { journal.push_back(wrapper.IsCaptured() ? "begin captured" : "begin idle"); });
        CChangeCounter end([&] { journal.push_back(wrapper.IsCaptured() ? "end captured" : "end idle"); });
        wrapper.GetBeginCaptureEvent().AddListener(&begin);
        wrapper.GetEndCaptureEvent().AddListener(&end);
        counter.begin.Notify();
        counter.SetCount(7);
        counter.end.Notify();
        EXPECT_EQ(wrapper.Get(), 7.0f);
    }
    // The flag is set before the begin relay and cleared before the end relay, as CCapture does.
    EXPECT_EQ(journal, (std::vector<std::string>{"begin captured", "end idle"}));
    // The destroyed wrapper left no relay behind (ASan would report a use after free).
    counter.begin.Notify();
    counter.SetCount(1);
}

TEST(CaptureValueWrapperTest, WritableFormConvertsAndAnnounces)
{
    Zephal::Core::CEnable enable(false);
    CWritableEnableWrapper wrapper(&enable, &Zephal::Core::IConstEnable::IsEnabled, &Zephal::Core::IEnable::SetEnabled,
                                   nullptr, nullptr, &enable.GetEnableChangedEventProvider(), nullptr, nullptr);
    ICaptureParam& param = wrapper;
    CChangeCounter changed;
    param.GetValueChangedEvent().AddListener(&changed);
    param.Set(std::numeric_limits<float>::quiet_NaN());
    // NaN written to a bool property leaves it false; 0.5 then makes it true.
    EXPECT_FALSE(enable.IsEnabled());
    EXPECT_EQ(changed.GetCount(), 0);  // announced only through the object's own event
    param.Set(0.5f);
    EXPECT_TRUE(enable.IsEnabled());
    EXPECT_EQ(changed.GetCount(), 1);

    // With no capture events on the object, the wrapper keeps its own flag: two begins and one end
    // leave it released.
    param.BeginCapture();
    param.BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    param.EndCapture();
    EXPECT_FALSE(param.IsCaptured());

    CCounter counter;
    CWritableCountWrapper count(&counter, &CCounter::GetCount, &CCounter::SetCount, nullptr, nullptr, nullptr, nullptr,
                                nullptr);
    CChangeCounter countChanged;
    count.GetValueChangedEvent().AddListener(&countChanged);
    const float inputs[] = {2.9f, -2.9f, 1e20f, std::numeric_limits<float>::quiet_NaN()};
    // Conversion to int: 2.9 becomes 2 and -2.9 becomes -2, 1e20 saturates at the int maximum, and
    // NaN becomes 0.
    const int expected[] = {2, -2, 2147483647, 0};
    for (int i = 0; i < 4; ++i) {
        count.Set(inputs[i]);
        EXPECT_EQ(counter.GetCount(), expected[i]) << inputs[i];
    }
    count.Set(0.0f);
    // The last Set writes 0 over 0 and still counts, making five.
    EXPECT_EQ(countChanged.GetCount(), 5);  // without an object event, every SetValue announces
}

// The wrapper listens to its object in the order captured, released, value changed, and each of the
// object's providers calls its listeners in the order they registered: an object whose three events
// are one provider shows both.
TEST(CaptureValueWrapperTest, RelaysInRegistrationOrder)
{
    CCounter counter;
    std::vector<std::string> journal;
    CChangeCounter before([&] { journal.push_back("object listener before"); });
    CChangeCounter after([&] { journal.push_back("object listener after"); });
    counter.changed.AddListener(&before);
    // All three wrapper events listen to one provider and are registered between the before and
    // after listeners.
    CCountWrapper wrapper(&counter, &CCounter::GetCount, &counter.changed, &counter.changed, &counter.changed);
    counter.changed.AddListener(&after);
    CChangeCounter captured([&] { journal.push_back(wrapper.IsCaptured() ? "captured" : "captured, flag clear"); });
    CChangeCounter released([&] { journal.push_back(wrapper.IsCaptured() ? "released, flag set" : "released"); });
    CChangeCounter changed([&] { journal.push_back("value " + std::to_string(static_cast<int>(wrapper.Get()))); });
    wrapper.GetBeginCaptureEvent().AddListener(&captured);
    wrapper.GetEndCaptureEvent().AddListener(&released);
    wrapper.GetValueChangedEvent().AddListener(&changed);

    counter.SetCount(3);
    // One Notify drives the three relays in the wrapper's order between the object's other
    // listeners; the entries without a suffix show the flag set in the captured relay and cleared
    // in the released one.
    EXPECT_EQ(journal, (std::vector<std::string>{"object listener before", "captured", "released", "value 3",
                                                 "object listener after"}));
}

// Read-only and writable faces of one wrapper are one captured object.
TEST(CaptureValueWrapperTest, FacesShareOneBase)
{
    Zephal::Core::CEnable enable(true);
    CWritableEnableWrapper wrapper(&enable, &Zephal::Core::IConstEnable::IsEnabled, &Zephal::Core::IEnable::SetEnabled,
                                   nullptr, nullptr, &enable.GetEnableChangedEventProvider(), nullptr, nullptr);
    TIConstCaptureObjectWrapper<float, IConstParamInfo>& readOnly = wrapper;
    TICaptureObjectWrapper<float, IConstParamInfo>& writable = wrapper;
    IConstCaptureParam& throughReadOnly = readOnly;
    IConstCaptureParam& throughWritable = writable;
    // Both faces reach the same IConstCaptureParam, IDisconnect and IConstCapture objects.
    EXPECT_EQ(&throughReadOnly, &throughWritable);
    Zephal::Core::IDisconnect& disconnectReadOnly = readOnly;
    Zephal::Core::IDisconnect& disconnectWritable = writable;
    EXPECT_EQ(&disconnectReadOnly, &disconnectWritable);
    Zephal::Core::IConstCapture& captureReadOnly = readOnly;
    Zephal::Core::IConstCapture& captureWritable = writable;
    EXPECT_EQ(&captureReadOnly, &captureWritable);

    writable.BeginCapture();
    EXPECT_TRUE(readOnly.IsCaptured());
    writable.Set(0.0f);
    EXPECT_EQ(readOnly.Get(), 0.0f);
    disconnectWritable.Disconnect();
    // Disconnecting through the writable face also clears the capture seen through the read-only
    // one.
    EXPECT_FALSE(readOnly.IsCaptured());
}

// The objects whose properties skins read as parameters, each published through its own instance.
class CRefreshTime : public virtual Zephal::Core::IRefreshTime
{
public:
    // Holds a property with neither a changed event nor capture events.
    void SetRefreshTime(int ms) override { m_Ms = ms; }
    int GetRefreshTime() const override { return m_Ms; }

private:
    int m_Ms = 50;
};

class CCollectionCount : public virtual Zephal::Containers::ICount
{
public:
    int GetCount() const override { return m_Count; }
    void SetCount(int count) override
    {
        m_Count = count;
        // Announces through its own provider, which the table's count case hands to the wrapper.
        changed.Notify();
    }
    CEventProvider changed;

private:
    int m_Count = 4;
};

struct CInstance
{
    std::shared_ptr<void> object;  // declared first: outlives the wrapper
    std::unique_ptr<TIConstCaptureObjectWrapper<float, IConstParamInfo>> wrapper;
    std::function<void()> change;
};

template <class Object, class T, class Owner>
CInstance MakeInstance(std::shared_ptr<Object> object, T (Owner::*getter)() const, Zephal::Core::IEventProvider* event,
                       std::function<void(Object&)> change)
{
    CInstance instance;
    instance.wrapper = std::make_unique<TConstCaptureValueWrapper<Object, IConstParamInfo, CParamInfo, T>>(
        object.get(), getter, event, nullptr, nullptr);
    // The raw pointer is taken before the move on the next line empties object; instance.object
    // keeps the object alive for the lambda.
    instance.change = [object = object.get(), change] { change(*object); };
    instance.object = std::move(object);
    return instance;
}

// A history with the object it samples, kept alive together; no timer runs.
struct CParamHistory
{
    CCaptureParam source;
    CCurveFromParamOverTime history{source, nullptr};
};

struct CCurveHistory
{
    CCaptureCurve source;
    CCaptureSurfaceFromCurveOverTime history{source, nullptr};
};

template <class Holder>
auto MakeHistory()
{
    auto holder = std::make_shared<Holder>();
    // Aliasing constructor: the pointer refers to the history but owns the whole holder, so the
    // source it samples lives as long.
    return std::shared_ptr<decltype(holder->history)>(holder, &holder->history);
}

TEST(CaptureValueWrapperTest, EveryPublishedPropertyKind)
{
    using Zephal::Core::CEnable;
    using Zephal::Core::IEnable;
    struct CCase
    {
        const char* name;
        std::function<CInstance()> make;
        float before;
        float after;
        bool announced;  // only objects with a value-changed event announce changes made elsewhere
    };
    const CCase cases[] = {
        {"enabled",
         [] {
             auto enable = std::make_shared<CEnable>(true);
             auto* event = &enable->GetEnableChangedEventProvider();
             // The shared_ptr to the concrete object converts to one to the interface whose getter
             // and change the wrapper uses.
             return MakeInstance<IEnable>(enable, &Zephal::Core::IConstEnable::IsEnabled, event,
                                          [](IEnable& object) { object.SetEnabled(false); });
         },
         1.0f, 0.0f, true},
        {"reverse",
         [] {
             auto link = std::make_shared<CCaptureParamLink>();
             auto* event = &link->GetReverseChangedEvent();
             return MakeInstance<IReverse>(link, &IReverse::IsReverse, event,
                                           [](IReverse& object) { object.SetReverse(true); });
         },
         0.0f, 1.0f, true},
        {"refresh time",
         [] {
             // No event is passed, so the change is made but not announced.
             return MakeInstance<Zephal::Core::IRefreshTime>(
                 std::make_shared<CRefreshTime>(), &Zephal::Core::IRefreshTime::GetRefreshTime, nullptr,
                 [](Zephal::Core::IRefreshTime& object) { object.SetRefreshTime(20); });
         },
         50.0f, 20.0f, false},
        {"count",
         [] {
             auto count = std::make_shared<CCollectionCount>();
             auto* event = &count->changed;
             return MakeInstance<Zephal::Containers::ICount>(
                 count, &Zephal::Containers::IConstCount::GetCount, event,
                 [](Zephal::Containers::ICount& object) { object.SetCount(-3); });
         },
         4.0f, -3.0f, true},
        {"link mode",
         [] {
             return MakeInstance<CCaptureParamLink>(std::make_shared<CCaptureParamLink>(),
                                                    &CCaptureParamLink::IsDiffMode, nullptr,
                                                    [](CCaptureParamLink& object) { object.SetDiffMode(true); });
         },
         0.0f, 1.0f, false},
        {"connection mode",
         [] {
             return MakeInstance<CCaptureParamConnection>(
                 std::make_shared<CCaptureParamConnection>(), &CCaptureParamConnection::IsDiffMode, nullptr,
                 [](CCaptureParamConnection& object) { object.SetDiffMode(true); });
         },
         0.0f, 1.0f, false},
        {"paused curve history",
         [] {
             return MakeInstance<CCurveFromParamOverTime>(
                 MakeHistory<CParamHistory>(), &CCurveFromParamOverTime::IsPaused, nullptr,
                 [](CCurveFromParamOverTime& object) { object.SetPaused(true); });
         },
         0.0f, 1.0f, false},
        {"paused surface history",
         [] {
             return MakeInstance<CCaptureSurfaceFromCurveOverTime>(
                 MakeHistory<CCurveHistory>(), &CCaptureSurfaceFromCurveOverTime::IsPaused, nullptr,
                 [](CCaptureSurfaceFromCurveOverTime& object) { object.SetPaused(true); });
         },
         0.0f, 1.0f, false},
    };
    for (const CCase& c : cases) {
        // Each case builds a fresh object and wrapper, so counts never carry over between cases.
        CInstance instance = c.make();
        IConstCaptureParam& param = *instance.wrapper;
        CChangeCounter changed;
        param.GetValueChangedEvent().AddListener(&changed);
        EXPECT_EQ(param.Get(), c.before) << c.name;
        instance.change();
        EXPECT_EQ(param.Get(), c.after) << c.name;
        EXPECT_EQ(changed.GetCount(), c.announced ? 1 : 0) << c.name;
        EXPECT_FALSE(param.IsCaptured()) << c.name;
        instance.wrapper->Disconnect();
        // Once disconnected every kind reads 0, the default of its description.
        EXPECT_EQ(param.Get(), 0.0f) << c.name;
    }
}

// A text that changes behind the wrapper's back, as the OpenGL view's driver texts do once it opens.
class CDriverTexts
{
public:
    const char* GetVendor() const
    {
        // The getter is const, so the read counter is mutable.
        ++reads;
        return vendor.c_str();
    }
    std::string vendor;
    mutable int reads = 0;
};

using CVendorWrapper = TConstCaptureValueWrapper<CDriverTexts, IConstStringInfo, CStringInfo, const char*>;

TEST(CaptureValueWrapperTest, StringFormWithoutEventsReadsItsGetterEachTimeAndNeverNotifies)
{
    CDriverTexts texts;
    // With no events the wrapper cannot notice changes and calls the getter on each Get.
    CVendorWrapper wrapper(&texts, &CDriverTexts::GetVendor, nullptr, nullptr, nullptr);
    wrapper.GetParamInfo().SetDefault("none");
    IConstCaptureString& published = wrapper;
    CChangeCounter changed, begun, ended;
    published.GetValueChangedEvent().AddListener(&changed);
    published.GetBeginCaptureEvent().AddListener(&begun);
    published.GetEndCaptureEvent().AddListener(&ended);

    // The empty vendor reads as "", not the default, while connected.
    EXPECT_STREQ(published.Get(), "");
    texts.vendor = "Mesa";
    EXPECT_STREQ(published.Get(), "Mesa");
    // Two Gets, two getter calls: nothing is cached.
    EXPECT_EQ(texts.reads, 2);
    EXPECT_FALSE(published.IsCaptured());
    EXPECT_STREQ(published.GetInfo().GetDefault(), "none");

    wrapper.Disconnect();
    EXPECT_STREQ(published.Get(), "none");
    // After Disconnect the default "none" is returned without calling the getter.
    EXPECT_EQ(texts.reads, 2);
    EXPECT_EQ(changed.GetCount() + begun.GetCount() + ended.GetCount(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
