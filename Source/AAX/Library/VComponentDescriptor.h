/*
 * Declares the component-descriptor interface and its proxy. The proxy holds a reference to the
 * host's unknown and a host component descriptor, and owns every property map it creates or
 * duplicates.
 */
#pragma once

#include "AAX/Library/VPropertyMap.h"

#include <memory>
#include <vector>

namespace ZephalExt::AAXPlugin {

using AAXHost::TPass;

// The calls that describe one component; AAX_VComponentDescriptor forwards all but the
// property-map calls to the host.
class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;
    virtual int32_t Forward3() = 0;
    virtual int32_t AddAudioIn(int32_t field) = 0;
    virtual int32_t AddAudioOut(int32_t field) = 0;
    virtual int32_t AddAudioBufferLength(int32_t field) = 0;
    virtual int32_t Forward8(TPass a) = 0;
    virtual int32_t Forward9(TPass a) = 0;
    virtual int32_t Forward10(TPass a) = 0;
    virtual int32_t AddDataInPort(int32_t field, int32_t packetSize, int32_t portKind) = 0;
    virtual int32_t Forward12(TPass a, TPass b, TPass c) = 0;
    virtual int32_t Forward13(TPass a, TPass b, TPass c) = 0;
    virtual int32_t Forward14(TPass a, TPass b) = 0;
    virtual int32_t Forward18(TPass a, TPass b, TPass c) = 0;
    virtual int32_t AddMIDINode(int32_t field, int32_t kind, const char* name, uint32_t mask) = 0;
    virtual int32_t Forward4(TPass a, TPass b) = 0;
    // Answers a map the descriptor owns; the caller never deletes it.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    // Answers a new owned map holding those properties of source whose ids lie between
    // kFirstCopiedProperty and kLastCopiedProperty.
    virtual AAX_IPropertyMap* DuplicatePropertyMap(const AAX_IPropertyMap& source) = 0;
    virtual int32_t AddProcessProcedure(void* procedure, AAX_IPropertyMap* map, TPass a, TPass b, TPass c) = 0;
    virtual int32_t Forward17(TPass a, TPass b, AAX_IPropertyMap* map, TPass c, TPass d, TPass e) = 0;
};

// Stands for a host component descriptor; owns the property maps it hands out.
class AAX_VComponentDescriptor : public AAX_IComponentDescriptor
{
public:
    // The identifiers of the properties a duplicate copies.
    static constexpr int32_t kFirstCopiedProperty = 10;
    // Inclusive bound: the loop also tries 302 itself.
    static constexpr int32_t kLastCopiedProperty = 302;

    explicit AAX_VComponentDescriptor(AAXHost::IACFUnknown* unknown);
    AAX_VComponentDescriptor(const AAX_VComponentDescriptor&) = delete;
    AAX_VComponentDescriptor& operator=(const AAX_VComponentDescriptor&) = delete;
    ~AAX_VComponentDescriptor() override;

    int32_t Forward3() override;
    int32_t AddAudioIn(int32_t field) override;
    int32_t AddAudioOut(int32_t field) override;
    int32_t AddAudioBufferLength(int32_t field) override;
    int32_t Forward8(TPass a) override;
    int32_t Forward9(TPass a) override;
    int32_t Forward10(TPass a) override;
    int32_t AddDataInPort(int32_t field, int32_t packetSize, int32_t portKind) override;
    int32_t Forward12(TPass a, TPass b, TPass c) override;
    int32_t Forward13(TPass a, TPass b, TPass c) override;
    int32_t Forward14(TPass a, TPass b) override;
    int32_t Forward18(TPass a, TPass b, TPass c) override;
    int32_t AddMIDINode(int32_t field, int32_t kind, const char* name, uint32_t mask) override;
    int32_t Forward4(TPass a, TPass b) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_IPropertyMap* DuplicatePropertyMap(const AAX_IPropertyMap& source) override;
    int32_t AddProcessProcedure(void* procedure, AAX_IPropertyMap* map, TPass a, TPass b, TPass c) override;
    int32_t Forward17(TPass a, TPass b, AAX_IPropertyMap* map, TPass c, TPass d, TPass e) override;

    // Answers the host descriptor as IACFUnknown without adding a reference. It is null when
    // creation failed, and AAX_VPlugInDescriptor::AddComponent then passes that null to the host
    // as is.
    AAXHost::IACFUnknown* GetHostInterface() const { return m_Host; }

private:
    // Referenced from construction to destruction and passed to each property map this descriptor
    // makes.
    AAXHost::IACFUnknown* m_Unknown;
    // Null when the factory created nothing; every forward then answers kNullObject.
    AAXHost::IHostComponentDescriptor* m_Host = nullptr;
    // Each map stays at one address while the vector grows, so handed-out pointers stay valid
    // until the descriptor is destroyed.
    std::vector<std::unique_ptr<AAX_VPropertyMap>> m_PropertyMaps;
};

}  // namespace ZephalExt::AAXPlugin
