#pragma once
// Designer pages: the page object of the studio. Every page of a site is a
// TVPage: the site's page list makes them, so the entry the site file reads
// (name, file, generate flag, precondition, state, alternates) is already the
// designer page, for the site's whole life, loaded or not.
//
// The page's content lives in a private model page that the designer page
// owns, reads from the page file when the page is opened and empties again
// when it is reset. Over it the page keeps the editable view of designer
// attributes, properties and elements, each linked to the model node that
// supplies its value: the page's own one when the file stores it, else the
// one of the same name along the base chain. The first change of an
// inherited value makes the page's own node; a value set back to the
// inherited one drops it again; so the page file holds only what differs.
//
// A page also owns its undo history, its multi-selection and its language
// alternates: further designer pages whose content is based on this page's
// and whose files lie in the folder named after this page ("_." + name + ".qxpa").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/page.h"
#include "pagemodel/designernode.h"

namespace qx {

class THistory;
class TMultiElement;
class TVAltPageList;
class TVElement;
class TVPage;

class TVPage : public TEPage, public TDesignerNode {
  QX_OM_NODE_CLASS(TVPage)
  static constexpr TOMClassTags kClassTags = TEPage::kClassTags | ctVPage | ctDesignerNode;
  explicit TVPage(TOMNode* owner = nullptr);
  ~TVPage() override;
  void AfterConstruction() override;

  TEPage* GetModelPage() const { return model_.get(); }
  TVAltPageList& Alternates() const { return *alternates_; }
  THistory* History() const { return history_.get(); }
  TMultiElement* Selection() const { return selection_.get(); }
  // Handed with the applied theme's name to the controller after a theme was applied.
  std::vector<std::string>& ThemeReport() { return themeReport_; }

  // --- loading, saving, resetting ---
  void LoadFromFile(const std::string& fileName, const std::string& variantName) override;
  void Reload() override;
  void SaveToFile(const std::string& fileName, bool options) override;
  void SaveToOwnFile() override;
  void ResetPage() override;
  // ResetPage that hands the designer elements showing the base page's
  // elements unchanged over to Next (when given), which takes them in at its
  // next load instead of making them anew. Only between two plain pages;
  // where it is not sure that an element would be made the same, it is not
  // handed over.
  void ResetPageFor(TVPage* next);
  // The handed-over element that shows Source, for the load under way; nil without one.
  NodePtr<TVElement> TakeHandedOver(const TBaseElement* source);
  void Clear() override;

  // The model page is owned; nil leaves the page without one.
  void SetModelPage(NodePtr<TEPage> modelPage);
  void ModelPageDestroyed(TOMNode* node);
  void ModelBaseChanged();
  void Rebuild(bool fromBase) override;
  void SyncFromModel(TBaseElement* modelPage, bool withBase);
  void PurgeElements() override;

  // The variant name of an alternate file: "en" for "_.en.qxpa", else empty.
  static std::string VariantNameOf(const std::string& fileName);

  // --- state kept on the model page ---
  const std::string& GetName() const override;
  void SetName(const std::string& name) override;
  void NameChanged() override;
  std::string GetFileName() const override;
  void SetFileName(const std::string& name) override;
  void FileNameChanged(TBaseElement* element) override;
  TOMNodeState GetState() const override;
  void SetState(TOMNodeState value) override;
  void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  std::string GetLanguage() const override;
  void SetLanguage(const std::string& code) override;
  bool IsAlternatePage() const override;
  void SetAlternatePage(bool flag) override;
  const std::vector<std::string>& GetAlternates() const override;
  void SetAlternates(const std::vector<std::string>& entries) override;
  bool IsLoaded() const override;
  void SetLoaded(bool flag) override;
  void SetPending(bool flag) override;
  bool GetGenerate() const override;
  void SetGenerate(bool flag) override;
  int GetPageState() const override;
  void SetPageState(int state) override;
  std::string GetGenPrecondition() const override;
  void SetGenPrecondition(const std::string& text) override;
  bool IsLocked() const override;
  void SetLocked(bool flag) override;
  bool IsSiteTemplate() const override;
  void SetSiteTemplate(bool flag) override;
  bool IsDataSourcePage() const override;
  void SetDataSourcePage(bool flag) override;
  TBaseElement* GetBase() const override;
  void SetBase(TBaseElement* element) override;
  std::uint32_t GetIdNumber() override;
  void SetIdNumber(std::uint32_t id) override;
  TOMNode* GetLinkedNode() const override;
  void SetLinkedNode(TOMNode* node) override;
  void SetPage(TBaseElement* page) override;
  void SetSite(TBaseElement* site) override;
  std::int32_t GetModate() const override;
  void SetModate(std::int32_t stamp) override;
  // Also true while the page file exists neither in the project nor in the library.
  bool GetModified() const override;
  void SetModified(bool flag) override;
  std::string GetFilePath() const override;

  // Never saved: the new-page command wrote its file; the page window takes the mark over.
  bool IsNew() const { return new_; }
  void SetNew(bool flag) { new_ = flag; }

  // Held while a site file is read: the pages it lists are made the way the
  // page cache leaves a page it unloaded, without designer content, which
  // they get when their file is read. A site of thousands of pages then
  // costs a few kilobytes a page until the pages are opened or built.
  class TListedPagesScope {
  public:
    TListedPagesScope();
    ~TListedPagesScope();
    TListedPagesScope(const TListedPagesScope&) = delete;
    TListedPagesScope& operator=(const TListedPagesScope&) = delete;
  };

  // --- alternates ---
  // Brings the alternate pages in line with the alternates list: entries
  // "[:]name[?state]" (":" not generated) become bare names.
  void SyncAlternates();
  void RemoveAlternateName(const std::string& name);
  // The alternate's generate flag; false when there is none.
  bool HasAlternate(const std::string& name) const override;
  // The alternate's work state; 0 when there is none.
  using TEPage::GetAlternateState;
  int GetAlternateState(const std::string& name) const;
  // Moves the alternates and sub-pages into the folder named after the page's file.
  void RelocateAlternates();

  // --- designer children ---
  bool IsOwnChild(TOMNode* child, bool& own) override;
  void MaterializeChild(TOMNode* child, TOMNode*& modelNode) override;
  void SetAttribute(const std::string& name, const std::string& value);
  void SetBoolAttribute(const std::string& name, bool flag);
  void RemoveAttributeDeep(const std::string& name) override;
  bool SetSubPropertyRules(const std::string& path, const std::string& rules) override;
  void DropRestrictions() override;
  // Records undo: value and name changes, insertions and removals of designer elements.
  void Changed(TOMNode* node, int change, const std::string& newText, const std::string& oldText) override;

  // --- themes ---
  void BeginApplyTheme() override;
  void EndApplyTheme() override;
  using TBaseElement::BeforeRelease;
  void BeforeRelease(bool recursive, int mode);
  void UnbindThemeProperties() override;

  // --- undo ---
  void BeginUndoOperation() override;
  void EndUndoOperation() override;
  void LockUndo() override { LockUndo(std::string()); }
  void UnlockUndo() override { UnlockUndo(std::string()); }
  void LockUndo(const std::string& reason);
  void UnlockUndo(const std::string& reason);
  void BeginUndoGroup() override;
  void EndUndoGroup() override;
  void BeginUndoGroupNamed(const std::string& caption) override;
  void EndUndoGroupNamed(const std::string& caption) override;
  void ReverseNextUndoGroup() override;
  bool CanUndo() const override;
  bool CanRedo() const override;
  TUndoResult Undo() override;
  TUndoResult UndoAll() override;
  TUndoResult Redo() override;
  TUndoResult RedoAll() override;
  void ClearHistory() override;
  bool IsHistoryEmpty() const override;
  bool IsUndoing() const override;

  // --- other answers ---
  bool IsReferenced() const override;
  bool UsesOwnRules() override;
  void ResetRulesCache(bool recursive) override;
  bool AllSubPagesPending() const override;

  // --- TDesignerNode ---
  TProperty* ModelCounterpart() const override { return model_.get(); }
  bool IsDesignerPage() const override { return true; }
  bool SelectionContains(const TOMNode* node) const override;
  void SelectionRemove(TOMNode* node) override;

protected:
  void BeforeDestruction() noexcept override;
  // Runs after a model page was attached or detached; site templates and
  // data-source pages set their flag here.
  virtual void ApplyPageRole() {}

private:
  NodePtr<TEPage> DetachModelPage();
  void SetRecording(bool on);
  // The end of a load: the load bits go from everything the page reaches.
  void ExcludeLoadBits();
  // Alternates standing on this page's model page are based on the copy read
  // from this page's file again (reset when there is none).
  void ReleaseAlternates();
  // Takes the elements to hand over out of the page, which is being reset.
  void HandOverTo(TVPage* next);
  // Whether the elements handed over were made on a page that stood where this one stands.
  bool HandOverFits() const;

  std::unique_ptr<TOMNodeNotifier> modelNotifier_;
  std::unique_ptr<TVAltPageList> alternates_;
  bool creating_ = true;
  std::unique_ptr<THistory> history_;
  NodePtr<TMultiElement> selection_;
  std::vector<std::string> themeReport_;
  int ownRulesCache_ = -1;
  bool new_ = false;
  NodePtr<TEPage> model_;
  // Designer elements handed over by the page unloaded before this one, with
  // what they were made under; the next load takes them or frees them.
  struct THandOver;
  std::unique_ptr<THandOver> handOver_;
};

// The page list of sites and designer pages: its items are designer pages.
class TVPageList : public TEPageList {
public:
  TVPageList(TOMNode* owner, TOMKindSet allowedKinds);

  TVPage* AddPage(const std::string& nameOrFile) override;
  TVPage* FindPage(const std::string& name) const;
  TVPage* GetPage(int index) const;

protected:
  TVPageList(TOMNode* owner, const TOMNodeClass& itemClass, TOMKindSet allowedKinds);
};

// The language alternates of one base page, the list's owner.
class TVAltPageList : public TVPageList {
public:
  TVAltPageList(TOMNode* owner, TOMKindSet allowedKinds);

  // "Blank names are not allowed." (internal) for an empty name, "A page
  // variant with name <name> already exists." (user) for a taken one.
  TVPage* AddAlternate(const std::string& name, const std::string& language);
  TVPage* FindPage(const std::string& name) const;
  bool Contains(const std::string& name) const { return FindPage(name) != nullptr; }
  // The alternate's file: the folder named after the owner's file, "_." + name + ".qxpa".
  void SetAltFileName(TEPage* page, const std::string& name, const std::string& language);

  void BeforeInsert(TOMNode* node) override;
  void BeforeInsertQuiet(TOMNode* node) override;
  void AfterDelete(TOMNode* node) override;
  void AfterDeleteQuiet(TOMNode* node) override;

private:
  void Joining(TOMNode* node);
  void Leaving(TOMNode* node);
};

}  // namespace qx
