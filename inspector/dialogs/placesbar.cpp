#include "inspector/dialogs/placesbar.h"

#include <QSignalBlocker>

#include "foundation/qtstring.h"

namespace qx {

namespace {

std::vector<TPlaceGroup> CommonGroups() {
  return {
      {"Projects", {{"Projects", "prjs"}}},
      {"Project", {{"Project", "prj"}}},
      {"Pages", {{"Pages", "site"}}},
      {"Components", {{"Components", "cpn"}}},
      {"Elements", {{"Elements", "elm"}}},
      {"Templates", {{"Templates", "tmp"}}},
      {"Projects and Library", {{"Projects", "prjs"}, {"Library", "lib"}}},
      {"Project and Library", {{"Project", "prj"}, {"Library", "lib"}}},
      {"Site and Library", {{"Site", "site"}, {"Library", "lib"}}},
  };
}

TPlaceGroup AllButtons() {
  return {"All buttons", {{"Projects", "prjs"}, {"Components", "cpn"}, {"Elements", "elm"}, {"Templates", "tmp"}}};
}

}  // namespace

std::vector<TPlaceGroup> OpenDialogPlaceGroups() {
  std::vector<TPlaceGroup> groups = CommonGroups();
  groups.push_back({"My Computer", {{"My Computer", "mycomp"}}});
  groups.push_back(AllButtons());
  return groups;
}

std::vector<TPlaceGroup> PictureDialogPlaceGroups() {
  std::vector<TPlaceGroup> groups = CommonGroups();
  groups.push_back(AllButtons());
  return groups;
}

int PlaceGroupOfKind(int kind) {
  if (kind >= 1 && kind <= 8) return kind;
  if (kind == 10) return 9;
  return 0;
}

TPlacesSideBar::TPlacesSideBar(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("dxSideBar"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setViewMode(QListView::IconMode);
  setFlow(QListView::TopToBottom);
  setMovement(QListView::Static);
  setWrapping(false);
  setIconSize(QSize(32, 32));
  setGridSize(QSize(86, 62));
  setSpacing(2);
  setUniformItemSizes(true);
  // The chosen place shows also while the list has no focus.
  QPalette colours = palette();
  const QColor chosen = colours.color(QPalette::Active, QPalette::Highlight).lighter(170);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(group, QPalette::Highlight, chosen);
    colours.setColor(group, QPalette::HighlightedText, colours.color(group, QPalette::Text));
  }
  setPalette(colours);
  connect(this, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
}

void TPlacesSideBar::SetGroups(std::vector<TPlaceGroup> groups) {
  groups_ = std::move(groups);
  group_ = -1;
  last_ = -1;
  const QSignalBlocker block(this);
  clear();
}

void TPlacesSideBar::SelectGroup(int index) {
  if (index < 0 || index >= static_cast<int>(groups_.size())) return;
  group_ = index;
  {
    const QSignalBlocker block(this);
    clear();
    for (const TPlaceItem& place : groups_[index].Items) {
      auto* item = new QListWidgetItem(ToQString(place.Caption), this);
      item->setData(Qt::UserRole, ToQString(place.Word));
      const QStyle::StandardPixmap icon = place.Word == "mycomp" ? QStyle::SP_ComputerIcon
                                          : place.Word == "lib"  ? QStyle::SP_DriveHDIcon
                                          : place.Word == "prjs" ? QStyle::SP_DirHomeIcon
                                                                 : QStyle::SP_DirIcon;
      // Every place as large as the others, also where the style's picture is small.
      QPixmap picture = style()->standardIcon(icon).pixmap(QSize(32, 32));
      if (picture.width() < 32) picture = picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      item->setIcon(QIcon(picture));
      item->setTextAlignment(Qt::AlignHCenter);
    }
    setCurrentRow(0);
  }
  last_ = currentRow();
  if (OnPlaceChosen && last_ >= 0) OnPlaceChosen(SelectedWord());
}

void TPlacesSideBar::SelectItem(int index) {
  if (index < 0 || index >= count() || index == currentRow()) return;
  setCurrentRow(index);
}

std::string TPlacesSideBar::SelectedWord() const {
  const QListWidgetItem* item = currentItem();
  return item && item->isSelected() ? FromQString(item->data(Qt::UserRole).toString()) : std::string();
}

void TPlacesSideBar::selectionChanged() {
  if (filling_) return;
  if (selectedItems().isEmpty()) {
    // A click that would leave no place chosen keeps the previous one.
    if (last_ >= 0 && last_ < count()) {
      filling_ = true;
      setCurrentRow(last_);
      item(last_)->setSelected(true);
      filling_ = false;
    }
    return;
  }
  const int chosen = row(selectedItems().front());
  if (chosen == last_) return;
  last_ = chosen;
  if (currentRow() != chosen) setCurrentRow(chosen);
  if (OnPlaceChosen) OnPlaceChosen(SelectedWord());
}

}  // namespace qx
