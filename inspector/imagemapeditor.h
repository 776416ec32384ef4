#pragma once
// The "Image map editor": the value editor of an image element's "imgmap"
// property. It shows the element's picture at the element's size, the user
// draws circles, rectangles and polygons over it, gives each area a link
// through the link editor, and "Save and Close" hands the areas back as the
// imgmap XML that the page compiler reads.

#include <QPoint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/gui/rollupform.h"
#include "inspector/imagemapper.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;
class QToolBar;

namespace qx {

class TAmbrelStatusBar;
class TBaseElement;
class TDialogConventions;
class TInspectorGrid;
class TInspectorRow;
class TInspectorTextPickRow;

// The imgmap value of the shapes, in their order.
std::string BuildImgMapValue(const TEMapLines& lines);
// Replaces the shapes with the areas of Value; a bad area is skipped, a value
// that does not parse keeps the areas read so far. Clears Modified.
void LoadImgMapValue(TVantorMapper& mapper, const std::string& value);
// One stored area as a shape; an unknown shape type leaves an empty shape
// that is never drawn and writes nothing.
void AddArea(TVantorMapper& mapper, const std::string& value, const std::string& server, const std::string& coords,
             const std::string& shapeType, const std::string& target);

// "Default" for the empty target, the caption of a known one, else the text.
std::string TargetValueToCaption(const std::string& value);
std::string TargetCaptionToValue(const std::string& caption);

class TImageMapEditorForm : public TRollUpForm {
  Q_OBJECT

public:
  explicit TImageMapEditorForm(QWidget* parent = nullptr);
  ~TImageMapEditorForm() override;

  // The calling order of the callers.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  void SetPicture(const std::string& fileName);
  void SetImageHeight(int h);
  void SetImageWidth(int w);
  void LoadImgMapValue(const std::string& value);
  void SetSiteList(const std::vector<std::string>& pairs);
  void SetElement(TBaseElement* element) { element_ = element; }
  std::string BuildImgMapValue() const;

  std::string DisplayToSiteValue(const std::string& text) const;
  std::string SiteValueToDisplay(const std::string& value) const;

  TVantorMapper* ImageMapper() const { return mapper_; }
  TInspectorGrid* Inspector() const { return inspector_; }
  QLabel* InfoLabel() const { return info_; }
  TAmbrelStatusBar* StatusBar() const { return status_; }
  QMenu* PopupMenu() const { return popup_; }
  TInspectorTextPickRow* SiteRow() const { return siteRow_; }
  TInspectorTextPickRow* TargetRow() const { return targetRow_; }
  TInspectorRow* ValueRow() const { return valueRow_; }
  TInspectorRow* HeightRow() const { return heightRow_; }
  TInspectorRow* WidthRow() const { return widthRow_; }
  QAction* SaveCloseAction() const { return actSaveClose_; }
  QAction* CloseAction() const { return actClose_; }
  QAction* SelectAction() const { return actSelect_; }
  QAction* CircleAction() const { return actCircle_; }
  QAction* RectangleAction() const { return actRect_; }
  QAction* PolygonAction() const { return actPoly_; }
  QAction* BringToFrontAction() const { return actFront_; }
  QAction* SendToBackAction() const { return actBack_; }
  QAction* DeleteAction() const { return actDelete_; }
  QAction* AddPointAction() const { return actAddPoint_; }
  QAction* DeletePointAction() const { return actDeletePoint_; }

  // The pop-up's position in the drawing control's client coordinates, as
  // opening the pop-up stores it; Add point and Delete point act there.
  void SetPopupPos(QPoint p) { popupPos_ = p; }
  void PopupOpened(QPoint clientPos);
  void AddPoint();
  void DeletePoint();
  // The button of the "Value" row.
  void EditAreaLink();
  // The information label's text for the current shape.
  void ShowSelection(int lineIndex);

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;

private:
  void ToolPressed(int tag, bool checked);
  void SyncToolButtons();
  void RowEdited(TInspectorRow* row);
  void MapperResized();
  TEMapLine* Current() const;
  // False keeps the window open.
  bool CloseQuery(int& result);

  bool readOnly_ = false;
  bool closing_ = false;
  QPoint popupPos_;
  std::vector<std::string> siteList_;
  TBaseElement* element_ = nullptr;

  TVantorMapper* mapper_ = nullptr;
  QWidget* imagePanel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  TInspectorGrid* inspector_ = nullptr;
  TInspectorTextPickRow* siteRow_ = nullptr;
  TInspectorTextPickRow* targetRow_ = nullptr;
  TInspectorRow* heightRow_ = nullptr;
  TInspectorRow* widthRow_ = nullptr;
  TInspectorRow* valueRow_ = nullptr;
  QLabel* info_ = nullptr;
  TAmbrelStatusBar* status_ = nullptr;
  QMenu* popup_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QAction *actSaveClose_, *actClose_, *actSelect_, *actCircle_, *actRect_, *actPoly_;
  QAction *actFront_, *actBack_, *actDelete_, *actAddPoint_, *actDeletePoint_;
  QActionGroup* drawGroup_ = nullptr;
  TDialogConventions* conventions_ = nullptr;
};

// The shared instance, made on first use.
TImageMapEditorForm* ImageMapEditorForm();
// Frees the shared instance (the registry's adapter does at the end).
void FreeImageMapEditorForm();
void RegisterImageMapEditor();

}  // namespace qx
