// The format bar's commands on the active page: a focused rich-text editor
// changes its selection through the style conversions; any other target
// gets its "font", "align", "bgcolor"/"background" and "border" properties.

#include <QComboBox>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableCell>

#include "controller/activepage.h"
#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/richtext.h"
#include "foundation/colorutils.h"
#include "foundation/eventlog.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "pagemodel/multielement.h"
#include "uikit/formatcombos.h"

namespace qx {

namespace {

constexpr int kRichTextKind = 21;

bool IsRichTextTarget(const TBaseElement* target) {
  return target && target->GetElementType() == kRichTextKind;
}

// Picking from a combo takes the keyboard focus away from the text; this hands it back, but only
// to an editor that can take it. Null is accepted.
void FocusEditor(QWidget* editor) {
  if (editor && editor->isEnabled() && editor->isVisible() && editor->focusPolicy() != Qt::NoFocus) editor->setFocus();
}

// The handles follow what the command changed.
void RedrawHandles() {
  TPageForm* window = GetActivePageForm();
  if (!window || !window->IsDesignMode()) return;
  // Hiding and showing again makes the designer set the handles up anew after a change that may
  // have altered the element's size.
  window->PageDesigner()->HideHandles();
  window->PageDesigner()->ShowHandles();
}

// Both format-control counters of the main window, raised for a scope.
class TFormatControlsUpdate {
public:
  // Begin and End must stay paired, so use this as a local object. Each hook is checked on its
  // own, as the main window may not have set it.
  TFormatControlsUpdate() {
    if (RichTextHost().BeginFormatControlsUpdate) RichTextHost().BeginFormatControlsUpdate();
  }
  ~TFormatControlsUpdate() {
    if (RichTextHost().EndFormatControlsUpdate) RichTextHost().EndFormatControlsUpdate();
  }
  // A copy would call End a second time for a single Begin.
  TFormatControlsUpdate(const TFormatControlsUpdate&) = delete;
  TFormatControlsUpdate& operator=(const TFormatControlsUpdate&) = delete;
};

// No colour is written as empty text, not as a colour name.
std::string ColorText(TColor c) {
  return c == clNone ? std::string() : ColorToHtmlName(c);
}

// The colour a background write sets: "bgcolor" when the element has it, else "background"/"color".
bool WriteBackground(TBaseElement* element, const std::string& text) {
  // Exactly one property is written, "bgcolor" before "background". False means the element has
  // neither, which SetElementBackground uses to turn to the single elements of a multiple
  // selection.
  if (TProperty* bg = element->SubProperties().Find("bgcolor")) {
    bg->SetValue(text);
    return true;
  }
  if (TProperty* background = element->SubProperties().Find("background"))
    if (TProperty* colour = background->SubProperties().Find("color")) {
      colour->SetValue(text);
      return true;
    }
  return false;
}

// The editor's selection without a start at the end of its item or an end at the start of one.
bool HasNormalisedRange(const QTextCursor& cursor) {
  if (!cursor.hasSelection()) return false;
  int first = -1, last = -1;
  if (!RichSelectedItemRange(cursor, first, last)) return false;
  return first >= 0 && last >= first;
}

// TColor holds red in the lowest byte: 0xFF8040 becomes red 64, green 128, blue 255. ColorToRGB
// goes first so that the shifts work on plain colour bytes.
QColor ToQColor(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// QTextTableCell is only a handle into the document, so the copy passed here still changes the
// real cell. clNone removes the cell's own background instead of painting one.
void SetCellColour(QTextTableCell cell, TColor c) {
  QTextTableCellFormat f = cell.format().toTableCellFormat();
  if (c == clNone)
    f.clearBackground();
  else
    f.setBackground(ToQColor(c));
  cell.setFormat(f);
}

}  // namespace

void TProjectHandler::SetFontFamily(QWidget* sender) {
  if (!IsActivePageEditable()) return;
  auto* combo = qobject_cast<TFontNameCombo*>(sender);
  if (!combo) return;
  TBaseElement* target = GetTargetElement();
  if (!target) return;
  // The conversion is passed only the editor and a code, so the font name waits in PendingFontName
  // meanwhile. The guard clears it on every way out, exceptions included, so it cannot leak into a
  // later command.
  const auto reset = qScopeGuard([this] { PendingFontName.clear(); });
  const int index = combo->currentIndex();
  if (IsRichTextTarget(target))
    if (QWidget* editor = GetActiveRichTextEditor()) {
      // Index -1 means no entry is chosen. With that, or while the bar is being synced, the text
      // stays as it is, but the focus still returns to the editor.
      if (index != -1 && !SyncingFormatBar) {
        PendingFontName = FromQString(combo->itemText(index));
        ApplyTextConversion(editor, rcFontName);
        RefreshSelectedTables(editor);
      }
      FocusEditor(editor);
      // With an active editor the command ends here and the element's own font stays untouched. A
      // rich-text element without one goes on below and is handled like other elements.
      return;
    }
  if (target->SubProperties().Find("font") && index != -1)
    target->SetFontPart("family", FromQString(combo->itemText(index)), true);
  NotifyChanged(false);
  RedrawHandles();
}

void TProjectHandler::ApplyRichTextStyle(QWidget* sender) {
  if (!IsActivePageEditable()) return;
  auto* combo = qobject_cast<QComboBox*>(sender);
  QWidget* editor = GetActiveRichTextEditor();
  // A text style exists only inside an editor, so unlike the font commands this one has no
  // fallback to an element property.
  if (!combo || !editor) return;
  if (!SyncingFormatBar && combo->currentIndex() != -1) {
    // The combo lists the editor's text styles in style order.
    ApplyRichTextStyle(editor, combo->currentIndex());
    RefreshSelectedTables(editor);
  }
  FocusEditor(editor);
}

void TProjectHandler::SetFontSize(QWidget* sender) {
  if (!IsActivePageEditable()) return;
  auto* combo = qobject_cast<QComboBox*>(sender);
  if (!combo) return;
  TBaseElement* target = GetTargetElement();
  if (!target) return;
  const auto reset = qScopeGuard([this] { PendingFontSize = -1; });
  // The text is read, not the index, so a size typed into an editable combo counts as well as a
  // picked one.
  const std::string text = FromQString(combo->currentText());
  if (IsRichTextTarget(target))
    if (QWidget* editor = GetActiveRichTextEditor()) {
      if (!text.empty() && !SyncingFormatBar) {
        PendingFontSize = ParseFontSize(text);
        const QString shown = ToQString(FontSizeDisplayText(PendingFontSize));
        // Raised before the combo's text is rewritten, since that can emit its change signals. It
        // stays up through the conversion and the table refresh and ends before the focus moves. A
        // combo that is not editable changes only if it has an entry with exactly this text.
        TFormatControlsUpdate update;
        if (combo->isEditable())
          combo->setEditText(shown);
        else
          combo->setCurrentText(shown);
        ApplyTextConversion(editor, rcFontSize);
        RefreshSelectedTables(editor);
      }
      FocusEditor(editor);
      return;
    }
  if (target->SubProperties().Find("font")) target->SetFontPart("size", NormalizeFontSizeText(text), true);
  NotifyChanged(false);
  RedrawHandles();
}

void TProjectHandler::SetFontColor(QWidget* sender) {
  if (!IsActivePageEditable()) return;
  auto* combo = qobject_cast<TFormatColorCombo*>(sender);
  if (!combo) return;
  TBaseElement* target = GetTargetElement();
  if (!target) return;
  // Both pending colours go back to their idle values on every way out: -1 for the text colour,
  // clNone for the background.
  const auto reset = qScopeGuard([this] {
    PendingTextColor = -1;
    PendingBackColor = clNone;
  });
  const TColor c = combo->Color();
  if (IsRichTextTarget(target))
    if (QWidget* editor = GetActiveRichTextEditor()) {
      if (!SyncingFormatBar)
        if (auto* rich = qobject_cast<TECustomRichViewEdit*>(editor)) {
          PendingTextColor = c;
          const QTextCursor cursor = rich->EditCursor();
          const int style = RichCurrentTextStyleNo(cursor);
          const auto& styles = rich->Data().Style.TextStyles;
          // The background comes from the text style at the cursor, or from the editor's own
          // colour when the cursor is not on text. The range check protects the index: with three
          // styles, 0 to 2 are looked up, while -1 or 3 takes the editor's colour.
          PendingBackColor =
              RichCurrentItemKind(cursor) == rkText && style >= 0 && style < static_cast<int>(styles.size())
                  ? styles[static_cast<size_t>(style)].BackColor
                  : rich->GetColor();
          ApplyTextConversion(editor, rcTextColor);
          RefreshSelectedTables(editor);
        }
      FocusEditor(editor);
      return;
    }
  if (target->SubProperties().Find("font")) target->SetFontPart("color", ColorText(c), true);
  NotifyChanged(false);
  RedrawHandles();
}

void TProjectHandler::SetTextAlignment(int alignment) {
  if (!IsActivePageEditable()) return;
  // The editor is asked for before the target here, so an active editor gets a paragraph
  // conversion without the target being looked at.
  if (QWidget* editor = GetActiveRichTextEditor()) {
    // 1 is right, 2 centre and 3 justify; other values, 0 included, mean left.
    const int code = alignment == 1   ? rpAlignRight
                     : alignment == 2 ? rpAlignCenter
                     : alignment == 3 ? rpAlignJustify
                                      : rpAlignLeft;
    ApplyParaConversion(editor, code);
    RefreshSelectedTables(editor);
    return;
  }
  TBaseElement* target = GetTargetElement();
  if (!target) return;
  TProperty* align = target->SubProperties().Find("align");
  if (!align) return;
  {
    // The inner block ends the bracket before NotifyChanged and RedrawHandles run, so these see
    // the counters already lowered.
    TFormatControlsUpdate update;
    // The property takes no "Justify": tiled writes "Left" as left does.
    align->SetValue(alignment == 1 ? "Right" : alignment == 2 ? "Center" : "Left");
  }
  NotifyChanged(false);
  RedrawHandles();
}

void TProjectHandler::SetFontStyleMark(int kind, bool on) {
  if (!IsActivePageEditable()) return;
  TBaseElement* target = GetTargetElement();
  if (!target) return;
  struct Mark {
    int richOn, richOff;
    const char* part;
    const char* valueOn;
    const char* valueOff;
  };
  // The rows are addressed by number from SetBold, SetItalic, SetUnderline and SetLineThrough, so
  // their order must match the 0 to 3 passed there. Underline and line-through write the same
  // "decoration" part of an element's font, while in rich text each has its own pair of codes.
  static const Mark kMarks[] = {{rcBoldOn, rcBoldOff, "weight", "Bold", "Normal"},
                                {rcItalicOn, rcItalicOff, "style", "Italic", "Normal"},
                                {rcUnderlineOn, rcUnderlineOff, "decoration", "Underline", "None"},
                                {rcStrikeOutOn, rcStrikeOutOff, "decoration", "Line-through", "None"}};
  // Kind is used as the index without a check; callers must pass 0 to 3.
  const Mark& m = kMarks[kind];
  if (IsRichTextTarget(target))
    if (QWidget* editor = GetActiveRichTextEditor()) {
      // Runs after the conversion, when the function returns, so the tables are refreshed with the
      // new style already in place.
      const auto refresh = qScopeGuard([this, editor] { RefreshSelectedTables(editor); });
      ApplyTextConversion(editor, on ? m.richOn : m.richOff);
      return;
    }
  // Unlike in SetTextAlignment, this bracket lasts to the end of the function and so covers the
  // notification and the handles too.
  TFormatControlsUpdate update;
  if (target->SubProperties().Find("font")) {
    target->SetFontPart(m.part, on ? m.valueOn : m.valueOff, true);
    NotifyChanged(false);
    RedrawHandles();
  }
}

void TProjectHandler::SetBold(bool on) {
  SetFontStyleMark(0, on);
}
void TProjectHandler::SetItalic(bool on) {
  SetFontStyleMark(1, on);
}
void TProjectHandler::SetUnderline(bool on) {
  SetFontStyleMark(2, on);
}
void TProjectHandler::SetLineThrough(bool on) {
  SetFontStyleMark(3, on);
}

void TProjectHandler::SetElementBackground(QWidget* sender) {
  // While the bar is being synced the whole command is dropped, without even a change of focus,
  // because the colour shown then is not the user's choice.
  if (SyncingFormatBar) return;
  auto* combo = qobject_cast<TFormatColorCombo*>(sender);
  if (!combo) return;
  TPageForm* window = GetActivePageForm();
  if (!window || !IsActivePageEditable()) return;
  try {
    TBaseElement* target = GetTargetElement();
    if (!target) return;
    const TColor c = combo->Color();
    auto* rich = qobject_cast<TECustomRichViewEdit*>(GetActiveRichTextEditor());
    // Text, cells and the editor's colour are changed only outside design mode and in an editor
    // that accepts changes. In other cases just the element's property is written, further down.
    if (!window->IsDesignMode() && IsRichTextTarget(target) && rich && rich->AcceptsChanges()) {
      QTextCursor cursor = rich->EditCursor();
      // Inside a table the narrowest hit wins: selected cells, then a text range, then the cell at
      // the cursor, and last the table itself. Each of these returns without touching the
      // element's property.
      if (QTextTable* table = cursor.currentTable()) {
        // One undoable change of the table.
        cursor.beginEditBlock();
        // The edit block has to be closed on every path, including an exception on its way to the
        // catch below; an open block would hold back the document's layout updates.
        const auto close = qScopeGuard([&cursor] { cursor.endEditBlock(); });
        int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
        // Without a selection of cells the counts do not come back positive, which the test below
        // relies on. With first row 1, 2 rows, first column 0 and 3 columns, the loops colour six
        // cells: rows 1 and 2, columns 0 to 2.
        cursor.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
        if (rows > 0 && columns > 0) {
          for (int r = firstRow; r < firstRow + rows; ++r)
            for (int col = firstColumn; col < firstColumn + columns; ++col) SetCellColour(table->cellAt(r, col), c);
        } else if (HasNormalisedRange(cursor)) {
          PendingHighlightColor = c;
          ApplyTextConversion(rich, rcHighlight);
          RefreshSelectedTables(rich);
        } else if (QTextTableCell cell = table->cellAt(cursor); cell.isValid()) {
          SetCellColour(cell, c);
        } else {
          QTextTableFormat f = table->format();
          f.setBackground(ToQColor(c));
          table->setFormat(f);
        }
        RefreshInspector(false);
        RedrawHandles();
        return;
      }
      if (HasNormalisedRange(cursor)) {
        PendingHighlightColor = c;
        // Only text takes the highlight. The return below applies in either case, so a selected
        // range never recolours the whole editor.
        if (RichCurrentItemKind(cursor) == rkText) ApplyTextConversion(rich, rcHighlight);
        RefreshSelectedTables(rich);
        RefreshInspector(false);
        RedrawHandles();
        return;
      }
      // No range: the editor itself takes the colour, and the element's property follows.
      rich->SetColor(c == clNone ? clWindow : c);
    }
    // Reached in design mode, for targets other than rich text, and after the editor itself was
    // coloured. clNone gives empty text.
    const std::string text = ColorText(c);
    auto* multi = dynamic_cast<TMultiElement*>(target);
    // The write to the target is tried first, so the loop runs only when it found no property and
    // at least two elements are selected. Null entries are passed over, and elements without a
    // background property stay as they are.
    if (!WriteBackground(target, text) && multi && multi->GetElementCount() > 1) {
      // No common property: each element gets its own.
      for (int i = 0; i < multi->GetElementCount(); ++i)
        if (TBaseElement* e = multi->GetElement(i)) WriteBackground(e, text);
    }
    RefreshInspector(false);
    RedrawHandles();
  } catch (const std::exception& e) {
    // Qt does not support exceptions passing through its event handling, so a failed write ends in
    // the log and the command returns normally.
    LogToHandler(GetEventHandler(), std::string("Background not set: ") + e.what(), 1);
  }
}

void TProjectHandler::SetElementBorder(QWidget* sender) {
  auto* combo = qobject_cast<QComboBox*>(sender);
  if (!combo) return;
  TPageForm* window = GetActivePageForm();
  if (!window || !IsActivePageEditable()) return;
  try {
    TBaseElement* target = GetTargetElement();
    TProperty* border = target ? target->SubProperties().Find("border") : nullptr;
    if (!border) return;
    // One command serves two combos, and the sender's type decides: a colour combo writes "color",
    // another combo is read as a width. The colour test must come first, since a colour combo is a
    // QComboBox as well.
    if (auto* colour = qobject_cast<TFormatColorCombo*>(combo)) {
      border->SubProperties().SetValue("color", ColorText(colour->Color()));
    } else {
      // -1 stands for text that is not a number: " 3 " writes "3", while "abc" leaves the border
      // alone and skips the refresh. A typed "-1" is ignored in the same way.
      const int width = ToIntDef(Trim(FromQString(combo->currentText())), -1);
      if (width == -1) return;
      border->SubProperties().SetValue("width", std::to_string(width));
    }
    RefreshInspector(false);
    RedrawHandles();
  } catch (const std::exception& e) {
    LogToHandler(GetEventHandler(), std::string("Border not set: ") + e.what(), 1);
  }
}

void TProjectHandler::RefreshSelectedTables(QWidget* control) {
  // The command may come from an editor nested in another one, so the refresh is done on the outer
  // editor and its document.
  auto* rich = qobject_cast<TECustomRichViewEdit*>(GetOuterRichTextEditor(control));
  if (!rich) return;
  // The document lays its tables out again; the editor then repaints.
  const auto repaint = qScopeGuard([rich] { rich->viewport()->update(); });
  QTextDocument* doc = rich->document();
  const QTextCursor cursor = rich->EditCursor();
  const int from = std::min(cursor.selectionStart(), cursor.selectionEnd());
  const int to = std::max(cursor.selectionStart(), cursor.selectionEnd());
  // The length is at least 1, so a bare cursor still marks something: a selection from 5 to 9
  // marks 4 characters, a cursor at 12 marks one. The text itself does not change.
  doc->markContentsDirty(from, std::max(1, to - from));
}

}  // namespace qx
