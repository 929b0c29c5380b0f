#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureValueWrapper.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/Reverse.h"

#include "ChangeCounter.h"

#include "Core/Enable.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using Zephal::Core::CEventProvider;
using Zephal::DataModel::Testing::CChangeCounter;

using CEnableWrapper = TConstCaptureValueWrapper<Zephal::Core::IConstEnable, IConstParamInfo, CParamInfo, bool>;
using CWritableEnableWrapper =
    TCaptureValueWrapper<Zephal::Core::IEnable, IConstParamInfo, CParamInfo, bool, bool>;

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
    CEnableWrapper wrapper(&enable, &Zephal::Core::IConstEnable::IsEnabled, &enable.GetEnabledChangedEvent(),
                           nullptr, nullptr);
    IConstCaptureParam& param = wrapper;
    EXPECT_EQ(param.GetValue(), 1.0f);
    EXPECT_EQ(param.GetInfo().GetType(), 2);
    CChangeCounter changed;
    param.GetValueChangedEvent().AddListener(&changed);
    enable.SetEnabled(false);
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_FALSE(param.IsCaptured());  // no capture events on the object

    wrapper.Disconnect();
    wrapper.GetParamInfo().SetMax(5.0f);
    wrapper.GetParamInfo().SetDefault(5.0f);
    EXPECT_EQ(param.GetValue(), 5.0f);  // the description's default once disconnected
    enable.SetEnabled(true);
    EXPECT_EQ(changed.GetCount(), 1);
}

TEST(CaptureValueWrapperTest, RelaysTheObjectsCapture)
{
    CCounter counter;
    std::vector<std::string> journal;
    {
        CCountWrapper wrapper(&counter, &CCounter::GetCount, &counter.changed, &counter.begin, &counter.end);
        CChangeCounter begin([&] { journal.push_back(wrapper.IsCaptured() ? "begin captured" : "begin idle"); });
        CChangeCounter end([&] { journal.push_back(wrapper.IsCaptured() ? "end captured" : "end idle"); });
        wrapper.GetBeginCaptureEvent().AddListener(&begin);
        wrapper.GetEndCaptureEvent().AddListener(&end);
        counter.begin.Notify();
        counter.SetCount(7);
        counter.end.Notify();
        EXPECT_EQ(wrapper.GetValue(), 7.0f);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"begin captured", "end idle"}));
    // The destroyed wrapper left no relay behind (ASan would report a use after free).
    counter.begin.Notify();
    counter.SetCount(1);
}

TEST(CaptureValueWrapperTest, WritableFormConvertsAndAnnounces)
{
    Zephal::Core::CEnable enable(false);
    CWritableEnableWrapper wrapper(&enable, &Zephal::Core::IConstEnable::IsEnabled, &Zephal::Core::IEnable::SetEnabled,
                                   nullptr, nullptr, &enable.GetEnabledChangedEvent(), nullptr, nullptr);
    ICaptureParam& param = wrapper;
    CChangeCounter changed;
    param.GetValueChangedEvent().AddListener(&changed);
    param.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(enable.IsEnabled());
    EXPECT_EQ(changed.GetCount(), 0);  // announced only through the object's own event
    param.SetValue(0.5f);
    EXPECT_TRUE(enable.IsEnabled());
    EXPECT_EQ(changed.GetCount(), 1);

    param.BeginCapture();
    param.BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    param.EndCapture();
    EXPECT_FALSE(param.IsCaptured());

    CCounter counter;
    CWritableCountWrapper count(&counter, &CCounter::GetCount, &CCounter::SetCount, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
    CChangeCounter countChanged;
    count.GetValueChangedEvent().AddListener(&countChanged);
    const float inputs[] = {2.9f, -2.9f, 1e20f, std::numeric_limits<float>::quiet_NaN()};
    const int expected[] = {2, -2, 2147483647, 0};
    for (int i = 0; i < 4; ++i) {
        count.SetValue(inputs[i]);
        EXPECT_EQ(counter.GetCount(), expected[i]) << inputs[i];
    }
    count.SetValue(0.0f);
    EXPECT_EQ(countChanged.GetCount(), 5);  // without an object event, every SetValue announces
}

}  // namespace
