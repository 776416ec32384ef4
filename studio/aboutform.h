#pragma once
// The about box of the Help menu: the product's picture, its version and a
// little about the system it runs on.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"

class QLabel;
class QPushButton;

namespace qx {

// The maker's web page the link label opens.
inline constexpr const char* kMakerWebAddress = "https://www.example.com/quillon/";
// The maker's support page and its announcements page (the news window).
inline constexpr const char* kMakerSupportAddress = "https://www.example.com/quillon/support/";
inline constexpr const char* kMakerAnnouncementsAddress = "https://www.example.com/quillon/news/announcement.htm";

struct TSystemFacts {
  std::string osName;  // the distribution's name, else "Unknown OS"
  std::string osBuild;
  std::string servicePack;
  std::uint64_t physicalMemory = 0;  // bytes
};
TSystemFacts GetSystemFacts();

// Three lines, each ending with a carriage return.
QString SystemInfoText(const std::string& programVersion, const std::string& programBuild, const TSystemFacts& facts);

class TAboutForm : public TUnscaledForm {
public:
  explicit TAboutForm(QWidget* owner = nullptr);
  ~TAboutForm() override;

  QLabel* VersLabel() const { return versLabel_; }
  QLabel* SysInfoLabel() const { return sysInfoLabel_; }
  QLabel* SiteLabel() const { return siteLabel_; }
  QPushButton* OkButton() const { return ok_; }
  const std::vector<QLabel*>& Pictures() const { return pictures_; }

  // The link label's action; the default browser opens the maker's page.
  void SiteLabelClick();

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLabel* versLabel_ = nullptr;
  QLabel* sysInfoLabel_ = nullptr;
  QLabel* siteLabel_ = nullptr;
  QPushButton* ok_ = nullptr;
  std::vector<QLabel*> pictures_;
};

extern TAboutForm* AboutForm;

// Help, "&About...".
void ShowAboutBox(QWidget* mainWindow);

}  // namespace qx
