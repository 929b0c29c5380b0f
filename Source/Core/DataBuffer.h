#pragma once

#include "Core/DataHolder.h"
#include "Core/Serializable.h"

#include <memory>

namespace Zephal::Serialization {

class CMemDataObject;

// One value of any kind: scalars and texts as their raw bytes (little-endian), blocks as copies, nested
// objects as a memory data object. Serialisable as "type" (the kind code) and "value" (the raw bytes as
// data, or the nested object), and registered in the object registry under its own class identifier.
class CDataBuffer : public virtual IDataHolder, public virtual ISerializable
{
public:
    static const char* GetClassIdentifier() { return "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}"; }

    // A buffer without a value (kind None) holding initialSize zero bytes.
    explicit CDataBuffer(int initialSize = 0);
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;
    ~CDataBuffer() override;

    int GetKind() const { return m_Kind; }
    // The byte size of the value (the text's length + 1 for a text, 0 for a null text).
    int GetSize() const { return m_Size; }

    bool GetBool(bool& value) const override;
    bool GetInt(int& value) const override;
    bool GetFloat(float& value) const override;
    bool GetDouble(double& value) const override;
    bool GetString(char*& text) const override;
    bool GetData(void*& data, int& size) const override;
    bool GetObject(IDeSerialize& object) const override;

    bool SetBool(const bool& value) override;
    bool SetInt(const int& value) override;
    bool SetFloat(const float& value) override;
    bool SetDouble(const double& value) override;
    bool SetString(const char* text) override;
    // False, and the value unchanged, for a negative size or a missing block of positive size.
    bool SetData(const void* data, int size) override;
    // Keeps what the object writes, whatever Serialize returns.
    bool SetObject(const ISerialize& object) override;

    // True only for a held value of the same kind that equals the argument. Two NaNs are equal.
    bool IsEqualBool(const bool& value) const;
    bool IsEqualInt(const int& value) const;
    bool IsEqualFloat(const float& value) const;
    bool IsEqualDouble(const double& value) const;
    bool IsEqualString(const char* text) const;
    bool IsEqualData(const void* data, int size) const;

    bool Serialize(IWriteDataStream& stream) const override;
    // Replaces the value by the stored one. Damaged values (a text without its NUL) are refused: the
    // buffer is then left without a value and the result is false.
    bool DeSerialize(const IReadDataStream& stream) override;
    const char* GetTypeName() const { return GetClassIdentifier(); }

private:
    void FreeValue();
    bool SetBytes(int kind, const void* bytes, int size);
    bool HasScalar(int kind, int size) const;
    bool IsValidStoredValue() const;

    int m_Size = 0;
    int m_Kind = DataKind::None;
    std::unique_ptr<char[]> m_Bytes;           // every kind but Object; null when there is no data
    std::unique_ptr<CMemDataObject> m_Object;  // kind Object
};

}  // namespace Zephal::Serialization
