#pragma once
// Pages, folders and file items of a site.
//
// A TEPage is both an entry of the site's page tree (sub-pages, file items,
// language alternates and the flags the site file stores) and, once loaded,
// the root element of the page's element tree read from its ".qxpa" file.
// Sites, designer pages, site templates and data-source pages derive from it.
// A page is the root of rule inheritance: its properties inherit visible and
// writable, its elements deletable, selectable, writable and children allowed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/element.h"

namespace qx {

class TEPage;
class TEFolder;

// What an undo or redo of a designer page came to.
enum class TUndoResult {
  Failed,   // nothing was taken back (the item is gone: freed, or the redo stack cleared)
  Done,     // everything was taken back
  Partial,  // some changes could not be taken back; logged, the rest was done
};
inline bool UndoSucceeded(TUndoResult result) {
  return result != TUndoResult::Failed;
}

// --- file items and folders ---------------------------------------------------------------

// A plain file listed by a page or folder of a site.
class TFileItem : public TOMNode {
  QX_OM_NODE_CLASS(TFileItem)
  explicit TFileItem(TOMNode* owner = nullptr);
};

// Kind 6; broadcasting; names compare as paths (without regard to case).
class TFileItemList : public TOMNodeList {
public:
  TFileItemList(TOMNode* owner, TOMKindSet allowedKinds);

  using TOMNodeList::Add;
  TFileItem* Add(const std::string& name);
  TFileItem* Find(const std::string& name) const;
  TFileItem* GetItem(int index) const;

protected:
  TFileItemList(TOMNode* owner, const TOMNodeClass& itemClass, TOMKindSet allowedKinds);
};

// Kind 7.
class TEFolderList : public TFileItemList {
public:
  TEFolderList(TOMNode* owner, TOMKindSet allowedKinds);

  TEFolder* FindOrAdd(const std::string& name);
  TEFolder* Find(const std::string& name) const;
  TEFolder* GetItem(int index) const;
};

// A folder of a site with its sub-folders and file items.
class TEFolder : public TProperty {
  QX_OM_NODE_CLASS(TEFolder)
  explicit TEFolder(TOMNode* owner = nullptr);
  ~TEFolder() override;

  TEFolderList& SubFolders() const { return *subFolders_; }
  TFileItemList& Items() const { return *items_; }

  // Kept for the site file.
  virtual std::string GetFolderText() const { return folderText_; }
  virtual void SetFolderText(const std::string& text) { folderText_ = text; }
  // An executable folder (site file ":name"); what it means is the build's business.
  bool IsExecutable() const { return executable_; }
  void SetExecutable(bool flag) { executable_ = flag; }
  // The generation precondition of the folder's content (site file "genprecond").
  const std::string& GetGenPrecondition() const { return genPrecondition_; }
  void SetGenPrecondition(const std::string& text) { genPrecondition_ = text; }

  bool IsPlainProperty() const override { return false; }
  // These reach the item list, not the sub-folders.
  void ResetState() override;
  void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;

private:
  std::unique_ptr<TEFolderList> subFolders_;
  std::unique_ptr<TFileItemList> items_;
  std::string folderText_;
  bool executable_ = false;
  std::string genPrecondition_;
};

// --- pages ----------------------------------------------------------------------------------

// Kind 5; names compare as paths. On insertion a page gets its parent page
// and site and is stamped; extraction and deletion clear both.
class TEPageList : public TOMNodeList {
public:
  TEPageList(TOMNode* owner, TOMKindSet allowedKinds);

  using TOMNodeList::Add;
  // A new page named Name. Unless it came with a file of its own it is stored
  // as ":\" + site + "\" + parent pages + "\" + Name + ".qxpa".
  virtual TEPage* AddPage(const std::string& name);
  TEPage* Find(const std::string& name) const;
  TEPage* GetItem(int index) const;

  void AfterInsert(TOMNode* node) override;
  void AfterInsertQuiet(TOMNode* node) override;
  void AfterExtract(TOMNode* node) override;
  void AfterExtractQuiet(TOMNode* node) override;
  void AfterDelete(TOMNode* node) override;
  void AfterDeleteQuiet(TOMNode* node) override;

protected:
  TEPageList(TOMNode* owner, const TOMNodeClass& itemClass, TOMKindSet allowedKinds);

private:
  void Inserted(TOMNode* node);
  void Removed(TOMNode* node);
};

// Work states of a page (set from the main window's page menu).
enum TPageState : int { psCompleted = 0, psUnderConstruction = 1, psNeedsReview = 2, psOutOfDate = 3 };

// What the higher layers give the pages: the element reader (which lives
// beside the writer but is built later) and the current project's modified
// mark, which the project installs.
struct TPageServices {
  // Reads the page file into Page with the language; problems go to the event log.
  std::function<void(TEPage& page, const std::string& fileName, const std::string& language)> ReadPageFile;
  std::function<void()> MarkProjectModified;
};
void SetPageServices(TPageServices services);
const TPageServices& PageServices();

// Makes the definition cache and the element reader create TEPage for the page kinds.
void InstallPageElementFactory();

class TEPage : public TBaseElement {
  QX_OM_NODE_CLASS(TEPage)
  static constexpr TOMClassTags kClassTags = TBaseElement::kClassTags | ctPage;
  explicit TEPage(TOMNode* owner = nullptr);
  ~TEPage() override;

  TEPageList& SubPages() const { return *subPages_; }
  TFileItemList& FileItems() const { return *fileItems_; }

  // --- virtual operations added here ---
  virtual bool IsAlternatePage() const { return isAlternate_; }
  virtual void SetAlternatePage(bool flag) { isAlternate_ = flag; }
  // Language codes, sorted without regard to case, duplicates ignored.
  virtual const std::vector<std::string>& GetAlternates() const { return alternates_; }
  virtual void SetAlternates(const std::vector<std::string>& codes);
  // The "language" sub-property.
  virtual std::string GetLanguage() const;
  virtual void SetLanguage(const std::string& code);
  virtual bool IsLoaded() const { return loaded_; }
  virtual void SetLoaded(bool flag) { loaded_ = flag; }
  virtual bool IsPending() const;
  virtual void SetPending(bool flag);
  virtual bool GetGenerate() const { return generate_; }
  virtual void SetGenerate(bool flag);
  virtual int GetPageState() const { return state_; }
  virtual void SetPageState(int state);
  virtual std::string GetGenPrecondition() const { return genPrecondition_; }
  virtual void SetGenPrecondition(const std::string& text);
  // The "locked" attribute.
  virtual bool IsLocked() const;
  virtual void SetLocked(bool flag);
  bool IsSiteTemplate() const override { return siteTemplateFlag_; }
  // Stored only for a page whose page reference is its site (a top-level page or the site).
  virtual void SetSiteTemplate(bool flag);
  virtual bool IsDataSourcePage() const { return dataSourceFlag_; }
  virtual void SetDataSourcePage(bool flag);
  // The designer page answers its theme report; nil here.
  virtual TOMNode* GetThemeReport() const { return nullptr; }
  // Back to the empty entry of the site tree: file name and base stay.
  virtual void ResetPage();
  virtual void LoadFromFile(const std::string& fileName, const std::string& language);

  // --- overridden ---
  void PropertyChanged(TOMNode* node, int kind) override;
  std::int32_t GetModate() const override;
  void SetModate(std::int32_t stamp) override;
  void SetBase(TBaseElement* element) override;
  std::string GetFileName() const override;
  void SetPage(TBaseElement* page) override;
  void SetSite(TBaseElement* site) override;
  void SaveToFile(const std::string& fileName, bool flag) override;
  void ResetState() override;
  void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ParseRules() override;
  std::uint16_t OwnerRules() override { return 0x154; }
  bool CanMarkModified(TOMNode* node, int kind) override;
  bool ContinueAfterMark(TOMNode* node, int kind) override;
  bool PassChangeUp(TOMNode* node) override;
  bool IsReadOnly() override;
  bool IsHidden() override;
  bool UsesOwnRules() override;
  void NormalizeDesignRules(std::uint32_t& word) override;
  std::uint32_t OwnerDesignRules() override { return 0x5A5500; }
  void SetRect(int left, int top, int width, int height) override;
  void GetRect(TElementRect& rect) override;
  void GetAnchorDistances(TAnchorDistances& distances) override;
  int GetBorderWidth() override { return 0; }
  void ApplyAnchors() override;
  bool AllowsDelete() override;
  bool AllowsSelect() override;
  bool AllowsAddChild() override;

  // --- dynamic operations added here ---
  virtual bool AllSubPagesPending() const;
  virtual void Reload();
  virtual void SaveToOwnFile();
  virtual void RemoveAttributeDeep(const std::string& name);
  virtual void SetDefaultLanguage();
  virtual bool HasAlternate(const std::string& code) const;
  // Undo operations of the designer page; nothing, or the empty answer, here.
  virtual int GetAlternateState() const { return 0; }
  virtual void BeginUndoOperation() {}
  virtual void EndUndoOperation() {}
  virtual void LockUndo() {}
  virtual void UnlockUndo() {}
  virtual void BeginUndoGroup() {}
  virtual void EndUndoGroup() {}
  virtual void ReverseNextUndoGroup() {}
  virtual bool CanUndo() const { return false; }
  virtual bool IsHistoryEmpty() const { return true; }
  virtual TUndoResult Undo() { return TUndoResult::Failed; }
  virtual TUndoResult UndoAll() { return TUndoResult::Failed; }
  virtual bool CanRedo() const { return false; }
  virtual TUndoResult Redo() { return TUndoResult::Failed; }
  virtual TUndoResult RedoAll() { return TUndoResult::Failed; }
  virtual void ClearHistory() {}
  virtual bool IsUndoing() const { return false; }

  // --- plain operations ---
  // "confpage" reads "true", or (not loaded) the site file said so, or a ".qxdp" file.
  bool IsConfigPage() const;
  bool IsAjaxSourcePage() const { return ajaxSourceFlag_; }
  bool IsConfigOrAjaxSourcePage() const { return IsConfigPage() || IsAjaxSourcePage(); }
  // A changed flag marks the current project modified.
  void SetConfigPage(bool flag);
  void SetAjaxSourcePage(bool flag);
  bool GetConfigFlag() const { return configFlag_; }
  // The page was last saved as a configuration or Ajax source page.
  bool GetLookupFlag() const { return lookupFlag_; }
  void SetLookupFlag(bool flag) { lookupFlag_ = flag; }
  TEPage* GetDesignerPage() const { return designerPage_; }
  // Watched: releasing that page clears the link.
  void SetDesignerPage(TEPage* page);

protected:
  using TPageListFactory = std::unique_ptr<TEPageList> (*)(TEPage* owner);
  // Designer classes pass the makers of their own list classes.
  TEPage(TOMNode* owner, TListsFactory lists, TChildListFactory children, TPageListFactory pages);

  void BeforeDestruction() noexcept override;

private:
  void Init(TPageListFactory pages);
  // The design-rule pair whose explicit deny refuses the action.
  bool AllowsByRules(std::uint32_t denyBit);

  bool isAlternate_ = false;
  std::vector<std::string> alternates_;
  TEPage* designerPage_ = nullptr;
  std::unique_ptr<TOMNodeNotifier> designerNotifier_;
  std::unique_ptr<TFileItemList> fileItems_;
  bool loaded_ = false;
  bool pending_ = false;
  std::unique_ptr<TEPageList> subPages_;
  bool generate_ = true;
  int state_ = psCompleted;
  std::string genPrecondition_;
  bool configFlag_ = false;
  bool lookupFlag_ = false;
  bool ajaxSourceFlag_ = false;
  bool siteTemplateFlag_ = false;
  bool dataSourceFlag_ = false;
};

template <class L>
std::unique_ptr<TEPageList> MakePageList(TEPage* owner) {
  return std::make_unique<L>(owner, KindBit(okPage));
}

// Files of the project are written only inside the project folder: false,
// with "The file "<file>" lies outside the project folder; it is not
// written." logged at level 3, for one that lies elsewhere (or while no
// project folder is known).
bool CheckProjectFile(const std::string& file);

// Writes Page with the element saver. A page of the project (one of a site,
// or filed in project notation) must pass CheckProjectFile. True when the
// file was written.
bool WritePageFile(TEPage& page, bool definitionForm, const std::string& fileName);

}  // namespace qx
