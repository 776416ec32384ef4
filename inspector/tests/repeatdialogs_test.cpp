// The sort and parameters dialogs and the bind options dialog: their values
// read and written back, the grid's buttons and keys, the selected-if field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <set>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/testing/tempuser.h"
#include "foundation/uiservices.h"
#include "inspector/bindoptionsdialog.h"
#include "inspector/repeatdialogs.h"
#include "uikit/mac/macbutton.h"

namespace qx::test {
namespace {

// Feeds value strings to the sort, parameters and bind options dialogs, checks the rows or fields
// they produce and reads the string back. The forms come from accessor functions that hand out a
// shared instance, so rows, mode and read-only state would carry over between tests. TearDown
// deletes all three, and the next accessor call starts with a new form. Tests that press keys or
// look for an open cell editor show the form first.
class RepeatDialogsTest : public ::testing::Test {
protected:
  void TearDown() override {
    delete RepeatSortForm();
    delete RepeatParametersForm();
    delete BindOptionsToForm();
  }
  // The cell editor that is open, if any.
  static QLineEdit* Editor(QTreeWidget* grid) {
    // A QWidget counts as visible only while its ancestors are shown too, so this finds nothing in
    // a form that has not been shown. Hidden line edits in the grid are passed over.
    for (QLineEdit* e : grid->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  // The result has one text per grid column: five for a sort row, two for a parameter row. The row
  // must exist, because topLevelItem returns null for an index out of range.
  static std::vector<std::string> Row(QTreeWidget* grid, int i) {
    std::vector<std::string> cells;
    for (int c = 0; c < grid->columnCount(); ++c) cells.push_back(FromQString(grid->topLevelItem(i)->text(c)));
    return cells;
  }
  TempUser user;
};

// The written string is kept apart from the input because writing normalises:
// "@x,descending,lower-first" comes back as "@x,d,l".
struct SortCase {
  const char* value;
  std::vector<std::vector<std::string>> rows;
  const char* written;
};

TEST_F(RepeatDialogsTest, SortKeysAreReadIntoRowsAndWrittenBack) {
  // The fields are positional: expression, direction, case order, language, data type. "@age,,,,n"
  // therefore keeps its empty middle fields so that n stays fifth, while empty fields at the end
  // are not written.
  const SortCase cases[] = {
      {"@name,d;@age,,,,n", {{"@name", "Descending", "", "", ""}, {"@age", "", "", "", "Number"}}, "@name,d;@age,,,,n"},
      {"@title,a,u,de", {{"@title", "Ascending", "Upper-first", "German", ""}}, "@title,a,u,de"},
      {"@x,descending,lower-first", {{"@x", "Descending", "Lower-first", "", ""}}, "@x,d,l"},
      // A number type empties the language; unknown words and codes give nothing.
      {"@y,a,,en,number", {{"@y", "Ascending", "", "", "Number"}}, "@y,a,,,n"},
      {"@z,up,x,zz,Text;;,d", {{"@z", "", "", "", "Text"}}, "@z,,,,t"},
      // Separators inside quotes or brackets do not split; line breaks are blanks.
      {"concat(@a,';',@b), d\r\n;\n@c",
       {{"concat(@a,';',@b)", "Descending", "", "", ""}, {"@c", "", "", "", ""}},
       "concat(@a,';',@b),d;@c"},
      {"", {}, ""},
  };
  // One form serves all the cases, so each SetSortValue has to replace the rows of the case
  // before. The empty last case shows that they are cleared.
  TRepeatSortForm* form = RepeatSortForm();
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.value);
    form->SetSortValue(c.value);
    QTreeWidget* grid = form->SortTreeList();
    // A wrong count stops the test here, before Row is asked for an item that does not exist.
    ASSERT_EQ(grid->topLevelItemCount(), static_cast<int>(c.rows.size()));
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(Row(grid, static_cast<int>(i)), c.rows[i]);
    EXPECT_EQ(form->GetSortValue(), c.written);
  }
}

TEST_F(RepeatDialogsTest, ARowWithEnglishAndNumberIsWrittenWithoutTheLanguage) {
  TRepeatSortForm* form = RepeatSortForm();
  form->SetSortValue("@n");
  QTreeWidgetItem* row = form->SortTreeList()->topLevelItem(0);
  row->setText(TRepeatSortForm::LanguageColumn, "English");
  // The language alone is written as the fourth field, with direction and case order left empty
  // before it.
  EXPECT_EQ(form->GetSortValue(), "@n,,,en");
  row->setText(TRepeatSortForm::DataTypeColumn, "Number");
  // With a number type the fourth field is written empty, so the string goes from "@n,,,en" to
  // "@n,,,,n".
  EXPECT_EQ(form->GetSortValue(), "@n,,,,n");
  // A trailing ";" of a typed expression goes.
  row->setText(TRepeatSortForm::ExpressionColumn, " @m; ");
  // ";" separates sort keys, so one left at the end of an expression would be taken for a
  // separator when the string is read again. The blanks around the expression go as well.
  EXPECT_EQ(form->GetSortValue(), "@m,,,,n");
}

TEST_F(RepeatDialogsTest, TheLanguageListHasEachCodeOnceWithCapitalisedNames) {
  const auto& languages = SortLanguages();
  // The bound is deliberately loose: it catches an empty or truncated list without fixing its
  // exact length.
  ASSERT_GT(languages.size(), 20u);
  std::set<std::string> codes;
  for (const TSortLanguage& l : languages) {
    // insert reports false in its second member when the code was already in the set, which is how
    // a duplicate shows.
    EXPECT_TRUE(codes.insert(l.Code).second) << l.Code;
    EXPECT_EQ(l.Code, LowerCase(l.Code));
    // The table holds names in lower case; the capital in "German" appears only in what
    // SortLanguageName and the pick list return.
    EXPECT_EQ(l.DisplayName, LowerCase(l.DisplayName));
    EXPECT_EQ(l.DisplayName.find('('), std::string::npos) << l.DisplayName;
    EXPECT_EQ(l.DisplayName, Trim(l.DisplayName));
  }
  EXPECT_EQ(SortLanguageName("de"), "German");
  EXPECT_EQ(SortLanguageName("fr"), "French");
  const QStringList pick = RepeatSortForm()->LanguagePickList();
  ASSERT_FALSE(pick.isEmpty());
  EXPECT_EQ(pick.front(), "<none>");
  QStringList rest = pick.mid(1), sorted = rest;
  sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(rest, sorted);
  EXPECT_TRUE(rest.contains("German"));
}

// Input may separate parameters with ";" or ",", but writing uses ",", so value and written can
// differ even when nothing is lost.
struct ParamsCase {
  const char* value;
  std::vector<std::vector<std::string>> rows;
  const char* written;
};

TEST_F(RepeatDialogsTest, ParametersAreReadIntoRowsAndWrittenBack) {
  // The first colon outside quotes and brackets ends the name, and a further one ends the node
  // selection. "a:concat(@x,':',@y):extra" thus keeps the quoted colon and drops "extra". A row
  // without a name stays in the grid but is not written either.
  const ParamsCase cases[] = {
      {"p1:@id;p2:../@name", {{"p1", "@id"}, {"p2", "../@name"}}, "p1:@id,p2:../@name"},
      // A row with an empty node selection is kept in the grid, not written.
      {"p1:@id,p2:,:@x", {{"p1", "@id"}, {"p2", ""}, {"", "@x"}}, "p1:@id"},
      {"a:concat(@x,':',@y):extra", {{"a", "concat(@x,':',@y)"}}, "a:concat(@x,':',@y)"},
      {" a : b\r\n, c:d ", {{"a", "b"}, {"c", "d"}}, "a:b,c:d"},
      {"", {}, ""},
  };
  TRepeatParametersForm* form = RepeatParametersForm();
  for (const ParamsCase& c : cases) {
    SCOPED_TRACE(c.value);
    form->SetParamsValue(c.value);
    QTreeWidget* grid = form->ParametersTreeList();
    ASSERT_EQ(grid->topLevelItemCount(), static_cast<int>(c.rows.size()));
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(Row(grid, static_cast<int>(i)), c.rows[i]);
    EXPECT_EQ(form->GetParamsValue(), c.written);
  }
}

TEST_F(RepeatDialogsTest, TheModeTextChoosesTheCaptions) {
  TRepeatParametersForm* form = RepeatParametersForm();
  // The value is loaded before the mode is set because loading can clear the mode text, as the
  // empty value further down shows.
  form->SetParamsValue("a:b");
  form->SetMode("*Box");
  EXPECT_EQ(form->windowTitle(), "Define XSL Variables");
  EXPECT_EQ(form->CaptionLabel()->text(), "XSL Variables:");
  form->SetMode();  // an empty mode keeps the current one
  EXPECT_EQ(form->windowTitle(), "Define XSL Variables");
  form->SetParamsValue("");  // clears the mode text
  form->SetMode();
  EXPECT_EQ(form->windowTitle(), "Define Parameters For Inner Repeats");
  EXPECT_EQ(form->CaptionLabel()->text(), "Parameters:");
}

TEST_F(RepeatDialogsTest, ButtonsFollowTheFocusedRowAndKeysMoveIt) {
  TRepeatSortForm* form = RepeatSortForm();
  form->SetSortValue("@a;@b;@c");
  form->show();
  QTreeWidget* grid = form->SortTreeList();
  grid->setCurrentItem(grid->topLevelItem(0));
  // The first row cannot go up and the last cannot go down, so changing the current row has to
  // refresh the buttons.
  EXPECT_FALSE(form->MoveSelectionUpButton()->isEnabled());
  EXPECT_TRUE(form->MoveSelectionDownButton()->isEnabled());
  EXPECT_TRUE(form->RemoveSelectionButton()->isEnabled());
  grid->setCurrentItem(grid->topLevelItem(2));
  EXPECT_TRUE(form->MoveSelectionUpButton()->isEnabled());
  EXPECT_FALSE(form->MoveSelectionDownButton()->isEnabled());

  // The current row is "@c", so Ctrl+Home takes it from third to first place. It stays current,
  // and that is why the next two keys move the same row again, to the middle and then to the end.
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(form->GetSortValue(), "@c;@a;@b");
  QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(form->GetSortValue(), "@a;@c;@b");
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(form->GetSortValue(), "@a;@b;@c");
  // Moving a row by key has to refresh the buttons too, since the current row is now the last.
  EXPECT_FALSE(form->MoveSelectionDownButton()->isEnabled());
  // Ctrl with Shift is no move.
  QTest::keyClick(grid, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(form->GetSortValue(), "@a;@b;@c");
  grid->setCurrentItem(grid->topLevelItem(2));
  QTest::mouseClick(form->MoveSelectionUpButton(), Qt::LeftButton);
  EXPECT_EQ(form->GetSortValue(), "@a;@c;@b");
  // The button left "@c" current in the middle, so Ctrl+Delete removes that row and "@a;@b"
  // remains.
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(form->GetSortValue(), "@a;@b");
  // Insert adds a third row, makes it current and opens its cell editor at once, so that typing
  // can follow directly.
  QTest::keyClick(grid, Qt::Key_Insert);
  EXPECT_EQ(grid->topLevelItemCount(), 3);
  EXPECT_EQ(grid->currentItem(), grid->topLevelItem(2));
  QLineEdit* editor = Editor(grid);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "@d");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the grid takes the text queued
  EXPECT_EQ(form->GetSortValue(), "@a;@b;@d");
}

TEST_F(RepeatDialogsTest, ReadOnlyEditsNothing) {
  TRepeatParametersForm* form = RepeatParametersForm();
  form->SetParamsValue("a:b;c:d");
  form->SetReadOnly(true);
  form->show();
  QTreeWidget* grid = form->ParametersTreeList();
  grid->setCurrentItem(grid->topLevelItem(0));
  for (TmacSpeedButton* b : {form->AddButton(), form->RemoveSelectionButton(), form->MoveSelectionUpButton(),
                             form->MoveSelectionDownButton(), form->OKButton()})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  // Each key here would otherwise add, move or delete a row, and the plain letter would open a
  // cell editor. The unchanged string and the missing editor show that read-only stops the
  // keyboard as well as the buttons.
  QTest::keyClick(grid, Qt::Key_Insert);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  QTest::keyClicks(grid, "x");
  EXPECT_EQ(form->GetParamsValue(), "a:b,c:d");
  EXPECT_EQ(Editor(grid), nullptr);
  form->SetReadOnly(false);
  // Move Down depends on the current row as well as on read-only: with the first of two rows
  // current it must come back enabled.
  grid->setCurrentItem(grid->topLevelItem(0));
  EXPECT_TRUE(form->OKButton()->isEnabled());
  EXPECT_TRUE(form->MoveSelectionDownButton()->isEnabled());
}

TEST_F(RepeatDialogsTest, ATypedDoubleQuoteNeverReachesAParametersCell) {
  TRepeatParametersForm* form = RepeatParametersForm();
  form->SetParamsValue("a:b");
  form->show();
  QTreeWidget* grid = form->ParametersTreeList();
  grid->setFocus();
  // The column is given too, because a keystroke edits the current cell and not the row as a
  // whole.
  grid->setCurrentItem(grid->topLevelItem(0), TRepeatParametersForm::NodeSelectionColumn);
  // The first keystroke opens no editor with a quote in it.
  QTest::keyClicks(grid, "\"");
  EXPECT_EQ(Editor(grid), nullptr);
  grid->editItem(grid->topLevelItem(0), TRepeatParametersForm::NodeSelectionColumn);
  QLineEdit* editor = Editor(grid);
  ASSERT_NE(editor, nullptr);
  // The old text "b" is selected so that typing replaces it instead of adding to it.
  editor->selectAll();
  QTest::keyClicks(editor, "@x=\"1\"");
  // Just the quotes are dropped and the characters around them are kept, so @x="1" arrives as
  // @x=1.
  EXPECT_EQ(editor->text(), "@x=1");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the grid takes the text queued
  EXPECT_EQ(form->GetParamsValue(), "a:@x=1");
  // Page Down without modifiers does not move the focus.
  form->SetParamsValue("a:b;c:d;e:f");
  grid->setCurrentItem(grid->topLevelItem(0));
  // An item view normally moves its current item on Page Down. With three rows there is room to
  // move, so the unchanged item shows that the grid swallows the key.
  QTest::keyClick(grid, Qt::Key_PageDown);
  EXPECT_EQ(grid->currentItem(), grid->topLevelItem(0));
}

// --- bind options ----------------------------------------------------------------------------

TEST_F(RepeatDialogsTest, BindOptionsSplitsTheSixPartsAndWritesThemBack) {
  TBindOptionsToForm* form = BindOptionsToForm();
  // Commas separate the six parts, so the sort part, which has commas of its own, is enclosed in
  // brackets. The field shows it without them and GetValue puts them back. The empty fifth part
  // keeps its comma so that the selected-if text stays sixth.
  form->SetValue("items,@id,@name,(@name;@id,d),,@selected='1'");
  EXPECT_EQ(form->ForEachEdit()->text(), "items");
  EXPECT_EQ(form->ValueEdit()->text(), "@id");
  EXPECT_EQ(form->OptionEdit()->text(), "@name");
  EXPECT_EQ(form->SortEdit()->text(), "@name;@id,d");
  EXPECT_EQ(form->XSLVariablesEdit()->text(), "");
  EXPECT_EQ(form->SelectedIfEdit()->text(), "@selected='1'");
  EXPECT_TRUE(form->ShowSelectedIf());
  EXPECT_EQ(form->GetValue(), "items,@id,@name,(@name;@id,d),,@selected='1'");

  // Empty parts at the end are dropped, while one in the middle keeps its comma, as in
  // "items,@id,@name,,(a:@x,b:@y)". A comma inside square brackets or quotes does not split, so
  // "items[@a='x,y']" remains one part.
  const std::pair<const char*, const char*> cases[] = {
      {"items", "items"},
      {"items,,,,,", "items"},
      {"items,@id,@name,,(a:@x,b:@y)", "items,@id,@name,,(a:@x,b:@y)"},
      {"items[@a='x,y'],@id,@name,(@n,d,u),(v:concat(@a,',')),@s",
       "items[@a='x,y'],@id,@name,(@n,d,u),(v:concat(@a,',')),@s"},
      {"", ""},
  };
  for (const auto& [value, written] : cases) {
    SCOPED_TRACE(value);
    form->SetValue(value);
    EXPECT_EQ(form->GetValue(), written);
  }
  form->SetValue("a,b,c,(@n,d,u),,");
  EXPECT_EQ(form->SortEdit()->text(), "@n,d,u");
  // Trailing commas of an enclosed part and of the whole go.
  form->SortEdit()->setText(" @n,d, ");
  form->XSLVariablesEdit()->setText("");
  // The typed " @n,d, " loses its blanks and its last comma before it is enclosed, giving
  // "(@n,d)". The two empty parts after it leave no commas.
  EXPECT_EQ(form->GetValue(), "a,b,c,(@n,d)");
}

TEST_F(RepeatDialogsTest, WithTheFlagOffTheWindowIs260HighAndSelectedIfHidden) {
  TBindOptionsToForm* form = BindOptionsToForm();
  form->SetValue("items");
  // The flag is changed while the form is hidden, here and again below, and the height is read
  // after show.
  form->SetShowSelectedIf(false);
  form->show();
  EXPECT_EQ(form->height(), 260);
  EXPECT_FALSE(form->SelectedIfEdit()->isVisible());
  EXPECT_FALSE(form->SelectedIfLabel()->isVisible());
  form->hide();
  form->SetShowSelectedIf(true);
  form->show();
  EXPECT_EQ(form->height(), 285);
  // This can hold only while the form is shown, since a child of a hidden window does not count as
  // visible.
  EXPECT_TRUE(form->SelectedIfEdit()->isVisible());
  EXPECT_EQ(form->SelectedIfLabel()->text(), "Option Selected If:");
}

TEST_F(RepeatDialogsTest, BindOptionsSortButtonEditsTheSortPart) {
  TBindOptionsToForm* form = BindOptionsToForm();
  form->SetValue("items,@id,@name,(@name,d)");
  WhenModal([](QWidget* w) {
    auto* sort = qobject_cast<TRepeatSortForm*>(w);
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->GetSortValue(), "@name,d");
    // The cell takes the display word and the written key its short form, so "Lower-first" becomes
    // the l in "(@name,d,l)".
    sort->SortTreeList()->topLevelItem(0)->setText(TRepeatSortForm::CaseOrderColumn, "Lower-first");
    QTest::mouseClick(sort->OKButton(), Qt::LeftButton);
  });
  form->SortEditButtonClick();
  // Just the fourth part has changed; the other parts are written back as they were.
  EXPECT_EQ(form->GetValue(), "items,@id,@name,(@name,d,l)");
  WhenModal([](QWidget* w) {
    auto* params = qobject_cast<TRepeatParametersForm*>(w);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->windowTitle(), "Define XSL Variables");
    EXPECT_FALSE(params->ReadOnly());
    // The caption is checked before this call, because loading a value can clear the mode that
    // chose it.
    params->SetParamsValue("v:@x");
    QTest::mouseClick(params->OKButton(), Qt::LeftButton);
  });
  form->XSLVariablesEditButtonClick();
  // The fifth part was missing before; it is now added in brackets after the sort part, which
  // keeps the earlier edit.
  EXPECT_EQ(form->GetValue(), "items,@id,@name,(@name,d,l),(v:@x)");
  // Afterwards the parameters dialog has no rows and no mode.
  EXPECT_EQ(RepeatParametersForm()->GetParamsValue(), "");
  EXPECT_EQ(RepeatParametersForm()->ModeText(), "");
}

TEST_F(RepeatDialogsTest, BindOptionsReadOnly) {
  TBindOptionsToForm* form = BindOptionsToForm();
  form->SetValue("items,@id");
  form->SetReadOnly(true);
  EXPECT_FALSE(form->OKButton()->isEnabled());
  EXPECT_TRUE(form->ForEachEdit()->isReadOnly());
  EXPECT_TRUE(form->SortEdit()->isReadOnly());
  EXPECT_FALSE(form->ForEachButton()->isVisible());
  // Read-only can be taken back on the same form, so a form once used for viewing can edit again.
  form->SetReadOnly(false);
  EXPECT_TRUE(form->OKButton()->isEnabled());
  EXPECT_TRUE(form->ForEachButton()->isVisible());
}

// Pictures to look at: the sort dialog with two keys and its language list
// open, and the bind options dialog with its selected-if field. With
// QX_SHOTS_DIR set they are saved there.
void SavePicture(const QImage& image, const char* name) {
  // A failed assertion leaves just this function, not the calling test, which goes on after the
  // call but is marked as failed.
  ASSERT_FALSE(image.isNull());
  const QByteArray dir = qgetenv("QX_SHOTS_DIR");
  // Without the variable nothing is written to disk, yet the tests still open the dialogs and
  // check that an image was made.
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromUtf8(dir));
  EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/" + name));
}

TEST_F(RepeatDialogsTest, PictureOfTheSortDialogWithTheLanguageListOpen) {
  TRepeatSortForm* form = RepeatSortForm();
  form->SetSortValue("@name,d,u,de;@age,a,,,n");
  form->move(40, 40);
  form->show();
  // The positions and the grab below need a window that is really on screen, and show alone does
  // not wait for that.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  QTreeWidget* grid = form->SortTreeList();
  grid->setCurrentItem(grid->topLevelItem(0), TRepeatSortForm::LanguageColumn);
  grid->editItem(grid->topLevelItem(0), TRepeatSortForm::LanguageColumn);
  // The combo box is the cell's editor, so it is looked up after editItem has opened it.
  auto* box = grid->findChild<QComboBox*>("PickList");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), "German");
  box->showPopup();
  QApplication::processEvents();
  // The drop-down list lives in a top-level window of its own, so grabbing the form does not
  // include it and it has to be grabbed separately.
  QWidget* popup = box->view()->window();
  ASSERT_TRUE(popup->isVisible());
  // The dialog with the drop-down painted where it shows.
  const QRect area = form->frameGeometry().united(popup->geometry()).adjusted(-10, -10, 10, 10);
  QImage image(area.size(), QImage::Format_RGB32);
  image.fill(QColor(58, 110, 165));
  QPainter p(&image);
  // Subtracting the area's corner turns screen positions into image positions. grab leaves out the
  // window frame, so the strip where the title bar would be keeps the fill colour.
  p.drawImage(form->mapToGlobal(QPoint(0, 0)) - area.topLeft(), form->grab().toImage());
  // The popup is painted after the form so that it covers the form where the two overlap.
  p.drawImage(popup->mapToGlobal(QPoint(0, 0)) - area.topLeft(), popup->grab().toImage());
  // The painter must finish before the image is saved, because an image should not be used
  // elsewhere while it is being painted on.
  p.end();
  SavePicture(image, "sort-languages.png");
  // The popup is closed before TearDown deletes the form that owns it.
  box->hidePopup();
}

TEST_F(RepeatDialogsTest, PictureOfBindOptionsWithSelectedIf) {
  TBindOptionsToForm* form = BindOptionsToForm();
  // All six parts are filled so that no field in the picture is empty.
  form->SetValue("/orders/item,@id,@name,(@name;@id,d),(total:sum(@price)),@selected='1'");
  form->SetShowSelectedIf(true);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  SavePicture(form->grab().toImage(), "bind-options.png");
}

}  // namespace
}  // namespace qx::test
