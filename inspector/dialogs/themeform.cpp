#include "inspector/dialogs/themeform.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controller/membership.h"
#include "foundation/eventlog.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/uiservices.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/dialogsupport.h"
#include "model/element.h"
#include "model/node.h"
#include "model/page.h"
#include "uikit/possaver.h"

namespace qx {

const char* const kNoPreviewMarker = "??????****??????";

namespace {
TThemeForm* g_themeForm = nullptr;
const char* const kNone = "<none>";
}  // namespace

std::string& TThemeForm::PreviewedTheme() {
  static std::string previewed = kNoPreviewMarker;
  return previewed;
}

TThemeForm::TThemeForm(QWidget* parent) : TRollUpForm(parent) {
  setObjectName("ThemeForm");
  setWindowTitle("Themes");
  SetScaled(false);
  setMinimumSize(312, 112);
  resize(312, 296);

  header_ = new QLabel(" Theme name", this);
  header_->setObjectName("HeaderPanel");
  header_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  list_ = new QTreeWidget(this);
  list_->setObjectName("ThemeTreeList");
  list_->setColumnCount(1);
  list_->setHeaderLabels({"Theme name"});
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (okButton_->isEnabled()) accept();
  });

  previewButton_ = MakeDialogButton(this, "PreviewButton", "Preview", mrNone);
  previewButton_->SetDefault(true);
  okButton_ = MakeDialogButton(this, "OKButton", "OK", mrNone);
  cancelButton_ = MakeDialogButton(this, "CancelButton", "Cancel", mrCancel);
  cancelButton_->SetCancel(true);
  connect(previewButton_, &QAbstractButton::clicked, this, [this] { Preview(); });
  connect(okButton_, &QAbstractButton::clicked, this, [this] { accept(); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(previewButton_);
  buttons->addStretch(1);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(0);
  layout->addWidget(header_);
  layout->addWidget(list_, 1);
  layout->addSpacing(4);
  layout->addLayout(buttons);

  Loaded();
  noSavedPosition_ = !TIniFile(GetPositionsIniPath()).SectionExists("ThemeEditor");
  conventions_ = new TDialogConventions(this, "ThemeEditor");
}

TThemeForm::~TThemeForm() {
  if (g_themeForm == this) g_themeForm = nullptr;
}

void TThemeForm::SetPage(TBaseElement* page) {
  page_ = page;
  originalTheme_ = page ? page->GetThemeInherited() : std::string();
  pageWindow_ = nullptr;
  if (auto* p = dynamic_cast<TEPage*>(page)) pageWindow_ = FindPageFormOfNode(p);
}

void TThemeForm::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  updateButtons();
}

void TThemeForm::fillList() {
  okButton_->setEnabled(false);
  previewButton_->setEnabled(false);
  list_->clear();
  new QTreeWidgetItem(list_, QStringList{kNone});
  const std::string folder = PathAppendBackslash(GetThemesFolder());
  const QStringList themes =
      QDir(ToQString(ToNativePath(folder))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& theme : themes) new QTreeWidgetItem(list_, QStringList{theme});
  updateButtons();
}

int TThemeForm::IndexOfTheme(const std::string& name) const {
  if (Trim(name).empty()) return 0;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (SameText(FromQString(list_->topLevelItem(i)->text(0)), name)) return i;
  return -1;
}

void TThemeForm::updateButtons() {
  const bool can = list_->currentItem() && page_ && !readOnly_;
  okButton_->setEnabled(can);
  previewButton_->setEnabled(can);
  cancelButton_->setEnabled(true);
}

void TThemeForm::showEvent(QShowEvent* event) {
  TRollUpForm::showEvent(event);
  // Unlike the other value dialogs this one keeps the flag: it centres on every show.
  if (noSavedPosition_) CentreOnScreen(this);
  PreviewedTheme() = kNoPreviewMarker;
  fillList();
  const int row = IndexOfTheme(originalTheme_);
  list_->setCurrentItem(row >= 0 ? list_->topLevelItem(row) : nullptr);
  updateButtons();
  list_->setFocus();
}

void TThemeForm::applyTheme(const std::string& theme) {
  QWidget* window = pageWindow_;
  const bool updates = window && window->updatesEnabled();
  if (window) window->setUpdatesEnabled(false);
  page_->IncludeState(nsThemePreview, true, true);
  try {
    page_->SetTheme(theme);
  } catch (...) {
    page_->ExcludeState(nsThemePreview, true, true);
    if (window) window->setUpdatesEnabled(updates);
    throw;
  }
  page_->ExcludeState(nsThemePreview, true, true);
  if (window) window->setUpdatesEnabled(updates);
}

void TThemeForm::fail(const std::exception& error) {
  chosenTheme_ = originalTheme_;
  error_ = std::make_exception_ptr(CreateSysException(error.what()));
  done(mrCancel);
}

void TThemeForm::Preview() {
  if (!page_ || !list_->currentItem() || readOnly_) return;
  const std::string row = FromQString(list_->currentItem()->text(0));
  PreviewedTheme() = row == kNone ? std::string() : row;
  okButton_->setEnabled(false);
  cancelButton_->setEnabled(false);
  QApplication::processEvents();
  try {
    applyTheme(PreviewedTheme());
  } catch (const std::exception& e) {
    updateButtons();
    fail(e);
    return;
  }
  updateButtons();
  list_->setFocus();
}

void TThemeForm::accept() {
  if (!list_->currentItem() || readOnly_ || !page_) return;
  const std::string row = FromQString(list_->currentItem()->text(0));
  chosenTheme_ = row == kNone ? std::string() : row;
  try {
    if (PreviewedTheme() != kNoPreviewMarker) {
      PreviewedTheme() = kNoPreviewMarker;
      applyTheme(originalTheme_);
    }
    applyTheme(chosenTheme_);
  } catch (const std::exception& e) {
    fail(e);
    return;
  }
  done(mrOk);
}

void TThemeForm::done(int result) {
  if (result != mrOk && PreviewedTheme() != kNoPreviewMarker && page_) {
    PreviewedTheme() = kNoPreviewMarker;
    try {
      applyTheme(originalTheme_);
    } catch (const std::exception& e) {
      // Closing goes on; the page keeps what it has.
      LogToHandler(GetEventHandler(), e.what(), 2);
    }
  }
  conventions_->PosSaver()->SavePosition();
  originalTheme_.clear();
  pageWindow_ = nullptr;
  TRollUpForm::done(result);
}

int TThemeForm::ShowModal() {
  error_ = nullptr;
  const int result = exec();
  if (error_) {
    std::exception_ptr error = error_;
    error_ = nullptr;
    std::rethrow_exception(error);
  }
  return result;
}

TThemeForm* ThemeForm() {
  if (!g_themeForm) g_themeForm = new TThemeForm();
  return g_themeForm;
}

}  // namespace qx
