/*
 * Converts between the TRichData document model and a QTextDocument, and changes tags,
 * checkpoints, styles, lists and table settings on Qt formats in place. Builder walks the model's
 * items and writes blocks, fragments, lists and tables at a cursor; Reader walks the frames and
 * blocks and makes items again. What Qt cannot express travels as user properties on the formats,
 * so both directions and the in-place helpers must agree on those ids and on the layout of the
 * packed lists. On the way back, what the editor shows is laid over the stored style or settings,
 * and a style is looked up or added when the two differ. Table cells hold documents of their own,
 * so building and reading both recurse.
 */
#include "foundation/richdoc/richdocqt.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "foundation/colorutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// What QTextDocument has no place for, kept in the formats.
enum Prop : int {
  // The ids run on from here and must stay at or above UserProperty, because ModelProperties picks
  // the model's properties by that bound alone.
  pKind = QTextFormat::UserProperty + 1,  // item kind of a character
  pTextStyle,
  pTag,
  pHasCheckpoint,
  pCheckpointName,
  pCheckpointTag,
  pCheckpointEvent,
  pImageIndex,
  pHotImageIndex,
  pItemName,
  pParaStyle,  // blocks and tables
  pFiller,     // an empty block that QTextDocument keeps before or after a table
  pLineWidth,  // a block that is a horizontal line
  pLineColor,
  pLineStyle,
  pListNo,  // list formats
  pListLevel,
  pListUseStart,
  pListStart,
  pTableData,
  pCellData,
};

// Names the image resource of a bullet: index 3 is "qxbullet:3". AddImage recognises a bullet by
// this prefix and can read the index back from what follows it.
constexpr const char* kBulletPrefix = "qxbullet:";

// Red sits in the low byte: an RGB value of 0xFF8000 gives red 0, green 128, blue 255. ColorToRGB
// is applied first, so a colour that is not plain RGB is unpacked only after that.
QColor ToQColor(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Packs in the byte order ToQColor unpacks; alpha is dropped. Red 255, green 128, blue 0 gives
// 0x0080FF.
TColor FromQColor(const QColor& q) {
  return q.red() | (q.green() << 8) | (q.blue() << 16);
}

// The stored colour while the editor shows it unchanged, else the editor's.
TColor KeepColor(const QBrush& shown, TColor stored) {
  // An empty brush is how the editor shows "no colour", whatever was stored.
  if (shown.style() == Qt::NoBrush) return clNone;
  // The comparison is made on the converted colour, so a stored value that ColorToRGB maps to the
  // shown RGB comes back as it was and not as its RGB equivalent. Without this an untouched style
  // would look changed.
  if (stored != clNone && ToQColor(stored) == shown.color()) return stored;
  return FromQColor(shown.color());
}

// Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int Round(double v) {
  return static_cast<int>(std::lround(v));
}

Qt::Alignment ToQtAlign(int a) {
  switch (a) {
    case raRight: return Qt::AlignRight;
    case raCenter: return Qt::AlignHCenter;
    case raJustify: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
  }
}

// Tests single bits because Qt alignments are flags and may carry a vertical part too; whatever
// matches none of them reads as left.
int FromQtAlign(Qt::Alignment a) {
  if (a & Qt::AlignRight) return raRight;
  if (a & Qt::AlignHCenter) return raCenter;
  if (a & Qt::AlignJustify) return raJustify;
  return raLeft;
}

// The sign of a best width chooses the unit: 200 is 200 pixels, -50 is 50 percent, and 0 leaves
// the width to the layout.
QTextLength WidthLength(int bestWidth) {
  if (bestWidth > 0) return QTextLength(QTextLength::FixedLength, bestWidth);
  if (bestWidth < 0) return QTextLength(QTextLength::PercentageLength, -bestWidth);
  return QTextLength();
}

// Inverse of WidthLength: a percentage comes back negative, a variable length as 0.
int BestWidthOf(const QTextLength& l) {
  switch (l.type()) {
    case QTextLength::FixedLength: return Round(l.rawValue());
    case QTextLength::PercentageLength: return -Round(l.rawValue());
    default: return 0;
  }
}

// Several model styles can end up as a solid border, so this cannot be reversed; the style is read
// back from the stored table data instead.
QTextFrameFormat::BorderStyle ToQtBorder(int style) {
  switch (style) {
    case tbRaised: return QTextFrameFormat::BorderStyle_Outset;
    case tbLowered: return QTextFrameFormat::BorderStyle_Inset;
    default: return QTextFrameFormat::BorderStyle_Solid;
  }
}

QTextCharFormat::VerticalAlignment ToQtVAlign(int v) {
  switch (v) {
    case vaMiddle: return QTextCharFormat::AlignMiddle;
    case vaTop: return QTextCharFormat::AlignTop;
    case vaBottom: return QTextCharFormat::AlignBottom;
    default: return QTextCharFormat::AlignNormal;
  }
}

int FromQtVAlign(QTextCharFormat::VerticalAlignment v) {
  switch (v) {
    case QTextCharFormat::AlignMiddle: return vaMiddle;
    case QTextCharFormat::AlignTop: return vaTop;
    case QTextCharFormat::AlignBottom: return vaBottom;
    default: return vaBaseline;
  }
}

// Bullets are told apart by FormatString, and an unknown bullet or list type falls back to a disc.
// ListOf compares this result with the style shown to find out whether the editor changed the
// list.
QTextListFormat::Style ToQtListStyle(const TRichListLevel& level) {
  switch (level.ListType) {
    case ltDecimal: return QTextListFormat::ListDecimal;
    case ltLowerAlpha: return QTextListFormat::ListLowerAlpha;
    case ltUpperAlpha: return QTextListFormat::ListUpperAlpha;
    case ltLowerRoman: return QTextListFormat::ListLowerRoman;
    case ltUpperRoman: return QTextListFormat::ListUpperRoman;
    case ltBullet:
      if (level.FormatString == kRichBulletCircle) return QTextListFormat::ListCircle;
      if (level.FormatString == kRichBulletSquare) return QTextListFormat::ListSquare;
      return QTextListFormat::ListDisc;
    default: return QTextListFormat::ListDisc;
  }
}

// --- formats of the model -------------------------------------------------

QTextCharFormat CharFormat(const TRichTextStyle& s) {
  // Properties left unset here mean "as the style says" on the way back, since ShownTextStyle
  // overrides only what the format has.
  QTextCharFormat f;
  f.setFontFamilies(QStringList{ToQString(s.FontName)});
  f.setFontPointSize(s.Size);
  f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.Italic);
  f.setFontUnderline(s.Underline);
  f.setFontStrikeOut(s.StrikeOut);
  f.setForeground(ToQColor(s.Color));
  if (s.BackColor != clNone) f.setBackground(ToQColor(s.BackColor));
  // The spacing type has to go with the value: Qt takes letter spacing as a percentage by default,
  // so 2 would not mean 2 pixels.
  if (s.CharSpacing != 0) {
    f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    f.setFontLetterSpacing(s.CharSpacing);
  }
  // Set for false as well, so that ShownTextStyle finds the property and can tell a plain run from
  // a link.
  f.setAnchor(s.Jump);
  return f;
}

// Base with what Format shows put over it.
TRichTextStyle ShownTextStyle(const QTextCharFormat& f, TRichTextStyle s) {
  // Only the first family counts, since the model's FontName holds a single name; an empty list
  // leaves the base's name.
  if (f.hasProperty(QTextFormat::FontFamilies)) {
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) s.FontName = FromQString(families.first());
  }
  if (f.hasProperty(QTextFormat::FontPointSize)) s.Size = Round(f.fontPointSize());
  // CharFormat writes just Normal or Bold, but text from elsewhere may have weights between: 600
  // (DemiBold) reads as bold, 500 does not.
  if (f.hasProperty(QTextFormat::FontWeight)) s.Bold = f.fontWeight() >= QFont::DemiBold;
  if (f.hasProperty(QTextFormat::FontItalic)) s.Italic = f.fontItalic();
  // Qt's setFontUnderline stores the underline as TextUnderlineStyle, so testing FontUnderline
  // alone would miss it.
  if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
    s.Underline = f.fontUnderline();
  if (f.hasProperty(QTextFormat::FontStrikeOut)) s.StrikeOut = f.fontStrikeOut();
  // An empty foreground brush is skipped, because KeepColor would turn it into clNone, and for
  // text that must not replace the style's colour. For the background below, clNone is a proper
  // answer.
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    s.Color = KeepColor(f.foreground(), s.Color);
  if (f.hasProperty(QTextFormat::BackgroundBrush)) s.BackColor = KeepColor(f.background(), s.BackColor);
  // Percentage spacing has no counterpart in the model, so it leaves the base's spacing as it was.
  if (f.hasProperty(QTextFormat::FontLetterSpacing) && f.fontLetterSpacingType() == QFont::AbsoluteSpacing)
    s.CharSpacing = Round(f.fontLetterSpacing());
  if (f.hasProperty(QTextFormat::IsAnchor)) s.Jump = f.isAnchor();
  return s;
}

// Leaves out line height, background and no-wrap when they have their plain values. Code that puts
// this over an existing format must therefore clear the old properties first, as
// RichRestyledBlockFormat does.
QTextBlockFormat BlockFormat(const TRichParaStyle& p) {
  QTextBlockFormat f;
  f.setAlignment(ToQtAlign(p.Alignment));
  f.setLeftMargin(p.LeftIndent);
  f.setRightMargin(p.RightIndent);
  f.setTextIndent(p.FirstIndent);
  f.setTopMargin(p.SpaceBefore);
  f.setBottomMargin(p.SpaceAfter);
  if (p.LineSpacing != 100) f.setLineHeight(p.LineSpacing, QTextBlockFormat::ProportionalHeight);
  if (p.BackColor != clNone) f.setBackground(ToQColor(p.BackColor));
  if (p.NoWrap) f.setNonBreakableLines(true);
  return f;
}

// Takes the stored style as a base and replaces just the fields whose properties the block format
// has, so a block without formatting reads as the base itself.
TRichParaStyle ShownParaStyle(const QTextBlockFormat& f, TRichParaStyle p) {
  if (f.hasProperty(QTextFormat::BlockAlignment)) p.Alignment = FromQtAlign(f.alignment());
  if (f.hasProperty(QTextFormat::BlockLeftMargin)) p.LeftIndent = Round(f.leftMargin());
  if (f.hasProperty(QTextFormat::BlockRightMargin)) p.RightIndent = Round(f.rightMargin());
  if (f.hasProperty(QTextFormat::TextIndent)) p.FirstIndent = Round(f.textIndent());
  if (f.hasProperty(QTextFormat::BlockTopMargin)) p.SpaceBefore = Round(f.topMargin());
  if (f.hasProperty(QTextFormat::BlockBottomMargin)) p.SpaceAfter = Round(f.bottomMargin());
  // The model knows line spacing in percent only; fixed or minimum heights read as 100.
  if (f.hasProperty(QTextFormat::LineHeightType))
    p.LineSpacing = f.lineHeightType() == QTextBlockFormat::ProportionalHeight ? Round(f.lineHeight()) : 100;
  if (f.hasProperty(QTextFormat::BackgroundBrush)) p.BackColor = KeepColor(f.background(), p.BackColor);
  if (f.hasProperty(QTextFormat::BlockNonBreakableLines)) p.NoWrap = f.nonBreakableLines();
  return p;
}

// Writes what items of different kinds share. Callers pass withTag as false when the tag belongs
// in the anchor's href instead, as it does for jumps, hot pictures and hotspots.
void PutCommon(QTextFormat& f, const TRichItem& item, bool withTag) {
  f.setProperty(pKind, static_cast<int>(item.Kind()));
  if (withTag && !item.Tag.empty()) f.setProperty(pTag, ToQString(item.Tag));
  if (item.Checkpoint) {
    f.setProperty(pHasCheckpoint, true);
    f.setProperty(pCheckpointName, ToQString(item.Checkpoint->Name));
    if (!item.Checkpoint->Tag.empty()) f.setProperty(pCheckpointTag, ToQString(item.Checkpoint->Tag));
    if (item.Checkpoint->RaiseEvent) f.setProperty(pCheckpointEvent, true);
    // The name also becomes a Qt anchor name, which lets the editor see, rename or remove the
    // bookmark; GetCommon relies on this. Block and table formats have no anchor names and keep
    // the stored name only. The cast is made only after isCharFormat has confirmed the type.
    if (!item.Checkpoint->Name.empty() && f.isCharFormat())
      static_cast<QTextCharFormat&>(f).setAnchorNames(QStringList{ToQString(item.Checkpoint->Name)});
  }
}

// Tag and checkpoint; a character format's anchor names win over the stored checkpoint name.
void GetCommon(const QTextFormat& f, TRichItem& item) {
  // A missing property reads as an empty string, so an item without a tag needs no test.
  item.Tag = FromQString(f.stringProperty(pTag));
  std::optional<TRichCheckpoint> cp;
  if (f.boolProperty(pHasCheckpoint)) {
    cp.emplace();
    cp->Name = FromQString(f.stringProperty(pCheckpointName));
    cp->Tag = FromQString(f.stringProperty(pCheckpointTag));
    cp->RaiseEvent = f.boolProperty(pCheckpointEvent);
  }
  // Three outcomes for character formats: an anchor name replaces the stored name, or creates a
  // checkpoint where none was stored; a stored name without an anchor name drops the checkpoint; a
  // stored checkpoint with an empty name stays, since PutCommon wrote no anchor name for it.
  if (f.isCharFormat()) {
    const QStringList names = f.toCharFormat().anchorNames();
    if (!names.isEmpty()) {
      if (!cp) cp.emplace();
      cp->Name = FromQString(names.first());
    } else if (cp && !cp->Name.empty()) {
      cp.reset();  // the editor removed the bookmark
    }
  }
  item.Checkpoint = cp;
}

// Only the properties this bridge adds.
QTextCharFormat ModelProperties(const QTextCharFormat& f) {
  QTextCharFormat r;
  const auto props = f.properties();
  for (auto it = props.begin(); it != props.end(); ++it)
    if (it.key() >= QTextFormat::UserProperty) r.setProperty(it.key(), it.value());
  return r;
}

// The character format of a cell's first block (and of the block after a table) is the
// table's: such a block takes only the properties kept for the model. Found from the
// format itself, since the table structure is not up to date inside an edit block.
bool TableOwnsBlockFormat(const QTextBlock& block) {
  return block.charFormat().isTableCellFormat();
}

// The order is a contract with GetTableData: fifteen integers, then two strings. A new field must
// be added in both places, along with the size tested there.
QVariantList TableData(const TRichTableItem& t) {
  return {t.BestWidth,
          t.Color,
          t.BorderStyle,
          t.BorderWidth,
          t.BorderColor,
          t.BorderLightColor,
          t.BorderHSpacing,
          t.BorderVSpacing,
          t.CellBorderStyle,
          t.CellBorderWidth,
          t.CellBorderColor,
          t.CellBorderLightColor,
          t.CellPadding,
          t.CellHSpacing,
          t.CellVSpacing,
          ToQString(t.RepeatText),
          ToQString(t.TableClass)};
}

void GetTableData(const QVariantList& v, TRichTableItem& t) {
  // A format without the property gives an empty list, and then t keeps the values it came with.
  if (v.size() != 17) return;
  // Same order as the first fifteen entries of TableData; swapping two of them would silently
  // exchange settings.
  int* ints[] = {&t.BestWidth,       &t.Color,           &t.BorderStyle,
                 &t.BorderWidth,     &t.BorderColor,     &t.BorderLightColor,
                 &t.BorderHSpacing,  &t.BorderVSpacing,  &t.CellBorderStyle,
                 &t.CellBorderWidth, &t.CellBorderColor, &t.CellBorderLightColor,
                 &t.CellPadding,     &t.CellHSpacing,    &t.CellVSpacing};
  for (int i = 0; i < 15; ++i) *ints[i] = v[i].toInt();
  t.RepeatText = FromQString(v[15].toString());
  t.TableClass = FromQString(v[16].toString());
}

// Read back by position in GetCellData. Spans are left out because the Qt table itself holds the
// current ones.
QVariantList CellData(const TRichTableCell& c) {
  return {c.Color,  c.BorderColor, c.BorderLightColor, c.BestWidth,    c.BestHeight,
          c.VAlign, c.VisibleLeft, c.VisibleTop,       c.VisibleRight, c.VisibleBottom};
}

void GetCellData(const QVariantList& v, TRichTableCell& c) {
  // A cell the editor made has no such list, so its fields keep the values they came with.
  if (v.size() != 10) return;
  c.Color = v[0].toInt();
  c.BorderColor = v[1].toInt();
  c.BorderLightColor = v[2].toInt();
  c.BestWidth = v[3].toInt();
  c.BestHeight = v[4].toInt();
  c.VAlign = v[5].toInt();
  c.VisibleLeft = v[6].toBool();
  c.VisibleTop = v[7].toBool();
  c.VisibleRight = v[8].toBool();
  c.VisibleBottom = v[9].toBool();
}

QTextTableCellFormat CellFormat(const TRichTableCell& c, const TRichTableItem& t) {
  QTextTableCellFormat f;
  if (c.Color != clNone) f.setBackground(ToQColor(c.Color));
  // For other values no alignment is set, and ReadCellFields then leaves the stored VAlign alone.
  switch (c.VAlign) {
    case cvTop: f.setVerticalAlignment(QTextCharFormat::AlignTop); break;
    case cvMiddle: f.setVerticalAlignment(QTextCharFormat::AlignMiddle); break;
    case cvBottom: f.setVerticalAlignment(QTextCharFormat::AlignBottom); break;
    default: break;
  }
  // A cell without a border colour of its own takes the table's cell border colour. This is why a
  // change to the table's settings has to rewrite its cells.
  const QBrush brush(ToQColor(c.BorderColor != clNone ? c.BorderColor : t.CellBorderColor));
  const auto style = ToQtBorder(t.CellBorderStyle);
  // Hidden sides are drawn with width 0. The visibility flags themselves are kept in the cell
  // data, because a width of 0 may just as well come from the table.
  f.setLeftBorder(c.VisibleLeft ? t.CellBorderWidth : 0);
  f.setTopBorder(c.VisibleTop ? t.CellBorderWidth : 0);
  f.setRightBorder(c.VisibleRight ? t.CellBorderWidth : 0);
  f.setBottomBorder(c.VisibleBottom ? t.CellBorderWidth : 0);
  f.setBorderBrush(brush);
  f.setBorderStyle(style);
  // Stores the cell's values untouched, so that a clNone border colour does not come back as the
  // table colour put in for it above.
  f.setProperty(pCellData, CellData(c));
  return f;
}

// The table settings a table format holds; what the editor shows wins over what was stored.
void ReadTableFields(const QTextTableFormat& tf, TRichTableItem& t) {
  // The stored settings must be loaded first, as the lines below compare with them and override
  // them. Cell spacing is not compared: Qt has one number for it, from which the two model values
  // could not be recovered.
  GetTableData(tf.property(pTableData).toList(), t);
  if (Round(tf.border()) != t.BorderWidth) t.BorderWidth = Round(tf.border());
  if (Round(tf.cellPadding()) != t.CellPadding) t.CellPadding = Round(tf.cellPadding());
  if (BestWidthOf(tf.width()) != t.BestWidth) t.BestWidth = BestWidthOf(tf.width());
  // No background property means the table has no colour now, even if one was stored.
  t.Color = tf.hasProperty(QTextFormat::BackgroundBrush) ? KeepColor(tf.background(), t.Color) : clNone;
}

// Stored data first, then what the live table shows over it. Spans come from the table, so cells
// merged or split in the editor read correctly.
void ReadCellFields(const QTextTableCell& qc, TRichTableCell& cell) {
  const QTextTableCellFormat cf = qc.format().toTableCellFormat();
  GetCellData(cf.property(pCellData).toList(), cell);
  cell.ColSpan = qc.columnSpan();
  cell.RowSpan = qc.rowSpan();
  cell.Color = cf.hasProperty(QTextFormat::BackgroundBrush) ? KeepColor(cf.background(), cell.Color) : clNone;
  if (cf.hasProperty(QTextFormat::TextVerticalAlignment)) {
    switch (cf.verticalAlignment()) {
      case QTextCharFormat::AlignTop: cell.VAlign = cvTop; break;
      case QTextCharFormat::AlignMiddle: cell.VAlign = cvMiddle; break;
      case QTextCharFormat::AlignBottom: cell.VAlign = cvBottom; break;
      default: break;
    }
  }
}

// --- building -------------------------------------------------------------

class Builder {
public:
  // Holds references only, so the data, the document and the image callbacks must outlive the
  // builder. One builder serves a whole build, nested cells included, and so shares its set of
  // requested images among them.
  Builder(const TRichData& data, QTextDocument& doc, const TRichQtImages& images)
      : data_(data), doc_(doc), images_(images) {}

  // Adds the items at the cursor; Used tells that the cursor's block holds something already.
  void Build(const TRichDocument& d, QTextCursor& cursor, bool used = false) {
    bool ownBlock = false;  // the item before was a line: the next one starts a block
    // Keyed by list number, with one entry per level. The map is local to one call, so a list
    // inside a table cell does not continue the numbering of a list outside it.
    std::map<int, std::vector<QTextList*>> lists;
    for (int i = 0; i < d.Count(); ++i) {
      const TRichItem& item = d.Item(i);
      if (item.Kind() == rkTable) {
        used = InsertTable(static_cast<const TRichTableItem&>(item), cursor, used);
        continue;
      }
      // The first item after a table also starts a block, whatever its Start says, because the
      // table leaves used false when nothing follows it.
      const bool newBlock = !used || item.StartsParagraph() || ownBlock || item.Kind() == rkBreak;
      const QTextCharFormat cf =
          item.IsText() ? TextFormat(static_cast<const TRichTextItem&>(item)) : QTextCharFormat();
      if (newBlock) {
        // This format replaces the block's old one entirely, which also takes the filler mark off
        // a block that now gets content.
        QTextBlockFormat bf = BlockFormat(data_.ParaStyleOf(item));
        bf.setProperty(pParaStyle, item.ParaNo);
        if (item.Kind() == rkBreak) LineBlock(static_cast<const TRichBreakItem&>(item), bf);
        // A block that holds nothing yet is taken over rather than followed by a new one;
        // otherwise each document and cell would begin with an extra empty paragraph.
        if (used) {
          cursor.insertBlock(bf, cf);
        } else {
          cursor.setBlockFormat(bf);
          // In a table-owned block the merge adds the model's properties and leaves the cell's
          // look in place, where a full replacement would put the text's format over it.
          if (TableOwnsBlockFormat(cursor.block()))
            cursor.mergeBlockCharFormat(ModelProperties(cf));
          else
            cursor.setBlockCharFormat(cf);
        }
        used = true;
        ownBlock = item.Kind() == rkBreak;
      } else if (item.Start == rsNewLine) {
        // A line break inside a paragraph. The separator carries the new item's format, so an item
        // with empty text keeps its style: ReadBlock takes the format of an empty line from the
        // separator.
        cursor.insertText(QString(QChar::LineSeparator), cf);
      }
      switch (item.Kind()) {
        case rkText: {
          const auto& text = static_cast<const TRichTextItem&>(item);
          // Empty text inserts no characters; its style is kept by the block's character format or
          // by the line separator.
          if (!text.Text.empty()) cursor.insertText(ToQString(text.Text), cf);
          break;
        }
        case rkPicture:
        case rkHotPicture:
        case rkBullet:
        case rkHotspot: cursor.insertImage(ImageFormat(item)); break;
        case rkListMarker:
          // In Qt a list belongs to a whole block, so a marker in the middle of a paragraph has
          // nothing to attach to and is passed over.
          if (newBlock) AttachList(static_cast<const TRichListMarkerItem&>(item), cursor, lists);
          break;
        default: break;
      }
    }
  }

private:
  QTextCharFormat TextFormat(const TRichTextItem& t) {
    const TRichTextStyle& style = data_.Style.TextStyle(t.TextStyleNo);
    QTextCharFormat f = CharFormat(style);
    f.setProperty(pTextStyle, t.TextStyleNo);
    // A jump has its tag in the href and any other text in the tag property; AddText and RichTagOf
    // look in the same places.
    PutCommon(f, t, !style.Jump);
    if (style.Jump) f.setAnchorHref(ToQString(t.Tag));
    return f;
  }

  // Qt draws the line because of the ruler property, and ReadBlock recognises it by the same
  // property. Width, colour and style of the item are just carried along for reading back.
  void LineBlock(const TRichBreakItem& line, QTextBlockFormat& f) {
    f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    f.setProperty(pLineWidth, line.Width);
    f.setProperty(pLineColor, line.Color);
    f.setProperty(pLineStyle, line.Style);
    PutCommon(f, line, true);
  }

  QTextImageFormat ImageFormat(const TRichItem& item) {
    QTextImageFormat f;
    const bool hot = item.Kind() == rkHotPicture || item.Kind() == rkHotspot;
    if (item.Kind() == rkPicture || item.Kind() == rkHotPicture) {
      const auto& pic = static_cast<const TRichPictureItem&>(item);
      f.setName(ToQString(pic.FileName));
      // A size of 0 or less is left unset, so the image shows at its natural size and reads back
      // as 0.
      if (pic.Width > 0) f.setWidth(pic.Width);
      if (pic.Height > 0) f.setHeight(pic.Height);
      f.setVerticalAlignment(ToQtVAlign(pic.VAlign));
      // The insert succeeds only the first time a name is seen, so the callback is asked once for
      // each file even if the picture occurs often, and not again after it returned a null image.
      if (images_.Picture && added_.insert(pic.FileName).second) {
        const QImage image = images_.Picture(pic.FileName);
        if (!image.isNull()) doc_.addResource(QTextDocument::ImageResource, QUrl(f.name()), image);
      }
    } else {
      const auto& bullet = static_cast<const TRichBulletItem&>(item);
      const std::string name = RichBulletResourceName(bullet.ImageIndex);
      f.setName(ToQString(name));
      f.setVerticalAlignment(ToQtVAlign(bullet.VAlign));
      f.setProperty(pImageIndex, bullet.ImageIndex);
      if (!bullet.Name.empty()) f.setProperty(pItemName, ToQString(bullet.Name));
      // In this branch hot can only mean rkHotspot, which makes the downcast valid.
      if (hot) f.setProperty(pHotImageIndex, static_cast<const TRichHotspotItem&>(item).HotImageIndex);
      if (images_.Bullet && added_.insert(name).second) {
        const QImage image = images_.Bullet(bullet.ImageIndex);
        if (!image.isNull()) doc_.addResource(QTextDocument::ImageResource, QUrl(f.name()), image);
      }
    }
    // Hot items keep their tag in the href set below, so it is not stored a second time as a
    // property.
    PutCommon(f, item, !hot);
    if (hot) {
      f.setAnchor(true);
      f.setAnchorHref(ToQString(item.Tag));
    }
    return f;
  }

  // A new QTextList for a restart and after a shallower marker of the same list, as the numbering counts.
  void AttachList(const TRichListMarkerItem& marker, QTextCursor& cursor,
                  std::map<int, std::vector<QTextList*>>& lists) {
    std::vector<QTextList*>& levels = lists[marker.ListNo];
    const int level = std::max(marker.Level, 0);
    // Cuts off deeper levels as well as growing the vector. For markers at levels 0, 1, 0, 1 the
    // second level 0 drops the entry for level 1, so the last marker gets a new list that counts
    // from the beginning.
    levels.resize(level + 1, nullptr);
    if (marker.UseStartFrom || !levels[level]) {
      const QTextListFormat lf =
          RichListFormat(data_.Style, marker.ListNo, marker.Level, marker.UseStartFrom, marker.StartFrom);
      // createList also puts the cursor's block into the new list, so no separate add is needed.
      levels[level] = cursor.createList(lf);
    } else {
      levels[level]->add(cursor.block());
    }
  }

  // Answers whether the cursor's block, the one after the table, holds something.
  bool InsertTable(const TRichTableItem& t, QTextCursor& cursor, bool used) {
    const int rows = t.RowCount();
    const int cols = t.ColCount();
    // A table without cells inserts nothing, and the cursor's block stays as it was.
    if (rows == 0 || cols == 0) return used;
    // The empty block at the cursor remains in front of the table. Marked as filler, it is not
    // read back as a paragraph.
    if (!used) MarkFiller(cursor);
    QTextTableFormat tf;
    tf.setBorder(t.BorderWidth);
    tf.setBorderStyle(ToQtBorder(t.BorderStyle));
    tf.setBorderBrush(ToQColor(t.BorderColor));
    tf.setCellPadding(t.CellPadding);
    // Qt has a single spacing, so the mean is shown, in whole numbers: 2 and 5 give 3. The two
    // exact values are in the stored table data.
    tf.setCellSpacing((t.CellHSpacing + t.CellVSpacing) / 2);
    tf.setWidth(WidthLength(t.BestWidth));
    if (t.Color != clNone) tf.setBackground(ToQColor(t.Color));
    tf.setAlignment(ToQtAlign(data_.ParaStyleOf(t).Alignment));
    // In each column the first cell that spans no other column sets the width, even if its own is
    // 0. A column that has only spanning cells stays variable.
    QList<QTextLength> widths(cols);
    bool anyWidth = false;
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r)
        if (const TRichTableCell* cell = t.Cell(r, c); cell && cell->ColSpan == 1) {
          widths[c] = WidthLength(cell->BestWidth);
          anyWidth = anyWidth || cell->BestWidth != 0;
          break;
        }
    if (anyWidth) tf.setColumnWidthConstraints(widths);
    tf.setProperty(pParaStyle, t.ParaNo);
    tf.setProperty(pTableData, TableData(t));
    PutCommon(tf, t, true);

    QTextTable* table = cursor.insertTable(rows, cols, tf);
    // Formats first: setting a cell's format drops its span.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        if (const TRichTableCell* cell = t.Cell(r, c)) table->cellAt(r, c).setFormat(CellFormat(*cell, t));
    // Spans are cut to the grid: a RowSpan of 3 beginning in row 2 of a table with 4 rows merges 2
    // rows.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        if (const TRichTableCell* cell = t.Cell(r, c); cell && (cell->RowSpan > 1 || cell->ColSpan > 1))
          table->mergeCells(r, c, std::min(cell->RowSpan, rows - r), std::min(cell->ColSpan, cols - c));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const TRichTableCell* cell = t.Cell(r, c);
        QTextTableCell qc = table->cellAt(r, c);
        // For a position covered by a merge, cellAt answers with the cell that covers it. If (0,0)
        // spans two columns, asking for (0,1) gives column 0, so the position is skipped and the
        // content is not built twice.
        if (!cell || qc.row() != r || qc.column() != c) continue;
        QTextCursor inCell = qc.firstCursorPosition();
        // Recursion, so tables inside cells are built the same way. The cell's own block counts as
        // unused and takes the first item.
        Build(cell->Document, inCell);
      }
    // insertTable leaves the cursor inside the first cell; it must be moved past the table's end,
    // or the items that follow would land in the cell.
    cursor.setPosition(table->lastPosition() + 1);
    // A block's length includes its separator, so 1 means empty.
    if (cursor.block().length() > 1) return true;  // the rest of a paragraph the table went into
    MarkFiller(cursor);
    return false;
  }

  // Replaces the whole block format, so a filler carries no paragraph style and no leftovers of
  // the paragraph before it.
  static void MarkFiller(QTextCursor& cursor) {
    QTextBlockFormat f;
    f.setProperty(pFiller, true);
    cursor.setBlockFormat(f);
  }

  const TRichData& data_;
  QTextDocument& doc_;
  const TRichQtImages& images_;
  std::set<std::string> added_;  // image resources already asked for
};

// --- reading --------------------------------------------------------------

class Reader {
public:
  // Makes sure style 0 exists in both tables, because TextStyleNo and ParaNo fall back to index 0
  // and use it without a further test.
  explicit Reader(TRichData& data) : data_(data) {
    if (data_.Style.TextStyles.empty()) data_.Style.TextStyles.emplace_back();
    if (data_.Style.ParaStyles.empty()) data_.Style.ParaStyles.emplace_back();
  }

  // Tables become one item each, while the content of other frames is read into the same document
  // as if the frame were not there.
  void ReadRange(QTextFrame::iterator it, const QTextFrame::iterator& end, TRichDocument& out) {
    for (; it != end; ++it) {
      if (QTextFrame* frame = it.currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
          ReadTable(*table, out);
        else
          ReadRange(frame->begin(), frame->end(), out);
      } else if (it.currentBlock().isValid()) {
        ReadBlock(it.currentBlock(), out);
      }
    }
  }

private:
  // Finds the style number for a run. If the format still shows its stored style, that number is
  // returned and nothing is added. If a run in style 2 was made bold, the result is style 2 plus
  // bold, looked up or added as a style that is not Standard.
  int TextStyleNo(const QTextCharFormat& f) {
    auto& styles = data_.Style.TextStyles;
    int stored = f.hasProperty(pTextStyle) ? f.intProperty(pTextStyle) : 0;
    // A number can be out of range, for instance in text pasted from a document with more styles;
    // it then counts as style 0.
    if (stored < 0 || stored >= static_cast<int>(styles.size())) stored = 0;
    TRichTextStyle shown = ShownTextStyle(f, styles[stored]);
    if (shown.SameFormat(styles[stored])) return stored;
    shown.Standard = false;
    return data_.Style.FindOrAddTextStyle(shown, stored);
  }

  // Same procedure as TextStyleNo, for paragraph styles.
  int ParaNo(const QTextBlockFormat& f) {
    auto& styles = data_.Style.ParaStyles;
    int stored = f.hasProperty(pParaStyle) ? f.intProperty(pParaStyle) : 0;
    if (stored < 0 || stored >= static_cast<int>(styles.size())) stored = 0;
    TRichParaStyle shown = ShownParaStyle(f, styles[stored]);
    if (shown.SameFormat(styles[stored])) return stored;
    shown.Standard = false;
    return data_.Style.FindOrAddParaStyle(shown, stored);
  }

  template <class T>
  T& Add(TRichDocument& out, std::unique_ptr<T> item, int para, TRichItemStart start) {
    item->ParaNo = para;
    item->Start = start;
    return out.Add(std::move(item));
  }

  void AddText(TRichDocument& out, const QString& text, const QTextCharFormat& f, int para, TRichItemStart start) {
    auto item = std::make_unique<TRichTextItem>(FromQString(text), TextStyleNo(f));
    GetCommon(f, *item);
    // Tests the style just determined, not the stored one, because the editor may have turned the
    // run into a link or back. The href then replaces the tag GetCommon read.
    if (data_.TextStyleOf(*item).Jump) item->Tag = FromQString(f.anchorHref());
    Add(out, std::move(item), para, start);
  }

  void AddImage(TRichDocument& out, const QTextImageFormat& f, int para, TRichItemStart start) {
    int kind = f.hasProperty(pKind) ? f.intProperty(pKind) : rkPicture;
    const QString name = f.name();
    // An image that lost its kind still counts as a bullet if its resource name says so.
    if (kind != rkBullet && kind != rkHotspot && name.startsWith(QLatin1String(kBulletPrefix))) kind = rkBullet;
    // The anchor decides between plain and hot, not the stored kind: a picture given a link in the
    // editor reads as a hot picture, and a hotspot without its link as a bullet.
    const bool hot = f.isAnchor();
    std::unique_ptr<TRichItem> item;
    if (kind == rkBullet || kind == rkHotspot) {
      std::unique_ptr<TRichBulletItem> bullet;
      if (hot) {
        auto hs = std::make_unique<TRichHotspotItem>();
        hs->HotImageIndex = f.intProperty(pHotImageIndex);
        bullet = std::move(hs);
      } else {
        bullet = std::make_unique<TRichBulletItem>();
      }
      // Without the property the index is taken from the name: "qxbullet:7" gives 7, and a rest
      // that is no number gives 0.
      bullet->ImageIndex = f.hasProperty(pImageIndex)
                               ? f.intProperty(pImageIndex)
                               : ToIntDef(FromQString(name.mid(static_cast<qsizetype>(std::strlen(kBulletPrefix)))), 0);
      bullet->Name = FromQString(f.stringProperty(pItemName));
      bullet->VAlign = FromQtVAlign(f.verticalAlignment());
      item = std::move(bullet);
    } else {
      std::unique_ptr<TRichPictureItem> pic;
      if (hot)
        pic = std::make_unique<TRichHotPictureItem>();
      else
        pic = std::make_unique<TRichPictureItem>();
      pic->FileName = FromQString(name);
      pic->Width = f.hasProperty(QTextFormat::ImageWidth) ? Round(f.width()) : 0;
      pic->Height = f.hasProperty(QTextFormat::ImageHeight) ? Round(f.height()) : 0;
      pic->VAlign = FromQtVAlign(f.verticalAlignment());
      item = std::move(pic);
    }
    GetCommon(f, *item);
    if (hot) item->Tag = FromQString(f.anchorHref());
    Add(out, std::move(item), para, start);
  }

  // The list and level of a list paragraph: as stored while the editor shows the list as built, else
  // a list style of the shown kind, found or added.
  void ListOf(const QTextListFormat& lf, int& listNo, int& level) {
    if (lf.hasProperty(pListNo)) {
      listNo = lf.intProperty(pListNo);
      level = lf.intProperty(pListLevel);
      // The stored level may be missing from the style sheet; the list is then treated like one
      // made in the editor.
      const TRichListLevel* l = data_.Style.ListLevel(listNo, level);
      if (l && ToQtListStyle(*l) == lf.style()) return;
    }
    // RichListFormat sets the indent to the level plus one, so indent 1 is level 0. The lower
    // bound covers an indent of 0.
    level = std::max(lf.indent() - 1, 0);
    TRichListStyle list;
    list.Standard = false;
    // At least 16 levels are made, and more if the shown level lies deeper, so the returned level
    // is valid in the new style. Level 2, for example, gets a marker indent of 80 and a left
    // indent of 100.
    for (int k = 0; k < std::max(level + 1, 16); ++k) {
      TRichListLevel l;
      l.MarkerIndent = 40 * k;
      l.LeftIndent = 40 * k + 20;
      switch (lf.style()) {
        case QTextListFormat::ListCircle: l.FormatString = kRichBulletCircle; break;
        case QTextListFormat::ListSquare: l.FormatString = kRichBulletSquare; break;
        case QTextListFormat::ListDisc: l.FormatString = kRichBulletDisc; break;
        default:
          l.ListType = lf.style() == QTextListFormat::ListLowerAlpha   ? ltLowerAlpha
                       : lf.style() == QTextListFormat::ListUpperAlpha ? ltUpperAlpha
                       : lf.style() == QTextListFormat::ListLowerRoman ? ltLowerRoman
                       : lf.style() == QTextListFormat::ListUpperRoman ? ltUpperRoman
                                                                       : ltDecimal;
          // The placeholder names the level's own number: level 1 gets "%1:s.", from which
          // RichListFormat takes the dot as the suffix.
          l.FormatString = "%" + std::to_string(k) + ":s.";
          l.FontName = "Verdana";
          l.FontSize = 10;
          l.Charset = 1;
      }
      list.Levels.push_back(l);
    }
    // A lookup comes before adding, so lists of the same look and depth share one style.
    listNo = data_.Style.FindOrAddListStyle(list);
  }

  void ReadBlock(const QTextBlock& block, TRichDocument& out) {
    const QTextBlockFormat bf = block.blockFormat();
    const bool empty = block.length() <= 1;
    // A filler into which something was typed, or which became a list item, is no longer skipped
    // and reads as an ordinary paragraph.
    if (bf.boolProperty(pFiller) && empty && !block.textList()) return;
    const int para = ParaNo(bf);
    if (bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
      auto line = std::make_unique<TRichBreakItem>();
      // Values that are not stored, as for a line made in the editor, keep the new item's
      // defaults.
      if (bf.hasProperty(pLineWidth)) line->Width = bf.intProperty(pLineWidth);
      if (bf.hasProperty(pLineColor)) line->Color = bf.intProperty(pLineColor);
      if (bf.hasProperty(pLineStyle)) line->Style = bf.intProperty(pLineStyle);
      GetCommon(bf, *line);
      Add(out, std::move(line), para, rsParagraph);
      if (empty) return;  // text typed beside a line reads as a paragraph of its own
    }
    TRichItemStart start = rsParagraph;
    bool lineHasItem = false;
    if (QTextList* list = block.textList()) {
      auto marker = std::make_unique<TRichListMarkerItem>();
      const QTextListFormat lf = list->format();
      ListOf(lf, marker->ListNo, marker->Level);
      // The restart belongs to the list's first item only. The format is shared by all its blocks,
      // so without the itemNumber test each item would restart the numbering.
      if (lf.boolProperty(pListUseStart) && list->itemNumber(block) == 0) {
        marker->UseStartFrom = true;
        marker->StartFrom = lf.intProperty(pListStart);
      }
      Add(out, std::move(marker), para, start);
      start = rsSameLine;  // the item's text follows, empty when there is none
    }
    // An empty line reads with the format of what began it: the block, or the line separator.
    QTextCharFormat lineFormat = TableOwnsBlockFormat(block) ? ModelProperties(block.charFormat()) : block.charFormat();
    QTextCharFormat last;
    // Ends the current line. A line without items gets an empty text, so that neither the line nor
    // its style is lost; this must happen before start and lineFormat change to those of the next
    // line. It uses last, so the loop must set that to the separator's fragment first.
    auto lineBreak = [&] {
      if (!lineHasItem) AddText(out, QString(), lineFormat, para, start);
      start = rsNewLine;
      lineHasItem = false;
      lineFormat = last;
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      last = fragment.charFormat();
      const QString text = fragment.text();
      if (last.isImageFormat()) {
        // Neighbouring images with equal formats share one fragment with one character for each,
        // so an item is added per character and not per fragment.
        for (QChar ch : text) {
          if (ch == QChar::LineSeparator) {
            lineBreak();
          } else {
            AddImage(out, last.toImageFormat(), para, start);
            start = rsSameLine;
            lineHasItem = true;
          }
        }
        continue;
      }
      // Each boundary between pieces is one separator. "a", two separators and "b" split into "a",
      // "" and "b": the second break finds the middle line without items and adds an empty text,
      // which gives three lines.
      const QStringList pieces = text.split(QChar::LineSeparator);
      for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (k > 0) lineBreak();
        if (pieces[k].isEmpty()) continue;
        AddText(out, pieces[k], last, para, start);
        start = rsSameLine;
        lineHasItem = true;
      }
    }
    // Covers an empty paragraph, a list item without text and a paragraph that ends in a
    // separator, so each paragraph read here ends with at least one text or image item.
    if (!lineHasItem) AddText(out, QString(), lineFormat, para, start);
  }

  void ReadTable(QTextTable& table, TRichDocument& out) {
    const QTextTableFormat tf = table.format();
    auto t = std::make_unique<TRichTableItem>();
    ReadTableFields(tf, *t);
    GetCommon(tf, *t);
    int para = tf.hasProperty(pParaStyle) ? tf.intProperty(pParaStyle) : 0;
    // An invalid number falls back to 0, which the constructor has made sure exists.
    if (para < 0 || para >= static_cast<int>(data_.Style.ParaStyles.size())) para = 0;
    const int rows = table.rows();
    const int cols = table.columns();
    t->Rows.resize(rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const QTextTableCell qc = table.cellAt(r, c);
        // Positions covered by a merged cell are kept as null, so each row has one entry per
        // column and indexes match the Qt table; InsertTable skips these nulls.
        if (qc.row() != r || qc.column() != c) {
          t->Rows[r].push_back(nullptr);
          continue;
        }
        auto cell = std::make_unique<TRichTableCell>();
        ReadCellFields(qc, *cell);
        cell->Document.Clear();
        ReadRange(qc.begin(), qc.end(), cell->Document);
        // A cell is not left without items, even if it holds nothing but a filler block.
        if (cell->Document.Count() == 0) cell->Document.Add(std::make_unique<TRichTextItem>());
        t->Rows[r].push_back(std::move(cell));
      }
    Add(out, std::move(t), para, rsParagraph);
  }

  TRichData& data_;
};

}  // namespace

std::string RichBulletResourceName(int index) {
  return kBulletPrefix + std::to_string(index);
}

// Replaces the document's whole content, inside one edit block so that the layout follows once at
// the end and not after each insertion.
void RichToTextDocument(const TRichData& data, QTextDocument& doc, const TRichQtImages& images) {
  doc.clear();
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  Builder(data, doc, images).Build(data.Document, cursor);
  if (data.Document.Count() == 0) {
    // What is typed into an empty document is in the first styles.
    if (!data.Style.ParaStyles.empty())
      cursor.setBlockFormat(RichRestyledBlockFormat(QTextBlockFormat(), data.Style.ParaStyles[0], 0));
    if (!data.Style.TextStyles.empty()) {
      const QTextCharFormat first = RichTextFormat(data.Style.TextStyles[0], 0);
      cursor.setBlockCharFormat(first);
      cursor.setCharFormat(first);
    }
  }
  cursor.endEditBlock();
  // Loading is no editing step: without this, undo could take the loaded content away again.
  doc.clearUndoRedoStacks();
}

// Inserts at the cursor as a single undo step. If the cursor's block has text, an item that starts
// no paragraph continues that text; an empty block is taken over by the first item.
void RichInsertDocument(QTextCursor& cursor, const TRichData& data, const TRichDocument& part,
                        const TRichQtImages& images) {
  if (!cursor.document()) return;
  cursor.beginEditBlock();
  Builder(data, *cursor.document(), images).Build(part, cursor, cursor.block().length() > 1);
  cursor.endEditBlock();
}

// Answers -1 when the format has no style number, which keeps that case apart from style 0.
int RichTextStyleNoOf(const QTextCharFormat& f) {
  return f.hasProperty(pTextStyle) ? f.intProperty(pTextStyle) : -1;
}

int RichParaStyleNoOf(const QTextFormat& f) {
  return f.hasProperty(pParaStyle) ? f.intProperty(pParaStyle) : -1;
}

// A stored kind is believed only if it is one an image can have; otherwise the anchor decides
// between a plain and a hot picture.
TRichItemKind RichItemKindOf(const QTextCharFormat& f) {
  if (!f.isImageFormat()) return rkText;
  const int kind = f.hasProperty(pKind) ? f.intProperty(pKind) : rkPicture;
  switch (kind) {
    case rkBullet:
    case rkHotspot:
    case rkPicture:
    case rkHotPicture: return static_cast<TRichItemKind>(kind);
    default: return f.isAnchor() ? rkHotPicture : rkPicture;
  }
}

// Counterpart of RichSetTag: an anchor's tag is its href, even when that is empty, and the tag
// property is then not consulted.
std::string RichTagOf(const QTextFormat& f) {
  if (f.isCharFormat() && f.toCharFormat().isAnchor()) return FromQString(f.toCharFormat().anchorHref());
  return FromQString(f.stringProperty(pTag));
}

void RichSetTag(QTextCharFormat& f, const std::string& tag) {
  // Cleared in either case, so a tag is kept in one place only and an old value cannot reappear
  // when the text stops being a link.
  f.clearProperty(pTag);
  if (f.isAnchor()) {
    f.setAnchorHref(ToQString(tag));
    return;
  }
  f.clearProperty(QTextFormat::AnchorHref);
  if (!tag.empty()) f.setProperty(pTag, ToQString(tag));
}

void RichSetCheckpoint(QTextCharFormat& f, const std::optional<TRichCheckpoint>& checkpoint) {
  // The old checkpoint goes completely first; PutCommon writes its tag and event flag only when
  // they are set, so old ones would otherwise remain.
  for (int p : {pHasCheckpoint, pCheckpointName, pCheckpointTag, pCheckpointEvent}) f.clearProperty(p);
  f.clearProperty(QTextFormat::AnchorName);
  if (!checkpoint) return;
  TRichTextItem probe;
  probe.Checkpoint = checkpoint;
  // PutCommon also writes the kind of the text item used as a carrier. The format's own kind is
  // remembered and put back, or the property removed if there was none, so that an image stays an
  // image.
  const int kind = f.hasProperty(pKind) ? f.intProperty(pKind) : -1000;
  PutCommon(f, probe, false);
  if (kind == -1000)
    f.clearProperty(pKind);
  else
    f.setProperty(pKind, kind);
}

// Describes one level of a list style for Qt. An unknown list or level takes the shape of a
// default-made TRichListLevel, while the numbers asked for are stored unchanged, even a negative
// level that is shown as 0.
QTextListFormat RichListFormat(const TRichStyleSheet& sheet, int listNo, int level, bool useStartFrom, int startFrom) {
  QTextListFormat lf;
  const TRichListLevel* l = sheet.ListLevel(listNo, level);
  const TRichListLevel shape = l ? *l : TRichListLevel{};
  const int shown = std::max(level, 0);
  lf.setStyle(ToQtListStyle(shape));
  lf.setIndent(shown + 1);
  if (shape.Numbered()) {
    // The text around the level's own placeholder becomes prefix and suffix: at level 0, "(%0:s)"
    // gives "(" and ")". If the placeholder is not found, Qt's own numbering look stays.
    const std::string own = "%" + std::to_string(shown) + ":s";
    const std::size_t at = shape.FormatString.find(own);
    if (at != std::string::npos) {
      lf.setNumberPrefix(ToQString(shape.FormatString.substr(0, at)));
      lf.setNumberSuffix(ToQString(shape.FormatString.substr(at + own.size())));
    }
  }
  lf.setProperty(pListNo, listNo);
  lf.setProperty(pListLevel, level);
  if (useStartFrom) {
    lf.setProperty(pListUseStart, true);
    lf.setProperty(pListStart, startFrom);
  }
  return lf;
}

// startFrom is left untouched when the answer is false, and so are the outputs of RichListOf.
bool RichListStartOf(const QTextFormat& listFormat, int& startFrom) {
  if (!listFormat.boolProperty(pListUseStart)) return false;
  startFrom = listFormat.intProperty(pListStart);
  return true;
}

bool RichListOf(const QTextFormat& listFormat, int& listNo, int& level) {
  if (!listFormat.hasProperty(pListNo)) return false;
  listNo = listFormat.intProperty(pListNo);
  level = listFormat.intProperty(pListLevel);
  return true;
}

// Must stay the same test ReadBlock uses to skip a block, or callers would disagree with what is
// read back.
bool RichIsFillerBlock(const QTextBlock& block) {
  return block.blockFormat().boolProperty(pFiller) && block.length() <= 1 && !block.textList();
}

QTextCharFormat RichTextFormat(const TRichTextStyle& style, int no) {
  QTextCharFormat f = CharFormat(style);
  f.setProperty(pTextStyle, no);
  return f;
}

QTextCharFormat RichRestyledFormat(const QTextCharFormat& format, const TRichTextStyle& style, int no) {
  QTextCharFormat f = format;
  // The tag must be read first, as both places it can be in are cleared below.
  const std::string tag = RichTagOf(format);
  // Clearing is needed because merge only adds or replaces. CharFormat leaves out an absent
  // background, so yellow text given a style without one would otherwise stay yellow. Properties
  // not listed, such as the checkpoint or image data, survive.
  for (int p :
       {int(QTextFormat::FontFamily), int(QTextFormat::FontFamilies), int(QTextFormat::FontPointSize),
        int(QTextFormat::FontPixelSize), int(QTextFormat::FontWeight), int(QTextFormat::FontItalic),
        int(QTextFormat::FontUnderline), int(QTextFormat::TextUnderlineStyle), int(QTextFormat::FontStrikeOut),
        int(QTextFormat::ForegroundBrush), int(QTextFormat::BackgroundBrush), int(QTextFormat::FontLetterSpacing),
        int(QTextFormat::FontLetterSpacingType), int(QTextFormat::IsAnchor), int(QTextFormat::AnchorHref), int(pTag)})
    f.clearProperty(p);
  f.merge(CharFormat(style));
  f.setProperty(pTextStyle, no);
  // The tag moves to where the new style expects it: into the href for a link, else into the tag
  // property.
  if (style.Jump)
    f.setAnchorHref(ToQString(tag));
  else if (!tag.empty())
    f.setProperty(pTag, ToQString(tag));
  return f;
}

QTextBlockFormat RichRestyledBlockFormat(const QTextBlockFormat& format, const TRichParaStyle& style, int no) {
  QTextBlockFormat f = format;
  // These are the properties BlockFormat can set, cleared so that nothing of the old style shows
  // through where the new one leaves a value out. Others, such as those of a horizontal line,
  // stay.
  for (int p : {int(QTextFormat::BlockAlignment), int(QTextFormat::BlockLeftMargin), int(QTextFormat::BlockRightMargin),
                int(QTextFormat::TextIndent), int(QTextFormat::BlockTopMargin), int(QTextFormat::BlockBottomMargin),
                int(QTextFormat::LineHeight), int(QTextFormat::LineHeightType), int(QTextFormat::BackgroundBrush),
                int(QTextFormat::BlockNonBreakableLines)})
    f.clearProperty(p);
  f.merge(BlockFormat(style));
  f.setProperty(pParaStyle, no);
  return f;
}

// Reads into a separate document and replaces data.Document only at the end. Styles found on the
// way are added to data.Style at once, since the new items refer to them by number.
void RichFromTextDocument(const QTextDocument& doc, TRichData& data) {
  TRichDocument result;
  Reader reader(data);
  QTextFrame* root = doc.rootFrame();
  reader.ReadRange(root->begin(), root->end(), result);
  // A document that holds only one empty paragraph is empty.
  if (result.IsEmpty()) result.Clear();
  data.Document = std::move(result);
  data.Normalize();
}

std::optional<TRichCheckpoint> RichCheckpointOf(const QTextFormat& format) {
  // The item is just a carrier, so that the rules of GetCommon on renamed and removed bookmarks
  // hold here too.
  TRichTextItem item;
  GetCommon(format, item);
  return item.Checkpoint;
}

// --- table settings in place ------------------------------------------------

void RichReadTableFields(const QTextTable& table, TRichTableItem& t) {
  ReadTableFields(table.format(), t);
  GetCommon(table.format(), t);
}

void RichReadCellFields(const QTextTable& table, int row, int col, TRichTableCell& cell) {
  const QTextTableCell qc = table.cellAt(row, col);
  // For a position outside the table the cell is left as the caller passed it.
  if (qc.isValid()) ReadCellFields(qc, cell);
}

namespace {

// A cell's look under the table's settings; its spans and what else it carries stay.
void PutCellFormat(QTextTable& table, const QTextTableCell& qc, const TRichTableCell& cell, const TRichTableItem& t) {
  // Starts from the present format because setting a cell's format replaces all of it, spans
  // included.
  QTextCharFormat f = qc.format();
  // CellFormat leaves these two out when the cell has no colour or no set alignment, so old values
  // have to be removed before the new ones are copied over.
  for (const int prop : {int(QTextFormat::BackgroundBrush), int(QTextFormat::TextVerticalAlignment)})
    f.clearProperty(prop);
  const QTextTableCellFormat look = CellFormat(cell, t);
  const auto props = look.properties();
  for (auto it = props.begin(); it != props.end(); ++it) f.setProperty(it.key(), it.value());
  // Fetches the cell again because qc is const and setFormat changes the handle it is called on.
  QTextTableCell(table.cellAt(qc.row(), qc.column())).setFormat(f);
}

// The column widths the cells ask for: each column's first cell that spans no columns.
void PutColumnWidths(QTextTable& table, QTextTableFormat& tf) {
  // Applies the rule of InsertTable to the live table. The widths come from the cells' stored
  // data, so changed cells must be written before this is called.
  const int rows = table.rows(), cols = table.columns();
  QList<QTextLength> widths(cols);
  bool anyWidth = false;
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) {
      const QTextTableCell qc = table.cellAt(r, c);
      if (!qc.isValid() || qc.row() != r || qc.column() != c || qc.columnSpan() != 1) continue;
      TRichTableCell cell;
      ReadCellFields(qc, cell);
      widths[c] = WidthLength(cell.BestWidth);
      anyWidth = anyWidth || cell.BestWidth != 0;
      break;
    }
  // If no cell asks for a width any more, the old constraints have to go, or the columns would
  // stay as they were.
  if (anyWidth)
    tf.setColumnWidthConstraints(widths);
  else
    tf.clearColumnWidthConstraints();
}

}  // namespace

// Writes the table's look and stored settings, starting from the present format so that its
// paragraph style and checkpoint stay. The Rows, Tag and Checkpoint of t are not used.
void RichWriteTableFields(QTextTable& table, const TRichTableItem& t) {
  QTextTableFormat tf = table.format();
  tf.setBorder(t.BorderWidth);
  tf.setBorderStyle(ToQtBorder(t.BorderStyle));
  tf.setBorderBrush(ToQColor(t.BorderColor));
  tf.setCellPadding(t.CellPadding);
  tf.setCellSpacing((t.CellHSpacing + t.CellVSpacing) / 2);
  tf.setWidth(WidthLength(t.BestWidth));
  if (t.Color != clNone)
    tf.setBackground(ToQColor(t.Color));
  else
    tf.clearBackground();
  tf.setProperty(pTableData, TableData(t));
  PutColumnWidths(table, tf);
  table.setFormat(tf);
  // The cells draw their borders with the table's cell border settings.
  for (int r = 0; r < table.rows(); ++r)
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell qc = table.cellAt(r, c);
      if (!qc.isValid() || qc.row() != r || qc.column() != c) continue;
      TRichTableCell cell;
      ReadCellFields(qc, cell);
      // Each cell is written back with its own values unchanged; what differs is the border width,
      // style and fallback colour that CellFormat takes from t.
      PutCellFormat(table, qc, cell, t);
    }
}

// Changes the look and stored data of one cell. Its content and spans stay, whatever the cell
// passed in holds for them.
void RichWriteCellFields(QTextTable& table, int row, int col, const TRichTableCell& cell) {
  const QTextTableCell qc = table.cellAt(row, col);
  if (!qc.isValid()) return;
  TRichTableItem t;
  // Border width, style and the fallback colour of a cell are table settings, so these are read
  // before the cell's format can be made.
  RichReadTableFields(table, t);
  TRichTableCell before;
  // Must be read before the write below, which overwrites the stored width it is compared with.
  ReadCellFields(qc, before);
  PutCellFormat(table, qc, cell, t);
  // Column widths are worked out again only if this cell's wish changed, and after the cell was
  // written, since PutColumnWidths reads the new value from the table.
  if (before.BestWidth != cell.BestWidth) {
    QTextTableFormat tf = table.format();
    PutColumnWidths(table, tf);
    table.setFormat(tf);
  }
}

}  // namespace qx
