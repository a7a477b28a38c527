#pragma once
// Opening the files the engine reads and writes: plain files only (or links
// to them). A device, FIFO or socket is refused before it is opened, and the
// open itself never blocks, so a FIFO with no writer cannot hang a run nor
// /dev/zero fill the memory.

#include <sys/stat.h>

#include <string>

#include "platform/FileSystem.h"

namespace zv {

// Opens `path` for reading with `st` its status. kOk with the descriptor;
// kMissing when nothing or a folder is there; kUnreadable for anything else
// that is no plain file or cannot be opened (the descriptor is then -1).
ReadResult OpenRegularForRead(const std::string& path, struct stat& st, int& fd);

// True when nothing is at `path` or it is (or links to) a plain file.
bool IsAbsentOrRegular(const std::string& path);

// The file a path names once its symbolic links are followed, so that a
// replacement changes that file and leaves the link a link.
std::string ResolveLinks(const std::string& path);

// Creates a new file beside `target` to be renamed over it, its name in
// `temp`; the descriptor, or -1.
int CreateTempBeside(const std::string& target, std::string& temp);

// Gives a replacement the owner of the file it replaces where we are
// allowed to; failing to is not an error.
void KeepOwner(int fd, const struct stat& replaced);

}  // namespace zv
