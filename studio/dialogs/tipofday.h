#pragma once
// The "Tip of the day..." window: one tip at a time from tips1.xml, tips2.xml
// and tips3.xml in the help folder, the next one at every showing.

#include <QPoint>
#include <string>

#include "foundation/gui/filedialogs.h"

class QLabel;

namespace qx {

class TCustomImageList;
class TEPosSaver;
class TmacCheckbox;
class TmacTipContainer;

// The product's web address the window links to.
inline constexpr const char* kProductWebAddress = "https://www.example.com/quillon/";
// The pictures of the tip panel: the banner and each previous or next button.
inline constexpr int kTipBannerSize = 32;
inline constexpr int kTipButtonSize = 18;

class TTipOfDayForm : public TUnscaledForm {
public:
  // The tip files come from the help file's folder unless another is given.
  explicit TTipOfDayForm(QWidget* parent = nullptr, const std::string& tipsFolder = "");
  ~TTipOfDayForm() override;

  // Reads the three tip files again and selects the tip stored as shown last.
  void LoadTips();
  // Adds the tips of one file of the help folder, by its base name.
  void ReadTipsFile(const std::string& baseName);
  void SelectLastTip();

  TmacTipContainer* TipOfDayPanel() const { return tips_; }
  TmacCheckbox* ShowTipsCheckbox() const { return showTips_; }
  QLabel* SiteLabel() const { return site_; }
  bool ShowAtStartup() const { return showAtStartup_; }

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TmacTipContainer* tips_;
  TCustomImageList* banner_;
  TCustomImageList* buttons_;
  TmacCheckbox* showTips_;
  QLabel* site_;
  TEPosSaver* posSaver_;
  bool showAtStartup_ = false;
  bool shownOnce_ = false;
  bool firstShow_ = false;
  std::string tipsFolder_;
};

// The tips of a file's bytes: UTF-16 with byte-order mark, UTF-8 with or
// without one, else Windows-1252. Each tip begins with CR LF.
std::vector<std::u16string> ParseTips(const std::string& bytes);

}  // namespace qx
