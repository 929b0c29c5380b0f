#pragma once

#include "Core/2DSize.h"
#include "Graphics/BitmapContext.h"
#include "Graphics/SharedHolder.h"

namespace Zephal::Graphics {

// The holder of an immutable platform image shared by every image object that shows it.
using CSharedImageHolder = TSharedHolder<CNativeImage>;

class IImage
{
public:
    virtual const CNativeImage* GetNativeImage() const = 0;
    virtual CNativeImage* GetNativeImage() = 0;
    // (0, 0) and 0 without a platform image.
    virtual Core::C2DSize GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual ~IImage() = default;
};

class ISharedImage : public virtual IImage
{
public:
    // A new image on the same platform image; the caller deletes it.
    virtual ISharedImage* Share() const = 0;
    virtual ISharedImage* Share() = 0;
    virtual int GetReferenceCount() const = 0;
};

class CImage : public virtual IImage
{
public:
    explicit CImage(CSharedImageHolder* holder) : m_Holder(holder) {}
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    ~CImage() override;

    const CNativeImage* GetNativeImage() const override;
    CNativeImage* GetNativeImage() override;
    Core::C2DSize GetSize() const override { return GetNativeImageSize(GetNativeImage()); }
    int GetBitsPerPixel() const override { return GetNativeImageBitsPerPixel(GetNativeImage()); }

protected:
    CSharedImageHolder* GetHolder() const { return m_Holder; }

private:
    CSharedImageHolder* m_Holder;
};

class CSharedImage : public CImage, public virtual ISharedImage
{
public:
    // Adopts the platform image (may be null) on a new holder.
    explicit CSharedImage(CNativeImage* image) : CImage(new CSharedImageHolder(image)) {}

    ISharedImage* Share() const override;
    ISharedImage* Share() override { return static_cast<const CSharedImage*>(this)->Share(); }
    int GetReferenceCount() const override;

private:
    // Shares the holder, which already counts this image.
    CSharedImage(CSharedImageHolder* holder, bool) : CImage(holder) {}
};

}  // namespace Zephal::Graphics
