/*
 * Image objects share one counted holder of a platform image, and each object releases its
 * reference when it is deleted.
 */
#include "Graphics/Image.h"

#include "Drawing/NativeImage.h"

namespace Zephal::Graphics {

CImage::~CImage()
{
    if (m_Holder != nullptr)
        m_Holder->ReleaseReference();
}

const CNativeImage* CImage::GetNativeImage() const
{
    return m_Holder != nullptr ? m_Holder->GetObject() : nullptr;
}

CNativeImage* CImage::GetNativeImage()
{
    return m_Holder != nullptr ? m_Holder->GetObject() : nullptr;
}

ISharedImage* CSharedImage::Share() const
{
    CSharedImageHolder* holder = GetHolder();
    // Without a holder, the new image gets its own holder with no image in it.
    if (holder == nullptr)
        return new CSharedImage(nullptr);
    // The count rises here because the private constructor does not add one.
    holder->AddReference();
    return new CSharedImage(holder, true);
}

int CSharedImage::GetReferenceCount() const
{
    return GetHolder() != nullptr ? GetHolder()->GetCount() : 0;
}

}  // namespace Zephal::Graphics
