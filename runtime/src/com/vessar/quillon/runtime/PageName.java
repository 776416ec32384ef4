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
}
