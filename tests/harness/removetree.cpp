// See removetree.h.
#include "tests/harness/removetree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Bounds the rescans: a folder still reported as not empty after four passes is left as it is.
constexpr int RemovePasses = 4;

}  // namespace

void RemoveTree(const std::string& path) {
    for (int pass = 0; pass < RemovePasses; pass++) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) return;
        if (!S_ISDIR(st.st_mode)) {
            unlink(path.c_str());
            return;
        }
        chmod(path.c_str(), 0700);
        // O_NOFOLLOW makes the open fail if path is a link by now. Once fdopendir succeeds,
        // closedir closes fd too.
        int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (fd < 0) return;
        DIR* d = fdopendir(fd);
        if (!d) {
            close(fd);
            return;
        }
        while (struct dirent* e = readdir(d)) {
            if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
            bool isDir = e->d_type == DT_DIR;
            struct stat entry;
            // Some file systems give no type in the entry. Without following links, a link to a
            // folder counts as a file and is unlinked itself.
            if (e->d_type == DT_UNKNOWN && fstatat(fd, e->d_name, &entry, AT_SYMLINK_NOFOLLOW) == 0)
                isDir = S_ISDIR(entry.st_mode);
            if (isDir) RemoveTree(path + "/" + e->d_name);
            else unlinkat(fd, e->d_name, 0);
        }
        closedir(d);
        if (rmdir(path.c_str()) == 0 || errno != ENOTEMPTY) return;
    }
}
