#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/DynamicVector.h"
#include "Core/MessageLog.h"
#include "Core/NamedAttributes.h"
#include "Core/Serializable.h"
#include "SkinParser/DefineParser.h"
#include "SkinParser/ElementAttributes.h"
#include "SkinParser/ParserElementHandler.h"
#include "SkinParser/RecordedReadings.h"
#include "SkinParser/TemplateParser.h"
#include "SkinParser/XercesText.h"

#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Zephal::SkinEngine {

// Texts that make up an attribute name, concatenated in order (null entries count as empty).
using CNameParts =
    Core::TDynamicVector<const char*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<const char*>>;

// The parts in order ("image", "_hover"); the texts are not copied.
inline CNameParts MakeNameParts(std::initializer_list<const char*> texts)
{
    CNameParts parts;
    parts.Resize(static_cast<int>(texts.size()), false);
    int i = 0;
    for (const char* text : texts)
        parts[i++] = text;
    return parts;
}

// Writes a float in the C locale with 11 significant digits, trailing zeros dropped.
void FormatVariableNumber(float value, Core::CCharString& text);

// Reads skin documents: the XML reader's elements, after the skin language's own layer (root
// checks, defined names, variables, templates, repeats, includes, local variables), reach the element
// handlers the owner registered by name. Every problem is logged; the parse succeeds only when every
// handler and the reading succeeded, and reading always goes on to the end of the document.
// A parser is used by one thread at a time (the thread that owns its skin or model); parsers on
// several threads may parse at once. It never changes the process locale: numbers are read in the
// C locale, which is the calling thread's locale for the time of a parse.
class CSkinParser : public XERCES_CPP_NAMESPACE::DefaultHandler, public IParserElementHandler, public IExpansionBudget
{
public:
    using COpenHandler = Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>;
    using CCloseHandler = Core::TIReturnCommand<bool>;

    // The folders a later parse needs to resolve paths and name files as this one did.
    class CPublicState : public virtual Serialization::ISerializable
    {
    public:
        explicit CPublicState(CSkinParser& parser) : m_Parser(&parser) {}
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        CSkinParser* m_Parser;
    };

    // Limits that keep hostile documents from exhausting the thread's stack, memory or time. Passing
    // the element depth or the element budget ends the parse with an error.
    static constexpr int kMaxElementDepth = 512;            // element nesting within one file
    static constexpr int kMaxRepeatCount = 100000;          // copies of one REPEAT
    static constexpr long kMaxElementsPerParse = 250000;    // elements dispatched and copies replayed in one parse
    static constexpr long kStackBudget = 2L * 1024 * 1024;  // bytes of stack the dispatch may use
    // Bytes one parse gives the XML reader, a file included again counting again; each file is
    // read from disk once per parse.
    static constexpr size_t kMaxReadPerParse = 64u * 1024 * 1024;
    static constexpr int kMaxReadingsPerParse = 4096;  // files given to the XML reader, again counting again
    static constexpr size_t kMaxIncludeDepth = 64;     // files being read inside each other
    // Every text made by expanding variables, defined defaults, template parameters and repeat
    // indexes is at most kMaxExpandedText bytes (ElementAttributes.h), and one load expands at most
    // kMaxExpansionPerParse bytes in all. An XML entity declares at most kMaxEntityText characters:
    // as the XML library expands at most 10000 entities per file, a file's entities make at most ten
    // million characters. Passing a bound ends the parse with an error naming the element (or
    // entity) and the line.
    static constexpr size_t kMaxExpansionPerParse = 32u * 1024 * 1024;
    static constexpr size_t kMaxEntityText = 1024;
    // Formula work: every evaluation of a formula (a REPEAT's count or start, a VARIABLE's formula)
    // costs the formula's length in bytes plus one, and kFormulaCompileWeight times that when the
    // text is compiled, which happens once per text and load: a load whose formulas would cost
    // more than kMaxFormulaWorkPerParse ends with an error naming the element and the line. The
    // formula objects of a model count their compilations alike.
    static constexpr size_t kMaxFormulaWorkPerParse = IRepeatBudget::kMaxFormulaWork;
    static constexpr size_t kFormulaCompileWeight = IRepeatBudget::kFormulaCompileWeight;

    explicit CSkinParser(Core::IMessageLog* log);
    CSkinParser(const CSkinParser&) = delete;
    CSkinParser& operator=(const CSkinParser&) = delete;
    ~CSkinParser() override;

    // Removes every registered handler, then registers the parser's own elements again.
    void Reset();
    // Null or "" disables the root checks.
    // Brings the parser back to the state of a new one (nothing read, recorded or defined, no
    // variable, root folder or file, full budgets) while keeping its element handlers: a collection
    // replays each item's body through one parser without registering its language again.
    void ClearForNextReplay();
    void SetRootElementName(const char* name);
    // The parser takes the handler; it replaces (and deletes) one of the same name. A null name
    // deletes the handler and answers false.
    bool RegisterStartElementHandler(const char* name, COpenHandler* handler);
    bool RegisterEndElementHandler(const char* name, CCloseHandler* handler);
    // INCLUDE and INCLUDE_ONCE read only files that lie, links resolved, inside the root file's
    // folder or inside this folder (the plug-in's data folder; "" for none). Kept from parse to parse.
    void SetDataFolder(const char* folder) { m_DataFolder = folder != nullptr ? folder : ""; }
    // Variables set before Parse are visible during that parse; every variable is gone after it.
    void SetVariable(const char* name, const char* value);
    bool Parse(const char* path);
    // The budget REPEAT copies are charged to (null: none but the caps above); kept from parse to
    // parse and handed on to the parsers that build collection items from this one's recordings.
    void SetRepeatBudget(IRepeatBudget* budget) { m_RepeatBudget = budget; }
    // Whether an element without an open handler is reported as an unknown tag (so after Reset).
    // A pass that handles only some of a language's elements (a pre-pass gathering what the main
    // pass will need) turns it off: the main pass reports the tags that are really unknown.
    void SetReportUnknownTags(bool report) { m_ReportUnknownTags = report; }
    IRepeatBudget* GetRepeatBudget() const { return m_RepeatBudget; }

    // The element the XML reader reported last.
    const char* GetCurrentElementName() const { return m_CurrentElementName->c_str(); }
    // The normalised path of the file being read.
    const char* GetCurrentFile() const { return m_CurrentFile.GetString(); }
    // The line the XML reader reached in it, 0 outside a parse.
    int GetCurrentLine() const;
    const char* GetRootFolder() const { return m_RootFolder.GetString(); }
    Serialization::ISerializable& GetPublicState() { return m_PublicState; }
    // The files whose clean reading is kept: read again unchanged, their elements are replayed.
    size_t GetKeptReadingCount() const { return m_KeptReadings.GetCount(); }

    // From now on, until StopRecording, elements are recorded rather than handled (for collection
    // bodies); nothing happens while a recording runs. The parser owns the variables until
    // StopRecording hands them back; a recording dropped unstopped deletes them.
    void StartRecording(Containers::CNamedAttributes* variables);
    // The recorded content (the caller owns it) or null without a recording; the variables given to
    // StartRecording go back through variables (may be null).
    IParsedTemplate* StopRecording(Containers::CNamedAttributes** variables);

    // File lookup. Answers of FileExists are kept until ClearFileCache. Paths returned are new
    // arrays that the caller frees with delete[], or null. Every file a skin names is confined as
    // INCLUDE's are: a file that exists but lies, links, "." and ".." resolved, outside the root
    // file's folder and the data folder is refused (null), with an error naming the file being
    // read, the line, the element and the refused path (once per path and parse).
    bool FileExists(const char* path);
    void ClearFileCache();
    char* GetFilePathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);
    // The first existing file among the attributes named by parts[0..n] (n from the last down),
    // with the rest of the parts inserted before its extension.
    char* ResolveFileAttribute(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts);
    char* ResolveFirstFileAttribute(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts);
    char* ResolveStateImageAttribute(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts,
                                     const CNameParts& suffixes);

    // The path with every link, "." and ".." resolved; "" when it does not exist.
    static std::string RealPath(const char* path);
    // RealPath's answer for a path that resolves, kept like FileExists's until ClearFileCache: a
    // skin names the same few folders and files again and again, and each resolution asks the
    // system about every component of the path.
    const std::string& CachedRealPath(const char* path);

    // Reads an integer, or a formula truncated toward zero; logs and answers false otherwise.
    bool ReadIntegerAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int& value);
    // Counts an element handler's compilation of a formula of length bytes against the load's
    // formula work (and the window's, through the repeat budget); false when it passes the bound:
    // the parse has stopped with the error, and the formula is not to be compiled.
    bool ChargeFormulaCompilation(const char* elementName, size_t length);

    // Called by an open handler that refuses its element without failing the load: nothing inside
    // the element is dispatched (templates, repeats and includes in it are not expanded) and its
    // close handler does not run. Its content still counts against the parse's element limit.
    void LeaveOutElement() { m_LeaveOutAsked = true; }

    // The element dispatch, also fed by replays.
    bool StartElement(const char* name, const Containers::IConstNamedAttributes& attributes) override;
    bool EndElement(const char* name) override;
    bool ChargeExpansion(const char* elementName, size_t length) override;

    // The XML reader's callbacks.
    void startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName,
                      const XERCES_CPP_NAMESPACE::Attributes& attributes) override;
    void endElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName) override;
    void characters(const XMLCh*, const XMLSize_t) override {}
    void setDocumentLocator(const XERCES_CPP_NAMESPACE::Locator* locator) override { m_Locator = locator; }
    void resetDocument() override {}
    void warning(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
    void error(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
    void fatalError(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
    void resetErrors() override {}
    void internalEntityDecl(const XMLCh* name, const XMLCh* value) override;

private:
    template <class T>
    using TByName = std::unordered_map<std::string, std::unique_ptr<T>, CNameHash, std::equal_to<>>;

    // How the dispatch treated an element, so that its end is treated alike.
    enum class EOpenKind
    {
        Dispatched,  // handled (or skipped as unknown) under the name kept with it
        Refused,     // refused at its start: its end is ignored
        Definition,  // a child of a DEFINE or UNDEFINE block
        Recorded,    // given to the repeat or template recorder
        Instance,    // a template instance whose end continues the replay
        Content,     // recorded as collection content
        LeftOut,     // refused by its open handler, which ran: its content is left out, no close handler runs
        Inside,      // inside a left-out element: neither dispatched nor closed
    };
    struct COpenDetails;
    // Every element open in the dispatch: small, as one is pushed and popped per element.
    struct COpenElement
    {
        COpenDetails& GetDetails();

        EOpenKind m_Kind;
        // A dispatched element's name number in the name table; a name without one is in the details.
        std::uint32_t m_NameNumber = CRecordedReading::kUnnumbered;
        std::unique_ptr<COpenDetails> m_Details = nullptr;  // null until needed
    };
    struct COpenDetails
    {
        // A dispatched element's name when the name table does not number it.
        std::string m_Name;
        // For an instance paused at its content position: the replayed elements still open, put
        // back above it when its end continues the replay.
        std::vector<COpenElement> m_Paused;
    };
    // An element name on its way through the dispatch: its text and its number in the name table
    // (kUnnumbered for a name the table does not keep).
    struct CElementName
    {
        const char* text;
        std::uint32_t number;
    };
    // One default of a definition, its name found in the name table (null when not kept there);
    // the texts are the definition's.
    struct CDefinedDefault
    {
        const std::string* name;
        const std::string* value;
        const CXercesNameTable::CName* keptName;
    };
    // What the dispatch needs to know about one element name, resolved on its first use: the
    // handlers and the root check until a handler is registered or the root name is set, the
    // definition until the definitions change.
    struct CElementKind
    {
        std::uint64_t handlersGeneration = 0;  // 0: never resolved
        COpenHandler* open = nullptr;
        CCloseHandler* close = nullptr;
        bool isRoot = false;
        std::uint64_t definitionsVersion = 0;
        const Containers::CNamedAttributes* definition = nullptr;
        std::vector<CDefinedDefault> defaults;
        // The definition's base type, and its entry in the name table (null when the table does
        // not keep it).
        const char* baseTypeText = nullptr;
        const CXercesNameTable::CName* baseType = nullptr;
    };
    struct CLocalVariable
    {
        int m_Depth;
        std::string m_Name;
    };
    // One dispatched element's name and attributes, in storage reused from element to element.
    struct CElementRecord
    {
        std::string m_Name;  // the name's text when the name table does not keep it
        CElementAttributes m_Attributes;
    };
    class CRecordLease;
    // A name the XML reader gave, in UTF-8: the name table's text with its number, or the scratch
    // text it was converted into.
    struct CReadName
    {
        const std::string* text;
        std::uint32_t number;
    };

    void RegisterReservedElements();
    // INCLUDE refuses a file already being read, which would include itself without end;
    // INCLUDE_ONCE is bounded by its own set.
    bool ParseFile(const char* path, bool refuseRecursion = true);
    bool ReadFile(const char* path, const std::string& identity);
    // The XML reader's reading of the content, recorded for a later parse when the bounds allow.
    bool ReadContent(const std::string& content, const std::string& identity);
    // A kept reading of the same bytes, given to the dispatch as the XML reader gave it.
    bool ReplayReading(const CRecordedReading& reading);
    // The element start of the XML reader or of a replay: fill gives the record its attributes and
    // answers the element's name (a name table entry, or the record's own text).
    template <class TFill>
    void ReadElementStart(const TFill& fill);
    // The element end of the XML reader or of a replay: name() gives the element's name.
    template <class TName>
    void ReadElementEnd(const TName& name);
    void DropRecording();
    // The name, looked up first at place in the name table (see CXercesNameTable::Find).
    CReadName ReadName(const XMLCh* name, std::string& scratch, size_t place);
    // The places of the reader's names: an element start's by the text's address (the reader
    // keeps one text per element name), an end's by its depth, an attribute's by its element and
    // position.
    static size_t StartPlace(const XMLCh* name) { return (reinterpret_cast<uintptr_t>(name) >> 4) & 255; }
    static size_t EndPlace(int depth) { return 256 + static_cast<size_t>(std::clamp(depth, 0, 511)); }
    static size_t AttributePlace(std::uint32_t element, size_t index)
    {
        return element != CRecordedReading::kUnnumbered && index < 8 ? 768 + ((element & 255) << 3) + index
                                                                     : CXercesNameTable::kPlaces;
    }
    // The file's content, read once per parse; null when it cannot be read or the parse has read too much.
    const std::string* GetFileContent(const char* path, const std::string& identity);
    void BeginParse();
    void EndParse();
    void Fail(const char* message);
    // Logs the error and ends the parse: every reading stops at its next step, nothing more is
    // dispatched or replayed.
    void StopParse(const std::string& message);
    // The current file as XML messages name it: relative to the root folder when inside it.
    std::string GetReportedFile() const;
    void LogMessage(int type, const std::string& message);
    void LogXmlMessage(int type, const char* prefix, const XERCES_CPP_NAMESPACE::SAXParseException& exception);

    XERCES_CPP_NAMESPACE::SAX2XMLReader* ReaderAt(size_t slot);
    bool IsStackExhausted() const;
    // Counts one element or repeat copy against the load's budget; past it, ends the parse.
    bool ChargeElement(const char* name);
    // StartElement on a set the dispatch may change.
    bool StartOwnedElement(const CElementName& name, CElementAttributes& attributes);
    bool DispatchStart(const CElementName& name, CElementAttributes& attributes, int chainLength, COpenElement& open);
    bool DispatchEnd(COpenElement& open, const char* name);
    bool CheckRoot(const CElementName& name, const CElementKind* kind);
    // The kind of a numbered name (null for kUnnumbered), resolved again when out of date.
    const CElementKind* KindOf(std::uint32_t number)
    {
        if (number == CRecordedReading::kUnnumbered)
            return nullptr;
        if (number < m_Kinds.size()) [[likely]] {
            const CElementKind& kind = m_Kinds[number];
            if (kind.handlersGeneration == m_HandlersGeneration &&
                kind.definitionsVersion == m_Definitions.GetVersion()) [[likely]]
                return &kind;
        }
        return RefreshKind(number);
    }
    const CElementKind* RefreshKind(std::uint32_t number);
    void ResolveHandlers(std::uint32_t number, CElementKind& kind);
    void ResolveDefinition(std::uint32_t number, CElementKind& kind);
    // A registration or a new root name puts every resolved kind out of date.
    void ForgetKinds() { ++m_HandlersGeneration; }
    // Substitutes the variables in the element's attributes, within the expansion bounds.
    bool SubstituteVariables(const char* name, CElementAttributes& attributes);
    // The base type when name is defined (its defaults added), else null.
    CElementName ExpandDefinition(const CElementName& name, const CElementKind* kind, CElementAttributes& attributes);
    bool StartInstance(IParsedTemplate& parsedTemplate, const char* name,
                       const Containers::IConstNamedAttributes& attributes);
    bool RunOpenHandler(const CElementName& name, const CElementKind* kind,
                        const Containers::IConstNamedAttributes& attributes);
    bool RunCloseHandler(const COpenElement& open);
    void PopLocalVariables();
    bool HasOpenHandler(const char* name) const;
    void ClearRepeatState();

    // Directives.
    bool OnIncludeElement(const Containers::IConstNamedAttributes& attributes);
    bool OnIncludeOnceElement(const Containers::IConstNamedAttributes& attributes);
    bool OnDefineElement(const Containers::IConstNamedAttributes& attributes);
    bool OnDefineElementEnd();
    bool OnUndefineElement(const Containers::IConstNamedAttributes& attributes);
    bool OnUndefineElementEnd();
    bool OnTemplateElement(const Containers::IConstNamedAttributes& attributes);
    bool OnTemplateElementEnd();
    bool OnVariableElement(const Containers::IConstNamedAttributes& attributes);
    bool OnLocalVariableElement(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatElement(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatElementEnd();
    bool OnScriptElement(const Containers::IConstNamedAttributes& attributes);
    // The path of an INCLUDE's file; false, with an error logged, when it lies outside the folders
    // files may be included from.
    bool GetIncludePath(const Containers::IConstNamedAttributes& attributes, std::string& path);
    // A formula's value: compiled once per text and load, kept with its outcome, and charged at
    // every evaluation. Refused when the load's formula work passes its bound (the parse stopped).
    enum class EFormulaOutcome
    {
        Valid,
        Invalid,
        Refused,
    };
    EFormulaOutcome EvaluateFormula(const char* elementName, const std::string& formula, double& value);
    bool ReadIntegerAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                              const char* elementName, int& value);
    bool SetVariableFromElement(const char* elementName, const Containers::IConstNamedAttributes& attributes);
    // Adds cost to the formula work of the load and of the window; false past either bound.
    bool ChargeFormulaWork(const char* elementName, size_t cost);
    void ReplayRepeat(IParsedTemplate& body, const std::vector<std::string>& values, const std::string& indexName);

    // File lookup.
    // Whether the real path lies inside the root file's folder or the data folder.
    bool IsInsideSkinFolders(const std::string& realPath);
    // True for a path that does not exist (its reading fails on its own) or lies inside the skin's
    // folders; false, with the error logged, for one outside.
    bool IsConfined(const char* path);
    char* SearchFile(const Containers::IConstNamedAttributes& attributes, const char* const* parts, int count);

    // The XML library, initialised by the first parse and then held for the parser's life, so that
    // parses do not initialise it again and again, and a parser that never reads a file (a window
    // made but never opened) never pays for it.
    std::optional<CXercesUse> m_Xerces;
    // True once the library is ready for this parser; a failed initialisation is tried again.
    bool AcquireXerces();
    XERCES_CPP_NAMESPACE::SecurityManager m_Security;
    // One reader per level of nested readings, kept from parse to parse; the first m_ReadersInUse are
    // reading.
    std::vector<std::unique_ptr<XERCES_CPP_NAMESPACE::SAX2XMLReader>> m_Readers;
    size_t m_ReadersInUse = 0;
    // One record per nested dispatch (replays and includes nest); the first m_RecordsInUse are taken.
    std::vector<std::unique_ptr<CElementRecord>> m_Records;
    size_t m_RecordsInUse = 0;
    std::string m_AttributeName;
    CXercesNameTable m_Names;
    std::unordered_map<std::string, bool, CNameHash, std::equal_to<>> m_FileCache;
    std::unordered_map<std::string, std::string, CNameHash, std::equal_to<>> m_RealPaths;
    TByName<COpenHandler> m_OpenHandlers;
    TByName<CCloseHandler> m_CloseHandlers;
    // By name number, what the dispatch resolved for the name.
    std::vector<CElementKind> m_Kinds;
    std::uint64_t m_HandlersGeneration = 1;
    Core::IMessageLog* m_Log;
    bool m_Success = true;
    // The name of the element the XML reader reported last: a name table entry, or m_CurrentElementText.
    const std::string* m_CurrentElementName = &m_CurrentElementText;
    std::string m_CurrentElementText;
    bool m_RootSeen = false;
    CDefineParser m_Definitions;
    CTemplateParser m_TemplateRecorder;
    CTemplateParser m_RepeatRecorder;
    int m_RepeatCount = 0;
    int m_RepeatStart = 0;
    std::string m_RepeatIndexList;
    std::string m_RepeatIndexName;
    bool m_RepeatRecording = false;
    std::unique_ptr<CTemplateParser> m_ContentRecorder;
    std::unique_ptr<Containers::CNamedAttributes> m_RecordedVariables;
    int m_ContentNesting = 0;
    bool m_InDefineBlock = false;
    bool m_InUndefineBlock = false;
    bool m_TemplateRecording = false;
    const XERCES_CPP_NAMESPACE::Locator* m_Locator = nullptr;
    Containers::CNamedAttributes m_Variables;
    std::string m_RootElementName;
    Core::CCharString m_CurrentFile;
    Core::CCharString m_RootFolder;
    std::string m_DataFolder;
    std::set<std::string> m_IncludedFiles;
    std::set<std::string> m_RefusedFiles;
    // The content of every file read in this parse, by identity.
    std::unordered_map<std::string, std::string> m_FileContents;
    // Clean readings kept from parse to parse, and the record of the XML reader's innermost
    // reading being made (null when none is).
    CRecordedReadings m_KeptReadings;
    CRecordedReading* m_Recording = nullptr;
    size_t m_BytesRead = 0;
    int m_Readings = 0;
    std::vector<std::unique_ptr<IParsedTemplateInstance>> m_TemplateInstances;
    std::vector<CLocalVariable> m_LocalVariables;
    int m_Depth = 0;
    CPublicState m_PublicState{*this};

    // Safety state of one parse.
    std::vector<std::string> m_IncludeChain;
    std::vector<COpenElement> m_OpenElements;
    int m_FileElementDepth = 0;
    long m_ElementCount = 0;
    IRepeatBudget* m_RepeatBudget = nullptr;
    // Elements open from a left-out one (itself counted), and the open handler's request.
    int m_LeftOutDepth = 0;
    bool m_LeaveOutAsked = false;
    size_t m_ExpandedBytes = 0;
    // The value of every formula text compiled in this parse (NaN for one that is not a valid
    // number), and the formula work so far.
    std::unordered_map<std::string, double, CNameHash, std::equal_to<>> m_KeptFormulas;
    size_t m_FormulaWork = 0;
    uintptr_t m_StackBase = 0;
    bool m_LimitReported = false;
    bool m_ReportUnknownTags = true;
    bool m_Stopped = false;
    bool m_Parsing = false;
};

}  // namespace Zephal::SkinEngine
