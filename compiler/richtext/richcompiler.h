#pragma once
// The rich-text compiler: walks a rich text item by item and writes it as an
// HTML fragment through the HTML writer - paragraphs, line breaks, text runs
// with their fonts, links, pictures, horizontal lines, anchors, lists and
// tables. Tables have a printer of their own, which also wraps rows in the
// XSL of the table's repeat instruction. Every style decision goes through the
// style stacks and buffers, so the fragment inherits from the page around it.
//
// The output is 8-bit text with the printer's layout codes and the private
// character \x0E in place of the "&" that opens a numeric character reference
// (the rich-text element emitter turns it back).
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/richtext/listmarkers.h"
#include "foundation/richdoc/richdoc.h"

namespace qx {

class TMHTMLWriter;
class TRichView;
class TStyleBuffer;

// The writer option set of the compile: pictures always through the view's
// image answer (bit 0), without borders (bit 5) and with their size (bit 6);
// markers always become lists (bit 9 clear).
inline constexpr std::uint16_t kRichWriterOptions = 229;

class TMRVCompiler {
public:
  TMRVCompiler(TRichView& view, std::uint16_t options);

  // Blanks removed; defaults "Verdana", 10 and "#000000".
  void SetDefaults(const std::string& family, const std::string& size, const std::string& color);
  void SetStream(std::string& out) { out_ = &out; }
  // The main document, or a table cell's, through a writer of its own.
  void WriteAll(const TRichDocument& document);
  void WriteItem(const TRichDocument& document, int index, TMHTMLWriter& writer);
  void WriteText(const std::string& text, const TRichTextStyle& style, TMHTMLWriter& writer,
                 const std::string& linkTag);

  TRichView& View() const { return view_; }
  std::string* Stream() const { return out_; }
  std::uint16_t Options() const { return options_; }

private:
  std::string ItemText(const TRichItem& item) const;

  TRichView& view_;
  std::uint16_t options_;
  std::string* out_ = nullptr;
  TMRVMarkerCompiler markers_;
  std::string family_ = "Verdana";
  int size_ = 10;
  std::string color_ = "#000000";
  int currentListLevel_ = -1;
};

class TMRVTablePrinter {
public:
  TMRVTablePrinter(TMRVCompiler& compiler, const TRichStyleSheet& style, TMHTMLWriter& writer,
                   const TRichTableItem& table);
  void Print();

private:
  bool CheckSimpleBorder() const;
  std::string TableOpenTag();
  void TableBorder(TStyleBuffer& buffer) const;
  std::string RowOpenTag(int row) const;
  std::string CellOpenTag(const TRichTableCell& cell, int rowHeight, bool withWidth) const;
  void CellBorders(TStyleBuffer& buffer, const TRichTableCell& cell) const;
  std::string SizingRow(const std::vector<int>& widths) const;
  // The alignment name of the first paragraph of a cell's document; "left" when it has none.
  std::string FirstParagraphAlign(const TRichTableCell* cell) const;

  TMRVCompiler& compiler_;
  const TRichStyleSheet& style_;
  TMHTMLWriter& writer_;
  const TRichTableItem& table_;
  bool simpleBorder_ = false;
};

// The entry of the compile driver.
class TMRVXSLCompiler {
public:
  TMRVXSLCompiler(TRichView& view, std::uint16_t options) : view_(view), options_(options) {}

  // The size goes through NormalizeFontSize.
  void SetDefaultFont(const std::string& family, const std::string& size, const std::string& color);
  void SetStream(std::string* out) { out_ = out; }
  // Appends the fragment of the view's document to the stream.
  void Compile();

private:
  TRichView& view_;
  std::uint16_t options_;
  std::string family_, size_, color_;
  std::string* out_ = nullptr;
};

}  // namespace qx
