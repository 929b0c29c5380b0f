#pragma once

namespace Zephal::Serialization {

class ISerialize;
class IDeSerialize;

// Kind codes of a held value. They are part of the stored form: data buffers write them as "type".
namespace DataKind {
constexpr int None = -1;
constexpr int Object = 0;
constexpr int Bool = 1;
constexpr int Int = 2;
constexpr int Float = 3;
constexpr int Double = 4;
constexpr int String = 5;
constexpr int Data = 6;
}  // namespace DataKind

// Read access to one held value of any kind. A getter succeeds only for the kind that is stored (there
// is no conversion) and writes its destination only on success.
class IConstDataHolder
{
public:
    virtual bool GetBool(bool& value) const = 0;
    virtual bool GetInt(int& value) const = 0;
    virtual bool GetFloat(float& value) const = 0;
    virtual bool GetDouble(double& value) const = 0;
    // A new array copy of the text with its NUL, or null when a null text is held.
    virtual bool GetString(char*& text) const = 0;
    // A new array copy of the block and its size, or null and 0 for an empty block.
    virtual bool GetData(void*& data, int& size) const = 0;
    // Lets the object read the held nested values; its result is the getter's.
    virtual bool GetObject(IDeSerialize& object) const = 0;
    virtual ~IConstDataHolder() = default;
};

// A holder whose value can be replaced; each setter replaces the whole value, kind included.
class IDataHolder : public virtual IConstDataHolder
{
public:
    virtual bool SetBool(const bool& value) = 0;
    virtual bool SetInt(const int& value) = 0;
    virtual bool SetFloat(const float& value) = 0;
    virtual bool SetDouble(const double& value) = 0;
    virtual bool SetString(const char* text) = 0;
    virtual bool SetData(const void* data, int size) = 0;
    virtual bool SetObject(const ISerialize& object) = 0;
};

}  // namespace Zephal::Serialization
