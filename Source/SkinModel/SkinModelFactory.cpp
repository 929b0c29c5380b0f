/*
 * Builds a skin model from a MODEL document, driven by the parser's element handlers. An optional
 * pre-parse pass only records the identifiers the document refers to in the exposure requests of
 * the top model. The model pass then creates objects and queues the work that needs every object
 * to exist. At MODEL end the queues run in a fixed order: pre-links, collection counts, formula
 * links, then connections. After that come the persistent and exposed id lists, and Clean. A
 * factory given a parent model reads a collection item: lookups and exposure go to the parent, and
 * the item's objects are registered in the parent's dictionary.
 */
#include "SkinModel/SkinModelFactory.h"

#include "SkinModel/AttributeTexts.h"

#include "Core/AttributeReaders.h"
#include "Core/CharStringTokenizer.h"
#include "DataModel/EnumToText.h"
#include "DataModel/ParamTextEnumValueBuilderString.h"
#include "SkinModel/ControlSubParameters.h"
#include "SkinModel/FormulaConnections.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinParser/SkinParser.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine {

using Containers::GetFloatAttribute;
using Containers::GetIntAttribute;
using Containers::IsAttributeEqual;
using Core::IMessageLog;

// --- Construction -------------------------------------------------------------------------------

CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model,
                                     ISkinModel* parentModel, ISkinScriptEngine* scriptEngine)
    : m_Log(log), m_Parser(parser), m_Model(model), m_ScriptEngine(scriptEngine)
{
    // The model-pass handlers are registered at construction, so a factory can be fed elements
    // directly without RunModelPass.
    SetParentModel(parentModel);
    RegisterParseHandlers();
}

CSkinModelFactory::~CSkinModelFactory()
{
    // Drops any queued work and id lists that are still pending.
    Clean();
}

void CSkinModelFactory::SetParentModel(ISkinModel* parentModel)
{
    m_ParentModel = parentModel;
    // Collection items use the parent's dictionary for lookups and the parent's exposure requests;
    // a model without a parent uses its own.
    ISkinModel* top = parentModel != nullptr ? parentModel : m_Model;
    m_LookupDictionary = &top->GetObjects();
    m_Exposure = &top->GetExposureRequests();
}

void CSkinModelFactory::SetModel(ISkinModel* model)
{
    // Pending queues and id lists are dropped before the model changes.
    Clean();
    m_Model = model;
    m_CurrentForEach = nullptr;
    m_CurrentCollection = nullptr;
    // Recomputes the lookup dictionary and exposure, which follow the new model when there is no
    // parent.
    SetParentModel(m_ParentModel);
}

void CSkinModelFactory::Clean()
{
    m_PersistentIds.SetString(nullptr);
    m_ExposedIds.SetString(nullptr);
    // Clearing this makes the next RunModelPass with prePass set run a fresh pre-pass.
    m_PrePassDone = false;
    m_PreLinkQueue.Clear();
    m_CollectionCountQueue.Clear();
    m_ConnectQueue.Clear();
    m_FormulaLinks.Clear();
}

void CSkinModelFactory::Log(int type, const char* text)
{
    // With no log, messages are silently dropped.
    if (m_Log != nullptr)
        m_Log->Log(type, text, 0);
}

// "<current file><middle><text><end>".
void CSkinModelFactory::LogWithFile(int type, const char* middle, const char* text, const char* end)
{
    // Without a parser the message starts directly with middle.
    Core::CCharString message(m_Parser != nullptr ? m_Parser->GetCurrentFile() : "");
    message.Append(middle);
    message.Append(text);
    message.Append(end);
    Log(type, message.GetString());
}

// --- Handler registration -------------------------------------------------------------------------

template <class... Names>
void CSkinModelFactory::RegisterOpen(bool (CSkinModelFactory::*handler)(const Attributes&), Names... names)
{
    (m_Parser->RegisterStartElementHandler(
         names, new Core::TArgReturnCommand<CSkinModelFactory, bool, const Attributes&>(this, handler)),
     ...);
}

void CSkinModelFactory::RegisterClose(const char* name, bool (CSkinModelFactory::*handler)())
{
    m_Parser->RegisterEndElementHandler(name, new Core::TReturnCommand<CSkinModelFactory, bool>(this, handler));
}

void CSkinModelFactory::RegisterPreParseHandlers()
{
    // In this pass only COLLECTION and FOREACH get close handlers.
    RegisterOpen(&CSkinModelFactory::OnPreLinkElement, "PARAM_LINK", "PARAM_TO_STRING_LINK", "CURVE_LINK",
                 "STRING_LINK", "PARAM_ANIMATED_LINK");
    RegisterOpen(&CSkinModelFactory::OnPreMultiLinkElement, "PARAM_MULTI_LINK", "CURVE_MULTI_LINK",
                 "STRING_MULTI_LINK");
    RegisterOpen(&CSkinModelFactory::OnPreParamConnectionElement, "PARAM_CONNECTION");
    RegisterOpen(&CSkinModelFactory::OnPreObjectElement, "PARAM", "CURVE", "STRING");
    RegisterOpen(&CSkinModelFactory::OnPreFunctionInvokeActionElement, "FUNCTION_INVOKE_ACTION");
    RegisterOpen(&CSkinModelFactory::OnPreParamOverTimeElement, "PARAM_ANIMATOR", "CURVE_FROM_PARAM_OVER_TIME");
    RegisterOpen(&CSkinModelFactory::OnPreCurveValueParamElement, "CURVE_VALUE_PARAM");
    RegisterOpen(&CSkinModelFactory::OnPreSurfaceFromCurveOverTimeElement, "SURFACE_FROM_CURVE_OVER_TIME");
    RegisterOpen(&CSkinModelFactory::OnPreSurfaceValueParamElement, "SURFACE_VALUE_PARAM");
    RegisterOpen(&CSkinModelFactory::OnPreFormulaParamElement, "FORMULA_PARAM");
    RegisterOpen(&CSkinModelFactory::OnPreFormulaCurveElement, "FORMULA_CURVE");
    RegisterOpen(&CSkinModelFactory::OnPreFormulaSurfaceElement, "FORMULA_SURFACE");
    RegisterOpen(&CSkinModelFactory::OnPreObjectListElement, "PERSISTENT_PARAMS", "PERSISTENT_OBJECTS",
                 "EXPOSED_OBJECTS");
    RegisterOpen(&CSkinModelFactory::OnPreCollectionElement, "COLLECTION");
    RegisterClose("COLLECTION", &CSkinModelFactory::OnPreCollectionElementEnd);
    RegisterOpen(&CSkinModelFactory::OnPreForEachElement, "FOREACH");
    RegisterClose("FOREACH", &CSkinModelFactory::OnPreForEachElementEnd);
}

void CSkinModelFactory::RegisterParseHandlers()
{
    // Registered both by the constructor and by RunModelPass after each Reset.
    RegisterOpen(&CSkinModelFactory::OnModelElement, "MODEL");
    RegisterClose("MODEL", &CSkinModelFactory::OnModelElementEnd);
    RegisterOpen(&CSkinModelFactory::OnParamLinkElement, "PARAM_LINK");
    RegisterOpen(&CSkinModelFactory::OnParamToStringLinkElement, "PARAM_TO_STRING_LINK");
    RegisterOpen(&CSkinModelFactory::OnParamMultiLinkElement, "PARAM_MULTI_LINK");
    RegisterOpen(&CSkinModelFactory::OnParamConnectionElement, "PARAM_CONNECTION");
    RegisterOpen(&CSkinModelFactory::OnCurveLinkElement, "CURVE_LINK");
    RegisterOpen(&CSkinModelFactory::OnCurveMultiLinkElement, "CURVE_MULTI_LINK");
    RegisterOpen(&CSkinModelFactory::OnStringLinkElement, "STRING_LINK");
    RegisterOpen(&CSkinModelFactory::OnStringMultiLinkElement, "STRING_MULTI_LINK");
    RegisterOpen(&CSkinModelFactory::OnParamAnimatedLinkElement, "PARAM_ANIMATED_LINK");
    RegisterOpen(&CSkinModelFactory::OnParamElement, "PARAM");
    RegisterOpen(&CSkinModelFactory::OnFormulaParamElement, "FORMULA_PARAM");
    RegisterOpen(&CSkinModelFactory::OnParamAnimatorElement, "PARAM_ANIMATOR");
    RegisterOpen(&CSkinModelFactory::OnCurveElement, "CURVE");
    RegisterOpen(&CSkinModelFactory::OnFormulaCurveElement, "FORMULA_CURVE");
    RegisterOpen(&CSkinModelFactory::OnCurveFromParamOverTimeElement, "CURVE_FROM_PARAM_OVER_TIME");
    RegisterOpen(&CSkinModelFactory::OnCurveValueParamElement, "CURVE_VALUE_PARAM");
    RegisterOpen(&CSkinModelFactory::OnFormulaSurfaceElement, "FORMULA_SURFACE");
    RegisterOpen(&CSkinModelFactory::OnSurfaceFromCurveOverTimeElement, "SURFACE_FROM_CURVE_OVER_TIME");
    RegisterOpen(&CSkinModelFactory::OnSurfaceValueParamElement, "SURFACE_VALUE_PARAM");
    RegisterOpen(&CSkinModelFactory::OnStringElement, "STRING");
    RegisterOpen(&CSkinModelFactory::OnFunctionInvokeActionElement, "FUNCTION_INVOKE_ACTION");
    RegisterOpen(&CSkinModelFactory::OnPersistentObjectsElement, "PERSISTENT_PARAMS", "PERSISTENT_OBJECTS");
    RegisterOpen(&CSkinModelFactory::OnExposedObjectsElement, "EXPOSED_OBJECTS");
    RegisterOpen(&CSkinModelFactory::OnCollectionElement, "COLLECTION");
    RegisterClose("COLLECTION", &CSkinModelFactory::OnCollectionElementEnd);
    RegisterOpen(&CSkinModelFactory::OnForEachElement, "FOREACH");
    RegisterClose("FOREACH", &CSkinModelFactory::OnForEachElementEnd);
}

void CSkinModelFactory::ApplyVariables()
{
    // Names and values are walked in step, stopping at the end of the shorter list. This is called
    // after each parser Reset in both passes.
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> names(m_Variables.GetNamesIterator());
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> values(m_Variables.GetValuesIterator());
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        m_Parser->SetVariable(names->GetValue(), values->GetValue());
}

// --- Passes ---------------------------------------------------------------------------------------

bool CSkinModelFactory::RunPreParsePass(const char* path)
{
    m_Parser->Reset();
    m_Parser->SetRootElementName("MODEL");
    // This pass registers handlers for only part of the elements, and unknown-tag reports are
    // turned off for it.
    m_Parser->SetReportUnknownTags(false);
    Log(IMessageLog::kInformation, "Pre-Parsing the model...");
    RegisterPreParseHandlers();
    ApplyVariables();
    // Success is kept so that a later RunModelPass does not run the pre-pass again.
    m_PrePassDone = m_Parser->Parse(path);
    return m_PrePassDone;
}

bool CSkinModelFactory::RunModelPass(const char* path, bool prePass)
{
    // With prePass false, or a pre-pass already done, every identifier is requested through the
    // "*" pattern. Otherwise the pre-pass runs now, and its failure ends the load.
    if (m_PrePassDone || !prePass) {
        m_Exposure->Request("*");
    } else if (!RunPreParsePass(path)) {
        Log(IMessageLog::kError, "Fatal error: model parsing failed");
        return false;
    }
    Log(IMessageLog::kInformation, "Parsing the model...");
    m_Parser->Reset();
    m_Parser->SetRootElementName("MODEL");
    // Handlers are registered again after the Reset, as in the pre-pass.
    RegisterParseHandlers();
    ApplyVariables();
    if (!m_Parser->Parse(path)) {
        Log(IMessageLog::kError, "Fatal error: model parsing failed");
        return false;
    }
    return true;
}

// --- MODEL and the link pass ------------------------------------------------------------------------

bool CSkinModelFactory::OnModelElement(const Attributes& attributes)
{
    // -1 stands for an absent attribute.
    const int refreshTime = GetIntAttribute(attributes, "refresh_time_ms", -1);
    ISkinDynamicObjectsDictionary& objects = m_Model->GetObjects();
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
    const std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject*>> entries(objects.CreateIterator());
    // Walks the objects the model already holds at MODEL start. A per-object attribute such as
    // "lfo_refresh_time" for the id "lfo" wins over refresh_time_ms. With neither attribute
    // present, the object's period is left as it is.
    for (ids->First(), entries->First(); !ids->IsDone() && !entries->IsDone(); ids->Next(), entries->Next()) {
        auto* refreshed = GetMemberAs<Core::IRefreshTime>(*entries->GetCurrent());
        if (refreshed == nullptr)
            continue;
        Core::CCharString own(ids->GetValue());
        own.Append("_refresh_time");
        const int period = GetIntAttribute(attributes, own.GetString(), -1);
        if (period != -1)
            refreshed->SetRefreshTime(period);
        else if (refreshTime != -1)
            refreshed->SetRefreshTime(refreshTime);
    }
    m_Model->SetName(attributes.GetValue("id"));
    // Only the model without a parent publishes itself as alive and discards refusal reports left
    // from an earlier load.
    if (m_ParentModel == nullptr) {
        PublishAlive(*m_Model);
        // What the model's formula objects refused before this load (after an earlier one) is not
        // this load's to report.
        m_Model->GetFormulaObjectsBudget()->TakeRefusalReports();
    }
    return true;
}

bool CSkinModelFactory::OnModelElementEnd()
{
    bool result = true;
    // The item's objects are registered in the parent before the link queues run, so lookups
    // through the parent's dictionary find them. A failed registration makes the result false, but
    // the loop goes on.
    if (m_ParentModel != nullptr) {
        ISkinDynamicObjectsDictionary& own = m_Model->GetObjects();
        const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(own.CreateIdIterator());
        const std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject*>> entries(own.CreateIterator());
        for (ids->First(), entries->First(); !ids->IsDone() && !entries->IsDone(); ids->Next(), entries->Next())
            result = m_ParentModel->GetObjects().Register(ids->GetValue(), entries->GetCurrent(), false) && result;
    }
    Log(IMessageLog::kInformation, "Pre-Linking objects (managing dynamic collections)...");
    // Writing "step && result" runs every step even after an earlier failure. The collection-count
    // result is not counted.
    result = m_PreLinkQueue.RunAll() && result;
    Log(IMessageLog::kInformation, "Setting up collections count...");
    m_CollectionCountQueue.RunAll();
    Log(IMessageLog::kInformation, "Linking objects...");
    result = m_FormulaLinks.RunAll() && result;
    result = m_ConnectQueue.RunAll() && result;
    result = ReportUnboundFunctions() && result;

    Log(IMessageLog::kInformation, "Storing objects information...");
    // An id is made persistent in the item model first and then in the parent; failing either
    // gives a warning, which does not change the result.
    ForEachListItem(m_PersistentIds.GetString(), [this](const char* id) {
        bool made = m_Model->MakePersistent(id, true);
        if (made && m_ParentModel != nullptr)
            made = m_ParentModel->MakePersistent(id, true);
        if (!made) {
            Core::CCharString message(id);
            message.Append(": cannot make object persistent (already persistent or unknown object).");
            Log(IMessageLog::kWarning, message.GetString());
        }
    });
    ForEachListItem(m_ExposedIds.GetString(), [this](const char* id) {
        if (!m_Model->Expose(id)) {
            Core::CCharString message(id);
            message.Append(": cannot expose object (already exposed or unknown object).");
            Log(IMessageLog::kWarning, message.GetString());
        }
    });
    // Only the model without a parent is handed to the script engine.
    if (m_ParentModel == nullptr && m_ScriptEngine != nullptr)
        m_ScriptEngine->SetModel(m_Model);
    Log(IMessageLog::kInformation, "Cleaning...");
    // Queues and lists are cleared before the model is enabled.
    Clean();
    m_Model->SetEnabled(true);
    return result;
}

// The function parameters the model's formula objects left unbound while linking, as errors: the
// model without a parent reports them, for its collection items too (an item's own log is dropped).
bool CSkinModelFactory::ReportUnboundFunctions()
{
    // Item factories report nothing here, because the model without a parent reports for them.
    if (m_ParentModel != nullptr)
        return true;
    const std::vector<std::string> reports = m_Model->GetFormulaObjectsBudget()->TakeRefusalReports();
    for (const std::string& report : reports)
        Log(IMessageLog::kError, report.c_str());
    // Any report makes the load fail.
    return reports.empty();
}

// --- Shared operations ----------------------------------------------------------------------------

void CSkinModelFactory::RecordReferencedId(const Attributes& attributes, const char* attributeName)
{
    // An absent attribute requests nothing.
    if (const char* id = attributes.GetValue(attributeName))
        m_Exposure->Request(id);
}

void CSkinModelFactory::RequestIdList(const char* text)
{
    ForEachListItem(text, [this](const char* id) { m_Exposure->Request(id); });
}

void CSkinModelFactory::AppendToList(Core::CCharString& list, const char* text)
{
    // Builds a ';'-separated list: "a" followed by "b" gives "a;b".
    if (list.GetLength() > 0)
        list.Append(";");
    list.Append(text);
}

void CSkinModelFactory::ReadPersistenceAttributes(const char* id, const Attributes& attributes)
{
    // An id can be both persistent and exposed.
    if (IsAttributeEqual(attributes, "persistent", "true"))
        AppendToList(m_PersistentIds, id);
    if (IsAttributeEqual(attributes, "exposed", "true"))
        AppendToList(m_ExposedIds, id);
}

void CSkinModelFactory::AddPersistentId(const char* id)
{
    AppendToList(m_PersistentIds, id);
}

bool CSkinModelFactory::IsPersistentOrExposed(const Attributes& attributes) const
{
    return IsAttributeEqual(attributes, "persistent", "true") || IsAttributeEqual(attributes, "exposed", "true");
}

void CSkinModelFactory::RequestIfPersistentOrExposed(const Attributes& attributes)
{
    if (IsPersistentOrExposed(attributes))
        RecordReferencedId(attributes, "id");
}

bool CSkinModelFactory::ReadObjectInfoAttributes(DataModel::IObjectInfo& info, const Attributes& attributes,
                                                 const char* prefix)
{
    info.SetName(attributes.GetValue(Prefixed(prefix, "name").c_str()));
    info.SetDescription(attributes.GetValue(Prefixed(prefix, "comment").c_str()));
    return true;
}

bool CSkinModelFactory::ReadParamInfoAttributes(DataModel::Objects::IParamInfo& info, const Attributes& attributes,
                                                const char* prefix)
{
    using namespace DataModel::Objects;
    // "boolean" gives a boolean and "integer" or "enumeration" gives an integer. Any other type,
    // including an absent one, gives a real.
    const char* type = attributes.GetValue(Prefixed(prefix, "type").c_str());
    if (type != nullptr && std::string_view(type) == "boolean")
        info.SetType(kParamBoolean);
    else if (type != nullptr && (std::string_view(type) == "integer" || std::string_view(type) == "enumeration"))
        info.SetType(kParamInteger);
    else
        info.SetType(kParamReal);
    // Booleans get the range 0..1 first, so explicit min and max attributes still override it.
    if (info.GetType() == kParamBoolean) {
        info.SetMin(0.0f);
        info.SetMax(1.0f);
    }
    const CPrefixedName maxName = Prefixed(prefix, "max");
    // Max, min and default each keep the current value when their attribute is absent.
    info.SetMax(GetFloatAttribute(attributes, maxName.c_str(), info.GetMax()));
    info.SetMin(GetFloatAttribute(attributes, Prefixed(prefix, "min").c_str(), info.GetMin()));
    info.SetDefault(GetFloatAttribute(attributes, Prefixed(prefix, "default").c_str(), info.GetDefault()));
    info.SetUnit(attributes.GetValue(Prefixed(prefix, "unit").c_str()));
    ReadObjectInfoAttributes(info, attributes, prefix);

    const char* values = attributes.GetValue(Prefixed(prefix, "enum_values").c_str());
    // Only an enumeration with an enum_values list goes further.
    if (type == nullptr || std::string_view(type) != "enumeration" || values == nullptr)
        return true;
    // The number of values is separators + 1. For "Off;On;Auto" with min 0, the max becomes 2. A
    // given max of 3 would differ from that and log a warning, and the max is then set to 2
    // anyway.
    const int separators = Core::CCharString(values).CountOccurrences(";");
    if (attributes.GetValue(maxName.c_str()) != nullptr && info.GetMax() - info.GetMin() != separators)
        Log(IMessageLog::kWarning,
            "the number of values in the enumeration list is different from specified min/max range");
    info.SetMax(info.GetMin() + static_cast<float>(separators));

    // Without an id the text builder cannot be registered, so the formatter goes straight into the
    // info.
    const char* id = NonEmptyText(attributes.GetValue("id"));
    if (id == nullptr) {
        // Nobody could own a text builder: the description gets a formatter of its own instead.
        info.SetValueToText(new CEnumToText(values, 0), 1);
        return true;
    }
    // For the id "mode" with no prefix, the builder is registered as "mode.enum_values".
    auto* texts = new CParamTextEnumValueBuilderString(&info);
    texts->Set(values);
    texts->GetStringInfo().SetName("Enum Values");
    Core::CCharString name(id);
    name.Append(prefix != nullptr ? prefix : "");
    name.Append(".enum_values");
    return m_Model->RegisterString(name.GetString(), static_cast<ICaptureString*>(texts), 7, 1);
}

bool CSkinModelFactory::PublishEnableAttribute(Core::IEnable* object, const Attributes& attributes, const char* prefix)
{
    // The object is enabled unless the attribute is exactly "false".
    object->SetEnabled(!IsAttributeEqual(attributes, Prefixed(prefix, "enabled").c_str(), "false"));
    const char* id = NonEmptyText(attributes.GetValue("id"));
    // With no id nothing is published and the call succeeds.
    return id == nullptr || PublishEnabled(*m_Model, id, prefix, *object);
}

bool CSkinModelFactory::ReadRefreshTime(Core::IRefreshTime* object, const Attributes& attributes,
                                        const char* attributeName)
{
    // An absent attribute keeps the current period, and the old value is passed on to
    // PublishRefreshTime.
    const char* name = attributeName != nullptr ? attributeName : "refresh_time_ms";
    const int before = object->GetRefreshTime();
    object->SetRefreshTime(GetIntAttribute(attributes, name, before));
    const char* id = NonEmptyText(attributes.GetValue("id"));
    return id == nullptr || PublishRefreshTime(*m_Model, id, name, *object, before);
}

bool CSkinModelFactory::ApplyCommonLinkAttributes(DataModel::IReverse* object, const Attributes& attributes,
                                                  const char* prefix)
{
    // Reverse is set only when the attribute is exactly "true".
    object->SetReverse(IsAttributeEqual(attributes, Prefixed(prefix, "reverse").c_str(), "true"));
    const char* id = NonEmptyText(attributes.GetValue("id"));
    return id == nullptr || PublishReverse(*m_Model, id, prefix, *object);
}

bool CSkinModelFactory::ChargeFormula(const Attributes& attributes, const char* element)
{
    const char* formula = attributes.GetValue("formula");
    // With no parser the charge is always accepted. An absent formula is charged as length 0.
    return m_Parser == nullptr ||
           m_Parser->ChargeFormulaCompilation(element, formula != nullptr ? std::strlen(formula) : 0);
}

template <class F>
bool CSkinModelFactory::RequestFormulaIdentifiers(const Math::TIParametrizedFunction<F>* formula)
{
    // A null formula requests nothing and reports false.
    if (formula == nullptr)
        return false;
    const CFormulaNames names(*formula);
    // Names of values, functions and binary functions are all requested, so every identifier the
    // formula uses is kept in the exposure.
    for (const auto* list : {&names.GetValues(), &names.GetFunctions(), &names.GetBinaryFunctions()})
        for (const Core::CCharString& name : *list)
            m_Exposure->Request(name.GetString());
    return true;
}

// Explicit instantiations for the three function kinds, since the template is defined only in this
// file.
template bool CSkinModelFactory::RequestFormulaIdentifiers(const Math::TIParametrizedFunction<Math::IConstant>*);
template bool CSkinModelFactory::RequestFormulaIdentifiers(const Math::TIParametrizedFunction<Math::IFunction>*);
template bool CSkinModelFactory::RequestFormulaIdentifiers(const Math::TIParametrizedFunction<Math::IBinaryFunction>*);

}  // namespace Zephal::SkinEngine
