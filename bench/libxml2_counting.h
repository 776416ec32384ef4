#pragma once
// libxml2's SAX parser with handlers that only count, the anchor our parsers'
// benchmarks run beside: no tree is built, and the default handlers (which
// expect the parser context as their data) stay out.

#include <libxml/parser.h>

#include <string_view>

namespace qx::bench {

struct TSaxCounts {
  long elements = 0;
  long attributes = 0;
  long text = 0;
};

// One document through libxml2's SAX parser; false when it failed.
inline bool LibXml2CountingParse(std::string_view bytes, TSaxCounts& counts) {
  static const xmlSAXHandler handler = [] {
    xmlSAXHandler h{};
    h.initialized = XML_SAX2_MAGIC;
    h.startElementNs = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                          int nb_attributes, int, const xmlChar**) {
      auto* c = static_cast<TSaxCounts*>(ctx);
      ++c->elements;
      c->attributes += nb_attributes;
    };
    h.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
    h.characters = [](void* ctx, const xmlChar*, int len) { static_cast<TSaxCounts*>(ctx)->text += len; };
    h.cdataBlock = h.characters;
    h.comment = [](void*, const xmlChar*) {};
    h.processingInstruction = [](void*, const xmlChar*, const xmlChar*) {};
    h.ignorableWhitespace = h.characters;
    return h;
  }();
  // The parser takes the handler as writable.
  xmlSAXHandler copy = handler;
  return xmlSAXUserParseMemory(&copy, &counts, bytes.data(), static_cast<int>(bytes.size())) == 0;
}

}  // namespace qx::bench
