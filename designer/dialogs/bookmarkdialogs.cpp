/*
 * Builds the bookmark and image-properties dialogs of rich text, keeps one shared instance of
 * each, and reaches picture files through two replaceable functions, a chooser and a loader. In
 * the image dialog every change of the source text runs sourceChanged, which loads the file and
 * fills preview and sizes. SetFileName sets that text and then calls SetPicture, which puts the
 * sizes back to 0, so a caller with stored sizes must set them after the name. Browse ends in
 * SetFileName too, so a newly chosen file also starts with both sizes at 0.
 */
#include "designer/dialogs/bookmarkdialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>
#include <exception>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"

namespace qx {

// Caption and patterns alternate, divided by bars; the patterns of one entry are divided by
// semicolons. The first entry joins the patterns of the entries after it, so a new kind has to be
// added in both places.
const char* const kRichPictureFilter =
    "All (*.gif, *.jpg, *.jpeg, *.bmp, *.wmf, *.png)|*.gif;*.jpg;*.jpeg;*.bmp;*.wmf;*.png|GIF Image "
    "(*.gif)|*.gif|JPEG Image File (*.jpg, *.jpeg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|Metafiles "
    "(*.wmf)|*.wmf|PNG Graphics (*.png)|*.png";

namespace {

// A QPointer becomes null when its form is destroyed, so the accessors at the end of the file make
// a new form instead of returning a dangling one.
QPointer<TRV_BookmarkForm> g_bookmarkForm;
QPointer<TRV_ImagePropertiesForm> g_imageForm;

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect where, QWidget* buddy = nullptr) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(where);
  if (buddy) label->setBuddy(buddy);
  return label;
}

// A source the preview takes: a picture kind it knows, in a file that is there.
bool PreviewableSource(const std::string& name) {
  // The extensions carry their dot and are in lower case, because the name's extension is lowered
  // before the comparison: "Photo.JPG" matches ".jpg".
  static const char* const kinds[] = {".gif", ".jpg", ".jpeg", ".bmp", ".emf", ".wmf", ".png"};
  const std::string ext = LowerCase(ExtractFileExt(name));
  bool known = false;
  for (const char* k : kinds) known = known || ext == k;
  if (!known) return false;
  try {
    // A name with a drive is used as it is, any other is resolved first. An empty result or a
    // folder counts as no file.
    const std::string path = PathHasDrive(name) ? name : ResolveNotationPath(name, false);
    return !path.empty() && QFileInfo(ToQString(ToNativePath(path))).isFile();
  } catch (const std::exception&) {
    return false;  // a name that resolves nowhere names no file
  }
}

// Without an installed loader the result is a null image, which the callers show as "Empty
// picture" rather than as an error.
QImage LoadWith(const std::string& name) {
  const TRichPictureLoader& load = RichPictureLoader();
  return load ? load(name) : QImage();
}

}  // namespace

// The reference is to one function-local static, so assigning to the result installs the chooser
// for the whole program, and construction on first use avoids any dependence on static
// initialisation order.
TRichPictureChooser& RichPictureChooser() {
  static TRichPictureChooser chooser;
  return chooser;
}

TRichPictureLoader& RichPictureLoader() {
  static TRichPictureLoader loader;
  return loader;
}

// --- Bookmark ------------------------------------------------------------------------------------

TRV_BookmarkForm::TRV_BookmarkForm(QWidget* parent)
    : TRVItemDialog(QStringLiteral("Bookmark..."), "Bookmarks", true, parent) {
  setObjectName(QStringLiteral("RV_BookmarkForm"));
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(330, 122);
  MakeLabel(this, QStringLiteral("Status:"), QRect(12, 12, 70, 16));
  status_ = MakeLabel(this, QString(), QRect(84, 12, 236, 16));
  status_->setObjectName(QStringLiteral("StatusLabel"));
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("BookmarkEdit"));
  edit_->setGeometry(84, 40, 236, 22);
  MakeLabel(this, QStringLiteral("Bookmark:"), QRect(12, 43, 70, 16), edit_);
  delete_ = new TAmbrelButton(this);
  delete_->setObjectName(QStringLiteral("DeleteButton"));
  delete_->setText(QStringLiteral("Delete"));
  delete_->SetModalResult(3);
  delete_->setGeometry(12, 86, 75, 25);
  Finish(164, 86, 246, 86);
}

// Only the shared instance clears the global; a form created directly leaves it alone. Clearing it
// here, before the base destructors run, keeps RV_BookmarkForm from returning a form that is
// already half destroyed.
TRV_BookmarkForm::~TRV_BookmarkForm() {
  if (g_bookmarkForm == this) g_bookmarkForm = nullptr;
}

void TRV_BookmarkForm::SetStatus(const std::string& text) {
  status_->setText(ToQString(text));
}

std::string TRV_BookmarkForm::Status() const {
  return FromQString(status_->text());
}

void TRV_BookmarkForm::SetBookmarkName(const std::string& name) {
  edit_->setText(ToQString(Trim(name)));
}

std::string TRV_BookmarkForm::GetBookmarkName() const {
  return Trim(FromQString(edit_->text()));
}

void TRV_BookmarkForm::EnableDelete(bool flag) {
  delete_->setEnabled(flag);
}

void TRV_BookmarkForm::showEvent(QShowEvent* e) {
  TRVItemDialog::showEvent(e);
  edit_->setFocus();
}

// Delete is created by this class, so its hover colour is set here in addition to the base's work.
void TRV_BookmarkForm::ApplyHoverColor() {
  TRVItemDialog::ApplyHoverColor();
  delete_->SetMouseEnterColor(GetButtonHoverColor());
}

// --- Image properties ------------------------------------------------------------------------------

TRV_ImagePropertiesForm::TRV_ImagePropertiesForm(QWidget* parent)
    : TRVItemDialog(QStringLiteral("Image properties"), "ImageProperties", true, parent) {
  setObjectName(QStringLiteral("RV_ImagePropertiesForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(434, 254);
  imageEdit_ = new QLineEdit(this);
  imageEdit_->setObjectName(QStringLiteral("ImageEdit"));
  // The user can't type a source; the text changes through code, such as SetFileName after Browse.
  imageEdit_->setReadOnly(true);
  imageEdit_->setGeometry(70, 12, 326, 22);
  MakeLabel(this, QStringLiteral("Source:"), QRect(12, 15, 56, 16), imageEdit_);
  browse_ = new QToolButton(this);
  browse_->setObjectName(QStringLiteral("BrowseButton"));
  browse_->setText(QStringLiteral("..."));
  browse_->setGeometry(398, 12, 24, 22);
  connect(browse_, &QToolButton::clicked, this, [this] { Browse(); });
  // textChanged also fires for setText, and at once, so SetFileName runs sourceChanged in the
  // middle of its own work. It does not fire when the new text equals the old.
  connect(imageEdit_, &QLineEdit::textChanged, this, [this] { sourceChanged(); });
  MakeLabel(this, QStringLiteral("Default size:"), QRect(12, 44, 80, 16));
  status_ = MakeLabel(this, QStringLiteral("Empty picture"), QRect(94, 44, 200, 16));
  status_->setObjectName(QStringLiteral("StatusLabel"));
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("PreviewImage"));
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  preview_->setGeometry(12, 68, 250, 138);
  width_ = new QSpinBox(this);
  width_->setObjectName(QStringLiteral("WidthEdit"));
  // Values outside the range are clamped: for a picture 3000 pixels wide this field shows 2000,
  // while the status line still says 3000.
  width_->setRange(0, 2000);
  width_->setGeometry(326, 80, 60, 22);
  MakeLabel(this, QStringLiteral("Width:"), QRect(276, 83, 48, 16), width_);
  MakeLabel(this, QStringLiteral("pixels"), QRect(390, 83, 40, 16));
  height_ = new QSpinBox(this);
  height_->setObjectName(QStringLiteral("HeightEdit"));
  height_->setRange(0, 2000);
  height_->setGeometry(326, 112, 60, 22);
  MakeLabel(this, QStringLiteral("Height:"), QRect(276, 115, 48, 16), height_);
  MakeLabel(this, QStringLiteral("pixels"), QRect(390, 115, 40, 16));
  Finish(266, 218, 348, 218);
}

TRV_ImagePropertiesForm::~TRV_ImagePropertiesForm() {
  if (g_imageForm == this) g_imageForm = nullptr;
}

void TRV_ImagePropertiesForm::showEvent(QShowEvent* e) {
  TRVItemDialog::showEvent(e);
  if (imageEdit_->isEnabled()) imageEdit_->setFocus();
}

// The source text stays; only picture, preview, status and sizes are reset.
void TRV_ImagePropertiesForm::clearPicture() {
  picture_ = QImage();
  preview_->clear();
  status_->setText(QStringLiteral("Empty picture"));
  width_->setValue(0);
  height_->setValue(0);
}

// The size fields are left to the caller: sourceChanged fills them, SetPicture leaves them at 0.
// picture_ keeps the full image, and only the pixmap on screen is scaled.
void TRV_ImagePropertiesForm::showPicture(const QImage& picture) {
  picture_ = picture;
  QPixmap pixmap = QPixmap::fromImage(picture);
  // The contents rectangle excludes the label's frame. In a box of 250 by 138, a picture of 1000
  // by 276 would be scaled by a quarter to 250 by 69, while one of 100 by 50 keeps its size.
  const QSize box = preview_->contentsRect().size();
  // Stretched into the box only when it would not fit.
  if (pixmap.width() > box.width() || pixmap.height() > box.height())
    pixmap = pixmap.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  preview_->setPixmap(pixmap);
  status_->setText(QStringLiteral("%1 x %2 pixels").arg(picture.width()).arg(picture.height()));
}

void TRV_ImagePropertiesForm::sourceChanged() {
  const std::string name = GetFileName();
  if (!PreviewableSource(name)) return;  // any other text leaves the dialog as it is
  try {
    const QImage picture = LoadWith(name);
    // A file of a known kind that can't be read resets the preview and both sizes, so nothing of
    // the previous picture remains.
    if (picture.isNull()) {
      clearPicture();
      return;
    }
    showPicture(picture);
    width_->setValue(picture.width());
    height_->setValue(picture.height());
  } catch (const std::exception& ex) {
    qWarning("Image properties: %s", ex.what());
    clearPicture();
  }
}

void TRV_ImagePropertiesForm::SetFileName(const std::string& name) {
  const std::string trimmed = Trim(name);
  try {
    // Loading comes before the field is touched: if the loader throws, the old name stays in the
    // field and the picture is cleared.
    const QImage picture = LoadWith(trimmed);
    preview_->clear();
    // This lets the emptied preview repaint. User input is held back so that no click or key can
    // re-enter the dialog halfway through.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // An absolute file is shown as the system writes it.
    imageEdit_->setText(ToQString(PathHasDrive(trimmed) ? ToDisplayPath(trimmed) : trimmed));
    // This must follow setText, whose signal has sourceChanged enter the picture's own sizes;
    // SetPicture resets them to 0. It also refreshes the preview when the name is unchanged and no
    // signal was sent.
    SetPicture(picture);
  } catch (const std::exception& ex) {
    qWarning("Image properties: %s", ex.what());
    clearPicture();
  }
}

void TRV_ImagePropertiesForm::SetPicture(const QImage& picture) {
  try {
    clearPicture();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!picture.isNull()) showPicture(picture);
  } catch (const std::exception& ex) {
    qWarning("Image properties: %s", ex.what());
    clearPicture();
  }
}

// Undoes the display form that SetFileName gives an absolute file. Only text starting with a slash
// is converted; other names are returned as shown, trimmed.
std::string TRV_ImagePropertiesForm::GetFileName() const {
  const std::string text = Trim(FromQString(imageEdit_->text()));
  return !text.empty() && text[0] == '/' ? FromDisplayPath(text) : text;
}

void TRV_ImagePropertiesForm::SetImageWidth(int v) {
  width_->setValue(v);
}
void TRV_ImagePropertiesForm::SetImageHeight(int v) {
  height_->setValue(v);
}
int TRV_ImagePropertiesForm::GetImageWidth() const {
  return width_->value();
}
int TRV_ImagePropertiesForm::GetImageHeight() const {
  return height_->value();
}

void TRV_ImagePropertiesForm::Browse() {
  if (!CheckSystemResources(10)) return;
  const TRichPictureChooser& choose = RichPictureChooser();
  if (!choose) return;
  TRichPictureRequest request;
  // Any folder in SiteName is dropped and the extension added, so a site named "Shop" gives
  // "Shop.qxsi".
  request.SiteFolder = ExtractFileName(SiteName) + ".qxsi";
  request.GroupKind = 8;
  request.Filter = kRichPictureFilter;
  request.SideBarItem = 0;
  request.Caption = "Open";
  std::string chosen;
  // Cancelling and confirming without a file are treated alike: the dialog keeps its picture and
  // sizes.
  if (!choose(request, chosen) || chosen.empty()) return;
  // The chooser returns drive form, so the name is converted before it is compared with the field.
  // Choosing the current file again changes nothing, which preserves sizes already entered;
  // SetFileName would reset them.
  const std::string notation = ToNotationPath(chosen, false);
  if (!SameText(notation, GetFileName())) SetFileName(notation);
}

// The form is made on first use and without a parent, so no owner window deletes it. Later calls
// return the same form with whatever its fields last held.
TRV_BookmarkForm* RV_BookmarkForm() {
  if (!g_bookmarkForm) g_bookmarkForm = new TRV_BookmarkForm;
  return g_bookmarkForm;
}

TRV_ImagePropertiesForm* RV_ImagePropertiesForm() {
  if (!g_imageForm) g_imageForm = new TRV_ImagePropertiesForm;
  return g_imageForm;
}

}  // namespace qx
