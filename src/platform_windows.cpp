// The platform seam on Windows: CreateFileA, ReadFile and WriteFile, and
// GetFileInformationByHandle or GetFileInformationByHandleEx to tell whether
// two handles are one file.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdint>
#include <cstring>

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

namespace {

// A file as the system knows it: the serial number of its volume, 0 where
// the system does not know the volume, and its identifier on that volume.
struct file_id {
    ULONGLONG volume;
    FILE_ID_128 id;
};

// GetFileInformationByHandle: a 32-bit volume serial and a 64-bit index.
std::optional<file_id> by_handle_information(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info)) return std::nullopt;
    file_id f{info.dwVolumeSerialNumber, {}};
    const ULONGLONG index = (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    std::memcpy(f.id.Identifier, &index, sizeof index);
    return f;
}

// GetFileInformationByHandleEx(FileIdInfo): a 64-bit volume serial and a
// 128-bit identifier. Under Wine a handle that a Unix process handed over
// has no name, so no volume (serial 0), and GetFileInformationByHandle
// fails for it; this still gives the file's identifier.
std::optional<file_id> by_file_id_info(HANDLE h) {
    FILE_ID_INFO info;
    if (!::GetFileInformationByHandleEx(h, FileIdInfo, &info, sizeof info)) return std::nullopt;
    return file_id{info.VolumeSerialNumber, info.FileId};
}

// Whether two files on a disk that have one identifier agree in what else
// the system says of them at this instant: size, last write and last change
// (to 100 ns).
bool same_state(HANDLE a, HANDLE b) {
    FILE_BASIC_INFO basic_a;
    FILE_BASIC_INFO basic_b;
    FILE_STANDARD_INFO standard_a;
    FILE_STANDARD_INFO standard_b;
    return ::GetFileInformationByHandleEx(a, FileBasicInfo, &basic_a, sizeof basic_a) &&
           ::GetFileInformationByHandleEx(b, FileBasicInfo, &basic_b, sizeof basic_b) &&
           ::GetFileInformationByHandleEx(a, FileStandardInfo, &standard_a, sizeof standard_a) &&
           ::GetFileInformationByHandleEx(b, FileStandardInfo, &standard_b, sizeof standard_b) &&
           basic_a.LastWriteTime.QuadPart == basic_b.LastWriteTime.QuadPart &&
           basic_a.ChangeTime.QuadPart == basic_b.ChangeTime.QuadPart &&
           standard_a.EndOfFile.QuadPart == standard_b.EndOfFile.QuadPart;
}

// Whether a and b, both files on a disk or both pipes, are one. Each is
// asked in the same way: GetFileInformationByHandle where it answers for
// both, else FileIdInfo where that answers for both; where neither does,
// nothing tells, and they count as two.
bool same_file(HANDLE a, HANDLE b, bool disk) {
    std::optional<file_id> id_a = by_handle_information(a);
    std::optional<file_id> id_b = id_a ? by_handle_information(b) : std::nullopt;
    if (!id_a || !id_b) {
        id_a = by_file_id_info(a);
        id_b = id_a ? by_file_id_info(b) : std::nullopt;
        if (!id_a || !id_b) return false;
    }
    if (std::memcmp(id_a->id.Identifier, id_b->id.Identifier, sizeof id_a->id.Identifier) != 0) return false;
    if (id_a->volume != 0 && id_b->volume != 0) return id_a->volume == id_b->volume;
    // One volume is unknown: the identifier alone could be that of another
    // file on another volume. For a file on a disk the size and times,
    // alike to 100 ns, make that a coincidence that does not happen; a pipe
    // has nothing more to compare, and one identifier is taken as one pipe.
    return !disk || same_state(a, b);
}

}  // namespace

bool output_reads_back(file data, file out) {
    // A console or no standard output at all gives nothing back. Named
    // pipes of Windows lie under \\.\pipe\ and in no folder, but under Wine
    // a Unix FIFO is a pipe that numbers.txt can name, and a Unix shell can
    // make standard output that FIFO: it gives back what is written to it
    // whatever it holds now.
    const DWORD type = ::GetFileType(handle(out));
    if (type == FILE_TYPE_PIPE) {
        return ::GetFileType(handle(data)) == FILE_TYPE_PIPE && same_file(handle(data), handle(out), false);
    }
    // A file that the shell emptied for standard output gives nothing back.
    const std::optional<std::uint64_t> size = file_size(out);
    if (!size || *size == 0) return false;
    return ::GetFileType(handle(data)) == FILE_TYPE_DISK && same_file(handle(data), handle(out), true);
}

file standard_output() { return reinterpret_cast<file>(::GetStdHandle(STD_OUTPUT_HANDLE)); }
file standard_error() { return reinterpret_cast<file>(::GetStdHandle(STD_ERROR_HANDLE)); }

bool write_all(file f, const char* text, std::size_t size) {
    const HANDLE h = handle(f);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
    DWORD wait = 1;
    while (size > 0) {
        DWORD n = 0;
        if (!::WriteFile(h, text, one_call(size), &n, nullptr)) return false;
        if (n > 0) {
            text += n;
            size -= n;
            wait = 1;
            continue;
        }
        // A pipe in PIPE_NOWAIT mode takes nothing, with success, while it
        // is full: its reader is slow. Windows has no call that waits until
        // it can take more, so numecho sleeps and tries again, from 1 ms up
        // to 16 ms while the pipe stays full. Anything else that takes
        // nothing would repeat for ever: a failure.
        if (::GetFileType(h) != FILE_TYPE_PIPE) return false;
        ::Sleep(wait);
        if (wait < 16) wait *= 2;
    }
    return true;
}

}  // namespace numecho::platform
