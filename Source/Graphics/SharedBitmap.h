#pragma once

#include "Graphics/Bitmap.h"

namespace Zephal::Graphics {

// A bitmap whose copies share the pixels.
class ISharedBitmap : public virtual IBitmap
{
public:
    // A new bitmap on the same pixels; the caller deletes it.
    virtual ISharedBitmap* Share() const = 0;
    virtual ISharedBitmap* Share() = 0;
    virtual int GetReferenceCount() const = 0;
};

class CSharedBitmap : public CBitmap, public virtual ISharedBitmap
{
public:
    // Adopts the context on a new holder.
    explicit CSharedBitmap(CNativeContext* context) : CBitmap(new CSharedContext(context)) {}

    ISharedBitmap* Share() const override;
    ISharedBitmap* Share() override { return static_cast<const CSharedBitmap*>(this)->Share(); }
    int GetReferenceCount() const override { return GetHolder()->GetCount(); }

protected:
    // Shares the holder, which already counts this bitmap.
    CSharedBitmap(CSharedContext* holder, bool) : CBitmap(holder) {}
};

// A bitmap with memory of its own in one of the formats 32, 24 (laid out as 32), 16, 8 and 1 (laid
// out as 8); it reports the depth of its context.
class CDIBBitmap : public CSharedBitmap
{
public:
    CDIBBitmap(const Core::C2DSize& size, int format);

    int GetBitsPerPixel() const override;

private:
    mutable int m_Format;
};

}  // namespace Zephal::Graphics
