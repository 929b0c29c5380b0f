/*
 * Declares the controller interface an instance uses to reach its host controller, and the proxy
 * AAX_VController, which implements it by forwarding.
 */
#pragma once

#include "AAXHost/HostInterfaces.h"

namespace ZephalExt::AAXPlugin {

using AAXHost::TPass;

// The host's controller of one instance. Called on the main thread, except PostPacket, which the
// packet dispatcher also calls wherever the host updates parameters; none allocates or locks.
class AAX_IController
{
public:
    // Virtual so a controller can be deleted through this interface.
    virtual ~AAX_IController() = default;
    virtual int32_t Forward3(TPass a) = 0;
    // Writes the rate through rate; without a host controller the proxy answers kNullObject and
    // writes nothing.
    virtual int32_t GetSampleRate(float* rate) const = 0;
    virtual int32_t GetInputStemFormat(int32_t* format) const = 0;
    virtual int32_t GetOutputStemFormat(int32_t* format) const = 0;
    virtual int32_t Forward7(TPass a) = 0;
    virtual int32_t Forward8(TPass a) = 0;
    virtual int32_t Forward9(TPass a) = 0;
    // The latency goes to the host as given, in samples.
    virtual int32_t SetSignalLatency(int32_t samples) = 0;
    virtual int32_t Forward11(TPass a) = 0;
    virtual int32_t PostPacket(int32_t field, const void* data, int32_t size) = 0;
    virtual int32_t Forward13(TPass a) = 0;
    virtual int32_t Forward14(TPass a) = 0;
    virtual int32_t Forward15(TPass a) = 0;
    virtual int32_t Forward18(TPass a) = 0;
    virtual int32_t Forward16(TPass a) = 0;
    virtual int32_t Forward17(TPass a) = 0;
    // The proxy passes port and item straight to the host.
    virtual int32_t GetNextQueuedItem(int32_t* port, void* item) = 0;
};

// Forwards to the host controller queried at construction; copying is deleted so the one held
// reference is released once.
class AAX_VController : public AAX_IController
{
public:
    explicit AAX_VController(AAXHost::IACFUnknown* unknown);
    AAX_VController(const AAX_VController&) = delete;
    AAX_VController& operator=(const AAX_VController&) = delete;
    ~AAX_VController() override;

    int32_t Forward3(TPass a) override;
    int32_t GetSampleRate(float* rate) const override;
    int32_t GetInputStemFormat(int32_t* format) const override;
    int32_t GetOutputStemFormat(int32_t* format) const override;
    int32_t Forward7(TPass a) override;
    int32_t Forward8(TPass a) override;
    int32_t Forward9(TPass a) override;
    int32_t SetSignalLatency(int32_t samples) override;
    int32_t Forward11(TPass a) override;
    int32_t PostPacket(int32_t field, const void* data, int32_t size) override;
    int32_t Forward13(TPass a) override;
    int32_t Forward14(TPass a) override;
    int32_t Forward15(TPass a) override;
    int32_t Forward18(TPass a) override;
    int32_t Forward16(TPass a) override;
    int32_t Forward17(TPass a) override;
    int32_t GetNextQueuedItem(int32_t* port, void* item) override;

private:
    // Held with the reference from QueryHostInterface; null when the host offers no controller,
    // which makes every call answer kNullObject.
    AAXHost::IHostController* m_Host;
};

}  // namespace ZephalExt::AAXPlugin
