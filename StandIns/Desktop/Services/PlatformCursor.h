#pragma once

#include <atomic>

namespace Zephal::Desktop {

// The pointer shapes the desktop offers.
enum class ECursorShape
{
    Arrow,
    PointingHand,
    Crosshair,
    ResizeUp,
    ResizeLeftRight,
    ResizeUpDown,
    NotAllowed,
    IBeam,
    OpenHand,
};

// An opaque, reference-counted platform cursor of one shape. Retain and Release may run on any
// thread (atomic count, no lock, no allocation); everything else is main-thread use.
class CPlatformCursor
{
public:
    explicit CPlatformCursor(ECursorShape shape) : m_Shape(shape) {}
    CPlatformCursor(const CPlatformCursor&) = delete;
    CPlatformCursor& operator=(const CPlatformCursor&) = delete;

    ECursorShape GetShape() const { return m_Shape; }
    // The references held, for tests that check a cursor is released exactly once.
    int GetReferenceCount() const { return m_References.load(std::memory_order_relaxed); }
    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    ~CPlatformCursor() = default;

    std::atomic<int> m_References{1};
    ECursorShape m_Shape;
};

// The shape for a cursor kind: 1 pointing hand, 2 crosshair, 4 resize up, 5 and 6 resize
// left-right, 7 resize up-down, 10 not allowed, 12 I-beam, 13 open hand, every other the arrow.
ECursorShape GetShapeForCursorKind(int kind);
// A new cursor (one reference, the caller's) for a cursor kind.
CPlatformCursor* GetCursorForShape(int kind);
// Cursor files are not read on this desktop: always null.
CPlatformCursor* LoadCursorFile(const char* path);

}  // namespace Zephal::Desktop
