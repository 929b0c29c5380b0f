// Loads arbitrary bytes as the XML form of a stored state, in every layout, and reads them the ways
// the system reads states: nothing may fault or leak. What loads must also survive saving: the saved
// text loads again, and after one round the saved text no longer changes.
#include "Core/DataStream.h"
#include "Core/DynamicVector.h"
#include "Core/MemDataObject.h"
#include "Core/ObjectsFactory.h"
#include "Core/TypeSerializer.h"
#include "Core/VectorSerializer.h"
#include "Core/XmlDataObject.h"
#include "Core/XmlParserLimits.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Zephal::Serialization;

namespace {

// A typed object for the run-time reader, with one value of every scalar kind and a nested list.
class IFuzzShape : public virtual ITypeSerializable
{
public:
    static const char* GetInterfaceIdentifier() { return "{3D9A1C55-7E21-4b8f-A0C4-9F2B6E17D308}"; }
};

class CFuzzShape : public virtual IFuzzShape
{
public:
    static const char* GetClassIdentifier() { return "{5B0E7F12-44C9-4d3a-8E61-0A7D2C9B1F46}"; }
    const char* GetTypeName() const override { return GetClassIdentifier(); }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteFloat("value", m_Value); }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool flag = false;
        int count = 0;
        double position = 0.0;
        char* text = nullptr;
        void* data = nullptr;
        int size = 0;
        bool result = stream.ReadFloat("value", m_Value);
        result = stream.ReadBool("flag", flag) && result;
        result = stream.ReadInt("count", count) && result;
        result = stream.ReadDouble("position", position) && result;
        if (stream.ReadString("text", text))
            delete[] text;
        if (stream.ReadData("data", data, size))
            delete[] static_cast<unsigned char*>(data);
        Zephal::Core::TDynamicVector<TRuntimeDeSerializer<IFuzzShape>> children;
        TDynamicVectorDeSerializer<decltype(children)>(&children, "child").DeSerialize(stream);
        for (int i = 0; i < children.GetSize(); ++i)
            delete children[i].GetObject();
        return result;
    }

private:
    float m_Value = 0.0f;
};

const bool s_Registered = Zephal::Runtime::RegisterClassFactory<CFuzzShape, IFuzzShape>();

void ReadAsTheSystemDoes(const CXmlBaseDataObject& stream)
{
    CMemDataObject state;
    state.DeSerialize(stream);
    CMemDataObject copy;
    state.Serialize(copy);

    TRuntimeDeSerializer<IFuzzShape> typed;
    typed.DeSerialize(stream);
    delete typed.GetObject();

    Zephal::Core::TDynamicVector<float, Zephal::Core::CExpGrowthStrategy, Zephal::Core::TMemoryCopier<float>> values;
    TDynamicVectorDeSerializer<decltype(values)>(&values, "item").DeSerialize(stream);

    CFuzzShape shape;
    stream.ReadObject("content", shape);
}

std::string Saved(const CXmlDataObject& object)
{
    char* text = nullptr;
    if (!object.SaveToMemory(text))
        std::abort();
    std::string saved(text);
    delete[] text;
    return saved;
}

void CheckSavedFormIsStable(const CXmlDataObject& loaded, int mode)
{
    const std::string first = Saved(loaded);
    CXmlDataObject again("P", mode);
    if (!again.LoadFromMemory(first.data(), static_cast<int>(first.size())))
        std::abort();
    const std::string second = Saved(again);
    CXmlDataObject third("P", mode);
    if (!third.LoadFromMemory(second.data(), static_cast<int>(second.size())))
        std::abort();
    if (Saved(third) != second)
        std::abort();
}

// The deepest element level and the most attributes of one element in a tree TinyXML built.
CXmlNesting NestingOf(const TiXmlNode& top)
{
    CXmlNesting found;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&top, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        for (const TiXmlElement* child = node->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            found.depth = std::max(found.depth, depth + 1);
            int attributes = 0;
            for (const TiXmlAttribute* a = child->FirstAttribute(); a != nullptr; a = a->Next())
                ++attributes;
            found.attributes = std::max(found.attributes, attributes);
            pending.emplace_back(child, depth + 1);
        }
    }
    return found;
}

// The walk that guards the parser must never find less than what TinyXML builds, also from input
// that TinyXML rejects part-way. Small inputs only: TinyXML is run here without the guard.
void CheckTheParserWalk(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return;
    // As the loader prepares it: cut at the first NUL, then padded.
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::strlen(text.c_str()));
    text.append(8, '\0');
    const CXmlNesting walked = MeasureXmlNesting(text.c_str(), INT_MAX, INT_MAX);
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const CXmlNesting built = NestingOf(document);
    if (built.depth > walked.depth || built.attributes > walked.attributes)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX || !s_Registered)
        return 0;
    CheckTheParserWalk(data, size);
    for (int mode = 0; mode < 3; ++mode) {
        CXmlDataObject object("Preset", mode);
        if (!object.LoadFromMemory(reinterpret_cast<const char*>(data), static_cast<int>(size))) {
            int value = 0;
            if (object.ReadInt("ItemsCount", value) || object.WriteInt("x", 1))
                std::abort();
            continue;
        }
        ReadAsTheSystemDoes(object);
        CheckSavedFormIsStable(object, mode);
    }
    return 0;
}
