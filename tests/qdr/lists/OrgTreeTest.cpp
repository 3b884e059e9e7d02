// The order-of-battle tree over the rule tests' battle (French, British and Prussian
// slots): nodes, images, hidden sides, finding nodes and the selected item.
#include "Control.h"
#include "OrgTree.h"
#include "RulesBattle.h"
#include "TestApplication.h"
#include "UndoView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using rulesbattle::RulesBattle;

// "text image" of a node and of every node below it, indented by depth.
void Describe(const QTreeWidgetItem* node, int depth, std::vector<std::string>& lines)
{
    // Each level indents by two spaces and parents come before their children, so one flat list of
    // strings fixes structure, order and images together. A British node at depth 1 with image 10
    // reads "  British 10".
    lines.push_back(std::string(2 * depth, ' ') + node->text(0).toStdString() + " " +
                    std::to_string(node->data(0, OrgTree::ImageRole).toInt()));
    for (int i = 0; i < node->childCount(); ++i)
        Describe(node->child(i), depth + 1, lines);
}

class OrgTrees : public RulesBattle<UndoView<Control>> {
protected:
    // The order matters: the tree is a widget and needs the application, and it is built on the
    // engine that the base SetUp prepares. Filling is left to the tests, because the grouping and
    // hidden sides are set before it.
    void SetUp() override
    {
        TestApplication();
        RulesBattle<UndoView<Control>>::SetUp();
        _owned = std::make_unique<OrgTree>("Organizations", engine);
        // Cells 0 to 4 the formation levels, 9 on the nations.
        QImage strip(18 * 15, 18, QImage::Format_RGB32);
        // The strip is 270 pixels wide, which gives cells 0 to 14 and so covers 11, the highest
        // image expected below. The cells all look alike; the tests compare image numbers, not
        // pictures.
        strip.fill(Qt::white);
        _owned->LoadImages(strip, 18, 0xFFFFFF);
    }

    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < _owned->topLevelItemCount(); ++i)
            Describe(_owned->topLevelItem(i), 0, lines);
        return lines;
    }

    std::unique_ptr<OrgTree> _owned;
};

TEST_F(OrgTrees, ByNationFormationsShowTheirLevels)
{
    _owned->SetByNation(true);
    _owned->Fill();
    // Nation images are 9 plus the slot: French 9, British 10, Prussian 11, though British is
    // listed first. Formations take their image from their own level, not their depth: Line
    // Brigade hangs directly under its nation and still has 4, like the brigades under a division.
    // The root has no image, hence -1.
    const std::vector<std::string> expected = {
        "Organizations -1",     "  British 10",         "    Line Brigade 4",    "  French 9",
        "    Ier Corps 2",      "      1re Division 3", "        1re Brigade 4", "      2e Division 3",
        "        2e Brigade 4", "        3e Brigade 4", "  Prussian 11",         "    Brigade Nord 4",
    };
    EXPECT_EQ(Lines(), expected);
    EXPECT_TRUE(_owned->topLevelItem(0)->isExpanded());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(_owned->topLevelItem(0)->child(i)->isExpanded()) << i;
    EXPECT_FALSE(_owned->topLevelItem(0)->child(1)->icon(0).isNull());
}

TEST_F(OrgTrees, WithoutNationsFormationsShowTheirNationAndHiddenSidesAreLeftOut)
{
    _owned->SetSideHidden(1, true);
    _owned->Fill();
    // Without nation nodes the formations hang directly under the root and each shows its nation's
    // image, 9. Hiding side 1 removes both the British and the Prussian ones.
    const std::vector<std::string> expected = {
        "Organizations -1",  "  Ier Corps 9",      "    1re Division 9", "      1re Brigade 9",
        "    2e Division 9", "      2e Brigade 9", "      3e Brigade 9",
    };
    EXPECT_EQ(Lines(), expected);

    // The same tree is filled again, so Fill has to drop the earlier nodes. With nations shown, a
    // hidden side loses its formations but its nation's node stays, here French without children.
    _owned->SetByNation(true);
    _owned->SetSideHidden(1, false);
    _owned->SetSideHidden(0, true);
    _owned->Fill();
    const std::vector<std::string> french = {
        "Organizations -1", "  British 10", "    Line Brigade 4", "  French 9", "  Prussian 11", "    Brigade Nord 4",
    };
    EXPECT_EQ(Lines(), french);
}

TEST_F(OrgTrees, WithoutImagesNodesCarryNone)
{
    OrgTree tree("Root", engine);
    tree.Fill();
    // The three children are the topmost formations of the three nations: Ier Corps, Line Brigade
    // and Brigade Nord.
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->data(0, OrgTree::ImageRole).toInt(), -1);
    EXPECT_TRUE(tree.topLevelItem(0)->child(0)->icon(0).isNull());
}

TEST_F(OrgTrees, NodesAreFoundWithAndWithoutIndex)
{
    ItemView formations;
    engine._oob.CollectFormations(formations);
    // Runs the same lookups with and without CreateIndex, which must not change the results. The
    // index is requested before the first Fill.
    for (const bool indexed : {false, true}) {
        OrgTree tree("Organizations", engine);
        tree.SetByNation(true);
        if (indexed)
            tree.CreateIndex();
        tree.Fill();
        // The second Fill rebuilds the nodes; an index still pointing at those of the first would
        // return deleted ones.
        tree.Fill();
        for (auto* node = formations.First(); node; node = node->_next) {
            QTreeWidgetItem* found = tree.FindItem(node->_item);
            ASSERT_NE(found, nullptr) << node->_item->Name().Text();
            EXPECT_EQ(OrgTree::ItemOf(found), node->_item);
        }
        // Leaders and regiments have no node in this tree, so looking them up gives null, as does
        // a null item.
        EXPECT_EQ(tree.FindItem(ItemNamed("Col. Premier")), nullptr) << indexed;
        EXPECT_EQ(tree.FindItem(ItemNamed("1er Ligne")), nullptr) << indexed;
        EXPECT_EQ(tree.FindItem(nullptr), nullptr) << indexed;
    }
}

TEST_F(OrgTrees, ClickedFormationIsTheSelectedItem)
{
    _owned->SetByNation(true);
    _owned->Fill();
    _owned->resize(300, 400);
    _owned->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_owned.get()));
    EXPECT_EQ(_owned->SelectedItem(), nullptr);
    // visualItemRect is valid just for nodes in expanded branches. Fill opens the root and the
    // nations, so the nodes clicked here have a rectangle to aim at.
    const auto click = [&](QTreeWidgetItem* node) {
        QTest::mouseClick(_owned->viewport(), Qt::LeftButton, {}, _owned->visualItemRect(node).center());
    };
    click(_owned->FindItem(ItemNamed("Ier Corps")));
    EXPECT_EQ(_owned->SelectedItem(), ItemNamed("Ier Corps"));
    // Nation nodes and the root can be clicked but stand for no formation, so the selection goes
    // back to null instead of keeping Ier Corps.
    click(_owned->topLevelItem(0)->child(1));
    EXPECT_EQ(_owned->SelectedItem(), nullptr);
    click(_owned->topLevelItem(0));
    EXPECT_EQ(_owned->SelectedItem(), nullptr);
}

} // namespace
