#include "orvane-host/Session.h"

#include "AAX/RecordingPluginGUI.h"
#include "AAXHost/HostString.h"
#include "Core/ClassicLocale.h"
#include "Math/FunctionModel.h"
#include "Plugin/GUIConnections.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <typeinfo>
#include <unistd.h>

namespace OrvaneHost {

using namespace ZephalExt::AAXHost;

namespace {

constexpr char kStateMagic[8] = {'O', 'R', 'V', 'S', 'T', 'A', 'T', 'E'};
constexpr size_t kMaxStateBytes = 64u << 20;

}  // namespace

double ParseNumber(const std::string& text, const std::string& what)
{
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, Zephal::CoreUtilities::ClassicLocale());
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
        throw CToolError{"not a number for " + what + ": '" + text + "'"};
    return value;
}

void WriteFileAtomically(const std::string& path, const std::string& contents)
{
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        throw CToolError{"cannot write " + path + ": " + std::strerror(errno)};
    bool written = ::write(descriptor, contents.data(), contents.size()) == ssize_t(contents.size());
    written = (::close(descriptor) == 0) && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw CToolError{"cannot write " + path + ": " + reason};
    }
}

CModule::CModule(const std::string& path)
{
    std::string error;
    m_Host = CHost::Load(path, error);
    if (!m_Host)
        throw CToolError{error};
    m_Host->Startup();
    if (m_Host->Register() != Result::kSuccess || m_Host->GetDescription().m_Effects.empty())
        throw CToolError{"the module " + path + " did not register an effect"};
}

CModule::~CModule() = default;

const CHostEffectInfo& CModule::GetEffect() const
{
    return m_Host->GetDescription().m_Effects.front();
}

int CModule::FindComponent(int channels) const
{
    const auto& components = GetEffect().m_Components;
    for (size_t i = 0; i < components.size(); ++i) {
        if ((components[i].GetProperty(Property::kInputStemFormat) & 0xFFFF) == channels)
            return static_cast<int>(i);
    }
    return 0;
}

CInstance::CInstance(CModule& module, int channels, float sampleRate)
{
    CHostInstanceOptions options;
    options.m_SampleRate = sampleRate;
    m_Instance = module.GetHost().CreateInstance(0, module.FindComponent(channels), options);
    if (!m_Instance)
        throw CToolError{"the module refused to create an instance"};
}

std::string CInstance::FindParameter(const std::string& nameOrId) const
{
    for (const std::string& id : m_Instance->GetParameterIds()) {
        if (id == nameOrId || m_Instance->GetParameterName(id) == nameOrId)
            return id;
    }
    throw CToolError{"unknown parameter '" + nameOrId + "'"};
}

void CInstance::SetParameter(const std::string& nameOrId, const std::string& valueText)
{
    const std::string id = FindParameter(nameOrId);
    ParseNumber(valueText, nameOrId);
    CHostString text;
    text.Set(valueText.c_str());
    double normalized = 0.0;
    if (m_Instance->GetParameters()->GetParameterValueFromText(id.c_str(), &normalized, &text) != Result::kSuccess)
        throw CToolError{"value out of range for " + nameOrId + ": " + valueText};
    m_Instance->SetParameterNormalized(id, normalized);
}

Zephal::Audio::Plugin::IPluginGUIConnections* CInstance::Connections() const
{
    void* pointer = nullptr;
    int32_t written = 0;
    if (m_Instance->GetParameters()->GetHostCustomData(kCustomDataGUI, sizeof pointer, &pointer, &written) != 0 ||
        !pointer)
        return nullptr;
    auto* gui = static_cast<Zephal::Audio::Plugin::IPluginGUI*>(pointer);
    // The module is loaded apart from this program: compare the type by name before using it.
    if (std::strcmp(typeid(*gui).name(), typeid(ZephalExt::AAXPlugin::CRecordingPluginGUI).name()) != 0)
        return nullptr;
    return static_cast<ZephalExt::AAXPlugin::CRecordingPluginGUI*>(gui)->GetConnections();
}

std::vector<std::string> CInstance::GetCurveNames() const
{
    std::vector<std::string> names;
    auto* connections = Connections();
    auto* curves = connections ? connections->GetOutputCurves() : nullptr;
    for (int i = 0; curves && i < curves->GetCount(); ++i) {
        const char* name = curves->GetAt(i).GetInfo().GetName();
        names.emplace_back(name ? name : "");
    }
    return names;
}

std::vector<std::vector<float>> CInstance::ReadCurves(const std::vector<float>& frequencies) const
{
    std::vector<std::vector<float>> values;
    auto* connections = Connections();
    auto* curves = connections ? connections->GetOutputCurves() : nullptr;
    for (int i = 0; curves && i < curves->GetCount(); ++i) {
        auto curve = curves->GetAt(i).Get();
        std::vector<float> row;
        row.reserve(frequencies.size());
        for (float frequency : frequencies)
            row.push_back(curve ? curve->Evaluate(frequency) : NAN);
        values.push_back(std::move(row));
    }
    return values;
}

void CInstance::SaveState(const std::string& path)
{
    std::string contents(kStateMagic, sizeof kStateMagic);
    for (const auto& chunk : m_Instance->SaveChunks()) {
        const uint32_t size = static_cast<uint32_t>(chunk.size());
        contents.append(reinterpret_cast<const char*>(&size), sizeof size);
        contents.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    }
    WriteFileAtomically(path, contents);
}

void CInstance::LoadState(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string contents = buffer.str();
    if (!in || contents.size() > kMaxStateBytes ||
        contents.compare(0, sizeof kStateMagic, kStateMagic, sizeof kStateMagic) != 0)
        throw CToolError{"not a state file of this tool: " + path};
    std::vector<std::vector<unsigned char>> chunks;
    size_t position = sizeof kStateMagic;
    while (position < contents.size()) {
        uint32_t size = 0;
        if (contents.size() - position < sizeof size)
            throw CToolError{"truncated state file: " + path};
        std::memcpy(&size, contents.data() + position, sizeof size);
        position += sizeof size;
        if (size < uint32_t(kChunkHeaderSize) || size > contents.size() - position)
            throw CToolError{"truncated state file: " + path};
        const auto* bytes = reinterpret_cast<const unsigned char*>(contents.data() + position);
        std::vector<unsigned char> chunk(bytes, bytes + size);
        // The header's size must describe exactly the bytes that follow it.
        int32_t declared = 0;
        std::memcpy(&declared, chunk.data(), sizeof declared);
        if (declared < 0 || size_t(declared) != size - size_t(kChunkHeaderSize))
            throw CToolError{"corrupt chunk in state file: " + path};
        chunks.push_back(std::move(chunk));
        position += size;
    }
    m_Instance->RestoreChunks(chunks);
}

}  // namespace OrvaneHost
