#pragma once

// Where numecho meets the operating system: opening the data file, reading
// it, and writing to standard output and standard error. One source file
// implements this for POSIX systems (platform_posix.cpp) and one for Windows
// (platform_windows.cpp); the build picks the one that fits. Nothing else in
// numecho includes an operating-system header.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace numecho::platform {

// An open file: a POSIX descriptor or a Windows handle, held as an integer.
using file = std::intptr_t;

// Opens the file of that name in the working directory for reading its bytes
// as they are. A name that is a directory counts as a file that cannot be
// opened. Returns nothing when it cannot be opened.
std::optional<file> open_data_file(const char* name);

// Reads what is there, up to size bytes, with one call of the system (calls
// that a signal interrupted are made again). Returns the number of bytes
// read, at least one; 0 at the end of the file; nothing when reading failed.
std::optional<std::size_t> read_some(file f, char* buf, std::size_t size);

void close_file(file f);

// The size in bytes of f when it is a regular file (on Windows, a file on a
// disk); nothing for anything else, a FIFO or a device, and when the
// platform cannot tell. A size of 0 does not mean that there is nothing to
// read: the files of /proc say 0 and hold text.
std::optional<std::uint64_t> file_size(file f);

// Whether what is written to out would be read from data again: out is open
// on the same FIFO as data, on the same block device, or on the same regular
// file and that file is not empty (a file that the shell emptied for out
// gives nothing to read back).
// False where the platform cannot tell, and when out is data itself (the
// data file opened in the place of a closed standard output), which was
// opened for reading only. Asks about out first, so that a terminal or a
// regular file of its own costs one call of the system.
bool output_reads_back(file data, file out);

file standard_output();
file standard_error();

// Writes all of text, size characters and at least one, going on after short
// writes and interrupted calls, and waiting while the file cannot take more
// just now (a non-blocking pipe whose reader is slow). Returns false when a
// write fails.
bool write_all(file f, const char* text, std::size_t size);

// Gives the line of n characters at line, which ends in a line feed, the
// platform's text line end: it stays as it is, or becomes "\r\n" on Windows,
// for which line needs room for one more character. Returns the new length.
std::size_t end_line(char* line, std::size_t n);

}  // namespace numecho::platform
