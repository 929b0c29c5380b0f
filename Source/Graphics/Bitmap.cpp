/*
 * Bitmaps over a reference-counted holder of a native bitmap context: pixel queries go through the
 * context helpers, which answer null, zero or an empty size when there is no context. The bitmap
 * that lets go of the holder's last reference frees the pixel array, so SetNativeContext and
 * SetSize release the old holder before adopting a new one. CSharedBitmap::Share hands out a
 * second bitmap on the same holder, and CDIBBitmap remembers its depth so it can be rebuilt at a
 * new size after its context is gone.
 */
#include "Graphics/Bitmap.h"

#include "Drawing/NativeContext.h"
#include "Graphics/BitmapSurface.h"
#include "Graphics/Image.h"
#include "Graphics/ImageFile.h"
#include "Graphics/PixelAccess.h"
#include "Graphics/SharedBitmap.h"

#include <cstring>

namespace Zephal::Graphics {

namespace {

// Row bytes from the iterator for the depth; 0 for any other depth, so Clear then zeroes nothing.
std::size_t GetStride(int bitsPerPixel, int width)
{
    switch (bitsPerPixel) {
    case 8:
        return CDIB8MonoIterator::GetStride(width);
    case 16:
        return CDIB16BGRIterator::GetStride(width);
    case 24:
        return CDIB24BGRIterator::GetStride(width);
    case 32:
        return CDIB32BGRIterator::GetStride(width);
    default:
        return 0;
    }
}

}  // namespace

void CBitmap::ReleaseHolder()
{
    if (m_Holder == nullptr)
        return;
    // A count of 1 means this bitmap holds the last reference, so the pixel array made with new[]
    // is freed here, read before the reference is dropped.
    if (m_Holder->GetCount() == 1)
        delete[] GetBitmapContextData(m_Holder->GetObject());
    m_Holder->ReleaseReference();
    m_Holder = nullptr;
}

CNativeContext* CBitmap::GetNativeContext() const
{
    return m_Holder != nullptr ? m_Holder->GetObject() : nullptr;
}

Core::C2DSize CBitmap::GetSize() const
{
    return GetBitmapContextSize(GetNativeContext());
}

int CBitmap::GetBitsPerPixel() const
{
    return GetBitmapContextBitsPerPixel(GetNativeContext());
}

const unsigned char* CBitmap::GetBits() const
{
    return GetBitmapContextData(GetNativeContext());
}

unsigned char* CBitmap::GetBits()
{
    return GetBitmapContextData(GetNativeContext());
}

IDrawSurface* CBitmap::CreateDrawSurface() const
{
    CNativeContext* context = GetNativeContext();
    // The surface is given its own reference; when no surface is made, that reference is handed
    // back at once.
    RetainNativeObject(context);
    IDrawSurface* surface = CreateBitmapContextSurface(context);
    if (surface == nullptr)
        ReleaseNativeObject(context);
    return surface;
}

IDrawSurface* CBitmap::CreateDrawSurface()
{
    return static_cast<const CBitmap*>(this)->CreateDrawSurface();
}

void CBitmap::Clear()
{
    unsigned char* bits = GetBits();
    const Core::C2DSize size = GetSize();
    if (bits != nullptr)
        std::memset(bits, 0, GetStride(GetBitmapContextBitsPerPixel(GetNativeContext()), size.width) * size.height);
}

IImage* CBitmap::CreateImage() const
{
    return new CSharedImage(CreateImageFromSharedContext(m_Holder));
}

IRGBPixelAccess* CBitmap::CreatePixelAccess()
{
    unsigned char* bits = GetBits();
    const Core::C2DSize size = GetSize();
    if (bits == nullptr)
        return nullptr;
    switch (GetBitmapContextBitsPerPixel(GetNativeContext())) {
    case 8:
        return new TDIBPixelAccess<CDIB8MonoIterator>(bits, size.width, size.height);
    case 16:
        return new TDIBPixelAccess<CDIB16BGRIterator>(bits, size.width, size.height);
    case 24:
        return new TDIBPixelAccess<CDIB24BGRIterator>(bits, size.width, size.height);
    case 32:
        return new TDIBPixelAccess<CDIB32BGRIterator>(bits, size.width, size.height);
    default:
        return nullptr;
    }
}

const IRGBPixelAccess* CBitmap::CreatePixelAccess() const
{
    return const_cast<CBitmap*>(this)->CreatePixelAccess();
}

void CBitmap::SetNativeContext(CNativeContext* context)
{
    ReleaseHolder();
    m_Holder = new CSharedContext(context);
}

void CBitmap::SetSize(const Core::C2DSize& size)
{
    // Read before the old context goes: a plain CBitmap without a context reads depth 0, which has
    // no layout, so no context is made at any size.
    const int depth = GetBitsPerPixel();
    if (size.width > 0 && size.height > 0)
        SetNativeContext(CreateFlippedBitmapContext(size, depth));
    else
        SetNativeContext(nullptr);
}

ISharedBitmap* CSharedBitmap::Share() const
{
    CSharedContext* holder = GetHolder();
    if (holder == nullptr)
        return new CSharedBitmap(nullptr);
    holder->AddReference();
    return new CSharedBitmap(holder, true);
}

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int format)
    : CSharedBitmap(CreateFlippedBitmapContext(size, format)), m_Format(format)
{
}

int CDIBBitmap::GetBitsPerPixel() const
{
    // Refreshed while a context exists: a CDIBBitmap made at 32 bits and then sized to (0, 0)
    // still reports 32, so a later SetSize rebuilds it at 32.
    if (GetNativeContext() != nullptr)
        m_Format = CBitmap::GetBitsPerPixel();
    return m_Format;
}

}  // namespace Zephal::Graphics
