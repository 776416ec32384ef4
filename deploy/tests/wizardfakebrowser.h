#pragma once
// A browser for the wizard and download windows' tests: it records where it
// was sent and shows what the test puts in as the document.

#include <QLabel>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "deploy/gui/wizardbrowser.h"

namespace qx::test {

class FakeBrowser : public TWizardBrowser {
public:
  explicit FakeBrowser(QWidget* parent) : view_(new QLabel(parent)) {}
  QWidget* Widget() override { return view_; }
  void Navigate(const QString& url) override {
    Navigated << url;
    url_ = url;
  }
  QString Url() const override { return url_; }
  bool HasDocument() const override { return HasDoc; }
  QString Title() const override { return TitleText; }
  void SetTitle(const QString& title) override { TitleText = title; }
  bool HasBody() const override { return HasDoc && !Body.isNull(); }
  QString BodyHtml() const override { return Body; }
  int HttpStatus() const override { return Status; }

  // A page that the test lets the browser "load": the hook first, then the document.
  bool Load(const QString& url, const QString& title, const QString& body) {
    if (OnBeforeNavigate && !OnBeforeNavigate(url)) return false;
    url_ = url;
    HasDoc = true;
    TitleText = title;
    Body = body;
    if (OnNavigateComplete) OnNavigateComplete(url);
    if (OnDownloadComplete) OnDownloadComplete();
    return true;
  }

  QStringList Navigated;
  int Status = 200;
  bool HasDoc = false;
  QString TitleText;
  QString Body;

private:
  QLabel* view_;
  QString url_;
};

// Installs a factory whose browsers are kept in Made (not owned) for the test to drive.
struct FakeBrowserFactory {
  FakeBrowserFactory() {
    SetWizardBrowserFactory([this](QWidget* parent) -> std::unique_ptr<TWizardBrowser> {
      auto b = std::make_unique<FakeBrowser>(parent);
      Made.push_back(b.get());
      return b;
    });
  }
  ~FakeBrowserFactory() { SetWizardBrowserFactory(nullptr); }
  std::vector<FakeBrowser*> Made;
};

}  // namespace qx::test
