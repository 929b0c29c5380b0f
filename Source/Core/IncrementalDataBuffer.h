#pragma once

#include <memory>

namespace Zephal::Serialization {

class ISerialize;
class IDeSerialize;
class CIncrementalMemDataObject;

// One value of a snapshot: the twin of CDataBuffer, with the same kinds and rules, except that a
// nested object is kept as an incremental snapshot compared with the previous snapshot's one.
class CIncrementalDataBuffer
{
public:
    enum EKind
    {
        kNone = -1,
        kObject = 0,
        kBool = 1,
        kInt = 2,
        kFloat = 3,
        kDouble = 4,
        kString = 5,
        kData = 6,
    };

    CIncrementalDataBuffer();
    CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
    CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;
    ~CIncrementalDataBuffer();

    int GetKind() const { return m_Kind; }
    int GetSize() const { return m_Size; }

    // Getters succeed only for the stored kind and write their destination only then. Texts and
    // blocks are handed out as new arrays that the caller frees with delete[].
    bool GetBool(bool& value) const;
    bool GetInt(int& value) const;
    bool GetFloat(float& value) const;
    bool GetDouble(double& value) const;
    bool GetString(char*& text) const;
    bool GetData(void*& data, int& size) const;
    bool GetObject(IDeSerialize& object) const;

    bool SetBool(const bool& value);
    bool SetInt(const int& value);
    bool SetFloat(const float& value);
    bool SetDouble(const double& value);
    bool SetString(const char* text);
    bool SetData(const void* data, int size);
    // Lets object write itself into a new nested snapshot whose base is the nested snapshot of
    // base (when base holds one). unchanged tells whether the nested state equals the base's.
    // Returns what the object's Serialize returned.
    bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* base, bool& unchanged);

    // True only for a stored value of the same kind that equals the argument.
    bool IsEqualBool(const bool& value) const;
    bool IsEqualInt(const int& value) const;
    bool IsEqualFloat(const float& value) const;
    bool IsEqualDouble(const double& value) const;
    bool IsEqualString(const char* text) const;
    bool IsEqualData(const void* data, int size) const;

    // The nested snapshot of kind 0, or null.
    const CIncrementalMemDataObject* GetNestedObject() const;

private:
    void FreeValue();
    void SetBytes(int kind, const void* bytes, int size);
    bool HasBytes(int kind, int size) const;

    int m_Size = 0;
    int m_Kind = kNone;
    std::unique_ptr<unsigned char[]> m_Bytes;
    std::unique_ptr<CIncrementalMemDataObject> m_Object;
};

}  // namespace Zephal::Serialization
