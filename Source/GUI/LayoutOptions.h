#pragma once

#include "Core/EventProvider.h"

namespace Zephal::Layout {

// The options of one child in its container: alignment in its slot (Core::Align values), explicit
// position, size relative to the container (fractions, negative for none) and flex weight along
// the layout axis (0 for none). Main thread only; every setter that changes a value notifies the
// change event synchronously.
class ILayoutOptions
{
public:
    virtual void SetVAlign(int align) = 0;
    virtual void SetHAlign(int align) = 0;
    // Sets the explicit position, which then replaces alignment and flow for good.
    virtual void SetHPosition(int position) = 0;
    virtual void SetVPosition(int position) = 0;
    // NaN, or the stored value, changes nothing.
    virtual void SetRelativeWidth(float fraction) = 0;
    virtual void SetRelativeHeight(float fraction) = 0;
    virtual void SetFlex(float flex) = 0;
    virtual int GetVAlign() const = 0;
    virtual int GetHAlign() const = 0;
    virtual int GetHPosition() const = 0;
    virtual int GetVPosition() const = 0;
    virtual float GetRelativeWidth() const = 0;
    virtual float GetRelativeHeight() const = 0;
    virtual float GetFlex() const = 0;
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual ~ILayoutOptions() = default;
};

class CLayoutOptions : public virtual ILayoutOptions
{
public:
    CLayoutOptions() = default;
    // Copies every value; the copy has its own, empty change event.
    CLayoutOptions(const CLayoutOptions& other);
    // Copies what the interface shows; a position other than 0 counts as an explicit one.
    explicit CLayoutOptions(const ILayoutOptions& other);
    CLayoutOptions& operator=(const CLayoutOptions&) = delete;
    ~CLayoutOptions() override = default;

    void SetVAlign(int align) override;
    void SetHAlign(int align) override;
    void SetHPosition(int position) override;
    void SetVPosition(int position) override;
    void SetRelativeWidth(float fraction) override;
    void SetRelativeHeight(float fraction) override;
    void SetFlex(float flex) override;
    int GetVAlign() const override { return m_VAlign; }
    int GetHAlign() const override { return m_HAlign; }
    int GetHPosition() const override { return m_HPosition; }
    int GetVPosition() const override { return m_VPosition; }
    float GetRelativeWidth() const override { return m_RelativeWidth; }
    float GetRelativeHeight() const override { return m_RelativeHeight; }
    float GetFlex() const override { return m_Flex; }
    Core::IEventProvider& GetChangedEvent() override { return m_ChangedEvent; }

    // Whether an explicit position replaces alignment and flow; read by containers from their copy.
    bool IsHPositionSet() const { return m_HPositionSet; }
    bool IsVPositionSet() const { return m_VPositionSet; }

private:
    void SetInt(int& field, int value);
    void SetPosition(int& field, bool& set, int value);
    void SetFloat(float& field, float value);

    int m_HAlign = 1;
    int m_VAlign = 1;
    int m_HPosition = 0;
    int m_VPosition = 0;
    bool m_HPositionSet = false;
    bool m_VPositionSet = false;
    float m_RelativeWidth = -1.0f;
    float m_RelativeHeight = -1.0f;
    float m_Flex = 0.0f;
    Core::CEventProvider m_ChangedEvent;
};

}  // namespace Zephal::Layout
