// The skin language's own elements, handled by the parser itself.
#include "SkinParser/SkinParser.h"

#include "Core/AttributeReaders.h"
#include "Math/FormulaBuilders.h"
#include "Math/FunctionModel.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <memory>

namespace Zephal::SkinEngine {

using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using Core::IMessageLog;

namespace {

using COpenCommand = Core::TArgReturnCommand<CSkinParser, bool, const IConstNamedAttributes&>;
using CCloseCommand = Core::TReturnCommand<CSkinParser, bool>;

// Tests for the six characters that the "C" locale's isspace accepts, so the result does not
// change with the current locale.
bool IsClassicSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A whole text holding one base-10 int (leading blanks and a sign allowed).
bool ReadWholeInteger(const std::string& text, int& value)
{
    size_t position = 0;
    // Only leading blanks are skipped, so text with a trailing blank such as "12 " fails the digit
    // loop and goes on to formula evaluation.
    while (position < text.size() && IsClassicSpace(text[position]))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
        negative = text[position++] == '-';
    // A text holding only blanks or only a sign, such as "-", is not an integer.
    if (position == text.size())
        return false;
    long long number = 0;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
        // The running value is capped at INT_MAX + 1 so that "-2147483648" can still be read and
        // the long long can never overflow. "2147483648" passes this check but is rejected by the
        // range test after the sign is applied.
        if (number > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    number = negative ? -number : number;
    if (number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

// A prefix match counts only if it ends at a path separator. For example, "/skins/a/x" is inside
// "/skins/a", but "/skins/ab/x" is not, because the character after the prefix is 'b'.
bool IsInsideFolder(const std::string& realFile, const std::string& realFolder)
{
    if (realFolder.empty())
        return false;
    // The folder itself counts as inside: no reader takes it for a file.
    if (realFile == realFolder)
        return true;
    const size_t length = realFolder.size();
    return realFile.size() > length && realFile.compare(0, length, realFolder) == 0 &&
           (realFolder.back() == '/' || realFile[length] == '/');
}

// Splits on every ';' and keeps empty pieces: "a;;b;" yields "a", "", "b", "". Text with no
// separator yields a single piece.
std::vector<std::string> SplitIndexList(const std::string& list)
{
    std::vector<std::string> values;
    size_t start = 0;
    for (size_t separator = list.find(';'); separator != std::string::npos; separator = list.find(';', start)) {
        values.push_back(list.substr(start, separator - start));
        start = separator + 1;
    }
    values.push_back(list.substr(start));
    return values;
}

}  // namespace

// Binds each reserved element to a member handler of this parser. INCLUDE, INCLUDE_ONCE, VARIABLE,
// LOCAL_VARIABLE and SCRIPT get only a start handler.
void CSkinParser::RegisterReservedElements()
{
    RegisterStartElementHandler("INCLUDE", new COpenCommand(this, &CSkinParser::OnIncludeElement));
    RegisterStartElementHandler("INCLUDE_ONCE", new COpenCommand(this, &CSkinParser::OnIncludeOnceElement));
    RegisterStartElementHandler("DEFINE", new COpenCommand(this, &CSkinParser::OnDefineElement));
    RegisterEndElementHandler("DEFINE", new CCloseCommand(this, &CSkinParser::OnDefineElementEnd));
    RegisterStartElementHandler("UNDEFINE", new COpenCommand(this, &CSkinParser::OnUndefineElement));
    RegisterEndElementHandler("UNDEFINE", new CCloseCommand(this, &CSkinParser::OnUndefineElementEnd));
    RegisterStartElementHandler("TEMPLATE", new COpenCommand(this, &CSkinParser::OnTemplateElement));
    RegisterEndElementHandler("TEMPLATE", new CCloseCommand(this, &CSkinParser::OnTemplateElementEnd));
    RegisterStartElementHandler("VARIABLE", new COpenCommand(this, &CSkinParser::OnVariableElement));
    RegisterStartElementHandler("LOCAL_VARIABLE", new COpenCommand(this, &CSkinParser::OnLocalVariableElement));
    RegisterStartElementHandler("REPEAT", new COpenCommand(this, &CSkinParser::OnRepeatElement));
    RegisterEndElementHandler("REPEAT", new CCloseCommand(this, &CSkinParser::OnRepeatElementEnd));
    RegisterStartElementHandler("SCRIPT", new COpenCommand(this, &CSkinParser::OnScriptElement));
}

bool CSkinParser::GetIncludePath(const IConstNamedAttributes& attributes, std::string& path)
{
    // The "file" attribute is joined to the root folder. The returned buffer is owned here and
    // freed with delete[] once it has been copied.
    char* joined = Containers::GetPathAttribute(attributes, "file", m_RootFolder.GetString());
    path = joined != nullptr ? joined : "";
    delete[] joined;
    // A file that does not exist is left to the reading, which reports it.
    const std::string& real = CachedRealPath(path.c_str());
    // An empty real path means the file could not be resolved. It is accepted so that ParseFile
    // reports the missing file itself.
    if (real.empty())
        return true;
    if (IsInsideSkinFolders(real))
        return true;
    LogMessage(IMessageLog::kError, path + ": file lies outside the skin's folder, inclusion refused");
    return false;
}

bool CSkinParser::IsInsideSkinFolders(const std::string& realPath)
{
    // With no root folder, the current directory stands for it. The data folder is checked only
    // when one is set.
    const char* root = m_RootFolder.GetLength() > 0 ? m_RootFolder.GetString() : ".";
    return IsInsideFolder(realPath, CachedRealPath(root)) ||
           (!m_DataFolder.empty() && IsInsideFolder(realPath, CachedRealPath(m_DataFolder.c_str())));
}

bool CSkinParser::OnIncludeElement(const IConstNamedAttributes& attributes)
{
    std::string path;
    // The file is parsed only after the folder check has passed.
    return GetIncludePath(attributes, path) && ParseFile(path.c_str());
}

bool CSkinParser::OnIncludeOnceElement(const IConstNamedAttributes& attributes)
{
    std::string path;
    if (!GetIncludePath(attributes, path))
        return false;
    // The duplicate check uses the joined path text, not its real path. A second request for the
    // same text succeeds without parsing the file again.
    if (!m_IncludedFiles.insert(path).second)
        return true;
    return ParseFile(path.c_str(), false);
}

bool CSkinParser::OnDefineElement(const IConstNamedAttributes&)
{
    // A plain flag, not a count: the first DEFINE end clears it, even inside a nested DEFINE.
    m_InDefineBlock = true;
    return true;
}

bool CSkinParser::OnDefineElementEnd()
{
    m_InDefineBlock = false;
    return true;
}

bool CSkinParser::OnUndefineElement(const IConstNamedAttributes&)
{
    m_InUndefineBlock = true;
    return true;
}

bool CSkinParser::OnUndefineElementEnd()
{
    m_InUndefineBlock = false;
    return true;
}

bool CSkinParser::OnTemplateElement(const IConstNamedAttributes& attributes)
{
    // The recording flag is set before OpenTemplate, so it is set even if opening fails. It is
    // cleared only after CloseTemplate, whatever that returns.
    m_TemplateRecording = true;
    return m_TemplateRecorder.OpenTemplate(attributes);
}

bool CSkinParser::OnTemplateElementEnd()
{
    const bool result = m_TemplateRecorder.CloseTemplate();
    m_TemplateRecording = false;
    return result;
}

CSkinParser::EFormulaOutcome CSkinParser::EvaluateFormula(const char* elementName, const std::string& formula,
                                                          double& value)
{
    // Work is charged per evaluation. Text seen before costs its length plus one, so "2*3" costs
    // 4. First-time text costs that amount times kFormulaCompileWeight.
    const size_t cost = formula.size() + 1;
    auto kept = m_KeptFormulas.find(formula);
    if (kept == m_KeptFormulas.end()) {
        if (!ChargeFormulaWork(elementName, cost * kFormulaCompileWeight))
            return EFormulaOutcome::Refused;
        const std::unique_ptr<Math::IConstant> constant(CreateConstantFromFormula(formula.c_str()));
        // A formula that does not compile is cached as NaN. Later uses of the same text are still
        // charged and come back Invalid without being compiled again.
        const double number = constant != nullptr ? static_cast<double>(constant->Evaluate()) : NAN;
        kept = m_KeptFormulas.emplace(formula, number).first;
    } else if (!ChargeFormulaWork(elementName, cost)) {
        return EFormulaOutcome::Refused;
    }
    value = kept->second;
    // A formula whose value is not a number (1/0, say) is no valid number for a skin.
    return std::isfinite(value) ? EFormulaOutcome::Valid : EFormulaOutcome::Invalid;
}

bool CSkinParser::ChargeFormulaWork(const char* elementName, size_t cost)
{
    if (m_Stopped)
        return false;
    // The remaining allowance is computed with min() so it cannot wrap around if m_FormulaWork has
    // already reached the maximum.
    if (cost <= kMaxFormulaWorkPerParse - std::min(m_FormulaWork, kMaxFormulaWorkPerParse)) [[likely]] {
        // The shared repeat budget, when present, must also accept the cost; only then is it added
        // to this parse's total.
        if (m_RepeatBudget == nullptr || m_RepeatBudget->ChargeFormulaWork(cost)) [[likely]] {
            m_FormulaWork += cost;
            return true;
        }
        // The window's work is spent, over this parse and the others of its skin (collection
        // items): the budget reports it once for them all.
        m_Stopped = true;
        m_Success = false;
        return false;
    }
    // Going over the per-parse limit stops the parse with a message. Running out of the shared
    // budget above stops it silently.
    StopParse("Line " + std::to_string(GetCurrentLine()) + ": " + elementName + ": more than " +
              std::to_string(kMaxFormulaWorkPerParse) +
              " bytes of formula work in one load (a formula's length at every evaluation, " +
              std::to_string(kFormulaCompileWeight) + " times it when first compiled), the parse stops (" +
              GetReportedFile() + ")");
    return false;
}

bool CSkinParser::ChargeFormulaCompilation(const char* elementName, size_t length)
{
    // A null element name is reported as an empty name.
    return ChargeFormulaWork(elementName != nullptr ? elementName : "", (length + 1) * kFormulaCompileWeight);
}

bool CSkinParser::ReadIntegerAttribute(const IConstNamedAttributes& attributes, const char* name, int& value)
{
    // Errors are reported under the name of the element currently being parsed.
    return ReadIntegerAttribute(attributes, name, GetCurrentElementName(), value);
}

bool CSkinParser::ReadIntegerAttribute(const IConstNamedAttributes& attributes, const char* name,
                                       const char* elementName, int& value)
{
    const char* attribute = attributes.GetValue(name);
    const std::string text = attribute != nullptr ? attribute : "";
    // A missing or empty attribute reads as 0 and counts as success.
    if (text.empty()) {
        value = 0;
        return true;
    }
    // A plain integer is read directly, so it costs no formula work.
    if (ReadWholeInteger(text, value))
        return true;
    double number = 0.0;
    const EFormulaOutcome outcome = EvaluateFormula(elementName, text, number);
    // A refusal returns with no further log, because the charge has already stopped the parse.
    if (outcome == EFormulaOutcome::Refused)
        return false;
    if (outcome == EFormulaOutcome::Valid) {
        // The value is truncated toward zero: "7/2" gives 3 and "-7/2" gives -3. Results outside
        // the int range, or not finite, are logged as invalid.
        const double truncated = std::trunc(number);
        if (truncated >= static_cast<double>(INT_MIN) && truncated <= static_cast<double>(INT_MAX)) {
            value = static_cast<int>(truncated);
            return true;
        }
    }
    LogMessage(IMessageLog::kError,
               "Line " + std::to_string(GetCurrentLine()) + ":'" + text + "' is an invalid formula.");
    return false;
}

bool CSkinParser::OnVariableElement(const IConstNamedAttributes& attributes)
{
    return SetVariableFromElement("VARIABLE", attributes);
}

bool CSkinParser::SetVariableFromElement(const char* elementName, const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr || id[0] == '\0') {
        LogMessage(IMessageLog::kError, "mandatory id for VARIABLE attribute empty or missing");
        return false;
    }
    // A redefinition without override="true" is warned about but still overwrites the old value.
    if (m_Variables.GetValue(id) != nullptr && !Containers::IsAttributeEqual(attributes, "override", "true"))
        LogMessage(IMessageLog::kWarning,
                   std::string(id) + " variable already in use. New definition will overwrite previous one.");
    const char* formula = attributes.GetValue("formula");
    // Without a formula, the value attribute is stored as written; if it is missing, an empty
    // string is stored.
    if (formula == nullptr) {
        const char* value = attributes.GetValue("value");
        m_Variables.SetValue(id, value != nullptr ? value : "");
        return true;
    }
    double number = 0.0;
    const EFormulaOutcome outcome = EvaluateFormula(elementName, formula, number);
    if (outcome == EFormulaOutcome::Refused)
        return false;
    if (outcome == EFormulaOutcome::Invalid) {
        LogMessage(IMessageLog::kError, std::string(id) + ":'" + formula + "' is an invalid formula.");
        return false;
    }
    // The result is narrowed to float before formatting. "6/2" becomes "3", while "10/4" is 2.5
    // and goes through FormatVariableNumber. 16777217 narrows to 16777216 and is stored as such.
    const float value = static_cast<float>(number);
    Core::CCharString text;
    const double truncated = std::trunc(static_cast<double>(value));
    const bool whole = truncated == static_cast<double>(value) && truncated >= static_cast<double>(INT_MIN) &&
                       truncated <= static_cast<double>(INT_MAX);
    if (whole)
        text = std::to_string(static_cast<int>(truncated)).c_str();
    else
        FormatVariableNumber(value, text);
    m_Variables.SetValue(id, text.GetString());
    return true;
}

bool CSkinParser::OnLocalVariableElement(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    // Whether the id existed is checked before the variable is set. Only an id that was new to
    // m_Variables is recorded, at the depth of the enclosing element.
    const bool existed = id != nullptr && m_Variables.GetValue(id) != nullptr;
    const bool result = SetVariableFromElement("LOCAL_VARIABLE", attributes);
    if (!existed && id != nullptr && id[0] != '\0')
        m_LocalVariables.push_back(CLocalVariable{m_Depth - 1, id});
    return result;
}

bool CSkinParser::OnScriptElement(const IConstNamedAttributes& attributes)
{
    // Only the presence of src is checked. The element then just logs a warning and lets the parse
    // go on.
    if (attributes.GetValue("src") == nullptr) {
        LogMessage(IMessageLog::kError, "SCRIPT: missing mandatory src attribute.");
        return false;
    }
    LogMessage(IMessageLog::kWarning, "SCRIPT: current engine does not supports scripts.");
    return true;
}

bool CSkinParser::OnRepeatElement(const IConstNamedAttributes& attributes)
{
    bool result = true;
    // A count or start that cannot be read falls back to 0 and makes the element fail. Recording
    // still opens, so the matching REPEAT end has a template to close.
    if (!ReadIntegerAttribute(attributes, "count", "REPEAT", m_RepeatCount)) {
        m_RepeatCount = 0;
        result = false;
    }
    if (!ReadIntegerAttribute(attributes, "start", "REPEAT", m_RepeatStart)) {
        m_RepeatStart = 0;
        result = false;
    }
    const char* indexList = attributes.GetValue("index_list");
    m_RepeatIndexList = indexList != nullptr ? indexList : "";
    if (indexList != nullptr && attributes.GetValue("count") != nullptr)
        LogMessage(IMessageLog::kWarning, "REPEAT: index_list attribute overrides count attribute");
    m_RepeatRecording = true;
    CNamedAttributes id;
    id.SetValue("id", "RepeatTemplate");
    // The body is recorded under a fixed id and taken back out by that id at the REPEAT end.
    m_RepeatRecorder.OpenTemplate(id);
    const char* indexName = attributes.GetValue("index_name");
    m_RepeatIndexName = indexName != nullptr ? indexName : "index";
    return result;
}

bool CSkinParser::OnRepeatElementEnd()
{
    m_RepeatRecorder.CloseTemplate();
    m_RepeatRecording = false;
    const std::unique_ptr<IParsedTemplate> body(m_RepeatRecorder.GetTemplatesMap().Extract("RepeatTemplate"));
    // The repeat settings are copied before ClearRepeatState, so a nested REPEAT replayed from the
    // body can reuse the members without changing this loop's values.
    const int count = m_RepeatCount;
    // Held as long long so that start + i cannot overflow int. A start of INT_MAX with i = 1
    // prints "2147483648".
    const long long start = m_RepeatStart;
    const std::string indexList = m_RepeatIndexList;
    const std::string indexName = m_RepeatIndexName;
    ClearRepeatState();
    // Nothing was recorded, so there is nothing to replay.
    if (body == nullptr)
        return true;
    std::vector<std::string> values;
    if (!indexList.empty()) {
        values = SplitIndexList(indexList);
        // The list is cut to the number of repeats the budget grants, clamped to the list size.
        // With five items and a grant of 3, the first three are kept. The count passed in is
        // capped at INT_MAX.
        if (m_RepeatBudget != nullptr)
            values.resize(size_t(std::clamp(m_RepeatBudget->GrantRepeats(int(std::min<size_t>(values.size(), INT_MAX))),
                                            0, int(std::min<size_t>(values.size(), INT_MAX)))));
    } else if (count > kMaxRepeatCount) {
        LogMessage(IMessageLog::kWarning, "REPEAT: count " + std::to_string(count) + " is above the limit of " +
                                              std::to_string(kMaxRepeatCount) + ", the body is not repeated");
    } else {
        // The window's budget is asked before any copy is made.
        const int granted =
            m_RepeatBudget != nullptr ? std::clamp(m_RepeatBudget->GrantRepeats(count), 0, count) : count;
        for (int i = 0; i < granted; ++i)
            values.push_back(std::to_string(start + i));
    }
    ReplayRepeat(*body, values, indexName);
    return true;
}

void CSkinParser::ReplayRepeat(IParsedTemplate& body, const std::vector<std::string>& values,
                               const std::string& indexName)
{
    // Replay stops at the first copy for which ChargeElement refuses.
    for (const std::string& value : values) {
        // Every copy counts, also one whose body makes no element.
        if (!ChargeElement("REPEAT"))
            break;
        // Raising the depth during instantiation puts any LOCAL_VARIABLE in the body one level
        // deeper, so PopLocalVariables can remove it after each copy. Each instance is destroyed
        // at the end of its iteration.
        ++m_Depth;
        CNamedAttributes parameters;
        parameters.SetValue(indexName.c_str(), value.c_str());
        std::unique_ptr<IParsedTemplateInstance> paused(body.CreateInstance(parameters, *this));
        --m_Depth;
        PopLocalVariables();
    }
}

}  // namespace Zephal::SkinEngine
