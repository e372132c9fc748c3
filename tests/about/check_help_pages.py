#!/usr/bin/env python3
"""Checks the help pages: both languages hold the same pages, every page is well formed,
names its language, uses the shared style sheet, links back to the contents, and every
link and anchor it uses resolves; the contents page reaches every page.

usage: check_help_pages.py HELP_DIR
"""
import html.parser
import os
import sys
import urllib.parse

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
LANGUAGES = ("ja", "en")


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.errors, self.links, self.ids = [], [], [], set()
        self.lang = self.charset = self.stylesheet = None
        self.doctype = False
        self.title = ""
        self._in_title = False

    def handle_decl(self, decl):
        self.doctype = self.doctype or decl.lower() == "doctype html"

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            if a["id"] in self.ids:
                self.errors.append(f"id {a['id']!r} twice")
            self.ids.add(a["id"])
        if tag == "html":
            self.lang = a.get("lang")
        elif tag == "meta" and "charset" in a:
            self.charset = a["charset"].lower()
        elif tag == "link" and a.get("rel") == "stylesheet":
            self.stylesheet = a.get("href")
        elif tag == "a" and "href" in a:
            self.links.append(a["href"])
        elif tag == "title":
            self._in_title = True
        if tag not in VOID:
            self.stack.append((tag, self.getpos()[0]))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1][0] != tag:
            opened = self.stack[-1] if self.stack else ("nothing", 0)
            self.errors.append(f"line {self.getpos()[0]}: </{tag}> closes <{opened[0]}> "
                               f"of line {opened[1]}")
            return
        self.stack.pop()
        if tag == "title":
            self._in_title = False

    def handle_data(self, data):
        if self._in_title:
            self.title += data


def main():
    root = os.path.abspath(sys.argv[1])
    problems = []
    pages = {lang: sorted(f for f in os.listdir(os.path.join(root, lang)) if f.endswith(".html"))
             for lang in LANGUAGES}
    if pages["ja"] != pages["en"]:
        problems.append(f"the languages differ: ja {pages['ja']}, en {pages['en']}")

    parsed = {}
    for lang in LANGUAGES:
        for name in pages[lang]:
            path = os.path.join(root, lang, name)
            page = Page()
            with open(path, encoding="utf-8") as f:
                page.feed(f.read())
            page.close()
            parsed[(lang, name)] = page
            where = f"{lang}/{name}"
            problems += [f"{where}: {e}" for e in page.errors]
            problems += [f"{where}: <{t}> of line {n} is never closed" for t, n in page.stack]
            if not page.doctype:
                problems.append(f"{where}: no <!DOCTYPE html>")
            if page.lang != lang:
                problems.append(f"{where}: <html lang={page.lang!r}>, expected {lang!r}")
            if page.charset != "utf-8":
                problems.append(f"{where}: no <meta charset=\"utf-8\">")
            if not page.title.strip():
                problems.append(f"{where}: empty title")
            if page.stylesheet != "../style.css":
                problems.append(f"{where}: style sheet {page.stylesheet!r}, expected ../style.css")
            if name != "index.html" and "index.html" not in page.links:
                problems.append(f"{where}: no link back to index.html")

    for (lang, name), page in parsed.items():
        for href in page.links:
            target = urllib.parse.urlsplit(href)
            if target.scheme in ("http", "https"):
                continue
            if target.scheme or target.netloc:
                problems.append(f"{lang}/{name}: link {href!r} leaves the help pages")
                continue
            file = os.path.normpath(os.path.join(lang, target.path)) if target.path else \
                os.path.join(lang, name)
            dest_lang, _, dest_name = file.partition(os.sep)
            if (dest_lang, dest_name) not in parsed:
                problems.append(f"{lang}/{name}: link {href!r} leads nowhere")
            elif target.fragment and target.fragment not in parsed[(dest_lang, dest_name)].ids:
                problems.append(f"{lang}/{name}: link {href!r}: no such anchor")

    for lang in LANGUAGES:
        index = parsed.get((lang, "index.html"))
        if index is None:
            problems.append(f"{lang}: no index.html")
            continue
        linked = {urllib.parse.urlsplit(h).path for h in index.links}
        for name in pages[lang]:
            if name != "index.html" and name not in linked:
                problems.append(f"{lang}/index.html: does not link {name}")

    if not os.path.isfile(os.path.join(root, "style.css")):
        problems.append("style.css is missing")
    for p in problems:
        print(p)
    checked = len(parsed)
    print(f"{checked} pages checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
