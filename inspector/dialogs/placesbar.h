#pragma once
// The places side bar of the studio's open dialogs: groups of places (the
// projects folder, the project, the site, the element library and its
// folders), of which only the active group's items show, without headers.
// A place is named by its word ("prjs", "prj", "site", "lib", "cpn", "elm",
// "tmp", "mycomp"); the dialog turns the word into its folder.

#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

namespace qx {

struct TPlaceItem {
  std::string Caption;
  std::string Word;
};

struct TPlaceGroup {
  std::string Caption;
  std::vector<TPlaceItem> Items;
};

// The groups 0 to 10 of the open dialog ("My Computer" at 9, "All buttons" at 10).
std::vector<TPlaceGroup> OpenDialogPlaceGroups();
// The picture chooser's: the same 0 to 8, then "All buttons" at 9.
std::vector<TPlaceGroup> PictureDialogPlaceGroups();
// 1 to 8 select the groups 1 to 8, 10 selects group 9, anything else group 0.
int PlaceGroupOfKind(int kind);

class TPlacesSideBar : public QListWidget {
public:
  explicit TPlacesSideBar(QWidget* parent = nullptr);

  void SetGroups(std::vector<TPlaceGroup> groups);
  const std::vector<TPlaceGroup>& Groups() const { return groups_; }
  int ActiveGroup() const { return group_; }
  // Shows the group's items and selects its first; its place runs even when
  // the group was active already. Out of range is ignored.
  void SelectGroup(int index);
  // An item of the active group; its place runs when the selection changes.
  // Out of range is ignored.
  void SelectItem(int index);
  int ItemIndex() const { return currentRow(); }
  // The word of the selected item; empty without one.
  std::string SelectedWord() const;

  // A place was chosen (by the user or through the calls above).
  std::function<void(const std::string& word)> OnPlaceChosen;

private:
  void selectionChanged();

  std::vector<TPlaceGroup> groups_;
  int group_ = -1;
  int last_ = -1;  // the row selected last, for the click that would leave none
  bool filling_ = false;
};

}  // namespace qx
