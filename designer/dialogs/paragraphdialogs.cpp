/*
 * Builds two modal rich-text dialogs by hand and translates between the numeric codes of the
 * callers and what the widgets show. A caller takes a program-wide instance, fills it through the
 * setters, runs Execute and, on result 1, reads the values back; no document of the caller is
 * touched. The common base looks after buttons, position and Escape, and each derived constructor
 * ends with its Finish call. A left press on a colour selector goes through RunPalette to the
 * function held by RichColorPalette, and does nothing while that is empty. Captions under the
 * picture cells carry their cell index in a dynamic property, which the paragraph dialog's event
 * filter reads.
 */
#include "designer/dialogs/paragraphdialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>
#include <cstdlib>

#include "elements/tabindexdialog.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/settings.h"
#include "uikit/imagebox.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/maccolorselector.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// QPointer turns null when the dialog is deleted by anyone, so the accessors at the end can test
// it and build a new one.
QPointer<TRV_ParagraphPropsForm> g_paragraphForm;
QPointer<TRV_LineForm> g_lineForm;

// Width and height in pixels of one picture cell. DrawCells paints with it and MakeLister cuts the
// strip by it, so both must use the same value.
constexpr int kCell = 32;
// Dynamic property on a caption label that holds the index of the lister cell a click on it
// selects.
constexpr const char* kTagProperty = "qxCellTag";

// Lines of text as the cells of the listers show them: aligned (0 left, 1 center,
// 2 right, 3 justify), or a first line indented (4) or hanging (5).
QImage DrawCells(const std::vector<int>& kinds) {
  // One strip with the cells side by side; cell i begins at x = i * 32, which is how the lister
  // later finds it by frame width.
  QImage image(kCell * static_cast<int>(kinds.size()), kCell, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  const QColor ink(64, 64, 64);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const int x0 = static_cast<int>(i) * kCell + 4;
    // Four pixels stay free on both sides, so a full bar is 24 wide and a short one 16. The bars
    // lie at y = 5, 10, 15, 20 and 25, and the second and fourth are the short ones.
    const int full = kCell - 8;
    for (int line = 0; line < 5; ++line) {
      const int y = 5 + line * 5;
      int left = x0, width = full;
      const bool shortLine = line % 2 == 1;
      switch (kinds[i]) {
        case 0: width = shortLine ? full * 2 / 3 : full; break;
        case 1:
          width = shortLine ? full * 2 / 3 : full;
          // Half of the missing width goes to the left: (24 - 16) / 2 moves a short bar in by 4
          // pixels. The right-aligned case moves it by the whole 8.
          left = x0 + (full - width) / 2;
          break;
        case 2:
          width = shortLine ? full * 2 / 3 : full;
          left = x0 + full - width;
          break;
        case 4:
          if (line == 0) left = x0 + 8, width = full - 8;
          break;
        case 5:
          if (line > 0) left = x0 + 8, width = full - 8;
          break;
        // Kind 3, justify, ends up here and keeps five full bars.
        default: break;
      }
      p.fillRect(QRect(left, y, width, 2), ink);
    }
  }
  return image;
}

// Makes a one-row lister with a column for each kind. Its image index is the position in kinds,
// not the kind itself: {4, 5} gives index 0 for indented and 1 for hanging. Cell 0 starts
// selected.
TEImageLister* MakeLister(QWidget* parent, const std::vector<int>& kinds, const char* name) {
  auto* lister = new TEImageLister(parent);
  lister->setObjectName(QString::fromLatin1(name));
  lister->SetDrawType(ildtPicture);
  lister->Picture().SetPicture(DrawCells(kinds));
  lister->Picture().SetFrameWidth(kCell);
  lister->Picture().SetFrameHeight(kCell);
  lister->SetColCount(static_cast<int>(kinds.size()));
  lister->SetCellSpace(12);
  lister->SetLeftIndent(4);
  lister->SetTopIndent(4);
  lister->SetSelectionWidth(2);
  lister->SetHighlightColor(clHighlight);
  lister->SetHideSelectionColor(clBtnShadow);
  lister->SetCellStyle(icsFlat);
  lister->SetCellColor(clWindow);
  lister->SetImageIndex(0);
  return lister;
}

// The name may be null for labels that need no lookup. With a buddy, the letter after & in the
// text becomes a shortcut that moves the focus to that field, as Alt+B does for "&Before:".
QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name, QRect where, QWidget* buddy = nullptr) {
  auto* label = new QLabel(text, parent);
  if (name) label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(where);
  if (buddy) label->setBuddy(buddy);
  return label;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int min, int max, int value, QRect where) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // The range has to come before the value: a new QSpinBox accepts 0 to 99 and would turn a start
  // value of -1 into 0.
  spin->setRange(min, max);
  spin->setValue(value);
  spin->setGeometry(where);
  return spin;
}

TmacColorSelector* MakeColorSelector(QWidget* parent, const char* name, QRect where) {
  auto* selector = new TmacColorSelector(parent);
  selector->setObjectName(QString::fromLatin1(name));
  selector->SetStyle(mcssCombo);
  selector->setGeometry(where);
  return selector;
}

// Halves go to the even neighbour, as the system's rounding does.
int RoundEven(double v) {
  // nearbyint follows the current floating-point rounding mode, which by default sends halves to
  // even: 2.5 becomes 2 and 3.5 becomes 4.
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace

TRichColorPalette& RichColorPalette() {
  // Created on the first call and returned by reference, so assigning to the result installs the
  // palette for all dialogs.
  static TRichColorPalette palette;
  return palette;
}

// --- the shared part ---------------------------------------------------------------------------

TRVItemDialog::TRVItemDialog(const QString& caption, const char* section, bool overOwner, QWidget* parent)
    : TUnscaledForm(parent), overOwner_(overOwner) {
  setWindowTitle(caption);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  okButton_ = new TAmbrelButton(this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setText(QStringLiteral("OK"));
  okButton_->SetModalResult(1);
  cancelButton_ = new TAmbrelButton(this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  cancelButton_->setText(QStringLiteral("Cancel"));
  cancelButton_->SetModalResult(2);
  cancelButton_->SetCancel(true);
  posSaver_ = new TEPosSaver(this);
  // The handlers below outlive this constructor, so they hold a copy of the section name instead
  // of the caller's pointer.
  const std::string name = section;
  // Serves loading and saving alike, so both use the same file and section. The path is asked for
  // anew each time and not fixed at construction.
  const auto where = [this, name](TEPosSaver*) {
    posSaver_->SetIniName(GetPositionsIniPath());
    posSaver_->SetIniSection(name);
  };
  posSaver_->OnLoad = where;
  posSaver_->OnSave = where;
  // Only notes the wish; the move waits for showEvent, which works with the size the dialog has by
  // then.
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { centre_ = true; };
}

// The position saver is told last, after the buttons have their places and the form's own Loaded
// has run.
void TRVItemDialog::Finish(int okX, int okY, int cancelX, int cancelY) {
  okButton_->setGeometry(okX, okY, 75, 25);
  cancelButton_->setGeometry(cancelX, cancelY, 75, 25);
  Loaded();
  posSaver_->Loaded();
}

int TRVItemDialog::Execute() {
  const int result = exec();
  // QDialog::Rejected is 0, which is not among the modal results callers know, so it is reported
  // as Cancel, 2. Other results pass unchanged.
  return result == QDialog::Rejected ? 2 : result;
}

void TRVItemDialog::RunPalette(TmacColorSelector* selector, bool withAuto) {
  const TRichColorPalette& palette = RichColorPalette();
  // Without a selector or an installed palette the press is ignored; calling an empty
  // std::function would throw.
  if (!selector || !palette) return;
  TColor color = selector->SelectedColor();
  const QPoint at = selector->mapToGlobal(QPoint(0, selector->height()));
  // The colour starts as the selected one and is written back only when the palette reports OK, so
  // a cancelled choice leaves the selector alone.
  if (palette(color, withAuto, at, this)) selector->SetSelectedColor(color);
}

void TRVItemDialog::ApplyHoverColor() {
  const TColor hover = GetButtonHoverColor();
  okButton_->SetMouseEnterColor(hover);
  cancelButton_->SetMouseEnterColor(hover);
}

void TRVItemDialog::showEvent(QShowEvent* e) {
  TUnscaledForm::showEvent(e);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize ss = screen ? screen->size() : QSize(1024, 768);
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  // Centring over the owner happens on the first show only, so later shows keep the place the user
  // chose. With an owner at x = 100 that is 800 wide, a dialog 470 wide goes to 100 + 330 / 2 =
  // 265. The request to centre on the screen is dropped, as it would otherwise move the dialog on
  // the next show.
  if (overOwner_ && !shown_ && owner) {
    const QRect o = owner->frameGeometry();
    move(o.x() + (o.width() - width()) / 2, o.y() + (o.height() - height()) / 2);
    centre_ = false;
  } else if (centre_) {
    move((ss.width() - width()) / 2, (ss.height() - height()) / 2);
    centre_ = false;
  }
  shown_ = true;
  ApplyHoverColor();
  okButton_->SetDefault(true);
  // Runs after all centring, so that a restored or an owner-based position is corrected too. The
  // limits are those of the primary screen, or 1024 by 768 when there is none.
  const QPoint p = TTabIndexForm::KeepReachable(pos(), ss);
  if (p != pos()) move(p);
}

void TRVItemDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  TUnscaledForm::keyPressEvent(e);
}

void TRVItemDialog::changeEvent(QEvent* e) {
  TUnscaledForm::changeEvent(e);
  // The hover colour is set on the buttons as a value, so it has to be fetched again when the
  // palette changes.
  if (e->type() == QEvent::PaletteChange) ApplyHoverColor();
}

// --- Paragraph ---------------------------------------------------------------------------------

TRV_ParagraphPropsForm::TRV_ParagraphPropsForm(QWidget* parent)
    : TRVItemDialog(QStringLiteral("Paragraph"), "ParagraphProps", false, parent) {
  setObjectName(QStringLiteral("RV_ParagraphPropsForm"));
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(470, 330);
  setMinimumSize(470, 330);

  MakeLabel(this, QStringLiteral("Alignment"), nullptr, QRect(12, 8, 200, 16));
  alignLister_ = MakeLister(this, {0, 1, 2, 3}, "AlignImageLister");
  alignLister_->setGeometry(12, 26, 300, 60);
  // The size set above is provisional. CellRect tells where the last cell ends, and the lister is
  // cut to just past it.
  alignLister_->resize(alignLister_->CellRect(3).right() + 10, alignLister_->CellRect(3).bottom() + 10);
  const char* alignNames[] = {"AlignLeftLabel", "AlignCenterLabel", "AlignRightLabel", "AlignJustifyLabel"};
  const char* alignTexts[] = {"Left", "Center", "Right", "Justify"};
  for (int i = 0; i < 4; ++i) {
    const QRect cell = alignLister_->CellRect(i);
    alignLabels_[i] = MakeLabel(this, QString::fromLatin1(alignTexts[i]), alignNames[i],
                                QRect(12 + cell.center().x() - 30, 26 + alignLister_->height() + 2, 60, 16));
    alignLabels_[i]->setAlignment(Qt::AlignHCenter);
    alignLabels_[i]->setProperty(kTagProperty, i);
    alignLabels_[i]->installEventFilter(this);
  }

  MakeLabel(this, QStringLiteral("Spacing"), nullptr, QRect(12, 104, 200, 16));
  spaceBefore_ = MakeSpin(this, "SpaceBeforeEdit", -1000, 1000, 0, QRect(80, 124, 70, 22));
  MakeLabel(this, QStringLiteral("&Before:"), nullptr, QRect(20, 126, 60, 16), spaceBefore_);
  spaceAfter_ = MakeSpin(this, "SpaceAfterEdit", -1000, 1000, 0, QRect(80, 152, 70, 22));
  MakeLabel(this, QStringLiteral("&After:"), nullptr, QRect(20, 154, 60, 16), spaceAfter_);
  lineSpace_ = new QComboBox(this);
  lineSpace_->setObjectName(QStringLiteral("LineSpaceEdit"));
  // GetLineSpacing recognises these captions by their text and SetLineSpacing picks them by
  // position, so a change of wording or order must be made there as well.
  lineSpace_->addItems(
      {QStringLiteral("Single"), QStringLiteral("1.5 lines"), QStringLiteral("Double"), QStringLiteral("Multiple")});
  lineSpace_->setGeometry(250, 124, 100, 22);
  MakeLabel(this, QStringLiteral("Line &spacing:"), nullptr, QRect(170, 126, 80, 16), lineSpace_);
  multiplyBy_ = MakeSpin(this, "MultiplyLineSpaceByEdit", -1, 10, -1, QRect(250, 152, 60, 22));
  // Set by hand because the items were added before the connection below existed, so no signal
  // reports the initial "Single".
  multiplyBy_->setEnabled(false);
  MakeLabel(this, QStringLiteral("by:"), nullptr, QRect(220, 154, 30, 16), multiplyBy_);
  connect(lineSpace_, &QComboBox::currentIndexChanged, this,
          [this](int index) { multiplyBy_->setEnabled(index == 3); });

  MakeLabel(this, QStringLiteral("Indents"), nullptr, QRect(12, 184, 200, 16));
  leftIndent_ = MakeSpin(this, "LeftIndentEdit", -1000, 1000, 0, QRect(80, 204, 70, 22));
  MakeLabel(this, QStringLiteral("Left:"), nullptr, QRect(20, 206, 60, 16), leftIndent_);
  rightIndent_ = MakeSpin(this, "RightIndentEdit", -1000, 1000, 0, QRect(80, 232, 70, 22));
  MakeLabel(this, QStringLiteral("Right:"), nullptr, QRect(20, 234, 60, 16), rightIndent_);
  firstIndent_ = MakeSpin(this, "FirstLineIndentEdit", -1000, 1000, 0, QRect(250, 204, 70, 22));
  MakeLabel(this, QStringLiteral("&First line:"), nullptr, QRect(170, 206, 80, 16), firstIndent_);
  firstLineLister_ = MakeLister(this, {4, 5}, "FirstLineImageLister");
  firstLineLister_->setGeometry(340, 190, 200, 60);
  firstLineLister_->resize(firstLineLister_->CellRect(1).right() + 10, firstLineLister_->CellRect(1).bottom() + 10);
  const int labelTop = 190 + firstLineLister_->height() + 2;
  const QRect c0 = firstLineLister_->CellRect(0), c1 = firstLineLister_->CellRect(1);
  indentedLabel_ = MakeLabel(this, QStringLiteral("Indented"), "FirstLineIndentedLabel",
                             QRect(340 + c0.center().x() - 30, labelTop, 60, 16));
  hangingLabel_ = MakeLabel(this, QStringLiteral("Hanging"), "FirstLineHangingLabel",
                            QRect(340 + c1.center().x() - 30, labelTop, 60, 16));
  for (QLabel* label : {indentedLabel_, hangingLabel_}) label->setAlignment(Qt::AlignHCenter);
  // Here 0 and 1 count the cells of the first-line lister, while the alignment captions use 0 to 3
  // for theirs; the event filter tells them apart by the label.
  indentedLabel_->setProperty(kTagProperty, 0);
  hangingLabel_->setProperty(kTagProperty, 1);
  indentedLabel_->installEventFilter(this);
  hangingLabel_->installEventFilter(this);

  backColor_ = MakeColorSelector(this, "BackgroundColorSelector", QRect(80, 264, 130, 22));
  MakeLabel(this, QStringLiteral("Back color:"), nullptr, QRect(12, 267, 68, 16), backColor_);
  // "none" is the default colour, shown by its caption, without a colour text.
  backColor_->SetAutomaticColor(clNone);
  backColor_->SetUseAutomaticColor(true);
  backColor_->SetNoneColor(clWindow);
  backColor_->SetAutomaticCaption(QStringLiteral("None"));
  backColor_->SetShowAutomaticCaption(true);
  backColor_->SetShowCaption(false);
  backColor_->SetSelectedColor(0);  // the caption is rebuilt on the way back
  backColor_->SetSelectedColor(clNone);
  // Any change reported by the selector ends the mixed state. The handler is installed after the
  // initial colours, and SetBackColor has to allow for it.
  backColor_->OnChange = [this](TmacColorSelector*) { mixedColor_ = false; };
  backColor_->OnMouseDown = [this](TmacColorSelector* s, TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft) RunPalette(s, true);
  };

  // These five can go down to -1000 and are watched for losing the focus. The line-spacing factor
  // stops at -1 and needs no watching.
  for (QSpinBox* spin : {spaceBefore_, spaceAfter_, leftIndent_, rightIndent_, firstIndent_})
    spin->installEventFilter(this);
  Finish(300, 296, 382, 296);
}

TRV_ParagraphPropsForm::~TRV_ParagraphPropsForm() {
  // A dialog constructed directly, beside the shared one, must not clear the shared pointer, hence
  // the comparison.
  if (g_paragraphForm == this) g_paragraphForm = nullptr;
}

bool TRV_ParagraphPropsForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    const QVariant tag = watched->property(kTagProperty);
    // The spin boxes pass through this filter too, but they lack the property, so a press on them
    // selects no cell.
    if (tag.isValid()) {
      if (watched == indentedLabel_ || watched == hangingLabel_)
        firstLineLister_->SetImageIndex(tag.toInt());
      else
        alignLister_->SetImageIndex(tag.toInt());
    }
  } else if (e->type() == QEvent::FocusOut) {
    // -1000 is no size a user means: leaving the field makes it 0.
    if (auto* spin = qobject_cast<QSpinBox*>(watched); spin && spin->value() == -1000) spin->setValue(0);
  }
  // The event is not swallowed here; the base decides, and the widget still gets its normal
  // handling.
  return TRVItemDialog::eventFilter(watched, e);
}

// Codes and cells are ordered differently: code 2 is right and sits in cell 2, code 3 is center
// and sits in cell 1. GetAlignment holds the reverse table, and both must change together. Code 0
// clears the selection, which reads back as 0.
void TRV_ParagraphPropsForm::SetAlignment(int code) {
  switch (code) {
    case 1: alignLister_->SetImageIndex(0); break;
    case 2: alignLister_->SetImageIndex(2); break;
    case 3: alignLister_->SetImageIndex(1); break;
    case 4: alignLister_->SetImageIndex(3); break;
    default: alignLister_->SetImageIndex(-1); break;
  }
}

int TRV_ParagraphPropsForm::GetAlignment() const {
  switch (alignLister_->ImageIndex()) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    case 3: return 4;
    default: return 0;
  }
}

void TRV_ParagraphPropsForm::SetBackColor(TColor color) {
  backColor_->SetSelectedColor(color == -1 ? clNone : color);
  // Set after the colour, because the selector's OnChange clears this flag; in the other order a
  // mixed background could read back as clNone.
  mixedColor_ = color == -1;
}

TColor TRV_ParagraphPropsForm::GetBackColor() const {
  return mixedColor_ ? -1 : backColor_->SelectedColor();
}

// This and the similar setters below rely on the spin box to clamp to -1000 to 1000; -1 lies
// inside that range and passes through unchanged.
void TRV_ParagraphPropsForm::SetSpaceBefore(int v) {
  spaceBefore_->setValue(v);
}
int TRV_ParagraphPropsForm::GetSpaceBefore() const {
  return spaceBefore_->value();
}
void TRV_ParagraphPropsForm::SetSpaceAfter(int v) {
  spaceAfter_->setValue(v);
}
int TRV_ParagraphPropsForm::GetSpaceAfter() const {
  return spaceAfter_->value();
}
void TRV_ParagraphPropsForm::SetLeftIndent(int v) {
  leftIndent_->setValue(v);
}
int TRV_ParagraphPropsForm::GetLeftIndent() const {
  return leftIndent_->value();
}
void TRV_ParagraphPropsForm::SetRightIndent(int v) {
  rightIndent_->setValue(v);
}
int TRV_ParagraphPropsForm::GetRightIndent() const {
  return rightIndent_->value();
}

void TRV_ParagraphPropsForm::SetFirstLineIndent(int v) {
  // The sign lives in the lister and the size in the spin box: -12 selects Hanging and shows 12,
  // while 12 selects Indented and shows 12. The mark -1 is kept as it is, so the getter can
  // recognise it.
  firstLineLister_->SetImageIndex(v < 0 ? 1 : 0);
  firstIndent_->setValue(v == -1 ? -1 : std::abs(v));
}

int TRV_ParagraphPropsForm::GetFirstLineIndent() const {
  const int v = firstIndent_->value();
  // Tested before the sign is applied, since with Hanging selected -1 would otherwise come back as
  // 1. The spin box ends at 1000 either way, so -1111 cannot be mistaken for an entered indent.
  if (v == -1) return -1111;  // left as the paragraphs have it
  return firstLineLister_->ImageIndex() == 1 ? -v : v;
}

void TRV_ParagraphPropsForm::SetLineSpacing(int v) {
  // 120 / 50 = 2.4 gives 100, Single; 125 / 50 = 2.5 also gives 100, by the even rule; 175 / 50 =
  // 3.5 gives 200, Double.
  const int rounded = RoundEven(v / 50.0) * 50;
  const int item = rounded == 100 ? 0 : rounded == 150 ? 1 : rounded == 200 ? 2 : 3;
  lineSpace_->setCurrentIndex(item);
  multiplyBy_->setEnabled(item == 3);
  // The factor is whole, so finer steps are lost: 250 is "Multiple" by 2.5, shown as 2 and read
  // back as 200, while 350 shows 4. For the other items the 0 is only a filler that GetLineSpacing
  // does not read.
  multiplyBy_->setValue(item == 3 ? RoundEven(rounded / 100.0) : 0);
}

int TRV_ParagraphPropsForm::GetLineSpacing() const {
  const QString text = lineSpace_->currentText();
  if (text == QLatin1String("Single")) return 100;
  if (text == QLatin1String("1.5 lines")) return 150;
  if (text == QLatin1String("Double")) return 200;
  if (text == QLatin1String("Multiple")) {
    const int by = multiplyBy_->value();
    // A factor of 3 gives 300, 0 gives 0, and -1, the lowest the field allows, is passed on as -1.
    return by > 0 ? by * 100 : by == 0 ? 0 : -1;
  }
  return 100;
}

// --- Line ----------------------------------------------------------------------------------------

TRV_LineForm::TRV_LineForm(QWidget* parent) : TRVItemDialog(QStringLiteral("Line..."), "RVLineEdit", false, parent) {
  setObjectName(QStringLiteral("RV_LineForm"));
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setMinimumSize(460, 200);
  resize(460, 200);
  width_ = MakeSpin(this, "WidthEdit", 1, 20, 1, QRect(70, 12, 60, 22));
  // The line edit of a QSpinBox is reachable only from subclasses, so it is looked up as a child.
  if (auto* text = width_->findChild<QLineEdit*>()) text->setReadOnly(true);  // the spin buttons only
  MakeLabel(this, QStringLiteral("Width:"), nullptr, QRect(12, 15, 56, 16), width_);
  color_ = MakeColorSelector(this, "ColorEdit", QRect(210, 12, 130, 22));
  MakeLabel(this, QStringLiteral("Color:"), nullptr, QRect(160, 15, 48, 16), color_);
  color_->OnChange = [this](TmacColorSelector*) { rebuildPreview(); };
  color_->OnMouseDown = [this](TmacColorSelector* s, TMouseButton button, TShiftState, int, int) {
    // The automatic colour is offered only if this selector is set up to use one; the paragraph
    // background always offers it.
    if (button == mbLeft) RunPalette(s, s->UseAutomaticColor());
  };
  MakeLabel(this, QStringLiteral("Preview:"), nullptr, QRect(12, 44, 80, 16));
  preview_ = new QTextEdit(this);
  preview_->setObjectName(QStringLiteral("PreviewEdit"));
  preview_->setGeometry(12, 62, 436, 90);
  preview_->setReadOnly(true);
  // Connected only now that preview_ exists, since rebuildPreview uses it without a check.
  connect(width_, &QSpinBox::valueChanged, this, [this] { rebuildPreview(); });
  Finish(292, 164, 374, 164);
}

TRV_LineForm::~TRV_LineForm() {
  if (g_lineForm == this) g_lineForm = nullptr;
}

TColor TRV_LineForm::GetColor() const {
  return color_->SelectedColor();
}

int TRV_LineForm::GetWidth() const {
  return std::max(width_->value(), 1);
}

void TRV_LineForm::SetColor(TColor color) {
  const int before = builds_;
  color_->SetSelectedColor(color);
  // When the selector's OnChange fired, the preview is already new and the count has moved, so a
  // second build is spared. A build that threw does not count and is tried again here.
  if (builds_ == before) rebuildPreview();  // the selector told nobody
}

void TRV_LineForm::showEvent(QShowEvent* e) {
  TRVItemDialog::showEvent(e);
  // The constructor asks for no preview itself, so showing the dialog makes sure there is one for
  // the current width and colour.
  rebuildPreview();
}

// Puts a temporary document with a single line item into the preview, built from the values the
// caller will read. Exceptions end here as a warning, because this runs from signal handlers and
// Qt does not support exceptions passing through them; the field becomes read-only again in either
// case.
void TRV_LineForm::rebuildPreview() {
  preview_->setReadOnly(false);
  try {
    TRichData data;
    auto line = std::make_unique<TRichBreakItem>();
    line->Width = GetWidth();
    line->Style = GetLineStyle();
    line->Color = GetColor();
    data.Document.Add(std::move(line));
    RichToTextDocument(data, *preview_->document());
    // Reached only after a successful conversion; SetColor depends on that.
    ++builds_;
  } catch (const std::exception& ex) {
    qWarning("Line preview: %s", ex.what());
  }
  preview_->setReadOnly(true);
}

TRV_ParagraphPropsForm* RV_ParagraphPropsForm() {
  // Created without a parent, so no window deletes it along with itself. After a deletion the
  // pointer is null and the next call starts with a fresh dialog and default values.
  if (!g_paragraphForm) g_paragraphForm = new TRV_ParagraphPropsForm;
  return g_paragraphForm;
}

TRV_LineForm* RV_LineForm() {
  if (!g_lineForm) g_lineForm = new TRV_LineForm;
  return g_lineForm;
}

}  // namespace qx
