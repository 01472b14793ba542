#!/usr/bin/env python3
"""Makes a program's page template from web/pages/page.html and the
program's entry file: its name and summary, its controls (the --help
text's table) as an HTML table, and a button for each key among them.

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


def controls(text):
    """The help's controls as (keys, what they do) pairs: a key column, then
    what it does, continued on lines whose key column is blank. The row of
    the window's close box is left out: the page has none, and the browser
    keeps Alt+F4 for itself; Escape's row says how the program ends there."""
    rows = []
    for line in text.splitlines():
        match = re.match(r"^  (\S.*?)\s{2,}(\S.*)$", line)
        if match:
            rows.append([match.group(1), match.group(2)])
        elif line.strip() and rows:
            rows[-1][1] += " " + line.strip()
    return [row for row in rows if "close box" not in row[0].lower()]


def controls_rows(rows):
    return "\n".join("      <tr><th>%s</th><td>%s</td></tr>" % (html.escape(k), html.escape(v)) for k, v in rows)


# The help's names of keys: KeyboardEvent.key and .code of each. A single
# letter is that letter's key.
NAMED_KEYS = {"Space": (" ", "Space"), "Tab": ("Tab", "Tab"), "Escape": ("Escape", "Escape"),
              "Enter": ("Enter", "Enter"), "Left": ("ArrowLeft", "ArrowLeft"), "Right": ("ArrowRight", "ArrowRight"),
              "Up": ("ArrowUp", "ArrowUp"), "Down": ("ArrowDown", "ArrowDown")}


def dom_key(name):
    """(key, code, with Shift) of a key the help names, as "E" or "Shift+E"."""
    shifted = name.startswith("Shift+")
    if shifted:
        name = name[len("Shift+"):]
    if len(name) == 1 and name.isalpha():
        return (name.upper() if shifted else name.lower()), "Key" + name.upper(), shifted
    found = NAMED_KEYS.get(name)
    return found + (shifted,) if found is not None else None


def key_buttons(rows):
    """A button for each key of the controls, in the table's order, with
    what it does as its tooltip; the mouse's rows give none."""
    buttons = []
    for keys, action in rows:
        if keys.startswith("Mouse"):
            continue
        for name in keys.split(", "):
            found = dom_key(name)
            if found is None:
                continue
            shift = ' data-shift="1"' if found[2] else ""
            buttons.append('      <button type="button" class="key" data-key="%s" data-code="%s"%s title="%s">%s</button>'
                           % (html.escape(found[0]), found[1], shift, html.escape(action), html.escape(name)))
    return "\n".join(buttons)


def main():
    page_path, main_path, output_path = sys.argv[1:4]
    source = open(main_path, encoding="utf-8").read()
    help_at = source.index("{", source.index("program_help ="))
    name, summary, controls_text = string_fields(source, help_at)[:3]
    rows = controls(controls_text)
    page = open(page_path, encoding="utf-8").read()
    for key, value in (("@PROGRAM@", html.escape(name)), ("@SUMMARY@", html.escape(" ".join(summary.split()))),
                       ("@CONTROLS@", controls_rows(rows)), ("@KEY_BUTTONS@", key_buttons(rows))):
        page = page.replace(key, value)
    with open(output_path, "w", encoding="utf-8") as out:
        out.write(page)


main()
