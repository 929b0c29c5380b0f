#pragma once

namespace Zephal::Core {

// The change flag of one output.
class IDirty
{
public:
    // The audio thread, inside the filter and the publication after it; no lock, no allocation.
    virtual bool IsDirty() const = 0;
    // The audio thread, during publication; no lock, no allocation.
    virtual void ClearDirty() = 0;
    virtual ~IDirty() = default;
};

class CDirty : public IDirty
{
public:
    explicit CDirty(bool dirty = false) : m_Dirty(dirty) {}
    CDirty(const CDirty& other) = default;
    CDirty& operator=(const CDirty& other) = default;
    ~CDirty() override = default;

    bool IsDirty() const override { return m_Dirty; }
    void ClearDirty() override { m_Dirty = false; }
    virtual void SetDirty() { m_Dirty = true; }

private:
    bool m_Dirty;
};

}  // namespace Zephal::Core
