#pragma once
// The data requests of a page: which data sources the server framework runs
// before the page is rendered, which of their fields it delivers and how it
// pages them. Requests come from the page property "pdr" and from the data
// paths the compiler rewrites (/customer.name asks for the field name of the
// request customer); the page configuration writes them as dataRequest elements.
//
// "pdr" has two notations: dataRequest elements with node and param children,
// or a compact list such as "orders id, total tot/false; cust" (request path,
// then fields with an optional new name and "/" encrypt value).

#include <memory>
#include <string>
#include <vector>

namespace qx {

class TStringStack;

class TDataNode {
public:
  std::string Name, NewName, Encrypt, IfCond;
};

class TDsParam {
public:
  std::string Name, Value;
};

// Items unique by name (case-sensitive), in insertion order.
class TDataNodeList {
public:
  TDataNode* Find(const std::string& name) const;
  TDataNode* FindOrAdd(const std::string& name);
  int Count() const { return static_cast<int>(items_.size()); }
  TDataNode* GetItem(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

private:
  std::vector<std::unique_ptr<TDataNode>> items_;
};

class TDsParamList {
public:
  TDsParam* Find(const std::string& name) const;
  TDsParam* FindOrAdd(const std::string& name);
  int Count() const { return static_cast<int>(items_.size()); }
  TDsParam* GetItem(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

private:
  std::vector<std::unique_ptr<TDsParam>> items_;
};

class TDataReq {
public:
  std::string Name, DataSource, IfCond, Instance;
  TDataNodeList Nodes;
  TDsParamList Params;
  bool SelectAll = true;
  // A request for the whole data set was made: fields added later keep SelectAll.
  bool SelectAllForced = false;
  std::string SourceAreas;
  std::string ExtraItemsBefore, ExtraItemsAfter, AddItemIfEmpty;
  // Decimal texts; only non-zero values are kept.
  std::string ItemsPerPage, PagesPerBlock;
  // Output order.
  int Seq = 0;

  // Empty: the whole data set. A dotted path adds each part as a field; the last is answered.
  TDataNode* AddNode(const std::string& fieldPath);
  TDsParam* AddParam(const std::string& name);
  // Comma-separated area names not listed yet are appended.
  void MergeSourceAreas(const std::string& areas);
};

class TDataReqList {
public:
  // Areas: the names of the page areas being compiled (bottom first), merged
  // into every request added; none leaves SourceAreas alone.
  explicit TDataReqList(const TStringStack* areas = nullptr) : areas_(areas) {}

  // Path "name.field.field"; Instance "*pof" asks for the request only
  // (empty instance, no field). Finds the request of that name and instance
  // or appends a new one.
  TDataReq* AddRequest(const std::string& path, const std::string& instance);
  // The "pdr" property in either notation; a blank text does nothing.
  void Parse(const std::string& text);
  int Count() const { return static_cast<int>(requests_.size()); }
  TDataReq* GetItem(int index) const { return requests_.at(static_cast<size_t>(index)).get(); }
  // The dataRequest elements in Seq order, each after two blanks, separated by an empty line.
  std::string ToXml() const;

private:
  void ParseXml(const std::string& text);
  void ParseCompact(const std::string& text);

  const TStringStack* areas_;
  std::vector<std::unique_ptr<TDataReq>> requests_;
  TDataReq* current_ = nullptr;
  TDsParam* currentParam_ = nullptr;
};

}  // namespace qx
