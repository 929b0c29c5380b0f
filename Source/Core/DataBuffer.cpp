/*
 * Holds one tagged value as a kind code plus either an owned byte array or an owned nested memory
 * data object, never both after a setter. Every setter clears the old storage and then fills the
 * new state. Every getter first checks the kind, and for scalars the exact byte width, so no
 * conversion ever happens. Copies handed out are new arrays the caller deletes with array delete.
 * Serialize and DeSerialize use the same "type" and "value" pair, and DeSerialize refuses a text
 * whose last byte is not NUL.
 */
#include "Core/DataBuffer.h"

#include "Core/DataStream.h"
#include "Core/MemDataObject.h"
#include "Core/ObjectsFactory.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace Zephal::Serialization {

namespace {

// Copies the raw bytes into a T through memcpy, which stays valid whatever the alignment of the
// array.
template <class T>
T LoadBytes(const char* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <class T>
bool SameNumber(T a, T b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Returns a new array of size bytes that the caller frees with array delete.
char* CopyBlock(const char* bytes, int size)
{
    char* copy = new char[static_cast<size_t>(size)];
    std::memcpy(copy, bytes, static_cast<size_t>(size));
    return copy;
}

// Stored memory objects name no types, but the buffer is creatable by its identifier wherever it is linked.
const bool s_Registered = Runtime::RegisterClassFactory<CDataBuffer>();

}  // namespace

// The "()" zero-fills the bytes, but the kind stays None, so no getter succeeds on them.
CDataBuffer::CDataBuffer(int initialSize)
{
    if (initialSize > 0) {
        m_Bytes.reset(new char[static_cast<size_t>(initialSize)]());
        m_Size = initialSize;
    }
}

CDataBuffer::~CDataBuffer() = default;

// Drops both storages but keeps m_Kind, which callers set next; the size is reset only when some
// storage was held.
void CDataBuffer::FreeValue()
{
    if (m_Bytes != nullptr || m_Object != nullptr)
        m_Size = 0;
    m_Bytes.reset();
    m_Object.reset();
}

// Replaces the whole value. With size 0 no array is kept, so a null text or an empty block is held
// as its kind plus null bytes; bytes must point at size bytes when size is positive.
bool CDataBuffer::SetBytes(int kind, const void* bytes, int size)
{
    FreeValue();
    m_Kind = kind;
    m_Size = size;
    if (size > 0)
        m_Bytes.reset(CopyBlock(static_cast<const char*>(bytes), size));
    return true;
}

// A scalar needs its kind, its exact width and its bytes: an Int stored with 2 bytes is refused
// rather than read past its end.
bool CDataBuffer::HasScalar(int kind, int size) const
{
    return m_Kind == kind && m_Size == size && m_Bytes != nullptr;
}

bool CDataBuffer::GetBool(bool& value) const
{
    if (!HasScalar(DataKind::Bool, 1))
        return false;
    // Any byte but 0 is true: a damaged store must not produce a bool that is neither.
    value = m_Bytes[0] != 0;
    return true;
}

bool CDataBuffer::GetInt(int& value) const
{
    if (!HasScalar(DataKind::Int, sizeof(int)))
        return false;
    value = LoadBytes<int>(m_Bytes.get());
    return true;
}

bool CDataBuffer::GetFloat(float& value) const
{
    if (!HasScalar(DataKind::Float, sizeof(float)))
        return false;
    value = LoadBytes<float>(m_Bytes.get());
    return true;
}

bool CDataBuffer::GetDouble(double& value) const
{
    if (!HasScalar(DataKind::Double, sizeof(double)))
        return false;
    value = LoadBytes<double>(m_Bytes.get());
    return true;
}

bool CDataBuffer::GetString(char*& text) const
{
    if (m_Kind != DataKind::String)
        return false;
    // A held null text succeeds and hands out null; the copy includes the NUL because m_Size
    // counts it.
    text = m_Bytes != nullptr ? CopyBlock(m_Bytes.get(), m_Size) : nullptr;
    return true;
}

bool CDataBuffer::GetData(void*& data, int& size) const
{
    if (m_Kind != DataKind::Data)
        return false;
    if (m_Bytes == nullptr) {
        data = nullptr;
        size = 0;
        return true;
    }
    data = CopyBlock(m_Bytes.get(), m_Size);
    size = m_Size;
    return true;
}

bool CDataBuffer::GetObject(IDeSerialize& object) const
{
    if (m_Kind != DataKind::Object || m_Object == nullptr || m_Size == 0)
        return false;
    return object.DeSerialize(*m_Object);
}

bool CDataBuffer::SetBool(const bool& value)
{
    const char byte = value ? 1 : 0;
    return SetBytes(DataKind::Bool, &byte, 1);
}

bool CDataBuffer::SetInt(const int& value)
{
    return SetBytes(DataKind::Int, &value, sizeof(value));
}

bool CDataBuffer::SetFloat(const float& value)
{
    return SetBytes(DataKind::Float, &value, sizeof(value));
}

bool CDataBuffer::SetDouble(const double& value)
{
    return SetBytes(DataKind::Double, &value, sizeof(value));
}

bool CDataBuffer::SetString(const char* text)
{
    if (text == nullptr)
        return SetBytes(DataKind::String, nullptr, 0);
    const size_t length = std::strlen(text);
    // Refused because length + 1 must fit in an int; for example "abc" is stored as 4 bytes.
    if (length >= static_cast<size_t>(INT_MAX))
        return false;
    return SetBytes(DataKind::String, text, static_cast<int>(length) + 1);
}

bool CDataBuffer::SetData(const void* data, int size)
{
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    return SetBytes(DataKind::Data, data, size);
}

bool CDataBuffer::SetObject(const ISerialize& object)
{
    // The nested object is written before FreeValue, so the old value is dropped only once the new
    // one has been built.
    auto nested = std::make_unique<CMemDataObject>();
    object.Serialize(*nested);
    FreeValue();
    m_Kind = DataKind::Object;
    m_Object = std::move(nested);
    // GetObject refuses a size of 0, so a nonzero byte count is recorded here.
    m_Size = sizeof(CMemDataObject);
    return true;
}

bool CDataBuffer::IsEqualBool(const bool& value) const
{
    return HasScalar(DataKind::Bool, 1) && (m_Bytes[0] != 0) == value;
}

bool CDataBuffer::IsEqualInt(const int& value) const
{
    return HasScalar(DataKind::Int, sizeof(int)) && LoadBytes<int>(m_Bytes.get()) == value;
}

bool CDataBuffer::IsEqualFloat(const float& value) const
{
    return HasScalar(DataKind::Float, sizeof(float)) && SameNumber(LoadBytes<float>(m_Bytes.get()), value);
}

bool CDataBuffer::IsEqualDouble(const double& value) const
{
    return HasScalar(DataKind::Double, sizeof(double)) && SameNumber(LoadBytes<double>(m_Bytes.get()), value);
}

bool CDataBuffer::IsEqualString(const char* text) const
{
    if (m_Kind != DataKind::String)
        return false;
    // A null argument matches only a held null text, and a held null text matches no other
    // argument.
    if (text == nullptr)
        return m_Bytes == nullptr;
    if (m_Size == 0 || m_Bytes == nullptr)
        return false;
    return std::strcmp(m_Bytes.get(), text) == 0;
}

bool CDataBuffer::IsEqualData(const void* data, int size) const
{
    if (m_Kind != DataKind::Data)
        return false;
    // A null block matches only a held empty block, whatever size is passed; a non-null block of
    // size 0 also matches an empty one.
    if (data == nullptr)
        return m_Bytes == nullptr;
    if (size != m_Size)
        return false;
    if (size == 0)
        return true;
    return m_Bytes != nullptr && std::memcmp(m_Bytes.get(), data, static_cast<size_t>(size)) == 0;
}

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
    // Written before the value and whatever the kind; its result is folded into the return value.
    const bool typeWritten = stream.WriteInt("type", m_Kind);
    if (m_Kind == DataKind::Object) {
        // A nested object lost by a failed read has nothing to write: report the incomplete value.
        if (m_Object == nullptr)
            return false;
        stream.WriteObject("value", *m_Object);
        return typeWritten;
    }
    // A held null text or empty block is written as a null block of size 0.
    return stream.WriteData("value", m_Bytes.get(), m_Bytes != nullptr ? m_Size : 0) && typeWritten;
}

// DeSerialize keeps bytes only with a size above 0, so m_Size - 1 is a valid index; for example
// "hi" stored as 3 bytes passes, as 2 bytes fails.
bool CDataBuffer::IsValidStoredValue() const
{
    // Texts are handed out as C strings: a stored text must end in its NUL.
    if (m_Kind == DataKind::String && m_Bytes != nullptr)
        return m_Bytes[m_Size - 1] == '\0';
    return true;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream)
{
    FreeValue();
    // Preset to the current kind: a failed read of "type" keeps the old kind and only makes the
    // final result false, while the value is still read.
    int kind = m_Kind;
    const bool result = stream.ReadInt("type", kind);
    m_Kind = kind;

    if (m_Kind == DataKind::Object) {
        auto nested = std::make_unique<CMemDataObject>();
        // On failure the buffer is left as kind Object with no nested object, which Serialize then
        // reports as false.
        if (!stream.ReadObject("value", *nested))
            return false;
        m_Object = std::move(nested);
        m_Size = sizeof(CMemDataObject);
        return result;
    }

    void* data = nullptr;
    int size = 0;
    if (!stream.ReadData("value", data, size))
        return false;
    // Owned at once, so the block that was read is freed on every return path below.
    std::unique_ptr<char[]> bytes(static_cast<char*>(data));
    // A null block or a size of 0 or less is taken as an empty value with no bytes.
    if (bytes == nullptr || size <= 0) {
        bytes.reset();
        size = 0;
    }
    m_Bytes = std::move(bytes);
    m_Size = size;
    if (!IsValidStoredValue()) {
        // Leaves no bytes behind, while the kind that was read stays set.
        FreeValue();
        return false;
    }
    return result;
}

}  // namespace Zephal::Serialization
