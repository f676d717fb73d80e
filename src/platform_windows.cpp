// The platform seam on Windows: CreateFileA, ReadFile, WriteFile, and
// GetFileInformationByHandle to tell whether two handles are one file.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "contract.h"
#include "platform.h"

namespace numecho::platform {

std::size_t end_line(char* line, std::size_t n) {
    NUMECHO_ASSERT(n >= 1 && line[n - 1] == '\n');
    line[n - 1] = '\r';
    line[n] = '\n';
    return n + 1;
}

namespace {

HANDLE handle(file f) { return reinterpret_cast<HANDLE>(f); }

// How much of size one ReadFile or WriteFile call is asked for: its count is
// 32 bits wide.
DWORD one_call(std::size_t size) { return size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size); }

}  // namespace

std::optional<file> open_data_file(const char* name) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened at all.
    const HANDLE h = ::CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    return reinterpret_cast<file>(h);
}

std::optional<std::size_t> read_some(file f, char* buf, std::size_t size) {
    DWORD n = 0;
    if (!::ReadFile(handle(f), buf, one_call(size), &n, nullptr)) {
        // The writer of a pipe closing its end is the end of the input.
        if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
        return std::nullopt;
    }
    return std::size_t{n};
}

void close_file(file f) { ::CloseHandle(handle(f)); }

std::optional<std::uint64_t> file_size(file f) {
    LARGE_INTEGER size;
    if (::GetFileType(handle(f)) != FILE_TYPE_DISK || !::GetFileSizeEx(handle(f), &size) || size.QuadPart < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool output_reads_back(file data, file out) {
    // A console, a pipe, or no standard output at all is no file on a disk.
    // Windows keeps its named pipes under \\.\pipe\ and in no folder, so
    // numbers.txt is never a pipe that standard output could be on too.
    if (::GetFileType(handle(out)) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION out_info;
    if (!::GetFileInformationByHandle(handle(out), &out_info) ||
        (out_info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (out_info.nFileSizeHigh == 0 && out_info.nFileSizeLow == 0)) {
        return false;
    }
    // A file is known by its volume and its index on that volume.
    BY_HANDLE_FILE_INFORMATION data_info;
    if (!::GetFileInformationByHandle(handle(data), &data_info)) return false;
    return data_info.dwVolumeSerialNumber == out_info.dwVolumeSerialNumber &&
           data_info.nFileIndexHigh == out_info.nFileIndexHigh && data_info.nFileIndexLow == out_info.nFileIndexLow;
}

file standard_output() { return reinterpret_cast<file>(::GetStdHandle(STD_OUTPUT_HANDLE)); }
file standard_error() { return reinterpret_cast<file>(::GetStdHandle(STD_ERROR_HANDLE)); }

bool write_all(file f, const char* text, std::size_t size) {
    const HANDLE h = handle(f);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
    while (size > 0) {
        DWORD n = 0;
        // A write that takes nothing would repeat for ever: a failure too.
        if (!::WriteFile(h, text, one_call(size), &n, nullptr) || n == 0) return false;
        text += n;
        size -= n;
    }
    return true;
}

}  // namespace numecho::platform
