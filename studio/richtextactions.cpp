/*
 * Decides which rich text commands are enabled, checked or shown for the editor in use.
 * TakeRichTextSnapshot reads the editor once into plain values, and RichTextActionRules turns
 * these into action states without touching the editor. The rules run from the most limited case
 * to the fullest: no usable editor, no controller or style sheet, then lists, links and tables.
 * DisableCommandsWithoutOperation works on the finished result and switches off commands that have
 * no effect. The popup layout uses the same action names as the rules.
 */
#include "studio/richtextactions.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <initializer_list>

#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "elements/richtext.h"
#include "foundation/colorutils.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"
#include "studio/actions.h"

namespace qx {

namespace {

// Gives 1 for top, 2 for middle, 3 for bottom and 4 for default. A cell without the property
// counts as default, and so does an alignment that has no command here.
int VAlignCode(const QTextTableCell& cell) {
  const QTextCharFormat f = cell.format();
  if (!f.hasProperty(QTextFormat::TextVerticalAlignment)) return 4;
  switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignTop: return 1;
    case QTextCharFormat::AlignMiddle: return 2;
    case QTextCharFormat::AlignBottom: return 3;
    default: return 4;
  }
}

// Null when the control does not lead to an editor of this type, so callers that use the result
// directly must test it.
TECustomRichViewEdit* EditorOf(QWidget* control) {
  return qobject_cast<TECustomRichViewEdit*>(GetOuterRichTextEditor(control));
}

// Commands in a table: the main one and its context-menu twin (none: "").
struct Twin {
  const char* main;
  const char* popup;
};

// The context menu has one insert command for rows and one for columns, so "below" and "right"
// have no twin. Loops over the popup names must skip the empty ones.
const Twin kRowColumnCommands[] = {
    {"actRVTableInsertRowAbove", "actRVPopupTableInsertRow"},
    {"actRVTableInsertRowBelow", ""},
    {"actRVTableInsertColumnLeft", "actRVPopupTableInsertColumn"},
    {"actRVTableInsertColumnRight", ""},
    {"actRVTableDeleteRows", "actRVPopupTableDeleteRows"},
    {"actRVTableDeleteColumns", "actRVPopupTableDeleteColumns"},
};
// The order matters: entry i belongs to alignment code i + 1, which RichTextActionRules relies on
// when it sets the check marks.
const Twin kVAligns[] = {
    {"actRVVertAlignTop", "actRVPopupVertAlignTop"},
    {"actRVVertAlignMid", "actRVPopupVertAlignMid"},
    {"actRVVertAlignBottom", "actRVPopupVertAlignBottom"},
    {"actRVVertAlignDefault", "actRVPopupVertAlignDefault"},
};
const char* const kTableCommands[] = {
    "actRVTableInsertRowAbove",    "actRVTableInsertRowBelow",  "actRVTableInsertColumnLeft",
    "actRVTableInsertColumnRight", "actRVTableDeleteRows",      "actRVTableDeleteColumns",
    "actRVTableMergeCells",        "actRVTableSplitVertically", "actRVTableSplitHorizontally",
    "actRVTableUnmergeRows",       "actRVTableUnmergeColumns",  "actRVTableUnmergeRowsAndColumns",
    "actRVTableProperties",        "actRVCellProperties",       "actRVTableRepeat",
    "actRVInsertBulletItem",       "actRVDeleteBulletItem"};
const char* const kPopupTableCommands[] = {
    "actRVPopupTableProperties",    "actRVPopupCellProperties",  "actRVPopupTableRepeat",
    "actRVPopupTableDeleteColumns", "actRVPopupTableDeleteRows", "actRVPopupTableInsertRow",
    "actRVPopupTableInsertColumn",  "actRVPopupTableAddRow",     "actRVPopupAddColumn",
    "actRVPopupTableSplit",         "actRVPopupTableMergeCells"};

// Switches off the table commands and clears the alignment marks. The popup actions are hidden,
// not merely disabled, and are touched only when the rules run for the popup menu.
void TablesOff(TRuleResult& r, bool fromPopup) {
  for (const char* name : kTableCommands) {
    r.Enable(name, false);
  }
  for (const Twin& v : kVAligns) {
    r.Enable(v.main, false);
    r.Check(v.main, false);
  }
  if (fromPopup) {
    for (const char* name : kPopupTableCommands) r.Show(name, false);
    for (const Twin& v : kVAligns) {
      r.Show(v.popup, false);
      r.Check(v.popup, false);
    }
  }
}

const char* const kUsableCommands[] = {
    "actFormatBold1",           "actFormatItalic1",         "actFormatUnderlined1",     "actFormatStrikeOut1",
    "actFormatAlgnLeft1",       "actFormatAlgnCenter1",     "actFormatAlgnRight1",      "actFormatAlgnTiled1",
    "actRVInsertBulletList",    "actRVTableInsert",         "actRVInsertPicture",       "actRVInsertLine",
    "actRVParagraphProperties", "actRVIncreaseIndent",      "actRVDecreaseIndent",      "actRVPlainBullets",
    "actRVNumberBullets",       "actRVBulletsAndNumbering", "actRVBulletItemProperties"};
// The part of kUsableCommands without character formats and paragraph alignment. With a usable
// editor but no controller or style sheet, these are turned off and the format commands stay
// enabled.
const char* const kParagraphAndListCommands[] = {
    "actRVInsertBulletList",    "actRVTableInsert",         "actRVInsertPicture",       "actRVInsertLine",
    "actRVParagraphProperties", "actRVIncreaseIndent",      "actRVDecreaseIndent",      "actRVPlainBullets",
    "actRVNumberBullets",       "actRVBulletsAndNumbering", "actRVBulletItemProperties"};

}  // namespace

bool IsListItemTable(QWidget* editor) {
  return TProjectHandler::IsListItemTable(EditorOf(editor));
}

// Gives one code for the whole cell selection: 1 to 4 as in VAlignCode, or 0 when a selected cell
// differs from the edited one. Without an editor or a table the answer is 4, the default.
int SelectedCellsVAlign(QWidget* editor) {
  TECustomRichViewEdit* e = EditorOf(editor);
  if (!e) return 4;
  const QTextCursor c = e->EditCursor();
  QTextTable* table = c.currentTable();
  if (!table) return 4;
  const QTextTableCell edited = table->cellAt(c.position());
  // The edited cell sets the value that the others are compared with. The position may lie in no
  // cell, and the comparison then starts from default.
  int state = edited.isValid() ? VAlignCode(edited) : 4;
  if (!c.hasComplexSelection()) return state;
  int row = 0, rows = 0, col = 0, cols = 0;
  // Fills in the first row and column and the size of the selected block. The loops below
  // therefore run to row + rows and col + cols, both exclusive.
  c.selectedTableCells(&row, &rows, &col, &cols);
  for (int r = row; r < row + rows; ++r)
    for (int k = col; k < col + cols; ++k) {
      const QTextTableCell cell = table->cellAt(r, k);
      // A merged cell is returned for every grid position it covers, so only its top left position
      // counts. For a cell over columns 0 and 1, asking for column 1 returns a cell whose column
      // is 0, and it is skipped.
      if (!cell.isValid() || cell.row() != r || cell.column() != k) continue;
      const int code = VAlignCode(cell);
      if (code == state) continue;
      // With an edited cell at top (1) and other cells at 1 and 3, the 3 ends the search and no
      // alignment command is checked.
      if (edited.isValid()) return 0;  // differs from the edited cell: no mark
      state = code;                    // without one the last differing cell wins
    }
  return state;
}

TRichTextSnapshot TakeRichTextSnapshot(QWidget* control, bool controllerExists) {
  TRichTextSnapshot s;
  s.ControllerExists = controllerExists;
  TECustomRichViewEdit* e = EditorOf(control);
  // An editor in design mode is treated like none. The snapshot goes back with Usable unset, and
  // the rules then ignore its other fields apart from this flag.
  if (!e || e->IsDesigning()) return s;
  s.Usable = true;
  s.HasStyle = !e->Data().Style.TextStyles.empty();
  s.CanChange = e->AcceptsChanges();
  const QTextCursor c = e->EditCursor();
  const auto items = RichEditItems(c);
  const int current = RichItemNoAt(items, c);
  // List marks depend on the item that opens the paragraph, not on the one at the cursor, which
  // may be text far behind the marker.
  const int start = RichParagraphStart(items, current);
  if (start >= 0 && items[start].Kind == rkListMarker) {
    const auto& lists = e->Data().Style.ListStyles;
    const int list = items[start].ListNo, level = items[start].ListLevel;
    // The list number and level come from the document and are checked against the style sheet
    // before they are used as indexes. If either is out of range, neither list command gets a
    // mark.
    if (list >= 0 && list < static_cast<int>(lists.size()) && level >= 0 &&
        level < static_cast<int>(lists[list].Levels.size())) {
      s.Numbering = lists[list].Levels[level].Numbered();
      // A list level is either numbered or plain, so the two marks are never set together.
      s.PlainBullets = !s.Numbering;
    }
  }
  s.SelectionUniform = RichSelectionUniform(c);
  // No current item counts as text, so links stay possible at such a place if the other conditions
  // hold.
  s.CurrentKind = current >= 0 ? items[current].Kind : rkText;
  QTextTable* table = c.currentTable();
  s.InTable = table != nullptr;
  if (table) {
    s.ListTable = IsListItemTable(e);
    s.CellEdited = table->cellAt(c.position()).isValid();
    s.VAlign = SelectedCellsVAlign(e);
    if (c.hasComplexSelection()) {
      int row = 0, rows = 0, col = 0, cols = 0;
      c.selectedTableCells(&row, &rows, &col, &cols);
      // Merging needs at least two grid positions: a block of 1 by 2 gives 2 and qualifies, a
      // single cell gives 1 and does not.
      s.CanMerge = rows * cols > 1;
    }
  }
  const TColor back = CurrentBackColor(e);
  // An empty string stands for no background colour, which keeps it apart from every named colour.
  s.BackColor = back == clNone ? std::string() : ColorToHtmlName(back);
  return s;
}

// Each early return must leave the table commands in a defined state, so both call TablesOff
// before they go. The popup actions are set only when fromPopup is true.
void RichTextActionRules(const TRichTextSnapshot& s, TRuleResult& r, bool fromPopup) {
  // What a usable editor enables.
  for (const char* name : kUsableCommands) r.Enable(name, s.Usable);
  r.Controls.FontNameEnabled = s.Usable;
  r.Controls.FontSizeEnabled = s.Usable;
  r.Controls.FontColorEnabled = s.Usable;
  r.Controls.StyleEnabled = s.Usable;
  if (fromPopup) r.Show("actRVPopupTableInsert", s.Usable);

  // Nothing to edit.
  if (!s.Usable) {
    r.Controls.BackgroundColor = "black";
    r.Controls.FontName = "";
    r.Controls.FontSize = "0  (12 pt)";
    r.Controls.FontColor = "black";
    for (const char* name :
         {"actFormatBold1", "actFormatItalic1", "actFormatUnderlined1", "actFormatStrikeOut1", "actFormatAlgnLeft1",
          "actFormatAlgnCenter1", "actFormatAlgnRight1", "actFormatAlgnTiled1"})
      r.Check(name, false);
    TablesOff(r, fromPopup);
    for (const char* name : {"actEditHyperlink", "actRVClearLink", "actRVInsertBookmark"}) r.Enable(name, false);
    return;
  }
  // No controller or no style sheet.
  if (!s.ControllerExists || !s.HasStyle) {
    TablesOff(r, fromPopup);
    // The first loop of this function has just enabled these names for a usable editor, so they
    // must be disabled after it.
    for (const char* name : kParagraphAndListCommands) r.Enable(name, false);
    return;
  }
  // List marks.
  r.Check("actRVPlainBullets", s.PlainBullets);
  r.Check("actRVNumberBullets", s.Numbering);
  // Links.
  const bool linkable = s.CurrentKind == rkText || s.CurrentKind == rkPicture || s.CurrentKind == rkHotPicture;
  // A link needs an editor that accepts changes, a uniform selection and a current item that is
  // text or a picture. If one is missing, all three link commands are off, including the one that
  // clears a link.
  const bool link = s.CanChange && s.SelectionUniform && linkable;
  for (const char* name : {"actEditHyperlink", "actRVInsertBookmark", "actRVClearLink"}) r.Enable(name, link);
  // Tables.
  if (!s.InTable) {
    TablesOff(r, fromPopup);
    // Follows TablesOff, which clears all four marks, and sets only the default one again. The
    // name is compared as a string because comparing the pointers would not compare the text.
    for (const Twin& v : kVAligns) r.Check(v.main, std::string(v.main) == "actRVVertAlignDefault");
  } else {
    r.Enable("actRVInsertBulletItem", s.ListTable);
    r.Enable("actRVDeleteBulletItem", s.ListTable);
    // The table behind a list keeps its shape: rows, columns, merging and splitting are off there,
    // and the two bullet item commands are on instead.
    const bool rowsColumns = !s.ListTable && s.CanChange;
    for (const Twin& t : kRowColumnCommands) r.Enable(t.main, rowsColumns);
    const bool merge = !s.ListTable && s.CanMerge;
    r.Enable("actRVTableMergeCells", merge);
    for (const char* name : {"actRVTableProperties", "actRVCellProperties", "actRVTableRepeat"}) r.Enable(name, true);
    const bool cellProps = true;
    const int codes[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
      r.Enable(kVAligns[i].main, cellProps);
      // At most one command is checked. VAlign 2 checks the middle one, while 0, for a mixed
      // selection, matches no code and clears all four.
      r.Check(kVAligns[i].main, s.VAlign == codes[i]);
    }
    // Splitting needs a cell to work on: either a block that could be merged or a valid cell at
    // the cursor.
    const bool split = rowsColumns && (merge || s.CellEdited);
    r.Enable("actRVTableSplitVertically", split);
    r.Enable("actRVTableSplitHorizontally", split);
    if (fromPopup) {
      // The popup actions get both visibility and enabling, because TablesOff may have hidden them
      // for an earlier cursor position.
      for (const Twin& t : kRowColumnCommands)
        if (*t.popup) r.Show(t.popup, rowsColumns);
      r.Show("actRVPopupTableMergeCells", merge);
      r.Enable("actRVPopupTableMergeCells", merge);
      r.Show("actRVPopupTableSplit", split);
      r.Enable("actRVPopupTableSplit", split);
      for (const char* name : {"actRVPopupTableProperties", "actRVPopupCellProperties", "actRVPopupTableRepeat"}) {
        r.Show(name, true);
        r.Enable(name, true);
      }
      for (const Twin& t : kRowColumnCommands)
        if (*t.popup) r.Enable(t.popup, rowsColumns);
      for (int i = 0; i < 4; ++i) {
        r.Show(kVAligns[i].popup, cellProps);
        r.Enable(kVAligns[i].popup, cellProps);
        r.Check(kVAligns[i].popup, s.VAlign == codes[i]);
      }
    }
  }
  // The background colour.
  r.Controls.BackgroundColor = s.BackColor;
}

// Compares the exact action name, so the unusual spelling must match the one in the action table.
bool RichCommandHasOperation(const char* name) {
  // The background picture of the rich text is a command without effect.
  return std::string(name) != "actRVFormatBackGroudPicture";
}

// Call this after the rules, since it looks only at actions they touched and left enabled.
// Touched() and States() are read with the index of the action table, so the three must keep the
// same order. An action whose enabled state was never set is passed over.
void DisableCommandsWithoutOperation(TRuleResult& r) {
  const auto& table = MainActionTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!r.Touched()[i]) continue;
    const TActionState& state = r.States()[i];
    if (state.Enabled && *state.Enabled && !RichCommandHasOperation(table[i].Name)) r.Enable(table[i].Name, false);
  }
}

// The entries form a flat menu description: "-" stands between groups, ">" with a caption opens a
// submenu and "<" closes it, so each ">" needs its "<". The other entries are action names. The
// vector is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<const char*>& RichTextPopupLayout() {
  static const std::vector<const char*> layout = {"actEditCut1",
                                                  "actEditCopy1",
                                                  "actEditPaste1",
                                                  "-",
                                                  ">Insert",
                                                  "actRVInsertPicture",
                                                  "actRVInsertLine",
                                                  "-",
                                                  "actEditHyperlink",
                                                  "actRVInsertBookmark",
                                                  "<",
                                                  ">Format",
                                                  "actFormatBold1",
                                                  "actFormatItalic1",
                                                  "actFormatUnderlined1",
                                                  "actFormatStrikeOut1",
                                                  "-",
                                                  "actFormatAlgnLeft1",
                                                  "actFormatAlgnCenter1",
                                                  "actFormatAlgnRight1",
                                                  "actFormatAlgnTiled1",
                                                  "-",
                                                  "actRVBulletsAndNumbering",
                                                  "actRVBulletItemProperties",
                                                  "actRVPlainBullets",
                                                  "actRVNumberBullets",
                                                  "<",
                                                  "-",
                                                  "actRVPopupTableInsert",
                                                  "-",
                                                  "actRVPopupTableInsertRow",
                                                  "actRVPopupTableInsertColumn",
                                                  "-",
                                                  "actRVPopupTableDeleteRows",
                                                  "actRVPopupTableDeleteColumns",
                                                  "-",
                                                  "actRVPopupTableSplit",
                                                  "actRVPopupTableMergeCells",
                                                  "-",
                                                  "actRVPopupVertAlignTop",
                                                  "actRVPopupVertAlignMid",
                                                  "actRVPopupVertAlignBottom",
                                                  "actRVPopupVertAlignDefault",
                                                  "-",
                                                  "actRVPopupTableProperties",
                                                  "actRVPopupCellProperties",
                                                  "actRVPopupTableRepeat",
                                                  "-",
                                                  "actRVParagraphProperties",
                                                  "actRVClearLink",
                                                  "actRVFormatItemProperties"};
  return layout;
}

}  // namespace qx
