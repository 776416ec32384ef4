#pragma once
// Rich text in and out of QTextDocument, which the rich-text element's editor
// edits. Text styles become character formats, paragraph styles block formats,
// list markers QTextLists, tables QTextTables, pictures and bullets image
// characters (with image resources when a source is given), links anchors and
// named checkpoints anchor names. What QTextDocument cannot hold travels in user
// properties of the formats, so that an unchanged document reads back as it was
// written; a format that the editor changed is matched to an existing style or
// appended to the style sheet as a new one (Standard false).
//
// Building and reading never lay the document out, so both work without a
// QGuiApplication.
//
// Shown only in part (the rest travels in user properties): paragraph borders and
// read-only flags, list start values (the editor numbers from 1), picture bullets
// of lists (shown as discs), line thickness and colour, and the table and cell
// settings without a table-format counterpart (light colours, separate spacings,
// repeat text, class).
// Lost on the way through: the boundary between neighbouring text items of the
// same style, tag and checkpoint (they read back as one item); empty text items
// that are not alone on their line; a line or a table continuing a line (they
// read back as paragraphs of their own, as does the item after them); a list
// marker that does not start its paragraph, the tags and checkpoints of markers,
// and a marker directly followed by a line break (it gains an empty text); the
// format the editor gives to an empty paragraph that is first in a table cell or
// follows a table.

#include <QImage>
#include <functional>
#include <optional>
#include <string>

#include "foundation/richdoc/richdoc.h"

#include <QTextFormat>
#include <optional>

class QTextBlock;
class QTextCursor;
class QTextDocument;
class QTextFormat;
class QTextListFormat;
class QTextTable;

namespace qx {

struct TRichQtImages {
  // The picture stored under FileName (pictures and picture bullets); a null image when none.
  std::function<QImage(const std::string& fileName)> Picture;
  // Picture Index of the bullet image list.
  std::function<QImage(int index)> Bullet;
};

// The image resource name of a bullet of the image list.
std::string RichBulletResourceName(int index);

// Clears Doc and fills it with Data; the undo history starts empty.
void RichToTextDocument(const TRichData& data, QTextDocument& doc, const TRichQtImages& images = {});
// Adds the items of Part (of Data's style sheet) at the cursor, which ends after them: an
// item that starts a paragraph starts a block (unless the cursor's block is empty), the
// others continue the line. The editor inserts pictures, bullets, lines and tables so.
void RichInsertDocument(QTextCursor& cursor, const TRichData& data, const TRichDocument& part,
                        const TRichQtImages& images = {});
// Replaces Data's document with Doc's content; Data's style sheet keeps its
// styles and gains those that Doc's formats need. The result is normalized.
void RichFromTextDocument(const QTextDocument& doc, TRichData& data);
// The checkpoint a character format of such a document carries, if any.
std::optional<TRichCheckpoint> RichCheckpointOf(const QTextFormat& format);

// The model's numbers as the formats carry them, for the editing operations.
// The text style of a character format; -1 when it carries none.
int RichTextStyleNoOf(const QTextCharFormat& f);
// The paragraph style of a block (or table) format; -1 when it carries none.
int RichParaStyleNoOf(const QTextFormat& f);
// The item kind of a character: rkText, or the kind of a picture or bullet.
TRichItemKind RichItemKindOf(const QTextCharFormat& f);
// The tag of an item: a link's target, else the stored tag.
std::string RichTagOf(const QTextFormat& f);
// The tag of an item: into the link target of a link or hot picture, else stored beside.
void RichSetTag(QTextCharFormat& f, const std::string& tag);
// The checkpoint of a character; none removes it.
void RichSetCheckpoint(QTextCharFormat& f, const std::optional<TRichCheckpoint>& checkpoint);
// The list and level a list format was built for; false for a list the bridge did not build.
bool RichListOf(const QTextFormat& listFormat, int& listNo, int& level);
// The list format of a marker of list ListNo at Level, restarting at StartFrom when UseStartFrom.
QTextListFormat RichListFormat(const TRichStyleSheet& sheet, int listNo, int level, bool useStartFrom, int startFrom);
// The own start value a list format restarts its list with; false when it counts on.
bool RichListStartOf(const QTextFormat& listFormat, int& startFrom);
// An empty block that QTextDocument keeps beside a table and the model has no item for.
bool RichIsFillerBlock(const QTextBlock& block);
// The character format of text style Style with its number No.
QTextCharFormat RichTextFormat(const TRichTextStyle& style, int no);
// Format with the look of Style and its number; tag and checkpoint stay, the tag
// moving into the link target when Style is a link and back out when it is not.
QTextCharFormat RichRestyledFormat(const QTextCharFormat& format, const TRichTextStyle& style, int no);
// Format with the look of paragraph style Style and its number; what else the block carries stays.
QTextBlockFormat RichRestyledBlockFormat(const QTextBlockFormat& format, const TRichParaStyle& style, int no);

// --- table settings in place (the table commands) ---
// The table's settings (its rows stay empty) and one cell's (its document stays
// empty), read as the reader takes them.
void RichReadTableFields(const QTextTable& table, TRichTableItem& t);
void RichReadCellFields(const QTextTable& table, int row, int col, TRichTableCell& cell);
// Gives the table T's settings (not its rows) and every cell the look they give its
// borders; the column widths follow the cells' best widths.
void RichWriteTableFields(QTextTable& table, const TRichTableItem& t);
// Gives the cell at Row, Col Cell's settings (not its document or spans).
void RichWriteCellFields(QTextTable& table, int row, int col, const TRichTableCell& cell);

}  // namespace qx
