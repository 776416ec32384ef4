/*
 * Adds a custom-colour button beside each colour combo of the format bar and installs the command
 * that chooses a background picture. Both reach their dialogs through the functions held by
 * FormatDialogs(), which can be replaced. A click on a button reads the combo's colour, opens the
 * palette below the button and writes an accepted colour back into the combo. The picture command
 * finds the target element's picture property, stores the chosen file in it and refreshes the
 * selection and the inspector. Both check the update counters first and do nothing while their
 * controls are being updated.
 */
#include "studio/richtextformatdialogs.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/valuedialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include "controller/activepage.h"
#include "controller/projecthandler.h"
#include "controller/targetelement.h"
#include "designer/pageform.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/filevalues.h"
#include "inspector/valuedialogs.h"
#include "model/element.h"
#include "pagemodel/multielement.h"
#include "pagemodel/pageutils.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/mainform.h"

namespace qx {

const char* const kBackgroundPictureFilter =
    "All (*.gif, *.jpg, *.jpeg, *.bmp, *.wmf, *.png)|*.gif;*.jpg;*.jpeg;*.bmp;*.wmf;*.png|GIF Image "
    "(*.gif)|*.gif|JPEG Image File (*.jpg, *.jpeg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|Metafiles "
    "(*.wmf)|*.wmf|PNG Graphics (*.png)|*.png";

namespace {

// Values of GetElementType() for the two kinds that keep their picture in "source"; other kinds
// are searched for "image" under "background".
constexpr int kImageKind = 22;
constexpr int kActionKind = 28;

const char* const kColorCombos[] = {"FontColor", "BackgroundColor", "BorderColor"};

// Used both to name a button and to find it again: "FontColor" gives "FontColorCustomColor".
std::string ButtonName(const std::string& combo) {
  return combo + "CustomColor";
}

// The value dialogs' palette, its top-right corner at the point asked for.
bool ProgramPalette(TColor& color, std::optional<QPoint> topRight, QWidget* caller) {
  // The palette is placed by its left edge, so the anchor is converted: with x = 500 and a width
  // of 200 it starts at 301 and its last column is 500. Without an anchor the null point is passed
  // on.
  QPoint at;
  if (topRight) at = QPoint(topRight->x() - ColorPaletteForm()->width() + 1, topRight->y());
  return ExecuteColorPalette(color, false, true, at, caller);
}

// The value dialogs' picture chooser.
bool ProgramPictureChooser(const TPictureChooserRequest& request, std::string& chosen) {
  TFileValueDialog* chooser = ValueDialog<TValueDialogKind::OpenPictureDialog>();
  if (!chooser) return false;
  chooser->SetSiteFolder(request.SiteFolder);
  chooser->SelectGroupByKind(request.GroupKind);
  chooser->SetFilter(request.Filter);
  chooser->SelectSideBarItem(request.SideBarItem);
  chooser->SetCaption(request.Caption);
  chooser->SetFileName(request.FileName);
  // CHOSEN is written only after the dialog was accepted; a cancelled one leaves it as it was.
  if (!chooser->Execute()) return false;
  chosen = chooser->FileName();
  return true;
}

QComboBox* ColorCombo(TMainFormCommands& commands, const std::string& name) {
  return qobject_cast<QComboBox*>(commands.Actions().Control(name));
}

// The guard of a combo: the format counter, the background counter or the border flag.
bool Guarded(TMainFormCommands& commands, const std::string& combo) {
  // Each combo has its own guard, and a name other than the first two falls through to the border
  // flag.
  const TUpdateCounters& c = commands.States().Counters;
  if (combo == "FontColor") return c.Format() > 0;
  if (combo == "BackgroundColor") return c.Background() > 0;
  return c.Border;
}

void RunCustomColor(TMainForm* form, TMainFormCommands* commands, const std::string& combo) {
  QComboBox* box = ColorCombo(*commands, combo);
  QToolButton* button = CustomColorButton(form, combo);
  if (!box || !button || !CheckSystemResources(10) || Guarded(*commands, combo)) return;
  TColor color = ComboColor(box);
  const TFormatDialogs& dialogs = FormatDialogs();
  if (!dialogs.ColorPalette) return;
  // COLOR goes in as the combo's colour and comes out as the choice; on false the combo is not
  // touched. SetComboColor does not block signals, so listeners to the combo's index change hear
  // of the new colour.
  if (dialogs.ColorPalette(color, PaletteAnchor(button), form)) SetComboColor(box, color);
}

void AddCustomColorButton(TMainForm* form, TMainFormCommands* commands, const std::string& combo) {
  QComboBox* box = ColorCombo(*commands, combo);
  auto* bar = box ? qobject_cast<QToolBar*>(box->parentWidget()) : nullptr;
  if (!bar) return;
  const QList<QAction*> actions = bar->actions();
  QAction* after = nullptr;
  // Finds the action that follows the combo, because a toolbar inserts before a given action. With
  // A, combo, B the button goes before B, directly after the combo. If the combo is last, AFTER
  // stays null and the button is appended.
  for (qsizetype i = 0; i < actions.size(); ++i)
    if (bar->widgetForAction(actions[i]) == box) after = i + 1 < actions.size() ? actions[i + 1] : nullptr;
  auto* button = new QToolButton(bar);
  button->setObjectName(ToQString(ButtonName(combo)));
  button->setText(QStringLiteral("..."));
  button->setToolTip(QStringLiteral("Custom color"));
  button->setAutoRaise(true);
  if (after)
    bar->insertWidget(after, button);
  else
    bar->addWidget(button);
  // The button follows its combo.
  button->setEnabled(box->isEnabled());
  // Watches the combo through an event filter, since a widget has no signal for a change of its
  // enabled state. It is a child of the button and is deleted with it. Returning false lets the
  // combo handle the event itself.
  class Follower : public QObject {
  public:
    Follower(QComboBox* box, QToolButton* button) : QObject(button), box_(box), button_(button) {
      box->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
      if (o == box_ && e->type() == QEvent::EnabledChange) button_->setEnabled(box_->isEnabled());
      return false;
    }

  private:
    QComboBox* box_;
    QToolButton* button_;
  };
  new Follower(box, button);
  QObject::connect(button, &QToolButton::clicked, form,
                   [form, commands, combo] { RunCustomColor(form, commands, combo); });
}

bool ActivePageUnlocked() {
  TPageForm* window = GetActivePageForm();
  return window && window->IsPageLoaded() && !window->IsLocked();
}

// A multiple selection is represented by its first element, whose site then supplies the folder
// for the chooser.
TBaseElement* SiteHolder(TBaseElement* target) {
  if (auto* multi = dynamic_cast<TMultiElement*>(target)) return multi->FirstElement();
  return target;
}

}  // namespace

TFormatDialogs StandardFormatDialogs() {
  TFormatDialogs d;
  d.ColorPalette = ProgramPalette;
  d.ChoosePicture = ProgramPictureChooser;
  return d;
}

// Created on the first call and returned by reference, so a replaced member affects later
// commands. An emptied member is checked for before use and makes the dialog count as not
// accepted.
TFormatDialogs& FormatDialogs() {
  static TFormatDialogs dialogs = StandardFormatDialogs();
  return dialogs;
}

// A button of 20 by 24 at screen position (100, 50) has its last pixel at (119, 73), which gives
// the anchor (119, 75). A hidden button has no useful position and gives none.
std::optional<QPoint> PaletteAnchor(const QWidget* button) {
  if (!button || !button->isVisible()) return std::nullopt;
  const QPoint bottomRight = button->mapToGlobal(QPoint(button->width() - 1, button->height() - 1));
  return QPoint(bottomRight.x(), bottomRight.y() + 2);
}

TColor ComboColor(const QComboBox* combo) {
  if (!combo) return clNone;
  const std::string text = Trim(FromQString(combo->currentText()));
  // An empty field counts as no colour, just like the two words for automatic.
  if (text.empty() || SameText(text, "Automatic") || SameText(text, "Auto")) return clNone;
  return TextToColorOrNone(text);
}

void SetComboColor(QComboBox* combo, TColor color) {
  if (!combo) return;
  const QString text = color == clNone ? QStringLiteral("Automatic") : ToQString(ColorToHtmlName(color));
  int at = combo->findText(text, Qt::MatchFixedString);
  // A colour missing from the list is appended and stays there, so choosing it again finds the
  // entry. The search ignores case, which avoids a second entry that differs only in case.
  if (at < 0) {
    combo->addItem(text);
    at = combo->count() - 1;
  }
  combo->setCurrentIndex(at);
}

QToolButton* CustomColorButton(TMainForm* form, const std::string& combo) {
  return form ? form->findChild<QToolButton*>(ToQString(ButtonName(combo))) : nullptr;
}

// Returns the property that was found, even if the dialog was cancelled or the file refused. Null
// means only that there is no target or no picture property, so the result does not tell whether
// the value changed.
TProperty* ChooseBackgroundPicture(TBaseElement* target) {
  if (!target) return nullptr;
  const int kind = target->GetElementType();
  TProperty* property = nullptr;
  if (kind == kImageKind || kind == kActionKind) {
    property = target->SubProperties().Find("source");
  } else if (TProperty* background = target->SubProperties().Find("background")) {
    property = background->SubProperties().Find("image");
  }
  if (!property) return nullptr;

  std::string current;
  PageUtils().GetPropertyFileName(property, current);
  TPictureChooserRequest request;
  // A site named "Shop" gives "Shop.qxsi"; without a site the folder keeps its default.
  if (TBaseElement* holder = SiteHolder(target))
    if (TBaseElement* site = holder->GetSite()) request.SiteFolder = site->GetName() + ".qxsi";
  request.Filter = kBackgroundPictureFilter;
  const std::string library = PathOrganizer().GetLibraryDir();
  // Side-bar item 1 is chosen when the current file lies under the library directory. The empty
  // check comes first so that an unset directory is not used as a prefix.
  request.SideBarItem = !library.empty() && StartsWithText(current, library) ? 1 : 0;
  request.Caption = "Open";
  // Only a file that exists is preselected.
  if (!current.empty() && QFileInfo::exists(ToQString(ToNativePath(current)))) request.FileName = current;

  const TFormatDialogs& dialogs = FormatDialogs();
  std::string chosen;
  if (!dialogs.ChoosePicture || !dialogs.ChoosePicture(request, chosen)) return property;
  std::string value;
  // Outside the project and the library the message is shown and the old value stays.
  if (!ChosenFileToValue(target, chosen, value)) return property;
  // Choosing the same file again does not call the setter.
  if (value != property->GetValue()) property->SetValue(value);
  return property;
}

void InstallFormatDialogCommands(TMainForm* form, TMainFormCommands* commands) {
  if (!form || !commands) return;
  for (const char* combo : kColorCombos) AddCustomColorButton(form, commands, combo);
  commands->Actions().SetHandler("actBkgroundPicture", [form, commands] {
    TUpdateCounters& counters = commands->States().Counters;
    TProjectHandler* controller = form->Controller();
    // The background count stays raised while the chooser is open, so a second start of the
    // command ends here.
    if (!CheckSystemResources(10) || counters.Background() > 0 || !controller || !controller->Project()) return;
    counters.IncBackgroundUpdate();
    // Lowers the count on every way out below, early returns and exceptions included.
    struct Lower {
      TUpdateCounters& c;
      ~Lower() { c.DecBackgroundUpdate(); }
    } lower{counters};
    if (!ActivePageUnlocked()) return;
    TBaseElement* target = controller->GetTargetElement();
    if (!target) return;
    // A cancelled choice still returns the property, so the refresh below runs then as well.
    if (!ChooseBackgroundPicture(target)) return;
    RefreshActivePageSelection();
    controller->RefreshInspector(true);
  });
}

}  // namespace qx
