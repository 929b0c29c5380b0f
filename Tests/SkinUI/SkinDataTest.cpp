// The skin data: edit gestures counted over its controls, and what Close deletes in which order.
#include "SkinUI/SkinData.h"
#include "DataModel/Capture.h"
#include "GUI/LayoutGroup.h"
#include "GUI/LayoutTable.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

TEST(SkinData, CountsEditGesturesAcrossItsControls)
{
    CGUISkinData data(nullptr, nullptr, nullptr);
    Core::CCapture first, second;
    TestSupport::CChangeCounter begun, ended;
    data.GetBeginCaptureEvent().AddListener(&begun);
    data.GetEndCaptureEvent().AddListener(&ended);
    data.AddCaptureObject(&first);
    data.AddCaptureObject(&second);

    first.BeginCapture();
    second.BeginCapture();
    EXPECT_TRUE(data.IsCapturing());
    EXPECT_EQ(begun.GetCount(), 1);
    first.EndCapture();
    EXPECT_EQ(ended.GetCount(), 0);
    second.EndCapture();
    EXPECT_EQ(ended.GetCount(), 1);
    EXPECT_FALSE(data.IsCapturing());

    data.RemoveCaptureObject(&second);
    second.BeginCapture();
    EXPECT_FALSE(data.IsCapturing());
    second.EndCapture();
    first.EndCapture();  // an end without a begin counts nothing
    EXPECT_EQ(ended.GetCount(), 1);
    data.Close();
    first.BeginCapture();
    EXPECT_EQ(begun.GetCount(), 1);
}

TEST(SkinData, CloseRemovesTableRowsBeforeDeletingTheGroupsHoldingTheirTables)
{
    CGUISkinData data(nullptr, nullptr, nullptr);
    auto* root = new Layout::CGroupLayoutCell(-1, -1, 0, 0, 0, Layout::kVertical);
    auto* table = new Layout::CTableLayoutCell(-1, -1, 0, 0, 0, 0);
    ASSERT_NE(root->AddCell(table, Layout::CLayoutOptions(), true), nullptr);
    data.AddLayoutGroup(root);
    data.AddTableRow(table->AddRow({-1.0f, -1}));
    data.AddTableRow(table->AddRow({-1.0f, 20}));
    data.Close();  // under ASan: no row is touched after its table went
    EXPECT_EQ(data.GetLayoutGroupCount(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
