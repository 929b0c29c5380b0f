/*
 * Stores one typed value, tagged with its kind, either as a copied byte array or as a nested
 * incremental snapshot. Each setter first frees the old value through FreeValue and then copies
 * its input. Getters and IsEqual methods check the kind, and for fixed-width kinds the exact byte
 * count, before touching the bytes. Texts are stored with their terminator. A null or empty text
 * or block leaves the kind set but stores no bytes; getters hand that back as null, and IsEqual
 * counts it equal to null or empty input.
 */
#include "Core/IncrementalDataBuffer.h"

#include "Core/IncrementalMemDataObject.h"
#include "Core/Serializable.h"

#include <cstring>

namespace Zephal::Serialization {

CIncrementalDataBuffer::CIncrementalDataBuffer() = default;

CIncrementalDataBuffer::~CIncrementalDataBuffer() = default;

void CIncrementalDataBuffer::FreeValue()
{
    m_Bytes.reset();
    m_Object.reset();
    m_Size = 0;
}

// The kind is set even when nothing is copied, so a null text still reads back as kString; null
// bytes or a size of 0 or less leave m_Size at 0.
void CIncrementalDataBuffer::SetBytes(int kind, const void* bytes, int size)
{
    FreeValue();
    m_Kind = kind;
    if (bytes && size > 0) {
        m_Bytes.reset(new unsigned char[size]);
        std::memcpy(m_Bytes.get(), bytes, static_cast<size_t>(size));
        m_Size = size;
    }
}

// Fixed-width kinds must match both tag and byte count, so a value is read only from bytes of its
// own kind and width.
bool CIncrementalDataBuffer::HasBytes(int kind, int size) const
{
    return m_Kind == kind && m_Size == size && m_Bytes;
}

bool CIncrementalDataBuffer::GetBool(bool& value) const
{
    if (!HasBytes(kBool, 1))
        return false;
    value = m_Bytes[0] != 0;
    return true;
}

bool CIncrementalDataBuffer::GetInt(int& value) const
{
    if (!HasBytes(kInt, sizeof(int)))
        return false;
    // Copying bytes avoids reading the unsigned char array through an int pointer.
    std::memcpy(&value, m_Bytes.get(), sizeof(int));
    return true;
}

bool CIncrementalDataBuffer::GetFloat(float& value) const
{
    if (!HasBytes(kFloat, sizeof(float)))
        return false;
    std::memcpy(&value, m_Bytes.get(), sizeof(float));
    return true;
}

bool CIncrementalDataBuffer::GetDouble(double& value) const
{
    if (!HasBytes(kDouble, sizeof(double)))
        return false;
    std::memcpy(&value, m_Bytes.get(), sizeof(double));
    return true;
}

bool CIncrementalDataBuffer::GetString(char*& text) const
{
    if (m_Kind != kString)
        return false;
    if (!m_Bytes) {
        text = nullptr;
        return true;
    }
    // The copy includes the stored terminator ("hi" gives 3 bytes), so the caller receives
    // terminated text it must free with delete[].
    text = new char[m_Size];
    std::memcpy(text, m_Bytes.get(), static_cast<size_t>(m_Size));
    return true;
}

bool CIncrementalDataBuffer::GetData(void*& data, int& size) const
{
    if (m_Kind != kData)
        return false;
    if (!m_Bytes) {
        data = nullptr;
        size = 0;
        return true;
    }
    unsigned char* copy = new unsigned char[m_Size];
    std::memcpy(copy, m_Bytes.get(), static_cast<size_t>(m_Size));
    data = copy;
    size = m_Size;
    return true;
}

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const
{
    // For kObject, m_Size is only a presence marker set by SetObject, not a byte count.
    if (m_Kind != kObject || !m_Object || m_Size == 0)
        return false;
    return object.DeSerialize(*m_Object);
}

bool CIncrementalDataBuffer::SetBool(const bool& value)
{
    const unsigned char byte = value ? 1 : 0;
    SetBytes(kBool, &byte, 1);
    return true;
}

bool CIncrementalDataBuffer::SetInt(const int& value)
{
    SetBytes(kInt, &value, sizeof(int));
    return true;
}

bool CIncrementalDataBuffer::SetFloat(const float& value)
{
    SetBytes(kFloat, &value, sizeof(float));
    return true;
}

bool CIncrementalDataBuffer::SetDouble(const double& value)
{
    SetBytes(kDouble, &value, sizeof(double));
    return true;
}

bool CIncrementalDataBuffer::SetString(const char* text)
{
    // The +1 keeps the terminator: "ab" stores 3 bytes, "" stores 1, and null stores none.
    SetBytes(kString, text, text ? static_cast<int>(std::strlen(text)) + 1 : 0);
    return true;
}

bool CIncrementalDataBuffer::SetData(const void* data, int size)
{
    SetBytes(kData, data, size);
    return true;
}

// The nested snapshot and kind kObject are stored even when Serialize fails; only the return value
// reports the failure.
bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* base, bool& unchanged)
{
    FreeValue();
    // If the base held another kind under this name, such as an int, it has no nested snapshot, so
    // the new one has no base and never reports unchanged.
    const CIncrementalMemDataObject* nestedBase = base ? base->GetNestedObject() : nullptr;
    auto nested = std::make_unique<CIncrementalMemDataObject>(nestedBase);
    const bool written = object.Serialize(*nested);
    unchanged = nested->IsUnchanged();
    // The nested base was needed only for this comparison; the base snapshot may go before this one.
    nested->SetBase(nullptr);
    m_Object = std::move(nested);
    m_Kind = kObject;
    // Any nonzero value works here; GetObject and GetNestedObject test only that m_Size is not 0.
    m_Size = static_cast<int>(sizeof(CIncrementalMemDataObject));
    return written;
}

const CIncrementalMemDataObject* CIncrementalDataBuffer::GetNestedObject() const
{
    return m_Kind == kObject && m_Size != 0 ? m_Object.get() : nullptr;
}

bool CIncrementalDataBuffer::IsEqualBool(const bool& value) const
{
    // The stored byte is always 0 or 1 (see SetBool), so comparing truth values matches comparing
    // bytes.
    return HasBytes(kBool, 1) && (m_Bytes[0] != 0) == value;
}

bool CIncrementalDataBuffer::IsEqualInt(const int& value) const
{
    return HasBytes(kInt, sizeof(int)) && std::memcmp(m_Bytes.get(), &value, sizeof(int)) == 0;
}

// Floating-point values compare by their bits: a snapshot must restore exactly what was written,
// so -0 differs from 0 and a NaN equals only the same NaN.
bool CIncrementalDataBuffer::IsEqualFloat(const float& value) const
{
    return HasBytes(kFloat, sizeof(float)) && std::memcmp(m_Bytes.get(), &value, sizeof(float)) == 0;
}

bool CIncrementalDataBuffer::IsEqualDouble(const double& value) const
{
    return HasBytes(kDouble, sizeof(double)) && std::memcmp(m_Bytes.get(), &value, sizeof(double)) == 0;
}

bool CIncrementalDataBuffer::IsEqualString(const char* text) const
{
    if (m_Kind != kString)
        return false;
    if (!text)
        return !m_Bytes;
    // The length is checked before memcmp, so memcmp never reads past either text: "ab" (3 bytes)
    // and "abc" (4) differ on size alone.
    return m_Bytes && static_cast<size_t>(m_Size) == std::strlen(text) + 1 &&
           std::memcmp(m_Bytes.get(), text, static_cast<size_t>(m_Size)) == 0;
}

bool CIncrementalDataBuffer::IsEqualData(const void* data, int size) const
{
    if (m_Kind != kData)
        return false;
    // Null data or a size of 0 or less equals only a buffer without bytes, which is what SetData
    // stores for such input.
    if (!data || size <= 0)
        return !m_Bytes;
    return m_Bytes && m_Size == size && std::memcmp(m_Bytes.get(), data, static_cast<size_t>(size)) == 0;
}

}  // namespace Zephal::Serialization
