/*
 * Loads a plug-in module, registers it, and wraps one of its instances so the tool can name
 * parameters, presets and curves in plain text. CModule must exist first, because CInstance builds
 * its instance through the module's host and the component that matches the channel count. At
 * construction the instance asks for four optional custom-data interfaces and keeps the pointers.
 * Each of them may be null, and every method that uses one checks it first. The state file format
 * is written by SaveState and walked back by ParseStateFile, which LoadState calls after reading
 * the file with a size cap.
 */
#include "orvane-host/Session.h"

#include "orvane-host/PlayOptions.h"

#include "AAXHost/HostString.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

namespace OrvaneHost {

using namespace ZephalExt::AAXHost;

namespace {

// The eight bytes that open every state file. There is no terminating null, so sizeof gives 8 and
// both the write and the compare use exactly those bytes.
constexpr char kStateMagic[8] = {'O', 'R', 'V', 'S', 'T', 'A', 'T', 'E'};
// The module refuses a state text beyond a few megabytes: a larger file is not one of its states,
// and is refused before it is read whole or parsed.
constexpr size_t kMaxStateBytes = 8u << 20;
// For example, a parameter of 65 steps gets only its low, high and default texts, while one of 3
// steps also lists all 3 step texts.
constexpr int kMaxListedSteps = 64;  // parameters with more steps are shown by their range

// The module answers by writing a pointer into the buffer it is given. The result is null unless
// the call succeeds and writes exactly one pointer's worth of bytes.
template <class TInterface>
TInterface* AskCustomData(CHostInstance& instance, int32_t type)
{
    void* pointer = nullptr;
    int32_t written = 0;
    if (instance.GetParameters()->GetHostCustomData(type, sizeof pointer, &pointer, &written) != Result::kSuccess ||
        written != int32_t(sizeof pointer))
        return nullptr;
    return static_cast<TInterface*>(pointer);
}

// Two-call pattern: the caller first asks for the length with a null buffer, then the text is read
// into length + 1 bytes so the reader has room for its terminator. The resize then drops that
// terminator. A length of 0 or less gives an empty text without calling read.
std::string NameAt(int32_t length, const std::function<int32_t(char*, int32_t)>& read)
{
    if (length <= 0)
        return {};
    std::string name(size_t(length) + 1, '\0');
    read(name.data(), length + 1);
    name.resize(size_t(length));
    return name;
}

// For example, {"a", "b"} gives "'a', 'b'". An empty list gives an empty text.
std::string JoinQuoted(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "'" : ", '") + text + "'";
    return joined;
}

}  // namespace

// Only spaces and tabs are removed, so "  x\t" gives "x". A text that is all blanks gives an empty
// text.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameText(const std::string& a, const std::string& b)
{
    const std::string x = Trim(a);
    const std::string y = Trim(b);
    // Each char is cast to unsigned char before std::tolower, because passing a negative char
    // value (bytes above 127) to it is undefined.
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
           });
}

std::vector<std::vector<unsigned char>> ParseStateFile(const std::string& contents, const std::string& path)
{
    // A text shorter than the magic compares unequal here too, so it is refused rather than read
    // out of range. A file that holds only the magic gives no chunks.
    if (contents.compare(0, sizeof kStateMagic, kStateMagic, sizeof kStateMagic) != 0)
        throw CToolError{"not a state file of this tool: " + path};
    std::vector<std::vector<unsigned char>> chunks;
    size_t position = sizeof kStateMagic;
    while (position < contents.size()) {
        uint32_t size = 0;
        // There must be room for the 4-byte size before it is copied out.
        if (contents.size() - position < sizeof size)
            throw CToolError{"truncated state file: " + path};
        std::memcpy(&size, contents.data() + position, sizeof size);
        position += sizeof size;
        // The record must hold at least its own header and fit in the bytes left. Comparing
        // against contents.size() - position cannot overflow, because position never passes the
        // size.
        if (size < uint32_t(kChunkHeaderSize) || size > contents.size() - position)
            throw CToolError{"truncated state file: " + path};
        const auto* bytes = reinterpret_cast<const unsigned char*>(contents.data() + position);
        std::vector<unsigned char> chunk(bytes, bytes + size);
        // The header's size must describe exactly the bytes that follow it.
        int32_t declared = 0;
        std::memcpy(&declared, chunk.data(), sizeof declared);
        // A negative declared size is refused before the cast to size_t. For a header of H bytes
        // followed by 12 bytes, size is H + 12 and declared must be 12.
        if (declared < 0 || size_t(declared) != size - size_t(kChunkHeaderSize))
            throw CToolError{"corrupt chunk in state file: " + path};
        chunks.push_back(std::move(chunk));
        position += size;
    }
    return chunks;
}

CModule::CModule(const std::string& path)
{
    std::string error;
    // dlopen searches the library path for a name without a slash: name the file itself.
    m_Host = CHost::Load(path.find('/') == std::string::npos ? "./" + path : path, error);
    if (!m_Host)
        throw CToolError{"cannot load the module " + path + ": " + error};
    m_Host->Startup();
    // Refusing a module with no effect keeps GetEffect's front() valid for the lifetime of the
    // object.
    if (m_Host->Register() != Result::kSuccess || m_Host->GetDescription().m_Effects.empty())
        throw CToolError{"the module " + path + " did not register an effect"};
}

CModule::~CModule() = default;

const CHostEffectInfo& CModule::GetEffect() const
{
    return m_Host->GetDescription().m_Effects.front();
}

// Compares the low 16 bits of each component's input stem format with the channel count and takes
// the first match. When none matches, it falls back to component 0.
int CModule::FindComponent(int channels) const
{
    const auto& components = GetEffect().m_Components;
    for (size_t i = 0; i < components.size(); ++i) {
        if ((components[i].GetProperty(Property::kInputStemFormat) & 0xFFFF) == channels)
            return static_cast<int>(i);
    }
    return 0;
}

// The four interfaces are requested once, here. A module that offers none of them still gives a
// working instance, but with no units, presets or curves.
CInstance::CInstance(CModule& module, int channels, float sampleRate) : m_SampleRate(sampleRate)
{
    CHostInstanceOptions options;
    options.m_SampleRate = sampleRate;
    m_Instance = module.GetHost().CreateInstance(0, module.FindComponent(channels), options);
    if (!m_Instance)
        throw CToolError{"the module refused to create an instance"};
    m_Curves = AskCustomData<const IHostCurveReader>(*m_Instance, kCustomDataCurves);
    m_CurveSamples = AskCustomData<const IHostCurveSamples>(*m_Instance, kCustomDataCurveSamples);
    m_Presets = AskCustomData<IHostPresetList>(*m_Instance, kCustomDataPresets);
    m_Units = AskCustomData<const IHostParameterUnits>(*m_Instance, kCustomDataUnits);
}

// Parameters are tried in the module's id order, and for each the id is matched before the name,
// so the first hit wins. When nothing matches, the usage error lists every parameter name.
std::string CInstance::FindParameter(const std::string& nameOrId) const
{
    const std::vector<std::string> ids = m_Instance->GetParameterIds();
    for (const std::string& id : ids) {
        if (SameText(id, nameOrId) || SameText(m_Instance->GetParameterName(id), nameOrId))
            return id;
    }
    std::vector<std::string> names;
    for (const std::string& id : ids)
        names.push_back(m_Instance->GetParameterName(id));
    throw UsageError("unknown parameter '" + nameOrId + "' (parameters: " + JoinQuoted(names) + ")");
}

// Every text is the module's own formatting of a normalized value, read into at most 64
// characters. For 5 steps the listed texts are those at 0, 0.25, 0.5, 0.75 and 1. The unit is read
// only when the units interface exists and the id maps to an index.
CParameterInfo CInstance::DescribeParameter(const std::string& id) const
{
    auto* parameters = m_Instance->GetParameters();
    auto textAt = [&](double normalized) {
        CHostString text;
        parameters->GetParameterTextFromValue(id.c_str(), normalized, &text, 64);
        return std::string(text.Get());
    };
    CParameterInfo info;
    info.m_Id = id;
    info.m_Name = m_Instance->GetParameterName(id);
    int32_t index = -1;
    if (m_Units && parameters->GetParameterIndex(id.c_str(), &index) == Result::kSuccess) {
        info.m_Unit = NameAt(m_Units->GetParameterUnit(index, nullptr, 0),
                             [&](char* unit, int32_t size) { return m_Units->GetParameterUnit(index, unit, size); });
    }
    info.m_Low = textAt(0.0);
    info.m_High = textAt(1.0);
    double normalizedDefault = 0.0;
    parameters->GetParameterDefaultNormalized(id.c_str(), &normalizedDefault);
    info.m_Default = textAt(normalizedDefault);
    int32_t steps = 0;
    parameters->GetParameterStepCount(id.c_str(), &steps);
    info.m_Steps = steps;
    if (steps >= 2 && steps <= kMaxListedSteps) {
        for (int32_t i = 0; i < steps; ++i)
            info.m_ValueTexts.push_back(textAt(double(i) / double(steps - 1)));
    }
    return info;
}

void CInstance::SetParameter(const std::string& nameOrId, const std::string& valueText)
{
    const std::string id = FindParameter(nameOrId);
    const CParameterInfo info = DescribeParameter(id);
    // Step texts win over numbers: matching text i of n sets i / (n - 1), so with 3 texts the
    // second sets 0.5.
    for (size_t i = 0; i < info.m_ValueTexts.size(); ++i) {
        if (SameText(info.m_ValueTexts[i], valueText)) {
            m_Instance->SetParameterNormalized(id, double(i) / double(info.m_ValueTexts.size() - 1));
            return;
        }
    }
    // A number may carry the parameter's unit ("300 ms", "-6dB").
    std::string numberText = Trim(valueText);
    const std::string unit = info.m_Unit;
    // The text must be longer than the unit, so a bare "ms" is not stripped down to nothing.
    // "-6dB" with unit "dB" leaves "-6".
    if (!unit.empty() && numberText.size() > unit.size() &&
        SameText(numberText.substr(numberText.size() - unit.size()), unit))
        numberText = Trim(numberText.substr(0, numberText.size() - unit.size()));
    double number = 0.0;
    try {
        number = ParseNumber(numberText, info.m_Name);
    } catch (const CToolError&) {
        // With no step texts the number's own error is rethrown. Otherwise the message lists the
        // texts that would have been accepted.
        if (info.m_ValueTexts.empty())
            throw;
        throw UsageError("unknown value for " + info.m_Name + ": '" + valueText +
                         "' (one of: " + JoinQuoted(info.m_ValueTexts) + ")");
    }
    char canonical[64];
    // The number is rewritten in shortest decimal form, one byte is kept free for the terminator,
    // and the module's own text parser turns it into a normalized value.
    const auto written = std::to_chars(canonical, canonical + sizeof canonical - 1, number);
    *written.ptr = '\0';
    CHostString text;
    text.Set(canonical);
    double normalized = 0.0;
    // The negated range test also refuses NaN, which fails both comparisons.
    if (m_Instance->GetParameters()->GetParameterValueFromText(id.c_str(), &normalized, &text) != Result::kSuccess ||
        !(normalized >= 0.0 && normalized <= 1.0))
        throw UsageError("value out of range for " + info.m_Name + ": " + valueText + " (range " + info.m_Low + " .. " +
                         info.m_High + ")");
    m_Instance->SetParameterNormalized(id, normalized);
}

std::vector<std::string> CInstance::GetPresetNames() const
{
    std::vector<std::string> names;
    // Without a preset interface the list is empty, so LoadPreset never reaches m_Presets while it
    // is null.
    const int32_t count = m_Presets ? m_Presets->GetPresetCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        names.push_back(NameAt(m_Presets->GetPresetName(i, nullptr, 0),
                               [&](char* name, int32_t size) { return m_Presets->GetPresetName(i, name, size); }));
    }
    return names;
}

void CInstance::LoadPreset(const std::string& name)
{
    const std::vector<std::string> names = GetPresetNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (SameText(names[i], name)) {
            // The preset index is the name's position in the list just read.
            if (!m_Presets->LoadPreset(int32_t(i)))
                throw CToolError{"the module could not load the preset '" + names[i] + "'"};
            return;
        }
    }
    throw UsageError("unknown preset '" + name + "' (presets: " + JoinQuoted(names) + ")");
}

std::vector<CCurveInfo> CInstance::GetCurves() const
{
    std::vector<CCurveInfo> curves;
    const int32_t count = m_Curves ? m_Curves->GetCurveCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        CCurveInfo curve;
        curve.m_Name = NameAt(m_Curves->GetCurveName(i, nullptr, 0),
                              [&](char* name, int32_t size) { return m_Curves->GetCurveName(i, name, size); });
        curve.m_Grid = GetCurveGrid(i);
        curves.push_back(std::move(curve));
    }
    return curves;
}

CHostCurveGrid CInstance::GetCurveGrid(int index) const
{
    CHostCurveGrid grid{0.0f, 0.0f, 0};
    // A grid with count 0 stands for a curve that has no sampling or a reader that failed.
    if (!m_Curves || !m_Curves->GetCurveGrid(index, &grid))
        grid = {0.0f, 0.0f, 0};
    return grid;
}

void CInstance::ReadCurve(int index, const float* frequencies, float* values, int count) const
{
    // When the reader is missing or refuses the read, all count values are NaN, so callers can
    // tell an unread value from a level.
    if (!m_Curves || !m_Curves->ReadCurve(index, frequencies, values, count))
        std::fill_n(values, count, NAN);
}

bool CInstance::ReadCurveSamples(int index, const CHostCurveGrid& grid, int first, float* samples, int count,
                                 const float* at, float* values, int atCount) const
{
    return m_CurveSamples && m_CurveSamples->ReadCurveSamples(index, grid, first, samples, count, at, values, atCount);
}

// One row per curve, each as long as frequencies. The result is empty when there is no curve
// reader.
std::vector<std::vector<float>> CInstance::ReadCurves(const std::vector<float>& frequencies) const
{
    const int32_t count = m_Curves ? m_Curves->GetCurveCount() : 0;
    std::vector<std::vector<float>> values(size_t(count), std::vector<float>(frequencies.size()));
    for (int32_t i = 0; i < count; ++i)
        ReadCurve(i, frequencies.data(), values[size_t(i)].data(), int(frequencies.size()));
    return values;
}

void CInstance::SaveState(std::vector<unsigned char>& contents)
{
    // Each chunk is written as its 32-bit size in the machine's byte order followed by its bytes,
    // which is the layout ParseStateFile walks.
    contents.assign(kStateMagic, kStateMagic + sizeof kStateMagic);
    for (const auto& chunk : m_Instance->SaveChunks()) {
        const uint32_t size = static_cast<uint32_t>(chunk.size());
        const auto* sizeBytes = reinterpret_cast<const unsigned char*>(&size);
        contents.insert(contents.end(), sizeBytes, sizeBytes + sizeof size);
        contents.insert(contents.end(), chunk.begin(), chunk.end());
    }
}

size_t CInstance::LoadState(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        throw CToolError{"not a state file of this tool: " + path + " (" + std::strerror(errno) + ")"};
    std::string contents;
    char buffer[65536];
    // Reading stops once the limit is passed, so at most one 64 KiB block beyond the limit is ever
    // held.
    while (in && contents.size() <= kMaxStateBytes) {
        in.read(buffer, sizeof buffer);
        contents.append(buffer, size_t(in.gcount()));
    }
    if (contents.size() > kMaxStateBytes)
        throw CToolError{"not a state file of this tool: " + path + " (larger than " +
                         std::to_string(kMaxStateBytes >> 20) + " MB)"};
    // Without end of file the stream stopped on a read error, not at the file's end.
    if (!in.eof())
        throw CToolError{"not a state file of this tool: " + path};
    const auto chunks = ParseStateFile(contents, path);
    // A file with no chunks returns 0 and never calls RestoreChunks, so the instance keeps its
    // state.
    if (chunks.empty())
        return 0;
    if (m_Instance->RestoreChunks(chunks) != Result::kSuccess)
        throw CToolError{"the module refused the state in " + path};
    return chunks.size();
}

}  // namespace OrvaneHost
