#pragma once
// The help viewer: the studio's own window for help documents in rich-text
// (RTF) form, which OpenHelpFile opens for ".rtf" files. It shows, copies and
// prints them.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "foundation/gui/rollupform.h"

class QLabel;
class QMenu;
class QPrinter;
class QTextBrowser;
class QTextDocument;

namespace qx {

class TEPosSaver;

// The text styles of the view; messages are shown in style 0, links take 4.
struct THelpTextStyle {
  const char* Name;
  const char* Font;
  bool Bold, Italic, Underline;
  unsigned Color;  // 0xRRGGBB
};
const std::vector<THelpTextStyle>& HelpTextStyles();

// Prints Document on Printer (its range, copies and collation already set)
// with 20 mm margins and "Page %d of %d" centred 10 px above the bottom of
// each page's printable rectangle. Status receives "Formatting started",
// "Formatting page: %d" and finally the empty text. Answers the labels of
// the pages printed, once per page.
std::vector<QString> PrintHelpDocument(const QTextDocument& document, QPrinter& printer,
                                       const std::function<void(const QString&)>& status = {});

class THelpViewerForm : public TRollUpForm {
public:
  explicit THelpViewerForm(QWidget* owner = nullptr);
  ~THelpViewerForm() override;

  // FileName in studio notation.
  void ShowHelpFile(const std::string& fileName);
  // The pop-up commands.
  void CopyClick();
  void SelectAllClick();
  void PrintClick();

  QTextBrowser* HlpViewer() const { return viewer_; }
  QLabel* StatusLabel() const { return statusLabel_; }
  QMenu* PopupMenu() const { return popup_; }
  const std::string& FileName() const { return fileName_; }
  bool DocumentLoaded() const { return documentLoaded_; }
  bool FirstShow() const { return firstShow_; }

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void loadFile();
  void showMessage(const QString& text);

  QTextBrowser* viewer_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QMenu* popup_ = nullptr;
  QAction* copy_ = nullptr;
  TEPosSaver* posSaver_ = nullptr;
  std::string fileName_;
  bool documentLoaded_ = false;
  bool firstShow_ = false;
};

// The one help viewer while it exists (made on first use, kept).
extern THelpViewerForm* HelpViewerForm;

}  // namespace qx
