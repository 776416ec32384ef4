/*
 * Provides three colour windows and the calls that open them: a palette of ready colours, an
 * editor working in RGB and HSV, and a full-screen picker that reads a pixel from a picture of the
 * screen. In the palette and the editor the current colour lives in the selected-colour panel, and
 * one setter compares a new value with it, stores it and then refreshes the other controls. Those
 * refreshes fire the same change signals as the user does, so a flag held during the setter makes
 * the handlers return at once. The palette hides itself while it runs the picker or the editor,
 * then takes over the colour they return. The entry points set up the shared palette or editor,
 * run it modally and hand the colour back only after OK.
 */
#include "inspector/dialogs/colordialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <cctype>

#include "controller/controllerlists.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/dialogsupport.h"
#include "uikit/ambrelbmpbutton.h"
#include "uikit/htmlcolordialog.h"
#include "uikit/mac/macbutton.h"
#include "uikit/mac/maccolorpalette.h"
#include "uikit/mac/macdraw.h"
#include "uikit/mac/machsv.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// Null means that no such window exists. Each destructor clears its pointer, so a deleted form is
// never handed out and the next request builds a new one.
TColorPaletteForm* g_paletteForm = nullptr;
TColorEditorForm* g_editorForm = nullptr;
TScreenCaptureForm* g_captureForm = nullptr;

constexpr int kCustomPanelWidth = 117;  // the list panel and the gap before it
// The width with the custom colour list showing. Without it the window is 475 - 117 = 358 wide,
// which is also the left edge of that list.
constexpr int kClientWidth = 475;
constexpr int kClientHeight = 228;

// A colour number keeps red in the lowest byte, then green, then blue, the reverse of RRGGBB
// notation: orange FF8000 is the number 0x0080FF.
int RedOf(TColor c) {
  return c & 0xFF;
}
int GreenOf(TColor c) {
  return (c >> 8) & 0xFF;
}
int BlueOf(TColor c) {
  return (c >> 16) & 0xFF;
}

// Hexadecimal digits only, in upper case, at most six: anything else typed is
// dropped. Texts set by the program ("Auto") stay as they are.
QString HexDigitsOnly(const QString& text, int& cursor) {
  QString kept;
  int keptCursor = 0;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // The range test comes first because isxdigit takes only values that fit an unsigned char, and
    // toLatin1 cannot represent characters beyond Latin-1.
    if (c.unicode() > 127 || !std::isxdigit(static_cast<unsigned char>(c.toLatin1()))) continue;
    if (kept.size() >= 6) break;
    kept += c.toUpper();
    // Counts the kept characters that stood before the cursor, so the cursor stays beside the same
    // digit: "12g4" with the cursor at 3 becomes "124" with the cursor at 2.
    if (i < cursor) ++keptCursor;
  }
  cursor = keptCursor;
  return kept;
}

QLineEdit* MakeHexEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(6);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setText("000000");
  // Connected first, so that the dialog's own handler reads the cleaned text.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
    int cursor = edit->cursorPosition();
    const QString kept = HexDigitsOnly(typed, cursor);
    // Clean text is left alone, since setText would drop the undo history and the selection.
    // Lower-case digits count as a difference and are rewritten.
    if (kept == typed) return;
    // setText emits textChanged but not textEdited, so this handler does not call itself. It also
    // moves the cursor to the end, which is why the position is set afterwards.
    edit->setText(kept);
    edit->setCursorPosition(cursor);
  });
  return edit;
}

// The button pictures: drawn on a key colour that the button leaves out.
constexpr QRgb kKeyColor = 0xFFFF00FF;

QImage BlankGlyph() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(kKeyColor);
  return image;
}

QImage PipetteGlyph() {
  QImage image = BlankGlyph();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(80, 80, 80));
  p.drawPolygon(QPolygon({{10, 1}, {14, 5}, {12, 7}, {8, 3}}));
  p.setBrush(QColor(200, 230, 255));
  p.drawPolygon(QPolygon({{9, 5}, {10, 6}, {4, 12}, {3, 11}}));
  p.drawLine(2, 13, 3, 12);
  image.setPixel(0, 15, kKeyColor);
  return image;
}

QImage EditorGlyph() {
  QImage image = BlankGlyph();
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 11; ++x) {
      // A small picture of the gradient: hue runs from 36 to 360 across the ten columns, and
      // saturation falls from 100 in the top row to 9 in the last.
      const TColor c = HSVPercentToColor(x * 36, 100 - (y - 1) * 7, 100);
      image.setPixel(x, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  for (int y = 1; y < 15; ++y) {
    // The hue bar beside it, two pixels wide, running from 25 to 350 degrees downwards.
    const TColor c = HSVPercentToColor(y * 25, 100, 100);
    image.setPixel(12, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    image.setPixel(13, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
  }
  QPainter p(&image);
  p.setPen(Qt::black);
  // The two frames share the line at x = 11. With a one-pixel pen drawRect reaches one pixel past
  // the given width and height, so 11 by 15 covers columns 0 to 11 and rows 0 to 15.
  p.drawRect(0, 0, 11, 15);
  p.drawRect(11, 0, 3, 15);
  // The frame has just painted this corner black; the key colour is put back here.
  image.setPixel(0, 15, kKeyColor);
  return image;
}

TAmbrelBmpButton* MakeGlyphButton(QWidget* parent, const char* name, const QString& hint, const QImage& glyph) {
  auto* b = new TAmbrelBmpButton(parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->SetFlat(true);
  b->SetUseBitmaps(true);
  b->Bitmaps().SetBitmap(glyph);
  b->setFixedSize(24, 22);
  // Reached with Tab but not by clicking, so a click on the button leaves the keyboard focus where
  // it was.
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

TmacColorPalette* MakePalette(QWidget* parent, const char* name, TmacCPalOrient orientation) {
  auto* palette = new TmacColorPalette(parent);
  palette->setObjectName(name);
  palette->SetSheme(mcsCustom);
  palette->SetOrientation(orientation);
  // A cell of 15 and a gap of 1 give a pitch of 16. The palettes' sizes are therefore cells * 16 -
  // 1, as the last cell needs no gap.
  palette->SetCellWidth(15);
  palette->SetCellSpace(1);
  palette->SetIndent(0);
  palette->SetTopIndent(0);
  palette->SetShowButtons(false);
  palette->SetHintStyle(mcphHexAndRGB);
  palette->SetHintHexCaption("#");
  return palette;
}

void AddCells(TmacColorPalette* palette, const std::vector<TColor>& colors) {
  for (TColor c : colors) palette->Cells().Add()->SetColor(c);
}

// From RRGGBB notation to a colour number.
TColor Hex(unsigned rrggbb) {
  // Swaps the byte order: 0xFF8000 goes in and RGB(0xFF, 0x80, 0x00), the number 0x0080FF, comes
  // out.
  return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

// The custom colour rows: a swatch and "#RRGGBB" in the row's state colours.
class TCustomColorDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Draws the whole cell without the base class, so the selection colours have to be chosen here
  // too. The swatch and the caption come from the number in hidden column 1, not from the text in
  // column 0; a row whose number cannot be read shows just its background.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const bool active = option.state & QStyle::State_Active;
    const QPalette& pal = option.palette;
    QColor back = pal.color(QPalette::Base), text = pal.color(QPalette::Text);
    if (selected) {
      back = pal.color(active ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
      text = pal.color(active ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText);
    }
    p->fillRect(option.rect, back);
    bool ok = false;
    const TColor color = index.sibling(index.row(), 1).data().toString().toInt(&ok);
    if (!ok) return;
    const QRect swatch(option.rect.left() + 1, option.rect.top() + 1, 20, option.rect.height() - 2);
    p->fillRect(swatch, ColorToQColor(color));
    p->setPen(Qt::black);
    // One less in each direction, because the outline would otherwise fall one pixel outside the
    // swatch on the right and at the bottom.
    p->drawRect(swatch.adjusted(0, 0, -1, -1));
    p->setPen(text);
    const QRect caption(swatch.right() + 3, swatch.top() + 2, option.rect.right() - swatch.right() - 3,
                        option.rect.height() - 2);
    p->drawText(caption, Qt::AlignLeft | Qt::AlignTop, ToQString(ColorToHexText(color)));
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // With at least 18 pixels of height the swatch, inset by one pixel above and below, is at
    // least 16 high.
    s.setHeight(std::max(s.height(), 18));
    return s;
  }
};

}  // namespace

// --- helpers -----------------------------------------------------------------------------

TColorPanel::TColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
}

void TColorPanel::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  update();
}

void TColorPanel::paintEvent(QPaintEvent* event) {
  {
    // The inner block ends this painter before the base class paints the frame, since two painters
    // must not be active on one widget at the same time. clNone has no colour of its own and shows
    // as the button face.
    QPainter p(this);
    p.fillRect(contentsRect(), ColorToQColor(color_ == clNone ? clBtnFace : color_));
  }
  QFrame::paintEvent(event);
}

// Resolves a system colour to its RGB value, then writes two padded digits for each part, so
// 0x0080FF gives "FF8000". clNone has no such notation; the callers that can hold it deal with it
// before they come here.
QString ColorToRRGGBB(TColor color) {
  const TColor c = ColorToRGB(color);
  return QStringLiteral("%1%2%3")
      .arg(RedOf(c), 2, 16, QLatin1Char('0'))
      .arg(GreenOf(c), 2, 16, QLatin1Char('0'))
      .arg(BlueOf(c), 2, 16, QLatin1Char('0'))
      .toUpper();
}

// Accepts unfinished input, as it runs while the user types. Missing digits are filled with zeros
// on the right, so "12" reads as 120000, a dark red, and a pair that is not hexadecimal counts as
// 0. Characters after the sixth are ignored.
TColor RRGGBBToColor(const QString& text) {
  QString digits = text.left(6);
  while (digits.size() < 6) digits += '0';
  auto pair = [&](int at) {
    bool ok = false;
    const int v = digits.mid(at, 2).toInt(&ok, 16);
    return ok ? v : 0;
  };
  return RGB(pair(0), pair(2), pair(4));
}

bool CanPickFromScreen() {
  // Takes a real picture of the primary screen and checks whether anything came back, so a call
  // costs a full screen capture.
  const QImage probe = TOColorSelectForm::TakeScreenPicture(QGuiApplication::primaryScreen());
  return !probe.isNull();
}

// --- the palette -------------------------------------------------------------------------

TColorPaletteForm::TColorPaletteForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("ColorPaletteForm");
  setWindowTitle("Color Palette");
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetScaled(false);
  setFixedSize(kClientWidth, kClientHeight);
  setMaximumWidth(491);

  buildPalettes();

  autoLabel_ = new QLabel("Auto:", this);
  autoLabel_->setObjectName("AutoLabel");
  autoLabel_->setGeometry(299, 140, 30, 16);

  customColorsLabel_ = new QLabel("Custom colors:", this);
  customColorsLabel_->setObjectName("CustomColorsLabel");
  customColorsLabel_->setGeometry(358, 4, 111, 16);
  backPanel_ = new QWidget(this);
  backPanel_->setObjectName("BackPanel");
  backPanel_->setGeometry(358, 22, 111, 175);
  colorsList_ = new QTreeWidget(backPanel_);
  colorsList_->setObjectName("ColorsTreeList");
  colorsList_->setGeometry(0, 0, 111, 175);
  colorsList_->setColumnCount(2);
  colorsList_->setColumnHidden(1, true);
  colorsList_->setHeaderHidden(true);
  colorsList_->setRootIsDecorated(false);
  colorsList_->setSelectionMode(QAbstractItemView::SingleSelection);
  colorsList_->setItemDelegateForColumn(0, new TCustomColorDelegate(colorsList_));
  // Both are watched because keys and focus changes arrive at the list itself, while mouse events
  // arrive at its viewport.
  colorsList_->installEventFilter(this);
  colorsList_->viewport()->installEventFilter(this);
  // Also fires when the program sets the current row; rowFocused tells the two apart by
  // inSetColor_.
  connect(colorsList_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* row, QTreeWidgetItem*) { rowFocused(row); });

  selectedPanel_ = new TColorPanel(this);
  selectedPanel_->setObjectName("SelectedPanel");
  selectedPanel_->setGeometry(6, 203, 36, 22);
  focusedPanel_ = new TColorPanel(this);
  focusedPanel_->setObjectName("FocusedPanel");
  focusedPanel_->setGeometry(44, 203, 24, 22);
  auto* hash = new QLabel("#", this);
  hash->setGeometry(74, 206, 8, 16);
  rgbEdit_ = MakeHexEdit(this, "RGBEdit");
  rgbEdit_->setGeometry(84, 203, 58, 22);
  connect(rgbEdit_, &QLineEdit::textEdited, this, [this] { rgbEdited(rgbEdit_->text()); });
  // Enter accepts the colour that the typed digits have already set through rgbEdited.
  connect(rgbEdit_, &QLineEdit::returnPressed, this, [this] {
    if (!readOnly_) done(mrOk);
  });

  pickButton_ = MakeGlyphButton(this, "PickButton", "Pick a color", PipetteGlyph());
  pickButton_->move(150, 203);
  editorButton_ = MakeGlyphButton(this, "EditorButton", "Color editor", EditorGlyph());
  editorButton_->move(176, 203);
  connect(pickButton_, &QAbstractButton::clicked, this, [this] { PickFromScreen(); });
  connect(editorButton_, &QAbstractButton::clicked, this, [this] { EditColor(); });
  okButton_ = MakeDialogButton(this, "OKButton", "OK", mrOk);
  cancelButton_ = MakeDialogButton(this, "CancelButton", "Cancel", mrCancel);
  cancelButton_->SetCancel(true);
  okButton_->move(kClientWidth - 130, 203);
  cancelButton_->move(kClientWidth - 66, 203);

  // Black agrees with the "000000" that the edit starts with. The panel is set directly, so no
  // other control is touched.
  selectedPanel_->SetColor(0);
  Loaded();
}

TColorPaletteForm::~TColorPaletteForm() {
  if (g_paletteForm == this) g_paletteForm = nullptr;
}

void TColorPaletteForm::buildPalettes() {
  webPalette_ = MakePalette(this, "WebColorPalette", mpoHorizontal);
  std::vector<TColor> web;
  static constexpr int kSteps[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
  // Yields 216 colours in rows of 18: red is fixed along a row, blue takes three steps and green
  // runs through all six within each. The first six rows use blue 00 to 66, the next six 99 to FF.
  // Cell 1 is 003300, cell 6 is 000033 and cell 18, which starts the second row, is 330000.
  for (int half = 0; half < 2; ++half)
    for (int r = 0; r < 6; ++r)
      for (int b = half * 3; b < half * 3 + 3; ++b)
        for (int g = 0; g < 6; ++g) web.push_back(RGB(kSteps[r], kSteps[g], kSteps[b]));
  AddCells(webPalette_, web);
  webPalette_->setGeometry(6, 6, 18 * 16 - 1, 12 * 16 - 1);

  minPalette_ = MakePalette(this, "MinColorPalette", mpoVertical);
  AddCells(minPalette_, {Hex(0xFFFFFF), Hex(0x00FFFF), Hex(0xFF00FF), Hex(0x0000FF), Hex(0xFFFF00), Hex(0x00FF00),
                         Hex(0xFF0000), Hex(0xC0C0C0), Hex(0x808080), Hex(0x008080), Hex(0x800080), Hex(0x000080),
                         Hex(0x808000), Hex(0x008000), Hex(0x800000), Hex(0x000000)});
  minPalette_->setGeometry(299, 6, 2 * 16 - 1, 8 * 16 - 1);

  graysPalette_ = MakePalette(this, "GraysColorPalette", mpoVertical);
  AddCells(graysPalette_, {Hex(0xFFFFFF), Hex(0xCCCCCC), Hex(0xC0C0C0), Hex(0x999999), Hex(0x808080), Hex(0x666666),
                           Hex(0x333333), Hex(0x000000)});
  graysPalette_->setGeometry(334, 6, 15, 8 * 16 - 1);

  autoPalette_ = MakePalette(this, "AutoColorPalette", mpoVertical);
  autoPalette_->SetCellWidth(21);
  // This palette's single cell stands for "no colour", and clNone travels through SetSelectedColor
  // like any other choice.
  autoPalette_->Cells().Add()->SetColor(clNone);
  autoPalette_->Cells().Items(0)->SetHint("Auto");
  autoPalette_->setGeometry(330, 137, 21, 21);

  for (TmacColorPalette* palette : {webPalette_, minPalette_, graysPalette_, autoPalette_}) {
    palette->OnForeColorChange = [this](TmacColorPalette* sender) { paletteChosen(sender); };
    // A click on the colour already marked changes nothing in the palette, yet it is a choice.
    palette->OnCellClick = [this](TmacColorPalette* sender, int) {
      // If the colour change has already closed the form, it is hidden by now and the same click
      // must not finish it a second time.
      if (isVisible()) paletteChosen(sender);
    };
    palette->OnFocusChange = [this](TmacColorPalette* sender) {
      // Previews the cell under the mouse or keyboard without choosing it. A negative index means
      // no cell, and then the last preview stays.
      if (!inSetColor_ && sender->HotIndex() >= 0) focusedPanel_->SetColor(sender->HotColor());
    };
  }
}

TColor TColorPaletteForm::GetSelectedColor() const {
  return selectedPanel_->Color();
}

// The one way to change the palette's colour: it keeps the panels, the edit, the four palettes and
// the custom list in step. It does not look at the read-only state, so the program can still show
// a colour while the user's handlers are blocked.
void TColorPaletteForm::SetSelectedColor(TColor color) {
  if (inSetColor_) return;
  inSetColor_ = true;
  // Clears the flag on every way out, including the early return for an unchanged colour. A flag
  // left set would make the form ignore all further choices.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inSetColor_};
  // clNone is kept apart because it is a marker, not a colour that could be resolved to RGB.
  const TColor rgb = color == clNone ? color : ColorToRGB(color);
  const TColor shown = selectedPanel_->Color();
  // Compares resolved values, so a system colour that looks the same as the current one counts as
  // no change, and the number already stored stays.
  if (rgb == (shown == clNone ? shown : ColorToRGB(shown))) return;
  // Stores the colour as given, so a system colour remains a system colour in the result.
  selectedPanel_->SetColor(color);
  focusedPanel_->SetColor(color);
  // Text being typed is not rewritten: after "12" the colour is 120000, and putting that into the
  // edit would block the third digit.
  if (!fromRGBEdit_) rgbEdit_->setText(color == clNone ? QStringLiteral("Auto") : ColorToRRGGBB(rgb));
  for (TmacColorPalette* palette : {webPalette_, minPalette_, graysPalette_, autoPalette_})
    palette->SetForeColor(color);
  // A colour that is not in the custom list removes the mark from whichever row had it.
  const int row = FindCustomColorRow(color);
  colorsList_->setCurrentItem(row >= 0 ? colorsList_->topLevelItem(row) : nullptr);
}

// Compares the stored numbers as they are, without resolving system colours. Rows for clNone are
// never added, so looking for it finds nothing and returns -1.
int TColorPaletteForm::FindCustomColorRow(TColor color) const {
  for (int i = 0; i < colorsList_->topLevelItemCount(); ++i) {
    bool ok = false;
    const int number = colorsList_->topLevelItem(i)->text(1).toInt(&ok);
    if ((ok ? number : clNone) == color) return i;
  }
  return -1;
}

void TColorPaletteForm::paletteChosen(TmacColorPalette* palette) {
  if (inSetColor_ || readOnly_) return;
  // The colour is stored before done, because the caller reads it from the panel once the modal
  // loop has ended.
  SetSelectedColor(palette->ForeColor());
  if (palette == autoPalette_) autoChosen_ = true;
  done(mrOk);
}

void TColorPaletteForm::rgbEdited(const QString& text) {
  if (inSetColor_ || readOnly_) return;
  // Tells SetSelectedColor to leave the edit's text alone. Typing changes the colour at once but
  // does not close the window.
  fromRGBEdit_ = true;
  SetSelectedColor(RRGGBBToColor(text));
  fromRGBEdit_ = false;
}

// The result says whether color may be used; without a row it is not written at all, and with an
// unreadable number it is 0.
bool TColorPaletteForm::rowColor(const QTreeWidgetItem* row, TColor& color) const {
  if (!row) return false;
  bool ok = false;
  color = row->text(1).toInt(&ok);
  return ok;
}

// Moving through the rows with the keyboard only changes the colour. Closing is left to Enter and
// to a finished mouse click in eventFilter.
void TColorPaletteForm::rowFocused(QTreeWidgetItem* row) {
  TColor color;
  if (inSetColor_ || readOnly_ || !rowColor(row, color)) return;
  SetSelectedColor(color);
}

void TColorPaletteForm::fillCustomColors() {
  // Filled once for each opening. Hiding and showing again for a screen pick keeps the rows;
  // closed() clears the flag, so the next opening reads the list afresh.
  if (customFilled_) return;
  customFilled_ = true;
  // The old value is restored at the end instead of plain false, so a call made while the flag is
  // already set does not lift the guard early.
  const bool guarded = inSetColor_;
  inSetColor_ = true;  // the rows appear without choosing anything
  colorsList_->clear();
  for (const std::string& text : CustomColorList()) {
    const TColor color = TextToColorOrNone(text);
    if (color == clNone) continue;
    // Column 1 holds the colour number that the delegate, the row search and rowColor read back.
    // Entries that give clNone have been skipped above.
    new QTreeWidgetItem(colorsList_, QStringList{ToQString(text), QString::number(color)});
  }
  // The colour is usually set before the window shows, when these rows did not exist yet, so its
  // row is looked up again here.
  const int row = FindCustomColorRow(GetSelectedColor());
  colorsList_->setCurrentItem(row >= 0 ? colorsList_->topLevelItem(row) : nullptr);
  inSetColor_ = guarded;
}

void TColorPaletteForm::SetAutoVisible(bool visible) {
  autoLabel_->setVisible(visible);
  autoPalette_->setVisible(visible);
}

void TColorPaletteForm::SetCustomColorsVisible(bool visible) {
  backPanel_->setVisible(visible);
  customColorsLabel_->setVisible(visible);
  // The width moves by a relative amount, so it may change only when the state does; a repeated
  // call would shrink or widen the window again.
  if (visible == customVisible_) return;
  customVisible_ = visible;
  const int w = width() + (visible ? kCustomPanelWidth : -kCustomPanelWidth);
  setFixedWidth(w);
  // The buttons keep their distance from the right edge: at a width of 358 OK moves to 228 and
  // Cancel to 292.
  okButton_->move(w - 130, okButton_->y());
  cancelButton_->move(w - 66, cancelButton_->y());
}

void TColorPaletteForm::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  for (TmacColorPalette* palette : {webPalette_, minPalette_, graysPalette_, autoPalette_})
    palette->setEnabled(!readOnly);
  // Read-only rather than disabled, so the value can still be selected and copied. Cancel is not
  // touched and remains the way out.
  rgbEdit_->setReadOnly(readOnly);
  colorsList_->setEnabled(!readOnly);
  pickButton_->setEnabled(!readOnly);
  editorButton_->setEnabled(!readOnly);
  okButton_->setEnabled(!readOnly);
}

int TColorPaletteForm::ShowModalAt(int x, int y) {
  hide();
  HideCaption(this);
  // Negative coordinates are raised to 0. While dropAt_ holds a value, showEvent places the window
  // once more.
  dropAt_ = QPoint(std::max(0, x), std::max(0, y));
  placeDropDown();
  const int result = exec();
  // Forgotten after the run, so a later centred showing is not moved to the old place. The caption
  // comes back for the same reason, as the form is reused.
  dropAt_.reset();
  ShowCaption(this);
  return result;
}

// Needs dropAt_ to hold a point: ShowModalAt sets it just before the call, and showEvent checks
// it.
void TColorPaletteForm::placeDropDown() {
  // The frame is known for certain only once the window shows; so this runs then again.
  QRect r(*dropAt_, frameGeometry().size());
  QRect area;
  KeepRectOnScreen(r, area);
  move(r.topLeft());
}

int TColorPaletteForm::ShowModalCentered() {
  ShowCaption(this);
  CentreOnScreen(this);
  return exec();
}

void TColorPaletteForm::showEvent(QShowEvent* event) {
  // The caller's window looks active while its palette is up.
  keepLook_.Hold(keepActiveForm_);
  TUnscaledForm::showEvent(event);
  fillCustomColors();
  // Cleared on show and not on close, so the answer can still be read after the window has gone.
  autoChosen_ = false;
  focusedPanel_->SetColor(clBtnFace);
  // Asked at every show, so the button disappears when no picture of the screen can be taken.
  pickButton_->setVisible(CanPickFromScreen());
  ApplyButtonHoverColor({okButton_, cancelButton_, pickButton_, editorButton_});
  rgbEdit_->setFocus();
  rgbEdit_->selectAll();
  if (dropAt_) placeDropDown();
  KeepFormReachable(this);
}

void TColorPaletteForm::hideEvent(QHideEvent* event) {
  TUnscaledForm::hideEvent(event);
  keepLook_.Release();
  // Holds for one showing, so a later opening does not keep an earlier caller's window looking
  // active.
  keepActiveForm_ = nullptr;
}

// Puts back the defaults, as the same form serves several callers: no Auto cell, the custom
// colours visible and the list due for reading again.
void TColorPaletteForm::closed() {
  customFilled_ = false;
  SetAutoVisible(false);
  SetCustomColorsVisible(true);
}

void TColorPaletteForm::done(int result) {
  // The base class hides the window first, so the user does not see closed() change its width and
  // contents. The chosen colour is not reset and stays readable.
  TUnscaledForm::done(result);
  closed();
}

bool TColorPaletteForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == colorsList_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !readOnly_) {
        TColor color;
        if (rowColor(colorsList_->currentItem(), color)) {
          SetSelectedColor(color);
          done(mrOk);
        }
        // Enter is used up here even when no row is current, so it does not travel on to the
        // dialog's default button.
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      // Coming back to the list takes its current row's colour again, since no change of row would
      // report it.
      rowFocused(colorsList_->currentItem());
    }
  } else if (watched == colorsList_->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      pressedOnRow_ = colorsList_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()) != nullptr;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      QTreeWidgetItem* row = colorsList_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      // Closes only for a click that begins on a row and ends on the current one. A press on the
      // empty area dragged onto a row does nothing.
      const bool close = pressedOnRow_ && row && row == colorsList_->currentItem() && !readOnly_;
      pressedOnRow_ = false;
      if (close) {
        // The list first takes the press and release for its own selection.
        QTimer::singleShot(0, this, [this] {
          TColor color;
          // Checked again because the form may have closed, or the current row changed, before the
          // timer ran. With this form as the timer's context, the call is dropped if the form is
          // deleted.
          if (isVisible() && rowColor(colorsList_->currentItem(), color)) {
            SetSelectedColor(color);
            done(mrOk);
          }
        });
      }
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

void TColorPaletteForm::PickFromScreen() {
  if (!CheckSystemResources(10) || readOnly_) return;
  const QPoint at = pos();
  hide();
  // Lets the hiding take effect on the screen before the picker's constructor takes its picture;
  // otherwise the palette would be in it.
  QApplication::processEvents();
  if (!g_captureForm) g_captureForm = new TScreenCaptureForm(this);
  // Turns null if the form is destroyed during its own run, so neither the check below nor the
  // delete touches a dead object.
  QPointer<TScreenCaptureForm> picker = g_captureForm;
  const int result = picker->exec();
  // Unlike EditColor, a pick does not close the palette: it comes back at its old place with the
  // new colour shown.
  if (picker && result == mrOk) SetSelectedColor(picker->PickedColor());
  // The picker lives for one pick, with its own picture of the screen.
  delete picker.data();
  move(at);
  show();
}

void TColorPaletteForm::EditColor() {
  if (!CheckSystemResources(10) || readOnly_) return;
  TColorEditorForm* editor = ColorEditorForm();
  const TColor start = GetSelectedColor();
  // The editor has no state for "no colour", so Auto starts it at black.
  editor->SetColor(start == clNone ? 0 : start);
  QApplication::processEvents();
  const QPoint at = pos();
  hide();
  QApplication::processEvents();
  if (editor->exec() == mrOk) {
    SetSelectedColor(editor->GetColor());
    // OK in the editor is the final choice and closes the palette too. After Cancel the palette
    // returns with its colour unchanged.
    done(mrOk);
  } else {
    move(at);
    show();
  }
  FreeAndNilOnWin9x(g_editorForm);
}

// Built at the first request and without a parent, so it outlives the window that asked for it and
// is used again.
TColorPaletteForm* ColorPaletteForm() {
  if (!g_paletteForm) g_paletteForm = new TColorPaletteForm();
  return g_paletteForm;
}

// --- the colour editor -------------------------------------------------------------------

TColorEditorForm::TColorEditorForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("ColorEditorForm");
  setWindowTitle("Color...");
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetScaled(false);
  setFixedSize(444, 255);

  gradient_ = new TmacHSVGradient(this);
  gradient_->setObjectName("HSVGradient");
  gradient_->SetReverse(true);
  gradient_->SetColorPointer(mcptCircle);
  gradient_->setGeometry(8, 8, 240, 240);
  hueSlider_ = new TmacHueSlider(this);
  hueSlider_->setObjectName("HueSlider");
  hueSlider_->SetOriantation(mcsoVertical);
  hueSlider_->setGeometry(254, 2, 26, 252);
  // The slider and the gradient work as a pair; a colour chosen with them reaches the form through
  // the gradient's OnChange.
  hueSlider_->SetHSVGradient(gradient_);
  gradient_->OnChange = [this](TmacCustomColorGradient*) { gradientChanged(); };

  selectedPanel_ = new TColorPanel(this);
  selectedPanel_->setObjectName("SelectedPanel");
  selectedPanel_->setGeometry(290, 8, 146, 40);
  // Makes the panel differ from black, so that SetColor(0) below counts as a change and fills all
  // the fields.
  selectedPanel_->SetColor(clNone);

  auto* hash = new QLabel("#", this);
  hash->setGeometry(290, 58, 44, 20);
  rgbEdit_ = MakeHexEdit(this, "RGBEdit");
  rgbEdit_->setGeometry(334, 58, 64, 20);
  connect(rgbEdit_, &QLineEdit::textEdited, this, [this] { rgbEdited(rgbEdit_->text()); });

  auto spin = [this](const char* name, const char* caption, int max, int x, int y) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(x, y, 44, 20);
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(0, max);
    box->setGeometry(x + 44, y, 48, 20);
    label->setBuddy(box);
    // Lets the form's eventFilter see Enter before the box does.
    box->installEventFilter(this);
    return box;
  };
  red_ = spin("RedSpinEdit", "&Red:", 255, 290, 90);
  green_ = spin("GreenSpinEdit", "&Green:", 255, 290, 116);
  blue_ = spin("BlueSpinEdit", "&Blue:", 255, 290, 142);
  hue_ = spin("HueSpinEdit", "&Hue:", 360, 290, 172);
  saturation_ = spin("SaturationSpinEdit", "&Sat:", 100, 290, 198);
  brightness_ = spin("BrightnessSpinEdit", "B&right:", 100, 290, 224);
  // valueChanged also fires for setValue, so one SetColor call runs these handlers up to six
  // times; inSetColor_ makes them return.
  for (QSpinBox* box : {red_, green_, blue_}) connect(box, &QSpinBox::valueChanged, this, [this] { rgbSpinChanged(); });
  for (QSpinBox* box : {hue_, saturation_, brightness_})
    connect(box, &QSpinBox::valueChanged, this, [this] { hsvSpinChanged(); });
  rgbEdit_->installEventFilter(this);

  okButton_ = MakeDialogButton(this, "OKButton", "OK", mrOk);
  cancelButton_ = MakeDialogButton(this, "CancelButton", "Cancel", mrCancel);
  cancelButton_->SetCancel(true);
  okButton_->move(384, 198);
  cancelButton_->move(384, 224);

  SetColor(0);
  Loaded();
  conventions_ = new TDialogConventions(this, "ColorEdit");
}

TColorEditorForm::~TColorEditorForm() {
  if (g_editorForm == this) g_editorForm = nullptr;
}

TColor TColorEditorForm::GetColor() const {
  return selectedPanel_->Color();
}

void TColorEditorForm::SetColor(TColor color) {
  if (inSetColor_) return;
  const TColor rgb = ColorToRGB(color);
  // Also keeps typed HSV values that do not alter the colour. At brightness 0 any hue gives black,
  // so a hue of 120 stays in its box and counts as soon as the brightness is raised.
  if (rgb == selectedPanel_->Color()) return;
  inSetColor_ = true;
  selectedPanel_->SetColor(rgb);
  int h = 0, s = 0, v = 0;
  // All six boxes are filled from the RGB value. After an HSV edit the numbers therefore come back
  // through RGB and may differ slightly from what was entered.
  RGBToHSVPercent(RedOf(rgb), GreenOf(rgb), BlueOf(rgb), h, s, v);
  red_->setValue(RedOf(rgb));
  green_->setValue(GreenOf(rgb));
  blue_->setValue(BlueOf(rgb));
  hue_->setValue(h);
  saturation_->setValue(s);
  brightness_->setValue(v);
  if (!fromRGBEdit_) rgbEdit_->setText(ColorToRRGGBB(rgb));
  // When the change came from the gradient, the slider and gradient already show it; setting them
  // again could shift the point the user is dragging.
  if (!fromGradient_) hueSlider_->SetColor(rgb);
  inSetColor_ = false;
}

void TColorEditorForm::rgbSpinChanged() {
  if (inSetColor_) return;
  SetColor(RGB(red_->value(), green_->value(), blue_->value()));
}

void TColorEditorForm::hsvSpinChanged() {
  if (inSetColor_) return;
  SetColor(HSVPercentToColor(hue_->value(), saturation_->value(), brightness_->value()));
}

void TColorEditorForm::rgbEdited(const QString& text) {
  if (inSetColor_) return;
  fromRGBEdit_ = true;
  SetColor(RRGGBBToColor(text));
  fromRGBEdit_ = false;
}

void TColorEditorForm::gradientChanged() {
  if (inSetColor_) return;
  const TColor c = gradient_->GetSelectedColor();
  // A negative number is not a colour, and the current one stays.
  if (c < 0) return;
  fromGradient_ = true;
  SetColor(c);
  fromGradient_ = false;
}

void TColorEditorForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  // Repeated at every show because the form is reused and may have been left with the focus in
  // another field.
  okButton_->SetDefault(true);
  okButton_->setFocus();
}

bool TColorEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Takes over digits still being edited. The change runs through the box's handler into
      // SetColor, so the panel is up to date before done.
      if (auto* box = qobject_cast<QSpinBox*>(watched)) box->interpretText();
      done(mrOk);
      return true;
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

void TColorEditorForm::done(int result) {
  // Saved while the window is still in place, before the base class hides it, and for Cancel as
  // well as OK. Relies on conventions_, which the constructor creates last.
  conventions_->PosSaver()->SavePosition();
  TUnscaledForm::done(result);
}

TColorEditorForm* ColorEditorForm() {
  if (!g_editorForm) g_editorForm = new TColorEditorForm();
  return g_editorForm;
}

// --- the screen picker -------------------------------------------------------------------

TScreenCaptureForm::TScreenCaptureForm(QWidget* parent) : TUnscaledForm(parent) {
  // The picture first, before this form covers the screen.
  QScreen* screen = QGuiApplication::primaryScreen();
  // A failed capture stays a null image: the window is then painted black and each point reads as
  // colour 0.
  snapshot_ = TOColorSelectForm::TakeScreenPicture(screen).convertToFormat(QImage::Format_RGB32);
  const QRect g = screen ? screen->geometry() : QRect(0, 0, 640, 480);
  // Where the picture's pixel (0, 0) lies in global coordinates. With an origin of (1920, 0) the
  // global point (2000, 50) is pixel (80, 50).
  origin_ = g.topLeft();

  setObjectName("ScreenCaptureForm");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  SetScaled(false);
  // paintEvent covers the whole window, so erasing it first would only cause flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, moves arrive only while a button is held, and the panel could not follow the
  // mouse.
  setMouseTracking(true);
  setGeometry(g);
  setWindowState(Qt::WindowMaximized);
  const QCursor picker(QPixmap(":/qx/QX_COLORPICKER_CURSOR"), 2, 29);
  setCursor(picker);

  strip_ = new QFrame(this);
  strip_->setObjectName("CapturedStrip");
  strip_->setStyleSheet("QFrame#CapturedStrip { background: #d4d0c8; border: 1px solid red; }");
  strip_->setGeometry(0, 0, 62, 26);
  capturedPanel_ = new TColorPanel(strip_);
  capturedPanel_->setObjectName("CapturedColorPanel");
  capturedPanel_->setGeometry(2, 2, 30, 22);
  capturedPanel_->SetColor(0);
  zoomButton_ = new TmacSpeedButton(strip_);
  zoomButton_->setObjectName("ZoomButton");
  zoomButton_->SetCaption("Z");
  zoomButton_->SetShowCaption(true);
  // A group of its own together with AllowAllUp makes this a toggle: it stays down after one click
  // and comes up after the next.
  zoomButton_->SetGroupIndex(1);
  zoomButton_->SetAllowAllUp(true);
  zoomButton_->setToolTip("Zoom");
  zoomButton_->setGeometry(35, 2, 24, 22);
  connect(zoomButton_, &TmacCustomControl::OnClick, this, [this] {
    zoomPanel_->setVisible(zoomButton_->Down());
    update();
  });

  zoomPanel_ = new QFrame(this);
  zoomPanel_->setObjectName("ZoomPanel");
  zoomPanel_->setFrameStyle(QFrame::Box | QFrame::Plain);
  zoomPanel_->setStyleSheet("QFrame#ZoomPanel { background: #d4d0c8; }");
  zoomPanel_->setGeometry(80, 40, 120, 140);
  // These limits are the two heights that Roll switches between: 23 leaves just the title, 140 is
  // fully open.
  zoomPanel_->setMinimumHeight(23);
  zoomPanel_->setMaximumHeight(140);
  zoomPanel_->hide();
  zoomPanel_->installEventFilter(this);
  movePanel_ = new QLabel("Zoom", zoomPanel_);
  movePanel_->setObjectName("MovePanel");
  movePanel_->setAlignment(Qt::AlignCenter);
  movePanel_->setStyleSheet("QLabel#MovePanel { background: #0a246a; color: white; }");
  movePanel_->installEventFilter(this);
  rollButton_ = new TmacSpeedButton(movePanel_);
  rollButton_->setObjectName("RollButton");
  rollButton_->SetCaption("^");
  rollButton_->SetShowCaption(true);
  rollButton_->setToolTip("Roll up");
  moveButton_ = new TmacSpeedButton(movePanel_);
  moveButton_->setObjectName("MoveButton");
  moveButton_->SetCaption("v");
  moveButton_->SetShowCaption(true);
  moveButton_->setToolTip("Move the title");
  connect(rollButton_, &TmacCustomControl::OnClick, this, [this] { Roll(); });
  connect(moveButton_, &TmacCustomControl::OnClick, this, [this] { MoveTitle(); });
  zoomBox_ = new QWidget(zoomPanel_);
  zoomBox_->setObjectName("ZoomBox");
  zoomBox_->setAttribute(Qt::WA_OpaquePaintEvent);
  zoomBox_->setMouseTracking(true);
  zoomBox_->setCursor(picker);
  zoomBox_->installEventFilter(this);
  // The panel got its size before the event filter was installed, so the first layout has to be
  // asked for here.
  layoutZoomPanel();
  Loaded();
}

TScreenCaptureForm::~TScreenCaptureForm() {
  if (g_captureForm == this) g_captureForm = nullptr;
}

TColor TScreenCaptureForm::CapturedColor() const {
  return capturedPanel_->Color();
}

// Goes through global coordinates, so the right pixel is found even if the window does not start
// at the screen's corner. A point outside the picture gives 0, black.
TColor TScreenCaptureForm::SnapshotColorAt(QPoint p) const {
  const QPoint at = mapToGlobal(p) - origin_;
  if (!snapshot_.valid(at)) return 0;
  const QRgb c = snapshot_.pixel(at);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Places the title, its buttons and the zoom box for the panel's present size. At 120 by 140 with
// the title on top, the title takes rows 1 to 20 and the box starts at 21 with a height of 118;
// with the title at the bottom it starts at 119 and the box at 1. It changes only children, so
// calling it from the panel's own Resize event does not loop.
void TScreenCaptureForm::layoutZoomPanel() {
  const int w = zoomPanel_->width(), h = zoomPanel_->height();
  const int title = 20;
  const int titleTop = titleAtBottom_ ? h - title - 1 : 1;
  movePanel_->setGeometry(1, titleTop, w - 2, title);
  rollButton_->setGeometry(w - 2 - 38, 2, 17, 16);
  moveButton_->setGeometry(w - 2 - 19, 2, 17, 16);
  const int boxTop = titleAtBottom_ ? 1 : title + 1;
  zoomBox_->setGeometry(1, boxTop, w - 2, std::max(0, h - title - 2));
  // At the rolled-up height of 23 the box would be one pixel high and is hidden instead.
  zoomBox_->setVisible(h > title + 3);
}

void TScreenCaptureForm::Roll() {
  const bool rollUp = zoomPanel_->height() > 23;
  zoomPanel_->resize(zoomPanel_->width(), rollUp ? 23 : 140);
  // Rolled up there is nothing but the title, so moving it to the other end has no meaning.
  moveButton_->setEnabled(!rollUp);
  layoutZoomPanel();
  update();
}

void TScreenCaptureForm::MoveTitle() {
  titleAtBottom_ = !titleAtBottom_;
  // The arrow points to where the next click will take the title.
  moveButton_->SetCaption(titleAtBottom_ ? "^" : "v");
  layoutZoomPanel();
  zoomBox_->update();
}

QImage TScreenCaptureForm::ZoomPicture() const {
  const QSize size = zoomBox_->size();
  QImage out(size, QImage::Format_RGB32);
  // Parts of the box that lie outside the screen picture keep this black.
  out.fill(Qt::black);
  if (size.isEmpty()) return out;
  // The area under the box, stretched four times: the box shows its own top-left quarter enlarged.
  const QPoint topLeft = zoomBox_->mapToGlobal(QPoint(0, 0)) - origin_;
  const QRect source(topLeft, size);
  QPainter p(&out);
  // Without smoothing each screen pixel becomes a plain 4 by 4 block, so the colours read from the
  // zoom are real ones. Box point (40, 8) shows the pixel 10 to the right of and 2 below the box's
  // corner.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(QRect(QPoint(0, 0), size * 4), snapshot_, source);
  return out;
}

TColor TScreenCaptureForm::ZoomColorAt(QPoint p) const {
  // Reads from the same picture that the box paints, so the colour taken is the one seen under the
  // mouse. It is drawn anew on every call, including each mouse move.
  const QImage picture = ZoomPicture();
  if (!picture.valid(p)) return 0;
  const QRgb c = picture.pixel(p);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

void TScreenCaptureForm::showCaptured(TColor color) {
  capturedPanel_->SetColor(color);
}

void TScreenCaptureForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  // Offset by the window's own position, so each pixel of the picture lies exactly over its place
  // on the screen.
  if (!snapshot_.isNull()) p.drawImage(origin_ - mapToGlobal(QPoint(0, 0)), snapshot_);
  // The box shows what lies under it, so the update() calls after dragging or rolling refresh it
  // through here.
  if (zoomBox_->isVisible()) zoomBox_->update();
}

void TScreenCaptureForm::mouseMoveEvent(QMouseEvent* event) {
  showCaptured(SnapshotColorAt(event->position().toPoint()));
}

void TScreenCaptureForm::mousePressEvent(QMouseEvent* event) {
  // The pick happens on the press, with any mouse button, and is stored before done because the
  // palette reads it after the run.
  picked_ = SnapshotColorAt(event->position().toPoint());
  showCaptured(picked_);
  done(mrOk);
}

void TScreenCaptureForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: done(mrCancel); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Enter takes the colour under the mouse, the one the panel shows.
      picked_ = CapturedColor();
      done(mrOk);
      return;
    }
    default: TUnscaledForm::keyPressEvent(event);
  }
}

bool TScreenCaptureForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == zoomBox_) {
    switch (event->type()) {
      case QEvent::Paint: {
        QPainter p(zoomBox_);
        p.drawImage(0, 0, ZoomPicture());
        // Reported as handled, so the plain widget does not paint over the picture.
        return true;
      }
      case QEvent::MouseMove:
        showCaptured(ZoomColorAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        return true;
      case QEvent::MouseButtonPress:
        picked_ = ZoomColorAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        showCaptured(picked_);
        done(mrOk);
        return true;
      default: break;
    }
  } else if (watched == movePanel_ || watched == zoomPanel_) {
    // Only the mouse cases below read it.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
          dragging_ = true;
          // The distance between the mouse and the panel's corner, kept for the drag. Pressed at
          // (500, 300) with the panel at (80, 40) it is (420, 260); a move to (510, 305) then puts
          // the panel at (90, 45).
          dragFrom_ = mouse->globalPosition().toPoint() - zoomPanel_->pos();
        }
        // Used up for every button: passed on, the press would reach the form, which would take it
        // as a colour pick and close.
        return true;
      case QEvent::MouseMove:
        if (dragging_) {
          zoomPanel_->move(mouse->globalPosition().toPoint() - dragFrom_);
          update();
        }
        return true;
      case QEvent::MouseButtonRelease: dragging_ = false; return true;
      case QEvent::Move:
      case QEvent::Resize:
        if (watched == zoomPanel_) {
          layoutZoomPanel();
          update();
        }
        // Not used up, unlike the mouse events: the panel still has to process its own move or
        // resize.
        break;
      default: break;
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

TScreenCaptureForm* ScreenCaptureForm() {
  // Does not create the form, unlike the other two accessors. It returns null except while a pick
  // is under way.
  return g_captureForm;
}

// --- entry points ------------------------------------------------------------------------

bool ExecuteColorPalette(TColor& color, bool readOnly, bool withAuto, QPoint at, QWidget* keepActive) {
  if (!CheckSystemResources(10)) return false;
  TColorPaletteForm* palette = ColorPaletteForm();
  // The form is shared, so each setting is given anew before the run, and the read-only state and
  // the window to keep active are taken back after it.
  palette->SetKeepActiveForm(keepActive);
  palette->SetReadOnly(readOnly);
  palette->SetAutoVisible(withAuto);
  palette->SetSelectedColor(color);
  // A null point is (0, 0), so that position means "centred" and cannot be asked for as a
  // drop-down place.
  const int result = at.isNull() ? palette->ShowModalCentered() : palette->ShowModalAt(at.x(), at.y());
  palette->SetReadOnly(false);
  palette->SetKeepActiveForm(nullptr);
  const bool ok = result == mrOk && !readOnly;
  // Read before the call below, which may release the form. In read-only mode or after Cancel the
  // caller's colour stays untouched.
  if (ok) color = palette->GetSelectedColor();
  FreeAndNilOnWin9x(g_paletteForm);
  return ok;
}

namespace {
// Accepts the digits with or without a leading "#". Short forms are not doubled as in CSS: "#123"
// is filled up to 123000.
TColor WizardColor(const std::string& text) {
  const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  return RRGGBBToColor(ToQString(Trim(digits)));
}
}  // namespace

bool WizardEditColor(const std::string& color, std::string& chosen) {
  if (!CheckSystemResources(10)) return false;
  TColorEditorForm* editor = ColorEditorForm();
  editor->SetColor(WizardColor(color));
  // chosen is written only after OK; it then holds six upper-case digits without "#".
  if (editor->exec() != mrOk) return false;
  chosen = FromQString(ColorToRRGGBB(editor->GetColor()));
  return true;
}

bool WizardPickPaletteColor(const std::string& color, std::string& chosen) {
  // Empty or blank text means the automatic colour, which the palette shows as Auto.
  TColor c = Trim(color).empty() ? clNone : WizardColor(color);
  if (!ExecuteColorPalette(c, false, true, QPoint(), QApplication::activeWindow())) return false;
  const bool autoChosen = ColorPaletteForm()->AutoChosen() || c == clNone;
  // Auto goes back as empty text, the same form that this function reads as Auto on the next call.
  chosen = autoChosen ? std::string() : FromQString(ColorToRRGGBB(c));
  return true;
}

}  // namespace qx
