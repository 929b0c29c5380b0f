#pragma once

#include "Core/DataStream.h"
#include "Core/Serializable.h"

#include <atomic>
#include <string>
#include <vector>

// Small serialisable objects for the serialization tests.
namespace Zephal::TestSupport {

// The interface through which the sample shapes are created by type.
class ISampleShape : public virtual Serialization::ITypeSerializable
{
public:
    static const char* GetInterfaceIdentifier() { return "{6A0F7C3E-1B2D-4c5e-9F80-1A2B3C4D5E6F}"; }
    virtual int GetSide() const = 0;
};

// A shape with one stored int, "side". Counts its live instances so tests can see leaks and
// double deletes.
class CSampleSquare : public virtual ISampleShape
{
public:
    static const char* GetClassIdentifier() { return "{0C1D2E3F-4A5B-4c6d-8E9F-A0B1C2D3E4F5}"; }
    static std::atomic<int> s_Live;

    explicit CSampleSquare(int side = 1) : m_Side(side) { ++s_Live; }
    ~CSampleSquare() override { --s_Live; }
    CSampleSquare(const CSampleSquare&) = delete;
    CSampleSquare& operator=(const CSampleSquare&) = delete;

    int GetSide() const override { return m_Side; }
    const char* GetTypeName() const override { return GetClassIdentifier(); }
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteInt("side", m_Side); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return stream.ReadInt("side", m_Side); }

private:
    int m_Side;
};

// A shape whose content can never be read; it too counts its live instances.
class CSampleBrokenShape : public virtual ISampleShape
{
public:
    static const char* GetClassIdentifier() { return "{9E8D7C6B-5A49-4a38-B726-15F4E3D2C1B0}"; }
    static std::atomic<int> s_Live;

    CSampleBrokenShape() { ++s_Live; }
    ~CSampleBrokenShape() override { --s_Live; }

    int GetSide() const override { return 0; }
    const char* GetTypeName() const override { return GetClassIdentifier(); }
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteInt("side", 0); }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
};

// A typed object that has no class identifier to write.
class CSampleAnonymousShape : public virtual ISampleShape
{
public:
    int GetSide() const override { return 0; }
    const char* GetTypeName() const override { return nullptr; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// Registers the sample shapes (as themselves and as ISampleShape); safe to call repeatedly.
void RegisterSampleShapes();

// Every kind of value, and a nested record: what the stream round trips compare.
struct CSampleRecord : public virtual Serialization::ISerializable
{
    bool flag = false;
    int count = 0;
    float gain = 0.0f;
    double position = 0.0;
    std::string label;
    std::vector<unsigned char> blob;
    bool hasChild = false;
    int childCount = 0;
    std::string childLabel;

    // A record holding a value of every kind, including awkward ones.
    static CSampleRecord Filled();

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    bool operator==(const CSampleRecord& other) const;
};

}  // namespace Zephal::TestSupport
