#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/Reverse.h"
#include "Math/FunctionModel.h"

#include <cstdint>
#include <span>

namespace Zephal::DataModel::Controls {

// What a configuration's position-to-value mapping depends on. Configurations with equal keys map
// every position to the same value, so that displays over different configurations can share what
// they mapped. The numbers are kept as their bits: equal means the same bits.
struct CPositionMappingKey
{
    std::uint32_t min = 0, max = 0, ratio = 0, zoomTerm = 0, inverseZoom = 0;
    int displaySteps = -1;
    int type = 0;
    bool logScale = false;
    bool reversed = false;
    const Math::IFunction* response = nullptr;
    bool operator==(const CPositionMappingKey&) const = default;
};

// The display mapping of one parameter: a value to a normalized position (0 at one end of the
// range, 1 at the other; outside [0, 1] when zoomed) and back. It combines a linear or logarithmic
// scale, a response curve, reversal, snapping to discrete positions and a zoom around an offset.
class IParamViewerConfig : public virtual IReverse
{
public:
    virtual const Objects::IConstParamInfo& GetParamInfo() const = 0;
    // Installs the response pair of a response-curve type; notifies always.
    virtual void SetResponseCurve(int type) = 0;
    // The response maps a snapped position to a normalized value, the inverse goes back. Not owned.
    virtual void SetResponseFunctions(const Math::IFunction* response, const Math::IFunction* inverse) = 0;
    virtual void SetLogScale(bool log) = 0;
    virtual void SetZoom(float zoom) = 0;
    virtual float GetZoom() const = 0;
    virtual void SetOffset(float offset) = 0;
    virtual float GetOffset() const = 0;
    // True: the positions grid zooms with the display; false: it keeps its density on screen.
    virtual void SetZoomPositions(bool zoomPositions) = 0;
    virtual bool GetZoomPositions() const = 0;
    // -1 = continuous; otherwise the number of discrete positions, constrained by the kind.
    virtual void SetSteps(int count) = 0;
    virtual int GetDisplaySteps() const = 0;
    // The number of positions inside the visible window; -1 when continuous.
    virtual float GetVisibleSteps() const = 0;
    virtual void ResetSteps() = 0;
    virtual float GetDefaultPosition(bool clamp) const = 0;
    // The position of the range end shown at 0 before zooming, and of the other end.
    virtual float GetRangeStartPosition(bool clamp) const = 0;
    virtual float GetRangeEndPosition(bool clamp) const = 0;
    virtual float ValueToPosition(float value, bool clamp) const = 0;
    // The position is not clamped here.
    virtual float PositionToValue(float position) const = 0;
    // The same mappings for many at once, each result what the call for one gives; the output may
    // be the input's storage. Only as many as the shorter span holds are mapped.
    virtual void ValuesToPositions(std::span<const float> values, std::span<float> positions, bool clamp) const = 0;
    virtual void PositionsToValues(std::span<const float> positions, std::span<float> values) const = 0;
    // The key of the position-to-value mapping; false when it goes through response functions a
    // caller supplied, which another configuration cannot be known to share.
    virtual bool GetPositionMappingKey(CPositionMappingKey& key) const = 0;
    // Notified after every change of a setting or of the description.
    virtual Core::IEventProvider& GetChangedEvent() const = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
    virtual Core::IEventProvider& GetOffsetChangedEvent() const = 0;
    virtual Core::IEventProvider& GetParamInfoReplacedEvent() const = 0;
};

// The configuration follows its description: every change of it recomputes the cached range and
// the positions count. The description is not owned and must outlive the configuration.
class CParamViewerConfig : public virtual IParamViewerConfig
{
public:
    explicit CParamViewerConfig(const Objects::IConstParamInfo& info);
    CParamViewerConfig(const CParamViewerConfig&) = delete;
    CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;
    ~CParamViewerConfig() override;

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return m_Reversed; }
    Core::IEventProvider& GetReverseChangedEvent() override { return m_ReverseChangedEvent; }

    const Objects::IConstParamInfo& GetParamInfo() const override { return *m_Info; }
    void SetResponseCurve(int type) override;
    void SetResponseFunctions(const Math::IFunction* response, const Math::IFunction* inverse) override;
    void SetLogScale(bool log) override;
    void SetZoom(float zoom) override;
    float GetZoom() const override { return m_Zoom; }
    void SetOffset(float offset) override;
    float GetOffset() const override { return m_Offset; }
    void SetZoomPositions(bool zoomPositions) override;
    bool GetZoomPositions() const override { return m_ZoomPositions; }
    void SetSteps(int count) override;
    int GetDisplaySteps() const override;
    float GetVisibleSteps() const override;
    void ResetSteps() override { SetSteps(GetNaturalSteps()); }
    float GetDefaultPosition(bool clamp) const override;
    float GetRangeStartPosition(bool clamp) const override;
    float GetRangeEndPosition(bool clamp) const override;
    float ValueToPosition(float value, bool clamp) const override;
    float PositionToValue(float position) const override;
    void ValuesToPositions(std::span<const float> values, std::span<float> positions, bool clamp) const override;
    void PositionsToValues(std::span<const float> positions, std::span<float> values) const override;
    bool GetPositionMappingKey(CPositionMappingKey& key) const override;
    Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }
    Core::IEventProvider& GetZoomChangedEvent() const override { return m_ZoomChangedEvent; }
    Core::IEventProvider& GetOffsetChangedEvent() const override { return m_OffsetChangedEvent; }
    Core::IEventProvider& GetParamInfoReplacedEvent() const override { return m_InfoReplacedEvent; }

    // Constrains the positions count by the description's kind and stores it, silently.
    virtual void StoreSteps(int count);

    // Moves the listener to the new description, follows it, then announces the replacement.
    void SetParamInfo(const Objects::IConstParamInfo& info);
    void OnParamInfoChanged();
    // The positions count the kind implies: 2 for two-state kinds, the span + 1 for integers,
    // -1 (continuous) for reals, other kinds and ranges with no usable count.
    int GetNaturalSteps() const;
    // The stored positions count (-1 = continuous), without the zoom that GetDisplaySteps applies.
    int GetSteps() const { return m_Steps; }

private:
    float Normalize(float value) const;
    float Scale(float normalized) const;
    float SnapToType(float value) const;
    template <bool IdentityResponse>
    float MapValue(float value, bool clamp, int displaySteps) const;
    template <bool IdentityResponse>
    float MapPosition(float position, int displaySteps) const;

    int m_Steps = -1;
    bool m_Reversed = false;
    bool m_LogScale = false;
    bool m_ZoomPositions = true;
    const Objects::IConstParamInfo* m_Info = nullptr;
    Core::CEventProvider m_ReverseChangedEvent;
    mutable Core::CEventProvider m_ZoomChangedEvent;
    mutable Core::CEventProvider m_OffsetChangedEvent;
    mutable Core::CEventProvider m_ChangedEvent;
    mutable Core::CEventProvider m_InfoReplacedEvent;
    const Math::IFunction* m_Response = nullptr;
    const Math::IFunction* m_InverseResponse = nullptr;
    // Whether the response pair is one of the process-wide built-in ones.
    bool m_BuiltInResponse = true;
    float m_Zoom = 1.0f;
    float m_Offset = 0.0f;
    float m_Min = 0.0f;
    float m_Max = 0.0f;
    float m_LinearFactor = 0.0f;
    float m_LogFactor = 0.0f;
    float m_Ratio = 1.0f;
    float m_ZoomTerm = 0.0f;
    float m_InverseZoom = 1.0f;
    Core::TCommand<CParamViewerConfig> m_InfoListener{this, &CParamViewerConfig::OnParamInfoChanged};
};

}  // namespace Zephal::DataModel::Controls
