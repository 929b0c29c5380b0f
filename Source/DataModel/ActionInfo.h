#pragma once

#include "Core/Ownership.h"
#include "DataModel/2DGraphics.h"
#include "DataModel/ObjectInfo.h"

namespace Zephal::DataModel::Objects {

// The description of an action: its label (the name), a free text and an optional picture.
class IConstActionInfo : public virtual IConstObjectInfo
{
public:
    // Null when the action has no picture.
    virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo
{
public:
    // owned: the description deletes the picture.
    virtual void SetGraphics(const Graphics::I2DGraphics* graphics, bool owned) = 0;
};

class CActionInfo : public CObjectInfo, public virtual IActionInfo
{
public:
    CActionInfo(const char* name = nullptr, const char* description = nullptr,
                const Graphics::I2DGraphics* graphics = nullptr, bool owned = false)
        : CObjectInfo(name, description), m_Graphics(graphics, owned ? 1 : 0)
    {
    }
    CActionInfo(const CActionInfo&) = delete;
    CActionInfo& operator=(const CActionInfo&) = delete;

    const Graphics::I2DGraphics* GetGraphics() const override { return m_Graphics.Get(); }
    // Replaces the picture (deleting an owned one) without announcing: the change event covers
    // the texts only.
    void SetGraphics(const Graphics::I2DGraphics* graphics, bool owned) override
    {
        m_Graphics.Replace(graphics, owned ? 1 : 0);
    }

private:
    Core::TOwnership<const Graphics::I2DGraphics> m_Graphics;
};

}  // namespace Zephal::DataModel::Objects
