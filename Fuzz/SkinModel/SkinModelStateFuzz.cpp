// Reads arbitrary bytes as a stored skin model state and applies it to a small model with one
// persistent object of each kind. Whatever the record holds, the read returns, the parameter stays a
// finite value inside its range and the collection count inside its published bounds.
#include "Core/XmlDataObject.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureString.h"
#include "Math/FunctionClassesRegistration.h"
#include "SkinModel/ControlSubParameters.h"
#include "SkinModel/SkinModelState.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Zephal;
using namespace Zephal::SkinEngine;

namespace {

// Every failed check aborts, which is how this fuzz target reports a fault.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A collection that only counts; it accepts counts 0 to 64, the same bounds the model publishes
// for it below.
class CCountingCollection : public virtual DataModel::ICollection
{
public:
    int GetCount() const override { return m_Count; }
    void SetCount(int count) override
    {
        // DeSerialize must never set a count outside the published bounds, whatever the stored
        // record says.
        Check(count >= 0 && count <= 64);
        m_Count = count;
        // The count is stored before the notification, so a listener calling GetCount already sees
        // the new value.
        m_Changed.Notify();
    }
    void Disconnect() override {}
    Core::TArgEventProvider<int>& GetCountChangingEventProvider() override { return m_Changing; }
    Core::CEventProvider& GetCountChangedEventProvider() override { return m_Changed; }

private:
    int m_Count = 0;
    Core::TArgEventProvider<int> m_Changing;
    Core::CEventProvider m_Changed;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Math::RegisterFunctionClasses();
    Serialization::CXmlDataObject stored("Model");
    // Bytes that do not load as a data object are skipped without touching the model.
    if (!stored.LoadFromMemory(reinterpret_cast<const char*>(data), static_cast<int>(size)))
        return 0;

    DataModel::Objects::CCaptureParam gain;
    // The maximum of 10 is the upper bound the check after DeSerialize requires.
    gain.GetParamInfo().SetMax(10.0f);
    DataModel::Objects::CCaptureCurve curve;
    DataModel::Objects::CCaptureString text;
    CCountingCollection collection;
    {
        CSkinModel model(nullptr, nullptr, nullptr);
        model.GetExposureRequests().Request("*");
        model.RegisterParam("gain", &gain, 31, 0);
        model.RegisterCurve("curve", static_cast<ICaptureCurve*>(&curve), 1, 0);
        model.RegisterString("text", static_cast<ICaptureString*>(&text), 1, 0);
        model.RegisterCollection("c", static_cast<DataModel::ICollection*>(&collection), 0);
        PublishCollectionCount(model, "c", collection, collection.GetCountChangedEventProvider(), 0, 64, 0);
        // The four objects and the published count are all persistent, so the stored record can
        // reach each one.
        for (const char* id : {"gain", "curve", "text", "c", "c.count"})
            model.MakePersistent(id, true);
        model.DeSerialize(stored);
        Check(std::isfinite(gain.Get()) && gain.Get() >= 0.0f && gain.Get() <= 10.0f);
        // Whatever curve was read must evaluate without a fault.
        curve.Get().Evaluate(1.0f);
        model.Clear();
    }
    return 0;
}
