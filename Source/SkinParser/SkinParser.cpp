/*
 * Reads skin XML through Xerces SAX callbacks and sends each element to the right consumer. Parse
 * brackets a parse with BeginParse and EndParse. ParseFile guards includes against recursion and
 * depth, and ReadContent scans a file step by step with one reader per nesting level, recording
 * its elements so that a later reading of the same bytes is replayed instead. Both real and
 * replayed readings go through ReadElementStart/End into StartOwnedElement and
 * DispatchStart/DispatchEnd. These route an element to the REPEAT or TEMPLATE recorder, the define
 * block, a template instance, a content recording or a registered handler, pushing onto
 * m_OpenElements what each start did so that its end undoes it. Shared counters bound elements,
 * expanded text, bytes read, readings and stack use, and StopParse ends the parse when one is
 * passed.
 */
#include "SkinParser/SkinParser.h"

#include "Core/AttributeReaders.h"
#include "Core/ClassicLocale.h"
#include "Core/DataStream.h"
#include "Core/FilePath.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <utility>

namespace Zephal::SkinEngine {

namespace Xerces = XERCES_CPP_NAMESPACE;
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using Core::IMessageLog;

namespace {

// The calling thread reads and writes numbers in the C locale while it parses; the process
// locale, which other threads use, is never touched.
class CThreadLocaleScope
{
public:
    // uselocale changes only the calling thread and returns its previous locale, which the
    // destructor puts back when the scope ends.
    CThreadLocaleScope() : m_Previous(uselocale(CoreUtilities::ClassicLocale())) {}
    CThreadLocaleScope(const CThreadLocaleScope&) = delete;
    CThreadLocaleScope& operator=(const CThreadLocaleScope&) = delete;
    ~CThreadLocaleScope() { uselocale(m_Previous); }

private:
    locale_t m_Previous;
};

// The address of the calling function's frame on the real stack (also under sanitizers that move
// locals elsewhere).
__attribute__((noinline)) uintptr_t StackPosition()
{
    // Kept out of line so that the address is a frame of its own below the caller's.
    // IsStackExhausted compares it with m_StackBase.
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

// Upper bound for one file in ReadWholeFile: 64 MiB. The entity limit below is handed to the
// Xerces security manager of each reader.
constexpr size_t kMaxFileSize = 64u * 1024 * 1024;
constexpr XMLSize_t kEntityExpansionLimit = 10000;

}  // namespace

// With a null buffer, realpath allocates the result with malloc, hence std::free. A path that does
// not resolve gives an empty string.
std::string CSkinParser::RealPath(const char* path)
{
    char* real = realpath(path, nullptr);
    if (real == nullptr)
        return "";
    std::string result(real);
    std::free(real);
    return result;
}

namespace {

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Directories, devices and files over kMaxFileSize are refused. The error_code overloads report
// failures instead of throwing. True only when every byte of the measured size was read, so a file
// that shrinks after its size was taken fails.
bool ReadWholeFile(const char* path, std::string& content)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize)
        return false;
    std::ifstream stream(path, std::ios::binary);
    content.assign(static_cast<size_t>(size), '\0');
    return stream.read(content.data(), static_cast<std::streamsize>(size)).gcount() ==
           static_cast<std::streamsize>(size);
}

}  // namespace

// The classic locale keeps '.' as the decimal point, and 11 significant digits show the float
// widened to double. Example: 0.1f is written as 0.10000000149.
void FormatVariableNumber(float value, Core::CCharString& text)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(11);
    stream << static_cast<double>(value);
    text = stream.str().c_str();
}

// Both strings are written even when the first write fails; true only if both succeed.
bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool rootWritten = stream.WriteString("rootFilePath", m_Parser->m_RootFolder.GetString());
    const bool fileWritten = stream.WriteString("currentFile", m_Parser->m_CurrentFile.GetString());
    return rootWritten && fileWritten;
}

// The parser takes ownership of each string read. A failed read attaches null to its field.
bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* root = nullptr;
    char* file = nullptr;
    const bool rootRead = stream.ReadString("rootFilePath", root);
    const bool fileRead = stream.ReadString("currentFile", file);
    m_Parser->m_RootFolder.Attach(rootRead ? root : nullptr);
    m_Parser->m_CurrentFile.Attach(fileRead ? file : nullptr);
    return rootRead && fileRead;
}

// Takes a record for one element's dispatch and gives it back at the end of the scope.
class CSkinParser::CRecordLease
{
public:
    // Records form a stack in m_Records that grows only when all of them are in use. unique_ptr
    // keeps each record's address stable when the vector grows, so a handler that starts a nested
    // element leases the next record without moving the outer one. Leases end in reverse order, as
    // scopes do.
    explicit CRecordLease(CSkinParser& parser) : m_Parser(parser)
    {
        if (parser.m_RecordsInUse == parser.m_Records.size())
            parser.m_Records.push_back(std::make_unique<CElementRecord>());
        m_Record = parser.m_Records[parser.m_RecordsInUse++].get();
    }
    CRecordLease(const CRecordLease&) = delete;
    CRecordLease& operator=(const CRecordLease&) = delete;
    ~CRecordLease() { --m_Parser.m_RecordsInUse; }

    CElementRecord& Get() const { return *m_Record; }

private:
    CSkinParser& m_Parser;
    CElementRecord* m_Record;
};

// The TEMPLATE and REPEAT recorders log to the parser's log. The reserved elements are registered
// before any handler of the caller.
CSkinParser::CSkinParser(IMessageLog* log)
    : m_Log(log), m_Definitions(log), m_TemplateRecorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", log),
      m_RepeatRecorder("REPEAT", "", log)
{
    RegisterReservedElements();
}

CSkinParser::~CSkinParser()
{
    // Paused replays refer to templates: they go first.
    m_TemplateInstances.clear();
    m_ContentRecorder.reset();
}

// Drops every registered handler, then registers the reserved ones again. ForgetKinds discards
// cached kinds that point to the destroyed handlers.
void CSkinParser::Reset()
{
    ForgetKinds();
    m_OpenHandlers.clear();
    m_CloseHandlers.clear();
    m_ReportUnknownTags = true;
    RegisterReservedElements();
}

// Unlike Reset, keeps the registered handlers. Clears everything a replay leaves: per-parse state,
// file caches, kept readings and the limit counters.
void CSkinParser::ClearForNextReplay()
{
    EndParse();
    ClearFileCache();
    m_Success = true;
    m_CurrentElementText.clear();
    m_CurrentElementName = &m_CurrentElementText;
    m_Locator = nullptr;
    m_RootElementName.clear();
    ForgetKinds();
    m_CurrentFile = "";
    m_DataFolder.clear();
    m_RefusedFiles.clear();
    m_KeptReadings.Clear();
    m_Recording = nullptr;
    m_BytesRead = 0;
    m_Readings = 0;
    m_FileElementDepth = 0;
    m_ElementCount = 0;
    m_ExpandedBytes = 0;
    m_FormulaWork = 0;
    m_LimitReported = false;
    m_Stopped = false;
}

// Kinds cache whether their name is the root, so they are forgotten.
void CSkinParser::SetRootElementName(const char* name)
{
    m_RootElementName = name != nullptr ? name : "";
    ForgetKinds();
}

// Takes ownership even on failure: with a null name the handler is deleted. A handler already
// under the same name is replaced and destroyed.
bool CSkinParser::RegisterStartElementHandler(const char* name, COpenHandler* handler)
{
    std::unique_ptr<COpenHandler> owned(handler);
    if (name == nullptr)
        return false;
    ForgetKinds();
    m_OpenHandlers[name] = std::move(owned);
    return true;
}

bool CSkinParser::RegisterEndElementHandler(const char* name, CCloseHandler* handler)
{
    std::unique_ptr<CCloseHandler> owned(handler);
    if (name == nullptr)
        return false;
    ForgetKinds();
    m_CloseHandlers[name] = std::move(owned);
    return true;
}

void CSkinParser::SetVariable(const char* name, const char* value)
{
    m_Variables.SetValue(name, value);
}

// With no log, messages are dropped.
void CSkinParser::LogMessage(int type, const std::string& message)
{
    if (m_Log != nullptr)
        m_Log->Log(type, message.c_str(), 0);
}

void CSkinParser::Fail(const char* message)
{
    LogMessage(IMessageLog::kError, message);
    m_Success = false;
}

// Only the first stop logs its message. Every later limit hit only keeps the flags set, and
// readers and replays check m_Stopped between elements.
void CSkinParser::StopParse(const std::string& message)
{
    if (!m_Stopped)
        LogMessage(IMessageLog::kError, message);
    m_Stopped = true;
    m_Success = false;
}

int CSkinParser::GetCurrentLine() const
{
    return m_Locator != nullptr ? static_cast<int>(m_Locator->getLineNumber()) : 0;
}

bool CSkinParser::Parse(const char* path)
{
    // A parse started from one of this parser's own handlers would reset the state the running
    // parse still reads: refused, the running parse goes on (an INCLUDE reads a file inside it).
    if (m_Parsing) {
        LogMessage(IMessageLog::kError,
                   std::string(path != nullptr ? path : "") + ": the parser is already reading, nested parse refused");
        return false;
    }
    // Restores the thread's locale on every return path.
    const CThreadLocaleScope classicNumbers;
    BeginParse();
    const bool ready = AcquireXerces();
    if (!ready)
        Fail("Unknown internal error");
    bool result = false;
    if (ready) {
        Core::CFilePath normalized(path);
        normalized.Normalize();
        // The root folder set here is used to resolve path attributes and is removed from reported
        // file names.
        m_RootFolder.Attach(normalized.GetFolder());
        result = ParseFile(path);
    }
    EndParse();
    return result;
}

// A missing or failed Xerces session is made again; false when even the new one is not ready.
bool CSkinParser::AcquireXerces()
{
    if (!m_Xerces.has_value() || !m_Xerces->IsReady())
        m_Xerces.emplace();
    return m_Xerces->IsReady();
}

// The stack base is taken here, one frame below Parse, and IsStackExhausted measures nesting from
// it.
void CSkinParser::BeginParse()
{
    ClearRepeatState();
    m_IncludedFiles.clear();
    m_RefusedFiles.clear();
    m_RootSeen = false;
    m_InDefineBlock = m_InUndefineBlock = m_TemplateRecording = false;
    m_Depth = 0;
    m_Success = true;
    m_Parsing = true;
    m_IncludeChain.clear();
    m_OpenElements.clear();
    m_LeftOutDepth = 0;
    m_LeaveOutAsked = false;
    m_FileElementDepth = 0;
    m_ElementCount = 0;
    m_ExpandedBytes = 0;
    m_FormulaWork = 0;
    m_KeptFormulas.clear();
    m_FileContents.clear();
    m_BytesRead = 0;
    m_Readings = 0;
    m_LimitReported = false;
    m_Stopped = false;
    m_StackBase = StackPosition();
}

void CSkinParser::EndParse()
{
    // A parse stopped by a fatal error may leave replays, a content recording and local variables
    // behind: they are dropped (never continued) before the templates they refer to.
    m_TemplateInstances.clear();
    m_ContentRecorder.reset();
    m_RecordedVariables.reset();
    m_ContentNesting = 0;
    m_LocalVariables.clear();
    m_Definitions.Clear();
    m_TemplateRecorder.Clear();
    ClearRepeatState();
    m_Variables.Clear();
    m_IncludedFiles.clear();
    m_RootSeen = false;
    m_InDefineBlock = m_InUndefineBlock = m_TemplateRecording = false;
    m_RootFolder = "";
    m_Depth = 0;
    m_Parsing = false;
    m_OpenElements.clear();
    m_LeftOutDepth = 0;
    m_LeaveOutAsked = false;
    m_IncludeChain.clear();
    m_FileContents.clear();
    m_KeptFormulas.clear();
    m_StackBase = 0;
}

void CSkinParser::ClearRepeatState()
{
    m_RepeatRecorder.Clear();
    m_RepeatCount = m_RepeatStart = 0;
    m_RepeatIndexList.clear();
    m_RepeatIndexName.clear();
    m_RepeatRecording = false;
}

// Saves the current file, locator and element depth, and restores them on every exit, so an
// included file's names, lines and depth never leak into the file that includes it. The checks run
// in order: a stopped parse, a missing file, recursion (only when refuseRecursion is set), then
// include depth.
bool CSkinParser::ParseFile(const char* path, bool refuseRecursion)
{
    const char* text = path != nullptr ? path : "";
    const Core::CCharString savedFile = m_CurrentFile;
    const Xerces::Locator* savedLocator = m_Locator;
    const int savedElementDepth = m_FileElementDepth;
    Core::CFilePath normalized(text);
    normalized.Normalize();
    m_CurrentFile = normalized.GetString();

    bool result = false;
    // The file's identity for the include chain: its real path when it can be had.
    const std::string& real = CachedRealPath(text);
    const std::string identity = real.empty() ? std::string(normalized.GetString()) : real;
    if (m_Stopped) {
        // The parse has ended: nothing more is read.
    } else if (!FileExists(text)) {
        LogMessage(IMessageLog::kError, std::string(text) + ": file does not exist");
    } else if (refuseRecursion &&
               std::find(m_IncludeChain.begin(), m_IncludeChain.end(), identity) != m_IncludeChain.end()) {
        LogMessage(IMessageLog::kError, std::string(text) + ": file already being read, recursive inclusion refused");
    } else if (m_IncludeChain.size() >= kMaxIncludeDepth) {
        LogMessage(IMessageLog::kError, std::string(text) + ": files included more than " +
                                            std::to_string(kMaxIncludeDepth) + " levels deep, inclusion refused");
    } else {
        // The identity stays on the chain for the whole reading, so any include nested inside it
        // sees it.
        m_IncludeChain.push_back(identity);
        m_FileElementDepth = 0;
        const size_t openElements = m_OpenElements.size();
        const int depth = m_Depth;
        result = ReadFile(text, identity);
        // A file whose reading stopped early leaves elements open: they are forgotten, so that the
        // including document's ends meet their own starts.
        if (m_OpenElements.size() > openElements) {
            m_OpenElements.resize(openElements);
            m_Depth = depth;
            PopLocalVariables();
        }
        m_IncludeChain.pop_back();
    }
    m_CurrentFile = savedFile;
    m_Locator = savedLocator;
    m_FileElementDepth = savedElementDepth;
    return result;
}

// Contents are cached by identity: a second reading of a file touches no disk, yet it is still
// charged. Example: a 1 MB file included three times charges 3 MB and three readings. The readings
// count is checked before the bytes.
const std::string* CSkinParser::GetFileContent(const char* path, const std::string& identity)
{
    auto found = m_FileContents.find(identity);
    if (found == m_FileContents.end()) {
        std::string content;
        if (!ReadWholeFile(path, content)) {
            LogMessage(IMessageLog::kError, std::string(path) + ": file cannot be read");
            return nullptr;
        }
        found = m_FileContents.emplace(identity, std::move(content)).first;
    }
    // Each reading costs the XML reader's set-up besides the bytes: both are bounded.
    m_BytesRead += found->second.size();
    if (++m_Readings > kMaxReadingsPerParse) {
        StopParse(std::string(path) + ": more than " + std::to_string(kMaxReadingsPerParse) +
                  " files read in one load, the parse stops");
        return nullptr;
    }
    if (m_BytesRead <= kMaxReadPerParse)
        return &found->second;
    StopParse(std::string(path) + ": more than " + std::to_string(kMaxReadPerParse) +
              " bytes read in one load, the parse stops");
    return nullptr;
}

// A kept reading is replayed only when it was recorded from these same bytes. Find is given the
// content as well as the identity.
bool CSkinParser::ReadFile(const char* path, const std::string& identity)
{
    // Cached contents stay in place while other files are added: the reader need not copy them.
    const std::string* cached = GetFileContent(path, identity);
    if (cached == nullptr)
        return false;
    if (const CRecordedReading* kept = m_KeptReadings.Find(identity, *cached))
        return ReplayReading(*kept);
    return ReadContent(*cached, identity);
}

// Recording is skipped when the kept readings have no room for this size. m_Recording is swapped
// so that each nested reading records only its own file and the outer one resumes afterwards.
bool CSkinParser::ReadContent(const std::string& content, const std::string& identity)
{
    // Readings nest (includes, or a handler parsing again): each takes the next reader, and each
    // records its own file's elements.
    const size_t slot = m_ReadersInUse++;
    std::unique_ptr<CRecordedReading> record;
    if (m_KeptReadings.HasRoomFor(content.size()))
        record = std::make_unique<CRecordedReading>(content);
    CRecordedReading* const outerRecording = std::exchange(m_Recording, record.get());
    try {
        Xerces::MemBufInputSource source(reinterpret_cast<const XMLByte*>(content.data()), content.size(), "skin");
        // The content outlives the parse: the reader need not copy it.
        source.setCopyBufToStream(false);
        // Read step by step, so that a parse ended by a limit stops reading at once rather than
        // letting the library work through the rest of a hostile file.
        Xerces::SAX2XMLReader* reader = ReaderAt(slot);
        Xerces::XMLPScanToken token;
        bool more = reader->parseFirst(source, token);
        while (more && !m_Stopped)
            more = reader->parseNext(token);
        // A scan left unfinished by a stop is reset, so the reader can serve a later reading.
        if (more)
            reader->parseReset(token);
        --m_ReadersInUse;
        // A reading is kept only when the reader went through the whole file: the record (null once
        // a warning, an error, an entity declaration or its bound dropped it) is then all of it.
        if (m_Recording != nullptr && !more && !m_Stopped) {
            record->EndRecording();
            m_KeptReadings.Keep(identity, std::move(record));
        } else
            m_KeptReadings.Forget(identity);  // an earlier reading of other bytes is of no more use
        m_Recording = outerRecording;
        return m_Success;
    } catch (const Xerces::OutOfMemoryException&) {
        LogMessage(IMessageLog::kError, "Out of memory");
    } catch (const std::bad_alloc&) {
        LogMessage(IMessageLog::kError, "Out of memory");
    } catch (...) {
        LogMessage(IMessageLog::kError, "Internal error");
    }
    m_Recording = outerRecording;
    // A reader left by an exception is not trusted again.
    --m_ReadersInUse;
    // The slot's reader is destroyed; ReaderAt makes a fresh one the next time this slot is used.
    if (slot < m_Readers.size())
        m_Readers[slot].reset();
    return false;
}

// Readers are made lazily, one per slot, and the slot equals the nesting of readings. An include
// gets its own reader while the outer one waits mid-scan. The parser receives the content, error
// and declaration callbacks.
Xerces::SAX2XMLReader* CSkinParser::ReaderAt(size_t slot)
{
    if (m_Readers.size() <= slot)
        m_Readers.resize(slot + 1);
    std::unique_ptr<Xerces::SAX2XMLReader>& reader = m_Readers[slot];
    if (reader == nullptr) {
        // Skins are untrusted: no external DTD or entity is ever loaded, and entity expansion is bounded.
        m_Security.setEntityExpansionLimit(kEntityExpansionLimit);
        reader.reset(Xerces::XMLReaderFactory::createXMLReader());
        reader->setFeature(Xerces::XMLUni::fgXercesLoadExternalDTD, false);
        reader->setFeature(Xerces::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setProperty(Xerces::XMLUni::fgXercesSecurityManager, &m_Security);
        reader->setContentHandler(this);
        reader->setErrorHandler(this);
        reader->setDeclarationHandler(this);
    }
    return reader.get();
}

// Strips the root folder from the front of the current file. Example: root "/skins/a/" and file
// "/skins/A/main.xml" give "main.xml". A file no longer than the root is reported whole.
std::string CSkinParser::GetReportedFile() const
{
    // The root folder is compared without regard to letter case.
    const std::string_view file = m_CurrentFile.GetString();
    const std::string_view root = m_RootFolder.GetString();
    const auto sameLetter = [](char a, char b) { return AsciiLower(a) == AsciiLower(b); };
    if (!root.empty() && file.size() > root.size() && std::equal(root.begin(), root.end(), file.begin(), sameLetter))
        return std::string(file.substr(root.size()));
    return std::string(file);
}

// Replaces the first "%d" in the prefix with the exception's line number. Every prefix passed here
// contains one.
void CSkinParser::LogXmlMessage(int type, const char* prefix, const Xerces::SAXParseException& exception)
{
    std::string message = prefix;
    const size_t marker = message.find("%d");
    message.replace(marker, 2, std::to_string(exception.getLineNumber()));
    message += CXercesText(exception.getMessage()).Get();
    message += " (" + GetReportedFile() + ")";
    LogMessage(type, message);
}

// Warnings drop the recording but leave m_Success as it is; error and fatalError also mark the
// parse failed.
void CSkinParser::warning(const Xerces::SAXParseException& exception)
{
    DropRecording();
    LogXmlMessage(IMessageLog::kWarning, "%d: ", exception);
}

void CSkinParser::error(const Xerces::SAXParseException& exception)
{
    DropRecording();
    LogXmlMessage(IMessageLog::kError, "line %d: ", exception);
    m_Success = false;
}

void CSkinParser::fatalError(const Xerces::SAXParseException& exception)
{
    DropRecording();
    LogXmlMessage(IMessageLog::kError, "Fatal error line %d: ", exception);
    m_Success = false;
}

// Every declaration drops the recording. Only a value over kMaxEntityText characters stops the
// parse.
void CSkinParser::internalEntityDecl(const XMLCh* name, const XMLCh* value)
{
    DropRecording();
    if (value == nullptr || Xerces::XMLString::stringLen(value) <= kMaxEntityText)
        return;
    StopParse("Line " + std::to_string(GetCurrentLine()) + ": entity '" + CXercesText(name).Get() +
              "' is longer than " + std::to_string(kMaxEntityText) + " characters, the parse stops (" +
              GetReportedFile() + ")");
}

// The warnings, errors and entity declarations of a reading make a replay differ from it: its
// record is dropped.
void CSkinParser::DropRecording()
{
    m_Recording = nullptr;
}

// A hit in the name table gives the table's shared text and number. Otherwise the name is
// converted into scratch and left unnumbered, so the answer is valid only while scratch is.
CSkinParser::CReadName CSkinParser::ReadName(const XMLCh* name, std::string& scratch, size_t place)
{
    if (const CXercesNameTable::CName* kept = m_Names.Find(name, place))
        return {&kept->text, kept->number};
    scratch.clear();
    AppendXercesText(name, scratch);
    return {&scratch, CRecordedReading::kUnnumbered};
}

// Names are converted inside ReadElementStart's fill, so its limits and exception handling cover
// them. Each attribute is recorded as it is read, and a refused add drops the recording.
void CSkinParser::startElement(const XMLCh*, const XMLCh*, const XMLCh* qName, const Xerces::Attributes& attributes)
{
    ReadElementStart([&qName, &attributes, this](CElementRecord& record) {
        const CReadName name = ReadName(qName, record.m_Name, StartPlace(qName));
        // Its end will most likely bear the same name.
        m_Names.Expect(EndPlace(m_FileElementDepth), name.number);
        if (m_Recording != nullptr && !m_Recording->AddStart(GetCurrentLine(), *name.text, name.number))
            DropRecording();
        const XMLSize_t count = attributes.getLength();
        for (XMLSize_t i = 0; i < count; ++i) {
            const CReadName attribute =
                ReadName(attributes.getQName(i), m_AttributeName, AttributePlace(name.number, i));
            std::string& value = record.m_Attributes.ValueFor(*attribute.text, attribute.number);
            AppendXercesText(attributes.getValue(i), value);
            if (m_Recording != nullptr && !m_Recording->AddAttribute(*attribute.text, value, attribute.number))
                DropRecording();
        }
        return name;
    });
}

// Depth is counted even past the limit, so that ReadElementEnd's decrement stays paired with it.
// An exception leaves the open stack cut back to its earlier size plus one Refused entry, which
// the element's end pops.
template <class TFill>
void CSkinParser::ReadElementStart(const TFill& fill)
{
    // Messages of the limits are built out of the way of every element's path.
    if (++m_FileElementDepth > kMaxElementDepth) [[unlikely]] {
        StopParse("Fatal error line " + std::to_string(GetCurrentLine()) + ": elements nested deeper than " +
                  std::to_string(kMaxElementDepth) + " levels, the parse stops (" + GetReportedFile() + ")");
        return;
    }
    if (m_Stopped)
        return;
    // Exceptions never travel through the XML library: they become messages, and the element's end
    // is ignored.
    const size_t open = m_OpenElements.size();
    try {
        const CRecordLease lease(*this);
        CElementRecord& record = lease.Get();
        record.m_Attributes.Clear();
        const CReadName name = fill(record);
        // A numbered name points into the name table, which outlives the element. An unnumbered
        // one lives in the record, whose buffer is reused, so it is copied.
        if (name.number != CRecordedReading::kUnnumbered) {
            m_CurrentElementName = name.text;
        } else {
            m_CurrentElementText = *name.text;
            m_CurrentElementName = &m_CurrentElementText;
        }
        StartOwnedElement(CElementName{name.text->c_str(), name.number}, record.m_Attributes);
        return;
    } catch (const std::bad_alloc&) {
        Fail("Out of memory");
    } catch (...) {
        Fail("Internal error");
    }
    m_OpenElements.resize(open);
    m_OpenElements.push_back(COpenElement{EOpenKind::Refused});
}

void CSkinParser::endElement(const XMLCh*, const XMLCh*, const XMLCh* qName)
{
    std::string converted;
    ReadElementEnd([&qName, &converted, this] {
        const CReadName name = ReadName(qName, converted, EndPlace(m_FileElementDepth + 1));
        if (m_Recording != nullptr && !m_Recording->AddEnd(GetCurrentLine(), *name.text, name.number))
            DropRecording();
        return name.text->c_str();
    });
}

// Compares the depth before its decrement, so the end of an element skipped for depth is skipped
// too. Example: a start at limit + 1 returns without pushing, and its end sees limit + 1 > limit
// and returns.
template <class TName>
void CSkinParser::ReadElementEnd(const TName& name)
{
    if (m_FileElementDepth-- > kMaxElementDepth || m_Stopped)
        return;
    try {
        EndElement(name());
    } catch (const std::bad_alloc&) {
        Fail("Out of memory");
    } catch (...) {
        Fail("Internal error");
    }
}

namespace {

// The line of the replayed element, for the messages of the handlers it reaches.
class CReplayLocator : public Xerces::Locator
{
public:
    const XMLCh* getPublicId() const override { return nullptr; }
    const XMLCh* getSystemId() const override { return nullptr; }
    XMLFileLoc getLineNumber() const override { return m_Line; }
    XMLFileLoc getColumnNumber() const override { return 0; }

    // Set before each replayed element; read by GetCurrentLine.
    XMLFileLoc m_Line = 0;
};

}  // namespace

// Drives the recorded elements through the same ReadElementStart/End as a real reading, so limits,
// handlers and messages see the same thing. The swapped-in locator gives each handler the recorded
// line, and the outer locator is put back at the end.
bool CSkinParser::ReplayReading(const CRecordedReading& reading)
{
    CReplayLocator locator;
    const Xerces::Locator* const outerLocator = std::exchange(m_Locator, &locator);
    std::string endName;
    for (const CRecordedElement& element : reading.GetElements()) {
        // The XML reader stops between elements once the parse has stopped: so does the replay.
        if (m_Stopped)
            break;
        locator.m_Line = static_cast<XMLFileLoc>(element.line);
        if (!element.start) {
            ReadElementEnd([&] { return endName.assign(reading.GetText(element.name)).c_str(); });
            continue;
        }
        ReadElementStart([&element, &reading, this](CElementRecord& record) {
            const CRecordedAttribute* attributes = reading.GetAttributes(element);
            for (std::uint32_t i = 0; i < element.attributeCount; ++i)
                record.m_Attributes.ValueFor(reading.GetText(attributes[i].name)) =
                    reading.GetText(attributes[i].value);
            // The reading was recorded by this parser: its name numbers are the table's.
            if (element.nameNumber < m_Names.GetCount())
                return CReadName{&m_Names.At(element.nameNumber).text, element.nameNumber};
            record.m_Name = reading.GetText(element.name);
            return CReadName{&record.m_Name, CRecordedReading::kUnnumbered};
        });
    }
    m_Locator = outerLocator;
    return m_Success;
}

// Counts elements and repeat copies over the whole parse. The first one over kMaxElementsPerParse
// stops it.
bool CSkinParser::ChargeElement(const char* name)
{
    if (m_Stopped)
        return false;
    if (++m_ElementCount <= kMaxElementsPerParse) [[likely]]
        return true;
    StopParse("Line " + std::to_string(GetCurrentLine()) + ": " + name + ": more than " +
              std::to_string(kMaxElementsPerParse) + " elements and repeat copies in one load, the parse stops (" +
              GetReportedFile() + ")");
    return false;
}

// Takes the stack to grow downward, with a base of 0 meaning not measured. Exhausted once the
// current frame lies more than kStackBudget bytes below the base.
bool CSkinParser::IsStackExhausted() const
{
    return m_StackBase != 0 && m_StackBase > StackPosition() &&
           m_StackBase - StackPosition() > static_cast<uintptr_t>(kStackBudget);
}

// Entry for elements started from code rather than a reader. The attributes are copied into a
// leased record because dispatch rewrites them with defaults and substituted variables.
bool CSkinParser::StartElement(const char* name, const IConstNamedAttributes& attributes)
{
    const CRecordLease lease(*this);
    CElementAttributes& copy = lease.Get().m_Attributes;
    copy.Assign(attributes);
    return StartOwnedElement(CElementName{name != nullptr ? name : "", CRecordedReading::kUnnumbered}, copy);
}

// A Refused placeholder is pushed before dispatch. Elements started by the handler stack above it,
// and an element refused by a limit still has an entry for its end to pop.
bool CSkinParser::StartOwnedElement(const CElementName& name, CElementAttributes& attributes)
{
    const char* text = name.text;
    if (!m_Parsing && m_OpenElements.empty()) [[unlikely]] {
        // Replays outside a parse (collection items) get the same limits, counted from here.
        m_StackBase = StackPosition();
        m_ElementCount = 0;
        m_ExpandedBytes = 0;
        m_FormulaWork = 0;
        m_LimitReported = false;
        m_Stopped = false;
        m_LeftOutDepth = 0;
    }
    const size_t index = m_OpenElements.size();
    m_OpenElements.push_back(COpenElement{EOpenKind::Refused});
    if (!ChargeElement(text)) {
        m_Success = false;
        return false;
    }
    // Inside a left-out element, children are only counted as Inside until its end.
    if (m_LeftOutDepth > 0) {
        ++m_LeftOutDepth;
        m_OpenElements[index].m_Kind = EOpenKind::Inside;
        return true;
    }
    // The message is logged once per parse; each deeper element is still refused.
    if (IsStackExhausted()) [[unlikely]] {
        if (!m_LimitReported) {
            m_LimitReported = true;
            LogMessage(IMessageLog::kError, std::string(text) + ": element refused, the skin is nested too deeply");
        }
        m_Success = false;
        return false;
    }
    COpenElement open{EOpenKind::Refused};
    const bool result = DispatchStart(name, attributes, 0, open);
    // A replay paused inside this element leaves its open elements above it: they move into its
    // record, so that the element's own children and end find it on top.
    if (m_OpenElements.size() > index + 1) [[unlikely]] {
        const auto paused = m_OpenElements.begin() + static_cast<std::ptrdiff_t>(index) + 1;
        open.GetDetails().m_Paused.assign(std::make_move_iterator(paused),
                                          std::make_move_iterator(m_OpenElements.end()));
        m_OpenElements.erase(paused, m_OpenElements.end());
    }
    m_OpenElements[index] = std::move(open);
    return result;
}

// Without a root name every element is accepted. Otherwise the first element must be the root, and
// the root's name may not appear again. A numbered element uses its kind's cached isRoot.
bool CSkinParser::CheckRoot(const CElementName& name, const CElementKind* kind)
{
    if (m_RootElementName.empty())
        return true;
    const bool isRoot = kind != nullptr ? kind->isRoot : m_RootElementName == name.text;
    if (!m_RootSeen) {
        m_RootSeen = true;
        if (isRoot)
            return true;
        Fail(("Invalid file: root element must be '" + m_RootElementName + "'").c_str());
        return false;
    }
    if (!isRoot)
        return true;
    Fail(("Invalid file: '" + m_RootElementName + "' is reserved for root element").c_str());
    return false;
}

// The order of the checks decides who gets the element: the REPEAT recording takes everything,
// then the define block, the TEMPLATE recording and the undefine block. After these come
// definition expansion, variable substitution, a template instance, the content recording and,
// last, a handler.
bool CSkinParser::DispatchStart(const CElementName& elementName, CElementAttributes& attributes, int chainLength,
                                COpenElement& open)
{
    const char* name = elementName.text;
    if (m_RepeatRecording) {
        open.m_Kind = EOpenKind::Recorded;
        m_RepeatRecorder.StartElement(name, attributes);
        return true;
    }
    // Each child of a define block defines its own name, with its substituted attributes as
    // defaults. A name that has an open handler cannot be defined.
    if (m_InDefineBlock) {
        ++m_Depth;
        open.m_Kind = EOpenKind::Definition;
        if (HasOpenHandler(name)) {
            Fail((std::string(name) +
                  ": you cannot redefine reserved elements. Please choose another name for your definition")
                     .c_str());
            return false;
        }
        if (!SubstituteVariables(name, attributes))
            return false;
        m_Definitions.Define(name, attributes);
        return true;
    }
    if (m_TemplateRecording) {
        open.m_Kind = EOpenKind::Recorded;
        m_TemplateRecorder.StartElement(name, attributes);
        return true;
    }
    if (m_InUndefineBlock) {
        ++m_Depth;
        open.m_Kind = EOpenKind::Definition;
        m_Definitions.Undefine(name);
        return true;
    }
    const CElementKind* kind = KindOf(elementName.number);
    if (!CheckRoot(elementName, kind))
        return false;
    if (m_Definitions.GetCount() > 0) {
        // Example: a definition BigButton with base_type Button adds BigButton's defaults to the
        // attributes, then dispatches the element again as Button, one link further down the
        // chain.
        const CElementName base = ExpandDefinition(elementName, kind, attributes);
        if (base.text != nullptr) {
            if (chainLength >= CDefineParser::kMaxChainLength) {
                Fail((std::string(name) + ": too many definitions in a chain, element refused").c_str());
                return false;
            }
            // A base type outside the name table belongs to a definition that a handler might
            // replace: keep a copy.
            const std::string copy = base.number == CRecordedReading::kUnnumbered ? base.text : "";
            DispatchStart(base.number == CRecordedReading::kUnnumbered ? CElementName{copy.c_str(), base.number} : base,
                          attributes, chainLength + 1, open);
            return true;
        }
    }
    if (!SubstituteVariables(name, attributes))
        return false;
    bool result = true;
    IParsedTemplate* found =
        m_TemplateRecorder.GetTemplates().GetCount() > 0 ? m_TemplateRecorder.GetTemplatesMap().Find(name) : nullptr;
    if (found != nullptr) {
        open.m_Kind = EOpenKind::Instance;
        result = StartInstance(*found, name, attributes);
    } else if (m_ContentRecorder != nullptr && m_ContentNesting >= 0) {
        open.m_Kind = EOpenKind::Content;
        ++m_ContentNesting;
        m_ContentRecorder->StartElement(name, attributes);
        return true;
    } else {
        ++m_Depth;
        open.m_Kind = EOpenKind::Dispatched;
        open.m_NameNumber = elementName.number;
        if (kind == nullptr)
            open.GetDetails().m_Name = name;
        m_LeaveOutAsked = false;
        result = RunOpenHandler(elementName, kind, attributes);
        // The handler may ask to leave out its element's content. The element then becomes
        // LeftOut, and its children are counted rather than dispatched until it ends.
        if (std::exchange(m_LeaveOutAsked, false)) {
            open.m_Kind = EOpenKind::LeftOut;
            m_LeftOutDepth = 1;
        }
    }
    m_Success = m_Success && result;
    return result;
}

// m_Kinds grows to the name table's size when needed. Handlers and definition are resolved again
// only when their generation or version has changed since the kind was filled.
const CSkinParser::CElementKind* CSkinParser::RefreshKind(std::uint32_t number)
{
    if (number >= m_Kinds.size())
        m_Kinds.resize(m_Names.GetCount());
    CElementKind& kind = m_Kinds[number];
    if (kind.handlersGeneration != m_HandlersGeneration)
        ResolveHandlers(number, kind);
    if (kind.definitionsVersion != m_Definitions.GetVersion())
        ResolveDefinition(number, kind);
    return &kind;
}

void CSkinParser::ResolveHandlers(std::uint32_t number, CElementKind& kind)
{
    const std::string& name = m_Names.At(number).text;
    const auto open = m_OpenHandlers.find(name);
    const auto close = m_CloseHandlers.find(name);
    kind.open = open != m_OpenHandlers.end() ? open->second.get() : nullptr;
    kind.close = close != m_CloseHandlers.end() ? close->second.get() : nullptr;
    kind.isRoot = !m_RootElementName.empty() && m_RootElementName == name;
    kind.handlersGeneration = m_HandlersGeneration;
}

// Defaults are kept as pointers into the definition's own storage, with table entries where the
// attribute names are numbered. The version check refreshes them once definitions change.
void CSkinParser::ResolveDefinition(std::uint32_t number, CElementKind& kind)
{
    kind.definition = m_Definitions.Find(m_Names.At(number).text.c_str());
    kind.defaults.clear();
    kind.baseTypeText = nullptr;
    kind.baseType = nullptr;
    if (kind.definition != nullptr) {
        kind.definition->ForEach([&kind, this](const std::string& name, const std::string& value) {
            kind.defaults.push_back(CDefinedDefault{&name, &value, m_Names.FindText(name)});
        });
        kind.baseTypeText = kind.definition->GetValue("base_type");
        kind.baseType = kind.baseTypeText != nullptr ? m_Names.FindText(kind.baseTypeText) : nullptr;
    }
    kind.definitionsVersion = m_Definitions.GetVersion();
}

// An unbounded substitution is charged as kMaxExpandedText + 1, which always stops the parse.
bool CSkinParser::SubstituteVariables(const char* name, CElementAttributes& attributes)
{
    // Without variables no reference can be replaced: the values are not even scanned.
    if (m_Variables.GetCount() == 0)
        return ChargeExpansion(name, 0);
    size_t expanded = 0;
    const bool bounded = attributes.SubstituteVariables(m_Variables, '$', kMaxExpandedText, &expanded);
    return ChargeExpansion(name, bounded ? expanded : kMaxExpandedText + 1);
}

// Answers a null name when there is no definition, no base_type, or the charge fails, and the
// element then goes on under its own name. The defaults are added in every case where a definition
// exists.
CSkinParser::CElementName CSkinParser::ExpandDefinition(const CElementName& name, const CElementKind* kind,
                                                        CElementAttributes& attributes)
{
    const Containers::CNamedAttributes* definition = kind != nullptr ? kind->definition : m_Definitions.Find(name.text);
    if (definition == nullptr)
        return {nullptr, CRecordedReading::kUnnumbered};
    size_t added = 0;
    if (kind != nullptr) {
        for (const CDefinedDefault& value : kind->defaults)
            added += value.keptName != nullptr
                         ? attributes.AddDefault(value.keptName->text, value.keptName->number, *value.value)
                         : attributes.AddDefault(*value.name, *value.value);
    } else {
        CDefineParser::AddDefaults(*definition, attributes, added);
    }
    const char* baseType = kind != nullptr ? kind->baseTypeText : definition->GetValue("base_type");
    // The defaults a definition adds count as expanded text.
    if (baseType == nullptr || !ChargeExpansion(name.text, added))
        return {nullptr, CRecordedReading::kUnnumbered};
    if (kind != nullptr && kind->baseType != nullptr)
        return {kind->baseType->text.c_str(), kind->baseType->number};
    return {baseType, CRecordedReading::kUnnumbered};
}

// Two bounds apply: one text after expansion, and the total expanded over the parse. A text over
// the first bound is never added to the total.
bool CSkinParser::ChargeExpansion(const char* elementName, size_t length)
{
    if (m_Stopped)
        return false;
    if (length <= kMaxExpandedText) [[likely]] {
        m_ExpandedBytes += length;
        if (m_ExpandedBytes <= kMaxExpansionPerParse) [[likely]]
            return true;
    }
    // The messages are made only when a bound is passed: this runs for every element.
    const std::string what =
        length > kMaxExpandedText
            ? "a text longer than " + std::to_string(kMaxExpandedText) + " bytes after expansion"
            : "more than " + std::to_string(kMaxExpansionPerParse) + " bytes of expanded text in one load";
    StopParse("Line " + std::to_string(GetCurrentLine()) + ": " + elementName + ": " + what + ", the parse stops (" +
              GetReportedFile() + ")");
    return false;
}

// More than 255 live instances of one template are refused, and a null entry is still pushed, so
// the element's Instance end has one to pop. m_Depth is raised while the instance is made, so
// locals set meanwhile sit deeper and are popped at once.
bool CSkinParser::StartInstance(IParsedTemplate& parsedTemplate, const char* name,
                                const IConstNamedAttributes& attributes)
{
    if (parsedTemplate.GetInstanceCount() > 255) {
        LogMessage(IMessageLog::kWarning, "Recursion detected: '" + std::string(name) +
                                              " has been recursively instantiated more than 256 times.");
        m_TemplateInstances.emplace_back(nullptr);
        return false;
    }
    ++m_Depth;
    IParsedTemplateInstance* instance = parsedTemplate.CreateInstance(attributes, *this);
    --m_Depth;
    PopLocalVariables();
    m_TemplateInstances.emplace_back(instance);
    return true;
}

bool CSkinParser::HasOpenHandler(const char* name) const
{
    return m_OpenHandlers.find(std::string_view(name)) != m_OpenHandlers.end();
}

// An unknown tag is logged as information only when reporting is on, and it counts as success.
bool CSkinParser::RunOpenHandler(const CElementName& name, const CElementKind* kind,
                                 const IConstNamedAttributes& attributes)
{
    COpenHandler* handler = nullptr;
    if (kind != nullptr) {
        handler = kind->open;
    } else if (const auto found = m_OpenHandlers.find(std::string_view(name.text)); found != m_OpenHandlers.end()) {
        handler = found->second.get();
    }
    if (handler != nullptr) [[likely]]
        return handler->Execute(attributes);
    if (m_ReportUnknownTags)
        LogMessage(IMessageLog::kInformation, "Skipping '" + std::string(name.text) + "': unknown tag");
    return true;
}

// A missing close handler counts as success.
bool CSkinParser::RunCloseHandler(const COpenElement& open)
{
    // Handlers registered since the element's start are found again by the name's kind.
    if (const CElementKind* kind = KindOf(open.m_NameNumber))
        return kind->close == nullptr || kind->close->Execute();
    const std::string_view name = open.m_Details != nullptr ? open.m_Details->m_Name : std::string_view();
    const auto found = m_CloseHandlers.find(name);
    return found == m_CloseHandlers.end() || found->second->Execute();
}

// Details are allocated only when needed: for unnumbered names and for paused replays.
CSkinParser::COpenDetails& CSkinParser::COpenElement::GetDetails()
{
    if (m_Details == nullptr)
        m_Details = std::make_unique<COpenDetails>();
    return *m_Details;
}

// An end with nothing open is dispatched as an element of that name, so its close handler still
// runs.
bool CSkinParser::EndElement(const char* name)
{
    const char* text = name != nullptr ? name : "";
    if (m_OpenElements.empty()) {
        COpenElement unmatched{EOpenKind::Dispatched};
        unmatched.GetDetails().m_Name = text;
        return DispatchEnd(unmatched, text);
    }
    COpenElement open = std::move(m_OpenElements.back());
    m_OpenElements.pop_back();
    return DispatchEnd(open, text);
}

namespace {

// The end that closes a recording: only the recorded template itself is open, or the recorder's
// own element ends outside any nested one.
bool ClosesRecording(const CTemplateParser& recorder, const char* elementName, const char* name)
{
    return recorder.GetOpenCount() == 1 || (std::strcmp(name, elementName) == 0 && recorder.GetNestingDepth() <= 0);
}

}  // namespace

// While a recorder is open, every end goes to it until the end that closes the recording.
bool CSkinParser::DispatchEnd(COpenElement& open, const char* name)
{
    if (m_RepeatRecording && !ClosesRecording(m_RepeatRecorder, "REPEAT", name)) {
        m_RepeatRecorder.EndElement(name);
        return true;
    }
    if (m_TemplateRecording && !ClosesRecording(m_TemplateRecorder, "TEMPLATE", name)) {
        m_TemplateRecorder.EndElement(name);
        return true;
    }
    switch (open.m_Kind) {
    case EOpenKind::Refused:
    case EOpenKind::Recorded:
        return true;
    case EOpenKind::Inside:
        m_LeftOutDepth = std::max(m_LeftOutDepth - 1, 0);
        return true;
    case EOpenKind::LeftOut:
        m_LeftOutDepth = 0;
        --m_Depth;
        PopLocalVariables();
        return true;
    case EOpenKind::Definition:
        --m_Depth;
        PopLocalVariables();
        return true;
    // The paused open elements go back onto the stack before Continue, so the resumed replay's
    // ends find their own starts. A null instance, from a refused start, is only popped.
    case EOpenKind::Instance:
        if (!m_TemplateInstances.empty()) {
            std::unique_ptr<IParsedTemplateInstance> instance = std::move(m_TemplateInstances.back());
            m_TemplateInstances.pop_back();
            if (open.m_Details != nullptr)
                std::move(open.m_Details->m_Paused.begin(), open.m_Details->m_Paused.end(),
                          std::back_inserter(m_OpenElements));
            if (instance != nullptr)
                instance->Continue();
        }
        return true;
    case EOpenKind::Content:
        if (m_ContentRecorder != nullptr && m_ContentNesting > 0) {
            --m_ContentNesting;
            m_ContentRecorder->EndElement(name);
        }
        return true;
    case EOpenKind::Dispatched:
        break;
    }
    const bool result = RunCloseHandler(open);
    --m_Depth;
    PopLocalVariables();
    m_Success = m_Success && result;
    return result;
}

// Locals are kept in order of depth. Those set deeper than the current depth are removed from
// m_Variables.
void CSkinParser::PopLocalVariables()
{
    while (!m_LocalVariables.empty() && m_LocalVariables.back().m_Depth > m_Depth) {
        m_Variables.Remove(m_LocalVariables.back().m_Name.c_str());
        m_LocalVariables.pop_back();
    }
}

// Takes ownership of variables. A start while a recording is already open deletes them and keeps
// the first recording going.
void CSkinParser::StartRecording(CNamedAttributes* variables)
{
    if (m_ContentRecorder != nullptr) {
        delete variables;
        return;
    }
    m_ContentRecorder = std::make_unique<CTemplateParser>("", "", nullptr);
    CNamedAttributes id;
    id.SetValue("id", "RecordedContent");
    m_ContentRecorder->OpenTemplate(id);
    m_RecordedVariables.reset(variables);
    m_ContentNesting = 0;
}

// Hands the recorded variables and the extracted template to the caller, who then owns them.
// Without a recording, both are null.
IParsedTemplate* CSkinParser::StopRecording(CNamedAttributes** variables)
{
    if (variables != nullptr)
        *variables = m_ContentRecorder != nullptr ? m_RecordedVariables.release() : nullptr;
    if (m_ContentRecorder == nullptr)
        return nullptr;
    m_ContentRecorder->CloseTemplate();
    IParsedTemplate* content = m_ContentRecorder->GetTemplatesMap().Extract("RecordedContent");
    m_ContentRecorder.reset();
    m_RecordedVariables.reset();
    m_ContentNesting = 0;
    return content;
}

}  // namespace Zephal::SkinEngine
