#pragma once
// What the binding of page windows shares between the controller's files
// and with the page window: the page-window services the controller
// installs, the flags the page window and the paste set around the binding,
// and the small lookups between elements, controls and windows.

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "designer/pageform.h"

namespace qx {

class TBaseElement;
class TProjectHandler;
class TVPage;

// The element the page window is inserting into itself: its control was
// made by the window, so the binding makes none.
TBaseElement*& InsertionParentElement();
// Set while the page window changes borders or layout: sizes are not
// written back then.
bool& SizeWriteBackSuppressed();
// The controls of the current paste, for the paste command to select.
std::vector<QPointer<QWidget>>& GlobalPasteList();

// The widget of the element's control; for a page the design surface of
// the window that shows it. None when there is none.
QWidget* ElementControlWidget(const TBaseElement* element);
// Links the element to the control (none unlinks).
void SetElementControlLink(TBaseElement* element, QWidget* control);
// The page window the widget lies in, or none.
TPageForm* PageWindowOf(const QWidget* control);
// The live page window that shows the page, or none.
TPageForm* WindowShowingPage(const TBaseElement* page);
// A page-element control or a design surface is being destroyed.
bool IsControlDestroying(const QWidget* control);
// The element map's type name of the kind; "johndoe" for a kind without a row.
std::string ElementTypeName(int kind);
// A rich-text element whose stored text could not be read stays read-only,
// with a notice in the event log.
void KeepUnreadRichTextReadOnly(QWidget* control);

// The page window's services, answered by the controller.
class TControllerPageServices : public TPageWindowServices {
public:
  explicit TControllerPageServices(TProjectHandler& handler) : handler_(handler) {}
  void BindPageWindow(TPageForm* window) override;
  void NotifyChanged() override;
  void CommitFocusedEditor(TPageForm* window) override;
  void DetachDeleteHandlers(QWidget* control) override;
  bool IsProjectNode(const TOMNode* node) const override;
  bool PageContainsNode(const TVPage* page, const TOMNode* node) const override;
  std::string GetPageFileName(const TVPage* page) const override;
  std::string ProjectId() const override;
  bool PropertyEditorShowsPage(const TVPage* page) const override;
  void ClearPropertyEditor() override;
  void PostPendingEdit() override;
  void DeletePage(TVPage* page) override;
  bool NoToAll() const override;
  void SetNoToAll(bool on) override;
  void ShowErrorBox(const std::string& message) override;
  void RefreshPageNodeImage(TVPage* page) override;
  void ExpandPageNode(TVPage* page) override;
  void OpenElementEditor(TOMNode* node) override;
  void LocateSelectedElement(bool focusExplorer) override;

private:
  TProjectHandler& handler_;
};

}  // namespace qx
