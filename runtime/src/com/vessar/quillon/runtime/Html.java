package com.vessar.quillon.runtime;

/** Text written into the run time's own pages. */
final class Html {
  private Html() {}

  static String escape(String text) {
    if (text == null) return "";
    StringBuilder out = new StringBuilder(text.length() + 16);
    for (int i = 0; i < text.length(); ++i) {
      char c = text.charAt(i);
      switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        case '\'': out.append("&#39;"); break;
        default: out.append(c);
      }
    }
    return out.toString();
  }

  /** A complete page with a heading and one paragraph; both texts are escaped here. */
  static String page(String heading, String message) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>" + escape(heading)
        + "</title></head>\n<body><h1>" + escape(heading) + "</h1>\n<pre>" + escape(message)
        + "</pre></body></html>\n";
  }
}
