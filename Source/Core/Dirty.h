#pragma once

namespace Zephal::Core {

// The change flag of one output.
class IDirty
{
public:
    virtual bool IsDirty() const = 0;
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
