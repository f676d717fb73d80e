// The cost floor for numecho: writes the lines of expected.txt (in the working
// directory) to standard output with one write() per line and does nothing
// else. The file is read whole first; numecho reads its input too.

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main() {
    const int fd = open("expected.txt", O_RDONLY);
    if (fd < 0) {
        std::perror("expected.txt");
        return 1;
    }
    std::string text;
    char buf[1 << 16];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(fd);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start) + 1;
        if (write(STDOUT_FILENO, text.data() + start, end - start) != static_cast<ssize_t>(end - start)) return 1;
        start = end;
    }
    return 0;
}
