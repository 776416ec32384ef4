/*
 * Implements a rich-text editor that keeps two forms of one text: the model in data_ and the
 * QTextDocument on screen. Loading goes from stored text through a reader into a TRichData and
 * then LoadData, which rebuilds the document; saving goes through ReadBack, which refreshes data_
 * before a writer runs. Between those two points the document is ahead of data_, so code that
 * needs the current text must call ReadBack first. Qt signals feed caretMoved and
 * RefreshStyleText, which loadingData_ silences during a rebuild. The remaining methods handle
 * clipboard, frame drawing and the alert state kept in f_.
 */
#include "elements/richtext.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDebug>
#include <QEnterEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <map>
#include <optional>

#include "elements/customcontrol.h"
#include "elements/designholder.h"
#include "elements/elementmap.h"
#include "elements/formcontrolrules.h"
#include "elements/formstyle.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richdocstream.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/richdoc/richedit.h"
#include "foundation/strutils.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TERichViewEdit);

namespace {

// One flag for all editors in the process: drawFrame takes it through TPaintGuard and gives up
// when the guard is not active.
bool g_inRichFrame = false;

// Tabs and other control characters are not in the set, so they survive the trimming of stored
// XML.
bool isTrimmed(char c) {
  return c == '\n' || c == '\r' || c == ' ';
}

// What the editor swallows is still logged.
void LogException(const char* where, const std::exception& e) {
  qWarning("%s: %s", where, e.what());
}

// The parent can be a control or the design holder, and each rechecks overlaps in its own way.
// With any other parent, or none, nothing happens.
void parentRecheck(QWidget* self) {
  if (auto* c = qobject_cast<TECustomControl*>(self->parentWidget()))
    c->SetAlert(c->CheckOverlaps());
  else if (auto* h = qobject_cast<TCustomDesignHolder*>(self->parentWidget()))
    h->CheckOverlaps();
}

}  // namespace

// --- holder -------------------------------------------------------------------------------

TERichViewHTMLAttributes::TERichViewHTMLAttributes(TERichViewEdit* control)
    : control_(control), anchors_(std::make_unique<TEAnchors>(control)) {}

TERichViewHTMLAttributes::~TERichViewHTMLAttributes() = default;

TColor TERichViewHTMLAttributes::BgColor() const {
  return control_ ? control_->GetColor() : clWindow;
}
void TERichViewHTMLAttributes::SetBgColor(TColor v) {
  if (control_) control_->SetColor(v);
}
QString TERichViewHTMLAttributes::Dock() const {
  return DockWordOf(control_);
}
void TERichViewHTMLAttributes::SetDock(const QString& v) {
  SetDockWord(control_, v);
}
QString TERichViewHTMLAttributes::StreamValue() const {
  return control_ ? ToQString(control_->GetStreamValue()) : QString();
}
void TERichViewHTMLAttributes::SetStreamValue(const QString& v) {
  if (control_) control_->SetStreamValue(FromQString(v));
}
QString TERichViewHTMLAttributes::XmlValue() const {
  return control_ ? ToQString(control_->GetXmlValue()) : QString();
}
void TERichViewHTMLAttributes::SetXmlValue(const QString& v) {
  if (control_) control_->SetXmlValue(FromQString(v));
}

// --- the base -----------------------------------------------------------------------------

TECustomRichViewEdit::TECustomRichViewEdit(QWidget* parent) : QTextEdit(parent), TElementFamily(this) {
  // These fields are written directly and not through the setters, so no redraw or alignment
  // request starts during construction.
  f_.Flat = true;
  f_.ShowFocus = true;
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Foreign HTML is thus pasted as plain text. The program's own format does not depend on this
  // switch, because insertFromMimeData handles it before the base class sees it.
  setAcceptRichText(false);
  document()->setDocumentMargin(1);
  setGeometry(x(), y(), 185, 89);
  f_.SavedBounds = BoundsRect();
  updateMargins();
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    // A document change forgets the hover look.
    if (f_.MouseInside) {
      f_.MouseInside = false;
      RedrawFrame();
    }
  });
  // Without tracking, move events arrive only while a button is held, and links would not light up
  // under a passing mouse.
  viewport()->setMouseTracking(true);
  connect(this, &QTextEdit::textChanged, this, &TECustomRichViewEdit::RefreshStyleText);
  connect(this, &QTextEdit::selectionChanged, this, &TECustomRichViewEdit::RefreshStyleText);
  connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
    if (IsDestroying() || loadingData_) return;
    emit CaretMoved();
    caretMoved();
  });
  // Covers a style change at a caret that stays where it is, which cursorPositionChanged does not
  // report.
  connect(this, &QTextEdit::currentCharFormatChanged, this, [this] {
    if (!IsDestroying() && !loadingData_) caretMoved();
  });
  connect(this, &QTextEdit::selectionChanged, this, [this] {
    if (!IsDestroying()) emit RichSelected();
  });
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (!IsDestroying() && !loadingData_) caretMoved();
  });
}

bool TECustomRichViewEdit::AcceptsChanges() const {
  return !IsDesigning() && !isReadOnly();
}

// Both numbers are stored before either signal goes out, so a slot that reads CurTextStyleNo and
// CurParaStyleNo sees a matching pair. If the paragraph style goes from 0 to 4 and the text style
// stays 1, only CurParaStyleChanged is emitted.
void TECustomRichViewEdit::caretMoved() {
  const QTextCursor c = textCursor();
  const int text = RichCurrentTextStyleNo(c), para = RichCurrentParaStyleNo(c);
  const bool paraChanged = para != curParaStyle_, textChanged = text != curTextStyle_;
  curParaStyle_ = para;
  curTextStyle_ = text;
  if (paraChanged) emit CurParaStyleChanged();
  if (textChanged) emit CurTextStyleChanged();
}

int TECustomRichViewEdit::ItemAtPoint(const QPoint& viewportPos) const {
  // Converts viewport to document coordinates: a point at y 10 with the vertical bar at 200 is
  // looked up at y 210.
  const QPointF at(viewportPos.x() + horizontalScrollBar()->value(), viewportPos.y() + verticalScrollBar()->value());
  return RichItemNoAtPoint(*document(), at);
}

// Rebuilds the whole overlay from scratch: it walks every anchor fragment, asks the hook for a
// format and hands the result to Qt as extra selections. The document itself is not changed, so
// this look never reaches the saved text or the undo stack.
void TECustomRichViewEdit::RefreshStyleText() {
  if (loadingData_) return;
  QList<QTextEdit::ExtraSelection> runs;
  if (OnDrawStyleText) {
    const QTextCursor selection = textCursor();
    const int s0 = selection.selectionStart(), s1 = selection.selectionEnd();
    auto add = [&](int from, int to, bool selected, bool hot) {
      // The callers clamp with min and max and may pass an empty or reversed range, which is
      // dropped here.
      if (from >= to) return;
      QTextEdit::ExtraSelection run;
      run.cursor = QTextCursor(document());
      run.cursor.setPosition(from);
      run.cursor.setPosition(to, QTextCursor::KeepAnchor);
      OnDrawStyleText(run.format, selected, hot);
      // A hook that sets no property leaves the run as it is, with no overlay entry.
      if (!run.format.properties().isEmpty()) runs.append(run);
    };
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || !fragment.charFormat().isAnchor()) continue;
        const int a = fragment.position(), z = a + fragment.length();
        // hotLink_ holds the start position of the fragment under the mouse, as linkRunAt returns
        // it, so comparing starts is enough.
        const bool hot = a == hotLink_;
        // The selected part of a run is drawn apart from the rest.
        add(a, std::min(z, s0), false, hot);
        // For a link at 10 to 20 and a selection of 14 to 17, the three calls cover 10-14, 14-17
        // and 17-20. With no selection (s0 equals s1) this middle part is empty.
        add(std::max(a, s0), std::min(z, s1), true, hot);
        add(std::max(a, s1), z, false, hot);
      }
  }
  // Skips the call when there is nothing to show and nothing was shown before. When the last link
  // goes, styleTextShown_ is still true, so one more call clears the old overlay.
  if (runs.isEmpty() && !styleTextShown_) return;
  styleTextShown_ = !runs.isEmpty();
  setExtraSelections(runs);
}

int TECustomRichViewEdit::linkRunAt(const QPoint& point) const {
  // Tested first because cursorForPosition returns the nearest position even for a point well away
  // from the text.
  if (anchorAt(point).isEmpty()) return -1;
  const QTextCursor at = cursorForPosition(point);
  const int p = at.position();
  int found = -1;
  for (auto it = at.block().begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid() || !fragment.charFormat().isAnchor()) continue;
    const int a = fragment.position(), z = a + fragment.length();
    // The cursor stands between characters: the one under the mouse is at p or before it.
    if (p >= a && p < z) return a;
    // On the right half of a link's last character the cursor lands after it: for a link at 5 to
    // 9, p is 9 and the answer is still 5.
    if (p == z) found = a;
  }
  return found;
}

void TECustomRichViewEdit::mouseMoveEvent(QMouseEvent* e) {
  QTextEdit::mouseMoveEvent(e);
  const int hot = linkRunAt(e->position().toPoint());
  // Moves within one link, or outside all links, end here; otherwise each mouse move would walk
  // the whole document.
  if (hot == hotLink_) return;
  hotLink_ = hot;
  RefreshStyleText();
}

void TECustomRichViewEdit::paintEvent(QPaintEvent* e) {
  QTextEdit::paintEvent(e);
  if (!OnDrawCheckpoint) return;
  QPainter canvas(viewport());
  // Only the top left corner of the cursor rectangle is tested, so the area is widened by 8 pixels
  // to keep marks that start just outside the repainted part.
  const QRect area = e->rect().adjusted(-8, -8, 8, 8);
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const std::optional<TRichCheckpoint> checkpoint = RichCheckpointOf(fragment.charFormat());
      if (!checkpoint) continue;
      QTextCursor at(document());
      at.setPosition(fragment.position());
      const QRect r = cursorRect(at);
      if (!area.contains(r.topLeft())) continue;
      OnDrawCheckpoint(canvas, r.left(), r.top(), *checkpoint);
    }
}

void TECustomRichViewEdit::mousePressEvent(QMouseEvent* e) {
  QTextEdit::mousePressEvent(e);
  // A right click while editing stays here: the surface below would take the focus.
  if (e->button() == Qt::RightButton && !IsDesigning()) e->accept();
}

void TECustomRichViewEdit::mouseReleaseEvent(QMouseEvent* e) {
  QTextEdit::mouseReleaseEvent(e);
  const QPoint at = e->position().toPoint();
  // Goes out for every button, after the base class has settled the caret and selection. The item
  // number is -1 off the text.
  emit RVMouseUp(e->button(), at, ItemAtPoint(at));
}

void TECustomRichViewEdit::contextMenuEvent(QContextMenuEvent* e) {
  // In live editing the controller opens the rich-text menu on mouse and key up.
  if (IsDesigning())
    e->ignore();
  else
    e->accept();
}

void TECustomRichViewEdit::keyReleaseEvent(QKeyEvent* e) {
  bool consumed = false;
  // The slot writes its answer through a pointer to a local variable, so it must be connected
  // directly; a queued slot would run after the variable is gone.
  emit RichKeyUp(e->key(), e->modifiers(), &consumed);
  if (consumed) {
    e->accept();
    return;
  }
  QTextEdit::keyReleaseEvent(e);
}

const char* TECustomRichViewEdit::OwnDataProperty() {
  return "qxOwnRichData";
}

QString TECustomRichViewEdit::RichMimeType() {
  return QStringLiteral("application/x-qx-richdata");
}

QMimeData* TECustomRichViewEdit::createMimeDataFromSelection() const {
  // A plain QMimeData: the editor's own kind answers only the formats it knows.
  auto* m = new QMimeData;
  m->setText(textCursor().selection().toPlainText());
  // The plain text is already in place, so a failure in the rich part still leaves a usable copy.
  try {
    QTextDocument part;
    QTextCursor(&part).insertFragment(textCursor().selection());
    TRichData data;
    // The fragment's style numbers refer to this editor's sheet, so the copy needs that sheet
    // before the conversion. Unused styles are then dropped from the copy alone.
    data.Style = data_.Style;
    RichFromTextDocument(part, data);
    data.DeleteUnusedStyles();
    m->setData(RichMimeType(), QByteArray::fromStdString(WriteRichXml(data)));
    m->setProperty(OwnDataProperty(), true);
  } catch (const std::exception& e) {
    LogException("Rich-text copy", e);
  }
  return m;
}

bool TECustomRichViewEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(RichMimeType()) || QTextEdit::canInsertFromMimeData(source);
}

void TECustomRichViewEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasFormat(RichMimeType()) || isReadOnly()) {
    QTextEdit::insertFromMimeData(source);
    return;
  }
  TRichData pasted;
  // Data that can't be read falls back to the base class, which can use the plain text stored
  // beside it.
  if (!ReadRichXml(source->data(RichMimeType()).toStdString(), pasted)) {
    QTextEdit::insertFromMimeData(source);
    return;
  }
  // The pasted items take equal styles of this editor, or new ones.
  std::map<int, int> texts, paras, lists;
  // Maps a style number of the pasted sheet to one of this editor's sheet. The map remembers each
  // answer, so ten items in pasted style 3 cause one search and at most one new style.
  auto textNo = [&](int no) {
    auto [it, added] = texts.try_emplace(no, 0);
    if (added) {
      TRichTextStyle s = pasted.Style.TextStyle(no);
      // The follow-up style is a number in the pasted sheet and would point at some unrelated
      // style here. It is cleared before the search too, so that an equal style already present
      // can match.
      s.NextStyleNo = -1;
      it->second = data_.Style.FindTextStyle(s);
      if (it->second < 0) it->second = data_.Style.AppendTextStyleCopy(s);
    }
    return it->second;
  };
  auto paraNo = [&](int no) {
    auto [it, added] = paras.try_emplace(no, 0);
    if (added) {
      it->second = data_.Style.FindParaStyle(pasted.Style.ParaStyle(no));
      if (it->second < 0) it->second = data_.Style.AppendParaStyleCopy(pasted.Style.ParaStyle(no));
    }
    return it->second;
  };
  auto listNo = [&](int no) {
    auto [it, added] = lists.try_emplace(no, 0);
    if (added) {
      // A list number outside the pasted sheet gives -1, which the marker code below raises to 0.
      if (no < 0 || no >= static_cast<int>(pasted.Style.ListStyles.size())) {
        it->second = -1;
      } else {
        TRichListStyle l = pasted.Style.ListStyles[no];
        l.Standard = false;
        it->second = data_.Style.FindOrAddListStyle(l);
      }
    }
    return it->second;
  };
  // All items are renumbered before the hook runs, since the hook receives them together with
  // data_ and their numbers must already refer to its sheet.
  WalkRichItems(pasted.Document, [&](TRichItem& item) {
    item.ParaNo = paraNo(item.ParaNo);
    if (item.IsText()) static_cast<TRichTextItem&>(item).TextStyleNo = textNo(item.StyleNo());
    if (item.Kind() == rkListMarker) {
      auto& marker = static_cast<TRichListMarkerItem&>(item);
      marker.ListNo = std::max(listNo(marker.ListNo), 0);
    }
  });
  if (OnItemInserted) {
    WalkRichItems(pasted.Document, [&](TRichItem& item) {
      // Caught per item, so one failing item does not keep the hook from the others.
      try {
        OnItemInserted(item, data_);
      } catch (const std::exception& e) {
        LogException("Rich-text paste", e);
      }
    });
  }
  TRichQtImages images;
  images.Picture = [this](const std::string& name) { return LoadImageHook(name); };
  images.Bullet = [this](int index) { return LoadBulletHook(index); };
  QTextCursor c = textCursor();
  // The edit block joins the removal of the selection and the insertion into one undo step.
  c.beginEditBlock();
  if (c.hasSelection()) c.removeSelectedText();
  RichInsertDocument(c, data_, pasted.Document, images);
  c.endEditBlock();
  setTextCursor(c);
}

TECustomRichViewEdit::~TECustomRichViewEdit() {
  BeginDestroy();
}

QImage TECustomRichViewEdit::LoadImageHook(const std::string& fileName) const {
  if (!OnLoadImage) return {};
  // Whatever the hook throws becomes an empty image, so one bad picture does not stop the document
  // from loading.
  try {
    return OnLoadImage(fileName);
  } catch (...) {
    return {};
  }
}

QImage TECustomRichViewEdit::LoadBulletHook(int index) const {
  if (!OnLoadBullet) return {};
  try {
    return OnLoadBullet(index);
  } catch (...) {
    return {};
  }
}

// Replaces the model and rebuilds the document from it. Link overlay and caret reports are held
// back during the rebuild and run once at the end. The scroll position goes back to the start only
// if a scroll bar appeared or vanished.
void TECustomRichViewEdit::LoadData(const TRichData& data) {
  data_ = data;
  TRichQtImages images;
  images.Picture = [this](const std::string& name) { return LoadImageHook(name); };
  images.Bullet = [this](int index) { return LoadBulletHook(index); };
  const bool h = horizontalScrollBar()->isVisible(), v = verticalScrollBar()->isVisible();
  // One look at the links once the whole document stands, not one per item.
  loadingData_ = true;
  try {
    // The flag must be lowered on both ways out: left set after an exception, it would keep the
    // link overlay and the caret signals off.
    RichToTextDocument(data_, *document(), images);
  } catch (...) {
    loadingData_ = false;
    throw;
  }
  loadingData_ = false;
  // The old value is a position in the replaced document and could match an unrelated link in the
  // new one.
  hotLink_ = -1;
  RefreshStyleText();
  caretMoved();
  if (h != horizontalScrollBar()->isVisible() || v != verticalScrollBar()->isVisible()) {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
  }
}

// data_ is mutable so that const getters can refresh it; a reference taken from Data() therefore
// changes under its holder when a value is read.
void TECustomRichViewEdit::ReadBack() const {
  RichFromTextDocument(*document(), data_);
}

std::string TECustomRichViewEdit::GetXmlValue() const {
  ReadBack();
  if (data_.Document.Count() == 0) return {};
  try {
    data_.DeleteUnusedStyles();
  } catch (const std::exception& e) {
    LogException("Rich-text styles", e);
  }
  if (data_.IsEmpty()) return {};
  std::string xml = WriteRichXml(data_);
  while (!xml.empty() && isTrimmed(xml.back())) xml.pop_back();
  if (xml.empty()) return {};
  // The leading line break is undone by SetXmlValue, which skips line breaks and spaces before it
  // looks for the CDATA opening.
  return "\r\n<![CDATA[" + xml + "]]>";
}

// Three outcomes are possible: a blank value changes nothing, readable XML replaces the document,
// and an empty CDATA section or unreadable XML leaves an empty document with the current styles.
void TECustomRichViewEdit::SetXmlValue(const std::string& value) {
  std::size_t start = 0;
  while (start < value.size() && isTrimmed(value[start])) ++start;
  std::string text = value.substr(start);
  if (text.empty()) return;  // the document keeps its content
  if (text.size() >= 9 && SameText(text.substr(0, 9), "<![CDATA[")) {
    // 9 is the length of the opening mark and 12 that of both marks together. For <![CDATA[abc]]>,
    // 15 characters long, it takes 15 - 12 = 3 characters from index 9, which is abc.
    text = text.size() >= 12 ? text.substr(9, text.size() - 12) : std::string();
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
  }
  TRichData loaded = data_;
  xmlLoadFailed_ = false;
  if (text.empty() || !ReadRichXml(text, loaded)) {
    // Only text that was there and could not be read counts as a failure; an empty CDATA section
    // does not.
    xmlLoadFailed_ = !text.empty();
    // Starts again from data_, because a reader that gave up may have filled loaded in part.
    loaded = data_;
    loaded.Document.Clear();
  }
  try {
    loaded.DeleteUnusedStyles();
  } catch (const std::exception& e) {
    LogException("Rich-text styles", e);
  }
  LoadData(loaded);
  // What was read is the unmodified state that typing departs from.
  document()->setModified(false);
}

// An empty result can also mean that an exception was caught and logged, not just that there is no
// text.
std::string TECustomRichViewEdit::GetStreamValue() const {
  try {
    ReadBack();
    data_.DeleteUnusedStyles();
    return WriteRichStreamValue(data_);
  } catch (const std::exception& e) {
    LogException("Rich-text stream", e);
    return {};
  }
}

// Unlike SetXmlValue, it has no early exit for a blank value: whatever the reader refuses clears
// the document. It leaves XmlLoadFailed and the document's modified flag alone.
void TECustomRichViewEdit::SetStreamValue(const std::string& value) {
  TRichData loaded = data_;
  if (!ReadRichStreamValue(value, loaded)) {
    loaded = data_;
    loaded.Document.Clear();
  }
  try {
    loaded.DeleteUnusedStyles();
  } catch (const std::exception& e) {
    LogException("Rich-text styles", e);
  }
  LoadData(loaded);
}

// --- family -------------------------------------------------------------------------------

void TECustomRichViewEdit::SetAlert(bool value) {
  // Only raising the alert needs CanAlert; lowering it is possible in either case.
  if (value && !f_.CanAlert) return;
  if (value == f_.Alert) return;
  f_.Alert = value;
  RedrawFrame();
}

void TECustomRichViewEdit::SetCanAlert(bool value) {
  f_.CanAlert = value;
  // Drops a standing alert along with the permission, before the parent rechecks overlaps.
  if (!value) f_.Alert = false;
  if (!IsLoading()) parentRecheck(this);
}

void TECustomRichViewEdit::SetShowFlat(bool value) {
  if (value == f_.Flat) return;
  f_.Flat = value;
  updateMargins();
  // With no border width, a change of the flat look also renews the anchors and asks the parent to
  // align again. This is skipped during loading or an update.
  if (f_.BorderWidth == 0 && !IsLoading() && !IsUpdating()) {
    if (Align() != alNone || Anchors() == 0) SetAnchors(DefaultAnchorsOf(Align()));
    RequestParentAlign(this);
  }
  RedrawFrame();
}

void TECustomRichViewEdit::SetBorderWidth(int value) {
  if (value < 0) value = 0;
  if (value == f_.BorderWidth) return;
  f_.BorderWidth = value;
  updateMargins();
  RedrawFrame();
}

void TECustomRichViewEdit::SetAlertColor(TColor v) {
  if (v == f_.AlertColor) return;
  f_.AlertColor = v;
  RedrawFrame();
}

void TECustomRichViewEdit::SetFlatColor(TColor v) {
  if (v == f_.FlatColor) return;
  f_.FlatColor = v;
  RedrawFrame();
}

void TECustomRichViewEdit::SetFocusColor(TColor v) {
  if (v == f_.FocusColor) return;
  f_.FocusColor = v;
  RedrawFrame();
}

void TECustomRichViewEdit::SetShowFocus(bool v) {
  f_.ShowFocus = v;
  RedrawFrame();
}

// The result tells the caller whether a repaint is already taken care of: callers run update()
// only on false. While loading, updating or being destroyed it answers true, so no repaint is
// requested.
bool TECustomRichViewEdit::UpdateListedState() {
  if (IsLoading() || IsDestroying() || IsUpdating()) return true;
  bool v = IsInParentAlertList();
  if (auto* c = qobject_cast<TECustomControl*>(parentWidget())) {
    bool over = v;
    // A parent control may overrule the listed state, but is asked only when it is not in an
    // update of its own.
    if (c->UpdateCount() == 0 && c->OverrideChildListedState(this, over)) v = over;
  }
  bool redrew = false;
  if (v != f_.InAlertList && width() >= 1 && height() >= 1) {
    // RedrawFrame only schedules painting, so the new state stored below is in place by the time
    // the frame is drawn.
    RedrawFrame();
    redrew = true;
  }
  f_.InAlertList = v;
  return redrew;
}

void TECustomRichViewEdit::SetBounds(int left, int top, int width, int height) {
  StandardSetBounds(left, top, width, height);
}

void TECustomRichViewEdit::EndDesignUpdate() {
  if (updating_ > 0) --updating_;
  if (!UpdateListedState()) update();
}

void TECustomRichViewEdit::SetColor(TColor v) {
  color_ = v;
  QPalette p = palette();
  p.setColor(QPalette::Base, ColorToQColor(v));
  p.setColor(QPalette::Window, ColorToQColor(v));
  setPalette(p);
  RedrawFrame();
}

void TECustomRichViewEdit::updateMargins() {
  // At least one pixel is reserved even for width 0, because the flat, focus and alert looks need
  // room. drawFrame uses the same formula; change both together, or the frame and the text area no
  // longer meet.
  const int frame = std::max(1, f_.BorderWidth);
  setViewportMargins(frame, frame, frame, frame);
}

void TECustomRichViewEdit::drawFrame(QPainter& p) {
  TPaintGuard guard(g_inRichFrame);
  if (!guard.Active() || IsDestroying()) return;
  const QRect window = rect();
  const int frame = std::max(1, f_.BorderWidth);
  const QRect client = window.adjusted(frame, frame, -frame, -frame);
  QRegion ring(window);
  // Leaves only the band between the outer edge and the text area. With a border of 3 in a 185 x
  // 89 editor, the inner part is 179 x 83 and the fill does not touch it.
  ring -= QRegion(client);
  p.save();
  p.setClipRegion(ring);
  p.fillRect(window, ColorToQColor(color_));
  p.restore();
  // Focus and hover show only in live editing, not in the design state.
  const bool hot = f_.ShowFocus && !IsDesigning() && (hasFocus() || f_.MouseInside);
  TFrameLook look = ComputeFrameLook(*this, hot, true, true);
  look.Draw = f_.Flat || f_.BorderWidth > 0 || (f_.Alert && f_.CanAlert) || f_.GroupActive || hot;
  if (look.Draw) DrawElementFrame(p, window, look, color_);
}

bool TECustomRichViewEdit::event(QEvent* e) {
  const bool r = QTextEdit::event(e);
  // In a scroll area, paintEvent receives the viewport's painting, while the outer widget's own
  // paint event arrives here. The frame lies outside the viewport, so it is drawn at this point,
  // after the base class.
  if (e->type() == QEvent::Paint) {
    QPainter p(this);
    drawFrame(p);
  }
  return r;
}

bool TECustomRichViewEdit::selectionHoldsTable() const {
  const QTextCursor c = textCursor();
  if (!c.hasSelection() && !c.currentTable()) return false;
  // A complex selection is one of table cells, which counts as holding a table.
  if (c.hasComplexSelection()) return true;
  const int start = c.selectionStart(), end = c.selectionEnd();
  // The frame's boundary characters lie one position outside its first and last positions. For a
  // table with positions 6 to 14, the selection must start at 5 or before and end at 15 or after.
  for (QTextFrame* frame : document()->rootFrame()->childFrames())
    if (qobject_cast<QTextTable*>(frame) && frame->firstPosition() - 1 >= start && frame->lastPosition() + 1 <= end)
      return true;
  return false;
}

void TECustomRichViewEdit::keyPressEvent(QKeyEvent* e) {
  bool consumed = false;
  // Listeners come first: a consumed key skips the typing format, the table check and the base
  // class.
  emit RichKeyDown(e->key(), e->modifiers(), &consumed);
  if (consumed) {
    e->accept();
    return;
  }
  // Text typed right after a link goes on in the link's plain style.
  if (!e->text().isEmpty() && e->text().at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier) && !isReadOnly()) {
    QTextCursor c = textCursor();
    if (PrepareTypingFormat(c, data_.Style)) setTextCursor(c);
  }
  // A table is never deleted by Backspace or Delete.
  if ((e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) && !isReadOnly() && selectionHoldsTable()) {
    e->accept();
    return;
  }
  QTextEdit::keyPressEvent(e);
}

void TECustomRichViewEdit::resizeEvent(QResizeEvent* e) {
  QTextEdit::resizeEvent(e);
  if (IsDestroying()) return;
  if (!UpdateListedState()) update();
  if (OnResize) OnResize(this);
}

void TECustomRichViewEdit::moveEvent(QMoveEvent* e) {
  QTextEdit::moveEvent(e);
  if (!IsDestroying() && !UpdateListedState()) update();
}

void TECustomRichViewEdit::enterEvent(QEnterEvent* e) {
  QTextEdit::enterEvent(e);
  // Hover is recorded only while the application has an active window.
  if (QApplication::activeWindow()) f_.MouseInside = true;
  if (f_.ShowFocus) RedrawFrame();
}

void TECustomRichViewEdit::leaveEvent(QEvent* e) {
  QTextEdit::leaveEvent(e);
  // No move event follows once the mouse is outside, so the link would otherwise stay highlighted.
  if (hotLink_ >= 0) {
    hotLink_ = -1;
    RefreshStyleText();
  }
  f_.MouseInside = false;
  if (f_.ShowFocus) RedrawFrame();
}

// A menu that opens over the editor and closes again neither leaves nor enters it.
void TECustomRichViewEdit::focusInEvent(QFocusEvent* e) {
  QTextEdit::focusInEvent(e);
  RedrawFrame();
  if (OnEnter && e->reason() != Qt::PopupFocusReason) OnEnter(this);
}

void TECustomRichViewEdit::focusOutEvent(QFocusEvent* e) {
  QTextEdit::focusOutEvent(e);
  RedrawFrame();
  if (OnExit && e->reason() != Qt::PopupFocusReason) OnExit(this);
}

// --- the element --------------------------------------------------------------------------

TERichViewEdit::TERichViewEdit(QWidget* parent) : TECustomRichViewEdit(parent) {
  setGeometry(x(), y(), 185, 89);
  f_.SavedBounds = BoundsRect();
  TRichData data;
  data.Style = DefaultStyleSheet();
  // Installs the default styles before any text arrives: the setters start from a copy of data_,
  // so this sheet is their starting point.
  LoadData(data);
  attributes_ = std::make_unique<TERichViewHTMLAttributes>(this);
}

TERichViewEdit::~TERichViewEdit() {
  BeginDestroy();
  // The holder points back at this element, so it goes while the element is still whole.
  attributes_.reset();
}

QString TERichViewEdit::Lines() const {
  // Lines is the stream form under another name, control characters escaped, and not a list of
  // text lines.
  return ToQString(GetStreamValue());
}

void TERichViewEdit::SetLines(const QString& v) {
  SetStreamValue(FromQString(v));
}

namespace {

TRichTextStyle textStyle(const char* name, const std::string& font, int size, TColor color, bool bold, bool italic) {
  TRichTextStyle s;
  s.StyleName = name;
  s.FontName = font;
  s.Size = size;
  s.Color = color;
  s.Bold = bold;
  s.Italic = italic;
  s.Unicode = true;
  return s;
}

// Items refer to paragraph styles by index, so the order matters: 0 to 3 are the alignments, 4 to
// 7 the bullet styles. Inserting one in the middle would shift the look of existing paragraphs.
std::vector<TRichParaStyle> paraStyles() {
  std::vector<TRichParaStyle> list;
  const char* aligned[] = {"Left", "Centered", "Right", "Justify"};
  const int alignment[] = {raLeft, raCenter, raRight, raJustify};
  for (int i = 0; i < 4; ++i) {
    TRichParaStyle p;
    p.StyleName = aligned[i];
    p.Alignment = alignment[i];
    list.push_back(p);
  }
  for (const char* name :
       {"BulletParagraph", "NumberBulletParagraph", "AlphaBulletParagraph", "RomanBulletParagraph"}) {
    TRichParaStyle p;
    p.StyleName = name;
    p.NoWrap = true;
    p.ReadOnly = true;
    p.StyleProtect = true;
    list.push_back(p);
  }
  return list;
}

}  // namespace

TRichStyleSheet TERichViewEdit::DefaultStyleSheet() {
  // Starts from the sheet of a fresh TRichData, so whatever is not a text or paragraph style keeps
  // its default.
  TRichStyleSheet sheet = TRichData().Style;
  const TRichTextStyle pack;
  sheet.TextStyles = {
      textStyle("Normal text", "Verdana", pack.Size, pack.Color, false, false),
      textStyle("Heading", "Verdana", pack.Size, 0x00FF0000, true, false),
      textStyle("Subheading", "Verdana", pack.Size, 0x00800000, true, false),
      textStyle("Keywords", "Verdana", pack.Size, 0x00000080, false, true),
  };
  sheet.ParaStyles = paraStyles();
  return sheet;
}

void TERichViewEdit::ResetStylesFromFont(const QFont* font) {
  if (!font) return;
  // Brings typed text into data_ first; the copy below is loaded back, and edits not yet read
  // would be lost.
  ReadBack();
  TRichData data = Data();
  // QFontInfo names the family actually in use, which can differ from the one requested.
  const std::string name = FromQString(QFontInfo(*font).family());
  // A font sized in pixels reports a point size of -1 and takes the model's default size.
  const int size = font->pointSize() > 0 ? font->pointSize() : TRichTextStyle().Size;
  TRichTextStyle normal =
      textStyle("Normal text", name, size, ColorToRGB(ControlFontColor(parentWidget() ? parentWidget() : this)),
                font->bold(), font->italic());
  normal.Underline = font->underline();
  normal.StrikeOut = font->strikeOut();
  data.Style.TextStyles = {
      normal,
      textStyle("Heading", name, size, 0x00FF0000, true, false),
      textStyle("Subheading", name, size, 0x00800000, true, false),
      textStyle("Keywords", name, size, 0x00000080, false, true),
  };
  data.Style.ParaStyles = paraStyles();
  data.Normalize();
  LoadData(data);
}

}  // namespace qx
