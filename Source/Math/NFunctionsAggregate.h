#pragma once

#include "Core/ContainerInterfaces.h"
#include "Math/CompiledFormula.h"
#include "Math/FunctionModel.h"
#include "Math/HeldObject.h"

#include <string>
#include <vector>

namespace Zephal::Math {

// A function of one variable over an ordered list of functions of interface T; entries may be
// null. When the ownership flag equals 1 the aggregate deletes the entries it drops (on
// destruction, on shrinking, on reading); otherwise it only borrows them. Stored as "functions":
// "itemCount", then "item0", "item1", ... each a typed sub-object ("isNull" for a null entry).
template <class T>
class TNFunctionsAggregate : public virtual T, public virtual Containers::ICount
{
public:
    TNFunctionsAggregate& operator=(const TNFunctionsAggregate&) = delete;
    ~TNFunctionsAggregate() override { DropFrom(0); }

    int GetCount() const override { return static_cast<int>(m_Entries.size()); }

    // Drops (and, when owning, deletes) the entries from count on, or adds null entries up to
    // count. A negative count changes nothing.
    void SetCount(int count) override
    {
        if (count < 0 || count == GetCount())
            return;
        // A caller that changes entries may keep changing them: evaluate the tree from now on.
        m_Compiled.Drop();
        DropFrom(count);
        // Grown an entry at a time: GCC 12 warns falsely on resize's reallocation when inlined.
        const size_t wanted = static_cast<size_t>(count);
        if (wanted < m_Entries.size())
            m_Entries.erase(m_Entries.begin() + count, m_Entries.end());
        while (m_Entries.size() < wanted)
            m_Entries.push_back(nullptr);
    }

    // Replaces the entry at index (deleting the old one when owning); null is allowed. An index
    // outside the list changes nothing.
    void SetAt(int index, const T* function)
    {
        if (index < 0 || index >= GetCount())
            return;
        m_Compiled.Drop();
        const T*& entry = m_Entries[static_cast<size_t>(index)];
        if (m_Owned == 1 && entry != function)
            delete entry;
        entry = function;
    }

    const T* GetAt(int index) const
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return m_Entries[static_cast<size_t>(index)];
    }

    bool OwnsEntries() const { return m_Owned == 1; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const CEntriesWriter writer(m_Entries);
        return stream.WriteObject("functions", writer);
    }

    // Reads the whole list or nothing: after a failure the aggregate is empty. Either way it owns
    // its entries afterwards.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        DropFrom(0);
        m_Entries.clear();
        m_Owned = 1;
        CEntriesReader reader;
        const bool read = stream.ReadObject("functions", reader);
        if (read)
            m_Entries = std::move(reader.m_Read);
        else
            reader.DeleteRead();
        m_Compiled.Recompile(static_cast<const T&>(*this));
        return read;
    }

    // A new copy of the concrete class; the caller owns it.
    virtual TNFunctionsAggregate* CloneAggregate() const = 0;

    // From now on the aggregate evaluates through a program compiled from its tree, when the
    // compiler knows its class; the live constants are the placeholders whose values may change.
    void CompileEvaluation(const CLiveConstants& live) { m_Compiled.Compile(static_cast<const T&>(*this), live); }
    const CCompiledFormula* GetCompiledEvaluation() const { return m_Compiled.GetProgram(); }

protected:
    TNFunctionsAggregate(int count, bool owned)
        : m_Entries(static_cast<size_t>(count > 0 ? count : 0), nullptr), m_Owned(owned ? 1 : 0)
    {
    }

    // Clones of the source's entries (null entries stay null), owned.
    TNFunctionsAggregate(const TNFunctionsAggregate& other) : T(other), Containers::ICount(other), m_Owned(1)
    {
        m_Entries.reserve(other.m_Entries.size());
        for (const T* entry : other.m_Entries)
            m_Entries.push_back(entry ? entry->Clone() : nullptr);
    }

    std::vector<const T*> m_Entries;
    CCompiledEvaluation m_Compiled;

private:
    static std::string ItemName(size_t index) { return "item" + std::to_string(index); }

    class CEntriesWriter : public Serialization::ISerialize
    {
    public:
        explicit CEntriesWriter(const std::vector<const T*>& entries) : m_Entries(entries) {}
        bool Serialize(Serialization::IWriteDataStream& stream) const override
        {
            bool ok = stream.WriteInt("itemCount", static_cast<int>(m_Entries.size()));
            for (size_t i = 0; i < m_Entries.size(); ++i)
                ok = WriteHeldObject(stream, ItemName(i).c_str(), m_Entries[i]) && ok;
            return ok;
        }

    private:
        const std::vector<const T*>& m_Entries;
    };

    class CEntriesReader : public Serialization::IDeSerialize
    {
    public:
        // The count comes from stored data: a negative one is refused, and reading stops at the
        // first item that fails, so that a forged count costs no more than the items present.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override
        {
            int count = 0;
            if (!stream.ReadInt("itemCount", count) || count < 0)
                return false;
            for (int i = 0; i < count; ++i) {
                T* item = nullptr;
                if (!ReadHeldObject(stream, ItemName(static_cast<size_t>(i)).c_str(), item))
                    return false;
                m_Read.push_back(item);
            }
            return true;
        }

        void DeleteRead()
        {
            for (const T* item : m_Read)
                delete item;
            m_Read.clear();
        }

        std::vector<const T*> m_Read;
    };

    void DropFrom(int first)
    {
        if (m_Owned != 1)
            return;
        for (size_t i = static_cast<size_t>(first); i < m_Entries.size(); ++i) {
            delete m_Entries[i];
            m_Entries[i] = nullptr;
        }
    }

    int m_Owned;
};

}  // namespace Zephal::Math
