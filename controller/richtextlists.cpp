/*
 * Builds bullet and number list styles, reads them back from a style sheet and applies them to the
 * paragraphs at the caret or in the selection. The commands share one path: find the outer rich
 * editor, take its edit cursor and the style sheet of its data, get a list number from
 * FindOrAddListStyle, apply it and hand the cursor back with SetEditCursor. A list number has
 * meaning for the sheet it came from, so both are passed on together. The toggles and the dialog
 * command finish with SyncListState, which reads the editor's cursor and therefore has to follow
 * SetEditCursor.
 */
#include "controller/richtextlists.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "designer/dialogs/listdialogs.h"
#include "elements/richtext.h"
#include "foundation/resourceguard.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

TECustomRichViewEdit* RichOf(QWidget* w) {
  return qobject_cast<TECustomRichViewEdit*>(GetOuterRichTextEditor(w));
}

// Halves round away from zero: with a step of 24 an indent of 36 gives 2, while 35 gives 1. The
// step must not be 0, which the callers test first.
int RoundDiv(int value, int step) {
  return static_cast<int>(std::lround(static_cast<double>(value) / step));
}

// The list of a valid marker at the caret of the editor.
bool CaretList(TECustomRichViewEdit* e, TRichMarker& marker) {
  // The bounds check lets callers index ListStyles with marker.ListNo directly after a true
  // answer.
  if (!RichCurrentMarker(e->EditCursor(), marker)) return false;
  const auto& lists = e->Data().Style.ListStyles;
  return marker.ListNo >= 0 && marker.ListNo < static_cast<int>(lists.size());
}

// Bullet 0 "l", 1 the hollow circle, 2 "n"; 0 for another text.
int BulletNumber(const std::string& text) {
  // Undoes BulletOfVariant for 0 to 2, so the result can be used as a variant again; an unknown
  // text counts as the disc.
  if (text == kRichBulletCircle) return 1;
  if (text == kRichBulletSquare) return 2;
  return 0;
}

}  // namespace

std::string BulletOfVariant(int v) {
  // In C++ the remainder takes the sign of V, so negative variants, which come from subtractions
  // in the commands, need their own cases: -1 gives the square as 2 does, and -2 falls through to
  // the circle as 1 does.
  const int m = v % 3;
  if (m == 0) return kRichBulletDisc;
  if (m == 2 || m == -1) return kRichBulletSquare;
  return kRichBulletCircle;
}

// With an indent step of 24, level 2 has its marker at 48 and its text at 68.
TRichListLevel MakeBulletLevel(int k, int variant, int indentStep) {
  TRichListLevel l;
  l.ListType = ltBullet;
  l.MarkerIndent = k * indentStep;
  l.LeftIndent = k * indentStep + 20;
  l.FirstIndent = 0;
  l.MarkerAlignment = raLeft;
  // FixMarkerFont compares with these same font values. If the two drift apart, NormalizeListLevel
  // reports freshly made bullet levels as changed.
  l.FontName = "Wingdings";
  l.FontSize = 7;
  l.Charset = 2;
  l.FormatString = BulletOfVariant(variant);
  return l;
}

TRichListLevel MakeNumberLevel(int k, int listType, int startFrom, int indentStep) {
  TRichListLevel l;
  l.ListType = listType;
  l.MarkerIndent = k * indentStep;
  l.LeftIndent = k * indentStep + 20;
  l.FirstIndent = 0;
  l.MarkerAlignment = raLeft;
  l.FontName = "Verdana";
  l.FontSize = 10;
  l.Charset = 1;
  // The counter of the level itself and a point.
  l.FormatString = "%" + std::to_string(std::max(k, 0)) + ":s.";
  // The format text above names the level by its index from zero, so level 2 gets "%2:s.".
  l.StartFrom = startFrom > 0 ? startFrom : 1;
  return l;
}

TRichListStyle MakeBulletList(int firstVariant, int levelCount, int indentStep) {
  TRichListStyle list;
  list.Standard = false;
  // A first variant of -1 gives square, disc, circle, square and so on down the levels.
  for (int k = 0; k < levelCount; ++k) list.Levels.push_back(MakeBulletLevel(k, firstVariant + k, indentStep));
  return list;
}

TRichListStyle MakeNumberList(int listType, int startFrom, int levelCount, int indentStep) {
  TRichListStyle list;
  list.Standard = false;
  for (int k = 0; k < levelCount; ++k) list.Levels.push_back(MakeNumberLevel(k, listType, startFrom, indentStep));
  return list;
}

// Answers in two stages, first for the whole list and then for the one level. The list's answer
// stands when the level gives none of its own; a recognised level overwrites it. In a list with a
// disc at level 0 and decimals at level 1, asking for level 0 gives kind 1 and Numbered false.
void GetListKind(const TRichStyleSheet& sheet, int listNo, int level, int& kind, std::optional<bool>& numbered) {
  kind = 0;
  numbered.reset();
  if (listNo < 0 || listNo >= static_cast<int>(sheet.ListStyles.size())) return;
  const auto& levels = sheet.ListStyles[listNo].Levels;
  numbered = std::any_of(levels.begin(), levels.end(), [](const TRichListLevel& l) { return l.Numbered(); });
  if (level < 0 || level >= static_cast<int>(levels.size())) return;
  const TRichListLevel& l = levels[level];
  switch (l.ListType) {
    case ltBullet:
      if (l.FormatString == kRichBulletDisc)
        kind = 1;
      else if (l.FormatString == kRichBulletCircle)
        kind = 2;
      else if (l.FormatString == kRichBulletSquare)
        kind = 3;
      else
        return;  // another bullet keeps the list's state
      numbered = false;
      return;
    case ltDecimal: kind = 1; break;
    case ltUpperRoman: kind = 2; break;
    case ltUpperAlpha: kind = 3; break;
    case ltLowerAlpha: kind = 4; break;
    case ltLowerRoman: kind = 5; break;
    default: return;
  }
  numbered = true;
}

// The comparisons run before the assignments, because the answer describes the level as it came
// in. A level that is neither a bullet nor numbered passes through untouched.
bool FixMarkerFont(TRichListLevel& level) {
  bool changed = false;
  if (level.ListType == ltBullet) {
    if (level.FormatString != kRichBulletDisc && level.FormatString != kRichBulletSquare &&
        level.FormatString != kRichBulletCircle) {
      level.FormatString = kRichBulletDisc;
      changed = true;
    }
    changed = changed || level.FontSize != 7 || !SameText(level.FontName, "Wingdings") || level.Charset != 2;
    level.FontSize = 7;
    level.FontName = "Wingdings";
    level.Charset = 2;
  } else if (level.Numbered()) {
    changed = level.FontSize != 10 || level.FontName != "Verdana";
    level.FontSize = 10;
    level.FontName = "Verdana";
  }
  return changed;
}

bool NormalizeListLevel(TRichListLevel& level, int k, int step, int count) {
  bool changed = false;
  int indent = level.MarkerIndent;
  if (step > 0) {
    // With step 24 and count 9 a marker at 30 moves to 24, one at -10 to 0 and one at 500 to 216.
    // Count must not be negative, as std::clamp needs an upper bound not below the lower one.
    indent = std::clamp(RoundDiv(level.MarkerIndent, step) * step, 0, step * count);
    // A level standing at a step other than its index K also counts as changed, though its indent
    // stays where rounding put it: level 1 at 48 with step 24 answers true and remains at 48.
    changed = indent != level.MarkerIndent || k != RoundDiv(indent, step);
  }
  // The text indent is checked against the marker indent as it came in, so this has to precede the
  // assignments.
  changed = changed || level.MarkerAlignment != raLeft || level.FirstIndent != 0 ||
            level.LeftIndent != level.MarkerIndent + 20;
  level.MarkerIndent = indent;
  level.MarkerAlignment = raLeft;
  level.FirstIndent = 0;
  level.LeftIndent = indent + 20;
  // FixMarkerFont stands first so that it runs even when changed is already true; the other way
  // round, the || would skip it.
  return FixMarkerFont(level) || changed;
}

std::function<bool(TRV_NewListItemForm& form)>& ListDialogRunner() {
  // Callers share this one object and may replace it. BulletsAndNumbering treats an emptied runner
  // like a cancelled dialog.
  static std::function<bool(TRV_NewListItemForm&)> run = [](TRV_NewListItemForm& form) { return form.Execute(); };
  return run;
}

// --- the commands --------------------------------------------------------------------------------

int TProjectHandler::MaxListIndent() const {
  return std::max(ListIndentStep * ListLevelCount, 0);
}

int TProjectHandler::CurrentParaLeftIndent(QWidget* editor) {
  TECustomRichViewEdit* e = RichOf(editor);
  if (!e) return 0;
  const int no = RichCurrentParaStyleNo(e->EditCursor());
  const auto& paras = e->Data().Style.ParaStyles;
  return no >= 0 && no < static_cast<int>(paras.size()) ? paras[no].LeftIndent : 0;
}

int TProjectHandler::LevelFromIndent(QWidget* editor) {
  const int indent = CurrentParaLeftIndent(editor);
  if (indent <= 0 || ListIndentStep <= 0) return 0;
  // Can answer ListLevelCount itself, one past the last level index, so the two toggles clamp once
  // more. With step 24 an indent of 50 gives level 2.
  return std::clamp(RoundDiv(indent, ListIndentStep), 0, ListLevelCount);
}

// The flags are not opposites: a list that mixes numbered and bullet levels gives false for both,
// as does a caret outside a list. A list without levels counts as plain; numbering tests for that
// case because all_of is true for an empty range.
void TProjectHandler::SyncListState(QWidget* editor, bool& plain, bool& numbering) {
  plain = numbering = false;
  TECustomRichViewEdit* e = RichOf(editor);
  TRichMarker marker;
  if (!e || !CaretList(e, marker)) return;
  const auto& levels = e->Data().Style.ListStyles[marker.ListNo].Levels;
  plain = std::none_of(levels.begin(), levels.end(), [](const TRichListLevel& l) { return l.Numbered(); });
  numbering = !levels.empty() &&
              std::all_of(levels.begin(), levels.end(), [](const TRichListLevel& l) { return l.Numbered(); });
}

// Fills the dialog from the paragraph at the end of the selection, then turns the answer into a
// list style or a removal. With itemOnly the page of the other list kind is hidden and the change
// is applied without recursion. False means that nothing was applied.
bool TProjectHandler::BulletsAndNumbering(QWidget* editor, bool& plain, bool& numbering, bool itemOnly) {
  plain = numbering = false;
  if (!CheckSystemResources(10)) return false;
  TECustomRichViewEdit* e = RichOf(editor);
  if (!e) return false;
  TRV_NewListItemForm* form = RV_NewListItemForm();
  bool applied = false;
  try {
    QTextCursor c = e->EditCursor();
    TRichStyleSheet& sheet = e->Data().Style;
    const std::vector<QTextBlock> selected = RichSelectedParagraphs(c, false);
    // The form is released by hand on each way out: here, in the catch block and after it. A new
    // early return inside the try has to do the same.
    if (selected.empty()) {
      FreeAndNilOnWin9x(form);
      return false;
    }
    // What the end of the selection is.
    TRichMarker marker;
    int kind = 0, level = 0;
    std::optional<bool> numbered;
    if (RichBlockMarker(selected.back(), marker)) {
      GetListKind(sheet, marker.ListNo, marker.Level, kind, numbered);
      level = marker.Level;
    }
    // Outside a list there is no kind to hold on to, so both pages are offered and itemOnly is
    // dropped.
    if (!numbered) {
      kind = 0;
      numbered = false;
      itemOnly = false;
    }
    // The start value: the last list paragraph from the one before the selection on
    // tells, with its own start when it has one inside the selection.
    int start = 0;
    std::vector<QTextBlock> range;
    if (QTextBlock before = selected.front().previous(); before.isValid() && !RichIsFillerBlock(before))
      range.push_back(before);
    range.insert(range.end(), selected.begin(), selected.end());
    // Each list paragraph overwrites start, so the last one decides. If one selected paragraph
    // restarts at 3 and the next continues the list, start ends at -1 and becomes 0; if the next
    // is no list paragraph, the 3 stays. The paragraph before the selection is not inside and can
    // yield just -1.
    for (std::size_t i = 0; i < range.size(); ++i) {
      TRichMarker m;
      if (!RichBlockMarker(range[i], m)) continue;
      const bool inside = range[i].blockNumber() >= selected.front().blockNumber();
      start = inside && m.UseStartFrom ? m.StartFrom : -1;
    }
    if (start < 1) start = 0;
    // The dialog.
    form->SetStartFrom(start);
    if (*numbered) {
      form->SetNumberPageVisible(true);
      form->SetBulletPageVisible(!itemOnly);
      form->SetActivePage(1);
      form->SetBulletKind(0);
      // Choice 1 on either page removes the list, so kinds are shifted by one: decimal, kind 1, is
      // choice 2. The 0 given to the other page matches no branch below, so OK there without a
      // pick applies nothing.
      form->SetNumberKind(std::min(kind, 5) + 1);
    } else {
      form->SetBulletPageVisible(true);
      form->SetNumberPageVisible(!itemOnly);
      form->SetActivePage(0);
      form->SetNumberKind(0);
      form->SetBulletKind(std::min(kind, 3) + 1);
    }
    // What was chosen.
    if (ListDialogRunner() && ListDialogRunner()(*form)) {
      level = std::clamp(level, 0, ListLevelCount);
      const bool recursive = !itemOnly;
      if (form->IsNumbersPage()) {
        static const int kTypes[] = {ltDecimal, ltUpperRoman, ltUpperAlpha, ltLowerAlpha, ltLowerRoman};
        const int choice = form->GetNumberKind();
        if (choice == 1) {
          RichRemoveLists(c, sheet, recursive);
          applied = true;
        } else if (choice >= 2 && choice <= 6) {
          const int listNo = sheet.FindOrAddListStyle(
              MakeNumberList(kTypes[choice - 2], form->GetStartFrom(), ListLevelCount, ListIndentStep));
          RichApplyListStyle(c, sheet, listNo, -1, 1, false, recursive);
          applied = true;
        }
      } else {
        const int choice = form->GetBulletKind();
        if (choice == 1) {
          RichRemoveLists(c, sheet, recursive);
          applied = true;
        } else if (choice >= 2 && choice <= 4) {
          // The current level shows the chosen bullet, the others cycle through the other two.
          const int first = (choice - 2 - level % 3) % 3;
          // Choosing the circle (choice 3) at level 2 gives first = (1 - 2) % 3 = -1, so levels 0,
          // 1 and 2 get square, disc and circle.
          const int listNo = sheet.FindOrAddListStyle(MakeBulletList(first, ListLevelCount, ListIndentStep));
          RichApplyListStyle(c, sheet, listNo, -1, 1, false, recursive);
          applied = true;
        }
      }
      e->SetEditCursor(c);
      if (applied) SyncListState(e, plain, numbering);
    }
  } catch (...) {
    FreeAndNilOnWin9x(form);
    throw;
  }
  FreeAndNilOnWin9x(form);
  return applied;
}

// Answers true even without an editor; the outcome is in the two flags. When switching on, a
// paragraph already in a list keeps its level, and another takes the level that its indent
// suggests.
bool TProjectHandler::SetPlainBullets(QWidget* editor, bool& plain, bool& numbering, bool on) {
  plain = numbering = false;
  TECustomRichViewEdit* e = RichOf(editor);
  if (!e) return true;
  QTextCursor c = e->EditCursor();
  TRichStyleSheet& sheet = e->Data().Style;
  if (on) {
    TRichMarker marker;
    int level = RichCurrentMarker(c, marker) ? marker.Level : LevelFromIndent(e);
    // The last level is the deepest there is.
    level = std::clamp(level, 0, std::max(ListLevelCount - 1, 0));
    const int listNo = sheet.FindOrAddListStyle(MakeBulletList(0, ListLevelCount, ListIndentStep));
    RichApplyListStyle(c, sheet, listNo, level, 1, false, false);
  } else {
    RichRemoveLists(c, sheet, false);
  }
  e->SetEditCursor(c);
  SyncListState(e, plain, numbering);
  return true;
}

bool TProjectHandler::SetNumbering(QWidget* editor, bool& plain, bool& numbering, bool on) {
  plain = numbering = false;
  TECustomRichViewEdit* e = RichOf(editor);
  if (!e) return true;
  QTextCursor c = e->EditCursor();
  TRichStyleSheet& sheet = e->Data().Style;
  if (on) {
    TRichMarker marker;
    int level = RichCurrentMarker(c, marker) ? marker.Level : LevelFromIndent(e);
    // LevelFromIndent can answer one more than the last level, and a marker may come from a list
    // with more levels than the one made here.
    level = std::clamp(level, 0, std::max(ListLevelCount - 1, 0));
    const int listNo = sheet.FindOrAddListStyle(MakeNumberList(ltDecimal, 1, ListLevelCount, ListIndentStep));
    RichApplyListStyle(c, sheet, listNo, level, 1, false, false);
  } else {
    RichRemoveLists(c, sheet, false);
  }
  e->SetEditCursor(c);
  SyncListState(e, plain, numbering);
  return true;
}

// Moves both the paragraph indent and the list level in one undo step. The level changes either
// through a rebuilt list applied at the target level or through RichChangeListLevels.
void TProjectHandler::ChangeListIndent(QWidget* control, bool increase) {
  TECustomRichViewEdit* e = RichOf(control);
  if (!e) return;
  const int delta = increase ? 1 : -1;
  QTextCursor c = e->EditCursor();
  TRichStyleSheet& sheet = e->Data().Style;
  TRichEditBlock group(c, kRichUndoListIndent);
  bool rebuilt = false;
  TRichMarker marker;
  if (ListIndentStep != 0 && CaretList(e, marker)) {
    // This reference and current point into the sheet, so they are read before FindOrAddListStyle,
    // which may add to it, and not afterwards.
    const TRichListStyle& list = sheet.ListStyles[marker.ListNo];
    const TRichListLevel* current = sheet.ListLevel(marker.ListNo, marker.Level);
    const int g = current ? current->MarkerIndent : CurrentParaLeftIndent(e);
    const int h = g < 0 ? 0 : RoundDiv(g, ListIndentStep);
    const int target = std::clamp(h + delta, 0, ListLevelCount);
    // A list without the target level becomes a bullet list of all levels; the
    // deepest level there is stays the limit.
    if (target != marker.Level && static_cast<int>(list.Levels.size()) <= target && target < ListLevelCount &&
        !(current && current->Numbered())) {
      try {
        int first = 0;
        // Keeps the bullet of the step the marker now stands on: a circle at step 2 gives (1 - 2)
        // % 3 = -1, and level 2 of the new list is a circle again.
        if (current && current->ListType == ltBullet) first = (BulletNumber(current->FormatString) - h % 3) % 3;
        const int listNo = sheet.FindOrAddListStyle(MakeBulletList(first, ListLevelCount, ListIndentStep));
        RichApplyListStyle(c, sheet, listNo, target, 1, false, false);
        rebuilt = true;
      } catch (const std::exception& ex) {
        // rebuilt is still false here, so the ordinary level change below is tried instead.
        qWarning("List indent: %s", ex.what());
      }
    }
  }
  ApplyParaConversion(e, increase ? rpIndentUp : rpIndentDown);
  // A rebuilt list was already applied at the target level; running this as well would shift it by
  // delta a second time.
  if (!rebuilt) RichChangeListLevels(c, sheet, delta);
  e->SetEditCursor(c);
}

void TProjectHandler::NormalizeListStyles(QWidget* editor) {
  TECustomRichViewEdit* e = RichOf(editor);
  if (!e) return;
  TRichStyleSheet& sheet = e->Data().Style;
  std::set<int> changed;
  for (std::size_t n = 0; n < sheet.ListStyles.size(); ++n) {
    auto& levels = sheet.ListStyles[n].Levels;
    for (std::size_t k = 0; k < levels.size(); ++k)
      if (NormalizeListLevel(levels[k], static_cast<int>(k), ListIndentStep, ListLevelCount))
        changed.insert(static_cast<int>(n));
  }
  // The levels were edited in place in the sheet, so the markers in the document are set again,
  // once for each list concerned. Without a change the document is not touched.
  if (!changed.empty()) RichSetListMarkersAgain(*e->document(), sheet, changed);
}

}  // namespace qx
