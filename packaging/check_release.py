#!/usr/bin/env python3
"""Checks the artifacts that release.sh made in OUTDIR.

usage: check_release.py OUTDIR

- SHA256SUMS names exactly the artifacts of one version, and each sum holds:
  a program archive for each platform of the source archive's
  packaging/release-platforms.txt, the source archive, the Debian package.
- Each program archive unpacks to the one folder numecho-VERSION-PLATFORM,
  holding the program, numecho.1, README.md, LICENSE and CHANGELOG.md, and
  nothing else; the documents are those of the source archive.
- Each Linux program is an ELF file for the processor that its preset's
  compiler makes code for, names no dynamic loader and no shared library,
  and is stripped; the Windows program imports from the system's own DLLs
  alone.
- Each program, run from the unpacked archive through the emulator of its
  preset's toolchain file (natively where that names none), echoes the
  corpus of tests/oracle.py with the numbers of the source archive's
  examples/numbers.txt among it, as Python's float() and "%.6g" do, with
  CR LF lines on Windows. So does the program in the Debian package."""

import argparse
import gzip
import hashlib
import io
import os
import re
import shlex
import subprocess
import sys
import tarfile
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ORACLE = os.path.join(HERE, "..", "tests", "oracle.py")
PRESETS = os.path.join(HERE, "..", "cmake", "presets.py")

DOCUMENTS = ["numecho.1", "README.md", "LICENSE", "CHANGELOG.md"]
WINDOWS_DLLS = {"kernel32.dll", "msvcrt.dll", "advapi32.dll"}
def fail(message):
    sys.exit(f"check_release: {message}")


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, check=True, text=True, **kwargs).stdout


def check_sums(out):
    """The artifacts as SHA256SUMS names them, each sum checked; returns
    the version and the names."""
    names = {}
    with open(os.path.join(out, "SHA256SUMS")) as f:
        for line in f:
            digest, name = line.rstrip("\n").split("  ", 1)
            with open(os.path.join(out, name), "rb") as artifact:
                if hashlib.sha256(artifact.read()).hexdigest() != digest:
                    fail(f"{name}: its SHA-256 sum is not the one in SHA256SUMS")
            names[name] = digest
    sources = [n for n in names if re.fullmatch(r"numecho-[0-9.]+(~dev)?\.tar\.gz", n)]
    if len(sources) != 1:
        fail(f"SHA256SUMS names {len(sources)} source archives")
    version = sources[0][len("numecho-"):-len(".tar.gz")]
    return version, names


def check_artifacts(out, names, due):
    if set(names) != due:
        fail(f"SHA256SUMS names {sorted(names)}, not {sorted(due)}")
    on_disk = set(os.listdir(out)) - {"SHA256SUMS"}
    if on_disk != due:
        fail(f"{out} holds {sorted(on_disk - due)} beside the artifacts")


def release_platforms(source):
    """(platform, preset) for each line of the source's list."""
    with open(os.path.join(source, "packaging", "release-platforms.txt")) as f:
        rows = [line.split()[:2] for line in f if line.strip() and not line.startswith("#")]
    if not rows:
        fail("packaging/release-platforms.txt names no platform")
    return rows


def toolchain_facts(source, preset):
    """The emulator (a command, empty for none) and the C++ compiler of the
    preset's toolchain file, as cmake/presets.py reads them."""

    def ask(what):
        return subprocess.run([sys.executable, PRESETS, what, preset, source], capture_output=True, text=True,
                              check=True).stdout.strip()

    return ask("emulator").split(), ask("compiler")


def elf_machine(path):
    found = re.search(r"Machine:\s+(.*)\n", run(["readelf", "-h", path]))
    if not found:
        fail(f"{path}: readelf names no machine")
    return found.group(1).strip()


def target_machine(compiler, work):
    """The ELF machine of the code that the compiler makes."""
    obj = os.path.join(work, "target.o")
    subprocess.run([compiler, "-x", "c++", "-c", "-o", obj, "-"], input="int f() { return 0; }\n", text=True,
                   check=True)
    return elf_machine(obj)


def unpack(archive, into):
    """Unpacks a .tar.gz or .zip, refusing links and names that leave the
    folder; returns the names of its top-level entries."""
    if archive.endswith(".zip"):
        with zipfile.ZipFile(archive) as z:
            members = z.namelist()
            for name in members:
                if name.startswith("/") or ".." in name.split("/"):
                    fail(f"{archive}: {name} leaves the folder")
            z.extractall(into)
            for info in z.infolist():
                mode = info.external_attr >> 16
                if mode & 0o777:
                    os.chmod(os.path.join(into, info.filename), mode & 0o777)
    else:
        with tarfile.open(archive) as t:
            members = t.getnames()
            for m in t.getmembers():
                if not (m.isfile() or m.isdir()) or m.name.startswith("/") or ".." in m.name.split("/"):
                    fail(f"{archive}: {m.name} is a link or leaves the folder")
            # The 'data' filter (Python 3.12, and 3.8.17, 3.9.17, 3.10.12,
            # 3.11.4) refuses what the loop above refuses, once more; a Python
            # without it extracts as before, the loop having checked.
            if hasattr(tarfile, "data_filter"):
                t.extractall(into, filter="data")
            else:
                t.extractall(into)
    return sorted({name.split("/")[0] for name in members})


def check_echo(runner, program, examples, crlf):
    """The oracle on the program: its corpus, with the numbers of the
    examples folder added."""
    command = [sys.executable, ORACLE, program, "--source", examples]
    if runner:
        command += ["--runner", shlex.join(runner)]
    if crlf:
        command.append("--crlf")
    subprocess.run(command, check=True)


def check_linux_program(name, program, machine):
    if elf_machine(program) != machine:
        fail(f"{name}: not an ELF program for {machine}")
    header = run(["readelf", "-lSdW", program])
    if "Requesting program interpreter" in header or "(NEEDED)" in header:
        fail(f"{name}: needs a dynamic loader or a shared library")
    if ".symtab" in header:
        fail(f"{name}: not stripped")


def check_windows_program(name, program):
    dlls = {d.lower() for d in re.findall(r"DLL Name: (\S+)", run(["x86_64-w64-mingw32-objdump", "-p", program]))}
    if not dlls or not dlls <= WINDOWS_DLLS:
        fail(f"{name}: imports from {sorted(dlls - WINDOWS_DLLS)}, which Windows does not have itself")


def packaged_man_page(deb, version):
    """The manual page that the Debian package installs, which must name
    the version in its first line."""
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as t:
        page = gzip.decompress(t.extractfile("./usr/share/man/man1/numecho.1.gz").read())
    if f'"numecho {version}"'.encode() not in page.split(b"\n", 1)[0]:
        fail(f"{os.path.basename(deb)}: its manual page does not name numecho {version}")
    return page


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    version, names = check_sums(out)

    with tempfile.TemporaryDirectory() as work:
        if unpack(os.path.join(out, f"numecho-{version}.tar.gz"), work) != [f"numecho-{version}"]:
            fail("the source archive does not unpack to one folder")
        source = os.path.join(work, f"numecho-{version}")
        examples = os.path.join(source, "examples")

        platforms = release_platforms(source)
        windows = {plat: plat.endswith("-windows") for plat, _ in platforms}
        suffix = {plat: ".zip" if windows[plat] else ".tar.gz" for plat, _ in platforms}
        due = {f"numecho-{version}.tar.gz", f"numecho_{version}_amd64.deb"}
        due |= {f"numecho-{version}-{plat}{suffix[plat]}" for plat, _ in platforms}
        check_artifacts(out, names, due)
        man_page = packaged_man_page(os.path.join(out, f"numecho_{version}_amd64.deb"), version)

        for plat, preset in platforms:
            program_name = "numecho.exe" if windows[plat] else "numecho"
            name = f"numecho-{version}-{plat}{suffix[plat]}"
            into = os.path.join(work, plat)
            top = f"numecho-{version}-{plat}"
            if unpack(os.path.join(out, name), into) != [top]:
                fail(f"{name}: does not unpack to the one folder {top}")
            folder = os.path.join(into, top)
            if sorted(os.listdir(folder)) != sorted(DOCUMENTS + [program_name]):
                fail(f"{name}: holds {sorted(os.listdir(folder))}")
            for document in DOCUMENTS:
                want = os.path.join(source, "doc" if document == "numecho.1" else "", document)
                with open(os.path.join(folder, document), "rb") as a, open(want, "rb") as b:
                    # The manual page as the build writes it, with the version.
                    if a.read() != (man_page if document == "numecho.1" else b.read()):
                        fail(f"{name}: its {document} is not the source's")
            program = os.path.join(folder, program_name)
            if not os.access(program, os.X_OK):
                fail(f"{name}: {program_name} may not be run")
            runner, compiler = toolchain_facts(source, preset)
            if windows[plat]:
                check_windows_program(name, program)
            else:
                check_linux_program(name, program, target_machine(compiler, work))
            check_echo(runner, program, examples, windows[plat])
            print(f"{name}: {' '.join(runner) or 'native'}: the example and the corpus as Python's %.6g")

        deb = os.path.join(out, f"numecho_{version}_amd64.deb")
        root = os.path.join(work, "deb")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        installed = os.path.join(root, "usr", "bin", "numecho")
        check_echo([], installed, examples, False)
        print(f"{os.path.basename(deb)}: usr/bin/numecho: the example and the corpus as Python's %.6g")
    print(f"check_release: all {len(platforms) + 2} artifacts of numecho {version} in {out} pass")


if __name__ == "__main__":
    main()
