#pragma once

#include "Core/2DSize.h"
#include "Graphics/BitmapContext.h"
#include "Graphics/SharedHolder.h"

namespace Zephal::Graphics {

class IDrawSurface;
class IImage;
class IRGBPixelAccess;

// The holder of a bitmap context shared by bitmaps and the images made over their pixels. The
// pixel memory is the holder's: the last bitmap or image to let go frees it.
using CSharedContext = TSharedHolder<CNativeContext>;

// A pixel buffer that can be drawn into and drawn from.
class IBitmap
{
public:
    virtual CNativeContext* GetNativeContext() const = 0;
    virtual Core::C2DSize GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual const unsigned char* GetBits() const = 0;
    virtual unsigned char* GetBits() = 0;
    // A new surface drawing into the pixels (null without pixel memory); the caller deletes it.
    virtual IDrawSurface* CreateDrawSurface() const = 0;
    virtual IDrawSurface* CreateDrawSurface() = 0;
    virtual void Clear() = 0;
    // A new image over the pixels, without copying them; it keeps them alive. The caller deletes it.
    virtual IImage* CreateImage() const = 0;
    // A new pixel accessor, null without pixel memory or for depths other than 8, 16, 24 and 32.
    virtual IRGBPixelAccess* CreatePixelAccess() = 0;
    virtual const IRGBPixelAccess* CreatePixelAccess() const = 0;
    virtual ~IBitmap() = default;
};

// A bitmap over a shared context holder.
class CBitmap : public virtual IBitmap
{
public:
    explicit CBitmap(CSharedContext* holder) : m_Holder(holder) {}
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap() override { ReleaseHolder(); }

    CNativeContext* GetNativeContext() const override;
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;
    const unsigned char* GetBits() const override;
    unsigned char* GetBits() override;
    IDrawSurface* CreateDrawSurface() const override;
    IDrawSurface* CreateDrawSurface() override;
    void Clear() override;
    IImage* CreateImage() const override;
    IRGBPixelAccess* CreatePixelAccess() override;
    const IRGBPixelAccess* CreatePixelAccess() const override;

    // Lets go of the current context (freeing its pixels when this was the last reference) and
    // adopts the given one, which may be null.
    virtual void SetNativeContext(CNativeContext* context);
    // A new zeroed context of that size and the current depth, or none when a side is not positive.
    void SetSize(const Core::C2DSize& size);

protected:
    CSharedContext* GetHolder() const { return m_Holder; }
    void ReleaseHolder();

private:
    CSharedContext* m_Holder;
};

// A bitmap view of a context owned by someone else: it never retains it, and its owner detaches
// the context before destroying or re-targeting the view.
class CBitmapAdapter : public CBitmap
{
public:
    explicit CBitmapAdapter(CNativeContext* context) : CBitmap(new CSharedContext(context)) {}

    void SetNativeContext(CNativeContext* context) override { CBitmap::SetNativeContext(context); }
    CNativeContext* DetachNativeContext() { return GetHolder()->DetachObject(); }
};

}  // namespace Zephal::Graphics
