/*
 * Collects the data requests of a page and writes them as dataRequest elements. The XML notation,
 * the compact notation and single paths all go through TDataReqList::AddRequest, which finds or
 * creates the request by name and instance and hands the field part to TDataReq::AddNode. Items
 * are held by unique_ptr, so the raw pointers handed out stay good while the lists grow. Reading
 * is cumulative: a repeated name adds to the request already there, and Seq matters only when
 * ToXml writes.
 */
#include "compiler/datarequests.h"

#include <algorithm>

#include "compiler/xsltext.h"
#include "foundation/containers.h"
#include "foundation/strutils.h"
#include "model/qxaxparser.h"

namespace qx {

namespace {

constexpr const char* kCrLf = "\r\n";

template <class List, class Item>
Item* FindByName(const List& items, const std::string& name) {
  for (const auto& item : items)
    if (item->Name == name) return item.get();
  return nullptr;
}

// The value of the attribute of exactly that name; empty when absent.
std::string Attr(const TESAXAttributes& attributes, const std::string& name) {
  for (int i = 0; i < attributes.Count(); ++i)
    if (attributes.GetName(i) == name) return attributes.GetValue(i);
  return {};
}

// Blanks for every kind of line break.
std::string Flattened(const std::string& text) {
  std::string flat;
  flat.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    flat += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return flat;
}

// Gives back one more part than there are separators, so an empty text yields one empty part and
// a,,b yields three; callers that do not want empty parts skip them themselves.
std::vector<std::string> SplitPlain(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string Attribute(const char* name, const std::string& value) {
  return value.empty() ? std::string() : std::string(" ") + name + "=\"" + value + "\"";
}

std::string RequestXml(const TDataReq& r) {
  std::string s = "<dataRequest name=\"" + r.Name + "\"";
  s += Attribute("if", XmlAttrEscape(r.IfCond));
  s += Attribute("dataSource", r.DataSource);
  s += Attribute("instance", r.Instance);
  if (r.SelectAll) s += " selectAll=\"true\"";
  s += Attribute("sourceAreas", r.SourceAreas);
  s += Attribute("extraItemsBefore", r.ExtraItemsBefore);
  s += Attribute("extraItemsAfter", r.ExtraItemsAfter);
  s += Attribute("addItemIfEmpty", r.AddItemIfEmpty);
  s += Attribute("itemsPerPage", r.ItemsPerPage);
  s += Attribute("pagesPerBlock", r.PagesPerBlock);
  if (r.Nodes.Count() == 0 && r.Params.Count() == 0) return s + " />";
  s += ">";
  const std::string lineStart = std::string(kCrLf) + "    ";
  for (int i = 0; i < r.Params.Count(); ++i) {
    const TDsParam* p = r.Params.GetItem(i);
    s += lineStart + "<param name=\"" + p->Name + "\">" + p->Value + "</param>";
  }
  for (int i = 0; i < r.Nodes.Count(); ++i) {
    const TDataNode* n = r.Nodes.GetItem(i);
    s += lineStart + "<node name=\"" + n->Name + "\"" + Attribute("if", XmlAttrEscape(n->IfCond)) +
         Attribute("newName", n->NewName) + Attribute("encrypt", n->Encrypt) + " />";
  }
  return s + kCrLf + "  </dataRequest>";
}

// Only a non-zero integer is kept, as decimal text.
void SetCount(std::string& field, const std::string& value) {
  const int n = ToIntDef(value, 0);
  if (n != 0) field = std::to_string(n);
}

}  // namespace

// --- node and parameter lists ---------------------------------------------------------------

TDataNode* TDataNodeList::Find(const std::string& name) const {
  return FindByName<decltype(items_), TDataNode>(items_, name);
}

TDataNode* TDataNodeList::FindOrAdd(const std::string& name) {
  if (TDataNode* node = Find(name)) return node;
  items_.push_back(std::make_unique<TDataNode>());
  items_.back()->Name = name;
  return items_.back().get();
}

TDsParam* TDsParamList::Find(const std::string& name) const {
  return FindByName<decltype(items_), TDsParam>(items_, name);
}

TDsParam* TDsParamList::FindOrAdd(const std::string& name) {
  if (TDsParam* param = Find(name)) return param;
  items_.push_back(std::make_unique<TDsParam>());
  items_.back()->Name = name;
  return items_.back().get();
}

// --- requests -------------------------------------------------------------------------------

TDataNode* TDataReq::AddNode(const std::string& fieldPath) {
  if (fieldPath.empty()) {
    SelectAll = true;
    SelectAllForced = true;
    return nullptr;
  }
  // SelectAll starts true and the first field narrows it, unless the whole data set was asked for
  // before. The order does not matter: a field first and the whole set later ends in SelectAll
  // too.
  if (!SelectAllForced) SelectAll = false;
  TDataNode* node = nullptr;
  // The parts land side by side in one flat list: address.city adds address and city and returns
  // city.
  for (const std::string& part : SplitPlain(fieldPath, '.')) node = Nodes.FindOrAdd(part);
  return node;
}

TDsParam* TDataReq::AddParam(const std::string& name) {
  return Params.FindOrAdd(name);
}

void TDataReq::MergeSourceAreas(const std::string& areas) {
  if (SourceAreas.empty()) {
    SourceAreas = areas;
    return;
  }
  for (const std::string& area : SplitPlain(areas, ',')) {
    if (area.empty()) continue;
    // Split again on every round, so an area added just now counts as listed: a,b merged with
    // b,c,c gives a,b,c.
    const std::vector<std::string> listed = SplitPlain(SourceAreas, ',');
    if (std::find(listed.begin(), listed.end(), area) == listed.end()) SourceAreas += "," + area;
  }
}

TDataReq* TDataReqList::AddRequest(const std::string& path, const std::string& instance) {
  const bool pathOnly = instance == "*pof";
  const std::string wanted = pathOnly ? std::string() : instance;
  const size_t dot = path.find('.');
  const std::string name = path.substr(0, dot);
  TDataReq* request = nullptr;
  for (const auto& r : requests_)
    if (r->Name == name && r->Instance == wanted) request = r.get();
  if (!request) {
    auto made = std::make_unique<TDataReq>();
    made->Name = name;
    made->Instance = wanted;
    // Creation order is the default Seq; ParseXml may replace it with the seq attribute.
    made->Seq = Count();
    request = made.get();
    requests_.push_back(std::move(made));
  }
  // Runs for found requests too, so SourceAreas collects the areas of each place that asks for the
  // data.
  if (areas_) request->MergeSourceAreas(areas_->AsPath(','));
  // A path without a dot passes an empty field, which forces SelectAll. With *pof AddNode is not
  // called, so a new request keeps the default SelectAll only until a field arrives.
  if (!pathOnly) request->AddNode(dot == std::string::npos ? std::string() : path.substr(dot + 1));
  return request;
}

void TDataReqList::Parse(const std::string& text) {
  if (Trim(text).empty()) return;
  if (text.find("<dataRequest") != std::string::npos)
    ParseXml(text);
  else
    ParseCompact(text);
}

void TDataReqList::ParseXml(const std::string& text) {
  TQXAXParser parser;
  parser.OnStartElement = [this](std::string_view name, TESAXAttributes& a, bool&, std::string&, std::string&) {
    if (name == "dataRequest") {
      // For a name without a dot this call forces SelectAll, and the node children that follow do
      // not undo it; an explicit selectAll attribute below does. The page areas are merged here
      // too, so a sourceAreas attribute, read afterwards, replaces the merged list.
      current_ = AddRequest(Attr(a, "name"), Attr(a, "instance"));
      currentParam_ = nullptr;
      const auto set = [&](const char* attribute, std::string& field) {
        const std::string value = Attr(a, attribute);
        if (!value.empty()) field = value;
      };
      set("if", current_->IfCond);
      set("dataSource", current_->DataSource);
      set("sourceAreas", current_->SourceAreas);
      set("extraItemsBefore", current_->ExtraItemsBefore);
      set("extraItemsAfter", current_->ExtraItemsAfter);
      set("addItemIfEmpty", current_->AddItemIfEmpty);
      if (const std::string v = Attr(a, "selectAll"); !v.empty()) current_->SelectAll = v == "true";
      if (const std::string v = Attr(a, "itemsPerPage"); !v.empty()) SetCount(current_->ItemsPerPage, v);
      if (const std::string v = Attr(a, "pagesPerBlock"); !v.empty()) SetCount(current_->PagesPerBlock, v);
      if (const std::string v = Attr(a, "seq"); IsIntegerText(v)) current_->Seq = StrToInt(v);
    } else if (name == "node" && current_) {
      if (TDataNode* node = current_->AddNode(Attr(a, "name"))) {
        node->IfCond = Attr(a, "if");
        node->NewName = Attr(a, "newName");
        node->Encrypt = Attr(a, "encrypt");
      }
    } else if (name == "param" && current_) {
      currentParam_ = current_->AddParam(Attr(a, "name"));
    }
  };
  parser.OnEndElementData = [this](const std::string& name, const std::string& characters, bool, const std::string&,
                                   const std::string&) {
    // The value is complete only at the end tag; currentParam_ carries the param from its start
    // tag to here and is then cleared, so that later text cannot reach it.
    if (name != "param" || !currentParam_) return;
    currentParam_->Value = characters;
    currentParam_ = nullptr;
  };
  // Reading errors are ignored: what was read before them counts.
  parser.ParseText("<root>" + text + "</root>", "pdr");
  currentParam_ = nullptr;
}

void TDataReqList::ParseCompact(const std::string& text) {
  // Line breaks become blanks first, so a break can also separate the path from its fields. For a
  // new request, orders id, total tot/false gives id with encrypt true, and total with the new
  // name tot and encrypt false; SelectAll drops to false. A lone cust keeps SelectAll.
  for (const std::string& part : SplitPlain(Flattened(text), ';')) {
    const std::string item = Trim(part);
    if (item.empty()) continue;
    const size_t blank = item.find(' ');
    std::string path = item.substr(0, blank);
    // "^instance" names an instance the compact form does not apply.
    if (const size_t caret = path.find('^'); caret != std::string::npos) {
      const size_t dot = path.find('.', caret);
      // Cuts from the caret to the next dot or the end: orders^2.id becomes orders.id, and
      // orders^2 becomes orders.
      path.erase(caret, dot == std::string::npos ? std::string::npos : dot - caret);
    }
    TDataReq* request = AddRequest(path, "*pof");
    if (blank == std::string::npos) continue;
    for (const std::string& field : SplitPlain(item.substr(blank + 1), ',')) {
      const std::string entry = Trim(field);
      if (entry.empty()) continue;
      const size_t slash = entry.find('/');
      const std::string naming = Trim(entry.substr(0, slash));
      const size_t space = naming.find(' ');
      TDataNode* node = request->AddNode(naming.substr(0, space));
      if (!node) continue;
      node->NewName = space == std::string::npos ? std::string() : Trim(naming.substr(space + 1));
      // No slash means encrypt true; a slash with nothing after it leaves Encrypt empty, and
      // RequestXml then omits the attribute.
      node->Encrypt = slash == std::string::npos ? std::string("true") : Trim(entry.substr(slash + 1));
    }
  }
}

std::string TDataReqList::ToXml() const {
  std::vector<const TDataReq*> ordered;
  for (const auto& r : requests_) ordered.push_back(r.get());
  // Pointers are sorted, not requests_, so GetItem keeps its indexes. Stable order decides ties,
  // which a seq attribute can cause: with Seq 0, 1 and a third request set to 0, the output is
  // first, third, second.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TDataReq* a, const TDataReq* b) { return a->Seq < b->Seq; });
  std::string out;
  for (const TDataReq* r : ordered) {
    if (!out.empty()) out += std::string(kCrLf) + kCrLf;
    out += "  " + RequestXml(*r);
  }
  return out;
}

}  // namespace qx
