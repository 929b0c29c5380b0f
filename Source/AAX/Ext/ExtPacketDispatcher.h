#pragma once

#include "AAX/Library/OwnerAwareMutex.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZephalExt::AAXPlugin {

class AAX_IController;
class AAX_IEffectParameters;

// The data posted to one algorithm field.
struct AAXExtPacket
{
    explicit AAXExtPacket(int32_t field) : m_Field(field) {}

    int32_t m_Field;
    bool m_Dirty = true;
    int32_t m_Size = 0;
    std::vector<unsigned char> m_Data;

    void Fill(const void* bytes, int32_t size);
};

// Fills a packet for a parameter identifier.
class AAX_IPacketHandler
{
public:
    virtual ~AAX_IPacketHandler() = default;
    virtual AAX_IPacketHandler* Clone() const = 0;
    virtual int32_t Call(const char* id, AAXExtPacket& packet) const = 0;
};

// An object and two member functions: the one taking the identifier runs when set, else the one
// taking only the packet; with neither, the call answers the null-object result.
template <class T>
class AAX_CPacketHandler : public AAX_IPacketHandler
{
public:
    using WithId = int32_t (T::*)(const char*, AAXExtPacket&);
    using PacketOnly = int32_t (T::*)(AAXExtPacket&);

    AAX_CPacketHandler(T* object, WithId withId) : m_Object(object), m_WithId(withId) {}
    AAX_CPacketHandler(T* object, PacketOnly packetOnly) : m_Object(object), m_PacketOnly(packetOnly) {}

    AAX_IPacketHandler* Clone() const override { return new AAX_CPacketHandler(*this); }
    int32_t Call(const char* id, AAXExtPacket& packet) const override
    {
        if (m_WithId)
            return (m_Object->*m_WithId)(id, packet);
        if (m_PacketOnly)
            return (m_Object->*m_PacketOnly)(packet);
        return -20004;
    }

private:
    T* m_Object;
    WithId m_WithId = nullptr;
    PacketOnly m_PacketOnly = nullptr;
};

// Keeps the coefficient packets of an instance by algorithm field and posts the dirty ones to the
// host. Every operation takes the owner-aware mutex (passing through when the caller holds it);
// called on the main thread and wherever the host updates parameters; RegisterPacket allocates.
class AAXExtPacketDispatcher
{
public:
    AAXExtPacketDispatcher() = default;
    AAXExtPacketDispatcher(const AAXExtPacketDispatcher&) = delete;
    AAXExtPacketDispatcher& operator=(const AAXExtPacketDispatcher&) = delete;
    ~AAXExtPacketDispatcher();

    void Initialize(AAX_IController* controller, AAX_IEffectParameters* owner);
    int32_t RegisterPacket(const char* id, int32_t field, const AAX_IPacketHandler& handler);
    int32_t SetPacketsDirty(const char* id, bool dirty);
    int32_t PostDirtyPackets();
    // Fills the packet from the parameter's first typed value: bool, float, int32, double.
    int32_t GenerateSingleValuePacket(const char* id, AAXExtPacket& packet);

private:
    struct CEntry
    {
        AAXExtPacket* m_Packet;
        std::unique_ptr<AAX_IPacketHandler> m_Handler;
    };

    std::map<int32_t, std::unique_ptr<AAXExtPacket>> m_Packets;
    std::multimap<std::string, CEntry> m_Entries;
    AAX_IController* m_Controller = nullptr;
    AAX_IEffectParameters* m_Owner = nullptr;
    OwnerAwareMutex m_Mutex;
};

}  // namespace ZephalExt::AAXPlugin
