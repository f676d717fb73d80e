#!/usr/bin/env python3
"""Packs a folder into a release archive whose bytes depend on nothing but
the files' contents and SOURCE_DATE_EPOCH.

usage: archive.py OUTPUT FOLDER

OUTPUT ends in .tar.gz or .zip. The archive holds FOLDER under its own name,
and nothing else. Entries are in the order of their names; each has the time
SOURCE_DATE_EPOCH (the time of the last commit, as release.sh sets it), the
owner root, and the mode 755 for folders and for files that their owner may
run, 644 for the others, whatever the umask and the clock were when the files
were made."""

import gzip
import os
import sys
import tarfile
import time
import zipfile


def entries(folder):
    """The folder and everything under it, as (path in the archive, path on
    disk, is a folder), in the order of their names."""
    top = os.path.basename(os.path.normpath(folder))
    found = [(top, folder, True)]
    for parent, dirs, files in os.walk(folder):
        dirs.sort()
        inside = os.path.relpath(parent, folder)
        for name in sorted(dirs + files):
            path = os.path.join(parent, name)
            if os.path.islink(path):
                sys.exit(f"{path}: a release archive holds no links")
            found.append((os.path.normpath(os.path.join(top, inside, name)), path, os.path.isdir(path)))
    found.sort(key=lambda e: e[0])
    return found


def mode_of(path, is_dir):
    return 0o755 if is_dir or os.stat(path).st_mode & 0o100 else 0o644


def write_tar_gz(output, folder, epoch):
    with open(output, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9,
                                                  mtime=epoch) as packed:
        with tarfile.open(fileobj=packed, mode="w", format=tarfile.USTAR_FORMAT) as tar:
            for name, path, is_dir in entries(folder):
                info = tarfile.TarInfo(name + "/" if is_dir else name)
                info.type = tarfile.DIRTYPE if is_dir else tarfile.REGTYPE
                info.mode = mode_of(path, is_dir)
                info.mtime = epoch
                info.uid = info.gid = 0
                info.uname = info.gname = "root"
                if is_dir:
                    tar.addfile(info)
                else:
                    info.size = os.path.getsize(path)
                    with open(path, "rb") as f:
                        tar.addfile(info, f)


def write_zip(output, folder, epoch):
    # A zip entry's time has no zone and starts in 1980; it is written as UTC.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(output, "w") as archive:
        for name, path, is_dir in entries(folder):
            info = zipfile.ZipInfo(name + "/" if is_dir else name, date_time=stamp)
            info.create_system = 3  # Unix, so that the mode below is read
            info.external_attr = ((0o040000 if is_dir else 0o100000) | mode_of(path, is_dir)) << 16
            if is_dir:
                info.external_attr |= 0x10  # the MS-DOS folder flag
                archive.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as f:
                    archive.writestr(info, f.read(), compresslevel=9)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: archive.py OUTPUT FOLDER")
    output, folder = sys.argv[1:]
    if "SOURCE_DATE_EPOCH" not in os.environ:
        sys.exit("SOURCE_DATE_EPOCH is not set: give the time the archive's entries carry")
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    if output.endswith(".tar.gz"):
        write_tar_gz(output, folder, epoch)
    elif output.endswith(".zip"):
        write_zip(output, folder, epoch)
    else:
        sys.exit(f"{output}: not .tar.gz or .zip")


if __name__ == "__main__":
    main()
