// Skin attribute texts are untrusted: the typed readers, the path reader, the variable expansion
// and the stored form of attribute sets must take any bytes.
// Input: the first byte is the delimiter; then lines. "name=value" lines are attributes and
// variables; other lines are texts to expand. A line "#<n>" stores n as the count of the stored form.
#include "Core/AttributeReaders.h"
#include "Core/CharString.h"
#include "Core/MemDataObject.h"
#include "Core/NamedAttributesSerializer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Zephal;

class CPair : public Serialization::ISerialize
{
public:
    CPair(const std::string& name, const std::string& value) : m_Name(name), m_Value(value) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        if (!m_Name.empty())
            stream.WriteString("name", m_Name.c_str());
        stream.WriteString("value", m_Value.c_str());
        return true;
    }

private:
    std::string m_Name;
    std::string m_Value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char delimiter = static_cast<char>(data[0]);
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> lines;
    for (size_t start = 0; start <= input.size();) {
        const size_t end = input.find('\n', start);
        lines.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }

    Containers::CNamedAttributes attributes;
    Serialization::CMemDataObject stored;
    int storedCount = 0;
    for (const std::string& line : lines) {
        const std::string clean = line.substr(0, line.find('\0'));
        const size_t equals = clean.find('=');
        if (equals != std::string::npos) {
            const std::string name = clean.substr(0, equals);
            const std::string value = clean.substr(equals + 1);
            attributes.SetValue(name.c_str(), value.c_str());
            stored.WriteObject(std::to_string(storedCount++).c_str(), CPair(name, value));
        } else if (!clean.empty() && clean[0] == '#') {
            stored.WriteInt("count", std::atoi(clean.c_str() + 1));
        }
    }

    for (const std::string& line : lines) {
        const std::string clean = line.substr(0, line.find('\0'));
        Core::CCharString text(clean.c_str());
        Containers::ExpandVariables(attributes, text, delimiter);
        Containers::GetIntAttribute(attributes, clean.c_str(), 0);
        Containers::GetFloatAttribute(attributes, clean.c_str(), 0.0f);
        Containers::GetColorAttribute(attributes, clean.c_str(), Graphics::CColor());
        std::unique_ptr<char[]> path(Containers::GetPathAttribute(attributes, clean.c_str(), "base"));
    }
    Containers::CNamedAttributes expanded(attributes);
    Containers::ExpandAttributeVariables(attributes, expanded, delimiter);

    Containers::CNamedAttributes read;
    Serialization::CNamedAttributesDeSerializer(read).DeSerialize(stored);
    return 0;
}
