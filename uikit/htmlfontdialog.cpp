/*
 * Lets the user choose family, style, size, colour, underline and strike-out in a modal window
 * with a live preview. The dialog object keeps the chosen values and the captions; it builds the
 * window on the first run and fills it from those values before each run. Row and check changes in
 * the window update one preview font and colour. A run that ends with OK copies the selections
 * back and then emits the signal; any other result leaves the values alone. The font object also
 * pushes its changes into the window once that exists.
 */
#include "uikit/htmlfontdialog.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <algorithm>
#include <array>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/uiservices.h"
#include "uikit/colorcontrols.h"
#include "uikit/fontcontrols.h"
#include "uikit/htmlcolordialog.h"
#include "uikit/possaver.h"
#include "uikit/standardcontrols.h"

namespace qx {

namespace {

// Ties the text of a size row to the point size it stands for, so the list and the font size come
// from one table.
struct SizeRow {
  const char* entry;
  int points;
};
// Indexed both by TAmbrelHTMLFontSize and by the row of the size list, so the order here must
// match the enum. Points do not identify a row: 12 belongs to both "Normal" and "3  (12 pt)".
constexpr std::array<SizeRow, 9> kSizes{{{"Normal", 12},
                                         {"1  (  8 pt)", 8},
                                         {"2  (10 pt)", 10},
                                         {"3  (12 pt)", 12},
                                         {"4  (14 pt)", 14},
                                         {"5  (18 pt)", 18},
                                         {"6  (24 pt)", 24},
                                         {"7  (36 pt)", 36},
                                         {"8  (72 pt)", 72}}};
// The row number is used as a TAmbrelHTMLFontStyle value, so these names must stay in the order of
// that enum.
constexpr std::array<const char*, 4> kStyles{"Normal", "Bold", "Italic", "Bold Italic"};

QColor Q(TColor c) {
  return ColorToQColor(c);
}

// An out-of-range row, such as the -1 from FamilyRow, drops both the current row and the
// highlight, since Qt tracks the two separately.
void SelectRow(QListWidget* list, int row) {
  if (row < 0 || row >= list->count()) {
    list->setCurrentRow(-1);
    list->clearSelection();
    return;
  }
  list->setCurrentRow(row);
}

// MatchFixedString ignores case unless told otherwise, so "arial" finds "Arial". The first match
// wins, and -1 means the family is not listed.
int FamilyRow(const QListWidget* list, const QString& name) {
  const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchFixedString);
  return found.isEmpty() ? -1 : list->row(found.first());
}

// The row's text, or the first row's when none is selected.
QString RowText(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  // A list can have a current item that is not highlighted, and that counts as no selection here.
  // With an empty list item(0) is null and the result is an empty string.
  if (!item || !item->isSelected()) item = list->item(0);
  return item ? item->text() : QString();
}

}  // namespace

// at() checks the index, so a value outside the table throws instead of reading past its end.
QString HTMLFontSizeEntry(TAmbrelHTMLFontSize size) {
  return QString::fromLatin1(kSizes.at(size).entry);
}

int HTMLFontSizePoints(TAmbrelHTMLFontSize size) {
  return kSizes.at(size).points;
}

QString FirstScreenFont() {
  // The order of the font list.
  QString first;
  // Finds the smallest name in one pass without sorting. Families private to the system are
  // skipped, and the result stays empty when nothing else is installed.
  for (const QString& family : QFontDatabase::families())
    if (!QFontDatabase::isPrivateFamily(family) && (first.isEmpty() || family < first)) first = family;
  return first;
}

// --- TAmbrelHTMLFont ---------------------------------------------------------------------------

TAmbrelHTMLFont::TAmbrelHTMLFont(TAmbrelHTMLFontDialog* dialog) : dialog_(dialog), name_(FirstScreenFont()) {}

// A copy belongs to no dialog, so changing it never touches a window. The values are copied
// directly, not through the setters.
TAmbrelHTMLFont::TAmbrelHTMLFont(const TAmbrelHTMLFont& other)
    : dialog_(nullptr),
      color_(other.color_),
      name_(other.name_),
      style_(other.style_),
      size_(other.size_),
      underline_(other.underline_),
      strikeOut_(other.strikeOut_) {}

// Keeps its own dialog_ and goes through the setters, so assigning to a dialog's font also updates
// that dialog's window, and values that are equal cause no work.
TAmbrelHTMLFont& TAmbrelHTMLFont::operator=(const TAmbrelHTMLFont& other) {
  if (this == &other) return *this;
  SetColor(other.color_);
  SetName(other.name_);
  SetStyle(other.style_);
  SetSize(other.size_);
  SetUnderline(other.underline_);
  SetStrikeOut(other.strikeOut_);
  return *this;
}

void TAmbrelHTMLFont::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  if (dialog_ && dialog_->window_) dialog_->window_->SetPreviewColor(v);
}

// A name missing from the list is still stored; the list merely loses its selection. FamilyClicked
// then finds no current item and leaves the family field and the preview as they were.
void TAmbrelHTMLFont::SetName(const QString& v) {
  if (v == name_) return;
  name_ = v;
  if (dialog_ && dialog_->window_) {
    QListWidget* list = dialog_->window_->FontList();
    SelectRow(list, FamilyRow(list, v));
  }
}

void TAmbrelHTMLFont::SetStyle(TAmbrelHTMLFontStyle v) {
  if (v == style_) return;
  style_ = v;
  // The enum value serves as the row. A change of row fires currentRowChanged, which brings
  // StyleClicked and the preview along.
  if (dialog_ && dialog_->window_) SelectRow(dialog_->window_->StyleList(), v);
}

void TAmbrelHTMLFont::SetSize(TAmbrelHTMLFontSize v) {
  if (v == size_) return;
  size_ = v;
  if (dialog_ && dialog_->window_) SelectRow(dialog_->window_->SizeList(), v);
}

void TAmbrelHTMLFont::SetUnderline(bool v) {
  if (v == underline_) return;
  underline_ = v;
  if (dialog_ && dialog_->window_) dialog_->window_->UnderlineBox()->SetCheckState(v ? ocsChecked : ocsUnChecked);
}

void TAmbrelHTMLFont::SetStrikeOut(bool v) {
  if (v == strikeOut_) return;
  strikeOut_ = v;
  if (dialog_ && dialog_->window_) dialog_->window_->StrikeOutBox()->SetCheckState(v ? ocsChecked : ocsUnChecked);
}

// --- TAmbrelHTMLFontForm -----------------------------------------------------------------------

TAmbrelHTMLFontForm::TAmbrelHTMLFontForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  // Built in one go, painted once at the end.
  setUpdatesEnabled(false);
  setFixedSize(400, 364);
  auto* client = new QWidget(this);
  client->setGeometry(0, 0, 400, 324);
  auto* separator = new QFrame(this);
  separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  separator->setGeometry(0, 324, 400, 2);
  auto* bottom = new QWidget(this);
  bottom->setGeometry(0, 326, 400, 38);

  // The fields are read-only because their text is set from the list rows, by the click handlers
  // and by refresh().
  auto edit = [client](int x, int w) {
    auto* e = new QLineEdit(client);
    e->setReadOnly(true);
    e->setGeometry(x, 26, w, 21);
    return e;
  };
  auto list = [client](int x, int w, int h, const QStringList& items) {
    auto* l = new QListWidget(client);
    l->setGeometry(x, 52, w, h);
    l->setUniformItemSizes(true);
    for (const QString& s : items) {
      auto* item = new QListWidgetItem(s, l);
      // Gives each row a fixed height of 13 pixels, which setUniformItemSizes relies on being the
      // same for all rows.
      item->setSizeHint(QSize(w, 13));
    }
    return l;
  };
  // The buddy lets a mnemonic in the caption, marked with &, move the focus to the control the
  // label describes.
  auto label = [client](int x, int y, int w, QWidget* buddy) {
    auto* l = new QLabel(client);
    l->setGeometry(x, y, w, 17);
    l->setBuddy(buddy);
    return l;
  };

  familyEdit_ = edit(12, 144);
  fontList_ = new TAmbrelFontList(client);
  fontList_->setGeometry(12, 52, 144, 148);
  fontList_->SetItemsHint(QStringLiteral("<none>"));
  styleEdit_ = edit(165, 104);
  QStringList styles;
  for (const char* s : kStyles) styles << QString::fromLatin1(s);
  styleList_ = list(165, 104, 74, styles);
  sizeEdit_ = edit(278, 106);
  QStringList sizes;
  // Rows are added in table order, which is what allows a row number to be cast to the size enum
  // later.
  for (const SizeRow& s : kSizes) sizes << QString::fromLatin1(s.entry);
  sizeList_ = list(278, 106, 96, sizes);
  fontNameLabel_ = label(12, 8, 73, fontList_);
  fontStyleLabel_ = label(165, 8, 54, styleList_);
  fontSizeLabel_ = label(278, 8, 39, sizeList_);

  colorCombo_ = new TAmbrelColorPickerCombo(client);
  colorCombo_->setGeometry(278, 180, 106, 21);
  colorCombo_->SetButtonCaption(QStringLiteral("More ..."));
  colorCombo_->SetButtonStyle(bsNew);
  colorCombo_->SetPickedColor(0x00FFFFFF);
  fontColorLabel_ = label(278, 162, 91, colorCombo_);

  previewBox_ = new QGroupBox(client);
  previewBox_->setGeometry(12, 210, 373, 103);
  previewPanel_ = new QLabel(QStringLiteral("ABCabc"), previewBox_);
  previewPanel_->setGeometry(10, 17, 352, 76);
  previewPanel_->setFrameStyle(QFrame::Box | QFrame::Plain);
  previewPanel_->setLineWidth(1);
  previewPanel_->setAlignment(Qt::AlignCenter);
  previewPanel_->setAutoFillBackground(true);

  effectsBox_ = new QGroupBox(client);
  effectsBox_->setGeometry(165, 132, 105, 69);
  auto checkBox = [this](int y) {
    auto* b = new TAmbrelCheckBox(effectsBox_);
    b->setGeometry(11, y, 79, 19);
    b->SetAllowSemiCheck(false);
    b->SetUseBitmaps(false);
    b->Bitmaps().SetTransparent(true);
    b->SetCheckBoxColor(clWindow);
    b->SetCheckMarkColor(clWindowFrame);
    b->SetColor(clBtnFace);
    b->SetFocusRectColor(clHighlight);
    b->SetFrameColor(clBtnShadow);
    b->SetParentColor(false);
    // Connected after the box is set up. EffectsChanged reads both boxes, and their member
    // pointers are not yet both assigned while the first one is being configured.
    connect(b, &TAmbrelCheckBox::OnStateChanged, this, &TAmbrelHTMLFontForm::EffectsChanged);
    return b;
  };
  underlineBox_ = checkBox(19);
  strikeOutBox_ = checkBox(41);

  okButton_ = new TAmbrelButton(bottom);
  okButton_->setGeometry(230, 6, 76, 23);
  okButton_->SetDefault(true);
  okButton_->SetModalResult(mrOk);
  cancelButton_ = new TAmbrelButton(bottom);
  cancelButton_->setGeometry(312, 6, 76, 23);
  cancelButton_->SetModalResult(mrCancel);

  // currentRowChanged also covers keyboard moves, but stays silent when the same row is set again.
  // That is why refresh() calls the handlers itself.
  connect(fontList_, &QListWidget::currentRowChanged, this, &TAmbrelHTMLFontForm::FamilyClicked);
  connect(styleList_, &QListWidget::currentRowChanged, this, &TAmbrelHTMLFontForm::StyleClicked);
  connect(sizeList_, &QListWidget::currentRowChanged, this, &TAmbrelHTMLFontForm::SizeClicked);
  connect(colorCombo_, &TAmbrelColorPickerCombo::OnSelectedColorChange, this,
          [this] { SetPreviewColor(colorCombo_->SelectedColor()); });

  posSaver_ = new TEPosSaver(this);
  showPreview();
  setUpdatesEnabled(true);
}

void TAmbrelHTMLFontForm::showPreview() {
  previewPanel_->setFont(previewFont_);
  QPalette pal = previewPanel_->palette();
  // The Window colour shows as the label's background only because the constructor turned
  // autoFillBackground on.
  pal.setColor(QPalette::Window, Q(clWindow));
  pal.setColor(QPalette::WindowText, Q(previewColor_));
  previewPanel_->setPalette(pal);
}

// previewColor_ is more than display state: Execute reads it back as the chosen colour.
void TAmbrelHTMLFontForm::SetPreviewColor(TColor v) {
  previewColor_ = v;
  showPreview();
}

void TAmbrelHTMLFontForm::FamilyClicked() {
  const QListWidgetItem* item = fontList_->currentItem();
  if (!item) return;
  familyEdit_->setText(item->text());
  previewFont_.setFamily(item->text());
  showPreview();
}

void TAmbrelHTMLFontForm::StyleClicked() {
  const int row = styleList_->currentRow();
  if (row < 0) return;
  styleEdit_->setText(styleList_->item(row)->text());
  // Bold Italic sets both flags, and each flag is written on every call, so going from Bold to
  // Italic clears the bold.
  previewFont_.setBold(row == ofsBold || row == ofsBoldItalic);
  previewFont_.setItalic(row == ofsItalic || row == ofsBoldItalic);
  showPreview();
}

void TAmbrelHTMLFontForm::SizeClicked() {
  const int row = sizeList_->currentRow();
  if (row < 0) return;
  sizeEdit_->setText(sizeList_->item(row)->text());
  // The row is the enum value: row 5, "5  (18 pt)", gives 18 points. Row 0, "Normal", gives 12.
  previewFont_.setPointSize(HTMLFontSizePoints(static_cast<TAmbrelHTMLFontSize>(row)));
  showPreview();
}

// Serves both boxes and reads both states, so it need not know which one changed.
void TAmbrelHTMLFontForm::EffectsChanged() {
  previewFont_.setStrikeOut(strikeOutBox_->CheckState() == ocsChecked);
  previewFont_.setUnderline(underlineBox_->CheckState() == ocsChecked);
  showPreview();
}

// accept() and reject() both end here, so the position is saved whatever the result, and before
// QDialog::done hides the window.
void TAmbrelHTMLFontForm::done(int result) {
  posSaver_->SavePosition();
  QDialog::done(result);
}

// --- TAmbrelHTMLFontDialog ---------------------------------------------------------------------

TAmbrelHTMLFontDialog::TAmbrelHTMLFontDialog(QObject* owner)
    : QObject(owner), colorDialog_(new TAmbrelHTMLColorDialog(this)), font_(this) {}

TAmbrelHTMLFontDialog::~TAmbrelHTMLFontDialog() {
  // The window has no parent, so Qt's ownership does not delete it. The pointer is null if Execute
  // never ran, which delete accepts.
  delete window_;
  window_ = nullptr;
}

// Builds the window once; later calls return at once, so the handlers and the connection below are
// never made twice.
void TAmbrelHTMLFontDialog::createWindow() {
  if (window_) return;
  window_ = new TAmbrelHTMLFontForm;
  TEPosSaver* saver = window_->PosSaver();
  // Reads the file and section names when called, not when assigned, so names set after the window
  // was built still count. Saving uses the same handler and so the same place.
  saver->OnLoad = [this](TEPosSaver* s) {
    s->SetIniName(posIniName_);
    s->SetIniSection(posIniSection_);
  };
  saver->OnSave = saver->OnLoad;
  saver->OnSectionNotFound = [this](TEPosSaver*) {
    // Centres by subtracting midpoints. With a free area of 1920 x 1040 at the origin and the 400
    // x 364 window, (959, 519) minus (199, 181) puts the top-left corner at (760, 338).
    if (const QScreen* screen = window_->screen())
      window_->move(screen->availableGeometry().center() - window_->rect().center());
  };
  // Comes after the handlers are assigned, so that they are in place for whatever it triggers.
  saver->Loaded();
  connect(window_->ColorCombo(), &TAmbrelColorPickerCombo::OnButtonClick, this, &TAmbrelHTMLFontDialog::MoreColors);
}

// Needs a built window: refresh() runs after createWindow(), and textChanged() checks first.
void TAmbrelHTMLFontDialog::applyTexts() {
  window_->setWindowTitle(caption_);
  window_->OKButton()->SetCaption(okCaption_);
  window_->CancelButton()->SetCaption(cancelCaption_);
  window_->FontNameLabel()->setText(fontNameLabel_);
  window_->FontStyleLabel()->setText(fontStyleLabel_);
  window_->FontSizeLabel()->setText(fontSizeLabel_);
  window_->FontColorLabel()->setText(fontColorLabel_);
  window_->EffectsBox()->setTitle(efectBoxLabel_);
  window_->PreviewBox()->setTitle(previewLabel_);
  window_->UnderlineBox()->SetCaption(underlineLabel_);
  window_->StrikeOutBox()->SetCaption(strikeOutLabel_);
}

void TAmbrelHTMLFontDialog::textChanged(QString& field, const QString& v) {
  if (v == field) return;
  field = v;
  // While the window is hidden or not yet built the text is only stored; the next Execute applies
  // it through refresh().
  if (window_ && window_->isVisible()) applyTexts();
}

void TAmbrelHTMLFontDialog::SetCaption(const QString& v) {
  textChanged(caption_, v);
}
void TAmbrelHTMLFontDialog::SetOKCaption(const QString& v) {
  textChanged(okCaption_, v);
}
void TAmbrelHTMLFontDialog::SetCancelCaption(const QString& v) {
  textChanged(cancelCaption_, v);
}
void TAmbrelHTMLFontDialog::SetFontNameLabel(const QString& v) {
  textChanged(fontNameLabel_, v);
}
void TAmbrelHTMLFontDialog::SetFontStyleLabel(const QString& v) {
  textChanged(fontStyleLabel_, v);
}
void TAmbrelHTMLFontDialog::SetFontSizeLabel(const QString& v) {
  textChanged(fontSizeLabel_, v);
}
void TAmbrelHTMLFontDialog::SetFontColorLabel(const QString& v) {
  textChanged(fontColorLabel_, v);
}
void TAmbrelHTMLFontDialog::SetEfectBoxLabel(const QString& v) {
  textChanged(efectBoxLabel_, v);
}
void TAmbrelHTMLFontDialog::SetUnderlineLabel(const QString& v) {
  textChanged(underlineLabel_, v);
}
void TAmbrelHTMLFontDialog::SetStrikeOutLabel(const QString& v) {
  textChanged(strikeOutLabel_, v);
}
void TAmbrelHTMLFontDialog::SetPreviewLabel(const QString& v) {
  textChanged(previewLabel_, v);
}

// Loads the stored values into the window before each run, which also discards what a cancelled
// run left behind.
void TAmbrelHTMLFontDialog::refresh() {
  TAmbrelHTMLFontForm* w = window_;
  w->setWindowTitle(caption_);
  w->SetPreviewColor(font_.Color());
  w->ColorCombo()->SetPickedColor(font_.Color());
  w->ColorCombo()->SetSelectedColor(font_.Color());

  const int family = FamilyRow(w->FontList(), font_.Name());
  // A stored family that is not in the list falls back to the first row. Pressing OK then stores
  // that first family as the name.
  SelectRow(w->FontList(), family < 0 ? 0 : family);
  // Called directly because selecting the row that is already current emits nothing, and the field
  // and preview must still be brought up to date.
  w->FamilyClicked();

  SelectRow(w->StyleList(), font_.Style());
  w->StyleClicked();
  // StyleClicked returns early when no row is current; the field then shows the first entry
  // instead of stale text. The size field below works the same way.
  w->StyleEdit()->setText(RowText(w->StyleList()));

  w->UnderlineBox()->SetCheckState(font_.Underline() ? ocsChecked : ocsUnChecked);
  w->StrikeOutBox()->SetCheckState(font_.StrikeOut() ? ocsChecked : ocsUnChecked);
  w->EffectsChanged();

  SelectRow(w->SizeList(), font_.Size());
  w->SizeClicked();
  w->SizeEdit()->setText(RowText(w->SizeList()));

  applyTexts();
  w->FamilyEdit()->setFocus();
}

bool TAmbrelHTMLFontDialog::Execute() {
  createWindow();
  refresh();
  if (RunModalWindow(window_) != mrOk) return false;
  // The window is only hidden after the run, so its controls can still be read. Each setter below
  // also writes its value back to the window, where it is already showing.
  TAmbrelHTMLFontForm* w = window_;
  font_.SetColor(w->PreviewColor());
  font_.SetName(RowText(w->FontList()));
  // currentRow() is -1 when nothing is current; max turns that into 0, the "Normal" entry, as for
  // the size below.
  font_.SetStyle(static_cast<TAmbrelHTMLFontStyle>(std::max(w->StyleList()->currentRow(), 0)));
  font_.SetUnderline(w->UnderlineBox()->CheckState() == ocsChecked);
  font_.SetStrikeOut(w->StrikeOutBox()->CheckState() == ocsChecked);
  font_.SetSize(static_cast<TAmbrelHTMLFontSize>(std::max(w->SizeList()->currentRow(), 0)));
  // Emitted once all the values are stored, so a receiver reads the complete new font.
  emit OnExecute();
  return true;
}

void TAmbrelHTMLFontDialog::AssignToFont(QFont* font, TColor* color) const {
  // Without a font nothing is written, not even the colour. The colour pointer itself is optional.
  if (!font) return;
  if (color) *color = font_.Color();
  font->setFamily(font_.Name());
  font->setPointSize(HTMLFontSizePoints(font_.Size()));
  TFontStyles styles = 0;
  if (font_.StrikeOut()) styles |= fsStrikeOut;
  if (font_.Underline()) styles |= fsUnderline;
  if (font_.Style() == ofsBold || font_.Style() == ofsBoldItalic) styles |= fsBold;
  if (font_.Style() == ofsItalic || font_.Style() == ofsBoldItalic) styles |= fsItalic;
  ApplyFontStyles(*font, styles);
}

void TAmbrelHTMLFontDialog::MoreColors() {
  if (!window_) return;
  TAmbrelColorPickerCombo* combo = window_->ColorCombo();
  // The pop-up that held the button goes first.
  if (combo->IsOpen()) combo->CloseUp();
  // The colour window starts from the combo's current colour; cancelling it leaves the combo and
  // the preview unchanged.
  colorDialog_->SetColor(combo->SelectedColor());
  if (!colorDialog_->Execute()) return;
  const TColor c = colorDialog_->Color();
  combo->SetPickedColor(c);
  combo->SetSelectedColor(c);
  // Sets the preview directly, so it does not depend on the combo reporting the change.
  window_->SetPreviewColor(c);
}

}  // namespace qx
