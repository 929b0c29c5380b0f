/*
 * Defines the sample objects that the serialization tests round trip: the live counters of the two
 * shapes, their factory registration, and CSampleRecord with its nested child.
 * CSampleRecord::Serialize writes each field under its own key, and writes a nested CChild built
 * from childCount and childLabel only when hasChild is set. DeSerialize reads the same keys back
 * and frees the string and data buffers the stream hands out. It sets hasChild from whether the
 * child could be read. Both keep going after a failed field, so every key is attempted, and report
 * any failure in their combined result.
 */
#include "support/SerializationSamples.h"

#include "Core/ObjectsFactory.h"

#include <cstring>
#include <limits>
#include <memory>

namespace Zephal::TestSupport {

std::atomic<int> CSampleSquare::s_Live{0};
std::atomic<int> CSampleBrokenShape::s_Live{0};

void RegisterSampleShapes()
{
    Runtime::RegisterClassFactory<CSampleSquare>();
    Runtime::RegisterClassFactory<CSampleSquare, ISampleShape>();
    Runtime::RegisterClassFactory<CSampleBrokenShape>();
    Runtime::RegisterClassFactory<CSampleBrokenShape, ISampleShape>();
}

namespace {

// The nested part of a record.
struct CChild : public virtual Serialization::ISerializable
{
    int count = 0;
    std::string label;

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        // The count's result is kept aside and WriteString sits on the left of the &&, so the
        // label is still written after a failed count.
        const bool countWritten = stream.WriteInt("count", count);
        return stream.WriteString("label", label.c_str()) && countWritten;
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool countRead = stream.ReadInt("count", count);
        char* text = nullptr;
        const bool labelRead = stream.ReadString("label", text);
        // The buffer from ReadString is released with delete[] when owned leaves scope, on every
        // path through this method.
        const std::unique_ptr<char[]> owned(text);
        // A failed read or a null text leaves label unchanged; the returned result still reports
        // the failure.
        if (labelRead && text != nullptr)
            label = text;
        return countRead && labelRead;
    }
};

}  // namespace

CSampleRecord CSampleRecord::Filled()
{
    CSampleRecord record;
    record.flag = true;
    // The lowest int tests the edge of the int range. 0.1f and -1/3 need full precision to read
    // back the same bits, which operator== compares with memcmp.
    record.count = std::numeric_limits<int>::min();
    record.gain = 0.1f;
    record.position = -1.0 / 3.0;
    // Leading and trailing spaces, markup characters, quotes, a tab, a newline, a control byte,
    // non-ASCII bytes and a reference-like text put any escaping the formats do to the test.
    record.label = "  a<b & \"c\" 'd'\ttab\nline\x01 \xc3\xa9 &#x41; ";
    // Every byte value appears once, in falling order: 255, 254, ... 0.
    for (int i = 0; i < 256; ++i)
        record.blob.push_back(static_cast<unsigned char>(255 - i));
    record.hasChild = true;
    record.childCount = 42;
    record.childLabel = "inner";
    return record;
}

// Each write sits on the left of &&, so it runs even after an earlier failure; result stays true
// only if every write succeeded.
bool CSampleRecord::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteBool("flag", flag);
    result = stream.WriteInt("count", count) && result;
    result = stream.WriteFloat("gain", gain) && result;
    result = stream.WriteDouble("position", position) && result;
    result = stream.WriteString("label", label.c_str()) && result;
    result = stream.WriteData("blob", blob.data(), static_cast<int>(blob.size())) && result;
    // The child key is written only when hasChild is set, so DeSerialize can tell a record with a
    // child from one without.
    if (hasChild) {
        CChild child;
        child.count = childCount;
        child.label = childLabel;
        result = stream.WriteObject("child", child) && result;
    }
    return result;
}

bool CSampleRecord::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool result = stream.ReadBool("flag", flag);
    result = stream.ReadInt("count", count) && result;
    result = stream.ReadFloat("gain", gain) && result;
    result = stream.ReadDouble("position", position) && result;
    char* text = nullptr;
    if (stream.ReadString("label", text)) {
        const std::unique_ptr<char[]> owned(text);
        label = text != nullptr ? text : "";
    } else {
        result = false;
    }
    void* data = nullptr;
    int size = 0;
    // Once ReadData succeeds, data is freed as a char array on leaving the block; a null data
    // yields an empty blob, whatever size says.
    if (stream.ReadData("blob", data, size)) {
        const std::unique_ptr<char[]> owned(static_cast<char*>(data));
        const auto* bytes = static_cast<const unsigned char*>(data);
        blob.assign(bytes, bytes + (data != nullptr ? size : 0));
    } else {
        result = false;
    }
    // A missing child is not a failure. hasChild records it, and the child's defaults, 0 and an
    // empty label, are copied over.
    CChild child;
    hasChild = stream.ReadObject("child", child);
    childCount = child.count;
    childLabel = child.label;
    return result;
}

bool CSampleRecord::operator==(const CSampleRecord& other) const
{
    // gain and position are compared byte by byte, so a NaN equals itself when its bits match, and
    // 0.0 differs from -0.0.
    return flag == other.flag && count == other.count && std::memcmp(&gain, &other.gain, sizeof(gain)) == 0 &&
           std::memcmp(&position, &other.position, sizeof(position)) == 0 && label == other.label &&
           blob == other.blob && hasChild == other.hasChild && childCount == other.childCount &&
           childLabel == other.childLabel;
}

}  // namespace Zephal::TestSupport
