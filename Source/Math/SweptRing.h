#pragma once

#include "Core/DataStream.h"
#include "Core/Serializable.h"

#include <cstdint>
#include <string>
#include <vector>

// The time side of a swept (time-history) function: a ring of sample times whose size is a power of
// two, the slot of the newest sample, the number of samples held and their average rate. The
// swept functions keep their samples in a column of the same size beside it.
namespace Zephal::Math {

class CSweptRing
{
public:
    // Where Find places a time offset: on no sample (the default applies), on the newest sample,
    // or between the slots a and b = a + 1 at the fraction f.
    struct CBracket
    {
        enum EKind
        {
            Default,
            Newest,
            Between
        };
        EKind kind = Default;
        int a = 0;
        int b = 0;
        float f = 0;
    };

    // The ring size for a requested capacity: 1 for 0 (or less), the smallest power of two above
    // it otherwise, 2 at least when it is not 0, and never above MaxSize.
    static int RingSizeFor(int capacity);
    static constexpr int MaxSize = 1 << 30;

    // Empties the history and gives it ringSize slots whose times read 0.
    void Reset(int ringSize);
    // Empties the history and leaves it without slots (mask 0).
    void Discard();

    int GetSize() const { return static_cast<int>(m_Times.size()); }
    int GetCount() const { return m_Count; }
    int GetCurrentIndex() const { return m_Current; }
    float GetPointsPerSecond() const { return m_PointsPerSecond; }
    float GetDuration() const { return m_Duration; }
    void SetDuration(float duration) { m_Duration = duration; }

    // False when the ring has no slots, or when the history holds samples and time does not
    // exceed the newest time (a NaN time included).
    bool Accepts(float time) const;
    // Moves to the next slot, records the time there and returns that slot; call only after
    // Accepts.
    int Advance(float time);
    // The bracket of a time offset d (negative into the past) among the samples held.
    CBracket Find(float d) const;
    // The slot of an unreduced index.
    int Slot(std::int64_t index) const { return static_cast<int>(index & m_Mask); }

    // "times", "currentIndex", "mask", "pointsCount", "duration", "pointsPerSecond".
    bool Serialize(Serialization::IWriteDataStream& stream) const;
    // Reads the same names, each attempted; the times column is emptied first.
    bool DeSerialize(const Serialization::IReadDataStream& stream);
    // Whether a history just read, whose samples column holds columnLength slots, can be used: both
    // columns of one length n = mask + 1, a power of two of at least 2, and a count and current
    // slot that lie inside the ring; or a history without slots, as constructed.
    bool IsConsistent(std::size_t columnLength) const;

private:
    float Time(std::int64_t index) const { return m_Times[static_cast<std::size_t>(Slot(index))]; }

    std::vector<float> m_Times;
    int m_Current = -1;
    int m_Mask = 0;
    int m_Count = 0;
    float m_Duration = 0;
    float m_PointsPerSecond = 0;
};

// Writes a column in list form: itemName + "Count", then one item per slot named itemName and
// its decimal index.
template <class TColumn, class TWriteItem>
class TColumnSerializer : public Serialization::ISerialize
{
public:
    TColumnSerializer(const TColumn& column, const char* itemName, TWriteItem writeItem)
        : m_Column(column), m_ItemName(itemName), m_WriteItem(writeItem)
    {
    }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;

private:
    const TColumn& m_Column;
    const char* m_ItemName;
    TWriteItem m_WriteItem;
};

// Reads a column in list form. The column grows item by item, so a stored count promises no
// memory; a negative count or the first missing or unreadable item ends the read with false (the
// column then holds the items read so far).
template <class TColumn, class TReadItem>
class TColumnDeSerializer : public Serialization::IDeSerialize
{
public:
    TColumnDeSerializer(TColumn& column, const char* itemName, TReadItem readItem)
        : m_Column(column), m_ItemName(itemName), m_ReadItem(readItem)
    {
    }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    TColumn& m_Column;
    const char* m_ItemName;
    TReadItem m_ReadItem;
};

template <class TColumn, class TWriteItem>
bool TColumnSerializer<TColumn, TWriteItem>::Serialize(Serialization::IWriteDataStream& stream) const
{
    const std::string base(m_ItemName);
    bool result = stream.WriteInt((base + "Count").c_str(), static_cast<int>(m_Column.size()));
    for (std::size_t i = 0; i < m_Column.size(); ++i)
        result = m_WriteItem(stream, (base + std::to_string(i)).c_str(), m_Column[i]) && result;
    return result;
}

template <class TColumn, class TReadItem>
bool TColumnDeSerializer<TColumn, TReadItem>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const std::string base(m_ItemName);
    int count = 0;
    if (!stream.ReadInt((base + "Count").c_str(), count) || count < 0 || count > Serialization::kMaxStoredCount)
        return false;
    for (int i = 0; i < count; ++i) {
        typename TColumn::value_type item{};
        if (!m_ReadItem(stream, (base + std::to_string(i)).c_str(), item))
            return false;
        m_Column.push_back(std::move(item));
    }
    return true;
}

}  // namespace Zephal::Math
