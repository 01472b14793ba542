#!/usr/bin/env python3
"""Makes a program's page template from web/pages/page.html and the
program's entry file: its name and summary, and its controls (the
--help text's table) as an HTML table.

Usage: make_page.py PAGE_HTML MAIN_CPP OUTPUT_HTML
"""
import html
import re
import sys


def string_fields(source, start):
    """The string fields of the C initializer that starts at `start` ({),
    each the concatenation of its literals."""
    fields, current, i = [], "", start + 1
    while i < len(source):
        c = source[i]
        if c == '"':
            i += 1
            while source[i] != '"':
                if source[i] == "\\":
                    current += {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(source[i + 1], source[i + 1])
                    i += 2
                else:
                    current += source[i]
                    i += 1
        elif c == ",":
            fields.append(current)
            current = ""
        elif c == "}":
            fields.append(current)
            return [f for f in fields if f != ""]
        i += 1
    raise SystemExit("make_page.py: the initializer does not end")


def controls_rows(text):
    """Table rows from the help's controls: a key column, then what it does,
    continued on lines whose key column is blank. The row of the window's
    close box is left out: the page has none, and the browser keeps Alt+F4
    for itself; Escape's row says how the program ends there."""
    rows = []
    for line in text.splitlines():
        match = re.match(r"^  (\S.*?)\s{2,}(\S.*)$", line)
        if match:
            rows.append([match.group(1), match.group(2)])
        elif line.strip() and rows:
            rows[-1][1] += " " + line.strip()
    rows = [row for row in rows if "close box" not in row[0].lower()]
    return "\n".join("      <tr><th>%s</th><td>%s</td></tr>" % (html.escape(k), html.escape(v)) for k, v in rows)


def main():
    page_path, main_path, output_path = sys.argv[1:4]
    source = open(main_path, encoding="utf-8").read()
    help_at = source.index("{", source.index("program_help ="))
    name, summary, controls = string_fields(source, help_at)[:3]
    page = open(page_path, encoding="utf-8").read()
    for key, value in (("@PROGRAM@", html.escape(name)), ("@SUMMARY@", html.escape(" ".join(summary.split()))),
                       ("@CONTROLS@", controls_rows(controls))):
        page = page.replace(key, value)
    with open(output_path, "w", encoding="utf-8") as out:
        out.write(page)


main()
