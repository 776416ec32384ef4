#!/usr/bin/env python3
"""Writes a studio project of N generated pages, and optionally a static-site
generator's site of the same pages for comparison.

    genproject.py --pages 1000 --out /tmp/gen1000 [--hugo /tmp/hugo1000]

The output depends on the arguments only: the same call writes the same bytes,
so that builds of it can be compared with golden files. The project is one
site "Gen" with a site template (a header and a menu) and flat pages based on
it, each a content panel of texts, a picture, a table of rows laid out in a
grid and a small form.
"""

import argparse
import os
import sys

CRLF = "\r\n"


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(CRLF.join(lines) + CRLF)


def rect(indent, left, top, width, height):
    t = "\t" * indent
    return [t + "<rect>",
            t + "\t<left>%d</left>" % left,
            t + "\t<top>%d</top>" % top,
            t + "\t<width>%d</width>" % width,
            t + "\t<height>%d</height>" % height,
            t + "</rect>"]


class Ids:
    def __init__(self):
        self.next = 10000001

    def take(self):
        value = self.next
        self.next += 1
        return value


def text_element(indent, ids, name, left, top, width, value, href=None):
    t = "\t" * indent
    out = [t + '<text name="%s" id="%d">' % (name, ids.take())]
    out += rect(indent + 1, left, top, width, 20)
    out.append(t + "\t<value>%s</value>" % value)
    if href:
        out += [t + "\t<href>", t + "\t\t<value>%s</value>" % href, t + "\t</href>"]
    out.append(t + "</text>")
    return out


def page_name(i):
    return "p%04d" % i


WORDS = ["shoes", "bags", "hats", "coats", "gloves", "scarves", "belts", "boots", "socks", "caps"]


def page_words(i, n):
    return " ".join(WORDS[(i * 7 + k * 3) % len(WORDS)] for k in range(n))


def page_file(i, pages):
    ids = Ids()
    ids.next = 10000100
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<?qxf version="1.3"?>',
           '<page basedon="!parent" locked="false">',
           "\t<title>Page %d &amp; more</title>" % i,
           "\t<elements>",
           '\t\t<panel name="Content" id="%d">' % ids.take()]
    out += rect(3, 0, 110, 800, 420)
    out.append("\t\t\t<elements>")
    out += text_element(4, ids, "Heading", 20, 10, 500, "Offers of page %d" % i)
    out += text_element(4, ids, "Intro", 20, 40, 500, "Our %s, delivered in two days." % page_words(i, 3))
    out.append('\t\t\t\t<image name="Logo" id="%d">' % ids.take())
    out += rect(5, 540, 10, 96, 64)
    out += ["\t\t\t\t\t<source>img\\logo.png</source>", "\t\t\t\t\t<alt>Logo</alt>", "\t\t\t\t</image>"]
    # Rows of a price list: names, prices and a link to the next page.
    for row in range(6):
        top = 90 + row * 30
        out += text_element(4, ids, "Item%d" % row, 20, top, 200, "%s no. %d" % (WORDS[(i + row) % 10], row + 1))
        out += text_element(4, ids, "Price%d" % row, 240, top, 80, "%d.%02d" % (10 + (i * 13 + row) % 90, row * 7))
        target = page_name(((i + row) % pages) + 1)
        out += text_element(4, ids, "Go%d" % row, 340, top, 100, "more", href="/" + target)
    out.append('\t\t\t\t<form name="Ask" id="%d">' % ids.take())
    out += rect(5, 20, 290, 520, 100)
    out.append("\t\t\t\t\t<elements>")
    out += text_element(6, ids, "AskLabel", 10, 10, 120, "Your question")
    out.append('\t\t\t\t\t\t<editbox name="Question" id="%d">' % ids.take())
    out += rect(7, 140, 10, 250, 26)
    out.append("\t\t\t\t\t\t</editbox>")
    out.append('\t\t\t\t\t\t<button name="Send" id="%d">' % ids.take())
    out += rect(7, 140, 50, 90, 26)
    out += ["\t\t\t\t\t\t\t<value>Send</value>", "\t\t\t\t\t\t</button>"]
    out += ["\t\t\t\t\t</elements>", "\t\t\t\t</form>"]
    out += ["\t\t\t</elements>", "\t\t</panel>", "\t</elements>", "</page>"]
    return out


def template_file():
    ids = Ids()
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<?qxf version="1.3"?>', '<page locked="false">',
           "\t<language>1033</language>", "\t<charset>UTF-8</charset>", "\t<title>Generated</title>"]
    out += rect(1, 0, 0, 800, 600)[0:1] + ["\t\t<width>800</width>", "\t\t<height>600</height>", "\t</rect>"]
    out += ["\t<elements>", '\t\t<css name="GenStyle" id="%d" rules="ns">' % ids.take(),
            "\t\t\t<source>css\\gen.css</source>", "\t\t</css>",
            '\t\t<panel name="Header" id="%d">' % ids.take()]
    out += rect(3, 0, 0, 800, 70)
    out += ["\t\t\t<background>", "\t\t\t\t<color>#1F3A6E</color>", "\t\t\t</background>", "\t\t\t<elements>"]
    out += text_element(4, ids, "SiteName", 20, 15, 400, "Generated shop")
    out += ["\t\t\t</elements>", "\t\t</panel>", '\t\t<panel name="Menu" id="%d">' % ids.take()]
    out += rect(3, 0, 70, 800, 30)
    out.append("\t\t\t<elements>")
    for k in range(3):
        out += text_element(4, ids, "To%d" % k, 20 + k * 110, 5, 100, "Page %d" % (k + 1), href="/" + page_name(k + 1))
    out += ["\t\t\t</elements>", "\t\t</panel>", "\t</elements>", "</page>"]
    return out


def write_project(root, pages):
    write(os.path.join(root, "gen.qxpr"), [
        '<?xml version="1.0" encoding="UTF-8"?>', '<?qxf version="1.3"?>', '<project id="6B4D2AF8">',
        "\t<properties>", "\t\t<projectprops>", "\t\t\t<wizardProject>false</wizardProject>",
        "\t\t\t<randomParameters>1. Auto Generate</randomParameters>", "\t\t</projectprops>",
        "\t\t<pagedefaults>", "\t\t\t<language>1033</language>", "\t\t\t<charset>UTF-8</charset>",
        "\t\t\t<width>1024</width>", "\t\t\t<height>1600</height>", "\t\t</pagedefaults>", "\t</properties>",
        '\t<site name="Gen.qxsi"/>',
        '\t<deployment-config name="Local" caption="Local test server" modate="1493587296" active="true">',
        "\t\t<applname>gen</applname>", "\t\t<build-dir/>", "\t</deployment-config>", "</project>"])
    site = ['<?xml version="1.0" encoding="UTF-8"?>', '<site name="Gen" caption="Generated shop">']
    site += ['\t<page name="%s"/>' % page_name(i) for i in range(1, pages + 1)]
    site += ['\t<folder name="img">', '\t\t<item name="logo.png"/>', "\t</folder>",
             '\t<folder name="css">', '\t\t<item name="gen.css"/>', "\t</folder>", "</site>"]
    write(os.path.join(root, "Gen.qxsi"), site)
    write(os.path.join(root, "Gen", "Gen.qxst"), template_file())
    write(os.path.join(root, "Gen", "Gen.qxdp"), ['<?xml version="1.0" encoding="UTF-8"?>', '<?qxf version="1.3"?>',
                                                 '<page locked="false">', "\t<language>1033</language>",
                                                 "\t<charset>UTF-8</charset>", "</page>"])
    write(os.path.join(root, "Gen", "css", "gen.css"), ["body { font-family: Verdana, sans-serif; }"])
    # A 1x1 PNG, so that the picture element has a file to size and copy.
    os.makedirs(os.path.join(root, "Gen", "img"), exist_ok=True)
    with open(os.path.join(root, "Gen", "img", "logo.png"), "wb") as f:
        f.write(bytes.fromhex(
            "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d49444154789c63f8"
            "cfc0f01f0005000201e0d5d6a50000000049454e44ae426082"))
    for i in range(1, pages + 1):
        write(os.path.join(root, "Gen", page_name(i) + ".qxpa"), page_file(i, pages))


def write_hugo(root, pages):
    """The same pages as a static site: a base template with header and menu,
    and one content file per page holding the same texts, rows and form."""
    write(os.path.join(root, "hugo.toml"), ['baseURL = "http://localhost/"', 'title = "Generated shop"',
                                            'disableKinds = ["taxonomy", "term", "RSS", "sitemap"]'])
    # The menu is the site template's: the first three pages, made once for
    # the whole site (a cached partial), as the template is compiled once.
    write(os.path.join(root, "layouts", "_default", "baseof.html"), [
        "<!DOCTYPE html><html><head><title>{{ .Title }}</title>"
        '<link rel="stylesheet" href="/css/gen.css"></head><body>',
        '<div class="header">Generated shop</div>',
        '{{ partialCached "menu.html" . }}',
        "{{ block \"main\" . }}{{ end }}</body></html>"])
    write(os.path.join(root, "layouts", "partials", "menu.html"), [
        '<div class="menu">{{ range first 3 (sort .Site.RegularPages "File.BaseFileName") }}'
        '<a href="{{ .RelPermalink }}">{{ .LinkTitle }}</a> {{ end }}</div>'])
    write(os.path.join(root, "layouts", "_default", "single.html"), [
        '{{ define "main" }}<div class="content"><h1>{{ .Title }}</h1>{{ .Content }}'
        '<table>{{ range .Params.rows }}<tr><td>{{ .item }}</td><td>{{ .price }}</td>'
        '<td><a href="/{{ .go }}/">more</a></td></tr>{{ end }}</table>'
        '<form><label>Your question</label><input name="Question"><input type="submit" value="Send"></form>'
        '<img src="/img/logo.png" alt="Logo"></div>{{ end }}'])
    write(os.path.join(root, "layouts", "_default", "list.html"), ['{{ define "main" }}{{ end }}'])
    write(os.path.join(root, "layouts", "index.html"), ["<html><body></body></html>"])
    write(os.path.join(root, "static", "css", "gen.css"), ["body { font-family: Verdana, sans-serif; }"])
    for i in range(1, pages + 1):
        lines = ["---", 'title: "Page %d & more"' % i, 'linkTitle: "Page %d"' % i, "rows:"]
        for row in range(6):
            lines += ['  - item: "%s no. %d"' % (WORDS[(i + row) % 10], row + 1),
                      '    price: "%d.%02d"' % (10 + (i * 13 + row) % 90, row * 7),
                      '    go: "%s"' % page_name(((i + row) % pages) + 1)]
        lines += ["---", "Offers of page %d" % i, "", "Our %s, delivered in two days." % page_words(i, 3)]
        write(os.path.join(root, "content", page_name(i) + ".md"), lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--pages", type=int, required=True)
    parser.add_argument("--out", required=True, help="folder of the project")
    parser.add_argument("--hugo", help="folder of the static site of the same pages")
    args = parser.parse_args()
    if args.pages < 1:
        sys.exit("genproject.py: --pages must be 1 or more")
    write_project(args.out, args.pages)
    if args.hugo:
        write_hugo(args.hugo, args.pages)


if __name__ == "__main__":
    main()
