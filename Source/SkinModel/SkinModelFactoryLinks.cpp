// The MODEL elements that tie objects together (links, multi-links, connections) and the lists of
// persistent and exposed identifiers.
#include "Core/AttributeReaders.h"
#include "Core/CharStringTokenizer.h"
#include "DataModel/CaptureCurveLink.h"
#include "DataModel/CaptureParamConnection.h"
#include "DataModel/CaptureParamLink.h"
#include "DataModel/CaptureParamTimeLink.h"
#include "DataModel/CaptureParamToStringLink.h"
#include "DataModel/CaptureStringLink.h"
#include "DataModel/MultipleCaptureCurveLink.h"
#include "DataModel/MultipleCaptureStringLink.h"
#include "Math/FormulaBuilders.h"
#include "Math/FunctionsLibrary.h"
#include "Math/FunctionsOperation.h"
#include "SkinModel/AttributeTexts.h"
#include "SkinModel/ControlSubParameters.h"
#include "SkinModel/ResponseCurveAttribute.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/ConnectCommand.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace Zephal::SkinEngine {

using namespace DataModel::Objects;
using Containers::GetFloatAttribute;
using Containers::GetIntAttribute;
using Containers::IsAttributeEqual;
using Core::IMessageLog;

namespace {

// Pairs a "mux_function" text with the parameter mux function it selects.
struct CNamedMux
{
    const char* name;
    MuxFunction function;
};

// ParseParamMuxFunction searches these in order with exact, case-sensitive matches.
constexpr CNamedMux MuxFunctions[] = {
    {"max", &MuxMax},      {"min", &MuxMin},          {"mean", &MuxMean},    {"-max", &MuxNegMax},
    {"-min", &MuxNegMin},  {"-mean", &MuxNegMean},    {"<", &MuxIncreasing}, {"<=", &MuxNonDecreasing},
    {">", &MuxDecreasing}, {">=", &MuxNonIncreasing}, {"=", &MuxEqual},
};

// A printf number format the skin may give: flags, width and precision only ("%" and "f" are added).
// Anything else could make the formatter read arguments it is not given.
bool IsSafeNumberFormat(const char* text)
{
    // Walks flags, then width digits, then an optional precision. "08.3" passes: '0' is a flag,
    // "8" the width and ".3" the precision. "10d" stops at 'd' and fails.
    const char* c = text;
    while (*c == '-' || *c == '+' || *c == ' ' || *c == '0' || *c == '#')
        ++c;
    while (*c >= '0' && *c <= '9')
        ++c;
    if (*c == '.') {
        ++c;
        // A dot must be followed by at least one digit, so "5." and "5.f" fail.
        if (*c < '0' || *c > '9')
            return false;
        while (*c >= '0' && *c <= '9')
            ++c;
    }
    // Whatever stops the walk must be the end of the text, and 16 characters at most keeps the
    // assembled "%…f" short.
    return *c == '\0' && c - text <= 16;
}

}  // namespace

// --- Shared checks and settings ---------------------------------------------------------------------

bool CSkinModelFactory::CheckLinkEnds(const Attributes& attributes, Core::CCharString& from, Core::CCharString& to)
{
    from.SetString(attributes.GetValue("from"));
    to.SetString(attributes.GetValue("to"));
    // An empty attribute counts as missing, the same as an absent one.
    if (from.GetLength() > 0 && to.GetLength() > 0)
        return true;
    // When both ends are missing, "to" is the one reported.
    LogWithFile(IMessageLog::kError, ": invalid link, missing ", to.GetLength() == 0 ? "to" : "from", " attribute.");
    return false;
}

bool CSkinModelFactory::CheckConnectionEnds(const Attributes& attributes, Core::CCharString& id1,
                                            Core::CCharString& id2)
{
    id1.SetString(attributes.GetValue("id1"));
    id2.SetString(attributes.GetValue("id2"));
    if (id1.GetLength() > 0 && id2.GetLength() > 0)
        return true;
    // When both are missing, "id2" is the one reported.
    LogWithFile(IMessageLog::kError, ": invalid connection, missing ", id2.GetLength() == 0 ? "id2" : "id1",
                " attribute.");
    return false;
}

MuxFunction CSkinModelFactory::ParseParamMuxFunction(const Attributes& attributes)
{
    const char* name = attributes.GetValue("mux_function");
    // A missing or unknown name matches no entry and falls through to the mean.
    for (const CNamedMux& entry : MuxFunctions)
        if (name != nullptr && std::strcmp(name, entry.name) == 0)
            return entry.function;
    return &MuxMean;
}

Math::TNFunctionsAggregate<Math::IFunction>* CSkinModelFactory::ParseCurveMuxFunction(const Attributes& attributes)
{
    using namespace Math;
    // A missing attribute becomes an empty view, which matches none of the operators below.
    const std::string_view name(attributes.GetValue("mux_function") != nullptr ? attributes.GetValue("mux_function")
                                                                               : "");
    if (name == "+")
        return new TFunctionsOperation<&FunctionsLibrary::Sum>(0, true);
    if (name == "-")
        return new TFunctionsOperation<&FunctionsLibrary::Difference>(0, true);
    if (name == "/")
        return new TFunctionsOperation<&FunctionsLibrary::Division>(0, true);
    if (name == "*")
        return new TFunctionsOperation<&FunctionsLibrary::Product>(0, true);
    // Any other text, including a word such as "max", gives null, and the caller then leaves the
    // link's own operation in place.
    return nullptr;
}

// A "value_format" reaches the formatter only as flags, width and precision; the skin text is never
// used as a format of its own.
bool CSkinModelFactory::ApplyValueFormatAttributes(CParamValueToText& formatter, const Attributes& attributes)
{
    // Without "value_format" the formatter's format is left untouched.
    if (const char* format = attributes.GetValue("value_format")) {
        Core::CCharString full("%");
        full.Append(format);
        full.Append("f");
        // Only flags, a width and a precision the formatter takes; anything else keeps its format,
        // with the warning, rather than a silent default.
        if (*format != '\0' && std::strchr(".+- 0123456789", *format) != nullptr && IsSafeNumberFormat(format) &&
            CParamValueToText::IsValidFormat(full.GetString())) {
            formatter.SetFormat(full.GetString());
        } else {
            LogWithFile(IMessageLog::kWarning, ", '", format, "' : Invalid value format. Using default.");
        }
    }
    if (const char* content = attributes.GetValue("content"))
        formatter.SetTemplate(content);
    // The SI prefix is on only for exactly "true".
    formatter.SetSIPrefix(IsAttributeEqual(attributes, "value_suffix", "true"));
    // -1 is used when the attribute is absent.
    formatter.SetSignificantDigits(GetIntAttribute(attributes, "significant_digits", -1));
    // Always true: a bad format only warns.
    return true;
}

template <class TObject>
bool CSkinModelFactory::PublishDiffModeIfAsked(const char* id, TObject& object)
{
    // With no id there is nothing to publish, which counts as success.
    return id == nullptr || PublishDiffMode(*m_Model, id, object);
}

// --- Pre-parse handlers ---------------------------------------------------------------------------

bool CSkinModelFactory::OnPreLinkElement(const Attributes& attributes)
{
    Core::CCharString from, to;
    if (CheckLinkEnds(attributes, from, to)) {
        // Both ends are requested only when both are present. The missing attribute is logged here
        // and again in the parse pass.
        m_Exposure->Request(from.GetString());
        m_Exposure->Request(to.GetString());
    }
    // Pre-parse handlers do not fail an element; only the parse pass reports it as failed.
    return true;
}

bool CSkinModelFactory::OnPreMultiLinkElement(const Attributes& attributes)
{
    Core::CCharString from, to;
    if (CheckLinkEnds(attributes, from, to)) {
        // The ends of a multi-link are lists, so each identifier in them is requested.
        RequestIdList(from.GetString());
        RequestIdList(to.GetString());
    }
    return true;
}

bool CSkinModelFactory::OnPreParamConnectionElement(const Attributes& attributes)
{
    Core::CCharString id1, id2;
    if (CheckConnectionEnds(attributes, id1, id2)) {
        m_Exposure->Request(id1.GetString());
        m_Exposure->Request(id2.GetString());
    }
    return true;
}

bool CSkinModelFactory::OnPreObjectListElement(const Attributes& attributes)
{
    RequestIdList(attributes.GetValue("object_ids"));
    RequestIdList(attributes.GetValue("param_ids"));
    return true;
}

// --- Single links -----------------------------------------------------------------------------------

template <class TLink, class TSource, class TDestination>
void CSkinModelFactory::QueueLinkEnds(TLink* link, const char* from, const char* to)
{
    // In the link pass the source is resolved first, then the destination, each by identifier
    // through the lookup dictionary.
    m_ConnectQueue.Append(new TConnectCommand<TLink, TSource>(m_LookupDictionary, link, &TLink::SetSource, from));
    m_ConnectQueue.Append(
        new TConnectCommand<TLink, TDestination>(m_LookupDictionary, link, &TLink::SetDestination, to));
}

bool CSkinModelFactory::OnParamLinkElement(const Attributes& attributes)
{
    Core::CCharString from, to;
    if (!CheckLinkEnds(attributes, from, to))
        return false;
    auto* link = new CCaptureParamLink;
    // The model takes the link before any check below can fail, so a later failure leaves the link
    // in the model with its ends queued.
    m_Model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(link), 1);
    QueueLinkEnds<CCaptureParamLink, IConstCaptureParam, ICaptureParam>(link, from, to);
    // Only "modify" limits the link to changes.
    link->SetOnChangeOnly(IsAttributeEqual(attributes, "trigger_condition", "modify"));
    link->SetDiffMode(IsAttributeEqual(attributes, "mode", "diff"));
    bool responseSet = true;
    // A "formula" takes precedence; "response_curve" is read only without one.
    if (const char* formula = attributes.GetValue("formula")) {
        // When the formula work stops the parse, the link stays in the model with no response set.
        if (!ChargeFormula(attributes, "PARAM_LINK"))
            return false;
        const char* variable = attributes.GetValue("variable");
        Core::CCharString failure;
        // The formula's variable is "x" unless "variable" names another.
        Math::IFunction* response = CreateFunctionFromFormula(formula, variable != nullptr ? variable : "x", &failure);
        if (response != nullptr) {
            link->SetFunction(response, true);
        } else {
            LogInvalidFormula(attributes, "PARAM_LINK", "curve for link", failure.GetString());
            responseSet = false;
        }
    } else {
        link->SetResponseCurve(ReadResponseCurveAttribute(attributes, "response_curve"));
    }
    // Both are evaluated before combining, so each failing attribute gets its own report.
    const bool reversed = ApplyCommonLinkAttributes(link, attributes, nullptr);
    const bool enabled = PublishEnableAttribute(link, attributes, nullptr);
    link->SetNormalized(IsAttributeEqual(attributes, "normalized", "true"));
    const char* id = NonEmptyText(attributes.GetValue("id"));
    // Diff mode is published only when everything else succeeded. With responseSet false, mode is
    // true, nothing is published and the handler returns false.
    const bool mode = !(responseSet && reversed && enabled) || PublishDiffModeIfAsked(id, *link);
    return responseSet && reversed && enabled && mode;
}

bool CSkinModelFactory::OnParamAnimatedLinkElement(const Attributes& attributes)
{
    Core::CCharString from, to;
    if (!CheckLinkEnds(attributes, from, to))
        return false;
    auto* link = new CCaptureParamTimeLink(m_Model->GetTimerProvider());
    m_Model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(link), 1);
    QueueLinkEnds<CCaptureParamTimeLink, IConstCaptureParam, ICaptureParam>(link, from, to);
    link->SetOnChangeOnly(IsAttributeEqual(attributes, "trigger_condition", "modify"));
    const bool refreshed = ReadRefreshTime(link, attributes, "refresh_time_ms");
    // -1 keeps the link's own duration. Any other value, 0 or negative included, is set.
    const int duration = GetIntAttribute(attributes, "duration_ms", -1);
    if (duration != -1)
        link->SetDuration(duration);
    const bool enabled = PublishEnableAttribute(link, attributes, nullptr);
    return refreshed && enabled;
}

bool CSkinModelFactory::OnParamToStringLinkElement(const Attributes& attributes)
{
    Core::CCharString from, to;
    if (!CheckLinkEnds(attributes, from, to))
        return false;
    auto* link = new CCaptureParamToStringLink;
    m_Model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(link), 1);
    QueueLinkEnds<CCaptureParamToStringLink, IConstCaptureParam, ICaptureString>(link, from, to);
    link->SetOnChangeOnly(IsAttributeEqual(attributes, "trigger_condition", "modify"));
    const bool enabled = PublishEnableAttribute(link, attributes, nullptr);
    // Its result is ignored; format problems only warn.
    ApplyValueFormatAttributes(link->GetValueToText(), attributes);
    return enabled;
}

bool CSkinModelFactory::OnCurveLinkElement(const Attributes& attributes)
{
    Core::CCharString from, to;
    if (!CheckLinkEnds(attributes, from, to))
        return false;
    auto* link = new CCaptureCurveLink;
    m_Model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(link), 1);
    QueueLinkEnds<CCaptureCurveLink, IConstCaptureCurve, ICaptureCurve>(link, from, to);
    link->SetOnChangeOnly(IsAttributeEqual(attributes, "trigger_condition", "modify"));
    return PublishEnableAttribute(link, attributes, nullptr);
}

bool CSkinModelFactory::OnStringLinkElement(const Attributes& attributes)
{
    Core::CCharString from, to;
    if (!CheckLinkEnds(attributes, from, to))
        return false;
    auto* link = new CCaptureStringLink;
    m_Model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(link), 1);
    QueueLinkEnds<CCaptureStringLink, IConstCaptureString, ICaptureString>(link, from, to);
    link->SetOnChangeOnly(IsAttributeEqual(attributes, "trigger_condition", "modify"));
    return PublishEnableAttribute(link, attributes, nullptr);
}

// --- Multi-links ------------------------------------------------------------------------------------

template <class TLink, class TSource, class TDestination>
bool CSkinModelFactory::SetUpMultiLink(const Attributes& attributes, TLink* link)
{
    // Set before the ends are checked, so even a link with missing ends gets it.
    link->SetOnChangeOnly(IsAttributeEqual(attributes, "trigger_condition", "modify"));
    Core::CCharString from, to;
    if (!CheckLinkEnds(attributes, from, to))
        return false;
    // Every piece between two ';' is an identifier, the empty one included: it fails in the link pass.
    Core::CCharStringTokenizer sources(from, ';');
    // For "a;;b" three commands are queued: a, the empty identifier, and b.
    for (sources.First(); !sources.IsEnd(); sources.Next())
        m_ConnectQueue.Append(new TConnectCommand<TLink, TSource>(m_LookupDictionary, link, &TLink::AddSource,
                                                                  sources.GetToken().GetString()));
    Core::CCharStringTokenizer destinations(to, ';');
    for (destinations.First(); !destinations.IsEnd(); destinations.Next())
        m_ConnectQueue.Append(new TConnectCommand<TLink, TDestination>(m_LookupDictionary, link, &TLink::AddDestination,
                                                                       destinations.GetToken().GetString()));
    // Missing ends return false before this, so the enable attribute is then not published.
    return PublishEnableAttribute(link, attributes, nullptr);
}

bool CSkinModelFactory::OnParamMultiLinkElement(const Attributes& attributes)
{
    auto* link = new CMultipleCaptureParamLink;
    m_Model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(link), 1);
    // The mux function, normalization and reverse attributes below are applied even when the ends
    // are missing.
    const bool connected =
        SetUpMultiLink<CMultipleCaptureParamLink, IConstCaptureParam, ICaptureParam>(attributes, link);
    link->SetMuxFunction(ParseParamMuxFunction(attributes));
    link->SetNormalized(IsAttributeEqual(attributes, "normalized", "true"));
    const bool reversed = ApplyCommonLinkAttributes(link, attributes, nullptr);
    // A trigger limit is enabled only when its attribute is present. With trigger_min "0.2", the
    // link gets minimum 0.2, enabled.
    if (attributes.GetValue("trigger_min") != nullptr) {
        link->SetTriggerMin(GetFloatAttribute(attributes, "trigger_min", 0.0f));
        link->SetTriggerMinEnabled(true);
    }
    if (attributes.GetValue("trigger_max") != nullptr) {
        link->SetTriggerMax(GetFloatAttribute(attributes, "trigger_max", 0.0f));
        link->SetTriggerMaxEnabled(true);
    }
    return connected && reversed;
}

bool CSkinModelFactory::OnCurveMultiLinkElement(const Attributes& attributes)
{
    auto* link = new CMultipleCaptureCurveLink;
    m_Model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(link), 1);
    const bool connected =
        SetUpMultiLink<CMultipleCaptureCurveLink, IConstCaptureCurve, ICaptureCurve>(attributes, link);
    // The operation is deleted when the handler returns, after SetOperation has used it.
    const std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation(ParseCurveMuxFunction(attributes));
    if (operation != nullptr)
        link->SetOperation(*operation);
    return connected;
}

bool CSkinModelFactory::OnStringMultiLinkElement(const Attributes& attributes)
{
    auto* link = new CMultipleCaptureStringLink;
    m_Model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(link), 1);
    const bool connected =
        SetUpMultiLink<CMultipleCaptureStringLink, IConstCaptureString, ICaptureString>(attributes, link);
    // The separator is null when the attribute is absent.
    link->SetSeparator(attributes.GetValue("separator"));
    return connected;
}

// --- Connections ----------------------------------------------------------------------------------

bool CSkinModelFactory::OnParamConnectionElement(const Attributes& attributes)
{
    Core::CCharString id1, id2;
    if (!CheckConnectionEnds(attributes, id1, id2))
        return false;
    auto* connection = new CCaptureParamConnection;
    m_Model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(connection), 1);
    // In the link pass id1 is resolved for SetParam1 and id2 for SetParam2, in that order.
    m_ConnectQueue.Append(new TConnectCommand<CCaptureParamConnection, ICaptureParam>(
        m_LookupDictionary, connection, &CCaptureParamConnection::SetParam1, id1));
    m_ConnectQueue.Append(new TConnectCommand<CCaptureParamConnection, ICaptureParam>(
        m_LookupDictionary, connection, &CCaptureParamConnection::SetParam2, id2));
    connection->SetResponseCurve(ReadResponseCurveAttribute(attributes, "response_curve"));
    connection->SetDiffMode(IsAttributeEqual(attributes, "mode", "diff"));
    // The constraint is on unless the text is exactly "false".
    connection->SetConstraint(!IsAttributeEqual(attributes, "constraint", "false"));
    const bool reversed = ApplyCommonLinkAttributes(connection, attributes, nullptr);
    const bool enabled = PublishEnableAttribute(connection, attributes, nullptr);
    connection->SetNormalized(IsAttributeEqual(attributes, "normalized", "true"));
    const char* id = NonEmptyText(attributes.GetValue("id"));
    // As for PARAM_LINK, diff mode is published only when reverse and enable succeeded.
    const bool mode = !(reversed && enabled) || PublishDiffModeIfAsked(id, *connection);
    return reversed && enabled && mode;
}

// --- Lists ----------------------------------------------------------------------------------------------

bool CSkinModelFactory::OnPersistentObjectsElement(const Attributes& attributes)
{
    // "param_ids" wins. "object_ids" is read only when "param_ids" is absent, so an empty
    // "param_ids" hides it.
    const char* ids = attributes.GetValue("param_ids");
    if (ids == nullptr)
        ids = attributes.GetValue("object_ids");
    // Empty lists are not appended. The identifiers gathered here are applied when MODEL closes.
    if (NonEmptyText(ids) != nullptr)
        AppendToList(m_PersistentIds, ids);
    return true;
}

bool CSkinModelFactory::OnExposedObjectsElement(const Attributes& attributes)
{
    // Only "object_ids" is read for exposure; an empty value adds nothing.
    if (const char* ids = NonEmptyText(attributes.GetValue("object_ids")))
        AppendToList(m_ExposedIds, ids);
    return true;
}

}  // namespace Zephal::SkinEngine
