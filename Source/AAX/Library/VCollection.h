/*
 * Declares the collection interface and its proxy for the host collection.
 */
#pragma once

#include "AAX/Library/VPlugInDescriptor.h"

namespace ZephalExt::AAXPlugin {

class AAX_ICollection
{
public:
    virtual ~AAX_ICollection() = default;
    // Answers a descriptor owned by the collection; the caller never deletes it.
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    virtual int32_t AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) = 0;
    virtual int32_t SetManufacturerName(const char* name) = 0;
    virtual int32_t AddPackageName(const char* name) = 0;
    virtual int32_t SetPackageVersion(uint32_t version) = 0;
};

// Stands for the host's collection during registration; owns the effect descriptors it hands out.
class AAX_VCollection : public AAX_ICollection
{
public:
    explicit AAX_VCollection(AAXHost::IACFUnknown* unknown);
    AAX_VCollection(const AAX_VCollection&) = delete;
    AAX_VCollection& operator=(const AAX_VCollection&) = delete;
    ~AAX_VCollection() override;

    AAX_IEffectDescriptor* NewDescriptor() override;
    int32_t AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) override;
    int32_t SetManufacturerName(const char* name) override;
    int32_t AddPackageName(const char* name) override;
    int32_t SetPackageVersion(uint32_t version) override;

    // Answers the host object without adding a reference; null when creation failed.
    AAXHost::IHostCollection* GetHostInterface() const { return m_Host; }

private:
    // Referenced from construction to destruction and handed to every descriptor, each of which
    // takes its own reference.
    AAXHost::IACFUnknown* m_Unknown;
    AAXHost::IHostCollection* m_Host = nullptr;
    // unique_ptr keeps each pointer NewDescriptor answered valid while the vector grows, until the
    // collection is destroyed.
    std::vector<std::unique_ptr<AAX_VPlugInDescriptor>> m_Descriptors;
};

}  // namespace ZephalExt::AAXPlugin
