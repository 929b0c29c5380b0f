/*
 * Implements packet storage and posting. RegisterPacket creates one packet per algorithm field and
 * pairs it with a cloned handler under a parameter identifier. SetPacketsDirty flags the packets
 * behind an identifier, and PostDirtyPackets lets each dirty entry's handler refill its packet
 * before posting it through the controller. All three, like the destructor, take the owner-aware
 * mutex. GenerateSingleValuePacket has the identifier-taking handler signature and copies a
 * parameter's current value into a packet.
 */
#include "AAX/Ext/ExtPacketDispatcher.h"

#include "AAX/Library/EffectParameters.h"
#include "AAX/Library/VController.h"

#include <cstring>

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

void AAXExtPacket::Fill(const void* bytes, int32_t size)
{
    // Resizing before copying keeps m_Data at exactly size bytes; m_Size mirrors it for
    // PostPacket.
    m_Data.resize(static_cast<size_t>(size));
    std::memcpy(m_Data.data(), bytes, static_cast<size_t>(size));
    m_Size = size;
}

AAXExtPacketDispatcher::~AAXExtPacketDispatcher()
{
    // Entries are cleared before packets because each entry holds a raw pointer into m_Packets.
    COwnerAwareLock lock(m_Mutex);
    m_Entries.clear();
    m_Packets.clear();
}

void AAXExtPacketDispatcher::Initialize(AAX_IController* controller, AAX_IEffectParameters* owner)
{
    m_Controller = controller;
    m_Owner = owner;
}

int32_t AAXExtPacketDispatcher::RegisterPacket(const char* id, int32_t field, const AAX_IPacketHandler& handler)
{
    COwnerAwareLock lock(m_Mutex);
    // operator[] makes an empty slot for a new field. Identifiers registered on the same field
    // share one packet: for example, two ids both registered on field 3 point at the same object.
    auto& packet = m_Packets[field];
    if (!packet)
        packet = std::make_unique<AAXExtPacket>(field);
    // A null id is filed under the empty string. The multimap keeps repeat registrations of one id
    // as separate entries, each with its own handler clone.
    m_Entries.emplace(id ? id : "", CEntry{packet.get(), std::unique_ptr<AAX_IPacketHandler>(handler.Clone())});
    return Result::kSuccess;
}

int32_t AAXExtPacketDispatcher::SetPacketsDirty(const char* id, bool dirty)
{
    COwnerAwareLock lock(m_Mutex);
    auto [first, last] = m_Entries.equal_range(id ? id : "");
    for (auto entry = first; entry != last; ++entry)
        entry->second.m_Packet->m_Dirty = dirty;
    return Result::kSuccess;
}

int32_t AAXExtPacketDispatcher::PostDirtyPackets()
{
    COwnerAwareLock lock(m_Mutex);
    int32_t result = Result::kSuccess;
    for (auto& [id, entry] : m_Entries) {
        AAXExtPacket& packet = *entry.m_Packet;
        if (!packet.m_Dirty)
            continue;
        // A handler failure or a missing controller skips the post, and result keeps only the last
        // PostPacket answer.
        if (entry.m_Handler->Call(id.c_str(), packet) == Result::kSuccess && m_Controller)
            result = m_Controller->PostPacket(packet.m_Field, packet.m_Data.data(), packet.m_Size);
        // The flag is cleared whether or not the packet was posted. A packet shared by several
        // entries is therefore handled by the first one in identifier order and skipped by the
        // rest in this pass.
        packet.m_Dirty = false;
    }
    return result;
}

int32_t AAXExtPacketDispatcher::GenerateSingleValuePacket(const char* id, AAXExtPacket& packet)
{
    AAX_IParameter* parameter = nullptr;
    if (!m_Owner || m_Owner->GetParameterObject(id, &parameter) != Result::kSuccess || !parameter)
        return Result::kNullObject;
    bool flag = false;
    float single = 0.0f;
    int32_t integer = 0;
    double wide = 0.0;
    // The first getter that answers true wins. A bool goes out as a 4-byte int32 of 1 or 0, a
    // float or int32 as 4 bytes, and a double as 8 bytes.
    if (parameter->GetValueAsBool(&flag)) {
        const int32_t value = flag ? 1 : 0;
        packet.Fill(&value, sizeof value);
    } else if (parameter->GetValueAsFloat(&single)) {
        packet.Fill(&single, sizeof single);
    } else if (parameter->GetValueAsInt32(&integer)) {
        packet.Fill(&integer, sizeof integer);
    } else if (parameter->GetValueAsDouble(&wide)) {
        packet.Fill(&wide, sizeof wide);
    } else {
        return Result::kNullObject;
    }
    return Result::kSuccess;
}

}  // namespace ZephalExt::AAXPlugin
