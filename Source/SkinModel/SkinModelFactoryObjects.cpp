// The MODEL elements that declare objects: parameters, curves, surfaces, strings, formulas, values
// read from curves and surfaces, histories, animators and actions.
#include "Core/AttributeReaders.h"
#include "DataModel/CaptureCurveValueParam.h"
#include "DataModel/CaptureParamAnimation.h"
#include "DataModel/CaptureSurfaceFromCurveOverTime.h"
#include "DataModel/CaptureSurfaceValueParam.h"
#include "DataModel/CurveFromParamOverTime.h"
#include "DataModel/ParametrizedCaptureObject.h"
#include "Math/Constant.h"
#include "Math/FormulaBuilders.h"
#include "SkinModel/AttributeTexts.h"
#include "SkinModel/ControlSubParameters.h"
#include "SkinModel/FormulaConnections.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/EventConnector.h"
#include "SkinParser/OpenUrlFunctionWrapperCommand.h"
#include "SkinParser/SkinParser.h"

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace Zephal::SkinEngine {

using namespace DataModel::Objects;
using Containers::GetIntAttribute;
using Containers::IsAttributeEqual;
using Core::IMessageLog;

namespace {

// Builds the skin model's objects from MODEL element attributes in two passes. The pre-parse
// handlers record the ids an element refers to, request formula variable names as identifiers and
// request the element itself when it is persistent or exposed. The parse handlers ask the exposure
// how many parts of an id are requested: 0 skips the element without building anything, and -1
// means the id was empty. For a positive count they build the object, register it with the model
// and read its persistence attributes. Links to other objects are queued as connect commands that
// resolve ids through m_LookupDictionary. ReadRequestedParts, AddFormulaObject and SetUpHistory
// hold the steps several readers share, and every handler returns false when the element is
// refused or not fully described.
const char* OrDefault(const char* text, const char* fallback)
{
    return text != nullptr ? text : fallback;
}

// An "arg_url" written between single quotes is the target itself.
bool IsQuotedLiteral(const char* text)
{
    // A null text gets length 0, so strlen is never called on it and the test below fails.
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    // Both ends must be quotes and there must be at least two characters: "'ab'" (length 4)
    // passes, while a lone "'" (length 1) is refused rather than counted as both ends.
    return length >= 2 && text[0] == '\'' && text[length - 1] == '\'';
}

// The formulas of the three formula elements, compiled over the variable names the element gives
// (the defaults when names is false); failure receives why a formula gives nothing.
Math::TIParametrizedFunction<Math::IConstant>* ParamFormula(const CSkinModelFactory::Attributes& attributes,
                                                            Core::CCharString& failure)
{
    // A missing "formula" attribute is compiled as empty text rather than passed as null; a
    // constant takes no variable name.
    return CreateParametrizedConstantFromFormula(OrDefault(attributes.GetValue("formula"), ""), &failure);
}

// With names false the variable is always "x": a formula "2*t" with variable="t" is then compiled
// over x, leaving t as a free name.
Math::TIParametrizedFunction<Math::IFunction>* CurveFormula(const CSkinModelFactory::Attributes& attributes, bool names,
                                                            Core::CCharString& failure)
{
    const char* x = names ? attributes.GetValue("variable") : nullptr;
    return CreateParametrizedFunctionFromFormula(OrDefault(attributes.GetValue("formula"), ""), OrDefault(x, "x"),
                                                 &failure);
}

Math::TIParametrizedFunction<Math::IBinaryFunction>* SurfaceFormula(const CSkinModelFactory::Attributes& attributes,
                                                                    bool names, Core::CCharString& failure)
{
    // Each name falls back on its own, so giving only "x_variable" still compiles over "y" as the
    // second variable.
    const char* x = names ? attributes.GetValue("x_variable") : nullptr;
    const char* y = names ? attributes.GetValue("y_variable") : nullptr;
    return CreateParametrizedBinaryFunctionFromFormula(OrDefault(attributes.GetValue("formula"), ""), OrDefault(x, "x"),
                                                       OrDefault(y, "y"), &failure);
}

}  // namespace

// --- Steps shared by the element readers ----------------------------------------------------------

void CSkinModelFactory::LogCannotCreate(const char* kind, const char* reason)
{
    // A null kind silences the report, which lets a reader refuse an element without a message.
    if (kind != nullptr)
        Log(IMessageLog::kError, (std::string("Cannot create ") + kind + ", " + reason).c_str());
}

int CSkinModelFactory::ReadRequestedParts(const Attributes& attributes, const char* kind, TPartsOf partsOf,
                                          const char*& id)
{
    // A null result from NonEmptyText stops the element with -1, which callers keep apart from 0
    // (not requested).
    id = NonEmptyText(attributes.GetValue("id"));
    if (id == nullptr) {
        LogCannotCreate(kind, "id field is empty.");
        return -1;
    }
    // The exposure query is chosen through a member pointer, so one reader serves parameters,
    // curves, surfaces and other objects alike.
    return (m_Exposure->*partsOf)(id);
}

template <class TCurve>
bool CSkinModelFactory::ReadCurveAxes(TCurve& curve, const Attributes& attributes)
{
    // The axis infos are copies of the curve's current ones, edited from the prefixed attributes
    // and then written back whole.
    CParamInfo x(curve.GetInfo().GetXInfo());
    CParamInfo y(curve.GetInfo().GetYInfo());
    // Both axes are read, whether or not the first was described.
    const bool xDescribed = ReadParamInfoAttributes(x, attributes, "x_");
    const bool yDescribed = ReadParamInfoAttributes(y, attributes, "y_");
    const bool described = xDescribed && yDescribed;
    curve.GetCurveInfo().SetXInfo(x);
    curve.GetCurveInfo().SetYInfo(y);
    return described;
}

// The pre-parse pass compiles formulas with the default variable names: a formula written over other
// names has those names requested as identifiers. A formula that does not compile fails the pass,
// with the same report as the parse pass would give.
template <class F>
bool CSkinModelFactory::RequestFormulaElement(const Attributes& attributes, const char* element, const char* kind,
                                              Math::TIParametrizedFunction<F>* formula,
                                              const Core::CCharString& failure)
{
    // The compiled formula is only inspected here and is freed on every return; the parse pass
    // compiles the formula again.
    const std::unique_ptr<Math::TIParametrizedFunction<F>> owned(formula);
    if (!RequestFormulaIdentifiers(owned.get())) {
        LogInvalidFormula(attributes, element, kind, failure.GetString());
        return false;
    }
    // Reached only when the identifiers were accepted, so a failing formula is never requested.
    RequestIfPersistentOrExposed(attributes);
    return true;
}

// "<file>:<line>: <element> '<id>'" (without the id when it is null or empty): where a report
// about the element being read points.
std::string CSkinModelFactory::ElementLocation(const char* element, const char* id) const
{
    // Without a parser the text starts at the element name. Example: "skin.xml:12: FORMULA_CURVE
    // 'gain'".
    std::string text = m_Parser != nullptr ? std::string(m_Parser->GetCurrentFile()) + ":" +
                                                 std::to_string(m_Parser->GetCurrentLine()) + ": "
                                           : std::string();
    text += element;
    if (id != nullptr && id[0] != '\0')
        text += " '" + std::string(id) + "'";
    return text;
}

// "<location>: Cannot create <kind>, invalid formula: <cause> in '<formula>'", the formula cut
// after kMaxQuotedFormula characters: where, what and why, as the skin's own formulas are
// reported.
void CSkinModelFactory::LogInvalidFormula(const Attributes& attributes, const char* element, const char* kind,
                                          const char* cause)
{
    // A 100-character formula is quoted as its first 80 characters followed by "...'", while one
    // of exactly 80 characters is closed with a plain quote.
    constexpr std::size_t kMaxQuotedFormula = 80;
    // A missing formula is quoted as ''.
    const std::string formula = OrDefault(attributes.GetValue("formula"), "");
    const std::string text = ElementLocation(element, attributes.GetValue("id")) + ": Cannot create " + kind +
                             ", invalid formula: " + cause + " in '" + formula.substr(0, kMaxQuotedFormula) +
                             (formula.size() > kMaxQuotedFormula ? "...'" : "'");
    Log(IMessageLog::kError, text.c_str());
}

template <class TCreateFormula, class TBuild>
bool CSkinModelFactory::AddFormulaObject(const Attributes& attributes, const char* element, const char* kind,
                                         TPartsOf partsOf, const TCreateFormula& createFormula, const TBuild& build)
{
    const char* id = nullptr;
    const int parts = ReadRequestedParts(attributes, kind, partsOf, id);
    // ChargeFormula is reached before the requested part count is checked, so an element that is
    // not requested still passes through it.
    if (parts < 0 || !ChargeFormula(attributes, element))
        return false;
    Core::CCharString failure;
    // The owning type is taken from what createFormula returns, so the formula is freed on every
    // return until it is released to build.
    auto formula = std::unique_ptr<std::remove_pointer_t<decltype(createFormula(failure))>>(createFormula(failure));
    if (formula == nullptr) {
        LogInvalidFormula(attributes, element, kind, failure.GetString());
        return false;
    }
    // Compilation comes first, so an invalid formula is reported even for an element nothing
    // requested.
    if (parts == 0)
        return true;
    // The variable names are read from the formula before build takes ownership of it.
    const CFormulaNames names(*formula);
    bool described = false;
    // build reports through described whether the element's info attributes were all read, and
    // returns null when registration failed.
    auto* object = build(formula.release(), id, parts, described);
    if (object == nullptr)
        return false;
    // The location string is passed along so the budget can point its reports at this element.
    object->SetFormulaObjectsBudget(m_Model->GetFormulaObjectsBudget(), ElementLocation(element, id));
    ReadPersistenceAttributes(id, attributes);
    // The formula's names are linked to this id and queued for connection, to be resolved by name
    // through m_LookupDictionary later.
    QueueFormulaConnections(m_FormulaLinks.Add(id, names.GetAll()), m_LookupDictionary, *object, names);
    // A registered object whose info attributes were not all read still stays in the model, but
    // the element returns false.
    return described;
}

// --- Pre-parse handlers ---------------------------------------------------------------------------

bool CSkinModelFactory::RequestObjectAndSources(const Attributes& attributes,
                                                std::initializer_list<const char*> sourceAttributes)
{
    // Each listed attribute is recorded as a referenced id. These pre-parse handlers never fail.
    for (const char* source : sourceAttributes)
        RecordReferencedId(attributes, source);
    RequestIfPersistentOrExposed(attributes);
    return true;
}

bool CSkinModelFactory::OnPreObjectElement(const Attributes& attributes)
{
    return RequestObjectAndSources(attributes, {});
}

bool CSkinModelFactory::OnPreParamOverTimeElement(const Attributes& attributes)
{
    return RequestObjectAndSources(attributes, {"param_id"});
}

bool CSkinModelFactory::OnPreCurveValueParamElement(const Attributes& attributes)
{
    return RequestObjectAndSources(attributes, {"curve_id", "x_param_id"});
}

bool CSkinModelFactory::OnPreSurfaceValueParamElement(const Attributes& attributes)
{
    return RequestObjectAndSources(attributes, {"surface_id", "x_param_id", "y_param_id"});
}

bool CSkinModelFactory::OnPreSurfaceFromCurveOverTimeElement(const Attributes& attributes)
{
    return RequestObjectAndSources(attributes, {"curve_id"});
}

bool CSkinModelFactory::OnPreFormulaParamElement(const Attributes& attributes)
{
    // An empty id is left for the parse pass to report.
    if (NonEmptyText(attributes.GetValue("id")) == nullptr)
        return true;
    Core::CCharString failure;
    // The formula is compiled only when ChargeFormula succeeds, because it is built inside the
    // right operand of &&.
    return ChargeFormula(attributes, "FORMULA_PARAM") &&
           RequestFormulaElement(attributes, "FORMULA_PARAM", "param", ParamFormula(attributes, failure), failure);
}

bool CSkinModelFactory::OnPreFormulaCurveElement(const Attributes& attributes)
{
    if (NonEmptyText(attributes.GetValue("id")) == nullptr)
        return true;
    Core::CCharString failure;
    // names is false here: the pre-parse pass compiles over the default names, so custom variable
    // names are requested as identifiers.
    return ChargeFormula(attributes, "FORMULA_CURVE") &&
           RequestFormulaElement(attributes, "FORMULA_CURVE", "curve", CurveFormula(attributes, false, failure),
                                 failure);
}

bool CSkinModelFactory::OnPreFormulaSurfaceElement(const Attributes& attributes)
{
    if (NonEmptyText(attributes.GetValue("id")) == nullptr)
        return true;
    Core::CCharString failure;
    return ChargeFormula(attributes, "FORMULA_SURFACE") &&
           RequestFormulaElement(attributes, "FORMULA_SURFACE", "surface", SurfaceFormula(attributes, false, failure),
                                 failure);
}

bool CSkinModelFactory::OnPreFunctionInvokeActionElement(const Attributes& attributes)
{
    const char* url = attributes.GetValue("arg_url");
    // Only an unquoted URL names another object, so only that one is requested; a quoted one is
    // the target text itself.
    if (IsAttributeEqual(attributes, "function", "OpenUrl") && url != nullptr && !IsQuotedLiteral(url))
        m_Exposure->Request(url);
    return true;
}

// --- Parameters -----------------------------------------------------------------------------------

bool CSkinModelFactory::OnParamElement(const Attributes& attributes)
{
    const char* id = nullptr;
    const int parts = ReadRequestedParts(attributes, "parameter", &ISkinModelExposure::GetRequestedParts, id);
    // Returns true for 0 (nothing to build) and false for -1 (empty id).
    if (parts <= 0)
        return parts == 0;
    auto* param = new CCaptureParam;
    // The null prefix reads the unprefixed attribute names.
    const bool described = ReadParamInfoAttributes(param->GetParamInfo(), attributes, nullptr);
    // The parameter starts at the default value just read from the attributes.
    param->Set(param->GetInfo().GetDefault());
    // On a failed registration, neither persistence nor the value-changed script is attached.
    if (!m_Model->RegisterParam(id, param, parts, 1))
        return false;
    ReadPersistenceAttributes(id, attributes);
    ConnectValueChangedScript(id, param->GetValueChangedEvent(), attributes);
    return described;
}

void CSkinModelFactory::ConnectValueChangedScript(const char* id, Core::IEventProvider& changed,
                                                  const Attributes& attributes)
{
    const char* script = attributes.GetValue("on_value_changed_script");
    // Without a script engine or an "on_value_changed_script" attribute there is nothing to
    // connect, and no message is logged.
    if (m_ScriptEngine == nullptr || script == nullptr)
        return;
    Core::ICommand* command = m_ScriptEngine->CreateCommand(id, script);
    // A script that yields no command is skipped without a message.
    if (command == nullptr)
        return;
    changed.AddListener(command);
    // A connector over the same event and command is handed to the model as a disconnectable.
    m_Model->AddDisconnectable(static_cast<Core::IDisconnect*>(new CEventConnector(&changed, command)), 1);
}

bool CSkinModelFactory::OnFormulaParamElement(const Attributes& attributes)
{
    return AddFormulaObject(
        attributes, "FORMULA_PARAM", "param", &ISkinModelExposure::GetRequestedParts,
        [&attributes](Core::CCharString& failure) { return ParamFormula(attributes, failure); },
        [this, &attributes](auto* formula, const char* id, int parts, bool& described) {
            auto* param = new CParametrizedCaptureParam(formula);
            described = ReadParamInfoAttributes(param->GetParamInfo(), attributes, nullptr);
            // Returns null when registration fails, which makes AddFormulaObject return false.
            return m_Model->RegisterParam(id, static_cast<CParamKind::ConstWrapper*>(param), parts, 1) ? param
                                                                                                       : nullptr;
        });
}

bool CSkinModelFactory::OnParamAnimatorElement(const Attributes& attributes)
{
    const char* id = NonEmptyText(attributes.GetValue("id"));
    const char* target = NonEmptyText(attributes.GetValue("param_id"));
    // A missing param_id gets the same message as a missing id.
    if (id == nullptr || target == nullptr) {
        LogCannotCreate("parameter animator", "id field is empty.");
        return false;
    }
    // The exposure is queried directly, since two fields were checked above. Only a count of 0
    // skips the element.
    const int parts = m_Exposure->GetRequestedParts(id);
    if (parts == 0)
        return true;
    // The animator starts with no target; the queued command below connects it to param_id.
    auto* animator = new CCaptureParamAnimation(m_Model->GetTimerProvider(), nullptr);
    if (!m_Model->RegisterParam(id, static_cast<CParamKind::Wrapper*>(animator), parts, 1))
        return false;
    ReadPersistenceAttributes(id, attributes);
    m_Model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(animator), 0);
    // The target is resolved by id later, so it may be declared after this element.
    m_ConnectQueue.Append(new TConnectByRefCommand<CCaptureParamAnimation, ICaptureParam>(
        m_LookupDictionary, animator, &CCaptureParamAnimation::Connect, target));
    // The refresh time and the enable attribute are both read even when the first of them fails,
    // because they sit in separate statements.
    const bool refreshed = ReadRefreshTime(animator, attributes, "refresh_time_ms");
    const bool enabled = PublishEnableAttribute(animator, attributes, nullptr);
    // -1 stands for an absent attribute, so an explicit -1 in the skin also leaves the animator's
    // duration unchanged.
    const int duration = GetIntAttribute(attributes, "duration_ms", -1);
    if (duration != -1)
        animator->SetDuration(duration);
    return refreshed && enabled;
}

// --- Curves and surfaces --------------------------------------------------------------------------

bool CSkinModelFactory::OnCurveElement(const Attributes& attributes)
{
    const char* id = nullptr;
    const int parts = ReadRequestedParts(attributes, "curve", &ISkinModelExposure::GetRequestedCurveParts, id);
    if (parts <= 0)
        return parts == 0;
    auto* curve = new CCaptureCurve;
    const bool described = ReadCurveAxes(*curve, attributes);
    // The curve starts as a constant at the y axis default.
    curve->Set(Math::CConstantFunction(curve->GetInfo().GetYInfo().GetDefault()));
    // Unlike parameters, a failed registration does not stop here: persistence is still read and
    // false is returned.
    const bool registered = m_Model->RegisterCurve(id, static_cast<ICaptureCurve*>(curve), parts, 1);
    ReadPersistenceAttributes(id, attributes);
    return described && registered;
}

bool CSkinModelFactory::OnFormulaCurveElement(const Attributes& attributes)
{
    return AddFormulaObject(
        attributes, "FORMULA_CURVE", "curve", &ISkinModelExposure::GetRequestedCurveParts,
        [&attributes](Core::CCharString& failure) { return CurveFormula(attributes, true, failure); },
        [this, &attributes](auto* formula, const char* id, int parts, bool& described) {
            auto* curve = new CParametrizedCaptureCurve(formula);
            described = ReadCurveAxes(*curve, attributes);
            return m_Model->RegisterCurve(id, static_cast<CCurveKind::ConstWrapper*>(curve), parts, 1) ? curve
                                                                                                       : nullptr;
        });
}

bool CSkinModelFactory::OnFormulaSurfaceElement(const Attributes& attributes)
{
    return AddFormulaObject(
        attributes, "FORMULA_SURFACE", "surface", &ISkinModelExposure::GetRequestedSurfaceParts,
        [&attributes](Core::CCharString& failure) { return SurfaceFormula(attributes, true, failure); },
        [this, &attributes](auto* formula, const char* id, int parts, bool& described) {
            auto* surface = new CParametrizedCaptureSurface(formula);
            // All three axes are read, and each is read even when an earlier one fails.
            CParamInfo x(surface->GetInfo().GetXInfo());
            CParamInfo y(surface->GetInfo().GetYInfo());
            CParamInfo z(surface->GetInfo().GetZInfo());
            const bool xDescribed = ReadParamInfoAttributes(x, attributes, "x_");
            const bool yDescribed = ReadParamInfoAttributes(y, attributes, "y_");
            const bool zDescribed = ReadParamInfoAttributes(z, attributes, "z_");
            described = xDescribed && yDescribed && zDescribed;
            surface->GetSurfaceInfo().SetXInfo(x);
            surface->GetSurfaceInfo().SetYInfo(y);
            surface->GetSurfaceInfo().SetZInfo(z);
            return m_Model->RegisterSurface(id, static_cast<CSurfaceKind::ConstWrapper*>(surface), parts, 1) ? surface
                                                                                                             : nullptr;
        });
}

bool CSkinModelFactory::OnCurveValueParamElement(const Attributes& attributes)
{
    const char* id = nullptr;
    // Messages for this element use the kind "curve", although it builds a parameter.
    const int parts = ReadRequestedParts(attributes, "curve", &ISkinModelExposure::GetRequestedParts, id);
    if (parts <= 0)
        return parts == 0;
    // The value starts on the model's placeholders until the queued commands connect the real
    // curve and parameter.
    auto* value = new CCaptureCurveValueParam(m_Model->GetCurvePlaceholder(), m_Model->GetParamPlaceholder());
    if (!m_Model->RegisterParam(id, static_cast<CParamKind::ConstWrapper*>(value), parts, 1))
        return false;
    const char* curve = attributes.GetValue("curve_id");
    if (curve != nullptr)
        m_ConnectQueue.Append(new TConnectCommand<CCaptureCurveValueParam, IConstCaptureCurve>(
            m_LookupDictionary, value, &CCaptureCurveValueParam::SetCurve, curve));
    const char* x = attributes.GetValue("x_param_id");
    // x is connected only together with a curve, so a lone x_param_id leaves the value on its
    // placeholders.
    if (curve != nullptr && x != nullptr)
        m_ConnectQueue.Append(new TConnectCommand<CCaptureCurveValueParam, IConstCaptureParam>(
            m_LookupDictionary, value, &CCaptureCurveValueParam::SetXParam, x));
    // A missing attribute leaves the registered parameter on its placeholders, and the element
    // returns false.
    if (curve == nullptr || x == nullptr)
        LogCannotCreate("curve", "an id field is missing.");
    return curve != nullptr && x != nullptr;
}

bool CSkinModelFactory::OnSurfaceValueParamElement(const Attributes& attributes)
{
    const char* id = nullptr;
    const int parts = ReadRequestedParts(attributes, "surface", &ISkinModelExposure::GetRequestedParts, id);
    if (parts <= 0)
        return parts == 0;
    auto* value = new CCaptureSurfaceValueParam(m_Model->GetSurfacePlaceholder(), m_Model->GetParamPlaceholder(),
                                                m_Model->GetParamPlaceholder());
    if (!m_Model->RegisterParam(id, static_cast<CParamKind::ConstWrapper*>(value), parts, 1))
        return false;
    const char* surface = attributes.GetValue("surface_id");
    const char* x = attributes.GetValue("x_param_id");
    const char* y = attributes.GetValue("y_param_id");
    if (surface != nullptr)
        m_ConnectQueue.Append(new TConnectCommand<CCaptureSurfaceValueParam, IConstCaptureSurface>(
            m_LookupDictionary, value, &CCaptureSurfaceValueParam::SetSurface, surface));
    // Connections are chained: with surface_id and y_param_id but no x_param_id, only the surface
    // is connected.
    if (surface != nullptr && x != nullptr)
        m_ConnectQueue.Append(new TConnectCommand<CCaptureSurfaceValueParam, IConstCaptureParam>(
            m_LookupDictionary, value, &CCaptureSurfaceValueParam::SetXParam, x));
    if (surface != nullptr && x != nullptr && y != nullptr)
        m_ConnectQueue.Append(new TConnectCommand<CCaptureSurfaceValueParam, IConstCaptureParam>(
            m_LookupDictionary, value, &CCaptureSurfaceValueParam::SetYParam, y));
    if (surface == nullptr || x == nullptr || y == nullptr)
        LogCannotCreate("surface", "an id field is missing.");
    return surface != nullptr && x != nullptr && y != nullptr;
}

// The steps shared by the two histories: period, texts, paused state, registration, persistence,
// source and the "paused" switch. A history without "param_id" or "curve_id" stays on its
// placeholder source: no command is queued without an identifier.
template <class THistory, class TSource>
bool CSkinModelFactory::SetUpHistory(THistory* history, const char* id, int parts, const Attributes& attributes,
                                     const char* sourceAttribute)
{
    // The duration defaults to 5000 ms when "duration_ms" is absent.
    history->SetDuration(GetIntAttribute(attributes, "duration_ms", 5000));
    const bool refreshed = ReadRefreshTime(history, attributes, "refresh_time_ms");
    // The lambda is called at once, and if constexpr picks the info accessor: a parameter source
    // means a curve history, any other a surface history.
    auto& info = [history]() -> auto&
    {
        if constexpr (std::is_same_v<TSource, IConstCaptureParam>)
            return history->GetCurveInfo();
        else
            return history->GetSurfaceInfo();
    }
    ();
    info.SetComment(attributes.GetValue("comment"));
    info.SetName(attributes.GetValue("name"));
    // Only the exact text "true" pauses the history.
    history->SetPaused(IsAttributeEqual(attributes, "paused", "true"));
    bool registered = false;
    // The source type also picks whether the history is registered as a curve or a surface.
    if constexpr (std::is_same_v<TSource, IConstCaptureParam>)
        registered = m_Model->RegisterCurve(id, static_cast<CCurveKind::ConstWrapper*>(history), parts, 1);
    else
        registered = m_Model->RegisterSurface(id, static_cast<CSurfaceKind::ConstWrapper*>(history), parts, 1);
    if (!registered)
        return false;
    ReadPersistenceAttributes(id, attributes);
    // An empty source attribute is treated as absent.
    if (const char* source = NonEmptyText(attributes.GetValue(sourceAttribute)))
        m_ConnectQueue.Append(
            new TConnectByRefCommand<THistory, TSource>(m_LookupDictionary, history, &THistory::Connect, source));
    // PublishPaused runs only when the refresh time was read, because && short-circuits.
    return refreshed && PublishPaused(*m_Model, id, *history);
}

bool CSkinModelFactory::OnCurveFromParamOverTimeElement(const Attributes& attributes)
{
    const char* id = nullptr;
    const int parts = ReadRequestedParts(attributes, "curve", &ISkinModelExposure::GetRequestedCurveParts, id);
    if (parts <= 0)
        return parts == 0;
    // The history is built over the model's placeholder parameter until the queued command
    // connects its source.
    auto* history = new CCurveFromParamOverTime(*m_Model->GetParamPlaceholder(), m_Model->GetTimerProvider());
    return SetUpHistory<CCurveFromParamOverTime, IConstCaptureParam>(history, id, parts, attributes, "param_id");
}

bool CSkinModelFactory::OnSurfaceFromCurveOverTimeElement(const Attributes& attributes)
{
    // An empty id is refused without a message.
    const char* id = nullptr;
    const int parts = ReadRequestedParts(attributes, nullptr, &ISkinModelExposure::GetRequestedSurfaceParts, id);
    if (parts <= 0)
        return parts == 0;
    // The history is built over the model's placeholder curve until the queued command connects
    // its source.
    auto* history = new CCaptureSurfaceFromCurveOverTime(*m_Model->GetCurvePlaceholder(), m_Model->GetTimerProvider());
    return SetUpHistory<CCaptureSurfaceFromCurveOverTime, IConstCaptureCurve>(history, id, parts, attributes,
                                                                              "curve_id");
}

// --- Strings and actions ----------------------------------------------------------------------------

bool CSkinModelFactory::OnStringElement(const Attributes& attributes)
{
    const char* id = nullptr;
    const int parts = ReadRequestedParts(attributes, "string", &ISkinModelExposure::GetRequestedObjectParts, id);
    if (parts <= 0)
        return parts == 0;
    auto* text = new CCaptureString;
    // The "comment" attribute becomes the string's description.
    text->GetStringInfo().SetDefault(attributes.GetValue("default"));
    text->GetStringInfo().SetName(attributes.GetValue("name"));
    text->GetStringInfo().SetDescription(attributes.GetValue("comment"));
    // The string starts at its default text.
    text->Set(text->GetInfo().GetDefault());
    m_Model->RegisterString(id, static_cast<ICaptureString*>(text), parts, 1);  // a duplicate is only logged
    ReadPersistenceAttributes(id, attributes);
    // Once an element is requested, it always returns true.
    return true;
}

bool CSkinModelFactory::OnFunctionInvokeActionElement(const Attributes& attributes)
{
    const char* id = nullptr;
    const int parts = ReadRequestedParts(attributes, "action", &ISkinModelExposure::GetRequestedObjectParts, id);
    if (parts <= 0)
        return parts == 0;
    const char* function = NonEmptyText(attributes.GetValue("function"));
    if (function == nullptr) {
        LogCannotCreate("action", "'function' field is empty.");
        return false;
    }
    // Only the function "OpenUrl" is supported; any other name is logged and refused.
    if (std::strcmp(function, "OpenUrl") != 0) {
        Core::CCharString message(function);
        message.Append(": unkown function");
        Log(IMessageLog::kError, message.GetString());
        return false;
    }
    const char* url = attributes.GetValue("arg_url");
    // Only a missing attribute is refused: an empty "arg_url" passes, and "''" becomes an empty
    // literal target.
    if (url == nullptr) {
        LogCannotCreate("action", "'arg_url' field is empty.");
        return false;
    }
    auto* command = new COpenUrlFunctionWrapperCommand;
    // The command is handed to the model before it is connected, and it is kept even if the URL
    // step below fails later.
    m_Model->AddDisconnectable(static_cast<Core::IDisconnect*>(command), 0);
    if (IsQuotedLiteral(url)) {
        // The quotes are stripped: "'abc'" has length 5, so 3 characters are copied from offset 1,
        // giving "abc".
        const std::string literal(url + 1, std::strlen(url) - 2);
        auto* target = new CConstCaptureString(literal.c_str());
        // The model adopts the literal target, so it lives as long as the model does.
        m_Model->Adopt(new CoreUtilities::TDestroyAdapter<CConstCaptureString>(target));
        command->Connect(*target);
    } else {
        // An unquoted URL is an id, resolved later to a string object.
        m_ConnectQueue.Append(new TConnectByRefCommand<COpenUrlFunctionWrapperCommand, IConstCaptureString>(
            m_LookupDictionary, command, &COpenUrlFunctionWrapperCommand::Connect, url));
    }
    // The result of registering the action is not checked, so the element returns true either way.
    m_Model->RegisterAction(id, new CAction(command, true), 1);
    return true;
}

}  // namespace Zephal::SkinEngine
