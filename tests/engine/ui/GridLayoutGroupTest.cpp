// Grid cells: columns, spacing, padding, alignment, inactive children and the preferred height;
// a grid sized for more cells than it has children, and the cells a band of it overlaps.
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridCell.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tests/support/UiTestSupport.h"

namespace qv::test {
namespace {

class GridLayoutGroupTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Node* root = MakeCanvas("Canvas");
        gridRect_ = AddRect(root, "Grid", {0, 1}, {0, 1}, {0, 0}, {400, 600}, {0, 1});
        grid_ = gridRect_->node()->AddComponent<GridLayoutGroup>();
        grid_->cellSize = {100, 50};
        grid_->spacing = {10, 5};
        grid_->columnCount = 3;
        grid_->padding = {20, 0, 30, 40};
        for (int i = 0; i < 7; ++i)
            cells_.push_back(AddRect(gridRect_->node(), "Cell" + std::to_string(i), {0.5f, 0.5f},
                                     {0.5f, 0.5f}, {}, {1, 1}));
        cells_[2]->node()->SetActive(false);
        cells_[4]->pivot = {0, 0};  // placement does not depend on the child's pivot
    }
    RectTransform* gridRect_ = nullptr;
    GridLayoutGroup* grid_ = nullptr;
    std::vector<RectTransform*> cells_;
};

TEST_F(GridLayoutGroupTest, PlacesActiveChildrenInRowsFromTheTop) {
    struct Case {
        GridLayoutGroup::Alignment alignment;
        float startX;  // free width 400 - 20 - 320 = 60, shared by the alignment
    };
    for (Case c : {Case{GridLayoutGroup::Alignment::UpperLeft, 20}, Case{GridLayoutGroup::Alignment::UpperCenter, 50},
                   Case{GridLayoutGroup::Alignment::UpperRight, 80}}) {
        SCOPED_TRACE(c.startX);
        grid_->childAlignment = c.alignment;
        UiSystem::Layout();
        const int order[] = {0, 1, 3, 4, 5, 6};  // Cell2 is inactive and takes no cell
        for (int k = 0; k < 6; ++k) {
            const int column = k % 3, row = k / 3;
            EXPECT_TRUE(RectNear(cells_[static_cast<size_t>(order[k])]->ScreenRect(),
                                 {c.startX + column * 110.0f, 30 + row * 55.0f, 100, 50}))
                << "cell " << order[k];
        }
    }
}

TEST_F(GridLayoutGroupTest, PreferredHeightFollowsTheActiveRowsAndSizesTheContent) {
    EXPECT_FLOAT_EQ(grid_->PreferredHeightFor(400), 30 + 40 + 2 * 50 + 5);
    EXPECT_FLOAT_EQ(grid_->PreferredWidth(), 20 + 3 * 100 + 2 * 10);
    gridRect_->node()->AddComponent<ContentSizeFitter>();
    UiSystem::Layout();
    EXPECT_FLOAT_EQ(gridRect_->rect().height, 175);
    cells_[2]->node()->SetActive(true);
    UiSystem::Layout();
    EXPECT_FLOAT_EQ(gridRect_->rect().height, 30 + 40 + 3 * 50 + 2 * 5);
    EXPECT_TRUE(RectNear(cells_[6]->ScreenRect(), {50, 30 + 2 * 55, 100, 50}));  // upper centre by default

    for (auto* c : cells_) c->node()->SetActive(false);
    EXPECT_FLOAT_EQ(grid_->PreferredHeightFor(400), 70);  // padding only
}

TEST_F(GridLayoutGroupTest, ASizedGridPlacesChildrenInTheirCells) {
    grid_->cellCount = 3000;
    // 1000 rows of 50 with 5 between them, under the 30 of top padding and over the 40 below.
    EXPECT_FLOAT_EQ(grid_->PreferredHeightFor(400), 30 + 40 + 1000 * 50 + 999 * 5);
    cells_[0]->node()->AddComponent<GridCell>()->index = 2999;
    cells_[1]->node()->AddComponent<GridCell>()->index = 4;
    UiSystem::Layout();
    EXPECT_TRUE(RectNear(cells_[0]->ScreenRect(), {50 + 2 * 110, 30 + 999 * 55, 100, 50}));
    EXPECT_TRUE(RectNear(cells_[1]->ScreenRect(), {50 + 110, 30 + 55, 100, 50}));
}

TEST_F(GridLayoutGroupTest, CellsWithinABand) {
    grid_->cellCount = 20;  // 7 rows, the last with 2 cells; row r spans 30 + 55 r to 80 + 55 r
    struct Case {
        float top, bottom;
        int first, end;
    };
    for (const Case& c : {Case{0, 29, 0, 0},        // the top padding only
                          Case{0, 30, 0, 3},        // touches the first row
                          Case{81, 84, 0, 0},       // between rows 0 and 1
                          Case{81, 85, 3, 6},       // row 1
                          Case{50, 200, 0, 12},     // rows 0 to 3
                          Case{-500, 10000, 0, 20}, // everything, the short last row included
                          Case{360, 400, 18, 20},   // the last row
                          Case{420, 900, 0, 0},     // the bottom padding and beyond
                          Case{200, 100, 0, 0}}) {  // an empty band
        SCOPED_TRACE(c.top);
        const GridLayoutGroup::CellRange r = grid_->CellsWithin(c.top, c.bottom);
        EXPECT_EQ(r.end - r.first == 0 ? 0 : r.first, c.first);
        EXPECT_EQ(r.end - r.first == 0 ? 0 : r.end, c.end);
    }
    grid_->cellCount = 0;
    EXPECT_EQ(grid_->CellsWithin(-100, 100).end, 0);
}

}  // namespace
}  // namespace qv::test
