/*
 * Prepares the list open tags and item data from which the HTML writer builds nested lists.
 * MarkerStart compares a marker with the one in current_, prepares at most one list tag through
 * OpenList, then gives the writer the item's number and level. For a further level the writer
 * calls back into OpenLevel, which takes the same path. OpenList does nothing unless the walk has
 * set ListStart, so that flag must be right before MarkerStart runs.
 */
#include "compiler/richtext/listmarkers.h"

#include <algorithm>
#include <string>

#include "compiler/richtext/htmlwriter.h"
#include "compiler/richtext/richutils.h"
#include "compiler/stylestacks.h"

namespace qx {

// N is clamped at both ends: with three levels, 5 gives the third and -1 the first. Null means no
// style sheet yet, a list number outside it, or a list without levels.
const TRichListLevel* TMRVMarkerCompiler::GetLevel(const TRichListMarkerItem& marker, int n) const {
  if (!style_ || marker.ListNo < 0 || marker.ListNo >= static_cast<int>(style_->ListStyles.size())) return nullptr;
  const std::vector<TRichListLevel>& levels = style_->ListStyles[static_cast<size_t>(marker.ListNo)].Levels;
  if (levels.empty()) return nullptr;
  return &levels[static_cast<size_t>(std::clamp(n, 0, static_cast<int>(levels.size()) - 1))];
}

// The result becomes the item's restart flag. Both markers are looked up in style_, which
// MarkerStart has already switched to the new sheet.
bool TMRVMarkerCompiler::IsNewList(const TRichListMarkerItem& marker, bool afterMarker) const {
  if (!current_) return true;
  const TRichListLevel* before = GetLevel(*current_, current_->Level);
  const TRichListLevel* now = GetLevel(marker, marker.Level);
  if (!afterMarker || !before || !now) return false;
  return before->Numbered() != now->Numbered() || before->FormatString != now->FormatString;
}

void TMRVMarkerCompiler::MarkerStart(const TRichListMarkerItem& marker, const TRichStyleSheet& style, bool afterMarker,
                                     TMHTMLWriter& writer) {
  const TRichStyleSheet* previousStyle = style_;
  // GetLevel reads style_, so it is set before the lookup and put back when the marker has no
  // usable level.
  style_ = &style;
  const TRichListLevel* level = GetLevel(marker, marker.Level);
  if (!level) {
    style_ = previousStyle;
    return;
  }
  writer_ = &writer;
  writer.SetLevelCallback([this](int n) { OpenLevel(n); });
  const bool restart = IsNewList(marker, afterMarker);
  if (current_ && current_->ListNo == marker.ListNo) {
    // Only the next level is prepared: going from level 0 to 3 prepares level 1.
    if (marker.Level > current_->Level) {
      const int outer = current_->Level;
      if (const TRichListLevel* deeper = GetLevel(marker, outer + 1))
        OpenList(GetLevel(*current_, outer), *deeper, outer + 1);
    }
  } else if (const TRichListLevel* first = GetLevel(marker, 0)) {
    OpenList(nullptr, *first, 0);
  }
  // Replaced only here because the comparisons above need the previous marker, while OpenLevel
  // needs the new one. The pointer is not owned.
  current_ = &marker;
  StyleStacks().PushAll(tkListItem);
  TStyleBuffer& itemStyle = ListItemStyle();
  itemStyle.Reset(tkListItem);
  TMRVUtils::ApplyParaStyle(itemStyle, style, marker, psAll);
  writer.SetListItem(true, level->Numbered(), restart, marker.Counter);
  writer.SetListLevel(marker.Level);
}

void TMRVMarkerCompiler::OpenList(const TRichListLevel*, const TRichListLevel& level, int levelNo) {
  if (!RichWalkGlobals().ListStart || !writer_) return;
  std::string styleText;
  std::uint8_t code = 0;
  if (level.Numbered()) {
    switch (level.ListType) {
      case ltLowerAlpha: styleText = "lower-alpha "; break;
      case ltUpperAlpha: styleText = "upper-alpha "; break;
      case ltLowerRoman: styleText = "lower-roman "; break;
      case ltUpperRoman: styleText = "upper-roman "; break;
      default: break;
    }
  } else {
    // Browsers show disc, circle and square at the first three levels by themselves.
    const int n = levelNo;
    // A disc at level 0 adds no list-style; at level 1 it gives "disc outside".
    if (level.FormatString == kRichBulletDisc && n != 0) {
      styleText = "disc ";
      code = 0;
    } else if (level.FormatString == kRichBulletCircle && n != 1) {
      styleText = "circle ";
      code = 1;
    } else if (level.FormatString == kRichBulletSquare && n != 2) {
      styleText = "square ";
      code = 2;
    }
  }
  TStyleBuffer& listStyle = ListStyle();
  listStyle.SetStyle("margin-top", "0px");
  listStyle.SetStyle("margin-bottom", "0px");
  if (!styleText.empty()) listStyle.SetStyle("list-style", styleText + "outside");
  const char* tag = level.Numbered() ? "<ol" : "<ul";
  writer_->SetListTag(true, level.Numbered(),
                      "\x03\x04" + std::string(tag) + listStyle.GetAttributes(true, true) + ">" + "\x03\x03");
  writer_->SetListStyleCode(code);
}

void TMRVMarkerCompiler::OpenLevel(int level) {
  if (!current_) return;
  const TRichListLevel* wanted = GetLevel(*current_, level);
  if (!wanted) return;
  OpenList(level > 0 ? GetLevel(*current_, level - 1) : nullptr, *wanted, level);
}

// Without a current marker, the next one counts as a new list and starts from level 0.
void TMRVMarkerCompiler::EndList(TMHTMLWriter& writer) {
  current_ = nullptr;
  writer.SetListLevel(-1);
}

}  // namespace qx
