#pragma once
// The bookmark and image-properties dialogs of rich text. "Bookmark..." names,
// renames or deletes the bookmark at the caret; "Image properties" changes the
// picture file of the selected picture and its display size, with a preview.
// Both are centred over their owner when first shown and close on Escape.

#include <QImage>
#include <functional>
#include <string>

#include "designer/dialogs/paragraphdialogs.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace qx {

// What the picture chooser is told before it opens.
struct TRichPictureRequest {
  std::string SiteFolder;  // the site's file name without folder ("Shop.qxsi")
  int GroupKind = 8;       // the side-bar group of the picture kind
  std::string Filter;
  int SideBarItem = 0;
  std::string Caption = "Open";
  std::string FileName;
  bool ProjectMode = false;  // only files of the project and the library are offered
};
// The shared picture chooser; true after OK with Chosen the file in drive form.
// Empty: no chooser, nothing is chosen.
using TRichPictureChooser = std::function<bool(const TRichPictureRequest& request, std::string& chosen)>;
TRichPictureChooser& RichPictureChooser();
// How the dialog reads a picture file (a notation name resolved against the
// project and library); a null image for a kind it does not read. The
// controller installs the editor's reader; empty reads nothing.
using TRichPictureLoader = std::function<QImage(const std::string& fileName)>;
TRichPictureLoader& RichPictureLoader();

// The filter the picture choosers of rich text offer.
extern const char* const kRichPictureFilter;

// "Bookmark...": modal results 1 OK, 2 Cancel, 3 Delete.
class TRV_BookmarkForm : public TRVItemDialog {
  Q_OBJECT

public:
  explicit TRV_BookmarkForm(QWidget* parent = nullptr);
  ~TRV_BookmarkForm() override;

  void SetStatus(const std::string& text);
  std::string Status() const;
  // Without leading and trailing blanks, in and out.
  void SetBookmarkName(const std::string& name);
  std::string GetBookmarkName() const;
  void EnableDelete(bool flag);

  QLineEdit* BookmarkEdit() const { return edit_; }
  QLabel* StatusLabel() const { return status_; }
  TAmbrelButton* DeleteButton() const { return delete_; }

protected:
  void showEvent(QShowEvent* e) override;
  void ApplyHoverColor() override;

private:
  QLabel* status_;
  QLineEdit* edit_;
  TAmbrelButton* delete_;
};

// "Image properties".
class TRV_ImagePropertiesForm : public TRVItemDialog {
  Q_OBJECT

public:
  explicit TRV_ImagePropertiesForm(QWidget* parent = nullptr);
  ~TRV_ImagePropertiesForm() override;

  // Loads the file (through RichPictureLoader), puts the name into the source field
  // and shows the loaded picture: the sizes end at 0, the picture's own.
  void SetFileName(const std::string& name);
  // Shows the picture ("Empty picture" for a null one); both sizes 0.
  void SetPicture(const QImage& picture);
  std::string GetFileName() const;
  void SetImageWidth(int v);
  void SetImageHeight(int v);
  int GetImageWidth() const;
  int GetImageHeight() const;
  // The current site's file name without ".qxsi": the base of the chooser's folder.
  std::string SiteName;

  // The browse button's work: the chooser, then SetFileName for another file.
  void Browse();

  QLineEdit* ImageEdit() const { return imageEdit_; }
  QToolButton* BrowseButton() const { return browse_; }
  QLabel* StatusLabel() const { return status_; }
  QLabel* PreviewImage() const { return preview_; }
  QSpinBox* WidthEdit() const { return width_; }
  QSpinBox* HeightEdit() const { return height_; }
  // The picture the preview shows; null for none.
  const QImage& PreviewPicture() const { return picture_; }

protected:
  void showEvent(QShowEvent* e) override;

private:
  // The source rule: a readable picture of a known kind is previewed with its size.
  void sourceChanged();
  void showPicture(const QImage& picture);
  void clearPicture();

  QLineEdit* imageEdit_;
  QToolButton* browse_;
  QLabel* status_;
  QLabel* preview_;
  QSpinBox* width_;
  QSpinBox* height_;
  QImage picture_;
};

TRV_BookmarkForm* RV_BookmarkForm();
TRV_ImagePropertiesForm* RV_ImagePropertiesForm();

}  // namespace qx
