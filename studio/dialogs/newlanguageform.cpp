#include "studio/dialogs/newlanguageform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "controller/controllermessages.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/locales.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "uikit/controlsizer.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

constexpr const char* kDefaultLanguage = "<Default Language>";

bool LessNoCase(const std::string& a, const std::string& b) {
  return LowerCase(a) < LowerCase(b);
}

}  // namespace

TNewLanguageForm::TNewLanguageForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("NewLanguageForm");
  setWindowTitle("Variants");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
  setMinimumSize(220, 250);
  resize(280, 360);

  auto* nameLabel = new QLabel("Name:", this);
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName("NameEdit");
  nameLabel->setBuddy(nameEdit_);
  auto* languageLabel = new QLabel("Language:", this);
  languages_ = new QTreeWidget(this);
  languages_->setObjectName("LanguagesTreeList");
  languages_->setColumnCount(2);
  languages_->setHeaderHidden(true);
  languages_->setColumnHidden(1, true);
  languages_->setRootIsDecorated(false);
  languages_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  languages_->setUniformRowHeights(true);
  languageLabel->setBuddy(languages_);
  connect(languages_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* now, QTreeWidgetItem* before) { FocusedRowChanged(now, before); });
  connect(languages_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item) done(QDialog::Accepted);
  });

  ok_ = new TAmbrelButton(this);
  ok_->setObjectName("OKButton");
  ok_->SetCaption("&OK");
  ok_->SetDefault(true);
  ok_->SetModalResult(mrOk);
  ok_->setFixedSize(76, 23);
  cancel_ = new TAmbrelButton(this);
  cancel_->setObjectName("CancelButton");
  cancel_->SetCaption("&Cancel");
  cancel_->SetModalResult(mrCancel);
  cancel_->setFixedSize(76, 23);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addSpacing(TAmbrelControlSizer::kSize);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(nameLabel);
  layout->addWidget(nameEdit_);
  layout->addWidget(languageLabel);
  layout->addWidget(languages_, 1);
  layout->addLayout(buttons);
  sizer_ = new TAmbrelControlSizer(this);

  posSaver_ = new TEPosSaver(this);
  posSaver_->OnLoad = [](TEPosSaver* saver) {
    saver->SetIniName(GetPositionsIniPath());
    saver->SetIniSection("AddNewLanguage");
  };
  posSaver_->OnSave = posSaver_->OnLoad;
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { sectionMissing_ = true; };
  posSaver_->Loaded();
  Loaded();
  FillLanguages();
}

void TNewLanguageForm::FillLanguages() {
  struct Row {
    std::string Name;
    TLCID Id;
  };
  std::vector<Row> rows;
  for (TLCID id : KnownLocaleIds()) {
    const std::string name = GetLocaleText(id, TLocaleInfo::LanguageName);
    if (!name.empty()) rows.push_back({name, id});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return LessNoCase(a.Name, b.Name); });
  languages_->setUpdatesEnabled(false);
  {
    const QSignalBlocker quiet(languages_);
    languages_->clear();
    auto* first = new QTreeWidgetItem(languages_, {kDefaultLanguage, ToQString(GetUserLCIDText())});
    for (const Row& row : rows) new QTreeWidgetItem(languages_, {ToQString(row.Name), QString::number(row.Id)});
    languages_->setCurrentItem(first);
  }
  languages_->setUpdatesEnabled(true);
  FocusedRowChanged(languages_->currentItem(), nullptr);
}

void TNewLanguageForm::SetTakenNames(const std::vector<std::string>& names) {
  taken_ = names;
  std::sort(taken_.begin(), taken_.end(), LessNoCase);
  taken_.erase(std::unique(taken_.begin(), taken_.end(),
                           [](const std::string& a, const std::string& b) { return SameText(a, b); }),
               taken_.end());
}

void TNewLanguageForm::SetName(const std::string& text) {
  nameEdit_->setText(ToQString(Trim(text)));
}

std::string TNewLanguageForm::GetName() const {
  return Trim(FromQString(nameEdit_->text()));
}

std::string TNewLanguageForm::GetSelectedLocale() const {
  const QTreeWidgetItem* row = languages_->currentItem();
  if (!row) return "";
  const std::string id = FromQString(row->text(1));
  return id.empty() ? GetUserLCIDText() : id;
}

std::string TNewLanguageForm::SuggestedName(const std::string& localeText) {
  const std::string text = Trim(localeText);
  TLCID id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) id = GetUserLCID();
  return LowerCase(GetLocaleText(id, TLocaleInfo::Iso639Name));
}

void TNewLanguageForm::FocusedRowChanged(QTreeWidgetItem* now, QTreeWidgetItem* before) {
  const std::string typed = FromQString(nameEdit_->text());
  const std::string previous = before ? SuggestedName(FromQString(before->text(1))) : std::string();
  // A name of the user's own stays; an untouched suggestion follows the row.
  if (!typed.empty() && !SameText(typed, previous)) return;
  nameEdit_->setText(now ? ToQString(SuggestedName(FromQString(now->text(1)))) : QString());
}

bool TNewLanguageForm::IsValidVariantName(const std::string& name) const {
  if (name.empty() || !IsValidPathName(name) || StartsWithText(name, "_.")) return false;
  const QString text = ToQString(name);
  const QString first = text.left(text.at(0).isHighSurrogate() ? 2 : 1);
  if (first.at(0).isDigit() || first.toUpper() == first.toLower()) return false;
  return !std::binary_search(taken_.begin(), taken_.end(), name, LessNoCase);
}

void TNewLanguageForm::done(int result) {
  if (result == QDialog::Accepted && !IsValidVariantName(GetName())) {
    ShowInvalidVariantName(FromQString(nameEdit_->text()));
    return;
  }
  TUnscaledForm::done(result);
}

void TNewLanguageForm::ApplyButtonColors() {
  const TColor hover = GetButtonHoverColor();
  ok_->SetMouseEnterColor(hover);
  cancel_->SetMouseEnterColor(hover);
}

void TNewLanguageForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  ApplyButtonColors();
  if (sectionMissing_)
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  sizer_->PlaceInCorner();
  if (nameEdit_->isEnabled()) nameEdit_->setFocus();
}

void TNewLanguageForm::changeEvent(QEvent* event) {
  TUnscaledForm::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) ApplyButtonColors();
}

}  // namespace qx
