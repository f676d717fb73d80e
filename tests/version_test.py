"""Holds the documents to the version of CMakeLists.txt's project().

The newest section of CHANGELOG.md decides whether the tree is released.
Released, it is "## [VERSION] - YYYY-MM-DD"; the newest entry of
packaging/changelog.in is VERSION on the same day, and the built manual
page names VERSION and that date. Unreleased, it is "## [Unreleased]"; the
newest Debian entry is VERSION for UNRELEASED; the latest release of both
changelogs, the same in both, is the one that VERSION follows as Semantic
Versioning says for the kinds of change [Unreleased] holds; and the manual page
names VERSION~dev, dated "unreleased". So the version shown, in the page
as in the package, is never that of a release the tree is not.

usage: version_test.py VERSION SOURCE_DIR MAN_PAGE
  MAN_PAGE is the manual page as the build made it (not compressed).
"""

import email.utils
import os
import re
import sys

UNRELEASED_MARK = "~dev"


def changelog_sections(path):
    """Whether CHANGELOG.md's newest section is [Unreleased], and the
    version and date of its first release heading (None when it has none).
    The kinds of change that [Unreleased] holds ("Added", "Fixed", ...) are
    gathered into unreleased_kinds."""
    unreleased = None
    unreleased_kinds.clear()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if unreleased and line.startswith("### "):
                unreleased_kinds.add(line[4:].strip())
            if not line.startswith("## "):
                continue
            if line.strip() == "## [Unreleased]":
                if unreleased is not None:
                    return None, None, "a second '## [Unreleased]' below the newest section"
                unreleased = True
                continue
            found = re.fullmatch(r"## \[(\S+)\] - (\d{4}-\d\d-\d\d)", line.strip())
            if not found:
                return None, None, f"the heading {line.strip()!r} is neither [Unreleased] nor '[VERSION] - YYYY-MM-DD'"
            return bool(unreleased), found.groups(), None
    return bool(unreleased), None, None if unreleased else "no heading of a release or of [Unreleased]"


def debian_entries(path):
    """The Debian changelog's entries, newest first: (version, distribution,
    date), the date None for UNRELEASED."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    entries = []
    for line in lines:
        header = re.fullmatch(r"numecho \((\S+)\) (\S+); urgency=\w+", line)
        if header:
            entries.append([header.group(1), header.group(2), None])
            continue
        trailer = re.fullmatch(r" -- .+  ((\w{3}), .+)", line)
        if trailer and entries and entries[-1][1] != "UNRELEASED":
            when = email.utils.parsedate_to_datetime(trailer.group(1))
            if when.strftime("%a") != trailer.group(2):
                return None, f"{trailer.group(1)!r} was a {when.strftime('%A')}"
            entries[-1][2] = when.date().isoformat()
    if not entries:
        return None, "no entry"
    return entries, None


def man_page_title(path):
    with open(path, encoding="utf-8") as f:
        first = f.readline().strip()
    found = re.match(r'\.TH NUMECHO 1 (\S+) "numecho ([^"]*)"', first)
    if not found:
        return None, f"the first line {first!r} is not '.TH NUMECHO 1 DATE \"numecho VERSION\" ...'"
    return (found.group(2), found.group(1)), None


unreleased_kinds = set()

# Semantic Versioning: what is removed breaks a user; what is added, changed
# or deprecated is new but compatible; a fix alone is a patch.
MAJOR_KINDS = {"Removed"}
MINOR_KINDS = {"Added", "Changed", "Deprecated"}


def numbers(version):
    return tuple(int(part) for part in version.split("."))


def next_version(release, kinds):
    """The version that follows release when it brings changes of these kinds."""
    major, minor, patch = numbers(release)
    if kinds & MAJOR_KINDS:
        return f"{major + 1}.0.0"
    if kinds & MINOR_KINDS:
        return f"{major}.{minor + 1}.0"
    return f"{major}.{minor}.{patch + 1}"


def faults(version, source, man_page):
    unreleased, release, problem = changelog_sections(os.path.join(source, "CHANGELOG.md"))
    if problem:
        return [f"CHANGELOG.md: {problem}"]
    entries, problem = debian_entries(os.path.join(source, "packaging", "changelog.in"))
    if problem:
        return [f"packaging/changelog.in: {problem}"]
    title, problem = man_page_title(man_page)
    if problem:
        return [f"the built manual page: {problem}"]
    found = []
    debian_newest = entries[0]
    debian_release = next((e for e in entries if e[1] != "UNRELEASED"), None)
    if debian_release and debian_release[2] is None:
        found.append(f"packaging/changelog.in: the entry of {debian_release[0]} has no trailer line")
    print(f"CHANGELOG.md: newest section {'[Unreleased]' if unreleased else release[0]}, "
          f"latest release {release[0] + ' of ' + release[1] if release else 'none'}")
    print(f"packaging/changelog.in: newest entry {debian_newest[0]} for {debian_newest[1]}")
    print(f"the built manual page: numecho {title[0]} of {title[1]}")
    if unreleased:
        if debian_newest[1] != "UNRELEASED" or debian_newest[0] != version:
            found.append(f"packaging/changelog.in: the newest entry is {debian_newest[0]} for {debian_newest[1]}, "
                         f"but CHANGELOG.md is [Unreleased] on the way to project()'s {version}: "
                         f"it must be numecho ({version}) UNRELEASED")
        latest = (debian_release[0], debian_release[2]) if debian_release else None
        if tuple(release or ()) != tuple(latest or ()):
            found.append(f"the latest releases differ: CHANGELOG.md {release}, packaging/changelog.in {latest}")
        if release and version != next_version(release[0], unreleased_kinds):
            found.append(f"project()'s {version} is not the version that follows {release[0]} with "
                         f"[Unreleased]'s {', '.join(sorted(unreleased_kinds)) or 'no changes'}: "
                         f"Semantic Versioning makes it {next_version(release[0], unreleased_kinds)}")
        if title != (version + UNRELEASED_MARK, "unreleased"):
            found.append(f"the built manual page names numecho {title[0]} of {title[1]}, "
                         f"not {version}{UNRELEASED_MARK} of unreleased")
    else:
        for name, shown in (("CHANGELOG.md", release),
                            ("packaging/changelog.in", (debian_newest[0], debian_newest[2]))):
            if shown[0] != version:
                found.append(f"{name}: the newest release is {shown[0]}, but project() has {version}")
        if debian_newest[1] == "UNRELEASED":
            found.append("packaging/changelog.in: the newest entry is for UNRELEASED, "
                         "but CHANGELOG.md has no [Unreleased] section")
        if debian_newest[2] != release[1]:
            found.append(f"the newest release has two dates: {release[1]}, {debian_newest[2]}")
        if title != tuple(release):
            found.append(f"the built manual page names numecho {title[0]} of {title[1]}, not {release[0]} of {release[1]}")
    return found


def main():
    version, source, man_page = sys.argv[1:]
    found = faults(version, source, man_page)
    for fault in found:
        print(fault)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
