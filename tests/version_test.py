"""Holds the documents to the version of CMakeLists.txt's project().

The latest release in CHANGELOG.md and in packaging/changelog.in must be
that version, on one date; the built manual page must name the version and
the date. An entry still being written may stand above the release: a
"## [Unreleased]" section, or a Debian entry for UNRELEASED.

usage: version_test.py VERSION SOURCE_DIR MAN_PAGE
  MAN_PAGE is the manual page as the build made it (not compressed).
"""

import email.utils
import os
import re
import sys


def changelog_release(path):
    """The version and date of CHANGELOG.md's first release heading."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("## ") or line.strip() == "## [Unreleased]":
                continue
            found = re.fullmatch(r"## \[(\S+)\] - (\d{4}-\d\d-\d\d)", line.strip())
            if not found:
                return None, f"the heading {line.strip()!r} is neither [Unreleased] nor '[VERSION] - YYYY-MM-DD'"
            return found.groups(), None
    return None, "no release heading"


def debian_release(path):
    """The version and date of the first entry of the Debian changelog that
    is not for UNRELEASED."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    version = None
    for line in lines:
        header = re.fullmatch(r"numecho \((\S+)\) (\S+); urgency=\w+", line)
        if header:
            version = None if header.group(2) == "UNRELEASED" else header.group(1)
            continue
        trailer = re.fullmatch(r" -- .+  ((\w{3}), .+)", line)
        if trailer and version:
            when = email.utils.parsedate_to_datetime(trailer.group(1))
            if when.strftime("%a") != trailer.group(2):
                return None, f"{trailer.group(1)!r} was a {when.strftime('%A')}"
            return (version, when.date().isoformat()), None
    return None, "no released entry with its trailer line"


def man_page_release(path):
    with open(path, encoding="utf-8") as f:
        first = f.readline().strip()
    found = re.match(r'\.TH NUMECHO 1 (\S+) "numecho ([^"]*)"', first)
    if not found:
        return None, f"the first line {first!r} is not '.TH NUMECHO 1 DATE \"numecho VERSION\" ...'"
    return (found.group(2), found.group(1)), None


def main():
    version, source, man_page = sys.argv[1:]
    documents = {
        "CHANGELOG.md": changelog_release(os.path.join(source, "CHANGELOG.md")),
        "packaging/changelog.in": debian_release(os.path.join(source, "packaging", "changelog.in")),
        "the built manual page": man_page_release(man_page),
    }
    failed = False
    dates = set()
    for name, (release, problem) in documents.items():
        if problem:
            print(f"{name}: {problem}")
            failed = True
            continue
        print(f"{name}: {release[0]} of {release[1]}")
        if release[0] != version:
            print(f"{name}: {release[0]}, but CMakeLists.txt's project() has {version}")
            failed = True
        dates.add(release[1])
    if len(dates) > 1:
        print(f"the latest release has more than one date: {', '.join(sorted(dates))}")
        failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
