# Checks that each document's table of contents, between the marks
# <!-- contents begin --> and <!-- contents end -->, lists its ## and ###
# headings in order, each linked to the anchor that GitHub makes of it,
# and that every link to a file of the tree finds the file and its anchor.
# Usage: python3 check_contents.py README.md doc/guide.md DEVELOPERS.md
import os
import re
import sys


def anchor(heading):
    # GitHub's rule: lower case, punctuation but - and _ dropped, each
    # blank a -; a repeated anchor gets -1, -2 and so on.
    text = re.sub(r"`", "", heading).strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def headings(lines):
    found, fence, seen = [], False, {}
    for line in lines:
        if line.startswith("```"):
            fence = not fence
            continue
        match = re.match(r"(##|###) (.*)$", line)
        if fence or not match:
            continue
        name = anchor(match.group(2))
        count = seen.get(name, 0)
        seen[name] = count + 1
        if count:
            name = f"{name}-{count}"
        found.append((len(match.group(1)) - 2, match.group(2), name))
    return found


def contents(lines, path):
    try:
        start = lines.index("<!-- contents begin -->")
        end = lines.index("<!-- contents end -->")
    except ValueError:
        sys.exit(f"{path}: no <!-- contents begin --> and <!-- contents end --> marks")
    listed = []
    for line in lines[start + 1:end]:
        if not line.strip():
            continue
        match = re.match(r"( *)- \[(.*)\]\(#([^)]*)\)$", line)
        if not match:
            sys.exit(f"{path}: not an entry of the contents: {line}")
        listed.append((len(match.group(1)) // 2, match.group(2), match.group(3)))
    return listed


def anchors_of(path):
    with open(path, encoding="utf-8") as file:
        return {entry[2] for entry in headings(file.read().split("\n"))}


def broken_links(lines, path):
    broken, fence = [], False
    for line in lines:
        if line.startswith("```"):
            fence = not fence
        if fence:
            continue
        for target in re.findall(r"\]\(([^)\s]+)\)", line):
            if re.match(r"[a-z]+:", target):
                continue
            file_part, _, name = target.partition("#")
            linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
            if not os.path.exists(linked):
                broken.append(f"{target}: no file {linked}")
            elif name and (not linked.endswith(".md") or name not in anchors_of(linked)):
                broken.append(f"{target}: no heading #{name} in {linked}")
    return broken


failed = False
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    for broken in broken_links(lines, path):
        failed = True
        print(f"{path}: broken link {broken}")
    want, have = headings(lines), contents(lines, path)
    if want != have:
        failed = True
        print(f"{path}: the contents do not list the headings as they stand:")
        for entry in want:
            marker = " " if entry in have else "+"
            print(f"  {marker} {'  ' * entry[0]}- [{entry[1]}](#{entry[2]})")
        for entry in have:
            if entry not in want:
                print(f"  - {'  ' * entry[0]}- [{entry[1]}](#{entry[2]})  (no such heading)")
    else:
        print(f"{path}: the contents list its {len(want)} headings")
sys.exit(1 if failed else 0)
