#!/usr/bin/python3
"""The README and the program pages against the tree: the README's size and parts, its
./suite commands (each a command of the suite script, each program name one the script
starts), every program path (a program the build makes), the data folder, every path in
backticks and every link and picture of README.md and docs/*.md.

    readme_check.py <source folder> <build folder>
"""
import os
import re
import sys

faults = []


def fault(text):
    faults.append(text)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def executables(src):
    """The programs the build makes: {"qk_editor/Velmora", ...} from add_executable lines."""
    found = set()
    for top in os.listdir(src):
        cm = os.path.join(src, top, "CMakeLists.txt")
        if top not in ("tests", "bench", "fuzz", "build") and os.path.isfile(cm):
            for name in re.findall(r"add_executable\((\w+)", read(cm)):
                found.add(f"{top}/{name}")
    return found


def libraries(src):
    """The names of the libraries and plug-ins the build makes."""
    names = set()
    for root, dirs, files in os.walk(src):
        dirs[:] = [d for d in dirs if d not in ("build", ".git", "tests")]
        if "CMakeLists.txt" in files:
            text = read(os.path.join(root, "CMakeLists.txt"))
            names.update(re.findall(r"add_library\((\w+)", text))
            # Modules made in a loop: foreach(_m A B) ... add_library(${_m} ...
            for var, listed in re.findall(r"foreach\((\w+) ([\w ]+)\)", text):
                if "add_library(${" + var + "}" in text:
                    names.update(listed.split())
    return names


def slug(heading):
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors(path):
    return {slug(h) for h in re.findall(r"^#+ (.*)$", read(path), re.M)}


def check_links(src, page):
    text = read(page)
    folder = os.path.dirname(page)
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"\w+://", target):
            continue
        file, _, anchor = target.partition("#")
        path = os.path.normpath(os.path.join(folder, file)) if file else page
        if not os.path.exists(path):
            fault(f"{os.path.relpath(page, src)}: the link {target} leads nowhere")
        elif anchor and path.endswith(".md") and anchor not in anchors(path):
            fault(f"{os.path.relpath(page, src)}: no heading #{anchor} in {file or 'the page'}")


def check_paths(src, build, page, programs, libs):
    """The paths in backticks and the code blocks' paths."""
    text = read(page)
    rel = os.path.relpath(page, src)
    tops = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    for p in re.findall(r"build/release/([\w/.]+)", text):
        p = p.rstrip("/.")
        if p.startswith("share/tarsel"):
            rest = p[len("share/tarsel"):].strip("/")
            if not os.path.isdir(os.path.join(build, "share", "tarsel")):
                fault(f"{rel}: the build makes no share/tarsel folder")
            if rest and os.path.splitext(rest)[0] not in libs:
                fault(f"{rel}: nothing of the build is build/release/{p}")
        elif p not in programs:
            fault(f"{rel}: build/release/{p} is no program of the build")
    for p in re.findall(r"`share/tarsel/(\w+)\.so`", text):
        if p not in libs:
            fault(f"{rel}: share/tarsel/{p}.so is no plug-in of the build")
    for p in re.findall(r"`(/[^`\s]+)`", text):
        if p.startswith("/usr/") and not os.path.exists(p):
            fault(f"{rel}: {p} is not on this machine")
    for p in re.findall(r"`([\w.-]+/[\w./-]*)`", text):
        if p.split("/")[0] in tops and not p.startswith("build/") and not os.path.exists(os.path.join(src, p)):
            fault(f"{rel}: {p} is not in the tree")


def section(text, heading):
    """The lines of a '## ' section after its heading."""
    m = re.search(r"^## " + re.escape(heading) + r".*$", text, re.M)
    if not m:
        fault(f"README.md: no section \"{heading}\"")
        return []
    rest = text[m.end():]
    end = re.search(r"^## ", rest, re.M)
    return (rest[:end.start()] if end else rest).strip("\n").split("\n")


def check_readme(src, programs):
    readme = os.path.join(src, "README.md")
    text = read(readme)
    size = len(text.encode("utf-8"))
    if size > 12000:
        fault(f"README.md is {size} bytes (at most 12,000)")
    suite = read(os.path.join(src, "suite"))
    commands = set(re.findall(r"^  (\w+)\)", suite, re.M))
    names = dict(re.findall(r"^      (\w+)\) program=([\w/]+);", suite, re.M))
    for cmd, arg in re.findall(r"\./suite (\w+)(?: (\w+))?", text):
        if cmd not in commands:
            fault(f"README.md: ./suite {cmd} is no command of the suite")
        if cmd == "run" and arg:
            if arg not in names:
                fault(f"README.md: ./suite run {arg} starts no program")
            elif names[arg] not in programs:
                fault(f"README.md: ./suite run {arg} starts {names[arg]}, which the build does not make")
    for name in ("velmora", "quintra", "ostrel", "tolvane"):
        if f"./suite run {name}" not in text:
            fault(f"README.md: how to start {name} is not said")
    steps = [ln for ln in section(text, "A first job") if re.match(r"\d+\. ", ln)]
    if not 8 <= len(steps) <= 10:
        fault(f"README.md: the first job has {len(steps)} steps (8 to 10)")
    limits = section(text, "What the system does not do")
    block = []
    for ln in limits:
        if not ln.strip() and block:
            break
        if ln.strip():
            block.append(ln)
    if len(block) > 15:
        fault(f"README.md: what the system does not do takes {len(block)} lines (at most 15)")
    section(text, "Set-up")
    section(text, "Formats")


def check_pages(src):
    for name in ("quintra", "tolvane", "ostrel"):
        text = read(os.path.join(src, "docs", f"{name}.md"))
        if len(re.findall(r"^\d+\. ", text, re.M)) < 5:
            fault(f"docs/{name}.md: no numbered job")
    for name in ("velmora", "quintra", "tolvane", "ostrel"):
        text = read(os.path.join(src, "docs", f"{name}.md"))
        if len(re.findall(r"!\[[^\]]*\]\(images/[\w-]+\.png\)", text)) < 2:
            fault(f"docs/{name}.md: not both pictures")
        if len(re.findall(r"^## ", text, re.M)) < 3:
            fault(f"docs/{name}.md: its windows and menus are not in sections")


def main():
    src, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    programs = executables(src)
    libs = libraries(src)
    check_readme(src, programs)
    pages = [os.path.join(src, "README.md")] + sorted(
        os.path.join(src, "docs", f) for f in os.listdir(os.path.join(src, "docs")) if f.endswith(".md"))
    for page in pages:
        if not os.path.exists(page):
            fault(f"{page} is missing")
            continue
        check_links(src, page)
        check_paths(src, build, page, programs, libs)
    check_pages(src)
    print("\n".join(faults + [f"{len(pages)} pages checked, {len(faults)} faults"]))
    return int(bool(faults))


if __name__ == "__main__":
    sys.exit(main())
