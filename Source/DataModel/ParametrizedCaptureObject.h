#pragma once
// A compiled formula published as a read-only model object (a parameter, a curve or a surface)
// whose free names follow other model objects.

#include "Core/CharString.h"
#include "Core/CharStringHash.h"
#include "Core/Command.h"
#include "Core/ValueIterator.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureObjectWrapper.h"
#include "DataModel/CaptureSurface.h"
#include "DataModel/ConstantToCaptureParamAdapter.h"
#include "DataModel/FormulaObjectsBudget.h"
#include "DataModel/ValueEvaluationCost.h"
#include "Math/BinaryFunction.h"
#include "Math/EvaluationCost.h"
#include "Math/Function.h"
#include "Math/ParametrizedFunction.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace Zephal::DataModel::Objects {

// Publishes a formula over T (IConstant, IFunction or IBinaryFunction) through Base, the read-only
// object of that kind, and binds each of its free names to the model object of the same id: a bare
// name to a parameter, a name called with one argument to a curve, a name called with two to a
// surface. A bound object's value change is set into the formula and announced as a change of this
// object, every time, within the bound object's notification. The edit gestures of all bound
// objects merge into one: captured at the first capture, released at the last release. The merged
// gesture is only announced: the object itself is never captured (IsCaptured answers false), since
// no edit of its own can be under way, so an object bound to it later takes no share of a gesture.
//
// A curve or surface bound to a function parameter is copied into the formula, and weighed first:
// past the limits of CFormulaObjectsBudget (for one binding, and for all the bindings of the
// model's formula objects when a budget is given), the parameter is left unbound.
//
// Bound objects are not owned and must outlive their bindings: Disconnect (or destroy) this object
// before destroying any of them. Connecting, disconnecting and destroying must not run on another
// thread than the bound objects' notifications.
template <class T, class Base, class Wrapper>
class TParametrizedCaptureObject : public Base, public virtual Wrapper, public IKnownEvaluationCost
{
public:
    using IFormula = Math::TIParametrizedFunction<T>;

    // Takes the formula and publishes its own built object, never a copy. A null formula, or one
    // without a built object, gives an object that publishes Base's default and binds nothing.
    explicit TParametrizedCaptureObject(IFormula* formula)
        : TParametrizedCaptureObject(std::unique_ptr<IFormula>(CompleteOrNull(formula)))
    {
    }
    TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
    TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;
    // The formula, and with it the published object, dies after every binding is dropped.
    ~TParametrizedCaptureObject() override { Disconnect(); }

    // Bind the name, as a parameter of one kind, to a source; an earlier binding of the name in that
    // kind is dropped first (and gives up its share of the capture). The source's current value is set
    // and announced at once; a source captured at that moment counts as captured. False, and nothing
    // changed, for a null name or source, or a name the formula has no parameter of that kind.
    bool ConnectConstantParameter(const char* name, IConstCaptureParam* source)
    {
        return Connect(m_ConstantBindings, &IFormula::GetConstantParameterNames, name, source);
    }
    bool ConnectFunctionParameter(const char* name, IConstCaptureCurve* source)
    {
        return Connect(m_FunctionBindings, &IFormula::GetFunctionParameterNames, name, source);
    }
    bool ConnectBinaryFunctionParameter(const char* name, IConstCaptureSurface* source)
    {
        return Connect(m_BinaryFunctionBindings, &IFormula::GetBinaryFunctionParameterNames, name, source);
    }

    bool IsCaptured() const override { return false; }

    // The budget that the copies bound to function parameters draw on, shared by the formula
    // objects of a model (null: only the limits of each binding apply), and the label under which
    // a parameter left unbound is noted there (where the object was declared). Set before
    // connecting.
    void SetFormulaObjectsBudget(std::shared_ptr<CFormulaObjectsBudget> budget, std::string label)
    {
        m_Budget = std::move(budget);
        m_Label = std::move(label);
    }
    // Why the last value of a function parameter was left unbound, or None.
    EBindingRefusal GetLastRefusal() const { return m_LastRefusal; }

    // The cost of one evaluation of the published formula, weighed once and kept until a function
    // parameter takes a new value.
    Math::CEvaluationCost GetEvaluationCost(std::uint64_t limit) const override
    {
        // A cost within the limit it was weighed to is the whole cost; one past it only says so.
        const bool whole = m_Cost.operations <= m_CostLimit;
        if (!m_CostKnown || (!whole && limit > m_CostLimit)) {
            m_Cost = m_Formula != nullptr ? Math::MeasureEvaluationCost(*m_Formula->GetFunction(), limit)
                                          : Math::CEvaluationCost{1, 1};
            m_CostLimit = limit;
            m_CostKnown = true;
        }
        return m_Cost;
    }

    // Drops every binding. An open capture ends silently; the formula keeps the values it received.
    void Disconnect() override
    {
        m_CaptureCount = 0;
        this->m_Capture.SetCaptured(false);
        DetachAll(m_ConstantBindings);
        DetachAll(m_FunctionBindings);
        DetachAll(m_BinaryFunctionBindings);
    }

private:
    // One bound source: relays its captured, released and value-changed events to the owner. It
    // remembers whether its source holds a share of the owner's capture, so that a release without
    // a capture, or a source dropped in the middle of a gesture, cannot unbalance the count.
    template <class Source>
    class THandler
    {
    public:
        THandler(TParametrizedCaptureObject& owner, const char* name, Source& source)
            : m_Owner(owner), m_Name(name), m_Source(source)
        {
            m_Source.GetBeginCaptureEvent().AddListener(&m_CapturedListener);
            m_Source.GetEndCaptureEvent().AddListener(&m_ReleasedListener);
            m_Source.GetValueChangedEvent().AddListener(&m_ValueChangedListener);
        }
        THandler(const THandler&) = delete;
        THandler& operator=(const THandler&) = delete;
        ~THandler()
        {
            m_Source.GetBeginCaptureEvent().RemoveListener(&m_CapturedListener);
            m_Source.GetEndCaptureEvent().RemoveListener(&m_ReleasedListener);
            m_Source.GetValueChangedEvent().RemoveListener(&m_ValueChangedListener);
            m_Owner.ReturnHeld(m_Held);
        }

        const char* GetName() const { return m_Name.GetString(); }
        Source& GetSource() const { return m_Source; }
        // The operations of the copy this binding holds, counted in the owner's budget.
        std::uint64_t& Held() { return m_Held; }

        bool HoldsCapture() const { return m_HoldsCapture; }
        // Each listener changes its state first and calls the owner last: the owner's listeners may
        // drop this handler.
        void OnCaptured()
        {
            if (m_HoldsCapture)
                return;
            m_HoldsCapture = true;
            m_Owner.TakeCapture();
        }
        void OnReleased()
        {
            if (!m_HoldsCapture)
                return;
            m_HoldsCapture = false;
            m_Owner.GiveUpCapture();
        }
        void OnValueChanged() { m_Owner.ApplyValue(*this); }

    private:
        TParametrizedCaptureObject& m_Owner;
        Core::CCharString m_Name;
        Source& m_Source;
        Core::TCommand<THandler> m_CapturedListener{this, &THandler::OnCaptured};
        Core::TCommand<THandler> m_ReleasedListener{this, &THandler::OnReleased};
        Core::TCommand<THandler> m_ValueChangedListener{this, &THandler::OnValueChanged};
        bool m_HoldsCapture = false;
        std::uint64_t m_Held = 0;
    };

    template <class Source>
    using TBindings = std::unordered_map<Core::CCharString, std::unique_ptr<THandler<Source>>,
                                         CoreUtilities::CCharStringHash, CoreUtilities::CCharStringEquals>;
    using NamesGetter = Containers::IConstValueIterator<const char*>* (IFormula::*)() const;

    static constexpr std::size_t kBucketHint = 100;

    explicit TParametrizedCaptureObject(std::unique_ptr<IFormula> formula)
        : Base(formula != nullptr ? formula->GetFunction() : nullptr, false), m_Formula(std::move(formula))
    {
    }

    static IFormula* CompleteOrNull(IFormula* formula)
    {
        if (formula != nullptr && formula->GetFunction() == nullptr) {
            delete formula;
            return nullptr;
        }
        return formula;
    }

    template <class Source>
    bool Connect(TBindings<Source>& bindings, NamesGetter names, const char* name, Source* source)
    {
        if (name == nullptr || source == nullptr || !HasParameter(names, name))
            return false;
        const Core::CCharString key(name);
        bool droppedCapture = false;
        if (auto found = bindings.find(key); found != bindings.end()) {
            droppedCapture = found->second->HoldsCapture();
            bindings.erase(found);  // its destructor removes its listeners
        }
        auto handler = std::make_unique<THandler<Source>>(*this, name, *source);
        THandler<Source>* added = handler.get();
        bindings.emplace(key, std::move(handler));
        // Notifications last, once the maps are in order: listeners may connect or disconnect. The
        // new binding takes its share of the capture before the old one gives its share up, so that
        // rebinding during a gesture neither ends nor restarts it.
        if (source->IsCaptured())
            added->OnCaptured();
        if (droppedCapture)
            GiveUpCapture();
        ApplyValue(*added);
        return true;
    }

    bool HasParameter(NamesGetter names, const char* name) const
    {
        if (m_Formula == nullptr)
            return false;
        const std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(((*m_Formula).*names)());
        for (walk->First(); !walk->IsDone(); walk->Next()) {
            if (std::strcmp(walk->GetValue(), name) == 0)
                return true;
        }
        return false;
    }

    template <class Source>
    void ApplyValue(THandler<Source>& handler)
    {
        if (SetFormulaParameter(handler, handler.GetSource().Get()))
            Announce();
    }

    // Notifies the change, unless the budget's bound on announcements within one change is
    // reached (the value is then taken silently).
    void Announce()
    {
        if (m_Budget == nullptr) {
            this->m_ValueChangedEvent.Notify();
            return;
        }
        if (!m_Budget->MayAnnounce(m_AnnouncedChange, m_Announcements))
            return;
        struct CScope
        {
            CFormulaObjectsBudget& budget;
            explicit CScope(CFormulaObjectsBudget& b) : budget(b) { budget.BeginAnnouncement(); }
            ~CScope() { budget.EndAnnouncement(); }
        } scope(*m_Budget);
        this->m_ValueChangedEvent.Notify();
    }

    bool SetFormulaParameter(THandler<IConstCaptureParam>& handler, float value)
    {
        return m_Formula->SetConstantParameter(handler.GetName(), value);
    }
    bool SetFormulaParameter(THandler<IConstCaptureCurve>& handler, const Math::IFunction& function)
    {
        m_CostKnown = false;
        const bool admitted = Admit(handler);
        return m_Formula->SetFunctionParameter(handler.GetName(), admitted ? function : *Math::GetIdentityFunction());
    }
    bool SetFormulaParameter(THandler<IConstCaptureSurface>& handler, const Math::IBinaryFunction& function)
    {
        m_CostKnown = false;
        const bool admitted = Admit(handler);
        return m_Formula->SetBinaryFunctionParameter(handler.GetName(),
                                                     admitted ? function : *Math::GetAverageFunction());
    }

    // Weighs the source's value about to be copied into the formula in place of the binding's copy
    // (no further than the binding could hold): true, counting it, when it is within the limits;
    // false, with the refusal kept and noted and the binding's copy given back, otherwise.
    template <class Source>
    bool Admit(THandler<Source>& handler)
    {
        using Budget = CFormulaObjectsBudget;
        std::uint64_t& held = handler.Held();
        const std::uint64_t room = m_Budget != nullptr ? m_Budget->GetRoom(held) : Budget::kMaxBindingOperations;
        const Math::CEvaluationCost cost = GetValueEvaluationCost(handler.GetSource(), room);
        if (cost.operations > room)
            m_LastRefusal =
                room < Budget::kMaxBindingOperations ? EBindingRefusal::ModelFull : EBindingRefusal::TooCostly;
        else
            m_LastRefusal = cost.depth > Budget::kMaxBindingDepth ? EBindingRefusal::TooDeep : EBindingRefusal::None;
        const bool admitted = m_LastRefusal == EBindingRefusal::None;
        if (m_Budget != nullptr) {
            m_Budget->Exchange(held, admitted ? cost.operations : 0);
            held = admitted ? cost.operations : 0;
            if (!admitted)
                m_Budget->NoteRefusal(m_Label, handler.GetName(), m_LastRefusal);
        }
        return admitted;
    }

    void ReturnHeld(std::uint64_t held)
    {
        if (m_Budget != nullptr)
            m_Budget->Return(held);
    }

    void TakeCapture()
    {
        if (++m_CaptureCount == 1)
            this->m_Capture.BeginCapture();
    }
    void GiveUpCapture()
    {
        if (--m_CaptureCount == 0)
            this->m_Capture.EndCapture();
    }

    template <class Source>
    static void DetachAll(TBindings<Source>& bindings)
    {
        TBindings<Source> dropped;
        dropped.swap(bindings);
        dropped.clear();
    }

    std::unique_ptr<IFormula> m_Formula;
    // Before the bindings, which give their copies back to it when they go.
    std::shared_ptr<CFormulaObjectsBudget> m_Budget;
    std::string m_Label;
    TBindings<IConstCaptureParam> m_ConstantBindings{kBucketHint};
    TBindings<IConstCaptureCurve> m_FunctionBindings{kBucketHint};
    TBindings<IConstCaptureSurface> m_BinaryFunctionBindings{kBucketHint};
    int m_CaptureCount = 0;
    EBindingRefusal m_LastRefusal = EBindingRefusal::None;
    // The change this object announced last, and how often within it.
    std::uint64_t m_AnnouncedChange = 0;
    int m_Announcements = 0;
    // The cost of one evaluation, as far as it was weighed.
    mutable Math::CEvaluationCost m_Cost;
    mutable std::uint64_t m_CostLimit = 0;
    mutable bool m_CostKnown = false;
};

// The formula parameter, curve and surface of skin models.
using CParametrizedCaptureParam = TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                                             TIConstCaptureObjectWrapper<float, IConstParamInfo>>;
using CParametrizedCaptureCurve =
    TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                               TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
using CParametrizedCaptureSurface =
    TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface,
                               TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;

extern template class TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                                 TIConstCaptureObjectWrapper<float, IConstParamInfo>>;
extern template class TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                                                 TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
extern template class TParametrizedCaptureObject<
    Math::IBinaryFunction, CConstCaptureSurface,
    TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;

}  // namespace Zephal::DataModel::Objects
