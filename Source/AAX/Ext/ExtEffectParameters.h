/*
 * Declares the host-facing parameter object of one plug-in instance. It overrides the host's
 * effect-parameters interface and owns the parts that answer it: a parameter list, a packet
 * dispatcher for render-side coefficients, a chunk parser for saved state, an automation delegate
 * and the host controller. Host callbacks enter through the overridden methods. A subclass adds
 * its parameters by overriding DefineParameters and handles controller queue items by overriding
 * OnControllerQueueItem. ExcludeFromControlsChunk records identifiers in a set that IsExcluded
 * consults.
 */
#pragma once

#include "AAX/Ext/ExtAutomationDelegate.h"
#include "AAX/Ext/ExtChunkDataParser.h"
#include "AAX/Ext/ExtPacketDispatcher.h"
#include "AAX/Ext/ExtParameterList.h"
#include "AAX/Library/EffectParameters.h"
#include "AAX/Library/VController.h"

#include <memory>
#include <set>
#include <string>

namespace ZephalExt::AAXPlugin {

using AAXHost::CHostChunkHeader;
using AAXHost::TPass;

// What the host talks to about one instance's parameters and state: a list of host parameters,
// the controls chunk with every parameter's value, and the coefficient packets posted to the
// render side. All operations run on the host's main thread unless noted. Operations that may
// allocate are guarded (an exception answers 0x8000FFFF, Guarded.h); the others are noexcept.
class AAXExtEffectParameters : public AAX_IEffectParameters
{
public:
    // The controls chunk's identifier, a four-character code packed at compile time by
    // AAXHost::FourCharCode into the int32 form that the chunk methods take as id.
    static constexpr int32_t kControlsChunkId = AAXHost::FourCharCode("elck");
    static constexpr const char* kControlsChunkName = "Complete Controls State";
    static constexpr const char* kMasterBypassId = "MasterBypassID";

    // Defaulted, so the controller and automation delegate start empty, both counters start at
    // zero and the exclusion set starts empty.
    AAXExtEffectParameters() = default;
    ~AAXExtEffectParameters() override;

    int32_t OnHostInit(IACFUnknown* controller) noexcept override;
    int32_t OnHostUninit() noexcept override;
    // Each of the Ignored slots answers 0 and acts on nothing, except Ignored41, which answers
    // kUnimplemented.
    int32_t Ignored5(TPass) override { return 0; }
    int32_t GetParameterCount(int32_t* count) const noexcept override;
    int32_t GetMasterBypassId(AAX_IString* id) const noexcept override;
    int32_t IsParameterAutomatable(const char* id, bool* automatable) const noexcept override;
    int32_t GetParameterStepCount(const char* id, int32_t* steps) const noexcept override;
    int32_t GetParameterName(const char* id, AAX_IString* name) const noexcept override;
    int32_t GetParameterNameOfLength(const char* id, AAX_IString* name, int32_t maxLength) const noexcept override;
    int32_t GetParameterDefaultNormalized(const char* id, double* value) const noexcept override;
    int32_t SetParameterDefaultNormalized(const char* id, double value) noexcept override;
    int32_t GetParameterType(const char* id, int32_t* type) const noexcept override;
    int32_t GetParameterOrientation(const char* id, int32_t* orientation) const noexcept override;
    int32_t GetParameterObject(const char* id, AAX_IParameter** parameter) noexcept override;
    int32_t GetParameterIndex(const char* id, int32_t* index) const noexcept override;
    int32_t GetParameterIdAt(int32_t index, AAX_IString* id) const noexcept override;
    int32_t Ignored19(TPass, TPass, int32_t* out) const noexcept override;
    int32_t GetParameterValueFromText(const char* id, double* value, const AAX_IString* text) const noexcept override;
    int32_t GetParameterTextFromValue(const char* id, double value, AAX_IString* text,
                                      int32_t maxLength) const noexcept override;
    int32_t GetParameterValueText(const char* id, AAX_IString* text, int32_t maxLength) const noexcept override;
    int32_t GetParameterNormalized(const char* id, double* value) const noexcept override;
    int32_t SetParameterNormalized(const char* id, double value) noexcept override;
    int32_t SetParameterNormalizedRelative(const char* id, double step) noexcept override;
    int32_t TouchParameter(const char* id) noexcept override;
    int32_t ReleaseParameter(const char* id) noexcept override;
    int32_t Ignored28(TPass) override { return 0; }
    // Wherever the host applies values (main thread or its automation thread); takes the
    // dispatcher's mutex; no allocation.
    int32_t UpdateParameterNormalized(const char* id, double value, int32_t source) noexcept override;
    int32_t UpdateParameterNormalizedRelative(const char* id, double step) noexcept override;
    // Wherever the host collects coefficients; takes the dispatcher's mutex.
    int32_t PostDirtyPackets() noexcept override;
    int32_t ClearFieldData(int32_t field, void* buffer, int32_t size) const noexcept override;
    int32_t GetChunkCount(int32_t* count) const noexcept override;
    int32_t GetChunkIdAt(int32_t index, int32_t* id) const noexcept override;
    int32_t GetStateChunkSize(int32_t id, int32_t* size) noexcept override;
    int32_t SaveStateChunk(int32_t id, CHostChunkHeader* chunk) noexcept override;
    int32_t RestoreStateChunk(int32_t id, const CHostChunkHeader* chunk) noexcept override;
    int32_t IsStateChunkEqual(const CHostChunkHeader* chunk, bool* equal) noexcept override;
    int32_t GetChangeCount(int32_t* count) const noexcept override;
    int32_t Ignored40(TPass) override { return 0; }
    int32_t Ignored41(TPass) override { return AAXHost::Result::kUnimplemented; }
    int32_t GetHostCustomData(int32_t type, int32_t size, void* data, int32_t* written) const noexcept override;
    int32_t Ignored43(TPass) override { return 0; }
    int32_t DrainControllerQueue() noexcept override;

    // Not noexcept, unlike the host calls: inserting a std::string into a std::set allocates and
    // may throw. Naming the same identifier twice keeps a single entry.
    void ExcludeFromControlsChunk(const char* id);
    // Both accessors return references to members, which stay valid only as long as this object
    // lives.
    AAXExtParameterList& GetParameterList() { return m_Parameters; }
    AAXExtPacketDispatcher& GetPacketDispatcher() { return m_Dispatcher; }
    // A raw view of the owned controller, valid only while m_Controller still holds it.
    AAX_IController* GetController() const { return m_Controller.get(); }

protected:
    // Overridable per-item hook. The item arrives untyped, so an override has to know its layout
    // for each port.
    virtual int32_t OnControllerQueueItem(int32_t port, const void* item);
    // Subclasses override this to build their parameters; the default adds none and answers 0.
    virtual int32_t DefineParameters() { return 0; }

private:
    // The parameter's normalized value moved by step and held within 0 to 1.
    int32_t SteppedValue(const char* id, double step, double& value) const;
    // A membership test against m_Excluded.
    bool IsExcluded(const char* id) const;
    void CollectControlValues();
    void RestoreControlValues();
    bool ControlValuesEqual();

    // Members are destroyed in reverse order of declaration: m_Excluded, the chunk parser and the
    // dispatcher go first, and the controller goes last.
    int32_t m_ChangeCount = 0;
    std::unique_ptr<AAX_VController> m_Controller;
    // Declared before m_Parameters, so it outlives the parameter list. An AAXExtParameter attached
    // to a delegate calls it from its destructor to unregister.
    std::unique_ptr<AAXExtAutomationDelegate> m_AutomationDelegate;
    AAXExtParameterList m_Parameters;
    // Keeps raw controller and owner pointers of its own; being declared after m_Controller, it is
    // destroyed before the controller.
    AAXExtPacketDispatcher m_Dispatcher;
    AAXExtChunkDataParser m_ChunkParser;
    int32_t m_ReportedChunkSize = 0;
    std::set<std::string> m_Excluded;
};

}  // namespace ZephalExt::AAXPlugin
