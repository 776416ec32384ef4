/*
 * Builds one document in memory with styles, lists, pictures, breaks and a nested table. The Add
 * helpers set an item's paragraph style and start, hand it over to the document and return a
 * reference for further changes. RichSample appends its styles to the default ones first and then
 * adds items that refer to them by number. Those numbers follow from the order of the push_back
 * calls, so inserting a style in between would shift the later ones.
 */
#pragma once
// A rich-text document with every item kind, shared by the rich-text tests.

#include <memory>
#include <string>

#include "foundation/richdoc/richdoc.h"

namespace qx::test {

// Keeps the concrete type of the item, so callers can set fields of T after the document has taken
// ownership. The reference is to the document's item and ends with it.
template <class T>
T& AddRichItem(TRichDocument& doc, std::unique_ptr<T> item, int para, TRichItemStart start) {
  item->ParaNo = para;
  item->Start = start;
  return doc.Add(std::move(item));
}

inline TRichTextItem& AddRichText(TRichDocument& doc, const std::string& text, int style, int para = 0,
                                  TRichItemStart start = rsSameLine) {
  return AddRichItem(doc, std::make_unique<TRichTextItem>(text, style), para, start);
}

// The marker opens a paragraph, and text added next with the default rsSameLine stands beside it.
inline TRichListMarkerItem& AddRichMarker(TRichDocument& doc, int list, int level, int para = 0) {
  auto m = std::make_unique<TRichListMarkerItem>();
  m->ListNo = list;
  m->Level = level;
  return AddRichItem(doc, std::move(m), para, rsParagraph);
}

// Text styles 0-3 default, 4 a link, 5 highlighted; paragraph styles 0-7 default, 8 boxed;
// list styles 0 bullets (two levels), 1 upper roman from 3, 2 a picture bullet.
inline TRichData RichSample() {
  TRichData d;
  TRichTextStyle link;
  link.StyleName = "Link";
  link.Color = 0xFF0000;
  link.Underline = true;
  link.Jump = true;
  link.NextStyleNo = 0;
  link.Standard = false;
  d.Style.TextStyles.push_back(link);
  TRichTextStyle marked;
  marked.FontName = "Arial";
  marked.Size = 12;
  marked.BackColor = 0x00FFFF;
  marked.Italic = marked.StrikeOut = true;
  marked.CharSpacing = 2;
  d.Style.TextStyles.push_back(marked);
  TRichParaStyle boxed;
  boxed.StyleName = "Boxed";
  boxed.LeftIndent = 10;
  boxed.RightIndent = 6;
  boxed.SpaceBefore = boxed.SpaceAfter = 6;
  boxed.FirstIndent = -20;
  boxed.LineSpacing = 150;
  boxed.BackColor = clBtnFace;
  boxed.Border.Style = 2;
  boxed.Border.Width = 2;
  boxed.Border.Color = 0x0000FF;
  boxed.Border.VisibleBottom = false;
  boxed.Border.OffsetLeft = 3;
  d.Style.ParaStyles.push_back(boxed);

  TRichListStyle bullets;
  bullets.Standard = false;
  for (int k = 0; k < 2; ++k) {
    TRichListLevel l;
    l.FormatString = k == 0 ? kRichBulletDisc : kRichBulletCircle;
    // Each level moves 40 further in, with the text 20 behind its marker: 0 and 20 for the first,
    // 40 and 60 for the second.
    l.MarkerIndent = 40 * k;
    l.LeftIndent = 40 * k + 20;
    bullets.Levels.push_back(l);
  }
  d.Style.ListStyles.push_back(bullets);
  TRichListStyle roman;
  roman.StyleName = "Roman";
  TRichListLevel r;
  r.ListType = ltUpperRoman;
  r.FormatString = "%0:s.";
  r.FontName = "Verdana";
  r.FontSize = 10;
  r.Charset = 1;
  // Counting from 3 makes the first number III. The marker added further down overrides this with
  // its own start of 5.
  r.StartFrom = 3;
  roman.Levels.push_back(r);
  d.Style.ListStyles.push_back(roman);
  TRichListStyle picture;
  TRichListLevel p;
  p.ListType = ltPicture;
  p.PictureName = "img\\dot.gif";
  picture.Levels.push_back(p);
  d.Style.ListStyles.push_back(picture);

  TRichDocument& doc = d.Document;
  auto& hello = AddRichText(doc, "Hello, ", 0, 1, rsParagraph);
  hello.Checkpoint = TRichCheckpoint{"Top anchor", "", false};
  AddRichText(doc, "world", 1, 1);
  AddRichText(doc, "link", 4, 1).Tag = "<page.qxpa><><_blank><menu><k>";
  // Mixes angle bracket, ampersand, quotes, a tab and text that looks like an escape, all of which
  // must survive as plain text when a document is written and read back.
  AddRichText(doc, "x < y & \"q\" #0x$0A; tab\there", 5, 1, rsNewLine);
  auto pic = std::make_unique<TRichPictureItem>();
  pic->FileName = "img\\logo.gif";
  pic->Width = 20;
  pic->Height = 10;
  pic->VAlign = vaMiddle;
  AddRichItem(doc, std::move(pic), 1, rsSameLine);

  auto hot = std::make_unique<TRichHotPictureItem>();
  hot->FileName = "img\\button.gif";
  hot->Tag = "<other.qxpa>";
  AddRichItem(doc, std::move(hot), 8, rsParagraph);
  auto bullet = std::make_unique<TRichBulletItem>();
  bullet->ImageIndex = 1;
  bullet->Name = "bullet_1";
  AddRichItem(doc, std::move(bullet), 8, rsSameLine);
  auto spot = std::make_unique<TRichHotspotItem>();
  spot->ImageIndex = 2;
  spot->HotImageIndex = 3;
  spot->Tag = "<spot.qxpa>";
  AddRichItem(doc, std::move(spot), 8, rsSameLine);
  AddRichText(doc, "Gr\u00FC\u00DFe \u2013 \u2713", 0, 8);

  auto line = std::make_unique<TRichBreakItem>();
  line->Width = 2;
  line->Color = 0x0000FF;
  AddRichItem(doc, std::move(line), 0, rsParagraph);

  AddRichMarker(doc, 0, 0);
  AddRichText(doc, "first", 0);
  AddRichMarker(doc, 0, 1);
  AddRichText(doc, "nested", 0);
  auto& restart = AddRichMarker(doc, 1, 0, 2);
  restart.UseStartFrom = true;
  restart.StartFrom = 5;
  AddRichText(doc, "roman", 3, 2);

  auto table = std::make_unique<TRichTableItem>(2, 3);
  table->BestWidth = -80;
  table->Color = 0xF0F0F0;
  table->BorderStyle = tbRaisedColor;
  table->BorderWidth = 1;
  table->BorderColor = 0x808080;
  table->CellBorderWidth = 1;
  table->CellPadding = 4;
  table->CellHSpacing = 3;
  table->RepeatText = "$repeat(for-each=\"row\" row=\"2\")";
  table->TableClass = "grid";
  // The merged cell spans the first two of three columns, so the next cell filled in this row is
  // column 2.
  table->MergeCells(0, 0, 2, 1);
  TRichTableCell& wide = *table->Cell(0, 0);
  // A new cell already has a text item, so it is cleared before its own content goes in. Cell (1,
  // 2) is not cleared: the cast below relies on that first item being text.
  wide.Document.Clear();
  AddRichText(wide.Document, "wide", 1, 1, rsParagraph);
  AddRichText(wide.Document, "cell", 0, 0, rsParagraph);
  TRichTableCell& inner = *table->Cell(0, 2);
  inner.BestWidth = 120;
  inner.Document.Clear();
  auto nested = std::make_unique<TRichTableItem>(1, 1);
  nested->Cell(0, 0)->Color = 0x00FF00;
  AddRichItem(inner.Document, std::move(nested), 0, rsParagraph);
  TRichTableCell& styled = *table->Cell(1, 1);
  styled.Color = 0xFFFFFF;
  styled.BorderColor = 0x000000;
  styled.VAlign = cvMiddle;
  styled.BestHeight = 30;
  styled.VisibleRight = styled.VisibleBottom = false;
  static_cast<TRichTextItem&>(table->Cell(1, 2)->Document.Item(0)).Text = "tail";
  // The move leaves table null, so the cells have to be filled before this.
  AddRichItem(doc, std::move(table), 2, rsParagraph);

  // An item without text that still carries a checkpoint, so an anchor must not be lost along with
  // empty text.
  auto& empty = AddRichText(doc, "", 0, 0, rsParagraph);
  empty.Checkpoint = TRichCheckpoint{"", "tag", true};
  // Comes last, so that it sees the finished document, table included.
  d.Normalize();
  return d;
}

}  // namespace qx::test
