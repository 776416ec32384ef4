/*
 * Connects a rich-text editor to the project handler and the main window. AttachRichTextEvents
 * hooks up the editor's signals and callbacks; caret and style changes then run the Sync methods,
 * which show the current format through the functions of one shared host object. In the other
 * direction, the Apply methods walk the editor's cursor and ask the Convert methods for a new
 * style number for each style, using the Pending and list-indent values that must be set
 * beforehand. Each host function may be empty and is tested before it is called.
 */
#include "controller/richtextevents.h"

#include <QClipboard>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <exception>
#include <optional>

#include "controller/projecthandler.h"
#include "controller/richtextlists.h"
#include "designer/pageform.h"
#include "elements/richtext.h"
#include "foundation/colorutils.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// Built on first use and shared by all handlers.
TRichTextHost& host() {
  static TRichTextHost h;
  return h;
}

void LogSwallowed(const char* where, const std::exception* e) {
  qWarning("%s: %s", where, e ? e->what() : "unknown error");
}

// Runs a handler body; what it raises is logged and goes no further.
template <class F>
void Guarded(const char* where, F&& body) {
  // Qt does not support exceptions that leave a slot and pass through its event loop, so handlers
  // end them here. Results a body has already assigned to outer variables remain, for instance
  // consumed = true.
  try {
    body();
  } catch (const std::exception& e) {
    LogSwallowed(where, &e);
  } catch (...) {
    LogSwallowed(where, nullptr);
  }
}

// Null when neither w nor a parent of it is a rich-text editor, because the helper then hands back
// w itself.
TECustomRichViewEdit* RichOf(QWidget* w) {
  return qobject_cast<TECustomRichViewEdit*>(GetOuterRichTextEditor(w));
}

// SyncingFormatBar and the main window's format-control counters around a format-bar update.
class FormatBarUpdate {
public:
  // was_ is taken before the flag is set. SyncParaFormat opens an update and calls
  // SyncListActions, which opens another; the inner one puts back true, and only the outer one
  // clears the flag.
  explicit FormatBarUpdate(TProjectHandler& handler) : handler_(handler), was_(handler.SyncingFormatBar) {
    handler_.SyncingFormatBar = true;
    if (host().BeginFormatControlsUpdate) host().BeginFormatControlsUpdate();
  }
  ~FormatBarUpdate() {
    handler_.SyncingFormatBar = was_;
    // An exception leaving a destructor would end the program, so it is stopped here.
    try {
      if (host().EndFormatControlsUpdate) host().EndFormatControlsUpdate();
    } catch (...) {
      LogSwallowed("Format bar", nullptr);
    }
  }
  FormatBarUpdate(const FormatBarUpdate&) = delete;
  FormatBarUpdate& operator=(const FormatBarUpdate&) = delete;

private:
  TProjectHandler& handler_;
  bool was_;
};

// clNone stands for a cell without a background of its own, which lets CurrentBackColor fall back
// to the table.
TColor CellColor(const QTextTableCell& cell) {
  const QTextCharFormat f = cell.format();
  if (!f.hasProperty(QTextFormat::BackgroundBrush) || f.background().style() == Qt::NoBrush) return clNone;
  return QColorToColor(f.background().color());
}

TColor TableColor(const QTextTable& table) {
  const QTextTableFormat f = table.format();
  if (!f.hasProperty(QTextFormat::BackgroundBrush) || f.background().style() == Qt::NoBrush) return clNone;
  return QColorToColor(f.background().color());
}

}  // namespace

TRichTextHost& RichTextHost() {
  return host();
}

// Replaces the whole set of functions; those not filled in h are empty afterwards.
void SetRichTextHost(TRichTextHost h) {
  host() = std::move(h);
}

// --- helpers -----------------------------------------------------------------------------------

QWidget* GetOuterRichTextEditor(QWidget* control) {
  // Starts with the control itself, so an editor is its own answer and a child such as its
  // viewport leads to the editor around it. Without one the control comes back unchanged, so
  // callers still have to cast.
  for (QWidget* w = control; w; w = w->parentWidget())
    if (qobject_cast<TECustomRichViewEdit*>(w)) return w;
  return control;
}

// Both stay -1 for a widget that is not a rich-text editor. A child widget of an editor is not
// accepted either.
void GetSelectedItemRange(QWidget* editor, int& firstItem, int& lastItem) {
  firstItem = lastItem = -1;
  auto* rich = qobject_cast<TECustomRichViewEdit*>(editor);
  if (!rich) return;
  RichSelectedItemRange(rich->EditCursor(), firstItem, lastItem);
}

QImage LoadPictureFile(const std::string& fileName) {
  try {
    const std::string ext = LowerCase(ExtractFileExt(fileName));
    const char* format = nullptr;
    // The extension alone picks the format. Any other extension gives a null image before the file
    // is touched.
    if (ext == ".jpg" || ext == ".jpeg")
      format = "JPEG";
    else if (ext == ".bmp" || ext == ".dib")
      format = "BMP";
    else if (ext == ".gif")
      format = "GIF";
    else if (ext == ".png")
      format = "PNG";
    if (!format) return {};
    // A name without a drive is taken as relative to the project.
    const std::string path = PathHasDrive(fileName) ? fileName : ResolveProjectPath(fileName, false);
    // A GIF shows its first frame: the reader's first image.
    QImageReader reader(ToQString(ToNativePath(path)), format);
    // An unreadable file raises nothing here: read returns a null image, which callers have to
    // expect.
    QImage image = reader.read();
    return image;
  } catch (const std::exception& e) {
    LogSwallowed("Picture", &e);
    return {};
  }
}

std::string TagText(QWidget* /*editor*/, const std::string& tag) {
  return tag;
}

// With duplicate names the first style wins; -1 means none.
int FindParaStyleByName(const std::vector<TRichParaStyle>& styles, const std::string& name) {
  for (std::size_t i = 0; i < styles.size(); ++i)
    if (SameText(styles[i].StyleName, name)) return static_cast<int>(i);
  return -1;
}

bool ClipboardOwnedByProgram() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  if (clipboard->ownsClipboard()) return true;
  // Where the platform keeps the clipboard in the process, the data is the editor's own object.
  const QMimeData* data = clipboard->mimeData();
  return data && data->property(TECustomRichViewEdit::OwnDataProperty()).toBool();
}

// The most specific background wins: the text style, then the paragraph style, the table cell, the
// table and last the editor. A selection of several table cells is decided by those cells alone.
std::int32_t CurrentBackColor(QWidget* control) {
  TECustomRichViewEdit* e = RichOf(control);
  if (!e) return clNone;
  // During design or an update the styles at the caret are not consulted.
  if (e->IsDesigning() || e->IsUpdating()) return e->GetColor();
  const QTextCursor c = e->EditCursor();
  const TRichStyleSheet& sheet = e->Data().Style;
  const int text = RichCurrentTextStyleNo(c);
  if (text < 0 || text >= static_cast<int>(sheet.TextStyles.size())) return e->GetColor();
  QTextTable* table = c.currentTable();
  if (table && c.hasComplexSelection()) {
    int row = 0, rows = 0, col = 0, cols = 0;
    c.selectedTableCells(&row, &rows, &col, &cols);
    // An optional is needed because clNone is a valid shared result. Two yellow cells give yellow,
    // a yellow and an uncoloured one give the table's colour, and cells that are all uncoloured
    // give clNone.
    std::optional<TColor> shared;
    for (int r = row; r < row + rows; ++r)
      for (int k = col; k < col + cols; ++k) {
        const QTextTableCell cell = table->cellAt(r, k);
        if (!cell.isValid()) continue;
        const TColor color = CellColor(cell);
        if (shared && *shared != color) return TableColor(*table);
        shared = color;
      }
    return shared ? *shared : TableColor(*table);
  }
  if (sheet.TextStyles[text].BackColor != clNone) return sheet.TextStyles[text].BackColor;
  const int para = RichCurrentParaStyleNo(c);
  if (para >= 0 && para < static_cast<int>(sheet.ParaStyles.size()) && sheet.ParaStyles[para].BackColor != clNone)
    return sheet.ParaStyles[para].BackColor;
  if (table) {
    const QTextTableCell cell = table->cellAt(c);
    if (cell.isValid() && CellColor(cell) != clNone) return CellColor(cell);
    return TableColor(*table);
  }
  return e->GetColor();
}

// Returns three images of 16 by 16 pixels: an empty one, a disc and a square, the shapes 8 pixels
// wide and centred. Only the disc is antialiased, so the square keeps sharp edges.
std::vector<QImage> DrawBulletImages() {
  std::vector<QImage> images;
  for (int k = 0; k < 3; ++k) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (k > 0) {
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing, k == 1);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 128));
      if (k == 1)
        p.drawEllipse(QRectF(4, 4, 8, 8));
      else
        p.drawRect(QRect(4, 4, 8, 8));
    }
    images.push_back(image);
  }
  return images;
}

// --- conversions -------------------------------------------------------------------------------

void TProjectHandler::ConvertTextStyle(QWidget* sender, int styleNo, int userData, bool /*appliedToText*/,
                                       int& newStyleNo) {
  // newStyleNo is written only on success, so the caller must preset it with a usable number. The
  // pending values are read at each call and must stay unchanged while a conversion runs over a
  // selection.
  Guarded("Text style conversion", [&] {
    auto* e = qobject_cast<TECustomRichViewEdit*>(sender);
    if (!e) return;
    TRichStyleSheet& sheet = e->Data().Style;
    if (styleNo < 0 || styleNo >= static_cast<int>(sheet.TextStyles.size())) return;
    TRichConversionValues values;
    values.FontName = PendingFontName;
    values.FontSize = PendingFontSize;
    values.TextColor = PendingTextColor;
    values.BackColor = PendingBackColor;
    values.HighlightColor = PendingHighlightColor;
    newStyleNo = RichConvertTextStyle(sheet, styleNo, userData, values);
  });
}

void TProjectHandler::ConvertParaStyle(QWidget* sender, int styleNo, int userData, bool /*appliedToText*/,
                                       int& newStyleNo) {
  Guarded("Paragraph style conversion", [&] {
    if (ListIndentStep == 0) return;
    auto* e = qobject_cast<TECustomRichViewEdit*>(sender);
    if (!e) return;
    TRichStyleSheet& sheet = e->Data().Style;
    if (styleNo < 0 || styleNo >= static_cast<int>(sheet.ParaStyles.size())) return;
    // The indent is step times level count, never below 0: step 20 with count 3 gives 60, step -20
    // with count 2 gives 0. A step of 0 was turned away above, so styles then keep their number.
    newStyleNo = RichConvertParaStyle(sheet, styleNo, userData, std::max(ListIndentStep * ListLevelCount, 0));
  });
}

int TProjectHandler::PlainCopyOfStyle(QWidget* editor, int styleNo) {
  auto* e = qobject_cast<TECustomRichViewEdit*>(editor);
  if (!e) return styleNo;
  return RichPlainCopyOfStyle(e->Data().Style, styleNo);
}

// Works on a copy of the cursor and hands it back at the end, so the editor takes over the cursor
// as the conversion left it.
void TProjectHandler::ApplyTextConversion(QWidget* editor, int code) {
  auto* e = RichOf(editor);
  if (!e) return;
  QTextCursor c = e->EditCursor();
  ApplyStyleConversion(c, e->Data().Style, code, [&](int no, int k) {
    // Starting from the old number means that a conversion that fails, and is only logged, leaves
    // that text in its style.
    int answer = no;
    ConvertTextStyle(e, no, k, true, answer);
    return answer;
  });
  e->SetEditCursor(c);
}

// The paragraph counterpart of ApplyTextConversion, with the same rule that a failed conversion
// keeps the old number.
void TProjectHandler::ApplyParaConversion(QWidget* editor, int code) {
  auto* e = RichOf(editor);
  if (!e) return;
  QTextCursor c = e->EditCursor();
  ApplyParaStyleConversion(c, e->Data().Style, code, [&](int no, int k) {
    int answer = no;
    ConvertParaStyle(e, no, k, false, answer);
    return answer;
  });
  e->SetEditCursor(c);
}

void TProjectHandler::ApplyRichTextStyle(QWidget* editor, int styleNo) {
  auto* e = RichOf(editor);
  if (!e) return;
  QTextCursor c = e->EditCursor();
  ApplyTextStyle(c, e->Data().Style, styleNo);
  e->SetEditCursor(c);
}

// --- format bar ------------------------------------------------------------------------------

void TProjectHandler::SyncListActions(QWidget* sender) {
  // Opened outside the guarded body, so the flag and the host's counter are restored on an early
  // return or a failure as well.
  FormatBarUpdate update(*this);
  Guarded("List marks", [&] {
    auto* e = RichOf(sender);
    if (!e || e->IsDestroying()) return;
    bool plain = false, numbered = false;
    SyncListState(e, plain, numbered);
    if (host().ShowListMarks) host().ShowListMarks(plain, numbered);
  });
}

void TProjectHandler::SyncParaFormat(QWidget* sender) {
  FormatBarUpdate update(*this);
  Guarded("Paragraph format", [&] {
    auto* e = RichOf(sender);
    if (!e || e->IsDestroying()) return;
    // An empty document and one being designed or updated keep the list marks already shown.
    if (!e->document()->isEmpty() && !e->IsDesigning() && !e->IsUpdating()) SyncListActions(e);
    const int p = RichCurrentParaStyleNo(e->EditCursor());
    const auto& paras = e->Data().Style.ParaStyles;
    int alignment = -1;
    // Paragraph styles 0 to 3 stand for fixed alignments, whatever the sheet holds; from 4 on the
    // sheet is asked. A number outside the sheet leaves -1, and the alignment buttons are not
    // touched.
    switch (p) {
      case 0: alignment = raLeft; break;
      case 1: alignment = raCenter; break;
      case 2: alignment = raRight; break;
      case 3: alignment = raJustify; break;
      default:
        if (p >= 0 && p < static_cast<int>(paras.size())) alignment = paras[p].Alignment;
    }
    if (alignment >= 0 && host().ShowAlignment) host().ShowAlignment(alignment);
    if (host().ShowBackColor) host().ShowBackColor(CurrentBackColor(e));
  });
}

void TProjectHandler::SyncTextFormat(QWidget* sender) {
  FormatBarUpdate update(*this);
  Guarded("Text format", [&] {
    auto* e = RichOf(sender);
    if (!e || e->IsDestroying()) return;
    const int s = RichCurrentTextStyleNo(e->EditCursor());
    const auto& styles = e->Data().Style.TextStyles;
    if (s < 0 || s >= static_cast<int>(styles.size())) return;
    const TRichTextStyle& style = styles[s];
    if (host().ShowStyleItem) {
      const int count = host().StyleItemCount ? host().StyleItemCount() : 0;
      // Styles beyond the entries of the style list are shown as no selection: with 12 entries,
      // style 15 gives -1. Without StyleItemCount the count is 0, so the answer is always -1.
      host().ShowStyleItem(s < count ? s : -1);
    }
    if (host().ShowFontName) host().ShowFontName(style.FontName);
    if (host().ShowFontSize) host().ShowFontSize(FontSizeDisplayText(style.Size));
    // Not style.BackColor, since the visible background may come from the paragraph, cell or
    // table.
    if (host().ShowBackColor) host().ShowBackColor(CurrentBackColor(e));
    if (host().ShowStyleMarks) host().ShowStyleMarks(style.Bold, style.Italic, style.Underline, style.StrikeOut);
    if (host().ShowFontColor) host().ShowFontColor(style.Color);
  });
}

// --- editor events ---------------------------------------------------------------------------

void TProjectHandler::RichTextSelected(QWidget* sender) {
  Guarded("Rich-text selection", [&] {
    if (host().UpdateRichTextActions) host().UpdateRichTextActions(sender, false);
  });
}

void TProjectHandler::RichTextMouseUp(QWidget* sender, int button, const QPoint& pos, int itemNo) {
  Guarded("Rich-text mouse", [&] {
    auto* e = qobject_cast<TECustomRichViewEdit*>(sender);
    // Only the right button opens the menu.
    if (!e || button != Qt::RightButton) return;
    try {
      if (host().UpdateRichTextActions) host().UpdateRichTextActions(e, true);
    } catch (...) {
      // the menu opens all the same
    }
    // The item number comes from the click, so it is checked against the current items; a click
    // beside them disables the item properties.
    const int count = static_cast<int>(RichEditItems(e->EditCursor()).size());
    if (host().EnableItemProperties) host().EnableItemProperties(itemNo >= 0 && itemNo < count);
    // The position is relative to the viewport, the scrolled inner widget, and must be mapped from
    // there.
    if (host().PopupRichTextMenu) host().PopupRichTextMenu(e->viewport()->mapToGlobal(pos));
  });
}

void TProjectHandler::RichTextKeyUp(QWidget* sender, int key, int modifiers, bool& consumed) {
  Guarded("Rich-text key", [&] {
    auto* e = qobject_cast<TECustomRichViewEdit*>(sender);
    // Only the plain menu key counts; with Shift, Ctrl or Alt the key is left to others.
    if (!e || key != Qt::Key_Menu || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) return;
    if (!e->AcceptsChanges() || e->IsDestroying() || e->IsDesigning()) return;
    // Set before the host is called, so the key counts as handled even if opening the menu fails.
    consumed = true;
    if (host().EnableItemProperties) host().EnableItemProperties(RichCurrentItemNo(e->EditCursor()) >= 0);
    // A key press has no mouse position, so the menu opens at the editor's top left corner and the
    // item at the caret decides about the item properties.
    if (host().PopupRichTextMenu) host().PopupRichTextMenu(e->mapToGlobal(QPoint(0, 0)));
  });
}

void TProjectHandler::RichTextKeyDown(QWidget* sender, int key, int modifiers, bool& consumed) {
  Guarded("Rich-text key", [&] {
    auto* e = qobject_cast<TECustomRichViewEdit*>(sender);
    // Tab together with a modifier, or in an editor that accepts no changes, is not consumed here.
    if (!e || key != Qt::Key_Tab || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) return;
    if (!e->AcceptsChanges()) return;
    consumed = true;
    TableCommand(e, 19);
  });
}

// Without a host function the list is empty, and LoadBullet then answers with a null image for
// every index.
std::vector<QImage> TProjectHandler::BulletImagesNeeded() {
  std::vector<QImage> images;
  Guarded("Bullet images", [&] {
    if (host().BulletImages) images = host().BulletImages();
  });
  return images;
}

QImage TProjectHandler::LoadBullet(int index) {
  QImage image;
  Guarded("Bullet", [&] {
    const std::vector<QImage> images = BulletImagesNeeded();
    if (index >= 0 && index < static_cast<int>(images.size())) image = images[index];
  });
  return image;
}

// The name is resolved here already so that a missing file can be answered with a null image
// before any reading is tried.
QImage TProjectHandler::PictureNeeded(const std::string& name) {
  QImage image;
  Guarded("Picture", [&] {
    const std::string path = PathHasDrive(name) ? name : ResolveProjectPath(name, false);
    if (path.empty() || !QFileInfo::exists(ToQString(ToNativePath(path)))) return;
    image = LoadPictureFile(path);
  });
  return image;
}

QImage TProjectHandler::LoadImage(const std::string& name) {
  return PictureNeeded(name);
}

void TProjectHandler::ItemInserted(TRichItem& item, TRichData& data) {
  Guarded("Pasted item", [&] {
    // Lists from other programs keep their own layout. The check of Kind is what makes the cast in
    // the next line valid.
    if (item.Kind() != rkListMarker || !ClipboardOwnedByProgram()) return;
    NormalizePastedListLevel(static_cast<TRichListMarkerItem&>(item), data);
  });
}

// Changes the level in the style sheet, so every marker that uses this list and level is affected.
// A marker indent of 24 gives a left indent of 44. Numbers outside the sheet are ignored.
void TProjectHandler::NormalizePastedListLevel(const TRichListMarkerItem& marker, TRichData& data) {
  if (marker.ListNo < 0 || marker.ListNo >= static_cast<int>(data.Style.ListStyles.size())) return;
  auto& levels = data.Style.ListStyles[marker.ListNo].Levels;
  if (marker.Level < 0 || marker.Level >= static_cast<int>(levels.size())) return;
  TRichListLevel& level = levels[marker.Level];
  level.MarkerAlignment = raLeft;
  level.FirstIndent = 0;
  level.LeftIndent = level.MarkerIndent + 20;
  FixMarkerFont(level);
}

std::string TProjectHandler::ReadHyperlink(const std::string& target) {
  return target;
}

std::string TProjectHandler::UrlNeeded(QWidget* sender, int itemNo) {
  std::string url;
  Guarded("Link", [&] {
    auto* e = qobject_cast<TECustomRichViewEdit*>(sender);
    if (!e) return;
    const auto items = RichEditItems(e->EditCursor());
    if (itemNo < 0 || itemNo >= static_cast<int>(items.size())) return;
    QTextCursor at(e->document());
    // charFormat describes the character before the cursor, so the cursor is put one step into the
    // item: an item at 10 with length 4 is read at 11. An item without length is read at its
    // start.
    at.setPosition(items[itemNo].Position + (items[itemNo].Length > 0 ? 1 : 0));
    url = TagText(e, RichTagOf(at.charFormat()));
  });
  return url;
}

// Turns a full path into the project's notation; a name without a drive stays as it is.
// PictureNeeded resolves such names again when loading.
void TProjectHandler::SaveImage(std::string& fileName) {
  Guarded("Picture name", [&] {
    if (PathHasDrive(fileName)) fileName = ToNotationPath(fileName, false);
  });
}

bool TProjectHandler::DrawCheckpoint(QWidget* /*sender*/, QPainter& painter, int x, int y, bool raiseEvent) {
  Guarded("Checkpoint", [&] {
    // The painter belongs to the caller, so its pen and render hints are put back afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A pen of width 0 is cosmetic: it stays one pixel wide however the painter is scaled.
    painter.setPen(QPen(ColorToQColor(raiseEvent ? kEventCheckpointColor : kCheckpointColor), 0));
    // A small downward triangle: lines of 7, 5, 3 and 1 pixels, the tip on y + 2.
    for (int k = 0; k < 4; ++k) painter.drawLine(x + k, y - 1 + k, x + 6 - k, y - 1 + k);
    painter.restore();
  });
  return true;
}

void TProjectHandler::DrawLinkText(QWidget* /*sender*/, QTextCharFormat& format, bool selected, bool hovered) {
  // Only the runs of link styles come here.
  format.setFontUnderline(true);
  // Selected or hovered links keep the colour already in the format, so blue does not cover the
  // highlighting.
  if (!selected && !hovered) format.setForeground(QColor(0, 0, 255));
}

// To be called once per editor, since a second call would connect every signal twice. The
// connections end with the editor, but the lambdas hold this, so the handler must outlive the
// editors it is attached to.
void TProjectHandler::AttachRichTextEvents(QWidget* editor) {
  auto* e = qobject_cast<TECustomRichViewEdit*>(editor);
  if (!e) return;
  QObject::connect(e, &TECustomRichViewEdit::CaretMoved, e, [this, e] { SyncListActions(e); });
  QObject::connect(e, &TECustomRichViewEdit::CurParaStyleChanged, e, [this, e] { SyncParaFormat(e); });
  QObject::connect(e, &TECustomRichViewEdit::CurTextStyleChanged, e, [this, e] { SyncTextFormat(e); });
  QObject::connect(e, &TECustomRichViewEdit::RichSelected, e, [this, e] { RichTextSelected(e); });
  QObject::connect(e, &TECustomRichViewEdit::RVMouseUp, e, [this, e](Qt::MouseButton button, QPoint pos, int itemNo) {
    RichTextMouseUp(e, button, pos, itemNo);
  });
  QObject::connect(e, &TECustomRichViewEdit::RichKeyDown, e,
                   [this, e](int key, Qt::KeyboardModifiers modifiers, bool* consumed) {
                     // The answer travels back through the pointer, so the signal has to be
                     // delivered directly and with a valid address.
                     RichTextKeyDown(e, key, static_cast<int>(modifiers), *consumed);
                   });
  QObject::connect(e, &TECustomRichViewEdit::RichKeyUp, e,
                   [this, e](int key, Qt::KeyboardModifiers modifiers, bool* consumed) {
                     RichTextKeyUp(e, key, static_cast<int>(modifiers), *consumed);
                   });
  e->OnLoadImage = [this](const std::string& name) { return LoadImage(name); };
  e->OnLoadBullet = [this](int index) { return LoadBullet(index); };
  e->OnSaveImage = [this](std::string& name) { SaveImage(name); };
  e->OnSaveBullet = [] {};
  e->OnItemInserted = [this](TRichItem& item, TRichData& data) { ItemInserted(item, data); };
  // The page window's style set draws where it is attached; elsewhere the controller does.
  if (!e->OnDrawStyleText)
    e->OnDrawStyleText = [this, e](QTextCharFormat& f, bool selected, bool hot) { DrawLinkText(e, f, selected, hot); };
  if (!e->OnDrawCheckpoint)
    e->OnDrawCheckpoint = [this, e](QPainter& p, int x, int y, const TRichCheckpoint& checkpoint) {
      return DrawCheckpoint(e, p, x, y, checkpoint.RaiseEvent);
    };
  // Comes last so that text already in the editor is styled with the callbacks just set.
  e->RefreshStyleText();
}

}  // namespace qx
