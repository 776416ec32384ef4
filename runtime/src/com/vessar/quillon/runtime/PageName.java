package com.vessar.quillon.runtime;

/** The page a request names, confined to the public part of the application folder. */
final class PageName {
  private PageName() {}

  /**
   * The page name of a "pg" parameter without one leading "/", or null when it
   * could reach outside the application or into its private folders.
   */
  static String confine(String pg) {
    if (pg == null) return null;
    String p = pg.startsWith("/") ? pg.substring(1) : pg;
    if (p.isEmpty() || p.startsWith("/") || p.endsWith("/")) return null;
    for (int i = 0; i < p.length(); ++i) {
      char c = p.charAt(i);
      // No backslash, drive, control character or other path syntax a file system might read.
      if (c < 0x20 || c == 0x7f || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<'
          || c == '>' || c == '|')
        return null;
    }
    for (String segment : p.split("/", -1)) {
      if (segment.isEmpty() || segment.equals(".") || segment.equals("..")) return null;
      if (segment.equalsIgnoreCase("WEB-INF") || segment.equalsIgnoreCase("META-INF")) return null;
    }
    return p;
  }

  /** The page name as the path of a URL: each byte outside the unreserved characters percent-encoded. */
  static String toUrlPath(String page) {
    StringBuilder out = new StringBuilder();
    for (byte b : page.getBytes(java.nio.charset.StandardCharsets.UTF_8)) {
      int c = b & 0xff;
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
          || c == '_' || c == '~' || c == '/')
        out.append((char) c);
      else
        out.append('%').append(Character.toUpperCase(Character.forDigit(c >> 4, 16)))
            .append(Character.toUpperCase(Character.forDigit(c & 15, 16)));
    }
    return out.toString();
  }
}
