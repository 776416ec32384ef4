/*
 * Checks the conversion between shortcut numbers and texts, and a dialog that reassigns the
 * shortcuts of a bar manager's actions. The fixture builds categories of actions, and Dialog()
 * loads them into a form. Assigning, dropping and removing change the form's rows and its list of
 * free shortcuts; the actions and the shortcut file change when OK is clicked. LoadShortcutFile
 * then leads back from the file to the actions. The file's keys are item names passed through
 * ScramblePassword, so reading them needs UnscramblePassword.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/sysutils.h"
#include "foundation/testing/testutil.h"
#include "uikit/shortcuts/shortcutkeys.h"
#include "uikit/shortcuts/shortcutsform.h"

namespace qx {
namespace {

using test::Recorder;

// Modifier bits 0x2000, 0x4000 and 0x8000 lie above the key code in the low byte and are combined
// with it by |: Ctrl+A is 16384 + 65 = 16449.
constexpr int kShift = 8192, kCtrl = 16384, kAlt = 32768;

TEST(ShortcutTexts, ConvertBothWays) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{kCtrl | 'A', "Ctrl+A"},
               {kCtrl | kAlt | 'Z', "Ctrl+Alt+Z"},
               {0x70, "F1"},
               {kShift | kCtrl | 0x7B, "Shift+Ctrl+F12"},
               {0x2D, "Ins"},
               {kShift | 0x2E, "Shift+Del"},
               {kShift | kAlt | 0x08, "Shift+Alt+BkSp"},
               {kCtrl | '5', "Ctrl+5"}};
  // A round trip for each row. Texts are written with the modifiers in the order Shift, Ctrl, Alt.
  for (const auto& c : cases) {
    EXPECT_EQ(ShortcutToText(c.value), c.text) << c.value;
    EXPECT_EQ(TextToShortcut(c.text), c.value) << c.text;
  }
  EXPECT_EQ(ShortcutToText(0), "");
  EXPECT_EQ(TextToShortcut("(None)"), 0);
  // A modifier without a key gives 0, not the bare 16384.
  EXPECT_EQ(TextToShortcut("Ctrl+"), 0);
  // Reading ignores case and accepts another modifier order than the one used for writing.
  EXPECT_EQ(TextToShortcut("ctrl+shift+f2"), kShift | kCtrl | 0x71);
}

// A main window's items: "&File" and "&Edit" visible, "Hidden" not.
class ShortcutsDialog : public ::testing::Test {
protected:
  void SetUp() override {
    // The recorder is shared between tests, so messages left by an earlier one would spoil the
    // counts.
    Recorder().Calls.clear();
    auto add = [this](TBarCategory& category, const char* name, const char* caption, int value) {
      // owner_ is the parent and deletes the action. The pointer is returned so that a caller can
      // add properties or a status tip.
      auto* action = new QAction(caption, &owner_);
      action->setObjectName(name);
      action->setShortcut(ShortcutValueToKeySequence(value));
      category.Items.push_back(action);
      return action;
    };
    TBarCategory& file = manager_.AddCategory("&File");
    add(file, "actOpen", "&Open", kCtrl | 'O');
    add(file, "actSave", "&Save", kCtrl | 'S');
    // Shares Ctrl+S with actSave. The first of the two holds it, and this row is shown as "Ctrl+S
    // (Used)" with the value 0.
    add(file, "actSaveCopy", "Save a &copy", kCtrl | 'S');
    add(file, "actQuit", "&Quit", kCtrl | 'Q');
    // Its Ctrl+N stays on offer, because an item marked this way does not hold its shortcut in the
    // dialog.
    add(file, "actNever", "Never shown", kCtrl | 'N')->setProperty(kBarItemNeverVisible, true);
    add(file, "actObject", "&Object", 0)->setProperty(kBarItemInsertObject, true);
    TBarCategory& edit = manager_.AddCategory("&Edit");
    add(edit, "actCut", "Cu&t", kCtrl | 'X')->setStatusTip("Cut|Cuts the selection to the clipboard");
    add(edit, "actCombo", "Font size", 0)->setProperty(kBarItemNoShortcut, true);
    edit.Items.push_back(file.Items[0]);  // an item in two categories is listed once
    TBarCategory& hidden = manager_.AddCategory("Hidden", false);
    // Not listed, yet its Ctrl+H is taken: the dialog treats it as reserved.
    add(hidden, "actSecret", "Secret", kCtrl | 'H');
    shortcutFile_ = FromNativePath(dir_.filePath("shortcuts.ini").toStdString());
  }

  std::unique_ptr<TShortcutsForm> Dialog(TShortcutsVariant variant = TShortcutsVariant::Studio) {
    auto form = std::make_unique<TShortcutsForm>(variant, "");
    form->SetShortcutFile(shortcutFile_, [](const std::string& name) { return ScramblePassword(name); });
    form->LoadBarManager(&manager_);
    return form;
  }

  static std::vector<std::string> Texts(const std::vector<TShortcutEntry>& entries) {
    std::vector<std::string> texts;
    for (const TShortcutEntry& e : entries) texts.push_back(e.Text);
    return texts;
  }
  static bool Offers(const TShortcutsForm& form, const std::string& text) {
    for (const TShortcutEntry& e : form.Available())
      if (e.Text == text) return true;
    return false;
  }
  // Makes a row of the free list current, which is where DropOnItem takes its shortcut from. A
  // text that is not in the list keeps the old selection, so the next drop would assign a
  // different shortcut than intended.
  void Focus(TShortcutsForm& form, const std::string& text) {
    QTreeWidget* list = form.ShortcutsTreeList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0).toStdString() == text) list->setCurrentItem(list->topLevelItem(i));
  }
  // Reads the live action, so it shows a change after OK; until then the new value is found in the
  // dialog's rows. The name has to belong to an item of the manager.
  int Shortcut(const char* name) const { return KeySequenceToShortcutValue(manager_.FindItem(name)->shortcut()); }

  // Declared before manager_ and so destroyed after it: the actions outlive the manager that lists
  // them.
  QObject owner_;
  TBarManager manager_;
  QTemporaryDir dir_;
  std::string shortcutFile_;
};

TEST_F(ShortcutsDialog, ListsFreeShortcutsAndItemsByCategory) {
  auto form = Dialog();
  const std::vector<std::string> available = Texts(form->Available());
  ASSERT_FALSE(available.empty());
  EXPECT_EQ(available.front(), "(None)");
  for (const char* taken : {"F1", "F10", "Ctrl+H", "Ctrl+O", "Ctrl+S", "Ctrl+Q", "Ctrl+X"})
    EXPECT_FALSE(Offers(*form, taken)) << taken;
  for (const char* free : {"Shift+F1", "Ctrl+N", "Ctrl+A", "Shift+Alt+BkSp"}) EXPECT_TRUE(Offers(*form, free)) << free;
  // Ctrl+S counts once although two items carry it, so the five are Ctrl+O, Ctrl+S, Ctrl+Q, Ctrl+X
  // and Ctrl+H.
  EXPECT_EQ(available.size(), 1u + 108 - 2 - 5);  // F1, F10 and the five held by visible or hidden items
  // The check starts at the second entry, because "(None)" is pinned to the top whatever its sort
  // order.
  EXPECT_TRUE(std::is_sorted(available.begin() + 1, available.end(), [](const std::string& a, const std::string& b) {
    return QString::fromStdString(a).toLower() < QString::fromStdString(b).toLower();
  }));

  // Categories and their items in caption order, accelerator marks not shown.
  QTreeWidget* items = form->BarItemsTreeList();
  // The hidden category gets no row.
  ASSERT_EQ(items->topLevelItemCount(), 2);
  EXPECT_EQ(items->topLevelItem(0)->text(bcCaption), "Edit");
  // The font size item is left out as well, through kBarItemNoShortcut.
  EXPECT_EQ(items->topLevelItem(0)->childCount(), 1);  // the shared Open stays under File
  QTreeWidgetItem* file = items->topLevelItem(1);
  // Six actions were added to File. The one marked as never visible and the insert-object one are
  // left out.
  ASSERT_EQ(file->childCount(), 4);
  EXPECT_EQ(file->child(0)->text(bcCaption), "Open");
  EXPECT_EQ(file->child(1)->text(bcCaption), "Quit");
  EXPECT_EQ(file->child(2)->text(bcCaption), "Save");
  EXPECT_EQ(file->child(2)->text(bcShortcut), "Ctrl+S");
  EXPECT_EQ(file->child(3)->text(bcShortcut), "Ctrl+S (Used)");
  EXPECT_EQ(file->child(3)->text(bcValue), "0");

  // The description takes the part of the status tip after the bar.
  items->setCurrentItem(form->ItemRow("actCut"));
  EXPECT_EQ(form->Description()->text(), "Cuts the selection to the clipboard");

  // The editor's copy lists the insert-object item too.
  auto editor = Dialog(TShortcutsVariant::Editor);
  EXPECT_NE(editor->ItemRow("actObject"), nullptr);
  EXPECT_EQ(form->ItemRow("actObject"), nullptr);
}

TEST_F(ShortcutsDialog, RefusesReservedAndUsedShortcuts) {
  auto form = Dialog();
  QTreeWidgetItem* quit = form->ItemRow("actQuit");
  form->BarItemsTreeList()->setCurrentItem(quit);

  // A plain F10 typed becomes Alt+F10 and is allowed.
  QTest::keyClick(form->CurrentHotKey(), Qt::Key_F10);
  EXPECT_EQ(form->CurrentHotKey()->HotKey(), kAlt | 0x79);
  form->SetShortcutClicked();
  EXPECT_EQ(quit->text(bcShortcut), "Alt+F10");
  // Giving the item a new shortcut returns its old one to the free list.
  EXPECT_TRUE(Offers(*form, "Ctrl+Q"));

  // The present holder decides the message: Ctrl+H belongs to an item in a hidden category and
  // counts as reserved, Ctrl+O to a listed item and counts as used. Either way the row stays at
  // Alt+F10.
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* caption;
    const char* message;
  } refused[] = {{Qt::Key_H, Qt::ControlModifier, "Information",
                  "Shortcut: [Ctrl+H] is reserved by system. Define another shortcut to assign."},
                 {Qt::Key_O, Qt::ControlModifier, "Warning",
                  "Shortcut: [Ctrl+O] is used by another menu item. Define another shortcut to assign."}};
  for (const auto& r : refused) {
    // Cleared in each round, so a count of one means one message for this shortcut.
    Recorder().Calls.clear();
    QTest::keyClick(form->CurrentHotKey(), static_cast<Qt::Key>(r.key), r.modifiers);
    form->SetShortcutClicked();
    ASSERT_EQ(Recorder().Calls.size(), 1u) << r.message;
    EXPECT_EQ(Recorder().Calls[0].caption, r.caption);
    EXPECT_EQ(Recorder().Calls[0].message, r.message);
    EXPECT_EQ(quit->text(bcShortcut), "Alt+F10");
  }
  // A shortcut that is no longer free cannot be dropped either.
  EXPECT_FALSE(form->AssignShortcut(quit, kCtrl | 'X', false));
}

TEST_F(ShortcutsDialog, OkAppliesAndWritesOnlyRealChanges) {
  auto form = Dialog();
  QTreeWidgetItem* quit = form->ItemRow("actQuit");
  QTreeWidgetItem* save = form->ItemRow("actSave");
  QTreeWidgetItem* open = form->ItemRow("actOpen");

  // Ctrl+Q to Ctrl+W and back again is no change.
  Focus(*form, "Ctrl+W");
  ASSERT_TRUE(form->DropOnItem(quit));
  // An assigned shortcut leaves the free list at once, without waiting for OK.
  EXPECT_FALSE(Offers(*form, "Ctrl+W"));
  Focus(*form, "Ctrl+Q");
  ASSERT_TRUE(form->DropOnItem(quit));
  EXPECT_EQ(quit->text(bcShortcut), "Ctrl+Q");

  // "(None)" dropped clears like the bin, and stays first.
  Focus(*form, "(None)");
  ASSERT_TRUE(form->DropOnItem(save));
  EXPECT_EQ(save->text(bcShortcut), "(None)");
  EXPECT_EQ(form->Available().front().Text, "(None)");
  form->RemoveShortcut(open);
  EXPECT_EQ(open->text(bcShortcut), "(None)");
  EXPECT_TRUE(Offers(*form, "Ctrl+O"));
  // The copy's Ctrl+S was shown as used; the original's return frees it.
  EXPECT_TRUE(Offers(*form, "Ctrl+S"));
  Focus(*form, "Ctrl+S");
  // A change for the row, which held nothing in the dialog, but not for the action, which has had
  // Ctrl+S from the start.
  ASSERT_TRUE(form->DropOnItem(form->ItemRow("actSaveCopy")));

  // Applies the rows to the actions, writes the file and empties the tree, so the row pointers
  // quit, save and open must not be used after this.
  form->OkButton()->click();
  EXPECT_EQ(Shortcut("actQuit"), kCtrl | 'Q');
  EXPECT_EQ(Shortcut("actSave"), 0);
  EXPECT_EQ(Shortcut("actOpen"), 0);
  EXPECT_EQ(Shortcut("actSaveCopy"), kCtrl | 'S');
  EXPECT_EQ(form->BarItemsTreeList()->topLevelItemCount(), 0);

  const TIniFile ini(shortcutFile_);
  std::vector<std::string> keys = ini.ReadSection("Shortcuts");
  std::vector<std::string> names;
  for (const std::string& key : keys) names.push_back(UnscramblePassword(key));
  // Sorted so that the check does not depend on the order of the keys in the file.
  std::sort(names.begin(), names.end());
  // The copy held Ctrl+S all along (only shown as used): nothing to write for it.
  EXPECT_EQ(names, (std::vector<std::string>{"actOpen", "actSave"}));
  // The default of -1 tells a stored 0, the value for no shortcut, from a missing key.
  EXPECT_EQ(ini.ReadInteger("Shortcuts", ScramblePassword("actOpen"), -1), 0);

  // The start-up loader puts the file back onto fresh items.
  manager_.FindItem("actOpen")->setShortcut(ShortcutValueToKeySequence(kCtrl | 'O'));
  manager_.FindItem("actSave")->setShortcut(ShortcutValueToKeySequence(kCtrl | 'S'));
  // Both items got their old shortcuts back just before; otherwise the zeros below would be left
  // over from OK and say nothing about the loader.
  LoadShortcutFile(manager_, shortcutFile_, [](const std::string& key) { return UnscramblePassword(key); });
  EXPECT_EQ(Shortcut("actOpen"), 0);
  EXPECT_EQ(Shortcut("actSave"), 0);
}

TEST_F(ShortcutsDialog, CancelChangesNothing) {
  auto form = Dialog();
  // Changes the dialog's row alone. Cancel drops it, so the action keeps Ctrl+O and no file is
  // created.
  form->RemoveShortcut(form->ItemRow("actOpen"));
  form->CancelButton()->click();
  EXPECT_EQ(Shortcut("actOpen"), kCtrl | 'O');
  EXPECT_FALSE(QFile::exists(QString::fromStdString(ToNativePath(shortcutFile_))));
}

}  // namespace
}  // namespace qx
