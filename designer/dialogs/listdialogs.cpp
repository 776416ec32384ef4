/*
 * Draws sample pictures of bullets and numbers and offers them in two dialogs built on a common
 * base. The base constructor makes pages, buttons and position saver; a derived constructor then
 * sets its size, fills the pages and calls Finish for the layout. The active page and page
 * visibility are kept in members, and syncTabs copies them to the tab widget with its change
 * signal muted. In "Bullets and Numbering" the two listers are coupled, so a real choice in one
 * deselects the other, while in "Insert List Item" they are independent. Results are read through
 * getters that take hidden pages into account.
 */
#include "designer/dialogs/listdialogs.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "elements/tabindexdialog.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/settings.h"
#include "uikit/imagebox.h"
#include "uikit/mac/imagelist.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// These become null by themselves when a form is destroyed, so the accessors at the end can tell
// that a new one is needed.
QPointer<TRV_NewListItemForm> g_newListItemForm;
QPointer<TRV_ListItemForm> g_listItemForm;

// DrawPictures lays out its strip with this cell size and MakeLister cuts frames by it, so both
// must use the same constants.
constexpr int kCellWidth = 90;
constexpr int kCellHeight = 98;

// The pictures of the listers, drawn here: three lines of text marked with a
// bullet or a number each, or the word "None".
enum PictureKind { pkBulletsWithNone, pkNumbersWithNone, pkBullets, pkNumbers };

// Pen, brush and antialiasing are changed only between save and restore, so the text and bars
// drawn afterwards are unaffected. Any bullet number other than 0 and 1 gives the square.
void DrawBullet(QPainter& p, int bullet, QPointF centre) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor ink(0, 0, 0);
  const double r = 3.5;
  switch (bullet) {
    case 0:  // "l": a filled circle
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawEllipse(centre, r, r);
      break;
    case 1:  // $A1: a hollow circle
      p.setPen(QPen(ink, 1.2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(centre, r, r);
      break;
    default:  // "n": a filled square
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawRect(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
  }
  p.restore();
}

// Number style 0 decimal, 1 upper Roman, 2 upper letters, 3 lower letters, 4 lower Roman.
QString NumberText(int style, int n) {
  // For n = 3 the styles 0 to 4 give "3.", "III.", "C.", "c." and "iii.".
  switch (style) {
    case 1: return QString::fromStdString(IntToRoman(n)) + '.';
    case 2: return QString::fromStdString(IntToAlpha(n)) + '.';
    case 3: return QString::fromStdString(IntToAlpha(n)).toLower() + '.';
    case 4: return QString::fromStdString(IntToRomanLower(n)) + '.';
    default: return QString::number(n) + '.';
  }
}

// Returns one strip with the cells side by side, 90 pixels each: four cells make an image of 360
// by 98. The order of the cells fixes the meaning of the lister's image index, on which the kind
// and style getters rely.
QImage DrawPictures(int kind, int count) {
  QImage image(kCellWidth * count, kCellHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  p.setFont(font);
  const bool withNone = kind == pkBulletsWithNone || kind == pkNumbersWithNone;
  const bool numbers = kind == pkNumbersWithNone || kind == pkNumbers;
  for (int i = 0; i < count; ++i) {
    const int x = i * kCellWidth;
    if (withNone && i == 0) {
      p.setPen(QColor(0, 0, 0));
      p.drawText(QRect(x, 0, kCellWidth, kCellHeight), Qt::AlignCenter, QStringLiteral("None"));
      continue;
    }
    // A leading "None" takes cell 0 and moves the styles up by one: cell 1 then shows style 0,
    // whereas without "None" cell 0 does.
    const int style = withNone ? i - 1 : i;
    for (int line = 0; line < 3; ++line) {
      // The three lines are centred at 20, 48 and 76 in a cell 98 high.
      const int y = 20 + line * 28;
      int textLeft = x + 24;
      if (numbers) {
        p.setPen(QColor(0, 0, 0));
        const QString text = NumberText(style, line + 1);
        // Right alignment puts the full stops of "I.", "II." and "III." under each other, just
        // left of the bar.
        p.drawText(QRect(x + 6, y - 8, 30, 16), Qt::AlignRight | Qt::AlignVCenter, text);
        textLeft = x + 40;
      } else {
        DrawBullet(p, style, QPointF(x + 14, y));
      }
      // The bar stands for the line's text and ends 8 pixels before the cell's right edge: 58
      // pixels long after a bullet, 42 after a number.
      p.fillRect(QRect(textLeft, y - 2, x + kCellWidth - 8 - textLeft, 4), QColor(160, 160, 160));
    }
  }
  return image;
}

void Label(QWidget* parent, const QString& text, QWidget* buddy, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, 80, 20);
  label->setBuddy(buddy);
}

QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int value, int x, int y) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // The range must come before the value, because setValue clamps to the range in force at that
  // moment.
  spin->setRange(min, max);
  spin->setValue(value);
  spin->setGeometry(x, y, 90, 22);
  return spin;
}

}  // namespace

// --- the shared part ---------------------------------------------------------------------------

TRVListDialog::TRVListDialog(const QString& caption, const QString& bulletPage, const QString& numberPage,
                             QWidget* parent)
    : TUnscaledForm(parent) {
  setWindowTitle(caption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("Pages"));
  bulletPage_ = new QWidget;
  bulletPage_->setObjectName(QStringLiteral("BulletPage"));
  numberPage_ = new QWidget;
  numberPage_->setObjectName(QStringLiteral("NumberPage"));
  pages_->addTab(bulletPage_, bulletPage);
  pages_->addTab(numberPage_, numberPage);
  // Connected after both addTab calls, so filling the tab widget does not count as a page change.
  // While syncTabs runs, the signal is ignored as well; otherwise hiding a tab, which can move the
  // current index, would overwrite active_.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    if (syncing_) return;
    active_ = index;
    PageActivated(index);
  });
  okButton_ = new TAmbrelButton(this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setText(QStringLiteral("OK"));
  cancelButton_ = new TAmbrelButton(this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  cancelButton_->setText(QStringLiteral("Cancel"));
  connect(okButton_, &QAbstractButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QAbstractButton::clicked, this, &QDialog::reject);
  posSaver_ = new TEPosSaver(this);
  // File and section are set anew before each load and each save. Both dialogs use the section
  // "ListInsert" and therefore share one stored position.
  const auto where = [this](TEPosSaver*) {
    posSaver_->SetIniName(GetPositionsIniPath());
    posSaver_->SetIniSection("ListInsert");
  };
  posSaver_->OnLoad = where;
  posSaver_->OnSave = where;
  // Only noted here; showEvent does the centring.
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { sectionNotFound_ = true; };
}

// To be called at the end of a derived constructor, after setFixedSize, because the layout uses
// the final size. For a form of 362 by 376 the pages get 346 by 324, OK starts at x 192 and Cancel
// at x 275, both at y 340.
void TRVListDialog::Finish() {
  // Pages above, the buttons at the bottom right.
  const int w = width(), h = height();
  pages_->setGeometry(8, 8, w - 16, h - 52);
  okButton_->setGeometry(w - 170, h - 36, 75, 25);
  cancelButton_->setGeometry(w - 87, h - 36, 75, 25);
  setTabOrder(pages_, okButton_);
  setTabOrder(okButton_, cancelButton_);
  Loaded();
  posSaver_->Loaded();
}

TEImageLister* TRVListDialog::MakeLister(QWidget* page, int kind, int count, int columns) {
  auto* lister = new TEImageLister(page);
  lister->SetDrawType(ildtPicture);
  lister->Picture().SetPicture(DrawPictures(kind, count));
  lister->Picture().SetFrameWidth(kCellWidth);
  lister->Picture().SetFrameHeight(kCellHeight);
  lister->SetColCount(columns);
  lister->SetCellSpace(5);
  lister->SetLeftIndent(5);
  lister->SetTopIndent(5);
  lister->SetSelectionWidth(4);
  lister->SetHighlightColor(clHighlight);
  lister->SetHideSelectionColor(clBtnShadow);
  lister->SetCellStyle(icsFlat);
  lister->SetCellColor(clWindow);
  // No picture is selected at first; a form that wants a default sets it after this call.
  lister->SetImageIndex(-1);
  // Rounds up, so a partly filled last row counts: five pictures in three columns need (5 + 2) / 3
  // = 2 rows.
  const int rows = (count + columns - 1) / columns;
  // Each column takes 90 + 8 + 5 = 103 pixels, so three columns give a width of 3 * 103 + 7 = 316.
  // The 5s match the cell space and indent set above, and the 8 is twice the selection width;
  // change them together.
  lister->setGeometry(8, 8, columns * (kCellWidth + 8 + 5) + 5 + 2, rows * (kCellHeight + 8 + 5) + 5 + 2);
  // Double clicks and releases on the lister then pass through eventFilter first.
  lister->installEventFilter(this);
  return lister;
}

bool TRVListDialog::Execute() {
  return exec() == QDialog::Accepted;
}

// Visibility is applied before the index, and the flag keeps the signals in between from changing
// active_. With active_ at -1 the tab widget's own index is left alone.
void TRVListDialog::syncTabs() {
  syncing_ = true;
  pages_->setTabVisible(0, bulletVisible_);
  pages_->setTabVisible(1, numberVisible_);
  if (active_ >= 0) pages_->setCurrentIndex(active_);
  syncing_ = false;
}

void TRVListDialog::SetBulletPageVisible(bool flag) {
  bulletVisible_ = flag;
  // Hiding the active page moves on to the other one, or to -1 when that is hidden too. Showing a
  // page again does not activate it, so after -1 a page has to be chosen anew.
  if (!flag && active_ == 0) active_ = numberVisible_ ? 1 : -1;
  syncTabs();
}

void TRVListDialog::SetNumberPageVisible(bool flag) {
  numberVisible_ = flag;
  if (!flag && active_ == 1) active_ = bulletVisible_ ? 0 : -1;
  syncTabs();
}

// Takes the page without checking its visibility, which is up to the caller; -1 means no page.
// PageActivated is not called, because syncTabs mutes the signal.
void TRVListDialog::ShowPage(int page) {
  active_ = page;
  syncTabs();
}

void TRVListDialog::applyHoverColor() {
  const TColor hover = GetButtonHoverColor();
  okButton_->SetMouseEnterColor(hover);
  cancelButton_->SetMouseEnterColor(hover);
}

void TRVListDialog::showEvent(QShowEvent* e) {
  TUnscaledForm::showEvent(e);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize ss = screen ? screen->size() : QSize(1024, 768);
  // Without a stored position the form is centred once. The flag is then cleared, so a later
  // showing keeps the place to which the user has moved it.
  if (sectionNotFound_) {
    move((ss.width() - width()) / 2, (ss.height() - height()) / 2);
    sectionNotFound_ = false;
  }
  applyHoverColor();
  okButton_->SetDefault(true);
  // Checked after the centring and for restored positions too, since a stored place may not suit
  // the present screen.
  const QPoint p = TTabIndexForm::KeepReachable(pos(), ss);
  if (p != pos()) move(p);
}

void TRVListDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  TUnscaledForm::keyPressEvent(e);
}

// A palette change while the dialog is open renews the hover colours; showEvent covers changes
// made while it was hidden.
void TRVListDialog::changeEvent(QEvent* e) {
  TUnscaledForm::changeEvent(e);
  if (e->type() == QEvent::PaletteChange) applyHoverColor();
}

bool TRVListDialog::eventFilter(QObject* watched, QEvent* e) {
  // Null for any other watched object, whose events then go straight to the base class.
  auto* lister = qobject_cast<TEImageLister*>(watched);
  if (lister && e->type() == QEvent::MouseButtonDblClick) {
    // OK only on a picture, not between them.
    const auto* me = static_cast<QMouseEvent*>(e);
    // The mouse position is relative to the widget, while the cell lookup is given one relative to
    // the contents area.
    const QPoint at = me->position().toPoint() - lister->contentsRect().topLeft();
    if (me->button() == Qt::LeftButton && lister->CellAtPos(at.x(), at.y()) >= 0) accept();
    // The double click is consumed even when it hit a gap or came from another button, so the
    // lister itself never sees it.
    return true;
  }
  if (lister && (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyRelease)) {
    // The user's choice in one lister tells the other.
    if (auto* self = qobject_cast<TRV_NewListItemForm*>(this)) {
      // Setting the kind just read changes nothing in this lister but runs the coupling: with
      // bullet kind 3 the number lister is deselected, with kind 1 it shows "None" as well. The
      // other dialog fails the cast above and keeps its listers independent.
      if (lister == bulletLister_)
        self->SetBulletKind(self->GetBulletKind());
      else if (lister == numberLister_)
        self->SetNumberKind(self->GetNumberKind());
    }
  }
  return TUnscaledForm::eventFilter(watched, e);
}

// --- Bullets and Numbering -----------------------------------------------------------------------

TRV_NewListItemForm::TRV_NewListItemForm(QWidget* parent)
    : TRVListDialog(QStringLiteral("Bullets and Numbering"), QStringLiteral("   Plain Bullets   "),
                    QStringLiteral("   Numbers   "), parent) {
  setObjectName(QStringLiteral("RV_NewListItemForm"));
  setFixedSize(362, 376);
  // Four cells are "None" and the three bullets; the number lister's six are "None" and five
  // styles. The limits in the kind setters and getters depend on these counts.
  bulletLister_ = MakeLister(BulletPage(), pkBulletsWithNone, 4, 2);
  bulletLister_->setObjectName(QStringLiteral("BulletLister"));
  numberLister_ = MakeLister(NumberPage(), pkNumbersWithNone, 6, 3);
  numberLister_->setObjectName(QStringLiteral("NumberLister"));
  startFrom_ = Spin(NumberPage(), "StartFrom", 1, 1000000, 1, 90, 244);
  Label(NumberPage(), QStringLiteral("Start from:"), startFrom_, 10, 245);
  Finish();
}

TRV_NewListItemForm::~TRV_NewListItemForm() {
  if (g_newListItemForm == this) g_newListItemForm = nullptr;
}

void TRV_NewListItemForm::SetStartFrom(int n) {
  startFrom_->setValue(n);
}

// Takes the requested page if visible, otherwise the other one: page 1 with the numbers hidden
// becomes 1 - 1 = 0. A number other than 0 or 1 gives the first visible page, and with both hidden
// the result is -1.
void TRV_NewListItemForm::SetActivePage(int page) {
  const bool visible[] = {BulletPageVisible(), NumberPageVisible()};
  int chosen = -1;
  if ((page == 0 || page == 1) && visible[page])
    chosen = page;
  else if ((page == 0 || page == 1) && visible[1 - page])
    chosen = 1 - page;
  else if (visible[0])
    chosen = 0;
  else if (visible[1])
    chosen = 1;
  // ShowPage is silent, so PageActivated has to be called here for the listers to be matched as
  // after a click on the tab.
  ShowPage(chosen);
  PageActivated(chosen);
}

// Adjusts the lister of the page left behind: "None" on the new page is mirrored there, anything
// else deselects it. If nothing is selected on the new page, the other page's choice is therefore
// dropped as well.
void TRV_NewListItemForm::PageActivated(int page) {
  switch (page) {
    case 0: numberLister_->SetImageIndex(GetBulletKind() == 1 ? 0 : -1); break;
    case 1: bulletLister_->SetImageIndex(GetNumberKind() == 1 ? 0 : -1); break;
    default: bulletLister_->SetImageIndex(-1); numberLister_->SetImageIndex(-1);
  }
}

// Kinds count from 1, cells from 0: kind 1 is "None" in cell 0, kind 4 the square in cell 3. Any
// other value deselects both listers. With the page hidden, only this lister is cleared and the
// number choice stays.
void TRV_NewListItemForm::SetBulletKind(int kind) {
  if (!BulletPageVisible()) {
    bulletLister_->SetImageIndex(-1);
    return;
  }
  bulletLister_->SetImageIndex(kind >= 1 && kind <= 4 ? kind - 1 : -1);
  numberLister_->SetImageIndex(kind == 1 ? 0 : -1);
}

// The counterpart of SetBulletKind, with kinds 1 to 6: 1 is "None", 2 decimal, 6 lower Roman.
void TRV_NewListItemForm::SetNumberKind(int kind) {
  if (!NumberPageVisible()) {
    numberLister_->SetImageIndex(-1);
    return;
  }
  numberLister_->SetImageIndex(kind >= 1 && kind <= 6 ? kind - 1 : -1);
  bulletLister_->SetImageIndex(kind == 1 ? 0 : -1);
}

// The inverse of SetBulletKind. 0 means no selection or a hidden page and so differs from 1, the
// explicit choice of "None".
int TRV_NewListItemForm::GetBulletKind() const {
  const int cell = bulletLister_->ImageIndex();
  return BulletPageVisible() && cell >= 0 && cell <= 3 ? cell + 1 : 0;
}

int TRV_NewListItemForm::GetNumberKind() const {
  const int cell = numberLister_->ImageIndex();
  return NumberPageVisible() && cell >= 0 && cell <= 5 ? cell + 1 : 0;
}

// 0 tells the caller that no start number applies. The field's own minimum is 1, so the two can't
// be confused.
int TRV_NewListItemForm::GetStartFrom() const {
  return NumberPageVisible() && IsNumbersPage() ? startFrom_->value() : 0;
}

// --- Insert List Item ---------------------------------------------------------------------------

TRV_ListItemForm::TRV_ListItemForm(QWidget* parent)
    : TRVListDialog(QStringLiteral("Insert List Item"), QStringLiteral("   Bullet   "), QStringLiteral("   Number   "),
                    parent) {
  setObjectName(QStringLiteral("RV_ListItemForm"));
  setFixedSize(446, 350);
  // There is no "None" cell here, so the cell index is the drawing style itself, and the style
  // getters return it plus 1.
  bulletLister_ = MakeLister(BulletPage(), pkBullets, 3, 3);
  bulletLister_->setObjectName(QStringLiteral("BulletLister"));
  numberLister_ = MakeLister(NumberPage(), pkNumbers, 5, 3);
  numberLister_->setObjectName(QStringLiteral("NumberLister"));
  // The counts have no limits of their own: the caller inserts nothing below 1.
  bulletCount_ = Spin(BulletPage(), "BulletCount", -2147483647, 2147483647, 3, 90, 140);
  Label(BulletPage(), QStringLiteral("Count:"), bulletCount_, 10, 141);
  startFrom_ = Spin(NumberPage(), "StartFrom", 1, 1000000, 1, 90, 244);
  Label(NumberPage(), QStringLiteral("Start from:"), startFrom_, 10, 245);
  numberCount_ = Spin(NumberPage(), "NumberCount", -2147483647, 2147483647, 3, 300, 244);
  Label(NumberPage(), QStringLiteral("Count:"), numberCount_, 230, 245);
  // Both pages start with their first style selected, the same style the getters fall back to.
  bulletLister_->SetImageIndex(0);
  numberLister_->SetImageIndex(0);
  Finish();
  SetActivePage(0);
}

TRV_ListItemForm::~TRV_ListItemForm() {
  if (g_listItemForm == this) g_listItemForm = nullptr;
}

// A request for a hidden or unknown page is ignored and the current page stays, whereas
// TRV_NewListItemForm falls back to another page.
void TRV_ListItemForm::SetActivePage(int page) {
  if ((page == 0 && BulletPageVisible()) || (page == 1 && NumberPageVisible())) ShowPage(page);
}

// Gives 1 for bullets, 2 for numbers and 0 when no visible page is active. GetItemCount and
// GetStartFrom build on it.
int TRV_ListItemForm::GetListKind() const {
  if (ActivePage() == 0 && BulletPageVisible()) return 1;
  if (ActivePage() == 1 && NumberPageVisible()) return 2;
  return 0;
}

// Without a usable selection this gives style 1, not 0, so the result alone doesn't show whether
// bullets were chosen; GetListKind does.
int TRV_ListItemForm::GetBulletStyle() const {
  const int cell = bulletLister_->ImageIndex();
  return BulletPageVisible() && cell >= 0 && cell <= 2 ? cell + 1 : 1;
}

int TRV_ListItemForm::GetNumberStyle() const {
  const int cell = numberLister_->ImageIndex();
  return NumberPageVisible() && cell >= 0 && cell <= 4 ? cell + 1 : 1;
}

// Each page has its own count, and only that of the active page is returned.
int TRV_ListItemForm::GetItemCount() const {
  switch (GetListKind()) {
    case 1: return bulletCount_->value();
    case 2: return numberCount_->value();
    default: return 0;
  }
}

// Bullets have no start number, so 0 is returned for them and when no page is active.
int TRV_ListItemForm::GetStartFrom() const {
  return GetListKind() == 2 ? startFrom_->value() : 0;
}

// Created on first use without a parent and then reused, so the selections of the last use are
// still there unless the caller sets them again.
TRV_NewListItemForm* RV_NewListItemForm() {
  if (!g_newListItemForm) g_newListItemForm = new TRV_NewListItemForm();
  return g_newListItemForm;
}

TRV_ListItemForm* RV_ListItemForm() {
  if (!g_listItemForm) g_listItemForm = new TRV_ListItemForm();
  return g_listItemForm;
}

}  // namespace qx
