// Menus: captions, Checked, Visible, submenu Click on opening, arrays, pop-ups.
#include "TestForms.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// A form whose members build its menus: a File menu with a separator, a Zoom submenu holding a
// menu array, and a hidden top-level holder whose entries serve as a pop-up.
class MenuForm : public vb::Form {
 public:
  MenuForm() : Form("MenuForm") {
    mnuHidden.setVisible(false);
    zoom[0].setCaption("25 %");
  }
  // Members are built in declaration order, so each parent menu is declared above the entries
  // constructed from it.
  vb::Menu mnuFile{*this, "mnuFile", "&File"};
  vb::Menu mnuSave{mnuFile, "mnuSave", "&Save"};
  vb::Menu mnuSep{mnuFile, "mnuSep", "-"};
  vb::Menu mnuZoom{mnuFile, "mnuZoom", "&Zoom"};
  vb::ControlArray<vb::Menu> zoom{mnuZoom, "mnuzoomX"};
  vb::Menu mnuQuit{mnuFile, "mnuQuit", "&Quit"};
  vb::Menu mnuHidden{*this, "Mnuflott", "pop-up"};
  vb::Menu mnuPopSave{mnuHidden, "mnuFenregistrer", "Save"};
};
// No test here unloads this form, so handlers, Enabled states and loaded array elements left by
// one test are seen by the next.
vb::DefaultInstance<MenuForm> frmMenu;

TEST(Menus, EntriesCarryCaptionsAndKeepCheckedUnderCode) {
  MenuForm& f = frmMenu();
  EXPECT_EQ(f.mnuSave.action()->text(), "&Save");
  EXPECT_TRUE(f.mnuSep.action()->isSeparator());
  int saves = 0;
  f.mnuSave.onClick = [&] { ++saves; };
  f.mnuSave.setChecked(true);
  f.mnuSave.trigger();
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(f.mnuSave.Checked());  // choosing does not toggle it
  EXPECT_TRUE(f.mnuSave.action()->isChecked());
  f.mnuSave.setChecked(false);
  // Unticking makes the action non-checkable, not merely unchecked.
  EXPECT_FALSE(f.mnuSave.action()->isCheckable()) << "an unticked entry shows no empty box";
  f.mnuSave.trigger();
  EXPECT_FALSE(f.mnuSave.Checked());
  EXPECT_EQ(saves, 2);
  f.mnuSave.setEnabled(false);
  // A disabled entry's trigger does not run onClick: the count stays 2.
  f.mnuSave.trigger();
  EXPECT_EQ(saves, 2);
}

TEST(Menus, AHeldSubmenuRaisesClickWhenItOpens) {
  MenuForm& f = frmMenu();
  int opened = 0;
  f.mnuFile.onClick = [&] {
    ++opened;
    f.mnuSave.setEnabled(false);  // the handler sets up the entries before they show
  };
  // Emitting aboutToShow by hand runs the opening path without showing any window.
  emit f.mnuFile.submenu()->aboutToShow();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(f.mnuSave.Enabled());
  int zoomOpened = 0;
  f.mnuZoom.onClick = [&] { ++zoomOpened; };
  emit f.mnuZoom.submenu()->aboutToShow();
  EXPECT_EQ(zoomOpened, 1);
}

TEST(Menus, HiddenTopLevelMenusLeaveTheBarAndMenuArraysGrowInPlace) {
  MenuForm& f = frmMenu();
  QMenuBar* bar = f.menuBar();
  EXPECT_FALSE(f.mnuHidden.action()->isVisible());
  EXPECT_FALSE(bar->isHidden());
  // Measured with the bar showing, so the bar's removal shows as a taller client area.
  const double withBar = f.ScaleHeight();
  f.mnuFile.setVisible(false);
  EXPECT_TRUE(bar->isHidden());  // every top-level menu hidden: no bar
  EXPECT_GT(f.ScaleHeight(), withBar);
  f.mnuFile.setVisible(true);

  std::vector<int> chosen;
  // One handler serves the whole array and gets the element's index: the triggers below push 1,
  // then 0.
  f.zoom.on(&vb::Menu::onClick, [&](int index) { chosen.push_back(index); });
  // A new element takes element 0's caption but starts hidden.
  vb::Menu& z1 = f.zoom.Load(1);
  EXPECT_EQ(z1.Caption(), "25 %");
  EXPECT_FALSE(z1.Visible());
  z1.setVisible(true);
  z1.setCaption("50 %");
  f.zoom.Load(2).setVisible(true);
  const QList<QAction*> acts = f.mnuZoom.submenu()->actions();
  // Element 0, then 1, then 2, so z1 is second.
  ASSERT_EQ(acts.size(), 3);
  EXPECT_EQ(acts[1], z1.action());
  z1.trigger();
  f.zoom[0].trigger();
  EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
  f.zoom.Unload(1);
  EXPECT_EQ(f.mnuZoom.submenu()->actions().size(), 2);
}

// Loaded entries join the menu when it opens: in index order, whatever the
// order of the loads, the ones already there included.
TEST(Menus, LoadedEntriesShowInIndexOrderWhenTheMenuOpens) {
  MenuForm& f = frmMenu();
  // Index 4 is loaded before 2, yet the actions come out ordered 0, 2, 4.
  for (int i : {4, 2}) f.zoom.Load(i).setCaption(QString::number(i));
  auto captions = [&] {
    QStringList out;
    for (QAction* a : f.mnuZoom.submenu()->actions()) out << a->text();
    return out;
  };
  EXPECT_EQ(captions(), (QStringList{"25 %", "2", "4"}));
  for (int i : {3, 1, 5}) f.zoom.Load(i).setCaption(QString::number(i));
  f.zoom.Unload(2);
  EXPECT_EQ(captions(), (QStringList{"25 %", "1", "3", "4", "5"}));
  // After these unloads only element 0 is left in the array.
  for (int i : {1, 3, 4, 5}) f.zoom.Unload(i);
}

TEST(Menus, PopupMenuOfAHiddenHolder) {
  MenuForm& f = frmMenu();
  QString shown;
  // The hook takes the place of a real pop-up: it gets the holder and triggers its first entry,
  // which runs mnuPopSave.onClick.
  vb::setPopupMenuHook([&](vb::Menu& m) {
    shown = m.Name();
    m.entries().front()->trigger();  // the user picks the first entry
  });
  int saved = 0;
  f.mnuPopSave.onClick = [&] { ++saved; };
  f.PopupMenu(f.mnuHidden);
  EXPECT_EQ(shown, "Mnuflott");
  EXPECT_EQ(saved, 1);
}

}  // namespace

namespace {

TEST(Menus, EnabledIsKeptApartFromVisible) {
  MenuForm& f = frmMenu();
  // A hidden holder and its entries keep the Enabled state code gave them.
  EXPECT_TRUE(f.mnuHidden.Enabled());
  // Disabled before the holder is hidden, to show that hiding does not change it.
  f.mnuPopSave.setEnabled(false);
  f.mnuHidden.setVisible(false);
  EXPECT_FALSE(f.mnuPopSave.Enabled());
  f.mnuPopSave.setEnabled(true);
  EXPECT_TRUE(f.mnuPopSave.Enabled());
}

}  // namespace
