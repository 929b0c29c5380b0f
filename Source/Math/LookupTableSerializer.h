#pragma once

#include "Core/DataStream.h"
#include "Core/Serializable.h"

#include <bit>
#include <cstdint>
#include <cstring>

// Writes and reads a lookup table as the named values "min", "max", "valuesCount" and "values"
// (the samples as 32-bit IEEE floats in little-endian byte order; the guards are not stored).
namespace Zephal::Serialization {

static_assert(std::endian::native == std::endian::little, "stored samples are little-endian floats");

template <class TTable>
class TLookupTableSerializer : public ISerialize
{
public:
    explicit TLookupTableSerializer(const TTable* table) : m_Table(table) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        static_assert(sizeof(typename TTable::ValueType) == 4, "samples are stored as 32-bit floats");
        const int count = m_Table->GetCount();
        bool result = stream.WriteFloat("min", m_Table->GetMin());
        result = stream.WriteFloat("max", m_Table->GetMax()) && result;
        result = stream.WriteInt("valuesCount", count) && result;
        result = stream.WriteData("values", m_Table->GetSamples(), count * 4) && result;
        return result;
    }

private:
    const TTable* m_Table;
};

template <class TTable>
class TLookupTableDeSerializer : public IDeSerialize
{
public:
    explicit TLookupTableDeSerializer(TTable* table) : m_Table(table) {}

    // A block whose length does not hold exactly "valuesCount" samples is ignored: the table keeps
    // its count and samples (the range read before still applies) and the read still counts.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        using T = typename TTable::ValueType;
        T min = T(0);
        const bool minRead = stream.ReadFloat("min", min);
        if (minRead)
            m_Table->SetMin(min);
        T max = T(0);
        const bool maxRead = stream.ReadFloat("max", max);
        if (maxRead)
            m_Table->SetMax(max);

        int count = 0;
        const bool countRead = stream.ReadInt("valuesCount", count);
        bool valuesRead = false;
        if (countRead) {
            void* data = nullptr;
            int size = 0;
            valuesRead = stream.ReadData("values", data, size);
            if (valuesRead && HoldsExactly(data, size, count)) {
                m_Table->SetCount(count);
                if (count > 0)
                    std::memcpy(m_Table->GetSamples(), data, static_cast<size_t>(count) * sizeof(T));
                m_Table->UpdateGuards();
            }
            delete[] static_cast<char*>(data);
        }
        return minRead && maxRead && countRead && valuesRead;
    }

private:
    // Compared in 64 bits: a count of 2^30 + 1 must not match a block of 4 bytes.
    static bool HoldsExactly(const void* data, int size, int count)
    {
        if (count < 0 || count > TTable::MaxCount || size < 0)
            return false;
        if (count > 0 && data == nullptr)
            return false;
        return static_cast<std::int64_t>(size) == static_cast<std::int64_t>(count) * 4;
    }

    TTable* m_Table;
};

}  // namespace Zephal::Serialization
