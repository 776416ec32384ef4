#pragma once
// List markers of rich text: a list paragraph is a marker item followed by
// the paragraph's text. The marker compiler turns markers into nested ol/ul
// lists with li items: it prepares the list's open tag with its CSS
// list-style, hands the writer the item's number, level and restart, and
// opens deeper levels when the writer asks for them.

#include <cstdint>

#include "foundation/richdoc/richdoc.h"

namespace qx {

class TMHTMLWriter;

class TMRVMarkerCompiler {
public:
  explicit TMRVMarkerCompiler(std::uint16_t options) : options_(options) {}

  // A list item starts. AfterMarker: the item two places before the marker is a marker too.
  void MarkerStart(const TRichListMarkerItem& marker, const TRichStyleSheet& style, bool afterMarker,
                   TMHTMLWriter& writer);
  // A paragraph that is not a list item starts.
  void EndList(TMHTMLWriter& writer);
  // The writer's callback for the first deeper level that opens.
  void OpenLevel(int level);
  // Lists do not go on from one document (a table cell's, the main one) to another.
  void Reset() {
    current_ = nullptr;
    writer_ = nullptr;
  }

private:
  // Level N of the marker's list, N limited to the last level; nil when there is none.
  const TRichListLevel* GetLevel(const TRichListMarkerItem& marker, int n) const;
  bool IsNewList(const TRichListMarkerItem& marker, bool afterMarker) const;
  // LevelNo: the number of the level that opens.
  void OpenList(const TRichListLevel* outer, const TRichListLevel& level, int levelNo);

  std::uint16_t options_;
  const TRichListMarkerItem* current_ = nullptr;
  const TRichStyleSheet* style_ = nullptr;
  TMHTMLWriter* writer_ = nullptr;
};

}  // namespace qx
