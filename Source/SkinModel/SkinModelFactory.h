#pragma once

#include "Core/CharString.h"
#include "Core/Enable.h"
#include "Core/MessageLog.h"
#include "Core/NamedAttributes.h"
#include "Core/RefreshTime.h"
#include "DataModel/MultipleCaptureParamLink.h"
#include "DataModel/ObjectInfo.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ParamValueToText.h"
#include "DataModel/Reverse.h"
#include "Math/FunctionModel.h"
#include "Math/ParametrizedFunction.h"
#include "SkinModel/FormulaLinkOrder.h"
#include "SkinModel/SkinModel.h"
#include "SkinModel/SkinScriptEngine.h"
#include "SkinParser/CommandQueue.h"

#include <initializer_list>
#include <string>

namespace Zephal::Math {
template <class T>
class TNFunctionsAggregate;
}

namespace Zephal::SkinEngine {

class CSkinParser;
class ISkinCollectionItemFactory;
class CSkinCollection;
class CForEachSkinCollection;

// Builds a skin model from the MODEL language. It registers element handlers with a skin parser and
// reads a document in two passes: the pre-parse pass only records the identifiers the document
// refers to (as exposure requests), the parse pass creates the requested objects and queues the
// commands that connect them by identifier; the close of MODEL runs those commands (the link pass),
// makes the listed objects persistent and exposed and enables the model. Every handler answers
// whether it succeeded; a failing element never stops the parse.
// A factory, its parser and its model are used on the one thread that parses; nothing locks.
class CSkinModelFactory
{
public:
    using Attributes = Containers::IConstNamedAttributes;

    // None is owned. With a parent model, identifiers are looked up in (and requested from) the
    // parent's dictionary and requests; the model's objects join the parent's dictionary at the end.
    // A script engine, when given, turns "on_value_changed_script" attributes into commands.
    CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model, ISkinModel* parentModel,
                      ISkinScriptEngine* scriptEngine = nullptr);
    CSkinModelFactory(const CSkinModelFactory&) = delete;
    CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;
    virtual ~CSkinModelFactory();

    void SetParentModel(ISkinModel* parentModel);
    // Points the factory at another model, cleaned as a new factory would start (its element
    // handlers stay registered): a collection builds all its items with one factory.
    void SetModel(ISkinModel* model);
    // Sends the requests of the passes to exposure (not owned; it forwards them to the top model's
    // requests itself) instead of the top model's requests, until SetParentModel.
    void SetExposure(ISkinModelExposure& exposure) { m_Exposure = &exposure; }
    // The model whose dictionary the factory's objects finally join: the parent model when set.
    ISkinModel& GetTopModel() const { return m_ParentModel != nullptr ? *m_ParentModel : *m_Model; }

    // The passes over a document file.
    bool RunPreParsePass(const char* path);
    bool RunModelPass(const char* path, bool prePass);
    void RegisterPreParseHandlers();
    void RegisterParseHandlers();
    void ApplyVariables();
    void Clean();

    // MODEL: the open handler, and the close handler that runs the link pass.
    bool OnModelElement(const Attributes& attributes);
    bool OnModelElementEnd();

    // COLLECTION and FOREACH: create the collection and start recording its body (the skin's own
    // handlers of these elements open them the same way).
    bool OnCollectionElement(const Attributes& attributes);
    bool OnForEachElement(const Attributes& attributes);
    // Give the body of the collection element being read to its collection (else delete it).
    bool SetForEachItemFactory(ISkinCollectionItemFactory* factory);
    bool SetCollectionItemFactory(ISkinCollectionItemFactory* factory);

    // Operations shared with the skin's own element handlers.
    void RecordReferencedId(const Attributes& attributes, const char* attributeName);
    void RequestIdList(const char* text);
    void ReadPersistenceAttributes(const char* id, const Attributes& attributes);
    void AddPersistentId(const char* id);
    bool ReadObjectInfoAttributes(DataModel::IObjectInfo& info, const Attributes& attributes, const char* prefix);
    bool ReadParamInfoAttributes(DataModel::Objects::IParamInfo& info, const Attributes& attributes,
                                 const char* prefix);
    bool PublishEnableAttribute(Core::IEnable* object, const Attributes& attributes, const char* prefix);
    bool ReadRefreshTime(Core::IRefreshTime* object, const Attributes& attributes, const char* attributeName);
    bool ApplyCommonLinkAttributes(DataModel::IReverse* object, const Attributes& attributes, const char* prefix);
    bool ApplyValueFormatAttributes(DataModel::Objects::CParamValueToText& formatter, const Attributes& attributes);
    bool CheckLinkEnds(const Attributes& attributes, Core::CCharString& from, Core::CCharString& to);
    bool CheckConnectionEnds(const Attributes& attributes, Core::CCharString& id1, Core::CCharString& id2);
    static DataModel::Objects::MuxFunction ParseParamMuxFunction(const Attributes& attributes);
    // A new operation the caller owns, or null for a missing or unknown "mux_function".
    static Math::TNFunctionsAggregate<Math::IFunction>* ParseCurveMuxFunction(const Attributes& attributes);

    ISkinModel* GetModel() const { return m_Model; }
    ISkinDynamicObjectsDictionary* GetLookupDictionary() const { return m_LookupDictionary; }
    ISkinModelExposure& GetExposureRequests() const { return *m_Exposure; }
    CConnectCommandQueue& GetConnectQueue() { return m_ConnectQueue; }

private:
    template <class... Names>
    void RegisterOpen(bool (CSkinModelFactory::*handler)(const Attributes&), Names... names);
    void RegisterClose(const char* name, bool (CSkinModelFactory::*handler)());

    using TPartsOf = int (ISkinModelExposure::*)(const char*);

    void Log(int type, const char* text);
    // Logs "Cannot create <kind>, <reason>"; nothing for a null kind.
    void LogCannotCreate(const char* kind, const char* reason);
    // The parts the skin asks for of the object named by the element's "id" (id receives it): 0 when
    // it is not asked for, -1 when the id is missing or empty (logged as for LogCannotCreate).
    int ReadRequestedParts(const Attributes& attributes, const char* kind, TPartsOf partsOf, const char*& id);
    // Reads the "x_" and "y_" descriptions of a curve; false when one of them failed.
    template <class TCurve>
    bool ReadCurveAxes(TCurve& curve, const Attributes& attributes);
    // Pre-parse: records the identifiers the source attributes name, and requests the object itself
    // when it is persistent or exposed.
    bool RequestObjectAndSources(const Attributes& attributes, std::initializer_list<const char*> sourceAttributes);
    template <class F>
    bool RequestFormulaElement(const Attributes& attributes, const char* element, const char* kind,
                               Math::TIParametrizedFunction<F>* formula, const Core::CCharString& failure);
    // Reports a formula of the element that does not compile: the file, the line, the element, its
    // id, the kind of object that is not created, the cause and the formula.
    void LogInvalidFormula(const Attributes& attributes, const char* element, const char* kind, const char* cause);
    // "<file>:<line>: <element> '<id>'": the element being read, for a report about it.
    std::string ElementLocation(const char* element, const char* id) const;
    // Logs the function parameters the formula objects left unbound while linking; false when any.
    bool ReportUnboundFunctions();
    template <class TCreateFormula, class TBuild>
    bool AddFormulaObject(const Attributes& attributes, const char* element, const char* kind, TPartsOf partsOf,
                          const TCreateFormula& createFormula, const TBuild& build);
    // Counts compiling the element's "formula" against the load's formula work; false when that
    // stopped the parse (reported), so the formula is not compiled.
    bool ChargeFormula(const Attributes& attributes, const char* element);
    void LogWithFile(int type, const char* middle, const char* text, const char* end);
    bool IsPersistentOrExposed(const Attributes& attributes) const;
    void RequestIfPersistentOrExposed(const Attributes& attributes);
    template <class F>
    bool RequestFormulaIdentifiers(const Math::TIParametrizedFunction<F>* formula);
    template <class TLink, class TSource, class TDestination>
    void QueueLinkEnds(TLink* link, const char* from, const char* to);
    template <class TLink, class TSource, class TDestination>
    bool SetUpMultiLink(const Attributes& attributes, TLink* link);
    template <class THistory, class TSource>
    bool SetUpHistory(THistory* history, const char* id, int parts, const Attributes& attributes,
                      const char* sourceAttribute);
    template <class TObject>
    bool PublishDiffModeIfAsked(const char* id, TObject& object);
    bool ApplyPersistentList(const char* id);
    bool ApplyExposedList(const char* id);
    static void AppendToList(Core::CCharString& list, const char* text);

    // Pre-parse handlers.
    bool OnPreLinkElement(const Attributes& attributes);
    bool OnPreMultiLinkElement(const Attributes& attributes);
    bool OnPreParamConnectionElement(const Attributes& attributes);
    bool OnPreObjectElement(const Attributes& attributes);
    bool OnPreFunctionInvokeActionElement(const Attributes& attributes);
    bool OnPreParamOverTimeElement(const Attributes& attributes);
    bool OnPreCurveValueParamElement(const Attributes& attributes);
    bool OnPreSurfaceFromCurveOverTimeElement(const Attributes& attributes);
    bool OnPreSurfaceValueParamElement(const Attributes& attributes);
    bool OnPreFormulaParamElement(const Attributes& attributes);
    bool OnPreFormulaCurveElement(const Attributes& attributes);
    bool OnPreFormulaSurfaceElement(const Attributes& attributes);
    bool OnPreObjectListElement(const Attributes& attributes);

    // Parse handlers: objects.
    bool OnParamElement(const Attributes& attributes);
    // Runs the script engine's command for the parameter's "on_value_changed_script" at every change.
    void ConnectValueChangedScript(const char* id, Core::IEventProvider& changed, const Attributes& attributes);
    bool OnFormulaParamElement(const Attributes& attributes);
    bool OnParamAnimatorElement(const Attributes& attributes);
    bool OnCurveElement(const Attributes& attributes);
    bool OnFormulaCurveElement(const Attributes& attributes);
    bool OnCurveFromParamOverTimeElement(const Attributes& attributes);
    bool OnCurveValueParamElement(const Attributes& attributes);
    bool OnFormulaSurfaceElement(const Attributes& attributes);
    bool OnSurfaceFromCurveOverTimeElement(const Attributes& attributes);
    bool OnSurfaceValueParamElement(const Attributes& attributes);
    bool OnStringElement(const Attributes& attributes);
    bool OnFunctionInvokeActionElement(const Attributes& attributes);

    // Parse handlers: links and lists.
    bool OnParamLinkElement(const Attributes& attributes);
    bool OnParamToStringLinkElement(const Attributes& attributes);
    bool OnCurveLinkElement(const Attributes& attributes);
    bool OnStringLinkElement(const Attributes& attributes);
    bool OnParamAnimatedLinkElement(const Attributes& attributes);
    bool OnParamMultiLinkElement(const Attributes& attributes);
    bool OnCurveMultiLinkElement(const Attributes& attributes);
    bool OnStringMultiLinkElement(const Attributes& attributes);
    bool OnParamConnectionElement(const Attributes& attributes);
    bool OnPersistentObjectsElement(const Attributes& attributes);
    bool OnExposedObjectsElement(const Attributes& attributes);

    // Collections: the body is recorded, replayed once with "[*]" items in the pre-parse pass, and
    // handed to the collection, which replays it per item.
    bool OnPreCollectionElement(const Attributes& attributes);
    bool OnPreCollectionElementEnd();
    bool OnPreForEachElement(const Attributes& attributes);
    bool OnPreForEachElementEnd();
    bool OnCollectionElementEnd();
    bool OnForEachElementEnd();
    bool ReplayWithPatterns();
    ISkinCollectionItemFactory* TakeRecordedBody();

    CConnectCommandQueue m_PreLinkQueue;
    CConnectCommandQueue m_CollectionCountQueue;
    CConnectCommandQueue m_ConnectQueue;
    // The formula objects' connect commands, run at the start of the connect queue's turn.
    CFormulaLinkOrder m_FormulaLinks;
    Core::CCharString m_PersistentIds;
    Core::CCharString m_ExposedIds;
    Core::IMessageLog* m_Log;
    CSkinParser* m_Parser;
    ISkinModel* m_Model;
    ISkinModel* m_ParentModel = nullptr;
    ISkinScriptEngine* m_ScriptEngine;
    ISkinDynamicObjectsDictionary* m_LookupDictionary = nullptr;
    ISkinModelExposure* m_Exposure = nullptr;
    bool m_PrePassDone = false;
    CForEachSkinCollection* m_CurrentForEach = nullptr;
    CSkinCollection* m_CurrentCollection = nullptr;
    Containers::CNamedAttributes m_Variables;
};

}  // namespace Zephal::SkinEngine
