#pragma once

#include "Core/Color.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ParamViewerConfig.h"
#include "Widgets/3D/3DObjectBase.h"

namespace Zephal::DataModel::GUIWidgets {

// Reference lines in three planes through the grid's origin (the axes' default positions): one
// line across the whole range of an axis at every step of each other axis. A continuous axis steps
// by a tenth of its range.
class C3DGrid : public GUI::OpenGL::C3DObjectBase
{
public:
    static constexpr double kContinuousPositions = 11.0;
    // Lines on either side of the origin along one axis; a finer grid keeps every k-th line.
    static constexpr int kMaxLinesPerSide = 1024;

    // The descriptions are not owned and must outlive the grid (or be replaced first).
    C3DGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo,
            const Objects::IConstParamInfo& zInfo);
    ~C3DGrid() override;

    Controls::CParamViewerConfig& GetXConfig() { return m_X; }
    Controls::CParamViewerConfig& GetYConfig() { return m_Y; }
    Controls::CParamViewerConfig& GetZConfig() { return m_Z; }
    const Graphics::CColor& GetColor() const { return m_Color; }

protected:
    void Draw() override;

private:
    Controls::CParamViewerConfig m_X;
    Controls::CParamViewerConfig m_Y;
    Controls::CParamViewerConfig m_Z;
    Graphics::CColor m_Color{225, 225, 225};
};

}  // namespace Zephal::DataModel::GUIWidgets
